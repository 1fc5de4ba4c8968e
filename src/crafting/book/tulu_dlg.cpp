/*
 * Keeps a book of collected legendary designs. A tab stands for a kind of equipment with its
 * variants, and selecting it fills the grid with one cell for each design. A missing design whose
 * piece lies in the bag can be added: the piece is traded for materials and the design is marked
 * in the store. The marks are read from the shared `EquipmentDefineAll`, so they must be reloaded
 * there before the grid, the tabs or the milestones are refreshed. The milestone list counts the
 * collected designs and signals the book to update the badge on its rewards button.
 */
#include "crafting/book/tulu_dlg.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "items/equipment/equipment_define.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equipment_bag.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"
#include "platform/ui/widgets/scroll_view.h"
#include "platform/ui/widgets/sprite.h"
#include "story/even_ice_reward_manager.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/shine.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

namespace {

using enum eEquipmentType;
using Role = EquipmentItemBottomBtnType;

// The order of the tabs from left to right; Show opens the first. Variants are not listed here, as
// TypesOf adds them to their kind.
constexpr eEquipmentType kTabKinds[] = {Weapon_Sword, Weapon_2Sword, Weapon_Bow, Weapon_Pike, Weapon_Staff, Shield,
                                        Offhand,      Book,          Head,       Chest,       Foot};
constexpr Color kSelectedBack{0.25f, 0.25f, 0.25f}, kUnknownGrey{0.5f, 0.5f, 0.5f};
constexpr int kLegendary = EquipmentData::kLegendary;
constexpr int kFirstId = EquipmentData::kFirstLegendaryId;
constexpr int kFirstGemCode = 100;  // socket codes from here on hold a gem

// The catalogue's entry for a type: the last, should there be several.
const EquipmentDefine* LastDefine(eEquipmentType type) {
    const auto& defines = EquipmentDefineAll::Instance()->_equips_defines;
    const auto found = std::ranges::find(defines.rbegin(), defines.rend(), type, &EquipmentDefine::_type);
    return found == defines.rend() ? nullptr : &*found;
}

// A collected state of 2 builds the piece as ancient, and any other state builds it plain. `index`
// is the place of the design within its type, not its unique id.
std::shared_ptr<Equipment> BuildDesign(eEquipmentType type, int index, int tulu_state) {
    return EquipmentGenerator::GenerateFixedEquipment(DataControl::Instance()->_maxEquipLevel, type, index,
                                                      tulu_state == 2 ? EquipmentData::kAncient : 0, 0, eSuitType::None,
                                                      0);
}

// The grid only shows its pieces, so building them leaves the game's own rolls where they were.
std::shared_ptr<Equipment> BuildForShow(eEquipmentType type, int index, int tulu_state) {
    // The generator draws from this shared state, so it is saved before the build and put back
    // after it.
    Random& shared = Random::Shared();
    const Random::State before = shared.state();
    auto piece = BuildDesign(type, index, tulu_state);
    shared.Restore(before);
    return piece;
}

// An index becomes a unique id by adding `kFirstId`: index 3 is the piece with id `kFirstId + 3`.
// The opposite step is found wherever a piece is matched to its design.
bool InBag(eEquipmentType type, int index) {
    return EquipmentBag::Instance()->GetFixedEquipment(type, kFirstId + index) != nullptr;
}

void DropAtHero(std::shared_ptr<ItemBase> item) {
    MapControl::Instance()->DropItem(std::move(item), std::nullopt, 0, true);
}

// The fraction is cut, not rounded: 199 of 200 reads 99%, so a kind that lacks a design does not
// read 100%.
std::string PercentText(float percent) {
    return fmt::format("{}%", static_cast<int>(percent * 100));
}

}  // namespace

// The tabs

std::vector<eEquipmentType> TuLuEquipTab::TypesOf(eEquipmentType equip_type) {
    // ShowEquipType takes the first entry to be the kind itself and the later ones to be its
    // variants.
    return WithVariants(equip_type);
}

