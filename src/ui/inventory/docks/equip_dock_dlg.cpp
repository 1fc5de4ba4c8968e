/*
 * Shows one section of the dock beside the matching items in the bag and moves items between the
 * two. ShowUp picks the section and LoadSection fills both boards; a move then checks for room,
 * transfers the item in storage, and only after that changes the tiles and the counts. Of
 * _dock_items and _dock_mohuns just one is loaded, and that choice tells the other methods whether
 * equipment or souls are shown. Buying a further level reloads the section with a larger capacity.
 */
#include "ui/inventory/docks/equip_dock_dlg.h"

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "items/char_type.h"
#include "items/equipment/equipment.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/text/text.h"
#include "ui/inventory/docks/dock_lock_part.h"
#include "ui/theme/theme.h"

using Role = EquipmentItemBottomBtnType;
using SoulRole = eMoHunDetailShowType;

namespace {

constexpr int kMaxUnlockLv = DockSection<MoHun>::kMaxUnlockLv;
constexpr int kCellsPerLevel = 8;
constexpr int kPricePerLevel = 200;

// Any section other than the first two falls through to the armour kinds. Souls do not get here,
// since LoadBagSide takes them from the SoulBag.
std::vector<eEquipmentType> KindsOf(eEquipDockType section) {
    using enum eEquipmentType;
    if (section == eEquipDockType::Weapon) return {Weapon_Pike, Weapon_2Sword, Weapon_Sword, Weapon_Bow, Weapon_Staff};
    if (section == eEquipDockType::Offhand) return {Shield, Offhand, Book};
    return {Head, Head_Dex, Head_Int, Chest, Chest_Dex, Chest_Int, Foot, Foot_Dex, Foot_Int};
}

// Shows the tip itself when the destination is full, so callers can simply return.
bool HasRoom(const auto& destination, const char* full_tip) {
    if (destination.IsFull()) Utils::ShowTip(text::Get(full_tip));
    return !destination.IsFull();
}

// The item leaves `source` only once `add` has stored it elsewhere, so that a refusal cannot lose it.
bool Transfer(auto& item, auto& source, const auto& add) {
    // An item that is no longer in the source, as after a second tap on the same tile, is turned
    // away before anything is stored twice.
    if (source.PosOf(item) < 0) return false;
    // A copy of the whole item, since `add` may change its fields before it refuses; the copy then
    // puts them all back.
    const auto before = item;
    if (!add()) {
        item = before;
        return false;
    }
    // Storing may give the item a new _save_id, but the source still has it under the old one. If
    // 5 became 12, the item is removed as 5 and then carries 12 again. Its other new fields, such
    // as _bag_pos, stay as `add` left them.
    const int new_id = std::exchange(item._save_id, before._save_id);
    source.RemoveItem(item);
    item._save_id = new_id;
    return true;
}

// A tick box whose `mark` its owner shows and hides.
View Switch(std::string name, Words words, Action flip, Ref<Object>& mark) {
    // The state that the toggle passes is ignored: the owner keeps its own flag and `flip`
    // reverses it. `mark` is held by reference and filled when the box is built, after this
    // function has returned, so it must be a member or something else that lives as long.
    return theme::Toggle(std::move(name), std::move(words), false, [flip](bool) { flip(); }).Then([&mark](Object& box) {
        mark = box.children().front()->children().front();
    });
}

}  // namespace

