/*
 * Fills a tile from an item or a soul, prices it on demand and answers taps. Setup comes first: it
 * stores what the cell shows, and SetupToSell then prices that and turns the cell into an offer.
 * The `_buy` flag set there decides in later calls whether the price shows and whether detail
 * pop-ups get a buy action. SetSoldout writes the `_locked` flag of the shown object and redraws
 * from it, so the sold look follows that flag and not a copy in the cell.
 */
#include "shop/reward/reward_item_control.h"

#include <cmath>
#include <optional>

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/utils.h"
#include "items/equipment/equipment.h"
#include "items/equipment/equipment_define.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/theme/theme.h"

using Role = EquipmentItemBottomBtnType;

namespace {

constexpr float kTile = 228;
constexpr Color kSoulName{0.784f, 0.784f, 0.784f}, kSoulOutline{0.5f, 0, 0}, kSoldGrey{0.5f, 0.5f, 0.5f};
constexpr Color kGoldName{0.7f, 0.5f, 0}, kGoldBg{1, 0.5f, 0}, kGoldFrame{1, 0.7f, 0}, kDiamondLook{0.84f, 0.4f, 1};
constexpr Color kAffordable{0.8f, 0.8f, 0.8f}, kTooDear{1, 0, 0};

bool IsMoneyBag(const ItemBase& item) {
    const auto* stack = dynamic_cast<const EquipMatItem*>(&item);
    return stack &&
           (stack->_type == eEquipMatItemType::Other_MoneyBag || stack->_type == eEquipMatItemType::Other_DiamondBag);
}

// Whether the player holds the price, night crystals counting whole units; nothing for a currency not known here.
std::optional<bool> Affordable(eShopCoinType coin, double price) {
    switch (coin) {
        case eShopCoinType::Gold:
            return price <= DataControl::Instance()->GetGold();
        case eShopCoinType::Diamond:
            return price <= DataControl::Instance()->GetDiamond();
        case eShopCoinType::YeShuiJing:
            // The fraction is dropped before comparing, so a price of 12.7 can be met with 12
            // crystals.
            return MaterialBag::Instance()->GetItemCount(eEquipMatItemType::YeShuiJing) >= std::trunc(price);
    }
    return std::nullopt;
}

}  // namespace

View SoldOutCover(Ref<Object>& veil) {
    return Column(theme::WorldText("ui_soldout").FontSize(44).Tint(theme::kPaper))
        .Background(Picture::Solid(), theme::kInk.WithAlpha(0.75f))
        .Justify(Align::Centre)
        .Cover()
        .Hidden()
        .Bind(veil);
}

void RewardItemControl::OnCreate() {
    GlobalThings& things = *GlobalThings::Instance();
    const View face =
        Icon(things._general_bg_frame, kTile)
            .Bind(_icon_bg)
            .Add(Icon({}, kTile).Bind(_frame).Alpha(0), Icon({}, 168).Bind(_icon), Marks({82, 64}, 40),
                 Icon(Picture("Bags/Uncollected"), 44)
                     .Background(Picture("Theme/Disc"), theme::kInk)
                     .Offset(-80, -30)
                     .Hidden()
                     .Bind(_tulu_sign),
                 Icon(Picture("Theme/Ring"), 64).Tint(theme::kGold).Offset(80, 64).Hidden().Bind(_taigu_show),
                 theme::WorldText().FontSize(40).Anchor(kBottomRight).Offset(-12, 4).Bind(_lv_count),
                 SoldOutCover(_soldout),
                 Icon(Picture("Theme/Ring"), kTile).Tint(theme::kGold).Hidden().Bind(_sel_sign));
    const View price = theme::Price({}, theme::Value().Bind(_sell_value)).Hidden().Bind(_price_group);
    Column(face, theme::Caption().TextAlign(Align::Centre).Width(kWidth).Hidden().Bind(_name), price)
        .AlignItems(Align::Centre)
        .Gap(6)
        .Width(kWidth)
        .OnClick([this] { OnClicked(); })
        .BuildInto(object());
    // theme::Price was given an empty icon, so its sprite is looked up here for SetupToSell to
    // fill. This has to follow BuildInto, since it searches the built price group.
    _sell_icon = _price_group->GetBelow<Sprite>(true);
}

// Both Setups call this before drawing, as a cell may be filled again: ShowItemMarks does nothing
// for stacks, so a mark left by earlier equipment would stay on.
void RewardItemControl::ClearMarks() {
    for (Object* mark : {&*_yuangu_sign, &_gem_icon->object(), &*_suit_icon, &*_tulu_sign, &*_taigu_show}) {
        mark->SetActive(false);
    }
}

