/*
 * Drives refining: a target and a material are chosen, a preview of the result is worked out, and
 * gold and pieces are exchanged for it. The pickers hand their choice to ConfirmChooseEquipment,
 * which fills a slot and calls RefreshResult to rebuild the preview and the price. OnClickTiLian
 * checks everything again before it spends, because the bag, the gold and the day may have changed
 * since the choice. The book as a source is limited to one use a day by RefreshUseBook, which
 * compares the stored time of the last use with the server clock. Reset returns the dialog to its
 * empty state after a success and on each opening.
 */
#include "crafting/refine/forge_tilian_dlg.h"

#include <algorithm>

#include "core/data_control.h"
#include "core/economicystem.h"
#include "core/offline_manager.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "crafting/book/tulu_dlg.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equipment_bag.h"
#include "platform/base/date_time.h"
#include "platform/scene/timing.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "ui/inventory/chooser/choose_equipment_tilian_dlg.h"
#include "ui/inventory/shine.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

namespace {

using enum eEquipmentType;
using Slot = eChooseEquipTiLianType;

constexpr Color kAffordable = Color::Bytes(255, 186, 52), kTooDear{1, 0, 0};
constexpr int kFirstGemCode = 100;  // socket codes from here on hold a gem
constexpr float kPanelHideDelay = 0.5f;

// The quality follows from the attribute's type alone; its rolled value plays no part.
bool IsEpic(const EquipmentAttr& attr) {
    return EquipmentAttr::GetQuality(attr._type) == eEquipmentAttrQuality::Epic;
}

// Null counts as not in the bag, so callers can pass an empty choice.
bool InBag(const std::shared_ptr<Equipment>& piece) {
    return piece && EquipmentBag::Instance()->PosOf(*piece) >= 0;
}

ChooseEquipmentTiLianDlg& Picker() {
    return *ChooseEquipmentTiLianDlg::Instance();
}

View SlotView(Slot role, Ref<ChooseEquipmentLvup>& slot) {
    return View::Of<ChooseEquipmentLvup>(role).Bind(slot);
}

View Between(const char* picture) {
    return Icon(Picture(picture), 72).Tint(theme::kGold);
}

}  // namespace

// The three lists are function-local statics, so the references handed out stay valid and can be
// passed on without copying.
const std::vector<eEquipmentType>& ForgeTiLianDlg::WeaponTypes() {
    static const std::vector<eEquipmentType> types{Weapon_Sword, Weapon_2Sword, Weapon_Bow, Weapon_Pike, Weapon_Staff};
    return types;
}

const std::vector<eEquipmentType>& ForgeTiLianDlg::OffhandTypes() {
    static const std::vector<eEquipmentType> types{Shield, Offhand, Book};
    return types;
}

const std::vector<eEquipmentType>& ForgeTiLianDlg::ArmorTypes() {
    static const std::vector<eEquipmentType> types{Head,      Head_Dex, Head_Int, Chest,   Chest_Dex,
                                                   Chest_Int, Foot,     Foot_Dex, Foot_Int};
    return types;
}

const std::vector<eEquipmentType>& ForgeTiLianDlg::FamilyOf(eEquipmentType type) {
    if (IsWeaponType(type)) return WeaponTypes();
    if (IsOffhandType(type)) return OffhandTypes();
    // Armor is the fallback: a type that is neither weapon nor offhand lands here.
    return ArmorTypes();
}

