#include <gmock/gmock.h>

#include <set>

#include "items/equipment/suit.h"
#include "items/materials/consume_item.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/mo_hun.h"
#include "platform/text/text.h"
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

INSTANTIATE_TEST_SUITE_P(, ItemContentTest, testing::ValuesIn(EnumValues<Language>()),
                         [](const auto& info) { return EnumName(info.param); });

}  // namespace
