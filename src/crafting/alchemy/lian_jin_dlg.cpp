/*
 * Turns materials and equipment into units of one chosen material. The tabs are read from
 * `alchemy.yaml` when the dialog is first shown; choosing one lists the fitting inputs from the
 * bags as tiles and loads the stored rest into `_cur_score`. Placed inputs pass through
 * RefreshProgress, which changes the score at once and lets the bar follow. OnClickLianHua spends
 * the inputs, drops the product and stores the new rest, after which the tab is rebuilt from the
 * bags. Opening the dialog or changing tab rebuilds it too, so placements that were not refined
 * are dropped.
 */
#include "crafting/alchemy/lian_jin_dlg.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "crafting/tiles/lianjin_mat.h"
#include "items/equipment/equipment.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "platform/content/content.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

namespace {

constexpr auto kYiShiYunTie = eEquipMatItemType::YiShiYunTie;
// A jump of more units than this is shown at once.
constexpr int kAnimatedUnits = 10;
// An upper bound for one whole run of the bar, however many units it passes: ChangeProgressAsyc
// divides it among them.
constexpr float kRunSeconds = 0.5f;

Picture TargetPicture(eEquipMatItemType type) {
    return Picture("EquipMat/" + EquipMatItem::GetIconName(type, LianJinDlg::kProductStar));
}

// The star given to the product itself. Icons, names and the length of the bar use `kProductStar`
// for every kind, this one included.
int ProductStar(eEquipMatItemType type) {
    return type == kYiShiYunTie ? 0 : LianJinDlg::kProductStar;
}

}  // namespace

// Without `materials` the list is empty, and a flag that the node leaves out keeps its default of
// false.
LianJinTarget LianJinTarget::Read(const content::Node& node) {
    LianJinTarget target;
    target._type = node.Get<eEquipMatItemType>("type");
    target._mat_types = node.Get<std::vector<eEquipMatItemType>>("materials", {});
    node.Optional("equipment", target._mat_equip45);
    node.Optional("forged_only", target._equip_plus);
    return target;
}

void LianJinSelectType::OnClicked() {
    if (LianJinDlg* dlg = LianJinDlg::Instance()) dlg->OnSelectedTargetTypes(*this);
}

// Answers for materials alone; whether equipment is accepted is decided in SetupMat by
// `_mat_equip45`.
bool LianJinSelectType::CanUseMat(eEquipMatItemType type) const {
    return std::ranges::find(_target._mat_types, type) != _target._mat_types.end();
}

void LianJinSelectType::SetSelected(bool is_sel) {
    if (auto* mark = object().Get<theme::Selectable>()) mark->SetSelected(is_sel);
    if (_name) _name->SetColor(is_sel ? kWhite : Color::Bytes(100, 100, 100));
    if (_icon) _icon->SetColor(is_sel ? kWhite : Color{0.5f, 0.5f, 0.5f});
    object().alpha = is_sel ? 1 : 0.75f;
}

// The tile is prepared once here, and SetupMat makes a copy of it for each input.
void LianJinDlg::OnCreate() {
    _mat_obj = View::Of<LianJinMat>(LianJinMat::Form::Alchemy);
}

bool LianJinDlg::IsShown() const {
    return _dlg && _dlg->active();
}

void LianJinDlg::Build() {
    // The order in the file becomes the order of `_targets`, and so the index under which a tab's
    // rest is stored. This has to run before Tabs(), which makes one card for each target.
    content::Read("alchemy.yaml", [this](const content::Node& root) {
        for (const content::Node& tab : root.Items("tabs")) _targets.push_back(tab.As<LianJinTarget>());
    });
    const View inputs =
        Column(theme::Caption().Bind(_mat_tip),
               theme::List(theme::TileGrid().Name("lianjin_mats").Bind(_mat_p), "ui_lianjin_empty").Size(1320, 700),
               Row(theme::QuietButton("lianjin_add_equips", "ui_lianjin_add_equips",
                                      [this] { OnClickAddAllUnlockedEquip(); })
                       .Bind(_add_all_equip_btn))
                   .Justify(Align::Centre))
            .Gap(theme::kSmallGap)
            .Grow();
    theme::Dialog(
        "lianjin", "ui_lianjin_title", [this] { OnClickClose(); }, Tabs(),
        theme::Line(inputs, Outcome()).AlignItems(Align::Stretch).Gap(2 * theme::kGap))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    BuildTip();
}

