/*
 * Plays through the item pop-up by tapping its named parts: strengthening, cutting sockets,
 * setting and removing gems, applying suits and buying offers. A sword is generated and opened,
 * materials and gold are put in place, and Tap walks through the buttons in the order a player
 * would. The outcome is read from the piece, the material bag, the purse, the tips and the sounds,
 * and in several tests once more after Restart to see that it was stored. Bags, purse and dialogs
 * are shared by the steps of a test, so the amounts left by one step are the starting point of the
 * next.
 */
#include <gmock/gmock.h>

#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/widgets/button_state.h"
#include "items/equipment/equipment_define.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "support/game_test.h"
#include "ui/inventory/chooser/choose_equipment_tilian_dlg.h"
#include "ui/inventory/equipment/equipment_rows.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/equipment/suit_dlg.h"
#include "ui/inventory/shop_purse.h"
#include "ui/theme/theme.h"

namespace {

using enum eEquipMatItemType;
using Role = EquipmentItemBottomBtnType;
using testing::ElementsAre;
using testing::IsEmpty;

// The hundreds give the kind of gem and the rest its star plus one. So 101 is a red gem of star 0,
// and 304 a blue one of star 3.
constexpr int kRedGem = 101, kBlueGem = 304;

// The fixture keeps no state of its own: its helpers reach the pop-up and the bags through their
// singletons at each call.
struct EquipmentPopup : GameTest {
    static SingleItemShowControl& popup() { return *SingleItemShowControl::Instance(); }
    static MaterialBag& materials() { return *MaterialBag::Instance(); }
    // The list is fetched from the bag at each call. After Restart a test has to read its piece
    // from here, because a pointer taken earlier does not show what was loaded.
    static auto Pieces() { return EquipmentBag::Instance()->GetEquipmentOverQuality(0, false); }

    // A level 40 sword, which is above the level 30 that strengthening asks for. The socket
    // argument takes 0 for none, Gem::kEmptySocket, or a gem's number such as 304.
    static std::shared_ptr<Equipment> Sword(int socket = 0, int grade = 0) {
        return EquipmentGenerator::GenerateFixedEquipment(40, eEquipmentType::Weapon_Sword, 0, grade, socket,
                                                          eSuitType::None, 0);
    }
    // Adds a single item. For YinYangShenShi the star argument holds the number of the suit, so
    // stones of different suits are told apart by their star.
    static void Give(eEquipMatItemType type, int star = 0) {
        materials().AddItem(EquipMatItem::GenerateEquipMatByType(type, 1, star), false);
    }
    void Open(const std::shared_ptr<Equipment>& piece, Role role = Role::Sell) {
        popup().Show(piece, role, EquipmentItemType::Bag);
        Step();
    }
    // Puts the piece in the bag before opening it, so that it is one of the player's own, and
    // clears its lock so that every test starts from an unlocked piece.
    std::shared_ptr<Equipment> Own(std::shared_ptr<Equipment> piece) {
        EquipmentBag::Instance()->AddItem(piece, false);
        piece->_locked = false;
        Open(piece);
        return piece;
    }

    // The first of that name that is on show, below `parent`.
    static Object* Shown(std::string_view name, Object& parent = Canvas::Layer(CanvasLayer::Dialogs)) {
        for (Object* child : parent.children()) {
            // A hidden child is passed over together with everything below it, so a visible part
            // of a closed dialog is not found. The search goes depth first in child order.
            if (!child->active()) continue;
            if (child->name == name) return child;
            if (Object* found = Shown(name, *child)) return found;
        }
        return nullptr;
    }
    // Each name is looked up only when its turn comes, after the Step of the tap before, so a tap
    // may open the dialog that holds the next name. A failed ASSERT leaves Tap but not the calling
    // test, which runs on.
    void Tap(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            ASSERT_TRUE(Shown(name)) << name;
            Shown(name)->Get<TouchTarget>()->Click();
            Step();
        }
    }
    // Asks for exactly one tip and takes it away, so a tip left over from an earlier step makes
    // the next check fail.
    void ExpectTip(const char* key) { EXPECT_THAT(TakeTips(), ElementsAre(text::Get(key))); }
};

TEST_F(EquipmentPopup, OnlyAGoodPieceOfOnesOwnCanBeStrengthened) {
    // Each row is the quality, the level, the role and whether strengthening is offered. Quality 4
    // at level 30 passes and level 29 does not. Quality 3 fails even at level 60, and quality 5
    // fails in the roles of a piece that is not in the bag or worn.
    const std::tuple<int, int, Role, bool> cases[] = {{4, 30, Role::Sell, true},   {4, 29, Role::Sell, false},
                                                      {3, 30, Role::Sell, false},  {5, 30, Role::AddToDock, false},
                                                      {4, 30, Role::Change, true}, {3, 60, Role::Change, false},
                                                      {5, 60, Role::None, false},  {5, 60, Role::GetFromDock, false}};
    for (const auto& [quality, level, role, offered] : cases) {
        const auto piece = Sword();
        piece->_data._quality = quality;
        piece->_data._level = level;
        Open(piece, role);
        EXPECT_EQ(Shown("strengthen") != nullptr, offered) << quality << " " << level << " " << EnumName(role);
        // Worn, the second button stands in for the card's own.
        EXPECT_EQ(Shown("change") != nullptr, offered && role == Role::Change) << EnumName(role);
        // When the worn piece can be strengthened, the pop-up shows its own change button and the
        // card's has to be hidden, or there would be two.
        if (offered && role == Role::Change) {
            EXPECT_FALSE(Shown("card_button", *Shown("equipment_popup")));
            // A redraw of the card brings its button back, and the pop-up hides it again.
            popup().RefreshShow();
            Step();
            EXPECT_FALSE(Shown("card_button", *Shown("equipment_popup")));
            EXPECT_TRUE(Shown("change"));
        }
    }
}

