/*
 * Runs whole fights through the battle director and checks who takes a turn, which skill is cast,
 * what the opening strike and opening effects do, and what a win, a defeat or a retreat leaves
 * behind. Most tests set up a running fight with Begin, or go through the preparation with
 * StartBattle, then write gauges, skills or HP straight into the units and let frames pass with
 * Step, RunFor or RunUntil. The director, the map, the stored settings and the global skills are
 * shared, so tests with several rows usually call Restart between them and put back what they
 * switched. Random outcomes are pinned by arming a chain of draws just before the code that
 * consumes it.
 */
#include <map>
#include <optional>
#include <set>

#include "battle_test.h"
#include "combat/auto_battle_control.h"
#include "combat/display/battle_mo_hun.h"
#include "combat/display/damage_show.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/skills/global_cast_skill.h"
#include "core/components/pins.h"
#include "core/global_things.h"
#include "core/offline_manager.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/equipment/equipment.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/suit.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/mo_hun.h"
#include "platform/render/camera.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"
#include "platform/ui/widgets/sprite.h"
#include "shop/yue_ka_manager.h"
#include "story/map_buff_manager.h"
#include "support/draws.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"

using DirectorTest = BattleTest;

// A turn costs 100, so the acting hero keeps 130 - 100 = 30; the exact 30 also shows that the step
// itself added nothing here. The first hero is earlier in the list, but at 99.9 he is not ready,
// so his place does not help him. The second hero and the enemy tie at 130, and the hero is taken.
TEST_F(DirectorTest, TheFullestGaugeActsAndHeroesWinTies) {
    Begin({0, 1}, 1);
    gauge(hero(0)) = 99.9f;
    gauge(hero(1)) = gauge(enemy()) = 130;
    Step();
    EXPECT_EQ(battle()._cur_action_hero, &hero(1));
    EXPECT_EQ(gauge(hero(1)), 30);
}

// Each step first fills every gauge, then hands the turn to the fullest that is ready and free to act.
TEST_F(DirectorTest, TheStepFillsTheGaugesBeforeTheFullestReadyOneActs) {
    using enum eStateType;
    // One battle serves all rows, so each row must leave the director idle, with no cast running
    // and no choice open, before the next one writes its gauges.
    Begin({0, 1}, 1);
    timing::SetScale(1);  // a frame is one step of the loop
    // A speed of 1 fills 100 in a second, so 12.5 fills 1250 a second. The 25 a step that the rows
    // count on follows from a frame of 0.02 s at scale 1; another scale or frame length would
    // shift every expected gauge.
    for (CharControl* unit : battle().AllUnits()) unit->_charAttribute.Attack_Speed_Add = 12.5f;  // 25 a step
    struct Case {
        std::array<float, 3> before;     // the first hero, the second, the enemy
        std::optional<eStateType> held;  // by the first hero
        bool fallen;                     // the first hero, still listed
        int actor;                       // -1 for nobody
        std::array<float, 3> after;
    };
    // Each row is the gauge before, plus 25 for a unit free to fill, less 100 for the one that
    // acts. In the second row 105, 105 and 105.5 grow to 130, 130 and 130.5, so the enemy leads by
    // half a point and drops to 30.5. The fourth shows that exactly 100 is enough: 75 + 25 = 100,
    // and 0 is left.
    const Case cases[] = {
        {{105, 105, 0}, {}, false, 0, {30, 130, 25}},           // equal gauges: the earlier hero
        {{105, 105, 105.5f}, {}, false, 2, {130, 130, 30.5f}},  // a strictly fuller enemy
        {{74.875f, 0, 0}, {}, false, -1, {99.875f, 25, 25}},    // just short, with nobody else ready
        {{75, 0, 0}, {}, false, 0, {0, 25, 25}},                // ready by this very step's growth
        {{150, 0, 90}, YunXuan, false, 2, {150, 25, 15}},       // the stunned,
        {{150, 0, 90}, DongJie, false, 2, {150, 25, 15}},       // the frozen
        {{150, 0, 90}, MeiHuo, false, 2, {150, 25, 15}},        // and the charmed neither fill nor act
        {{150, 10, 0}, {}, true, -1, {150, 35, 25}},            // nor do the fallen
    };
    const std::array<CharControl*, 3> units{&hero(0), &hero(1), &enemy()};
    for (const auto& [before, held, fallen, actor, after] : cases) {
        const std::string row = fmt::format("{} {} {}", before[0], held ? EnumName(*held) : "", fallen);
        // A state from the row before would keep the hero from filling, so it goes before this
        // row's own state is added.
        hero().RemoveAllState();
        if (held) hero().AddState(*held, 0, 9, 0);
        // This extra step must come before the gauges are written, because it fills them as well.
        if (held) Step();  // a state lands on the display
        for (int i = 0; i < 3; ++i) gauge(*units[i]) = before[i];
        // HP is written directly rather than taken by a blow, so the hero counts as dead while the
        // director still has him in its list. The HP comes back right after the step, before the
        // waiting below can notice a dead hero.
        if (fallen) hero()._charState._hp = 0;
        Step();
        hero()._charState._hp = 10'000;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(gauge(*units[i]), after[i], 1e-3f) << row << ", unit " << i;
        EXPECT_EQ(battle()._cur_action_hero, actor < 0 ? nullptr : units[actor]) << row;
        EXPECT_EQ(battle()._waiting_action, actor == 0) << row;
        // A hero's turn opens the panel and waits, while an enemy goes straight to its cast. That
        // is why the panel and the waiting flag are expected for actor 0 and for no other actor in
        // the table.
        EXPECT_EQ(battle()._hero_action_dlg->active(), actor == 0) << row << ": an enemy chooses by itself";
        if (actor == 0) battle().OnChooseHeroSkill(0, true);
        // With nobody acting this holds at once; otherwise it lets the cast run out, so that the
        // next row does not start in the middle of it.
        ASSERT_TRUE(RunUntil([] { return !battle()._casting_action && !battle()._waiting_action; }, 10)) << row;
        // Rows with a held state go on to show that the state, and nothing else, kept the hero
        // back.
        if (!held) continue;
        // Free again, the first hero fills on the next step and takes the turn at once.
        hero().RemoveAllState();
        // At zero the others reach just 25 on the next step, so only the freed hero can be ready:
        // 150 + 25 - 100 = 75.
        gauge(*units[1]) = gauge(*units[2]) = 0;
        gauge(hero()) = 150;
        Step();
        EXPECT_EQ(battle()._cur_action_hero, &hero()) << row;
        EXPECT_NEAR(gauge(hero()), 75, 1e-3f) << row;
        battle().OnChooseHeroSkill(0, true);
        ASSERT_TRUE(RunUntil([] { return !battle()._casting_action; }, 10)) << row;
    }
}

// Over 200 a gauge still holds a turn after paying for one, and takes it on the step after the cast.
TEST_F(DirectorTest, AGaugeOverTwoHundredActsTwiceInARow) {
    // The sums are 205 + 25 - 100 = 130 on the first step and 130 + 25 - 100 = 55 on the second.
    // The enemy gets 25 from each of the two steps and nothing from the frames of the cast between
    // them, which is why it stands at 25 and then at 50.
    Begin({0}, 1);
    timing::SetScale(1);
    for (CharControl* unit : battle().AllUnits()) unit->_charAttribute.Attack_Speed_Add = 12.5f;
    gauge(hero()) = 205;
    Step();
    ASSERT_EQ(battle()._cur_action_hero, &hero());
    EXPECT_NEAR(gauge(hero()), 130, 1e-3f);
    battle().OnChooseHeroSkill(0, true);
    ASSERT_TRUE(RunUntil([] { return !battle()._casting_action; }, 10));
    EXPECT_NEAR(gauge(enemy()), 25, 1e-3f) << "nothing filled during the cast";
    Step();
    EXPECT_EQ(battle()._cur_action_hero, &hero());
    EXPECT_NEAR(gauge(hero()), 55, 1e-3f);
    EXPECT_NEAR(gauge(enemy()), 50, 1e-3f);
}

// While the player thinks, the loop still looks every three seconds of real time whether a side has fallen.
TEST_F(DirectorTest, AnOpenChoiceLooksForTheEndEveryThreeRealSeconds) {
    // The enemy's 50 is there to show that the fight stands still: it must be unchanged after
    // nearly three seconds of waiting.
    Begin({0}, 1);
    gauge(hero()) = 100;
    gauge(enemy()) = 50;
    Step();
    ASSERT_TRUE(battle()._waiting_action);
    // Emptying the list by hand goes round the usual path of a death, so no blow tells the
    // director that the side is gone. Only its own periodic look can find out.
    battle()._enemy_list.clear();
    // 2.8 s stays short of the three seconds and 2.8 + 0.3 = 3.1 s goes past them, so the pair of
    // runs brackets the moment of the look.
    RunFor(2.8f);
    EXPECT_EQ(battle()._state, eBattleState::InBattle);
    EXPECT_EQ(gauge(enemy()), 50);
    RunFor(0.3f);
    EXPECT_EQ(battle()._state, eBattleState::End) << "a win";
}

