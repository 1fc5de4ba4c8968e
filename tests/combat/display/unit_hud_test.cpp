/*
 * Drives a unit's display in a live scene and checks what its widgets end up showing. A test
 * starts a battle with Begin or a map team with SetTeam, takes a UnitHudInfoControl from the hero
 * or enemy (one test instantiates its own from a template), calls its setters and reads the
 * labels, bars and sprites held in its fields. Effects that take time, such as the arrow's delay,
 * the running experience bar and the delayed tip, need Step or RunFor between the call and the
 * check. Parts a template may lack are asserted first, because a failed ASSERT leaves the test
 * before the pointer is used.
 */
#include "combat/battle_test.h"
#include "combat/display/tian_xin_gem.h"
#include "combat/display/unit_hud_info_control.h"
#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"
#include "platform/ui/widgets/sprite.h"
#include "world/avatar/player_control.h"
#include "world/ui_follow_target.h"

using UnitHudTest = BattleTest;

TEST_F(UnitHudTest, BarsNumbersAndTheFullAngerMark) {
    Begin({0}, 1);
    UnitHudInfoControl& hud = *hero().GetBattleUnitHud();
    ASSERT_TRUE(hud._mp_progress && hud._anger_progress && hud._anger_full);
    // Arguments are HP, its maximum, MP, its maximum, then anger out of 100: 750/1000 gives 0.75,
    // 30/120 gives 0.25 and 99 gives 0.99. One point short of 100, the full mark must still be
    // off.
    hud.SetHPMPProgress(750, 1000, 30, 120, 99);
    EXPECT_FLOAT_EQ(hud._hp_progress->value(), 0.75f);
    EXPECT_FLOAT_EQ(hud._mp_progress->value(), 0.25f);
    EXPECT_FLOAT_EQ(hud._anger_progress->value(), 0.99f);
    EXPECT_FALSE(hud._anger_full->active());
    hud.SetHPMPProgress(750, 1000, 30, 120, 100);
    EXPECT_FLOAT_EQ(hud._anger_progress->value(), 1);
    EXPECT_TRUE(hud._anger_full->active());
    hud.SetLv(7, 0.5f);
    EXPECT_EQ(hud._lv->text(), "7");
}

