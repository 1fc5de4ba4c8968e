/*
 * Checks the bag screens, the tiles in them, the toasts that announce new items, and the held
 * buttons and tabs. Items go into a bag or straight into a tile or toast, and the widgets' texts,
 * colours, marks and positions are then compared with the item's data. TileActions carries a tap
 * out of a tile: tests connect to its signals and set its callbacks to see where the tap went.
 * Toasts and button repeats depend on time, which RunFor() passes. After a Restart() the screens
 * have to be fetched again through Instance().
 */
#include <gmock/gmock.h>

#include "core/dlg_all.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/equipment/suit.h"
#include "items/materials/consume_item.h"
#include "items/souls/mo_hun.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/store_slots.h"
#include "platform/scene/timing.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/touch/touch_target.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "support/game_test.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/inventory/bags/mo_hun_bag_control.h"
#include "ui/inventory/global_show_get_item_tip.h"
#include "ui/inventory/repeat_buttons.h"
#include "ui/inventory/show_get_tip.h"
#include "ui/inventory/tabs.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

using enum eEquipmentType;
using eEquipMatItemType::ShouGu;
using Role = EquipmentItemBottomBtnType;
using testing::ElementsAre;

struct BagScreens : GameTest {
    static std::shared_ptr<Equipment> Piece(eEquipmentType type, int level = 45) {
        return EquipmentGenerator::GenerateEquipment(level, 0, 0, type, -1, 2, 0, 0, 0);
    }
    static auto Pile(eEquipMatItemType type, int count) { return EquipMatItem::GenerateEquipMatByType(type, count); }
    static Object& Screen() { return Canvas::Layer(CanvasLayer::Screen); }
    // Builds a tile on the screen layer without opening a bag, so the item need not be in any.
    static BagItemControl& Tile(std::shared_ptr<ItemBase> item, Role role = Role::Sell) {
        return *BagItemControl::Make(Screen(), std::move(item), role)->Get<BagItemControl>();
    }

    void Open(int tab) {
        DlgAll::Instance()->OnClickOpenDlg(tab);
        Step();
    }
};

TEST_F(BagScreens, ABagShowsWhatChangedWhileItWasClosed) {
    const auto piece = Piece(Head);
    EquipmentBag::Instance()->AddItem(piece);
    Open(BagControl::kTab);
    BagControl& screen = *BagControl::Instance();
    ASSERT_EQ(screen._items.size(), 1u);

    // Looks the tile up on each call, as a refresh is free to replace the object in cell 0.
    const auto tile = [&] { return screen._items.at(0)->Get<BagItemControl>(); };
    EXPECT_FALSE(tile()->_lock->active());
    // The lock is written straight to the piece, so RefreshEquipment() is what carries it to the
    // tile.
    piece->_locked = true;
    screen.RefreshEquipment(*piece);
    EXPECT_TRUE(tile()->_lock->active());
    // A piece that is in no bag has no tile, and refreshing it must pass without effect.
    screen.RefreshEquipment(*Piece(Head));
    EquipmentBag::Instance()->RemoveItem(*piece);
    EXPECT_TRUE(screen._items.empty());
    EXPECT_TRUE(screen._item_parent->children().empty());
}

TEST_F(BagScreens, PagesStopAtTheEndsAndBringTheirRowsOntoTheFrames) {
    // 38 souls fill the first page of 32 and put 6 on the second. The false keeps the adds quiet,
    // without toasts.
    for (int i = 0; i < 38; ++i) SoulBag::Instance()->AddItem(MoHun::GenerateMoHunBuType(eMoHunType::KuLou), false);
    Open(MoHunBagControl::kTab);
    MoHunBagControl& screen = *MoHunBagControl::Instance();
    screen.PreBag();
    screen.NextBag();
    EXPECT_EQ(screen._items.size(), 6u);
    // Cell 37 is row 4, column 5: x is -875 + 5 * 250 = 375 and y is 520 - 4 * 260 = -520. Raised
    // by the page's 1040 it lies at 520, on frame 5 of the first row, which the distance check
    // confirms in world space.
    EXPECT_EQ(screen._items.at(37)->position, Vec3(375, -520, 0));
    EXPECT_LT(glm::distance(screen._items.at(37)->WorldPosition(), screen._slot_parent->children()[5]->WorldPosition()),
              0.1f);
    EXPECT_EQ(screen._bag_page_indicators[0]->alpha, 0.25f);
    EXPECT_EQ(screen._bag_page_indicators[1]->alpha, 1);
    // From page 1 there are four steps left, so the surplus ones must leave the index at 5, the
    // last of six pages.
    for (int i = 0; i < 9; ++i) screen.NextBag();
    EXPECT_EQ(screen._cur_bag_index, 5);
}

// The soul bag's cells lie 250 apart across and 260 down, and each page raises its tiles by four rows.
TEST_F(BagScreens, TheSoulBagsRowsRunDownThroughItsPages) {
    Open(MoHunBagControl::kTab);
    MoHunBagControl& screen = *MoHunBagControl::Instance();
    EXPECT_EQ(screen.GetItemPosition(0, 0), Vec3(-875, 520, 0));
    EXPECT_EQ(screen.GetItemPosition(0, 7), Vec3(875, 520, 0));
    EXPECT_EQ(screen.GetItemPosition(3, 0), Vec3(-875, -260, 0));
    // Row 23 is the last of six pages with four rows each: 520 - 23 * 260 = -5460.
    EXPECT_EQ(screen.GetItemPosition(23, 7), Vec3(875, -5460, 0));
    ASSERT_EQ(screen._slot_parent->children().size(), 32u);
    // Frames are numbered along rows of eight, so 10 is row 1, column 2.
    EXPECT_EQ(screen._slot_parent->children()[10]->position, Vec3(-375, 260, 0));
    for (const int page : {1, 5}) {
        screen.SetBagIndex(page);
        EXPECT_EQ(screen._item_parent->position, Vec3(0, 1040 * page, 0));
        for (int i = 0; i < 6; ++i) EXPECT_EQ(screen._bag_page_indicators[i]->alpha, i == page ? 1 : 0.25f) << i;
    }

    std::vector<std::string>& sounds = Sounds();
    MoHunBagControl::OnClickSortBag();
    EXPECT_THAT(sounds, ElementsAre("BagSort")) << "sorting an empty bag";
    EXPECT_EQ(SoulBag::Instance()->GetBagItemCount(), 0);
}

