/*
 * Shows a hero's attributes as a scrolling list of titled groups, driven by one static table.
 * StatPage walks the table to build a row for each stat and binds its value label to the group's
 * vector; ShowStats walks the same table and writes the readings into those labels by index. The
 * page must therefore be built before ShowStats runs, and both must see the groups and stats in
 * the same order. The three main attributes get extra treatment, as the hero's own one is marked.
 */
#include <fmt/core.h>

#include <cmath>

#include "core/utils.h"
#include "platform/text/text.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

using Sheet = CharAttribute;
using Reading = std::function<std::string(const CharControl&)>;

// One row of the table: the text key of its name, the function that makes its value from a hero,
// and its icon. A new stat needs just a new entry, as building and refreshing both follow the
// table.
struct Stat {
    const char* key;
    Reading read;
    const char* picture;  // "Stats/" and a name, which names the row too
};

// The order is a rule in two places: the index is compared with the number of GetCharType, and it
// must match the first three rows of the basic group.
constexpr const char* kMainAttrKeys[] = {"ui_str", "ui_dex", "ui_int"};

// Halves go away from zero: 12.5 gives "13" and -12.5 gives "-13".
std::string Rounded(double value) {
    return std::to_string(std::llround(value));
}

// `stat` is a field of the sheet, or one of its getters.
Reading Whole(auto stat, const char* unit = "") {
    // std::invoke reads a data member and calls a getter alike, so one function serves both kinds
    // of entry. The unit is captured as a pointer, so it must live as long as the table; string
    // literals do. With "%", a value of 149.6 reads "150%".
    return [=](const CharControl& hero) { return Rounded(std::invoke(stat, hero._charAttribute)) + unit; };
}

// Adds the sign without scaling the value here, and leaves the digits to ToString1 where Whole
// would round to an integer.
Reading Percent(auto stat) {
    return [=](const CharControl& hero) { return Utils::ToString1(std::invoke(stat, hero._charAttribute)) + "%"; };
}

// The ends are rounded separately: 10.4 and 15.5 give "10-16".
std::string Damage(const CharControl& hero) {
    return Rounded(hero._charAttribute._damage_min) + "-" + Rounded(hero._charAttribute._damage_max);
}

// A function of its own because the speed comes from the hero and not from a member of the sheet,
// which is what Whole and Percent read.
std::string AttackSpeed(const CharControl& hero) {
    return Utils::ToStringCount(hero.GetAttackSpeed(), 2);
}

}  // namespace

// The labels are held as a pointer to member, so the shared table names a vector without needing a
// control; this->* picks the real one. Each group needs a vector of its own, because ShowStats
// counts from 0 in every group.
struct HeroInfoControl::StatGroup {
    const char* title;
    Labels HeroInfoControl::*labels;
    std::vector<Stat> stats;
};

