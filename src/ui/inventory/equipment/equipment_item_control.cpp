/*
 * Draws a card for one piece of equipment and carries out what its buttons ask. Setup stores the
 * piece together with its role, which decides the buttons, and its type, which says where the
 * piece is kept; Refresh then fills the card from the piece's data. Changes made on the card go
 * through SaveCurrentEquipment, which writes them back to the bag, the dock or the hero and
 * redraws the views concerned. With no piece, the card stands for wearing nothing in that slot.
 */
#include "ui/inventory/equipment/equipment_item_control.h"

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/inventory/chooser/choose_equipment_dlg.h"
#include "ui/inventory/docks/equip_dock_dlg.h"
#include "ui/inventory/equipment/equipment_rows.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/theme/parts.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

using Role = EquipmentItemBottomBtnType;

// Null for a role without a button of its own.
const char* ButtonKey(Role role) {
    // Roles missing here, such as Sell and Buy, leave the bottom button hidden. ShowButtons then
    // offers dismantling instead if the player owns the piece.
    constexpr std::pair<Role, const char*> kKeys[] = {
        {Role::Select, "ui_equipment_choose"},          {Role::Change, "ui_equipment_change"},
        {Role::Selected, "ui_equipment_selected"},      {Role::Drop, "ui_equipment_drop"},
        {Role::AddToTuLu, "ui_equipment_addtulu"},      {Role::AddToDock, "ui_equipment_addtodock"},
        {Role::GetFromDock, "ui_equipment_getfromdock"}};
    const auto found = std::ranges::find(kKeys, role, [](const auto& entry) { return entry.first; });
    return found == std::end(kKeys) ? nullptr : found->second;
}

std::string LevelLine(const EquipmentData& data) {
    // Shown from the first forge level on: level 70 forged three times reads 70, then (+3) in its
    // own colour, after which the colour is set back to white.
    const std::string forged = data._forge_level >= 1 ? fmt::format("[22ffff](+{})[ffffff]", data._forge_level) : "";
    // Zero or less has no grade; kAncient has the first name and anything else above zero the
    // second.
    const std::string grade =
        data._yuangu <= 0 ? "" : text::Get(data._yuangu == data.kAncient ? "ui_yuangu" : "ui_taigu");
    return fmt::format("{}{}{} {}{}", text::Get("ui_level"), data._level, forged, grade,
                       Equipment::GetPartDesc(data._type));
}

// The hero that the card was shown for, or else the one on the hero screen.
CharControl* Wearer(int hero_index) {
    const auto& heroes = DataControl::Instance()->_heros;
    if (hero_index >= 0 && hero_index < std::ssize(heroes)) return heroes[hero_index].get();
    return HeroInfoControl::Instance()->GetCurrentHero();
}

}  // namespace

// Builds the frame once and leaves it empty. The Bind targets and the two tile pointers are what
// Setup and Refresh fill later, so neither can run before this.
void EquipmentItemControl::OnCreate() {
    const View picture =
        Stack(Icon(Picture("Theme/Tile"), 180).Bind(_bg), Icon({}, 136).Bind(_draw), Marks({62, 62}, 44)).Size(180);
    // The main attribute stands by the picture, beside the name, so that the rows below have the room of a rich piece:
    // six lines, a gem and a suit.
    const View heading = Column(theme::Heading().OneLine().Bind(_name), theme::Caption().OneLine().Bind(_level),
                                theme::Caption().OneLine().Bind(_weapon_spd),
                                theme::Heading().OneLine().TextColor(theme::kPaper).Bind(_item_main_attr_name))
                             .Grow();
    const View lock =
        Stack(Icon({}, 64).Bind(_lock_state)).Size(theme::kTouchSize).Name("lock").OnClick([this] { OnClickLocked(); });
    // What dismantling yields, on a tile framed in its star's colour as the material bag shows it.
    const View yield = theme::Tile().Size(72).Configure<theme::TileFace>([this](theme::TileFace& tile) {
        // Kept so that ShowButtons can change the colour and the picture for each piece without
        // building the tile again.
        _sell_mat_frame = &tile.frame();
        _sell_mat_icon = &tile.icon();
    });
    const View dismantle =
        Row(theme::Body("ui_equipment_dismantle"), yield, theme::Value().Bind(_sell_mat_count)).Gap(theme::kSmallGap);
    theme::Well()
        .Add(
            theme::Line(picture, heading), theme::Divider(),
            Scroll(Column().Gap(theme::kSmallGap).Bind(_detail_attr_parent)),
            theme::Buttons(
                lock.Bind(_lock_btn),
                theme::ButtonAround("dismantle", dismantle, [this] { OnClickSell(); }).Bind(_sell_btn),
                theme::Button("card_button", {}, [this] { OnClickBottomBtn(); }).With<ButtonState>().Bind(_bottom_btn)))
        .Gap(16)
        .Size(kSize.x, kSize.y)
        .BuildInto(object());
}

