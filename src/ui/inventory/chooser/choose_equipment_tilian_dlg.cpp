/*
 * Holds the pickers and slots around refining, and the rows for gems. A ChooseEquipmentLvup slot
 * passes a click to ForgeTiLianDlg; ChooseEquipmentTiLianDlg offers pieces by chips and hands the
 * chosen one back to that dialog through ConfirmChooseEquipment. The slots draw themselves from
 * their piece and role in RefreshState, which has to run again when either their piece or the
 * target changes. ChooseGemControl shows a gem and forwards the click to SingleItemShowControl,
 * while ChooseEquipmentLvupDlg is a simpler list that marks the chosen card. In all of them
 * OnCreate binds the widgets that the other methods use.
 */
#include "ui/inventory/chooser/choose_equipment_tilian_dlg.h"

#include <fmt/core.h>

#include "core/global_things.h"
#include "core/utils.h"
#include "crafting/book/tulu_dlg.h"
#include "crafting/refine/forge_tilian_dlg.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equipment_bag.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/scroll_view.h"
#include "platform/ui/widgets/sprite.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/inventory/chooser/choice_chips.h"
#include "ui/inventory/equipment/equipment_item_control.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/tiles/tile_marks.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

using Role = EquipmentItemBottomBtnType;
using enum eEquipmentType;

constexpr Vec2 kCardSize = EquipmentItemControl::kSize;
// The division rounds down, and the 2 makes up for the cut-off part with a card to spare: if a
// card and its gap took 400 of a page 2000 wide, this would be 7.
constexpr int kFirstCards = static_cast<int>(theme::kPageSize.x / (kCardSize.x + theme::kGap)) + 2;
// The distance between the centres of neighbouring chips, and so also the width that one chip adds
// to the row.
constexpr float kChipStep = 300;
constexpr Color kEmptyGreen{0, 1, 0}, kGrey{0.5f, 0.5f, 0.5f};

// The kinds that a chip stands for: heads, chests and feet gather their three variants; the variants make none.
std::vector<eEquipmentType> ChipTypes(eEquipmentType type) {
    // A type is a variant when it belongs to a family without being the family's head type. In a
    // list with Head and its variants, Head alone yields a chip, and that chip counts them all;
    // without this the same pieces would appear under several chips.
    const bool variant = (IsHeadType(type) && type != Head) || (IsChestType(type) && type != Chest) ||
                         (IsFootType(type) && type != Foot);
    return variant ? std::vector<eEquipmentType>{} : WithVariants(type);
}

}  // namespace

// The refine picker

void ChooseEquipmentTiLianDlg::OnCreate() {
    const View candidates =
        Scroll(Row().Gap(theme::kGap).Bind(_equipment_select_parent), Flow::Row).Grow().Bind(_candidates_scroll);
    // The chips' parent is a Stack and not a Row, because ShowSelectEquipmentDlg works out the
    // chips' positions and the parent's width itself.
    _equipment_select_dlg =
        &theme::Page(
             "choose_tilian", "ui_tilian_choose", [this] { OnClickCloseDlg(); },
             Row(Scroll(Stack().Bind(_equiptype_sel_p).Height(theme::kTouchSize), Flow::Row)).Height(110),
             candidates.Height(kCardSize.y))
             .Build(Canvas::Layer(CanvasLayer::Popups));
}

ChooseEquipmentTiLianDlg::Equipments ChooseEquipmentTiLianDlg::FindTargetEquipment(
    const std::vector<eEquipmentType>& equip_types) const {
    // The book's designs are not filtered by _quality_require or _except_equip; those two matter
    // for the bag alone.
    if (_from_tulu) return TuLuDlg::GetEquipmentByType(equip_types, true, _include_hammer);
    return EquipmentBag::Instance()->GetEquipmentByTypes(equip_types, _quality_require, _except_equip.get(),
                                                         _include_hammer);
}

