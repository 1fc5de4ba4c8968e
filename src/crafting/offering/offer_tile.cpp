/*
 * Draws a stack as a tile and keeps count of the units placed from it. Setup shows the stack and
 * sets _left_count to its full count, and Place lowers that number and redraws. The stack's own
 * _count is left alone, so the units placed can be worked out as the difference.
 */
#include "crafting/offering/offer_tile.h"

#include <fmt/core.h>

#include "core/global_things.h"
#include "ui/inventory/tiles/tile_marks.h"
#include "ui/theme/theme.h"

namespace {

constexpr float kFaded = 0.5f;
constexpr Color kNone{1, 0, 0};

}  // namespace

View SuitBadge(Ref<Label>& bind) {
    return Text()
        .FontSize(30)
        .TextAlign(Align::Centre)
        .Tint(theme::kPaper)
        .Background(Picture::Solid(), kBlack.WithAlpha(0.7f))
        .MaxWidth(theme::kTileSize - 8)
        .Anchor(kTop)
        .Offset(0, -6)
        .Hidden()
        .Bind(bind);
}

// With 200 left and none placed this gives "x200". With 0 left and 3 placed the first part drops
// out, leaving only the red "(-3)", and with both at 0 the text is empty.
std::string PlacedCountText(int left, int placed) {
    std::string text = left > 0 ? fmt::format("x{}", left) : "";
    if (placed > 0) text += fmt::format("[ff0000](-{})[ffffff]", placed);
    return text;
}

void OfferTile::OnCreate() {
    // The picture and its frame fade once all is placed; the count under them stays legible.
    const View tile = Stack(Icon(GlobalThings::Instance()->_general_bg_frame).Cover().Bind(_mat_bg),
                            Icon({}, 116).Bind(_icon_mat), Extra())
                          .Size(theme::kTileSize);
    Column(tile, theme::WorldText().FontSize(38).Bind(_mat_count),
           theme::Caption().TextAlign(Align::Centre).Width(theme::kTileSize + 60).Bind(_name))
        .AlignItems(Align::Centre)
        .Gap(6)
        .OnClick([this] { OnClicked(); })
        .BuildInto(object());
}

void OfferTile::Setup(std::shared_ptr<ItemBase> item) {
    _item = std::move(item);
    const auto* stack = dynamic_cast<const EquipMatItem*>(_item.get());
    // Another kind of item is still kept in _item, but leaves here with the widgets and
    // _left_count as they were.
    if (!stack) return;
    const GlobalThings& things = *GlobalThings::Instance();
    const bool gem = IsGem(stack->_type);
    _icon_mat->SetPicture(stack->GetIconTexture(""));
    // Set in both cases, so that a tile given another stack after a gem does not keep the half
    // size.
    _icon_mat->object().scale = gem ? Vec3(0.5f, 0.5f, 1) : Vec3(1);
    _mat_bg->SetPicture(gem ? things._general_bg_no_frame : things._general_bg_frame);
    _mat_bg->SetColor(stack->GetFrameColor());
    _left_count = stack->_count;
    _mat_count->SetText(fmt::format("x{}", stack->_count));
    _mat_count->SetColor(stack->_count > 0 ? kWhite : kNone);
    // A stone's suit is shown over its picture, and its name without it.
    const bool stone = stack->_type == eEquipMatItemType::YinYangShenShi;
    _name->SetText(stone ? EquipMatItem::GetName(stack->_type, 0) : stack->_descname);
    ShowExtra(*stack);
}

int OfferTile::GetUseMatCount() const {
    // A stack of 200 with 150 left has 50 placed.
    if (const auto* stack = dynamic_cast<const EquipMatItem*>(_item.get())) return stack->_count - _left_count;
    if (_item) return _left_count <= 0 ? 1 : 0;
    return 0;
}

std::shared_ptr<EquipMatItem> OfferTile::GetMat() const {
    return std::dynamic_pointer_cast<EquipMatItem>(_item);
}

// The count is not checked here, so callers must keep it within _left_count; beyond that,
// GetUseMatCount would report more units than the stack has.
void OfferTile::Place(int count) {
    _left_count -= count;
    const bool gone = _left_count <= 0;
    _icon_mat->object().alpha = gone ? kFaded : 1;
    _mat_bg->object().alpha = gone ? kFaded : 1;
    // Setup may have tinted the whole text; from here on only the placed part is red, through the
    // colour marks in the text.
    _mat_count->SetColor(kWhite);
    // GetUseMatCount reads _left_count, so this has to follow the subtraction.
    _mat_count->SetText(PlacedCountText(_left_count, GetUseMatCount()));
}
