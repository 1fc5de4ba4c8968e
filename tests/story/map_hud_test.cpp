#include <gmock/gmock.h>

#include <optional>

#include "combat/battle_control.h"
#include "core/widgets/tip_control.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/material_bag.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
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
#include "ui/theme/parts.h"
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
    static MapBuffManager& buffs() { return *MapBuffManager::Instance(); }

    // A kind's icon on the map, and its row in the details, shown or not.
    static MapBuffControl* IconOf(eMapBuffType type) {
        for (MapBuffControl* icon : map()._map_ui->GetAllBelow<MapBuffControl>())
            if (icon->_data._type == type) return icon;
        return nullptr;
    }
    static std::vector<MapBuffControl*> Rows() {
        return scene::Root().Find("map_buff_details")->GetAllBelow<MapBuffControl>(true);
    }
    static MapBuffControl* RowOf(eMapBuffType type) {
        for (MapBuffControl* row : Rows())
            if (row->_data._type == type) return row;
        return nullptr;
    }
    static const Label* LabelReading(const MapBuffControl& control, const std::string& text) {
        for (const Label* label : control.object().GetAllBelow<Label>(true))
            if (label->text() == text) return label;
        return nullptr;
    }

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

// A new blessing lasts ten minutes unless told otherwise, and may come with more than two hours; lengthening one adds
// its kind's own time (five minutes of healing spring, ten of anything else) up to two hours in all, and never changes
// its level. That own time is what counts against the two hours; nought passes as nought but still adds ten minutes. A
// curse has no time. The row in the details keeps the icon's time, and a refusal is told in dark red.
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
        {HuiChun, 2, -1, true, 600},    {HuiChun, 3, -1, true, 900},     {HuiChun, 1, 6300, true, 7200},
        {HuiChun, 1, 1, false, 7200},   {ZhaoCai, 1, 30, true, 30},      {ZhaoCai, 1, -1, true, 630},
        {FangHuo, 1, -1, true, 0},      {FangHuo, 2, -1, true, 0},       {FangHuo, 1, 7201, false, 0},
        {ZhaoCai, 1, 5970, true, 6600}, {ZhaoCai, 1, -1, true, 7200},    {ZhaoCai, 1, -1, false, 7200},
        {KaiZhi, 1, 0, true, 600},      {KaiZhi, 1, 6400, true, 7000},   {KaiZhi, 1, 0, true, 7600},
        {KaiZhi, 1, -1, false, 7600},   {JiXing, 1, 10000, true, 10000}, {JiXing, 1, 1, false, 10000},
    };
    int refused = 0;
    for (const auto& [type, level, duration, added, then] : steps) {
        SCOPED_TRACE(testing::Message() << EnumName(type) << " " << duration);
        TakeTips();
        EXPECT_EQ(buffs.AddMapBuff(type, level, duration), added);
        EXPECT_FLOAT_EQ(left(type), then);
        EXPECT_FLOAT_EQ(RowOf(type)->_left_time, then);
        const std::vector<std::string> told = TakeTips();
        EXPECT_EQ(told, added ? std::vector<std::string>{} : std::vector{text::Get("tip_buff_time_too_long")});
        refused += !added;
    }
    const auto tips = scene::Root().GetAllBelow<TipControl>();
    EXPECT_EQ(std::ssize(tips), refused);
    for (const TipControl* tip : tips) EXPECT_EQ(tip->_bg->color(), (Color{0.5f, 0, 0}));
    EXPECT_EQ(buffs.GetBuffLevel(HuiChun), 2);
    EXPECT_EQ(buffs.GetBuffLevel(FangHuo), 1);
}

// Above a minute the bar shows whole minutes and the details minutes and seconds; from a minute down, rounded seconds.
TEST_F(MapHudTest, ABlessingsTimeReadsInMinutesAboveAMinute) {
    Object& bar = map()._map_ui->AddChild();
    const MapBuffControl& icon = bar.AddChild().Add<MapBuffControl>(false);
    const MapBuffControl& row = bar.AddChild().Add<MapBuffControl>(true);
    const std::string m = text::Get("ui_minute"), s = text::Get("ui_second"), mc = text::Get("ui_minute_cn"),
                      sc = text::Get("ui_second_cn");
    const struct {
        float left;
        std::string on_bar, in_details;
    } cases[] = {{125.7f, "2" + m, "2" + mc + "5" + sc},
                 {61, "1" + m, "1" + mc + "1" + sc},
                 {60.5f, "1" + m, "1" + mc + "0" + sc},
                 {60, "60" + s, "60" + sc},
                 {59.6f, "60" + s, "60" + sc}};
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
    } strengths[] = {{JiXing, 2, 100},       {ZhaoCai, 3, 90},        {HuiChun, 1, 5},    {DuKangJiu, 2, 4},
                     {FangHan, 3, 45},       {HuDun, 2, 20},          {BaoShang, 2, 100}, {YunXuan, 3, 0.9f},
                     {YongYeZhuFu, 50, 1},   {YongYeZuZhou_YB, 7, 7}, {BuffCount, 3, 0},  {eMapBuffType(300), 2, 0},
                     {QiYun, 2, 50},         {MiJiu, 4, 4},           {YuHe, 3, 9},       {BingLeng, 2, 20},
                     {TouXi, 2, 10},         {ZhuoShang, 1, 3},       {XiaoMi, 3, 15},    {ChiHuan, 3, 12},
                     {HaoNeng, 2, 30},       {BingDong, 3, 3},        {ShiMing, 2, 2},    {YongYeZuZhou, 3, 20},
                     {YongYeZuZhou, 20, 75}, {Debuff_None, 3, 0}};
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
    buffs.AddMapBuff(KaiZhi, 1, 300);
    buffs.AddBuffTime(100, 300);
    const auto left = [](eMapBuffType type) {
        for (const MapBuffControl* icon : map()._map_ui->GetAllBelow<MapBuffControl>())
            if (icon->_data._type == type) return icon->_left_time;
        return -1.f;
    };
    EXPECT_FLOAT_EQ(left(JiXing), 350);
    EXPECT_FLOAT_EQ(left(ZhaoCai), 400);
    EXPECT_FLOAT_EQ(left(KaiZhi), 300);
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