// A null `equipment` is allowed and makes the card for taking a piece off; only then is
// `equip_type` used, to choose the picture of the slot. A negative `hero_index` means that the
// card belongs to no particular hero.
void EquipmentItemControl::Setup(std::shared_ptr<Equipment> equipment, eEquipmentType equip_type, Role showtype,
                                 EquipmentItemType type, int hero_index, int slot_index) {
    _equipment = std::move(equipment);
    _show_type = showtype;
    _type = type;
    _hero_index = hero_index;
    _slot_index = slot_index;
    // Without a piece the colour of quality 0 is used.
    const Color color = Equipment::GetColor(_equipment ? _equipment->_data._quality : 0);
    _bg->SetColor(color);
    _name->SetColor(color);
    if (_equipment) return Refresh();

    _name->SetText(text::Get("ui_unequip"));
    _draw->SetPicture(GlobalThings::Instance()->GetEquipPartTex(equip_type));
    // The card may have shown a piece before, so whatever belonged to it is cleared or hidden.
    for (Label* label : {_level, _weapon_spd, _item_main_attr_name}) label->SetText("");
    Utils::ClearChildrenImmediate(*_detail_attr_parent);
    for (Object* part : {_lock_btn.get(), _sell_btn.get(), &_bottom_btn->object()}) part->SetActive(false);
    ShowMarks({});
}

// Reads everything afresh from the piece, so it can be called after any change to it. A card
// without a piece keeps what Setup drew.
void EquipmentItemControl::Refresh() {
    if (!_equipment) return;
    const EquipmentData& data = _equipment->_data;
    _name->SetText(_equipment->_descname);
    _draw->SetPicture(_equipment->GetIconTexture());
    _level->SetText(LevelLine(data));
    const std::string speed = _equipment->IsWeapon() ? Utils::ToString1(Equipment::GetWeaponSpeed(data._type)) : "";
    _weapon_spd->SetText(speed.empty() ? "" : text::Get("ui_weapon_spd") + " " + speed);
    // The first attribute is the main one and stands in the heading; a piece without attributes
    // leaves the line blank.
    _item_main_attr_name->SetText(
        data._attrs.empty() ? "" : EquipmentAttr::GetAttrDesc(data._attrs[0], eEquipmentAttrQuality::Normal));
    ShowRows();
    ShowButtons();
    CheckGemIcon();
}

void EquipmentItemControl::CheckGemIcon() {
    if (_equipment) ShowMarks(_equipment->_data);
}

void EquipmentItemControl::ShowRows() {
    const EquipmentData& data = _equipment->_data;
    Object& rows = *_detail_attr_parent;
    Utils::ClearChildrenImmediate(rows);
    // Starts at 1 because attribute 0 is already in the heading. The row whose index equals
    // _xl_index is marked.
    for (int i = 1; i < std::ssize(data._attrs); ++i) {
        const eEquipmentAttrQuality quality = EquipmentAttr::GetQuality(data._attrs[i]._type);
        rows.AddChild().Add<EquipmentAttrShow>().Setup(EquipmentAttr::GetAttrDesc(data._attrs[i], quality), quality,
                                                       i == data._xl_index);
    }
    // The rows these pointed to have just been cleared, and the new piece may have neither a gem
    // row nor a suit row.
    _gem_attr = nullptr;
    _suit_attr = nullptr;
    // An open socket gets its row even when it is empty; a piece without a socket gets none.
    if (data._gem_info > Gem::kNoSocket) {
        _gem_attr = &rows.AddChild().Add<EquipmentGemShow>();
        _gem_attr->Setup(data._gem_info, *_equipment, _show_type == Role::Sell || _show_type == Role::Change, 0);
    }
    if (data._suit_id != eSuitType::None) {
        // Only a piece shown for changing counts the suit pieces on the current hero; in other
        // roles the count is 0.
        const int worn =
            _show_type == Role::Change ? HeroInfoControl::Instance()->GetCurrentHeroSuitCount(data._suit_id) : 0;
        _suit_attr = &rows.AddChild().Add<EquipmentAttrSuit>();
        _suit_attr->Setup(data._suit_id, worn, true, false, -1);
    }
}