TEST_F(EquipmentPopup, ASocketTakesOneCutterAndIsStored) {
    Own(Sword());
    // The refusal leaves the strengthen menu open, which is why the next walk begins with
    // cut_socket and not with strengthen.
    Tap({"strengthen", "cut_socket"});
    ExpectTip("tip_no_dakongqi");
    // Two cutters are given, one to use and one to keep. With none left, the second attempt could
    // be refused for the lack of a cutter instead of for the socket that is already there.
    Give(DaKongQi);
    Give(DaKongQi);
    Tap({"cut_socket", "socket_confirm", "strengthen", "cut_socket"});
    ExpectTip("tip_already_haveslot");
    Restart();
    EXPECT_EQ(Pieces().at(0)->_data._gem_info, Gem::kEmptySocket);
    // One of the two cutters went into the socket. The refused second attempt must not have cost
    // the other.
    EXPECT_EQ(materials().GetItemCount(DaKongQi), 1);
}

TEST_F(EquipmentPopup, KeepingAGemCostsGoldAndCrushingItIsFree) {
    // Empties the purse by adding the negative of what it holds, so the first attempt to keep the
    // gem can't be paid.
    data().AddGold(-data().GetGold());
    Give(Gem_Red);
    const auto piece = Own(Sword(kBlueGem));
    Tap({"socket", "gem_101", "gem_keep"});
    ExpectTip("tip_no_gold");
    EXPECT_EQ(piece->_data._gem_info, kBlueGem);

    // The price follows the gem that comes out: star 3 costs 1000 * 2 * 2 * 2 = 8000, which leaves
    // exactly 0. The question is still open after the refusal, so tapping gem_keep is enough.
    data().AddGold(8000);
    Tap({"gem_keep"});
    EXPECT_EQ(piece->_data._gem_info, kRedGem);
    EXPECT_EQ(materials().GetItemCount(Gem_Blue, 3), 1);
    EXPECT_EQ(data().GetGold(), 0);

    // Now the blue gem goes back in and the red one is crushed, with nothing in the purse. The
    // blue gem is then in the socket and the red one is lost, so no gem may remain in the bag.
    Tap({"socket", "gem_304", "gem_crush"});
    Restart();
    EXPECT_EQ(Pieces().at(0)->_data._gem_info, kBlueGem);
    EXPECT_TRUE(materials().GetAllGem().empty());
}

TEST_F(EquipmentPopup, AFullMaterialBagLeavesTheGemWhereItIs) {
    // 8000 is the price of taking out the star 3 gem, so the purse can't be the ground for a
    // refusal here.
    data().AddGold(8000);
    const double gold = data().GetGold();
    // The red gem has to go in before the bag is filled, or there would be no room left for it.
    Give(Gem_Red);
    // Each stack gets a star of its own, so the stacks don't merge and each takes up another place
    // until the bag is full.
    for (int star = 0; !materials().IsFull(); ++star) {
        const auto stack = EquipMatItem::GenerateEquipMatByType(ShouGu, 1);
        stack->_star = star;
        ASSERT_TRUE(materials().AddItem(stack, false));
    }
    const auto piece = Own(Sword(kBlueGem));
    Tap({"socket", "socketed_gem"});
    ExpectTip("tip_max_itembag");
    // Keeping the old gem is refused as well, although setting the single red gem would use up its
    // stack. A place that the exchange itself would free is not counted.
    Tap({"gem_101", "gem_keep"});
    ExpectTip("tip_max_itembag");
    EXPECT_EQ(piece->_data._gem_info, kBlueGem);
    EXPECT_EQ(data().GetGold(), gold);
}

// Only a piece of one's own, in the bag or worn, has its socket edited from the card.
TEST_F(EquipmentPopup, TheSocketOpensTheGemPanelOnlyWhereItCanBeEdited) {
    for (const auto& [role, editable] : {std::pair{Role::Sell, true}, std::pair{Role::None, false},
                                         std::pair{Role::AddToDock, false}, std::pair{Role::AddToTuLu, false}}) {
        Open(Sword(kBlueGem), role);
        // The socket row is there in each of these roles and takes the click. Only what follows
        // from it differs.
        Shown("socket")->Get<TouchTarget>()->Click();
        Step();
        // The first case opens the panel and the next one expects it gone, so opening another
        // piece also has to close what the piece before had left open.
        EXPECT_EQ(Shown("gem_panel") != nullptr, editable) << EnumName(role);
    }
}

TEST_F(EquipmentPopup, AnotherPieceDoesNotInheritTheGemPanel) {
    Own(Sword(kBlueGem));
    // Goes two levels deep, to the panel and the question above it. Opening the next piece has to
    // close both, or the answer would apply to the wrong piece.
    Tap({"socket", "socketed_gem"});
    ASSERT_TRUE(Shown("gem_drop_question"));
    Own(Sword(kRedGem));
    EXPECT_FALSE(Shown("gem_panel"));
    EXPECT_FALSE(Shown("gem_drop_question"));
}