void TuLuEquipTab::OnCreate() {
    const View mark = Icon(Picture("Bags/Uncollected"), 40)
                          .Background(Picture("Theme/Disc"), theme::kInk)
                          .Anchor(kBottomRight)
                          .Offset(-8, 8)
                          .Depth(2)
                          .Hidden();
    Stack(Icon(Picture("Theme/Lacquer")).Cover().Hidden().Bind(_select_sign),
          Column(theme::Body().OneLine().TextAlign(Align::Centre).Bind(_title),
                 theme::Bar(theme::kGold).Bind(_percent_fill),
                 theme::Caption().OneLine().TextAlign(Align::Centre).Bind(_percent))
              .Gap(6)
              .Padding(16, 10),
          mark.Bind(_tip_new))
        .Background(Picture("Theme/Card"), kBlack)
        .MinSize(132, 150)
        .Height(150)
        .OnClick([this] { OnClicked(); })
        .BuildInto(object());
    _bg = &Widget::Of(object());
}

// The tab is created without a kind, so this has to run before its first click, which passes
// `_equip_type` to the book.
void TuLuEquipTab::Setup(eEquipmentType equip_type) {
    _equip_type = equip_type;
    object().name = fmt::format("tulu_tab_{}", ToInt(equip_type));
    _title->SetText(Equipment::GetPartDesc(equip_type));
}

// The siblings are put out first, as only the selecting call reaches the book. A click on the tab
// already selected builds the grid anew.
void TuLuEquipTab::OnClicked() {
    if (Object* parent = object().parent()) {
        for (TuLuEquipTab* other : parent->GetAllBelow<TuLuEquipTab>()) {
            if (other != this) other->SetSelected(false);
        }
    }
    SetSelected(true);
}

void TuLuEquipTab::SetSelected(bool is_sel) {
    _is_selected = is_sel;
    _select_sign->SetActive(is_sel);
    _bg->SetBackground(Picture("Theme/Card"), is_sel ? kSelectedBack : kBlack);
    // Selecting is more than a look: it makes the book rebuild its grid for this kind.
    if (is_sel) TuLuDlg::Instance()->ShowEquipType(_equip_type);
}

// `percent` is a fraction from 0 to 1; `tip_new` shows the mark for a missing design that could be
// added from the bag.
void TuLuEquipTab::SetPercent(float percent, bool tip_new) {
    _percent_fill->SetValue(percent);
    _percent->SetText(PercentText(percent));
    _tip_new->SetActive(tip_new);
}

// The design cells

void TuLuEquipItem::OnCreate() {
    const View ancient = Icon(Picture("Bags/Ancient"), 40)
                             .Background(Picture("Theme/Disc"), theme::kInk)
                             .Anchor(kTopLeft)
                             .Offset(8, -8)
                             .Depth(2)
                             .Hidden();
    const View primordial = Icon(Picture("Theme/Ring"), 56).Tint(theme::kGold).Anchor(kTopLeft).Offset(0, 0).Depth(2);
    const View wanted = Icon(Picture("Bags/Uncollected"), 40)
                            .Background(Picture("Theme/Disc"), theme::kInk)
                            .Anchor(kTopRight)
                            .Offset(-6, -6)
                            .Depth(2)
                            .Hidden();
    const View cell =
        Icon(GlobalThings::Instance()->_general_bg_frame, 176)
            .Add(Icon({}, 132).Bind(_draw),
                 Icon(Picture("Theme/Rounded")).Cover().Tint(kBlack.WithAlpha(0.45f)).Hidden().Bind(_bg_cover),
                 ancient.Bind(_yuangu_sign), primordial.Hidden().Bind(_taigu_sign), wanted.Bind(_add_tip),
                 Icon(Picture("Theme/Glow")).Cover().Depth(3).Hidden().Bind(_shine));
    Column(cell.Bind(_bg), theme::Caption().TextAlign(Align::Centre).Size(TuLuDlg::kCellWidth - 8, 80).Bind(_name))
        .Gap(4)
        .AlignItems(Align::Centre)
        .OnClick([this] { OnClickItem(); })
        .BuildInto(object());
}

