/*
 * Keeps the standing barriers, at most one of a kind, and runs down their time. AddJieJie raises
 * or renews one, PassTime drops those that run out, and the getters read whatever is still listed.
 */
#include "combat/states/jie_jie_manager.h"

std::string JieJieItem::GetBase(eStateType type) {
    constexpr std::string_view kPrefix = "JieJie_";
    const std::string name = EnumName(type);
    // Moves the prefix to the end, so JieJie_X becomes XJieJie. A name without the prefix gives an
    // empty string.
    return name.starts_with(kPrefix) ? name.substr(kPrefix.size()) + "JieJie" : "";
}

void JieJieItem::Destroy() const {
    if (_effect) ::Destroy(*_effect);
}

void JieJieManager::AddJieJie(eStateType jiejie_type, float value, float duration, Object* effect,
                              float jiejie_reduce_physic, float jiejie_add_critrate) {
    const auto standing = std::ranges::find(_jiejie_list, jiejie_type, &JieJieItem::_type);
    if (standing == _jiejie_list.end()) {
        _jiejie_list.push_back({jiejie_type, value, duration, effect, jiejie_reduce_physic, jiejie_add_critrate});
        return;
    }
    // Value and duration each take the larger, independently; the effect and the two extras of the
    // first barrier stay.
    standing->_value = std::max(standing->_value, value);
    standing->_duration = std::max(standing->_duration, duration);
    // The standing barrier has its own effect, so the new one is left to expire.
    if (effect) Destroy(*effect, 5);
}

void JieJieManager::PassTime(float delta_time) {
    for (JieJieItem& barrier : _jiejie_list) {
        if ((barrier._duration -= delta_time) <= 0) barrier.Destroy();
    }
    // Uses the same test as the loop, so exactly the barriers whose effects were just destroyed
    // leave the list.
    std::erase_if(_jiejie_list, [](const JieJieItem& barrier) { return barrier._duration <= 0; });
}

void JieJieManager::ClearAllJieJie() {
    for (const JieJieItem& barrier : std::exchange(_jiejie_list, {})) barrier.Destroy();
}

float JieJieManager::GetJieJieValue(eStateType type) const {
    const auto found = std::ranges::find(_jiejie_list, type, &JieJieItem::_type);
    return found == _jiejie_list.end() ? 0 : found->_value;
}

float JieJieManager::FirstPositive(float JieJieItem::*extra) const {
    for (const JieJieItem& barrier : _jiejie_list) {
        if (barrier.*extra > 0) return barrier.*extra;
    }
    return 0;
}
