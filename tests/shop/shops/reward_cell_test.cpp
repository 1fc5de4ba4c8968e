/*
 * Checks the tile that shows an item or a soul as a gift, a choice or an offer, and the dialogs
 * that hand rewards out. Setup gives a cell its contents and look; SetupToSell follows and turns
 * it into an offer with currency, price and sold-out state. That state lives on the shared item or
 * soul, while the cell draws it, and the price turns red when the balance of the asked currency is
 * too small. The dialog tests compare the drops on the ground before and after, with time to run
 * where delivery is delayed.
 */
#include <gmock/gmock.h>

#include "core/global_things.h"
#include "items/equipment/equipment_define.h"
#include "items/equipment/equipment_generator.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "shop/reward/global_get_reward_dlg.h"
#include "shop/reward/reward_item_control.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "ui/inventory/equipment/equipment_item_control.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "world/drops/map_drop_item.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre;
using testing::IsEmpty;

// Helpers that build cells, stacks, souls' neighbours and equipment with known values, so that a
// test states just what it varies.
struct RewardCell : GameTest {
    RewardItemControl& Cell(Object& parent) {
        // The name carries the parent's child count at that moment, so cells added in turn to one
        // parent get different names.
        return parent.AddChild("cell" + std::to_string(parent.children().size())).Add<RewardItemControl>();
    }
    RewardItemControl& Cell() { return Cell(Canvas::Layer(CanvasLayer::Dialogs)); }
    static std::shared_ptr<EquipMatItem> Stack(eEquipMatItemType type, int count) {
        return EquipMatItem::GenerateEquipMatByType(type, count, 0);
    }
    static std::shared_ptr<Equipment> Piece() {
        return EquipmentGenerator::GenerateEquipment(20, 0, 0, eEquipmentType::Weapon_Sword, -1, 3, 0, 0, 0);
    }
    // A legendary design, made of this quality.
    static std::shared_ptr<Equipment> Design(eEquipmentType type, int level, int quality, int index = 0) {
        // The design is generated first and its quality overwritten after, so a test can give the
        // same design a quality such as 2 or 4.
        auto piece = EquipmentGenerator::GenerateFixedEquipment(level, type, index, 0, 0, eSuitType::None, 0);
        piece->_data._quality = quality;
        return piece;
    }
    // Pure red marks a price that the player cannot pay. The tests call SetupToSell again after
    // changing a balance and before reading this.
    static bool Red(const RewardItemControl& cell) { return cell._sell_value->color() == Color{1, 0, 0}; }
};

TEST_F(RewardCell, APriceEqualToTheBalanceIsAffordableAndNightCrystalsCountWholeUnits) {
    const auto books = Stack(Other_ExpBook, 4);
    const double price = ItemBase::GetSellValue(books.get(), eShopCoinType::Gold);
    struct Case {
        double gold;
        bool red;
    };
    // A balance equal to the price is enough, one below is not. Each case gets a new cell, so no
    // colour is carried over.
    for (const auto [gold, red] : {Case{price, false}, Case{price - 1, true}}) {
        data().SetGold(gold);
        RewardItemControl& cell = Cell();
        cell.Setup(books, false, true);
        cell.SetupToSell(eShopCoinType::Gold);
        EXPECT_EQ(Red(cell), red) << gold;
    }

    // A soul costs its night-crystal price in whatever currency the offer takes.
    const auto soul = MoHun::GenerateMoHunBuType(eMoHunType{100});
    const int soul_price = MoHun::GetYeShuiJingPrice(soul->_type);
    data().SetDiamond(soul_price);
    RewardItemControl& soul_cell = Cell();
    soul_cell.Setup(soul, true, true);
    soul_cell.SetupToSell(eShopCoinType::Diamond);
    EXPECT_EQ(soul_cell.Price(), soul_price);
    EXPECT_FALSE(Red(soul_cell));
    data().SetDiamond(soul_price - 1);
    soul_cell.SetupToSell(eShopCoinType::Diamond);
    EXPECT_TRUE(Red(soul_cell));
    // The same number is now held against the night crystals in the bag. They fall short until
    // soul_price of them are added below.
    soul_cell.SetupToSell(eShopCoinType::YeShuiJing);
    EXPECT_EQ(soul_cell.Price(), soul_price);
    EXPECT_TRUE(Red(soul_cell));
    MaterialBag::Instance()->AddItem(Stack(YeShuiJing, soul_price), false);
    soul_cell.SetupToSell(eShopCoinType::YeShuiJing);
    EXPECT_FALSE(Red(soul_cell));
}

