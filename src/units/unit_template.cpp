/*
 * Builds a hero or enemy template from a content node and puts units made from it into the scene.
 * Read takes the hero or the enemy fields first, depending on whether the node has a soul, then
 * what both share: model, growth, skills and gifts. Optional fields leave the defaults of
 * UnitTemplate in place. Data that breaks a rule ends in a Fail on the node concerned.
 */
#include "units/unit_template.h"

#include "items/equipment/equipment_attr_type.h"
#include "items/equipment/equipment_type.h"
#include "items/souls/mo_hun.h"
#include "items/souls/mo_hun_type.h"
#include "platform/content/content.h"
#include "platform/scene/object.h"
#include "platform/text/text.h"
#include "units/char_control.h"
#include "units/skills/skill_define.h"

namespace {

void ReadPrice(const content::Node& node, CharState& state) {
    // Gold is looked for first and wins when both are given: {gold: 5000} stores type 1 and price
    // 5000, while {diamonds: 300} stores type 0 and price 300.
    const bool in_gold = node.Find("gold").has_value();
    state._buy_type = in_gold ? 1 : 0;
    state._buy_price = node.Get<int>(in_gold ? "gold" : "diamonds");
    if (state._buy_price <= 0) node.Fail("a price must be above 0");
}

void ReadHero(const content::Node& node, UnitTemplate& hero) {
    hero._char_index = node.Get<int>("index");
    hero._name = node.Get<std::string>("name");
    hero._desc = node.Get<std::string>("desc");
    hero._class = node.Get<std::string>("class");
    hero._head_icon = Picture(node.Get<std::string>("head_icon"));
    hero._country_type = node.Get<eCountryType>("country");
    hero._charState._pos_type = node.Get<eHeroPositionType>("row");
    node.Optional("unlock_level", hero._hero_unlock_lv);
    node.Optional("weapon_design", hero._preset_weapon_sub_index);
    if (const auto price = node.Find("price")) ReadPrice(*price, hero._charState);

    hero._charType = node.Get<eCharType>("main_attr");
    if (hero._charType == eCharType::All) node["main_attr"].Fail("a hero has one main attribute");
    hero._canuse_weapon_types = node.Get<std::vector<eEquipmentType>>("weapons");
    // The first weapon type is what GetEquipmentTypeBySlotIndex returns for the weapon slot, so
    // the list cannot be empty.
    if (hero._canuse_weapon_types.empty()) node["weapons"].Fail("a hero needs a starting weapon");
}

std::vector<EnemyAttr> ReadEnemyAttrs(const content::Node& node) {
    std::vector<EnemyAttr> attrs;
    for (const auto& [name, value] : node.Fields()) {
        const auto type = ParseEnum<eEquipmentAttrType>(name);
        // An unknown name is refused rather than dropped. The next line dereferences type, so this
        // relies on Fail not returning.
        if (!type) value.Fail("unknown attribute '" + name + "'");
        attrs.push_back({*type, value.As<float>()});
    }
    return attrs;
}

void ReadEnemy(const content::Node& node, UnitTemplate& enemy) {
    enemy._enemy_mohun = node.Get<eMoHunType>("soul");
    node.Optional("name", enemy._name);
    enemy._charIdentity = node.Get("identity", eCharIdentity::Enemy);
    node.Optional("speed_ratio", enemy._attrSpdRatio);
    if (const auto attrs = node.Find("attrs")) enemy._enemy_attrs = ReadEnemyAttrs(*attrs);
    if (const auto morale = node.Find("morale")) {
        const auto values = morale->As<std::vector<int>>();
        if (values.size() != 2) morale->Fail("expected the starting and the highest morale");
        enemy._enemy_shiqi = values[0];
        enemy._enemy_shiqi_max = values[1];
    }
}

template <class T>
bool HasIndex(const std::vector<T>& list, int index) {
    // The test for a negative index matters, as the indices come straight from the content.
    return index >= 0 && index < std::ssize(list);
}

void ReadSkills(const content::Node& node, UnitTemplate& unit) {
    unit._skill_define = std::make_shared<SkillDefine>(node.Get<SkillDefine>("skills"));
    const std::vector<SkillData>& skills = unit._skill_define->_skills;
    if (skills.empty()) node["skills"].Fail("a unit needs a skill");
    // One state per skill, at the same index, so the skills have to be read before this.
    unit._charState._skill_states.assign(skills.size(), SkillState::Untrained());

    node.Optional("skill_order", unit._action_prioritys);
    for (const int slot : unit._action_prioritys) {
        if (!HasIndex(skills, slot)) node["skill_order"].Fail(fmt::format("there is no skill {}", slot));
    }

    for (const auto& [field, timings] :
         {std::pair{"anim_durations", &unit._anim_durations}, {"anim_over_durations", &unit._anim_over_durations}}) {
        *timings = node.Get<std::vector<float>>(field);
        for (const SkillData& skill : skills) {
            const int index = skill._anim_index;
            // Both lists are indexed by animation, not by skill slot: a skill whose _anim_index is
            // 2 needs at least three entries in each, however few skills there are.
            if (!HasIndex(*timings, index)) node[field].Fail(fmt::format("animation {} has no timing", index));
        }
    }
}

}  // namespace

UnitTemplate UnitTemplate::Read(const content::Node& node) {
    UnitTemplate unit;
    if (node.Find("soul")) {
        ReadEnemy(node, unit);
    } else {
        ReadHero(node, unit);
    }
    unit._map_obj = node.Get<std::string>("model");
    unit._charBasicAttribute = node.Get<CharBasicAttribute>("growth");
    ReadSkills(node, unit);
    // A gift's _index is the size of the list before it is added, so gifts are numbered 0, 1, 2 in
    // the order of the content.
    for (const content::Node& gift : node.Items("gifts")) {
        unit._gifts.push_back({._type = gift.Get<eGiftType>("type"),
                               ._star = gift.Get("star", 0),
                               ._index = static_cast<int>(unit._gifts.size())});
    }
    return unit;
}

std::string UnitTemplate::EnemyName() const {
    return _name.empty() ? MoHun::GetName(_enemy_mohun, true) : text::Get(_name);
}

CharControl& UnitTemplate::MakeUnit(Object& parent) const {
    // Enemies keep the default _char_index of -1, which is how their object gets the soul's enum
    // name instead of a hero's _name.
    return parent.AddChild(_char_index >= 0 ? _name : EnumName(_enemy_mohun)).Add<CharControl>(*this);
}
