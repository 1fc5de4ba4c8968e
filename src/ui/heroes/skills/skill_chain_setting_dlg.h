#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "platform/ui/view.h"

class CharControl;
class Label;
class SkillData;
class Sprite;
class TextTabControl;

// One of the hero's skills in the chain editor, or one place of a chain.
class SkillItemSettingControl : public Component {
public:
    explicit SkillItemSettingControl(bool in_chain = true) : _in_chain(in_chain) {}

    // An empty place has no skill, and -1 for both numbers.
    void Setup(std::shared_ptr<SkillData> skill, int index, int action_pos);
    void OnClicked();

private:
    void OnCreate() override;

    Ref<Sprite> _icon, _icon_frame, _inframe;
    int _index = -1, _action_pos = -1;
    Ref<Label> _inframe_desc, _name;
    Ref<Object> _delete_sign;
    std::shared_ptr<SkillData> _skill;
    bool _in_chain;
};

// Edits the three orders in which automatic battle uses a hero's skills. Nothing is stored until it is confirmed.
class SkillChainSettingDlg : public Singleton<SkillChainSettingDlg> {
public:
    enum Tab { kNormal, kBoss, kSingle };
    static constexpr int kPlaces = 6;

    void ShowUp(CharControl* hero);
    void Refresh();
    // -1 when none is selected.
    int EditingTabIndex() const;

    void OnClickAddItem(int index);
    void OnClickRemoveItem(int index, int pos);
    void OnClickEnableBossTarget();
    void OnClickEnableSingleTarget();
    void OnClickBackToDefault();
    void OnClickConfirm();
    void OnClickClose() { _dlg->SetActive(false); }
    void OnClickShowHelp();
    void OnClickCloseHelp() { _tip_dlg->SetActive(false); }

private:
    using Entries = std::vector<Ref<SkillItemSettingControl>>;

    void OnCreate() override;
    std::vector<int> Usable(std::vector<int> chain) const;
    std::vector<int>* EditingChain();
    void OnChainEdited();
    void ShowChain(const std::vector<int>& chain, const Entries& places) const;

    Ref<Object> _dlg, _tip_dlg;
    Entries _hero_skills, _chain_skills, _chain_boss_skills, _chain_single_skills;
    Ref<CharControl> _hero;
    std::vector<std::shared_ptr<SkillData>> _skills;
    std::vector<int> _actions, _actions_single, _actions_boss;
    std::vector<Ref<Object>> _enable_singletarget_inside, _enable_bosstarget_inside;
    bool _enable_singletarget = false, _enable_bosstarget = false;
    std::vector<Ref<TextTabControl>> _tab_chains;
};
