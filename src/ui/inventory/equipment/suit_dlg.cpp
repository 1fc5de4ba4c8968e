/*
 * Shows what a suit grants and, in a second dialog, spends a stone from the material bag to put a
 * suit on a piece of equipment. There control runs from ShowGetSuit, which lists the stones,
 * through a click on a row and a confirmation, to OnClickGetSuit. A click sets just _cur_sel_suit;
 * confirming copies it to _conrifm_sel_suit, the pick that is applied. Both dialogs draw bonuses
 * through SuitBonuses, whose layout has to be built before Show can write to its labels.
 */
#include "ui/inventory/equipment/suit_dlg.h"

#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/equipment/equipment_generator.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "ui/inventory/equipment/equipment_item_control.h"
#include "ui/inventory/equipment/equipment_rows.h"
#include "ui/theme/theme.h"

// Both paragraphs bind to the one vector _descs; Show counts on the text for two pieces standing
// first and the one for three second.
View SuitBonuses::Layout() {
    const auto bonus = [this](const char* title) {
        return Column(theme::Caption(title), theme::Paragraph().Bind(_descs));
    };
    return theme::Lines(theme::Heading().Bind(_suit_name), bonus("ui_suit_two"), bonus("ui_suit_three"));
}

void SuitBonuses::Show(eSuitType suit_type, int suit_count, int lit_count) {
    _suit_name->SetText(Suit::GetName(suit_type, suit_count, false));
    for (const int pieces : {2, 3}) {
        // Two pieces map to entry 0 and three to entry 1.
        Label& desc = *_descs[pieces - 2];
        desc.SetText(Suit::GetDesc(suit_type, pieces));
        // The alpha goes on the parent column, so the caption dims with its text. With lit_count 2
        // the first bonus stays at 1 and the second drops to 0.55.
        desc.object().parent()->alpha = lit_count >= pieces ? 1 : 0.55f;
    }
}