TEST_F(UnitHudTest, NameColoursTheArrowAndTheGemRow) {
    Begin({0}, 1);
    UnitHudInfoControl& hud = *enemy().GetBattleUnitHud();
    using enum eEnemyGroupType;
    // A colour that matches none in the table below, so the check on Blue cannot pass by accident.
    // Blue has to come before the loop, as each later type overwrites the name's colour.
    const Color own{0.1f, 0.2f, 0.3f};
    hud.SetNameColor(own);
    hud.SetEnemyType(Blue);
    EXPECT_EQ(hud._name->color(), own) << "a blue group keeps the template's colour";
    const std::pair<eEnemyGroupType, Color> colours[] = {{Normal, Color::Bytes(220, 220, 220)},
                                                         {Rare, Color::Bytes(200, 120, 255)},
                                                         {Gold, Color::Bytes(255, 255, 0)},
                                                         {Boss, Color::Bytes(255, 100, 0)}};
    for (const auto& [type, colour] : colours) {
        hud.SetEnemyType(type);
        EXPECT_EQ(hud._name->color(), colour) << EnumName(type);
    }

    UnitHudInfoControl& mine = *hero().GetBattleUnitHud();
    ASSERT_TRUE(mine._arrow && mine._battle_part);
    // A fill of exactly 1 turns the arrow red; anything less, even 0.999, turns it grey once the
    // delay has passed.
    mine.RefreshArrow(1.f, 0);
    Step();
    EXPECT_EQ(mine._arrow->color(), (Color{1, 0, 0}));
    mine.RefreshArrow(0.999f, 0.5f);
    // Dividing by the time scale turns game seconds into the time RunFor takes. The 0.5 delay
    // falls between the two runs: at 0.3 the old fill still stands, at 0.6 the new one has
    // replaced it.
    RunFor(0.3f / timing::Scale());
    EXPECT_EQ(mine._arrow->fill(), 1.f);
    RunFor(0.3f / timing::Scale());
    EXPECT_EQ(mine._arrow->fill(), 0.999f);
    EXPECT_EQ(mine._arrow->color(), (Color{0.85f, 0.85f, 0.85f}));

    mine.SetTianXinGem({1});
    // Seven values for a row of six: the last is dropped. 1 shows as ice, 2 as dark, and 3 as the
    // same grey as an empty slot. The call before it has already made the row, so this one must
    // reuse it.
    mine.SetTianXinGem({2, 2, 1, 3, 1, 1, 1});
    const auto rows = mine._battle_part->GetAllBelow<TianXinGem>();
    ASSERT_EQ(rows.size(), 1u) << "the row is made once";
    // Reads the colours afresh on each call, in the order the sprites are found below the row, so
    // a comparison checks both the number of slots and their order.
    const auto tints = [&] {
        std::vector<Color> seen;
        for (const Sprite* gem : rows.front()->object().GetAllBelow<Sprite>()) seen.push_back(gem->color());
        return seen;
    };
    const Color ice{0, 1, 1}, dark{1, 0, 1}, grey{0.5f, 0.5f, 0.5f};
    EXPECT_EQ(tints(), (std::vector{dark, dark, ice, grey, ice, ice}));
    // A shorter list leaves the other slots empty.
    for (const auto& [gems, seen] : {std::pair{std::vector{1, 2}, std::vector{ice, dark, grey, grey, grey, grey}},
                                     {std::vector<int>{}, std::vector(6, grey)},
                                     {std::vector{3, 1}, std::vector{grey, ice, grey, grey, grey, grey}}}) {
        // The row still holds the previous list here, so the greys show that slots beyond the new
        // list's end are reset and not left as they were.
        mine.SetTianXinGem(gems);
        EXPECT_EQ(tints(), seen) << gems.size();
    }
}

TEST_F(UnitHudTest, AnExperienceGainRunsTheBarUpThroughEachLevel) {
    SetTeam({0}, 3);
    Step();
    ASSERT_TRUE(hero().GetMapHud());
    UnitHudInfoControl& hud = *hero().GetMapHud();
    ASSERT_TRUE(hud._exp_progress && hud._lv);
    // Held by reference, so sounds played later in the test are counted too.
    std::vector<std::string>& sounds = Sounds();
    const auto shown = [&](const std::string& tip) {
        const auto labels = hud.object().GetAllBelow<Label>();
        return std::ranges::any_of(labels, [&](const Label* label) { return label->text() == tip; });
    };
    // With the scale at 1, the times given to RunFor below are also the seconds the bar runs.
    timing::SetScale(1);
    // From level 3 at 0.4 to level 5 at 0.2 the bar has 0.6 + 1 + 0.2 = 1.8 bars to run. At one
    // bar a second, level 4 comes at 0.6 s, level 5 at 1.6 s and the end at 1.8 s.
    hud.ChangeExp(250, 3, 0.4f, 5, 0.2f, 0);
    Step();
    EXPECT_TRUE(shown("[64DCDC]" + text::Get("ui_add_exp") + "250"));
    EXPECT_NEAR(hud._exp_progress->value(), 0.4f, 0.02f);
    RunFor(0.55f);
    EXPECT_NEAR(hud._exp_progress->value(), 0.95f, 0.05f) << "a full bar a second";
    RunFor(0.1f);
    EXPECT_EQ(hud._lv->text(), "4");
    EXPECT_TRUE(shown(text::Get("tip_level_to") + "4"));
    EXPECT_EQ(std::ranges::count(sounds, "HeroLvUp"), 1);
    RunFor(1.f);
    EXPECT_EQ(hud._lv->text(), "5");
    // By now 1.95 s have passed, more than the 1.8 needed, so the bar must have stopped at 0.2 and
    // not run on.
    RunFor(0.3f);
    EXPECT_NEAR(hud._exp_progress->value(), 0.2f, 0.011f);
    EXPECT_EQ(std::ranges::count(sounds, "HeroLvUp"), 2) << "no third level";
}