TEST_F(RewardCell, SoldOutLivesOnTheSharedObjectAndRefusesATap) {
    const auto piece = Piece();
    int stored = 0;
    RewardItemControl& cell = Cell();
    // The third argument decides what a tap does: true opens the item's pop-up, or is refused on a
    // sold offer; false selects the cell.
    cell.Setup(piece, false, true);
    cell.SetupToSell(eShopCoinType::Gold);
    cell._on_sold = [&] { ++stored; };
    EXPECT_FALSE(cell._soldout->active());
    EXPECT_TRUE(cell._price_group->active());

    cell.SetSoldout(true);
    // The mark goes on the piece, which cells share through the pointer, so a cell made later
    // finds it.
    EXPECT_TRUE(piece->_locked);
    EXPECT_EQ(stored, 1);
    EXPECT_TRUE(cell._soldout->active());
    EXPECT_FALSE(cell._price_group->active());

    // A cell made anew from the same piece is sold too.
    RewardItemControl& again = Cell();
    again.Setup(piece, false, true);
    again.SetupToSell(eShopCoinType::Gold);
    EXPECT_TRUE(again._soldout->active());
    TakeTips();
    again.OnClicked();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_soldout")));

    // A reward cell is no offer: the same locked piece opens its pop-up.
    RewardItemControl& reward = Cell();
    reward.Setup(piece, true, true);
    reward.OnClicked();
    EXPECT_THAT(TakeTips(), IsEmpty());
}

TEST_F(RewardCell, MoneyBagsShowTheirAmountAndDoNothingOnATap) {
    RewardItemControl& gold = Cell();
    gold.Setup(Stack(Other_MoneyBag, 25000), true, true);
    // Money goes through GetNumberStr and lacks the x that other stacks carry before their count.
    EXPECT_EQ(gold._lv_count->text(), Utils::GetNumberStr(25000));
    EXPECT_EQ(gold._name->text(), text::Get("ui_gold"));
    RewardItemControl& diamonds = Cell();
    diamonds.Setup(Stack(Other_DiamondBag, 300), true, true);
    EXPECT_EQ(diamonds._lv_count->text(), "300");
    EXPECT_EQ(diamonds._name->text(), text::Get("ui_diamond"));
    // The bags' own pictures, not the currency icons of a price.
    for (const RewardItemControl* cell : {&gold, &diamonds}) {
        EXPECT_TRUE(cell->_icon->picture().Exists()) << cell->_icon->picture().path();
        EXPECT_NE(cell->_icon->picture(), GlobalThings::Instance()->_icon_gold);
        EXPECT_NE(cell->_icon->picture(), GlobalThings::Instance()->_icon_diamond);
    }
    EXPECT_EQ(gold._icon->picture(), gold._gold_tex);
    EXPECT_EQ(diamonds._icon->picture(), diamonds._diamond_tex);
    gold.OnClicked();
    diamonds.OnClicked();
    // Lets a frame pass after the taps, so that a pop-up they had asked for would have had its
    // chance to appear.
    Step();
    EXPECT_FALSE(SingleMatShow::Instance()->_dlg->active());
}

TEST_F(RewardCell, SelectingOneUnselectsEveryOtherBelowTheSameParentNestedOrNot) {
    Object& row = Canvas::Layer(CanvasLayer::Dialogs).AddChild("row");
    Object& nested = row.AddChild("nested");
    RewardItemControl& first = Cell(row);
    RewardItemControl& deep = Cell(nested);
    RewardItemControl& last = Cell(row);
    std::vector<RewardItemControl*> told;
    for (RewardItemControl* cell : {&first, &deep, &last}) {
        cell->Setup(Stack(Soul_Normal, 1), false, false);
        // The callback receives the cell that became selected. Unselecting reports nothing, so the
        // list holds the two selections in order.
        cell->_on_selected = [&](RewardItemControl& chosen) { told.push_back(&chosen); };
    }
    // Starts with the nested cell selected. The tap on first then has to reach a level below its
    // own siblings to unselect it.
    deep.SetSelected(true);
    first.OnClicked();
    EXPECT_TRUE(first.selected());
    EXPECT_FALSE(deep.selected());
    EXPECT_FALSE(last.selected());
    EXPECT_THAT(told, ElementsAre(&deep, &first));
}

