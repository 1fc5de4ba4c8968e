/*
 * Sells diamond packs with a limited count per day. A tap on an offer opens the confirmation,
 * whose buy button calls MistShopDlg::BuyItem; that checks, charges, hands over the goods through
 * Grant and stores the counts, and its result tells the confirmation when to close. One index
 * selects the row of kPacks, the offer cell, the confirmation's icon and the case in Grant, so all
 * of these must keep the same order. The counts live in the cells and are stored by position.
 */
#include "shop/shops/mist_shop_dlg.h"

#include <fmt/core.h>
#include <algorithm>

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/material_bag.h"
#include "platform/base/random.h"
#include "platform/scene/timing.h"
#include "platform/text/text.h"
#include "shop/reward/global_get_reward_dlg.h"
#include "shop/reward/reward_item_control.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

using enum eEquipMatItemType;

namespace {

constexpr float kPackDelay = 0.6f, kDropDelay = 1;
constexpr Color kOnSale{0.74f, 0.74f, 0.74f}, kSoldGrey{0.5f, 0.5f, 0.5f};

// `name` is a text key, and with "_desc" appended it is also the key of the description. A
// negative `max_per_day` would make a pack unlimited.
struct Pack {
    const char* name;
    const char* picture;
    int price;
    int max_per_day;
};
// In the order of their goods (see `Grant`). The gold and books are worth more than a day of fighting, and cost
// more than a new player's first diamonds.
constexpr std::array<Pack, MistShopDlg::kOffers> kPacks = {{
    {"ui_mist_pack0", "Shops/GoldAndBooks", 1000, 3},
    {"ui_mist_pack1", "Shops/Weapons", 300, 3},
    {"ui_mist_pack2", "Shops/Armour", 300, 3},
    {"ui_mist_pack3", "Shops/Offhands", 300, 3},
    {"ui_mist_pack4", "Shops/Souls", 300, 3},
    {"ui_mist_pack5", "EquipMat/MoHuaZhiHe", 300, 3},
    {"ui_mist_pack6", "EquipMat/YeShuiJing", 300, 3},
    {"ui_mist_pack7", "EquipMat/YiShiYunTie", 300, 3},
}};

std::shared_ptr<EquipMatItem> Stack(eEquipMatItemType type, int count) {
    return EquipMatItem::GenerateEquipMatByType(type, count, 0);
}

// For goods that go to the ground and not into the bag, which is why BuyItem asks for bag room
// only for the packs that use AddItem.
void Drop(std::shared_ptr<ItemBase> item) {
    MapControl::Instance()->DropItem(std::move(item), std::nullopt, kDropDelay, true);
}

void Tip(const std::string& tip) {
    Utils::ShowTip(tip);
}

}  // namespace

// An offer

void MistShopItem::OnCreate() {
    const Pack& pack = kPacks.at(_index);
    const View price =
        theme::Price(theme::DiamondIcon(), theme::Value(Verbatim(std::to_string(_price))).Bind(_lb_price));
    const View soldout = SoldOutCover(_sold_out).Name("soldout");
    const View tile = Stack(Icon(Picture(pack.picture), 150), soldout)
                          .Background(Picture("Theme/Card"))
                          .Size(228)
                          .Add(Icon(Picture("Theme/Ring"), 228).Tint(theme::kGold).Bind(_lv));
    theme::Card("mist_offer" + std::to_string(_index), [this] { OnClicked(); })
        .Add(Column(tile, theme::Body(pack.name).TextAlign(Align::Centre).Bind(_lb_name),
                    Row(price).Justify(Align::Centre),
                    theme::Caption().TextAlign(Align::Centre).OneLine().Bind(_left_buy_time))
                 .AlignItems(Align::Centre)
                 .Gap(8)
                 .Width(440))
        .BuildInto(object());
}

