#pragma once

#include <memory>

#include "units/skills/skill_data.h"

enum class eMoHunType : int;

struct MoHunSkill {
    eMoHunType _mohun;
    std::shared_ptr<SkillData> _skill;
};

// The skills that belong to no unit, from content/shared_skills.yaml.
class GlobalCastSkill {
public:
    // What a soul of that kind casts at the start of a battle; null for most. There is one such skill for the whole
    // game: each soul writes its strength into it before casting it, and the last strength written stays.
    static std::shared_ptr<SkillData> GetMoHunSkill(eMoHunType type);
    // 0 the fire ball, 1 the shadow ball, 2 the ice ball.
    static std::shared_ptr<const SkillData> DeriveSkill(size_t slot);

private:
    static const GlobalCastSkill& Instance();

    std::vector<MoHunSkill> _mohun_skills;
    std::vector<std::shared_ptr<const SkillData>> _derive_skills;
};