TEST_F(RewardCell, TheRewardDialogsDropWhatTheyShowAndNoMoreThanTheyHaveCards) {
    GlobalGetRewardDlg& dlg = *GlobalGetRewardDlg::Instance();
    dlg.ShowRewards({Stack(Other_ExpBook2, 5), Stack(YuanGuSuiPian, 5)});
    EXPECT_EQ(dlg._cells.size(), 2u);
    // No time has passed since ShowRewards, so its drops come at once. The equipment and soul
    // dialogs below are given 1.5 seconds.
    EXPECT_EQ(GroundDrops().size(), 2u);

    std::vector<std::shared_ptr<Equipment>> pieces;
    // Two pieces more than there are cards. The extra ones bring no drops.
    for (int i = 0; i < GlobalGetRewardDlg::kEquipmentCards + 2; ++i) pieces.push_back(Piece());
    dlg.ShowGetEquipments(pieces);
    RunFor(1.5f);
    EXPECT_EQ(GroundDrops().size(), 2u + GlobalGetRewardDlg::kEquipmentCards);

    GlobalGetMoHunDlg& souls = *GlobalGetMoHunDlg::Instance();
    souls.ShowGetMoHuns({MoHun::GenerateMoHunBuType(eMoHunType{1}), MoHun::GenerateMoHunBuType(eMoHunType{2})});
    EXPECT_TRUE(souls._mohuns[0]->object().active());
    // Two souls fill the first two cards, so the third is hidden.
    EXPECT_FALSE(souls._mohuns[2]->object().active());
    RunFor(1.5f);
    // The 4 is made of two drops from the reward list and two souls; the equipment comes on top.
    EXPECT_EQ(GroundDrops().size(), 4u + GlobalGetRewardDlg::kEquipmentCards);
}

TEST_F(RewardCell, MoneyBagsWearTheGoldOrDiamondLook) {
    struct Case {
        eEquipMatItemType type;
        int count;
        const char* amount;
        const char* name;
        Color name_colour, bg, frame;
    };
    const Color violet{0.84f, 0.4f, 1};
    // 500 is written out while 5000 shortens to 5K. Gold has separate colours for name, background
    // and frame; diamonds use one violet for the three.
    for (const auto& [type, count, amount, name, name_colour, bg, frame] :
         {Case{Other_MoneyBag, 500, "500", "ui_gold", {0.7f, 0.5f, 0}, {1, 0.5f, 0}, {1, 0.7f, 0}},
          Case{Other_MoneyBag, 5000, "5K", "ui_gold", {0.7f, 0.5f, 0}, {1, 0.5f, 0}, {1, 0.7f, 0}},
          Case{Other_DiamondBag, 300, "300", "ui_diamond", violet, violet, violet}}) {
        SCOPED_TRACE(count);
        RewardItemControl& cell = Cell();
        cell.Setup(Stack(type, count), true, true);
        EXPECT_EQ(cell._icon->picture(), type == Other_MoneyBag ? cell._gold_tex : cell._diamond_tex);
        EXPECT_EQ(cell._lv_count->text(), amount);
        EXPECT_EQ(cell._name->text(), text::Get(name));
        EXPECT_EQ(cell._name->color(), name_colour);
        EXPECT_EQ(cell._icon_bg->color(), bg);
        EXPECT_EQ(cell._frame->color(), frame);
    }
}

TEST_F(RewardCell, GemsSitFramelessAtHalfSizeAndOtherMaterialsFramedAtFullSize) {
    const GlobalThings& things = *GlobalThings::Instance();
    struct Case {
        eEquipMatItemType type;
        int count;
        bool gem;
    };
    for (const auto& [type, count, gem] :
         {Case{Gem_Red, 1, true}, Case{Gem_Orange, 3, true}, Case{YeShuiJing, 50, false}}) {
        SCOPED_TRACE(ToInt(type));
        RewardItemControl& cell = Cell();
        cell.Setup(Stack(type, count), true, true);
        EXPECT_EQ(cell._icon_bg->picture(), gem ? things._general_bg_no_frame : things._general_bg_frame);
        // The icon shrinks in width and height alone; its depth scale stays 1.
        EXPECT_EQ(cell._icon->object().scale, gem ? Vec3(0.5f, 0.5f, 1) : Vec3(1));
        // The x is written even for a single piece, so one gem reads x1.
        EXPECT_EQ(cell._lv_count->text(), "x" + std::to_string(count));
    }
}