// An arrow that leads to no page, or through an empty bag, is dimmed and answers nothing; the others are live.
TEST_F(BagScreens, ArrowsWithNothingToPageAreDimmed) {
    Open(MoHunBagControl::kTab);
    MoHunBagControl& screen = *MoHunBagControl::Instance();
    const auto live = [&] {
        return std::pair{TouchTarget::Of(*screen._previous_page).enabled(),
                         TouchTarget::Of(*screen._next_page).enabled()};
    };
    // The bag has six pages even now, but with nothing in them both arrows are off.
    EXPECT_EQ(live(), std::pair(false, false)) << "an empty bag";
    for (int i = 0; i < 38; ++i) SoulBag::Instance()->AddItem(MoHun::GenerateMoHunBuType(eMoHunType::KuLou), false);
    // Souls added or removed are given a frame to reach the arrows, whereas turning a page updates
    // them at once, so no Step() follows NextBag().
    Step();
    EXPECT_EQ(live(), std::pair(false, true)) << "the first page";
    screen.NextBag();
    EXPECT_EQ(live(), std::pair(true, true)) << "a page between";
    for (int i = 0; i < 9; ++i) screen.NextBag();
    EXPECT_EQ(live(), std::pair(true, false)) << "the last page";
    for (const auto& soul : SoulBag::Instance()->GetMoHunList(eCharType::All)) SoulBag::Instance()->RemoveItem(*soul);
    Step();
    EXPECT_EQ(live(), std::pair(false, false)) << "emptied";
}

TEST_F(BagScreens, EveryCounterFollowsThePurseFromTheLoadOn) {
    // The purse is filled before the restart and no bag is opened after it, so the labels must
    // take their figures from the loaded save.
    data().SetGold(123456);
    data().SetDiamond(77);
    Restart();
    for (Label* label : BagControl::Instance()->_golds) EXPECT_EQ(label->text(), Utils::GetNumberStr(123456));
    for (Label* label : BagControl::Instance()->_diamonds) EXPECT_EQ(label->text(), "77");
}

TEST_F(BagScreens, ASlotListsWhatFitsItBestFirst) {
    // One match or more for each slot asked about; the shield and the staff added below fit the
    // same slots but not this hero. The weaker head piece goes in first, so the order of adding
    // cannot pass for best first.
    const auto weak = Piece(Head_Int, 1), strong = Piece(Head), quiver = Piece(Offhand), bow = Piece(Weapon_Bow);
    for (const auto& piece : {weak, strong, quiver, bow, Piece(Shield), Piece(Weapon_Staff)}) {
        EquipmentBag::Instance()->AddItem(piece, false);
    }
    constexpr int kArcher = 7;
    std::string desc = "untouched";
    // Slot 5 gives an empty list and leaves desc as it was. The weapon slot of a hero with no
    // permitted type, further down, gives an empty list too but clears desc.
    EXPECT_TRUE(BagControl::GetEquipmentBySlotIndex(5, kArcher, desc).empty());
    EXPECT_EQ(desc, "untouched");
    EXPECT_THAT(BagControl::GetEquipmentBySlotIndex(0, kArcher, desc), ElementsAre(strong, weak));
    EXPECT_THAT(BagControl::GetEquipmentBySlotIndex(4, kArcher, desc), ElementsAre(quiver));
    EXPECT_EQ(desc, Equipment::GetPartDesc(Offhand));
    EXPECT_THAT(BagControl::GetEquipmentBySlotIndex(3, kArcher, desc), ElementsAre(bow));
    // The text names both weapon types the hero may use, although the bag holds just a bow for
    // him.
    EXPECT_EQ(desc, Equipment::GetPartDesc(Weapon_Bow) + "," + Equipment::GetPartDesc(Weapon_2Sword));
    data()._heros.at(kArcher)->_canuse_weapon_types.clear();
    EXPECT_TRUE(BagControl::GetEquipmentBySlotIndex(3, kArcher, desc).empty());
    EXPECT_EQ(desc, "");

    // Heroes 0 to 12 have a weapon requirement, 13 to 15 have none.
    for (int hero = 0; hero < 16; ++hero) EXPECT_EQ(BagControl::GetWeaponRequire(hero).empty(), hero > 12);
}

TEST_F(BagScreens, ATileShowsThePiecesMarks) {
    const auto piece = EquipmentGenerator::GenerateFixedEquipment(45, Chest, 0, 2, 1, eSuitType::ExStr, 0);
    piece->_data._forge_level = 3;
    BagItemControl& tile = Tile(piece);
    // The item level comes first, then the forge level in brackets behind its colour code.
    EXPECT_EQ(tile._lv->text(), "45 [22eeee](3)");
    // The ring lies below the grade mark in the object tree, so its own flag would not be enough;
    // active_in_scene() takes the objects above it into account.
    EXPECT_TRUE(tile._taigu_sign->active_in_scene());
    EXPECT_TRUE(tile._tulu_sign->active());
    EXPECT_EQ(tile._suit_icon->position.y, 24);

    piece->_data._yuangu = 1;
    piece->_data._gem_info = 0;
    piece->_data._unique_id = 0;
    // The data was written directly, so the tile is told to read it again. With _yuangu at 1 the
    // grade mark shows without the ring, _unique_id 0 hides _tulu_sign, and the suit icon goes
    // from 24 to 64.
    tile.RefreshItem();
    EXPECT_TRUE(tile._yuangu_sign->active());
    EXPECT_FALSE(tile._taigu_sign->active());
    EXPECT_FALSE(tile._tulu_sign->active());
    EXPECT_EQ(tile._suit_icon->position.y, 64);
}

