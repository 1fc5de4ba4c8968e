/*
 * Trades a hundred units of each of two materials for one stone of a drawn suit. `ShowUp` builds
 * the window on first use and gives each matching bag stack a tile; a tapped tile calls back into
 * `AddMat`, which fills the slot of its type and refreshes the button. Tiles hold copies, so the
 * bag stays untouched until `OnClickCombine` has checked the placed units against it. Only then
 * are the units taken, the suit drawn and the stone handed over.
 */
#include "crafting/yinyang/yin_yang_combine_dlg.h"

#include <fmt/core.h>

#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "crafting/offering/placed_units.h"
#include "crafting/yinyang/yin_yang_mat.h"
#include "items/my_random.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

using enum eEquipMatItemType;

namespace {

constexpr Color kEmptyGrey{0.45f, 0.45f, 0.45f}, kFilledName{200 / 255.f, 200 / 255.f, 200 / 255.f};
constexpr float kHideDelay = 0.2f;

View Sign(const char* sign) {
    return theme::Title(Verbatim(sign)).Tint(theme::kGold).OneLine();
}

}  // namespace

// A slot

void YinYangCombineSlot::OnCreate() {
    // Icon and name come from `_target_mat_type` alone, so an empty slot already shows what
    // belongs in it; `Setup` later changes only colours.
    const Picture picture("EquipMat/" + EquipMatItem::GetIconName(_target_mat_type, 0));
    const View frame =
        Stack(Icon(GlobalThings::Instance()->_general_bg_frame).Cover().Bind(_icon_bg), Icon(picture, 116).Bind(_icon),
              theme::WorldText(Verbatim(fmt::format("x{}", YinYangCombineDlg::kUnits)))
                  .FontSize(38)
                  .Anchor(kBottomRight)
                  .Offset(-10, 2))
            .Size(theme::kTileSize);
    Column(frame, theme::Caption(Verbatim(EquipMatItem::GetName(_target_mat_type, 0)))
                      .TextAlign(Align::Centre)
                      .Width(theme::kTileSize + 80)
                      .Bind(_name))
        .AlignItems(Align::Centre)
        .Gap(6)
        .BuildInto(object());
}

void YinYangCombineSlot::Setup(std::shared_ptr<EquipMatItem> mat) {
    _mat = std::move(mat);
    _name->SetColor(_mat ? kFilledName : kEmptyGrey);
    _icon->SetColor(_mat ? kWhite : kEmptyGrey);
    _icon_bg->SetColor(_mat ? _mat->GetFrameColor() : kEmptyGrey);
}

bool YinYangCombineSlot::IsEmpty() const {
    // A short stack counts as empty just like null: 99 units leave the slot open, 100 fill it.
    return !_mat || _mat->_count < YinYangCombineDlg::kUnits;
}

// The dialog

View YinYangCombineDlg::Recipe() {
    std::vector<View> slots;
    // Heat comes first and cold second; the line at the end picks them as `slots[0]` and
    // `slots[1]`, so this order is the one on screen.
    for (const auto type : {ZhiReRongHe, ZhiHanBinJing}) {
        slots.push_back(View::Of<YinYangCombineSlot>(type)
                            .Name(type == ZhiReRongHe ? "yinyang_heat" : "yinyang_cold")
                            .Bind(_mat_slots));
    }
    const View product = Column(Stack(Icon(GlobalThings::Instance()->_general_bg_frame).Cover().Tint(theme::kGold),
                                      Icon(Picture("EquipMat/YinYangShenShi"), 116),
                                      theme::WorldText(Verbatim("x1")).FontSize(38).Anchor(kBottomRight).Offset(-10, 2))
                                    .Size(theme::kTileSize),
                                theme::Caption(Verbatim(EquipMatItem::GetName(YinYangShenShi, 0)))
                                    .TextAlign(Align::Centre)
                                    .Width(theme::kTileSize + 80))
                             .AlignItems(Align::Centre)
                             .Gap(6)
                             .Name("yinyang_product");
    const View odds = theme::Well().Add(theme::Body("ui_yinyang_random"), theme::Caption("ui_yinyang_odds_common"),
                                        theme::Caption("ui_yinyang_odds_hero"));
    return theme::Line(slots[0], Sign("+"), slots[1], Sign("="), product, odds.Width(720))
        .Justify(Align::Centre)
        .AlignItems(Align::Centre);
}

