/*
 * Ends a battle and gives the map back. Retreat leads into Lose, and LeaveBattle starts the
 * routine for either result: it stops the running routines, cleans up the units, hands over the
 * win or saves the team, and shows the map again. Healing or the hit back, the removal of enemy
 * bodies and the closing signals follow after a short wait. The order matters, since saving relies
 * on CleanUp having raised the dead.
 */
#include "combat/battle_control.h"
#include "combat/states/jie_jie_manager.h"
#include "core/data_control.h"
#include "core/global_things.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "items/materials/equip_mat_item.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"

namespace {

// The battle's corner buttons stand where the minimap and the map's buttons come back: a tap aimed at them as the
// fight ends must not open the map or a screen.
constexpr float kMapCalmAfterBattle = 0.6f;
// The map's top buttons, under where the battle's Retreat and Auto stood, wait longer: a finger may be on its way.
constexpr float kMapTopCalmAfterBattle = 1.6f;

}  // namespace

void BattleControl::Retreat() {
    // Tested here as well as in Lose, so that a late tap cannot use up one of the counted
    // retreats.
    if (_state != eBattleState::InBattle) return;
    if (MapControl::Instance()->IsInEvenIce()) {
        if (_evenice_retreats_left() <= 0) return Utils::ShowTip(text::Get("tip_escape_time_over"));
        _evenice_retreated.Emit();
    }
    Lose(true);
}

void BattleControl::Lose(bool retreat_or_defeat) {
    if (_state != eBattleState::InBattle) return;
    RestCamera();
    EndAction();
    LeaveBattle(false, true, false);
    // Runs while the leaving routine is still waiting for the dark screen, so before CleanUp and
    // SaveTeam.
    MapControl::Instance()->LoseBattle(retreat_or_defeat);
}

void BattleControl::LeaveBattle(bool win_or_loss, bool show_black, bool direct_win) {
    Start(LeaveBattleAsyc(win_or_loss, show_black, direct_win));
}

Routine BattleControl::LeaveBattleAsyc(bool win_or_loss, bool show_black, bool direct_win) {
    _state = eBattleState::End;
    _escape_state->SetAvailable(false);
    // Stopped before anything is torn down, so that no opening, turn or cast goes on working with
    // units about to be cleared.
    for (RoutineHandle* routine : {&_opening, &_turn, &_cast}) routine->Stop();
    // Sent in hundredths of a second, the rest cut off: 83.456 seconds become 8345. A direct win
    // sends no time.
    if (win_or_loss && !direct_win) _battle_time_taken.Emit(Truncate(_battle_time * 100));
    HideChoice();
    if (show_black) {
        co_await Seconds(0.35f * timing::Scale());
        Utils::ShowBlackMask(0.6f * timing::Scale());
        co_await Seconds(0.35f * timing::Scale());
    }

    // Must come before the team is saved: it lifts dead heroes to 1 HP, and that is the state
    // SaveTeam then stores.
    CleanUp();
    win_or_loss ? HandOverWin(show_black, direct_win) : SaveTeam();

    MapControl& map = *MapControl::Instance();
    // Read now because it is needed after the wait, when the map may have changed.
    const bool in_arena = map.IsInLianHunJJ();
    // The bodies outlast the lists and are destroyed after the wait. Holding references lets the
    // loop below skip those that have gone by then.
    const std::vector<Ref<Object>> bodies(_enemy_p->children().begin(), _enemy_p->children().end());
    _hero_list.clear();
    _enemy_list.clear();
    map.AbortMapProcess(false);
    map.JustEndBattle();
    _state = eBattleState::NoBattle;
    ShowWorld(false);
    map.CalmTouches(kMapCalmAfterBattle);
    map.CalmTheTop(kMapTopCalmAfterBattle);
    TestBed::Instance()->RefreshTimeScale();
    co_await Seconds(timing::Scale());

    win_or_loss ? Recover() : map.HeroHitBack();
    for (Object* body : bodies) {
        if (body) Destroy(*body);
    }
    _battle_left.Emit();
    if (win_or_loss && in_arena) _lianhun_won.Emit();
}

void BattleControl::CleanUp() {
    GlobalThings::Instance()->_dlg_root->SetActive(true);
    JieJieManager::Instance()->ClearAllJieJie();
    // Searches the scene rather than _enemy_list, so enemies that RemoveUnit has taken off the
    // list are stopped too.
    for (CharControl* enemy : _enemy_p->GetAllBelow<CharControl>()) enemy->StopRoutines();
    for (CharControl* hero : DataControl::Instance()->_heros) {
        // Routines are stopped before the states are removed; the other way round, a late hit
        // could put a state back.
        hero->StopRoutines();  // hits and states still on their way
        hero->RemoveAllState();
    }
    for (CharControl* hero : MapControl::Instance()->_map_heros) {
        if (hero->IsDead()) {
            hero->_charState._hp = 1;
            hero->_charState._anger = 0;
        }
        hero->RefreshHudShow();
    }
    // An effect that is half played would go on in the next battle.
    for (Object* child : _hero_p->children()) {
        if (!child->Get<PlayerControl>()) Destroy(*child);
    }
}