TEST_F(BagScreens, ATileTakesItsItemsRoleFrameIconAndNewMark) {
    const auto piece = Piece(Head, 10);
    // Starts as a material with another role, so what follows shows that Setup() replaces both on
    // a tile already in use.
    BagItemControl& tile = Tile(Pile(ShouGu, 1), Role::None);
    tile.Setup(piece, Role::Sell);
    EXPECT_EQ(tile.GetItem(), piece);
    EXPECT_EQ(tile._btn_type, Role::Sell);
    EXPECT_EQ(tile._bg->color(), piece->GetFrameColor());
    EXPECT_EQ(tile.GetItemTexture(), piece->GetIconTexture());
    EXPECT_EQ(tile._lv->text(), "10");
    EXPECT_EQ(tile.GetItemCount(), 0);

    // The third argument of Setup() keeps the picture the tile has, here one set by hand, while
    // the role still changes.
    const Picture kept("Bags/Lock");
    tile._draw->SetPicture(kept);
    tile.Setup(piece, Role::None, true);
    EXPECT_EQ(tile.GetItemTexture(), kept);
    EXPECT_EQ(tile._btn_type, Role::None);

    for (const bool isnew : {true, false}) {
        const auto stack = Pile(ShouGu, 3);
        stack->_isnew = isnew;
        // Set to the opposite beforehand, so a Setup() that left the mark alone would fail in both
        // rounds.
        tile._new->SetActive(!isnew);
        tile.Setup(stack, Role::Sell);
        EXPECT_EQ(tile._new->active(), isnew);
    }

    // The label reads this item's own count of 7, but GetItemCount() stays at 0 for this kind and
    // AddItemCount() does not touch the text.
    const auto old = std::make_shared<ConsumeItem>();
    old->_count = 7;
    tile.Setup(old, Role::Sell);
    EXPECT_EQ(tile._lv->text(), "x7");
    EXPECT_EQ(tile.GetItemCount(), 0);
    tile.AddItemCount(5);
    EXPECT_EQ(tile._lv->text(), "x7") << "only a material's count changes";
}

// The grade's pictures take the quality's colour, but not its backing nor the taigu ring.
TEST_F(BagScreens, APiecesLevelGradeBookAndSocketMarksFollowItsData) {
    const auto piece = EquipmentGenerator::GenerateFixedEquipment(45, Chest, 0, 0, 0, eSuitType::None, 0);
    BagItemControl& tile = Tile(piece);
    for (const auto& [forge, lv] : {std::pair{0, "45"}, std::pair{1, "45 [22eeee](1)"}}) {
        piece->_data._forge_level = forge;
        tile.RefreshItem();
        EXPECT_EQ(tile._lv->text(), lv);
    }

    piece->_data._quality = 4;
    // Remembered before the grades are tried, since the ring has to keep this colour while the
    // other pictures turn to that of quality 4.
    const Color ring = tile._taigu_sign->Get<Sprite>()->color();
    // -1 and 0 mean no mark, 1 the mark alone, 2 the mark with the ring.
    for (const auto& [yuangu, grade, taigu] : {std::tuple{-1, false, false}, std::tuple{0, false, false},
                                               std::tuple{1, true, false}, std::tuple{2, true, true}}) {
        piece->_data._yuangu = yuangu;
        tile.RefreshItem();
        EXPECT_EQ(tile._yuangu_sign->active(), grade) << yuangu;
        // Below a hidden mark the state of the ring and the colours cannot be seen, so they are
        // not checked.
        if (!grade) continue;
        EXPECT_EQ(tile._taigu_sign->active(), taigu) << yuangu;
        for (const Sprite* picture : tile._yuangu_sign->GetAllBelow<Sprite>(true)) {
            // The backing is told by its object's name, the ring further down by its address.
            if (picture->object().name == "BG") continue;
            const bool own = &picture->object() == &*tile._taigu_sign;
            EXPECT_EQ(picture->color(), own ? ring : Equipment::GetColor(4)) << yuangu;
        }
    }
    EXPECT_FALSE(tile._tulu_sign->active()) << "an uncollected design below legendary quality";

    for (const int socket : {-1, Gem::kNoSocket}) {
        piece->_data._gem_info = socket;
        tile.RefreshItem();
        EXPECT_FALSE(tile._gem_icon->object().active()) << socket;
    }
}

// Gems lie on the frameless background at half size, and soul gems show their stars.
TEST_F(BagScreens, AStacksBackgroundSizeAndStarsFollowItsKind) {
    using enum eEquipMatItemType;
    const GlobalThings& things = *GlobalThings::Instance();
    BagItemControl& tile = Tile(Pile(ShouGu, 1));
    // One tile is reused through the whole list next to a fresh one for each kind, so a size or
    // background left by a gem would show up on the next kind that is not a gem.
    for (const auto type : {Other_DiamondBag, Gem_Red, Gem_Orange, HunZhu0, HunZhu20, XianRenZhangZhongZi}) {
        const auto stack = Pile(type, 1);
        stack->_star = 2;
        BagItemControl& fresh = Tile(stack, Role::ChooseHunZhu);
        tile.Setup(stack, Role::Sell);
        for (const BagItemControl* shown : {&fresh, &tile}) {
            EXPECT_EQ(shown->_bg->picture(), IsGem(type) ? things._general_bg_no_frame : things._general_bg_frame)
                << EnumName(type);
            EXPECT_EQ(shown->_draw->object().scale, IsGem(type) ? Vec3(0.5f, 0.5f, 1) : Vec3(1)) << EnumName(type);
            EXPECT_EQ(shown->_bg->color(), stack->GetFrameColor()) << EnumName(type);
        }
        // The star panel is built for soul gems alone; _star is 2 on the other kinds as well and
        // must not bring it up.
        EXPECT_EQ(static_cast<bool>(fresh._hunzhu_ui), IsHunZhu(type)) << EnumName(type);
        if (fresh._hunzhu_ui) {
            EXPECT_EQ(std::ranges::count_if(fresh._hunzhu_ui->_stars, [](const auto& star) { return star->active(); }),
                      2);
        }
        EXPECT_FALSE(fresh._yinyang_info) << EnumName(type);
    }
}