bool ChooseEquipmentTiLianDlg::ShowSelectEquipmentDlg(const std::vector<eEquipmentType>& equip_types, bool popup_dlg,
                                                      int quality_require, std::shared_ptr<Equipment> except_equip,
                                                      bool from_tulu, bool include_hammer) {
    // The conditions are stored before the first search, because FindTargetEquipment reads them
    // from the members. The chips search through it again later, so they must stay unchanged while
    // the picker is open.
    _quality_require = quality_require;
    _except_equip = std::move(except_equip);
    _from_tulu = from_tulu;
    _include_hammer = include_hammer;
    const Equipments all = FindTargetEquipment(equip_types);
    // Nothing has been drawn yet at this point, so a failed opening leaves the chips and cards of
    // the last one as they were.
    if (all.empty()) {
        Utils::ShowTip(text::Get("tip_no_equip_clear"));
        return false;
    }
    popup_dlg ? Utils::PopupDialog(*_equipment_select_dlg) : _equipment_select_dlg->SetActive(true);

    // The old chips have to be gone at once: the loop at the end shifts all children of the
    // parent, and leftovers would be moved along with the new ones.
    Utils::ClearChildrenImmediate(*_equiptype_sel_p);
    const auto notify = [this](ChooseEquipType& chip) { OnChooseEquipType(chip); };
    // None stands first in the list of the All chip, ahead of the requested types.
    // OnEquipTypeChoosed takes it out again before it searches.
    std::vector<eEquipmentType> every{None};
    every.insert(every.end(), equip_types.begin(), equip_types.end());
    ChooseEquipType& all_chip = _equiptype_sel_p->AddChild().Add<ChooseEquipType>();
    all_chip.Setup(every, notify, static_cast<int>(all.size()));
    float x = 0;
    for (const eEquipmentType type : equip_types) {
        const std::vector<eEquipmentType> types = ChipTypes(type);
        // No types means a variant, whose pieces are counted under its family's chip.
        if (types.empty()) continue;
        const int count = static_cast<int>(FindTargetEquipment(types).size());
        if (count == 0) continue;
        ChooseEquipType& chip = _equiptype_sel_p->AddChild().Add<ChooseEquipType>();
        chip.Setup(types, notify, count);
        // The step is added before the position is set: the All chip stays at 0, the first kind
        // stands at 300, the second at 600. Kinds that were skipped leave no gap.
        chip.object().position.x = x += kChipStep;
    }
    // The chips stand in a row from the left, a step apart.
    const float width = x + kChipStep;
    Widget::Of(*_equiptype_sel_p).SetSize({width, theme::kTouchSize});
    // Positions are measured from the parent's middle, so the row is moved left by half its width,
    // less half a step. With two kinds x is 600 and the width 900; the shift is -300, and the
    // chips end at -300, 0 and 300.
    for (Object* chip : _equiptype_sel_p->children()) chip->position.x += -width / 2 + kChipStep / 2;
    // Choosing the All chip comes last, when the row is in place; it fills the list, so the picker
    // opens with everything on offer.
    all_chip.OnChooseType();
    return true;
}

void ChooseEquipmentTiLianDlg::OnEquipTypeChoosed(const ChooseEquipType& chip) {
    // A copy of the chip's types, since None is erased from it and the chip must keep its own list
    // for the next click.
    std::vector<eEquipmentType> types = chip.GetEquipTypes();
    std::erase(types, None);
    Utils::ClearChildrenImmediate(*_equipment_select_parent);
    // These refer to cards and holders that were just destroyed, so they are emptied together with
    // them.
    _choose_equips.clear();
    _candidate_places.clear();
    _made_cards = 0;
    // The search runs afresh on each choice, so the list shows what the bag or the book holds now
    // and not what it held on opening.
    _candidates = FindTargetEquipment(types);
    for (int place = 0; place < std::ssize(_candidates); ++place) {
        _candidate_places.push_back(&Stack()
                                         .Size(kCardSize.x, kCardSize.y)
                                         .Name(fmt::format("tilian_candidate_{}", place))
                                         .Build(*_equipment_select_parent));
    }
    _candidates_scroll->Reset();
    MakeCards(0, kFirstCards);
    Utils::RefreshUIGrid(*_equipment_select_parent);
}

