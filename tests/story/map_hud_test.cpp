#include <gmock/gmock.h>

#include "items/materials/equip_mat_item.h"
#include "items/storage/material_bag.h"
#include "platform/input/input.h"
#include "platform/scene/timing.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/widget.h"
#include "platform/ui/widgets/label.h"
#include "story/even_ice_map_manager.h"
#include "story/lian_hun_jj.h"
#include "story/map_buff_control.h"
#include "story/map_buff_manager.h"
#include "support/battle_setup.h"
#include "support/game_test.h"
#include "units/char_control.h"
#include "world/map/map_control.h"
#include "world/map/map_index.h"

namespace {

// What a mode puts at the top of the map: its banner, the thorn counters, the blessings and curses.
constexpr std::string_view kModeMarks[] = {"thorns_normal", "thorns_yongye", "evenice_progress",
                                           "heaven_banner", "arena_stars",   "map_buff"};
// And what is always there.
constexpr std::string_view kFixtures[] = {"map_title", "open_qiandao", "open_quests", "open_options",
                                          "counters",  "minimap",      "chest_count", "enemy_count"};

class MapHudTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SetTeam({0}, 60);
        DataControl::SetEventState("DailyChest", 1);
        for (const auto type : {eEquipMatItemType::XianRenZhangDeCi, eEquipMatItemType::YongYeZhiCi})
            MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(type, 9), false);
        DataControl::SetLianHunDiff(7);
        data().InitGotoMap();
        RunFor(3);
    }

    static MapControl& map() { return *MapControl::Instance(); }

    void Visit(const std::string& index) {
        map().GoToMap(index, false, nullptr, false, 0, true);
        ASSERT_TRUE(RunUntil([&] { return map()._cur_map_index == index; }));
        RunFor(4);
    }

    struct Shown {
        std::string name;
        Rect rect;
    };

    static std::vector<Shown> VisibleOf(std::span<const std::string_view> names) {
        Canvas::LayOut();
        std::vector<Shown> shown;
        for (Widget* widget : map()._map_ui->GetAllBelow<Widget>()) {
            Object& found = widget->object();
            if (std::ranges::find(names, found.name) == names.end() || !probe::IsVisible(found)) continue;
            shown.push_back({found.name, probe::ScreenRect(found)});
        }
        return shown;
    }

    // No mark covers a fixture or another mark. Gives how many marks were seen.
    static int ExpectClear(const std::string& where) {
        const std::vector<Shown> marks = VisibleOf(kModeMarks), fixtures = VisibleOf(kFixtures);
        for (size_t i = 0; i < marks.size(); ++i) {
            for (const Shown& fixture : fixtures) {
                EXPECT_TRUE(marks[i].rect.Intersection(fixture.rect).empty())
                    << where << ": " << marks[i].name << " covers " << fixture.name;
            }
            for (size_t j = i + 1; j < marks.size(); ++j) {
                EXPECT_TRUE(marks[i].rect.Intersection(marks[j].rect).empty())
                    << where << ": " << marks[i].name << " covers " << marks[j].name;
            }
        }
        return static_cast<int>(marks.size());
    }
};

// On each map where they show, a mode's marks keep clear of the buttons and of each other, in every shape of screen;
// and the arena's stars stay behind when the team leaves it.
TEST_F(MapHudTest, AModesMarksKeepClearOfTheButtonsOnEveryScreen) {
    for (const Vec2 screen : {Vec2(1280, 720), Vec2(1024, 768), Vec2(1680, 720)}) {
        input::SetScreenSize(screen);
        for (const Language language : {Language::English, Language::Chinese}) {
            text::SetLanguage(language);
            const std::string where =
                fmt::format("{}x{} {}", screen.x, screen.y, language == Language::English ? "en" : "zh");
            Visit(MapIndex::kHome);
            EXPECT_EQ(ExpectClear(where + " home"), 2);
            Visit("80_0");
            EXPECT_EQ(ExpectClear(where + " heaven"), 1);
            Visit("90_0");
            EXPECT_EQ(ExpectClear(where + " arena"), 1);

            map().MoveToMap(MapIndex::kHome, false);
            DataControl::SetEvenIceCurDifficulty(101);
            DataControl::SetYongYeZhuFuUsedCount(0);
            EvenIceMapManager::Instance()->ShowGoToEvenIce();
            RunFor(0.5f);
            EvenIceMapManager::Instance()->OnClickGoToEvenIce();
            RunFor(4);
            // The bar, the night's thorns, its curse, the variant and the blessing.
            EXPECT_EQ(ExpectClear(where + " eternal night"), 5);
        }
    }
}