// Without a piece the cell keeps its old object name, and Refresh only hides the marks.
void TuLuEquipItem::Setup(std::shared_ptr<Equipment> equipment, int tulu_state) {
    _equipment = std::move(equipment);
    _tulu_state = tulu_state;
    if (_equipment)
        object().name =
            fmt::format("tulu_design_{}_{}", ToInt(_equipment->_data._type), _equipment->_data._unique_id - kFirstId);
    Refresh();
}

void TuLuEquipItem::Refresh() {
    // The marks go off first because two of the paths below return early, and a mark from an
    // earlier state must not stay.
    _add_tip->SetActive(false);
    _yuangu_sign->SetActive(false);
    _taigu_sign->SetActive(false);
    if (!_equipment) return;
    const EquipmentData& data = _equipment->_data;
    _draw->SetPicture(_equipment->GetIconTexture());
    // A collected design is shown in full, with the ancient mark if it was built from state 2. A
    // missing one is a black shape under a cover with its name withheld, and is marked when its
    // piece lies in the bag.
    if (_tulu_state > 0) {
        const Color legendary = Equipment::GetColor(kLegendary);
        _name->SetText(Equipment::GetColorStr(kLegendary) + _equipment->_descname);
        _draw->SetColor(kWhite);
        _bg->SetColor(legendary);
        _bg_cover->SetActive(false);
        _yuangu_sign->SetActive(data._yuangu > 0);
        return;
    }
    _name->SetText(text::Get("ui_unknown"));
    _name->SetColor(kUnknownGrey);
    _draw->SetColor(kBlack);
    _bg->SetColor(kWhite);
    _bg_cover->SetActive(true);
    _add_tip->SetActive(InBag(data._type, data._unique_id - kFirstId));
}

// A collected design opens the built copy without an action. A missing one opens the piece found
// in the bag, since that is what DoAddTuLu later takes out of the bag; the copy in the cell was
// never there. With no such piece, the player gets a tip.
void TuLuEquipItem::OnClickItem() {
    if (!_equipment) return;
    SingleItemShowControl& popup = *SingleItemShowControl::Instance();
    if (_tulu_state > 0) return popup.Show(_equipment, Role::None, EquipmentItemType::Bag);
    const EquipmentData& data = _equipment->_data;
    const auto in_bag = EquipmentBag::Instance()->GetFixedEquipment(data._type, data._unique_id);
    if (!in_bag) return Utils::ShowTip(text::Get("tip_tulu_no_equip"));
    popup.Show(in_bag, Role::AddToTuLu, EquipmentItemType::Bag);
}

// The book

