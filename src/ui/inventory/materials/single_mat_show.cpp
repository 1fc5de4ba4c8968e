/*
 * Shows one material stack in a pop-up and carries out what can be done with it there. Show stores
 * the stack and switches on the parts that fit the role; ShowAsShopItem then turns the same pop-up
 * into an offer, so it has to come after Show. The button handlers all work on the stored _item
 * and mostly end in OnClickClose. Selling goes through a second dialog, whose number is kept in
 * _sell_count. Other screens learn of purchases and choices through the signals.
 */
#include "ui/inventory/materials/single_mat_show.h"

#include <algorithm>
#include <cmath>

#include "core/data_control.h"
#include "core/dlg_all.h"
#include "core/global_things.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/equipment/suit.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "ui/inventory/materials/item_manager.h"
#include "ui/inventory/repeat_buttons.h"
#include "ui/inventory/shine.h"
#include "ui/inventory/shop_purse.h"
#include "ui/inventory/tiles/tile_marks.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

namespace {

using enum eEquipMatItemType;
using Role = EquipmentItemBottomBtnType;

constexpr float kButtonWidth = 300;
// Stones with a star above this get an extra line with a name from Suit: 100 does not, 101 does.
constexpr int kLastCommonSuit = 100;

// The merchant pays a quarter.
double MerchantGold(const EquipMatItem& stack, int count) {
    // The result may have a fraction: a value of 10 gives 2.5. The payout is cut to whole gold in
    // OnClickConfirmSell.
    return ItemBase::GetSellValue(&stack, count, eShopCoinType::Gold) * 0.25;
}

}  // namespace

void SingleMatShow::OnCreate() {
    const View tile = Icon(GlobalThings::Instance()->_general_bg_frame, kBagTileSize)
                          .Bind(_icon_frame)
                          .Add(Icon({}, 168).Bind(_icon), View::Of<HunZhuUI>().Offset(0, 86).Bind(_hunzhu_ui));
    const View heading =
        theme::Lines(theme::Heading().Bind(_name), theme::Body().Bind(_suit_zhuanshu), theme::Body().Bind(_count));
    theme::Dialog(
        "material_popup", "ui_material_title", [this] { OnClickClose(); },
        theme::Lines(Row(tile, heading.Grow()).Gap(2 * theme::kGap),
                     theme::Well().MinSize(0, 200).Add(theme::Paragraph().Bind(_desc)), Actions())
            .Width(960))
        .Add(Icon(Picture("Theme/Glow"), 1800).Tint(theme::kPaper).Hidden().Bind(_shine))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
    BuildSellCountDialog();
}

// All parts are built once, side by side; Show and ShowAsShopItem decide which of them are
// visible.
View SingleMatShow::Actions() {
    const View sell = theme::Line(theme::Price(theme::GoldIcon(), theme::Value().Bind(_sellto_value)),
                                  theme::QuietButton("material_sell", "ui_material_sell", [this] { OnClickSell(); })
                                      .Width(kButtonWidth)
                                      .Bind(_sellto_btn));
    const View use =
        Row(theme::Button("material_use", "ui_material_use", [this] { OnClickUse(); })
                .Width(kButtonWidth)
                .Bind(_use_btn_use_part),
            theme::Toggle("material_auto_use", "ui_material_auto_use", true, [this](bool) { OnClickSwitchAutoUse(); })
                .Bind(_use_btn_autouse_part)
                .Configure<theme::Selectable>([this](theme::Selectable& box) {
                    // The check mark is reached as the first child of the toggle's first child, so
                    // this line depends on how theme::Toggle nests its parts.
                    _auto_use_check = box.object().children().front()->children().front();
                }));
    const View offer = theme::Line(
        Row(Icon({}, 52).Bind(_sell_icon), theme::Value().Bind(_sell_value)).Gap(theme::kSmallGap),
        theme::Button("material_buy", "ui_material_buy", [this] { OnClickBuy(); }).With<ButtonState>().Bind(_buy_btn));
    const View choose = theme::Button("material_choose", "ui_material_choose", [this] { OnClickChooseUpHunZhu(); });
    return theme::Buttons(sell.Bind(_sellto_part), Row(use.Bind(_use_btn)).Bind(_use_part), offer.Bind(_sell_part),
                          choose.Bind(_choose_up_hunzhu_part));
}