void EquipmentItemControl::ShowButtons() {
    const GlobalThings& things = *GlobalThings::Instance();
    // A shop's offer is not the player's to lock or dismantle.
    const bool owned = _show_type != Role::None && _show_type != Role::Buy;
    // The lock is offered only on the player's own pieces, on cards that were not set up for a
    // hero, and not while choosing.
    _lock_btn->SetActive(_hero_index < 0 && owned && _show_type != Role::Select);
    _lock_state->SetPicture(_equipment->_locked ? things._tex_lock : things._tex_unlock);
    _lock_state->SetColor(_equipment->_locked ? Color{1, 1, 0} : Color{0.78f, 0.78f, 0.78f, 0.78f});

    const char* key = ButtonKey(_show_type);
    const int yield = _equipment->GetSellMatCount();
    // Dismantling needs a role without a key and the bottom button needs one with a key, so the
    // two are not shown together.
    _sell_btn->SetActive(!key && owned);
    const int star = _equipment->GetSellMatStar();
    _sell_mat_icon->SetPicture(Picture("EquipMat/" + EquipMatItem::GetIconName(_equipment->GetSellMatType(), star)));
    _sell_mat_frame->SetColor(EquipMatItem::GetColor(star));
    // Shows a range of one either way: a count of 3 reads x(2-4).
    _sell_mat_count->SetText(fmt::format("x({}-{})", yield - 1, yield + 1));

    // Only a choice made for a given hero is checked. The index is tested before at(), which would
    // throw on -1. For a hero of level 25, a piece that requires 30 has its level in the warning
    // colour and a disabled button that gives the reason.
    const bool too_low =
        _show_type == Role::Select && _hero_index >= 0 &&
        DataControl::Instance()->_heros.at(_hero_index)->_charState._level < _equipment->_data.RequireLv();
    _level->SetColor(too_low ? theme::kBad : theme::kMuted);
    _bottom_btn->object().SetActive(key != nullptr);
    // A piece already selected keeps its button, with its own label, but it cannot be pressed.
    if (key)
        SetBottomBtnEnable(!too_low && _show_type != Role::Selected,
                           text::Get(too_low ? "ui_invalid_equipment_lv" : key));
}

void EquipmentItemControl::SetBottomBtnEnable(bool enabled, const std::string& label) {
    _bottom_btn->SetAvailable(enabled);
    // The button was built without words, so its label gets its text here.
    _bottom_btn->object().GetBelow<Label>(true)->SetText(label);
}

// Changing the role is enough, as Refresh derives the label and the state of the button from it.
void EquipmentItemControl::SetSelected(bool selected) {
    _show_type = selected ? Role::Selected : Role::Select;
    Refresh();
}

// Lasts until the next Refresh, when ShowButtons shows the button again for this role.
void EquipmentItemControl::HideChangeBtn() {
    if (_show_type == Role::Change) _bottom_btn->object().SetActive(false);
}

void EquipmentItemControl::OnClickBottomBtn() {
    // SetBottomBtnEnable may have turned the button off for a low level or a piece already
    // selected, so a tap is ignored here too.
    if (!_bottom_btn->available() || !_equipment) return;
    // Whoever hears of it may set this card up again.
    const std::shared_ptr<Equipment> piece = _equipment;
    // The role that chose the label also chooses the action. Collecting and dock moves are only
    // announced by a signal, and their listeners do the work.
    if (_show_type == Role::Sell)
        OnClickSell();
    else if (_show_type == Role::Buy)
        OnCloseItemDetailDlg();
    else if (_show_type == Role::Select)
        OnClickSelect();
    else if (_show_type == Role::Change)
        OnClickChange();
    else if (_show_type == Role::Drop)
        OnClickDrop();
    else if (_show_type == Role::AddToTuLu)
        SingleItemShowControl::Instance()->_collecting.Emit(piece);
    else if (_show_type == Role::AddToDock)
        TileActions::Instance()->add_to_dock.Emit(piece);
    else if (_show_type == Role::GetFromDock)
        TileActions::Instance()->get_from_dock.Emit(piece);
}

void EquipmentItemControl::OnClickSelect() {
    // Whoever hears of it may set this card up again.
    if (const std::shared_ptr<Equipment> piece = _equipment; piece && _notify_target) _notify_target(piece);
}

