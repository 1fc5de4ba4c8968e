#include <gmock/gmock.h>

#include "core/global_things.h"
#include "core/widgets/button_state.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/scroll_view.h"
#include "platform/ui/widgets/sprite.h"
#include "support/game_test.h"
#include "support/taps.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/heroes/screen/hero_slots.h"
#include "ui/inventory/equipment/equipment_rows.h"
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

// The texts of the card's labels that are on show.
std::vector<std::string> Texts(Object& card) {
    std::vector<std::string> texts;
    for (const Label* label : card.GetAllBelow<Label>(true)) {
        if (label->object().active_in_scene() && !label->text().empty()) texts.push_back(label->text());
    }
    return texts;
}

std::shared_ptr<Equipment> Made(eEquipmentType type, int level = 35, int forge = 0, int grade = 0) {
    auto piece = EquipmentGenerator::GenerateFixedEquipment(level, type, 0, grade, 0, eSuitType::None, 0);
    piece->_data._forge_level = forge;
    return piece;
}

TEST_F(EquipmentCard, TheLevelLineJoinsForgeGradeAndPartAndWeaponsShowTheirSpeed) {
    popup().Show(Piece(), Role::Sell, EquipmentItemType::Bag);
    Step();
    using enum eEquipmentType;
    const std::pair<eEquipmentType, std::string> speeds[] = {
        {Weapon_Sword, "1.1"}, {Weapon_Staff, "1"}, {Weapon_Bow, "1.2"}, {Chest, ""}};
    for (const auto& [type, speed] : speeds) {
        card().Setup(Made(type), type, Role::Sell, EquipmentItemType::Bag, -1, -1);
        const std::string line = text::Get("ui_weapon_spd") + " " + speed;
        EXPECT_EQ(testing::Matches(testing::Contains(line))(Texts(card().object())), !speed.empty()) << EnumName(type);
    }
    const std::string level = text::Get("ui_level") + "35";
    const std::tuple<int, int, std::string> lines[] = {
        {0, 0, level + " " + Equipment::GetPartDesc(Weapon_Sword)},
        {3, 2, level + "[22ffff](+3)[ffffff] " + text::Get("ui_taigu") + Equipment::GetPartDesc(Weapon_Sword)},
        {1, 1, level + "[22ffff](+1)[ffffff] " + text::Get("ui_yuangu") + Equipment::GetPartDesc(Weapon_Sword)}};
    for (const auto& [forge, grade, line] : lines) {
        card().Setup(Made(Weapon_Sword, 35, forge, grade), Weapon_Sword, Role::Sell, EquipmentItemType::Bag, -1, -1);
        EXPECT_THAT(Texts(card().object()), testing::Contains(line));
    }
    for (const auto& [quality, yield] : {std::pair{0, "x(0-2)"}, std::pair{5, "x(2-4)"}}) {
        const auto piece = Made(Chest);
        piece->_data._quality = quality;
        card().Setup(piece, Chest, Role::Sell, EquipmentItemType::Bag, -1, -1);
        EXPECT_THAT(Texts(card().object()), testing::Contains(yield)) << quality;
    }
}

TEST_F(EquipmentCard, TheRoleDecidesTheButtonsTheLockAndWhetherTheSocketCanBeEdited) {
    popup().Show(Piece(), Role::Sell, EquipmentItemType::Bag);
    Step();
    const auto piece = Made(eEquipmentType::Weapon_Sword, 25);
    piece->_data._gem_info = Gem::kEmptySocket;
    const auto shown = [&](const char* name) {
        Object* found = card().object().Find(name);
        return found && found->active_in_scene();
    };
    struct Case {
        Role role;
        int hero;
        bool lock, dismantle, button, editable;
    };
    const Case cases[] = {
        {Role::None, -1, false, false, false, false},  {Role::Sell, -1, true, true, false, true},
        {Role::Select, -1, false, false, true, false}, {Role::Change, 0, false, false, true, true},
        {Role::Drop, -1, true, false, true, false},    {Role::AddToDock, -1, true, false, true, false},
        {Role::Drop, 0, false, false, true, false}};
    for (const Case& c : cases) {
        card().Setup(piece, piece->_data._type, c.role, EquipmentItemType::Bag, c.hero, -1);
        Step();
        const std::string role = std::string(EnumName(c.role)) + " " + std::to_string(c.hero);
        EXPECT_EQ(shown("lock"), c.lock) << role;
        EXPECT_EQ(shown("dismantle"), c.dismantle) << role;
        EXPECT_EQ(shown("card_button"), c.button) << role;
        EXPECT_EQ(Texts(card()._gem_attr->object()).back() == ">", c.editable) << role;
    }

    // A hero below the piece's level may not choose it, unless the piece asks for no level.
    Ref<CharControl> hero = data()._heros.at(0);
    hero->_charState._level = 20;
    const auto button = [&] { return card().object().Find("card_button")->Get<ButtonState>(); };
    const std::tuple<int, int, bool, const char*> choices[] = {{0, 20, false, "ui_invalid_equipment_lv"},
                                                               {0, 25, true, "ui_equipment_choose"},
                                                               {-1, 20, true, "ui_equipment_choose"}};
    for (const auto& [index, level, allowed, label] : choices) {
        hero->_charState._level = level;
        card().Setup(piece, piece->_data._type, Role::Select, EquipmentItemType::Bag, index, -1);
        EXPECT_EQ(button()->available(), allowed) << index << " " << level;
        EXPECT_THAT(Texts(card().object()), testing::Contains(text::Get(label)));
    }
    hero->_charState._level = 20;
    piece->_data._attrs.push_back({._type = eEquipmentAttrType::NotRequireLv});
    card().Setup(piece, piece->_data._type, Role::Select, EquipmentItemType::Bag, 0, -1);
    EXPECT_TRUE(button()->available());
    card().SetSelected(true);
    EXPECT_FALSE(button()->available());
    EXPECT_THAT(Texts(card().object()), testing::Contains(text::Get("ui_equipment_selected")));
    card().SetSelected(false);
    EXPECT_TRUE(button()->available());
    EXPECT_THAT(Texts(card().object()), testing::Contains(text::Get("ui_equipment_choose")));
}

