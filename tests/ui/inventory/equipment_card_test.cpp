/*
 * Drives the equipment card inside the item pop-up and compares what it draws and does with fixed
 * expectations. A piece is generated, its data is set by hand, and the card is given it through
 * Setup together with a role, a source and a hero and slot index, where -1 stands for none.
 * Results are then read back as label texts, sprite pictures, signals, tips and the contents of
 * the bags. Tests that read visible labels call popup().Show and Step first, because a card that
 * is not on show has no labels active in the scene. Setup draws the piece as it is at that moment,
 * so changed data is followed by another Setup before the drawing is checked.
 */
#include <gmock/gmock.h>

#include "core/global_things.h"
#include "core/widgets/button_state.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/equipment/suit.h"
#include "items/materials/equip_mat_item.h"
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

// Both accessors go through the singleton at each call and keep no pointer, so they can be used
// again after Restart. The card belongs to the pop-up and is reached through it.
struct EquipmentCard : GameTest {
    static SingleItemShowControl& popup() { return *SingleItemShowControl::Instance(); }
    static EquipmentItemControl& card() { return *popup()._equip_control; }
    // The weapon type is the first one hero 0 can use, so the piece suits that hero's weapon slot.
    // The zeros after the type stand for the design, the grade and the socket, which gives a plain
    // piece without a gem or a suit.
    static std::shared_ptr<Equipment> Piece(int level = 20) {
        return EquipmentGenerator::GenerateFixedEquipment(level, data()._heros.at(0)->_canuse_weapon_types.front(), 0,
                                                          0, 0, eSuitType::None, 0);
    }
};

// Slot 3 is worn from the start, so tapping it opens the pop-up with the worn piece rather than
// the chooser. The piece added to the bag gives the chooser a candidate.
TEST_F(EquipmentCard, ChangingAWornPieceLeavesItsPopUpAMomentAfterTheChooserOpens) {
    EquipmentBag::Instance()->AddItem(Piece(), false);
    HeroInfoControl& screen = *HeroInfoControl::Instance();
    screen.SetupHeroHead();
    Step();
    screen._hero_equip_slots.at(3)->OnClickSlot();
    Step();
    ASSERT_TRUE(Click("card_button", *Shown("equipment_popup")));
    Step();
    // One step after the tap both windows are up. The pop-up has gone 0.6 seconds later while the
    // chooser stays, so a check made straight after the tap must not expect the pop-up to be
    // closed.
    EXPECT_TRUE(Shown("choose_equipment"));
    EXPECT_TRUE(Shown("equipment_popup"));
    RunFor(0.6f);
    EXPECT_FALSE(Shown("equipment_popup"));
    EXPECT_TRUE(Shown("choose_equipment"));
}

// The card reports through two channels here: the _host_closing signal and the notify target that
// receives the chosen piece. Both are counted, so a role that used the wrong channel, or both of
// them, would fail.
TEST_F(EquipmentCard, EachRoleDoesItsOwnDeed) {
    std::vector<std::shared_ptr<Equipment>> chosen;
    int closed = 0;
    card()._host_closing.Connect(*this, [&] { ++closed; });
    card().SetNotifyTarget([&](std::shared_ptr<Equipment> piece) { chosen.push_back(std::move(piece)); });
    const auto piece = Piece();
    // Each row is the role, the expected closings and the expected choices. Buy closes once and
    // passes nothing on, Select passes the piece on without closing, and Selected and None do
    // neither.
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
    // The card still stands in Role::None from the last case, whose bottom button closes nothing.
    // Each of these two handlers closes once all the same, which makes 2.
    closed = 0;
    card().OnClickBuy();
    card().OnClickEquip();
    EXPECT_EQ(closed, 2);

    // The collection book and the dock hear of the piece in their own roles, and nothing closes.
    std::vector<std::pair<Role, std::shared_ptr<Equipment>>> heard;
    // Each handler records the role that its signal stands for. A signal sent under the wrong role
    // therefore shows up as a wrong pair, and an additional signal as a second element.
    popup()._collecting.Connect(*this, [&](const auto& one) { heard.emplace_back(Role::AddToTuLu, one); });
    TileActions::Instance()->add_to_dock.Connect(*this,
                                                 [&](const auto& one) { heard.emplace_back(Role::AddToDock, one); });
    TileActions::Instance()->get_from_dock.Connect(
        *this, [&](const auto& one) { heard.emplace_back(Role::GetFromDock, one); });
    for (const Role role : {Role::AddToTuLu, Role::AddToDock, Role::GetFromDock}) {
        heard.clear();
        closed = 0;
        card().Setup(piece, piece->_data._type, role, EquipmentItemType::Bag, -1, -1);
        card().OnClickBottomBtn();
        // The pair compares shared pointers, so the signal has to carry the very piece given to
        // Setup and not an equal copy.
        EXPECT_THAT(heard, testing::ElementsAre(std::pair{role, piece})) << EnumName(role);
        EXPECT_EQ(closed, 0) << EnumName(role);
        // Tips raised by the tap are drained here, so they don't pile up for whatever reads the
        // tips next.
        TakeTips();
    }
}

