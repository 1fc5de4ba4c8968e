/*
 * Shows one skill of a hero as a button: Setup fills it, RefreshState dims it, and a tap passes
 * its slot to BattleControl.
 */
#pragma once

#include "platform/scene/object.h"

class CharControl;
class Label;
class SkillData;
class Sprite;

// One button of the skill bar.
class BattleSkillBtnControl : public Component {
public:
    explicit BattleSkillBtnControl(int index) : _index(index) {}

    void Setup(const SkillData& skill, CharControl& caster);
    void RefreshState(bool can_cast, bool mana_enough);
    void OnClicked();

private:
    void OnCreate() override;

    Ref<Label> _name, _title, _mana;
    Ref<Sprite> _icon, _icon_frame;
    // BattleScreen numbers the slots from 0 to 3.
    const int _index;
};