// Each card is bound into `_target_types` in the order of `_targets`. The click handler relies on
// that, since it finds its tab again by the same `i`.
View LianJinDlg::Tabs() {
    std::vector<View> tabs;
    for (size_t i = 0; i < _targets.size(); ++i) {
        const LianJinTarget& target = _targets[i];
        tabs.push_back(theme::Card(fmt::format("lianjin_tab{}", i))
                           .MinSize(220, theme::kTouchSize)
                           .Add(Icon(TargetPicture(target._type), 64),
                                theme::Body(Verbatim(EquipMatItem::GetName(target._type, kProductStar))).OneLine())
                           .With<LianJinSelectType>(target)
                           .Bind(_target_types)
                           .Configure<LianJinSelectType>([](LianJinSelectType& type) {
                               type._name = type.object().GetBelow<Label>(true);
                               type._icon = type.object().GetBelow<Sprite>(true);
                           })
                           .OnClick([this, i] { OnSelectedTargetTypes(*_target_types.at(i)); }));
    }
    return Row().Gap(theme::kSmallGap).Add(tabs);
}

// The product, the bar of one unit, what it will make, and the refine.
View LianJinDlg::Outcome() {
    // The glow is built hidden and is found again by its name in OnClickLianHua, which lights it
    // up and fades it.
    const View product = Stack(Icon(GlobalThings::Instance()->_general_bg_frame, kBagTileSize).Tint(theme::kFaint),
                               Icon({}, 168).Bind(_target_icon),
                               Icon(Picture("Theme/Glow"), 360).Tint(theme::kGold).Hidden().Name("lianjin_effect"))
                             .Size(360);
    const View bar = Stack(theme::Bar(theme::kGold).Height(48).Width(480).Bind(_progress),
                           theme::WorldText().FontSize(34).Bind(_score_text))
                         .Width(480);
    return Column(theme::Heading("ui_lianjin_result"), product,
                  theme::Body().TextAlign(Align::Centre).Bind(_target_name),
                  theme::Body().TextAlign(Align::Centre).Tint(theme::kGold).Bind(_get_count_tip), Spacer(), bar,
                  theme::Button("lianjin_do", "ui_lianjin_do", [this] { OnClickLianHua(); })
                      .With<ButtonState>()
                      .Bind(_lianhua_btn))
        .Gap(theme::kGap)
        .AlignItems(Align::Centre)
        .Width(560);
}