// The chain 1, 2, 9, 0 meets both kinds of entry that must be passed over: slot 1 costs more mana
// than the hero has, and slot 9 does not exist. From the start it gives 2, then skips 9 and gives
// 0, then wraps, skips 1 and gives 2 again.
TEST_F(DirectorTest, AChainSkipsWhatCannotBeCast) {
    Begin({0}, 2);
    hero()._skills = {Skill(1), Skill(1), Skill(1), Skill(1)};
    hero()._skills[1]->_type = eSkillMainType::Mana;
    hero()._skills[1]->_mana_cost = 500;
    // The arguments are the normal chain, then the switch and chain for a single foe, then the
    // switch and chain for a boss. With two enemies standing the single chain {2} is not used yet.
    hero().SetActionPriority({1, 2, 9, 0}, true, {2}, false, {});
    for (const int slot : {2, 0, 2}) EXPECT_EQ(hero().GetNextActionIndex(AutoBattleControl::kNoAnger), slot);
    // With full anger the full power mode takes slot 3, although no chain names it.
    hero()._charState._anger = kMaxAnger;
    EXPECT_EQ(hero().GetNextActionIndex(AutoBattleControl::kFullPower), 3);
    // One foe is left, so the single chain takes over. Its one entry comes round again on each
    // call, hence slot 2 both times.
    enemy(1).TakeDamage({.damage = 20'000});
    for (int turn = 0; turn < 2; ++turn) EXPECT_EQ(hero().GetNextActionIndex(AutoBattleControl::kNoAnger), 2);
}

// An enemy takes the skill at its cursor without asking first whether it can be cast, so the
// refusal comes only when the cast is tried. The turn must still be paid for and closed: with the
// gauge left at 100 the enemy would be picked again at once, and with a flag left set the loop
// would stand still.
TEST_F(DirectorTest, AnAutomaticChoiceThatIsRefusedPassesTheTurn) {
    Begin({0}, 1);
    enemy()._skills[0]->_type = eSkillMainType::Anger;
    gauge(enemy()) = 100;
    Step();
    EXPECT_FALSE(battle()._casting_action || battle()._waiting_action);
    EXPECT_EQ(gauge(enemy()), 0);
}

TEST_F(DirectorTest, ALateHitEndsTheBattleAfterARefusedChoice) {
    Begin({0}, 1);
    gauge(hero()) = 100;
    Step();
    // The enemy falls while the hero's panel is open, so the choice that follows has nobody to aim
    // at. The director must show the tip and still notice that the fight is over, since no cast
    // follows that could bring it to look.
    enemy().TakeDamage({.damage = 20'000});
    battle().OnChooseHeroSkill(0, true);
    EXPECT_EQ(last_tip(), text::Get("tip_no_target"));
    EXPECT_TRUE(Ends());
}

// Between the last kill and the return to the map the state is End, and in that time neither
// Retreat nor Lose may turn the win round. The signs of a kept win are one reward, a dead group,
// and no ban on fighting, which a retreat would bring.
TEST_F(DirectorTest, ARetreatCannotForfeitAWin) {
    Begin({0}, 1);
    int rewards = 0;
    battle()._reward_earned.Connect(*this, [&](EnemyGroupDefine&, float, bool) { ++rewards; });
    enemy().TakeDamage({.damage = 20'000});
    // The blow has landed, but no frame has run since, so the director has not seen the end and
    // the button can still be used.
    EXPECT_TRUE(battle()._escape_state->available());
    ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::End; }));
    // Nor does Retreat look as if it could still act, while the won fight winds down under it.
    EXPECT_FALSE(battle()._escape_state->available());
    battle().Retreat();
    battle().Lose(false);
    ASSERT_TRUE(Ends());
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(_group->_is_dead);
    EXPECT_FALSE(MapControl::Instance()->IsForbidBattle());
    // The button's state outlives the fight, so a new battle has to make it available again.
    Begin({0}, 1);
    EXPECT_TRUE(battle()._escape_state->available()) << "the next fight offers it again";
}

// Three things are under way when the retreat comes: a blow with a duration, a state on the hero
// and an enemy's turn. None of them may reach a hero who is back on the map.
TEST_F(DirectorTest, NothingOfABattleOutlivesARetreat) {
    Begin({0, 1}, 1);
    hero(1).TakeDamage({.damage = 20'000});
    hero().TakeDamage({.damage = 20'000, .duration = 2});
    hero().AddState(eStateType::RanShao, 5, 3, 2);
    gauge(enemy()) = 100;
    Step();
    battle().Retreat();
    // Five seconds outlast the two of the pending blow, so if it were still counted it would show
    // in the HP lost.
    RunFor(5);
    EXPECT_EQ(Lost(hero()), 0);
    EXPECT_EQ(hero().GetStateCount(false), 0);
    // The game is loaded again, so the 1 HP of the fallen hero is what was saved and not merely
    // what was left in memory.
    Restart();
    EXPECT_EQ(hero(1).GetHP(), 1);
}

// The first death comes from a state and not from a hit, and every unit, the hero included,
// carries the same rune at 100. Deaths thus come out of the handling of other deaths, and the
// director must still reach one clean end: a win, a dead group and the time scale back at 1.
TEST_F(DirectorTest, ChainedBlastsEndInAWinAtTheMapsSpeed) {
    Begin({0}, 3);
    GiveRune(hero(), eSkillRuneType::ZiBao, 100);
    for (CharControl* unit : _enemies) GiveRune(*unit, eSkillRuneType::ZiBao, 100);
    enemy(2).AddState(eStateType::LiuXue, 20'000, 3, 0);
    ASSERT_TRUE(Ends());
    EXPECT_TRUE(_group->_is_dead);
    EXPECT_EQ(timing::Scale(), 1);
}

// The enemy has 1 HP and strikes a hero whose thorns give back far more, so it dies by its own
// attack.
TEST_F(DirectorTest, ACasterDestroyedInMidCastEndsItsTurn) {
    Begin({0}, 2);
    hero()._charAttribute._thorns = 1000;
    enemy().SetHp(1);
    // The animation is set to last 20 s while the wait below allows 4. The cast can therefore end
    // in time only because the caster is gone, not because its animation ran out.
    enemy()._anim_over_durations = {20};
    gauge(enemy()) = 100;
    Step();
    EXPECT_TRUE(RunUntil([] { return !battle()._casting_action; }, 4));
}

// A fight without enemies is won as soon as the director looks, and the next one starts right
// behind it. What the first battle still clears away must not take the second one's enemies with
// it.
TEST_F(DirectorTest, TheNextBattleKeepsItsEnemiesAndNeedsNoLeader) {
    Begin({0}, 0);
    ASSERT_TRUE(Ends());
    EXPECT_EQ(timing::Scale(), 1);
    // No hero has this index, so the director must find somebody to lead without relying on the
    // stored leader.
    data().SetTeamLeaderHeroIndex(99);
    // The hero goes in with no HP and must be on his feet in the fight, or the battle would be
    // lost as it begins.
    hero()._charState._hp = 0;
    StartBattle(MakeGroup({"skeletons/footman"}), 1);
    RunFor(1.5f);
    ASSERT_EQ(battle().GetEnemyCount(), 1);
    EXPECT_TRUE(battle()._enemy_list[0]);
    EXPECT_FALSE(hero().IsDead());
}

// The card is stored with a time early in the day and is still good 22 hours later, so the day
// counts and not the hour. The argument true asks for the time held by OfflineManager and is
// refused until one has been set.
TEST_F(DirectorTest, TheMonthlyCardHoldsThroughItsLastDay) {
    data().SetYueKa(DateTime{2024, 3, 5, 1}.ToSeconds());
    device_clock::Replace({2024, 3, 5, 23});
    EXPECT_TRUE(YueKaManager::YueKaValid(false));
    EXPECT_FALSE(YueKaManager::YueKaValid(true));
    OfflineManager::Instance()->SetCurTime("2024-03-05 23:59:58");
    EXPECT_TRUE(YueKaManager::YueKaValid(true));
    // Two seconds before midnight plus five is the next day. The device clock was put at 23:00, so
    // the refusal shows that the time set on OfflineManager runs on and is now used even when the
    // argument is false.
    RunFor(5);
    EXPECT_FALSE(YueKaManager::YueKaValid(false));
}

// The skill of a kind of soul is one shared object, and casting writes the soul's strength into
// it. The values are read after the battle is over, so they are what later casts of the same kind
// will find.
TEST_F(DirectorTest, ASoulLeavesItsStrengthInTheSkillThatEverySoulOfItsKindCasts) {
    SetTeam({0}, 10);
    const auto soul = MoHun::GenerateMoHunBuType(eMoHunType::ShaChong);
    // One soul with a second kind covers both places where a strength may go: the duration of a
    // state for one kind and the value of the action for the other.
    soul->_type_subs = {eMoHunType::KuLouNuBing};
    const float strength = soul->GetTypeValue(eMoHunType::ShaChong),
                arrow = soul->GetTypeValue(eMoHunType::KuLouNuBing);
    ASSERT_GT(strength, 0);
    ASSERT_GT(arrow, 0);
    hero()._charState.SetMoHun(soul);
    StartBattle(MakeGroup({"skeletons/footman"}), 10);
    // InBattle alone is too early: the souls cast in the opening, and the casting flag stays set
    // until that is over.
    ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle && !battle()._casting_action; }));
    battle()._enemy_list.front()->TakeDamage({.damage = 1'000'000});
    ASSERT_TRUE(Ends());
    // The blinding soul's strength is how long the blindness lasts.
    EXPECT_EQ(GlobalCastSkill::GetMoHunSkill(eMoHunType::ShaChong)->_actions.front()._state_duration, strength);
    // Any other kind's strength is the value of what it does.
    EXPECT_EQ(GlobalCastSkill::GetMoHunSkill(eMoHunType::KuLouNuBing)->_actions.front()._value, arrow);
}

// The gate refuses for a slot that does not exist, for mana, for anger and for want of a target,
// each with its own tip. The first loop tries the values on both sides of each limit: 29 and 30
// mana for a cost of 30, and 99 and 100 anger.
TEST_F(DirectorTest, TheCastGateSaysWhyASkillCannotBeCast) {
    Begin({0}, 1);
    hero()._skills = {Skill(1), Skill(1), Skill(1)};
    hero()._skills[1]->_type = eSkillMainType::Mana;
    hero()._skills[1]->_mana_cost = 30;
    hero()._skills[2]->_type = eSkillMainType::Anger;
    // slot, MP, anger, whether it may be cast, and the tip shown when asked for one.
    const std::tuple<int, int, int, bool, std::string> cases[] = {
        {3, 100, 0, false, "Error: No Skill!"},      {-1, 100, 0, false, "Error: No Skill!"},
        {1, 29, 0, false, text::Get("tip_no_mp")},   {1, 30, 0, true, ""},
        {2, 100, 99, false, text::Get("tip_no_ep")}, {2, 100, 100, true, ""},
    };
    for (const auto& [slot, mp, anger, allowed, tip] : cases) {
        hero().SetMp(mp);
        hero()._charState._anger = anger;
        // Asked silently or with a tip, the gate must give the same answer; only the message may
        // differ. The tips are cleared each time so that an old one cannot pass for a new one.
        for (const bool show_tip : {false, true}) {
            _tips.clear();
            EXPECT_EQ(hero().CanCastSkill(slot, show_tip), allowed) << slot << " " << mp << " " << anger;
            // A missing skill is always said, and as it stands; the other refusals only when asked.
            const bool said = !tip.empty() && (show_tip || (slot != 1 && slot != 2));
            EXPECT_EQ(last_tip(), said ? tip : "") << slot << " " << mp << " " << anger << " " << show_tip;
        }
    }

    // With nobody to aim at, an anger skill and a skill without actions may still be cast; a paid skill may not.
    hero().SetMp(50);
    // Full anger and 50 mana against a cost of 10 rule out the other refusals, so the only thing
    // left to refuse for is the target.
    hero()._charState._anger = kMaxAnger;
    // the kind, whether it has an action, and whether it may be cast
    const std::tuple<eSkillMainType, bool, bool> aimless[] = {{eSkillMainType::Anger, true, true},
                                                              {eSkillMainType::Basic, false, true},
                                                              {eSkillMainType::Basic, true, false},
                                                              {eSkillMainType::Mana, true, false}};
    for (const auto& [kind, acts, allowed] : aimless) {
        auto skill = Skill(1, eSkillTarget::TeammateExceptSelf);  // he stands alone
        skill->_type = kind;
        skill->_mana_cost = 10;
        if (!acts) skill->_actions.clear();
        hero()._skills = {skill};
        for (const bool show_tip : {false, true}) {
            _tips.clear();
            EXPECT_EQ(hero().CanCastSkill(0, show_tip), allowed) << EnumName(kind) << " " << acts;
            EXPECT_EQ(last_tip(), !allowed && show_tip ? text::Get("tip_no_target") : "") << EnumName(kind);
        }
    }
}

// Slot 1 costs 500 mana and is refused, yet the hero stays the one to act. Switching on automatic
// battle afterwards must not choose for him, unlike the case of a choice that nobody has tried
// yet, where the switch does choose at once.
TEST_F(DirectorTest, SwitchingToAutomaticBattleLeavesARefusedChoiceToThePlayer) {
    Begin({0}, 1);
    hero()._skills = {Skill(100), Skill(100)};
    hero()._skills[1]->_type = eSkillMainType::Mana;
    hero()._skills[1]->_mana_cost = 500;
    gauge(hero()) = 100;
    Step();
    battle().OnChooseHeroSkill(1, true);
    battle()._auto_battle->OnClickSwithAutoBattle();
    RunFor(2);
    EXPECT_EQ(Lost(enemy()), 0);
    EXPECT_EQ(battle()._cur_action_hero, &hero());
    // The 100 lost comes from this choice alone, as nothing had been lost after two seconds of
    // automatic battle.
    battle().OnChooseHeroSkill(0, true);
    RunFor(2);
    EXPECT_EQ(Lost(enemy()), 100) << "the player's own choice still counts";
    // The switch is a stored setting, so it is turned back rather than left on for whatever runs
    // next.
    battle()._auto_battle->OnClickSwithAutoBattle();
}

// The waiting flag is set by hand while no unit is due to act. The press must clear it and start
// no cast, for there is no caster to take the skill from.
TEST_F(DirectorTest, APressWithNobodyToActOnlyClosesTheChoice) {
    Begin({0}, 1);
    battle()._waiting_action = true;
    battle().OnChooseHeroSkill(0, true);
    EXPECT_FALSE(battle()._waiting_action);
    EXPECT_FALSE(battle()._casting_action);
}

// The strike is first held to 50 and then weighted by the kind of group: 50 × 0.75 = 37.5 leaves
// 625 of 1000 against Rare and Gold, and 50 × 0.5 = 25 leaves 750 against a Boss. A blocking group
// loses nothing.
TEST_F(DirectorTest, TheOpeningStrikeCutsUpToHalfAndLessFromStrongerGroups) {
    using enum eEnemyGroupType;
    // With the last flag off the rune counts with its value as written. The table further down has
    // a row that leaves the flag alone at level 0, and there the value counts for half.
    constexpr SkillRuneUnit kToTheBack{
        ._type = eSkillRuneType::Leader_AddMapAttackDamageToBack, ._value = 50, ._grow_value_or_percent = false};
    // A strike of more than 50 % takes 50, weighted by the group; the rune cuts only the back row when there is one.
    const std::tuple<eEnemyGroupType, size_t, bool, bool, std::vector<int>> cases[] = {
        {Normal, 3, false, false, {500, 500, 500}},        {Blue, 3, false, false, {500, 500, 500}},
        {Rare, 3, false, false, {625, 625, 625}},          {Gold, 3, false, false, {625, 625, 625}},
        {Boss, 3, false, false, {750, 750, 750}},          {Normal, 3, true, false, {1000, 1000, 1000}},
        {Normal, 4, false, true, {1000, 1000, 1000, 500}}, {Normal, 3, false, true, {500, 500, 500}},
    };
    // With four enemies there is a back row and the rune spares the first three. With three there
    // is none, so the same rune cuts them all.
    for (const auto& [type, size, blocks, to_the_back, left] : cases) {
        SetTeam({0}, 10);
        hero()._charAttribute.Add_map_attack_damage = 100;
        if (to_the_back) hero()._passive_runes.push_back(kToTheBack);
        EnemyGroupRecord group = MakeGroup(std::vector<std::string>(size, "skeletons/footman"), type);
        group._map_attack_block = blocks;
        StartBattle(std::move(group), 10);
        ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
        // HP is compared in whole thousandths of life, rounded down, so the rows do not depend on
        // how much life a footman has at this level.
        std::vector<int> per_mille;
        for (CharControl* unit : battle()._enemy_list)
            per_mille.push_back(static_cast<int>(unit->GetHP() * 1000 / unit->_charAttribute.Life()));
        EXPECT_EQ(per_mille, left) << EnumName(type) << " of " << size << (blocks ? ", blocking" : "")
                                   << (to_the_back ? ", to the back" : "");
        Restart();
    }
}

namespace {

// A damage draw, from 3 to 5, a shade below `value` (or above 3): a bucket of an eightieth of the range, so that a
// strike's chain of draws stays likely enough to be found.
draws::Draw DamageDraw(double value) {
    // For 4 this gives (4 - 3) / 2 × 80 = 40, so bucket 39, which covers draws from 3.975 up to 4.
    // For 3 it gives 0, and the max keeps the bucket from becoming -1, so the draw lies just above
    // 3 there.
    const int bucket = static_cast<int>(std::lround((value - 3) / 2 * 80));
    return draws::Int(std::max(bucket - 1, 0), 0, 80);
}

// A percentage draw. In the rows below a chance succeeds when it is greater than the draw: a rate
// of 30 wins against 29 and loses against 30.
draws::Draw Roll(int value) {
    return draws::Int(value, 0, 100);
}

// The flag is off, so the rune's value counts in full whatever its level.
SkillRuneUnit LeaderRune(eSkillRuneType type, float value) {
    return {._type = type, ._value = value, ._grow_value_or_percent = false};
}

}  // namespace

// Each strike shows its share, critical or plain, and the group's bar the HP left of the total; the cut is at most
// half.
TEST_F(DirectorTest, EachStrikeShowsItsShareAndTheBarWhatIsLeftOfTheTotal) {
    using enum eEnemyGroupType;
    using enum eSkillRuneType;
    // These two texts stand in for the percentage when a strike is blocked or wins the fight
    // outright, and the shown words are compared with them as they are.
    const std::string block = text::Get("ui_block"), defeat = text::Get("ui_direct_defeat");
    // A share is the damage plus the draw, times 1.5 when critical, held to 50 and then weighted
    // by the group. The first row gives (20 + 4) × 1.5 = 36, so the word is 36% and the bar 64. It
    // is critical because the rate is 10 more than the hero's 5, and 15 is above the draw of 14;
    // the second row draws 15 and stays plain at 24%.
    const struct {
        const char* what;
        eEnemyGroupType type;
        bool blocks;
        // The two strike rune asks its draw before any strike. With 60 at level 0 it counts for
        // 30, which is not above a draw of 30, so that row has a single strike.
        std::optional<SkillRuneUnit> rune;
        float damage, crit;
        // The order is part of the test: first the draw for a second strike if the rune is there,
        // then for each strike its damage, the chance of outright defeat if it applies, and the
        // critical draw. An outright defeat ends the chain, and against other than Normal groups
        // that chance is not drawn at all, which is why those rows go straight to the critical
        // draw.
        std::vector<draws::Draw> draws;
        // A blocked strike is shown as plain even when its critical draw of 0 would have won,
        // while an outright defeat has the larger, critical look.
        std::vector<std::pair<std::string, bool>> words;  // and whether critical
        // One entry for each change of the bar, in whole per cent. The bar follows the strikes as
        // shown, so two of 40% take it to 60 and then to 20, although the cut to HP stops at 50.
        std::vector<int> bars;
        // The percentage really taken from each enemy's life, after the limit on the sum of all
        // strikes.
        float cut;
        bool direct_win;
    } cases[] = {
        {"critical above the draw", Normal, false, {}, 20, 5, {DamageDraw(4), Roll(14)}, {{"36%", true}}, {64}, 36},
        {"plain at the draw", Normal, false, {}, 20, 5, {DamageDraw(4), Roll(15)}, {{"24%", false}}, {76}, 24},
        {"second strike above the draw",
         Normal,
         false,
         LeaderRune(Leader_AddMapDamageCount50, 60),
         6,
         0,
         {Roll(59), DamageDraw(4), Roll(99), DamageDraw(4), Roll(99)},
         {{"10%", false}, {"10%", false}},
         {90, 80},
         20},
        {"no second strike at the draw",
         Normal,
         false,
         LeaderRune(Leader_AddMapDamageCount50, 60),
         6,
         0,
         {Roll(60), DamageDraw(4), Roll(99)},
         {{"10%", false}},
         {90},
         10},
        {"a just opened second strike at half strength",
         Normal,
         false,
         SkillRuneUnit{._type = Leader_AddMapDamageCount50, ._level = 0, ._value = 60},
         6,
         0,
         {Roll(30), DamageDraw(4), Roll(99)},
         {{"10%", false}},
         {90},
         10},
        {"critical rune above the draw",
         Normal,
         false,
         LeaderRune(Leader_AddMapAttackCritRate, 20),
         16,
         5,
         {DamageDraw(4), Roll(34)},
         {{"30%", true}},
         {70},
         30},
        {"critical rune at the draw",
         Normal,
         false,
         LeaderRune(Leader_AddMapAttackCritRate, 20),
         16,
         5,
         {DamageDraw(4), Roll(35)},
         {{"20%", false}},
         {80},
         20},
        {"critical boss", Boss, false, {}, 36, 0, {DamageDraw(4), Roll(0)}, {{"25%", true}}, {75}, 25},
        {"rare", Rare, false, {}, 56, 0, {DamageDraw(4), Roll(99)}, {{"37.5%", false}}, {62}, 37.5f},
        {"gold", Gold, false, {}, 16, 0, {DamageDraw(4), Roll(99)}, {{"15%", false}}, {85}, 15},
        {"blue", Blue, false, {}, 16, 0, {DamageDraw(4), Roll(99)}, {{"20%", false}}, {80}, 20},
        {"a half", Normal, false, {}, 10, 0, {DamageDraw(3.5), Roll(99)}, {{"13.5%", false}}, {86}, 13.5f},
        {"two strikes over the cap",
         Normal,
         false,
         LeaderRune(Leader_AddMapDamageCount50, 60),
         36,
         0,
         {Roll(0), DamageDraw(4), Roll(99), DamageDraw(4), Roll(99)},
         {{"40%", false}, {"40%", false}},
         {60, 20},
         50},
        {"blocked",
         Normal,
         true,
         LeaderRune(Leader_AddMapAttackCritRate, 50),
         36,
         0,
         {DamageDraw(4), Roll(0)},
         {{block, false}},
         {},
         0},
        {"blocked yet defeated",
         Normal,
         true,
         LeaderRune(Leader_ShenXing, 30),
         0,
         0,
         {DamageDraw(4), Roll(10)},
         {{defeat, true}},
         {},
         0,
         true},
        {"defeated below the rate",
         Normal,
         false,
         LeaderRune(Leader_ShenXing, 30),
         16,
         0,
         {DamageDraw(4), Roll(29)},
         {{defeat, true}},
         {},
         0,
         true},
        {"not defeated at the rate",
         Normal,
         false,
         LeaderRune(Leader_ShenXing, 30),
         16,
         0,
         {DamageDraw(4), Roll(30), Roll(99)},
         {{"20%", false}},
         {80},
         20},
        {"blue never defeated",
         Blue,
         false,
         LeaderRune(Leader_ShenXing, 100),
         16,
         0,
         {DamageDraw(4), Roll(99)},
         {{"20%", false}},
         {80},
         20},
        {"rare never defeated",
         Rare,
         false,
         LeaderRune(Leader_ShenXing, 100),
         16,
         0,
         {DamageDraw(4), Roll(99)},
         {{"15%", false}},
         {85},
         15},
        {"gold never defeated",
         Gold,
         false,
         LeaderRune(Leader_ShenXing, 100),
         16,
         0,
         {DamageDraw(4), Roll(99)},
         {{"15%", false}},
         {85},
         15},
        {"boss never defeated",
         Boss,
         false,
         LeaderRune(Leader_ShenXing, 100),
         16,
         0,
         {DamageDraw(4), Roll(99)},
         {{"10%", false}},
         {90},
         10},
    };
    int block_sounds = 0, direct_wins = 0;
    // Connected once for all rows, since the sound manager's signal does not belong to the battle;
    // the reward signal below is the battle's and is connected again in each row.
    SoundManager::SoundAsked().Connect(*this, [&](const std::string& name) { block_sounds += name == "damage_block"; });
    for (const auto& [what, type, blocks, rune, damage, crit, chain, words, bars, cut, direct_win] : cases) {
        SetTeam({0}, 10);
        hero()._charAttribute.Add_map_attack_damage = damage;
        hero()._charAttribute.Add_map_attack_crit = crit;
        if (rune) hero()._passive_runes.push_back(*rune);
        block_sounds = direct_wins = 0;
        battle()._reward_earned.Connect(*this, [&](EnemyGroupDefine&, float, bool direct) { direct_wins += direct; });
        EnemyGroupRecord record = MakeGroup({"skeletons/footman"}, type);
        record._map_attack_block = blocks;
        // The chain is armed after the group has been made and directly before the battle starts,
        // so that nothing else uses up a draw in between. A chain that cannot be found stops the
        // test here instead of giving results that mean nothing.
        ASSERT_TRUE(draws::Next(chain)) << what;
        EnemyGroupDefine& group = StartBattle(std::move(record), 10);
        ASSERT_TRUE(group.GetHud()) << what;
        const ProgressBar& bar = *group.GetHud()->_hp_progress;
        // A word stays on display for many frames, so each is remembered by its address and
        // recorded only when first seen, which also keeps the words in the order of the strikes.
        std::set<const DamageShow*> seen_words;
        std::vector<std::pair<std::string, bool>> shown;
        std::vector<int> shown_bars;
        float last_bar = bar.value();
        // Words and bar are gone before the fight starts, so they have to be collected frame by
        // frame on the way and not read at the end.
        ASSERT_TRUE(RunUntil([&] {
            for (const DamageShow* words : group.GetHud()->object().GetAllBelow<DamageShow>()) {
                if (!seen_words.insert(words).second) continue;
                const std::string text = words->object().GetBelow<Label>()->text();
                // What follows the opening bracket in the label is not part of the share and is
                // cut off; a critical word is known by being drawn larger than 1.
                shown.emplace_back(text.substr(0, text.find('[')), words->object().scale.x > 1);
            }
            // Once won, the bar runs out for the group's fall.
            if (bar.value() != last_bar && battle()._state == eBattleState::Prepare)
                shown_bars.push_back(static_cast<int>(std::lround((last_bar = bar.value()) * 100)));
            return battle()._state == eBattleState::InBattle || !battle().InBattle();
        })) << what;
        if (direct_win) RunFor(1);
        EXPECT_EQ(shown, words) << what;
        EXPECT_EQ(shown_bars, bars) << what;
        // An outright defeat overrides the block, so the blocked sound is expected only when the
        // fight goes on.
        EXPECT_EQ(block_sounds, blocks && !direct_win ? 1 : 0) << what;
        EXPECT_EQ(direct_wins, direct_win ? 1 : 0) << what;
        if (!direct_win) {
            for (CharControl* unit : battle()._enemy_list) {
                const float life = static_cast<float>(unit->_charAttribute.Life());
                // For a cut of 36 an enemy keeps 64% of its life, with the fraction dropped. Rows
                // with an outright defeat are left out, as nobody remains to be measured.
                EXPECT_EQ(unit->GetHP(), Truncate<int64_t>(life * (100 - cut) / 100)) << what;
            }
        }
        Restart();
    }
}

// The map can be left while the director is still preparing, and then the group it was going to
// fight is destroyed under it. The fight must be given up and everything the preparation took hold
// of let go: the map's process, the time scale and the list of enemies.
TEST_F(DirectorTest, AGroupTornDownWithItsMapBeforeTheSwapCallsTheFightOff) {
    // While the leader strikes, during the moment of slow time after it, and under the black mask.
    for (const float after : {0.02f, 0.9f, 0.003f}) {
        MapControl& map = *MapControl::Instance();
        DataControl::SetReachMapIndex("0_9");  // so that no map greets the team with a talk
        map.MoveToMap("0_1", true);
        SetTeam({0}, 10);
        hero()._charAttribute.Add_map_attack_damage = 10;
        // A Ref turns empty when its object is destroyed, so it can be asked safely later whether
        // the group is gone; a plain reference would dangle after the move.
        const Ref<EnemyGroupDefine> group = &StartBattle(MakeGroup({"skeletons/footman"}), 10);
        if (after > 0.01f) {
            RunFor(after);
        } else {
            // The third moment has no fixed time, so it is found by the scale dropping below 0.1,
            // and the tiny run after it goes just past that point.
            ASSERT_TRUE(RunUntil([] { return timing::Scale() < 0.1f; }));
            RunFor(after);
        }
        ASSERT_EQ(battle()._state, eBattleState::Prepare) << after;
        map.MoveToMap("0_2", true);
        ASSERT_FALSE(group) << after;
        // Three seconds leave time for any step of the preparation that was still waiting, which
        // would otherwise show as a battle starting without its group.
        RunFor(3);
        EXPECT_EQ(battle()._state, eBattleState::NoBattle) << after;
        EXPECT_FALSE(battle().InBattle()) << after;
        // The map stands still while a battle holds it. If this stayed set, the player could not
        // go on with the new map.
        EXPECT_FALSE(map.IsAbortMapProcess()) << after;
        EXPECT_EQ(timing::Scale(), 1) << after;
        EXPECT_TRUE(battle()._enemy_list.empty()) << after;
        Restart();
    }
}

// The rune is at 100, so its chance cannot fail, and yet a Blue group must be fought. The reward
// for the outright win comes with half a second of delay and is marked as direct.
TEST_F(DirectorTest, ASureDirectDefeatWinsAtOnceButOnlyAgainstANormalGroup) {
    int rewards = 0;
    battle()._reward_earned.Connect(*this, [&](EnemyGroupDefine&, float delay, bool direct_win) {
        ++rewards;
        EXPECT_EQ(delay, 0.5f);
        EXPECT_TRUE(direct_win);
    });
    for (const eEnemyGroupType type : {eEnemyGroupType::Normal, eEnemyGroupType::Blue}) {
        SetTeam({0}, 10);
        hero()._passive_runes.push_back(
            {._type = eSkillRuneType::Leader_ShenXing, ._value = 100, ._grow_value_or_percent = false});
        StartBattle(MakeGroup({"skeletons/footman"}, type), 10);
        bool fought = false;
        ASSERT_TRUE(RunUntil([&] {
            // The flag is kept over the frames because a won battle and one called off both end
            // with InBattle false; only having seen the fighting state tells them apart.
            fought |= battle()._state == eBattleState::InBattle;
            return fought || !battle().InBattle();
        }));
        EXPECT_EQ(fought, type != eEnemyGroupType::Normal) << EnumName(type);
        Restart();
    }
    // Only the Normal group pays: the Blue fight is broken off by Restart before anybody has won
    // it.
    EXPECT_EQ(rewards, 1);
}

// Two foes stand, so the normal chain {1, 2} is in use and both of its entries are too dear. The
// search tries them all and falls back on slot 0, but the cursor goes from 0 to 1 as after a
// single step; moving it for each refused entry would change which skill comes next once there is
// mana again.
TEST_F(DirectorTest, AChainCursorMovesOnOnlyOnceWhenNothingCanBeCast) {
    Begin({0}, 2);
    hero()._skills = {Skill(1), Skill(1), Skill(1)};
    for (const int slot : {1, 2}) {
        hero()._skills[slot]->_type = eSkillMainType::Mana;
        hero()._skills[slot]->_mana_cost = 500;
    }
    hero().SetActionPriority({1, 2}, false, {}, false, {});
    hero()._cur_action_index = 0;
    EXPECT_EQ(hero().GetNextActionIndex(AutoBattleControl::kNoAnger), 0);
    EXPECT_EQ(hero()._cur_action_index, 1);
    // Beyond the end of the normal chain it stays there, and the basic attack is used.
    hero()._cur_action_index = 3;
    EXPECT_EQ(hero().GetNextActionIndex(AutoBattleControl::kNoAnger), 0);
    EXPECT_EQ(hero()._cur_action_index, 3);
}

TEST_F(DirectorTest, GaugesFillByTheirStatesAndExtraActionsStayWithinNoughtAndAHundredAndTwenty) {
    using enum eStateType;
    Begin({0, 1}, 2);
    // With both flags set the steps below still let states and delayed actions land, while no
    // gauge fills by itself and nobody is given a turn.
    battle()._waiting_action = battle()._casting_action = true;  // the loop stands still; the test fills
    enemy()._enemy_mohun = eMoHunType::KuLouZhangLao;            // a boss soul
    for (CharControl* unit : battle().AllUnits()) unit->_charAttribute._attack_Speed = 1;
    // Returns how much one unit's gauge gains in the given seconds under the given states. The
    // step lets the states take hold, and the gauge is zeroed after it, so what is returned comes
    // from AddActionProgress alone. Without states a speed of 1 gives 100 a second.
    auto grown = [this](CharControl& unit, std::vector<eStateType> states, float seconds = 1, float haste = 20) {
        unit.RemoveAllState();
        for (const eStateType state : states) unit.AddState(state, haste, 9, 0);
        Step();
        gauge(unit) = 0;
        unit.GetBattleAction()->AddActionProgress(seconds);
        return gauge(unit);
    };
    EXPECT_FLOAT_EQ(grown(enemy(), {ZhongShang, BingLeng}), 37.5f) << "a boss feels half of the chill";
    EXPECT_FLOAT_EQ(grown(hero(), {ZhongShang, BingLeng}), 25);
    // Whether a unit counts as a boss here is decided by its soul. This one loses 15 of 100 to the
    // slow, while the enemy below, a boss by identity only, loses the whole 30.
    EXPECT_FLOAT_EQ(grown(enemy(), {ChiHuan}), 85);
    EXPECT_FLOAT_EQ(grown(hero(), {DanQi}), 120);
    EXPECT_FLOAT_EQ(grown(hero(), {DanQi}, 1, 0), 100) << "haste of nothing adds nothing";
    enemy(1)._charIdentity = eCharIdentity::Boss;
    enemy(1)._enemy_mohun = eMoHunType::ShaChong;
    ASSERT_FALSE(MoHun::IsBoss(enemy(1)._enemy_mohun));
    EXPECT_FLOAT_EQ(grown(enemy(1), {ChiHuan}), 70) << "a boss by name but not by soul feels the whole slow";
    enemy(1)._charIdentity = eCharIdentity::Enemy;
    EXPECT_FLOAT_EQ(grown(hero(), {YunXuan}), 0) << "the stunned do not fill";
    hero(1)._charAttribute.Attack_Speed_Add = 0.3f;
    // The bonus is added to the speed: (1 + 0.3) × 100 × 0.5 s = 65.
    EXPECT_FLOAT_EQ(grown(hero(1), {}, 0.5f), 65);
    hero(1)._charAttribute.Attack_Speed_Add = 0;
    hero(1)._charAttribute.ReduceTakeDamageBySpeedDown = true;
    // The switch takes a fifth off the speed, 1 × 0.8, and the map's curse then multiplies what is
    // left instead of being subtracted from the bare speed.
    EXPECT_FLOAT_EQ(hero(1).GetAttackSpeed(), 0.8f);
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::ChiHuan, 1, -1);
    // The curse's strength is read from the manager, so the test holds whatever level 1 is worth,
    // as long as it is more than nothing.
    const float curse = MapBuffManager::Instance()->GetBuffValue(eMapBuffType::ChiHuan);
    ASSERT_GT(curse, 0);
    EXPECT_FLOAT_EQ(hero(1).GetAttackSpeed(), 0.8f * (1 - curse / 100));
    EXPECT_FLOAT_EQ(enemy(1).GetAttackSpeed(), 1) << "the curse slows the heroes only";
    for (const eStateType held : {YunXuan, DongJie, MeiHuo}) {
        enemy(1).RemoveAllState();
        enemy(1).AddState(held, 0, 9, 0);
        Step();
        EXPECT_FALSE(enemy(1).CanAddAction()) << EnumName(held);
    }
    enemy(1).RemoveAllState();
    enemy(1)._charState._hp = 0;
    EXPECT_FALSE(enemy(1).CanAddAction()) << "nor the dead";
    // The enemy is brought back, because the part about the delayed action needs it alive.
    enemy(1)._charState._hp = 10'000;

    // A turn costs 100, and whatever is over stays; an extra action ends between 0 and 120.
    hero().RemoveAllState();
    // The third pair shows the floor: 40 - 100 would be below zero, and the gauge stops at 0, so a
    // turn leaves no debt.
    for (const auto& [before, after] : {std::pair{230.f, 130.f}, {150.f, 50.f}, {40.f, 0.f}}) {
        gauge(hero()) = before;
        hero().GetBattleAction()->UseActionProgress();
        EXPECT_EQ(gauge(hero()), after) << before;
    }
    // The limits hold for the result and not just for the gain: 150 - 10 = 140 still ends at 120,
    // so a set-back can pull a full gauge down to the limit. A boss is pushed back by half, 50 -
    // 20 = 30, but gains the full 40.
    const std::tuple<CharControl*, float, float, float> extra[] = {
        {&hero(), 90, 60, 120},   {&hero(), 30, -40, 0},   {&hero(), 150, 10, 120},
        {&hero(), 150, -10, 120}, {&enemy(), 50, -40, 30},  // a boss: half as far back
        {&enemy(), 50, 40, 90},
    };
    for (const auto& [unit, before, add, after] : extra) {
        gauge(*unit) = before;
        unit->GetBattleAction()->ExtraAddAction(add, 0);
        // Even without a delay the change arrives with the next step and not within the call.
        Step();
        EXPECT_EQ(gauge(*unit), after) << before << " " << add;
    }

    // Unbending shrugs off a set-back, saying so over its display, and still takes a gain.
    hero(1).AddState(BaTi, 1, 9, 0);
    Step();
    ASSERT_TRUE(hero(1).HaveState(BaTi));
    const auto tipped = [this] {
        const auto labels = hero(1).GetBattleUnitHud()->object().GetAllBelow<Label>();
        return std::ranges::count_if(
            labels, [](const Label* label) { return label->text() == text::Get("tip_bati_immune_control"); });
    };
    // The second row expects one tip again: the one from the set-back is still on display, and the
    // gain adds no other.
    for (const auto& [add, after, tips] : {std::tuple{-40.f, 70.f, 1}, {30.f, 100.f, 1}}) {
        gauge(hero(1)) = 70;
        hero(1).GetBattleAction()->ExtraAddAction(add, 0);
        Step();
        EXPECT_EQ(gauge(hero(1)), after) << add;
        EXPECT_EQ(tipped(), tips) << add;
    }

    // An extra action waits out its delay on the battle's clock, and reaches a stunned gauge too.
    enemy(1).AddState(YunXuan, 1, 9, 0);
    Step();
    gauge(enemy(1)) = 20;
    enemy(1).GetBattleAction()->ExtraAddAction(50, 0.5f);
    // RunFor counts real seconds while the delay runs on the battle's clock, so the time is
    // divided by the scale. After 0.4 s of the 0.5 nothing has come; at 0.6 s the gauge goes from
    // 20 to 70, though the unit still cannot fill by itself.
    RunFor(0.4f / timing::Scale());
    EXPECT_EQ(gauge(enemy(1)), 20);
    RunFor(0.2f / timing::Scale());
    EXPECT_EQ(gauge(enemy(1)), 70);
    EXPECT_FALSE(enemy(1).CanAddAction());
}

// A weapon sets the pace of the bare speed before the bonus is added; the slowing switch then takes a fifth of it all.
TEST_F(DirectorTest, TheWeaponWeighsTheSpeedBeforeItsBonus) {
    using enum eEquipmentType;
    Begin({0}, 1);
    // The weapon's factor works on the bare 2 and the bonus of 0.5 comes after it: a sword gives 2
    // × 1.1 + 0.5 = 2.7 and a pair of swords 2 × 1.2 + 0.5 = 2.9. Applied after the bonus, the
    // factors would give 2.75 and 3. The slowing switch comes last: 2.9 × 0.8 = 2.32.
    hero()._charAttribute._attack_Speed = 2;
    hero()._charAttribute.Attack_Speed_Add = 0.5f;
    // the weapon held (none for the bare hand), whether the slowing switch is on, and the speed
    const std::tuple<std::optional<eEquipmentType>, bool, float> cases[] = {
        {Weapon_Sword, false, 2.7f},  {Weapon_2Sword, false, 2.9f}, {Weapon_Staff, false, 2.5f},
        {Weapon_Pike, false, 2.7f},   {Weapon_Bow, false, 2.9f},    {std::nullopt, false, 2.5f},
        {Weapon_2Sword, true, 2.32f},
    };
    for (const auto& [weapon, slowed, speed] : cases) {
        // The weapon of the row before has to go, or the row for the bare hand would still be
        // measured with it.
        hero()._charState._equipments0.clear();
        if (weapon)
            hero()._charState._equipments0[0] =
                EquipmentGenerator::GenerateEquipment(10, 0, 0, *weapon, -1, 1, 0, 0, 0);
        hero()._charAttribute.ReduceTakeDamageBySpeedDown = slowed;
        EXPECT_NEAR(hero().GetAttackSpeed(), speed, 1e-5f) << (weapon ? EnumName(*weapon) : "bare") << " " << slowed;
    }
}

// The stunned hero has the fuller gauge, 150 against 110, but is passed over and loses nothing by
// it. His turn is kept for later, and the other hero pays 100 and keeps 10.
TEST_F(DirectorTest, AStunnedGaugeWaitsWhileTheNextFullestActs) {
    Begin({0, 1}, 1);
    hero().AddState(eStateType::YunXuan, 0, 9, 0);
    // The state needs a step to take hold before the gauges are filled, otherwise the hero could
    // still be given the turn.
    Step();
    gauge(hero()) = 150;
    gauge(hero(1)) = 110;
    Step();
    EXPECT_EQ(battle()._cur_action_hero, &hero(1));
    EXPECT_EQ(gauge(hero()), 150);
    EXPECT_EQ(gauge(hero(1)), 10);
}

TEST_F(DirectorTest, TheFastSpeedNeedsTheMonthlyCardAndItsButtonActsOnlyInTheFight) {
    // The stored wish for the fast speed stays at 2 in both rounds. Without the card it is not
    // honoured: the fight runs at 1.5 instead of 2.5 and the button is hidden.
    DataControl::SetBattleSpeedMulti(2);
    for (const bool card : {false, true}) {
        // The question about the card is a replaceable function of the player's data, so it is set
        // again in each round, after the Restart of the one before.
        data()._yueka_valid = [card](bool) { return card; };
        Begin({0}, 1);
        EXPECT_EQ(timing::Scale(), card ? 2.5f : 1.5f) << card;
        EXPECT_EQ(battle()._change_spd_btn->active(), card);
        enemy().TakeDamage({.damage = 20'000});
        ASSERT_TRUE(Ends());
        Restart();
    }
    data()._yueka_valid = [](bool) { return true; };
    Begin({0}, 1);
    // Each press goes to the other speed, stores it and applies it at once: from 2 to 1, and then
    // back to 2.
    battle().ChangeSpeed();
    EXPECT_EQ(timing::Scale(), 1.5f);
    EXPECT_EQ(data().GetBattleSpeedMulti(), 1);
    battle().ChangeSpeed();
    EXPECT_EQ(timing::Scale(), 2.5f);
    EXPECT_EQ(data().GetBattleSpeedMulti(), 2);
    enemy().TakeDamage({.damage = 20'000});
    ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::End; }));
    // The button may be pressed while the won battle winds down. The stored speed must stay, as a
    // press there would otherwise change the setting for the next fight.
    battle().ChangeSpeed();
    EXPECT_EQ(data().GetBattleSpeedMulti(), 2) << "only during the fight";
}

TEST_F(DirectorTest, AFoughtOutWinIsTimedRewardedAndRaisesTheFallenWithTheirRecovery) {
    Begin({0, 1}, 1);
    std::vector<int> times;
    std::vector<float> delays;
    std::vector<eEnemyGroupType> kills;
    // The time is reported in hundredths with the rest dropped, so 12.345 s becomes 1234.
    battle()._battle_time_taken.Connect(*this, [&](int hundredths) { times.push_back(hundredths); });
    battle()._reward_earned.Connect(*this, [&](EnemyGroupDefine&, float delay, bool) { delays.push_back(delay); });
    battle()._enemy_killed.Connect(*this, [&](eEnemyGroupType type) { kills.push_back(type); });
    hero(1)._charState._anger = 70;
    hero(1).TakeDamage({.damage = 20'000});
    // Ten per cent of life, which the hero gets after the win on top of the 1 HP he is raised
    // with.
    hero(1)._charAttribute._life_regen = 10;
    enemy().TakeDamage({.damage = 20'000});
    battle()._hero_list.clear();  // both sides empty: the enemies are asked first
    battle()._battle_time = 12.345f;
    // Called directly, so the result does not wait for the loop; the time is reported within this
    // call, before any frame has run.
    battle().CheckBattleEnd();
    EXPECT_EQ(times, std::vector{1234});
    ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::NoBattle; }, 5));
    // The order shows here: when the battle is over the fallen hero stands at 1 HP with no anger,
    // and the recovery comes a little later, on the map.
    EXPECT_EQ(hero(1).GetHP(), 1);
    EXPECT_EQ(hero(1)._charState._anger, 0);
    EXPECT_EQ(delays, std::vector{1.f}) << "behind the black mask";
    EXPECT_EQ(kills, std::vector{eEnemyGroupType::Normal});
    EXPECT_TRUE(RunUntil([] { return hero(1).GetHP() > 1; }, 3));
    EXPECT_EQ(hero(1).GetHP(), 1 + Truncate<int64_t>(static_cast<float>(hero(1)._charAttribute.Life()) * 0.1f));
}

// The two training modes exclude each other, so setting one clears the other. A win in such a
// fight ends the battle as usual but gives no reward, counts no kill and leaves the group alive to
// be fought again.
TEST_F(DirectorTest, ATrainingDummyWinPaysNothingAndLeavesTheGroupStanding) {
    Begin({0}, 1);
    int rewards = 0, kills = 0;
    battle()._reward_earned.Connect(*this, [&](EnemyGroupDefine&, float, bool) { ++rewards; });
    battle()._enemy_killed.Connect(*this, [&](eEnemyGroupType) { ++kills; });
    battle().SetMuZhuangTZ();
    EXPECT_FALSE(battle().GetMuZhuang());
    EXPECT_TRUE(battle().GetMuZhuangTZ());
    battle().SetMuZhuang();
    EXPECT_TRUE(battle().GetMuZhuang());
    EXPECT_FALSE(battle().GetMuZhuangTZ());
    enemy().TakeDamage({.damage = 20'000});
    ASSERT_TRUE(Ends());
    EXPECT_EQ(rewards + kills, 0);
    EXPECT_FALSE(_group->_is_dead);
    EXPECT_TRUE(GlobalThings::Instance()->_dlg_root->active());

    // Set before the battle on purpose: entering clears both modes, so a mode must be chosen once
    // the battle has begun.
    battle().SetMuZhuangTZ();
    EnemyGroupRecord group = MakeGroup({"skeletons/footman"});
    group._cannot_escape = true;
    StartBattle(std::move(group), 10);
    ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
    EXPECT_FALSE(battle().GetMuZhuang() || battle().GetMuZhuangTZ()) << "every battle begins outside the modes";
    EXPECT_FALSE(battle()._escape_btn->active()) << "a group that cannot be fled";
}

// Each living guard covers the others with 0.3 but not himself. A guard among three is covered by
// two, 0.6, and the fourth hero by all three, 0.9. With one guard fallen a guard has a single
// cover left, 0.3.
TEST_F(DirectorTest, GuardsShareTheirCoverAndASkillsTotalFloatsOnlyWhenItHurt) {
    Begin({0, 1, 2, 3}, 1);
    for (const int guard : {0, 1, 2}) hero(guard)._charAttribute.TakeDamageForOther = true;
    EXPECT_FLOAT_EQ(battle().GetFengXianProtect(hero(0)), 0.6f);
    EXPECT_FLOAT_EQ(battle().GetFengXianProtect(hero(3)), 0.9f);
    hero(1)._charState._hp = 0;
    EXPECT_FLOAT_EQ(battle().GetFengXianProtect(hero(0)), 0.3f) << "a fallen guard still listed covers nobody";

    EXPECT_EQ(battle()._escape_btn->active(), true);
    Object& totals = *battle()._battle_skill_damage_p;
    // The total is written by hand in each of the three cases. Nothing is shown for 0 or for a
    // negative sum, which would mean that the skill healed more than it hurt or did nothing.
    battle()._skill_total_damage = 0;
    battle().ShowSkillTotalDamage("Guan Yu");
    Step();
    EXPECT_TRUE(totals.children().empty());
    battle()._skill_total_damage = 1500;
    battle().ShowSkillTotalDamage("Guan Yu");
    ASSERT_EQ(totals.children().size(), 1);
    Object& total = *totals.children().front();
    EXPECT_EQ(total.GetBelow<Label>()->text(),
              text::Format("ui_battle_skilldamage", "Guan Yu", Utils::GetBattleNumberStr(1500)));
    EXPECT_EQ(total.scale, Vec3(0.5f, 0.5f, 1));
    RunFor(2);
    EXPECT_TRUE(totals.children().empty()) << "gone once it has faded";
    battle()._skill_total_damage = -20;
    battle().ShowSkillTotalDamage("Guan Yu");
    Step();
    EXPECT_TRUE(totals.children().empty()) << "a total below nothing";
}

TEST_F(DirectorTest, AutoStaysUnderTheFingerWhenTheSpeedButtonGoesAtTheLastKill) {
    // Where the middle of the Auto button stands, by whether the player has the card. Both rounds
    // are needed for the comparison at the end.
    std::map<bool, float> auto_x;
    for (const bool card : {false, true}) {
        data()._yueka_valid = [card](bool) { return card; };
        Begin({0}, 1);
        Object* automatic = battle()._battle_ui->Find("auto_battle");
        ASSERT_TRUE(automatic);
        battle()._auto_battle->OnClickSwithAutoBattle();  // its modes show beside it
        Step();
        // The rectangle is taken after a step, when the button and its modes have been laid out.
        // It must be the same after the speed button is gone, or a finger about to press Auto
        // would hit something else.
        const Rect before = probe::ScreenRect(*automatic);
        auto_x[card] = before.centre().x;
        // Starts the slow moment of the last kill without killing anybody, which hides the speed
        // button while the layout can still be measured.
        battle().ShowBattleSlow(&enemy().object());
        Step();
        EXPECT_FALSE(battle()._change_spd_btn->active());
        EXPECT_EQ(probe::ScreenRect(*automatic), before) << "card " << card;
        // Automatic battle is a stored setting, so each round turns it off again before the next
        // one toggles it.
        battle()._auto_battle->OnClickSwithAutoBattle();
        enemy().TakeDamage({.damage = 20'000});
        ASSERT_TRUE(Ends());
        Restart();
    }
    // Without the card there is no speed button, and Auto stands in the corner where it would have been.
    EXPECT_GT(auto_x[false], auto_x[true]);
}

TEST_F(DirectorTest, TheClockShowsTwoDecimalsAndTheLastKillIsSlowedForAMoment) {
    Begin({0}, 1);
    battle()._battle_time = 2.49f;
    // The step may move the clock on from 2.49, so the label is compared with the time the
    // director holds now and not with the number written above.
    Step();
    EXPECT_EQ(battle()._battle_time_lb->text(),
              text::Format("ui_battle_time", fmt::format("{:.2f}", battle()._battle_time)));

    battle().ShowBattleSlow(&enemy().object());
    EXPECT_FALSE(battle()._change_spd_btn->active());
    EXPECT_NE(timing::Scale(), 0.1f) << "the camera turns first";
    // The slow moment is a short sequence: first the camera turns at the old scale, then time runs
    // at a tenth, and within a second it is back at 1. Leaving it at 0.1 would slow whatever comes
    // after.
    ASSERT_TRUE(RunUntil([] { return timing::Scale() == 0.1f; }, 1));
    ASSERT_TRUE(RunUntil([] { return timing::Scale() == 1; }, 1));
}

// The clock counts the time in which the gauges fill: it stands, dimmed, while a hero's choice is open and while a
// skill is cast, and runs on, lit, with the gauges.
TEST_F(DirectorTest, TheClockStandsDimmedWhileAChoiceIsOpenOrASkillIsCast) {
    Begin({0}, 1);
    const Object& clock = battle()._battle_time_lb->object();
    // Short of 100, so the hero has no turn yet and the clock has a reason to run.
    gauge(hero()) = 80;
    RunFor(0.3f);
    EXPECT_GT(battle()._battle_time, 0);
    EXPECT_FLOAT_EQ(clock.alpha, 1) << "running";

    gauge(hero()) = 100;
    Step();
    ASSERT_EQ(battle()._cur_action_hero, &hero());
    // The time and the text at the moment the choice opened. Both must be the same a full second
    // later, and the time must still be so during the cast.
    const float at_the_choice = battle()._battle_time;
    const std::string shown = battle()._battle_time_lb->text();
    RunFor(1);
    EXPECT_EQ(battle()._battle_time, at_the_choice);
    EXPECT_EQ(battle()._battle_time_lb->text(), shown);
    EXPECT_LT(clock.alpha, 0.5f) << "standing while the player chooses";

    battle().OnChooseHeroSkill(0, true);
    RunFor(0.2f);
    EXPECT_TRUE(battle()._casting_action);
    EXPECT_EQ(battle()._battle_time, at_the_choice);
    EXPECT_LT(clock.alpha, 0.5f) << "standing while the skill is cast";
    // The clock may move again only when the cast is over, and then it goes on from where it stood
    // instead of catching up on the time spent.
    ASSERT_TRUE(RunUntil([] { return !battle()._casting_action; }, 10));
    RunFor(0.3f);
    EXPECT_GT(battle()._battle_time, at_the_choice);
    EXPECT_FLOAT_EQ(clock.alpha, 1) << "running again";
}

TEST_F(DirectorTest, EachModeAndChainChoosesItsSkill) {
    using enum AutoBattleControl::Mode;
    // Two enemies in a Boss group, so at first neither the normal chain nor the boss chain is
    // ruled out by the number of foes.
    Begin({0}, 2, eEnemyGroupType::Boss);
    enemy()._skills = {Skill(1), Skill(1), Skill(1)};
    enemy()._cur_action_index = 0;
    std::vector<int> slots;
    // The mode asks for the basic skill only, yet the enemy steps through all three and starts
    // again after the last: modes are for heroes.
    for (int turn = 0; turn < 5; ++turn) slots.push_back(enemy().GetNextActionIndex(kOnlyBasic));
    EXPECT_EQ(slots, (std::vector{0, 1, 2, 0, 1})) << "an enemy goes round its skills";

    hero()._skills = {Skill(1), Skill(1), Skill(1), Skill(1)};
    hero()._skills[1]->_type = eSkillMainType::Mana;
    hero()._skills[1]->_mana_cost = 500;
    hero()._skills[3]->_type = eSkillMainType::Anger;
    // The chain for bosses is given but switched off, so the rows below follow the normal chain 1,
    // 2, 0 although the group is a boss group.
    hero().SetActionPriority({1, 2, 0}, false, {}, false, {1, 2});
    // the mode, the anger, where the cursor stands; the slot chosen and where the cursor is left
    const std::tuple<int, int, int, int, int> cases[] = {
        {kOnlyBasic, 100, 0, 0, 0}, {kFullPower, 100, 1, 3, 1}, {kFullPower, 99, 0, 2, 2},
        {kNoAnger, 100, 0, 2, 2},   {kNoAnger, 0, 2, 0, 0},
    };
    // Choosing the basic or the anger skill leaves the cursor alone. Following the chain moves it
    // past the entry used: from 0 the dear slot 1 is skipped, slot 2 is taken and the cursor is
    // left at 2; from 2 slot 0 is taken and the cursor wraps to 0.
    for (const auto& [mode, anger, cursor, slot, after] : cases) {
        hero()._charState._anger = anger;
        hero()._cur_action_index = cursor;
        EXPECT_EQ(hero().GetNextActionIndex(mode), slot) << mode << " " << anger << " " << cursor;
        EXPECT_EQ(hero()._cur_action_index, after) << mode << " " << anger << " " << cursor;
    }

    // Against a boss its chain counts only when switched on; against a lone foe the single chain starts afresh.
    hero()._cur_action_index = 0;
    EXPECT_EQ(hero().GetNextActionIndex(kNoAnger), 2);
    hero().SetActionPriority({2}, true, {2, 1}, true, {3, 2});
    hero()._cur_action_index = 0;
    // Slot 3 is an anger skill. The chain names it, so it is cast even in the mode without anger,
    // provided the anger is full.
    hero()._charState._anger = kMaxAnger;
    EXPECT_EQ(hero().GetNextActionIndex(kNoAnger), 3);
    enemy(1).TakeDamage({.damage = 20'000});
    // With one foe left the single chain {2, 1} goes before the boss chain. The cursor of 5 lies
    // past its end, so it starts from the first entry, gives 2 and leaves the cursor at 1. The
    // normal chain behaves differently and stays beyond its end.
    hero()._cur_action_index = 5;
    EXPECT_EQ(hero().GetNextActionIndex(kNoAnger), 2);
    EXPECT_EQ(hero()._cur_action_index, 1);
}

// The chain is the stored one, else the hero's own; the single and boss chains count only when switched on, and all
// three share one cursor.
TEST_F(DirectorTest, TheChainIsTheStoredOneOrTheHerosOwnAndAllShareOneCursor) {
    struct Case {
        // Fixed for a whole battle when it begins, unlike the other fields, which can be changed
        // from row to row.
        bool boss_group;
        int foes;
        std::vector<int> own;
        // Slots are joined by dashes. The single and boss chains have their switch in front, 1 for
        // on: "1:3-2-1" is on with slots 3, 2 and 1, "0:3" is off, and a lone "1" is on without
        // any slots.
        std::string normal, single, boss;  // as stored
        bool refused;                      // slots 1 to 3 cannot be cast
        int cursor, slot, after;
    };
    // In the fourth row the cursor stands on slot 3 of 1-2-3 and all are refused: 3, 1 and 2 are
    // tried, slot 0 is the way out, and the cursor moves once and wraps to 0. In the seventh the
    // cursor of 1 is carried over into the single chain 3-2-1, so slot 2 is taken and not the
    // first entry.
    const Case cases[] = {
        {false, 3, {}, "", "", "", false, 0, 0, 0},              // no chain at all
        {false, 3, {2, 1}, "", "", "", false, 0, 2, 1},          // the hero's own
        {false, 3, {2, 1}, "1-0", "", "", false, 0, 1, 1},       // the stored one before it
        {false, 3, {}, "1-2-3", "", "", true, 2, 0, 0},          // each entry tried once, from the cursor on
        {false, 2, {}, "1-2", "1:3", "", false, 0, 1, 1},        // two foes left: no single chain
        {false, 1, {2, 0}, "1", "1", "", false, 0, 2, 1},        // switched on, stored empty: the hero's own
        {false, 1, {}, "1-2-0", "1:3-2-1", "", false, 1, 2, 2},  // the single chain goes on from the cursor
        {true, 1, {}, "1", "0:3", "1:2", false, 0, 2, 0},        // a lone boss foe, the single chain off
    };
    for (const bool boss_group : {false, true}) {
        Begin({0}, 3, boss_group ? eEnemyGroupType::Boss : eEnemyGroupType::Normal);
        hero()._skills = {Skill(1), Skill(1), Skill(1), Skill(1)};
        const int index = hero()._char_index;
        for (const Case& row : cases) {
            // The kind of group cannot be changed once the battle runs, so each of the two battles
            // takes only the rows that fit it.
            if (row.boss_group != boss_group) continue;
            const std::string name = fmt::format("{} {} {} {}", row.normal, row.single, row.boss, row.cursor);
            // The list is cut short instead of killing enemies, so that later rows can have more
            // foes again.
            battle()._enemy_list = Units(_enemies.begin(), _enemies.begin() + row.foes);
            hero()._action_prioritys = row.own;
            // Written into the store for this hero's index, so each choice must read the chains as
            // they are stored now and not as they were when the battle began.
            store::Set(fmt::format("hero{}_ap", index), row.normal);
            store::Set(fmt::format("hero{}_aps", index), row.single);
            store::Set(fmt::format("hero{}_apb", index), row.boss);
            for (const int slot : {1, 2}) {
                // Both states are written each time because the skills are reused: a row without
                // refusals must undo the cost and the kind left by one with them.
                hero()._skills[slot]->_type = row.refused ? eSkillMainType::Mana : eSkillMainType::Basic;
                hero()._skills[slot]->_mana_cost = row.refused ? 500 : 0;
            }
            hero()._skills[3]->_type = row.refused ? eSkillMainType::Anger : eSkillMainType::Basic;
            hero()._cur_action_index = row.cursor;
            EXPECT_EQ(hero().GetNextActionIndex(AutoBattleControl::kNoAnger), row.slot) << name;
            EXPECT_EQ(hero()._cur_action_index, row.after) << name;
        }
        // The full list goes back before the battle is torn down.
        battle()._enemy_list = _enemies;
        Restart();
    }
}

// An enemy takes the skill at its cursor whatever the mode, without asking whether it can be cast, and at its turn
// at once.
TEST_F(DirectorTest, AnEnemyTakesTheSkillAtItsCursorWhateverTheMode) {
    Begin({0}, 1);
    enemy()._charIdentity = eCharIdentity::Elites;
    enemy()._skills = {Skill(100), Skill(100), Skill(100)};
    // A hero would be refused this skill for its cost, and his full anger would send him to
    // another. The enemy's choice looks at neither: it gives slot 1 and moves the cursor to 2.
    enemy()._skills[1]->_type = eSkillMainType::Mana;
    enemy()._skills[1]->_mana_cost = 500;
    enemy()._charState._anger = kMaxAnger;
    enemy()._cur_action_index = 1;
    EXPECT_EQ(enemy().GetNextActionIndex(AutoBattleControl::kFullPower), 1);
    EXPECT_EQ(enemy()._cur_action_index, 2);

    enemy()._charIdentity = eCharIdentity::Boss;
    enemy()._skills = {Skill(100), Skill(300)};
    // The cursor starts on the last skill, so this turn also shows it wrapping to 0. The different
    // damages, 100 and 300, tell which of the two was cast.
    enemy()._cur_action_index = 1;
    gauge(enemy()) = 100;
    Step();
    EXPECT_EQ(enemy()._cur_action_index, 0);
    EXPECT_TRUE(battle()._casting_action);
    ASSERT_TRUE(RunUntil([] { return !battle()._casting_action; }, 10));
    RunFor(0.3f);
    EXPECT_EQ(Lost(hero()), 300) << "the second skill";
}

// Switched on while the panel is open, automatic battle makes that choice at once; a new mode or switching it off
// makes none.
TEST_F(DirectorTest, SwitchingAutomaticBattleOnMakesAnOpenChoiceAtOnce) {
    Begin({0}, 1);
    AutoBattleControl& automatic = *battle()._auto_battle;
    // The mode is chosen while automatic battle is still off, so it decides nothing until the
    // switch is pressed.
    automatic.SetAutoTypeFullPower();
    hero()._skills = {Skill(100), Skill(100), Skill(100), Skill(300)};
    hero()._skills[3]->_type = eSkillMainType::Anger;
    hero()._charState._anger = kMaxAnger;
    gauge(hero()) = 100;
    Step();
    // The panel has to be open first: the point is that the pending choice is made, not that the
    // next one will be.
    ASSERT_TRUE(battle()._hero_action_dlg->active());
    automatic.OnClickSwithAutoBattle();
    EXPECT_TRUE(automatic.IsAutoBattle());
    EXPECT_TRUE(DataControl::GetAutoBattleOn());
    // All of this is asked without a step in between, so the choice has to be made inside the
    // click. The panel and the button to give up close with it, since both belong to a choice that
    // is still open.
    EXPECT_FALSE(battle()._waiting_action);
    EXPECT_TRUE(battle()._casting_action);
    EXPECT_FALSE(battle()._hero_action_dlg->active());
    EXPECT_FALSE(battle()._lose_btn->active());
    ASSERT_TRUE(RunUntil([] { return !battle()._casting_action; }, 10));
    RunFor(0.3f);
    EXPECT_EQ(Lost(enemy()), 300) << "the anger skill";

    // An open choice is set up by hand, without the panel, while automatic battle is on. Neither
    // the change of mode nor the switching off may answer it.
    battle()._waiting_action = true;
    battle()._cur_action_hero = &hero();
    hero()._cur_action_index = 0;
    automatic.SetAutoTypeNoAnger();
    EXPECT_TRUE(battle()._waiting_action) << "a new mode";
    automatic.OnClickSwithAutoBattle();
    EXPECT_FALSE(automatic.IsAutoBattle());
    EXPECT_FALSE(DataControl::GetAutoBattleOn());
    EXPECT_TRUE(battle()._waiting_action) << "switching off";
    EXPECT_FALSE(battle()._casting_action);
    // The cursor has not moved, so the chain was not even asked, and a second later the enemy has
    // lost no more than the first 300.
    EXPECT_EQ(hero()._cur_action_index, 0);
    RunFor(1);
    EXPECT_EQ(Lost(enemy()), 300);
}

TEST_F(DirectorTest, OnlyFiveOfTheTeamFightAndEveryOneIsAsked) {
    // the heroes in slots, one hired but in no slot, those who fight, and the sixth, who joins off the list
    const std::tuple<std::vector<int>, int, std::vector<int>, int> cases[] = {
        {{0, 1, 2, 3, 4, 5}, 6, {0, 1, 2, 3, 4}, 5},
        {{0, 2, 3, 4, 5, 6}, 1, {0, 2, 3, 4, 5}, 6},  // one without a slot takes no place among the five
    };
    // In the second team hero 1 is hired but has no slot. He comes between 0 and 2 by index, and
    // the five who fight are still 0, 2, 3, 4 and 5, so he uses up none of the places.
    for (const auto& [team, outside, fighters, sixth] : cases) {
        SetTeam(team, 10);
        data().UnlockHero(outside, 10);
        StartBattle(MakeGroup({"skeletons/footman"}), 10);
        ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
        std::vector<int> fighting;
        for (const CharControl* unit : battle()._hero_list) fighting.push_back(unit->_char_index);
        EXPECT_EQ(fighting, fighters);
        // Being prepared and being listed are different things: the sixth hero has his battle
        // action, but the list of those who fight stops at five.
        EXPECT_TRUE(hero(sixth).GetBattleAction()) << "the sixth was asked, and joined the battle off the list";
        EXPECT_FALSE(hero(outside).GetBattleAction() && hero(outside).GetBattleAction()->object().active());
        Restart();
    }
}

// The arena's story fights, each won with one blow once it runs.
class ArenaTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The map decides which rewards a story win gives, so every test of this fixture starts in
        // the arena and allows two seconds for the move to settle.
        MapControl::Instance()->MoveToMap("90_0", true);
        RunFor(2);
    }
    // The level is handed to the director through its function for the difficulty and is read from
    // there. A failed ASSERT leaves only this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void WinAStoryFight(int level) {
        SetTeam({0}, 30);
        battle()._lianhun_difficulty = [level] { return level; };
        EnemyGroupRecord group = MakeGroup({"skeletons/footman"});
        group._npc_event = true;
        StartBattle(std::move(group), 30);
        ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
        battle()._enemy_list.front()->TakeDamage({.damage = 1'000'000});
        ASSERT_TRUE(Ends());
    }
};

TEST_F(ArenaTest, AStoryWinInTheArenaDropsAPearlEveryFifthLevelAndPiecesByTheLevel) {
    int found_pearls = 0, found_pieces = 0, wins = 0;
    // Checks each dropped item as it comes: when it appears, where it lies and what it is. The
    // sideways offset may spread by 0.1 either way, and the one in depth lies between -0.2 and 0.
    battle()._item_won.Connect(*this, [&](std::shared_ptr<ItemBase> item, Vec3 at, float delay) {
        EXPECT_GE(delay, 2);
        EXPECT_LE(delay, 2.1f);
        // Beside the main hero, a little behind him.
        const Vec3 off = at - MapControl::Instance()->_main_hero->object().WorldPosition();
        EXPECT_NEAR(off.x, 0, 0.1f + 1e-5f);
        EXPECT_NEAR(off.y, 0.5f, 1e-5f);
        EXPECT_NEAR(off.z, -0.1f, 0.1f + 1e-5f);
        if (const auto* pearl = dynamic_cast<EquipMatItem*>(item.get()))
            found_pearls += pearl->_type == eEquipMatItemType::HunZhuYuanPei;
        // Pearls and pieces are told apart by their real type, as both arrive as plain items. An
        // item of another type would be checked for place and time but not counted.
        if (const auto* piece = dynamic_cast<Equipment*>(item.get())) {
            ++found_pieces;
            EXPECT_GE(piece->_data._quality, 4);
        }
    });
    battle()._lianhun_won.Connect(*this, [&] { ++wins; });
    // the arena's level, then the pearls and the pieces that a win there drops
    for (const auto& [level, pearls, pieces] : {std::tuple{15, 1, 7}, {4, 0, 3}, {0, 1, 2}}) {
        // The signals are connected once for all three levels, so the counts start again for each
        // win. Level 0 counts as a fifth level too and gives its pearl, while 4 gives none.
        found_pearls = found_pieces = wins = 0;
        ASSERT_NO_FATAL_FAILURE(WinAStoryFight(level));
        RunFor(2);
        EXPECT_EQ(found_pearls, pearls) << level;
        EXPECT_EQ(found_pieces, pieces) << level;
        EXPECT_EQ(wins, 1) << level;
    }
}

TEST_F(DirectorTest, TheStrikeAddsItsDrawAndTheSoulAndIsCriticalOnlyAboveTheDraw) {
    // the soul's part, the critical draw, a bonus of 50 %; the share of the strike of 10 + 4.5 + the soul
    for (const auto& [soul, critical_draw, critical, bonus] : {std::tuple{false, 9, true, false},
                                                               {false, 10, false, false},
                                                               {true, 10, false, false},
                                                               {true, 10, false, true}}) {
        SetTeam({0}, 10);
        if (bonus) {
            // The rune is meant for the back row, but two enemies have none, so its 50% raises the
            // strike against both.
            hero()._passive_runes.push_back({._type = eSkillRuneType::Leader_AddMapAttackDamageToBack,
                                             ._value = 50,
                                             ._grow_value_or_percent = false});
        }
        hero()._charAttribute.Add_map_attack_damage = 10;
        // With nothing added the critical rate is 10: a draw of 9 lies below it and is critical,
        // and a draw of 10 is not.
        hero()._charAttribute.Add_map_attack_crit = 0;
        float strength = 0;
        if (soul) {
            hero()._charState.SetMoHun(MoHun::GenerateMoHunBuType(eMoHunType::KuLouJiaoDouShi));
            strength = hero().GetMoHunValue(eMoHunType::KuLouJiaoDouShi);
            ASSERT_GT(strength, 0);
        }
        EnemyGroupRecord group = MakeGroup({"skeletons/footman", "skeletons/footman"});
        // The two draws of a single strike in their order: its random part, 4.5 out of 3 to 5, and
        // then the critical one. They are armed once the group exists, just before the battle uses
        // them.
        ASSERT_TRUE(draws::Next({draws::Float(4.5, 3, 5), draws::Int(critical_draw, 0, 100)}));
        StartBattle(std::move(group), 10);
        ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
        // Without a soul the strike is 10 + 4.5 = 14.5 and 14.5 × 1.5 = 21.75 when critical. The
        // soul's part is added before the factors, so the bonus raises it as well.
        const float share = std::min(50.f, (14.5f + strength) * (critical ? 1.5f : 1) * (bonus ? 1.5f : 1));
        // At the limit of 50 any larger strike would look the same, and an error in the soul's
        // part would pass unseen.
        ASSERT_LT(share, 50) << "the soul's part must show below the cap";
        for (CharControl* unit : battle()._enemy_list) {
            const float life = static_cast<float>(unit->_charAttribute.Life());
            EXPECT_EQ(unit->GetHP(), Truncate<int64_t>(life * (100 - share) / 100)) << soul << " " << critical_draw;
        }
        Restart();
    }
}

TEST_F(DirectorTest, TheDungeonsCursesAndTheCharmingSuitWorkAgainstThePlayerFromTheStart) {
    using enum eMapBuffType;
    MapBuffManager& curses = *MapBuffManager::Instance();
    // All five curses are set before the battle starts, because they do their work in its opening.
    for (const eMapBuffType curse : {HuDun, TouXi, BingDong, YunXuan, ShiMing}) curses.AddMapBuff(curse, 1, -1);
    SetTeam({0, 1}, 10);
    StartBattle(MakeGroup({"skeletons/footman", "skeletons/footman"}), 10);
    ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
    // Put on after the heroes have joined, since joining works the suits out afresh and would drop
    // it. The opening is still running, so the suit is in time to charm.
    hero(1)._suit_data.emplace_back(eSuitType::LuoShenFengCai, 4);  // joining the battle read the suits afresh
    ASSERT_GT(hero(1).GetSuitValue(eSuitType::LuoShenFengCai), 0);
    // A curse's state may be short: what each hero was seen in.
    std::map<std::pair<const CharControl*, eStateType>, bool> seen;
    ASSERT_TRUE(RunUntil(
        [&] {
            // States are gathered over the frames with an or, so one that has ended before the
            // opening does still counts as seen.
            for (CharControl* unit : battle()._hero_list) {
                for (const eStateType state : {eStateType::BingLeng, eStateType::ShiMing, eStateType::YunXuan})
                    seen[{unit, state}] |= unit->HaveState(state);
            }
            return !battle()._casting_action;
        },
        5));
    RunFor(0.1f);  // the charm lands half a second after each wearer's turn
    for (CharControl* unit : battle()._enemy_list) {
        const float life = static_cast<float>(unit->_charAttribute.Life());
        // The shield is a percentage of each enemy's own life with the fraction dropped. The gauge
        // is compared with a lower bound only, as it may have filled on its own besides the
        // curse's push.
        EXPECT_EQ(unit->GetStateValue(eStateType::HuDun), Truncate<int64_t>(curses.GetBuffValue(HuDun) * life / 100));
        EXPECT_GE(gauge(*unit), curses.GetBuffValue(TouXi));
        EXPECT_TRUE(unit->HaveState(eStateType::MeiHuo)) << "charmed by the suit";
    }
    const Units front = battle().GetFrontBackUnit(true, true);
    for (CharControl* unit : battle()._hero_list) {
        EXPECT_TRUE((seen[{unit, eStateType::BingLeng}]));
        EXPECT_TRUE((seen[{unit, eStateType::ShiMing}]));
        // The stun is expected for the heroes in the front row and for no others; the chill and
        // the blindness take the whole team.
        EXPECT_EQ((seen[{unit, eStateType::YunXuan}]), std::ranges::count(front, unit, &Ref<CharControl>::get) > 0);
    }
}

TEST_F(DirectorTest, TheStunningCurseFallsOnTheWholeTeamWhenNobodyStandsInFront) {
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::YunXuan, 2, -1);
    // With no hero in the front row the curse would hit nobody if it kept to that row. It has to
    // fall on everyone instead, and on the enemies not at all.
    SetTeam({1, 7}, 10);  // two archers, both in the back row
    StartBattle(MakeGroup({"skeletons/footman"}), 10);
    ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
    ASSERT_EQ(battle()._hero_list.size(), 2u);
    for (CharControl* unit : battle()._hero_list) ASSERT_FALSE(unit->IsFront());
    std::map<const CharControl*, bool> stunned;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Remembered from frame to frame, because the stun may be over before the opening
            // ends.
            for (CharControl* unit : battle()._hero_list) stunned[unit] |= unit->HaveState(eStateType::YunXuan);
            return !battle()._casting_action;
        },
        5));
    for (CharControl* unit : battle()._hero_list) EXPECT_TRUE(stunned[unit]) << unit->GetName();
    for (CharControl* unit : battle()._enemy_list) EXPECT_FALSE(unit->HaveState(eStateType::YunXuan));
}

TEST_F(DirectorTest, EveryLivingWearerOfTheCharmingSuitCharmsInTurnAndTheTurnsWaitForTheLast) {
    const std::string tip = text::Get("Suit_LuoShenFengCai_name");
    // The suit's name appears over a hero's display when his suit charms, so a label with that
    // text tells whose turn it was.
    const auto tipped = [&](const CharControl& unit) {
        const auto labels = unit.GetBattleUnitHud()->object().GetAllBelow<Label>();
        return std::ranges::any_of(labels, [&](const Label* label) { return label->text() == tip; });
    };
    int summons = 0;
    SoundManager::SoundAsked().Connect(*this, [&](const std::string& name) { summons += name == "skill/summon"; });
    for (const bool third_falls : {false, true}) {
        SetTeam({0, 1, 2}, 10);
        StartBattle(MakeGroup({"skeletons/footman", "skeletons/footman"}), 10);
        ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
        // Joining the battle read the suits afresh.
        for (const int wearer : {0, 2}) hero(wearer)._suit_data.emplace_back(eSuitType::LuoShenFengCai, 4);
        // A fallen wearer has to drop out with his half second, his sound and his tip: 1 + 0.5 =
        // 1.5 s where two wearers need 1 + 2 × 0.5 = 2 s.
        if (third_falls) hero(2).TakeDamage({.damage = 1'000'000});
        summons = 0;
        // In game seconds, from the start of the fight to the end of its opening effects.
        float opening = 0;
        std::set<const CharControl*> tipped_heroes;
        ASSERT_TRUE(RunUntil([&] {
            // Each frame is weighted by the current time scale, because the waits run on the
            // game's clock and the battle does not run at the speed of real time.
            opening += kFrame * timing::Scale();
            for (const int index : {0, 1, 2}) {
                // A tip lasts only a moment, so the heroes seen with one are collected while the
                // opening runs.
                if (tipped(hero(index))) tipped_heroes.insert(&hero(index));
            }
            return !battle()._casting_action;
        }));
        EXPECT_NEAR(opening, third_falls ? 1.5f : 2, 0.1f) << "a second's wait, then half a second for each wearer";
        EXPECT_EQ(summons, third_falls ? 1 : 2);
        using Heroes = std::set<const CharControl*>;
        EXPECT_EQ(tipped_heroes, (third_falls ? Heroes{&hero(0)} : Heroes{&hero(0), &hero(2)}));
        for (CharControl* unit : battle()._enemy_list) EXPECT_TRUE(unit->HaveState(eStateType::MeiHuo));
        Restart();
    }
}

TEST_F(DirectorTest, AnEnemysAncientBarkLastsTenUsesAndSoDoesEveryLaterCastOfIt) {
    const auto bark = GlobalCastSkill::GetMoHunSkill(eMoHunType::YuanGuShuJing);
    ASSERT_TRUE(bark && !bark->_actions.empty());
    // The shared skill is given a known number of uses, which shows that a hero's cast leaves the
    // number as it finds it.
    bark->_actions.front()._state_use_time = 1;
    // who wears the bark in each battle, and the uses that the shared skill then holds
    for (const auto& [enemy_wears, uses] : {std::pair{false, 1}, {true, 10}, {false, 10}}) {
        SetTeam({0}, 10);
        StartBattle(MakeGroup({"skeletons/footman"}), 10);
        ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
        CharControl& wearer = enemy_wears ? *battle()._enemy_list.front() : hero();
        // The soul is put on once the fight runs but before the opening has cast anything, so that
        // the very first casts already include it.
        wearer._charState.SetMoHun(MoHun::GenerateMoHunBuType(eMoHunType::YuanGuShuJing));
        ASSERT_TRUE(RunUntil([] { return !battle()._casting_action; }, 10));
        EXPECT_EQ(bark->_actions.front()._state_use_time, uses) << enemy_wears;
        EXPECT_EQ(wearer.GetStateUseTime(eStateType::YuanGuShuPi), uses) << enemy_wears;
        battle()._enemy_list.front()->TakeDamage({.damage = 1'000'000});
        ASSERT_TRUE(Ends());
        // The hero goes on to the next round with all he wears, so his soul is taken off here;
        // otherwise he would cast the bark in the enemy's round too.
        hero()._charState.SetMoHun(nullptr);
    }
}

TEST_F(DirectorTest, TheNightsVariantQuickensEveryEnemyAtTheStartByItsLevel) {
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::YongYeZuZhou_YB, 30, -1);
    SetTeam({0}, 10);
    StartBattle(MakeGroup({"skeletons/footman", "skeletons/footman", "skeletons/footman"}), 10);
    ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
    // The director's loop is halted and the enemies' own speed is zero, so what is in the gauges
    // afterwards comes from the curse. At level 30 that is expected to be between 30 and 60.
    battle()._waiting_action = battle()._casting_action = true;
    for (CharControl* unit : battle()._enemy_list) unit->_charAttribute._attack_Speed = 0;
    RunFor(1.2f);
    for (CharControl* unit : battle()._enemy_list) {
        EXPECT_GE(gauge(*unit), 30);
        EXPECT_LE(gauge(*unit), 60);
        const auto labels = unit->GetBattleUnitHud()->object().GetAllBelow<Label>();
        EXPECT_TRUE(std::ranges::any_of(
            labels, [](const Label* label) { return label->text() == text::Get("mapbuff_YongYeZuZhou_YB_name"); }));
    }
}

TEST_F(DirectorTest, AfterACastTheTurnClosesAndTheActorShrinksBack) {
    Begin({0}, 1);
    gauge(hero()) = 100;
    Step();
    ASSERT_EQ(battle()._cur_action_hero, &hero());
    // The growing takes part of a second, so the size is read after 0.6 s and with a small
    // tolerance, and the same goes for the shrinking below.
    RunFor(0.6f);
    EXPECT_NEAR(hero().GetBattleAction()->object().scale.x, 1.25f, 0.01f) << "the one who chooses stands larger";
    battle().OnChooseHeroSkill(0, true);
    ASSERT_TRUE(RunUntil([] { return !battle()._casting_action; }, 10));
    EXPECT_EQ(battle()._cur_action_hero, nullptr);
    RunFor(0.6f);
    EXPECT_NEAR(hero().GetBattleAction()->object().scale.x, 1, 0.01f);
    // Only the body grows. The display over it keeps the scale 1, so names and bars do not change
    // size with the turn.
    EXPECT_EQ(hero().GetBattleUnitHud()->object().scale, Vec3(1));

    // A number that waits goes to the row its unit has reached, and the rows start again after the fifth.
    hero()._damage_show_pos_index = 4;
    hero()._reset_damage_show_pos_cd = 1;  // a number came a moment ago
    DamageShow* number = hero().HeroShowDamage(0.1f);
    ASSERT_TRUE(number);
    // Held by a Ref, so that a number already destroyed is reported by the assertion instead of
    // being read.
    const Ref<Object> shown = &number->object();
    RunFor(0.15f);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->position, (Vec3{0, 240, 0}));
    EXPECT_EQ(hero()._damage_show_pos_index, 0);
    // The pause began when the number appeared, at 0.1 s, so about 0.05 of its 0.2 s are used up
    // by now. A pause counted from the call would not fit between these two limits together with
    // the old value of 1.
    EXPECT_GT(hero()._reset_damage_show_pos_cd, 0.1f);
    EXPECT_LE(hero()._reset_damage_show_pos_cd, 0.2f) << "the pause starts again from 0.2 s";
}

// Whose turn it is shows on the field: a ring stands at the feet of the hero whose choice is open, and nowhere at an
// enemy's turn, at an automatic choice or once the hero has chosen.
TEST_F(DirectorTest, TheHeroWhoseChoiceIsOpenStandsInARing) {
    Begin({0, 1}, 1);
    Object& ring = *battle()._turn_ring;
    // The place of a unit on the field is that of its battle action. Only x and z are compared, so
    // the ring may lie at a height of its own.
    auto feet = [](const CharControl& unit) { return unit.GetBattleAction()->object().WorldPosition(); };

    gauge(hero(1)) = 100;
    Step(2);
    ASSERT_EQ(battle()._cur_action_hero, &hero(1));
    ASSERT_TRUE(ring.active_in_scene());
    EXPECT_NEAR(ring.WorldPosition().x, feet(hero(1)).x, 1e-4f);
    EXPECT_NEAR(ring.WorldPosition().z, feet(hero(1)).z, 1e-4f);
    battle().OnChooseHeroSkill(0, true);
    Step();
    EXPECT_FALSE(ring.active_in_scene()) << "the hero has chosen";
    ASSERT_TRUE(RunUntil([] { return !battle()._casting_action; }, 10));

    gauge(enemy()) = 100;
    // Ten frames are looked at one by one, so a ring that flashes up for a single frame is caught
    // as well.
    for (int frame = 0; frame < 10; ++frame, Step()) EXPECT_FALSE(ring.active_in_scene()) << "an enemy's turn";
    ASSERT_TRUE(RunUntil([] { return !battle()._casting_action; }, 10));

    // Switched on before the gauge is filled, so the hero's choice is made without ever being open
    // to the player.
    battle()._auto_battle->OnClickSwithAutoBattle();
    gauge(hero(0)) = 100;
    for (int frame = 0; frame < 10; ++frame, Step()) EXPECT_FALSE(ring.active_in_scene()) << "an automatic choice";
    battle()._auto_battle->OnClickSwithAutoBattle();
}

TEST_F(DirectorTest, TheAutomaticBattlesModeIsStoredOnlyWhenItChanges) {
    AutoBattleControl& automatic = *battle()._auto_battle;
    automatic.SetAutoTypeFullPower();
    ASSERT_EQ(automatic.AutoBattleType(), AutoBattleControl::kFullPower);
    // The stored value is changed behind the control's back. If choosing the same mode wrote it
    // again, the 0 would be gone.
    store::Set("auto_battle_type", 0);
    automatic.SetAutoTypeFullPower();
    EXPECT_EQ(DataControl::GetAutoBattleType(), 0) << "the same mode again stores nothing";
    automatic.SetAutoTypeNoAnger();
    EXPECT_EQ(automatic.AutoBattleType(), AutoBattleControl::kNoAnger);
    EXPECT_EQ(DataControl::GetAutoBattleType(), AutoBattleControl::kNoAnger);

    // The store can hold any number. The switch must read just 1 as on, and Restart makes the
    // control read it afresh.
    store::Set("auto_battle", 2);
    Restart();
    EXPECT_FALSE(battle()._auto_battle->IsAutoBattle()) << "only a stored 1 is on";
}

TEST_F(DirectorTest, EachKindOfASoulCastsOnceAndTheFallenCastNothing) {
    SetTeam({0}, 10);
    const auto soul = MoHun::GenerateMoHunBuType(eMoHunType::ShaChong);
    // The soul's own kind is listed again among its other kinds. It must still cast once, which
    // makes two casts in all and not three.
    soul->_type_subs = {eMoHunType::KuLouNuBing, eMoHunType::ShaChong};
    ASSERT_GT(soul->GetTypeValue(eMoHunType::KuLouNuBing), 0);
    hero()._charState.SetMoHun(soul);
    StartBattle(MakeGroup({"skeletons/footman", "skeletons/footman"}), 10);
    ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
    // The enemy has a soul and falls before the opening's casts, so no banner may appear over it.
    // The second footman keeps the battle from ending there.
    CharControl& fallen = *battle()._enemy_list.back();
    fallen._charState.SetMoHun(MoHun::GenerateMoHunBuType(eMoHunType::ShaChong));
    fallen.TakeDamage({.damage = 1'000'000});
    std::set<const BattleMoHun*> banners, fallen_banners;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const BattleMoHun* banner : hero().GetBattleUnitHud()->object().GetAllBelow<BattleMoHun>())
                banners.insert(banner);
            for (const BattleMoHun* banner : fallen.GetBattleUnitHud()->object().GetAllBelow<BattleMoHun>())
                fallen_banners.insert(banner);
            return !battle()._casting_action;
        },
        10));
    EXPECT_EQ(banners.size(), 2u) << "the blinding soul once, the archer's once";
    EXPECT_TRUE(fallen_banners.empty());
}