// Each candidate keeps its place in the list and is given its card once it comes near the view.
void ChooseEquipmentTiLianDlg::OnFrame() {
    // Closing leaves the candidates in place, so it is the check for an active window that stops a
    // hidden picker from making more cards.
    if (!_equipment_select_dlg->active_in_scene() || _made_cards == std::ssize(_candidates)) return;
    constexpr float kStride = kCardSize.x + theme::kGap;
    const int first = static_cast<int>(_candidates_scroll->offset() / kStride);
    // With a stride of 400, an offset of 1000 and a view 1600 wide, first is 2 and the range runs
    // from 1 up to 8, which is places 1 to 7. MakeCards cuts off what lies outside the list, such
    // as the -1 at the very start.
    MakeCards(first - 1, first + static_cast<int>(Widget::Of(_candidates_scroll->object()).size().x / kStride) + 2);
}

void ChooseEquipmentTiLianDlg::MakeCards(int from, int to) {
    for (int place = std::max(from, 0); place < std::min<int>(to, std::ssize(_candidates)); ++place) {
        Object& holder = *_candidate_places[place];
        if (!holder.children().empty()) continue;
        const auto& piece = _candidates[place];
        auto& card = holder.AddChild("card").Add<EquipmentItemControl>();
        // The piece is meant for the refine dialog and not for a hero, so -1 stands where
        // ChooseEquipmentDlg passes the hero's index and the slot.
        card.Setup(piece, piece->_data._type, Role::Select, EquipmentItemType::Bag, -1, -1);
        card.SetNotifyTarget([this](std::shared_ptr<Equipment> chosen) { NotifySelect(std::move(chosen)); });
        // Cards are listed in the order they are made, which follows the scrolling. After a jump
        // to the end, late places come before middle ones, so an index here is not a place in
        // _candidates.
        _choose_equips.push_back(&card);
        ++_made_cards;
    }
}

void ChooseEquipmentTiLianDlg::OnSelectEquipment(std::shared_ptr<Equipment> equipment) {
    // The piece is moved into the call, so nothing after it may use `equipment`.
    ForgeTiLianDlg::Instance()->ConfirmChooseEquipment(std::move(equipment));
    OnClickCloseDlg();
}

// The window is only hidden. Candidates, cards and _except_equip stay, and keep their pieces
// alive, until a later opening replaces them.
void ChooseEquipmentTiLianDlg::OnClickCloseDlg() {
    _equipment_select_dlg->SetActive(false);
}

bool ChooseEquipmentTiLianDlg::IsShown() const {
    // The reference is empty until OnCreate has built the page, and that counts as not shown.
    return _equipment_select_dlg && _equipment_select_dlg->active();
}

// The refine slots

void ChooseEquipmentLvup::OnCreate() {
    // The gold ring sits inside this sign, so it can be seen only while the sign itself is shown.
    const View ancient = Stack(Icon(Picture("Theme/Disc"), 56).Tint(theme::kInk), Icon(Picture("Bags/Ancient"), 40),
                               Icon(Picture("Theme/Ring"), 56).Tint(theme::kGold).Hidden().Bind(_taigu_sign))
                             .Anchor(kTopLeft)
                             .Offset(10, -10)
                             .Depth(2)
                             .Hidden();
    const View marks = Column(Icon({}, 44).Background(Picture("Theme/Disc"), theme::kInk).Hidden().Bind(_gem_icon),
                              Stack(Icon(Picture("Theme/Disc"), 44).Tint(theme::kInk), Icon(Picture("Bags/Suit"), 36))
                                  .Hidden()
                                  .Bind(_suit_icon))
                           .Anchor(kBottomLeft)
                           .Offset(10, 10)
                           .Depth(2);
    // The role goes into the names of the slot and its remove button, so the widgets of the three
    // slots can be told apart.
    const std::string role(EnumName(_tilian_type));
    const View remove = theme::IconButton("tilian_remove_" + role, Picture("Theme/Minus"), [this] { OnClickRemove(); })
                            .Anchor(kTopRight)
                            .Offset(8, 8)
                            .Depth(3)
                            .Hidden()
                            .Bind(_remove_btn);
    const View frame = Icon(GlobalThings::Instance()->_general_bg_frame, 260)
                           .Bind(_bg)
                           .Add(Icon(Picture("Theme/Rounded")).Cover().Bind(_icon_bg), Icon({}, 200).Bind(_draw),
                                ancient.Bind(_yuangu_sign), marks,
                                theme::WorldText().FontSize(40).Anchor(kBottomRight).Offset(-12, 6).Hidden().Bind(_lv),
                                Icon(Picture("Theme/Glow")).Cover().Depth(4).Hidden().Bind(_shine))
                           .Name("tilian_slot_" + role)
                           .OnClick([this] { OnClickSlot(); });
    Stack(Column(frame, theme::Body().TextAlign(Align::Centre).Width(360).Height(110).Bind(_name))
              .Gap(theme::kSmallGap)
              .AlignItems(Align::Centre),
          remove)
        .Width(380)
        .BuildInto(object());
    // The first refresh must follow the build, since it writes to the widgets bound above. It
    // gives the slot its empty look, or its piece if one was set before.
    RefreshState();
}

