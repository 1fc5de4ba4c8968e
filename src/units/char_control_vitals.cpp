/*
 * Moves HP, MP and anger within their limits and tells the displays about it. HP and MP gains are
 * weakened by curses first, then clamped into `_charState`, saved on request and reported through
 * `vitals_changed`; floating numbers go out as separate signals. Losses take the same path as
 * negative amounts and skip the weakening. The maxima of HP and MP come from `_charAttribute`, so
 * the sheet has to be current before a call.
 */
#include <algorithm>

#include "items/souls/mo_hun_type.h"
#include "platform/base/numbers.h"
#include "units/char_control.h"
#include "units/unit_surroundings.h"

namespace {

// The map's curses spare the enemies.
template <class Amount>
Amount AfterCurse(const CharControl& unit, eMapBuffType curse, Amount amount) {
    const float percent = unit.isEnemy() ? 0 : UnitSurroundings::Instance()->map_buff_value(curse);
    // A curse of 25 turns 200 into 150. Without a curse the amount skips the float, which could
    // not hold every large HP value exactly.
    return percent > 0 ? Truncate<Amount>(static_cast<float>(amount) * (1 - percent / 100)) : amount;
}

int64_t WeakenedHealing(const CharControl& unit, int64_t hp) {
    const UnitSurroundings& surroundings = *UnitSurroundings::Instance();
    if (surroundings.in_battle()) {
        hp = AfterCurse(unit, eMapBuffType::JinLiao, hp);
        if (surroundings.state_value(unit, eStateType::RuoLiao) >= 1) hp /= 2;
    }
    // The reductions multiply: with curses of 25 and 50 and the state between them, 400 becomes
    // 300, 150 and then 75. This last curse works outside battle too.
    return hp > 0 ? AfterCurse(unit, eMapBuffType::YongYeZuZhou, hp) : hp;
}

bool IsTrainingDummy(const CharControl& unit) {
    return unit.isEnemy() && unit._enemy_mohun == eMoHunType::MuZhuang;
}

int ExtraAnger(const CharAttribute& sheet, eAddAngerSource source) {
    if (source == eAddAngerSource::BasicAttack || source == eAddAngerSource::Skill) return Truncate(sheet.ExtraAnger);
    return source == eAddAngerSource::TakeDamage ? Truncate(sheet.TakeDamageExtraAnger) : 0;
}

int AddWithin(int value, int64_t change, int max) {
    // The sum is made in 64 bits so that it cannot wrap. With a maximum of 100, 90 + 30 gives 100,
    // and 10 - 30 gives 0.
    return std::max(0, std::min(Saturate(value + change), max));
}

}  // namespace

float CharControl::GetHPPercent() const {
    const int64_t life = _charAttribute.Life();
    return life > 0 ? static_cast<float>(static_cast<double>(_charState._hp) / static_cast<double>(life)) : 0;
}

float CharControl::GetMPPercent() const {
    const float mana = _charAttribute.Mana();
    return mana > 0 ? static_cast<float>(_charState._mp) / mana : 0;
}

void CharControl::SetHp(int64_t hp) {
    // There is no lower bound: zero or less is stored as it is and counts as dead.
    _charState._hp = std::min(hp, _charAttribute.Life());
    RefreshHudShow();
}

void CharControl::SetMp(float mp) {
    _charState._mp = std::min(Truncate(mp), Truncate(_charAttribute.Mana()));
    RefreshHudShow();
}

int64_t CharControl::AddHP(int64_t hp, bool save, bool show_hud, float show_hud_delay, std::string prefix,
                           bool atleast_1hp) {
    if (IsDead()) return 0;
    if (hp > 0) hp = WeakenedHealing(*this, hp);

    const int64_t floor = atleast_1hp || IsTrainingDummy(*this) ? 1 : 0;
    const int64_t room = _charAttribute.Life() - _charState._hp;
    // With life 1000 and HP 900, a gain of 300 finds room for 100, so HP ends at 1000 while 300 is
    // returned. The floor of 1 keeps a training dummy alive through a loss of any size.
    _charState._hp = std::max(floor, _charState._hp + std::min(hp, room));
    if (save) SaveLevelRecord();
    RefreshHudShow();

    if (show_hud) {
        const bool stolen = prefix == "drawlife" && UnitSurroundings::Instance()->in_battle();
        hp_gain_shown.Emit({hp, "[00ff00]" + (stolen ? "" : prefix), stolen ? "DrawLife" : "", show_hud_delay});
    }
    return hp;
}

int64_t CharControl::AddHPByPercent(float percent, bool save, bool show_hud, float show_hud_delay) {
    return AddHP(Truncate<int64_t>(static_cast<float>(_charAttribute.Life()) * percent), save, show_hud,
                 show_hud_delay);
}

int CharControl::AddMP(int mp, bool save, bool show_effect, float show_hud_delay) {
    if (mp == 0 || IsDead()) return 0;
    if (mp > 0) mp = AfterCurse(*this, eMapBuffType::YongYeZuZhou, mp);

    _charState._mp = AddWithin(_charState._mp, mp, Truncate(_charAttribute.Mana()));
    if (save) SaveLevelRecord();
    RefreshHudShow();

    if (mp > 0 && show_effect) mp_gain_shown.Emit({mp, "[4488ff]", "", show_hud_delay});
    return mp;
}

int CharControl::AddMPByPercent(float percent, bool save, bool show_hud, float show_hud_delay) {
    return AddMP(Truncate(_charAttribute.Mana() * percent), save, show_hud, show_hud_delay);
}

void CharControl::AddAnger(int anger, eAddAngerSource source) {
    if (IsDead() || !isPlayer()) return;
    if (_charAttribute.AddDamageAndNoAnger > 0 && UnitSurroundings::Instance()->in_battle()) return;

    _charState._anger = AddWithin(_charState._anger, int64_t{anger} + ExtraAnger(_charAttribute, source), kMaxAnger);
    RefreshHudShow();
    if (source == eAddAngerSource::Extra) anger_gain_shown.Emit();
}

void CharControl::RefreshHudShow() {
    // The reported maximum is at least 1, so a listener can divide by it even when the sheet has
    // no life.
    vitals_changed.Emit({_charState._hp, std::max<int64_t>(1, _charAttribute.Life()), _charState._mp,
                         Truncate(_charAttribute.Mana()), _charState._anger});
}