void EquipDockDlg::OnCreate() {
    const auto side = [](const char* name, DockBoard& board, Ref<Label>& count, const View& direct) {
        return Column(Row(theme::Heading().OneLine().Bind(count).Grow(), direct), board.List().Name(name))
            .Gap(theme::kSmallGap);
    };
    // Putting starts from the bag and getting from the dock, so each switch stands over the side
    // whose tiles it affects.
    const View put = Switch(
        "direct_put", "ui_dock_direct_put", [this] { OnChangeDirectPut(); }, _direct_put_inside);
    const View get = Switch(
        "direct_get", "ui_dock_direct_get", [this] { OnChangeDirectGet(); }, _direct_get_inside);
    theme::Page(
        "dock", "ui_dock_title0", [this] { OnClickClose(); },
        Row(side("dock_side", _dock_side, _dock_info, get), Spacer(), side("bag_side", _bag_side, _bag_info, put))
            .AlignItems(Align::Stretch)
            .Grow())
        .Bind(_dlg)
        .Bind(_dock_title)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    BuildUnlockDialog();
}

void EquipDockDlg::BuildUnlockDialog() {
    // One action serves both for closing the dialog and for its "no" button.
    const Action cancel = [this] { OnClickCancelUnlock(); };
    theme::Dialog(
        "dock_unlock", "ui_dock_unlock_title", cancel, theme::Message("ui_dock_unlock_ask"),
        theme::Buttons(theme::Price(theme::DiamondIcon(), theme::Value().Bind(_unlock_cost))),
        theme::Buttons(theme::QuietButton("dock_unlock_no", "ui_dock_unlock_no", cancel),
                       theme::Button("dock_unlock_yes", "ui_dock_unlock_yes", [this] { OnClickConfirmUnlock(); })))
        .Bind(_confirm_unlock_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
}

void EquipDockDlg::OnStart() {
    // The saved choices are read before ShowSwitches, so that the marks agree with them from the
    // start.
    _is_direct_get = DataControl::GetDockDirectGet();
    _is_direct_put = DataControl::GetDockDirectPut();
    ShowSwitches();
}

void EquipDockDlg::ShowUp(eEquipDockType show_type) {
    SoundManager::Instance()->PlaySound("BagSort");
    Utils::PopupDialog(*_dlg, false, true, true);
    // Has to be set before LoadSection, whose steps all read the section from here.
    _show_type = show_type;
    _dock_title->SetText(text::Get("ui_dock_title" + std::to_string(ToInt(show_type))));
    LoadSection();
}

// The order matters. Reset makes the layer in which RefreshLocks builds the covers, and LoadDock
// must come before LoadBagSide, which asks the loaded section for its kind and its count.
void EquipDockDlg::LoadSection() {
    _dock_side.Reset(kDockWidth * kDockHeight);
    RefreshLocks();
    LoadDock();
    LoadBagSide();
    RefreshCountInfo();
}

void EquipDockDlg::RefreshLocks() {
    // The stored level is clamped, so that a value out of range can neither give a negative
    // capacity nor pass the last cover.
    _unlocked_lv = std::clamp(DataControl::GetDockUnlockLv(ToInt(_show_type)), 0, kMaxUnlockLv);
    // Level 0 already has the first 8 cells; level 2 has 8 * 3 = 24.
    _capacity = kCellsPerLevel * (_unlocked_lv + 1);
    _lock_parts.clear();
    for (int level = 0; level < kMaxUnlockLv; ++level) {
        View::Of<DockLockPart>()
            .Name("lock_" + std::to_string(level))
            .Offset(0, -(2 * level + 2.5f) * DockBoard::kSlotHeight)
            .OnClick([this] { OnClickLock(); })
            .Bind(_lock_parts)
            .Hidden(level < _unlocked_lv)
            .Build(_dock_side.layer());
        // Only the first cover still visible is lit. A tap on a later one offers the same next
        // level, as OnClickLock does not ask which was tapped.
        _lock_parts.back()->SetValid(level == _unlocked_lv);
    }
}

void EquipDockDlg::LoadDock() {
    // Both are emptied first, so that after a change of section the old one cannot be mistaken for
    // the one shown.
    _dock_items.reset();
    _dock_mohuns.reset();
    const auto load = [this](auto& section, auto role) {
        for (const auto& item : section.emplace(_show_type).GetItems()) _dock_side.Place(item->_bag_pos, item, role);
    };
    if (_show_type == eEquipDockType::MoHun) {
        load(_dock_mohuns, SoulRole::GetFromDock);
    } else {
        load(_dock_items, Role::GetFromDock);
    }
}

void EquipDockDlg::LoadBagSide() {
    const auto load = [this](const auto& items, auto role) {
        // With slots for whatever may come out of the dock.
        _bag_side.Reset(std::ssize(items) + DockedCount());
        // On this side a cell is just the place in the list, whereas the dock side uses the item's
        // stored _bag_pos.
        for (int pos = 0; pos < std::ssize(items); ++pos) _bag_side.Place(pos, items[pos], role);
    };
    if (_dock_mohuns) {
        load(SoulBag::Instance()->GetMoHunList(eCharType::All), SoulRole::AddToDock);
    } else {
        load(EquipmentBag::Instance()->GetEquipmentByTypes(KindsOf(_show_type)), Role::AddToDock);
    }
}

// Needs a loaded section: if there are no souls, _dock_items is used without a test.
int EquipDockDlg::DockedCount() const {
    return _dock_mohuns ? _dock_mohuns->GetBagItemCount() : _dock_items->GetBagItemCount();
}

void EquipDockDlg::RefreshCountInfo() {
    const auto count = [](const auto* bag) {
        return text::Format("ui_dock_bag_count", bag->GetBagItemCount(), bag->cell_count());
    };
    _bag_info->SetText(_dock_mohuns ? count(SoulBag::Instance()) : count(EquipmentBag::Instance()));
    _dock_info->SetText(text::Format("ui_dock_count", DockedCount(), _capacity));
}

// Does nothing while souls are shown. A full dock or a failed Transfer returns before any tile is
// touched, so the boards keep matching the storage.
void EquipDockDlg::AddToDock(std::shared_ptr<Equipment> equip) {
    if (!_dock_items || !HasRoom(*_dock_items, "tip_max_equipdock")) return;
    if (!Transfer(*equip, *EquipmentBag::Instance(), [&] { return _dock_items->AddItem(equip); })) return;
    _bag_side.Remove(equip.get());
    // _bag_pos is read after the transfer, so the tile lands on the same cell that LoadDock would
    // give it.
    _dock_side.Place(equip->_bag_pos, equip, Role::GetFromDock);
    FinishMove(_equipment_moved);
}

void EquipDockDlg::GetFromDock(std::shared_ptr<Equipment> equip) {
    EquipmentBag& bag = *EquipmentBag::Instance();
    if (!_dock_items || !HasRoom(bag, "tip_max_bag")) return;
    // The item's own lock is handed on to the bag, so that a locked piece comes out of the dock
    // still locked.
    if (!Transfer(*equip, *_dock_items, [&] { return bag.AddItem(equip, false, equip->_locked); })) return;
    _dock_side.Remove(equip.get());
    // The bag side is not laid out again: the piece takes the first gap, which may differ from its
    // place after the next LoadBagSide.
    _bag_side.Place(_bag_side.GetValidItemPosition(), equip, Role::AddToDock);
    FinishMove(_equipment_moved);
}

// The same steps as AddToDock, for souls; it does nothing unless their section is loaded.
void EquipDockDlg::AddMoHunToDock(std::shared_ptr<MoHun> mohun) {
    if (!_dock_mohuns || !HasRoom(*_dock_mohuns, "tip_max_mohundock")) return;
    if (!Transfer(*mohun, *SoulBag::Instance(), [&] { return _dock_mohuns->AddItem(mohun); })) return;
    _bag_side.Remove(mohun.get());
    _dock_side.Place(mohun->_bag_pos, mohun, SoulRole::GetFromDock);
    FinishMove(_soul_moved);
}

void EquipDockDlg::GetMoHunFromDock(std::shared_ptr<MoHun> mohun) {
    SoulBag& bag = *SoulBag::Instance();
    if (!_dock_mohuns || !HasRoom(bag, "tip_mohun_bag_full")) return;
    if (!Transfer(*mohun, *_dock_mohuns, [&] { return bag.AddItem(mohun, false); })) return;
    _dock_side.Remove(mohun.get());
    _bag_side.Place(_bag_side.GetValidItemPosition(), mohun, SoulRole::AddToDock);
    FinishMove(_soul_moved);
}

// Runs only after a transfer has succeeded and both tiles are changed, so listeners to `moved`
// find the boards up to date.
void EquipDockDlg::FinishMove(const Signal<>& moved) {
    moved.Emit();
    SoundManager::Instance()->PlaySound("BagSort");
    RefreshCountInfo();
}

bool EquipDockDlg::RefreshDocked(const ItemBase& equip) {
    // An item that is not on the board gives position -1, which Refresh passes over. The result
    // tells only whether the store took the change.
    RefreshDockEquipment(GetDockEquipmentPos(equip));
    return _dock_items && _dock_items->RefreshItem(equip);
}

bool EquipDockDlg::RefreshDocked(const MoHun& mohun) {
    _dock_side.Refresh(_dock_side.PosOf(&mohun));
    return _dock_mohuns && _dock_mohuns->RefreshItem(mohun);
}

std::vector<std::shared_ptr<Equipment>> EquipDockDlg::GetAllEquipment() {
    std::vector<std::shared_ptr<Equipment>> all;
    for (const auto section : {eEquipDockType::Weapon, eEquipDockType::Offhand, eEquipDockType::Armor}) {
        for (const auto& item : DataControl::GetEquipDockItems(ToInt(section))) {
            // The sections hold ItemBase pointers; an entry that is not an Equipment casts to null
            // and is left out.
            if (auto equip = std::dynamic_pointer_cast<Equipment>(item)) all.push_back(std::move(equip));
        }
    }
    return all;
}

std::vector<std::shared_ptr<MoHun>> EquipDockDlg::GetAllMoHun() {
    return DataControl::GetMoHunDockItems(ToInt(eEquipDockType::MoHun));
}

// Reverses the flag, saves it and redraws the marks, so that the choice is there again when
// OnStart next reads it.
void EquipDockDlg::OnChangeDirectGet() {
    _is_direct_get = !_is_direct_get;
    DataControl::SetDockDirectGet(_is_direct_get);
    ShowSwitches();
}

void EquipDockDlg::OnChangeDirectPut() {
    _is_direct_put = !_is_direct_put;
    DataControl::SetDockDirectPut(_is_direct_put);
    ShowSwitches();
}

void EquipDockDlg::ShowSwitches() {
    _direct_get_inside->SetActive(_is_direct_get);
    _direct_put_inside->SetActive(_is_direct_put);
}

// Rises with each level bought: 200 for the first, 400 for the second.
int EquipDockDlg::UnlockPrice() const {
    return kPricePerLevel * (_unlocked_lv + 1);
}

void EquipDockDlg::OnClickLock() {
    if (_unlocked_lv >= kMaxUnlockLv) return;
    _unlock_cost->SetText("x" + std::to_string(UnlockPrice()));
    Utils::PopupDialog(*_confirm_unlock_dlg);
    SoundManager::Instance()->PlaySound("PopWindow");
}

void EquipDockDlg::OnClickConfirmUnlock() {
    // The level is tested first, so that a fully opened dock is not charged. If the diamonds are
    // refused, the dialog stays open and the level stays the same.
    if (_unlocked_lv >= kMaxUnlockLv || !DataControl::Instance()->AddDiamond(-UnlockPrice())) return;
    DataControl::SetDockUnlockLv(ToInt(_show_type), _unlocked_lv + 1);
    _confirm_unlock_dlg->SetActive(false);
    // Loads everything again, as the capacity, the covers and the next price all follow from the
    // new level.
    LoadSection();
}
