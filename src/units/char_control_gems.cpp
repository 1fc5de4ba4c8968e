/*
 * Keeps the gem list of roster entry 12 and pays out the rune rewards tied to each gem.
 * `GainTianXinGem` grows the list but does not announce it; `AddTianXinGem` calls it in a loop and
 * emits the result once. Healing goes straight into HP, while a shield leaves as a `state_earned`
 * signal.
 */
#include <algorithm>

#include "platform/base/random.h"
#include "units/char_control.h"
#include "units/unit_surroundings.h"

namespace {

constexpr int kTianXin = 12;  // her place in the roster
constexpr int kMaxGems = 6;
constexpr float kShieldSeconds = 1000;

}  // namespace

bool CharControl::HaveTianXinGem() const {
    return _char_index == kTianXin;
}

void CharControl::ClearTianXinGem() {
    _tianxin_gems.clear();
    tianxin_gems_changed.Emit(_tianxin_gems);
}

void CharControl::AddTianXinGem(int type, int count) {
    if (!HaveTianXinGem() || !_battle_unit_hud) return;
    for (int i = 0; i < count; ++i) GainTianXinGem(type);
    tianxin_gems_changed.Emit(_tianxin_gems);
}

void CharControl::GainTianXinGem(int type) {
    // A seventh gem is dropped, yet the runes below still react to it.
    if (std::ssize(_tianxin_gems) < kMaxGems) _tianxin_gems.push_back(type);

    // Divided, because 20 × 0.01f comes out a hair below a fifth, and a fifth of 10000 would heal 1999.
    const float healing = GetPassiveValue(eSkillRuneType::AddHPWhenGetTJDark);
    if (type == kDarkGem && healing > 0) AddHPByPercent(healing / 100, false, true, 0);

    const float shield = GetPassiveValue(eSkillRuneType::AddHuDunWhenGetTJIce);
    if (type == kIceGem && shield > 0) {
        // A rune value of 25 on a life of 2000 gives a shield of 500.
        const float amount = shield / 100 * static_cast<float>(_charAttribute.Life());
        UnitSurroundings::Instance()->state_earned.Emit(*this, eStateType::HuDun, amount, kShieldSeconds);
    }
}

int CharControl::GetTianXinGemCount(int gem_type) const {
    return static_cast<int>(std::ranges::count(_tianxin_gems, gem_type));
}

void CharControl::RestockForBattle() {
    if (GetPassiveValue(eSkillRuneType::ShenSheShou) > 0) _arrow_count = 0;
    if (!HaveTianXinGem()) return;
    ClearTianXinGem();
    if (GetSuitValue(eSuitType::LingLongZhiXin) <= 0) return;
    // One call per gem gives each its own draw, and the runes reward these gems too.
    for (int i = 0; i < kMaxGems; ++i) AddTianXinGem(Random::Shared().Range(kIceGem, kDarkGem + 1), 1);
}
