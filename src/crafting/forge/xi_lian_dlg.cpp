/*
 * Runs the reroll of one attribute line of a piece of equipment. ShowXiLian loads the piece, a tap
 * on a line goes through OnSelectCurAttr, and ShowReplaceDlg rolls candidates, takes the payment
 * and opens a second dialog that ends in ConfirmReplace or CancelReplace. The two picks are held
 * as rows, _cur_attr and _cur_replace_attr, and AttrOf turns a row of the first dialog back into
 * the piece's own entry. _locked_xl ties the piece to one line, from the first paid roll on, or
 * from opening when it already has a rerolled line.
 */
#include "crafting/forge/xi_lian_dlg.h"

#include <algorithm>

#include <fmt/core.h>

#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "crafting/forge/units.h"
#include "items/equipment/equipment_define.h"
#include "items/materials/equip_mat_item.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/inventory/equipment/equipment_rows.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/shine.h"
#include "ui/theme/theme.h"

namespace {

void Tip(const char* key) {
    Utils::ShowTip(text::Get(key));
}

constexpr auto kUnit = eEquipMatItemType::YiShiYunTie;
constexpr Color kShort{1, 0.25f, 0.25f};

// A type without a define yields an empty pool, which lists no candidate kinds and makes
// GenerateRandomAttr return none.
std::vector<eEquipmentAttrType> PoolOf(eEquipmentType type) {
    const EquipmentDefine* define = EquipmentDefineAll::Instance()->FindDefine(type);
    return define ? define->_random_attrs : std::vector<eEquipmentAttrType>{};
}

bool HasKind(const std::vector<EquipmentAttr>& attrs, eEquipmentAttrType kind) {
    return std::ranges::find(attrs, kind, &EquipmentAttr::_type) != attrs.end();
}

}  // namespace

void XiLianDlg::OnCreate() {
    Object& layer = Canvas::Layer(CanvasLayer::Dialogs);
    const auto row = [](std::vector<Ref<EquipmentAttrXiLianShow>>& rows) {
        return View::Of<EquipmentAttrXiLianShow>().Bind(rows);
    };
    const View attrs =
        Column(row(_attrs), row(_attrs), row(_attrs), row(_attrs), row(_attrs), row(_attrs)).Gap(theme::kSmallGap);
    const View cost =
        Row(theme::Caption("ui_xilian_owned"), Icon(Picture("EquipMat/" + EquipMatItem::GetIconName(kUnit, 0)), 64),
            theme::Value().Bind(_lb_mat_count), theme::Caption("ui_xilian_cost"), theme::Value().Bind(_lb_mat_cost),
            Spacer(),
            theme::Button("reroll_do", "ui_xilian_do", [this] { OnClickConfirmXiLian(); })
                .With<ButtonState>()
                .Bind(_xilian_btn))
            .Gap(theme::kGap)
            .AlignItems(Align::Centre);
    const View candidates = theme::Lines(
        theme::Caption("ui_xilian_candidates"),
        theme::List(Column().Gap(theme::kSmallGap).Bind(_candidate_p), "ui_xilian_pick_first").Height(520));
    _dlg = &theme::Dialog(
                "reroll", "ui_xilian_title", [this] { OnClickClose(); }, theme::Paragraph("ui_xilian_help"),
                theme::Line(theme::Lines(theme::Caption("ui_xilian_pick"), attrs).Width(1050), candidates.Width(1000)),
                cost)
                .Build(layer);
    _replace_attr_dlg =
        &theme::Dialog(
             "reroll_result", "ui_xilian_result", [this] { CancelReplace(); },
             Stack(theme::Lines(theme::Caption("ui_xilian_now"), row(_replace_target_attrs)),
                   Icon(Picture("Theme/Glow")).Cover().Hidden().Bind(_shine)),
             theme::Caption("ui_xilian_rolled"),
             Column(row(_replace_target_attrs), row(_replace_target_attrs), row(_replace_target_attrs))
                 .Gap(theme::kSmallGap),
             theme::Buttons(theme::QuietButton("reroll_keep", "ui_xilian_keep", [this] { CancelReplace(); }),
                            theme::Button("reroll_confirm", "ui_xilian_confirm", [this] { ConfirmReplace(); })
                                .With<ButtonState>()
                                .Bind(_confirm_xilian_btn)))
             .Build(layer);
    // The first row bound is the current attribute, the others are the candidates.
    _replace_orig_attr = _replace_target_attrs.front();
    // With the current line taken out, index 0 is the first candidate, which lets ShowReplaceDlg
    // match rows to rolled attributes by index.
    _replace_target_attrs.erase(_replace_target_attrs.begin());
    _replace_orig_attr->object().Get<TouchTarget>()->SetEnabled(false);
    for (int i = 0; i < std::ssize(_attrs); ++i) {
        EquipmentAttrXiLianShow& shown = *_attrs[i];
        shown.object().name = fmt::format("reroll_attr_{}", i);
        shown.clicked.Connect(*this, [this, &shown] { OnSelectCurAttr(shown); });
    }
    for (int i = 0; i < std::ssize(_replace_target_attrs); ++i) {
        EquipmentAttrXiLianShow& shown = *_replace_target_attrs[i];
        shown.object().name = fmt::format("reroll_candidate_{}", i);
        shown.clicked.Connect(*this, [this, &shown] { OnSelectReplaceAttr(shown); });
    }
}