// A dungeon's curse carries its strength after its name, in each language.
TEST_F(MapHudTest, ACurseShowsItsLevelAfterItsName) {
    struct Case {
        Language language;
        const char* title;
    } cases[] = {{Language::English, "Grounded2"}, {Language::Chinese, "避雷2"}};
    for (const Case& one : cases) {
        text::SetLanguage(one.language);
        MapBuffManager::Instance()->AddMapBuff(eMapBuffType::FangDian, 2, 600);
        RunFor(4);
        EXPECT_THAT(probe::VisibleTexts(), testing::Contains(one.title));
        MapBuffManager::Instance()->RemoveAllBuff();
        RunFor(0.5f);
    }
}

// A new blessing lasts ten minutes unless told otherwise; lengthening one adds its kind's own time (five minutes of
// healing spring, ten of anything else) up to two hours in all, and never changes its level. A curse has no time.
TEST_F(MapHudTest, ABlessingsTimeAddsUpToTwoHoursAndItsLevelStays) {
    using enum eMapBuffType;
    MapBuffManager& buffs = *MapBuffManager::Instance();
    buffs.RemoveAllBuff();
    Step();
    const auto left = [](eMapBuffType type) {
        for (const MapBuffControl* icon : map()._map_ui->GetAllBelow<MapBuffControl>())
            if (icon->_data._type == type) return icon->_left_time;
        return -1.f;
    };
    const struct {
        eMapBuffType type;
        int level;
        float duration;
        bool added;
        float left;
    } steps[] = {
        {HuiChun, 2, -1, true, 600},  {HuiChun, 3, -1, true, 900}, {HuiChun, 1, 6300, true, 7200},
        {HuiChun, 1, 1, false, 7200}, {ZhaoCai, 1, 30, true, 30},  {ZhaoCai, 1, -1, true, 630},
        {FangHuo, 1, -1, true, 0},    {FangHuo, 2, -1, true, 0},   {FangHuo, 1, 7201, false, 0},
    };
    for (const auto& [type, level, duration, added, then] : steps) {
        SCOPED_TRACE(testing::Message() << EnumName(type) << " " << duration);
        TakeTips();
        EXPECT_EQ(buffs.AddMapBuff(type, level, duration), added);
        EXPECT_FLOAT_EQ(left(type), then);
        EXPECT_EQ(TakeTips().size(), added ? 0u : 1u);
    }
    EXPECT_EQ(buffs.GetBuffLevel(HuiChun), 2);
    EXPECT_EQ(buffs.GetBuffLevel(FangHuo), 1);
}

// Above a minute the bar shows whole minutes and the details minutes and seconds; from a minute down, seconds.
TEST_F(MapHudTest, ABlessingsTimeReadsInMinutesAboveAMinute) {
    Object& bar = map()._map_ui->AddChild();
    const MapBuffControl& icon = bar.AddChild().Add<MapBuffControl>(false);
    const MapBuffControl& row = bar.AddChild().Add<MapBuffControl>(true);
    const std::string m = text::Get("ui_minute"), s = text::Get("ui_second"), mc = text::Get("ui_minute_cn"),
                      sc = text::Get("ui_second_cn");
    const struct {
        float left;
        std::string on_bar, in_details;
    } cases[] = {{125.7f, "2" + m, "2" + mc + "5" + sc}, {61, "1" + m, "1" + mc + "1" + sc}, {60, "60" + s, "60" + sc}};
    for (const auto& [left, on_bar, in_details] : cases) {
        EXPECT_EQ(icon.GetLeftTimeString(left), on_bar) << left;
        EXPECT_EQ(row.GetLeftTimeString(left), in_details) << left;
    }
}