// A blessing counts down on the wall clock however fast the game runs, down to a tenth of its speed, and stands while
// the game stands still; it blinks from a minute down and stops once lengthened past it.
TEST_F(MapHudTest, ABlessingCountsDownInRealTimeAndBlinksInItsLastMinute) {
    using enum eMapBuffType;
    MapBuffManager& buffs = *MapBuffManager::Instance();
    const auto icon = [] {
        for (MapBuffControl* found : map()._map_ui->GetAllBelow<MapBuffControl>())
            if (found->_data._type == JiXing) return found;
        return static_cast<MapBuffControl*>(nullptr);
    };
    for (const auto& [scale, left] : {std::pair{2.f, 90.f}, {0.05f, 95.f}, {0.f, 100.f}}) {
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

// The curses, the eternal night's blessing among them, have no time and stand until they are lifted, while a blessing
// runs out. Each icon shows its kind's picture in its kind's frame; its row in the details names it in the same colour,
// with the level after the name but for the eternal night's, and describes it at its level.
TEST_F(MapHudTest, CursesStandUntilLiftedAndTheirRowsNameThemInTheirColour) {
    using enum eMapBuffType;
    buffs().RemoveAllBuff();
    Step();
    const struct {
        eMapBuffType type;
        int level;
        Color colour;
        std::string title;
    } cases[] = {{YongYeZhuFu, 3, Color::Bytes(250, 150, 40), MapBuffData::GetName(YongYeZhuFu)},
                 {YongYeZuZhou, 5, {0.6f, 0, 1}, MapBuffData::GetName(YongYeZuZhou)},
                 {YongYeZuZhou_YB, 4, Color::Bytes(180, 40, 170), MapBuffData::GetName(YongYeZuZhou_YB)},
                 {FangHan, 2, {0.8f, 0, 0}, MapBuffData::GetName(FangHan) + "2"},
                 {ZhaoCai, 1, {0.32f, 1, 0}, MapBuffData::GetName(ZhaoCai) + "1"}};
    for (const auto& [type, level, colour, title] : cases) EXPECT_TRUE(buffs().AddMapBuff(type, level, 600));
    for (const auto& [type, level, colour, title] : cases) {
        SCOPED_TRACE(EnumName(type));
        const MapBuffControl& icon = *IconOf(type);
        const theme::TileFace& face = *icon.object().GetBelow<theme::TileFace>();
        EXPECT_EQ(face.icon().picture().path(), "MapBuff/" + MapBuffData::GetNameBasic(type));
        EXPECT_EQ(face.frame().color(), colour);
        const Label* name = LabelReading(*RowOf(type), title);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->color(), colour);
        EXPECT_NE(LabelReading(*RowOf(type), MapBuffData::GetDesc(type, level)), nullptr);
    }
    const Label* minutes = LabelReading(*IconOf(ZhaoCai), "10" + text::Get("ui_minute"));
    ASSERT_NE(minutes, nullptr);
    EXPECT_EQ(minutes->color(), (Color{0.32f, 1, 0}));

    buffs().AddMapBuff(JiXing, 1, 1);
    RunFor(1.5f);
    EXPECT_FALSE(buffs().HasBuff(JiXing));
    for (const auto& [type, level, colour, title] : cases) {
        EXPECT_TRUE(buffs().HasBuff(type)) << EnumName(type);
        EXPECT_EQ(buffs().GetBuffLevel(type), level) << EnumName(type);
    }
    EXPECT_FLOAT_EQ(IconOf(FangHan)->_left_time, 0);
}

// One count runs over blessings and curses alike, five icons to a row from the right, in the order they came, and
// lengthening one keeps its place; an icon that goes, as its time runs out or lifted, leaves no gap. The details list
// the rows in the same order.
TEST_F(MapHudTest, TheIconsStandInTheOrderTheyCameAndCloseUpWhenOneGoes) {
    using enum eMapBuffType;
    buffs().RemoveAllBuff();
    Step();
    const auto expect_order = [](const std::vector<eMapBuffType>& order) {
        for (int a = 0; a < std::ssize(order); ++a) {
            EXPECT_EQ(IconOf(order[a])->object().position, Vec3(a % 5 * -140.f, a / 5 * -180.f, 0))
                << EnumName(order[a]);
        }
        std::vector<eMapBuffType> rows;
        for (const MapBuffControl* row : Rows()) rows.push_back(row->_data._type);
        EXPECT_EQ(rows, order);
    };
    buffs().AddMapBuff(ZhaoCai, 1, 0.3f);
    buffs().AddMapBuff(KaiZhi, 1, 600);
    buffs().AddMapBuff(FangHan, 1, -1);
    buffs().AddMapBuff(YongYeZuZhou, 2, -1);
    expect_order({ZhaoCai, KaiZhi, FangHan, YongYeZuZhou});
    buffs().AddMapBuff(KaiZhi, 1, 100);
    for (const eMapBuffType type : {FangHuo, FangDian, FangAn, TiePi}) buffs().AddMapBuff(type, 1, -1);
    expect_order({ZhaoCai, KaiZhi, FangHan, YongYeZuZhou, FangHuo, FangDian, FangAn, TiePi});
    RunFor(0.5f);
    EXPECT_FALSE(buffs().HasBuff(ZhaoCai));
    expect_order({KaiZhi, FangHan, YongYeZuZhou, FangHuo, FangDian, FangAn, TiePi});
    buffs().RemoveBuff(FangHan);
    expect_order({KaiZhi, YongYeZuZhou, FangHuo, FangDian, FangAn, TiePi});
    EXPECT_EQ(RowOf(FangHan), nullptr);
}

// The blink begins at a minute left, whether the blessing comes with a minute or counts down to it, and goes on while
// lengthening leaves it a minute or less.
TEST_F(MapHudTest, ABlessingBlinksFromAMinuteLeft) {
    using enum eMapBuffType;
    const std::string s = text::Get("ui_second"), m = text::Get("ui_minute");
    const struct {
        float given;
        std::optional<float> lengthened;
        float run;
        std::string shown;
        bool blinking;
    } cases[] = {{60, {}, 0, "60" + s, true},
                 {61, {}, 0, "1" + m, false},
                 {60.4f, {}, 1, "59" + s, true},
                 {50, 5, 0, "55" + s, true},
                 {30, 30, 0, "60" + s, true}};
    for (const auto& [given, lengthened, run, shown, blinking] : cases) {
        SCOPED_TRACE(testing::Message() << given << " " << run);
        buffs().RemoveAllBuff();
        Step();
        buffs().AddMapBuff(ZhaoCai, 1, given);
        if (lengthened) {
            EXPECT_TRUE(buffs().AddMapBuff(ZhaoCai, 1, *lengthened));
        }
        RunFor(run);
        const Label* label = LabelReading(*IconOf(ZhaoCai), shown);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->object().alpha < 1, blinking);
    }
}

