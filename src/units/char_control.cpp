/*
 * Ties a unit's template, state, buffs and attribute sheet together, and answers which side and
 * rank it belongs to. The identity checks build on one another and also decide where names and
 * main attributes come from. Changes of gear or soul share one order: alter the state, derive the
 * attributes again, then save.
 */
#include "units/char_control.h"

#include <utility>

#include "core/data_control.h"
#include "items/souls/mo_hun.h"
#include "platform/scene/timing.h"
#include "platform/text/text.h"

using enum eCharIdentity;

// The sheet keeps the addresses of this unit and of its two buff maps, so a plain copy of the
// sheet would go on reading this unit's buffs.
CharControl::CharControl(const UnitTemplate& unit_template)
    : UnitTemplate(unit_template),
      _charAttribute(*this, _bufferManager._battleBuffer, _bufferManager._battleLightring) {
    _bufferManager._self = this;
}

bool CharControl::isPlayer() const {
    return _charIdentity == Hero || _charIdentity == Player_summon || _charIdentity == Player_item;
}

// `Enemy_item` is left out, so such a unit is neither player nor enemy by these checks; only
// `isItem` finds it.
bool CharControl::isEnemy() const {
    return _charIdentity == Enemy || _charIdentity == Enemy_summon || isElite();
}
bool CharControl::isSummon() const {
    return _charIdentity == Player_summon || _charIdentity == Enemy_summon;
}
bool CharControl::isItem() const {
    return _charIdentity == Player_item || _charIdentity == Enemy_item;
}
bool CharControl::isElite() const {
    return _charIdentity == Elites || _charIdentity == Boss;
}
// Goes by the soul and not by `_charIdentity`, so it is a different question from whether the
// identity is `Boss`.
bool CharControl::IsBoss() const {
    return !isPlayer() && MoHun::IsBoss(_enemy_mohun);
}

// For elites and bosses the result carries markup, such as "[0099ff]" before the name and
// "[ffffff]" after it, so it is for display and not for comparing names.
std::string CharControl::GetName() const {
    if (!isEnemy()) return text::Get(_name);
    const std::string name = EnemyName();
    if (!isElite()) return name;
    return (_charIdentity == Boss ? "[ff8020]" : "[0099ff]") + name + "[ffffff]";
}

std::string CharControl::GetDesc() const {
    return text::Get(_desc);
}
std::string CharControl::GetClass() const {
    return text::Get(_class);
}

eCharType CharControl::GetCharType() const {
    return isPlayer() ? _charType : MoHun::GetMainAttr(_enemy_mohun);
}

std::string CharControl::GetCharTypeStr() const {
    // Indexed by the enum's value, so the order must match `eCharType`. `All` has no key here and
    // is ruled out before the lookup.
    constexpr const char* kKeys[] = {"ui_str", "ui_dex", "ui_int"};
    return isPlayer() && _charType != eCharType::All ? text::Get(kKeys[ToInt(_charType)]) : "";
}

void CharControl::SetEquipmentSetIndex(int index) {
    // The index changes first, so that the derivation and both saves see the new set.
    _charState._currentEquipmentsIndex = index;
    ResetAttribute();
    DataControl::Instance()->SaveHeroEquipsIndex(_char_index, index);
    SaveLevelRecord();
}

void CharControl::SetEquipment(int pos, std::shared_ptr<Equipment> equip) {
    _charState.GetCurrentEquipments()[pos] = equip;
    ResetAttribute();
    DataControl::Instance()->SaveHeroEquipment(_char_index, pos, equip.get(), _charState._currentEquipmentsIndex);
}

// An empty slot ends it here, with no derivation and no save. Otherwise the null pointer records
// the slot as empty in the current set.
void CharControl::RemoveEquipment(int pos) {
    if (!_charState.GetCurrentEquipments().erase(pos)) return;
    ResetAttribute();
    DataControl::Instance()->SaveHeroEquipment(_char_index, pos, nullptr, _charState._currentEquipmentsIndex);
}

void CharControl::SetMoHun(std::shared_ptr<MoHun> mohun) {
    _charState.SetMoHun(mohun);
    ResetAttribute();
    DataControl::Instance()->SaveHeroMoHun(_char_index, mohun.get(), _charState._currentEquipmentsIndex);
}

void CharControl::SaveLevelRecord() const {
    DataControl::Instance()->SaveHeroState(_char_index, true);
}

// Once the countdown runs out, the position index starts again from 0. With 0.05 left and steps of
// 0.02 that happens on the third step. Setting the countdown to exactly 0 lets later steps leave
// at the first line until one of the two is set again.
void CharControl::OnFixedStep() {
    if (_reset_damage_show_pos_cd <= 0 && _damage_show_pos_index <= 0) return;
    _reset_damage_show_pos_cd -= timing::RealDelta();
    if (_reset_damage_show_pos_cd > 0) return;
    _reset_damage_show_pos_cd = 0;
    _damage_show_pos_index = 0;
}
