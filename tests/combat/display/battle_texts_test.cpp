#include <map>
#include <set>

#include "combat/auto_battle_control.h"
#include "combat/battle_test.h"
#include "combat/display/damage_show.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/states/battle_state_control.h"
#include "core/global_things.h"
#include "core/utils.h"
#include "platform/input/input.h"
#include "platform/scene/timing.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"
#include "platform/ui/widgets/sprite.h"
#include "world/label_clearance.h"

namespace {

using BattleTexts = BattleTest;

// What a text over the battle belongs to: a display's parts, one of its states, a floating number or a tip.
const Object* OwnerOf(const Object& text) {
    for (const Object* at = &text; at; at = at->parent()) {
        if (at->name == "unit_tip" || at->Get<DamageShow>() || at->Get<BattleStateControl>()) return at;
        if (const Object* display = at->parent(); display && display->Get<UnitHudInfoControl>()) return at;
    }
    return nullptr;
}

// How far apart, in pixels, the plates of two units stand, and a state's icon from any bar or level, so that they
// never read as touching.
constexpr float kApart = 4;

// The display that a text over the battle is a part of, if any.
const UnitHudInfoControl* DisplayOf(const Object* text) {
    for (const Object* at = text; at; at = at->parent()) {
        if (at->name == "unit_tip" || at->Get<DamageShow>()) return nullptr;
        if (const auto* display = at->Get<UnitHudInfoControl>()) return display;
    }
    return nullptr;
}

// Every pair of texts shown over the battle, of two owners, that lie over each other, or stand nearer than `kApart`
// where both are of units' plates (names, levels, bars and states) and not of one plate, or where one is a state's
// icon and the other a bar or a level.
std::vector<std::string> Overlaps() {
    struct Text {
        std::string what;
        const Object* owner;
        Rect box;
        const UnitHudInfoControl* display = DisplayOf(owner);
        bool icon = false, gauge = false;
    };
    std::vector<Text> texts;
    // The total of the last cast floats over the field too; the numbers, the tips and the displays keep clear of it.
    for (const Label* label : BattleControl::Instance()->_battle_skill_damage_p->GetAllBelow<Label>()) {
        if (!label->text().empty() && probe::IsVisible(label->object()))
            texts.push_back({label->text(), &label->object(), probe::ScreenRect(label->object())});
    }
    // The battle screen's buttons and its clock: no text of the field goes under them.
    for (const char* name :
         {"retreat", "battle_time", "auto_basic", "auto_full", "auto_no_anger", "auto_battle", "battle_speed"}) {
        Object* control = BattleControl::Instance()->_battle_ui->Find(name);
        if (!control || !probe::IsVisible(*control)) continue;
        texts.push_back({name, control, probe::ScreenRect(*control)});
        for (const Label* caption : control->GetAllBelow<Label>()) {
            if (!caption->text().empty() && probe::IsVisible(caption->object()))
                texts.push_back({name, control, probe::ScreenRect(caption->object())});
        }
    }
    // A state's badge that fades out as it leaves, over which the others close up at once, is no text to read.
    const auto leaving = [](const Object& part) {
        for (const Object* up = &part; up; up = up->parent()) {
            if (const auto* state = up->Get<BattleStateControl>()) return state->leaving();
        }
        return false;
    };
    Object& layer = *GlobalThings::Instance()->_battle_hud_p;
    for (const Label* label : layer.GetAllBelow<Label>()) {
        if (label->text().empty() || !probe::IsVisible(label->object()) || leaving(label->object())) continue;
        Text& text = texts.emplace_back(label->text(), OwnerOf(label->object()), probe::ScreenRect(label->object()));
        const auto* hud = text.display;
        text.gauge = hud && hud->_lv.get() == label;
    }
    for (const ProgressBar* bar : layer.GetAllBelow<ProgressBar>()) {
        if (probe::IsVisible(bar->object()))
            texts.emplace_back("a bar", OwnerOf(bar->object()), probe::ScreenRect(bar->object())).gauge = true;
    }
    // A state's icon, which is read as a text is.
    for (const BattleStateControl* state : layer.GetAllBelow<BattleStateControl>()) {
        if (state->leaving()) continue;
        for (const Sprite* icon : state->object().GetAllBelow<Sprite>()) {
            if (probe::IsVisible(icon->object()))
                texts.emplace_back("a state's icon", &state->object(), probe::ScreenRect(icon->object())).icon = true;
        }
    }
    const auto grown = [](Rect box) { return Rect{box.min - kApart * 0.5f, box.max + kApart * 0.5f}; };
    std::vector<std::string> overlaps;
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const Text &a = texts[i], &b = texts[j];
            const bool apart =
                (a.display && b.display && a.display != b.display) || (a.icon && b.gauge) || (a.gauge && b.icon);
            if (apart && !grown(a.box).Intersection(grown(b.box)).empty()) {
                overlaps.push_back(a.what + " beside " + b.what);
            } else if (a.owner != b.owner && !a.box.Intersection(b.box).empty()) {
                overlaps.push_back(a.what + " over " + b.what);
            }
        }
    }
    return overlaps;
}

