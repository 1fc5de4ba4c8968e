#include "world/enemies/enemy_action_control.h"

#include "combat/battle_control.h"
#include "core/data_control.h"
#include "platform/render/effects/particles.h"
#include "story/map_buff_manager.h"
#include "story/talk_manager.h"
#include "units/char_control.h"
#include "units/skills/skill_rune_unit.h"
#include "world/avatar/player_control.h"
#include "world/enemies/enemy_group_define.h"
#include "world/map/map_control.h"

namespace {

bool TeamGoesUnseen() {
    const CharControl* leader = DataControl::Instance()->GetLeader();
    const SkillRuneUnit* rune = leader ? leader->GetLeaderSkill() : nullptr;
    return MapControl::Instance()->IsInLianHunJJ() || MapBuffManager::Instance()->HasBuff(eMapBuffType::JiXing) ||
           (rune && rune->_type == eSkillRuneType::Leader_ShenXing);
}

}  // namespace

void EnemyActionControl::SetScanRange(float scan_range) {
    if (scan_range >= 0) _scan_range = scan_range;
    for (Particles* mark : _scan_pss) mark->Stop();
}

void EnemyActionControl::HideRangeShow() {
    for (Particles* mark : _scan_pss) mark->object().SetActive(false);
}

void EnemyActionControl::OnFrame() {
    const MapControl& map = *MapControl::Instance();
    if (!map._main_hero || object().GetAbove<EnemyGroupDefine>()->_is_dead) return;
    PlayerControl& mover = *object().Get<PlayerControl>();
    // Once a battle has begun, whoever gives chase stands: walking on, it would shove the hero through a wall. So it
    // does while the player has a screen open, which it would otherwise catch him under (those screens that hold the
    // whole map hold it already). It keeps its quarry all the same, and runs on after a won fight or once the screen
    // closes.
    const bool in_battle = BattleControl::Instance()->InBattle();
    const bool holds = in_battle || (MapControl::AScreenStands() && !TalkManager::Instance()->IsShowingUI());
    if (_tracking && _held != holds) {
        _held = holds;
        if (holds) mover.StopWalk(false);
        mover.SetEnabled(!holds);
    }
    if (holds) return;
    const bool forbidden = map.IsForbidBattle();
    const bool near = glm::distance(object().WorldPosition(), map._main_hero->object().WorldPosition()) <= _scan_range;
    if (_tracking == (near && !forbidden) || (!forbidden && TeamGoesUnseen())) return;

    _tracking = !_tracking;
    _tracking ? mover.FollowTarget(map._main_hero, 0.25f) : mover.StopWalk(true);
    mover._move_speed_scale = _tracking ? 1 : 0.5f;
    if (forbidden) mover.MoveToTarget(object().parent()->WorldPosition());
}