// The texts of the card's labels that are on show.
std::vector<std::string> Texts(Object& card) {
    std::vector<std::string> texts;
    for (const Label* label : card.GetAllBelow<Label>(true)) {
        // Labels without text are dropped, so ElementsAre can list just the words a player sees
        // and back() gives the last label that says something.
        if (label->object().active_in_scene() && !label->text().empty()) texts.push_back(label->text());
    }
    return texts;
}

// Unlike Texts, this makes no visibility check of its own: it tells which pictures are assigned
// below the parent, not that they can be seen.
std::vector<Picture> Pictures(const Object& parent) {
    std::vector<Picture> pictures;
    for (const Sprite* sprite : parent.GetAllBelow<Sprite>(true)) pictures.push_back(sprite->picture());
    return pictures;
}

// The caller picks the type here, while Piece takes a weapon for hero 0. The forge level is
// written afterwards because it is not among the generator's arguments.
std::shared_ptr<Equipment> Made(eEquipmentType type, int level = 35, int forge = 0, int grade = 0) {
    auto piece = EquipmentGenerator::GenerateFixedEquipment(level, type, 0, grade, 0, eSuitType::None, 0);
    piece->_data._forge_level = forge;
    return piece;
}

TEST_F(EquipmentCard, TheLevelLineJoinsForgeGradeAndPartAndWeaponsShowTheirSpeed) {
    // This puts the card on show. The later Setup calls redraw it in place, and without an open
    // pop-up Texts would return nothing.
    popup().Show(Piece(), Role::Sell, EquipmentItemType::Bag);
    Step();
    using enum eEquipmentType;
    // A shield has a speed of its own but is no weapon.
    const std::pair<eEquipmentType, std::string> speeds[] = {
        {Weapon_Sword, "1.1"}, {Weapon_Staff, "1"}, {Weapon_Bow, "1.2"}, {Chest, ""}, {Shield, ""}};
    // An empty speed means that no speed line may appear. The full line alone can't prove that,
    // since for Chest it would be the title plus a space, which no label is likely to equal. The
    // second check therefore looks for a label that merely starts with the title.
    for (const auto& [type, speed] : speeds) {
        card().Setup(Made(type), type, Role::Sell, EquipmentItemType::Bag, -1, -1);
        const std::string line = text::Get("ui_weapon_spd") + " " + speed;
        // Matches turns the matcher into a plain bool, so one comparison covers both directions:
        // the line must be there for weapons and missing for the rest.
        EXPECT_EQ(testing::Matches(testing::Contains(line))(Texts(card().object())), !speed.empty()) << EnumName(type);
        const bool any_speed = std::ranges::any_of(Texts(card().object()), [](const std::string& text) {
            return text.starts_with(text::Get("ui_weapon_spd"));
        });
        EXPECT_EQ(any_speed, !speed.empty()) << EnumName(type);
    }
    const std::string level = text::Get("ui_level") + "35";
    // Forge 0 leaves the bracket out and grade 0 leaves the grade word out. With forge 3 and grade
    // 2 the line is the level, a coloured (+3), the ui_taigu word and then the part, with no space
    // between the last two. Grade 1 uses ui_yuangu instead.
    const std::tuple<int, int, std::string> lines[] = {
        {0, 0, level + " " + Equipment::GetPartDesc(Weapon_Sword)},
        {3, 2, level + "[22ffff](+3)[ffffff] " + text::Get("ui_taigu") + Equipment::GetPartDesc(Weapon_Sword)},
        {1, 1, level + "[22ffff](+1)[ffffff] " + text::Get("ui_yuangu") + Equipment::GetPartDesc(Weapon_Sword)}};
    for (const auto& [forge, grade, line] : lines) {
        card().Setup(Made(Weapon_Sword, 35, forge, grade), Weapon_Sword, Role::Sell, EquipmentItemType::Bag, -1, -1);
        EXPECT_THAT(Texts(card().object()), testing::Contains(line));
    }
    // Armour of level 35 yields the armour material of the fourth band, of a star that follows the quality.
    const std::tuple<int, const char*, int> yields[] = {
        {0, "x(0-2)", 0}, {5, "x(2-4)", 2}, {4, "x(2-4)", 2}, {2, "x(1-3)", 1}};
    for (const auto& [quality, yield, star] : yields) {
        const auto piece = Made(Chest);
        piece->_data._quality = quality;
        card().Setup(piece, Chest, Role::Sell, EquipmentItemType::Bag, -1, -1);
        EXPECT_THAT(Texts(card().object()), testing::Contains(yield)) << quality;
        // The star goes into the icon name, but the picture does not tell one star from another.
        // The tint test at the end of this file is the one that checks the star.
        const Picture material("EquipMat/" + EquipMatItem::GetIconName(static_cast<eEquipMatItemType>(7), star));
        EXPECT_THAT(Pictures(*card().object().Find("dismantle")), testing::Contains(material)) << quality;
    }
}