TEST_F(RewardCell, ACellThatShowedAGemIsFramedAgainForAMaterialButNotForEquipment) {
    const GlobalThings& things = *GlobalThings::Instance();
    RewardItemControl& material = Cell();
    material.Setup(Stack(Gem_Green, 1), true, true);
    // The second Setup has to undo what the gem left behind: the frameless background and the
    // half-size icon.
    material.Setup(Stack(Other_ExpBook, 10), true, true);
    EXPECT_EQ(material._icon_bg->picture(), things._general_bg_frame);
    EXPECT_EQ(material._icon->object().scale, Vec3(1));
    EXPECT_EQ(material._icon_bg->object().scale, Vec3(1));

    RewardItemControl& equipment = Cell();
    equipment.Setup(Stack(Gem_Green, 1), true, true);
    // Taken after the gem, so these are the gem's scales. Setup for equipment leaves them as it
    // finds them, and the frameless background stays too.
    const Vec3 icon_scale = equipment._icon->object().scale, bg_scale = equipment._icon_bg->object().scale;
    const auto piece = Design(eEquipmentType::Head, 35, 2);
    equipment.Setup(piece, true, true);
    EXPECT_EQ(equipment._icon_bg->picture(), things._general_bg_no_frame);
    EXPECT_EQ(equipment._icon->object().scale, icon_scale);
    EXPECT_EQ(equipment._icon_bg->object().scale, bg_scale);
    // Equipment puts its level where a stack puts its count, and without an x.
    EXPECT_EQ(equipment._lv_count->text(), "35");
}

TEST_F(RewardCell, AnItemsNameAndColoursComeFromItAndTheNameShowsOnlyWhenAsked) {
    const auto piece = Design(eEquipmentType::Chest, 42, 3);
    // A name set by hand, so that the cell can be compared with a known string instead of a
    // generated one.
    piece->_descname = "Iron Coat";
    RewardItemControl& cell = Cell();
    for (const bool show_name : {false, true}) {
        SCOPED_TRACE(show_name);
        cell.Setup(piece, show_name, true);
        // Text and colours are set in both rounds; show_name decides just whether the name is
        // visible.
        EXPECT_EQ(cell._name->object().active(), show_name);
        EXPECT_EQ(cell._name->text(), "Iron Coat");
        EXPECT_EQ(cell._name->color(), piece->GetNameColor());
        EXPECT_EQ(cell._icon_bg->color(), piece->GetIconBGColor());
        EXPECT_EQ(cell._frame->color(), piece->GetFrameColor());
        EXPECT_EQ(cell._lv_count->text(), "42");
        EXPECT_EQ(cell._icon->picture(), piece->GetIconTexture());
    }
}

TEST_F(RewardCell, AncientMarksFollowTheAncientGradeInTheQualitysColour) {
    const auto piece = Design(eEquipmentType::Head, 30, 4);
    RewardItemControl& cell = Cell();
    // Starts at grade 2, so that the round with 0 has marks to clear.
    piece->_data._yuangu = 2;
    cell.Setup(piece, true, true);
    for (const int yuangu : {0, 1, 2}) {
        SCOPED_TRACE(yuangu);
        piece->_data._yuangu = yuangu;
        cell.Setup(piece, true, true);
        EXPECT_EQ(cell._taigu_show->active(), yuangu == 2);
        EXPECT_EQ(cell._yuangu_sign->active(), yuangu > 0);
        EXPECT_EQ(cell._taigu_sign->active(), yuangu == 2);
        // At grade 0 the sign is hidden, so there is no mark whose colour matters.
        if (yuangu == 0) continue;
        for (const Sprite* mark : cell._yuangu_sign->GetAllBelow<Sprite>(true)) {
            // The sign's background and the sign of grade 2 are left out of the colour check.
            if (mark->object().name == "BG" || &mark->object() == &*cell._taigu_sign) continue;
            // The 4 is the quality given to Design above, not the ancient grade.
            EXPECT_EQ(mark->color(), Equipment::GetColor(4)) << mark->object().name;
        }
    }
}

TEST_F(RewardCell, TheSocketAndSuitMarksShowWhatThePieceHas) {
    const GlobalThings& things = *GlobalThings::Instance();
    struct Case {
        int gem_info;
        eSuitType suit;
    };
    // Socket and suit vary independently: neither, both, socket alone and suit alone. A mark that
    // followed the other's value would fail in one of the last two.
    for (const auto& [gem_info, suit] :
         {Case{0, eSuitType::None}, Case{1, eSuitType{5}}, Case{305, eSuitType::None}, Case{0, eSuitType{5}}}) {
        SCOPED_TRACE(gem_info);
        const auto piece = Design(eEquipmentType::Head, 10, 3);
        piece->_data._gem_info = gem_info;
        piece->_data._suit_id = suit;
        RewardItemControl& cell = Cell();
        cell.Setup(piece, true, true);
        EXPECT_EQ(cell._gem_icon->object().active(), gem_info > 0);
        // A value of 1 shows the empty socket's picture, while 305 shows the icon named after
        // material 402 and 4.
        if (gem_info == 1) {
            EXPECT_EQ(cell._gem_icon->picture(), things._gem_empty);
        }
        if (gem_info == 305) {
            EXPECT_EQ(cell._gem_icon->picture(),
                      Picture("EquipMat/" + EquipMatItem::GetIconName(eEquipMatItemType{402}, 4)));
        }
        EXPECT_EQ(cell._suit_icon->active(), suit != eSuitType::None);
    }
}