void TuLuDlg::OnCreate() {
    _item_obj = View::Of<TuLuEquipItem>();
    std::vector<View> tabs;
    // Each tab is bound into `_tabs` as it is built, in the order of `kTabKinds`.
    for (size_t i = 0; i < std::size(kTabKinds); ++i) tabs.push_back(View::Of<TuLuEquipTab>().Bind(_tabs));
    const View rewards = Stack(theme::Button("tulu_rewards", "ui_tulu_rewards", [this] { OnClickRewards(); }),
                               Stack(Icon(Picture("Theme/Badge"), 56), theme::WorldText().FontSize(32).Bind(_tip_count))
                                   .Anchor(kTopRight)
                                   .Offset(12, 12)
                                   .Depth(2)
                                   .Name("tulu_reward_badge")
                                   .Hidden()
                                   .Bind(_tip_badge));
    const View grid = Scroll(Stack().Bind(_item_p), Flow::Column).Grow().Bind(_grid_scroll);
    theme::Page(
        "tulu", "ui_tulu_title", [this] { OnClickClose(); },
        Scroll(Row(tabs).Gap(theme::kSmallGap).Bind(_tab_p), Flow::Row).Height(160), theme::Well().Add(grid).Grow(),
        theme::Line(theme::Caption("ui_tulu_help").Grow(), theme::Body().OneLine().Tint(theme::kGold).Bind(_got_count),
                    rewards))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    // The tabs exist only once the page is built, so they get their kinds here, matched by
    // position.
    for (size_t i = 0; i < _tabs.size(); ++i) _tabs[i]->Setup(kTabKinds[i]);
    // Claiming a reward makes the milestone list rebuild itself and signal, which keeps the badge
    // right while the book stays open.
    TuLuRewardManager::Instance()->_changed.Connect(*this, [this] { RefreshBadge(); });

    const View check = Stack(Stack(Icon(Picture("Theme/Tick"), 48).Tint(theme::kPaper))
                                 .Background(Picture("Theme/Lacquer"))
                                 .Cover()
                                 .Hidden()
                                 .Bind(_skip_addtulu_check))
                           .Background(Picture("Theme/Card"))
                           .Size(64);
    theme::Dialog(
        "tulu_confirm", "ui_tulu_confirm_title", [this] { OnClickCancelAddTuLu(); },
        theme::Paragraph().Bind(_confirm_text),
        Row(check, theme::Body("ui_tulu_skip_confirm")).Gap(20).MinSize(88, 88).Name("tulu_skip").OnClick([this] {
            OnClickSkipAddTuLu();
        }),
        theme::Buttons(theme::QuietButton("tulu_cancel", "ui_tulu_cancel", [this] { OnClickCancelAddTuLu(); }),
                       theme::Button("tulu_confirm_add", "ui_tulu_add", [this] { OnClickConfirmAddTuLu(); })))
        .Bind(_confirm_add_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
}

// The tabs are measured before the first is clicked; the click then fills the grid, so nothing
// else has to build it.
void TuLuDlg::Show() {
    SoundManager::Instance()->PlaySound("PopWindow");
    Utils::PopupDialog(*_dlg);
    RefreshTabs();
    if (!_tabs.empty()) _tabs.front()->OnClicked();
}

// Works from the marks in the shared definitions and from the bag, so it has to be called again
// after either changes. With 12 designs of a kind and 3 of them collected, the bar stands at 0.25.
void TuLuDlg::RefreshTabs() {
    for (TuLuEquipTab* tab : _tabs) {
        const std::vector<eEquipmentType> types = TuLuEquipTab::TypesOf(tab->_equip_type);
        const int all = GetEquipmentCountByType(types, false);
        // A kind without designs shows an empty bar rather than 0 / 0.
        const float percent = all > 0 ? static_cast<float>(GetEquipmentCountByType(types, true)) / all : 0.f;
        // A missing design of these kinds that lies in the bag; the designs need not be built to ask.
        bool tip_new = false;
        for (const EquipmentDefine& define : EquipmentDefineAll::Instance()->_equips_defines) {
            if (!std::ranges::count(types, define._type)) continue;
            // The search stops at the first find, as one design is enough for the mark.
            for (int i = 0; i < std::ssize(define._fixed_equips_define) && !tip_new; ++i) {
                tip_new = define._fixed_equips_define[i]._tulu_state == 0 && InBag(define._type, i);
            }
        }
        tab->SetPercent(percent, tip_new);
    }
    _got_count->SetText(text::Format("ui_tulu_got_count", DataControl::GetTuLuGotCount()));
    RefreshBadge();
}

void TuLuDlg::RefreshBadge() {
    // The milestone list can signal this at a time when the badge is not there yet.
    if (!_tip_badge) return;
    const int waiting = TuLuRewardManager::Instance()->ClaimableCount();
    _tip_count->SetText(std::to_string(waiting));
    _tip_badge->SetActive(waiting > 0);
}

// Builds the grid from nothing: the kind itself from the first row, then each variant from the row
// that matches its number. The second variant starts in the third row, so a kind followed by
// variants keeps clear of them as long as it has no more than `kCellsPerRow` designs.
void TuLuDlg::ShowEquipType(eEquipmentType type) {
    _type = type;
    // The old cells go at once, together with `_items`, so that no pointer to a removed cell is
    // left when the new ones arrive.
    Utils::ClearChildrenImmediate(*_item_p);
    _items.clear();
    _rows = 0;
    AddEquipType(type, 0);
    const std::vector<eEquipmentType> types = TuLuEquipTab::TypesOf(type);
    for (size_t variant = 1; variant < types.size(); ++variant) {
        AddEquipType(types[variant], static_cast<int>(variant) * kCellsPerRow);
    }
    // The cells stand from the top left of a block as wide as a row and as tall as the rows used.
    const Vec2 size{kCellsPerRow * kCellWidth, std::max(_rows, 1) * kCellHeight};
    Widget::Of(*_item_p).SetSize(size);
    // AddEquipType places the cells as if the first stood at the origin; here they move to suit a
    // block centred on it. Were a row 5 cells of 200, the width would be 1000 and the first cell
    // would go to -500 + 100 = -400. This must happen once for each build, as it adds to the
    // positions.
    for (TuLuEquipItem* item : _items) {
        item->object().position.x += -size.x / 2 + kCellWidth / 2;
        item->object().position.y += size.y / 2 - kCellHeight / 2;
    }
    if (_grid_scroll) _grid_scroll->Reset();
}

// Appends the designs of one type, beginning `offset` cells into the grid. A type without an entry
// in the catalogue adds nothing.
void TuLuDlg::AddEquipType(eEquipmentType type, int offset) {
    const EquipmentDefine* define = LastDefine(type);
    if (!define) return;
    for (int i = 0; i < std::ssize(define->_fixed_equips_define); ++i) {
        const int state = define->_fixed_equips_define[i]._tulu_state;
        Object& cell = Utils::QuickInstantiate(_item_obj, *_item_p);
        TuLuEquipItem& item = *cell.Get<TuLuEquipItem>();
        item.Setup(BuildForShow(type, i, state), state);
        // With 5 cells in a row, design 6 at offset 5 is cell 11: column 1, row 2, both counted
        // from 0. Rows go down, hence the minus, and `_rows` becomes at least 3.
        cell.position = {((i + offset) % kCellsPerRow) * kCellWidth, -((i + offset) / kCellsPerRow) * kCellHeight, 0};
        _rows = std::max(_rows, (i + offset) / kCellsPerRow + 1);
        _items.push_back(&item);
    }
}

// With `got_or_all` true it counts the collected designs, otherwise all of them. Types without an
// entry count as 0, which RefreshTabs has to allow for before it divides.
int TuLuDlg::GetEquipmentCountByType(const std::vector<eEquipmentType>& type_list, bool got_or_all) {
    int count = 0;
    for (const EquipmentDefine& define : EquipmentDefineAll::Instance()->_equips_defines) {
        if (!std::ranges::count(type_list, define._type)) continue;
        for (const EquipmentInfo& design : define._fixed_equips_define) count += !got_or_all || design._tulu_state > 0;
    }
    return count;
}

// Builds the pieces either collected or missing, as `got_or_ungot` says; collected ones follow
// their state and may be ancient, while missing ones are plain. These builds use the shared random
// state without putting it back, unlike those for the grid.
TuLuDlg::Equipments TuLuDlg::GetEquipmentByType(const std::vector<eEquipmentType>& type_list, bool got_or_ungot,
                                                bool include_hammer) {
    Equipments pieces;
    for (const EquipmentDefine& define : EquipmentDefineAll::Instance()->_equips_defines) {
        const auto& designs = define._fixed_equips_define;
        if (!std::ranges::count(type_list, define._type)) {
            // The hammer is one design of `Weapon_Pike`. It is added here only when that type was
            // not asked for, so it cannot come twice, and only if collected, whatever
            // `got_or_ungot` says.
            if (include_hammer && define._type == Weapon_Pike && std::ssize(designs) > kHammerIndex &&
                designs[kHammerIndex]._tulu_state > 0) {
                if (auto hammer = BuildDesign(Weapon_Pike, kHammerIndex, designs[kHammerIndex]._tulu_state))
                    pieces.push_back(std::move(hammer));
            }
            continue;
        }
        for (int i = 0; i < std::ssize(designs); ++i) {
            const int state = designs[i]._tulu_state;
            if ((state > 0) != got_or_ungot) continue;
            if (auto piece = BuildDesign(define._type, i, got_or_ungot ? state : 0)) pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

// False for a type without an entry, for an id outside the designs of its type and for a design
// already collected. The id `kFirstId + 4` is checked as index 4.
bool TuLuDlg::CheckEquipmentCanAdd(eEquipmentType type, int unique_id) {
    const EquipmentDefine* define = LastDefine(type);
    const int index = unique_id - kFirstId;
    return define && index >= 0 && index < std::ssize(define->_fixed_equips_define) &&
           define->_fixed_equips_define[index]._tulu_state == 0;
}

// Remembers the piece and either adds it at once, if the player chose to skip the question, or
// waits for the answer. A null piece just clears the one that was waiting.
void TuLuDlg::AddEquipment(std::shared_ptr<Equipment> equip) {
    _ready_add_equip = std::move(equip);
    if (!_ready_add_equip) return;
    if (DataControl::GetSkipAddTuLu()) return DoAddTuLu();
    // Each question starts without the tick, so one left from a cancelled question does not count
    // for this piece.
    _skip_addtulu_check->SetActive(false);
    _confirm_text->SetText(
        text::Format("ui_tulu_confirm_desc", Equipment::GetColorStr(kLegendary) + _ready_add_equip->_descname + "[-]"));
    Utils::PopupDialog(*_confirm_add_dlg);
}

// The wish to skip is stored only on this path; cancelling forgets the piece and leaves the
// setting alone.
void TuLuDlg::OnClickConfirmAddTuLu() {
    _confirm_add_dlg->SetActive(false);
    const bool skip_from_now = _skip_addtulu_check->active();
    DoAddTuLu();
    if (skip_from_now) DataControl::SetSkipAddTuLu();
}

void TuLuDlg::OnClickCancelAddTuLu() {
    _confirm_add_dlg->SetActive(false);
    _ready_add_equip = nullptr;
}

void TuLuDlg::OnClickSkipAddTuLu() {
    _skip_addtulu_check->SetActive(!_skip_addtulu_check->active());
}

// Trades the waiting piece for its mark in the book. The checks and the removal come first, then
// the materials, the stored mark, the reload and the displays. A new step that reads the marks
// belongs after the reload.
void TuLuDlg::DoAddTuLu() {
    // The waiting piece is taken over first, so a second call finds none and returns.
    const std::shared_ptr<Equipment> piece = std::move(_ready_add_equip);
    _ready_add_equip = nullptr;
    if (!piece) return;
    // A copy, so that the steps after the removal do not depend on what the bag does to the piece.
    const EquipmentData data = piece->_data;
    // A design that the book cannot hold, or holds already, is never traded for its materials.
    if (data._quality != kLegendary || !CheckEquipmentCanAdd(data._type, data._unique_id) ||
        data._unique_id - kFirstId >= kMaxDesigns)
        return;
    // If the bag does not give the piece up, the trade ends before anything is dropped or marked,
    // so materials are never paid for a piece that stays.
    if (!EquipmentBag::Instance()->RemoveItem(*piece)) return;
    SingleItemShowControl::Instance()->OnClickClose();

    // The roll can lower the count: a piece worth 1 with a roll of -1 would give 0, which is
    // raised to 1.
    const int count = std::max(1, piece->GetSellMatCount() + Random::Shared().Range(-1, 2));
    DropAtHero(EquipMatItem::GenerateEquipMatByType(piece->GetSellMatType(), count, piece->GetSellMatStar()));

    // 2 marks a design added from an ancient piece and 1 any other; BuildDesign reads the same
    // values.
    DataControl::SetEquipTuLuState(ToInt(data._type), data._unique_id - kFirstId, data._yuangu > 0 ? 2 : 1);
    // Brings the new mark into the definitions, from which the grid, the percentages and
    // CheckEquipmentCanAdd read it.
    EquipmentDefineAll::Instance()->LoadFixedEquipTuLuState();

    // The cells hold the state they were built with, so an open grid is rebuilt. It has to come
    // before the shine below, which would otherwise run on a cell about to be removed.
    if (_dlg->active()) ShowEquipType(_type);
    TuLuRewardManager::Instance()->Init();
    RefreshTabs();
    SoundManager::Instance()->PlaySound("EquipWeapon");
    for (TuLuEquipItem* item : _items) {
        if (item->_equipment && item->_equipment->_data._type == data._type &&
            item->_equipment->_data._unique_id == data._unique_id)
            item->Start(ShowShineAsyc(item->_shine));
    }
    // Sent once the mark is stored and the displays are refreshed, so that a listener finds the
    // new state.
    _added.Emit();
    // A gem set in the piece is not lost with it: one of its kind and level is dropped too. Codes
    // below `kFirstGemCode` hold no gem and drop nothing.
    if (data._gem_info >= kFirstGemCode) {
        DropAtHero(
            EquipMatItem::GenerateEquipMatByType(Gem::GetGemMatType(data._gem_info), 1, Gem::GetGemLv(data._gem_info)));
    }
}

void TuLuDlg::OnClickClose() {
    _dlg->SetActive(false);
}

void TuLuDlg::OnClickRewards() {
    TuLuRewardManager::Instance()->ShowUp();
}

// The milestones

void TuLuRewardManager::OnCreate() {
    _reward_obj = View::Of<EvenIceRewardItem>();
    theme::Dialog(
        "tulu_reward_dlg", "ui_tulu_reward_list", [this] { OnClickClose(); },
        theme::Line(theme::Paragraph("ui_tulu_reward_help").Grow(), theme::Heading().OneLine().Bind(_tulu_got_count)),
        theme::List(theme::Lines().Bind(_reward_p)).Width(1600).MaxHeight(820))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    // A claim changes which rows are open, so the whole list is built again.
    EvenIceRewardManager::Instance()->_tulu_reward_claimed.Connect(*this, [this] { Init(); });
    Init();
}

// Rebuilds the rows and counts the rewards that wait. Were `kStep` 10, with 25 designs collected
// and the reward for 10 claimed, only the one for 20 would count, as 30 is not reached.
void TuLuRewardManager::Init() {
    const int count = DataControl::GetTuLuGotCount();
    Utils::ClearChildrenImmediate(*_reward_p);
    _reward_list.clear();
    _claimable = 0;
    for (int k = 1; k <= kMilestones; ++k) {
        const int milestone = kStep * k;
        const bool claimed = DataControl::GetTuLuRewardGot(milestone);
        _claimable += count >= milestone && !claimed;
        Object& row = Utils::QuickInstantiate(_reward_obj, *_reward_p);
        row.name = fmt::format("tulu_reward_{}", milestone);
        EvenIceRewardItem& item = *row.Get<EvenIceRewardItem>();
        // The rewards alternate: the first, third and further odd milestones give yishiyuntie, and
        // the even ones diamonds.
        const bool odd = k % 2 == 1;
        item.Init(false, milestone, odd ? eArchiveRewardType::yishiyuntie : eArchiveRewardType::diamond,
                  odd ? kYunTieCount : kDiamondCount, claimed, count >= milestone);
        _reward_list.push_back(&item);
    }
    _tulu_got_count->SetText(text::Format("ui_tulu_got_count", count));
    // Sent last, when `_claimable` is complete, because the book reads the number for its badge in
    // answer.
    _changed.Emit();
}

// Opens the list as Init left it. The rows are already current, since each claim and each added
// design calls Init.
void TuLuRewardManager::ShowUp() {
    SoundManager::Instance()->PlaySound("PopWindow");
    Utils::PopupDialog(*_dlg);
    Utils::RefreshUIGrid(*_reward_p);
}

void TuLuRewardManager::OnClickClose() {
    _dlg->SetActive(false);
}