// Entry 0 of the piece has no row here, so the first row gives 1 and the sixth gives 6. A row that
// is not in _attrs gives -1, which OnSelectCurAttr turns away.
int XiLianDlg::RowIndex(const EquipmentAttrXiLianShow& row) const {
    const auto found = std::ranges::find(_attrs, &row, &Ref<EquipmentAttrXiLianShow>::get);
    return found == _attrs.end() ? -1 : static_cast<int>(found - _attrs.begin()) + 1;
}

// The result refers into the piece's own list, so writing to it changes the piece, and it must not
// be held while entries are added or removed.
EquipmentAttr& XiLianDlg::AttrOf(const EquipmentAttrXiLianShow& row) const {
    return _equipment->_data._attrs.at(RowIndex(row));
}

void XiLianDlg::ShowXiLian(bool hero_or_bag, std::shared_ptr<Equipment> equipment) {
    if (!equipment) return;
    Utils::PopupDialog(*_dlg);
    _equipment = std::move(equipment);
    _hero_or_bag = hero_or_bag;
    // Cleared before the rows are set up: with the last piece's pick still here and the lock on,
    // OnSelectCurAttr could refuse the rerolled row.
    _cur_attr = nullptr;
    _xilian_btn->SetAvailable(false);
    _locked_xl = false;
    // The list keeps its room, saying what to do, so that the dialog does not change its size on the first pick.
    Utils::ClearChildrenImmediate(*_candidate_p);
    _replace_attr_dlg->SetActive(false);
    const auto& attrs = _equipment->_data._attrs;
    for (int r = 0; r < std::ssize(_attrs); ++r) {
        EquipmentAttrXiLianShow& row = *_attrs[r];
        // Rows beyond the piece's attributes are hidden, so that no earlier piece's line can be picked.
        const bool used = r + 1 < std::ssize(attrs);
        // A piece with 4 entries uses rows 0 to 2, for entries 1 to 3, and hides rows 3 to 5.
        row.object().SetActive(used);
        if (!used) continue;
        const bool rerolled = _equipment->IsXiLianAttr(attrs[r + 1]);
        row.Setup(attrs[r + 1], rerolled);
        if (rerolled) {
            _locked_xl = true;
            OnSelectCurAttr(row);
        }
    }
    RefreshCost();
}

// Turns the reroll button off but not on, because turning it on also needs a picked row and is
// left to OnSelectCurAttr. With 9 units owned and a cost of 10, the cost is drawn in red and the
// button goes off.
void XiLianDlg::RefreshCost() {
    const int cost = GetCost(_equipment->_data), owned = forge_units::Owned(kUnit);
    _lb_mat_cost->SetText(fmt::format("x{}", cost));
    _lb_mat_cost->SetColor(owned < cost ? kShort : kWhite);
    _lb_mat_count->SetText(std::to_string(owned));
    if (owned < cost) _xilian_btn->SetAvailable(false);
}