// Each kind's strength by its level, the eternal night's curse growing twice as steeply beyond level 80, and the
// descriptions that carry those strengths.
TEST_F(MapHudTest, EachKindsStrengthFollowsItsLevel) {
    using enum eMapBuffType;
    const struct {
        eMapBuffType type;
        int level;
        float strength;
    } strengths[] = {{JiXing, 2, 100},     {ZhaoCai, 3, 90},        {HuiChun, 1, 5},    {DuKangJiu, 2, 4},
                     {FangHan, 3, 45},     {HuDun, 2, 20},          {BaoShang, 2, 100}, {YunXuan, 3, 0.9f},
                     {YongYeZhuFu, 50, 1}, {YongYeZuZhou_YB, 7, 7}, {BuffCount, 3, 0},  {eMapBuffType(300), 2, 0}};
    for (const auto& [type, level, strength] : strengths)
        EXPECT_FLOAT_EQ(MapBuffData::GetValue(type, level), strength) << ToInt(type) << " at " << level;
    EXPECT_EQ(MapBuffData::GetNameBasic(eMapBuffType(300)), "");

    const struct {
        float (*rule)(int);
        int level;
        float value;
    } formulas[] = {
        {MapBuffData::YongYeZuZhouHealValue, 3, 20},          {MapBuffData::YongYeZuZhouHealValue, 14, 75},
        {MapBuffData::YongYeZuZhouHealValue, 30, 75},         {MapBuffData::YongYeZuZhouHPValue, 80, 2400},
        {MapBuffData::YongYeZuZhouHPValue, 81, 2460},         {MapBuffData::YongYeZuZhouDamageValue, 80, 800},
        {MapBuffData::YongYeZuZhouDamageValue, 81, 820},      {MapBuffData::YongYeZuZhouDamageValue, 100, 1200},
        {MapBuffData::YongYeYiBianHPValue, 30, 600},          {MapBuffData::YongYeYiBianReduceDamageValue, 30, 60},
        {MapBuffData::YongYeYiBianGetActionValueMin, 30, 30}, {MapBuffData::YongYeYiBianGetActionValueMax, 30, 60},
        {MapBuffData::YongYeYiBianBlockDebuffValue, 30, 30},  {MapBuffData::YongYeYiBianHPValue, 50, 1000},
        {MapBuffData::YongYeYiBianReduceDamageValue, 50, 80}, {MapBuffData::YongYeYiBianGetActionValueMin, 50, 40},
        {MapBuffData::YongYeYiBianGetActionValueMax, 50, 80}, {MapBuffData::YongYeYiBianBlockDebuffValue, 50, 40},
    };
    for (const auto& [rule, level, value] : formulas) EXPECT_FLOAT_EQ(rule(level), value) << level;

    EXPECT_EQ(MapBuffData::GetDesc(YongYeZuZhou, 81),
              "Healing and mana gains −75%; enemy life +2460% and damage +820%");
    EXPECT_EQ(MapBuffData::GetDesc(YongYeZuZhou_YB, 30),
              "Enemy life +600%; enemies take 60% less damage, begin with 30 to 60% of their gauge, and shrug off 30% "
              "of debuffs");
    EXPECT_EQ(MapBuffData::GetDesc(FangHan, 2), "Enemies take 30% less cold damage");

    EXPECT_FLOAT_EQ(MapBuffData::GetDuration(HuiChun), 300);
    EXPECT_FLOAT_EQ(MapBuffData::GetDuration(ZhaoCai), 600);
    EXPECT_FLOAT_EQ(MapBuffData::GetInitDuration(HuiChun), 600);
    EXPECT_TRUE(MapBuffData::IsBuffOrDebuff(eMapBuffType(99)));
    EXPECT_FALSE(MapBuffData::IsBuffOrDebuff(FangHan));
}

// A kind not in force has no level and no strength; lengthening all gives time only to those below the limit.
TEST_F(MapHudTest, OnlyTheBlessingsShortOfALimitAreLengthened) {
    using enum eMapBuffType;
    MapBuffManager& buffs = *MapBuffManager::Instance();
    buffs.RemoveAllBuff();
    EXPECT_EQ(buffs.GetBuffLevel(BaoJi), 0);
    EXPECT_FLOAT_EQ(buffs.GetBuffValue(BaoJi), 0);
    EXPECT_FALSE(buffs.HasBuff(BaoJi));
    buffs.AddMapBuff(BaoJi, 2, -1);
    EXPECT_FLOAT_EQ(buffs.GetBuffValue(BaoJi), 20);

    buffs.AddMapBuff(JiXing, 1, 250);
    buffs.AddMapBuff(ZhaoCai, 1, 400);
    buffs.AddBuffTime(100, 300);
    const auto left = [](eMapBuffType type) {
        for (const MapBuffControl* icon : map()._map_ui->GetAllBelow<MapBuffControl>())
            if (icon->_data._type == type) return icon->_left_time;
        return -1.f;
    };
    EXPECT_FLOAT_EQ(left(JiXing), 350);
    EXPECT_FLOAT_EQ(left(ZhaoCai), 400);
}