TEST_F(BagScreens, ATapGoesWhereTheTilesRoleSays) {
    TileActions& actions = *TileActions::Instance();
    // Not cleared between taps, but no two neighbouring rows expect the same word, so a tap that
    // sends nothing is caught as well.
    std::string went;
    actions.show_equipment.Connect([&](const auto&, Role role) { went = EnumName(role); });
    actions.show_material.Connect([&](const auto&, Role role) { went = EnumName(role); });
    actions.add_to_dock.Connect([&](const auto&) { went = "dock"; });
    actions.direct_put = [] { return true; };
    struct Case {
        std::shared_ptr<ItemBase> item;
        Role role;
        std::string went;
    };
    // For materials the kind outweighs some roles: Buy becomes Sell for ShouGu and Select for
    // YeShuiJing, and Sell becomes Select for HanBingJingHua, while None and ChooseHunZhu pass
    // through.
    for (const Case& tap : {Case{Piece(Head), Role::AddToDock, "dock"},
                            {Piece(Head), Role::GetFromDock, "GetFromDock"},
                            {Pile(ShouGu, 1), Role::Buy, "Sell"},
                            {Pile(eEquipMatItemType::YeShuiJing, 1), Role::Buy, "Select"},
                            {Pile(eEquipMatItemType::Gem_Red, 1), Role::Buy, "Sell"},
                            {Pile(eEquipMatItemType::HunZhu5, 1), Role::ChooseHunZhu, "ChooseHunZhu"},
                            {Pile(ShouGu, 1), Role::None, "None"},
                            {Pile(eEquipMatItemType::HanBingJingHua, 1), Role::Sell, "Select"},
                            {Pile(ShouGu, 1), Role::Sell, "Sell"}}) {
        tap.item->_isnew = true;
        Tile(tap.item, tap.role).OnClickItem();
        EXPECT_EQ(went, tap.went);
        EXPECT_FALSE(tap.item->_isnew);
    }

    actions.add_to_forge = [](const EquipMatItem&) { return true; };
    BagItemControl& last = Tile(Pile(ShouGu, 1));
    // The stack of 1 is used up by the first tap, and the second must not take the count below x0.
    for (int i = 0; i < 2; ++i) last.OnClickAddMat();
    EXPECT_EQ(last._lv->text(), "x0");
}

// Each dock role moves a piece straight away by its own switch; any other tap shows the piece.
TEST_F(BagScreens, EachDockRoleMovesAPieceByItsOwnSwitch) {
    TileActions& actions = *TileActions::Instance();
    std::vector<std::string> went;
    actions.show_equipment.Connect([&](const auto&, Role role) { went.push_back("show " + EnumName(role)); });
    actions.show_material.Connect([&](const auto&, Role role) { went.push_back("material " + EnumName(role)); });
    actions.add_to_dock.Connect([&](const auto&) { went.push_back("put"); });
    actions.get_from_dock.Connect([&](const auto&) { went.push_back("get"); });
    bool put = false, get = false;
    actions.direct_put = [&] { return put; };
    actions.direct_get = [&] { return get; };
    struct Case {
        Role role;
        bool put, get;
        const char* went;
    };
    // The second and fourth rows turn on the other role's switch, which must not move the piece;
    // Sell ignores both.
    for (const Case& c : {Case{Role::AddToDock, true, false, "put"},
                          {Role::AddToDock, false, true, "show AddToDock"},
                          {Role::GetFromDock, false, true, "get"},
                          {Role::GetFromDock, true, false, "show GetFromDock"},
                          {Role::Sell, true, true, "show Sell"}}) {
        SCOPED_TRACE(testing::Message() << EnumName(c.role) << c.put << c.get);
        put = c.put;
        get = c.get;
        const auto piece = Piece(Head);
        piece->_isnew = true;
        BagItemControl& tile = Tile(piece, c.role);
        ASSERT_TRUE(tile._new->active());
        went.clear();
        tile.OnClickItem();
        EXPECT_THAT(went, ElementsAre(c.went));
        EXPECT_FALSE(piece->_isnew);
        EXPECT_FALSE(tile._new->active());
    }

    const auto old = std::make_shared<ConsumeItem>();
    old->_isnew = true;
    BagItemControl& seen = Tile(old);
    went.clear();
    seen.OnClickItem();
    EXPECT_THAT(went, testing::IsEmpty()) << "an older consumable shows nothing";
    EXPECT_FALSE(old->_isnew);
    EXPECT_FALSE(seen._new->active());
}

TEST_F(BagScreens, AForgeMaterialIsSpentOnlyWhenTheForgeTakesIt) {
    int asked = 0;
    // With 0 in the stack the forge is not even asked, though it would accept; a refusal leaves
    // the 3 as they are.
    for (const auto& [count, taken, left] : {std::tuple{3, true, 2}, std::tuple{3, false, 3}, std::tuple{0, true, 0}}) {
        // The answer is copied into the callback, while the counter is shared with the test.
        TileActions::Instance()->add_to_forge = [&asked, taken](const EquipMatItem&) {
            ++asked;
            return taken;
        };
        asked = 0;
        BagItemControl& tile = Tile(Pile(ShouGu, count));
        tile.OnClickAddMat();
        EXPECT_EQ(asked, count > 0 ? 1 : 0) << count << taken;
        EXPECT_EQ(tile.GetItemCount(), left) << count << taken;
        EXPECT_EQ(tile._lv->text(), "x" + std::to_string(left));
    }
}

TEST_F(BagScreens, ToastsStackWhileTheyKeepComingAndThenGo) {
    const Object& parent = *GlobalShowGetItemTip::Instance()->_show_getitem_tip_p;
    // Adding without the quiet argument raises a toast; the Step() lets it appear, and the newest
    // is the last child.
    const auto obtain = [&] {
        MaterialBag::Instance()->AddItem(Pile(ShouGu, 5));
        Step();
        return parent.children().back();
    };
    EXPECT_EQ(obtain()->position.y, 0);
    EXPECT_THAT(obtain()->Get<ShowGetTip>()->_name->text(), testing::EndsWith(" x5"));
    // 1.4 s after the last toast the stack still goes on, so the third stands at 2 * -150 = -300.
    // After 1.6 s without one the next starts from 0 again, even though the third, which lives a
    // little over two seconds, is still there.
    RunFor(1.4f);
    EXPECT_EQ(obtain()->position.y, -300);
    RunFor(1.6f);
    EXPECT_EQ(obtain()->position.y, 0);
    RunFor(2.2f);
    EXPECT_TRUE(parent.children().empty());
}