// Every unit takes states, and with them tips, while numbers fly from it, some of them large, some late, some crits,
// and a cast's total floats over the field, against footmen or against the arena's champions, whose plates bear their
// names: at no frame, on any shape of screen and in either language, does a text of the battle (a level, a name, a
// bar, a state's icon or count, a number, a tip or the total) lie over another, nor under the battle screen's buttons
// or its clock; the plates of two units never touch, nor does a state's icon touch a bar or a level.
TEST_F(BattleTexts, NoTextOfABattleLiesOverAnother) {
    const Language before = text::CurrentLanguage();
    struct Foes {
        const char* what;
        std::vector<std::string> kinds;
        eEnemyGroupType type;
    };
    const Foes line_ups[] = {
        {"footmen", std::vector<std::string>(4, "skeletons/footman"), eEnemyGroupType::Normal},
        {"the arena's champions", {"night/banshee", "skeletons/mad_king", "night/overlord"}, eEnemyGroupType::Boss},
    };
    for (const Vec2 screen : {Vec2(1024, 768), Vec2(1280, 960), Vec2(1280, 720), Vec2(1680, 720)}) {
        for (const Foes& foes : line_ups) {
            for (const Language language : {Language::English, Language::Chinese}) {
                input::SetScreenSize(screen);
                text::SetLanguage(language);
                const std::string where = fmt::format("{}x{} {}, against {}", screen.x, screen.y,
                                                      language == Language::English ? "en" : "zh", foes.what);
                Begin({0, 1, 2}, foes.kinds, foes.type);
                // Auto's modes stand beside it.
                if (!battle()._auto_battle->IsAutoBattle()) battle()._auto_battle->OnClickSwithAutoBattle();
                // A shield's amount, counts of uses and a timed state: on the first two units a second row of them.
                using enum eStateType;
                const std::pair<eStateType, float> states[] = {
                    {HuDun, 2}, {JiLi, 2}, {RuoHuo, 5}, {NingShen, 3}, {YingYan, 4}};
                for (int round = 0; round < 5; ++round) {
                    const Units units = battle().AllUnits();
                    for (size_t at = 0; at < units.size(); ++at) {
                        CharControl* unit = units[at];
                        const bool mirrored = !unit->isPlayer();
                        unit->HeroShowDamage(0)->Setup(-1234, "", "", 0, mirrored, round == 1, "");
                        unit->HeroShowDamage(0)->Setup(-88, "", "", 0.1f, mirrored, false, "");
                        unit->HeroShowDamage(0)->Setup(-1'250'000, "", "", 0.3f, mirrored, round == 2, "");
                        if (round < 3 || at < 2) unit->AddState(states[round].first, 800, states[round].second, 0.05f);
                    }
                    battle()._skill_total_damage = 1'250'000;
                    battle().ShowSkillTotalDamage(hero().GetName());
                    for (int frame = 0; frame < 75; ++frame) {
                        Step();
                        ASSERT_THAT(Overlaps(), testing::IsEmpty())
                            << where << ", round " << round << ", frame " << frame;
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

// The skill bar's names keep within their buttons, which stand alike: Liu Bei's "Peach Garden Oath" widened its own to
// the next, and ran into "Mandate of Han" beside it. A long name takes a second line instead, at every size and in
// both languages.
TEST_F(BattleTexts, TheSkillBarsNamesKeepWithinTheirButtons) {
    const Language before = text::CurrentLanguage();
    for (const Vec2 screen : {Vec2(1024, 768), Vec2(1280, 720), Vec2(2560, 1080)}) {
        for (const Language language : {Language::English, Language::Chinese}) {
            input::SetScreenSize(screen);
            text::SetLanguage(language);
            Begin({0, 1, 2}, 2);
            for (CharControl* hero : battle().AllUnits()) {
                if (!hero->isPlayer()) continue;
                SCOPED_TRACE(fmt::format("{}x{} {}, {}", screen.x, screen.y,
                                         language == Language::English ? "en" : "zh", hero->GetName()));
                hero->_skills.clear();
                for (const SkillData& skill : hero->GetStaticSkill())
                    hero->_skills.push_back(std::make_shared<SkillData>(skill));
                battle()._skills_offered.Emit(*hero);
                battle()._hero_action_dlg->SetActive(true);
                RunFor(1);
                std::vector<std::pair<std::string, Rect>> names;
                std::vector<float> widths;
                for (int slot = 0; slot < 4; ++slot) {
                    Object* button = battle()._hero_action_dlg->Find(fmt::format("skill_{}", slot));
                    ASSERT_NE(button, nullptr);
                    // The first words under the picture are the skill's name.
                    const auto labels = button->GetAllBelow<Label>();
                    const auto name = std::ranges::find_if(labels, [](const Label* l) { return !l->text().empty(); });
                    ASSERT_NE(name, labels.end());
                    EXPECT_EQ((*name)->PlainText(), hero->GetStaticSkill()[slot].GetName());
                    const Rect whole = probe::ScreenRect(*button);
                    const Rect box = probe::ScreenRect((*name)->object());
                    EXPECT_TRUE(whole.Contains(box.min + 0.5f) && whole.Contains(box.max - 0.5f))
                        << (*name)->PlainText();
                    EXPECT_FALSE((*name)->Overflows()) << (*name)->PlainText();
                    names.emplace_back((*name)->PlainText(), box);
                    widths.push_back(whole.size().x);
                }
                EXPECT_THAT(widths, testing::Each(testing::FloatNear(widths.front(), 0.5f)));
                for (size_t a = 0; a < names.size(); ++a) {
                    for (size_t b = a + 1; b < names.size(); ++b)
                        EXPECT_TRUE(names[a].second.Intersection(names[b].second).empty())
                            << names[a].first << " / " << names[b].first;
                }
            }
            battle().Retreat();
            ASSERT_TRUE(RunUntil([] { return !battle().InBattle(); }, 5));
        }
    }
    text::SetLanguage(before);
}

// A cast's total floats over the field naming its caster; once another unit's cast begins, hero or enemy, the caption
// shown names no one else, and the next hero's cast ends with his own total.
TEST_F(BattleTexts, TheCastsTotalNamesOnlyWhoActsNow) {
    const auto captions = [] {
        std::vector<std::string> shown;
        for (const Label* label : BattleControl::Instance()->_battle_skill_damage_p->GetAllBelow<Label>()) {
            if (probe::IsVisible(label->object())) shown.push_back(label->text());
        }
        return shown;
    };
    struct Case {
        const char* what;
        bool next_is_hero;
    };
    for (const auto& [what, next_is_hero] : {Case{"a hero acts next", true}, Case{"an enemy acts next", false}}) {
        Begin({0, 1}, 2);
        for (CharControl* unit : battle().AllUnits()) unit->_charState._hp = 1'000'000;
        const std::string first =
            text::Format("ui_battle_skilldamage", hero(0).GetName(), Utils::GetBattleNumberStr(29));
        battle()._skill_total_damage = 29;
        battle().ShowSkillTotalDamage(hero(0).GetName());
        Step();
        ASSERT_THAT(captions(), testing::ElementsAre(first)) << what;
        CharControl& next = next_is_hero ? hero(1) : enemy();
        const RoutineHandle cast = next.Start(next.CastSkill(0));
        Step();
        EXPECT_THAT(captions(), testing::IsEmpty()) << what << ": while the next acts";
        ASSERT_TRUE(RunUntil([&] { return !cast.running(); })) << what;
        Step();
        for (const std::string& caption : captions())
            EXPECT_EQ(caption.find(hero(0).GetName()), std::string::npos) << what << ": " << caption;
        if (next_is_hero) {
            EXPECT_THAT(captions(), testing::SizeIs(1)) << what << ": his own total";
        }
        battle().Retreat();
        ASSERT_TRUE(RunUntil([] { return !battle().InBattle(); }, 5));
    }
}

// Three tips come to every unit on one frame, so that the battle's texts first meet many tips at once, on a screen of
// 4:3, 16:9 and 21:9, where the fighters stand nearer together or further apart: each stands clear of the others, and
// of one unit's tips the newest stands lowest, the older ones above it in the order they came.
TEST_F(BattleTexts, TipsThatComeTogetherStandNewestLowest) {
    for (const Vec2 screen : {Vec2(1280, 960), Vec2(1280, 720), Vec2(1680, 720)}) {
        input::SetScreenSize(screen);
        const std::string where = fmt::format("{}x{}", screen.x, screen.y);
        Begin({0, 1, 2}, 4);
        const Units units = battle().AllUnits();
        for (CharControl* unit : units) {
            for (const char* tip : {"first", "second", "third"}) unit->GetBattleUnitHud()->ShowTip(tip);
        }
        for (int frame = 0; frame < 20; ++frame) {
            Step();
            ASSERT_THAT(Overlaps(), testing::IsEmpty()) << where << ", frame " << frame;
        }
        for (CharControl* unit : units) {
            std::vector<float> heights;
            for (Object* child : unit->GetBattleUnitHud()->object().children()) {
                if (child->name == "unit_tip") heights.push_back(child->GetBelow<Label>()->object().WorldPosition().y);
            }
            ASSERT_EQ(heights.size(), 3u) << where;
            EXPECT_GT(heights[0], heights[1]) << where << ", " << unit->GetName();
            EXPECT_GT(heights[1], heights[2]) << where << ", " << unit->GetName();
        }
        battle().Retreat();
        ASSERT_TRUE(RunUntil([] { return !battle().InBattle(); }, 5));
    }
}

// How strongly a unit's plate shows: the fading of its parts and of all that holds them.
float StrengthOf(const UnitHudInfoControl& display) {
    float alpha = 1;
    for (const Object* at = display._sub_all.get(); at; at = at->parent()) alpha *= at->alpha;
    return alpha;
}

// Whether a unit's plate lies under a cast's total, as large as the total grows, where it is hidden while the total
// shows.
bool UnderTheTotal(const UnitHudInfoControl& display) {
    const Rect plate = LabelClearance::Extent(*display._sub_all);
    for (const Object* total : BattleControl::Instance()->_battle_skill_damage_p->children()) {
        if (!total->active()) continue;
        Rect box = LabelClearance::Extent(*total);
        if (total->scale.x > 0 && total->scale.x < 1) box = Rect::Around(box.centre(), box.size() / total->scale.x);
        if (!plate.Intersection(box).empty()) return true;
    }
    return false;
}

// As each hero acts in turn, stepping forward on auto or choosing his skill with the camera leaning his way, one
// plate must rise or step past another to keep clear of it: on every frame no two texts of the battle lie over each
// other, and no plate fades on its way to a clear place, as with the first area's three in Bone Valley at 4:3, or its
// last boss's court at 21:9.
TEST_F(BattleTexts, APlateKeepsItsStrengthAsItMovesClear) {
    struct Case {
        const char* name;
        Vec2 screen;
        std::vector<std::pair<std::string, int>> foes;  // kind and slot
        eEnemyGroupType type;
        std::vector<int> heroes;
        int hero_level, foe_level;
        bool on_auto;
    };
    const Case cases[] = {
        {"Bone Valley at 1024x768, on auto",
         {1024, 768},
         {{"skeletons/warrior", 1}, {"skeletons/warrior", 0}, {"skeletons/warlock", 4}},
         eEnemyGroupType::Normal,
         {0, 1, 2},
         5,
         6,
         true},
        {"Bone Valley's first fight at 1024x768, each hero choosing as he grows",
         {1024, 768},
         {{"skeletons/footman", 1}, {"skeletons/footman", 0}},
         eEnemyGroupType::Normal,
         {0, 2, 6},
         3,
         2,
         false},
        {"the Mad King's court at 1280x720, each hero choosing",
         {1280, 720},
         {{"skeletons/mad_king", 1}, {"skeletons/warrior", 0}, {"skeletons/footman", 2}, {"skeletons/warlock", 4}},
         eEnemyGroupType::Boss,
         {0, 1, 2, 6, 8},
         24,
         25,
         false},
        {"the Mad King's court at 2560x1080, each hero choosing",
         {2560, 1080},
         {{"skeletons/mad_king", 1}, {"skeletons/warrior", 0}, {"skeletons/footman", 2}, {"skeletons/warlock", 4}},
         eEnemyGroupType::Boss,
         {0, 1, 2, 6, 8},
         24,
         25,
         false},
    };
    const Language before = text::CurrentLanguage();
    for (const Case& line_up : cases) {
        for (const Language language : {Language::English, Language::Chinese}) {
            input::SetScreenSize(line_up.screen);
            text::SetLanguage(language);
            const std::string battle_name =
                fmt::format("{} {}", line_up.name, language == Language::English ? "en" : "zh");
            std::vector<std::string> kinds;
            for (const auto& [kind, slot] : line_up.foes) kinds.push_back(kind);
            EnemyGroupRecord group = MakeGroup(kinds, line_up.type);
            for (size_t foe = 0; foe < kinds.size(); ++foe) group._enemys[foe]._pos = line_up.foes[foe].second;
            SetTeam(line_up.heroes, line_up.hero_level);
            _group = &StartBattle(std::move(group), line_up.foe_level);
            ASSERT_TRUE(
                RunUntil([] { return battle()._state == eBattleState::InBattle && !battle()._casting_action; }));
            for (CharControl* unit : battle().AllUnits()) Blank(*unit);
            if (line_up.on_auto && !battle()._auto_battle->IsAutoBattle())
                battle()._auto_battle->OnClickSwithAutoBattle();
            RunFor(1);
            // The first frame on which anything fails is told, and no more of that turn.
            std::string when;
            bool sound = true;
            // A plate under a cast's total is hidden while it is, and comes back in gently.
            std::set<const CharControl*> under_the_total;
            const auto every_frame = [&] {
                if (!sound) return;
                for (CharControl* unit : battle().AllUnits()) {
                    const float strength = StrengthOf(*unit->GetBattleUnitHud());
                    if (UnderTheTotal(*unit->GetBattleUnitHud())) under_the_total.insert(unit);
                    if (strength == 1) under_the_total.erase(unit);
                    if (under_the_total.contains(unit)) continue;
                    EXPECT_EQ(strength, 1) << battle_name << ", " << when << ": the plate of " << unit->GetName()
                                           << " in slot " << unit->GetTeamPos() << " fades";
                    sound = sound && strength == 1;
                }
                const std::vector<std::string> overlaps = Overlaps();
                EXPECT_THAT(overlaps, testing::IsEmpty()) << battle_name << ", " << when;
                sound = sound && overlaps.empty();
            };
            for (CharControl* actor : Units(battle()._hero_list)) {
                sound = true;
                when = fmt::format("{} acting from slot {}", actor->GetName(), actor->GetTeamPos());
                gauge(*actor) = 100;
                if (!line_up.on_auto) {
                    ASSERT_TRUE(RunUntil([&] {
                        every_frame();
                        return battle()._waiting_action && battle()._cur_action_hero.get() == actor;
                    })) << when;
                    for (int frame = 0; frame < 75; ++frame) {  // the camera leans his way and he grows
                        Step();
                        every_frame();
                    }
                    battle().OnChooseHeroSkill(0, false);
                }
                ASSERT_TRUE(RunUntil([&] { return battle()._casting_action; })) << when;
                ASSERT_TRUE(RunUntil([&] {
                    every_frame();
                    return !battle()._casting_action && !battle()._waiting_action;
                })) << when;
            }
            if (battle()._auto_battle->IsAutoBattle()) battle()._auto_battle->OnClickSwithAutoBattle();
            battle().Retreat();
            ASSERT_TRUE(RunUntil([] { return !battle().InBattle(); }, 5));
        }
    }
    text::SetLanguage(before);
}

// A number shows its size, shortened, between the words it is given; a crit is tagged and larger; a late one stays
// empty until its time and goes 1.5 seconds after it.
TEST_F(BattleTexts, AFloatingNumberShowsItsSizeBetweenItsWords) {
    const Language before = text::CurrentLanguage();
    text::SetLanguage(Language::English);
    const auto number = [](int64_t damage, const char* pre, const char* suffix, float delay, bool crit) {
        Object& shown =
            Utils::QuickInstantiate(GlobalThings::Instance()->_damage_show, Canvas::Layer(CanvasLayer::Screen));
        shown.Get<DamageShow>()->Setup(damage, pre, suffix, delay, false, crit, "");
        return Ref<Object>(&shown);
    };
    struct Case {
        int64_t damage;
        const char *pre, *suffix;
        bool crit;
        const char* label;
    };
    for (const auto& [damage, pre, suffix, crit, label] : {
             Case{-1234, "[ff0000]", "", false, "[ff0000]1.23K[ffffff]"},
             Case{1234, "[ff0000]", "", false, "[ff0000]1.23K[ffffff]"},
             Case{1000, "", "", false, "1000[ffffff]"},
             Case{1500, "", "", false, "1.5K[ffffff]"},
             Case{2000, "", "", false, "2K[ffffff]"},
             Case{0, "miss", "!", false, "miss[ffffff]!"},
             Case{0, "", "", true, "[ff4400][ffffff]"},
             Case{500, "[ff0000]", "", true, "[ff0000][ff4400]500[ffffff]"},
         }) {
        const Ref<Object> shown = number(damage, pre, suffix, 0, crit);
        Step();
        EXPECT_EQ(shown->GetBelow<Label>()->text(), label);
        EXPECT_EQ(shown->scale, crit ? Vec3(1.5f, 1.5f, 1) : Vec3(1));
    }
    const Ref<Object> late = number(100, "", "", 0.5f, false);
    RunFor(0.4f);
    EXPECT_EQ(late->GetBelow<Label>()->text(), "");
    RunFor(0.2f);
    EXPECT_EQ(late->GetBelow<Label>()->text(), "100[ffffff]");
    RunFor(1.3f);
    EXPECT_TRUE(late);
    RunFor(0.2f);
    EXPECT_FALSE(late);
    text::SetLanguage(before);
}

// The text of a floating number, with its icon, is what leaps.
Object& Leaper(Object& number) {
    return *number.GetBelow<Label>()->object().parent();
}

Ref<Object> FloatingNumber(float delay, bool mirrored, std::string icon = "", Vec3 leaper_at = Vec3(0)) {
    Object& shown = Utils::QuickInstantiate(GlobalThings::Instance()->_damage_show, Canvas::Layer(CanvasLayer::Screen));
    Leaper(shown).position = leaper_at;
    shown.Get<DamageShow>()->Setup(-10, "", "", delay, mirrored, false, std::move(icon));
    return Ref<Object>(&shown);
}

// A number leaps up and aside, to the left when mirrored, each frame going by its speed before gravity slows that,
// so that it tops out 75.6 units up and 33 aside after 0.275 s and falls from then on. It starts up to 2 units above
// or below where it stood, at a quarter of its size, and grows to its full width and height in a quarter of a
// second. A late one stands empty and still until its time.
TEST_F(BattleTexts, AFloatingNumberLeapsAsideAndFalls) {
    const auto frame = [this](float seconds) { _engine->Step(seconds, false); };
    for (const bool mirrored : {false, true}) {
        const Ref<Object> shown = FloatingNumber(0, mirrored);
        const Vec3 start = Leaper(*shown).position;
        const float aside = mirrored ? -1 : 1;
        EXPECT_EQ(Leaper(*shown).scale, Vec3(0.25f));
        frame(0.1f);
        EXPECT_NEAR(Leaper(*shown).position.x - start.x, 12 * aside, 1e-3f) << mirrored;
        EXPECT_NEAR(Leaper(*shown).position.y - start.y, 55, 1e-3f) << mirrored;
        frame(0.1f);
        EXPECT_NEAR(Leaper(*shown).position.x - start.x, 24 * aside, 1e-3f) << mirrored;
        EXPECT_NEAR(Leaper(*shown).position.y - start.y, 90, 1e-3f) << mirrored;
        frame(0.1f);
        EXPECT_FLOAT_EQ(Leaper(*shown).scale.x, 1);
        EXPECT_FLOAT_EQ(Leaper(*shown).scale.y, 1);
    }

    const Ref<Object> shown = FloatingNumber(0, false);
    const Vec3 start = Leaper(*shown).position;
    float top = 0, top_at = 0, top_aside = 0, last = 0;
    bool falls = true;
    for (int step = 1; step <= 600; ++step) {
        frame(0.001f);
        const Vec3 moved = Leaper(*shown).position - start;
        if (moved.y > top) std::tie(top, top_at, top_aside) = std::tuple(moved.y, step * 0.001f, moved.x);
        if (step * 0.001f > 0.28f) falls = falls && moved.y < last;
        last = moved.y;
    }
    EXPECT_NEAR(top, 75.625f, 1);
    EXPECT_NEAR(top_at, 0.275f, 0.002f);
    EXPECT_NEAR(top_aside, 33, 0.5f);
    EXPECT_TRUE(falls);

    std::set<float> heights;
    for (int i = 0; i < 50; ++i) {
        const Ref<Object> raised = FloatingNumber(0, false, "", {10, 20, 0});
        EXPECT_EQ(Leaper(*raised).position.x, 10);
        EXPECT_NEAR(Leaper(*raised).position.y, 20, 2);
        heights.insert(Leaper(*raised).position.y);
    }
    EXPECT_GT(heights.size(), 1u);

    const Ref<Object> late = FloatingNumber(0.5f, false);
    for (int step = 0; step < 4; ++step) {
        frame(0.1f);
        EXPECT_EQ(late->GetBelow<Label>()->text(), "");
        EXPECT_EQ(Leaper(*late).position, Vec3(0));
    }
    // Five tenths use up the half second, floating point aside; it sets off on the frame after.
    for (int step = 0; step < 3; ++step) frame(0.1f);
    EXPECT_EQ(late->GetBelow<Label>()->text(), "10[ffffff]");
    EXPECT_GT(Leaper(*late).position.y, 2);
}

// At full strength for 0.6 s, then half faded as it rises 50 units in 0.4 s, and gone 0.2 s of real time later
// whatever the battle's speed.
TEST_F(BattleTexts, AFloatingNumberFadesAsItRisesAndGoesOnTheWallClock) {
    timing::SetScale(1.5f);
    Object& shown = Utils::QuickInstantiate(GlobalThings::Instance()->_damage_show, Canvas::Layer(CanvasLayer::Screen));
    shown.position = {10, 200, 0};
    shown.Get<DamageShow>()->Setup(-100, "", "", 0, false, false, "");
    const Ref<Object> number(&shown);
    const auto strength = [&] { return number->GetBelow<Label>()->object().WorldAlpha(); };
    // A hundredth of a second of the game each frame.
    int game = 0;
    const auto run_to = [&](int hundredths) {
        for (; game < hundredths; ++game) _engine->Step(0.01f / 1.5f, false);
    };
    run_to(58);
    EXPECT_EQ(strength(), 1);
    EXPECT_EQ(number->position.y, 200);
    run_to(62);
    EXPECT_EQ(strength(), 0.5f);
    run_to(80);
    EXPECT_NEAR(number->position.y, 225, 1.5f);
    run_to(88);
    EXPECT_EQ(strength(), 0.5f);
    run_to(92);
    EXPECT_EQ(strength(), 0);
    run_to(102);
    EXPECT_FLOAT_EQ(number->position.y, 250);
    EXPECT_EQ(number->position.x, 10);
}

// A number's icon stands just left of its text, 4 units off, and is hidden when it has none.
TEST_F(BattleTexts, AFloatingNumberShowsItsIconBesideItsText) {
    const Ref<Object> fiery = FloatingNumber(0, false, "DamageFire");
    RunFor(0.3f);
    const Label& label = *fiery->GetBelow<Label>();
    Sprite* icon = nullptr;
    for (Sprite* sprite : Leaper(*fiery).GetAllBelow<Sprite>(true)) {
        if (sprite->picture() == Picture("DamageIcon/DamageFire")) icon = sprite;
    }
    ASSERT_TRUE(icon);
    EXPECT_TRUE(probe::IsVisible(icon->object()));
    // In the number's own units.
    const auto local_x = [&](float pixels) {
        return Leaper(*fiery).ToLocal(Vec3(Canvas::FromScreen({pixels, 0}), 0)).x;
    };
    const float text_starts = local_x(probe::ScreenRect(label.object()).min.x);
    EXPECT_NEAR(text_starts - local_x(probe::ScreenRect(icon->object()).max.x), 4, 0.5f);

    Object& plain = Utils::QuickInstantiate(GlobalThings::Instance()->_damage_show, Canvas::Layer(CanvasLayer::Screen));
    const std::vector<Sprite*> icons = Leaper(plain).GetAllBelow<Sprite>(true);
    ASSERT_FALSE(icons.empty());
    for (Sprite* each : icons) each->object().SetActive(true);
    plain.Get<DamageShow>()->Setup(-10, "", "", 0, false, false, "");
    Step();
    EXPECT_EQ(plain.GetBelow<Label>()->text(), "10[ffffff]");
    for (Sprite* each : icons) EXPECT_FALSE(probe::IsVisible(each->object()));
}

// The moves that a plate starts over a run of frames, told from where its parts stand on each: a move begins where
// it was still, or turns by more than an eighth of a circle. A step of less than three units a frame, as a plate
// that keeps its place on the canvas makes while its figure grows or shrinks, is no move.
class PlateMoves {
public:
    void See(const UnitHudInfoControl& display, int frame) {
        Track& track = _tracks[&display];
        const Vec2 at(display._sub_all->position);
        if (track.seen) {
            const Vec2 step = at - track.at;
            const bool moving = glm::length(step) > 3, was = glm::length(track.step) > 3;
            if (moving && (!was || glm::dot(glm::normalize(step), glm::normalize(track.step)) < 0.7f))
                track.starts.push_back(frame);
            track.step = moving ? step : Vec2(0);
        }
        track.at = at;
        track.seen = true;
    }
    // The most moves that it began within `frames` frames.
    int Most(const UnitHudInfoControl& display, int frames) const {
        const auto found = _tracks.find(&display);
        if (found == _tracks.end()) return 0;
        const std::vector<int>& starts = found->second.starts;
        int most = 0;
        for (size_t i = 0; i < starts.size(); ++i) {
            const auto end = std::ranges::lower_bound(starts, starts[i] + frames);
            most = std::max(most, static_cast<int>(end - (starts.begin() + static_cast<ptrdiff_t>(i))));
        }
        return most;
    }

private:
    struct Track {
        Vec2 at{0}, step{0};
        bool seen = false;
        std::vector<int> starts;
    };
    std::map<const UnitHudInfoControl*, Track> _tracks;
};

// In the Mad King's court, as each hero in turn grows, strikes and walks back past the others while the next grows:
// a plate that moves clear stays where it went while that is clear, and goes back only once its own place has stood
// clear a moment, so that none starts more than a few moves in 0.76 s (a rise as its figure grows, a step aside as
// another passes, the way back), on any screen and in either language, and no two texts lie over each other.
TEST_F(BattleTexts, APlateMovesClearOnceAndStays) {
    constexpr int kMostMoves = 5;
    const int window = static_cast<int>(std::lround(0.76f / kFrame));
    const Language before = text::CurrentLanguage();
    for (const Vec2 screen : {Vec2(1024, 768), Vec2(1280, 720), Vec2(2560, 1080)}) {
        for (const Language language : {Language::English, Language::Chinese}) {
            input::SetScreenSize(screen);
            text::SetLanguage(language);
            const std::string where =
                fmt::format("{}x{} {}", screen.x, screen.y, language == Language::English ? "en" : "zh");
            const std::pair<const char*, int> foes[] = {{"skeletons/mad_king", 1},
                                                        {"skeletons/warrior", 0},
                                                        {"skeletons/footman", 2},
                                                        {"skeletons/warlock", 4}};
            std::vector<std::string> kinds;
            for (const auto& [kind, slot] : foes) kinds.push_back(kind);
            EnemyGroupRecord group = MakeGroup(kinds, eEnemyGroupType::Boss);
            for (size_t foe = 0; foe < kinds.size(); ++foe) group._enemys[foe]._pos = foes[foe].second;
            SetTeam({0, 1, 2, 6, 8}, 24);
            _group = &StartBattle(std::move(group), 25);
            ASSERT_TRUE(
                RunUntil([] { return battle()._state == eBattleState::InBattle && !battle()._casting_action; }));
            for (CharControl* unit : battle().AllUnits()) Blank(*unit);
            RunFor(1);
            PlateMoves moves;
            int frame = 0;
            bool apart = true;
            const auto watch = [&] {
                ++frame;
                for (const CharControl* unit : battle().AllUnits()) moves.See(*unit->GetBattleUnitHud(), frame);
                if (!apart) return;
                const std::vector<std::string> overlaps = Overlaps();
                EXPECT_THAT(overlaps, testing::IsEmpty()) << where << ", frame " << frame;
                apart = overlaps.empty();
            };
            for (CharControl* actor : Units(battle()._hero_list)) {
                gauge(*actor) = 100;
                ASSERT_TRUE(RunUntil([&] {
                    watch();
                    return battle()._waiting_action && battle()._cur_action_hero.get() == actor;
                })) << where;
                for (int wait = 0; wait < 75; ++wait) {
                    Step();
                    watch();
                }
                battle().OnChooseHeroSkill(0, false);
                ASSERT_TRUE(RunUntil([&] { return battle()._casting_action; })) << where;
                ASSERT_TRUE(RunUntil([&] {
                    watch();
                    return !battle()._casting_action && !battle()._waiting_action;
                })) << where;
            }
            for (const CharControl* unit : battle().AllUnits()) {
                EXPECT_LE(moves.Most(*unit->GetBattleUnitHud(), window), kMostMoves)
                    << where << ": the plate of " << unit->GetName();
            }
            battle().Retreat();
            ASSERT_TRUE(RunUntil([] { return !battle().InBattle(); }, 5));
        }
    }
    text::SetLanguage(before);
}

}  // namespace
