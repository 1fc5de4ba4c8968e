#include "online/records/cloud_records.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/mo_hun.h"
#include "platform/base/numbers.h"
#include "platform/base/random.h"
#include "platform/base/strings.h"
#include "platform/store/secrets.h"
#include "platform/store/store.h"
#include "platform/text/json.h"
#include "support/full_save.h"
#include "support/game_test.h"

namespace {

using D = DataControl;
using R = CloudRecords;
using testing::HasSubstr;

// Where in the save a record stands: its piece and its hero, page or dock.
struct Place {
    eCloudPiece piece;
    int index = 0;
    eCloudBag bag = eCloudBag::Equipment;

    std::string Name() const { return fmt::format("{}.{}.{}", EnumName(piece), EnumName(bag), index); }
};

constexpr int kSaveType = 2;
constexpr int kPlatform = 3;

std::vector<Place> AllPlaces() {
    std::vector<Place> places{{eCloudPiece::UserInfo}, {eCloudPiece::DayInfo}};
    for (int h = 0; h < std::ssize(D::Instance()->_heros); ++h) places.push_back({eCloudPiece::Hero, h});
    for (const auto bag : EnumValues<eCloudBag>()) {
        for (int p = 0; p < R::PageCount(bag); ++p) places.push_back({eCloudPiece::BagPage, p, bag});
    }
    for (int d = 0; d < R::kDockCount; ++d) places.push_back({eCloudPiece::Dock, d});
    return places;
}

CloudForm Build(const Place& at) {
    switch (at.piece) {
        case eCloudPiece::UserInfo:
            return R::UserInfoFields(kSaveType, kPlatform);
        case eCloudPiece::DayInfo:
            return R::DayInfoFields();
        case eCloudPiece::Hero:
            return R::HeroFields(at.index);
        case eCloudPiece::BagPage:
            return R::BagPageFields(at.bag, at.index);
        case eCloudPiece::Dock:
            return R::DockFields(at.index);
    }
    return {};
}

CloudApplied Apply(const Place& at, std::string_view reply) {
    switch (at.piece) {
        case eCloudPiece::UserInfo:
            return R::ApplyUserInfo(reply);
        case eCloudPiece::DayInfo:
            return R::ApplyDayInfo(reply);
        case eCloudPiece::Hero:
            return R::ApplyHero(at.index, reply);
        case eCloudPiece::BagPage:
            return R::ApplyBagPage(at.bag, at.index, reply);
        case eCloudPiece::Dock:
            return R::ApplyDock(at.index, reply);
    }
    return {};
}

// What a server sends back for an upload: "code" 0 and the same fields, through a JSON writer that escapes quotes.
// It may give whole numbers as numbers or, as a database often does, as texts.
std::string Reply(const CloudForm& form, bool numbers_as_text) {
    static const std::set<std::string> kTexts = {"realname", "sfz"};
    Json reply = Json::MakeObject({{"code", 0}});
    for (const auto& [name, value] : form) {
        const auto number = ParseNumber<int64_t>(value);
        if (number && !numbers_as_text && !kTexts.contains(name)) {
            reply.Set(name, *number);
        } else {
            reply.Set(name, value);
        }
    }
    return reply.Dump();
}

using Snapshot = std::map<std::string, store::Value>;
Snapshot Store() {
    Snapshot all;
    for (const std::string& key : store::Keys()) all.emplace(key, *store::Find(key));
    return all;
}

class CloudRecordsTest : public GameTest {
protected:
    // Everything that the records carry, field by field.
    static std::map<std::string, std::string> Carried() {
        std::map<std::string, std::string> fields;
        for (const Place& at : AllPlaces()) {
            for (const auto& [name, value] : Build(at)) fields[at.Name() + "." + name] = value;
        }
        return fields;
    }

    // Another, empty data folder, as on a second device.
    void MoveToEmptyFolder() {
        _options.data_folder = _second_device.path();
        Restart();
    }