// One piece is passed through the roles, so any difference in the buttons, the lock or the socket
// row comes from the role and the hero index. The second half keeps Role::Select and varies the
// hero's level instead.
TEST_F(EquipmentCard, TheRoleDecidesTheButtonsTheLockAndWhetherTheSocketCanBeEdited) {
    popup().Show(Piece(), Role::Sell, EquipmentItemType::Bag);
    Step();
    const auto piece = Made(eEquipmentType::Weapon_Sword, 25);
    // The socket has to exist, though empty. Without one the card builds no socket row, and the
    // check through _gem_attr below would have nothing to point at.
    piece->_data._gem_info = Gem::kEmptySocket;
    // A child that is missing and one that is hidden both count as not shown, so the table does
    // not depend on which of the two the card uses.
    const auto shown = [&](const char* name) {
        Object* found = card().object().Find(name);
        return found && found->active_in_scene();
    };
    // The four flags are the parts expected on show, with editable meaning that the socket row can
    // be opened. A null label marks a role without a bottom button, and enabled says whether that
    // button can be pressed.
    struct Case {
        Role role;
        int hero;
        bool lock, dismantle, button, editable;
        const char* label = nullptr;
        bool enabled = true;
    };
    // Drop stands here twice because the hero index matters as well: with -1 the lock is shown,
    // and with hero 0 it is not. Selected keeps its button but has it disabled.
    const Case cases[] = {{Role::None, -1, false, false, false, false},
                          {Role::Sell, -1, true, true, false, true},
                          {Role::Select, -1, false, false, true, false, "ui_equipment_choose"},
                          {Role::Change, 0, false, false, true, true, "ui_equipment_change"},
                          {Role::Drop, -1, true, false, true, false, "ui_equipment_drop"},
                          {Role::AddToDock, -1, true, false, true, false, "ui_equipment_addtodock"},
                          {Role::Drop, 0, false, false, true, false, "ui_equipment_drop"},
                          {Role::AddToTuLu, -1, true, false, true, false, "ui_equipment_addtulu"},
                          {Role::GetFromDock, -1, true, false, true, false, "ui_equipment_getfromdock"},
                          {Role::Selected, -1, true, false, true, false, "ui_equipment_selected", false}};
    for (const Case& c : cases) {
        card().Setup(piece, piece->_data._type, c.role, EquipmentItemType::Bag, c.hero, -1);
        Step();
        const std::string role = std::string(EnumName(c.role)) + " " + std::to_string(c.hero);
        EXPECT_EQ(shown("lock"), c.lock) << role;
        EXPECT_EQ(shown("dismantle"), c.dismantle) << role;
        EXPECT_EQ(shown("card_button"), c.button) << role;
        // An editable socket row ends in a ">" label. The row must hold at least one label with
        // text in every role, since back() on an empty vector is undefined.
        EXPECT_EQ(Texts(card()._gem_attr->object()).back() == ">", c.editable) << role;
        // The roles without a label have no button on show, so there is nothing further to
        // compare.
        if (!c.label) continue;
        Object& button = *card().object().Find("card_button");
        EXPECT_THAT(Texts(button), testing::Contains(text::Get(c.label))) << role;
        EXPECT_EQ(button.Get<ButtonState>()->available(), c.enabled) << role;
    }

    // A hero below the piece's level may not choose it, unless the piece asks for no level.
    Ref<CharControl> hero = data()._heros.at(0);
    hero->_charState._level = 20;
    // The button is looked up afresh at each call, so the state read is the one left by the latest
    // Setup or SetSelected.
    const auto button = [&] { return card().object().Find("card_button")->Get<ButtonState>(); };
    // Each row is the hero index, the hero's level, whether choosing is allowed and the button's
    // label. The piece is of level 25: level 20 is refused, level 25 is just enough, and index -1
    // names no hero, so the level of 20 does not count.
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
    // The hero is back at level 20, below the piece's 25, so the button can be available only
    // because of this attribute. It is added to the same piece, which makes another Setup
    // necessary.
    piece->_data._attrs.push_back({._type = eEquipmentAttrType::NotRequireLv});
    card().Setup(piece, piece->_data._type, Role::Select, EquipmentItemType::Bag, 0, -1);
    EXPECT_TRUE(button()->available());
    // SetSelected works on the card as it stands, without a Setup. Taking the selection back has
    // to restore both the button and its wording, not just one of them.
    card().SetSelected(true);
    EXPECT_FALSE(button()->available());
    EXPECT_THAT(Texts(card().object()), testing::Contains(text::Get("ui_equipment_selected")));
    card().SetSelected(false);
    EXPECT_TRUE(button()->available());
    EXPECT_THAT(Texts(card().object()), testing::Contains(text::Get("ui_equipment_choose")));
}