TEST_F(EquipmentPopup, AHerosSuitMustFitAndARefusalKeepsTheStone) {
    auto unfit = static_cast<eSuitType>(101);
    // Finds the first suit from number 101 on that a sword can't carry. The loop ends only when it
    // meets one.
    while (EquipmentGenerator::CheckEquipSuitValid(eEquipmentType::Weapon_Sword, unfit))
        unfit = static_cast<eSuitType>(static_cast<int>(unfit) + 1);
    for (const eSuitType suit : {unfit, eSuitType::ExDex}) Give(YinYangShenShi, static_cast<int>(suit));
    Own(Sword());
    // The unfit suit can be picked and confirmed, and it is refused only when applied. The
    // temporary string behind c_str() lives until the end of this statement, long enough for Tap
    // to use it.
    Tap({"strengthen", "get_suit", ("suit_" + std::string(EnumName(unfit))).c_str(), "suit_confirm", "suit_apply"});
    EXPECT_THAT(TakeTips(), ElementsAre(text::Format("tip_not_herovalid_suit",
                                                     Equipment::GetPartDesc(eEquipmentType::Weapon_Sword))));
    // The dialog is still open after the refusal, so another suit can be picked at once. Two
    // stones were given and only the fitting one is used, which leaves 1.
    Tap({"suit_ExDex", "suit_confirm", "suit_apply"});
    Restart();
    EXPECT_EQ(Pieces().at(0)->_data._suit_id, eSuitType::ExDex);
    EXPECT_EQ(materials().GetItemCount(YinYangShenShi), 1);
}

TEST_F(EquipmentPopup, ASuitIsAppliedOnlyOnceConfirmedAndTheLastConfirmationHolds) {
    const auto piece = Sword();
    piece->_data._suit_id = eSuitType::ExStr;
    Own(piece);
    // Looks the button up at each call, because the dialog is closed and opened again several
    // times in this test.
    const auto can_apply = [&] { return Shown("suit_apply")->Get<ButtonState>()->available(); };
    Tap({"strengthen", "get_suit"});
    EXPECT_FALSE(can_apply());
    // The button is disabled but still answers a tap, with a tip that says no suit has been
    // chosen.
    Tap({"suit_apply"});
    ExpectTip("tip_not_sel_suit");
    popup().OnClickClose();
    Step();

    for (const eSuitType suit : {eSuitType::ExDex, eSuitType::ExInt}) Give(YinYangShenShi, static_cast<int>(suit));
    // A second ExDex stone, so that after applying the suit a count of 1 shows that just one was
    // taken.
    Give(YinYangShenShi, static_cast<int>(eSuitType::ExDex));
    Open(piece);
    // ExDex is confirmed, then ExInt is picked but its question is closed unanswered. Picking
    // alone must not replace the confirmed suit, so it is ExDex that gets applied.
    Tap({"strengthen", "get_suit", "suit_ExDex", "suit_confirm", "suit_ExInt", "suit_question_close"});
    EXPECT_TRUE(can_apply());
    Tap({"suit_apply"});
    EXPECT_EQ(piece->_data._suit_id, eSuitType::ExDex);
    EXPECT_FALSE(Shown("suit_dlg"));
    EXPECT_EQ(materials().GetItemCount(YinYangShenShi, static_cast<int>(eSuitType::ExDex)), 1);

    // Each opening starts without a pick.
    Tap({"strengthen", "get_suit", "suit_ExInt", "suit_confirm"});
    EXPECT_TRUE(can_apply());
    SuitDlg::Instance()->OnClickClose();
    Tap({"strengthen", "get_suit"});
    EXPECT_FALSE(can_apply());
    Tap({"suit_ExInt", "suit_confirm"});
    // The stone is taken away behind the dialog's back, after it was confirmed. Applying then has
    // to check the bag again: nothing changes, and no tip appears.
    materials().RemoveYinYang(eSuitType::ExInt, 1);
    Tap({"suit_apply"});
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
    EXPECT_EQ(piece->_data._suit_id, eSuitType::ExDex);
    Restart();
    EXPECT_EQ(Pieces().at(0)->_data._suit_id, eSuitType::ExDex);
}

// What a suit is called: its own name, and for a hero's suit the hero's part after a dash.
std::string SuitName(eSuitType suit) {
    return text::Get(Suit::GetBase(suit) + "_name");
}
std::string LongSuitName(eSuitType suit) {
    return SuitName(suit) + "-" + text::Get(Suit::GetBase(suit) + "_zname");
}
// Labels without text are left out and visibility is not looked at, so a hidden label with text
// would be listed too.
std::vector<std::string> Texts(Object& widget) {
    std::vector<std::string> texts;
    for (const Label* label : widget.GetAllBelow<Label>())
        if (!label->text().empty()) texts.push_back(label->text());
    return texts;
}
// The rows that the suit dialog shows, in its list or in its two boxes.
std::vector<EquipmentAttrSuit*> SuitRows(std::string_view name = {}) {
    // The dialog has to exist in the scene, since the result of Find is used unchecked. An empty
    // name takes all rows, and any other name can match a row in the list and another in a box.
    std::vector<EquipmentAttrSuit*> rows;
    for (EquipmentAttrSuit* row : scene::Root().Find("suit_dlg")->GetAllBelow<EquipmentAttrSuit>())
        if (name.empty() || row->object().name == name) rows.push_back(row);
    return rows;
}
// The whole text of a label has to match, and that label has to be visible. A hidden one with the
// same words is passed over and the search goes on.
bool ShowsText(std::string_view dialog, const std::string& text) {
    for (Label* label : scene::Root().Find(dialog)->GetAllBelow<Label>())
        if (label->text() == text && probe::IsVisible(label->object())) return true;
    return false;
}

