#include <gmock/gmock.h>

#include "items/equipment/equipment_generator.h"
#include "items/storage/equipment_bag.h"
#include "platform/ui/widgets/scroll_view.h"
#include "support/game_test.h"
#include "support/taps.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/heroes/screen/hero_slots.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "units/char_control.h"

namespace {

using Role = EquipmentItemBottomBtnType;

struct EquipmentCard : GameTest {
    static SingleItemShowControl& popup() { return *SingleItemShowControl::Instance(); }
    static EquipmentItemControl& card() { return *popup()._equip_control; }
    static std::shared_ptr<Equipment> Piece(int level = 20) {
        return EquipmentGenerator::GenerateFixedEquipment(level, data()._heros.at(0)->_canuse_weapon_types.front(), 0,
                                                          0, 0, eSuitType::None, 0);
    }
};

TEST_F(EquipmentCard, ChangingAWornPieceLeavesItsPopUpAMomentAfterTheChooserOpens) {
    EquipmentBag::Instance()->AddItem(Piece(), false);
    HeroInfoControl& screen = *HeroInfoControl::Instance();
    screen.SetupHeroHead();
    Step();
    screen._hero_equip_slots.at(3)->OnClickSlot();
    Step();
    ASSERT_TRUE(Click("card_button", *Shown("equipment_popup")));
    Step();
    EXPECT_TRUE(Shown("choose_equipment"));
    EXPECT_TRUE(Shown("equipment_popup"));
    RunFor(0.6f);
    EXPECT_FALSE(Shown("equipment_popup"));
    EXPECT_TRUE(Shown("choose_equipment"));
}

TEST_F(EquipmentCard, EachRoleDoesItsOwnDeed) {
    std::vector<std::shared_ptr<Equipment>> chosen;
    int closed = 0;
    card()._host_closing.Connect(*this, [&] { ++closed; });
    card().SetNotifyTarget([&](std::shared_ptr<Equipment> piece) { chosen.push_back(std::move(piece)); });
    const auto piece = Piece();
    const std::tuple<Role, int, size_t> cases[] = {
        {Role::Buy, 1, 0}, {Role::Select, 0, 1}, {Role::Selected, 0, 0}, {Role::None, 0, 0}};
    for (const auto& [role, closes, chooses] : cases) {
        closed = 0;
        chosen.clear();
        card().Setup(piece, piece->_data._type, role, EquipmentItemType::Bag, -1, -1);
        card().OnClickBottomBtn();
        EXPECT_EQ(closed, closes) << EnumName(role);
        EXPECT_EQ(chosen.size(), chooses) << EnumName(role);
    }
    closed = 0;
    card().OnClickBuy();
    card().OnClickEquip();
    EXPECT_EQ(closed, 2);
}

}  // namespace

namespace {

TEST_F(EquipmentCard, TheChooserMakesCardsAsItsListScrolls) {
    for (int i = 0; i < 30; ++i) EquipmentBag::Instance()->AddItem(Piece(1), false);
    HeroInfoControl& screen = *HeroInfoControl::Instance();
    screen.SetupHeroHead();
    data()._heros.at(0)->RemoveEquipment(3);
    screen.RefreshShow();
    Step();
    screen._hero_equip_slots.at(3)->OnClickSlot();
    Step(2);
    Object& chooser = *Shown("choose_equipment");
    EXPECT_LT(chooser.GetAllBelow<EquipmentItemControl>(true).size(), 10u);
    ScrollView& list = *Shown("candidate_0")->parent()->parent()->Get<ScrollView>();
    list.ScrollTo(list.range());
    Step(2);
    ASSERT_TRUE(Shown("candidate_29"));
    ASSERT_TRUE(Click("card_button", *Shown("candidate_29")));
    EXPECT_EQ(EquipmentBag::Instance()->GetBagItemCount(), 29);
    EXPECT_TRUE(data()._heros.at(0)->_charState.GetCurrentEquipments().contains(3));
}

}  // namespace