// Grades 1 and 2 go through the same steps and part only at the last click: the first piece is
// dismantled at once, while the second opens a question and stays in the bag.
TEST_F(EquipmentCard, DismantlingALockedPieceIsRefusedAndAPrimevalOneAsksFirst) {
    EquipmentBag& bag = *EquipmentBag::Instance();
    for (const int grade : {1, 2}) {
        const auto piece = Made(eEquipmentType::Weapon_Sword, 35, 0, grade);
        bag.AddItem(piece, false);
        // The lock is set on the piece itself, which the card shares, so clearing it below takes
        // effect at the next click without showing the piece again.
        piece->_locked = true;
        popup().Show(piece, Role::Sell, EquipmentItemType::Bag);
        Step();
        card().OnClickSell();
        EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_item_locked")));
        piece->_locked = false;
        card().OnClickSell();
        Step();
        // PosOf gives -1 for a piece that is not in the bag. For grade 1 both sides are true, and
        // for grade 2 both are false because the piece waits for the answer.
        EXPECT_EQ(bag.PosOf(*piece) == -1, grade == 1) << grade;
        EXPECT_EQ(popup()._confirm_sell_taigu->active(), grade == 2) << grade;
    }
}

TEST_F(EquipmentCard, TheCardsOwnRefusalsAreTips) {
    popup().Show(Piece(), Role::Sell, EquipmentItemType::Bag);
    Step();
    const auto piece = Made(eEquipmentType::Weapon_Sword);
    card().Setup(piece, piece->_data._type, Role::Sell, EquipmentItemType::Bag, -1, -1);
    // Forge level 29 can still be raised from the card without a tip, and 30 is the first that is
    // refused. The level is changed after Setup, so the handler has to read it from the piece and
    // not from what was drawn.
    for (const auto& [forge, tips] : {std::pair{29, 0u}, std::pair{30, 1u}}) {
        piece->_data._forge_level = forge;
        card().OnClickLevelUp();
        EXPECT_EQ(TakeTips().size(), tips) << forge;
    }
    // Without a cutter the socket stays at 0, which means none. With exactly one, the piece gets
    // an empty socket and the cutter is used up, so the count returns to 0.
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
    // With a null piece the card has only the type argument to go by. The hero and slot are given
    // as for a worn place that has nothing in it.
    card().Setup(nullptr, eEquipmentType::Head, Role::Drop, EquipmentItemType::Hero, 0, 0);
    Step();
    EXPECT_THAT(Texts(card().object()), testing::ElementsAre(text::Get("ui_unequip")));
    // Find is dereferenced unchecked, so the three objects have to exist even while hidden. The
    // test asks for their own active flag, not for their absence.
    for (const char* name : {"lock", "dismantle", "card_button"}) EXPECT_FALSE(card().object().Find(name)->active());
}