int ForgeTiLianDlg::DayKey(int64_t seconds) {
    const DateTime day = DateTime::FromSeconds(seconds);
    const int64_t new_year = DateTime{day.year, 1, 1}.ToSeconds();
    // The division gives whole days since New Year, and the 1 added makes the first day 1. The
    // second day of 2000 has 86,400 / 86,400 = 1 day behind it and gives 2000002. A day number
    // stays below 1000, so keys also sort correctly across years: 1999365 is less than 2000001.
    return day.year * 1000 + static_cast<int>((seconds - new_year) / 86'400) + 1;
}

int64_t ForgeTiLianDlg::FarFuture() {
    // Its day key is 2999335, above that of a present day, so RefreshUseBook keeps the book locked
    // until it can replace the stamp with a valid server time.
    return DateTime{2999, 12, 1}.ToSeconds();
}

double ForgeTiLianDlg::GetCost(int result_level) {
    // Both the preview and the actual payment ask here, so the price shown and the price charged
    // follow the same rule.
    return Economicystem::GetCostGoldForTiLian(result_level);
}

// The dialog

void ForgeTiLianDlg::OnCreate() {
    const View slots =
        Row(SlotView(Slot::Target, _target_equip), Between("Theme/Plus"), SlotView(Slot::Material, _mat_equip),
            Between("Theme/Right"), SlotView(Slot::Result, _result_equip))
            .Gap(theme::kGap)
            .Justify(Align::Centre)
            .AlignItems(Align::Centre);
    const View change = theme::Well().Add(
        theme::Caption().Bind(_attr_change_tip),
        theme::Body().Tint(theme::kGood).Name("tilian_gain").Bind(_lb_add_attr).Bind(_result_add_attr),
        theme::Body().Tint(theme::kBad).Name("tilian_loss").Bind(_lb_remove_attr).Bind(_result_remove_attr));
    const View cost = theme::Price(theme::GoldIcon(), theme::Value().Name("tilian_cost").Bind(_cost_gold));
    theme::Dialog(
        "tilian", "ui_tilian_title", [this] { OnClickClose(); },
        theme::Line(theme::Paragraph("ui_tilian_intro").Grow(),
                    theme::IconButton("tilian_help", Picture("Theme/Help"), [this] { ShowHelp(); })),
        slots, change.MinSize(1400, 200),
        theme::Line(cost.Bind(_cost_group), Spacer(),
                    theme::Button("tilian_do", "ui_tilian_do", [this] { OnClickTiLian(); })
                        .With<ButtonState>()
                        .Bind(_tilian_btn)))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    // The panels hold the book's tips and button, which RefreshUseBook uses without a null check,
    // so they must exist before OpenTiLian runs.
    BuildPanels();
}

void ForgeTiLianDlg::BuildPanels() {
    // The panels go on the popup layer, while the main dialog sits on the dialog layer.
    Object& popups = Canvas::Layer(CanvasLayer::Popups);
    theme::Dialog(
        "tilian_family", "ui_tilian_family", [this] { OnClickCancelType(); }, theme::Message("ui_tilian_family_ask"),
        theme::Buttons(theme::Button("tilian_weapon", "ui_tilian_weapon", [this] { OnClickSelectWeapon(); }),
                       theme::Button("tilian_offhand", "ui_tilian_offhand", [this] { OnClickSelectOffset(); }),
                       theme::Button("tilian_armor", "ui_tilian_armor", [this] { OnClickSelectArmor(); })))
        .Bind(_choose_type_panel)
        .Build(popups);

    const View free_today = theme::Line(Icon(Picture("Theme/Tick"), 48).Tint(theme::kGood),
                                        theme::Body("ui_tilian_book_free").Tint(theme::kGood))
                                .Name("tilian_book_free")
                                .Bind(_can_use_book_tip);
    const View waiting = theme::Line(theme::Body("ui_tilian_book_wait").Tint(theme::kMuted),
                                     theme::Value().Name("tilian_countdown").Bind(_label_refresh_time))
                             .Name("tilian_book_wait")
                             .Bind(_waiting_book_tip);
    theme::Dialog(
        "tilian_source", "ui_tilian_source", [this] { OnClickCancelSelectMatSource(); },
        theme::Paragraph("ui_tilian_source_help"), free_today, waiting,
        theme::Buttons(theme::Button("tilian_from_bag", "ui_tilian_from_bag", [this] { OnClickSelectMatFromBag(); })
                           .With<ButtonState>()
                           .Bind(_mat_from_bag_btn),
                       theme::Button("tilian_from_book", "ui_tilian_from_book", [this] { OnClickSelectMatFromBook(); })
                           .With<ButtonState>()
                           .Bind(_mat_from_book_btn)))
        .Bind(_select_mat_source_panel)
        .Build(popups);

    theme::Dialog(
        "tilian_help_dlg", "ui_tilian_title", [this] { OnClickCloseHelp(); }, theme::Paragraph("ui_tilian_help"))
        .Bind(_help_dlg)
        .Build(popups);
}

void ForgeTiLianDlg::OpenTiLian() {
    SoundManager::Instance()->PlaySound("PopWindow");
    Utils::PopupDialog(*_dlg);
    // Brings the book's state up to date on opening; Reset does not touch it.
    RefreshUseBook();
    Reset();
}

void ForgeTiLianDlg::Reset() {
    _target_equip->ClearSelect();
    _mat_equip->ClearSelect();
    _result_equip->ClearSelect();
    _mat_from_bag_or_book = true;
    _result_add_attr->SetActive(false);
    _result_remove_attr->SetActive(false);
    _attr_change_tip->SetText("");
    _cost_group->SetActive(false);
    _tilian_btn->SetAvailable(false);
    // The states are refreshed only after all three slots are empty, so no refresh runs while
    // another slot still holds an old piece.
    _target_equip->RefreshState();
    _mat_equip->RefreshState();
    _result_equip->RefreshState();
}

// Closing leaves nothing chosen behind: nothing has been spent, and the next opening starts empty.
void ForgeTiLianDlg::OnClickClose() {
    for (Object* part : {_choose_type_panel, _select_mat_source_panel, _help_dlg}) part->SetActive(false);
    // A picker left open could still deliver a piece to a dialog that is no longer visible.
    if (Picker().IsShown()) Picker().OnClickCloseDlg();
    _dlg->SetActive(false);
}

void ForgeTiLianDlg::ShowHelp() {
    Utils::PopupDialog(*_help_dlg);
}

void ForgeTiLianDlg::OnClickCloseHelp() {
    _help_dlg->SetActive(false);
}

std::shared_ptr<Equipment> ForgeTiLianDlg::GetTargetEquipment() const {
    // Null both before the slot exists and while no target is chosen; callers treat the two alike.
    return _target_equip ? _target_equip->GetEquipment() : nullptr;
}

void ForgeTiLianDlg::ShowSelectType() {
    Utils::PopupDialog(*_choose_type_panel);
}

void ForgeTiLianDlg::OnClickCancelType() {
    _choose_type_panel->SetActive(false);
}

void ForgeTiLianDlg::ShowSelectMatSource() {
    // Both refreshes come before the panel appears, so it opens with the right tip, button state
    // and countdown.
    RefreshUseBook();
    RefreshRefreshTime();
    Utils::PopupDialog(*_select_mat_source_panel);
}

void ForgeTiLianDlg::OnClickCancelSelectMatSource() {
    _select_mat_source_panel->SetActive(false);
}

void ForgeTiLianDlg::OnClickSelectWeapon() {
    OpenTargetPicker(WeaponTypes());
}

void ForgeTiLianDlg::OnClickSelectOffset() {
    OpenTargetPicker(OffhandTypes());
}

void ForgeTiLianDlg::OnClickSelectArmor() {
    OpenTargetPicker(ArmorTypes());
}

void ForgeTiLianDlg::OpenTargetPicker(const std::vector<eEquipmentType>& types) {
    if (!SelectFamily(types, kTargetQuality, nullptr, true, false)) return;
    // Set only once the picker has opened, so a refused opening leaves the previous mode in place.
    _selecting_target_or_mat = true;
    // The family panel stays for half a second after the picker opens. The lambda holds its own
    // reference to the panel instead of `this`, and tests it because the panel may be gone by
    // then.
    CallLater(kPanelHideDelay, [panel = _choose_type_panel] {
        if (panel) panel->SetActive(false);
    });
}

bool ForgeTiLianDlg::SelectWeapon(int quality, std::shared_ptr<Equipment> except_equip, bool from_bag_or_book,
                                  bool include_hammer) {
    return SelectFamily(WeaponTypes(), quality, std::move(except_equip), from_bag_or_book, include_hammer);
}

bool ForgeTiLianDlg::SelectOffset(int quality, std::shared_ptr<Equipment> except_equip, bool from_bag_or_book,
                                  bool include_hammer) {
    return SelectFamily(OffhandTypes(), quality, std::move(except_equip), from_bag_or_book, include_hammer);
}

bool ForgeTiLianDlg::SelectArmor(int quality, std::shared_ptr<Equipment> except_equip, bool from_bag_or_book,
                                 bool include_hammer) {
    return SelectFamily(ArmorTypes(), quality, std::move(except_equip), from_bag_or_book, include_hammer);
}

bool ForgeTiLianDlg::SelectFamily(const std::vector<eEquipmentType>& types, int quality,
                                  std::shared_ptr<Equipment> except_equip, bool from_bag_or_book, bool include_hammer) {
    // The excluded piece matters only for the bag, where the target itself could otherwise be
    // offered as its own material. For the book it is dropped, and the inverted flag tells the
    // picker which source to list.
    return Picker().ShowSelectEquipmentDlg(types, false, quality, from_bag_or_book ? std::move(except_equip) : nullptr,
                                           !from_bag_or_book, include_hammer);
}

// The source becomes the material's only when the picker hands a piece over: a cancelled picker changes nothing.
void ForgeTiLianDlg::OnClickSelectMatFromBag() {
    const auto target = GetTargetEquipment();
    if (!target) return Utils::ShowTip(text::Get("tip_tilian_no_target"));
    // The family comes from the target's type, so a sword can be paired with a staff but not with
    // a shield. The target is passed as the piece to leave out.
    if (!SelectFamily(FamilyOf(target->_data._type), kMaterialQuality, target, true, true)) return;
    _select_mat_source_panel->SetActive(false);
    _choosing_from_bag = true;
    _selecting_target_or_mat = false;
}

void ForgeTiLianDlg::OnClickSelectMatFromBook() {
    const auto target = GetTargetEquipment();
    if (!target) return Utils::ShowTip(text::Get("tip_tilian_no_target"));
    // Checked again at the tap, because the panel may have stayed open past the change of day.
    RefreshUseBook();
    if (!_can_use_book) return Utils::ShowTip(text::Get("ui_cannot_use_yet"));
    if (!SelectFamily(FamilyOf(target->_data._type), kMaterialQuality, nullptr, false, true)) return;
    _select_mat_source_panel->SetActive(false);
    _choosing_from_bag = false;
    _selecting_target_or_mat = false;
}

void ForgeTiLianDlg::ConfirmChooseEquipment(std::shared_ptr<Equipment> equipment) {
    if (!equipment) return;
    _choose_type_panel->SetActive(false);
    if (_selecting_target_or_mat) {
        _target_equip->Setup(std::move(equipment));
        // A material already chosen may belong to another family than the new target, so it is
        // dropped and its source goes back to the default.
        _mat_equip->ClearSelect();
        _mat_from_bag_or_book = true;
    } else {
        _mat_equip->Setup(std::move(equipment));
        // The source is taken over together with the piece, so `_mat_from_bag_or_book` keeps
        // describing what is really in the slot while a picker is open.
        _mat_from_bag_or_book = _choosing_from_bag;
    }
    // The preview is rebuilt before the slots refresh, so they are drawn against the final result.
    RefreshResult();
    _target_equip->RefreshState();
    _mat_equip->RefreshState();
}

void ForgeTiLianDlg::RefreshResult() {
    const auto target = GetTargetEquipment();
    const auto material = _mat_equip->GetEquipment();
    const bool hammer = material && Equipment::IsHammer(material->_data);
    const EquipmentAttr* moved = nullptr;
    if (material && !hammer) {
        const auto& attrs = material->_data._attrs;
        // Searches from the back, so a material with several epic attributes gives its last one.
        // `moved` points into the material's own list, which the local `material` keeps alive.
        const auto last = std::ranges::find_if(attrs.rbegin(), attrs.rend(), IsEpic);
        if (last != attrs.rend()) moved = &*last;
    }
    // A material without an epic attribute, the hammer aside, has nothing to give: no result, nothing to pay.
    if (!target || !material || (!hammer && !moved)) {
        _result_equip->ClearSelect();
        _result_add_attr->SetActive(false);
        _result_remove_attr->SetActive(false);
        _attr_change_tip->SetText(target && material ? text::Get("ui_tilian_no_epic") : "");
        _cost_group->SetActive(false);
        _tilian_btn->SetAvailable(false);
        _mat_equip->RefreshState();
        return;
    }

    // Works on a clone, so the target in the bag stays as it is until the refining is paid for.
    std::shared_ptr<Equipment> result = target->Clone();
    std::optional<EquipmentAttr> replaced;
    if (!hammer) {
        for (EquipmentAttr& attr : result->_data._attrs) {
            if (!IsEpic(attr)) continue;
            replaced = attr;
            attr = *moved;
        }
        // A target without an epic attribute gains one instead of trading; `replaced` then stays
        // empty, which also selects the "add" text below.
        if (!replaced) result->_data._attrs.push_back(*moved);
    }
    const int target_level = target->_data._level, material_level = material->_data._level;
    bool raised = false;
    if (hammer) {
        // At least one level up, and never below the hammer's own level: a level 40 target with a
        // level 50 hammer becomes 50, a level 60 one becomes 61.
        result->SetLevel(std::max(target_level + 1, material_level));
        raised = true;
    } else if (target_level < material_level) {
        // An ordinary material of a higher level lifts the target by one level only: 40 with a
        // material of 50 becomes 41, while 50 with 50 stays at 50.
        result->SetLevel(target_level + 1);
        raised = true;
    }
    // Comes after both the attributes and the level have their final values, and before the slot
    // shows the piece.
    result->Reinit();
    _result_equip->Setup(result);
    _result_equip->SetLevelUped(raised);

    // The hammer moves no attribute, so `moved` is null here and the gain and loss lines must stay
    // hidden.
    if (hammer) {
        _attr_change_tip->SetText("");
        _result_add_attr->SetActive(false);
        _result_remove_attr->SetActive(false);
    } else {
        using enum eEquipmentAttrQuality;
        _result_add_attr->SetActive(true);
        _lb_add_attr->SetText(EquipmentAttr::GetAttrDesc(*moved, Epic));
        _attr_change_tip->SetText(text::Get(replaced ? "ui_tilian_replace_attr" : "ui_tilian_add_attr"));
        _result_remove_attr->SetActive(replaced.has_value());
        if (replaced) _lb_remove_attr->SetText("[s]" + EquipmentAttr::GetAttrDesc(*replaced, Epic) + "[/s]");
    }

    // Priced by the level of the result, not of the target: a piece going from 40 to 41 pays for
    // 41.
    _cost = GetCost(result->_data._level);
    _cost_group->SetActive(true);
    _cost_gold->SetText(Utils::GetNumberStr(_cost, 2));
    _cost_gold->SetColor(_cost <= DataControl::Instance()->GetGold() ? kAffordable : kTooDear);
    // Stays available even when the price is shown in red; the tap then answers with the tip about
    // missing gold. Having exactly the price counts as affordable.
    _tilian_btn->SetAvailable(true);
    _mat_equip->RefreshState();
}

void ForgeTiLianDlg::OnClickTiLian() {
    const auto result = _result_equip->GetEquipment();
    const auto target = GetTargetEquipment();
    const auto material = _mat_equip->GetEquipment();
    if (!result || !target || !material) return;
    DataControl& data = *DataControl::Instance();
    // Worked out again from the result instead of reading `_cost`, so the charge belongs to the
    // piece about to be handed over.
    const double cost = GetCost(result->_data._level);
    if (cost > data.GetGold()) return Utils::ShowTip(text::Get("tip_no_gold"));
    // Both chosen pieces must still be where they were chosen from before any gold moves.
    if (!InBag(target) || (_mat_from_bag_or_book && (!InBag(material) || material == target))) {
        Utils::ShowTip(text::Get("tip_tilian_piece_gone"));
        return Reset();
    }
    if (!_mat_from_bag_or_book) {
        // The day's use may have been spent, or the server clock lost, since the material was
        // chosen.
        RefreshUseBook();
        if (!_can_use_book) return Utils::ShowTip(text::Get("ui_cannot_use_yet"));
    }

    // Gold goes first: if the payment is refused, neither piece has been touched yet.
    if (!data.AddGold(-cost)) return;
    if (_mat_from_bag_or_book) {
        // Read before the removal, so the gem is known whatever happens to the piece as it leaves
        // the bag.
        const int gem = material->_data._gem_info;
        if (!EquipmentBag::Instance()->RemoveItem(*material)) {
            // The material could not be removed, so the gold goes back and the target stays
            // untouched.
            data.AddGold(cost);
            return;
        }
        // A gem in the consumed material is not lost with it: one gem of the same type and level
        // is dropped for the player. Codes below 100 hold no gem and drop nothing.
        if (gem >= kFirstGemCode) {
            MapControl::Instance()->DropItem(
                EquipMatItem::GenerateEquipMatByType(Gem::GetGemMatType(gem), 1, Gem::GetGemLv(gem)), std::nullopt, 0,
                true);
        }
    } else {
        OfflineManager& clock = *OfflineManager::Instance();
        // Stamping the current time makes its day key equal to today's, so the refresh below locks
        // the book until the next day.
        DataControl::SetLastUseBookMatTime(clock.ServerValid() ? clock.GetTime() : FarFuture());
        RefreshUseBook();
    }
    if (!EquipmentBag::Instance()->RemoveItem(*target)) return;
    // The target has left the bag by now, so the bag does not hold the old and the refined piece
    // at once.
    EquipmentBag::Instance()->AddItem(result, true, true, false);
    Utils::ShowTip(text::Get("tip_tilian_success"));
    // Must come before Reset, which empties the slots that the shine plays on.
    ShowSuccess();
    Reset();
}

void ForgeTiLianDlg::ShowSuccess() {
    SoundManager::Instance()->PlaySound("Forge");
    _result_equip->Start(ShowShineAsyc(_result_equip->_shine));
    _target_equip->Start(ShowShineAsyc(_target_equip->_shine));
}

// The book's material

void ForgeTiLianDlg::RefreshUseBook() {
    // Starts from locked, so the book opens only when a valid server clock shows a later day than
    // the last use.
    _can_use_book = false;
    OfflineManager& clock = *OfflineManager::Instance();
    if (clock.ServerValid()) {
        const int64_t now = clock.GetTime();
        const int64_t into_day = now % static_cast<int64_t>(kDaySeconds);
        // Seconds left until the last second of the day: 82,800 seconds into it leave 86,400 - 1 -
        // 82,800 = 3,599.
        _refresh_time = std::min(kDaySeconds, static_cast<double>(kDaySeconds - 1 - into_day));
        const int64_t last = DataControl::GetLastUseBookMatTime();
        if (DayKey(last) < DayKey(now)) {
            _can_use_book = true;
        } else if (DayKey(now) < DayKey(last)) {
            // A stamp later than today, such as FarFuture, is pulled back to now. The book stays
            // locked today and opens on the next day; without this it would wait for the stamped
            // date.
            DataControl::SetLastUseBookMatTime(now);
        }
    } else {
        // Without a valid clock the time left is unknown, so a full day stands in and the book
        // stays locked.
        _refresh_time = kDaySeconds;
    }
    _can_use_book_tip->SetActive(_can_use_book);
    _waiting_book_tip->SetActive(!_can_use_book);
    _mat_from_book_btn->SetAvailable(_can_use_book);
}

void ForgeTiLianDlg::OnFixedStep() {
    // The countdown runs only while the source panel is on screen and the clock is valid. Time
    // missed while it is hidden does no harm, because ShowSelectMatSource computes the remaining
    // time anew.
    if (!_dlg || !_dlg->active_in_scene() || !_select_mat_source_panel->active_in_scene() ||
        !OfflineManager::Instance()->ServerValid())
        return;
    _refresh_time -= timing::RealDelta();
    RefreshRefreshTime();
}

void ForgeTiLianDlg::RefreshRefreshTime() {
    if (_refresh_time <= 0) {
        _refresh_time = kDaySeconds;
        // When the countdown runs out, the clock is read again: this sets the time left for the
        // new day and can unlock the book while the panel is open.
        RefreshUseBook();
    }
    // The cast drops the fraction, so 59.9 seconds left show as 59.
    _label_refresh_time->SetText(Utils::SecondToTime(static_cast<int>(_refresh_time)));
}