TEST_F(UnitHudTest, MoraleIconsAreRebuiltOnlyWhenTheirNumberChanges) {
    Begin({0}, 1);
    UnitHudInfoControl& hud = *enemy().GetBattleUnitHud();
    ASSERT_TRUE(hud._enemy_shiqi_p);
    const auto icons = [&] { return hud._enemy_shiqi_p->children(); };
    const Color teal = Color::Bytes(0, 200, 200), grey{0.25f, 0.25f, 0.25f};
    const auto colours = [&] {
        std::vector<Color> seen;
        for (Object* icon : icons()) seen.push_back(icon->Get<Sprite>()->color());
        return seen;
    };
    hud.SetEnemyShiQi(2, 4);
    ASSERT_EQ(icons().size(), 4u);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(icons()[n]->position, Vec3(30.f * n, 0, 0));
    EXPECT_EQ(colours(), (std::vector{teal, teal, grey, grey}));
    // The address of the first icon tells reuse from rebuilding: with the count still 4, the next
    // call may only recolour the icons.
    Object* first = icons().front();
    hud.SetEnemyShiQi(3, 4);
    EXPECT_EQ(icons().front(), first);
    EXPECT_EQ(colours(), (std::vector{teal, teal, teal, grey}));
    // The total falls from 4 to 2, so the icons are made anew. After a Step only the new pair may
    // be left among the children.
    hud.SetEnemyShiQi(1, 2);
    Step();
    EXPECT_EQ(colours(), (std::vector{teal, grey}));
}

TEST_F(UnitHudTest, TheLevelAndExperienceAndWhatAMapDisplayShows) {
    SetTeam({0}, 3);
    Step();
    ASSERT_TRUE(hero().GetMapHud());
    UnitHudInfoControl& hud = *hero().GetMapHud();
    ASSERT_TRUE(hud._exp_progress && hud._lv);
    data()._maxLevel = 10;
    hud.SetLv(10, 0.5f);
    EXPECT_EQ(hud._lv->text(), "10");
    EXPECT_EQ(hud._exp_progress->value(), 0) << "nothing more to gain at the top";
    // Progress above 1 is clamped to a full bar.
    hud.SetLv(9, 1.7f);
    EXPECT_EQ(hud._exp_progress->value(), 1);
    hud.SetLv(9, 0.25f);
    EXPECT_EQ(hud._exp_progress->value(), 0.25f);

    // A gain within the level, and one that the level cannot take: no level is gained.
    std::vector<std::string>& sounds = Sounds();
    hud.ChangeExp(10, 4, 0.3f, 4, 0.3f, 0);
    // The new level, 4, is below the old one, 5, so there is no level to run through. The label
    // keeps the 9 from SetLv, which shows that it is rewritten only when a level is gained.
    hud.ChangeExp(10, 5, 0.3f, 4, 0.9f, 0);
    RunFor(1);
    EXPECT_EQ(std::ranges::count(sounds, "HeroLvUp"), 0);
    EXPECT_EQ(hud._lv->text(), "9");

    // However many digits the level has, they stand clear of the gauges' left edge, in the display's own units.
    Label& level = *hud._lv;
    Object& gauges = *hud._hp_progress->object().parent();
    for (const int lv : {1, 7, 10, 99}) {
        hud.SetLv(lv, 0);
        Step();
        // The right edge of the printed digits, not of the label's box, so the gap is measured
        // from what is seen. The gauges' left edge is their centre less half their width.
        const float digits_end = level.object().position.x + level.PrintedBox().max.x;
        const float gauges_start = gauges.position.x - Widget::Of(gauges).size().x / 2;
        EXPECT_GE(gauges_start - digits_end, 12) << "level " << lv << ": " << gauges_start - digits_end;
        EXPECT_LT(gauges_start - digits_end, 28) << "level " << lv << " stays beside its gauges";
    }

    hud.Setup(hero().GetMapHero()->object(), "Guan", 7, true, 0.4f);
    EXPECT_EQ(hud._name->text(), "Guan");
    EXPECT_EQ(hud._lv->text(), "7");
    EXPECT_FLOAT_EQ(hud._exp_progress->value(), 0.4f);
}