// The buttons need no limits of their own, even when a held one repeats, as SetSellCount clamps
// every request.
void SingleMatShow::BuildSellCountDialog() {
    const View count = theme::Line(
        theme::QuietButton("sell_min", "ui_material_min", [this] { OnClickMinCount(); }),
        theme::IconButton("sell_fewer", Picture("Theme/Minus"), [this] { OnClickSubCount(); }).With<RepeatButtons>(),
        theme::Value().TextAlign(Align::Centre).Width(320).Bind(_lb_sell_count),
        theme::IconButton("sell_more", Picture("Theme/Plus"), [this] { OnClickAddCount(); }).With<RepeatButtons>(),
        theme::QuietButton("sell_max", "ui_material_max", [this] { OnClickMaxCount(); }));
    theme::Dialog(
        "material_sell_count", "ui_material_sell_count", [this] { OnClickCancelSell(); }, count,
        theme::Buttons(theme::Price(theme::GoldIcon(), theme::Value().Bind(_lb_sell_gold)),
                       theme::Button("sell_confirm", "ui_material_sell", [this] { OnClickConfirmSell(); })))
        .Bind(_sell_count_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
}

void SingleMatShow::Show(std::shared_ptr<EquipMatItem> item, Role show_type) {
    // A null stack leaves the pop-up as it was, with the former item.
    if (!item) return;
    _item = std::move(item);
    ShowDetails();

    // A count dialog still open belongs to the former stack.
    OnClickCancelSell();
    // The offer is hidden by default, so a pop-up last used by a shop does not keep its buy
    // button.
    _sell_part->SetActive(false);
    _sellto_part->SetActive(show_type == Role::Sell);
    _sellto_value->SetText(Utils::GetNumberStr(MerchantGold(*_item, _item->_count)));
    _choose_up_hunzhu_part->SetActive(show_type == Role::ChooseHunZhu);
    _use_part->SetActive((show_type == Role::Sell || show_type == Role::Select) && _item->CanUse());

    // Thorns get the switch for automatic use in place of the use button.
    const bool thorn = IsThorn(_item->_type);
    _use_btn_use_part->SetActive(!thorn);
    _use_btn_autouse_part->SetActive(thorn);
    if (thorn) {
        // The saved flag forbids automatic use, so it is negated here and again when
        // OnClickSwitchAutoUse saves it.
        _is_auto_use = !DataControl::GetForbidAutoUse(static_cast<int>(_item->_type));
        RefreshAutoUseCheck();
    }

    Utils::PopupDialog(*_dlg, show_type == Role::ShowShine);
    if (show_type == Role::ShowShine) ShowShine();
}

void SingleMatShow::ShowDetails() {
    const GlobalThings& things = *GlobalThings::Instance();
    const bool gem = IsGem(_item->_type);
    // Gem pictures are drawn at half size, on the background without a frame.
    const float scale = gem ? 0.5f : 1;
    _icon->SetPicture(_item->GetIconTexture());
    _icon->object().scale = {scale, scale, 1};
    _icon_frame->SetPicture(gem ? things._general_bg_no_frame : things._general_bg_frame);
    _icon_frame->SetColor(_item->GetFrameColor());
    _name->SetText(_item->_descname);
    _name->SetColor(_item->GetNameColor());
    _count->SetText(text::Get("ui_count") + ": " + std::to_string(_item->_count));
    _desc->SetText(_item->_desc);

    const bool hero_suit = _item->_type == YinYangShenShi && _item->_star > kLastCommonSuit;
    // The labels are reused for every stack, so optional ones are switched both on and off here.
    _suit_zhuanshu->object().SetActive(hero_suit);
    if (hero_suit) _suit_zhuanshu->SetText(Suit::GetZName(static_cast<eSuitType>(_item->_star)));
    _hunzhu_ui->object().SetActive(IsHunZhu(_item->_type));
    if (IsHunZhu(_item->_type)) _hunzhu_ui->SetStar(_item->_star);
}

void SingleMatShow::ShowShine() {
    Start(ShowShineAsyc(_shine));
}

void SingleMatShow::OnClickClose() {
    OnClickCancelSell();
    _dlg->SetActive(false);
}

// The coin and the cell are kept for OnClickBuy. The use part that Show may have switched on is
// hidden, since the stack is not owned yet.
void SingleMatShow::ShowAsShopItem(eShopCoinType coin_type, Component* item_source) {
    if (!_item) return;
    _coin_type = coin_type;
    _item_source = item_source;
    _sell_part->SetActive(true);
    _use_part->SetActive(false);
    // The price is worked out by the same call that BuyItem charges by.
    shop_purse::ShowPrice(coin_type, ItemBase::GetSellValue(_item.get(), coin_type), *_sell_icon, *_sell_value,
                          *_buy_btn);
}

// It works on its arguments and not on the stored stack, so a shop can buy without showing the
// pop-up. All refusals come before the payment and cost nothing.
void SingleMatShow::BuyItem(const EquipMatItem& item, eShopCoinType coin_type, Component* item_source) {
    const MaterialBag& bag = *MaterialBag::Instance();
    if (bag.IsFull()) return Utils::ShowTip(text::Get("tip_max_itembag"));
    // The whole offer must fit under the limit: with a limit of 20 and 18 in the bag, an offer of
    // 2 passes and one of 3 is refused.
    if (item._type == XianRenZhangDeCi &&
        bag.GetItemCount(item._type) + item._count > DataControl::Instance()->_maxXianRenZhangCiCount) {
        return Utils::ShowTip(text::Get("tip_item_max"));
    }
    if (!shop_purse::Pay(coin_type, ItemBase::GetSellValue(&item, coin_type))) return;
    // The shop keeps its own stack, and locks it as sold out.
    const auto bought = item.Clone();
    bought->_locked = false;
    MapControl::Instance()->DropItem(bought, std::nullopt, 0, true);
    // The signal is sent after payment and delivery, so a listener can take the purchase as done.
    Instance()->_offer_bought.Emit(item_source, coin_type);
}

void SingleMatShow::OnClickBuy() {
    // The pop-up closes afterwards even when the purchase was refused.
    BuyItem(*_item, _coin_type, _item_source ? &*_item_source : nullptr);
    OnClickClose();
}

void SingleMatShow::OnClickUse() {
    const eEquipMatItemType type = _item->_type;
    // The scroll is not spent here and the pop-up stays open until the listener acts.
    if (type == Other_ChongXiuJuanZhou) return _skill_reset_asked.Emit();
    if (type == Other_HuiChengJuanZhou) {
        // The scroll is taken before the journey starts; if that fails, the hero stays where he
        // is.
        if (!MaterialBag::Instance()->RemoveItem(type, 1)) return;
        MapControl::Instance()->GoToMap(MapIndex::kHome, true, nullptr, true, 0, false);
        OnClickClose();
        return DlgAll::Instance()->OnClickCloseDlg();
    }
    // Other kinds are left to ItemManager, and a refusal keeps the pop-up open.
    if (!ItemManager::Instance()->UseItem(type)) return;
    Utils::ShowTip(text::Get(type == Other_NuQiYaoShui   ? "tip_anger_getfull"
                             : type == Other_FaLiYaoShui ? "tip_mp_getfull"
                                                         : "tip_hp_getfull"));
    OnClickClose();
}

void SingleMatShow::OnClickSwitchAutoUse() {
    if (!IsThorn(_item->_type)) return;
    // The toggle's own value is ignored by its callback; this field is the state that counts, and
    // the check mark is redrawn from it.
    _is_auto_use = !_is_auto_use;
    DataControl::SetForbidAutoUse(static_cast<int>(_item->_type), !_is_auto_use);
    RefreshAutoUseCheck();
    _auto_use_changed.Emit();
}

void SingleMatShow::RefreshAutoUseCheck() {
    _auto_use_check->SetActive(_is_auto_use);
}

void SingleMatShow::OnClickChooseUpHunZhu() {
    // Listeners get the shared stack itself, not a copy.
    _hunzhu_chosen.Emit(_item);
    OnClickClose();
}

void SingleMatShow::OnClickSell() {
    if (!_item) return;
    Utils::PopupDialog(*_sell_count_dlg);
    // Half the stack is proposed: 7 gives 3, while a single piece gives 0, which is raised to 1.
    SetSellCount(_item->_count / 2);
}

void SingleMatShow::SetSellCount(int count) {
    // The lower bound is applied last, so the number is at least 1 even for an empty stack; the
    // check against the bag on confirming then stops the sale.
    _sell_count = std::max(1, std::min(count, _item->_count));
    RefreshSellInfo();
}

void SingleMatShow::RefreshSellInfo() {
    _lb_sell_count->SetText(std::to_string(_sell_count) + "/" + std::to_string(_item->_count));
    _lb_sell_gold->SetText(Utils::GetNumberStr(MerchantGold(*_item, _sell_count)));
}

void SingleMatShow::OnClickConfirmSell() {
    MaterialBag& bag = *MaterialBag::Instance();
    // The total is truncated once, not piece by piece: 2.5 pays 2.
    const double gold = std::trunc(MerchantGold(*_item, _sell_count));
    // The bag is asked again because its count may differ from the one shown, and gold is added
    // only after the removal succeeded.
    if (bag.GetItemCount(_item->_type, _item->_star) >= _sell_count && bag.RemoveItem(*_item, _sell_count)) {
        DataControl::Instance()->AddGold(gold);
        // A sold potion must also leave the potion bar, which keeps its own count.
        ItemManager::Instance()->RefreshUIItemCount(_item->_type, bag.GetItemCount(_item->_type));
    }
    OnClickClose();
}

void SingleMatShow::OnClickCancelSell() {
    // Hiding the dialog is all that cancelling takes, because the next sale sets a new number.
    _sell_count_dlg->SetActive(false);
}