TEST_F(RewardCell, ALegendaryShowsTheCollectionMarkWhileTheBookLacksIt) {
    struct Case {
        int quality;
        bool missing, marked;
    };
    // The mark needs two things at once, quality 5 and a design still missing from the book. A
    // missing design of quality 4 stays unmarked.
    for (const auto& [quality, missing, marked] : {Case{5, true, true}, Case{5, false, false}, Case{4, true, false}}) {
        SCOPED_TRACE(testing::Message() << quality << " " << missing);
        // The cell looks its design up in shared tables. The state is written to every design, so
        // the result does not depend on which entry is found; 0 is missing, 1 is collected.
        for (EquipmentDefine& define : EquipmentDefineAll::Instance()->_equips_defines) {
            for (EquipmentInfo& design : define._fixed_equips_define) design._tulu_state = missing ? 0 : 1;
        }
        const auto piece = Design(eEquipmentType::Weapon_Pike, 50, quality, 20);
        piece->_data._unique_id = 120;
        RewardItemControl& cell = Cell();
        cell.Setup(piece, true, true);
        EXPECT_EQ(cell._tulu_sign->active(), marked);
    }
}

TEST_F(RewardCell, SettingUpAnItemLiftsTheSoldOutVeilThatTheCellWore) {
    const auto piece = Piece();
    piece->_locked = true;
    RewardItemControl& cell = Cell();
    cell.Setup(piece, true, true);
    // Setup alone does not act on the lock. SetupToSell reads it, puts up the veil and hides the
    // level text.
    cell.SetupToSell(eShopCoinType::Gold);
    ASSERT_TRUE(cell._soldout->active());
    ASSERT_FALSE(cell._lv_count->object().active());
    const auto stack = Stack(Other_ExpBook, 4);
    // Locked as well, to show that Setup lifts the veil whatever the new item's lock says.
    stack->_locked = true;
    cell.Setup(stack, true, true);
    EXPECT_FALSE(cell._soldout->active());
    EXPECT_TRUE(cell._lv_count->object().active());
    EXPECT_EQ(cell._lv_count->text(), "x4");
}

TEST_F(RewardCell, ASoulShowsItsShortNameInItsOwnColours) {
    RewardItemControl& cell = Cell();
    // An item comes first, so that the soul has something to replace: afterwards GetItem gives
    // null and the count is hidden.
    cell.Setup(Stack(Other_ExpBook, 2), true, true);
    const auto soul = MoHun::GenerateMoHunBuType(eMoHunType{108});
    cell.Setup(soul, false, false);
    EXPECT_EQ(cell.GetItem(), nullptr);
    EXPECT_FALSE(cell.IsItem());
    EXPECT_EQ(cell.GetMoHun(), soul);
    EXPECT_EQ(cell._icon->picture(), MoHun::GetIcon(eMoHunType{108}));
    EXPECT_EQ(cell._name->text(), MoHun::GetName(eMoHunType{108}, true));
    EXPECT_FALSE(cell._name->object().active());
    // The name is coloured although it is hidden. The extra parentheses keep the commas inside the
    // braces from splitting the macro's arguments.
    EXPECT_EQ(cell._name->color(), (Color{0.784f, 0.784f, 0.784f}));
    EXPECT_EQ(cell._name->outline(), (Color{0.5f, 0, 0}));
    EXPECT_EQ(cell._icon_bg->color(), kBlack);
    EXPECT_EQ(cell._frame->color(), (Color{1, 0, 0}));
    EXPECT_FALSE(cell._lv_count->object().active());
    EXPECT_FALSE(cell._soldout->active());
}

