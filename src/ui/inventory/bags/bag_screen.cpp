/*
 * Draws one page of a bag as a grid of cells, with arrows, page dots and a fill count. BuildPage
 * lays out the views and LoadSlot places the fixed empty wells; from then on SetBagIndex rebuilds
 * the tiles when the page turns, and RefreshCell redraws a single cell when the bag reports a
 * change. Tiles are laid out as if all pages formed one tall column, and the tile parent is
 * shifted to bring the current page into view. Subclasses supply the tile for a position.
 */
#include "ui/inventory/bags/bag_screen.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/utils.h"
#include "platform/ui/touch/touch_target.h"
#include "ui/inventory/repeat_buttons.h"
#include "ui/inventory/tiles/tile_marks.h"
#include "ui/theme/theme.h"
#include "ui/theme/when_shown.h"

namespace {

// Four rows of cells must fit between the dialog's tabs and its foot.
constexpr float kBoardHeight = 860;

View PageButton(std::string name, const char* picture, Action turn) {
    return theme::RoundButton(std::move(name), Picture(picture), std::move(turn)).With<RepeatButtons>();
}

}  // namespace

// Columns are centred on zero: five columns of 250 run from -500 to 500. Rows go downwards from
// half the page height, so with four rows of 250, row 0 lies at 500 and row 4, the first of the
// second page, at -500.
Vec3 BagScreen::GetItemPosition(int x, int y) const {
    return Vec3(y * _slot_width + (1 - _slot_width_count) * _slot_width / 2,
                _slot_height_count * _slot_height / 2 - x * _slot_height, 0);
}

void BagScreen::BuildPage(Object& page, const View& tools, const View& extras) {
    const std::vector markers(_page_count,
                              Icon(Picture("Theme/Disc"), 28).Tint(theme::kGold).Bind(_bag_page_indicators));
    const View foot = Row(theme::Line(tools).Grow(), Row(markers).Gap(20),
                          theme::Line(Spacer(), extras, theme::Value().Bind(_fullness)).Grow());
    Column(Row(PageButton("previous_page", "Bags/Previous", [this] { PreBag(); }).Bind(_previous_page), Board(),
               PageButton("next_page", "Bags/Next", [this] { NextBag(); }).Bind(_next_page))
               .Gap(2 * theme::kGap)
               .Justify(Align::Centre)
               .Grow(),
           foot.Height(theme::kTouchSize))
        .Gap(theme::kSmallGap)
        .Grow()
        .Build(page);
    // This needs the parents, arrows and dots that the build above has bound.
    LoadSlot();
    // RefreshCell skips its work while the page is hidden, so showing the page redraws it to catch
    // up with changes made meanwhile.
    page.Add<theme::WhenShown>([this] { SetBagIndex(_cur_bag_index); });
}

View BagScreen::Board() {
    // Four rows of 250 make 1000 units, so the scale is 0.86 and the half-row shift below is
    // 107.5.
    const float scale = kBoardHeight / (_slot_height_count * _slot_height);
    // The first row lies on the upper edge of a page, so the cells are let down by half a row.
    const View cells =
        Stack(Stack().Bind(_slot_parent), Stack().Bind(_item_parent)).Scale(scale).Offset(0, -scale * _slot_height / 2);
    return Stack(
               cells,
               theme::Well().Padding(64, 28).Add(theme::Message("ui_list_empty").Tint(theme::kFaint)).Bind(_empty_note))
        .Size(scale * _slot_width_count * _slot_width, kBoardHeight);
}

void BagScreen::LoadSlot() {
    const View slot = Icon(Picture("Theme/Well"), kBagTileSize);
    for (int cell = 0; cell < page_size(); ++cell) {
        slot.Build(*_slot_parent).position = GetItemPosition(cell / _slot_width_count, cell % _slot_width_count);
    }
    SetBagIndex(0);
}

void BagScreen::SetBagIndex(int index) {
    // Turning past either end stays on the last valid page, so the page buttons need no check of
    // their own.
    _cur_bag_index = std::clamp(index, 0, _page_count - 1);
    // Lifts the tiles by one page height per page. With four rows of 250, page 1 is raised by
    // 1000, which brings row 4 from -500 to 500, where row 0 of page 0 lies, over the same wells.
    _item_parent->position = Vec3(0, _slot_height * _slot_height_count * _cur_bag_index, 0);
    for (int i = 0; i < _page_count; ++i) _bag_page_indicators[i]->alpha = i == _cur_bag_index ? 1 : 0.25f;
    ShowArrows();
    Utils::ClearChildrenImmediate(*_item_parent);
    // The map must be emptied along with the children, or RefreshCell would find old entries and
    // destroy tiles that are already gone.
    _items.clear();
    for (int cell = 0; cell < page_size(); ++cell) RefreshCell(_cur_bag_index * page_size() + cell);
}

// An arrow leads somewhere only while there is a page that way and the bag holds anything: else it is dimmed, and
// answers nothing.
void BagScreen::ShowArrows() {
    if (!_previous_page || !_next_page) return;
    const bool any = _item_count && _item_count() > 0;
    TouchTarget::Of(*_previous_page).SetEnabled(any && _cur_bag_index > 0);
    TouchTarget::Of(*_next_page).SetEnabled(any && _cur_bag_index < _page_count - 1);
}

void BagScreen::RefreshCell(int pos) {
    if (!_item_parent->active_in_scene()) return;
    _fullness->SetText(fmt::format("{} / {}", _item_count(), _page_count * page_size()));
    _empty_note->SetActive(_item_count() == 0);
    ShowArrows();
    // The count, note and arrows above are updated even for a cell out of view. The negative check
    // is needed because integer division rounds towards zero: -1 / 20 is 0, which would pass for
    // page 0.
    if (pos < 0 || pos / page_size() != _cur_bag_index) return;

    // The old tile goes first; if the cell is now empty, MakeTile returns null and the position
    // stays out of the map.
    if (const auto old = _items.extract(pos)) DestroyNow(*old.mapped());
    if (Object* tile = MakeTile(pos)) {
        tile->name = fmt::format("cell_{}", pos);
        tile->position = GetItemPosition(pos / _slot_width_count, pos % _slot_width_count);
        _items[pos] = tile;
    }
}