Picture ChooseEquipmentLvup::IconDefault() const {
    switch (_tilian_type) {
        case eChooseEquipTiLianType::Material:
            return Picture("Equipments/Weapon_PikeF23");
        case eChooseEquipTiLianType::Result:
            return Picture("Theme/Help");
        default:
            return Picture("Theme/Plus");
    }
}

// Returns the key of the text and not the text itself; RefreshState looks it up with text::Get.
const char* ChooseEquipmentLvup::NameDefault() const {
    switch (_tilian_type) {
        case eChooseEquipTiLianType::Material:
            return "ui_tilian_slot_material";
        case eChooseEquipTiLianType::Result:
            return "ui_tilian_slot_result";
        default:
            return "ui_tilian_slot_target";
    }
}

void ChooseEquipmentLvup::Setup(std::shared_ptr<Equipment> equipment) {
    _equipment = std::move(equipment);
    RefreshState();
}

// Clears this slot alone, without telling the refine dialog; OnClickRemove is the way that also
// updates the others.
void ChooseEquipmentLvup::ClearSelect() {
    _equipment = nullptr;
    RefreshState();
}

void ChooseEquipmentLvup::RefreshState() {
    // The badges are switched off first because the branch for an empty slot doesn't touch them;
    // without this they would remain from the piece before.
    _yuangu_sign->SetActive(false);
    _gem_icon->object().SetActive(false);
    _suit_icon->SetActive(false);
    if (_equipment) {
        const EquipmentData& data = _equipment->_data;
        const Color quality = _equipment->GetIconBGColor();
        _draw->SetPicture(_equipment->GetIconTexture());
        _name->SetText(_equipment->_descname);
        _bg->SetColor(quality);
        _name->SetColor(quality);
        _icon_bg->SetColor(quality.WithAlpha(0.25f));
        // The result is an outcome and not a choice, so it can't be taken out of its slot.
        _remove_btn->SetActive(_tilian_type != eChooseEquipTiLianType::Result);
        _lv->object().SetActive(true);
        _lv->SetText(std::to_string(data._level));
        _yuangu_sign->SetActive(data._yuangu > 0);
        // The ring marks the one value kPrimordial, while the sign around it appears for any value
        // above 0.
        _taigu_sign->SetActive(data._yuangu == EquipmentData::kPrimordial);
        const bool socket = data._gem_info > Gem::kNoSocket;
        _gem_icon->object().SetActive(socket);
        // SocketPicture is asked only when there is a socket; otherwise the icon keeps its old
        // picture, hidden.
        if (socket) _gem_icon->SetPicture(SocketPicture(data._gem_info));
        _suit_icon->SetActive(data._suit_id != eSuitType::None);
    } else {
        _draw->SetPicture(IconDefault());
        _name->SetText(text::Get(NameDefault()));
        _bg->SetColor(kWhite);
        _name->SetColor(kWhite);
        _icon_bg->SetColor(kGrey.WithAlpha(0.25f));
        _remove_btn->SetActive(false);
        _lv->object().SetActive(false);
    }
    // The tint of an empty slot tells whether it can be filled now: the target is green at any
    // time, the material green once there is a target and grey before, the result grey. A filled
    // slot shows its picture untinted.
    switch (_tilian_type) {
        case eChooseEquipTiLianType::Target:
            _draw->SetColor(_equipment ? kWhite : kEmptyGreen);
            break;
        case eChooseEquipTiLianType::Material: {
            // A refine dialog that doesn't exist yet counts as having no target. The target is
            // read only during a refresh, so this slot needs another RefreshState when the target
            // is set or removed, or its colour stays behind.
            const bool has_target = ForgeTiLianDlg::Instance() && ForgeTiLianDlg::Instance()->GetTargetEquipment();
            _draw->SetColor(_equipment ? kWhite : has_target ? kEmptyGreen : kGrey);
            break;
        }
        case eChooseEquipTiLianType::Result:
            _draw->SetColor(_equipment ? kWhite : kGrey);
            break;
    }
}

