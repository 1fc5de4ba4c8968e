#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

#include "items/equipment/suit.h"
#include "items/materials/consume_item.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/mo_hun.h"
#include "platform/text/text.h"
#include "platform/ui/draw/picture_library.h"
#include "support/game_test.h"

namespace {

using testing::HasSubstr, testing::Not;

// A missing text logs an error, which fails the test.
class ItemContentTest : public GameTest, public testing::WithParamInterface<Language> {};

template <class Kind>
std::vector<Kind> AllKindsAndAnUnknown() {
    auto kinds = EnumValues<Kind>();
    kinds.push_back(static_cast<Kind>(77'777));
    return kinds;
}

TEST_P(ItemContentTest, EveryMaterialHasItsOwnNameADescriptionAndAPicture) {
    text::SetLanguage(GetParam());
    std::set<std::string> names;
    for (const auto type : AllKindsAndAnUnknown<eEquipMatItemType>()) {
        SCOPED_TRACE(EnumName(type));
        EXPECT_TRUE(names.insert(EquipMatItem::GetName(type, 0)).second || !IsMember(type));
        for (int star = -1; star <= ToInt(eSuitType::YuanSuZhangWo) + 1; ++star) {
            const auto item = EquipMatItem::GenerateEquipMatByType(type, 1, star);
            ASSERT_THAT(item->_desc, Not(HasSubstr("{")));
            ASSERT_TRUE(item->GetIconTexture().Exists());
            ASSERT_TRUE(!IsPotion(type) || item->GetIconTexture("_Gray").Exists());
        }
    }
    for (const auto type : AllKindsAndAnUnknown<ConsumeItemType>()) {
        EXPECT_TRUE(ConsumeItemGenerator::GetInstance()->GenerateByType(type)->GetIconTexture().Exists());
    }
}

TEST_P(ItemContentTest, EverySoulHasItsOwnNameADescriptionAndAPicture) {
    text::SetLanguage(GetParam());
    std::set<std::string> bases, names;
    for (const auto type : AllKindsAndAnUnknown<eMoHunType>()) {
        SCOPED_TRACE(EnumName(type));
        EXPECT_EQ(names.insert(MoHun::GetName(type, false)).second, bases.insert(MoHun::GetBase(type)).second);
        EXPECT_THAT(text::Fill(MoHun::GetDesc(type), {"5"}), Not(HasSubstr("{")));
        EXPECT_TRUE(MoHun::GetIcon(type).Exists());
    }
}

class WeaponIconTest : public GameTest {};

// A hero is seen holding the weapon of his type whatever design he wears, so each design's icon shows that kind of
// weapon. An icon's name is no proof of what it draws ("barbed-spear" is a feather, "sun-spear" a starburst,
// "thrown-spear" a sickle's curved blade and "ice-spear" a spray of shards at the size of a tile), so each
// kind lists the icons that were looked at and show it: never a trident or a halberd on a spear, an axe on a
// greatblade, a crossbow on a bow, or a flute or a feather on a staff. The forge hammer is the hammer it is named for.
TEST_F(WeaponIconTest, EveryWeaponIconShowsTheKindThatHeroesHold) {
    const struct {
        const char* stem;
        std::set<std::string> shows;
    } kKinds[] = {
        {"Equipments/Weapon_Pike", {"spear-feather", "spear-hook", "stone-spear", "spears"}},
        {"Equipments/Weapon_Bow",
         {"archer", "bowman", "bow-arrow", "bow-string", "double-shot", "heavy-arrow", "high-shot", "lightning-bow",
          "pocket-bow"}},
        {"Equipments/Weapon_2Sword",
         {"ancient-sword",    "blade-fall",     "bloody-sword",   "broadsword",      "cracked-saber",
          "crescent-blade",   "croc-sword",     "dripping-blade", "dripping-sword",  "energy-sword",
          "fragmented-sword", "glaive",         "gooey-sword",    "katana",          "lightning-saber",
          "machete",          "piercing-sword", "pointy-sword",   "relic-blade",     "rune-sword",
          "rusty-sword",      "saber-slash",    "shard-sword",    "shattered-sword", "shining-sword",
          "sparkling-sabre",  "striped-sword",  "sword-break",    "sword-brandish",  "thunder-blade",
          "two-handed-sword", "winged-sword",   "zeus-sword"}},
        {"Equipments/Weapon_Sword",
         {"ancient-sword",    "bloody-sword",   "bouncing-sword", "broadsword",       "croc-sword",    "crossed-swords",
          "dripping-blade",   "dripping-sword", "energy-sword",   "fragmented-sword", "gladius",       "hook-swords",
          "piercing-sword",   "pointy-sword",   "relic-blade",    "rune-sword",       "shard-sword",   "shining-sword",
          "sparkling-sabre",  "spinning-sword", "stiletto",       "striped-sword",    "sword-altar",   "sword-brandish",
          "sword-clash",      "sword-hilt",     "sword-in-stone", "sword-wound",      "swords-emblem", "thunder-blade",
          "two-handed-sword", "winged-sword",   "zeus-sword"}},
        {"Equipments/Weapon_Staff",
         {"bo", "bird-scepter", "caduceus", "crescent-staff", "crystal-wand", "fairy-wand", "handheld-fan",
          "lunar-wand", "orb-wand", "rod-of-asclepius", "shepherds-crook", "skull-staff", "winged-scepter",
          "wizard-staff", "wood-stick"}}};
    int seen = 0;
    for (const auto& [path, recipe] : PictureLibrary::Recipes()) {
        const auto kind = std::ranges::find_if(kKinds, [&](const auto& k) {
            const std::string_view rest = std::string_view(path).substr(std::min(path.size(), strlen(k.stem)));
            return path.starts_with(k.stem) && !rest.empty() && (std::isdigit(rest[0]) || rest[0] == 'F');
        });
        if (kind == std::end(kKinds) || path == "Equipments/Weapon_PikeF23") continue;
        ++seen;
        EXPECT_TRUE(kind->shows.contains(recipe.source)) << path << " shows " << recipe.source;
    }
    // Nine ordinary and twenty-four legendary designs of each of the five kinds, less the hammer.
    EXPECT_EQ(seen, 5 * 33 - 1);
}

// In the Book of Legends a tab shows every legendary of its kind as a silhouette until it is collected, so two designs
// of one kind (its light and cloth variants included) never share an icon. Where the icon set has too few that fit a
// kind, the legendaries still differ from one another if they can, and the designs are spread evenly over the icons.
TEST_F(WeaponIconTest, EveryDesignOfAKindHasAnIconOfItsOwn) {
    struct Uses {
        std::map<std::string, std::vector<std::string>> all, legendary;
    };
    std::map<std::string, Uses> kinds;
    for (const auto& [path, recipe] : PictureLibrary::Recipes()) {
        if (!path.starts_with("Equipments/") || path == "Equipments/Weapon_PikeF23") continue;
        std::string stem = path.substr(0, path.find_last_not_of("0123456789") + 1);
        const bool legendary = stem.ends_with('F');
        if (legendary) stem.pop_back();
        if (stem.size() == path.size()) continue;
        for (const char* variant : {"_dex", "_int"})
            if (stem.ends_with(variant)) stem.resize(stem.size() - strlen(variant));
        kinds[stem].all[recipe.source].push_back(path);
        if (legendary) kinds[stem].legendary[recipe.source].push_back(path);
    }
    // Too few bows, spears, staves and boots for a design each, and too few armours and headgear of the land and
    // the time for every ordinary one.
    const std::set<std::string> few_for_all = {"Equipments/Weapon_Bow",   "Equipments/Weapon_Pike",
                                               "Equipments/Weapon_Staff", "Equipments/Chest",
                                               "Equipments/Foot",         "Equipments/Head"};
    const std::set<std::string> few_for_legendaries = {"Equipments/Weapon_Bow", "Equipments/Weapon_Pike",
                                                       "Equipments/Weapon_Staff", "Equipments/Foot"};
    const auto expect_spread = [](const std::string& kind, const std::map<std::string, std::vector<std::string>>& uses,
                                  bool own) {
        size_t designs = 0;
        for (const auto& [icon, paths] : uses) designs += paths.size();
        const size_t most = own ? 1 : (designs + uses.size() - 1) / uses.size();
        for (const auto& [icon, paths] : uses)
            EXPECT_LE(paths.size(), most) << kind << ": " << icon << " shows " << testing::PrintToString(paths);
    };
    for (const auto& [kind, uses] : kinds) {
        SCOPED_TRACE(kind);
        expect_spread(kind, uses.all, !few_for_all.contains(kind));
        expect_spread(kind, uses.legendary, !few_for_legendaries.contains(kind));
    }
    // The eleven tabs of the book, and the accessory and the soul box.
    EXPECT_EQ(kinds.size(), 13u);
}

INSTANTIATE_TEST_SUITE_P(, ItemContentTest, testing::ValuesIn(EnumValues<Language>()),
                         [](const auto& info) { return EnumName(info.param); });

}  // namespace