// A soul whose own kind casts nothing still casts its other kinds, under its own banner; the heroes go first.
TEST_F(DirectorTest, HeroesSoulsGoBeforeTheEnemiesAndTheBannerIsTheSoulsOwnKind) {
    SetTeam({0}, 10);
    // Makes sure of what the test rests on: this kind has no skill of its own, so the one cast
    // must come from the second kind.
    ASSERT_FALSE(GlobalCastSkill::GetMoHunSkill(eMoHunType::BuSiNiao));
    const auto soul = MoHun::GenerateMoHunBuType(eMoHunType::BuSiNiao);
    soul->_type_subs = {eMoHunType::KuLouNuBing};
    ASSERT_GT(soul->GetTypeValue(eMoHunType::KuLouNuBing), 0);
    hero()._charState.SetMoHun(soul);
    StartBattle(MakeGroup({"skeletons/footman"}), 10);
    ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
    CharControl& foe = *battle()._enemy_list.front();
    foe._charState.SetMoHun(MoHun::GenerateMoHunBuType(eMoHunType::XueTu));
    // Banners in the order they first appear, each with its bearer and picture. Comparing the
    // whole list checks three things at once: the order of the sides, the number of casts and the
    // soul's own picture on the hero's banner.
    std::vector<std::pair<const CharControl*, Picture>> banners;
    std::set<const BattleMoHun*> seen;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const CharControl* unit : {&hero(), &foe}) {
                for (const BattleMoHun* banner : unit->GetBattleUnitHud()->object().GetAllBelow<BattleMoHun>()) {
                    if (seen.insert(banner).second)
                        banners.emplace_back(unit, banner->object().GetBelow<Sprite>()->picture());
                }
            }
            return !battle()._casting_action;
        },
        10));
    EXPECT_EQ(banners,
              (std::vector<std::pair<const CharControl*, Picture>>{{&hero(), MoHun::GetIcon(eMoHunType::BuSiNiao)},
                                                                   {&foe, MoHun::GetIcon(eMoHunType::XueTu)}}));
}

