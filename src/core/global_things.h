#pragma once

#include <array>
#include <vector>

#include "core/singleton.h"
#include "platform/base/color.h"
#include "platform/render/picture.h"

enum class eEquipmentType : int;

// The scene's registry of shared pictures, colours, parents and templates.
class GlobalThings : public Singleton<GlobalThings> {
public:
    // Pictures and colours, from content/global_things.yaml. Yeshuijing: night crystal; yijieyuntie: meteoric iron.
    Picture _icon_gold, _icon_diamond, _icon_yeshuijing, _icon_yijieyuntie;
    Picture _btn_rect_disable, _btn_rect_red, _btn_rect_green, _btn_rect_blue;
    Picture _tex_lock, _tex_unlock, _hero_empty;
    Picture _general_bg_frame, _general_bg_no_frame, _gem_empty, _gem_open;
    std::vector<Picture> _equip_part_icons;
    std::vector<Picture> _equip_attr_icons;  // an ordinary attribute, a rerolled one
    std::vector<Picture> _tab_map_texes, _quest_chest_icons;
    std::vector<Picture> _hunzhu_signs;  // a soul's open socket, a filled one
    std::vector<Color> _rune_colors, _mohun_attr_colors;
    std::vector<Color> _xianrenzhang_mat;  // a ripe cactus, and one of the eternal night

    // Parents
    Ref<Object> _hud_p, _battle_hud_p, _dlg_root, _map_drop_things_p;

    // Templates, each set by the folder that builds the thing.
    Template _map_enemy_hud_obj, _map_hero_hud_obj, _map_npc_hud_obj, _map_port_hud_obj, _map_thing_hud_obj;
    Template _battle_enemy_hud_obj, _battle_hero_hud_obj, _battle_state_obj, _battle_mohun_show_obj;
    Template _map_get_coin_tip, _map_damage_show_obj, _damage_show;
    Template _yinyang_item_info, _hunzhu_ui_obj, _tianxin_gem_obj;
    Template _map_kill_effect, _map_hit_effect, _map_foot_step, _map_dash_effect, _xrz_kill_effect;
    Template _effect_zibao, _ground_explode_effect, _addhp_effect, _addmp_effect, _addanger_effect;
    Template _levelup_effect, _level_up_effect, _add_exp_effect, _use_item_effect;
    Template _drop_equipment, _drop_item, _enemy_cactus;
    std::array<Template, 5> _chest_objs;
    std::array<Template, 4> _drop_effects_normal;
    std::array<Template, 2> _drop_effects_orange, _drop_effects_red, _tianxin_arrows;
    std::array<Template, 1> _drop_effects_mohun;

    // The icon of an empty slot; none for a type that has no slot. (items/global_things_icons.cpp)
    Picture GetEquipPartTex(eEquipmentType type) const;
    Picture GetEquipPartTex(int slot_index) const { return _equip_part_icons.at(slot_index); }

    // The drawing depth for a floating damage number: those that follow each other closely alternate.
    int TakeDamageDepth();

private:
    static constexpr int kFirstDepth = 10;

    void OnCreate() override;
    void OnFrame() override;

    int _cur_depth = kFirstDepth;
    float _cur_depth_cd = 0;
};
