#pragma once

#include "platform/ui/view.h"

class Label;
class SkillBase;
class SkillData;
class Sprite;

// What the skill rows, the pop-ups and the chain editor draw alike.
namespace skill_look {

inline constexpr Color kGrey{0.5f, 0.5f, 0.5f};

View Tile(Ref<Sprite>& icon, Ref<Sprite>& frame);
// A short line in a thin frame.
View Tag(Words words = {});

// Grey until it is learned.
void ShowIcon(const SkillBase& skill, Sprite& icon);
// Says what kind of skill it is, in that kind's colour.
void ShowType(const SkillData& skill, Sprite& icon_frame, Sprite& tag_frame, Label& tag);
// The level word followed at once by the level.
std::string LevelText(int level);

}  // namespace skill_look
