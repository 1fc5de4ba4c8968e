#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "platform/ui/view.h"

class ButtonState;
class CharControl;
class Label;
class SkillBase;
class SkillBonusControl;
class SkillData;
class SkillPassive;
class Sprite;

// The pop-up of one skill: what it does now and a level higher, its runes, and its upgrade.
class SingleSkillShowDlg : public Singleton<SingleSkillShowDlg> {
public:
    // Without a hero there is only the showing.
    void Show(std::shared_ptr<SkillBase> skill, CharControl* hero, bool only_show);
    void Refresh();
    void OnClickUpgrade();
    void OnClickClose() { _dlg->SetActive(false); }

private:
    void OnCreate() override;
    View Header();
    View UpgradeArea();
    void ShowUpgrade();
    void ShowActive(const std::shared_ptr<SkillData>& skill);
    void ShowPassive(const SkillPassive& skill);
    void ShowMarker(int index);

    std::shared_ptr<SkillBase> _skill;
    Ref<CharControl> _cur_hero;
    Ref<Object> _dlg, _max_lv_tip, _upgrade_need_skillpoint, _upgrade_need_rune, _bottom_btn, _close_btn;
    Ref<Label> _name, _cur_lv, _cur_desc, _cur_mp_cost, _next_desc, _upgrade_need_skillpoint_count;
    Ref<Sprite> _icon, _icon_frame;
    Ref<ButtonState> _upgrade_btn;
    std::vector<Ref<Object>> _skill_type;  // basic, anger, passive, leader
    std::vector<Ref<SkillBonusControl>> _skill_bonus;
};