TEST_F(RewardCell, EachCurrencyHasItsIconAndAPriceEqualToTheBalanceIsAffordable) {
    const GlobalThings& things = *GlobalThings::Instance();
    const auto books = Stack(Other_ExpBook, 5);
    const double gold_price = ItemBase::GetSellValue(books.get(), eShopCoinType::Gold);
    // Diamonds are held as whole numbers, so the price is cut to an int before a balance is made
    // from it.
    const int diamond_price = static_cast<int>(ItemBase::GetSellValue(books.get(), eShopCoinType::Diamond));
    struct Case {
        eShopCoinType coin;
        double balance;
        bool red;
    };
    // Gold is a double, so a hundredth less is already too little, while diamonds go down by a
    // whole one. The factor 1.0 turns the int variable into a double, a conversion that braces do
    // not allow by themselves.
    for (const auto& [coin, balance, red] :
         {Case{eShopCoinType::Gold, gold_price, false}, Case{eShopCoinType::Gold, gold_price - 0.01, true},
          Case{eShopCoinType::Diamond, 1.0 * diamond_price, false},
          Case{eShopCoinType::Diamond, diamond_price - 1.0, true}}) {
        SCOPED_TRACE(testing::Message() << ToInt(coin) << " " << balance);
        coin == eShopCoinType::Gold ? data().SetGold(balance) : data().SetDiamond(static_cast<int>(balance));
        RewardItemControl& cell = Cell();
        cell.Setup(books, true, true);
        cell.SetupToSell(coin);
        EXPECT_EQ(cell._sell_icon->picture(), coin == eShopCoinType::Gold ? things._icon_gold : things._icon_diamond);
        EXPECT_EQ(Red(cell), red);
        // A payable price is light grey, which says more than not being red.
        EXPECT_EQ(cell._sell_value->color(), red ? Color(1, 0, 0) : Color(0.8f, 0.8f, 0.8f));
        EXPECT_EQ(cell.coin_type(), coin);
        EXPECT_TRUE(cell.IsOffer());
        EXPECT_FALSE(cell._soldout->active());
        EXPECT_TRUE(cell._price_group->active());
    }
}

TEST_F(RewardCell, NightCrystalsOfEveryStarPayAndASoulCostsItsCrystalPriceInGold) {
    const auto soul = MoHun::GenerateMoHunBuType(eMoHunType{8});
    MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(YeShuiJing, 400, 0), false);
    // The last argument is the star. 400 + 499 = 899, one short of the 900 asked, so crystals of
    // both stars have to be added up; one more crystal closes the gap.
    MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(YeShuiJing, 499, 1), false);
    RewardItemControl& cell = Cell();
    cell.Setup(soul, true, true);
    cell.SetupToSell(eShopCoinType::YeShuiJing);
    EXPECT_EQ(cell._sell_icon->picture(), GlobalThings::Instance()->_icon_yeshuijing);
    EXPECT_EQ(cell.Price(), 900);
    EXPECT_TRUE(Red(cell));
    MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(YeShuiJing, 1, 1), false);
    // Set up again after the bag has changed, before the colour is read.
    cell.SetupToSell(eShopCoinType::YeShuiJing);
    EXPECT_FALSE(Red(cell));

    data().SetGold(899);
    cell.SetupToSell(eShopCoinType::Gold);
    // The crystal price is asked in gold as the same number, without conversion.
    EXPECT_EQ(cell._sell_value->text(), "900");
    EXPECT_TRUE(Red(cell));
    data().SetGold(900);
    cell.SetupToSell(eShopCoinType::Gold);
    EXPECT_FALSE(Red(cell));
    RewardItemControl& other = Cell();
    other.Setup(MoHun::GenerateMoHunBuType(eMoHunType{1}), true, true);
    other.SetupToSell(eShopCoinType::Gold);
    // The price follows the soul's type: type 8 costs 900, type 1 costs 700.
    EXPECT_EQ(other._sell_value->text(), "700");
}

TEST_F(RewardCell, AnOfferOnACellThatShowsNothingCostsTheMost) {
    for (const auto& [gold, red] : {std::pair{99999.0, false}, std::pair{99998.0, true}}) {
        data().SetGold(gold);
        RewardItemControl& cell = Cell();
        // There is no Setup before this call. With neither item nor soul the price falls back to
        // 99999, which 99999 gold still pays.
        cell.SetupToSell(eShopCoinType::Gold);
        EXPECT_EQ(cell.Price(), 99999);
        EXPECT_EQ(cell._sell_value->text(), Utils::GetNumberStr(99999, 2));
        EXPECT_EQ(Red(cell), red) << gold;
    }
}