TEST_F(EquipmentPopup, TheSuitListHasARowForEachYinYangStackWithItsCountAndANoteWhenThereIsNone) {
    // These two items are materials but not suit stones, so the list has to leave them out and
    // show its note.
    Give(Gem_Red);
    Give(ZhiReRongHe);
    Own(Sword());
    Tap({"strengthen", "get_suit"});
    EXPECT_THAT(SuitRows(), IsEmpty());
    EXPECT_TRUE(ShowsText("suit_dlg", text::Get("ui_suit_no_stones")));
    EXPECT_FALSE(Shown("suit_apply")->Get<ButtonState>()->available());
    SuitDlg::Instance()->OnClickClose();

    // Two stones of one suit form one row with x2, and the third makes a second row. ExInt goes by
    // its own name, while WanJianQiFa also carries the hero's part after the dash.
    Give(YinYangShenShi, ToInt(eSuitType::ExInt));
    Give(YinYangShenShi, ToInt(eSuitType::ExInt));
    Give(YinYangShenShi, ToInt(eSuitType::WanJianQiFa));
    Open(Pieces().at(0));
    Tap({"strengthen", "get_suit"});
    const auto rows = SuitRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_THAT(Texts(rows[0]->object()), ElementsAre(SuitName(eSuitType::ExInt), "x2"));
    EXPECT_THAT(Texts(rows[1]->object()), ElementsAre(LongSuitName(eSuitType::WanJianQiFa), "x1"));
    EXPECT_FALSE(ShowsText("suit_dlg", text::Get("ui_suit_no_stones")));
}

TEST_F(EquipmentPopup, TheSuitDialogShowsThePiecesSuitInFullOrThatItHasNone) {
    for (const eSuitType suit : {eSuitType::RenDeZhiZhu, eSuitType::None}) {
        const auto piece = Sword();
        piece->_data._suit_id = suit;
        Own(piece);
        Tap({"strengthen", "get_suit"});
        const auto rows = SuitRows("suit_RenDeZhiZhu");
        // No stones are given, so a row of this name can come only from the box of the piece's own
        // suit. Without a suit there must be no row, and the ui_suit_none text takes its place.
        ASSERT_EQ(rows.size(), suit == eSuitType::None ? 0u : 1u);
        if (suit != eSuitType::None) {
            EXPECT_TRUE(probe::IsVisible(rows[0]->object()));
            EXPECT_THAT(Texts(rows[0]->object()), ElementsAre(LongSuitName(suit)));
        }
        EXPECT_EQ(ShowsText("suit_dlg", text::Get("ui_suit_none")), suit == eSuitType::None) << EnumName(suit);
        SuitDlg::Instance()->OnClickClose();
        popup().OnClickClose();
        Step();
    }
}

TEST_F(EquipmentPopup, APickedSuitAsksWithItsBonusesAndOnceConfirmedIsTheOnlyOneMarked) {
    // A stone whose suit is None is among them. It has a row in the list, but tapping that row
    // must not raise a question.
    for (const eSuitType suit : {eSuitType::None, eSuitType::ExDex, eSuitType::ExInt, eSuitType::XunJieHuoPo})
        Give(YinYangShenShi, ToInt(suit));
    for (int more = 0; more < 3; ++more) Give(YinYangShenShi, ToInt(eSuitType::XunJieHuoPo));
    Own(Sword());
    Tap({"strengthen", "get_suit", "suit_None"});
    EXPECT_FALSE(Shown("suit_question"));

    Tap({"suit_XunJieHuoPo"});
    ASSERT_TRUE(Shown("suit_question"));
    // The question has to show the full name and the bonuses for two and for three pieces. Until
    // it is answered the suit can't be applied.
    for (const std::string& words : {LongSuitName(eSuitType::XunJieHuoPo), Suit::GetDesc(eSuitType::XunJieHuoPo, 2),
                                     Suit::GetDesc(eSuitType::XunJieHuoPo, 3)})
        EXPECT_TRUE(ShowsText("suit_question", words)) << words;
    EXPECT_FALSE(Shown("suit_apply")->Get<ButtonState>()->available());
    // Two suits are confirmed one after the other. The mark has to move to the second, so exactly
    // one row name may be collected below.
    Tap({"suit_confirm", "suit_ExInt", "suit_confirm"});
    EXPECT_FALSE(Shown("suit_question"));
    std::vector<std::string> marked;
    for (const EquipmentAttrSuit* row : SuitRows())
        if (row->IsSelected()) marked.push_back(row->object().name);
    EXPECT_THAT(marked, ElementsAre("suit_ExInt"));
    // The box of the suit to come shows it too.
    const auto chosen = SuitRows("suit_ExInt");
    // One row is in the list and the other in the box, both with the same name and both visible.
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_TRUE(probe::IsVisible(chosen[0]->object()) && probe::IsVisible(chosen[1]->object()));
    EXPECT_TRUE(Shown("suit_apply")->Get<ButtonState>()->available());
}