void ShowSuitDlg::OnCreate() {
    _show_suit_dlg = &theme::Dialog(
                          "suit_bonuses", "ui_equip_suit", [this] { OnClickCloseSuitDlg(); }, _bonuses.Layout())
                          .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void ShowSuitDlg::ShowSuitAttr(eSuitType suit_type, int suit_count) {
    Utils::PopupDialog(*_show_suit_dlg);
    // The number of pieces serves both for the name and for which bonuses are lit.
    _bonuses.Show(suit_type, suit_count, suit_count);
}

void SuitDlg::OnCreate() {
    Object& layer = Canvas::Layer(CanvasLayer::Dialogs);
    const auto row = [](Ref<EquipmentAttrSuit>& target) { return View::Of<EquipmentAttrSuit>().Bind(target); };
    const View now =
        theme::Lines(theme::Caption("ui_suit_now"), row(_pre_suit), theme::Body("ui_suit_none").Bind(_pre_suit_empty));
    const View next = theme::Lines(theme::Caption("ui_suit_next"), row(_ready_get_suit),
                                   theme::Body("ui_suit_pick").Tint(theme::kFaint).Bind(_next_suit_empty));
    _dlg = &theme::Dialog(
                "suit_dlg", "ui_equip_suit", [this] { OnClickClose(); },
                theme::Line(now.Size(800, 170), next.Size(800, 170)),
                theme::List(Grid(2).Gap(theme::kSmallGap).Bind(_suit_attr_p), "ui_suit_no_stones").Height(600),
                theme::Buttons(theme::Button("suit_apply", "ui_suit_apply", [this] { OnClickGetSuit(); })
                                   .With<ButtonState>()
                                   .Bind(_getsuit_btn)))
                .Build(layer);
    // Closing this question without confirming leaves the earlier confirmed pick and the apply
    // button as they were.
    _sel_suit_dlg =
        &theme::Dialog(
             "suit_question", "ui_equip_suit", [this] { _sel_suit_dlg->SetActive(false); }, _bonuses.Layout(),
             theme::Buttons(
                 theme::Button("suit_confirm", "ui_equipment_go_ahead", [this] { OnClickConfirmSelectSuit(); })))
             .Build(layer);
}

// Each opening starts without a next suit and with the apply button off. The control is
// remembered, not its piece, so OnClickGetSuit asks it again for the current equipment.
void SuitDlg::ShowGetSuit(bool hero_or_bag, EquipmentItemControl& equipment) {
    Utils::PopupDialog(*_dlg);
    _hero_or_bag = hero_or_bag;
    _equipment = &equipment;
    _ready_get_suit->object().SetActive(false);
    _next_suit_empty->SetActive(true);
    _getsuit_btn->SetAvailable(false);
    const eSuitType suit = equipment.GetCurEquipment()->_data._suit_id;
    _pre_suit->object().SetActive(suit != eSuitType::None);
    _pre_suit_empty->SetActive(suit == eSuitType::None);
    if (suit != eSuitType::None) _pre_suit->Setup(suit, 0, false, false, -1);
    InitSuitAttr();
}

// The picks go with the old rows.
void SuitDlg::InitSuitAttr() {
    // The old rows have to go at once, because the new ones are built under the same parent right
    // below.
    Utils::ClearChildrenImmediate(*_suit_attr_p);
    for (const auto& stones : MaterialBag::Instance()->GetAllYinYang()) {
        auto& row = *View::Of<EquipmentAttrSuit>().Width(760).Build(*_suit_attr_p).Get<EquipmentAttrSuit>();
        // A stone carries the id of its suit in _star, hence the cast.
        row.Setup(static_cast<eSuitType>(stones->_star), 0, false, false, stones->_count);
        row._shows_bonuses = false;
        row.clicked.Connect(*this, [this, &row] { OnSelectSuit(row); });
    }
}

void SuitDlg::OnSelectSuit(EquipmentAttrSuit& sel_suit) {
    if (sel_suit._suit_type == eSuitType::None) return;
    _cur_sel_suit = &sel_suit;
    // No pieces are counted for the name, but with 3 lit both bonuses show at full strength, as a
    // preview.
    _bonuses.Show(sel_suit._suit_type, 0, 3);
    Utils::PopupDialog(*_sel_suit_dlg);
}

void SuitDlg::OnClickConfirmSelectSuit() {
    _sel_suit_dlg->SetActive(false);
    if (!_cur_sel_suit) return;
    // The old mark is cleared before the new one is set, so one row at most is marked. Confirming
    // the same row twice still leaves it selected.
    if (_conrifm_sel_suit) _conrifm_sel_suit->SetSelected(false);
    _conrifm_sel_suit = _cur_sel_suit;
    _conrifm_sel_suit->SetSelected(true);
    _ready_get_suit->object().SetActive(true);
    _next_suit_empty->SetActive(false);
    _ready_get_suit->Setup(_conrifm_sel_suit->_suit_type, 0, false, false, -1);
    _getsuit_btn->SetAvailable(true);
}

void SuitDlg::OnClickGetSuit() {
    if (!_conrifm_sel_suit) return Utils::ShowTip(text::Get("tip_not_sel_suit"));
    const eSuitType suit = _conrifm_sel_suit->_suit_type;
    Equipment& piece = *_equipment->GetCurEquipment();
    // The check comes before the stone is taken, so a suit that does not fit the part costs
    // nothing.
    if (!EquipmentGenerator::CheckEquipSuitValid(piece._data._type, suit))
        return Utils::ShowTip(text::Format("tip_not_herovalid_suit", Equipment::GetPartDesc(piece._data._type)));
    // If no stone could be removed, the piece stays unchanged and the dialog open.
    if (!MaterialBag::Instance()->RemoveYinYang(suit, 1)) return;
    piece.SetSuitAttr(_hero_or_bag, suit);
    _equipment->SaveCurrentEquipment();
    OnClickClose();
    SoundManager::Instance()->PlaySound("DropEquipEpic");
}
