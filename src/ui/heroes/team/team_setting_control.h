#pragma once

#include <vector>

#include "core/singleton.h"
#include "platform/ui/view.h"

class Label;
class ModelView;
class Sprite;
class UIHero3DShow;
class UIHeroHead;

// The main dialog's page on which the player makes up the team: a head for every hired hero, the six places of the
// team with live models, the leader, and two presets of the team that can be switched from the map too.
class TeamSettingControl : public Singleton<TeamSettingControl> {
public:
    static constexpr int kTab = 4;
    static constexpr int kPresets = 2;

    TeamSettingControl() { inst = this; }

    void Setup();
    // After every change to the team with true: the map's team is then rebuilt when the dialog closes.
    void RefreshTeamPos(bool is_changed);
    void NotifyClose();

    void ShowSetTeamLeader();
    void HideSetTeamLeader();
    void ShowTeamSet(int index);
    void SetTeamSet0() { SetTeamSet(0); }
    void SetTeamSet1() { SetTeamSet(1); }
    void SetTeamSet0Quick() { SetTeamSetQuick(0); }
    void SetTeamSet1Quick() { SetTeamSetQuick(1); }
    void OnClickShowTeamQuickSet();
    void OnClickHideTeamQuickSet();
    void SetTeamHeroEquipSet(int cur_index);
    void OnClickCheckTeamSetTongBu();
    void OnClickShowTipTeamSet();
    void OnClickCloseTipTeamSet();
    void OnClickShowTipTeamGold();
    void OnClickCloseTipTeamGold();
    void Show3DBase(int index, bool is_show, float delay);

    bool NeedsRefreshHero() const { return _need_refresh_hero; }

    Template _hero_head_obj;
    Ref<Object> _hero_head_p;
    std::vector<Ref<UIHeroHead>> _hero_head_list;
    std::vector<Ref<UIHero3DShow>> _slots;
    Ref<Object> _choose_leader_panel, _leader_hero_head_p;
    // The model places, built when the page is first seen: a place's live picture, and its plinth as its base.
    std::vector<Ref<ModelView>> _battle_hero_texs;
    std::vector<Ref<Object>> _3d_hero_p;
    std::vector<Ref<ModelView>> _3d_hero_bases;
    Ref<Object> _tip_teamset, _tip_teamgold;
    bool _teamset_tongbu = false;  // TongBu: choosing a preset also chooses its heroes' equipment set
    Ref<Object> _teamset_tongbu_check;
    Ref<Label> _team_extra_gold;
    Ref<Object> _team_extra_gold_help;
    Ref<Object> _team_quickset;
    std::vector<Ref<Sprite>> _team_set_bgs;
    std::vector<Ref<Label>> _team_set_texts;
    std::vector<Ref<Sprite>> _team_quick_set_bgs;
    // A gold rim round the active preset, which the two greys alone hardly tell apart.
    std::vector<Ref<Object>> _team_set_rims, _team_quick_set_rims;
    std::vector<Ref<Label>> _team_quick_set_texts;

private:
    void OnCreate() override;
    void OnStart() override;
    void SetTeamSet(int index);
    void SetTeamSetQuick(int index);
    Routine Show3DBaseAsyc(int index, bool is_show, float delay);

    // team_setting_layout.cpp
    View HeadList();
    View Places();
    View Tools();
    View PresetButton(int index, bool quick);
    void BuildPanels(Object& page);
    void BuildModelPlaces();

    bool _need_refresh_hero = false;
    Ref<Object> _page, _model_pool;
};