TEST_F(RewardCell, ASoldItemIsGreyAndAnUnsoldOneTakesBackItsOwnColours) {
    // Marks the designs as missing from the book, so that the cell wears a collection mark which
    // being sold can hide.
    for (EquipmentDefine& define : EquipmentDefineAll::Instance()->_equips_defines) {
        for (EquipmentInfo& design : define._fixed_equips_define) design._tulu_state = 0;
    }
    const auto piece = Design(eEquipmentType::Weapon_Bow, 60, 5, 20);
    piece->_data._unique_id = 120;
    // Locked before Setup, yet the collection mark still shows after it: veil and grey come with
    // SetupToSell.
    piece->_locked = true;
    RewardItemControl& cell = Cell();
    cell.Setup(piece, true, true);
    ASSERT_TRUE(cell._tulu_sign->active());
    cell.SetupToSell(eShopCoinType::Diamond);
    // Equal channels are enough; the exact shade is left open.
    const auto grey = [](Color colour) { return colour.r == colour.g && colour.g == colour.b; };
    EXPECT_TRUE(cell.IsSoldout());
    EXPECT_TRUE(cell._soldout->active());
    EXPECT_FALSE(cell._lv_count->object().active());
    EXPECT_FALSE(cell._price_group->active());
    EXPECT_TRUE(grey(cell._frame->color()));
    EXPECT_TRUE(grey(cell._icon_bg->color()));
    EXPECT_TRUE(grey(cell._name->color()));
    EXPECT_FALSE(cell._tulu_sign->active());

    int stored = 0;
    // Set after SetupToSell, so the count below covers the change back to unsold and nothing
    // earlier.
    cell._on_sold = [&] { ++stored; };
    cell.SetSoldout(false);
    EXPECT_FALSE(piece->_locked);
    EXPECT_FALSE(cell._soldout->active());
    EXPECT_TRUE(cell._lv_count->object().active());
    EXPECT_TRUE(cell._price_group->active());
    EXPECT_EQ(cell._name->color(), piece->GetNameColor());
    EXPECT_EQ(cell._icon_bg->color(), piece->GetIconBGColor());
    EXPECT_EQ(cell._frame->color(), piece->GetFrameColor());
    // The callback runs on the way back to unsold as well, so an owner that stores the state hears
    // of both changes.
    EXPECT_EQ(stored, 1);
}

TEST_F(RewardCell, ASoldSoulIsDimmedAndRefusesATap) {
    const auto soul = MoHun::GenerateMoHunBuType(eMoHunType{100});
    RewardItemControl& cell = Cell();
    cell.Setup(soul, true, true);
    cell.SetupToSell(eShopCoinType::YeShuiJing);
    cell.SetSoldout(true);
    EXPECT_TRUE(soul->_locked);
    EXPECT_TRUE(cell._soldout->active());
    EXPECT_FALSE(cell._price_group->active());
    // A sold soul has its picture darkened to a quarter, besides the grey frame and name.
    EXPECT_EQ(cell._icon->color(), (Color{0.25f, 0.25f, 0.25f}));
    const Color frame = cell._frame->color(), name = cell._name->color();
    EXPECT_TRUE(frame.r == frame.g && frame.g == frame.b);
    EXPECT_TRUE(name.r == name.g && name.g == name.b);
    EXPECT_EQ(cell._name->outline(), kBlack);
    TakeTips();
    cell.OnClicked();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_soldout")));
    EXPECT_FALSE(SingleMoHunShow::Instance()->_dlg->active());

    cell.SetSoldout(false);
    EXPECT_FALSE(cell._soldout->active());
    EXPECT_TRUE(cell._price_group->active());
    // Going back to unsold must restore each colour that the sale replaced: white for the picture,
    // red for the frame, and the name's own colour and dark red outline.
    EXPECT_EQ(cell._icon->color(), kWhite);
    EXPECT_EQ(cell._frame->color(), (Color{1, 0, 0}));
    EXPECT_EQ(cell._name->color(), (Color{0.784f, 0.784f, 0.784f}));
    EXPECT_EQ(cell._name->outline(), (Color{0.5f, 0, 0}));
}

TEST_F(RewardCell, ASelectCellIsSelectedOnATapEvenWithQuickBuyOn) {
    // The hook is static and so shared by the cells. The old one is kept here and put back at the
    // end.
    const auto quick_buy = std::exchange(RewardItemControl::quick_buy, [] { return true; });
    const double gold = data().GetGold();
    RewardItemControl& cell = Cell();
    const auto stack = Stack(Other_ExpBook, 5);
    cell.Setup(stack, true, false);
    cell.OnClicked();
    EXPECT_TRUE(cell.selected());
    // Unchanged gold shows that the tap did not buy, and the hidden dialog that it did not open
    // the pop-up either.
    EXPECT_EQ(data().GetGold(), gold);
    EXPECT_FALSE(SingleMatShow::Instance()->_dlg->active());
    // Reached even after a failed check, because EXPECT macros carry on. An ASSERT above would
    // return early and leave quick buying on for later tests.
    RewardItemControl::quick_buy = quick_buy;
}

