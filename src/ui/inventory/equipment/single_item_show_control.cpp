/*
 * Runs the pop-up around one equipment card, together with its strengthening menu, gem panel and
 * questions. The dialogs are built once in OnCreate; Show then hands a piece to the card, resets
 * the optional parts and lets RefreshShow choose the buttons. The role kept by Show decides
 * whether the piece counts as worn. Socket changes are written straight into the card's piece and
 * then stored through the card. `piece()` dereferences the card's current piece, so the actions
 * that use it need an earlier Show.
 */
#include "ui/inventory/equipment/single_item_show_control.h"

#include "ui/inventory/chooser/choose_equipment_tilian_dlg.h"

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/equipment/equipment_define.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/inventory/docks/equip_dock_dlg.h"
#include "ui/inventory/equipment/equipment_rows.h"
#include "ui/inventory/equipment/suit_dlg.h"
#include "ui/inventory/shine.h"
#include "ui/inventory/shop_purse.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

namespace {

using Role = EquipmentItemBottomBtnType;

void Tip(const char* key) {
    Utils::ShowTip(text::Get(key));
}

int Cutters() {
    return MaterialBag::Instance()->GetItemCount(eEquipMatItemType::DaKongQi);
}

// Makes a new stack of one gem from the socket's number, which holds both type and level. Callers
// check first that the socket is filled.
std::shared_ptr<EquipMatItem> GemOf(int gem_info) {
    return EquipMatItem::GenerateEquipMatByType(Gem::GetGemMatType(gem_info), 1, Gem::GetGemLv(gem_info));
}

// Builds a dialog into `dlg` that its close button hides.
template <class... Rows>
void BuildPopup(Ref<Object>& dlg, std::string name, Words title, const Rows&... rows) {
    // The close handler keeps a reference to `dlg`, not a copy, so `dlg` must outlive the dialog.
    // The callers pass members for this reason.
    dlg = &theme::Dialog(
               std::move(name), std::move(title), [&dlg] { dlg->SetActive(false); }, rows...)
               .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

// A button that hides its dialog, and then acts.
View Answer(std::string name, Words words, Ref<Object>& dlg, Action act) {
    // Hiding comes before `act`, so whatever `act` opens does not share the screen with the
    // question. `dlg` is held by reference here too.
    return theme::Button(std::move(name), std::move(words), [&dlg, act] {
        dlg->SetActive(false);
        act();
    });
}

}  // namespace

void SingleItemShowControl::OnCreate() {
    const View card = Stack(View::Of<EquipmentItemControl>().Bind(_equip_control),
                            Icon(Picture("Theme/Glow")).Cover().Hidden().Bind(_shine));
    const View gems = theme::Lines(theme::Heading("ui_gem_title"), Column().Bind(_plug_cur_gem),
                                   theme::List(Column().Gap(theme::kSmallGap).Bind(_choose_gem_p), "ui_gem_none"));
    const View price = Row(Icon({}, 56).Bind(_sell_icon), theme::Value().Bind(_sell_value),
                           theme::Button("equipment_buy", "ui_equipment_buy", [this] { OnClickBuy(); })
                               .With<ButtonState>()
                               .Bind(_buy_btn));
    _single_item_show_dlg =
        &theme::Dialog(
             "equipment_popup", "ui_equipment_title", [this] { OnClickClose(); },
             theme::Line(card, gems.Size(720, 940).Name("gem_panel").Hidden().Bind(_plug_gem_panel))
                 .Justify(Align::Centre),
             theme::Buttons(
                 theme::QuietButton("uncollected", "ui_equipment_uncollected", [] { Tip("tip_not_in_tulu"); })
                     .Bind(_tulu_tip),
                 theme::Button("change", "ui_equipment_change", [this] { _equip_control->OnClickChange(); })
                     .Bind(_xilian_sel_btn),
                 theme::Button("strengthen", "ui_equipment_strengthen", [this] { OnClickQiangHua(); })
                     .Bind(_xilian_part),
                 price.Gap(theme::kGap).Bind(_sell_part)))
             .Build(Canvas::Layer(CanvasLayer::Dialogs));
    // The card cannot hide the dialog around it, so it asks through this signal.
    _equip_control->_host_closing.Connect(*this, [this] { OnClickClose(); });
    BuildQuestions();

    // The signal carries only a piece and a role, so the place is derived: GetFromDock means the
    // dock, any other role the bag. Hero and slot keep their default of -1.
    TileActions::Instance()->show_equipment.Connect(*this, [this](Piece equip, Role role) {
        Show(equip, role, role == Role::GetFromDock ? EquipmentItemType::Dock : EquipmentItemType::Bag);
    });
    EquipDockDlg::Instance()->_equipment_moved.Connect(*this, [this] { OnClickClose(); });
}

void SingleItemShowControl::BuildQuestions() {
    // The socket button is no Answer: ShowOpenSlot hides the menu itself, and only once its checks
    // pass, so a refusal leaves the menu open.
    BuildPopup(_qianghua_btns, "strengthen_menu", "ui_equipment_strengthen",
               theme::Button("cut_socket", {}, [this] { ShowOpenSlot(); })
                   .With<ButtonState>()
                   .Bind(_dakong_btn)
                   .Bind(_dakong_label),
               Answer("advance", "ui_equip_jinjie", _qianghua_btns, [this] { _advancing.Emit(*_equip_control); }),
               Answer("reroll", "ui_equip_xilian", _qianghua_btns,
                      [this] { _rerolling.Emit(worn(), _equip_control->GetCurEquipment()); }),
               Answer("get_suit", "ui_equip_suit", _qianghua_btns,
                      [this] { SuitDlg::Instance()->ShowGetSuit(worn(), *_equip_control); }));
    BuildPopup(_open_slot_confirm_dlg, "socket_question", "ui_open_slot", theme::Message("ui_equip_dakong_ask"),
               theme::Buttons(Answer("socket_confirm", "ui_equipment_go_ahead", _open_slot_confirm_dlg,
                                     [this] { _equip_control->OpenSlot(); })));
    BuildPopup(_confirm_sell_taigu, "primordial_question", "ui_equipment_dismantle",
               theme::Message("ui_equip_taigu_ask"),
               theme::Buttons(Answer("primordial_confirm", "ui_equipment_dismantle", _confirm_sell_taigu,
                                     [this] { _equip_control->ConfirmSell(); })));

    const auto cost = [](Ref<Label>& label) {
        return theme::Buttons(theme::Price(theme::GoldIcon(), theme::Value().Bind(label)));
    };
    // If BuyGemBack refuses, the question stays open. After a success the socket is already empty,
    // and SetCurrentGem also closes the panel and the question.
    const auto take_out = [this] {
        if (!BuyGemBack()) return;
        SetCurrentGem(Gem::kEmptySocket);
        SoundManager::Instance()->PlaySound("EquipFenJie");
    };
    // The new gem goes in only after the old one has been paid for and moved out; otherwise
    // DoPlugGem would overwrite the old one.
    const auto keep = [this] {
        if (BuyGemBack()) DoPlugGem();
    };
    BuildPopup(_confirm_drop_dlg, "gem_drop_question", "ui_gem_title", theme::Message("ui_gem_drop_ask"),
               cost(_lb_drop_cost),
               theme::Buttons(theme::Button("gem_drop_confirm", "ui_equipment_go_ahead", take_out)));
    // Crushing skips BuyGemBack: it costs no gold, and the old gem is lost when the new number
    // overwrites it. Keeping charges the shown cost.
    BuildPopup(_confirm_replace_dlg, "gem_replace_question", "ui_gem_title", theme::Message("ui_gem_replace_ask"),
               cost(_lb_drop_replace_cost),
               theme::Buttons(theme::QuietButton("gem_crush", "ui_gem_crush", [this] { DoPlugGem(); }),
                              theme::Button("gem_keep", "ui_gem_keep", keep)));
}

// `equip` must not be null. `_showtype` is set before RefreshShow, which reads it through
// `worn()`.
void SingleItemShowControl::Show(std::shared_ptr<Equipment> equip, Role showtype, EquipmentItemType type,
                                 int hero_index, int slot_index, bool no_alpha) {
    _showtype = showtype;
    Utils::PopupDialog(*_single_item_show_dlg, no_alpha);
    const EquipmentData& data = equip->_data;
    _equip_control->Setup(equip, data._type, showtype, type, hero_index, slot_index);
    // Clears the price left by an earlier shop view; this is why ShowAsShopItem has to come after
    // Show.
    _sell_part->SetActive(false);
    _tulu_tip->SetActive(data._quality == data.kLegendary &&
                         EquipmentDefineAll::Instance()->IsUncollected(data._type, data._unique_id));
    // Closes the gem panel and gem questions that may still be open for the previous piece, so an
    // answer cannot land on the new one.
    HidePlugGem();
    RefreshShow();
}

void SingleItemShowControl::RefreshShow() {
    if (!_equip_control->GetCurEquipment()) return;
    _equip_control->Refresh();
    // Quality 4 at level 30 qualifies, level 29 does not. The piece must also be worn or shown in
    // the role Sell.
    _xilian_part->SetActive(piece()._data._quality >= 4 && piece()._data._level >= 30 &&
                            (worn() || _showtype == Role::Sell));
    // A worn piece that can be strengthened gets its change button in this row, and the card's own
    // is hidden so that there are not two. In the role Sell only the strengthen button shows.
    _xilian_sel_btn->SetActive(_xilian_part->active() && worn());
    if (_xilian_sel_btn->active()) _equip_control->HideChangeBtn();
}

void SingleItemShowControl::OnClickClose() {
    _single_item_show_dlg->SetActive(false);
}

void SingleItemShowControl::ShowShine() {
    Start(ShowShineAsyc(_shine));
}

// Does nothing before a piece has been shown. The coin type and `sold` are kept for OnClickBuy,
// which works out the price again from the same piece and coin.
void SingleItemShowControl::ShowAsShopItem(eShopCoinType coin_type, std::function<void()> sold) {
    if (!_equip_control->GetCurEquipment()) return;
    _coin_type = coin_type;
    _sold = std::move(sold);
    _sell_part->SetActive(true);
    shop_purse::ShowPrice(coin_type, ItemBase::GetSellValue(&piece(), coin_type), *_sell_icon, *_sell_value, *_buy_btn);
    _tulu_tip->SetActive(false);
}

// Room in the bag is checked before paying, so a full bag costs nothing. The buyer receives a
// clone, which leaves the offered piece a separate object. `_sold` may be empty and runs last,
// after the pop-up has closed.
void SingleItemShowControl::OnClickBuy() {
    if (EquipmentBag::Instance()->IsFull()) return Tip("tip_max_bag");
    if (!shop_purse::Pay(_coin_type, ItemBase::GetSellValue(&piece(), _coin_type))) return;
    MapControl::Instance()->DropItem(piece().Clone(), std::nullopt, 0, true);
    OnClickClose();
    if (_sold) _sold();
}

void SingleItemShowControl::OnClickQiangHua() {
    Utils::PopupDialog(*_qianghua_btns);
    // Counted anew at each opening: with 3 cutters the label ends in a green "(3)", with none the
    // button is made unavailable.
    _dakong_label->SetText(fmt::format("{}[00ff00]({})", text::Get("ui_equip_dakong"), Cutters()));
    _dakong_btn->SetAvailable(Cutters() > 0);
}

// Reached both from the menu and from a tap on the socket row, so the conditions are checked here
// for both. An existing socket is reported before a lack of cutters.
void SingleItemShowControl::ShowOpenSlot() {
    if (piece()._data._gem_info > Gem::kNoSocket) return Tip("tip_already_haveslot");
    if (Cutters() == 0) return Tip("tip_no_dakongqi");
    _qianghua_btns->SetActive(false);
    Utils::PopupDialog(*_open_slot_confirm_dlg);
}

void SingleItemShowControl::ShowPlugGem() {
    // The card may have no socket row, and then there is nothing to edit.
    if (!_equip_control->_gem_attr) return;
    _plug_gem_panel->SetActive(true);
    _equip_control->_gem_attr->SetShowingPlugGem(true);
    const EquipmentData& data = piece()._data;
    // The children are removed and built again at each opening; without this, old entries would
    // pile up beside the new ones.
    Utils::ClearChildrenImmediate(*_plug_cur_gem);
    const bool socketed = Gem::IsSocketed(data._gem_info);
    // The first entry stands for the socket itself: its gem as a stack of one, or null when it is
    // empty. The third argument tells it from the bag's stacks below.
    _plug_cur_gem->AddChild(socketed ? "socketed_gem" : "empty_socket")
        .Add<ChooseGemControl>()
        .Setup(socketed ? GemOf(data._gem_info) : nullptr, 1, true, data._type);

    auto stacks = MaterialBag::Instance()->GetAllGem();
    // Most valuable first, and equal values keep the bag's order: 10, 30, 30 becomes 30, 30, 10
    // with the two 30s unswapped. The sort works on a local list, not on the bag's own.
    std::ranges::stable_sort(stacks, std::greater(),
                             [](const auto& stack) { return ItemBase::GetItemValue(stack.get()); });
    Utils::ClearChildrenImmediate(*_choose_gem_p);
    for (const auto& stack : stacks) {
        const std::string name = fmt::format("gem_{}", Gem::GetGemInfo(stack->_type, stack->_star));
        _choose_gem_p->AddChild(name).Add<ChooseGemControl>().Setup(stack, stack->_count, false, data._type);
    }
    Utils::RefreshUIGrid(*_choose_gem_p);
}

void SingleItemShowControl::HidePlugGem() {
    // The questions go with the panel, since they concern a choice made in it.
    for (Object* part : {_plug_gem_panel, _confirm_drop_dlg, _confirm_replace_dlg}) part->SetActive(false);
    if (_equip_control->_gem_attr) _equip_control->_gem_attr->SetShowingPlugGem(false);
}

// The cost follows the level of the gem now in the socket, not of the one to be put in. The colour
// only warns of too little gold; the payment itself is decided in BuyGemBack.
void SingleItemShowControl::ShowGemCost(Label& label) const {
    const int cost = Gem::GetDropGemCost(Gem::GetGemLv(piece()._data._gem_info));
    label.SetText(Utils::GetNumberStr(cost, 2));
    label.SetColor(DataControl::Instance()->GetGold() >= cost ? Color::Bytes(255, 186, 52) : theme::kBad);
}

// A piece without a socket ignores the call. An empty socket takes the gem at once; a filled one
// first asks whether to crush or keep the old gem, and `_cur_plug_gem` holds the new one until the
// answer.
void SingleItemShowControl::PlugGem(std::shared_ptr<EquipMatItem> gem) {
    if (piece()._data._gem_info <= Gem::kNoSocket) return;
    _cur_plug_gem = std::move(gem);
    if (!Gem::IsSocketed(piece()._data._gem_info)) return DoPlugGem();
    ShowGemCost(*_lb_drop_replace_cost);
    Utils::PopupDialog(*_confirm_replace_dlg);
}

void SingleItemShowControl::DropGem() {
    // Refuses before asking, so the player does not confirm something that cannot be done.
    if (MaterialBag::Instance()->IsFull()) return Tip("tip_max_itembag");
    ShowGemCost(*_lb_drop_cost);
    Utils::PopupDialog(*_confirm_drop_dlg);
}

bool SingleItemShowControl::BuyGemBack() {
    // Copied before the socket is emptied, because the gem is rebuilt from this number further
    // down.
    const int gem_info = piece()._data._gem_info;
    if (!Gem::IsSocketed(gem_info)) return false;
    // Needed although DropGem checks as well: the way through PlugGem does not look at the bag
    // before asking.
    if (MaterialBag::Instance()->IsFull()) {
        Tip("tip_max_itembag");
        return false;
    }
    // The cost is passed as a negative amount, so 500 becomes -500. A false result ends here, with
    // the gem still in its socket.
    if (!DataControl::Instance()->AddGold(-Gem::GetDropGemCost(Gem::GetGemLv(gem_info)))) return false;
    piece()._data._gem_info = Gem::kEmptySocket;
    _equip_control->SaveCurrentEquipment();
    // A gem the bag does not accept is dropped on the map, so one that has been paid for is not
    // lost.
    if (const auto gem = GemOf(gem_info); !MaterialBag::Instance()->AddItem(gem))
        MapControl::Instance()->DropItem(gem, std::nullopt, 0, true);
    return true;
}

void SingleItemShowControl::DoPlugGem() {
    // The gem must leave the bag before the socket is written, or it would exist twice. If the
    // removal fails, the socket stays as it is, which after keeping the old gem means empty. The
    // panel closes either way.
    if (_cur_plug_gem && MaterialBag::Instance()->RemoveItem(*_cur_plug_gem, 1))
        SetCurrentGem(Gem::GetGemInfo(_cur_plug_gem->_type, _cur_plug_gem->_star));
    HidePlugGem();
}

// Takes any socket number, a gem's or that of an empty socket. The write changes the card's own
// piece, and saving must follow it so that the stored piece and its display match.
void SingleItemShowControl::SetCurrentGem(int gem_info) {
    piece()._data._gem_info = gem_info;
    _equip_control->SaveCurrentEquipment();
    HidePlugGem();
    SoundManager::Instance()->PlaySound("Forge");
}

void SingleItemShowControl::ShowSuit(eSuitType suit_type, bool show_hero_suit_count) {
    // Without the hero's count the dialog is given 0 worn pieces, and HeroInfoControl is not
    // consulted.
    const int worn = show_hero_suit_count ? HeroInfoControl::Instance()->GetCurrentHeroSuitCount(suit_type) : 0;
    ShowSuitDlg::Instance()->ShowSuitAttr(suit_type, worn);
}