TEST_F(EquipmentCard, TheSocketRowOffersCuttersOnlyWhenThereAreSome) {
    const auto piece = Made(eEquipmentType::Weapon_Sword);
    // The row is built straight on the dialog layer without a card or pop-up, so its Setup
    // arguments can be varied alone: the socket value, the piece, whether it is editable and the
    // number of cutters.
    auto& row = Canvas::Layer(CanvasLayer::Dialogs).AddChild().Add<EquipmentGemShow>();
    row.Setup(0, *piece, true, 2);
    EXPECT_EQ(row._desc->text(), text::Get("ui_open_slot") + " [00ff00](2)[ffffff]");
    EXPECT_EQ(row._icon->picture(), GlobalThings::Instance()->_gem_open);
    row.Setup(Gem::kEmptySocket, *piece, true, 0);
    EXPECT_EQ(row._desc->text(), text::Get("ui_empty_slot"));
    EXPECT_EQ(row._icon->picture(), GlobalThings::Instance()->_gem_empty);
    // The socket value is 0 again, as in the first call, but there are no cutters. The row then
    // looks just like an empty socket, so its text does not tell whether a socket has been cut.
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
    // Two designs, two types and two roles make eight cards. The pieces are of level 60 and grade
    // 2 with gem 104 and the suit ExStr, so the optional rows are all present at once.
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
                // range() is how far the list can still scroll, so a value near zero means that
                // all rows fit. The half unit leaves room for rounding in the layout.
                EXPECT_LE(rows.range(), 0.5f) << "the last row is cut";
            }
        }
    }
}

TEST_F(EquipmentCard, TheChooserMakesCardsAsItsListScrolls) {
    // The pieces are of level 1 so that the hero's level doesn't bar taking one of them.
    for (int i = 0; i < 30; ++i) EquipmentBag::Instance()->AddItem(Piece(1), false);
    HeroInfoControl& screen = *HeroInfoControl::Instance();
    screen.SetupHeroHead();
    // With slot 3 emptied, tapping it leads directly to the chooser. RefreshShow brings the screen
    // up to date with the hero before the tap.
    data()._heros.at(0)->RemoveEquipment(3);
    screen.RefreshShow();
    Step();
    screen._hero_equip_slots.at(3)->OnClickSlot();
    Step(2);
    Object& chooser = *Shown("choose_equipment");
    // Thirty pieces are on offer, yet fewer than ten cards may exist at this point. This fails if
    // the list builds a card for each piece up front.
    EXPECT_LT(chooser.GetAllBelow<EquipmentItemControl>(true).size(), 10u);
    // The scroll view is reached as the grandparent of the first candidate, so a change in how the
    // list is nested has to be followed here.
    ScrollView& list = *Shown("candidate_0")->parent()->parent()->Get<ScrollView>();
    list.ScrollTo(list.range());
    Step(2);
    // Candidates count from 0, so this is the thirtieth and last. It can be found only after the
    // scroll has made its card, and choosing it leaves 30 - 1 = 29 pieces in the bag.
    ASSERT_TRUE(Shown("candidate_29"));
    ASSERT_TRUE(Click("card_button", *Shown("candidate_29")));
    EXPECT_EQ(EquipmentBag::Instance()->GetBagItemCount(), 29);
    EXPECT_TRUE(data()._heros.at(0)->_charState.GetCurrentEquipments().contains(3));
}