void XiLianDlg::OnSelectCurAttr(EquipmentAttrXiLianShow& attr) {
    if (!_equipment || RowIndex(attr) < 0) return;
    // Once locked, a different row is refused. While nothing is picked the test lets a row in,
    // which is how ShowXiLian can select the rerolled one after it has set the lock.
    if (_cur_attr && _cur_attr.get() != &attr && _locked_xl) return Tip("tip_only_xl_one_attr");
    _cur_attr = &attr;
    if (forge_units::Owned(kUnit) >= GetCost(_equipment->_data)) _xilian_btn->SetAvailable(true);
    for (const auto& row : _attrs) row->ShowSelect(row.get() == &attr);
    RefreshCandidate();
}

// Compares kinds, not positions. Since the selected line's kind is left out, a roll may bring that
// same kind back with another value, while the kinds of the remaining lines, entry 0 included,
// stay barred.
std::vector<EquipmentAttr> XiLianDlg::OthersThan(const EquipmentAttr& selected) const {
    std::vector<EquipmentAttr> others;
    for (const EquipmentAttr& attr : _equipment->_data._attrs) {
        if (attr._type != selected._type) others.push_back(attr);
    }
    return others;
}

void XiLianDlg::RefreshCandidate() {
    Utils::ClearChildrenImmediate(*_candidate_p);
    if (!_cur_attr) return;
    std::vector<eEquipmentAttrType> pool = PoolOf(_equipment->_data._type);
    // A stable sort keeps kinds of equal priority in the order that the define lists them.
    std::ranges::stable_sort(pool, {},
                             [](eEquipmentAttrType kind) { return EquipmentAttr::GetAttrSortPriority(kind); });
    // The whole pool is listed, and each row is told whether another line already has its kind, by
    // the same test that bars the kind from a roll.
    const std::vector<EquipmentAttr> present = OthersThan(AttrOf(*_cur_attr));
    const EquipmentData& data = _equipment->_data;
    for (const eEquipmentAttrType kind : pool) {
        auto& row = *View::Of<EquipmentAttrCandidate>().Build(*_candidate_p).Get<EquipmentAttrCandidate>();
        row.Setup(kind, data.GetLv(), data._yuangu, HasKind(present, kind));
    }
    Utils::RefreshUIGrid(*_candidate_p);
}

void XiLianDlg::OnClickConfirmXiLian() {
    if (!_cur_attr) return Tip("tip_choose_xilian_attr");
    ShowReplaceDlg();
}

std::optional<EquipmentAttr> XiLianDlg::GenerateRandomAttr(const Equipment& equipment,
                                                           const std::vector<EquipmentAttr>& exist_attr) {
    const std::vector<eEquipmentAttrType> pool = PoolOf(equipment._data._type);
    // Redrawing only while some kind is left: a pool that the piece has used up gives nothing.
    if (std::ranges::all_of(pool, [&](eEquipmentAttrType kind) { return HasKind(exist_attr, kind); })) {
        return std::nullopt;
    }
    Random& random = Random::Shared();
    eEquipmentAttrType kind{};
    do {
        // The pool's size is passed as the upper bound, so Range has to leave that bound out for
        // the index to be valid. By the same rule _value1 below runs from 85 to 115.
        kind = pool[random.Range(0, static_cast<int>(pool.size()))];
    } while (HasKind(exist_attr, kind));
    EquipmentAttr attr;
    attr._type = kind;
    attr._value1 = random.Range(85, 116);
    attr._level = equipment._data.GetLv();
    attr._is_main = false;
    attr._quality = EquipmentData::kRerolledQuality;
    attr._yuangu = equipment._data._yuangu;
    return attr;
}