// The healing spring's timer keeps game time, and it heals a twentieth of Life whatever its level; a heal that falls
// due while a battle is on waits for the first frame after it. Its own time keeps the wall clock all along.
TEST_F(MapHudTest, TheHealingSpringKeepsGameTimeAndWaitsOutABattle) {
    using enum eMapBuffType;
    CharControl& hero = *data()._heros[0];
    const int64_t life = hero._charAttribute.Life(), half = life / 2;
    const auto healed = static_cast<int64_t>(0.05 * static_cast<double>(life));

    hero.SetHp(half);
    buffs().AddMapBuff(HuiChun, 3, 600);
    timing::SetScale(2.5f);
    for (int frame = 0; frame < 6; ++frame) _engine->Step(0.2f, false);
    EXPECT_EQ(hero.GetHP(), half);
    _engine->Step(0.2f, false);
    EXPECT_EQ(hero.GetHP(), half + healed);
    EXPECT_NEAR(IconOf(HuiChun)->_left_time, 598.6f, 1e-3);
    timing::SetScale(1);

    buffs().RemoveAllBuff();
    Step();
    hero.SetHp(half);
    buffs().AddMapBuff(HuiChun, 1, 600);
    RunFor(2.5f);
    // A battle being set up counts as one.
    BattleControl::Instance()->_state = eBattleState::Prepare;
    RunFor(3);
    EXPECT_EQ(hero.GetHP(), half);
    BattleControl::Instance()->_state = eBattleState::NoBattle;
    Step();
    EXPECT_EQ(hero.GetHP(), half + healed);
    EXPECT_NEAR(IconOf(HuiChun)->_left_time, 600 - 5.52f, 0.01f);
}

}  // namespace