TEST_F(EquipmentPopup, ANewSuitReplacesTheOldWithoutRefundAndASuitOfTheHeroWhoseTypeItIsFits) {
    // Finds the first suit from YiShenShiDan on that a sword may carry, so the test does not
    // depend on one particular suit fitting. The loop stops only when it has found one.
    auto fitting = eSuitType::YiShenShiDan;
    while (!EquipmentGenerator::CheckEquipSuitValid(eEquipmentType::Weapon_Sword, fitting))
        fitting = static_cast<eSuitType>(ToInt(fitting) + 1);
    std::vector<std::string>& sounds = Sounds();
    for (const eSuitType suit : {eSuitType::UltraVit, fitting}) {
        Give(YinYangShenShi, ToInt(suit));
        const auto piece = Sword();
        piece->_data._suit_id = eSuitType::ExInt;
        Own(piece);
        sounds.clear();
        Tap({"strengthen", "get_suit", ("suit_" + std::string(EnumName(suit))).c_str(), "suit_confirm", "suit_apply"});
        EXPECT_EQ(piece->_data._suit_id, suit);
        // The count covers stones of every suit. Zero means that the new stone was used and that
        // none came back for the ExInt suit it replaced.
        EXPECT_EQ(materials().GetItemCount(YinYangShenShi), 0) << EnumName(suit);
        EXPECT_FALSE(Shown("suit_dlg"));
        EXPECT_THAT(sounds, testing::Contains("DropEquipEpic"));
    }
    Restart();
    EXPECT_EQ(Pieces().size(), 2u);
    for (const auto& piece : Pieces()) EXPECT_NE(piece->_data._suit_id, eSuitType::ExInt);
}

TEST_F(EquipmentPopup, TheSuitBonusesLightUpAsThePiecesWornReachTwoAndThree) {
    // The count is the number of pieces worn, and two and three tell which bonuses are lit. A
    // count of 0 leaves the bracket off the name, and 5 lights no more than 3 does.
    const struct {
        eSuitType suit;
        int count;
        std::string name;
        bool two, three;
    } cases[] = {
        {eSuitType::ExVit, 3, SuitName(eSuitType::ExVit) + "(3)", true, true},
        {eSuitType::ExVit, 0, SuitName(eSuitType::ExVit), false, false},
        {eSuitType::ExVit, 1, SuitName(eSuitType::ExVit) + "(1)", false, false},
        {eSuitType::ExVit, 2, SuitName(eSuitType::ExVit) + "(2)", true, false},
        {eSuitType::ZhongYiWuShuang, 3, LongSuitName(eSuitType::ZhongYiWuShuang) + "(3)", true, true},
        {eSuitType::ZhongYiWuShuang, 5, LongSuitName(eSuitType::ZhongYiWuShuang) + "(5)", true, true},
    };
    for (const auto& [suit, count, name, two, three] : cases) {
        ShowSuitDlg::Instance()->ShowSuitAttr(suit, count);
        Step();
        SCOPED_TRACE(testing::Message() << EnumName(suit) << " " << count);
        EXPECT_TRUE(ShowsText("suit_bonuses", name));
        for (const auto& [pieces, lit] : {std::pair{2, two}, {3, three}}) {
            Label* desc = nullptr;
            // The bonus is found by its text. Its parent carries the dimming, so the title beside
            // it is dimmed along with it and only a fully opaque parent counts as lit.
            for (Label* label : scene::Root().Find("suit_bonuses")->GetAllBelow<Label>())
                if (label->text() == Suit::GetDesc(suit, pieces)) desc = label;
            ASSERT_TRUE(desc) << pieces;
            // A bonus not yet reached is dimmed, its title with it.
            EXPECT_EQ(desc->object().parent()->alpha == 1, lit) << pieces;
        }
        ShowSuitDlg::Instance()->OnClickCloseSuitDlg();
    }
}

TEST_F(EquipmentPopup, AnOfferCanBeNeitherLockedNorDismantled) {
    for (const Role role : {Role::Buy, Role::None}) {
        Open(Sword(), role);
        // The callback may be empty because nothing is bought here. Turning the pop-up into an
        // offer comes after Open, and has to hide the dismantle button and the lock in both roles.
        popup().ShowAsShopItem(eShopCoinType::Gold, {});
        Step();
        EXPECT_TRUE(Shown("equipment_buy")) << EnumName(role);
        EXPECT_FALSE(Shown("dismantle")) << EnumName(role);
        EXPECT_FALSE(Shown("lock")) << EnumName(role);
    }
    // Opening a piece in the ordinary way afterwards has to bring both back, so the state of an
    // offer must not stick to the pop-up.
    Open(Sword(), Role::Sell);
    EXPECT_TRUE(Shown("dismantle"));
    EXPECT_TRUE(Shown("lock"));
}

