/*
 * Applies experience and potential levels to a unit's record and brings the stat sheet back in
 * line. `_charState` holds the lasting numbers; `ResetAttribute` derives the sheet from them
 * again, and only then can HP and MP be refilled to the new maximum. A rejected change returns
 * early, so it neither saves nor emits.
 */
#include <utility>

#include "core/data_control.h"
#include "platform/base/numbers.h"
#include "units/char_control.h"

namespace {

constexpr int kTracks = CharAttribute::kQianNengTracks;

int TrackLevel(int qn_lv, int track) {
    // With three tracks, level 7 gives 3, 2 and 2: two full rounds, and the remainder of 1 goes to
    // track 0.
    return qn_lv / kTracks + (qn_lv % kTracks > track ? 1 : 0);
}

}  // namespace

void CharControl::SetupState(CharState state) {
    _charState = std::move(state);
    if (!_charState._unlocked) return;
    InitSkill();
    ResetAttribute();
}

bool CharControl::AddExp(int exp, bool calc_extra_exp, float show_delay) {
    if (!_charState.CanLevelUp()) return false;
    if (calc_extra_exp) exp = Truncate(static_cast<float>(exp) * (_charAttribute.ExtraExp() * 0.01f + 1));

    // Read before the record's `AddExp` overwrites them, because listeners get the old values
    // beside the new.
    const int old_level = _charState._level;
    const float old_progress = GetExpProgress();
    const bool levelled = _charState.AddExp(exp);
    if (levelled) {
        ResetAttribute();
        SetHp(_charAttribute.Life());
        SetMp(_charAttribute.Mana());
    }
    SaveLevelRecord();
    exp_gained.Emit({exp, old_level, old_progress, _charState._level, GetExpProgress(), show_delay});
    return levelled;
}

float CharControl::GetExpProgress() const {
    return static_cast<float>(_charState._exp) / static_cast<float>(_charState.LevelUpExp());
}

int CharControl::GetQianNengCurIndex() const {
    return _charState._qn_lv % kTracks;
}
int CharControl::GetQianNengLv_MainAttr() const {
    return TrackLevel(_charState._qn_lv, 0);
}
int CharControl::GetQianNengLv_Vit() const {
    return TrackLevel(_charState._qn_lv, 1);
}
int CharControl::GetQianNengLv_CritValue() const {
    return TrackLevel(_charState._qn_lv, 2);
}

void CharControl::AddQianNengLv() {
    SetQianNengLv(_charState._qn_lv + 1);
}

void CharControl::SetQianNengLv(int lv) {
    if (lv < 0 || lv > DataControl::Instance()->_max_qianneng_lv) return;
    _charState._qn_lv = lv;
    SaveLevelRecord();
    ResetAttribute();
}