// The settings are stored before the purse branches, because SetupAsGold and SetupAsDiamond read
// `_show_name`. `_buy` is not touched, so a cell that was an offer remains one when it gets
// another item.
void RewardItemControl::Setup(std::shared_ptr<ItemBase> item, bool show_name, bool show_or_sel) {
    _item = std::move(item);
    _mohun = nullptr;
    _show_name = show_name;
    _show_or_sel = show_or_sel;
    ClearMarks();
    const GlobalThings& things = *GlobalThings::Instance();
    if (const auto* stack = dynamic_cast<const EquipMatItem*>(_item.get())) {
        if (stack->_type == eEquipMatItemType::Other_DiamondBag) return SetupAsDiamond(stack->_count);
        if (stack->_type == eEquipMatItemType::Other_MoneyBag) return SetupAsGold(stack->_count);
        const bool gem = IsGem(stack->_type);
        // Gems lie at half size on a background without a frame. The other values are set
        // explicitly too, to undo a gem shown earlier in the same cell.
        _icon_bg->SetPicture(gem ? things._general_bg_no_frame : things._general_bg_frame);
        _icon->object().scale = gem ? Vec3(0.5f, 0.5f, 1) : Vec3(1);
        _icon_bg->object().scale = Vec3(1);
    }
    _icon->SetPicture(_item->GetIconTexture());
    _icon->SetColor(kWhite);
    _name->SetText(_item->_descname);
    _name->SetColor(_item->GetNameColor());
    _name->SetOutline(kBlack);
    _name->object().SetActive(show_name);
    _icon_bg->SetColor(_item->GetIconBGColor());
    _frame->SetColor(_item->GetFrameColor());
    _lv_count->SetText(_item->GetLvCountInfo());
    _lv_count->object().SetActive(true);
    ShowItemMarks();
    _soldout->SetActive(false);
    _price_group->SetActive(_buy);
}

void RewardItemControl::ShowItemMarks() {
    const auto* equip = dynamic_cast<const Equipment*>(_item.get());
    if (!equip) return;
    const EquipmentData& data = equip->_data;
    ShowMarks(data);
    _taigu_show->SetActive(data._yuangu == EquipmentData::kPrimordial);
    _tulu_sign->SetActive(data._quality >= EquipmentData::kLegendary &&
                          EquipmentDefineAll::Instance()->IsUncollected(data._type, data._unique_id));
}

// A soul gets its colours from RefreshSoldOut at the end, which picks them by the sold state. That
// call must follow the veil and price lines, whose values it replaces when the soul is sold.
void RewardItemControl::Setup(std::shared_ptr<MoHun> mohun, bool show_name, bool show_or_sel) {
    _item = nullptr;
    _mohun = std::move(mohun);
    _show_name = show_name;
    _show_or_sel = show_or_sel;
    ClearMarks();
    _icon->SetPicture(MoHun::GetIcon(_mohun->_type));
    _icon->object().scale = Vec3(1);
    _icon_bg->SetPicture(GlobalThings::Instance()->_general_bg_frame);
    _name->SetText(MoHun::GetName(_mohun->_type, true));
    _name->object().SetActive(show_name);
    _lv_count->object().SetActive(false);
    _soldout->SetActive(false);
    _price_group->SetActive(_buy);
    RefreshSoldOut();
}

// Works from the count alone and leaves `_item` as it is. For a purse that came through Setup,
// RefreshSoldOut returns before its colour lines, so the gold look survives a redraw.
void RewardItemControl::SetupAsGold(int gold_count) {
    _icon->SetPicture(_gold_tex);
    _icon->SetColor(kWhite);
    _icon->object().scale = Vec3(1);
    _name->SetKey("ui_gold");
    _name->SetColor(kGoldName);
    _name->object().SetActive(_show_name);
    _lv_count->SetText(Utils::GetNumberStr(gold_count));
    _lv_count->object().SetActive(true);
    _icon_bg->SetColor(kGoldBg);
    _frame->SetColor(kGoldFrame);
}

void RewardItemControl::SetupAsDiamond(int diamond_count) {
    _icon->SetPicture(_diamond_tex);
    _icon->SetColor(kWhite);
    _icon->object().scale = Vec3(1);
    _name->SetKey("ui_diamond");
    _name->object().SetActive(_show_name);
    _lv_count->SetText(Utils::GetNumberStr(diamond_count));
    _lv_count->object().SetActive(true);
    for (Sprite* look : {&*_icon_bg, &*_frame}) look->SetColor(kDiamondLook);
    _name->SetColor(kDiamondLook);
}

// Reads `_coin_type`, so the currency has to be stored before the call. A cell holding neither
// item nor soul reports 99999 instead of looking free.
double RewardItemControl::Price() const {
    if (_item) return ItemBase::GetSellValue(_item.get(), _coin_type);
    if (_mohun) return MoHun::GetYeShuiJingPrice(_mohun->_type);
    return 99999;
}