TEST_F(EquipmentPopup, AnOfferIsSoldOnlyWhenPaidAndArrivesAsAnUnlockedCopy) {
    Play();
    const auto offer = Sword();
    offer->_data._quality = 1;
    int sold = 0;
    const size_t owned = Pieces().size();
    data().AddGold(-data().GetGold());
    Open(offer, Role::None);
    // The assignment is evaluated first and yields true, so each sale adds 1 and locks the offer.
    // If the bag received the offer itself, the locked piece would turn up there.
    popup().ShowAsShopItem(eShopCoinType::Gold, [&] { sold += offer->_locked = true; });
    TakeTips();
    Tap({"equipment_buy"});
    ExpectTip("tip_no_gold");
    EXPECT_EQ(sold, 0);

    // One gold more than the price, so rounding can't make the purchase fail.
    data().AddGold(ItemBase::GetSellValue(offer.get(), eShopCoinType::Gold) + 1);
    Tap({"equipment_buy"});
    EXPECT_EQ(sold, 1);
    EXPECT_FALSE(Shown("equipment_popup"));
    // The piece does not reach the bag at the moment of buying, so the test lets the game run
    // until the count has grown by one.
    ASSERT_TRUE(RunUntil([&] { return Pieces().size() == owned + 1; }, 20));
    // No piece in the bag may be the offer itself or be locked, even though the offer was locked
    // by the sale.
    for (const auto& piece : Pieces()) EXPECT_FALSE(piece == offer || piece->_locked);
}

TEST_F(EquipmentPopup, AnUncollectedLegendShowsItsMarkInEveryRoleButAsAnOffer) {
    for (const Role role :
         {Role::Sell, Role::Change, Role::AddToTuLu, Role::None, Role::AddToDock, Role::GetFromDock}) {
        Open(Sword(), role);
        EXPECT_TRUE(Shown("uncollected")) << EnumName(role);
        // A redraw of the card must not lose the mark, so it is checked again after RefreshShow.
        popup().RefreshShow();
        EXPECT_TRUE(Shown("uncollected")) << EnumName(role);
    }
    Tap({"uncollected"});
    ExpectTip("tip_not_in_tulu");
    popup().ShowAsShopItem(eShopCoinType::Gold, {});
    EXPECT_FALSE(Shown("uncollected"));
    const auto fine = Sword();
    // Quality 4 is below a legend, so the mark must be missing although this piece has not been
    // collected either.
    fine->_data._quality = 4;
    Open(fine);
    EXPECT_FALSE(Shown("uncollected"));

    // Once the book holds the design, its legend bears no mark.
    const auto collected = Sword();
    Open(collected);
    ASSERT_TRUE(Shown("uncollected"));
    for (EquipmentDefine& define : EquipmentDefineAll::Instance()->_equips_defines) {
        if (define._type != collected->_data._type) continue;
        // The design's place in the list is its number minus that of the first legend, so the
        // first legend is at index 0. at() throws if the sword is not one of the listed designs.
        define._fixed_equips_define.at(collected->_data._unique_id - EquipmentData::kFirstLegendaryId)._tulu_state = 1;
    }
    // The piece is opened again because the mark already on show was drawn before the book
    // changed.
    Open(collected);
    EXPECT_FALSE(Shown("uncollected"));
}

TEST_F(EquipmentPopup, AFullBagBuysNothing) {
    // The million is enough for the sword, so the full bag is the one ground for refusing. The
    // expected amount already includes it, which makes any payment show as a difference.
    const double gold = data().GetGold() + 1e6;
    data().AddGold(1e6);
    while (!EquipmentBag::Instance()->IsFull()) EquipmentBag::Instance()->AddItem(Sword(), false);
    Open(Sword(), Role::None);
    int sold = 0;
    popup().ShowAsShopItem(eShopCoinType::Gold, [&] { ++sold; });
    Step();
    Tap({"equipment_buy"});
    ExpectTip("tip_max_bag");
    EXPECT_EQ(data().GetGold(), gold);
    EXPECT_EQ(sold, 0);
    EXPECT_TRUE(Shown("equipment_popup"));
}

TEST_F(EquipmentPopup, TheStrengthenMenuCountsTheCuttersAndTheRerollKnowsAWornPiece) {
    std::vector<bool> rerolled;
    // The signal's first argument says whether the piece is worn. The calls are collected over the
    // whole test and compared at its end.
    popup()._rerolling.Connect(*this, [&](bool worn, const auto&) { rerolled.push_back(worn); });
    const auto piece = Own(Sword());
    // Cutters of every star count.
    for (const auto& [added, star, cutters] : {std::tuple{0, 0, 0}, std::tuple{3, 0, 3}, std::tuple{1, 5, 4}}) {
        if (added) materials().AddItem(EquipMatItem::GenerateEquipMatByType(DaKongQi, added, star), false);
        Tap({"strengthen"});
        const Object& cut = *Shown("cut_socket");
        EXPECT_EQ(cut.GetBelow<Label>()->text(), text::Get("ui_equip_dakong") + fmt::format("[00ff00]({})", cutters));
        EXPECT_EQ(cut.Get<ButtonState>()->available(), cutters > 0);
        Tap({"reroll"});
        EXPECT_FALSE(Shown("strengthen_menu"));
    }
    // The same piece is now shown as worn, with hero 0 and slot 3, so the last reroll has to
    // report true after the three false ones from the loop.
    popup().Show(piece, Role::Change, EquipmentItemType::Hero, 0, 3);
    Step();
    Tap({"strengthen", "reroll"});
    EXPECT_THAT(rerolled, ElementsAre(false, false, false, true));
}

