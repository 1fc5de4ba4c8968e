/*
 * Holds the drawing that the skill screens share: Tile and Tag make the parts, and ShowIcon and
 * ShowType later fill them from a skill.
 */
#include "ui/heroes/skills/skill_look.h"

#include "platform/text/text.h"
#include "ui/theme/theme.h"
#include "units/skills/skill_data.h"

namespace skill_look {
namespace {

std::string TypeText(const SkillData& skill) {
    if (skill._type == eSkillMainType::Passive) return text::Get("ui_skilltype_passive");
    if (skill._type == eSkillMainType::Leader) return text::Get("ui_skilltype_leader");
    // The type's name is a template that takes the mana cost as its argument.
    return text::Fill(SkillData::GetTypeName(skill._type), {std::to_string(skill.GetManaCost())});
}

}  // namespace

View Tile(Ref<Sprite>& icon, Ref<Sprite>& frame) {
    // Both references are captured and set when the tile is configured, so callers should pass
    // members that outlive the building, not locals.
    return theme::Tile().Configure<theme::TileFace>([&icon, &frame](theme::TileFace& tile) {
        icon = &tile.icon();
        frame = &tile.frame();
    });
}

View Tag(Words words) {
    return Icon(Picture("Skills/Tag"))
        .Flowing(Flow::Row)
        .Padding(16, 4)
        .Add(Text(std::move(words)).FontSize(Label::kSmallestSize).OneLine());
}

void ShowIcon(const SkillBase& skill, Sprite& icon) {
    // An empty place in the chain editor hides its icon, so it must be turned on again here.
    icon.object().SetActive(true);
    icon.SetPicture(skill.GetIcon());
    icon.SetColor(skill.GetLevel() > 0 ? kWhite : kGrey);
}

void ShowType(const SkillData& skill, Sprite& icon_frame, Sprite& tag_frame, Label& tag) {
    const Color color = SkillData::GetSkillColor(skill._type);
    icon_frame.SetColor(color);
    tag_frame.SetColor(color);
    tag.SetColor(color);
    tag.SetText(TypeText(skill));
}

std::string LevelText(int level) {
    return text::Get("ui_level") + std::to_string(level);
}

}  // namespace skill_look