void BattleControl::HandOverWin(bool show_black, bool direct_win) {
    // With either flag set nothing is rewarded, removed or saved.
    if (_muzhuang || _muzhuang_tz) return;
    MapControl& map = *MapControl::Instance();
    EnemyGroupDefine* group = map.GetCurrentEnemy();
    const float removal_delay = show_black ? 1.25f : 0.5f;
    // An NPC event ends here: the group goes and the team is saved, but neither _reward_earned nor
    // _enemy_killed is sent.
    if (group && group->_npc_event) {
        map.RemoveCurrentEnemy(removal_delay);
        SaveTeam();
        if (map.IsInLianHunJJ()) DropArenaItems();
        return;
    }

    // Kept aside because the group is removed before its type is last used; a missing group counts
    // as Normal.
    const eEnemyGroupType type = group ? group->_type : eEnemyGroupType::Normal;
    if (group) _reward_earned.Emit(*group, show_black ? 1 : 0.5f, direct_win);
    if (map.IsInHeaven()) {
        DataControl& data = *DataControl::Instance();
        // Goes up by one for each win until the maximum; the signal after it is sent at the
        // maximum too.
        if (data.GetHeavenDifficulty() < data._max_heaven_diff)
            data.SetHeavenDifficulty(data.GetHeavenDifficulty() + 1);
        _heaven_won.Emit();
    }
    map.RemoveCurrentEnemy(removal_delay);
    if (map.IsInEvenIce() && type == eEnemyGroupType::Normal) _evenice_progress_made.Emit(20);
    if (map.IsInEvenIce() && type == eEnemyGroupType::Rare) _evenice_progress_made.Emit(35);
    _enemy_killed.Emit(type);
}

void BattleControl::SaveTeam() {
    for (const CharControl* hero : MapControl::Instance()->_map_heros)
        DataControl::Instance()->SaveHeroState(hero->_char_index, true);
}

int BattleControl::GetEquipmentLevel(int enemy_lv) {
    // The upper end is left out, so level 10 gives 9 to 11, and level 1 gives 1 or 2.
    const int level = Random::Shared().Range(std::max(1, enemy_lv - 1), enemy_lv + 2);
    return std::clamp(level, 1, DataControl::Instance()->_maxEquipLevel);
}

void BattleControl::DropArenaItems() {
    Random& random = Random::Shared();
    auto drop = [&](std::shared_ptr<ItemBase> item) {
        const float x = random.Range(-0.1f, 0.1f), z = random.Range(-0.1f, 0.1f) - 0.1f;
        _item_won.Emit(item, MapControl::Instance()->_main_hero->object().WorldPosition() + Vec3(x, 0.5f, z),
                       2 + random.Range(0.f, 0.1f));
    };
    const int level = _lianhun_difficulty();
    // True at 0, 5, 10 and 15 only.
    if (level >= 0 && level <= 15 && level % 5 == 0)
        drop(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::HunZhuYuanPei, 1));
    // Whole-number division drops the fraction towards zero: level -5 gives 1 piece, -2 gives 2
    // and 7 gives 4. Below -5 there are none, which also keeps level * 2 + 10 from going under 0.
    for (int pieces = level >= -5 ? level / 3 + 2 : 0; pieces > 0; --pieces) {
        const int item_level = GetEquipmentLevel(DataControl::Instance()->GetHeroAvgLevel());
        // Of quality 4: the draw from 4 to 5 leaves its upper end out, as every whole-number draw does.
        drop(EquipmentGenerator::GenerateEquipment(item_level, 0, 0, eEquipmentType::None, -1, random.Range(4, 5), 0.3f,
                                                   0, level * 2.f + 10));
    }
}

// Team and personal recovery are added as percentages and passed on as a fraction: 5 and 3 make
// 0.08. A sum of 0 or less is skipped.
void BattleControl::Recover() {
    for (CharControl* hero : MapControl::Instance()->_map_heros) {
        const float hp = GetTeamBattleHPRecover() + hero->_charAttribute.BattleRecoverHP();
        const float mp = GetTeamBattleMPRecover() + hero->_charAttribute.BattleRecoverMP();
        if (hp > 0) hero->AddHPByPercent(hp / 100, true, true, 0);
        if (mp > 0) hero->AddMPByPercent(mp / 100, true, true);
    }
}