// RefreshState leaves this colour alone, so it outlasts a change of piece until it is set again.
void ChooseEquipmentLvup::SetLevelUped(bool level_uped) {
    _lv->SetColor(level_uped ? kEmptyGreen : kWhite);
}

void ChooseEquipmentLvup::OnClickSlot() {
    ForgeTiLianDlg& refine = *ForgeTiLianDlg::Instance();
    switch (_tilian_type) {
        case eChooseEquipTiLianType::Target:
            return refine.ShowSelectType();
        case eChooseEquipTiLianType::Material:
            // A material can be chosen only for a given target; without one the click ends in the
            // tip.
            if (refine.GetTargetEquipment()) return refine.ShowSelectMatSource();
            return Utils::ShowTip(text::Get("tip_tilian_no_target"));
        case eChooseEquipTiLianType::Result:
            // A click on the result just shows the piece, with no action button, and an empty
            // result does nothing.
            if (_equipment) SingleItemShowControl::Instance()->Show(_equipment, Role::None, EquipmentItemType::Bag);
            return;
    }
}

void ChooseEquipmentLvup::OnClickRemove() {
    // The slot is emptied before the dialog is involved, so that what follows finds it without its
    // piece.
    ClearSelect();
    ForgeTiLianDlg& refine = *ForgeTiLianDlg::Instance();
    if (_tilian_type == eChooseEquipTiLianType::Target) {
        // Removing the target also removes the material, through that slot's own handler. For a
        // Material slot this comes back here once, takes the other branch and ends in
        // RefreshResult, so the result is refreshed in both cases.
        refine._mat_equip->OnClickRemove();
    } else if (_tilian_type == eChooseEquipTiLianType::Material) {
        refine.RefreshResult();
    }
}

// The gem cells

void ChooseGemControl::OnCreate() {
    // The card would take its own name; the cell keeps the one that it was made with.
    const std::string name = object().name;
    const View button =
        theme::Button("gem_button", {}, [this] { OnClickSelected(); }).Width(220).Bind(_right_btn_lb).Bind(_button);
    const View count = theme::WorldText().FontSize(34).Anchor(kBottomRight).Offset(-2, 0).Depth(2).Bind(_count_lb);
    // The whole row reacts like its button, both through OnClickSelected.
    theme::Card({}, [this] { OnClickSelected(); })
        .Add(Icon(Picture("Theme/Rounded"), 104).Bind(_bg).Add(Icon({}, 84).Bind(_icon), count),
             Column(theme::Body().Bind(_name), theme::Caption().Bind(_desc)).Grow(), button)
        .Gap(theme::kSmallGap)
        .AlignItems(Align::Centre)
        .BuildInto(object());
    object().name = name;
}

void ChooseGemControl::Setup(std::shared_ptr<EquipMatItem> gem, int count, bool drop_or_plug,
                             eEquipmentType socket_type) {
    _gem = std::move(gem);
    _drop_or_plug = drop_or_plug;
    // An empty socket has nothing to take out, so its button goes; the early return below can then
    // leave the button's text as it is.
    _button->SetActive(_gem != nullptr);
    if (!_gem) {
        _count_lb->object().SetActive(false);
        _icon->SetPicture(GlobalThings::Instance()->_gem_empty);
        _icon->SetColor(kBlack);
        _name->SetText(text::Get("ui_empty_slot"));
        _desc->SetText("");
        _bg->SetColor(kWhite);
        return;
    }
    // A count makes sense for a stack in the bag; the gem in the socket is a single one, so its
    // number is hidden.
    _count_lb->object().SetActive(!drop_or_plug);
    _count_lb->SetText(std::to_string(count));
    _right_btn_lb->SetText(text::Get(drop_or_plug ? "ui_equipment_drop" : "ui_equipment_plug"));
    _icon->SetPicture(Picture("EquipMat/" + EquipMatItem::GetIconName(_gem->_type, _gem->_star)));
    _icon->SetColor(kWhite);
    _bg->SetColor(EquipMatItem::GetGemColor(_gem->_type));
    _name->SetText(_gem->_descname);
    // The attribute depends on the type of the piece as well as on the gem, so the same gem can
    // read differently on another piece. If there is no attribute for the pair, the description
    // stays empty.
    const auto attr = Gem::GetGemAttr(Gem::GetGemInfo(_gem->_type, _gem->_star), socket_type);
    _desc->SetText(attr ? GemAttr::GetGemAttrDesc(attr->_type, attr->_value) : "");
}