// Entering stands the director in its preparation at once, with nothing left of the battle before.
TEST_F(DirectorTest, EnteringPreparesAtOnceAndKeepsNothingOfTheLastBattle) {
    Begin({0}, 1);
    enemy().TakeDamage({.damage = 20'000});
    ASSERT_TRUE(Ends());
    FixedFollow& rig = *battle()._battle_scene->Find("battle_rig")->Get<FixedFollow>();
    // From here on the director is left as untidy as a broken off battle could leave it: camera
    // target, training mode, clock and both flags. Entering has to clear every one of them.
    rig._target = battle()._enemy_center;  // as the camera followed a foe
    battle().SetMuZhuangTZ();
    battle()._battle_time = 37.5f;
    battle()._waiting_action = battle()._casting_action = true;
    DataControl::SetBattleSpeedMulti(1);
    data()._yueka_valid = [](bool) { return true; };
    EXPECT_FALSE(battle().InBattle());
    // Outside a battle the press must change neither the speed nor the stored setting; the card is
    // valid here, so it is not the card that stops it.
    battle().ChangeSpeed();
    EXPECT_EQ(data().GetBattleSpeedMulti(), 1) << "no battle, no speed";

    // Everything below is read with no frame run by the test, so the clearing has to be part of
    // entering and not of the first step after it.
    EnemyGroupDefine& group = StartBattle(MakeGroup({"skeletons/footman"}), 10);
    EXPECT_EQ(battle()._cur_enemy_group, &group);
    EXPECT_EQ(battle()._state, eBattleState::Prepare);
    EXPECT_TRUE(battle().InBattle());
    EXPECT_FALSE(battle()._waiting_action);
    EXPECT_FALSE(battle()._casting_action);
    EXPECT_EQ(battle()._battle_time, 0);
    EXPECT_EQ(battle()._battle_time_lb->text(), "");
    EXPECT_FALSE(battle().GetMuZhuang());
    EXPECT_FALSE(battle().GetMuZhuangTZ());
    EXPECT_TRUE(MapControl::Instance()->IsAbortMapProcess());
    EXPECT_FALSE(rig._target);
    const float scale = timing::Scale();
    battle().ChangeSpeed();
    EXPECT_EQ(timing::Scale(), scale) << "nor while the battle is prepared";
    EXPECT_EQ(data().GetBattleSpeedMulti(), 1);
}

// Cactus thorns beat a Normal, Blue or Rare group before the battle world is ever shown; Gold and Boss are fought.
TEST_F(DirectorTest, ThornsBeatTheLesserGroupsBeforeTheBattleWorldShows) {
    using enum eEnemyGroupType;
    for (const auto& [type, beaten] :
         {std::pair{Normal, true}, {Blue, true}, {Rare, true}, {Gold, false}, {Boss, false}}) {
        SetTeam({0}, 10);
        ASSERT_EQ(hero().GetGiftValue(eGiftType::XiuZheng), 0);
        // Talent and own recovery are both nothing, and the hero lacks 200 HP, so any healing
        // after the win would show.
        hero()._charAttribute._life_regen = hero()._charAttribute._mana_regen = 0;
        hero()._charState._hp = hero()._charAttribute.Life() - 200;
        int asked = 0, times = 0;
        std::vector<std::pair<float, bool>> rewards;
        std::vector<eEnemyGroupType> kills;
        // Counts how often it is asked and always agrees. For Gold and Boss it must not be asked
        // at all, since its answer would win the fight.
        battle()._thorns_win = [&](EnemyGroupDefine&) { return ++asked, true; };
        battle()._battle_time_taken.Connect(*this, [&](int) { ++times; });
        battle()._reward_earned.Connect(
            *this, [&](EnemyGroupDefine&, float delay, bool direct) { rewards.emplace_back(delay, direct); });
        battle()._enemy_killed.Connect(*this, [&](eEnemyGroupType kind) { kills.push_back(kind); });
        // A beaten group may be destroyed before the checks, so it is held by a Ref, and being
        // gone counts as being dead.
        const Ref<EnemyGroupDefine> group = &StartBattle(MakeGroup({"skeletons/footman"}, type), 10);
        bool shown = false, masked = false, slowed = false;
        ASSERT_TRUE(RunUntil([&] {
            // Each flag stays set once seen, so a battle world, a mask or a change of speed that
            // lasts a single frame is not missed.
            shown |= battle()._battle_scene->active() || battle()._battle_ui->active();
            masked |= Utils::Instance()->_black_mask->active();
            slowed |= timing::Scale() != 1;
            return battle()._state == eBattleState::InBattle || !battle().InBattle();
        }));
        EXPECT_EQ(asked, beaten ? 1 : 0) << EnumName(type);
        EXPECT_EQ(battle()._state, beaten ? eBattleState::NoBattle : eBattleState::InBattle) << EnumName(type);
        // Gold and Boss have only to reach the fight; the rest of the checks are about the win
        // without one.
        if (!beaten) {
            Restart();
            continue;
        }
        RunFor(2);
        EXPECT_FALSE(shown || masked || slowed) << EnumName(type);
        EXPECT_EQ(times, 0) << "no time is taken of a fight not fought";
        EXPECT_EQ(rewards, (std::vector{std::pair{0.5f, true}})) << EnumName(type);
        EXPECT_EQ(kills, std::vector{type});
        EXPECT_TRUE(!group || group->_is_dead) << EnumName(type);
        EXPECT_EQ(hero().GetHP(), hero()._charAttribute.Life() - 200) << "no recovery of nothing";
        Restart();
    }
}

// The swap shows a dungeon's group in half colour only on an ordinary map; Retreat bears no count outside the night.
TEST_F(DirectorTest, ADungeonsFightIsSeenInHalfColourOnlyOnAnOrdinaryMap) {
    for (const auto& [dungeon, map_index, type, saturation] : {std::tuple{true, "0_1", eMapType::Normal, 0.5f},
                                                               {false, "0_1", eMapType::Normal, 1.f},
                                                               {true, "70_0", eMapType::FireLand, 1.f}}) {
        // The map is changed before the team and the group are placed. Its kind is asserted
        // because the half colour hangs on it: the same dungeon group is seen in full colour in
        // the fire land.
        MapControl::Instance()->MoveToMap(map_index, true);
        ASSERT_EQ(MapControl::Instance()->GetMapType(), type);
        SetTeam({0}, 10);
        EnemyGroupRecord group = MakeGroup({"skeletons/footman"});
        group._is_fuben = dungeon;
        StartBattle(std::move(group), 10);
        ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
        EXPECT_EQ(battle()._battle_scene->Find("battle_camera")->Get<Camera>()->lighting.saturation, saturation)
            << dungeon << " " << map_index;
        EXPECT_EQ(battle()._escape_lb->text(), text::Get("ui_retreat"));
        Restart();
    }
}

// Each enemy takes the level and the stand of its slot, in the group's order, and faces the heroes at full life;
// whatever stood under the enemies before goes.
TEST_F(DirectorTest, EnemiesAreBuiltInTheGroupsOrderWithTheirSlotsLevelAndStand) {
    SetTeam({0}, 10);
    // Something left under the enemies' parent from earlier. The count of children below would be
    // 4 instead of 3 if it stayed.
    const Ref<Object> leftover = &battle()._enemy_p->AddChild("leftover");
    MapControl& map = *MapControl::Instance();
    // The group is placed by hand rather than by StartBattle, because levels and stands have to be
    // written into its slots before the battle is entered.
    Object& place = map._map_thing_p->AddChild("opponent");
    place.position = map._cur_pos->position + Vec3(0, 0, 0.5f);
    EnemyGroupRecord record = MakeGroup(std::vector<std::string>(3, "skeletons/footman"));
    record._map_attack_block = true;  // the strike cuts nothing
    EnemyGroupDefine& group = place.Add<EnemyGroupDefine>(std::move(record));
    group.SetLevel(10);
    // Neither the levels nor the stands are in order, so a battle that sorted its enemies by
    // either would be noticed. They are written after the group's level of 10 and must win over
    // it.
    const std::array<std::pair<int, int>, 3> slots{{{12, 2}, {15, 0}, {12, 1}}};  // level, stand
    for (int i = 0; i < 3; ++i) std::tie(group._enemys[i]._lv, group._enemys[i]._pos) = slots[i];
    // The map has to know its opponent before the battle is entered, since the two keep their own
    // record of the group.
    map.SetCurrentEnemy(group);
    battle().EnterBattle(group);
    ASSERT_TRUE(RunUntil([] { return battle()._state == eBattleState::InBattle; }));
    EXPECT_FALSE(leftover);
    ASSERT_EQ(battle().GetEnemyCount(), 3);
    EXPECT_EQ(battle()._enemy_p->children().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const CharControl& unit = *battle()._enemy_list[i];
        EXPECT_EQ(unit._charState._level, slots[i].first) << i;
        EXPECT_EQ(unit._charState._enemy_position, slots[i].second) << i;
        EXPECT_EQ(unit.object().rotation, Vec3(0, 180, 0)) << i;
        EXPECT_EQ(unit.GetHP(), unit._charAttribute.Life()) << i;
    }
}

// An enemy fights as an elite in a Rare or Gold group, as a boss in a Boss group, and as a plain enemy otherwise.
TEST_F(DirectorTest, TheGroupsKindMakesItsEnemiesPlainElitesOrBosses) {
    using enum eEnemyGroupType;
    using eCharIdentity::Elites, eCharIdentity::Enemy;
    for (const auto& [type, identity] :
         {std::pair{Normal, Enemy}, {Blue, Enemy}, {Rare, Elites}, {Gold, Elites}, {Boss, eCharIdentity::Boss}}) {
        // Each kind needs a battle of its own, as the identity is given when the enemies are
        // built.
        Begin({0}, 1, type);
        EXPECT_EQ(enemy()._charIdentity, identity) << EnumName(type);
        Restart();
    }
}

// After a defeat the fallen stand at 1 HP without anger or states, the standing keep theirs, everyone is saved, the
// talents heal nobody, and the dummy's records take no time.
TEST_F(DirectorTest, ADefeatRaisesTheFallenAtOneHPAndHealsNobody) {
    Begin({0, 1, 2}, 1);
    // Level 4 is worth 4 + 2 × 3 = 10 for each of the two heroes, 20 together. The talents are
    // there to show that a defeat does not use them.
    for (const int i : {0, 1}) hero(i)._gifts.push_back({._type = eGiftType::XiuZheng, ._level = 4});
    ASSERT_EQ(battle().GetTeamBattleHPRecover(), 20);
    int times = 0, rewards = 0;
    battle()._battle_time_taken.Connect(*this, [&](int) { ++times; });
    battle()._reward_earned.Connect(*this, [&](EnemyGroupDefine&, float, bool) { ++rewards; });
    hero(0).AddState(eStateType::ZhongDu, 5, 9, 0);
    Step();
    ASSERT_TRUE(hero(0).HaveState(eStateType::ZhongDu));
    // HP and anger of the three heroes. Exactly 0 and a negative -15 both count as fallen and end
    // at 1 HP and no anger, while the third keeps his 300 and 40.
    const std::array<std::pair<int64_t, int>, 3> before{{{0, 80}, {-15, 20}, {300, 40}}},
        after{{{1, 0}, {1, 0}, {300, 40}}};
    for (int i = 0; i < 3; ++i) std::tie(hero(i)._charState._hp, hero(i)._charState._anger) = before[i];
    const Vec3 stood = MapControl::Instance()->_main_hero->object().WorldPosition();
    battle().Lose(false);
    EXPECT_FALSE(battle()._lose_btn->active());
    ASSERT_TRUE(Ends());
    RunFor(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::pair(hero(i).GetHP(), hero(i)._charState._anger), after[i]) << i;
        EXPECT_EQ(hero(i).GetStateCount(false), 0) << i;
    }
    EXPECT_EQ(times + rewards, 0);
    EXPECT_NE(MapControl::Instance()->_main_hero->object().WorldPosition(), stood) << "thrown back";
    EXPECT_FALSE(battle()._battle_scene->active() || battle()._battle_ui->active());
    EXPECT_EQ(timing::Scale(), 1);
    // After loading again the HP must be the same, so the raised values were saved and not those
    // from the moment of defeat.
    Restart();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hero(i).GetHP(), after[i].first) << i << " as saved";
}

