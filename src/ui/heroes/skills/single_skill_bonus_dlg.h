#pragma once

#include <memory>

#include "core/singleton.h"

class ButtonState;
class CharControl;
class Label;
class SkillData;
class Sprite;
struct SkillRune;

// The chip of one rune in the skill pop-up.
class SkillBonusControl : public Component {
public:
    void Setup(CharControl* hero, std::shared_ptr<SkillData> skill, int rune_index, bool already_gain, int gain_lv);
    void OnClickSkillBonus();

private:
    void OnCreate() override;

    Ref<Label> _gain_tip;
    Ref<Sprite> _icon;
    Ref<CharControl> _hero;
    std::shared_ptr<SkillData> _skill;
    int _rune_index = 0;
    bool _already_gain = false;
    int _gain_lv = 0;  // the skill level that opens the rune
};

// The pop-up of one rune, which is raised with materials from the bag.
class SingleSkillBonusDlg : public Singleton<SingleSkillBonusDlg> {
public:
    void ShowUp(CharControl* hero, std::shared_ptr<SkillData> skill, int rune_index, bool already_gain, int gain_lv);
    void Refresh();
    void OnClickUpgrade();
    void OnClickClose() { _dlg->SetActive(false); }

private:
    void OnCreate() override;
    const SkillRune& rune() const;

    Ref<Object> _dlg, _tip_gain_part, _upgrade_part;
    Ref<Sprite> _icon, _mat_icon;
    Ref<Label> _name, _desc, _bottom_tip, _lb_upgrade_mat;
    Ref<ButtonState> _upgrade_btn;
    std::shared_ptr<SkillData> _skill;
    int _rune_index = 0;
    Ref<CharControl> _cur_hero;
    bool _already_gain = false;
    int _gain_lv = 0;
};