// A curse's label bears its name, and its level after it unless it belongs to the eternal night; each kind of the night
// has a colour of its own.
TEST_F(MapHudTest, ACursesLabelAndColourFollowItsKind) {
    using enum eMapBuffType;
    MapBuffManager& buffs = *MapBuffManager::Instance();
    const struct {
        eMapBuffType type;
        bool level_shown;
        Color colour;
    } cases[] = {{TiePi, true, {0.8f, 0, 0}},
                 {YongYeZuZhou, false, {0.6f, 0, 1}},
                 {YongYeZuZhou_YB, false, Color::Bytes(180, 40, 170)},
                 {YongYeZhuFu, false, Color::Bytes(250, 150, 40)}};
    for (const auto& [type, level_shown, colour] : cases) {
        buffs.RemoveAllBuff();
        Step();
        buffs.AddMapBuff(type, 2, -1);
        const MapBuffControl& icon = *map()._map_ui->GetBelow<MapBuffControl>();
        const auto labels = icon.object().GetAllBelow<Label>(true);
        const auto label = std::ranges::find_if(labels, [](const Label* one) { return !one->text().empty(); });
        ASSERT_NE(label, labels.end());
        EXPECT_EQ((*label)->text(), MapBuffData::GetName(type) + (level_shown ? "2" : "")) << ToInt(type);
        EXPECT_EQ((*label)->color(), colour) << ToInt(type);
    }
}

// A blessing counts down on the wall clock however fast the game runs, down to a tenth of its speed; it blinks from a
// minute down and stops once lengthened past it.
TEST_F(MapHudTest, ABlessingCountsDownInRealTimeAndBlinksInItsLastMinute) {
    using enum eMapBuffType;
    MapBuffManager& buffs = *MapBuffManager::Instance();
    const auto icon = [] {
        for (MapBuffControl* found : map()._map_ui->GetAllBelow<MapBuffControl>())
            if (found->_data._type == JiXing) return found;
        return static_cast<MapBuffControl*>(nullptr);
    };
    for (const auto& [scale, left] : {std::pair{2.f, 90.f}, {0.05f, 95.f}}) {
        buffs.RemoveAllBuff();
        Step();
        buffs.AddMapBuff(JiXing, 1, 100);
        timing::SetScale(scale);
        RunFor(10);
        timing::SetScale(1);
        EXPECT_NEAR(icon()->_left_time, left, 0.2f) << scale;
    }
    const auto alpha = [&] {
        for (const Label* label : icon()->object().GetAllBelow<Label>(true))
            if (!label->text().empty()) return label->object().alpha;
        return -1.f;
    };
    buffs.RemoveAllBuff();
    Step();
    buffs.AddMapBuff(JiXing, 1, 59.25f);
    EXPECT_LT(alpha(), 1);
    EXPECT_TRUE(buffs.AddMapBuff(JiXing, 1, 600));
    EXPECT_FLOAT_EQ(icon()->_left_time, 659.25f);
    EXPECT_EQ(alpha(), 1);
}

// The healing spring heals the map team by a twentieth of Life 3 s after it comes, then every 5 s.
TEST_F(MapHudTest, TheHealingSpringHealsTheTeamFirstAfterThreeSecondsThenEveryFive) {
    CharControl& hero = *data()._heros[0];
    const int64_t life = hero._charAttribute.Life();
    hero.SetHp(1);
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::HuiChun, 1, -1);
    RunFor(2.9f);
    EXPECT_EQ(hero.GetHP(), 1);
    RunFor(0.2f);
    const int64_t once = hero.GetHP();
    EXPECT_NEAR(static_cast<double>(once), 1 + 0.05 * static_cast<double>(life), 1.0);
    RunFor(4.8f);
    EXPECT_EQ(hero.GetHP(), once);
    RunFor(0.3f);
    EXPECT_GT(hero.GetHP(), once);
}

}  // namespace