// The main attribute stands apart, always in the plain colour; below come the other attributes in order, then the
// socket, then the suit.
TEST_F(EquipmentCard, TheRowsAreTheOtherAttributesThenTheSocketThenTheSuit) {
    popup().Show(Piece(), Role::Sell, EquipmentItemType::Bag);
    Step();
    // Searches for the first attribute type of epic quality. The loop has no upper bound and
    // relies on there being one.
    int epic = 0;
    while (EquipmentAttr::GetQuality(static_cast<eEquipmentAttrType>(epic)) != eEquipmentAttrQuality::Epic) ++epic;
    // This piece is never shown. It only lends its attributes, of which three are needed further
    // down.
    const auto rich =
        EquipmentGenerator::GenerateFixedEquipment(60, eEquipmentType::Chest, 0, 2, 104, eSuitType::ExStr, 0);
    ASSERT_GE(rich->_data._attrs.size(), 3u);

    const auto piece = Made(eEquipmentType::Chest);
    EquipmentAttr& main = piece->_data._attrs.at(0);
    // The main attribute is given an epic type on purpose. Had the card coloured it by its
    // quality, the description would come out in the epic colour, which the two checks below tell
    // apart from the normal one.
    main._type = static_cast<eEquipmentAttrType>(epic);
    piece->_data._attrs.resize(1);
    piece->_data._gem_info = Gem::kEmptySocket;
    card().Setup(piece, eEquipmentType::Chest, Role::Sell, EquipmentItemType::Bag, -1, -1);
    EXPECT_THAT(Texts(card().object()),
                testing::Contains(EquipmentAttr::GetAttrDesc(main, eEquipmentAttrQuality::Normal)));
    EXPECT_THAT(Texts(card().object()),
                testing::Not(testing::Contains(EquipmentAttr::GetAttrDesc(main, eEquipmentAttrQuality::Epic))));
    EXPECT_TRUE(card().object().GetAllBelow<EquipmentAttrShow>(true).empty());
    ASSERT_TRUE(card()._gem_attr);
    // The list is reached through its socket row and kept by reference over the next Setup, so the
    // card has to keep this container and replace only the rows in it. So far it holds the socket
    // row alone.
    Object& rows = *card()._gem_attr->object().parent();
    ASSERT_EQ(rows.children().size(), 1u);

    // The first attribute becomes the main one and the other two get rows. The assignment may
    // reallocate the vector, so the reference main must not be used from here on.
    piece->_data._attrs = {rich->_data._attrs[0], rich->_data._attrs[1], rich->_data._attrs[2]};
    piece->_data._xl_index = 2;
    piece->_data._suit_id = eSuitType::ExStr;
    card().Setup(piece, eEquipmentType::Chest, Role::Sell, EquipmentItemType::Bag, -1, -1);
    // Two attribute rows, the socket and the suit make four.
    ASSERT_EQ(rows.children().size(), 4u);
    const auto& icons = GlobalThings::Instance()->_equip_attr_icons;
    for (const int i : {0, 1}) {
        const EquipmentAttrShow* row = rows.children()[i]->Get<EquipmentAttrShow>();
        ASSERT_TRUE(row) << i;
        // Row i shows attribute i + 1, because the main attribute at index 0 has no row. _xl_index
        // is 2, so it is row 1 that carries the second icon, and the comparison i == 1 serves as
        // the index 0 or 1.
        const EquipmentAttr& attr = piece->_data._attrs[i + 1];
        EXPECT_EQ(row->_desc->text(), EquipmentAttr::GetAttrDesc(attr, EquipmentAttr::GetQuality(attr._type))) << i;
        EXPECT_EQ(row->_icon->picture(), icons.at(i == 1)) << i;
    }
    EXPECT_EQ(rows.children()[2]->Get<EquipmentGemShow>(), card()._gem_attr.get());
    EXPECT_EQ(rows.children()[3]->Get<EquipmentAttrSuit>(), card()._suit_attr.get());

    // Without a socket there is no socket row.
    for (const int socket : {0, -1}) {
        // Both 0 and -1 stand for no socket. The card has to drop the row kept from the Setup
        // before as well as its own pointer to it.
        piece->_data._gem_info = socket;
        card().Setup(piece, eEquipmentType::Chest, Role::Sell, EquipmentItemType::Bag, -1, -1);
        EXPECT_FALSE(card()._gem_attr) << socket;
        EXPECT_TRUE(card().object().GetAllBelow<EquipmentGemShow>(true).empty()) << socket;
    }
}

