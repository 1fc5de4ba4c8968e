#include "units/stats/global_skill_manager.h"

#include "units/char_control.h"

GlobalSkillManager* GlobalSkillManager::Instance() {
    static GlobalSkillManager instance;
    return &instance;
}

float GlobalSkillManager::GetValueByKey(std::string_view key) const {
    const auto found = _globalSkills.find(key);
    if (found == _globalSkills.end()) return 0;
    const CharControl* owner = found->second._owner;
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
