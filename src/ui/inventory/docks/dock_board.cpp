/*
 * Draws a scrolling grid of slots and keeps a map from cell number to the tile lying there. List
 * makes the frame and has to be built before Reset, which empties the board and creates the slot
 * and tile layers that Place needs. Tiles are found again by the address of their item, so the
 * board works alike for equipment and souls.
 */
#include "ui/inventory/docks/dock_board.h"

#include <algorithm>

#include "core/utils.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "ui/theme/theme.h"

namespace {

// Both sides must fit on one page.
constexpr float kScale = 0.9f;
constexpr int kLeastRows = 4;

}  // namespace

// The slots are always there, so the list's own note would never show: this one sits over the first rows.
View DockBoard::List() {
    const View note = theme::Well().Padding(64, 28).Add(theme::Message("ui_list_empty").Tint(theme::kFaint));
    return Stack(theme::List(Column().Width(kScale * _columns * kSlotWidth).Bind(_content), {}),
                 note.Anchor(kTop).Offset(0, -1.1f * kScale * kSlotHeight).Bind(_empty_note))
        .Grow();
}

void DockBoard::ShowEmptyNote() {
    _empty_note->SetActive(_tiles.empty());
}

void DockBoard::Reset(int cells) {
    _tiles.clear();
    Utils::ClearChildrenImmediate(*_content);
    // Rounds up to whole rows: with 6 columns, 25 cells give (25 + 5) / 6 = 5 rows, while 10 cells
    // give 2 and are raised to kLeastRows.
    const int rows = std::max(kLeastRows, (cells + _columns - 1) / _columns);
    const float height = kScale * rows * kSlotHeight;
    // Row 0 lies at y 0 in GetSlotPosition, so the layers are raised by half the height of the
    // other rows: for four rows, (864 - 216) / 2 = 324.
    Stack(Stack(Stack().Bind(_slot_parent), Stack().Bind(_item_parent))
              .Scale(kScale)
              .Offset(0, (height - kScale * kSlotHeight) / 2))
        .Height(height)
        .Build(*_content);
    const View slot = Icon(Picture("Theme/Card"), kBagTileSize).Alpha(0.5f);
    for (int cell = 0; cell < rows * _columns; ++cell) {
        slot.Build(*_slot_parent).position = GetSlotPosition(cell / _columns, cell % _columns);
    }
    Utils::RefreshScrollView(*_content);
    ShowEmptyNote();
}

// Columns are centred on x 0 and rows run downwards. With 6 columns, x goes from -575 for column 0
// to 575 for column 5.
Vec3 DockBoard::GetSlotPosition(int row, int column) const {
    return Vec3(column * kSlotWidth + kSlotWidth * (1 - _columns) / 2, -row * kSlotHeight, 0);
}

void DockBoard::Place(int pos, const std::shared_ptr<ItemBase>& equip, EquipmentItemBottomBtnType role) {
    Enter(pos, equip.get(), *BagItemControl::Make(*_item_parent, equip, role));
}

void DockBoard::Place(int pos, const std::shared_ptr<MoHun>& mohun, eMoHunDetailShowType role) {
    auto& tile = _item_parent->AddChild().Add<MoHunItemControl>();
    tile.SetAsType(role);
    tile.Setup(mohun);
    Enter(pos, mohun.get(), tile.object());
}

// Cells are numbered row by row: with 6 columns, cell 8 is row 1, column 2. The map holds one tile
// for a cell, so the caller must choose a free one.
void DockBoard::Enter(int pos, const void* item, Object& tile) {
    tile.name = "cell_" + std::to_string(pos);
    tile.position = GetSlotPosition(pos / _columns, pos % _columns);
    _tiles[pos] = {item, &tile};
    ShowEmptyNote();
}

void DockBoard::Remove(const void* item) {
    // An item without a tile gives -1, for which extract returns an empty node, and the block is
    // skipped.
    if (const auto tile = _tiles.extract(PosOf(item))) {
        // It may be in the middle of answering a tap.
        tile.mapped().object->SetActive(false);
        Destroy(*tile.mapped().object);
    }
    ShowEmptyNote();
}

void DockBoard::Refresh(int pos) {
    const auto found = _tiles.find(pos);
    if (found == _tiles.end()) return;
    Object& tile = *found->second.object;
    // A tile carries one of the two controls, depending on which Place made it, so the other
    // lookup finds nothing.
    if (auto* equip = tile.Get<BagItemControl>()) equip->RefreshItem();
    if (auto* soul = tile.Get<MoHunItemControl>()) soul->Setup(soul->GetItem());
}

int DockBoard::PosOf(const void* item) const {
    // Compares addresses, not contents: an equal copy of an item is not found.
    const auto found = std::ranges::find(_tiles, item, [](const auto& cell) { return cell.second.item; });
    return found == _tiles.end() ? -1 : found->first;
}

// Fills gaps first: with tiles on 0, 1 and 3 the answer is 2.
int DockBoard::GetValidItemPosition() const {
    int pos = 0;
    while (_tiles.contains(pos)) ++pos;
    return pos;
}
