#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/base/ref.h"
#include "units/stats/battle_buffer.h"

class CharControl;
class Object;

// A value that one unit's skill lends to the whole team.
struct GlobalSkill {
    static constexpr std::string_view Exp = "Exp";

    float _value = 0;
    Ref<CharControl> _owner;
};

// Team-wide values and buffs, which every stat sheet takes into account. No skill of the game grants one.
class GlobalSkillManager {
public:
    static GlobalSkillManager* Instance();

    // 0 unless the value's owner is alive and in the team.
    float GetValueByKey(std::string_view key) const;
    void AddByKey(std::string_view key, float value, CharControl* owner);
    void ClearByChar(const CharControl* owner);

    // The buff's effect, when the assets hold one, shows under `parent`.
    void AddBattleBuffer(BattleBuffer buffer, Object& parent);
    void RemoveBattleBuffer(std::string_view key);
    void RemoveAllBattleBuffer();
    // At the battle's action frame `frame`, ends the buffs of fallen owners and those that have run out.
    void RefreshBufferStatus(int frame);
    bool HasBattleBuff() const { return !_battleBuffer.empty(); }

    std::map<std::string, GlobalSkill, std::less<>> _globalSkills;
    BattleBuffers _battleBuffer;
};