TEST_F(EquipmentCard, TheSuitRowCountsTheHerosPiecesOnlyWhenTheCardShowsAWornPiece) {
    CharControl& hero = *data()._heros.at(0);
    const std::pair<int, eEquipmentType> slots[] = {
        {0, eEquipmentType::Head}, {1, eEquipmentType::Chest}, {2, eEquipmentType::Foot}};
    // Three pieces of one suit go into three slots of the hero, so a count taken from the hero
    // comes to 3.
    for (const auto& [slot, type] : slots) {
        const auto piece = Made(type, 20);
        piece->_data._suit_id = eSuitType::ExStr;
        hero.SetEquipment(slot, piece);
    }
    HeroInfoControl::Instance()->SetupHeroHead();
    Step();
    const int slot = 2;
    const auto piece = hero._charState.GetCurrentEquipments().at(slot);
    const std::string name = text::Get(Suit::GetBase(eSuitType::ExStr) + "_name");
    popup().Show(piece, Role::Change, EquipmentItemType::Hero, 0, slot);
    Step();
    ASSERT_TRUE(card()._suit_attr);
    EXPECT_EQ(card()._suit_attr->_desc->text(), name + "(3)");
    // It is the same piece, which the hero still wears, but shown as a bag item with no hero
    // index. The number after the suit's name has to disappear.
    popup().Show(piece, Role::Sell, EquipmentItemType::Bag);
    Step();
    ASSERT_TRUE(card()._suit_attr);
    EXPECT_EQ(card()._suit_attr->_desc->text(), name);
}

// The lock shows its state at once and is kept with the piece.
TEST_F(EquipmentCard, TheLockIsRedrawnAndStoredAtEachTap) {
    const auto piece = Made(eEquipmentType::Chest);
    EquipmentBag::Instance()->AddItem(piece, false);
    // The first tap is expected to lock, so the piece must start unlocked whatever state it came
    // with.
    piece->_locked = false;
    popup().Show(piece, Role::Sell, EquipmentItemType::Bag);
    Step();
    const GlobalThings& things = *GlobalThings::Instance();
    // Each row is the state after one tap, in order: locked with a yellow sprite, then unlocked
    // with a grey, partly transparent one.
    const std::tuple<bool, Picture, Color> taps[] = {{true, things._tex_lock, Color(1, 1, 0, 1)},
                                                     {false, things._tex_unlock, Color(0.78f, 0.78f, 0.78f, 0.78f)}};
    for (const auto& [locked, picture, tint] : taps) {
        ASSERT_TRUE(Click("lock", card().object()));
        Step();
        EXPECT_EQ(card().GetCurEquipment()->_locked, locked);
        const Sprite& state = *card().object().Find("lock")->GetBelow<Sprite>(true);
        EXPECT_EQ(state.picture(), picture) << locked;
        EXPECT_EQ(state.color(), tint) << locked;
        // The restart comes after each tap, so both the locked and the unlocked state have to
        // survive saving and loading.
        Restart();
        EXPECT_EQ(EquipmentBag::Instance()->GetItems().at(0)->_locked, locked);
        // The bag hands out items of a more general type, and the cast gives null if the first is
        // not equipment. The loaded piece is shown again so that the next tap acts on it and not
        // on the one from before the restart.
        const auto stored = std::dynamic_pointer_cast<Equipment>(EquipmentBag::Instance()->GetItems().at(0));
        ASSERT_TRUE(stored);
        popup().Show(stored, Role::Sell, EquipmentItemType::Bag);
        Step();
    }
}