// With a maximum of 3, -1 gives 3, while 0 brings the veil and hides price and ring. An unlimited
// offer returns at once and keeps the negative count from its constructor. BuyItem refuses a
// limited offer at 0, so its count minus one cannot reach -1 and refill the pack.
void MistShopItem::SetLeftTime(int left_time) {
    if (_max_left_time < 0) return;
    if (left_time == -1) left_time = _max_left_time;
    _cur_left_time = left_time;
    const bool sold = left_time <= 0;
    _left_buy_time->SetText(sold ? "" : text::Format("ui_left_time", left_time));
    _sold_out->SetActive(sold);
    _lb_name->SetColor(sold ? kSoldGrey : kOnSale);
    _lb_price->object().parent()->SetActive(!sold);
    _lv->SetActive(!sold);
}

void MistShopItem::OnClicked() {
    if (_max_left_time <= 0 || _cur_left_time > 0) return MistShopSingleItemDlg::Instance()->Show(_index, _price);
    Tip(text::Get("tip_soldout"));
}

// The shop

void MistShopDlg::Build() {
    std::vector<View> offers;
    for (int i = 0; i < kOffers; ++i) {
        // Cells are bound in pack order, so `_items[i]` is pack i; BuyItem and the stored counts
        // rely on it.
        offers.push_back(View::Of<MistShopItem>(i, kPacks[i].price, kPacks[i].max_per_day).Bind(_items));
    }
    theme::Page(
        "mist_shop", "ui_mist_title", [this] { OnClickClose(); },
        Row(theme::Paragraph("ui_mist_help").Grow(),
            theme::Counter(theme::DiamondIcon(), theme::Value().Bind(_diamond_lb)).Width(360))
            .Gap(theme::kGap),
        theme::Well().Add(Grid(4, offers).Gap(theme::kGap).Justify(Align::Centre)).Grow(),
        theme::Line(Spacer(), theme::Caption("ui_mist_next_reset"),
                    theme::Value().Name("mist_countdown").Bind(_label_refresh_time))
            .AlignItems(Align::Centre))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void MistShopDlg::ShowShop() {
    if (!_dlg) Build();
    Utils::PopupDialog(*_dlg);
    _refresh_time.Start();
    const bool new_day =
        shop_day::NewDay(DataControl::GetLastRefreshMistShopTime(), &DataControl::SetLastRefreshMistShopTime);
    // This may find the reset due and clear the stored counts, so it has to run before they are
    // read below.
    RefreshRefreshTime();
    RefreshSellInfo(DataControl::GetMistShopState());
    if (new_day && !_start_refresh) {
        _start_refresh = true;
        Refresh();
    }
    _diamond_lb->SetText(std::to_string(DataControl::Instance()->GetDiamond()));
}

void MistShopDlg::OnFixedStep() {
    if (!_dlg || !_dlg->active_in_scene() || !shop_day::Trusted()) return;
    _refresh_time.Step(timing::RealDelta());
    RefreshRefreshTime();
}

void MistShopDlg::RefreshRefreshTime() {
    if (_refresh_time.Due()) Refresh();
    _label_refresh_time->SetText(_refresh_time.Text());
}

// The confirmation is closed first, as it was opened against the old counts. An empty list is
// enough to store, because RefreshSellInfo takes a missing entry as a full pack.
void MistShopDlg::Refresh() {
    MistShopSingleItemDlg::Instance()->OnClickClose();
    DataControl::SetMistShopState({});
    RefreshSellInfo({});
}

// A short list is accepted: {1, 0} leaves one purchase of pack 0, sells out pack 1 and fills the
// rest. The dialog is built if needed, because the counts live in its cells.
void MistShopDlg::RefreshSellInfo(const std::vector<int>& left_times) {
    if (!_dlg) Build();
    for (int j = 0; j < std::ssize(_items); ++j)
        _items[j]->SetLeftTime(j < std::ssize(left_times) ? left_times[j] : -1);
}

void MistShopDlg::StoreState() {
    std::vector<int> left;
    for (const Ref<MistShopItem>& offer : _items) left.push_back(offer->_cur_left_time);
    DataControl::SetMistShopState(left);
}

// The tests run before anything changes, with payment as the last of them; once AddDiamond
// succeeds, nothing below refuses.
float MistShopDlg::BuyItem(int index) {
    if (!_dlg) Build();
    if (index < 0 || index >= std::ssize(_items)) return -1;
    MistShopItem& offer = *_items[index];
    // Tested here as well as on the tap, since the confirmation stays open for a moment after some
    // packs and its button can be pressed again.
    if (offer._max_left_time >= 1 && offer._cur_left_time <= 0) return -1;
    // The books and fragments of the first four packs go into the material bag: room first, then the price.
    if (index <= 3 && MaterialBag::Instance()->IsFull()) {
        Tip(text::Get("tip_max_itembag"));
        return -1;
    }
    // The purse says why, and the shop says so again; the two show as one tip.
    if (!DataControl::Instance()->AddDiamond(-offer._price)) {
        Tip(text::Get("tip_no_diamond"));
        return -1;
    }
    Grant(index);
    // The cell's count is lowered first because StoreState reads the cells.
    offer.SetLeftTime(offer._cur_left_time - 1);
    StoreState();
    DataControl::SetLastRefreshMistShopTime(shop_day::Stamp());
    if (_diamond_lb) _diamond_lb->SetText(std::to_string(DataControl::Instance()->GetDiamond()));
    // Packs 1 to 4 open a reward dialog, and their confirmation stays for 0.6 seconds; the others
    // let it close at once.
    return index >= 1 && index <= 4 ? kPackDelay : 0;
}

// One index is drawn before the loop, and the piece there gets 5 in place of 4. The level follows
// the hero but is at least 15: with a draw of -2, hero level 40 gives 38, while hero level 10
// gives 8 and is raised to 15. An `offer` other than 1 or 2 takes the last type range.
std::vector<std::shared_ptr<Equipment>> MistShopDlg::MakeEquipmentPack(int offer) {
    Random& random = Random::Shared();
    const int lucky = random.Range(0, 3);
    std::vector<std::shared_ptr<Equipment>> pieces;
    for (int i = 0; i < 3; ++i) {
        const int level = std::max(15, DataControl::Instance()->GetHeroMaxLevel(false) + random.Range(-2, 5));
        const int type = offer == 1 ? random.Range(1, 6) : offer == 2 ? random.Range(20, 29) : random.Range(10, 13);
        pieces.push_back(EquipmentGenerator::GenerateEquipment(level, 8, 8, static_cast<eEquipmentType>(type), -1,
                                                               i == lucky ? 5 : 4, 0.25f, 0, 0));
    }
    return pieces;
}

// One draw is compared with rising limits, so each branch covers the span since the previous one:
// 0.5 is past 0.45 and under 0.60 and lands in the 300s. With an even draw the first five groups
// have 15% each, the sixth 17% and the last 8%. The numbers are cast straight to the enum, so
// changed ranges must still match its values.
eMoHunType MistShopDlg::DrawSoulType() {
    Random& random = Random::Shared();
    const float f1 = random.Value();
    int type = 0;
    if (f1 < 0.15f) {
        type = random.Range(0, 10);
    } else if (f1 < 0.30f) {
        type = random.Range(100, 110);
    } else if (f1 < 0.45f) {
        type = random.Range(200, 212);
    } else if (f1 < 0.60f) {
        type = random.Range(300, 310);
    } else if (f1 < 0.75f) {
        type = random.Range(400, 410);
    } else if (f1 < 0.92f) {
        // A second draw splits this 17%: half goes to the first line, 35% to the 516 range and 15%
        // to the 900 range. The fixed 520 there comes to 0.17 * 0.5 * 0.15, about 1.3% of all
        // draws.
        const float f2 = random.Value();
        if (f2 < 0.5f) {
            type = random.Value() < 0.85f ? random.Range(500, 513) : 520;
        } else {
            type = f2 < 0.85f ? random.Range(516, 520) : random.Range(900, 905);
        }
    } else {
        type = random.Range(5000, 5012);
    }
    return static_cast<eMoHunType>(type);
}

void MistShopDlg::Grant(int index) {
    MaterialBag& bag = *MaterialBag::Instance();
    switch (index) {
        case 0:
            DataControl::Instance()->AddGold(25000, 0);
            Tip(text::Get("tip_got_gold"));
            bag.AddItem(Stack(Other_ExpBook2, 5), true);
            break;
        case 1:
        case 2:
        case 3:
            // The three pieces match the dialog's three cards; a larger pack would lose the rest,
            // as the dialog gives no more than it shows.
            GlobalGetRewardDlg::Instance()->ShowGetEquipments(MakeEquipmentPack(index));
            bag.AddItem(Stack(YuanGuSuiPian, 5), true);
            break;
        case 4: {
            std::vector<std::shared_ptr<MoHun>> souls;
            for (int i = 0; i < 3; ++i) {
                souls.push_back(MoHun::GenerateMoHunBuType(DrawSoulType()));
                souls.back()->FillSubType();
            }
            GlobalGetMoHunDlg::Instance()->ShowGetMoHuns(souls);
            Drop(Stack(Other_MoCao, 10));
            break;
        }
        case 5:
            Drop(Stack(MoHuaZhiHe, 1));
            Tip(text::Format("tip_get_item", EquipMatItem::GetName(MoHuaZhiHe, 0)));
            break;
        case 6:
            Drop(Stack(YeShuiJing, 450));
            // The amount in the tip is plain text and has to be changed together with the stack's
            // count.
            Tip(text::Format("tip_get_item", EquipMatItem::GetName(YeShuiJing, 0) + "x450"));
            break;
        case 7:
            Drop(Stack(YiShiYunTie, 5));
            Tip(text::Format("tip_get_item", EquipMatItem::GetName(YiShiYunTie, 0)) + "x5");
            break;
    }
}

void MistShopDlg::OnClickClose() {
    MistShopSingleItemDlg::Instance()->OnClickClose();
    if (_dlg) _dlg->SetActive(false);
}

// The confirmation

void MistShopSingleItemDlg::Build() {
    std::vector<View> icons;
    for (const Pack& pack : kPacks) icons.push_back(Icon(Picture(pack.picture), 200).Hidden().Bind(_icons));
    theme::Dialog(
        "mist_confirm", "ui_mist_confirm_title", [this] { OnClickClose(); },
        Column(Stack(icons).Background(Picture("Theme/Card")).Size(260), theme::Heading().Bind(_lb_name),
               theme::Message().Bind(_lb_desc), theme::Price(theme::DiamondIcon(), theme::Value().Bind(_lb_price)))
            .AlignItems(Align::Centre)
            .Gap(theme::kGap),
        theme::Buttons(theme::QuietButton("mist_confirm_cancel", "ui_cancel", [this] { OnClickClose(); }),
                       theme::Button("mist_confirm_buy", "ui_mist_buy", [this] { OnClickBuy(); })))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

// The price is for display; BuyItem charges the offer's own. An index outside the table hides all
// icons and leaves the previous name and description in place.
void MistShopSingleItemDlg::Show(int index, int price) {
    if (!_dlg) Build();
    _cur_index = index;
    _lb_price->SetText(std::to_string(price));
    for (int i = 0; i < std::ssize(_icons); ++i) _icons[i]->SetActive(i == index);
    if (index >= 0 && index < std::ssize(kPacks)) {
        _lb_name->SetKey(kPacks[index].name);
        _lb_desc->SetKey(std::string(kPacks[index].name) + "_desc");
    }
    Utils::PopupDialog(*_dlg);
}

// A refusal returns -1 and leaves the dialog open. The exact comparison with 0 works because
// BuyItem returns that value as a constant, not as a calculated result.
void MistShopSingleItemDlg::OnClickBuy() {
    const float delay = MistShopDlg::Instance()->BuyItem(_cur_index);
    if (delay < 0) return;
    if (delay == 0) return OnClickClose();
    Utils::LaterSetObjectActive(*_dlg, false, delay);
}

void MistShopSingleItemDlg::OnClickClose() {
    if (_dlg) _dlg->SetActive(false);
}