void EquipmentItemControl::OnClickSell() {
    if (!_equipment) return;
    // The lock comes before the grade, so that a locked piece does not even raise the question.
    if (_equipment->_locked) return Utils::ShowTip(text::Get("tip_item_locked"));
    // Lower grades are dismantled at once. From kPrimordial on, a dialog opens and nothing is sold
    // in this call.
    if (_equipment->_data._yuangu < EquipmentData::kPrimordial) return ConfirmSell();
    Utils::PopupDialog(*SingleItemShowControl::Instance()->_confirm_sell_taigu);
}

// Expects the checks in OnClickSell to have been made, as the lock is not looked at again. The
// card closes even if there is no piece.
void EquipmentItemControl::ConfirmSell() {
    if (_equipment) BagControl::SellEquipment(_equipment);
    OnCloseItemDetailDlg();
}

// The chooser opens over the card, which leaves a moment later.
void EquipmentItemControl::OnClickChange() {
    // The chooser needs the hero's type. If there is no hero, or the chooser does not open, the
    // card stays.
    const CharControl* hero = HeroInfoControl::Instance()->GetCurrentHero();
    if (hero && ChooseEquipmentDlg::Instance()->ShowSelectEquipmentDlg(_slot_index, _equipment, false, hero->_charType))
        CallLater(0.5f, [this] { OnCloseItemDetailDlg(); });
}

void EquipmentItemControl::OnClickDrop() {
    if (!_equipment) return;
    // The piece taken off needs a place in the bag, so a full bag stops this before anything
    // changes.
    if (EquipmentBag::Instance()->IsFull()) return Utils::ShowTip(text::Get("tip_max_equipbag"));
    ChooseEquipmentDlg::Instance()->DropCurrentEquipment();
}

void EquipmentItemControl::OnClickLocked() {
    if (!_equipment) return;
    // The flag is changed on the shared piece itself; ShowButtons redraws the icon and the save
    // makes the change last.
    _equipment->_locked = !_equipment->_locked;
    ShowButtons();
    SaveCurrentEquipment();
}

void EquipmentItemControl::OnClickLevelUp() {
    if (_equipment && _equipment->_data._forge_level >= EquipmentData::GetMaxForgeLevel())
        Utils::ShowTip(text::Get("tip_max_level"));
}

// _type decides where the piece is written, so it has to match the place the piece came from. The
// pop-up is refreshed at the end for every type.
void EquipmentItemControl::SaveCurrentEquipment() {
    if (!_equipment) return;
    SingleItemShowControl& popup = *SingleItemShowControl::Instance();
    HeroInfoControl& screen = *HeroInfoControl::Instance();
    EquipDockDlg& dock = *EquipDockDlg::Instance();
    // The bag stores the change whether or not the dock is open. Its tile in the dock window is
    // redrawn only if the store succeeded and the window is showing.
    if (_type == EquipmentItemType::Bag && EquipmentBag::Instance()->RefreshItem(*_equipment) && dock.IsShowingDock())
        dock.RefreshBagEquipment(*_equipment);
    // This one call both redraws the tile and stores the piece.
    if (_type == EquipmentItemType::Dock) dock.RefreshDocked(*_equipment);
    if (CharControl* hero = _type == EquipmentItemType::Hero ? Wearer(_hero_index) : nullptr) {
        // The screen may still show a set that has since been put aside: the piece is stored with its own set.
        const CharState& state = hero->_charState;
        // Goes through both sets, the current one first: if that is set 1, the other is set 0.
        for (const int set : {state._currentEquipmentsIndex, state.second_set() ? 0 : 1}) {
            for (const auto& [slot, piece] : set == 1 ? state._equipments1 : state._equipments0) {
                // Compares pointers, so only a slot that holds this very piece is written, and not
                // one with an equal piece.
                if (piece == _equipment)
                    DataControl::Instance()->SaveHeroEquipment(hero->_char_index, slot, piece.get(), set);
            }
        }
        // Comes after the saving, so that the hero is rebuilt from the changed piece.
        screen.Rebuild(*hero);
    }
    popup.RefreshShow();
}

void EquipmentItemControl::OpenSlot() {
    // The material is spent first: without it the player gets a tip and the piece is left alone.
    // The card must hold a piece when this is called.
    if (!MaterialBag::Instance()->RemoveItem(eEquipMatItemType::DaKongQi, 1))
        return Utils::ShowTip(text::Get("tip_no_dakongqi"));
    // From now on ShowRows gives the piece a gem row; saving at once keeps the socket together
    // with the material spent on it.
    _equipment->_data._gem_info = Gem::kEmptySocket;
    SaveCurrentEquipment();
    SoundManager::Instance()->PlaySound("Forge");
}