TEST_F(BagScreens, NeitherLoadingNorAQuietAddShowsAToast) {
    const Object& parent = *GlobalShowGetItemTip::Instance()->_show_getitem_tip_p;
    MaterialBag::Instance()->AddItem(Pile(ShouGu, 5), false);
    EquipmentBag::Instance()->AddItem(Piece(Head), false);
    Step();
    EXPECT_TRUE(parent.children().empty());
    MaterialBag::Instance()->AddItem(Pile(ShouGu, 5));
    RunFor(2.5f);
    Restart();
    Step();
    // Fetched again, because `parent` belongs to the screens before the restart.
    EXPECT_TRUE(GlobalShowGetItemTip::Instance()->_show_getitem_tip_p->children().empty());
    MaterialBag::Instance()->AddItem(Pile(ShouGu, 5));
    Step();
    // Height 0 shows that loading the saved stacks did not advance the offset either.
    EXPECT_EQ(GlobalShowGetItemTip::Instance()->_show_getitem_tip_p->children().back()->position.y, 0);
}

TEST_F(BagScreens, ANewSoulIsToastedUnlessItCameQuietly) {
    const Object& parent = *GlobalShowGetItemTip::Instance()->_show_getitem_tip_p;
    SoulBag::Instance()->AddItem(MoHun::GenerateMoHunBuType(eMoHunType::KuLou), false);
    Step();
    EXPECT_TRUE(parent.children().empty());
    const auto soul = MoHun::GenerateMoHunBuType(eMoHunType::XueTu);
    ASSERT_TRUE(SoulBag::Instance()->AddItem(soul));
    Step();
    ASSERT_EQ(parent.children().size(), 1u);
    EXPECT_EQ(parent.children().back()->Get<ShowGetTip>()->_name->text(), MoHun::GetName(eMoHunType::XueTu, true));
    // The soul is announced by its toast, with no tip on top of it.
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
}

TEST_F(BagScreens, ToastsKeepGameTimeAtAnyBattleSpeed) {
    // RunFor() counts real time here, so 0.4 s is 1 s of game time, within the pause a stack
    // allows; 0.7 s is 1.75 s and starts a new stack, and 0.9 s is 2.25 s, enough for the last
    // toast to go.
    timing::SetScale(2.5f);
    const Object& parent = *GlobalShowGetItemTip::Instance()->_show_getitem_tip_p;
    const auto obtain = [&] {
        MaterialBag::Instance()->AddItem(Pile(ShouGu, 5));
        Step();
        return parent.children().back();
    };
    EXPECT_EQ(obtain()->position.y, 0);
    RunFor(0.4f);
    EXPECT_EQ(obtain()->position.y, -150);
    RunFor(0.7f);
    EXPECT_EQ(obtain()->position.y, 0);
    RunFor(0.9f);
    EXPECT_TRUE(parent.children().empty());
    timing::SetScale(1);
}

TEST_F(BagScreens, AToastNamesWhatCameAndWhatKindItIs) {
    GlobalShowGetItemTip& toasts = *GlobalShowGetItemTip::Instance();
    const auto last = [](const Object& parent) { return parent.children().back()->Get<ShowGetTip>(); };
    const Object& top = *toasts._show_getitem_tip_p;
    auto piece = EquipmentGenerator::GenerateFixedEquipment(35, Chest, 0, 0, 0, eSuitType::None, 0);
    // The forge level also picks the third argument: 3 goes with true, which gives the
    // ui_showget_autofenjie text in red, and 0 with false, which gives the equipment text in
    // yellow. At forge level 0 the tail ends after the item level.
    for (const auto& [forge, tail] : {std::pair{3, " Lv35[22eeee](+3)[ffffff]"}, std::pair{0, " Lv35"}}) {
        piece->_data._forge_level = forge;
        toasts.ShowGetItemTip(*piece, true, forge == 3);
        const ShowGetTip& toast = *last(top);
        EXPECT_EQ(toast._name->text(), Equipment::GetColorStr(piece->_data._quality) + piece->_descname + tail);
        EXPECT_EQ(toast._type_desc->text(), text::Get(forge == 3 ? "ui_showget_autofenjie" : "ui_showget_equipment"));
        EXPECT_EQ(toast._type_desc->color(), forge == 3 ? Color(0.9f, 0, 0) : Color(1, 0.9f, 0));
        EXPECT_FALSE(toast._bg_back->active());
    }
    const auto stones = Pile(ShouGu, 12);
    // With false as the second argument the toast goes below Utils' _tip_dlg instead of the top
    // parent, and has its backing switched on.
    toasts.ShowGetItemTip(*stones, false, false);
    const ShowGetTip& material = *last(*Utils::Instance()->_tip_dlg);
    EXPECT_EQ(material._name->text(), stones->_descname + " x12");
    EXPECT_EQ(material._type_desc->text(), text::Get("ui_showget_material"));
    EXPECT_EQ(material._type_desc->color(), Color(0.8f, 0.8f, 0.8f));
    EXPECT_TRUE(material._bg_back->active());

    const auto gems = Pile(eEquipMatItemType::Gem_Red, 2);
    toasts.ShowGetItemTip(*gems, true, false);
    EXPECT_EQ(last(top)->_draw->object().scale, Vec3(0.25f));
    EXPECT_EQ(last(top)->_bg->picture(), GlobalThings::Instance()->_general_bg_no_frame);

    // The suit mark stands lower when there is no socket mark.
    piece->_data._suit_id = eSuitType::ExStr;
    for (const auto& [socket, y] : {std::pair{0, 30.f}, std::pair{Gem::kEmptySocket, 0.f}}) {
        piece->_data._gem_info = socket;
        toasts.ShowGetItemTip(*piece, true, false);
        EXPECT_TRUE(last(top)->_suit_icon->active());
        EXPECT_EQ(last(top)->_suit_icon->position.y, y) << socket;
    }

    const auto soul = MoHun::GenerateMoHunBuType(eMoHunType::KuLou);
    toasts.ShowGetItemTip(*soul, true);
    const ShowGetTip& found = *last(top);
    EXPECT_EQ(found._name->text(), MoHun::GetName(eMoHunType::KuLou, true));
    EXPECT_EQ(found._name->outline(), Color(0.5f, 0, 0));
    EXPECT_EQ(found._bg->color(), Color(0.6f, 0.15f, 0.15f));
    EXPECT_EQ(found._type_desc->text(), text::Get("ui_showget_mohun"));
    EXPECT_EQ(found._type_desc->color(), Color(1, 0.2f, 0.2f));
}

