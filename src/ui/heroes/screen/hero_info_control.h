#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "items/equipment/suit.h"
#include "platform/base/signal.h"
#include "platform/render/picture.h"
#include "platform/ui/view.h"

class AutoEquipSelType;
class ButtonState;
class CharControl;
class Equipment;
class HeroEquipmentSlot;
class HeroMoHunSlot;
class Label;
class MoHun;
class ModelView;
class ProgressBar;
class SkillItemControl;
class Sprite;
class TouchTarget;
class UIHeroHead;

// The main dialog's page of one hero. Its hero is the one that the pop-ups and choosers equip.
class HeroInfoControl : public Singleton<HeroInfoControl> {
public:
    static constexpr int kTab = 0;

    HeroInfoControl() { inst = this; }

    // Null while nobody has been hired.
    CharControl* GetCurrentHero() const;
    // Lists the hired heroes afresh, and shows the first.
    void SetupHeroHead();
    void ShowHero(CharControl* hero);
    void RefreshShow() { ShowHero(GetCurrentHero()); }
    // A hero whose gear has changed takes it anew: his sheet rebuilt, his display and this page redrawn.
    void Rebuild(CharControl& hero);

    // Null empties the slot. These touch no bag: the caller takes the new item out and puts the old one back.
    void SetHeroEquipment(int pos, std::shared_ptr<Equipment> equipment);
    void SetHeroMoHun(std::shared_ptr<MoHun> mohun);
    int GetCurrentHeroSuitCount(eSuitType suit_type) const;

    void OnClickShowHeroLeft() { ClickHead(_cur_hero_index - 1); }
    void OnClickShowHeroRight() { ClickHead(_cur_hero_index + 1); }
    void SetHeroEquipSet0() { SetHeroEquipSet(0); }
    void SetHeroEquipSet1();
    void OnClickCloseTipPeiZhuang2() { _tip_peizhuang2->SetActive(false); }
    // The option that hides the equipment sets (PeiZhuang) takes their two buttons away; the set in use stays worn.
    void HideEquipSetButtons(bool hide);
    void OnClickSetSkillChain();
    void OnClickQianNengUpgrade();
    void OnClickShowTipAttr();
    void OnClickCloseTipAttr() { _tip_attr_show->SetActive(false); }
    void OnPressHero3D();
    void OnClickHero3D();

    // Between the bags and the hero (hero_info_actions.cpp). TuiJian: the recommendation.
    void OnClickAddExp();
    void OnClickDropAllEquipment();
    void OnClickTuiJianEquipment();
    void OnChooseEquipSP(AutoEquipSelType& chip);
    void OnCloseTuiJianEquipment() { _tuijian_choose_type_dlg->SetActive(false); }
    void OnClickConfirmTuiJian();
    // Whether the bag holds something that would raise a slot's gear score.
    bool IsTuiJianNew() const;

    Template _hero_head_obj;
    std::vector<Ref<UIHeroHead>> _hero_head_list;
    std::vector<Ref<HeroEquipmentSlot>> _hero_equip_slots;
    Ref<HeroMoHunSlot> _hero_mohun_slot;
    std::vector<Ref<AutoEquipSelType>> _tuijian_equip_sps;
    // On the heroes button while some hero has points to spend on a skill, and on the skills tab while the hero
    // shown has; looked at every so many frames.
    Ref<Object> _skill_points_button_badge, _skill_points_tab_badge;
    static constexpr int kBadgeFrames = 20;
    Ref<ButtonState> _exp_book_btn;  // dull with no book to use

private:
    using Labels = std::vector<Ref<Label>>;
    int _frames_since_badge = kBadgeFrames;

    void OnStart() override;
    void OnLateFrame() override;
    void RefreshSkillPointsBadge();
    void ClickHead(int index);
    void SetHeroEquipSet(int index);
    void ShowModel(const CharControl& hero);
    void ShowHeader(const CharControl& hero);
    void ShowGear(const CharControl& hero);
    void ShowEquipSet(int index);
    void ShowSkills(CharControl& hero);
    void ShowLevelBlock(const CharControl& hero);
    void ShowSuits(const CharControl& hero);

    // hero_info_layout.cpp
    void OnCreate() override;
    void BuildPanels();
    View HeadList();
    View Header();
    View Figure();
    View Tools();
    View SkillPage();

    // hero_info_stats.cpp
    struct StatGroup;
    static const std::vector<StatGroup>& StatGroups();
    View StatPage();
    void ShowStats(const CharControl& hero);

    // hero_info_actions.cpp
    void RefreshExpBook();
    Routine ChangeExpAsyc(int level, float fraction, int new_level, float new_fraction, float delay);
    void OnExpValueChange(float value);
    void InitTuiJianChooseType();

    std::vector<Ref<Object>> _hero_head_ps;  // by country
    int _cur_hero_index = -1;
    Ref<Object> _left_btn, _right_btn, _in_team_sign, _anger_full;
    std::vector<Ref<Object>> _in_team_leader_and_battle;
    Ref<Label> _lb_hero_name, _lb_hero_main_attr_type, _lb_attr_lv, _lb_attr_exp, _lb_attr_hp, _lb_attr_mp;
    Ref<Label> _anger_percent, _lb_main_attr_desc;
    Ref<ProgressBar> _exp_progress, _hp_progress, _mp_progress, _anger_progress;

    Ref<Object> _top_main_attr_part, _top_qianneng, _suit_info_p;
    Labels _qianneng_lbs, _lb_attr_main, _lb_attr_basic, _lb_attr_battle, _lb_attr_magic_atk, _lb_attr_magic_resist;
    Labels _lb_attr_chance, _lb_attr_debuff_resist, _lb_attr_reward;

    std::vector<Ref<Sprite>> _equip_set_bgs;
    Labels _equip_set_texts;
    Ref<ModelView> _showcase;
    Ref<TouchTarget> _showcase_touch;
    Ref<Object> _hero_3d_p;
    bool _press_hero_3d = false;
    Vec2 _press_pre_pos{0};

    std::vector<Ref<SkillItemControl>> _skill_objs;
    Ref<Label> _skill_point_tip, _skill_point_text;
    std::vector<Ref<Sprite>> _skill_point_lines;

    Ref<Sprite> _exp_book_icon;
    std::vector<Picture> _exp_book_tex2des;  // a plain book, none, an advanced one
    std::vector<Ref<Sprite>> _exp_book_texs;
    Ref<Label> _exp_book_count;
    int _using_exp_or_exp2 = 0;  // 1 for the advanced book

    Ref<Object> _tuijian_tip, _tuijian_choose_type_dlg, _tuijian_type_p;
    Template _tuijian_type_obj;
    Ref<ButtonState> _confirm_tuijian_btn;
    Ref<Object> _tip_attr_show, _tip_peizhuang2;  // PeiZhuang: an equipment set
};