    void RoundTrip(bool numbers_as_text);

    TempFolder _second_device;
};

std::shared_ptr<Equipment> Piece(int quality) {
    return EquipmentGenerator::GenerateEquipment(40, 0, 0, eEquipmentType::None, -1, quality, 0.5f, 0, 0);
}

// A full save with every other thing that the records carry set too, much of it beyond where a float is exact.
void MakeLateGame() {
    MakeFullSave();
    D& data = *D::Instance();
    data.SetGold(123'456'789'012.0);
    data.SetDiamond(33'554'433);
    for (const char* pack : {"6", "328", "328_2", "328_yy"}) D::SetBuyFirst(pack, true);
    D::SetBuyFirstTime("328_4", 3);
    for (int i = 0; i < 6; ++i) D::SetBuyHD("HD68_" + std::to_string(i), i + 1);
    D::SetFieldCount(2);
    D::SetForgeExp(4321);
    D::SetForgeLv(17);
    data.SaveGameProgress(eGameProgress::Map40Clear, true);
    D::SetChestFuBenOpenedStr("c101,c102||c309|||");
    D::SetDoorFuBenOpenedStr("|d203||||");
    D::SetEnemyFuBenKilledStr("e1|e2,e3||||e7|m1|f1");
    for (int i = 0; i < D::kFuBenCount; ++i) {
        D::SetFuBenDifficulty(std::to_string(i) + "_10", 1 + i % 5);
        D::SetFuBenValidDifficulty(std::to_string(i) + "_10", 5 - i % 3);
    }
    D::SetChestOpenedStr("c0030,c120,c121,c4507");
    D::SetDoorOpenStr("d0101,d2203");
    D::SetEnemyKillStr("e0301,e4410");
    D::SetTransportOpenedStr("t10,t43");
    D::SetEvenIceMaxDifficulty(37);
    D::SetEvenIceChestKilled(5);
    D::SetEvenIceChestYBOpened(2);
    D::SetEvenIceShangRenCount(1);
    for (const char* flag : {"FB_YYBG", "NPC_NvEr"}) D::SetNPCState(flag, 1);
    for (const char* flag : {"Notify_YYBG", "DailyChest", "DayEnemyOpen"}) D::SetEventState(flag, 1);
    D::SetQuestState("Save_NvEr", 3);
    D::SetQuestState("ZhouYuQuest", 2);
    for (int i = 0; i < 5; ++i) D::SetLianJinProgress(i, 10 * i + 3);
    D::SetReachMapIndex("5_3");
    D::SetReviewed();
    D::SetTeamPositionStr("2|0|-1|1|-1|3");
    D::SetTeamLeaderHeroIndex(2);
    D::SetEquipTuLuState(1, 3, 1);
    D::SetEquipTuLuState(12, 0, 2);
    D::SetEquipTuLuState(28, 7, 1);
    for (const char* gift : {"v0", "v7", "v19"}) D::SetVersionGiftState(gift);
    for (const int level : {5, 95, 200}) D::SetEvenIceRewardGot(level);
    for (const int count : {10, 250, 500}) D::SetTuLuRewardGot(count);
    for (const int reward : {0, 4, 19}) D::GetTotalPayReward(reward);
    secrets::Set("realname", "张三");
    secrets::Set("sfz", "11010519491231002X");
    D::SetYueKa(R::kSaveEpoch + 220'000'123);
    D::SetYueKaRewardGot(R::kSaveEpoch + 219'999'999);
    D::SetYSJRefreshTime(3);
    data.SetSaveVersion(54'321);
    store::Set("qd_yearmonth_last", "qd_202612");
    D::SetQianDaoState("qd_202612", "J3");
    D::SetQianDaoTotalStr("qd_202612", "5");
    D::SetMaxSingleDamage(987'654'321);
    D::SetMaxSingleDamageRewardStar(4);
    D::SetMinBattleTime(17);

    for (int i = 0; i < D::kDailyQuestCount; ++i) D::SetDailyQuestState(i, i % 2 == 1, 3 * i + 1);
    D::SetDailyChestCount(4);
    D::SetDayRandomGoldEnemyCount(4);
    D::SetDayEnemyIndex(7);
    int64_t when = R::kSaveEpoch + 220'000'000;
    for (const auto set : {D::SetLastDailyChestTime, D::SetLastDayEnemyTime, D::SetLastRefreshFuBenTime,
                           D::SetLastPlayTime, D::SetLastRefreshMistShopTime, D::SetLastRefreshShopTime}) {
        set(when += 1'234'567);
    }
    for (int i = 0; i < 4; ++i) D::SetLastXianRenZhangTime(i, when += 77);
    D::SetLastUseBookMatTime(when + 5);  // the night-crystal shop's time is never set
    D::SetMistShopState({1, 0, 2, 5});
    auto sold = MoHun::GenerateMoHunBuType(eMoHunType::XueTu);
    sold->_locked = true;
    D::SetShopItems({Piece(4), Piece(5)}, {MoHun::GenerateMoHunBuType(eMoHunType::XueTu), sold}, "ei_");
    D::SetResetMineTime(2);
    D::SetResetFirelandTime(1);
    D::SetYongYeZhuFuState(true);
    D::SetYongYeZhuFuUsedCount(3);
    D::SetLianHunDiff(12);
    // What rides behind the kill lists.
    D::SaveSoulMat(1, EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::Soul_Rare, 1).get(), when + 9);
    D::SetMieHuo(true);
    for (const char* quest : {"Read_Book", "TianXinFirst"}) D::SetQuestState(quest, 2);
    D::SetQuestState("Open_Heaven", 1);
}

// What a number comes back as: through a 32-bit float, but for the balances, which come back exactly.
std::string AfterTheTrip(const std::string& name, const std::string& value) {
    const auto number = ParseNumber<int64_t>(value);
    // The power is not read back: it is worked out again from what came down.
    if (!number || name.ends_with(".gold") || name.ends_with(".diamond") || name.ends_with(".userp")) return value;
    return std::to_string(Truncate<int>(static_cast<float>(*number)));
}

// A late-game save goes up from one data folder and comes down into an empty one; everything that the records carry
// is then equal, but for the numbers that pass through a float on the way down.
void CloudRecordsTest::RoundTrip(bool numbers_as_text) {
    MakeLateGame();
    Restart();  // as the game loads it
    const auto sent = Carried();
    const int power = Utils::CalcPower();
    std::vector<std::pair<Place, std::string>> replies;
    for (const Place& at : AllPlaces()) replies.emplace_back(at, Reply(Build(at), numbers_as_text));

    MoveToEmptyFolder();
    std::vector<std::string> checked;
    R::_check_sfz = [&](const std::string& sfz) { checked.push_back(sfz); };
    for (const auto& [at, reply] : replies) {
        const CloudApplied applied = Apply(at, reply);
        EXPECT_TRUE(applied.ok) << at.Name() << ": " << applied.error;
    }
    R::_check_sfz = [](const std::string&) {};
    EXPECT_THAT(checked, testing::ElementsAre("11010519491231002X"));
    // The sign-in's month is named by the trusted clock, once it has a time.
    store::Set("qd_yearmonth_last", "qd_202612");
    Restart();

    EXPECT_EQ(data().GetGold(), 123'456'789'012.0);
    EXPECT_EQ(data().GetDiamond(), 33'554'433);
    EXPECT_EQ(Utils::CalcPower(), power);
    EXPECT_EQ(secrets::Get("realname"), "张三");
    // The day record's quest counters go up for the server to see, and do not come down.
    const std::set<std::string> kNotRead = {"DayInfo.Equipment.0.daily_chest_count",
                                            "DayInfo.Equipment.0.daily_chest_progress",
                                            "DayInfo.Equipment.0.daily_chest_type"};
    const auto came = Carried();
    ASSERT_EQ(came.size(), sent.size());
    int items = 0;
    for (const auto& [name, value] : sent) {
        if (kNotRead.contains(name)) continue;
        EXPECT_EQ(came.at(name), AfterTheTrip(name, value)) << name;
        items += name.find(".item") != name.npos && !value.empty();
    }
    EXPECT_EQ(items, 8 * 8 + 8 * 8 + 6 * 8 + 4 * 8) << "every bag and dock is full";
    EXPECT_EQ(sent.at("DayInfo.Equipment.0.lastrefreshysjshop"), "711072179");
}

TEST_F(CloudRecordsTest, ALateGameSaveComesDownAsItWentUp) {
    RoundTrip(false);
}

TEST_F(CloudRecordsTest, ALateGameSaveComesDownAsItWentUpWhenTheServerSendsNumbersAsTexts) {
    RoundTrip(true);
}

// A good reply of each record, with one thing spoilt: each is refused whole, says which field it was, and leaves the
// store as it was, although the good fields before and after would have changed it.
TEST_F(CloudRecordsTest, ADamagedReplyIsRefusedWhole) {
    MakeLateGame();
    const std::string item = Reply(R::BagPageFields(eCloudBag::Equipment, 0), false);
    const std::string user = Reply(R::UserInfoFields(0, {}), false);
    const std::string hero = Reply(R::HeroFields(0), false);
    const std::string dock = Reply(R::DockFields(3), false);
    const std::string day = Reply(R::DayInfoFields(), false);
    const auto spoil = [](std::string reply, std::string_view field, std::string_view value) {
        Json json = *Json::Parse(reply);
        json.Set(field, Json::Parse(value).value_or(Json(std::string(value))));
        return json.Dump();
    };
    // Fresh values, so that a half-written reply would show.
    store::DeleteAll();
    Restart();
    const double gold = data().GetGold();

    const Place user_at{eCloudPiece::UserInfo}, day_at{eCloudPiece::DayInfo}, hero_at{eCloudPiece::Hero, 0},
        bag_at{eCloudPiece::BagPage, 0}, dock_at{eCloudPiece::Dock, 3};
    const std::string some_item = Json::Parse(item)->fields()[1].second.AsString();
    const struct Case {
        Place at;
        std::string reply, error;
    } cases[] = {
        {user_at, "", "no JSON object"},
        {user_at, user.substr(0, user.size() / 2), "no JSON object"},
        {user_at, "[" + user + "]", "no JSON object"},
        {user_at, spoil(user, "code", "10001"), "code"},
        {user_at, spoil(user, "code", "\"zero\""), "code"},
        {user_at, spoil(user, "gold", "{}"), "gold"},
        {user_at, spoil(user, "diamond", "\"many\""), "diamond"},
        {user_at, spoil(user, "forge_lv", "1e39"), "forge_lv"},
        {user_at, spoil(user, "buyfirst", "\"1|1|1|1|lots\""), "buyfirst"},
        {user_at, spoil(user, "buyhd", "\"0|0|0|1|2|3|x|5|6\""), "buyhd"},
        {user_at, spoil(user, "fb_difficulty", "\"1|2|three|4|5|1\""), "fb_difficulty"},
        {user_at, spoil(user, "mztz_state", "42"), "mztz_state"},
        {day_at, spoil(day, "lastplaytime", "[1]"), "lastplaytime"},
        {day_at, spoil(day, "ei_shop_item", "7"), "ei_shop_item"},
        {day_at, R"({"daily_quest_states":"1_1|0_0"})", "code"},
        {hero_at, spoil(hero, "equip", "\"" + std::string(6, '|') + "\""), "equip"},
        {hero_at, spoil(hero, "mohun1", "\"{broken\""), "mohun1"},
        {hero_at, spoil(hero, "equipsindex", "null"), "equipsindex"},
        {{eCloudPiece::Hero, 99}, hero, "no hero"},
        // A fifth part goes on into the next slot, but the last page's last field has none after its four.
        {{eCloudPiece::BagPage, 7}, spoil(item, "item7", "\"||||\""), "item7"},
        {bag_at, spoil(item, "item7", "\"|" + ReplaceAll(some_item, "\"", "\\\"") + "x|\""), "item7"},
        {bag_at, spoil(item, "item0", "3"), "item0"},
        {{eCloudPiece::BagPage, 6, eCloudBag::Soul}, item, "no page"},
        {{eCloudPiece::BagPage, -1}, item, "no page"},
        {dock_at, spoil(dock, "item7", "\"^^^^\""), "item7"},
        {dock_at, spoil(dock, "unlocklv", "\"high\""), "unlocklv"},
        {{eCloudPiece::Dock, 4}, dock, "no dock"},
    };
    int refused = 0;
    for (const Case& c : cases) {
        const Snapshot before = Store();
        const CloudApplied applied = Apply(c.at, c.reply);
        EXPECT_FALSE(applied.ok) << c.at.Name() << " " << c.error;
        EXPECT_THAT(applied.error, HasSubstr(c.error)) << c.at.Name();
        EXPECT_TRUE(Store() == before) << c.at.Name() << " " << c.error << ": something was written";
        refused += !applied.ok;
    }
    EXPECT_EQ(refused, std::ssize(cases));
    EXPECT_EQ(data().GetGold(), gold);

    // The same replies, unspoilt, go in.
    for (const auto& [at, reply] :
         {std::pair{user_at, user}, {day_at, day}, {hero_at, hero}, {bag_at, item}, {dock_at, dock}}) {
        EXPECT_TRUE(Apply(at, reply).ok) << at.Name();
    }
    EXPECT_EQ(data().GetGold(), 123'456'789'012.0);
}

// Replies cut, flipped and stirred at random: each is refused with nothing written, or taken; and the game then loads
// what was taken.
TEST_F(CloudRecordsTest, MutatedRepliesNeitherCrashNorHalfWrite) {
    MakeLateGame();
    std::vector<std::pair<Place, std::string>> replies;
    for (const Place& at : AllPlaces()) replies.emplace_back(at, Reply(Build(at), false));
    Random random(10);
    const std::string noise[] = {"|", "^", "\\", "\"", "{", "}", ",", ":", "-1", "1e40", "null", "\\n", "#"};
    int refused = 0, taken = 0;
    for (int round = 0; round < 600; ++round) {
        const auto& [at, good] = replies[random.Range(0, std::ssize(replies))];
        std::string reply = good;
        for (int cut = random.Range(1, 4); cut > 0; --cut) {
            const int where = random.Range(0, std::ssize(reply));
            switch (random.Range(0, 4)) {
                case 0:
                    reply.resize(where);
                    break;
                case 1:
                    reply.insert(where, noise[random.Range(0, std::ssize(noise))]);
                    break;
                case 2:
                    reply.erase(where, random.Range(1, 12));
                    break;
                default:
                    if (where < std::ssize(reply)) reply[where] = static_cast<char>(random.Range(1, 256));
            }
        }
        const Snapshot before = Store();
        if (const CloudApplied applied = Apply(at, reply); applied.ok) {
            ++taken;
        } else {
            ++refused;
            EXPECT_FALSE(applied.error.empty());
            ASSERT_TRUE(Store() == before) << at.Name() << " was half written by " << reply;
        }
    }
    EXPECT_GT(refused, 100);
    EXPECT_GT(taken, 30);
    Restart();
    Step(10);
    EXPECT_GE(data().GetGold(), 0);
}

}  // namespace