TEST_F(UnitHudTest, ABattleDisplayShowsItsPartsAndABossStandsLarger) {
    Begin({0}, 1);
    UnitHudInfoControl& hud = *hero().GetBattleUnitHud();
    ASSERT_TRUE(hud._battle_part && hud._anger_progress);
    hero().AddState(eStateType::JiLi, 1, 2, 0);
    Step();
    hud.Setup(hero().GetBattleAction()->object(), "Guan", 7, false, 0.4f);
    Step();
    EXPECT_TRUE(hud._battle_part->active());
    EXPECT_TRUE(hud._anger_progress->object().active());
    EXPECT_FALSE(hero().HaveState(eStateType::JiLi)) << "the states go with a new set-up";

    UnitHudInfoControl& boss = *enemy().GetBattleUnitHud();
    ASSERT_TRUE(boss._sub_all && boss._boss_sign);
    // The enlargement is in x and y only; z stays at 1.
    boss.SetBoss();
    EXPECT_EQ(boss._sub_all->scale, (Vec3{1.3f, 1.3f, 1}));
    EXPECT_TRUE(boss._boss_sign->active());
}

// The map display is told the experience given and where the bar stood and ends, each level's share of its own
// requirement; the battle display its new level. A hero at the cap is told nothing.
TEST_F(UnitHudTest, ExperienceGivenReachesBothDisplaysButNoneAtTheCap) {
    Begin({0}, 1);
    ASSERT_TRUE(hero().GetMapHud() && hero().GetBattleUnitHud());
    data()._maxLevel = 10;
    std::vector<CharControl::ExpGain> told;
    hero().exp_gained.Connect([&](const CharControl::ExpGain& gain) { told.push_back(gain); });
    CharState& state = hero()._charState;
    state._level = 1;
    // Level 1 needs 360, so 300 + 100 fills it and carries 40 into level 2, which needs 474. The
    // bar therefore goes from 300/360 to 40/474.
    state._exp = 300;
    EXPECT_TRUE(hero().AddExp(100, false, 0.5f));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(std::tuple(told[0].exp, told[0].old_level, told[0].level, told[0].show_delay),
              std::tuple(100, 1, 2, 0.5f));
    EXPECT_FLOAT_EQ(told[0].old_progress, 300.f / 360);
    EXPECT_FLOAT_EQ(told[0].progress, 40.f / 474);
    EXPECT_EQ(hero().GetBattleUnitHud()->_lv->text(), "2");
    // Counts labels ending in the amount given, whatever text stands before it.
    const auto map_tips = [&] {
        const auto labels = hero().GetMapHud()->object().GetAllBelow<Label>(true);
        return std::ranges::count_if(labels, [](const Label* label) { return label->text().ends_with("100"); });
    };
    EXPECT_EQ(map_tips(), 0) << "not before its delay";
    RunFor(0.6f / timing::Scale());
    EXPECT_EQ(map_tips(), 1);

    // The level is written straight into the state, which does not refresh the label. Its "2"
    // below thus shows that the refused gain never reached the battle display.
    state._level = 10;
    state._exp = 0;
    // Noted beforehand, because a refused gain must leave this counter as it was, as well as the
    // experience.
    const int saves = state._save_v;
    EXPECT_FALSE(hero().AddExp(1000, true, 0));
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(hero().GetBattleUnitHud()->_lv->text(), "2");
    EXPECT_EQ(std::pair(state._exp, state._save_v), std::pair(0, saves));
}