TEST_F(EquipmentPopup, TheGemPanelListsTheBagsGemsRedFirstAndAnEmptySocketTakesOneAtOnce) {
    std::vector<std::string>& sounds = Sounds();
    for (const auto& [type, star] : {std::pair{Gem_Red, 0}, std::pair{Gem_Green, 5}, std::pair{Gem_Red, 2}}) {
        Give(type, star);
    }
    materials().AddItem(EquipMatItem::GenerateEquipMatByType(Gem_Green, 4, 2), false);
    const auto piece = Own(Sword(Gem::kEmptySocket));
    Tap({"socket"});
    std::vector<std::string> cells;
    for (const ChooseGemControl* cell : Shown("gem_panel")->GetAllBelow<ChooseGemControl>()) {
        cells.push_back(cell->object().name);
    }
    // The socket's own cell comes first, then the red gems before the green, each kind from the
    // highest star down. The names carry the gem numbers, so red of star 2 is gem_103 and green of
    // star 5 is gem_206.
    EXPECT_THAT(cells, ElementsAre("empty_socket", "gem_103", "gem_101", "gem_206", "gem_203"));
    sounds.clear();
    // An empty socket has no gem to lose, so there is no question. One of the four green gems is
    // used, which leaves 3, and the panel closes by itself.
    Tap({"gem_203"});
    EXPECT_FALSE(Shown("gem_replace_question"));
    EXPECT_EQ(piece->_data._gem_info, 203);
    EXPECT_EQ(materials().GetItemCount(Gem_Green, 2), 3);
    EXPECT_FALSE(Shown("gem_panel"));
    EXPECT_THAT(sounds, ElementsAre("Forge"));
}

TEST_F(EquipmentPopup, TakingOutAGemCostsATousandGoldTimesTwoToItsStar) {
    std::vector<std::string>& sounds = Sounds();
    // Sets the purse to exactly 1000, whatever it held before. That is the price for a gem of star
    // 0.
    data().AddGold(1000 - data().GetGold());
    const auto piece = Own(Sword(kRedGem));
    Tap({"socket", "socketed_gem"});
    const Object& question = *Shown("gem_drop_question");
    // Finds the price by its text, as one of the two amounts this test expects, and gives null if
    // neither is there. The cast makes both returns of the same type, which the deduced return
    // type needs.
    const auto cost = [](const Object& dlg) {
        for (const Label* label : dlg.GetAllBelow<Label>()) {
            if (label->text() == Utils::GetNumberStr(1000, 2) || label->text() == Utils::GetNumberStr(4000, 2))
                return label;
        }
        return static_cast<const Label*>(nullptr);
    };
    ASSERT_TRUE(cost(question));
    EXPECT_EQ(cost(question)->text(), Utils::GetNumberStr(1000, 2));
    EXPECT_EQ(cost(question)->color(), Color::Bytes(255, 186, 52));
    // Unpaid, the gem stays and so does the question.
    data().AddGold(-1);
    sounds.clear();
    // With 999 gold the refusal must leave everything alone: the gem stays in the socket, none
    // appears in the bag, the question remains open and the sound of taking it out is not played.
    Tap({"gem_drop_confirm"});
    ExpectTip("tip_no_gold");
    EXPECT_EQ(piece->_data._gem_info, kRedGem);
    EXPECT_EQ(materials().GetItemCount(Gem_Red, 0), 0);
    EXPECT_TRUE(Shown("gem_drop_question"));
    EXPECT_THAT(sounds, testing::Not(testing::Contains("EquipFenJie")));
    // The missing coin brings the purse back to 1000, and the question that was left open can now
    // be answered. The gem goes to the bag and the socket stays, empty.
    data().AddGold(1);
    sounds.clear();
    Tap({"gem_drop_confirm"});
    EXPECT_EQ(data().GetGold(), 0);
    EXPECT_EQ(piece->_data._gem_info, Gem::kEmptySocket);
    EXPECT_EQ(materials().GetItemCount(Gem_Red, 0), 1);
    EXPECT_FALSE(Shown("gem_panel"));
    EXPECT_THAT(sounds, testing::Contains("EquipFenJie"));

    // A star-2 gem costs 4,000, and 3,000 is not enough.
    data().AddGold(3000);
    Give(Gem_Blue);
    const auto green = Own(Sword(203));
    Tap({"socket", "gem_301"});
    const Object& replace = *Shown("gem_replace_question");
    ASSERT_TRUE(cost(replace));
    EXPECT_EQ(cost(replace)->text(), Utils::GetNumberStr(4000, 2));
    // The price is drawn in another colour while the purse holds less than it.
    EXPECT_NE(cost(replace)->color(), Color::Bytes(255, 186, 52));
    Tap({"gem_keep"});
    ExpectTip("tip_no_gold");
    EXPECT_EQ(green->_data._gem_info, 203);
    EXPECT_TRUE(Shown("gem_replace_question"));
    // 3000 and 2000 make 5000, and the price of 4000 leaves 1000. The green gem goes back to the
    // bag, and the blue one takes its place.
    data().AddGold(2000);
    Tap({"gem_keep"});
    EXPECT_EQ(data().GetGold(), 1000);
    EXPECT_EQ(green->_data._gem_info, 301);
    EXPECT_EQ(materials().GetItemCount(Gem_Green, 2), 1);
}

