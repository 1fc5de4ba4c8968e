#pragma once

#include <memory>

#include "platform/base/color.h"
#include "platform/scene/object.h"

class CharControl;
class Label;
class SkillBase;
class SkillData;
class SkillPassive;
class Sprite;

// A row that describes a skill, and opens its pop-up. It is as wide as its column.
class SkillRow : public Component {
public:
    void OnClicked();

    Ref<Label> _name, _desc, _lv;
    Ref<Sprite> _icon, _icon_frame;
    std::shared_ptr<SkillBase> _skill;
    Ref<CharControl> _hero;
    Ref<Object> _tip_lvup;
    bool _only_show = false;  // the pop-up offers no upgrade

protected:
    // The tag is the framed line that says what kind of skill it is.
    void Build(Ref<Sprite>& tag_frame, Ref<Label>& tag);
    void Show(std::shared_ptr<SkillBase> skill, CharControl* hero, bool is_simple);
};

// An active skill:   View::Of<SkillItemControl>().Name("skill_row_0").Bind(_rows)
class SkillItemControl : public SkillRow {
public:
    explicit SkillItemControl(bool only_show = false) { _only_show = only_show; }

    // `hero` is null for a skill that is only on show.
    void Setup(std::shared_ptr<SkillData> skill, CharControl* hero);

    Ref<Sprite> _inframe;
    Ref<Label> _inframe_desc;

private:
    void OnCreate() override { Build(_inframe, _inframe_desc); }
};

// A passive or a leader skill.
class SkillPassiveItemControl : public SkillRow {
public:
    static constexpr Color kPassiveColor = Color::Bytes(210, 190, 120);

    explicit SkillPassiveItemControl(bool leader_skill = false) : _leader_skill(leader_skill) {}

    void Setup(std::shared_ptr<SkillPassive> skill, CharControl* hero);

    Ref<Sprite> _passive_frame;
    Ref<Label> _passive_text;
    bool _leader_skill;

private:
    void OnCreate() override { Build(_passive_frame, _passive_text); }
};
