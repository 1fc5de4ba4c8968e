#include "crafting/forge/gem_forge_dlg.h"

#include <algorithm>

#include <fmt/core.h>

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "ui/inventory/shine.h"
#include "ui/theme/theme.h"

namespace {

void Tip(const char* key) {
    Utils::ShowTip(text::Get(key));
}

Picture GemIcon(eEquipMatItemType type, int star) {
    return Picture("EquipMat/" + EquipMatItem::GetIconName(type, star));
}

int Owned(eEquipMatItemType type, int star) {
    return MaterialBag::Instance()->GetItemCount(type, star);
}

std::shared_ptr<EquipMatItem> OneGem(eEquipMatItemType type, int star) {
    return EquipMatItem::GenerateEquipMatByType(type, 1, star);
}

constexpr Color kGreyBg{0.35f, 0.35f, 0.35f};

}  // namespace

void GemForgeTargetControl::OnCreate() {
    theme::Card("gem_cell", [this] { OnClicked(); })
        .Add(Stack(Column(Stack(Icon(Picture("Theme/Disc"), 80).Bind(_bg), Icon({}, 74).Bind(_icon)),
                          theme::Caption().FontSize(32).TextAlign(Align::Centre).Bind(_title))
                       .AlignItems(Align::Centre),
                   Icon(Picture("Theme/Glow")).Cover().Hidden().Bind(_shine))
                 .Grow())
        .Size(268, 170)
        .BuildInto(object());
}

void GemForgeTargetControl::Setup(eEquipMatItemType type, int star) {
    _type = type;
    _star = star;
    object().name = fmt::format("gem_{}_{}", static_cast<int>(type), star);
    _icon->SetPicture(GemIcon(type, star));
    _bg->SetColor(EquipMatItem::GetGemColor(type));
}

void GemForgeTargetControl::RefreshState() {
    const int owned = Owned(_type, _star - 1);
    _can_forge_count = owned / Gem::GetCombineMatCount();
    const std::string name = EquipMatItem::GetName(_type, _star);
    if (owned > 2) {
        _icon->SetColor(kWhite);
        _bg->SetColor(EquipMatItem::GetGemColor(_type));
        _title->SetText(fmt::format("{} [00ff00]({})[ffffff]", name, _can_forge_count));
    } else {
        _icon->SetColor({0.1f, 0.1f, 0.1f});
        _bg->SetColor(kGreyBg);
        _title->SetText("[aaaaaa]" + name);
    }
}

void GemForgeTargetControl::OnClicked() {
    if (_can_forge_count <= 0) return Tip("tip_no_gem_material");
    GemForgeDlg::Instance()->ShowSingleGemForgeDlg(_type, _star);
}

void GemForgeDlg::OnCreate() {
    Object& layer = Canvas::Layer(CanvasLayer::Dialogs);
    const auto row = [this] { return Row().Gap(6).Bind(_gem_target_p); };
    _dlg = &theme::Dialog(
                "gem_forge", "ui_gem_forge", [this] { OnClickClose(); }, theme::Paragraph("ui_gem_forge_help"),
                Column(row(), row(), row(), row(), row()).Gap(theme::kSmallGap))
                .Build(layer);
    const auto step = [](std::string name, const char* words, Ref<ButtonState>& state, Action click) {
        return theme::QuietButton(std::move(name), Verbatim(words), std::move(click)).With<ButtonState>().Bind(state);
    };
    const View counts = Row(step("gem_sub10", "-10", _sub10_btn, [this] { OnClickSubCount10(); }),
                            step("gem_sub", "-1", _sub_btn, [this] { OnClickSubCount(); }),
                            theme::Title().Bind(_cur_forge_count_lb).Width(220).Name("gem_count"),
                            step("gem_add", "+1", _add_btn, [this] { OnClickAddCount(); }),
                            step("gem_add10", "+10", _add10_btn, [this] { OnClickAddCount10(); }),
                            theme::QuietButton("gem_max", "ui_gem_max", [this] { OnClickMaxCount(); })
                                .With<ButtonState>()
                                .Bind(_max_btn))
                            .Gap(theme::kSmallGap)
                            .AlignItems(Align::Centre);
    const View target =
        Row(Stack(Icon(Picture("Theme/Disc"), 200).Bind(_single_gem_bg), Icon({}, 180).Bind(_single_gem_icon)),
            Column(theme::Heading().Bind(_single_gem_title),
                   Row(theme::Caption("ui_gem_owned"), theme::Body().Bind(_single_gem_count))
                       .Gap(theme::kSmallGap)
                       .AlignItems(Align::Centre)))
            .Gap(theme::kGap)
            .AlignItems(Align::Centre);
    const View needs =
        theme::Lines(theme::Caption("ui_gem_needs"),
                     Row(Icon({}, 96).Bind(_single_gem_mat_icon), theme::Body().Bind(_single_gem_mat_title).Grow())
                         .Gap(theme::kGap)
                         .AlignItems(Align::Centre),
                     theme::Price(theme::GoldIcon(), theme::Value().Bind(_single_gem_gold_title)));
    _single_gem_forge_dlg =
        &theme::Dialog(
             "gem_combine", "ui_gem_combine", [this] { OnClickCloseSingleGemForgeDlg(); }, target, needs, counts,
             theme::Buttons(theme::Button("gem_combine_do", "ui_gem_combine_do", [this] { OnClickCombine(); })))
             .Build(layer);
    InitGemTargetList();
}