void LianJinDlg::BuildTip() {
    const View tick = Stack(Icon(Picture("Theme/Tick"), 48).Tint(theme::kPaper).Hidden().Bind(_tip_lianjin_skip_inside))
                          .Background(Picture("Theme/Lacquer"))
                          .Size(64);
    const View skip = theme::Line(tick, theme::Body("ui_lianjin_skip_tip")).Name("lianjin_tip_skip").OnClick([this] {
        OnClickSkipTipLianJin();
    });
    theme::Dialog(
        "lianjin_tip", "ui_lianjin_tip_title", [this] { OnClickCloseTipLianJin(); },
        theme::Message("ui_lianjin_tip_locked"), skip,
        theme::Buttons(
            theme::QuietButton("lianjin_tip_cancel", "ui_lianjin_tip_cancel", [this] { OnClickCloseTipLianJin(); }),
            theme::Button("lianjin_tip_ok", "ui_lianjin_tip_ok", [this] { OnClickConfirmTipLianJin(); })))
        .Bind(_tip_lianjin_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
}

// Clearing the current tab first matters: otherwise reopening on the first tab would return early
// from OnSelectedTargetTypes, and the tiles would still show the bags as they were at the last
// visit.
void LianJinDlg::ShowLianJin() {
    if (!_dlg) Build();
    if (_target_types.empty()) return;
    _cur_target_type = nullptr;
    Utils::PopupDialog(*_dlg, false, false, false);
    SoundManager::Instance()->PlaySound("PopWindow");
    OnSelectedTargetTypes(*_target_types.front());
}

// The confirmation goes down with the dialog, so that no tile is left waiting in `_cur_mat`.
void LianJinDlg::OnClickClose() {
    OnClickCloseTipLianJin();
    if (_dlg) _dlg->SetActive(false);
}

void LianJinDlg::OnSelectedTargetTypes(LianJinSelectType& sel_type) {
    // A tap on the tab already chosen changes nothing, which keeps the inputs placed so far.
    if (_cur_target_type.get() == &sel_type) return;
    _cur_target_type = &sel_type;
    for (const Ref<LianJinSelectType>& type : _target_types) type->SetSelected(type.get() == &sel_type);
    RefreshCurTarget();
}

// The index is the key of the stored rest, and -1 means that no tab is chosen. RefreshCurTarget
// and OnClickLianHua both return before using it in that case.
int LianJinDlg::CurTabIndex() const {
    const auto found = std::ranges::find(_target_types, _cur_target_type.get(), &Ref<LianJinSelectType>::get);
    return found == _target_types.end() ? -1 : static_cast<int>(found - _target_types.begin());
}

// Starts the tab afresh: new tiles, the rest as stored, and the length of one unit. The score of
// inputs placed but not refined is overwritten here, in step with the tiles that SetupMat throws
// away.
void LianJinDlg::RefreshCurTarget() {
    if (!_cur_target_type) return;
    const LianJinTarget& target = _cur_target_type->target();
    std::string accepted;
    for (const eEquipMatItemType type : target._mat_types) accepted += EquipMatItem::GetName(type, 0) + ", ";
    if (target._mat_equip45) {
        accepted += text::Get(target._equip_plus ? "ui_lianjin_mat_equip45plus" : "ui_lianjin_mat_equip45") + ", ";
    }
    // Each name was added with a trailing comma and space, so the last two characters go: "A, B, "
    // becomes "A, B". An empty list is left alone.
    if (accepted.size() > 1) accepted.resize(accepted.size() - 2);
    _mat_tip->SetText(text::Get("ui_lianjin_mat_tip") + accepted);
    SetupMat();

    _cur_score = DataControl::GetLianJinProgress(CurTabIndex());
    const auto unit = EquipMatItem::GenerateEquipMatByType(target._type, 1, kProductStar);
    unit->_star = kProductStar;  // the generator lifts the star of the later kinds; the bar is measured at star 2
    // The floor of 1 keeps the division and the remainder in RefreshProgress defined should the
    // score of a unit come out as 0.
    _score_full = std::max(1, ItemBase::GetItemScore(unit.get(), 1));
    _target_icon->SetPicture(TargetPicture(target._type));
    _target_name->SetText(EquipMatItem::GetName(target._type, kProductStar));
    _get_count_tip->SetText("");
    RefreshProgress(0, true);
}

// Rebuilds the tiles from both bags. `_lianjin_mats` is cleared along with the grid's children,
// because OnClickLianHua walks it to decide what to spend.
void LianJinDlg::SetupMat() {
    if (!_cur_target_type) return;
    Utils::ClearChildren(*_mat_p);
    _lianjin_mats.clear();
    const auto add_tile = [this](std::shared_ptr<ItemBase> shown) {
        LianJinMat& tile = *Utils::QuickInstantiate(_mat_obj, *_mat_p).Get<LianJinMat>();
        tile.Setup(std::move(shown));
        _lianjin_mats.emplace_back(&tile);
    };
    for (const auto& stack : MaterialBag::Instance()->GetItems()) {
        // Stacks are shown as clones, while the pieces below are handed to their tiles just as the
        // bag returned them.
        if (_cur_target_type->CanUseMat(stack->_type)) add_tile(stack->Clone());
    }
    const LianJinTarget& target = _cur_target_type->target();
    if (target._mat_equip45) {
        auto pieces = EquipmentBag::Instance()->GetEquipmentOverQuality(4, target._equip_plus);
        // Unlocked pieces come first, and the lowest Gs first within each group: unlocked 300,
        // locked 100 and unlocked 200 are shown as 200, 300, then the locked 100. Equal pieces
        // keep the order of the bag.
        std::ranges::stable_sort(pieces, [](const auto& a, const auto& b) {
            if (a->_locked != b->_locked) return !a->_locked;
            return a->Gs() < b->Gs();
        });
        for (const auto& piece : pieces) add_tile(piece);
    }
    Utils::RefreshUIGrid(*_mat_p);
    _add_all_equip_btn->SetActive(target._mat_equip45);
}

std::string LianJinDlg::PreviewText(int units) const {
    if (!_cur_target_type) return "";
    return text::Format("ui_lianjin_preview", EquipMatItem::GetName(_cur_target_type->type(), kProductStar)) +
           std::to_string(units);
}

void LianJinDlg::ShowScore(int units, int rest) {
    _score_text->SetText(fmt::format("{}/{}", rest, _score_full));
    _lianhua_btn->SetAvailable(units > 0);
}

// The score and its text change at once, and only the bar may lag behind. With a full bar of 100,
// a score of 250 and a change of 180, the new score is 430: 4 units and a rest of 30, and the bar
// runs from 50% of the third unit to 30% of the fifth.
void LianJinDlg::RefreshProgress(int change, bool show_slow_add) {
    const int old = _cur_score, now = old + change;
    const int units = now / _score_full, rest = now % _score_full;
    _cur_score = now;
    ShowScore(units, rest);
    // A removal, or an addition that asks for no animation, sets the bar and the count directly
    // below.
    if (change >= 0 && show_slow_add) {
        Start(ChangeProgressAsyc(old / _score_full, static_cast<float>(old % _score_full) / _score_full, units,
                                 static_cast<float>(rest) / _score_full, 0));
        return;
    }
    _progress->SetValue(static_cast<float>(rest) / _score_full);
    _get_count_tip->SetText(units <= 0 ? "" : PreviewText(units));
}

// Fills the bar once for each unit passed, then up to the rest. From 2 units and 50% to 4 units
// and 30%, `speed` is 3, so the three runs take about 0.08, 0.17 and 0.05 seconds.
Routine LianJinDlg::ChangeProgressAsyc(int pre_lv, float pre_exp_percent, int cur_lv, float cur_exp_percent,
                                       float delay) {
    if (delay > 0) co_await Seconds(delay);
    // From 2 units, a change to 12 is still animated, and one to 13 is not.
    if (pre_lv < cur_lv - kAnimatedUnits) {
        _progress->SetValue(cur_exp_percent);
        _get_count_tip->SetText(cur_lv <= 0 ? "" : PreviewText(cur_lv));
        co_return;
    }
    const float speed = static_cast<float>(cur_lv - pre_lv + 1);
    while (cur_lv >= pre_lv) {
        const float target = pre_lv == cur_lv ? cur_exp_percent : 1;
        const float seconds = std::max(0.f, (target - pre_exp_percent) * kRunSeconds / speed);
        // The tween runs in hundredths, which OnFillValueChange turns back into a fraction.
        tween::Value(object(), pre_exp_percent * 100, target * 100, seconds,
                     [this](float value) { OnFillValueChange(static_cast<int>(value)); });
        co_await Seconds(seconds);
        // Reached after the last run. Before that, each full bar empties and raises the count
        // text, so a gain that stays within one unit leaves the text as it was.
        if (pre_lv >= cur_lv) co_return;
        pre_exp_percent = 0;
        ++pre_lv;
        _get_count_tip->SetText(PreviewText(pre_lv));
    }
}

void LianJinDlg::OnFillValueChange(int value) {
    _progress->SetValue(std::min(1.f, value / 100.f));
}

void LianJinDlg::AddMat(const ItemBase& item, int count, bool show_slow_add) {
    RefreshProgress(ItemBase::GetItemScore(&item, count), show_slow_add);
}

// Takes off by the same measure that AddMat adds. Only what was counted before may be removed:
// below zero, the units and the rest would turn negative too.
void LianJinDlg::RemoveMat(const ItemBase& item, int count) {
    RefreshProgress(-ItemBase::GetItemScore(&item, count), false);
}

// All refusals come before the first removal, so that a refused refine leaves the bags and the
// score untouched. The order after that is inputs out, product dropped, rest stored, tab rebuilt.
void LianJinDlg::OnClickLianHua() {
    if (!_cur_target_type) return;
    const eEquipMatItemType type = _cur_target_type->type();
    const int units = _cur_score / _score_full;
    if (units <= 0) return Utils::ShowTip(text::Get("tip_lianhua_not_full"));

    // On pickup the product merges into its like, and what passes the cap would be lost.
    const MaterialBag& bag = *MaterialBag::Instance();
    const auto product = EquipMatItem::GenerateEquipMatByType(type, units, ProductStar(type));
    int have = 0;
    if (type == kYiShiYunTie) {
        have = bag.GetItemCount(type, -1);
    } else if (const auto like = bag.Find([&](const EquipMatItem& stack) { return stack.IsSame(*product); })) {
        have = like->_count;
    }
    // Units are refused as a whole, not cut down to fit: were the cap 99, with 95 held, 4 units
    // would pass and 5 would not.
    if (have + units > EquipMatItem::GetItemMaxCount(type)) return Utils::ShowTip(text::Get("tip_lianhua_target_max"));

    MapControl& map = *MapControl::Instance();
    for (const Ref<LianJinMat>& tile : _lianjin_mats) {
        // A tile holds either a stack, of which the chosen number is taken, or a piece, which goes
        // only if it was added.
        if (const auto stack = tile->GetMat()) {
            if (const int used = tile->GetUseMatCount(); used > 0) MaterialBag::Instance()->RemoveItem(*stack, used);
        } else if (const auto piece = tile->GetEquip(); piece && tile->IsEquipAdded()) {
            // Read before the piece leaves the bag, as the gem is given back from this value
            // afterwards.
            const int gem_info = piece->_data._gem_info;
            EquipmentBag::Instance()->RemoveItem(*piece);
            if (Gem::IsSocketed(gem_info)) {
                map.DropItem(
                    EquipMatItem::GenerateEquipMatByType(Gem::GetGemMatType(gem_info), 1, Gem::GetGemLv(gem_info)),
                    std::nullopt, 0, true);
            }
        }
    }
    map.DropItem(product, std::nullopt, 0, true);
    SoundManager::Instance()->PlaySound("EquipFenJie");
    if (Object* effect = _dlg->Find("lianjin_effect")) {
        effect->SetActive(true);
        // The last fade left the alpha at 0, so it has to be raised again for the glow to be seen.
        effect->alpha = 1;
        tween::FadeTo(*effect, 0, 1.2f).Then([effect] { effect->SetActive(false); });
    }
    Object& icon = _target_icon->object();
    icon.scale = Vec3(1.4f);
    tween::ScaleTo(icon, Vec3(1), 0.5f, Ease::OutBack);
    // With 430 points and a full bar of 100, 4 units were made and 30 stay. They must be stored
    // before RefreshCurTarget, which reads the score back from the store.
    _cur_score %= _score_full;
    DataControl::SetLianJinProgress(CurTabIndex(), _cur_score);
    RefreshCurTarget();
}

// The tile is remembered until the player answers: confirming adds it, and closing forgets it.
void LianJinDlg::ShowTipLianJin(LianJinMat& cur_mat) {
    _cur_mat = &cur_mat;
    Utils::PopupDialog(*_tip_lianjin_dlg, false, false, false);
}

// The piece is added before the close, which clears `_cur_mat`. The tick is stored only here, so
// cancelling does not save it.
void LianJinDlg::OnClickConfirmTipLianJin() {
    if (_cur_mat) _cur_mat->DoAddEquip(true);
    if (_tip_lianjin_skip_inside->active()) DataControl::SetSkipTipLianJin();
    OnClickCloseTipLianJin();
}

void LianJinDlg::OnClickCloseTipLianJin() {
    _cur_mat = nullptr;
    // Empty until Build has run, since OnClickClose may come here before the dialog was ever
    // shown.
    if (_tip_lianjin_dlg) _tip_lianjin_dlg->SetActive(false);
}

// The visibility of the tick is itself the choice; no other flag holds it.
void LianJinDlg::OnClickSkipTipLianJin() {
    _tip_lianjin_skip_inside->SetActive(!_tip_lianjin_skip_inside->active());
}

void LianJinDlg::OnClickAddAllUnlockedEquip() {
    std::vector<Ref<LianJinMat>> wanted;
    for (const Ref<LianJinMat>& tile : _lianjin_mats) {
        const auto piece = tile->GetEquip();
        if (piece && !piece->_locked && !tile->IsEquipAdded() && piece->_data._yuangu <= 1) wanted.push_back(tile);
    }
    if (!wanted.empty()) Start(AddMatList(std::move(wanted)));
}

// The last tile alone is added with true, after the end of the frame; a list of one skips the loop
// and still waits. SetupMat may clear the tiles in the meantime, so each reference is tested
// before use.
Routine LianJinDlg::AddMatList(std::vector<Ref<LianJinMat>> mat_list) {
    if (mat_list.empty()) co_return;
    for (size_t i = 0; i + 1 < mat_list.size(); ++i) {
        if (mat_list[i]) mat_list[i]->AddMat(false);
    }
    co_await EndOfFrame();
    if (mat_list.back()) mat_list.back()->AddMat(true);
}