// A template with every part: the map shows the experience bar, a battle the battle part and the anger bar.
TEST_F(UnitHudTest, SetupShowsTheMapPartsOnTheMapAndTheBattlePartsInBattle) {
    Begin({0}, 1);
    UnitHudInfoControl& hud = *hero().GetBattleUnitHud();
    ASSERT_TRUE(hud._battle_part && hud._anger_progress && hero().GetMapHud());
    // The battle display is given a map part of its own and borrows the map display's experience
    // bar, so that one Setup has both kinds of part to switch.
    hud._map_part = &hud.object().AddChild();
    hud._exp_progress = hero().GetMapHud()->_exp_progress;
    data()._maxLevel = 10;
    Object& anchor = scene::Root().AddChild();
    // The same display is set up twice, so the second pass must also undo what the first one
    // showed and hid. The experience bar takes its value in both passes, even when hidden.
    for (const bool on_map : {true, false}) {
        hud.Setup(anchor, "Guan", 4, on_map, 0.25f);
        EXPECT_EQ(hud._follow->target, &anchor);
        EXPECT_EQ(hud._name->text(), "Guan");
        EXPECT_EQ(hud._lv->text(), "4");
        EXPECT_FLOAT_EQ(hud._exp_progress->value(), 0.25f);
        EXPECT_EQ(hud._exp_progress->object().active(), on_map);
        EXPECT_EQ(hud._battle_part->active(), !on_map);
        EXPECT_EQ(hud._anger_progress->object().active(), !on_map);
    }
}

// A name plate has no bars: set up, made a boss or given numbers, it shows only its name.
TEST_F(UnitHudTest, ADisplayWithoutBarsSkipsTheirParts) {
    Begin({0}, 1);
    UnitHudInfoControl& plate =
        *Utils::QuickInstantiate(GlobalThings::Instance()->_map_npc_hud_obj, scene::Root()).Get<UnitHudInfoControl>();
    ASSERT_FALSE(plate._hp_progress || plate._boss_sign);
    // The plate gets a level label holding "1", so that a Setup with level 9 would be noticed if
    // it wrote the level despite the missing HP bar.
    plate._lv = &plate.object().AddChild().Add<Label>();
    plate._lv->SetText("1");
    Object& trader = scene::Root().AddChild();
    plate.Setup(trader, "Trader", 9, true, 0.5f);
    plate.SetBoss();
    plate.SetHPMPProgress(5, 10, 1, 2, 100);
    EXPECT_EQ(plate._follow->target, &trader);
    EXPECT_EQ(plate._name->text(), "Trader");
    EXPECT_EQ(plate._lv->text(), "1") << "no level without an HP bar";
}

TEST_F(UnitHudTest, TheNumbersShowHPAndMPAndAngerAboveTheTopIsNotFull) {
    Begin({0}, 1);
    UnitHudInfoControl& hud = *hero().GetBattleUnitHud();
    ASSERT_TRUE(hud._anger_progress && hud._anger_full);
    hud._hp_detail = &hud.object().AddChild().Add<Label>();
    hud._mp_detail = &hud.object().AddChild().Add<Label>();
    hud.SetHPMPProgress(250, 1000, 30, 120, 99);
    EXPECT_FLOAT_EQ(hud._hp_progress->value(), 0.25f);
    EXPECT_EQ(hud._hp_detail->text(), "250");
    EXPECT_EQ(hud._mp_detail->text(), "30");
    // Switched on by hand, so the next call has to turn it off. Anger of 150 fills the bar,
    // clamped to 1, but the mark belongs to exactly 100.
    hud._anger_full->SetActive(true);
    hud.SetHPMPProgress(10, 10, 0, 10, 150);
    EXPECT_FALSE(hud._anger_full->active());
    EXPECT_EQ(hud._anger_progress->value(), 1);
}
