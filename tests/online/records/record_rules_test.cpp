/*
 * Checks the rules by which the player's state is turned into cloud form fields and by which a
 * server's reply is written back. Tests put state in through DataControl's setters, then read the
 * built fields by name or position, or hand a JSON reply to one of the Apply calls and read the
 * state back through getters and the raw store. Both directions work on the same stored state, so
 * within a test one reply's values stay for the next step unless ClearAllServerData runs between
 * them. Old values are often planted first, so that a slot or flag left alone can be told from one
 * that was written. Refused replies are followed by reads of the earlier values where the test
 * must show that nothing was changed.
 */
#include <gmock/gmock.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/utils.h"
#include "items/materials/equip_mat_item.h"
#include "online/records/cloud_records.h"
#include "platform/base/strings.h"
#include "platform/store/secrets.h"
#include "platform/store/store.h"
#include "support/game_test.h"

namespace {

using D = DataControl;
using R = CloudRecords;
using testing::ElementsAre;
using testing::Pair;
using RecordRulesTest = GameTest;

std::vector<std::string> Names(const CloudForm& form) {
    std::vector<std::string> names;
    for (const auto& [name, value] : form) names.push_back(name);
    return names;
}

// Returns the value of the first field of that name. The word "absent" keeps a missing field apart
// from one sent empty, as realname is when none is stored.
std::string Field(const CloudForm& form, std::string_view name) {
    for (const auto& [field, value] : form) {
        if (field == name) return value;
    }
    return "absent";
}

// A name that is not in the form gives the number of fields, one past the last position, rather
// than a negative number.
int Position(const CloudForm& form, std::string_view name) {
    const auto names = Names(form);
    return static_cast<int>(std::ranges::find(names, name) - names.begin());
}

TEST_F(RecordRulesTest, TimesTravelAsSecondsAfterTheEpoch) {
    // The epoch is 63713437261, so a stored 0 lies that far below it. Adding 15 x 2^32 =
    // 64424509440 brings the distance into 32 bits: 711072179. With the second argument true the
    // negative distance becomes 0 instead.
    EXPECT_EQ(R::ToEpochSeconds(0, false), 711'072'179) << "never set: the low 32 bits";
    EXPECT_EQ(R::ToEpochSeconds(0, true), 0);
    EXPECT_EQ(R::ToEpochSeconds(R::kSaveEpoch + 5, true), 5);
    EXPECT_EQ(R::ToEpochSeconds(R::kSaveEpoch - 5, false), -5);
    EXPECT_EQ(R::FromEpochSeconds(-5), R::kSaveEpoch - 5);
    // The clamp must look at the sign of the full distance. The low 32 bits of this one are
    // positive, so clamping after the cut would let them through.
    EXPECT_EQ(R::ToEpochSeconds(INT64_MIN, true), 0) << "a damaged time";
    // INT64_MIN has 32 zero low bits, so the result is the same 711072179 as for a stored 0. The
    // expected value is worked out in unsigned arithmetic, where going below zero wraps by
    // definition.
    EXPECT_EQ(R::ToEpochSeconds(INT64_MIN, false), static_cast<int32_t>(uint32_t{0} - uint32_t(R::kSaveEpoch)));

    const auto fresh = R::UserInfoFields(0, {});
    EXPECT_EQ(Field(fresh, "yueka_day"), "0");
    EXPECT_EQ(Field(fresh, "yueka_got"), "0");
    EXPECT_EQ(Field(R::DayInfoFields(), "lastrefreshshop"), "711072179");

    ASSERT_TRUE(R::ApplyUserInfo(R"({"code":0,"yueka_day":0,"yueka_got":150000001})"));
    EXPECT_EQ(D::GetYueKa(), R::kSaveEpoch) << "long past";
    // Between 2^27 and 2^28 floats stand 16 apart, so 150000001 is read as 150000000.
    EXPECT_EQ(D::GetYueKaRewardGot(), R::kSaveEpoch + 150'000'000) << "through a float";
    // A day-record time never set goes up as the low bits and comes back through the float, 64 apart up there.
    ASSERT_TRUE(R::ApplyDayInfo(R"({"code":0,"lastplaytime":711072179})"));
    // 711072179 lies between the floats 711072128 and 711072192 and is nearer the second. A time
    // that was never set therefore does not come back as 0 but as a real time after the epoch.
    EXPECT_EQ(store::Get<int64_t>("lastplaytime"), R::kSaveEpoch + 711'072'192);
}

// Each stored time goes up as the low 32 bits of its distance from the epoch, signed; the monthly card's two times are
// never sent below 0, and only they. Play time is sent as it was when the run began.
TEST_F(RecordRulesTest, TimesGoUpAsTheLowBitsOfTheirDistanceFromTheEpoch) {
    // The same stored time is sent through both records, so a row differs between its two columns
    // only where the clamp acts: at 0 and one second before the epoch. The last row's distance is
    // 30923161139, and taking away 7 x 2^32 leaves 858390067.
    const struct {
        int64_t stored;
        const char *card, *day;
    } rows[] = {
        {0, "0", "711072179"},
        {63'713'437'260, "0", "-1"},
        {63'713'437'261, "0", "0"},
        {63'716'029'261, "2592000", "2592000"},
        {65'860'920'909, "-2147483648", "-2147483648"},  // 2^31 after the epoch: not negative, so not clamped
        {94'636'598'400, "858390067", "858390067"},      // 2999-12-01
    };
    D::SetResetMineTime(3);
    for (const auto& row : rows) {
        D::SetYueKa(row.stored);
        D::SetYueKaRewardGot(row.stored);
        D::SetLastPlayTime(row.stored);
        // The day record sends the play time read at the start of the run, so without this restart
        // the row's new value would not show in lastplaytime.
        Restart();
        const auto user = R::UserInfoFields(0, {});
        EXPECT_EQ(Field(user, "yueka_day"), row.card) << row.stored;
        EXPECT_EQ(Field(user, "yueka_got"), row.card) << row.stored;
        EXPECT_EQ(Field(R::DayInfoFields(), "lastplaytime"), row.day) << row.stored;
        EXPECT_EQ(Field(R::DayInfoFields(), "resetmine_time"), "3") << "a count, not a time";
    }
}

// A time that comes down is the epoch plus the number read through a 32-bit float, which rounds half to even.
TEST_F(RecordRulesTest, TimesComeDownAsTheEpochPlusTheNumberThroughAFloat) {
    ASSERT_TRUE(R::ApplyUserInfo(R"({"code":0,"yueka_day":2592000,"yueka_got":0})"));
    EXPECT_EQ(D::GetYueKa(), 63'716'029'261);
    EXPECT_EQ(D::GetYueKaRewardGot(), R::kSaveEpoch);
    ASSERT_TRUE(
        R::ApplyDayInfo(R"({"code":0,"lastdailychesttime":123456789,"lastplaytime":16777217,"lastfubentime":-1})"));
    // Floats stand 8 apart at this size, so 123456789 goes up to 123456792.
    EXPECT_EQ(D::GetLastDailyChestTime(), R::kSaveEpoch + 123'456'792);
    // 16777217 is 2^24 + 1, exactly halfway between two floats, and the tie goes to the even one,
    // 16777216.
    EXPECT_EQ(store::Get<int64_t>("lastplaytime"), R::kSaveEpoch + 16'777'216);
    EXPECT_EQ(D::GetLastRefreshFuBenTime(), R::kSaveEpoch - 1);
}

// The form is a sequence of pairs, not a map, so the order of its fields is part of what is
// checked. A field added, dropped or moved breaks the full list below.
TEST_F(RecordRulesTest, TheUserRecordKeepsItsOrder) {
    const auto form = R::UserInfoFields(1, {});
    EXPECT_EQ(Names(form).size(), 50u);
    const auto names = Names(form);
    EXPECT_THAT(std::vector(names.begin(), names.begin() + 4), ElementsAre("save_type", "gold", "diamond", "buyfirst"));
    EXPECT_LT(Position(form, "ei_chest_opened"), Position(form, "ei_sr"));
    EXPECT_EQ(Field(form, "platform"), "absent");
    // An empty list still goes up with all its parts as zeros, so a part's place keeps its
    // meaning. The counts below for the gift and reward lists hold for the same reason.
    EXPECT_EQ(Field(form, "buyhd"), "0|0|0|0|0|0|0|0|0");
    EXPECT_EQ(Split(Field(form, "v_gift_state"), '|').size(), 20u);
    EXPECT_EQ(Split(Field(form, "ei_reward"), '|').size(), 40u);
    EXPECT_EQ(Split(Field(form, "tl_reward"), '|').size(), 50u);

    EXPECT_THAT(names, ElementsAre("save_type", "gold", "diamond", "buyfirst", "buyhd", "buyyy", "fieldcount",
                                   "forge_exp", "forge_lv", "game_progress", "game_progress_done", "chest_fb_opened",
                                   "door_fb_opened", "enemy_fb_killed", "fb_difficulty", "fb_valid_diff",
                                   "chest_opened", "door_opened", "enemy_killed", "ei_maxdiff", "ei_chest_killed",
                                   "ei_chest_opened", "ei_sr", "FB_YYBG", "NPC_NvEr", "Notify_YYBG", "Save_NvEr",
                                   "ZhouYuQuest", "lianjin_p", "reach_map_index", "reviewed", "team_leader", "team_pos",
                                   "transport_opened", "tulu_equip", "v_gift_state", "realname", "sfz", "yueka_day",
                                   "yueka_got", "ysj_refreshtime", "ei_reward", "tl_reward", "DailyChest",
                                   "DayEnemyOpen", "save_v", "payreward_state", "userp", "qd_state", "mztz_state"));
    EXPECT_EQ(Field(form, "realname"), "") << "no real name stored";
    EXPECT_EQ(Field(form, "sfz"), "");

    // The platform is an optional argument. Given, it adds one field between save_v and
    // payreward_state and moves what follows by one; with an empty argument the field is left out
    // altogether, not sent blank.
    const auto android = R::UserInfoFields(1, 4);
    EXPECT_EQ(Position(android, "platform"), Position(android, "save_v") + 1);
    EXPECT_EQ(Field(android, "platform"), "4");
    EXPECT_EQ(Position(android, "payreward_state"), Position(android, "platform") + 1);

    // Gold goes whole, as a 64-bit number, and the power after it.
    data().SetGold(123'456'789'012'345.75);
    data().SetDiamond(16'777'217);
    EXPECT_EQ(Field(R::UserInfoFields(0, {}), "gold"), "123456789012345");
    EXPECT_EQ(Field(R::UserInfoFields(0, {}), "diamond"), "16777217");
    EXPECT_EQ(Field(R::UserInfoFields(0, {}), "userp"), std::to_string(Utils::CalcPower()));
}

TEST_F(RecordRulesTest, BalancesComeDownExactlyAndOtherNumbersThroughAFloat) {
    // The two replies carry the same values, once as JSON numbers and once as quoted text, since
    // both forms must be read alike, the code included.
    for (const char* reply :
         {R"({"code":0,"gold":123456789012,"diamond":16777217,"ysj_refreshtime":16777217})",
          R"({"code":"0","gold":"123456789012","diamond":"16777217","ysj_refreshtime":"16777217"})"}) {
        // Puts the gold back to 0 so that the second reply has to write it, rather than pass on
        // what the first one left.
        data().SetGold(0);
        ASSERT_TRUE(R::ApplyUserInfo(reply)) << reply;
        EXPECT_EQ(data().GetGold(), 123'456'789'012.0);
        EXPECT_EQ(data().GetDiamond(), 16'777'217);
        // The same digits as the diamond's lose their last unit here, because this number is read
        // through a float. No epoch is added to it.
        EXPECT_EQ(D::GetYSJRefreshTime(), 16'777'216);
    }
    ASSERT_TRUE(R::ApplyUserInfo(R"({"code":0,"gold":2500.9})"));
    EXPECT_EQ(data().GetGold(), 2500);
    // Dropping the fraction and rounding down part ways below zero: -3.5 must give -3, not -4.
    for (const auto& [reply, diamond] :
         {std::pair{R"({"code":0,"diamond":12.7})", 12}, {R"({"code":0,"diamond":-3.5})", -3}}) {
        ASSERT_TRUE(R::ApplyUserInfo(reply));
        EXPECT_EQ(data().GetDiamond(), diamond) << "toward zero: " << reply;
    }
}

TEST_F(RecordRulesTest, ShortListsSetOnlyWhatTheyHold) {
    // Clears the server data before each reply, so that whatever is found afterwards came from
    // that reply. A failed ASSERT inside a lambda leaves only the lambda, and the test goes on
    // with its next case.
    const auto apply = [](std::string fields) {
        D::Instance()->ClearAllServerData();
        ASSERT_TRUE(R::ApplyUserInfo(R"({"code":0,)" + fields + "}")) << fields;
    };
    // Two parts are too few: even the first pack stays unset although its part says 1. Three parts
    // set the packs 6, 68 and 328, and the packs after them keep their cleared state.
    apply(R"("buyfirst":"1|1")");
    EXPECT_FALSE(D::GetBuyFirst("6"));
    apply(R"("buyfirst":"1|0|1")");
    EXPECT_TRUE(D::GetBuyFirst("6") && !D::GetBuyFirst("68") && D::GetBuyFirst("328") && !D::GetBuyFirst("328_2"));
    EXPECT_FALSE(store::Has("buyfirst328_4"));
    apply(R"("buyfirst":"0|0|0|1|7")");
    EXPECT_TRUE(D::GetBuyFirst("328_2"));
    EXPECT_EQ(D::GetBuyFirstTime("328_4"), 7);

    // The first three parts do not belong to the HD68 packs. HD68_0 takes the fourth part and
    // HD68_4 the eighth, so the sum is 1 x 10000 + 5 = 10005. HD68_5 has no part here and gets no
    // entry.
    apply(R"("buyhd":"9|9|9|1|2|3|4|5")");
    EXPECT_EQ(D::GetBuyHD("HD68_0") * 10000 + D::GetBuyHD("HD68_4"), 10005);
    EXPECT_FALSE(store::Has("buy1_HD68_5"));
    // With seven parts the list is passed over whole: even HD68_0, whose part is there and says 1,
    // is not stored.
    apply(R"("buyhd":"9|9|9|1|2|3|4")");
    EXPECT_FALSE(store::Has("buy1_HD68_0"));

    // An empty part does not mean the same in every list: a difficulty becomes 1, while a
    // lianjin_p part becomes 0. The default of -1 below shows that the 0 was really stored and not
    // just missing.
    apply(R"("fb_difficulty":"2|3||4|5|1","lianjin_p":"4||6")");
    EXPECT_EQ(D::GetFuBenDifficulty("1_10"), 3);
    EXPECT_EQ(store::Get<int>("fb_difficulty2_10"), 1) << "an empty part gives 1";
    EXPECT_EQ(store::Get<int>("lianjin1_p", -1), 0);
    EXPECT_EQ(D::GetLianJinProgress(2), 6);

    // The done mark without game_progress beside it stores no progress. In the three lists the
    // place gives the key: the second gift part is v1, the second ei_reward part is 10 because its
    // steps are 5, and the first tl_reward part is 10 because its steps are 10.
    apply(R"("game_progress_done":1,"reviewed":0,"v_gift_state":"0|1|0","ei_reward":"0|1","tl_reward":"1")");
    EXPECT_FALSE(store::Has("game_progress"));
    EXPECT_FALSE(D::GetReviewed());
    EXPECT_TRUE(D::GetVersionGiftState("v1") && D::GetEvenIceRewardGot(10) && D::GetTuLuRewardGot(10));
    apply(R"("game_progress":3)");
    EXPECT_EQ(D::Instance()->_game_progress, eGameProgress::Map20Clear);
    EXPECT_FALSE(D::Instance()->_game_progress_done);

    // A longer list plants no flag that the clearing would not remove.
    apply(R"("payreward_state":")" + std::string(40, '1') + R"(")");
    // Forty digits without a bar are a single part, and it leaves no flag 0 behind.
    EXPECT_FALSE(store::Has("payreward_0"));
    // This list has more parts than there are flags, which run from 0 to 19. The surplus parts are
    // dropped instead of being stored under payreward_20 and on.
    apply(R"("payreward_state":"1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1")");
    EXPECT_TRUE(D::IsTotalPayRewardGot(19));
    EXPECT_FALSE(store::Has("payreward_20"));
}

// Some flags come down only as a yes, and a 0 leaves one set as it was; the others are written whatever they say.
TEST_F(RecordRulesTest, SomeFlagsAreOnlyEverSetAndOthersAreWrittenEitherWay) {
    // All four flags start out set, so that a 0 in the reply can show its effect: buyyy and
    // reviewed stay on, DailyChest and yyzf_state go off.
    D::SetBuyFirst("328_yy", true);
    D::SetReviewed();
    D::SetEventState("DailyChest", 1);
    D::SetYongYeZhuFuState(true);
    ASSERT_TRUE(R::ApplyUserInfo(R"({"code":0,"buyyy":0,"reviewed":0,"DailyChest":0})"));
    ASSERT_TRUE(R::ApplyDayInfo(R"({"code":0,"yyzf_state":0})"));
    EXPECT_TRUE(D::GetBuyFirst("328_yy"));
    EXPECT_TRUE(D::GetReviewed());
    EXPECT_FALSE(D::GetEventState("DailyChest"));
    EXPECT_FALSE(D::GetYongYeZhuFuState());
    ASSERT_TRUE(R::ApplyDayInfo(R"({"code":0,"yyzf_state":1})"));
    EXPECT_TRUE(D::GetYongYeZhuFuState());

    // The story's progress is done only on exactly 1.
    for (const auto& [done, is_done] : {std::pair{1, true}, {0, false}, {2, false}}) {
        // The doubled braces are fmt's way to write a plain brace; the single pair takes the value
        // of done. The progress itself is written in all three cases, whatever the done mark says.
        ASSERT_TRUE(R::ApplyUserInfo(fmt::format(R"({{"code":0,"game_progress":4,"game_progress_done":{}}})", done)));
        EXPECT_EQ(D::Instance()->_game_progress, eGameProgress::Map30Clear);
        EXPECT_EQ(D::Instance()->_game_progress_done, is_done) << done;
    }
}

// The records without a field of their own ride behind the eight kill lists. A record of before has none and leaves
// them as they are; a key that this game does not know is passed over; a known one that is damaged refuses the reply.
TEST_F(RecordRulesTest, RecordsWithoutAFieldRideBehindTheKillLists) {
    // Wraps the text in a reply with just this field. The text goes in as it stands, so quotes
    // inside it must already carry their backslashes.
    const auto kills = [](const std::string& text) {
        return R::ApplyUserInfo(R"({"code":0,"enemy_fb_killed":")" + text + R"("})");
    };
    // Gives the type number of the item in the slot, or -1 for an empty slot.
    const auto box = [](int slot) {
        const auto found = D::GetSoulMat(slot);
        return found ? static_cast<int>(found->_type) : -1;
    };
    D::SaveSoulMat(1, EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::Soul_Normal, 1).get(), 70);
    D::SetQuestState("Read_Book", 2);

    // Exactly eight parts, three of them empty, and nothing after them: the item in slot 1 and the
    // quest state of 2 must both outlast the reply.
    ASSERT_TRUE(kills("e1|e2,e3||||e7|m1|f1"));
    EXPECT_EQ(D::GetEnemyFuBenKilledStr(), "e1|e2,e3||||e7|m1|f1");
    EXPECT_EQ(box(1), 200);
    EXPECT_EQ(D::GetQuestState("Read_Book"), 2);

    // As a server's reply has it, with a backslash before each quote.
    const CloudApplied carried =
        kills(R"(|||||||e9|soul_mat0={\"type\":201,\"star\":0,\"count\":1,\"locked\":0,\"pos\":0}|)"
              R"(soul_mat0_time=63900000123|soul_mat1=|later=5|miehuo=1|Open_Heaven=1|Read_Book=0)");
    ASSERT_TRUE(carried) << carried.error;
    // Seven bars put e9 in the eighth list, and the parts after it are taken as key=value records.
    // They are cut off before the lists are stored, so the text read back ends at e9.
    EXPECT_EQ(D::GetEnemyFuBenKilledStr(), "|||||||e9");
    EXPECT_EQ(box(0), 201);
    EXPECT_EQ(D::GetSoulMatInTime(0), 63'900'000'123);
    // An empty value after soul_mat1= empties the slot, and the time saved with the old item goes
    // too. That differs from leaving the key out, which keeps the item.
    EXPECT_EQ(box(1), -1);
    EXPECT_FALSE(store::Has("soul_mat1_time"));
    EXPECT_FALSE(store::Has("later"));
    EXPECT_TRUE(D::GetMieHuo());
    EXPECT_EQ(D::GetQuestState("Open_Heaven"), 1);
    EXPECT_EQ(D::GetQuestState("Read_Book"), 0);

    // Eight bars make eight empty lists before the damaged record: a flag that is no number, an
    // item's JSON cut short, and a time that is no number. The lists alone would be readable, yet
    // they must not replace the stored ones, as the reads after the loop show.
    for (const char* damaged : {"||||||||miehuo=yes", R"(||||||||soul_mat2={\"type\":)", "||||||||soul_mat0_time=x"}) {
        EXPECT_FALSE(kills(damaged)) << damaged;
    }
    EXPECT_EQ(D::GetEnemyFuBenKilledStr(), "|||||||e9");
    EXPECT_TRUE(D::GetMieHuo());
}

TEST_F(RecordRulesTest, TheIdNumberIsCheckedAfterTheRest) {
    std::vector<bool> seen;
    // The hook is a static function object and this lambda refers to a local vector, so it is
    // swapped for an empty one once the reply is applied. It records whether DayEnemyOpen was
    // already written when the check ran.
    R::_check_sfz = [&](const std::string& sfz) {
        seen.push_back(sfz == "440300199001011234" && D::GetEventState("DayEnemyOpen"));
    };
    ASSERT_TRUE(R::ApplyUserInfo(R"({"code":0,"sfz":"440300199001011234","DayEnemyOpen":1,"door_opened":"d\"1"})"));
    R::_check_sfz = [](const std::string&) {};
    EXPECT_THAT(seen, ElementsAre(true));
    // The backslash before the inner quote stays in the stored text, unlike in a hero's mohun or a
    // bag's items, where it is taken out.
    EXPECT_EQ(D::GetDoorOpenStr(), R"(d\"1)") << "the user record's texts are taken as they came";
    EXPECT_FALSE(store::Has("sfz")) << "kept with the secrets";

    // The real name is stored first, and the monthly card, the rewards and the daily chest stand before either.
    std::vector<std::string> stood;
    // Takes a picture of the state at the moment of the call. Reading the same values after
    // ApplyUserInfo had returned would say nothing about the order in which they were written.
    R::_check_sfz = [&](const std::string& sfz) {
        stood.push_back(fmt::format("{} {} {} {} {}", sfz, secrets::Get("realname").value_or("none"),
                                    D::GetYueKa() == R::kSaveEpoch + 5, D::GetEvenIceRewardGot(5),
                                    D::GetEventState("DailyChest")));
    };
    ASSERT_TRUE(R::ApplyUserInfo(
        R"({"code":0,"sfz":"Z","realname":"R","DayEnemyOpen":1,"DailyChest":1,"yueka_day":5,"ei_reward":"1"})"));
    R::_check_sfz = [](const std::string&) {};
    EXPECT_THAT(stood, ElementsAre("Z R true true true"));
}

TEST_F(RecordRulesTest, NestedTextsLoseTheirBackslashes) {
    // The mohun value is JSON held inside a JSON string. Its backslashes must go, or the stored
    // text could not be parsed as an object of its own.
    ASSERT_TRUE(R::ApplyHero(0, R"({"code":0,"mohun":"{\"mh_type\":3}","equipsindex":1})"));
    EXPECT_EQ(D::GetHeroMoHunStr(0, ""), R"({"mh_type":3})");
    EXPECT_EQ(D::GetHeroEquipIndex(0), 1);

    // The day record's reply loses its escaped breaks before it is read.
    ASSERT_TRUE(R::ApplyDayInfo(R"({"code":0,\n"mistshop_state":"1|2\t"})"));
    // In the raw literal above, \n and \t are a backslash and a letter, not real breaks. The \n
    // stands between two fields, where JSON allows no such thing, so it has to be removed before
    // parsing.
    EXPECT_EQ(D::GetMistShopStateStr(), "1|2");
}

TEST_F(RecordRulesTest, ASoulPageIsPartedByCarets) {
    // Page 1 begins at slot 32, so item0 covers 32 to 35 and item1 covers 36 to 39. The old souls
    // show which of those slots a reply reaches.
    for (int slot = 32; slot < 40; ++slot) D::SetMoHunBagItem(slot, R"({"old":1})");
    // The three carets of item0 make four empty parts and so clear four slots. item1 has two
    // parts, so 36 and 37 are written while 38 and 39 keep the old soul; the caret also lets the
    // bar inside the first soul pass as plain text.
    ASSERT_TRUE(R::ApplyBagPage(eCloudBag::Soul, 1, R"({"code":0,"item0":"^^^","item1":"{\"a\":\"x|y\"}^{}"})"));
    EXPECT_EQ(D::GetMoHunBagPageStr(36, 4), R"({"a":"x|y"}^{}^{"old":1}^{"old":1})");
    EXPECT_EQ(D::GetMoHunBagPageStr(32, 4), "^^^");
    // Without a caret, an old soul text is parted by bars: here the inner bar breaks the first soul, which is refused.
    EXPECT_FALSE(R::ApplyBagPage(eCloudBag::Soul, 1, R"({"code":0,"item1":"{\"a\":\"x|y\"}|{}"})"));
    ASSERT_TRUE(R::ApplyBagPage(eCloudBag::Soul, 1, R"({"code":0,"item1":"{\"a\":1}|{}"})"));
    EXPECT_EQ(D::GetMoHunBagPageStr(36, 4), R"({"a":1}^{}^{"old":1}^{"old":1})");
    // Another bag is parted by bars alone, whatever carets its items hold.
    D::SetItemBagItem(1, R"({"old":1})");
    ASSERT_TRUE(R::ApplyBagPage(eCloudBag::Material, 0, R"({"code":0,"item0":"{\"a\":\"x^y\"}"})"));
    EXPECT_EQ(D::GetItemBagPageStr(0, 2), R"({"a":"x^y"}|{"old":1})");
}

TEST_F(RecordRulesTest, EachRecordNamesItsAccountFirst) {
    const std::string uuid = D::GetUUID();
    // The user record is named by uuid even with true given here, while the other pieces below
    // then go by uid. Without an e-mail and a password the account is the only entry.
    EXPECT_THAT(R::Identity(eCloudPiece::UserInfo, true), ElementsAre(Pair("uuid", uuid)));
    // Without an e-mail and a password no piece is asked for.
    for (const auto piece : {eCloudPiece::UserInfo, eCloudPiece::Hero, eCloudPiece::BagPage, eCloudPiece::Dock}) {
        EXPECT_FALSE(R::CanDownload(piece)) << static_cast<int>(piece);
    }
    D::SetEmail("a@b.c");
    D::SetPassword("secret");
    D::SetUID(42);
    EXPECT_THAT(Names(R::Identity(eCloudPiece::UserInfo, true)), ElementsAre("uuid", "email", "password"));
    EXPECT_THAT(R::Identity(eCloudPiece::DayInfo, true),
                ElementsAre(Pair("uid", "42"), Pair("email", "a@b.c"), Pair("password", "secret")));
    EXPECT_THAT(Names(R::Identity(eCloudPiece::Hero, true, 3)), ElementsAre("uid", "email", "password", "heroindex"));
    // With false the piece is named by uuid instead of uid. The page number and the bag's own
    // number come last, and the soul bag's number is 2.
    EXPECT_THAT(R::Identity(eCloudPiece::BagPage, false, 5, eCloudBag::Soul),
                ElementsAre(Pair("uuid", uuid), Pair("email", "a@b.c"), Pair("password", "secret"), Pair("pid", "5"),
                            Pair("bagtype", "2")));
    EXPECT_THAT(Names(R::Identity(eCloudPiece::Dock, true, 3)), ElementsAre("uid", "email", "password", "dockid"));
    for (const auto piece : {eCloudPiece::Hero, eCloudPiece::BagPage, eCloudPiece::Dock, eCloudPiece::DayInfo}) {
        EXPECT_TRUE(R::CanDownload(piece)) << static_cast<int>(piece);
    }
    // The day record cannot be asked for without a uid, even with e-mail and password set, while
    // the user record still can.
    D::SetUID(0);
    EXPECT_FALSE(R::CanDownload(eCloudPiece::DayInfo));
    EXPECT_TRUE(R::CanDownload(eCloudPiece::UserInfo));
}

}  // namespace

namespace {

using D = DataControl;
using R = CloudRecords;

// Does the same as Field above. Unnamed namespaces in one source file are one and the same, so a
// second function with that name and these parameters would not compile.
std::string FieldOf(const CloudForm& form, std::string_view name) {
    for (const auto& [field, value] : form) {
        if (field == name) return value;
    }
    return "absent";
}

// The user record's lists go up part by part and come down part by part, each list as its own row says.
TEST_F(RecordRulesTest, TheUserRecordsListsGoUpAndComeDownPartByPart) {
    // Unequal counts with gaps show a part that has slipped to a neighbour's place. The three
    // leading zeros in the expected text stand before HD68_0.
    const std::array counts = {1, 0, 2, 0, 0, 1};
    for (int i = 0; i < std::ssize(counts); ++i) D::SetBuyHD("HD68_" + std::to_string(i), counts[i]);
    EXPECT_EQ(FieldOf(R::UserInfoFields(0, {}), "buyhd"), "0|0|0|1|0|2|0|0|1");
    // The pack 328_yy has no part in the buyfirst list and travels as buyyy, so the list shows two
    // flags set, not three.
    for (const char* pack : {"6", "328", "328_yy"}) D::SetBuyFirst(pack, true);
    D::SetBuyFirstTime("328_4", 2);
    EXPECT_EQ(FieldOf(R::UserInfoFields(0, {}), "buyfirst"), "1|0|1|0|2") << "four flags, then a count";
    EXPECT_EQ(FieldOf(R::UserInfoFields(0, {}), "buyyy"), "1");

    D::Instance()->ClearAllServerData();
    ASSERT_TRUE(R::ApplyUserInfo(R"({"code":0,"buyyy":0})"));
    EXPECT_FALSE(D::GetBuyFirst("328_yy"));
    ASSERT_TRUE(R::ApplyUserInfo(R"({"code":0,"buyyy":1})"));
    EXPECT_TRUE(D::GetBuyFirst("328_yy"));

    std::vector<std::string> gifts(20, "0"), ice(40, "0"), book(50, "0");
    // Marks the first and last parts as well as inner ones, to catch a key that is off by one
    // step. Place 0 of ice is 5 and place 39 is 5 x 40 = 200; place 2 of book is 10 x 3 = 30.
    gifts[0] = gifts[3] = ice[0] = ice[39] = book[2] = "1";
    D::Instance()->ClearAllServerData();
    ASSERT_TRUE(R::ApplyUserInfo(fmt::format(R"({{"code":0,"v_gift_state":"{}","ei_reward":"{}","tl_reward":"{}"}})",
                                             fmt::join(gifts, "|"), fmt::join(ice, "|"), fmt::join(book, "|"))));
    EXPECT_TRUE(D::GetVersionGiftState("v0") && D::GetVersionGiftState("v3"));
    EXPECT_FALSE(D::GetVersionGiftState("v1") || D::GetVersionGiftState("v2"));
    EXPECT_TRUE(D::GetEvenIceRewardGot(5) && D::GetEvenIceRewardGot(200));
    EXPECT_FALSE(D::GetEvenIceRewardGot(10));
    EXPECT_TRUE(D::GetTuLuRewardGot(30));
    EXPECT_FALSE(D::GetTuLuRewardGot(10) || D::GetTuLuRewardGot(20));

    // A month without its two masks, or without its dash, is passed over.
    D::Instance()->ClearAllServerData();
    ASSERT_TRUE(R::ApplyUserInfo(R"({"code":0,"qd_state":"qd_202612-5#3^^bad^qd_202611-7"})"));
    // Carets part the months. In the first, 5 is kept under the month's own key and 3 under that
    // key with qdt_ before it. The last month has a dash but no second mask, so not even its 7 is
    // stored.
    EXPECT_EQ(store::Get<int64_t>("qd_202612"), 5);
    EXPECT_EQ(store::Get<int>("qdt_qd_202612"), 3);
    EXPECT_FALSE(store::Has("qd_202611"));
}

TEST_F(RecordRulesTest, TheBookGoesUpPlainBeforeTheCompactVersionAndCompactFromIt) {
    D::SetEquipTuLuStateStr(1, "01" + std::string(48, '0'));
    D::SetEquipTuLuStateStr(28, "2" + std::string(49, '0'));
    std::vector<std::string> parts;
    // The types have gaps, and their order here is the order of the parts in the field. Types 1
    // and 28 were given marks above, so a list that is shifted or cut short at either end would
    // not match.
    for (const int type : {1, 2, 3, 4, 5, 10, 11, 12, 20, 21, 22, 23, 24, 25, 26, 27, 28})
        parts.push_back(D::GetEquipTuLuState(type));
    const std::string plain = fmt::format("{}", fmt::join(parts, "|"));
    D::Instance()->_game_version = 1.73f;
    EXPECT_EQ(FieldOf(R::UserInfoFields(0, {}), "tulu_equip"), plain);
    // The compact form begins at 1.74 itself, not after it, so the boundary is tested together
    // with a later version.
    for (const float version : {1.74f, 2.0f}) {
        D::Instance()->_game_version = version;
        EXPECT_EQ(FieldOf(R::UserInfoFields(0, {}), "tulu_equip"), D::GetTuLuStateStrHex(plain)) << version;
    }
    // If the compact text equalled the plain one, the checks in the loop could not tell the two
    // forms apart.
    EXPECT_NE(D::GetTuLuStateStrHex(plain), plain);
}

TEST_F(RecordRulesTest, AnEmailWithoutAPasswordIsNotSentAndTheSoulDockIsPartedByCarets) {
    D::SetUUID("D9");
    D::SetEmail("a@b.c");
    D::SetPassword("");
    // True builds the identity for an upload: the empty password keeps the e-mail out as well, and
    // the uuid stands alone. The download further down uses false and sends the pair even with one
    // half empty.
    EXPECT_THAT(R::Identity(eCloudPiece::UserInfo, true), testing::ElementsAre(testing::Pair("uuid", "D9")));
    // One of the two is enough for the download, which sends both.
    EXPECT_TRUE(R::CanDownload(eCloudPiece::UserInfo));
    EXPECT_THAT(R::Identity(eCloudPiece::UserInfo, false),
                testing::ElementsAre(testing::Pair("uuid", "D9"), testing::Pair("email", "a@b.c"),
                                     testing::Pair("password", "")));

    // Dock 3 is the soul dock and dock 0 an ordinary one. Both get the same texts, so the fields
    // below differ just in the sign between the parts. Two filled slots of four still give three
    // signs.
    for (const int dock : {0, 3}) {
        D::SetDockItem(dock, 0, R"({"a":1})");
        D::SetDockItem(dock, 1, R"({"b":2})");
    }
    const auto names = [](const CloudForm& form) {
        std::vector<std::string> all;
        for (const auto& [name, value] : form) all.push_back(name);
        return all;
    };
    EXPECT_THAT(names(R::DockFields(0)), testing::ElementsAre("unlocklv", "item0", "item1", "item2", "item3", "item4",
                                                              "item5", "item6", "item7"));
    EXPECT_EQ(FieldOf(R::DockFields(0), "item0"), R"({"a":1}|{"b":2}||)");
    EXPECT_EQ(FieldOf(R::DockFields(3), "item0"), R"({"a":1}^{"b":2}^^)");
    D::SetPassword("pw");
    EXPECT_THAT(names(R::Identity(eCloudPiece::Dock, false, 3)),
                testing::ElementsAre("uuid", "email", "password", "dockid"));

    // Coming down, the soul dock is parted by carets even when a text has none, and the others by bars alone.
    for (int slot = 0; slot < 8; ++slot) {
        for (const int dock : {0, 3}) D::SetDockItem(dock, slot, R"({"old":1})");
    }
    // The bar inside x|y must not split the soul, though the text has no caret to show which sign
    // is in use; a soul bag page would fall back to bars here. item0 thus holds one part and
    // leaves slots 1 to 3 old, while item1 clears 4 to 7.
    ASSERT_TRUE(R::ApplyDock(3, R"({"code":0,"unlocklv":2,"item0":"{\"a\":\"x|y\"}","item1":"^^^"})"));
    EXPECT_EQ(D::GetDockUnlockLv(3), 2);
    EXPECT_EQ(D::GetDockPageStr(3, 0, 8), R"({"a":"x|y"}^{"old":1}^{"old":1}^{"old":1}^^^^)");
    ASSERT_TRUE(R::ApplyDock(0, R"({"code":0,"item0":"{\"a\":\"x^y\"}|{\"c\":1}"})"));
    EXPECT_EQ(D::GetDockPageStr(0, 0, 4), R"({"a":"x^y"}|{"c":1}|{"old":1}|{"old":1})");
}

// A bag page's field k covers four slots from 32 x page + 4k; a text of more parts goes on into the slots after them,
// but never past the bag's last slot: such a reply is refused, and nothing of it is written.
TEST_F(RecordRulesTest, APagesFieldsCoverItsSlotsFourByFour) {
    // Page 2 begins at 32 x 2 = 64. Slot 64 is the first of item0, and 71 the last of item1, which
    // covers 68 to 71, so the two marks sit at the outer ends of their fields.
    D::SetItemBagItem(64, R"({"m":1})");
    D::SetItemBagItem(71, R"({"m":2})");
    const auto page = R::BagPageFields(eCloudBag::Material, 2);
    ASSERT_EQ(page.size(), 8u);
    EXPECT_EQ(page[0], (std::pair<std::string, std::string>("item0", R"({"m":1}|||)")));
    EXPECT_EQ(page[1], (std::pair<std::string, std::string>("item1", R"(|||{"m":2})")));
    D::SetEmail("a@b.c");
    D::SetPassword("pw");
    EXPECT_THAT(R::Identity(eCloudPiece::BagPage, false, 2, eCloudBag::Material),
                testing::ElementsAre(testing::Pair("uuid", D::GetUUID()), testing::Pair("email", "a@b.c"),
                                     testing::Pair("password", "pw"), testing::Pair("pid", "2"),
                                     testing::Pair("bagtype", "1")));

    D::SetMoHunBagItem(44, R"({"old":1})");
    // item2 of page 1 begins at 32 + 4 x 2 = 40, so its fourth part lands in slot 43. The old soul
    // in 44 shows that four parts stop there.
    ASSERT_TRUE(R::ApplyBagPage(eCloudBag::Soul, 1, R"({"code":0,"item2":"{}|{}|{}|{\"x\":5}"})"));
    EXPECT_EQ(D::GetMoHunBagPageStr(43, 2), R"({"x":5}^{"old":1})");

    // The soul bag's six pages hold 192 slots: a fifth part of the last page's last field would be the 193rd.
    D::SetMoHunBagItem(188, R"({"old":1})");
    // item7 of page 5 begins at 160 + 28 = 188, so a fifth part would need slot 192, and the last
    // one is 191. item0 is good by itself, but slot 160 must stay empty too, so the whole reply
    // has to be checked before the first write.
    EXPECT_FALSE(R::ApplyBagPage(eCloudBag::Soul, 5, R"({"code":0,"item0":"{}","item7":"{}|{}|{}|{}|{\"x\":5}"})"));
    EXPECT_EQ(D::GetMoHunBagPageStr(188, 1), R"({"old":1})");
    EXPECT_EQ(D::GetMoHunBagPageStr(160, 1), "");
    ASSERT_TRUE(R::ApplyBagPage(eCloudBag::Soul, 5, R"({"code":0,"item7":"{}|{}|{}|{\"x\":5}"})"));
    EXPECT_EQ(D::GetMoHunBagPageStr(191, 1), R"({"x":5})");
}

// A field writes only the slots it has parts for, and a fifth part goes on into the slot after its four.
TEST_F(RecordRulesTest, AFieldWritesItsPartsFromItsFirstSlotOn) {
    // The old items reach past the page's end at slot 63, so that a part running over into page 2
    // can be seen, and also where it stops.
    for (int slot = 32; slot < 72; ++slot) D::SetEquipBagItem(slot, R"({"old":1})");
    const CloudApplied applied =
        R::ApplyBagPage(eCloudBag::Equipment, 1,
                        R"({"code":0,"item2":"{\"a\":1}||{\"c\":1}|{\"d\":1}",)"
                        R"("item3":"{\"x\":1}","item7":"{\"p\":1}|{\"q\":1}|{\"r\":1}|{\"s\":1}|{\"t\":1}"})");
    ASSERT_TRUE(applied) << applied.error;
    // Read from slot 36: four untouched, then item2 in 40 to 43 with its empty part clearing 41,
    // then x in 44, and 45 to 47 still old because item3 has one part.
    EXPECT_EQ(
        D::GetEquipBagPageStr(36, 12),
        R"({"old":1}|{"old":1}|{"old":1}|{"old":1}|{"a":1}||{"c":1}|{"d":1}|{"x":1}|{"old":1}|{"old":1}|{"old":1})");
    // item7 begins at 60, so p to s fill 60 to 63 and t goes into 64, the first slot of the next
    // page. Slots 59 and 65 on either side keep the old item.
    EXPECT_EQ(D::GetEquipBagPageStr(59, 7), R"({"old":1}|{"p":1}|{"q":1}|{"r":1}|{"s":1}|{"t":1}|{"old":1})");
}

}  // namespace
