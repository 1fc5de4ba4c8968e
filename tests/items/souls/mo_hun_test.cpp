/*
 * Checks souls: the fixed tables for each kind, the worth of a single soul, the random offers of
 * the shops, the text a soul is stored as, and the gem in its socket. A soul is read from JSON or
 * generated, completed by FillSubType and written out by Save; its gem is one number that HunZhu
 * splits into kind and star. Random offers are tested in two ways, by many free draws for the full
 * choice and by prepared draws for the edges.
 */
#include "items/souls/mo_hun.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

#include "items/char_type.h"
#include "items/my_random.h"
#include "items/souls/hun_zhu.h"
#include "platform/base/random.h"
#include "platform/scene/scene.h"
#include "platform/text/json.h"
#include "platform/text/text.h"
#include "support/draws.h"
#include "support/game_test.h"
#include "world/enemy_special_type.h"

namespace {

using enum eMoHunType;
using testing::ElementsAre, testing::IsEmpty;

class SoulTest : public GameTest {};

std::shared_ptr<MoHun> Read(std::string_view text) {
    return MoHun::Load(0, Json::Parse(text).value());
}

// Goes through the whole enumeration, so a list compared with the result must be complete. None is
// left out, which is why the tests below ask about it separately. The set is ordered, so the
// expected numbers are listed in ascending order.
std::set<int> KindsWhere(const auto& wanted) {
    std::set<int> kinds;
    for (const auto type : EnumValues<eMoHunType>()) {
        if (type != None && wanted(type)) kinds.insert(ToInt(type));
    }
    return kinds;
}

TEST_F(SoulTest, KindsHaveTheirRankAndPrice) {
    EXPECT_THAT(KindsWhere(MoHun::IsBoss),
                ElementsAre(8, 9, 108, 109, 209, 210, 211, 308, 309, 408, 409, 506, 507, 508, 509, 510, 511, 512, 520,
                            903, 904, 1006, 1007, 5010, 5011, 5012));
    EXPECT_THAT(KindsWhere(std::not_fn(MoHun::IsMoHunCanUse)),
                ElementsAre(1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 5012));
    const auto priced = [](int price) {
        return KindsWhere([price](eMoHunType type) { return MoHun::GetYeShuiJingPrice(type) == price; });
    };
    EXPECT_THAT(priced(900), ElementsAre(8, 9, 108, 109, 209, 210, 211, 308, 309, 408, 409, 1006, 1007, 5012));
    EXPECT_THAT(priced(1200), ElementsAre(900, 5010, 5011));
    EXPECT_THAT(priced(1800), ElementsAre(506, 507, 901, 902));
    EXPECT_THAT(priced(2200), ElementsAre(508, 509, 510, 511, 512));
    EXPECT_THAT(priced(3000), ElementsAre(520, 903, 904));
    EXPECT_EQ(MoHun::GetYeShuiJingPrice(None), 700);
    // These three kinds have no base, and the shop tests below expect them never to be offered.
    EXPECT_THAT(KindsWhere([](eMoHunType type) { return MoHun::GetBase(type).empty(); }), ElementsAre(513, 514, 515));
    EXPECT_EQ(MoHun::GetIcon(MuZhuangTZ).path(), "MoHun/MuZhuang");
    EXPECT_EQ(MoHun::GetMainAttr(LongMu), eCharType::All);
    EXPECT_EQ(MoHun::GetMainAttr(None), eCharType::Int);

    // A kind that the table leaves out gives 5 of intelligence.
    using enum eCharType;
    for (auto [kind, value, main] : {std::tuple{0, 5, Str},
                                     {2, 100, Dex},
                                     {3, 7, Int},
                                     {6, 200, Int},
                                     {102, 1, Int},
                                     {206, 400, Int},
                                     {408, 1, Str},
                                     {508, 12, All},
                                     {520, 10, All},
                                     {902, 200, Str},
                                     {904, 14, All},
                                     {1000, 5, Int},
                                     {5011, 100, Str},
                                     {5012, 5, Str},
                                     {-1, 5, Int}}) {
        const auto type = static_cast<eMoHunType>(kind);
        EXPECT_EQ(std::pair(MoHun::GetValue(type), MoHun::GetMainAttr(type)), std::pair(value, main)) << kind;
    }
    EXPECT_EQ(MoHun::GetValue(static_cast<eMoHunType>(77777)), 5);
    EXPECT_EQ(MoHun::GetName(WangHun, false), text::Get("ui_mohun") + "-" + MoHun::GetName(WangHun, true));
}

TEST_F(SoulTest, ItsOwnKindCountsTwiceAndEachSubKindOnce) {
    const auto soul = Read(R"({"type":206,"type_sub":"206|100|100|7","star":2,"level":25,"hz":5033})");
    EXPECT_THAT(soul->GetCombineTypeList(), ElementsAre(WangHun, ShaChong, KuLouJiaoDouShi));
    // The soul's own kind counts with its full value of 400, and the same kind among the sub kinds
    // with half of it: 400 + 200 = 600. The sub kind 100 is given twice but appears once in the
    // combined list.
    EXPECT_EQ(soul->GetTypeValue(WangHun), 600);
    EXPECT_EQ(soul->GetTypeValue(KuLouJiaoDouShi), 3.5f);
    EXPECT_EQ(soul->GetTypeValue(KuLou), 0);
    EXPECT_EQ(soul->GetSellMoCaoCount(), 60);
    EXPECT_EQ(MoHun::GetMainAttrValue(soul->_level), 145);
    std::vector<int> food;
    // Runs one past each end: stars 0 to 5 need 2, 4, 6, 8, 10 and 20, while -1 and 6 fall back to
    // 1.
    for (int star = -1; star <= 6; ++star) food.push_back(MoHun::GetLevelUpNeedCount(star));
    EXPECT_THAT(food, ElementsAre(1, 2, 4, 6, 8, 10, 20, 1));
    // The socket code 5033 is kind 503 with 3 stars; emptying the socket lowers the value by
    // 300'503.
    EXPECT_EQ(MoHun::GetItemValue(*soul), 2'650'709);
    soul->_hunzhu_info = HunZhu::kEmptySocket;
    EXPECT_EQ(MoHun::GetItemValue(*soul), 2'350'206);
    // Not a test of identity: this raised soul does not match even itself, while two new souls of
    // one kind do match.
    EXPECT_FALSE(MoHun::IsSame(*soul, *soul));
    EXPECT_TRUE(MoHun::IsSame(*MoHun::GenerateMoHunBuType(XueTu), *MoHun::GenerateMoHunBuType(XueTu)));
}

TEST_F(SoulTest, SubKindsAreDistinctRegularsAsManyAsTheStarCallsFor) {
    std::set<int> drawn;
    // Stars 1 and 2 call for one sub kind, 3 and 4 for two, and the other values, 5 among them,
    // for none.
    for (const auto& [star, count] :
         std::map<int, size_t>{{-1, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 0}, {6, 0}}) {
        for (int i = 0; i < 300; ++i) {
            const auto soul = MoHun::GenerateMoHunBuType(KuLou);
            soul->_star = star;
            soul->FillSubType();
            soul->FillSubType();
            ASSERT_EQ(soul->_type_subs.size(), count);
            // The combined list drops repeats, so one more than the count means that the sub kinds
            // differ from each other and from the soul's own kind.
            ASSERT_EQ(soul->GetCombineTypeList().size(), count + 1);
            for (const auto kind : soul->_type_subs) drawn.insert(ToInt(kind));
        }
    }
    // The loops above draw 1800 sub kinds, enough for the whole pool to turn up. KuLou itself is
    // missing because it is the soul's own kind.
    EXPECT_EQ(drawn, KindsWhere([](auto type) { return type > KuLou && type < EMoXinTu && !MoHun::IsBoss(type); }));

    const auto crowded = Read(R"({"type":0,"type_sub":"5|5|5","star":3,"level":31})");
    // Three are more than the two that star 3 calls for; they are neither cut nor made distinct.
    crowded->FillSubType();
    EXPECT_THAT(crowded->_type_subs, ElementsAre(JuXingKuLou, JuXingKuLou, JuXingKuLou));
}

TEST_F(SoulTest, ShopsOfferEveryKindOfTheRankAskedFor) {
    const auto offers = [](bool regular, eEnemySpecialType mode) {
        std::set<int> kinds;
        // The rarest regular kinds, 900 to 902, share one roll in a hundred, so about 33 offers of
        // each are expected among 10'000.
        for (int i = 0; i < 10'000; ++i) kinds.insert(ToInt(MoHun::GenerateMoHun(regular, mode, false)->_type));
        return kinds;
    };
    for (const bool regular : {true, false}) {
        EXPECT_EQ(offers(regular, eEnemySpecialType::Normal), KindsWhere([&](eMoHunType type) {
                      return type <= HuoShen && !MoHun::GetBase(type).empty() && MoHun::IsBoss(type) != regular;
                  }));
        // In this mode the rank asked for makes no difference: both rounds of the loop expect the
        // same set.
        EXPECT_EQ(offers(regular, eEnemySpecialType::EvenIce),
                  KindsWhere([](eMoHunType type) { return type >= BingShuangGuShu && type != ChestMonster; }));
    }
}

// A roll c of 0 to 99 picks the area; in the last area a second roll picks the rarer kinds.
TEST_F(SoulTest, TheShopsRollPicksTheAreaAtEachEdge) {
    struct Case {
        bool regular;
        int c, d;               // d is -1 where no second roll is made
        int first, end, drawn;  // a kind is drawn from first up to end; end is -1 where none is drawn
        int kind;
    };
    // For regular souls c = 0 gives 900 to 902, 1 to 22 the first area, then 18 values go to each
    // of four areas, and 95 to 99 to the last, where d below 70 gives 500 to 505 and the rest 516
    // to 519. For bosses d below 10 gives 520 at once, and the rest 506 to 512.
    for (const Case& o : std::vector<Case>{{true, 0, -1, 900, 903, 902, 902},   {true, 1, -1, 0, 8, 7, 7},
                                           {true, 22, -1, 0, 8, 0, 0},          {true, 23, -1, 100, 108, 100, 100},
                                           {true, 40, -1, 100, 108, 107, 107},  {true, 41, -1, 200, 209, 208, 208},
                                           {true, 58, -1, 200, 209, 200, 200},  {true, 59, -1, 300, 308, 307, 307},
                                           {true, 76, -1, 300, 308, 300, 300},  {true, 77, -1, 400, 408, 407, 407},
                                           {true, 94, -1, 400, 408, 400, 400},  {true, 95, 69, 500, 506, 505, 505},
                                           {true, 95, 70, 516, 520, 516, 516},  {true, 99, 99, 516, 520, 519, 519},
                                           {false, 0, -1, 903, 905, 904, 904},  {false, 1, -1, 8, 10, 8, 8},
                                           {false, 22, -1, 8, 10, 9, 9},        {false, 23, -1, 108, 110, 109, 109},
                                           {false, 41, -1, 209, 212, 211, 211}, {false, 76, -1, 308, 310, 308, 308},
                                           {false, 77, -1, 408, 410, 409, 409}, {false, 95, 9, 0, -1, 0, 520},
                                           {false, 95, 10, 506, 513, 512, 512}, {false, 99, 0, 0, -1, 0, 520}}) {
        // The draws are prepared in the order in which the code asks for them: the area, the
        // second roll if there is one, then the kind within its bounds. Kind 520 needs no last
        // draw.
        std::vector<draws::Draw> coming{draws::Int(o.c, 0, 100)};
        if (o.d >= 0) coming.push_back(draws::Int(o.d, 0, 100));
        if (o.end >= 0) coming.push_back(draws::Int(o.drawn, o.first, o.end));
        ASSERT_TRUE(draws::Next(coming));
        const auto soul = MoHun::GenerateMoHun(o.regular, eEnemySpecialType::Normal, false);
        EXPECT_EQ(ToInt(soul->_type), o.kind) << o.regular << " " << o.c << " " << o.d;
        EXPECT_EQ(std::tuple(soul->_star, soul->_level, soul->_hunzhu_info), std::tuple(0, 1, 0));
        EXPECT_THAT(soul->_type_subs, IsEmpty());
    }
}

TEST_F(SoulTest, SeededOffersIgnoreTheSharedGenerator) {
    const auto offers = [](int shared_seed) {
        Random::Shared().Seed(shared_seed);
        // Puts the stream back to the same position for both calls; otherwise the second would go
        // on where the first ended.
        MyRandom::SetRmi(10);
        std::vector<eMoHunType> kinds;
        for (int i = 0; i < 20; ++i) kinds.push_back(MoHun::GenerateMoHun(i % 2, {}, true)->_type);
        return kinds;
    };
    EXPECT_EQ(offers(1), offers(2));
}

TEST_F(SoulTest, TheStoredTextIsExactAndReadsBack) {
    constexpr auto kText = R"({"type":206,"type_sub":"100|206","star":2,"level":25,"bag_pos":14,"hz":0})";
    EXPECT_EQ(MoHun::Save(*Read(kText)).Dump(), kText);
    EXPECT_EQ(MoHun::Save(*Read("{}")).Dump(), R"({"type":-1,"type_sub":"","star":0,"level":0,"bag_pos":0,"hz":0})");
    // Empty parts are skipped, and a part that is no number reads as 0, which is KuLou.
    EXPECT_THAT(Read(R"({"type_sub":"|100||7|x"})")->_type_subs, ElementsAre(ShaChong, KuLouJiaoDouShi, KuLou));
    EXPECT_THAT(Read(R"({"type_sub":5})")->_type_subs, IsEmpty());
    // Fractions are cut towards zero, so -3.7 becomes -3 and not -4.
    const auto truncated = Read(R"({"level":19.8,"hz":5053.9,"bag_pos":-3.7})");
    EXPECT_EQ(std::tuple(truncated->_level, truncated->_hunzhu_info, truncated->_bag_pos), std::tuple(19, 5053, -3));

    for (int i = 0; i < 3000; ++i) {
        const auto soul = MoHun::GenerateMoHun(i % 2, eEnemySpecialType::Normal, false);
        soul->_star = i % 6;
        soul->_level = i % 60 + 1;
        soul->_bag_pos = i % 192;
        // Every seventh soul carries a gem; for those i % 21 is 0, 7 or 14, which gives the codes
        // 5001, 5071 and 5141.
        soul->_hunzhu_info = i % 7 ? 0 : 5001 + i % 21 * 10;
        soul->FillSubType();
        const auto fields = [](const MoHun& m) {
            return std::tuple(m._type, m._type_subs, m._star, m._level, m._bag_pos, m._hunzhu_info);
        };
        ASSERT_EQ(fields(*Read(MoHun::Save(*soul).Dump())), fields(*soul));
    }
}

TEST_F(SoulTest, AGemGoesIntoASocketCodeAndBack) {
    // A code is the kind's number times ten plus the star: 505 * 10 + 3 = 5053.
    EXPECT_EQ(HunZhu::GetHunZhuInfo(eEquipMatItemType::HunZhu5, 3), 5053);
    EXPECT_EQ(HunZhu::GetHunZhuMatType(5053), eEquipMatItemType::HunZhu5);
    EXPECT_EQ(HunZhu::GetHunZhuStar(5053), 3);
    EXPECT_EQ(HunZhu::GetHunZhuStar(HunZhu::kEmptySocket), 0);
    EXPECT_EQ(HunZhu::GetHunZhuValue(eEquipMatItemType::HunZhu18, 4), 16);
    EXPECT_EQ(HunZhu::GetHunZhuValue(eEquipMatItemType::Gem_Orange, 4), 0);
    for (auto [kind, star, value] : {std::tuple{500, 5, 30},
                                     {501, 2, 8},
                                     {503, 1, 10},
                                     {509, 5, 15},
                                     {514, 3, 60},
                                     {515, 4, 200},
                                     {520, 1, 50},
                                     {499, 3, 0},
                                     {521, 3, 0}}) {
        EXPECT_EQ(HunZhu::GetHunZhuValue(static_cast<eEquipMatItemType>(kind), star), value) << kind;
    }
    // The cost doubles with the star, from 5'000 at 0 to 5'000 * 32 = 160'000 at 5, and is halved
    // to 2'500 at -1.
    EXPECT_EQ(HunZhu::GetDropHunZhuCost(5), 160'000);
    EXPECT_EQ(HunZhu::GetDropHunZhuCost(0), 5'000);
    EXPECT_EQ(HunZhu::GetDropHunZhuCost(-1), 2'500);
    EXPECT_EQ(HunZhu::GetColor(6), kBlack);
    for (auto [star, color] : {std::pair{0, Color::Bytes(200, 200, 200)},
                               {1, Color::Bytes(200, 200, 200)},
                               {3, Color::Bytes(230, 90, 250)},
                               {5, Color::Bytes(220, 0, 0)},
                               {-1, kBlack}}) {
        EXPECT_EQ(HunZhu::GetColor(star), color) << star;
    }
}

TEST_F(SoulTest, ARowOfStarsIsCentredOnThoseShown) {
    Object& row = scene::Root().AddChild();
    row.position = {7, 8, 9};
    std::vector<Ref<Object>> marks;
    for (int i = 0; i < HunZhu::GemMaxStar; ++i) marks.push_back(&row.AddChild());

    HunZhu::SetStarsState(marks, 1, false);
    EXPECT_EQ(row.position, Vec3(7, 8, 9));
    // The shift is 20 for each star missing from five, so one star gives (5 - 1) * 20 = 80; a
    // count of nine is treated as five. Moving the row also sets z to 0 and leaves y alone.
    for (const auto& [star, x] : std::map<int, float>{{0, 100}, {1, 80}, {3, 40}, {5, 0}, {9, 0}}) {
        HunZhu::SetStarsState(marks, star, true);
        EXPECT_EQ(row.position, Vec3(x, 8, 0));
        for (int i = 0; i < HunZhu::GemMaxStar; ++i) EXPECT_EQ(marks[i]->active(), i < star);
    }
    // The top star of souls caps the shift, not the marks shown.
    data()._maxMoHunStar = 4;
    HunZhu::SetStarsState(marks, 5, true);
    EXPECT_EQ(row.position, Vec3(20, 8, 0));
    for (int i = 0; i < HunZhu::GemMaxStar; ++i) EXPECT_TRUE(marks[i]->active()) << i;
}

}  // namespace