void YinYangCombineDlg::Build() {
    theme::Dialog(
        "yinyang", "ui_yinyang_title", [this] { OnClickClose(); }, theme::Paragraph("ui_yinyang_help"), Recipe(),
        theme::Lines(theme::Heading("ui_yinyang_bag"),
                     theme::List(theme::TileGrid(6).Bind(_mat_p), "ui_yinyang_empty").MinSize(0, 300).MaxHeight(460)),
        theme::Buttons(theme::Button("yinyang_combine", "ui_yinyang_combine", [this] { OnClickCombine(); })
                           .MinSize(320, 0)
                           .With<ButtonState>()
                           .Bind(_combine_btn)))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void YinYangCombineDlg::ShowUp() {
    // Built once and kept, later calls only reset it. Everything below uses widgets that `Build`
    // binds, so this has to come first.
    if (!_dlg) Build();
    SoundManager::Instance()->PlaySound("PopWindow");
    Utils::PopupDialog(*_dlg);
    for (const Ref<YinYangCombineSlot>& slot : _mat_slots) slot->Setup(nullptr);
    _combine_btn->SetAvailable(false);
    Utils::ClearChildrenImmediate(*_mat_p);
    // These refer to the tiles just removed, so they go too; the new tiles are also named by this
    // size, starting again at tile0.
    _mats.clear();
    for (const auto& stack : MaterialBag::Instance()->Select(
             [](const EquipMatItem& item) { return item._type == ZhiReRongHe || item._type == ZhiHanBinJing; })) {
        Object& tile = _mat_p->AddChild("tile" + std::to_string(_mats.size()));
        _mats.emplace_back(&tile.Add<YinYangMat>(YinYangMat::Use::Combine));
        _mats.back()->_offer_taken = [this](const std::shared_ptr<EquipMatItem>& mat) { return AddMat(mat); };
        // The tile gets a clone, so what happens to its stack while units are being placed does
        // not reach the bag's own.
        _mats.back()->Setup(stack->Clone());
    }
    Utils::RefreshUIGrid(*_mat_p);
}

void YinYangCombineDlg::OnClickClose() {
    if (_dlg) _dlg->SetActive(false);
}

bool YinYangCombineDlg::AddMat(std::shared_ptr<EquipMatItem> mat) {
    if (!mat) return false;
    for (const Ref<YinYangCombineSlot>& slot : _mat_slots) {
        // A filled slot is passed over, so a second hundred of the same material is refused while
        // the first is in place.
        if (slot->_target_mat_type != mat->_type || !slot->IsEmpty()) continue;
        // `mat` is null after the move, so the function has to return here and not try another
        // slot.
        slot->Setup(std::move(mat));
        CheckSlotState();
        return true;
    }
    return false;
}

bool YinYangCombineDlg::CheckSlotState() {
    // `none_of` is true for an empty range; without the first test a dialog whose slots were not
    // yet made would count as full.
    const bool full = !_mat_slots.empty() && std::ranges::none_of(_mat_slots, [](const Ref<YinYangCombineSlot>& slot) {
        return slot->IsEmpty();
    });
    if (_combine_btn) _combine_btn->SetAvailable(full);
    return full;
}

int YinYangCombineDlg::DrawSuit() {
    // Upper bounds are exclusive, hence the `+ 1` below. Of the values 0 to 9, eight lead to the
    // 18 common suits and two to the 16 hero suits, so a given common suit has about 4.4% and a
    // given hero suit 1.25%. Both draws use one stream, so adding or dropping a draw shifts the
    // results after it.
    const int kind = MyRandom::RangeGenEquip45(0, 10, MyRandom::kYinYangStream);
    if (kind <= 7) return MyRandom::RangeGenEquip45(1, kLastCommonSuit + 1, MyRandom::kYinYangStream);
    return MyRandom::RangeGenEquip45(kFirstHeroSuit, kLastHeroSuit + 1, MyRandom::kYinYangStream);
}

void YinYangCombineDlg::OnClickCombine() {
    if (!_dlg || !CheckSlotState()) return Utils::ShowTip(text::Get("tip_notenough_mat"));
    std::vector<PlacedUnits> placed;
    for (const Ref<YinYangMat>& tile : _mats) {
        if (const int used = tile ? tile->GetUseMatCount() : 0; used > 0) placed.push_back({tile->GetMat(), used});
    }
    MaterialBag& bag = *MaterialBag::Instance();
    // The tiles know only their copies, so the real bag is asked before anything is taken.
    if (!placed_units::BagHolds(bag, placed)) return Utils::ShowTip(text::Get("tip_notenough_mat"));
    // The stone needs a cell of its own unless the inputs free one: its suit, which might join a stack, is not drawn
    // before the combine is sure.
    if (bag.IsFull() && placed_units::CellsFreed(bag, placed) == 0) return Utils::ShowTip(text::Get("tip_max_itembag"));

    // Inputs leave before the stone arrives, so a cell they free is there for it: using up a stack
    // of exactly 100 frees one, while a stack of 250 keeps its cell with 150 left.
    placed_units::Take(bag, placed);
    // With the slots empty, another tap on the button during the hide delay fails `CheckSlotState`
    // and cannot spend the same units again.
    for (const Ref<YinYangCombineSlot>& slot : _mat_slots) slot->Setup(nullptr);
    _combine_btn->SetAvailable(false);
    Utils::LaterSetObjectActive(*_dlg, false, kHideDelay);

    const auto stone = EquipMatItem::GenerateEquipMatByType(YinYangShenShi, 1, DrawSuit());
    // Copied before the bag takes the stone, so the pop-up shows a single stone even if the
    // original is merged into a stack.
    const auto shown = stone->Clone();
    // The inputs are already spent here, so a stone that the bag refuses is dropped on the map
    // instead of being lost.
    if (!bag.AddItem(stone, true)) MapControl::Instance()->DropItem(stone, std::nullopt, 0, false);
    SingleMatShow::Instance()->Show(shown, EquipmentItemBottomBtnType::ShowShine);
    SoundManager::Instance()->PlaySound("DropEquipEpic");
}
