/*
 * Reads the shared skills from content once, on the first request, and hands out shared pointers
 * to them, so callers asking for the same skill get the same object.
 */
#include "combat/skills/global_cast_skill.h"

#include "items/souls/mo_hun_type.h"
#include "platform/content/content.h"

const GlobalCastSkill& GlobalCastSkill::Instance() {
    static const GlobalCastSkill skills = [] {
        GlobalCastSkill read;
        content::Read("shared_skills.yaml", [&](const content::Node& root) {
            for (const content::Node& node : root["souls"].Items())
                read._mohun_skills.push_back(
                    {node.Get<eMoHunType>("soul"), std::make_shared<SkillData>(node.As<SkillData>())});
            for (const char* ball : {"fire_ball", "shadow_ball", "ice_ball"}) {
                // The order of these names fixes the slot numbers that DeriveSkill takes.
                read._derive_skills.push_back(std::make_shared<SkillData>(root.Get<SkillData>(ball)));
            }
        });
        return read;
    }();
    return skills;
}

std::shared_ptr<SkillData> GlobalCastSkill::GetMoHunSkill(eMoHunType type) {
    const auto& skills = Instance()._mohun_skills;
    const auto found = std::ranges::find(skills, type, &MoHunSkill::_mohun);
    // A linear search; the first entry listed for a soul wins.
    return found == skills.end() ? nullptr : found->_skill;
}

std::shared_ptr<const SkillData> GlobalCastSkill::DeriveSkill(size_t slot) {
    // A slot past the last ball throws std::out_of_range.
    return Instance()._derive_skills.at(slot);
}