// A win heals each hero by the team's talents and his own share, a truncated percentage of his life and mana.
TEST_F(DirectorTest, AWinHealsByTheTeamsTalentsAndEachHerosOwnShare) {
    struct Hero {
        int talent;  // the level of his training talent: 4 + 2 per level after the first, and 3 + 1.5 for mana
        float own_hp;
        int64_t life, hp;
        int mana, mp;
        int64_t hp_after;
        int mp_after;
    };
    struct Case {
        const char* what;
        std::vector<Hero> team;
        int mode;  // 1 for the dummy, 2 for its challenge
    };
    // The first row traced: the talents sum to 6 + 4 = 10% of life and 4.5 + 3 = 7.5% of mana, and
    // both heroes get the sum. The first gains 123 of 1234 and 18 of 250, ending at 623 and 118.
    // The second fell, is raised at 1 and gains 80 of 800, ending at 81; his mana of 95 + 7 stops
    // at the full 100.
    const Case cases[] = {
        // 10 % and 7.5 % from two heroes; mana beyond the full is not kept
        {"two", {{2, 0, 1234, 500, 250, 100, 623, 118}, {1, 0, 800, 0, 100, 95, 81, 100}}, 0},
        {"none", {{0, 0, 1000, 0, 100, 40, 1, 40}}, 0},
        {"his own", {{2, 4, 1234, 500, 250, 100, 623, 111}}, 0},  // 6 + 4 %
        {"dummy", {{4, 0, 1000, 0, 100, 40, 101, 47}}, 1},        // 10 % and 7.5 %, of the fallen too
        {"challenge", {{4, 0, 1000, 0, 100, 40, 101, 47}}, 2},
    };
    for (const auto& [what, team, mode] : cases) {
        Begin(team.size() == 1 ? std::vector{0} : std::vector{0, 1}, 1);
        for (int i = 0; i < std::ssize(team); ++i) {
            CharControl& unit = hero(i);
            if (team[i].talent > 0) unit._gifts.push_back({._type = eGiftType::XiuZheng, ._level = team[i].talent});
            // A hero's own share adds to the team's for him alone. In the third row 6% from the
            // talent and his own 4% make the same 10%, while his mana gets just the 4.5%.
            unit._charAttribute._life_regen = team[i].own_hp;
            unit._charAttribute._mana_regen = 0;
            unit._charAttribute.SetLife(team[i].life);
            unit._charAttribute._mana = static_cast<float>(team[i].mana);
            unit._charState._hp = team[i].hp;
            unit._charState._mp = team[i].mp;
        }
        // The mode comes after Begin, because each battle starts outside the modes. The training
        // modes pay nothing, but the healing is the same as after a real win.
        if (mode == 1) battle().SetMuZhuang();
        if (mode == 2) battle().SetMuZhuangTZ();
        enemy().TakeDamage({.damage = 20'000});
        ASSERT_TRUE(Ends()) << what;
        RunFor(2);
        for (int i = 0; i < std::ssize(team); ++i) {
            EXPECT_EQ(hero(i).GetHP(), team[i].hp_after) << what << " " << i;
            EXPECT_EQ(hero(i)._charState._mp, team[i].mp_after) << what << " " << i;
        }
        Restart();
    }
}

// A win whose group the map no longer holds counts as a Normal kill, and rolls and removes nothing; the director
// still knows it fought a boss.
TEST_F(DirectorTest, AWinWithoutTheMapsGroupCountsAsNormalAndRollsNothing) {
    Begin({0}, 1, eEnemyGroupType::Boss);
    int rewards = 0;
    std::vector<eEnemyGroupType> kills;
    battle()._reward_earned.Connect(*this, [&](EnemyGroupDefine&, float, bool) { ++rewards; });
    battle()._enemy_killed.Connect(*this, [&](eEnemyGroupType type) { kills.push_back(type); });
    // The map and the director each remember the group. Here the map forgets it in the middle of
    // the fight, and the win must do without it instead of reaching for a group that is not there.
    MapControl::Instance()->LoseBattle(true);  // which lets go of the map's group
    ASSERT_EQ(MapControl::Instance()->GetCurrentEnemy(), nullptr);
    enemy().TakeDamage({.damage = 20'000});
    ASSERT_TRUE(Ends());
    RunFor(2);
    EXPECT_EQ(kills, std::vector{eEnemyGroupType::Normal});
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(_group->_is_dead);
    // The answer comes from what the director kept for itself, so it stays true although the kill
    // was counted as Normal.
    EXPECT_TRUE(battle().IsBossEnemy());
}

// After a retreat nobody is listed among the heroes and the enemies' bodies are gone; the group fought is still
// known, the map's speed is back, and no fight starts for five seconds.
TEST_F(DirectorTest, AfterARetreatTheGroupFoughtIsStillKnown) {
    data()._yueka_valid = [](bool) { return true; };
    DataControl::SetBattleSpeedMulti(2);
    Begin({0, 1, 2}, 3, eEnemyGroupType::Boss);
    // The fight has to run fast first, otherwise the scale of 1 after the retreat would show
    // nothing.
    ASSERT_EQ(timing::Scale(), 2.5f);
    battle().Retreat();
    ASSERT_TRUE(Ends());
    RunFor(2);
    EXPECT_EQ(battle()._state, eBattleState::NoBattle);
    EXPECT_TRUE(battle()._hero_list.empty());
    EXPECT_TRUE(battle()._enemy_p->children().empty());
    // The map has let go of the group, yet the director still answers that it was a boss; code
    // that runs after the battle can ask it but not the map.
    EXPECT_EQ(MapControl::Instance()->GetCurrentEnemy(), nullptr);
    EXPECT_TRUE(battle().IsBossEnemy());
    EXPECT_EQ(timing::Scale(), 1);
    EXPECT_TRUE(MapControl::Instance()->IsForbidBattle());
}

// A story win in the arena drops pieces of quality 4 alone.
TEST_F(ArenaTest, TheArenasPiecesAreOfQualityFour) {
    std::set<int> qualities;
    battle()._item_won.Connect(*this, [&](std::shared_ptr<ItemBase> item, Vec3, float) {
        if (const auto* piece = dynamic_cast<Equipment*>(item.get())) qualities.insert(piece->_data._quality);
    });
    // At level 15 a win drops seven pieces, so a single other quality among them would add a
    // second entry to the set.
    ASSERT_NO_FATAL_FAILURE(WinAStoryFight(15));
    EXPECT_EQ(qualities, std::set{4}) << "of the seven pieces";
}