// Made on the first call and kept, so later calls return the same objects and StatPage may compare
// their addresses. The basic group has to stay first and begin with strength, dexterity and
// intellect, in the order of kMainAttrKeys.
const std::vector<HeroInfoControl::StatGroup>& HeroInfoControl::StatGroups() {
    static const std::vector<StatGroup> groups = {
        {"ui_stats_basic",
         &HeroInfoControl::_lb_attr_basic,
         {{"ui_str", Whole(&Sheet::Str), "Stats/Strength"},
          {"ui_dex", Whole(&Sheet::Dex), "Stats/Dexterity"},
          {"ui_int", Whole(&Sheet::Int), "Stats/Intellect"},
          {"ui_stat_vit", Whole(&Sheet::Vit), "Stats/Vitality"},
          {"ui_stat_magic_find", Whole(&Sheet::Magic_find), "Stats/Luck"}}},
        {"ui_stats_battle",
         &HeroInfoControl::_lb_attr_battle,
         {{"ui_stat_damage", Damage, "Stats/Damage"},
          {"ui_stat_speed", AttackSpeed, "Stats/Speed"},
          {"ui_stat_armour", Whole(&Sheet::GetArmor), "Stats/Armour"},
          {"ui_stat_crit_rate", Percent(&Sheet::Crit_rate), "Stats/Critical"},
          {"ui_stat_crit_damage", Whole(&Sheet::Crit_damage, "%"), "Stats/CriticalDamage"},
          {"ui_stat_block_rate", Percent(&Sheet::Block_rate), "Stats/Block"},
          {"ui_stat_block_value", Whole(&Sheet::Block_value, "%"), "Stats/BlockStrength"},
          {"ui_stat_dodge", Percent(&Sheet::Dodge), "Stats/Dodge"},
          {"ui_stat_extra_anger", Whole(&Sheet::ExtraAnger), "Stats/Anger"},
          {"ui_stat_draw_life", Percent(&Sheet::DrawLife), "Stats/LifeDrain"},
          {"ui_stat_thorns", Whole(&Sheet::BounceDamage), "Stats/Thorns"},
          {"ui_stat_boss_damage", Whole(&Sheet::BossDamage, "%"), "Stats/BossDamage"},
          {"ui_stat_recover_hp", Whole(&Sheet::BattleRecoverHP, "%"), "Stats/LifeRegain"},
          {"ui_stat_hit_rate", Percent(&Sheet::Hit_rate), "Stats/Accuracy"},
          {"ui_stat_recover_mp", Whole(&Sheet::BattleRecoverMP, "%"), "Stats/ManaRegain"},
          {"ui_stat_ignore_armour", Whole(&Sheet::Ignore_Armor, "%"), "Stats/ArmourPierce"},
          {"ui_stat_reduce_boss", Whole(&Sheet::Reduce_boss, "%"), "Stats/BossGuard"}}},
        {"ui_stats_elements",
         &HeroInfoControl::_lb_attr_magic_atk,
         {{"ui_stat_fire", Whole(&Sheet::GetFireDamage), "Stats/Fire"},
          {"ui_stat_cold", Whole(&Sheet::GetColdDamage), "Stats/Cold"},
          {"ui_stat_lightning", Whole(&Sheet::GetLightingDamage), "Stats/Lightning"},
          {"ui_stat_shadow", Whole(&Sheet::GetShadowDamage), "Stats/Shadow"},
          {"ui_stat_fire_bonus", Percent(&Sheet::Fire_damage_percent), "Stats/Fire"},
          {"ui_stat_cold_bonus", Percent(&Sheet::Cold_damage_percent), "Stats/Cold"},
          {"ui_stat_lightning_bonus", Percent(&Sheet::Lighting_damage_percent), "Stats/Lightning"},
          {"ui_stat_shadow_bonus", Percent(&Sheet::Shadow_damage_percent), "Stats/Shadow"},
          {"ui_stat_physical_bonus", Percent(&Sheet::AddPhysicDamagePercent), "Stats/Physical"}}},
        {"ui_stats_resistances",
         &HeroInfoControl::_lb_attr_magic_resist,
         {{"ui_stat_physical", Whole(&Sheet::Phy_res), "Stats/PhysicalResist"},
          {"ui_stat_fire", Whole(&Sheet::Fire_res), "Stats/FireResist"},
          {"ui_stat_cold", Whole(&Sheet::Cold_res), "Stats/ColdResist"},
          {"ui_stat_lightning", Whole(&Sheet::Lighting_res), "Stats/LightningResist"},
          {"ui_stat_shadow", Whole(&Sheet::Shadow_res), "Stats/ShadowResist"},
          {"ui_stat_poison", Whole(&Sheet::Poison_res), "Stats/PoisonResist"}}},
        {"ui_stats_chances",
         &HeroInfoControl::_lb_attr_chance,
         {{"ui_stat_stun", Percent(&Sheet::Stun_chance), "Stats/Stun"},
          {"ui_stat_silence", Percent(&Sheet::Silence_chance), "Stats/Silence"},
          {"ui_stat_blind", Percent(&Sheet::Blind_chance), "Stats/Blind"},
          {"ui_stat_no_heal", Percent(&Sheet::Noheal_chance), "Stats/NoHeal"},
          {"ui_stat_bleed", Percent(&Sheet::LiuXue_chance), "Stats/Bleed"},
          {"ui_stat_burn", Percent(&Sheet::RanShao_chance), "Stats/Burn"},
          {"ui_stat_poisoned", Percent(&Sheet::ZhongDu_chance), "Stats/Poison"},
          {"ui_stat_chill", Percent(&Sheet::BingLeng_chance), "Stats/Chill"},
          {"ui_stat_slow", Percent(&Sheet::Slow_chance), "Stats/Slow"},
          {"ui_stat_armour_break", Percent(&Sheet::Pojia_chance), "Stats/ArmourBreak"},
          {"ui_stat_weak_heal", Percent(&Sheet::RuoLiao_chance), "Stats/WeakHeal"},
          {"ui_stat_freeze", Percent(&Sheet::DongJie_chance), "Stats/Freeze"},
          {"ui_stat_shatter", Percent(&Sheet::BengJie_chance), "Stats/Shatter"}}},
        {"ui_stats_ailments",
         &HeroInfoControl::_lb_attr_debuff_resist,
         {{"ui_stat_burn", Percent(&Sheet::Reduce_fire_damage), "Stats/Burn"},
          {"ui_stat_bleed", Percent(&Sheet::Reduce_liuxue_damage), "Stats/Bleed"},
          {"ui_stat_poisoned", Percent(&Sheet::Reduce_poison_damage), "Stats/Poison"}}},
        {"ui_stats_rewards",
         &HeroInfoControl::_lb_attr_reward,
         {{"ui_stat_extra_gold", Percent(&Sheet::ExtraGold), "Stats/Gold"},
          {"ui_stat_extra_exp", Percent(&Sheet::ExtraExp), "Stats/Experience"}}},
    };
    return groups;
}

