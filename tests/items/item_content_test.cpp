#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cstring>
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
// weapon: never a trident on a spear, an axe on a greatblade or a crossbow on a bow. The forge hammer is the hammer
// that it is named for.
TEST_F(WeaponIconTest, EveryWeaponIconShowsTheKindThatHeroesHold) {
    const struct {
        const char* stem;
        std::vector<std::string_view> shows;
    } kKinds[] = {
        {"Equipments/Weapon_Pike", {"spear"}},
        {"Equipments/Weapon_Bow", {"bow", "high-shot"}},
        {"Equipments/Weapon_2Sword", {"sword", "blade", "glaive", "sabre", "saber", "katana", "machete"}},
        {"Equipments/Weapon_Sword", {"sword", "blade", "sabre", "gladius", "stiletto"}},
        {"Equipments/Weapon_Staff", {"staff", "wand", "scepter", "fan", "feather", "crook", "rod", "bo", "flute"}}};
    int seen = 0;
    for (const auto& [path, recipe] : PictureLibrary::Recipes()) {
        const auto kind = std::ranges::find_if(kKinds, [&](const auto& k) {
            const std::string_view rest = std::string_view(path).substr(std::min(path.size(), strlen(k.stem)));
            return path.starts_with(k.stem) && !rest.empty() && (std::isdigit(rest[0]) || rest[0] == 'F');
        });
        if (kind == std::end(kKinds) || path == "Equipments/Weapon_PikeF23") continue;
        ++seen;
        EXPECT_TRUE(std::ranges::any_of(
            kind->shows, [&](std::string_view word) { return recipe.source.find(word) != std::string::npos; }))
            << path << " shows " << recipe.source;
        for (const char* other : {"trident", "halberd", "axe", "crossbow", "hammer"})
            EXPECT_EQ(recipe.source.find(other), std::string::npos) << path << " shows " << recipe.source;
    }
    // Nine ordinary and twenty-four legendary designs of each of the five kinds, less the hammer.
    EXPECT_EQ(seen, 5 * 33 - 1);
}

INSTANTIATE_TEST_SUITE_P(, ItemContentTest, testing::ValuesIn(EnumValues<Language>()),
                         [](const auto& info) { return EnumName(info.param); });

}  // namespace
