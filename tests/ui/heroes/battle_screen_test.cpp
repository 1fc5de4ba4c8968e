#include <gmock/gmock.h>

#include "combat/auto_battle_control.h"
#include "combat/battle_test.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/states/battle_state_control.h"
#include "core/data_control.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"
#include "platform/ui/widgets/sprite.h"
#include "world/label_clearance.h"

namespace {

using BattleScreenLayout = BattleTest;

// A control's box with the captions that hang below it.
Rect Bounds(Object& control) {
    Rect box = probe::ScreenRect(control);
    for (Label* label : control.GetAllBelow<Label>()) {
        if (label->text().empty() || !probe::IsVisible(label->object())) continue;
        const Rect caption = probe::ScreenRect(label->object());
        box.min = {std::min(box.min.x, caption.min.x), std::min(box.min.y, caption.min.y)};
        box.max = {std::max(box.max.x, caption.max.x), std::max(box.max.y, caption.max.y)};
    }
    return box;
}

// With every control of the battle shown at once, Auto's three modes among them and the clock at its widest, on each
// shape of screen, in both languages and with the speed button or without: no two of them lie over each other, and
// each is whole on the screen.
TEST_F(BattleScreenLayout, NoControlOrTheClockLiesOverAnother) {
    const Language before = text::CurrentLanguage();
    const char* const controls[] = {"retreat",     "battle_time",  "auto_basic", "auto_full", "auto_no_anger",
                                    "auto_battle", "battle_speed", "skill_bar",  "give_up"};
    for (const Vec2 screen : {Vec2(1280, 960), Vec2(1280, 720), Vec2(1680, 720)}) {
        for (const Language language : {Language::English, Language::Chinese}) {
            for (const bool card : {false, true}) {
                input::SetScreenSize(screen);
                text::SetLanguage(language);
                data()._yueka_valid = [card](bool) { return card; };
                const std::string where =
                    fmt::format("{}x{} {}{}", screen.x, screen.y, language == Language::English ? "en" : "zh",
                                card ? ", with the speed button" : "");
                Begin({0, 1, 2}, 3);
                if (!battle()._auto_battle->IsAutoBattle()) battle()._auto_battle->OnClickSwithAutoBattle();
                battle()._hero_action_dlg->SetActive(true);
                battle()._lose_btn->SetActive(true);
                battle()._battle_time = 888.88f;
                RunFor(1);

                Object& ui = *battle()._battle_ui;
                std::vector<std::pair<std::string, Rect>> shown;
                for (const char* name : controls) {
                    Object* control = ui.Find(name);
                    ASSERT_TRUE(control) << name;
                    if (!probe::IsVisible(*control)) {
                        EXPECT_TRUE(std::string_view(name) == "battle_speed" && !card) << where << ": " << name;
                        continue;
                    }
                    const Rect box = Bounds(*control);
                    EXPECT_TRUE(box.min.x >= 0 && box.min.y >= 0 && box.max.x <= screen.x && box.max.y <= screen.y)
                        << where << ": " << name << " runs off the screen";
                    shown.emplace_back(name, box);
                }
                for (size_t i = 0; i < shown.size(); ++i) {
                    for (size_t j = i + 1; j < shown.size(); ++j) {
                        EXPECT_TRUE(shown[i].second.Intersection(shown[j].second).empty())
                            << where << ": " << shown[i].first << " over " << shown[j].first;
                    }
                }
                battle()._auto_battle->OnClickSwithAutoBattle();
                battle().Retreat();
                ASSERT_TRUE(RunUntil([] { return !battle().InBattle(); }, 5));
            }
        }
    }
    text::SetLanguage(before);
}

// Where a unit shows on the screen: its figure and each bar over it.
std::vector<std::pair<std::string, Rect>> PartsOf(CharControl& unit) {
    std::vector<std::pair<std::string, Rect>> parts;
    if (const Rect figure = LabelClearance::FigureBox(unit.GetBattleAction()->object()); !figure.empty()) {
        const Vec2 a = Canvas::ToScreen(figure.min), b = Canvas::ToScreen(figure.max);
        parts.emplace_back("figure", Rect{glm::min(a, b), glm::max(a, b)});
    } else {
        parts.emplace_back("figure (not in view)", Rect{Vec2(-1e6f), Vec2(-1e6f + 1)});
    }
    if (UnitHudInfoControl* display = unit.GetBattleUnitHud()) {
        for (ProgressBar* bar : display->object().GetAllBelow<ProgressBar>()) {
            if (probe::IsVisible(bar->object())) parts.emplace_back("bar", probe::ScreenRect(bar->object()));
        }
    }
    return parts;
}

// How far the camera stands from the middle of the field, at a fighter's waist, along its view.
float CameraDistance() {
    return Camera::Main()
        ->WorldToViewport(BattleControl::Instance()->_item_parent->WorldPosition() + Vec3(0, 0.5f, 0))
        .z;
}

struct Framing {
    const char* name;
    std::vector<int> slots;  // the heroes' indexes by slot, -1 where none stands
    std::vector<int> foe_slots;
    bool last_blow = false;  // the first hero's cast fells the only foe, and the camera turns to him as he falls
};

// The heroes in the slots given and their foes fight, and each hero in turn chooses his skill: on a screen of 4:3,
// 16:9 or 21:9, every fighter's figure and bars are whole on the screen, and none goes under the skill bar, the
// buttons at the top, the clock or Give up; and while the skill is cast, the hero still grown and the camera going
// back, or turning to the last foe as he falls, every fighter stays whole on the screen. Where they fit as the camera
// has always seen them, as two against four do at 16:9 with no foe in the lane nearest it, the camera stands no
// farther off, and they show as large as ever.
TEST_F(BattleScreenLayout, EveryFighterShowsClearOfTheControls) {
    const char* const controls[] = {"retreat",     "battle_time",  "auto_basic", "auto_full", "auto_no_anger",
                                    "auto_battle", "battle_speed", "skill_bar",  "give_up"};
    const Framing framings[] = {
        {"two against four, none in the near lane", {-1, 0, -1, -1, 1, -1}, {1, 2, 4, 5}},
        {"two against four", {-1, 0, -1, -1, 1, -1}, {1, 0, 2, 4}},
        {"five against six, the back row full", {0, 1, 2, 3, 4, -1}, {1, 0, 2, 4, 3, 5}},
        {"five against six, the front row full", {-1, 0, 1, 2, 3, 4}, {1, 0, 2, 4, 3, 5}},
        {"six against six", {0, 1, 2, 3, 4, 5}, {1, 0, 2, 4, 3, 5}},
        {"six against one in the back row, the last blow", {0, 1, 2, 3, 4, 5}, {4}, true},
        {"three against one in the near lane, the last blow", {-1, 0, -1, 1, -1, 2}, {0}, true},
    };
    const std::vector<std::string> kinds = {"skeletons/warrior", "skeletons/footman", "skeletons/crossbowman"};
    // Where the camera has always stood, as seen from the middle of the field.
    constexpr float kUsualDistance = 3.81f;
    data()._yueka_valid = [](bool) { return true; };
    data()._max_battle_hero = 6;
    for (const Vec2 screen : {Vec2(1024, 768), Vec2(1280, 960), Vec2(1280, 720), Vec2(1680, 720), Vec2(2520, 1080)}) {
        for (const Framing& framing : framings) {
            const std::string battle_name = fmt::format("{}x{}, {}", screen.x, screen.y, framing.name);
            input::SetScreenSize(screen);
            std::vector<int> heroes;
            for (const int index : framing.slots) {
                if (index >= 0) heroes.push_back(index);
            }
            std::vector<std::string> foes;
            for (size_t foe = 0; foe < framing.foe_slots.size(); ++foe) foes.push_back(kinds[foe % kinds.size()]);
            EnemyGroupRecord group = MakeGroup(foes);
            for (size_t foe = 0; foe < foes.size(); ++foe) group._enemys[foe]._pos = framing.foe_slots[foe];
            SetTeam(heroes, 10);
            data().SetTeamPositions(framing.slots);
            _group = &StartBattle(std::move(group), 10);
            ASSERT_TRUE(
                RunUntil([] { return battle()._state == eBattleState::InBattle && !battle()._casting_action; }));
            for (CharControl* unit : battle().AllUnits()) Blank(*unit);
            if (framing.last_blow) battle()._enemy_list.front()->SetHp(1);
            ASSERT_EQ(battle()._hero_list.size(), heroes.size()) << battle_name;
            ASSERT_EQ(battle()._enemy_list.size(), foes.size()) << battle_name;
            const float distance = CameraDistance();
            RecordProperty(battle_name, fmt::format("{:.2f}", distance));
            if (screen == Vec2(1280, 720) && &framing == &framings[0]) {
                EXPECT_LE(distance, kUsualDistance + 0.01f) << battle_name << ": the camera stands back";
            }
            for (CharControl* actor : Units(battle()._hero_list)) {
                const std::string where =
                    fmt::format("{}: {} choosing in slot {}", battle_name, actor->GetName(), actor->GetTeamPos());
                gauge(*actor) = 100;
                ASSERT_TRUE(
                    RunUntil([&] { return battle()._waiting_action && battle()._cur_action_hero.get() == actor; }));
                RunFor(1.5f);  // the camera leans his way and he grows
                Object& ui = *battle()._battle_ui;
                std::vector<std::pair<std::string, Rect>> shown;
                for (const char* name : controls) {
                    Object* control = ui.Find(name);
                    ASSERT_TRUE(control) << name;
                    if (probe::IsVisible(*control)) shown.emplace_back(name, Bounds(*control));
                }
                // The first frame on which anything fails is told, and no more of that cast.
                const auto whole = [&](const std::string& when, const auto& controls_shown) {
                    bool all = true;
                    for (CharControl* unit : battle().AllUnits()) {
                        for (const auto& [part, box] : PartsOf(*unit)) {
                            const std::string what = fmt::format("{}{}: the {} of {} in slot {}", where, when, part,
                                                                 unit->GetName(), unit->GetTeamPos());
                            const bool on_screen =
                                box.min.x >= 0 && box.min.y >= 0 && box.max.x <= screen.x && box.max.y <= screen.y;
                            EXPECT_TRUE(on_screen) << what << " runs off the screen";
                            all = all && on_screen;
                            for (const auto& [name, control] : controls_shown) {
                                EXPECT_TRUE(control.Intersection(box).empty()) << what << " goes under " << name;
                            }
                        }
                    }
                    return all;
                };
                whole("", shown);
                battle().OnChooseHeroSkill(0, false);
                const std::vector<std::pair<std::string, Rect>> none;
                bool all = true;
                ASSERT_TRUE(RunUntil([&] {
                    if (all) all = whole(", as he casts", none);
                    return framing.last_blow ? !battle().InBattle()
                                             : !battle()._casting_action && !battle()._waiting_action;
                }));
                if (framing.last_blow) break;
            }
            battle().Retreat();
            ASSERT_TRUE(RunUntil([] { return !battle().InBattle(); }, 5));
        }
    }
}

// A unit's plate as the screen shows it: its name, level, bars and states' icons, on the screen; empty where none of
// them shows.
Rect PlateOf(const UnitHudInfoControl& display) {
    Rect plate;
    const auto include = [&](Object& part) {
        if (!probe::IsVisible(part)) return;
        const Rect box = probe::ScreenRect(part);
        plate = plate.empty() ? box : Rect{glm::min(plate.min, box.min), glm::max(plate.max, box.max)};
    };
    for (Label* label : display.object().GetAllBelow<Label>()) {
        if (!label->text().empty() && label->object().name != LabelClearance::kTipName) include(label->object());
    }
    for (ProgressBar* bar : display.object().GetAllBelow<ProgressBar>()) include(bar->object());
    for (BattleStateControl* state : display.object().GetAllBelow<BattleStateControl>()) {
        for (Sprite* icon : state->object().GetAllBelow<Sprite>()) include(icon->object());
    }
    return plate;
}

// The line-ups that the game sends, each foe in its slot, against a team of five (or the first area's three, in Bone
// Valley) in the places that it takes by itself or on the front row and two back, one second into the battle and every
// unit with two rows of states: at 4:3, 16:9 and 21:9, in both languages, once the battle has settled with the skill
// bar up and again as each hero chooses, the camera leaning his way, every unit's plate shows, whole on the screen,
// clear of the buttons, the clock, the skill bar and Give up, and no two plates touch; no figure goes under a control.
TEST_F(BattleScreenLayout, EveryPlateOfARealLineUpShowsApart) {
    struct LineUp {
        const char* name;
        std::vector<std::pair<std::string, int>> foes;  // kind and slot
        eEnemyGroupType type;
        std::vector<int> heroes = {0, 1, 2, 3, 4};
        int hero_level = 60, foe_level = 60;
    };
    const LineUp line_ups[] = {
        // Bone Valley's skeletons against the first area's three, Zhao Yun, Liu Bei and Xu Shu.
        {"Bone Valley: two warriors and the warlock behind",
         {{"skeletons/warrior", 1}, {"skeletons/warrior", 0}, {"skeletons/warlock", 4}},
         eEnemyGroupType::Normal,
         {0, 1, 2},
         5,
         6},
        {"Bone Valley: the gladiator and a footman, the warlock behind",
         {{"skeletons/gladiator", 1}, {"skeletons/footman", 0}, {"skeletons/warlock", 4}},
         eEnemyGroupType::Normal,
         {0, 1, 2},
         5,
         6},
        {"the arena: the banshee between the Mad King and the overlord",
         {{"night/banshee", 1}, {"skeletons/mad_king", 0}, {"night/overlord", 2}},
         eEnemyGroupType::Boss},
        {"the arena: the banshee between the elder and the giant",
         {{"night/banshee", 1}, {"skeletons/elder", 0}, {"skeletons/giant", 2}},
         eEnemyGroupType::Boss},
        {"the arena: the banshee between the wyvern and the Mad King",
         {{"night/banshee", 1}, {"night/crystal_wyvern", 0}, {"skeletons/mad_king", 2}},
         eEnemyGroupType::Boss},
        {"the blood lord behind the storm sovereign",
         {{"court/storm_sovereign", 1}, {"skeletons/footman", 0}, {"court/blood_lord", 2}},
         eEnemyGroupType::Boss},
        {"the storm sovereign's court",
         {{"court/storm_sovereign", 1}, {"court/flame_fiend", 0}, {"court/lightning_lich", 4}},
         eEnemyGroupType::Boss},
        {"the blood lord's supper",
         {{"court/blood_lord", 1}, {"court/blood_elemental", 0}, {"court/temptress", 4}, {"court/temptress", 3}},
         eEnemyGroupType::Boss},
        {"six of the night",
         {{"night/grove_guardian", 1},
          {"night/ice_guard", 0},
          {"night/grove_guardian", 2},
          {"night/banshee", 4},
          {"night/witch", 3},
          {"night/rime_willow", 5}},
         eEnemyGroupType::Normal},
    };
    // The heroes' indexes by slot, -1 where none stands; none for the places that they take by themselves.
    const std::vector<int> formations[] = {{}, {-1, 0, 1, 2, 3, 4}};
    const char* const controls[] = {"retreat",     "battle_time",  "auto_basic", "auto_full", "auto_no_anger",
                                    "auto_battle", "battle_speed", "skill_bar",  "give_up"};
    const Language before = text::CurrentLanguage();
    data()._yueka_valid = [](bool) { return true; };
    using enum eStateType;
    const std::pair<eStateType, float> states[] = {{HuDun, 0}, {JiLi, 2}, {RuoHuo, 5}, {NingShen, 3}};
    // Every plate whole on the screen and clear of the controls shown, and of every other plate.
    const auto check = [&](const Vec2 screen, const std::string& where) {
        std::vector<std::pair<std::string, Rect>> shown;
        for (const char* name : controls) {
            Object* control = battle()._battle_ui->Find(name);
            ASSERT_TRUE(control) << name;
            if (probe::IsVisible(*control)) shown.emplace_back(name, Bounds(*control));
        }
        std::vector<std::pair<std::string, Rect>> plates;
        for (CharControl* unit : battle().AllUnits()) {
            const std::string who = fmt::format("{} in slot {}", unit->GetName(), unit->GetTeamPos());
            const Rect plate = PlateOf(*unit->GetBattleUnitHud());
            const bool whole = !plate.empty() && plate.min.x >= 0 && plate.min.y >= 0 && plate.max.x <= screen.x &&
                               plate.max.y <= screen.y;
            EXPECT_TRUE(whole) << where << ": the plate of " << who << " is hidden or cut at the screen's edge, at "
                               << fmt::format("({:.0f}, {:.0f})-({:.0f}, {:.0f})", plate.min.x, plate.min.y,
                                              plate.max.x, plate.max.y);
            for (const auto& [name, control] : shown) {
                EXPECT_TRUE(control.Intersection(plate).empty())
                    << where << ": the plate of " << who << " goes under " << name;
                for (const auto& [part, box] : PartsOf(*unit)) {
                    if (part != "figure") continue;
                    EXPECT_TRUE(control.Intersection(box).empty()) << where << ": " << who << " goes under " << name;
                }
            }
            if (!plate.empty()) plates.emplace_back(who, plate);
        }
        // A gap as the battle's texts keep between two plates.
        const auto grown = [](Rect box) { return Rect{box.min - 2.f, box.max + 2.f}; };
        for (size_t i = 0; i < plates.size(); ++i) {
            for (size_t j = i + 1; j < plates.size(); ++j) {
                EXPECT_TRUE(grown(plates[i].second).Intersection(grown(plates[j].second)).empty())
                    << where << ": the plates of " << plates[i].first << " and " << plates[j].first << " touch";
            }
        }
    };
    for (const Vec2 screen : {Vec2(1024, 768), Vec2(1280, 720), Vec2(2560, 1080)}) {
        for (const LineUp& line_up : line_ups) {
            for (const std::vector<int>& formation : formations) {
                for (const Language language : {Language::English, Language::Chinese}) {
                    input::SetScreenSize(screen);
                    text::SetLanguage(language);
                    const std::string battle_name =
                        fmt::format("{}x{} {}, {}{}", screen.x, screen.y, language == Language::English ? "en" : "zh",
                                    line_up.name, formation.empty() ? "" : ", the heroes' front row full");
                    std::vector<std::string> kinds;
                    for (const auto& [kind, slot] : line_up.foes) kinds.push_back(kind);
                    EnemyGroupRecord group = MakeGroup(kinds, line_up.type);
                    for (size_t foe = 0; foe < kinds.size(); ++foe) group._enemys[foe]._pos = line_up.foes[foe].second;
                    SetTeam(line_up.heroes, line_up.hero_level);
                    if (!formation.empty()) {
                        std::vector<int> slots = formation;
                        for (int& index : slots) {
                            if (std::ranges::find(line_up.heroes, index) == line_up.heroes.end()) index = -1;
                        }
                        data().SetTeamPositions(slots);
                    }
                    _group = &StartBattle(std::move(group), line_up.foe_level);
                    ASSERT_TRUE(RunUntil(
                        [] { return battle()._state == eBattleState::InBattle && !battle()._casting_action; }));
                    for (CharControl* unit : battle().AllUnits()) Blank(*unit);
                    RunFor(1);
                    check(screen, battle_name + ", one second in");
                    for (CharControl* unit : battle().AllUnits()) {
                        for (const auto& [state, length] : states) unit->AddState(state, 800, length, 0);
                    }
                    battle()._hero_action_dlg->SetActive(true);
                    battle()._lose_btn->SetActive(true);
                    RunFor(1.5f);
                    check(screen, battle_name);
                    battle()._hero_action_dlg->SetActive(false);
                    for (CharControl* actor : Units(battle()._hero_list)) {
                        gauge(*actor) = 100;
                        ASSERT_TRUE(RunUntil(
                            [&] { return battle()._waiting_action && battle()._cur_action_hero.get() == actor; }));
                        RunFor(1.5f);  // the camera leans his way and he grows
                        check(screen, fmt::format("{}: {} choosing in slot {}", battle_name, actor->GetName(),
                                                  actor->GetTeamPos()));
                        battle().OnChooseHeroSkill(0, false);
                        ASSERT_TRUE(RunUntil([] { return !battle()._casting_action && !battle()._waiting_action; }));
                    }
                    battle().Retreat();
                    ASSERT_TRUE(RunUntil([] { return !battle().InBattle(); }, 5));
                }
            }
        }
    }
    text::SetLanguage(before);
}

// As each hero's turn comes, on a screen of 4:3, 16:9 and 21:9: its skill buttons grow as one, so that no skill's name
// reads smaller than another's on any frame, and once they have grown the bar shows whole.
TEST_F(BattleScreenLayout, AHerosSkillButtonsGrowAsOne) {
    for (const Vec2 screen : {Vec2(1024, 768), Vec2(1280, 720), Vec2(2560, 1080)}) {
        input::SetScreenSize(screen);
        const std::string where = fmt::format("{}x{}", screen.x, screen.y);
        Begin({0, 1, 2}, 2);
        Object& bar = *battle()._hero_action_dlg;
        for (CharControl* actor : Units(battle()._hero_list)) {
            gauge(*actor) = 100;
            ASSERT_TRUE(RunUntil([&] { return battle()._waiting_action && battle()._cur_action_hero.get() == actor; }))
                << where;
            for (int frame = 0; frame < 50; ++frame) {
                float largest = 0, smallest = 1e9f;
                for (const Object* button : bar.children()) {
                    largest = std::max(largest, button->scale.x);
                    smallest = std::min(smallest, button->scale.x);
                }
                // Its buttons grow as one, their names at one size.
                EXPECT_FLOAT_EQ(smallest, largest) << where << ", " << actor->GetName() << "'s turn, frame " << frame;
                Step();
            }
            EXPECT_FLOAT_EQ(bar.WorldAlpha(), 1) << where;
            battle().OnChooseHeroSkill(0, false);
            ASSERT_TRUE(RunUntil([&] { return !battle()._casting_action && !battle()._waiting_action; })) << where;
        }
        battle().Retreat();
        ASSERT_TRUE(RunUntil([] { return !battle().InBattle(); }, 5));
    }
}

}  // namespace