// The cells of the equipment bag lie 250 apart, row by row down through all its pages, and a page brings its four
// rows onto the frames.
TEST_F(BagScreens, TheEquipmentBagsRowsRunDownThroughItsPages) {
    Open(BagControl::kTab);
    BagControl& screen = *BagControl::Instance();
    EXPECT_EQ(screen.GetItemPosition(0, 0), Vec3(-875, 500, 0));
    EXPECT_EQ(screen.GetItemPosition(3, 7), Vec3(875, -250, 0));
    // Row 31 ends the eighth page of four rows: 500 - 31 * 250 = -7250.
    EXPECT_EQ(screen.GetItemPosition(31, 7), Vec3(875, -7250, 0));

    const auto piece = Piece(Head);
    // The piece asks for cell 43 while its key is numbered 0, so the cell must come from the
    // stored text and not from the key.
    piece->_bag_pos = 43;
    store::Set("bag_item0", StoredText(*piece));
    Restart();
    Open(BagControl::kTab);
    BagControl& again = *BagControl::Instance();
    EXPECT_EQ(BagControl::GetEquipmentPos(*EquipmentBag::Instance()->At(43)), 43);
    // The test's own piece also has 43 as its _bag_pos but is not the object the bag loaded, hence
    // -1.
    EXPECT_EQ(BagControl::GetEquipmentPos(*piece), -1);
    again.SetBagIndex(2);
    EXPECT_EQ(again._item_parent->position, Vec3(0, 2000, 0));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(again._bag_page_indicators[i]->alpha, i == 2 ? 1 : 0.25f) << i;
    again.SetBagIndex(1);
    ASSERT_EQ(again._items.count(43), 1u);
    // Cell 43 is row 5, column 3, on page 1, which holds cells 32 to 63: -875 + 3 * 250 = -125 and
    // 500 - 5 * 250 = -750.
    EXPECT_EQ(again._items.at(43)->position, Vec3(-125, -750, 0));
    for (int i = 0; i < 9; ++i) again.NextBag();
    EXPECT_EQ(again._cur_bag_index, 7);
    EXPECT_EQ(again._item_parent->position, Vec3(0, 7000, 0));
}

// Both placements and both forms share one offset, and nothing bounds it while toasts keep coming.
TEST_F(BagScreens, ToastsOfEveryKindAndPlaceGoOnDownTheOneStack) {
    GlobalShowGetItemTip& toasts = *GlobalShowGetItemTip::Instance();
    const Object& top = *toasts._show_getitem_tip_p;
    toasts.ShowGetItemTip(*Pile(ShouGu, 1), true, false);
    toasts.ShowGetItemTip(*MoHun::GenerateMoHunBuType(eMoHunType::KuLou), true);
    // The third toast has another parent, yet takes the third step of the shared offset, -300.
    toasts.ShowGetItemTip(*Piece(Head), false, false);
    ASSERT_EQ(top.children().size(), 2u);
    EXPECT_EQ(top.children()[0]->position, Vec3(0, 0, 0));
    EXPECT_EQ(top.children()[1]->position, Vec3(0, -150, 0));
    EXPECT_EQ(Utils::Instance()->_tip_dlg->children().back()->position, Vec3(0, -300, 0));

    // Longer than the pause that ends a stack, so the heights below start from 0 again.
    RunFor(2);
    // At one second apart the earliest toasts are gone long before the last one comes, but the
    // offset goes on to -150 * 11 = -1650.
    for (int k = 0; k < 12; ++k) {
        toasts.ShowGetItemTip(*Pile(ShouGu, 1), true, false);
        EXPECT_EQ(top.children().back()->position.y, -150.f * k) << k;
        RunFor(1);
    }
}

TEST_F(BagScreens, AToastFadesInStaysFadesOutAndGoesAfterTwoSecondsAndATenth) {
    GlobalShowGetItemTip::Instance()->ShowGetItemTip(*Pile(ShouGu, 1), true, false);
    const Object& top = *GlobalShowGetItemTip::Instance()->_show_getitem_tip_p;
    const auto alpha = [&] { return top.children().front()->alpha; };
    // The times add up over the test: 0.25 s is in the fade-in, 1.25 s at full strength and 1.75 s
    // in the fade-out.
    RunFor(0.25f);
    EXPECT_GT(alpha(), 0.1f);
    EXPECT_LT(alpha(), 0.9f);
    RunFor(1);
    EXPECT_FLOAT_EQ(alpha(), 1);
    RunFor(0.5f);
    EXPECT_LT(alpha(), 0.9f);
    RunFor(0.3f);
    ASSERT_EQ(top.children().size(), 1u) << "at 2.05 s";
    RunFor(0.1f);
    EXPECT_TRUE(top.children().empty()) << "at 2.15 s";
}

TEST_F(BagScreens, AnEquipmentToastShowsItsGradeSocketAndSuitMarks) {
    GlobalShowGetItemTip& toasts = *GlobalShowGetItemTip::Instance();
    const Object& top = *toasts._show_getitem_tip_p;
    struct Case {
        int yuangu, gem_info;
        bool ancient, primordial, socket;
        Picture picture;
    };
    // 0 and -1 both stand for no socket, while an empty socket has a picture of its own. The grade
    // marks step as on a tile: 1 sets the first mark, 2 sets both.
    const Case cases[] = {
        {0, 0, false, false, false, {}},
        {1, -1, true, false, false, {}},
        {2, Gem::kEmptySocket, true, true, true, GlobalThings::Instance()->_gem_empty},
        {1, 305, true, false, true, Picture("EquipMat/Gems/blue5")},
    };
    for (const Case& c : cases) {
        const auto piece = Piece(Head);
        piece->_data._quality = 4;
        piece->_data._yuangu = c.yuangu;
        piece->_data._gem_info = c.gem_info;
        piece->_data._suit_id = eSuitType::None;
        toasts.ShowGetItemTip(*piece, true, false);
        const ShowGetTip& toast = *top.children().back()->Get<ShowGetTip>();
        SCOPED_TRACE(testing::Message() << c.yuangu << " " << c.gem_info);
        // The quality's colour comes as a code at the head of the name, so the label itself stays
        // white.
        EXPECT_EQ(toast._name->color(), kWhite);
        EXPECT_EQ(toast._yuangu_sign->active(), c.ancient);
        EXPECT_EQ(toast._taigu_sign->active(), c.primordial);
        EXPECT_EQ(toast._gem_icon->object().active(), c.socket);
        if (c.socket) {
            EXPECT_EQ(toast._gem_icon->picture(), c.picture);
        }
        EXPECT_FALSE(toast._suit_icon->active());
    }
}