void GemForgeDlg::InitGemTargetList() {
    _gem_target_list.clear();
    for (const auto& parent : _gem_target_p) Utils::ClearChildrenImmediate(*parent);
    for (int star = 1; star <= Gem::GemMaxStar; ++star) {
        for (int i = 0; i < kColours; ++i) {
            auto& cell =
                *View::Of<GemForgeTargetControl>().Build(*_gem_target_p[i]).template Get<GemForgeTargetControl>();
            cell.Setup(static_cast<eEquipMatItemType>(static_cast<int>(eEquipMatItemType::Gem_Red) + i), star);
            _gem_target_list.emplace_back(&cell);
        }
    }
    RefreshAll();
}

void GemForgeDlg::RefreshAll() {
    for (const auto& cell : _gem_target_list) cell->RefreshState();
}

void GemForgeDlg::ShowGemForge() {
    Utils::PopupDialog(*_dlg);
    SoundManager::Instance()->PlaySound("PopWindow");
    RefreshAll();
}

int GemForgeDlg::GoldFor(int count, int star) {
    return count * Gem::GetCombineGoldCount(star);
}

void GemForgeDlg::ShowSingleGemForgeDlg(eEquipMatItemType type, int star) {
    if (star <= 0) return;
    Utils::PopupDialog(*_single_gem_forge_dlg);
    _single_gem_type = type;
    _single_gem_star = star;
    _single_gem_icon->SetPicture(GemIcon(type, star));
    _single_gem_mat_icon->SetPicture(GemIcon(type, star - 1));
    _single_gem_bg->SetColor(EquipMatItem::GetGemColor(type));
    _single_gem_title->SetText(EquipMatItem::GetName(type, star));
    _single_gem_count->SetText(std::to_string(Owned(type, star)));
    _cur_forge_count = _cur_forge_count_max = Owned(type, star - 1) / Gem::GetCombineMatCount();
    RefreshForgeCount();
}

void GemForgeDlg::RefreshForgeCount() {
    const int n = _cur_forge_count, max = _cur_forge_count_max;
    _cur_forge_count_lb->SetText(fmt::format("{}/{}", n, max));
    _single_gem_mat_title->SetText(fmt::format("{}  [00ff00](x{})[ffffff]",
                                               EquipMatItem::GetName(_single_gem_type, _single_gem_star - 1),
                                               n * Gem::GetCombineMatCount()));
    const int gold = GoldFor(n, _single_gem_star);
    _single_gem_gold_title->SetText(Utils::GetNumberStr(gold, 2));
    _single_gem_gold_title->SetColor(gold <= DataControl::Instance()->GetGold() ? Color{0.9f, 0.9f, 0.9f}
                                                                                : Color{0.9f, 0, 0});
    _sub_btn->SetAvailable(n > 1);
    _sub10_btn->SetAvailable(n > 1);
    _add_btn->SetAvailable(n < max);
    _add10_btn->SetAvailable(n < max);
    _max_btn->SetAvailable(n < max);
}

void GemForgeDlg::OnClickSubCount() {
    if (_cur_forge_count > 1) --_cur_forge_count;
    RefreshForgeCount();
}

void GemForgeDlg::OnClickAddCount() {
    if (_cur_forge_count < _cur_forge_count_max) ++_cur_forge_count;
    RefreshForgeCount();
}

void GemForgeDlg::OnClickSubCount10() {
    if (_cur_forge_count > 1) _cur_forge_count = std::max(1, _cur_forge_count - 10);
    RefreshForgeCount();
}

void GemForgeDlg::OnClickAddCount10() {
    if (_cur_forge_count < _cur_forge_count_max)
        _cur_forge_count = std::min(_cur_forge_count_max, _cur_forge_count + 10);
    RefreshForgeCount();
}

void GemForgeDlg::OnClickMaxCount() {
    _cur_forge_count = _cur_forge_count_max;
    RefreshForgeCount();
}

void GemForgeDlg::OnClickCombine() {
    const eEquipMatItemType type = _single_gem_type;
    const int star = _single_gem_star, n = _cur_forge_count, used = n * Gem::GetCombineMatCount();
    if (star <= 0 || n <= 0) return;
    MaterialBag& bag = *MaterialBag::Instance();
    if (int64_t{Owned(type, star)} + n > EquipMatItem::GetItemMaxCount(type)) return Tip("tip_targetgem_max");
    // The lower gems are taken from their one stack; the panel may have outlived a change in the bag.
    const auto lower = bag.Find([&](const EquipMatItem& item) { return item.IsSame(*OneGem(type, star - 1)); });
    if (!lower || lower->_count < used) return Tip("tip_no_gem_material");
    // A full bag takes nothing, not even into a stack it has: only a lower stack used up makes room.
    if (bag.IsFull() && lower->_count > used) return Tip("tip_max_itembag");
    if (!DataControl::Instance()->AddGold(-GoldFor(n, star))) return;
    bag.RemoveItem(*OneGem(type, star - 1), used);
    bag.AddItem(EquipMatItem::GenerateEquipMatByType(type, n, star), true);
    SoundManager::Instance()->PlaySound("Forge");
    OnClickCloseSingleGemForgeDlg();
    RefreshAll();
    for (const auto& cell : _gem_target_list) {
        if (cell->_type == type && cell->_star == star) Start(ShowShineAsyc(cell->_shine));
    }
}

void GemForgeDlg::OnClickCloseSingleGemForgeDlg() {
    _single_gem_forge_dlg->SetActive(false);
}

void GemForgeDlg::OnClickClose() {
    _dlg->SetActive(false);
}