// Each early return comes before Spend, so a refused roll changes neither the bag nor the piece.
// From the payment on, the method runs through to the open result dialog.
void XiLianDlg::ShowReplaceDlg() {
    if (!_cur_attr) return Tip("tip_choose_xilian_attr");
    const int cost = GetCost(_equipment->_data);
    if (forge_units::Owned(kUnit) < cost) return Tip("tip_no_yuntie");
    // This refers into the piece's list and is read again after SetXiLianAttr, so that call must
    // not add or remove entries.
    EquipmentAttr& selected = AttrOf(*_cur_attr);
    // The candidates are drawn before paying, so that a roll that could offer nothing costs nothing.
    std::vector<EquipmentAttr> exist = OthersThan(selected);
    std::vector<EquipmentAttr> rolled;
    for (int i = 0; i < std::ssize(_replace_target_attrs); ++i) {
        const auto attr = GenerateRandomAttr(*_equipment, exist);
        if (!attr) break;
        rolled.push_back(*attr);
        // Adding each draw keeps the candidates of one roll different in kind. With five kinds in
        // the pool and three of them on other lines, two are rolled, the third draw gives none,
        // and the third row is hidden below.
        exist.push_back(*attr);
    }
    if (rolled.empty()) return Tip("tip_xilian_no_candidate");

    SoundManager::Instance()->PlaySound("DropEquipEpic");
    forge_units::Spend(kUnit, cost);
    RefreshCost();
    // A pick from an earlier roll must not carry over, so confirming stays off until
    // OnSelectReplaceAttr runs.
    _cur_replace_attr = nullptr;
    _confirm_xilian_btn->SetAvailable(false);
    _locked_xl = true;
    // The first paid roll records this line as the rerolled one, with no new attribute yet, before
    // the player chooses. Keeping the old value afterwards does not undo that, so it is the
    // payment that fixes the line.
    if (!_equipment->IsXiLianAttr(selected)) {
        _equipment->SetXiLianAttr(_hero_or_bag, selected, std::nullopt);
        _cur_attr->Setup(selected, true);
        OnSelectCurAttr(*_cur_attr);
        AfterChange();
    }
    Utils::PopupDialog(*_replace_attr_dlg, true);
    _replace_orig_attr->Setup(selected, true);
    for (int i = 0; i < std::ssize(_replace_target_attrs); ++i) {
        EquipmentAttrXiLianShow& row = *_replace_target_attrs[i];
        row.object().SetActive(i < std::ssize(rolled));
        if (i < std::ssize(rolled)) row.Setup(rolled[i], false);
    }
    ShowShine();
    // The list stays empty behind the result dialog. CancelReplace refills it directly,
    // ConfirmReplace by way of OnSelectCurAttr.
    Utils::ClearChildrenImmediate(*_candidate_p);
}

void XiLianDlg::OnSelectReplaceAttr(EquipmentAttrXiLianShow& target_replace) {
    _cur_replace_attr = &target_replace;
    _confirm_xilian_btn->SetAvailable(true);
    for (const auto& row : _replace_target_attrs) row->ShowSelect(row.get() == &target_replace);
}

void XiLianDlg::ConfirmReplace() {
    if (!_cur_replace_attr) return Tip("tip_replace_xilian_attr");
    if (!_cur_attr) return;
    _equipment->SetXiLianAttr(_hero_or_bag, AttrOf(*_cur_attr), _cur_replace_attr->GetAttr());
    _replace_attr_dlg->SetActive(false);
    // With the pick cleared, a second confirm ends in the tip instead of replacing again.
    _cur_replace_attr = nullptr;
    // The entry is looked up again after the replacement, so the row shows the new attribute.
    // Selecting the row once more rebuilds the candidate list around the new kind.
    _cur_attr->Setup(AttrOf(*_cur_attr), true);
    OnSelectCurAttr(*_cur_attr);
    AfterChange();
    SoundManager::Instance()->PlaySound("Forge");
    Tip("tip_xilian_success");
}

// Gives nothing back: the units are spent and the line stays the rerolled one.
void XiLianDlg::CancelReplace() {
    _replace_attr_dlg->SetActive(false);
    _cur_replace_attr = nullptr;
    if (_cur_attr) RefreshCandidate();
}

// The result dialog is built separately on the same layer, so it has to be hidden too. The piece
// stays held until ShowXiLian is given another.
void XiLianDlg::OnClickClose() {
    _replace_attr_dlg->SetActive(false);
    _dlg->SetActive(false);
}

// The pop-up counts only when it holds this very object, as the shared pointers compare by
// address; it then saves the piece itself. Otherwise a worn piece has the hero on the hero screen
// rebuilt.
void XiLianDlg::AfterChange() {
    SingleItemShowControl& popup = *SingleItemShowControl::Instance();
    if (popup._equip_control && popup._equip_control->GetCurEquipment() == _equipment) {
        popup._equip_control->SaveCurrentEquipment();
        popup.RefreshShow();
    } else if (CharControl* hero = _hero_or_bag ? HeroInfoControl::Instance()->GetCurrentHero() : nullptr) {
        HeroInfoControl::Instance()->Rebuild(*hero);  // opened from elsewhere, the wearer still takes the new line
    }
}

void XiLianDlg::ShowShine() {
    Start(ShowShineAsyc(_shine));
}
