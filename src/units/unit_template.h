#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/gift_data.h"
#include "platform/render/picture.h"
#include "units/char_state.h"
#include "units/stats/char_basic_attribute.h"
#include "units/unit_types.h"

class CharControl;
class Object;
struct SkillDefine;
enum class eEquipmentAttrType : int;
enum class eEquipmentType : int;
enum class eMoHunType : int;

// An extra attribute of an enemy. Only resistances, thorns, life steal and immunities have an effect.
struct EnemyAttr {
    eEquipmentAttrType _type{};
    float _value = 0;

    float GetAttr(eEquipmentAttrType type) const { return type == _type ? _value : 0; }
};

// What a designer sets for a hero or an enemy. A unit starts as a copy of its template.
//
//     index: 3                        # a hero; an enemy has `soul` instead
//     name: hero_name3                # text keys
//     desc: hero_desc3
//     class: hero_class3
//     main_attr: Str
//     country: Shu
//     row: Front
//     weapons: [Weapon_Pike]          # the first is the starting weapon
//     weapon_design: 0                # optional
//     unlock_level: 1                 # optional
//     price: {gold: 5000}             # or {diamonds: 300}; a hero who joins through the story has none
//     head_icon: Heroes/Head3
//
//     soul: KuLou                     # an enemy: gives its name, main attribute and whether it is a boss
//     name: enemy_forgemaster_name    # optional: a text key, for one who carries another's soul
//     identity: Enemy                 # optional
//     attrs: {FireResist: 50}         # optional
//     morale: [0, 3]                  # optional: at the start, and at most
//     speed_ratio: 1                  # optional
//
//     model: Heroes/ZhangFei          # both
//     growth: {str: [8, 2.5], dex: [5, 1], int: [5, 1], vit: [9, 2], mana: [105, 2], speed: 1}
//     anim_durations: [0.3, 0.4, 0.6]
//     anim_over_durations: [0.3, 0.3, 0.5]
//     skills: [...]                   # as `SkillDefine::Read` has them
//     skill_order: [3, 1, 2, 0]       # optional
//     gifts: [{type: LiLiang, star: 0}]  # optional: the talent tree, in the order of its nodes
struct UnitTemplate {
    static UnitTemplate Read(const content::Node& node);

    // A new child of `parent` that carries the unit. It has no skills or stats until it is set up or placed.
    CharControl& MakeUnit(Object& parent) const;
    // An enemy's own name, or its soul's.
    std::string EnemyName() const;

    eCharIdentity _charIdentity = eCharIdentity::Hero;
    CharBasicAttribute _charBasicAttribute;
    CharState _charState;
    std::string _map_obj;  // the model's resource path

    std::shared_ptr<const SkillDefine> _skill_define;
    std::vector<GiftData> _gifts;
    std::vector<int> _action_prioritys;  // the automatic skill order until the player sets one
    // By a skill's animation index: seconds up to its first hit, and from its last hit to the end.
    std::vector<float> _anim_durations, _anim_over_durations;

    int _char_index = -1;  // in the roster
    std::string _name, _desc, _class;
    Picture _head_icon;
    eCharType _charType = eCharType::Str;
    eCountryType _country_type = eCountryType::Shu;
    std::vector<eEquipmentType> _canuse_weapon_types;
    int _preset_weapon_sub_index = 0;
    int _hero_unlock_lv = 1;

    eMoHunType _enemy_mohun{};
    std::vector<EnemyAttr> _enemy_attrs;
    int _enemy_shiqi = 0, _enemy_shiqi_max = 0;  // morale
    float _attrSpdRatio = 1;
};