// May be run again on the same cell, to recolour the price after the balance changed: with 500
// gold, a price of 500 is drawn as affordable and 501 as too dear. RefreshSoldOut comes last so
// that a sold offer ends with its price hidden.
void RewardItemControl::SetupToSell(eShopCoinType coin_type) {
    _coin_type = coin_type;
    _buy = true;
    const double price = Price();
    _sell_value->SetText(Utils::GetNumberStr(price, 2));
    const GlobalThings& things = *GlobalThings::Instance();
    switch (coin_type) {
        case eShopCoinType::Gold:
            _sell_icon->SetPicture(things._icon_gold);
            break;
        case eShopCoinType::Diamond:
            _sell_icon->SetPicture(things._icon_diamond);
            break;
        case eShopCoinType::YeShuiJing:
            _sell_icon->SetPicture(things._icon_yeshuijing);
            break;
    }
    // A currency the cell does not know leaves the icon and the colour as they were.
    if (const std::optional<bool> affordable = Affordable(coin_type, price))
        _sell_value->SetColor(*affordable ? kAffordable : kTooDear);
    RefreshSoldOut();
}

bool RewardItemControl::IsSoldout() const {
    if (_item) return _item->_locked;
    return _mohun && _mohun->_locked;
}

// Works in both directions, so an object whose flag is cleared gets its normal colours back.
void RewardItemControl::RefreshSoldOut() {
    const bool sold = IsSoldout();
    _soldout->SetActive(sold);
    _price_group->SetActive(_buy && !sold);
    if (_item) {
        // A purse gets the veil and loses its price, but keeps its own colours and count.
        if (IsMoneyBag(*_item)) return;
        _lv_count->object().SetActive(!sold);
        _icon_bg->SetColor(sold ? kSoldGrey : _item->GetIconBGColor());
        _frame->SetColor(sold ? kSoldGrey : _item->GetFrameColor());
        _name->SetColor(sold ? kSoldGrey : _item->GetNameColor());
        _name->SetOutline(kBlack);
        // Only switched off here; ShowItemMarks turns it on, as that needs the equipment's data.
        if (sold) _tulu_sign->SetActive(false);
    } else if (_mohun) {
        _icon->SetColor(sold ? Color{0.25f, 0.25f, 0.25f} : kWhite);
        _icon_bg->SetColor(kBlack);
        _frame->SetColor(sold ? kSoldGrey : Color{1, 0, 0});
        _name->SetColor(sold ? kSoldGrey : kSoulName);
        _name->SetOutline(sold ? kBlack : kSoulOutline);
    }
}

// The flag is written first because RefreshSoldOut reads it, and `_on_sold` runs last so that a
// shop storing its stock there finds the object already locked.
void RewardItemControl::SetSoldout(bool soldout) {
    if (_item) _item->_locked = soldout;
    if (_mohun) _mohun->_locked = soldout;
    RefreshSoldOut();
    if (_on_sold) _on_sold();
}

void RewardItemControl::OnClicked() {
    if (_buy && IsSoldout() && (_item || _mohun)) return Utils::ShowTip(text::Get("tip_soldout"));
    if (const auto equip = std::dynamic_pointer_cast<Equipment>(_item)) {
        SingleItemShowControl& popup = *SingleItemShowControl::Instance();
        popup.Show(equip, Role::None, EquipmentItemType::Bag, -1, -1, false);
        if (_buy) {
            // The purchase comes later, when the cell may be gone, so the callback holds a Ref and
            // tests it before marking the sale.
            popup.ShowAsShopItem(_coin_type, [cell = Ref<RewardItemControl>(this)] {
                if (cell) cell->SetSoldout(true);
            });
        }
    } else if (const auto stack = std::dynamic_pointer_cast<EquipMatItem>(_item)) {
        if (IsMoneyBag(*stack)) return;
        // Stacks are the one kind that consults `_show_or_sel`; equipment and souls open their
        // details under either setting.
        if (!_show_or_sel) return SetSelected(true);
        // The hook is tested before the call because calling an empty std::function throws. When
        // it agrees, the purchase is made for this cell and no pop-up opens.
        if (_buy && quick_buy && quick_buy()) return SingleMatShow::BuyItem(*stack, _coin_type, this);
        SingleMatShow& popup = *SingleMatShow::Instance();
        popup.Show(stack, Role::None);
        if (_buy) popup.ShowAsShopItem(_coin_type, this);
    } else if (_mohun) {
        SingleMoHunShow& popup = *SingleMoHunShow::Instance();
        popup.Show(_mohun, eMoHunDetailShowType::OnlyShow, false, false);
        if (_buy) popup.ShowAsShopItem(_coin_type, this);
    }
}

bool RewardItemControl::selected() const {
    return _sel_sign->active();
}

// Unmarking the siblings calls this method again with false, which returns before the loop and the
// callback. The recursion is therefore one level deep, and `_on_selected` hears of the chosen cell
// but not of those that lost the mark.
void RewardItemControl::SetSelected(bool is_sel) {
    _sel_sign->SetActive(is_sel);
    if (!is_sel) return;
    if (Object* parent = object().parent()) {
        for (RewardItemControl* other : parent->GetAllBelow<RewardItemControl>(true)) {
            if (other != this) other->SetSelected(false);
        }
    }
    if (_on_selected) _on_selected(*this);
}