// A candidate shows what a reroll might give: one number when the lowest and highest rolls agree, else a range; one
// already on the piece is struck through.
TEST_F(EquipmentCard, ARerollCandidateShowsItsRangeAndIsStruckWhenAlreadyThere) {
    // The last argument is the point in the roll, 85 for the lowest and 116 for the highest. Level
    // 40 has to agree with the level passed to row.Setup below, or the numbers would differ.
    const auto roll = [](eEquipmentAttrType type, float at) {
        return EquipmentGenerator::GetAttrValueByLevel(type, 40, 4, 0, false, at);
    };
    std::optional<eEquipmentAttrType> fixed, ranged;
    // Looks through the enum by number until it has one type whose two rolls agree and one whose
    // rolls differ. Types without a text are skipped, since no line can be written for them.
    for (int i = 0; i < 400 && !(fixed && ranged); ++i) {
        const auto type = static_cast<eEquipmentAttrType>(i);
        if (EquipmentAttr::GetStringBase(type).empty()) continue;
        // The reference picks which of the two results this type would fill. The first type with a
        // highest roll above zero is kept, and later ones do not replace it.
        auto& found = roll(type, 85) == roll(type, 116) ? fixed : ranged;
        if (!found && roll(type, 116) > 0) found = type;
    }
    ASSERT_TRUE(fixed && ranged);
    auto& row = Canvas::Layer(CanvasLayer::Dialogs).AddChild().Add<EquipmentAttrCandidate>();
    const auto line = [](eEquipmentAttrType type, const std::string& range) {
        return text::Format("equipattr_" + EquipmentAttr::GetStringBase(type), "[00ff00](" + range + ")[ffffff]");
    };
    row.Setup(*fixed, 40, 0, false);
    EXPECT_EQ(row._desc->text(), line(*fixed, fmt::format("{}", roll(*fixed, 85))));
    const std::string range = fmt::format("{}-{}", roll(*ranged, 85), roll(*ranged, 116));
    row.Setup(*ranged, 40, 0, false);
    EXPECT_EQ(row._desc->text(), line(*ranged, range));
    row.Setup(*ranged, 40, 0, true);
    EXPECT_EQ(row._desc->text(),
              "[s]" + line(*ranged, range) + "[/s]  [ff0000]" + text::Get("ui_already_exist") + "[ffffff]");
}

// A material's picture is the same for every star: the dismantle preview's frame says which star it yields.
TEST_F(EquipmentCard, TheDismantlePreviewIsTintedInTheStarOfItsMaterial) {
    popup().Show(EquipmentCard::Piece(), Role::Sell, EquipmentItemType::Bag);
    Step();
    const std::pair<int, Color> stars[] = {
        {0, Color(0.737f, 0.737f, 0.392f)}, {4, Color(0.647f, 0.502f, 1)}, {2, Color(0, 0.784f, 0.784f)}};
    for (const auto& [quality, tint] : stars) {
        const auto piece = Made(eEquipmentType::Chest);
        piece->_data._quality = quality;
        card().Setup(piece, eEquipmentType::Chest, Role::Sell, EquipmentItemType::Bag, -1, -1);
        const auto sprites = card().object().Find("dismantle")->GetAllBelow<Sprite>(true);
        // Any sprite of the preview may carry the tint. Each channel may be off by less than
        // 0.005, a little over one step of a byte colour (1/255 is about 0.0039), and alpha is not
        // compared.
        const bool tinted = std::ranges::any_of(sprites, [&](const Sprite* sprite) {
            const Color c = sprite->color();
            return std::abs(c.r - tint.r) < 0.005f && std::abs(c.g - tint.g) < 0.005f &&
                   std::abs(c.b - tint.b) < 0.005f;
        });
        EXPECT_TRUE(tinted) << quality;
    }
}

}  // namespace