TEST_F(BagScreens, AStacksToastTakesItsColoursAndASoulGemsStars) {
    GlobalShowGetItemTip& toasts = *GlobalShowGetItemTip::Instance();
    const Object& top = *toasts._show_getitem_tip_p;
    const auto last = [&] { return top.children().back()->Get<ShowGetTip>(); };
    const auto stones = Pile(ShouGu, 12);
    toasts.ShowGetItemTip(*stones, true, false);
    // Here the label carries the colour, unlike that of a piece of equipment, whose name has it in
    // the text.
    EXPECT_EQ(last()->_name->color(), stones->GetNameColor());
    EXPECT_EQ(last()->_bg->color(), stones->GetFrameColor());
    EXPECT_EQ(last()->_draw->object().scale, Vec3(1));

    const auto orange = Pile(eEquipMatItemType::Gem_Orange, 1);
    toasts.ShowGetItemTip(*orange, true, false);
    EXPECT_EQ(last()->_draw->object().scale, Vec3(0.25f));

    const auto soul_gem = Pile(eEquipMatItemType::HunZhu20, 1);
    // For a soul gem _star is the number of stars lit, filled from the first one on.
    soul_gem->_star = 3;
    toasts.ShowGetItemTip(*soul_gem, true, false);
    const auto& stars = last()->_stars->_stars;
    EXPECT_EQ(std::ranges::count_if(stars, [](const auto& star) { return star->active(); }), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(stars[i]->active()) << i;
    EXPECT_EQ(stars.front()->parent()->position.x, 40);
}

// A toast for anything else keeps the template's content, yet takes its place in the stack and fades as any other.
TEST_F(BagScreens, AToastForAnotherKindOfItemIsBlankButStacksAndFades) {
    GlobalShowGetItemTip& toasts = *GlobalShowGetItemTip::Instance();
    const Object& top = *toasts._show_getitem_tip_p;
    const auto potion = ConsumeItemGenerator::GetInstance()->GenerateByType(ConsumeItemType::FaLiYaoShui);
    // Raised twice, so that the second shows the offset advancing for a kind with no content of
    // its own.
    toasts.ShowGetItemTip(*potion, true, false);
    toasts.ShowGetItemTip(*potion, true, false);
    ASSERT_EQ(top.children().size(), 2u);
    const ShowGetTip& toast = *top.children().front()->Get<ShowGetTip>();
    EXPECT_EQ(toast._name->text(), "");
    EXPECT_EQ(toast._type_desc->text(), "");
    EXPECT_EQ(top.children().back()->position.y, -150);
    RunFor(2.2f);
    EXPECT_TRUE(top.children().empty());
}

TEST_F(BagScreens, AHeldButtonRepeatsUntilItIsReleasedOrHidden) {
    int clicks = 0;
    Object& button = theme::Button("more", "ui_bag", [&] { ++clicks; }).With<RepeatButtons>().Build(Screen());
    // Emits the press directly and sends no release, as if a finger stayed on the button.
    TouchTarget::Of(button).pressed.Emit(true);
    // The first repeat comes later than 0.9 s into the press, and two have come by 1.4 s.
    RunFor(0.9f);
    EXPECT_EQ(clicks, 0);
    RunFor(0.5f);
    EXPECT_EQ(clicks, 2);
    // Hiding ends the hold, so showing the button again does not resume the repeats without a new
    // press.
    button.SetActive(false);
    button.SetActive(true);
    RunFor(2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(BagScreens, SelectingATabDeselectsItsSiblings) {
    Object &row = Row().Build(Screen()), &first = Screen().AddChild(), &second = Screen().AddChild();
    auto &a = row.AddChild().Add<BagTabControl>("ui_bag"), &b = row.AddChild().Add<BagTabControl>("ui_bag");
    // Selecting the first tab shows both objects; the second tab hides just the one it lists, so
    // `first` stays as the earlier click left it.
    a._active_contents = {&first, &second};
    b._disactive_contents = {&second};
    a.OnClicked();
    b.OnClicked();
    EXPECT_FALSE(a._select_sign->active());
    EXPECT_TRUE(first.active());
    EXPECT_FALSE(second.active());

    auto &c = row.AddChild().Add<UISimpleTab>("ui_bag"), &d = row.AddChild().Add<UISimpleTab>("ui_bag");
    c._relative_content = &first;
    d._relative_content = &second;
    // Takes effect with the Step() below, without a click. It switches the other simple tab's
    // content off but leaves the selection of the bag tabs in the same row.
    d._default = true;
    Step();
    EXPECT_FALSE(first.active());
    EXPECT_TRUE(second.active());
    EXPECT_TRUE(b._select_sign->active());
}

// A press repeats in real time, whatever the game's speed, and only while the button is held and enabled.
TEST_F(BagScreens, AHeldButtonRepeatsInRealTimeAndOnlyWhileItIsEnabled) {
    int clicks = 0;
    Object& button = theme::Button("more", "ui_bag", [&] { ++clicks; }).With<RepeatButtons>().Build(Screen());
    TouchTarget& target = TouchTarget::Of(button);
    timing::SetScale(2.5f);
    target.pressed.Emit(true);
    // 0.9 s of real time is 2.25 s of game time, in which repeats counted by the game's clock
    // would have begun.
    RunFor(0.9f);
    EXPECT_EQ(clicks, 0);
    RunFor(0.2f);
    EXPECT_EQ(clicks, 1);
    target.pressed.Emit(false);
    RunFor(2);
    EXPECT_EQ(clicks, 1) << "released";
    timing::SetScale(1);

    target.SetEnabled(false);
    target.pressed.Emit(true);
    RunFor(1.3f);
    EXPECT_EQ(clicks, 1) << "a disabled button";
    target.SetEnabled(true);
    // 1.4 s into this press. A beat missed while the button was disabled is not made up for; the
    // next one falls between 1.4 s and 1.6 s.
    RunFor(0.1f);
    EXPECT_EQ(clicks, 1) << "the repeats kept their beat while it was disabled";
    RunFor(0.2f);
    EXPECT_EQ(clicks, 2);
}

// Only the tabs under the same parent are deselected, and a deselected tab leaves the contents alone.
TEST_F(BagScreens, ATabDeselectsOnlyItsSiblingsAndLeavesTheirContents) {
    Object &row = Row().Build(Screen()), &other_row = Row().Build(Screen());
    Object &x = Screen().AddChild(), &y = Screen().AddChild();
    auto &a = row.AddChild().Add<BagTabControl>("ui_bag"), &b = row.AddChild().Add<BagTabControl>("ui_bag");
    auto& c = other_row.AddChild().Add<BagTabControl>("ui_bag");
    a._active_contents = {&x};
    a._disactive_contents = {&y};
    b._active_contents = {&y};
    b._disactive_contents = {&x};
    // The tab of the other row is selected in between, so the last click has a sibling to deselect
    // and a tab under another parent to leave alone.
    b.OnClicked();
    c.OnClicked();
    a.OnClicked();
    EXPECT_TRUE(a._select_sign->active());
    EXPECT_EQ(a._title->color(), Color(200 / 255.f, 200 / 255.f, 200 / 255.f));
    EXPECT_TRUE(x.active());
    EXPECT_FALSE(y.active());
    EXPECT_FALSE(b._select_sign->active());
    EXPECT_EQ(b._title->color(), Color(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(c._select_sign->active());

    Object &p_content = Screen().AddChild(), &q_content = Screen().AddChild();
    auto &p = row.AddChild().Add<UISimpleTab>("ui_bag"), &q = row.AddChild().Add<UISimpleTab>("ui_bag");
    p._relative_content = &p_content;
    q._relative_content = &q_content;
    // A tab without a glow must still be selectable.
    q._glow = nullptr;
    p.OnClicked();
    q.OnClicked();
    EXPECT_EQ(q._title->color(), kWhite);
    EXPECT_TRUE(q_content.active());
    EXPECT_EQ(p._title->color(), Color(0.5f, 0.5f, 0.5f));
    // Unlike a bag tab, a simple tab puts away its own content when a sibling is selected.
    EXPECT_FALSE(p_content.active());
    EXPECT_FALSE(p._glow->active());
    EXPECT_TRUE(a._select_sign->active()) << "a tab of another kind";
}

TEST_F(BagScreens, ATileShowsAStacksCountASocketsGemAndAStonesSuit) {
    const BagItemControl &none = Tile(Pile(ShouGu, 0)), &some = Tile(Pile(ShouGu, 12));
    EXPECT_EQ(none._lv->text(), "x0");
    EXPECT_EQ(none._lv->color(), Color(1, 0, 0));
    EXPECT_EQ(some._lv->text(), "x12");
    EXPECT_EQ(some._lv->color(), kWhite);

    const auto piece = Piece(Head);
    piece->_data._gem_info = 203;
    BagItemControl& tile = Tile(piece);
    EXPECT_TRUE(tile._gem_icon->object().active());
    EXPECT_EQ(tile._gem_icon->picture(),
              Picture("EquipMat/" + EquipMatItem::GetIconName(eEquipMatItemType::Gem_Green, 2)));
    piece->_data._gem_info = Gem::kEmptySocket;
    tile.RefreshItem();
    EXPECT_EQ(tile._gem_icon->picture(), GlobalThings::Instance()->_gem_empty);

    const auto stone = Pile(eEquipMatItemType::YinYangShenShi, 2);
    // For this stone _star holds a suit's number, which the label turns into the suit's name.
    stone->_star = static_cast<int>(eSuitType::ExDex);
    BagItemControl& stone_tile = Tile(stone);
    ASSERT_TRUE(stone_tile._yinyang_info);
    EXPECT_EQ(stone_tile._yinyang_info->position, Vec3(0, 75, 0));
    EXPECT_EQ(stone_tile._yinyang_info->GetBelow<Label>(true)->text(), Suit::GetName(eSuitType::ExDex, 0, true));
    // Setting the same stone up again must not add a second label, so the number of children has
    // to stay the same.
    const size_t parts = stone_tile.object().children().size();
    stone_tile.Setup(stone, Role::Sell, true);
    EXPECT_EQ(stone_tile.object().children().size(), parts);

    const auto soul_gem = Pile(eEquipMatItemType::HunZhu5, 1);
    soul_gem->_star = 2;
    BagItemControl& gem_tile = Tile(soul_gem);
    ASSERT_TRUE(gem_tile._hunzhu_ui);
    EXPECT_EQ(std::ranges::count_if(gem_tile._hunzhu_ui->_stars, [](const auto& star) { return star->active(); }), 2);
    EXPECT_FALSE(gem_tile._yinyang_info);

    BagItemControl& bare = *BagItemControl::Make(Screen(), Pile(ShouGu, 1), Role::Sell)->Get<BagItemControl>();
    // A different material, but with the keep argument the first one's picture remains.
    bare.Setup(Pile(eEquipMatItemType::ShouPi, 1), Role::Sell, true);
    EXPECT_EQ(bare.GetItemTexture(), Pile(ShouGu, 1)->GetIconTexture());
}

TEST_F(BagScreens, ANewPieceIsNewOnlyUntilTheGameStartsAgain) {
    const auto piece = Piece(Head);
    EquipmentBag::Instance()->AddItem(piece);
    EXPECT_TRUE(piece->_isnew);
    EXPECT_TRUE(Tile(piece)._new->active());
    // The mark is not read back from the save, so the loaded piece, a new object in cell 0, is
    // without it.
    Restart();
    EXPECT_FALSE(EquipmentBag::Instance()->At(0)->_isnew);
}

TEST_F(BagScreens, ASelectedTabIsLightAndTheOthersGrey) {
    Object& row = Row().Build(Screen());
    auto &a = row.AddChild().Add<BagTabControl>("ui_bag"), &b = row.AddChild().Add<BagTabControl>("ui_bag");
    // This tab is not clicked, so it shows how one looks from the start; the first is grey because
    // the second deselected it.
    auto& c = row.AddChild().Add<BagTabControl>("ui_bag");
    a.OnClicked();
    b.OnClicked();
    EXPECT_EQ(b._title->color(), Color(200 / 255.f, 200 / 255.f, 200 / 255.f));
    for (const BagTabControl* other : {&a, &c}) {
        EXPECT_EQ(other->_title->color(), Color(0.5f, 0.5f, 0.5f));
        EXPECT_FALSE(other->_select_sign->active());
    }
    EXPECT_TRUE(b._select_sign->active());
}

}  // namespace