TEST_F(RewardCell, AnotherRewardListReplacesTheCellsAndDropsEachAtOnce) {
    GlobalGetRewardDlg& dlg = *GlobalGetRewardDlg::Instance();
    // Four cells now and three later, so that any left over from this list would show in the
    // count.
    dlg.ShowRewards(
        {Stack(Other_ExpBook, 1), Stack(Other_ExpBook, 2), Stack(Other_ExpBook, 3), Stack(Other_ExpBook, 4)});
    Step();
    // Counted after the first list, whose drops are not part of the result.
    const std::size_t before = GroundDrops().size();
    TakeTips();
    const std::vector<std::shared_ptr<ItemBase>> rewards = {
        Stack(Other_ExpBook, 10), Design(eEquipmentType::Foot, 20, 4), Stack(Other_DiamondBag, 50)};
    dlg.ShowRewards(rewards);
    Step();
    const auto cells = dlg._item_p->GetAllBelow<RewardItemControl>(true);
    // ASSERT, because the loop below indexes three cells and must not run on a shorter list.
    ASSERT_EQ(cells.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Compares pointers: the cell holds the very object that was passed in, in the order of
        // the list.
        EXPECT_EQ(cells[i]->GetItem(), rewards[i]) << i;
        EXPECT_FALSE(cells[i]->IsOffer()) << i;
        EXPECT_TRUE(cells[i]->_name->object().active()) << i;
    }
    // One drop for each reward, the diamond bag included, and no tip to go with them.
    EXPECT_EQ(GroundDrops().size(), before + 3);
    EXPECT_THAT(TakeTips(), IsEmpty());
}

TEST_F(RewardCell, FewerPiecesThanCardsLeaveTheLastCardAsItWasAndGiveNothingMore) {
    GlobalGetRewardDlg& dlg = *GlobalGetRewardDlg::Instance();
    std::vector<std::shared_ptr<Equipment>> first;
    for (int i = 0; i < GlobalGetRewardDlg::kEquipmentCards; ++i) first.push_back(Piece());
    dlg.ShowGetEquipments(first);
    RunFor(1.5f);
    const std::size_t before = GroundDrops().size();
    // The last piece of the first list, which sits on the card with index 2.
    const auto older = first.back();
    dlg.ShowGetEquipments({Piece(), Piece()});
    RunFor(1.5f);
    EXPECT_EQ(GroundDrops().size(), before + 2);
    // Two pieces fill cards 0 and 1, and card 2 keeps its earlier one. That older piece is not
    // given again, as the two new drops show.
    EXPECT_EQ(dlg._equipments[2]->GetCurEquipment(), older);
    for (int i = 0; i < 2; ++i) {
        // A card presents its piece as one from the bag, tied to no hero and no slot, hence -1 for
        // both.
        EXPECT_EQ(dlg._equipments[i]->GetFromType(), EquipmentItemType::Bag);
        EXPECT_EQ(dlg._equipments[i]->GetHeroIndex(), -1);
        EXPECT_EQ(dlg._equipments[i]->GetSlotIndex(), -1);
    }
}

// An item's name is outlined in black from the start, priced or not.
TEST_F(RewardCell, AnItemsNameIsOutlinedInBlackFromTheStart) {
    RewardItemControl& cell = Cell();
    cell.Setup(Design(eEquipmentType::Chest, 42, 3), true, true);
    // SetupToSell has not been called, so the outline comes from Setup.
    EXPECT_EQ(cell._name->outline(), kBlack);
}

// A currency the cell does not know leaves the price's icon and colour as they were.
TEST_F(RewardCell, AnUnknownCurrencyChangesNeitherTheIconNorTheColour) {
    const auto books = Stack(Other_ExpBook, 1);
    // Without gold the price is red, with 1e9 it is not. Testing both shows that the earlier
    // colour is kept, not replaced by a fixed one.
    for (const double gold : {0.0, 1e9}) {
        SCOPED_TRACE(gold);
        data().SetGold(gold);
        RewardItemControl& cell = Cell();
        cell.Setup(books, true, true);
        cell.SetupToSell(eShopCoinType::Gold);
        const Color colour = cell._sell_value->color();
        // The currency, and the amount worked out for it, do change: the cell reports 3 and is
        // still an offer. Icon and colour keep what gold gave them.
        cell.SetupToSell(static_cast<eShopCoinType>(3));
        EXPECT_EQ(ToInt(cell.coin_type()), 3);
        EXPECT_TRUE(cell.IsOffer());
        EXPECT_EQ(cell._sell_value->text(),
                  Utils::GetNumberStr(ItemBase::GetSellValue(books.get(), cell.coin_type()), 2));
        EXPECT_EQ(cell._sell_icon->picture(), GlobalThings::Instance()->_icon_gold);
        EXPECT_EQ(cell._sell_value->color(), colour);
    }
}

}  // namespace