// The panel shows the gem in the socket, and a note in place of the bag's gems when it holds none.
TEST_F(EquipmentPopup, TheGemPanelShowsTheSocketsGemAndANoteWhenTheBagHoldsNone) {
    Give(Gem_Red);
    Give(Gem_Green);
    const auto piece = Own(Sword(305));
    Tap({"socket"});
    ASSERT_EQ(Shown("gem_panel")->GetAllBelow<ChooseGemControl>().size(), 3u);
    // The note fades in and out as the list empties and fills.
    const auto note_seen = [&] {
        Object* panel = Shown("gem_panel");
        for (const Label* label : panel->GetAllBelow<Label>()) {
            if (label->text() != text::Get("ui_gem_none")) continue;
            float alpha = 1;
            // Multiplies the alpha of the label with that of its parents up to the panel. One
            // transparent parent is enough to make the note unseen, although the label itself is
            // still active.
            for (const Object* at = &label->object(); at && at != panel; at = at->parent()) alpha *= at->alpha;
            return alpha > 0;
        }
        return false;
    };
    EXPECT_FALSE(note_seen());
    popup().OnClickClose();
    // The bag is emptied while the pop-up is closed, so opening the same piece again has to build
    // the list anew.
    materials().RemoveItem(Gem_Red, 1);
    materials().RemoveItem(Gem_Green, 1);
    ASSERT_TRUE(materials().GetAllGem().empty());
    Open(piece);
    Tap({"socket"});
    const auto cells = Shown("gem_panel")->GetAllBelow<ChooseGemControl>();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->object().name, "socketed_gem");
    // The cell of the socket has to work its gem out from the number 305, which gives a blue gem
    // of star 4 and a count of 1. This gem is in the piece and not in the bag, so the note is
    // shown beside it.
    EXPECT_EQ(cells[0]->_gem->_type, Gem_Blue);
    EXPECT_EQ(cells[0]->_gem->_star, 4);
    EXPECT_EQ(cells[0]->_gem->_count, 1);
    EXPECT_TRUE(note_seen());
}

// Night crystals are counted whole on both sides; diamonds are paid whole but an offer is affordable only within the
// player's diamonds; gold is counted in fractions.
TEST_F(EquipmentPopup, AnOfferIsAffordableAndPaidAsItsCurrencyCounts) {
    // Bind fills these three when Build creates the row, and ShowPrice below uses them without a
    // check. One row serves all cases, so each call has to overwrite what the one before had
    // drawn.
    Ref<Sprite> icon;
    Ref<Label> value;
    Ref<ButtonState> buy;
    Row(Icon({}, 56).Bind(icon), theme::Value().Bind(value),
        theme::Button("pay", "ui_equipment_buy", [] {}).With<ButtonState>().Bind(buy))
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    const GlobalThings& things = *GlobalThings::Instance();
    // affordable is what the price line and the button show, and paid is what Pay returns. They
    // are kept apart because the two can differ, and a null tip means that none is expected.
    struct Case {
        eShopCoinType coin;
        double price, purse;
        bool affordable, paid;
        double left;
        const char* tip;
    };
    // A price of 12.7 in night crystals counts as 12, so 12 are enough and 0 are left. For
    // diamonds the same price is shown as too high at 12, yet Pay takes 12. Gold keeps its
    // fraction: 2000 - 1500.5 = 499.5.
    const Case cases[] = {{eShopCoinType::YeShuiJing, 12.7, 12, true, true, 0, nullptr},
                          {eShopCoinType::YeShuiJing, 12.7, 11, false, false, 11, "tip_no_yeshuijing"},
                          {eShopCoinType::Gold, 1500.5, 1500, false, false, 1500, "tip_no_gold"},
                          {eShopCoinType::Gold, 1500.5, 2000, true, true, 499.5, nullptr},
                          {eShopCoinType::Diamond, 12.7, 12, false, true, 0, nullptr},
                          {eShopCoinType::Diamond, 12.7, 11, false, false, 11, "tip_no_diamond"}};
    // The factor 1.0 turns the whole counts into doubles, so that the three returns agree in type
    // with the gold.
    const auto purse = [](eShopCoinType coin) {
        if (coin == eShopCoinType::Gold) return data().GetGold();
        if (coin == eShopCoinType::Diamond) return 1.0 * data().GetDiamond();
        return 1.0 * materials().GetItemCount(YeShuiJing);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EnumName(c.coin) << " " << c.purse);
        data().SetGold(c.coin == eShopCoinType::Gold ? c.purse : 0);
        data().SetDiamond(c.coin == eShopCoinType::Diamond ? static_cast<int>(c.purse) : 0);
        materials().RemoveItem(YeShuiJing, 100);
        if (c.coin == eShopCoinType::YeShuiJing) {
            materials().AddItem(EquipMatItem::GenerateEquipMatByType(YeShuiJing, static_cast<int>(c.purse)), false);
        }
        shop_purse::ShowPrice(c.coin, c.price, *icon, *value, *buy);
        EXPECT_EQ(icon->picture(), c.coin == eShopCoinType::Gold      ? things._icon_gold
                                   : c.coin == eShopCoinType::Diamond ? things._icon_diamond
                                                                      : things._icon_yeshuijing);
        EXPECT_EQ(value->text(), Utils::GetNumberStr(c.price, 2));
        EXPECT_EQ(value->color(), c.affordable ? Color(0.8f, 0.8f, 0.8f) : Color(1, 0, 0));
        EXPECT_EQ(buy->available(), c.affordable);
        // Drains the tips first, so that those compared below come from Pay.
        TakeTips();
        EXPECT_EQ(shop_purse::Pay(c.coin, c.price), c.paid);
        EXPECT_EQ(purse(c.coin), c.left);
        // The vector is built from a count and a value. The comparison c.tip != nullptr gives the
        // count, so there is one expected tip or an empty list.
        EXPECT_EQ(TakeTips(), std::vector<std::string>(c.tip != nullptr, c.tip ? text::Get(c.tip) : ""));
    }
}

}  // namespace