View HeroInfoControl::StatPage() {
    std::vector<View> tracks;
    // Gives _qianneng_lbs its order: main attribute 0, vitality 1, critical damage 2.
    for (const char* key : {"ui_stat_main_attr", "ui_stat_vit", "ui_stat_crit_damage"}) {
        tracks.push_back(theme::StatRow({}, key, theme::Value().Tint(theme::kGood).Bind(_qianneng_lbs)));
    }
    const View raise = theme::Button("potential", "ui_hero_potential", [this] { OnClickQianNengUpgrade(); });
    const View help = theme::IconButton("stats_help", Picture("Theme/Help"), [this] { OnClickShowTipAttr(); });
    // The three blocks above the stats are bound separately, so each can be shown or hidden alone.
    // The last starts empty, as the suits depend on what the hero wears.
    View rows = Column(Column(theme::Caption().Bind(_lb_main_attr_desc)).Bind(_top_main_attr_part),
                       Column(tracks, raise).Bind(_top_qianneng), Column().Gap(theme::kSmallGap).Bind(_suit_info_p));
    for (const StatGroup& group : StatGroups()) {
        // Compares addresses, not contents, which works because StatGroups returns the same table
        // each time.
        const bool first = &group == &StatGroups().front();
        // Add returns the extended View, so the result must be assigned back or the rows are lost.
        // The help button goes on the first heading; the others get an empty View in its place.
        rows =
            rows.Add(Row(theme::Heading(group.title).Grow(), first ? help : View()).MinSize(0, 88), theme::Divider());
        for (const Stat& stat : group.stats) {
            const std::string_view picture = stat.picture;
            // The value label joins the group's vector here, in table order. The row is named
            // after the picture: "Stats/Armour" gives "stat_Armour". Without a slash, find returns
            // npos, adding 1 wraps to 0, and the whole string is used.
            const View row = theme::StatRow(Picture(stat.picture), stat.key, theme::Value().Bind(this->*group.labels))
                                 .Name("stat_" + std::string(picture.substr(picture.find('/') + 1)));
            // True for the first three rows of the first group. Binding the row itself reaches its
            // name label, which ShowStats rewrites; the value label is already bound above.
            rows = rows.Add(first && &stat < group.stats.data() + std::size(kMainAttrKeys) ? row.Bind(_lb_attr_main)
                                                                                           : row);
        }
    }
    return theme::List(rows);
}

void HeroInfoControl::ShowStats(const CharControl& hero) {
    for (const StatGroup& group : StatGroups()) {
        // Relies on the vector having an entry for each stat of its group, as StatPage leaves it;
        // there is no bounds check.
        for (size_t i = 0; i < group.stats.size(); ++i) (this->*group.labels)[i]->SetText(group.stats[i].read(hero));
    }
    // All three are written each time, not just the main one, since the labels still carry the
    // marks of the hero shown before.
    for (int i = 0; i < std::ssize(kMainAttrKeys); ++i) {
        // Type 1, for example, marks dexterity and leaves the other two plain. A type outside 0 to
        // 2 would mark none.
        const bool main = i == static_cast<int>(hero.GetCharType());
        const std::string name = text::Get(kMainAttrKeys[i]);
        // The name is looked up here because it is joined with the colour tag and the word in
        // brackets, and the result is no longer a key.
        _lb_attr_main[i]->SetText(main ? "[ff8800]" + name + "(" + text::Get("ui_main") + ")" : name);
        // The same index serves the values, as the basic group's first three labels are these
        // attributes. The name is coloured by its tag, the number by the label's colour.
        _lb_attr_basic[i]->SetColor(main ? Color::Bytes(200, 100, 0) : Color::Bytes(200, 200, 200));
    }
}