void ChooseGemControl::OnClickSelected() {
    // The row itself can still be clicked when its button is hidden, so an empty socket has to be
    // caught here.
    if (!_gem) return;
    SingleItemShowControl& popup = *SingleItemShowControl::Instance();
    // Taking out needs no argument, because the pop-up acts on the piece it is showing; setting
    // has to say which gem.
    if (_drop_or_plug) return popup.DropGem();
    popup.PlugGem(_gem);
}

// The level-up picker

void ChooseEquipmentLvupDlg::OnCreate() {
    _equipment_select_dlg =
        &theme::Page(
             "choose_lvup", "ui_equipment_choose", [this] { OnClickCloseDlg(); },
             Scroll(Row().Gap(theme::kGap).Bind(_equipment_select_parent), Flow::Row).Height(kCardSize.y))
             .Build(Canvas::Layer(CanvasLayer::Popups));
}

bool ChooseEquipmentLvupDlg::ShowSelectEquipmentDlg(const std::vector<eEquipmentType>& equip_types,
                                                    std::shared_ptr<Equipment> cur_equp, bool popup_dlg) {
    _slot_index = -1;
    // Quality 0, no exception and no hammer: the conditions that the refine picker takes from its
    // caller are fixed here.
    const auto offer = EquipmentBag::Instance()->GetEquipmentByTypes(equip_types, 0, nullptr, false);
    // `cur_equp` only decides whether the window may open. With a worn piece and an empty bag it
    // opens with an empty list.
    if (!cur_equp && offer.empty()) {
        Utils::ShowTip(text::Get("tip_no_equip_clear"));
        return false;
    }
    // The cards and the references to them go together, and only after the check above, so a
    // failed opening keeps the former list.
    Utils::ClearChildrenImmediate(*_equipment_select_parent);
    _choose_equips.clear();
    // The picker also works without a hero screen or a current hero; the cards then get -1 as the
    // hero's index.
    const CharControl* hero = HeroInfoControl::Instance() ? HeroInfoControl::Instance()->GetCurrentHero() : nullptr;
    // All cards are made at once, not as they come into view, so the cost of opening grows with
    // the number of pieces.
    for (const auto& piece : offer) {
        auto& card = _equipment_select_parent->AddChild("card").Add<EquipmentItemControl>();
        card.Setup(piece, piece->_data._type, Role::Select, EquipmentItemType::Bag, hero ? hero->_char_index : -1, -1);
        _choose_equips.push_back(&card);
    }
    Utils::RefreshUIGrid(*_equipment_select_parent);
    popup_dlg ? Utils::PopupDialog(*_equipment_select_dlg) : _equipment_select_dlg->SetActive(true);
    return true;
}

void ChooseEquipmentLvupDlg::OnSelectEquipment(const std::shared_ptr<Equipment>& equipment) {
    // Every card is set anew, so the mark of an earlier choice disappears. Cards are compared by
    // the piece they point to: two pieces with equal values are still different.
    for (EquipmentItemControl* card : _choose_equips) card->SetSelected(card->GetCurEquipment() == equipment);
    OnClickCloseDlg();
}

void ChooseEquipmentLvupDlg::OnClickCloseDlg() {
    // Cards and marks stay behind the hidden window until the next successful opening rebuilds
    // them.
    _equipment_select_dlg->SetActive(false);
}
