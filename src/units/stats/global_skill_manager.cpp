/*
 * Keeps two keyed stores for the whole team: values that GetValueByKey hands out while their owner
 * qualifies, and battle buffers with an optional effect object in the scene. Buffers leave through
 * RemoveBattleBuffer, which destroys the effect along with the entry.
 */
#include "units/stats/global_skill_manager.h"

#include <vector>

#include "platform/scene/scene.h"
#include "units/char_control.h"

GlobalSkillManager* GlobalSkillManager::Instance() {
    static GlobalSkillManager instance;
    return &instance;
}

float GlobalSkillManager::GetValueByKey(std::string_view key) const {
    const auto found = _globalSkills.find(key);
    if (found == _globalSkills.end()) return 0;
    const CharControl* owner = found->second._owner;
    // The owner is judged on each read, so a value can count again once its owner is back in the
    // team.
    return owner && owner->GetTeamPos() >= 0 && !owner->IsDead() ? found->second._value : 0;
}

void GlobalSkillManager::AddByKey(std::string_view key, float value, CharControl* owner) {
    _globalSkills[std::string(key)] = {value, owner};
}

void GlobalSkillManager::ClearByChar(const CharControl* owner) {
    for (auto& [key, skill] : _globalSkills) {
        if (skill._owner == owner) skill._value = 0;
    }
}

void GlobalSkillManager::AddBattleBuffer(BattleBuffer buffer, Object& parent) {
    if (const Template found = scene::FindTemplate(BattleBuffer::GetEffectPath(buffer.key))) {
        buffer._effectObj = &Instantiate(found, parent);
    }
    // An old buffer under this key must go first: overwriting its entry would drop the pointer by
    // which its effect is destroyed.
    RemoveBattleBuffer(buffer.key);
    std::string key = buffer.key;
    _battleBuffer.insert_or_assign(std::move(key), std::move(buffer));
}

void GlobalSkillManager::RemoveBattleBuffer(std::string_view key) {
    const auto found = _battleBuffer.find(key);
    if (found == _battleBuffer.end()) return;
    if (found->second._effectObj) Destroy(*found->second._effectObj);
    _battleBuffer.erase(found);
}

void GlobalSkillManager::RemoveAllBattleBuffer() {
    while (!_battleBuffer.empty()) RemoveBattleBuffer(std::string(_battleBuffer.begin()->first));
}

void GlobalSkillManager::RefreshBufferStatus(int frame) {
    std::vector<std::string> ended;
    for (const auto& [key, buffer] : _battleBuffer) {
        const bool fallen = buffer._owner && buffer._owner->IsDead();
        // With _duration 3 and _lastFrame 10 a buffer ends at frame 13. Keys are only gathered
        // here, since erasing inside the loop would invalidate its iterator.
        if (fallen || buffer._duration <= static_cast<float>(frame - buffer._lastFrame)) ended.push_back(key);
    }
    for (const std::string& key : ended) RemoveBattleBuffer(key);
}