TEST_F(EquipmentCard, DismantlingALockedPieceIsRefusedAndAPrimevalOneAsksFirst) {
    EquipmentBag& bag = *EquipmentBag::Instance();
    for (const int grade : {1, 2}) {
        const auto piece = Made(eEquipmentType::Weapon_Sword, 35, 0, grade);
        bag.AddItem(piece, false);
        piece->_locked = true;
        popup().Show(piece, Role::Sell, EquipmentItemType::Bag);
        Step();
        card().OnClickSell();
        EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_item_locked")));
        piece->_locked = false;
        card().OnClickSell();
        Step();
        EXPECT_EQ(bag.PosOf(*piece) == -1, grade == 1) << grade;
        EXPECT_EQ(popup()._confirm_sell_taigu->active(), grade == 2) << grade;
    }
}

TEST_F(EquipmentCard, TheCardsOwnRefusalsAreTips) {
    popup().Show(Piece(), Role::Sell, EquipmentItemType::Bag);
    Step();
    const auto piece = Made(eEquipmentType::Weapon_Sword);
    card().Setup(piece, piece->_data._type, Role::Sell, EquipmentItemType::Bag, -1, -1);
    for (const auto& [forge, tips] : {std::pair{29, 0u}, std::pair{30, 1u}}) {
        piece->_data._forge_level = forge;
        card().OnClickLevelUp();
        EXPECT_EQ(TakeTips().size(), tips) << forge;
    }
    card().OpenSlot();
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_no_dakongqi")));
    EXPECT_EQ(piece->_data._gem_info, 0);
    MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::DaKongQi, 1), false);
    card().OpenSlot();
    EXPECT_EQ(piece->_data._gem_info, Gem::kEmptySocket);
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(eEquipMatItemType::DaKongQi), 0);
}

TEST_F(EquipmentCard, AnEmptySlotShowsItsPartAndNoButtons) {
    popup().Show(Piece(), Role::Sell, EquipmentItemType::Bag);
    Step();
    card().Setup(nullptr, eEquipmentType::Head, Role::Drop, EquipmentItemType::Hero, 0, 0);
    Step();
    EXPECT_THAT(Texts(card().object()), testing::ElementsAre(text::Get("ui_unequip")));
    for (const char* name : {"lock", "dismantle", "card_button"}) EXPECT_FALSE(card().object().Find(name)->active());
}

TEST_F(EquipmentCard, TheSocketRowOffersCuttersOnlyWhenThereAreSome) {
    const auto piece = Made(eEquipmentType::Weapon_Sword);
    auto& row = Canvas::Layer(CanvasLayer::Dialogs).AddChild().Add<EquipmentGemShow>();
    row.Setup(0, *piece, true, 2);
    EXPECT_EQ(row._desc->text(), text::Get("ui_open_slot") + " [00ff00](2)[ffffff]");
    EXPECT_EQ(row._icon->picture(), GlobalThings::Instance()->_gem_open);
    row.Setup(Gem::kEmptySocket, *piece, true, 0);
    EXPECT_EQ(row._desc->text(), text::Get("ui_empty_slot"));
    EXPECT_EQ(row._icon->picture(), GlobalThings::Instance()->_gem_empty);
    row.Setup(0, *piece, true, 0);
    EXPECT_EQ(row._desc->text(), text::Get("ui_empty_slot"));
    EXPECT_EQ(row._icon->picture(), GlobalThings::Instance()->_gem_empty);
}
}  // namespace

namespace {

// The richest pieces, a masterwork with its extra line and a legendary whose effect takes two lines, each with a gem
// and a suit, show every row whole on the card, whether it is shown with the dismantle button or with the chooser's.
TEST_F(EquipmentCard, ARichPieceShowsEveryRowWithoutScrolling) {
    popup().Show(Piece(), Role::Sell, EquipmentItemType::Bag);
    Step();
    for (const int design : {0, 8}) {
        for (const eEquipmentType type : {eEquipmentType::Weapon_Pike, eEquipmentType::Chest}) {
            const auto piece =
                EquipmentGenerator::GenerateFixedEquipment(60, type, design, 2, 104, eSuitType::ExStr, 0);
            ASSERT_TRUE(piece);
            for (const Role role : {Role::Sell, Role::Select}) {
                SCOPED_TRACE(fmt::format("design {} {} role {}", design, EnumName(type), static_cast<int>(role)));
                card().Setup(piece, type, role, EquipmentItemType::Bag, role == Role::Select ? 0 : -1, -1);
                Step(2);
                const ScrollView& rows = *card().object().GetBelow<ScrollView>(true);
                EXPECT_LE(rows.range(), 0.5f) << "the last row is cut";
            }
        }
    }
}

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
