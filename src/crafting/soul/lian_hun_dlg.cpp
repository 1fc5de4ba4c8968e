/*
 * Runs the soul refining dialog from the choice of a tab to the finished gem. Picking a tab or a
 * gem leads to RefreshCurTarget, which lays out a LianJinMat tile per usable material and sets the
 * points back to zero. A tap on a tile changes _cur_progress through RefreshProgress, while the
 * tile itself remembers how much of it is used. The refine button reads those amounts back from
 * _lianjin_mats and takes them out of the bags. Tiles and points describe the same selection, so
 * they have to be reset together.
 */
#include "crafting/soul/lian_hun_dlg.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "crafting/tiles/lianjin_mat.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/hun_zhu.h"
#include "items/souls/mo_hun.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "story/talk_manager.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/inventory/shine.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

using Role = EquipmentItemBottomBtnType;

namespace {

constexpr auto kYuanPei = eEquipMatItemType::HunZhuYuanPei;
constexpr auto kFirstGem = eEquipMatItemType::HunZhu0, kLastGem = eEquipMatItemType::HunZhu20;

struct SoulPoints {
    int points, boss_bonus;
};
// By star; any other star scores the last row.
constexpr SoulPoints kSoulPoints[] = {{6, 3}, {12, 4}, {25, 5}, {50, 10}, {100, 0}, {3, 2}};

Picture GemPicture(eEquipMatItemType type) {
    return Picture("EquipMat/" + EquipMatItem::GetIconName(type, 1));
}

// Both sorts call this when the lock states differ, so locked items land at the end of the list.
bool UnlockedFirst(bool a_locked, bool b_locked) {
    return !a_locked && b_locked;
}

}  // namespace

void LianHunSelectType::OnClicked() {
    if (LianHunDlg* dlg = LianHunDlg::Instance()) dlg->OnSelectedTargetTypes(*this);
}

void LianHunSelectType::SetSelected(bool is_sel) {
    if (auto* mark = object().Get<theme::Selectable>()) mark->SetSelected(is_sel);
    if (_name) _name->SetColor(is_sel ? kWhite : Color::Bytes(100, 100, 100));
    if (_icon) _icon->SetColor(is_sel ? kWhite : Color{0.5f, 0.5f, 0.5f});
    object().alpha = is_sel ? 1 : 0.75f;
}

void LianHunDlg::OnCreate() {
    _up_hunzhu_add_tex = Picture("Theme/Plus");
    _mat_obj = View::Of<LianJinMat>(LianJinMat::Form::SoulRefining);
}

bool LianHunDlg::IsShown() const {
    return _dlg && _dlg->active();
}

void LianHunDlg::Build() {
    // ShowLianHun and OnClickLianHua take the front of _target_types as the making tab, so that
    // tab is listed first.
    const auto tab = [this](std::string name, const char* words, Picture icon, bool hunzhu_or_upgrade) {
        return theme::Card(std::move(name))
            .Justify(Align::Centre)
            .MinSize(300, theme::kTouchSize)
            .Add(Icon(std::move(icon), 64), theme::Body(words).OneLine())
            .With<LianHunSelectType>(hunzhu_or_upgrade)
            .Bind(_target_types)
            .Configure<LianHunSelectType>([](LianHunSelectType& type) {
                type._name = type.object().GetBelow<Label>(true);
                type._icon = type.object().GetBelow<Sprite>(true);
            })
            .OnClick([this, hunzhu_or_upgrade] {
                for (const Ref<LianHunSelectType>& type : _target_types) {
                    if (type->_hunzhu_or_upgrade == hunzhu_or_upgrade) return OnSelectedTargetTypes(*type);
                }
            });
    };
    const View tabs = theme::Line(
        tab("lianhun_make", "ui_lianhun_tab_make", GemPicture(kFirstGem), true),
        tab("lianhun_upgrade", "ui_lianhun_tab_up", GemPicture(eEquipMatItemType::HunZhu7), false), Spacer(),
        theme::IconButton("lianhun_help", Picture("Theme/Help"), [this] { OnClickShowLianHunHelp(); }));
    theme::Dialog(
        "lianhun", "ui_lianhun_title", [this] { OnClickClose(); }, tabs,
        theme::Line(Inputs().Grow(), Outcome()).AlignItems(Align::Stretch).Gap(2 * theme::kGap))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    BuildChooser();
    BuildHelp();
}

View LianHunDlg::Inputs() {
    return Column(theme::Caption().Bind(_mat_tip),
                  theme::List(theme::TileGrid().Name("lianhun_mats").Bind(_mat_p), "ui_lianhun_empty").Size(1320, 760))
        .Gap(theme::kSmallGap);
}

// What the refine makes, the bar that it needs, and the ways on.
View LianHunDlg::Outcome() {
    const View gem =
        Stack(Icon(GlobalThings::Instance()->_general_bg_frame, kBagTileSize).Tint(theme::kFaint),
              Icon({}, 168).Bind(_up_hunzhu_icon), View::Of<HunZhuUI>().Offset(0, 86).Bind(_up_hunzhu_ui),
              Icon(Picture("Theme/Glow"), 360).Tint(theme::kGold).Hidden().Name("lianhun_effect").Bind(_result_effect))
            .Size(360)
            .Name("lianhun_target")
            .OnClick([this] {
                // The raising tab ignores a second click on itself, so tapping the gem is the way
                // to pick another one.
                if (IsUpgrade()) OpenChooser();
            });
    const View bar = Stack(theme::Bar(theme::kGold).Height(48).Width(480).Bind(_progress),
                           theme::WorldText().FontSize(34).Bind(_progress_text))
                         .Width(480);
    return Column(theme::Heading("ui_lianhun_result").Bind(_heading), gem,
                  theme::Body().TextAlign(Align::Centre).Bind(_up_hunzhu_name),
                  theme::Caption().TextAlign(Align::Centre).Bind(_result_name), Spacer(), bar,
                  theme::Button("lianhun_do", "ui_lianhun_do", [this] { OnClickLianHua(); })
                      .With<ButtonState>()
                      .Bind(_lianhua_btn),
                  theme::QuietButton("lianhun_arena", "ui_lianhun_arena", [this] { OnClickGoToArena(); }))
        .Gap(theme::kGap)
        .AlignItems(Align::Centre)
        .Width(560);
}

// The list is built empty and OpenChooser fills it afresh, since the gems in the bag change
// between refines.
void LianHunDlg::BuildChooser() {
    theme::Dialog(
        "lianhun_chooser", "ui_lianhun_choose", [this] { OnCloseChooseUpHunZhu(); },
        theme::Caption("ui_lianhun_choose_tip"),
        theme::List(theme::TileGrid().Bind(_choose_up_hunzhu_p)).Size(1500, 600))
        .Bind(_choose_up_hunzhu_panel)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void LianHunDlg::BuildHelp() {
    theme::Dialog(
        "lianhun_help_panel", "ui_lianhun_help_title", [this] { OnClickCloseLianHunHelp(); },
        theme::Paragraph("ui_lianhun_help").MaxWidth(1400))
        .Bind(_lianhun_help)
        .Build(Canvas::Layer(CanvasLayer::Popups));
}

// The window is built at the first opening and kept. Clearing _cur_target_type matters on later
// ones: OnSelectedTargetTypes returns early for the tab already current, and a reopened dialog
// would keep its old tiles and points.
void LianHunDlg::ShowLianHun() {
    if (!_dlg) Build();
    _cur_target_type = nullptr;
    Utils::PopupDialog(*_dlg, false, true, true);
    SoundManager::Instance()->PlaySound("PopWindow");
    OnSelectedTargetTypes(*_target_types.front());
}

// The chooser is a window of its own, so it has to be hidden too. Marked tiles and points stay
// until ShowLianHun starts over.
void LianHunDlg::OnClickClose() {
    if (_choose_up_hunzhu_panel) _choose_up_hunzhu_panel->SetActive(false);
    if (_dlg) _dlg->SetActive(false);
}

// With no tab chosen yet this is false, so callers fall into the making case.
bool LianHunDlg::IsUpgrade() const {
    return _cur_target_type && !_cur_target_type->_hunzhu_or_upgrade;
}

// Making is switched to at once and drops the chosen gem. Raising needs a gem first, so it just
// opens the chooser, and the switch happens in OnSelectTargetDone. Closing the chooser without a
// choice therefore leaves the making tab with its tiles and points untouched.
void LianHunDlg::OnSelectedTargetTypes(LianHunSelectType& sel_type) {
    if (_cur_target_type.get() == &sel_type) return;
    if (!sel_type._hunzhu_or_upgrade) return OpenChooser();
    _up_hunzhu = nullptr;
    for (const Ref<LianHunSelectType>& type : _target_types) type->SetSelected(type.get() == &sel_type);
    _cur_target_type = &sel_type;
    RefreshCurTarget();
}

// Old tiles are cleared first, or gems from the last opening would stay in the list. Gems at
// GemMaxStar get no tile, and when no tile is made a tip replaces the window.
void LianHunDlg::OpenChooser() {
    Utils::ClearChildren(*_choose_up_hunzhu_p);
    auto gems = MaterialBag::Instance()->GetAllHunZhu(0);
    std::ranges::stable_sort(gems, [](const auto& a, const auto& b) {
        if (a->_locked != b->_locked) return UnlockedFirst(a->_locked, b->_locked);
        return ItemBase::GetItemValue(a.get()) < ItemBase::GetItemValue(b.get());
    });
    int made = 0;
    for (const auto& gem : gems) {
        if (gem->_star >= HunZhu::GemMaxStar) continue;
        Object* tile = BagItemControl::Make(*_choose_up_hunzhu_p, gem, Role::ChooseHunZhu);
        tile->name = "choice_" + EnumName(gem->_type);
        ++made;
    }
    if (made == 0) return Utils::ShowTip(text::Get("tip_no_target_hunzhu"));
    Utils::PopupDialog(*_choose_up_hunzhu_panel, false, false, false);
    Utils::RefreshScrollView(*_choose_up_hunzhu_p);
}

void LianHunDlg::OnCloseChooseUpHunZhu() {
    if (_choose_up_hunzhu_panel) _choose_up_hunzhu_panel->SetActive(false);
}

void LianHunDlg::OnConfirmChooseHunZhu(const std::shared_ptr<EquipMatItem>& choosed_up_hunzhu) {
    OnCloseChooseUpHunZhu();
    OnSelectTargetDone(choosed_up_hunzhu);
}

// Sets the tab itself, because OnSelectedTargetTypes would open the chooser again. It also runs
// when the raising tab is already current, to swap one gem for another. _up_hunzhu has to be set
// before RefreshCurTarget, as both the tiles and the outcome are drawn from it.
void LianHunDlg::OnSelectTargetDone(const std::shared_ptr<EquipMatItem>& choosed_up_hunzhu) {
    // Only the chooser's gems, none at the top star, can be raised.
    if (!choosed_up_hunzhu || !IsShown() || choosed_up_hunzhu->_star >= HunZhu::GemMaxStar) return;
    _up_hunzhu = choosed_up_hunzhu;
    OnCloseChooseUpHunZhu();
    for (const Ref<LianHunSelectType>& type : _target_types) {
        type->SetSelected(!type->_hunzhu_or_upgrade);
        if (!type->_hunzhu_or_upgrade) _cur_target_type = type.get();
    }
    RefreshCurTarget();
}

// Fresh tiles have nothing used, so the points go to zero with them. RefreshProgress(0) adds
// nothing and serves to redraw the bar, the text and the button.
void LianHunDlg::RefreshCurTarget() {
    if (!_cur_target_type) return;
    _mat_tip->SetText(text::Get(IsUpgrade() ? "ui_lianhun_up_mat" : "ui_lianhun_hz_mat"));
    SetupMat();
    ShowOutcome();
    _cur_progress = 0;
    RefreshProgress(0);
}

void LianHunDlg::ShowOutcome() {
    // Making shows the empty place the new gem comes to; raising, the gem chosen, at its own star, and what it becomes.
    if (!IsUpgrade() || !_up_hunzhu) {
        _heading->SetText(text::Get("ui_lianhun_result"));
        _up_hunzhu_icon->SetPicture(_up_hunzhu_add_tex);
        _up_hunzhu_ui->SetStar(0);
        _up_hunzhu_name->SetText(text::Get("ui_lianhun_random_gem"));
        _result_name->SetText(text::Get("ui_lianhun_random_gem_tip"));
        return;
    }
    // OnSelectTargetDone refuses gems at GemMaxStar, so _star + 1 stays within the top star.
    _heading->SetText(text::Get("ui_lianhun_raising"));
    _up_hunzhu_icon->SetPicture(_up_hunzhu->GetIconTexture(""));
    _up_hunzhu_ui->SetStar(_up_hunzhu->_star);
    _up_hunzhu_name->SetText(EquipMatItem::GetName(_up_hunzhu->_type, _up_hunzhu->_star));
    _result_name->SetText(text::Format(
        "ui_lianhun_up_to", EquipMatItem::GetName(_up_hunzhu->_type, _up_hunzhu->_star + 1), _up_hunzhu->_star + 1));
}

// _lianjin_mats refers to children of _mat_p, so both are emptied together; a tile left in the
// list would be counted again by the next refine.
void LianHunDlg::SetupMat() {
    if (!_cur_target_type) return;
    Utils::ClearChildren(*_mat_p);
    _lianjin_mats.clear();
    const auto add_tile = [this](const auto& shown) {
        LianJinMat& tile = *Utils::QuickInstantiate(_mat_obj, *_mat_p).Get<LianJinMat>();
        tile.Setup(shown);
        _lianjin_mats.emplace_back(&tile);
    };
    const MaterialBag& bag = *MaterialBag::Instance();
    if (!IsUpgrade()) {
        if (const auto yuanpei = bag.GetItemByType(kYuanPei)) add_tile(std::static_pointer_cast<ItemBase>(yuanpei));
        auto souls = SoulBag::Instance()->GetMoHunOverStar(0);
        std::ranges::stable_sort(souls, [](const auto& a, const auto& b) {
            if (a->_locked != b->_locked) return UnlockedFirst(a->_locked, b->_locked);
            return MoHun::GetItemValue(*a) < MoHun::GetItemValue(*b);
        });
        for (const auto& soul : souls) add_tile(soul);
    } else if (_up_hunzhu) {
        // Works on clones, so taking one off the count leaves the bag's stack alone. With 3 of the
        // chosen gem the tile offers 2; with 1 the count drops to 0 and no tile is made.
        for (const auto& stack : bag.GetAllHunZhu(_up_hunzhu->_star)) {
            auto copy = stack->Clone();
            // The gem being lifted is never its own material.
            if (copy->IsSame(*_up_hunzhu)) copy->_count -= 1;
            if (copy->_count > 0) add_tile(std::static_pointer_cast<ItemBase>(copy));
        }
    }
    Utils::RefreshScrollView(*_mat_p);
}

// A negative change takes points back. The total is not capped: 90 points plus a soul worth 30
// read 120/100, the bar stops at 1, and the surplus is lost when a refine sets the points to zero.
// The factor 0.01f is one over kFullProgress, so the two have to change together.
void LianHunDlg::RefreshProgress(int change) {
    _cur_progress += change;
    _progress->SetValue(std::min(_cur_progress * 0.01f, 1.f));
    _progress_text->SetText(fmt::format("{}/{}", _cur_progress, kFullProgress));
    _lianhua_btn->SetAvailable(IsProgressFull());
}

// Star n reads row n - 1, and a star outside 1 to 5 reads the last row. A boss soul of star 3
// gives 25 + 5 = 30 and a plain one 25; at star 0 a boss gives 3 + 2 = 5.
int LianHunDlg::GetMoHunScore(const MoHun& mohun) {
    const bool known = mohun._star >= 1 && mohun._star <= 5;
    const SoulPoints& row = kSoulPoints[known ? mohun._star - 1 : std::size(kSoulPoints) - 1];
    return row.points + (MoHun::IsBoss(mohun._type) ? row.boss_bonus : 0);
}

// Draws over the numeric run from kFirstGem to kLastGem, so an enum value placed between them
// could come out as a gem.
eEquipMatItemType LianHunDlg::DrawNewGemKind(Random& random) {
    return eEquipMatItemType{random.Range(ToInt(kFirstGem), ToInt(kLastGem) + 1)};
}

// While making, kYuanPei is the one stack that scores here. While raising, a gem that is the same
// as the chosen one gives 40 and another gives 20, so two of the first and one of the second make
// 100.
void LianHunDlg::AddMat(const ItemBase& item, int /*count*/, bool /*show_slow_add*/) {
    const auto* stack = dynamic_cast<const EquipMatItem*>(&item);
    if (!stack) return;
    if (!IsUpgrade()) {
        if (stack->_type == kYuanPei) RefreshProgress(kYuanPeiScore);
        return;
    }
    RefreshProgress(GetHunZhuScore(_up_hunzhu && stack->IsSame(*_up_hunzhu)));
}

void LianHunDlg::RemoveMat(const ItemBase& item, int /*count*/) {
    const auto* stack = dynamic_cast<const EquipMatItem*>(&item);
    RefreshProgress(-GetHunZhuScore(stack && _up_hunzhu && stack->IsSame(*_up_hunzhu)));
}

void LianHunDlg::AddMatMoHun(const MoHun& mohun, bool /*show_slow_add*/) {
    RefreshProgress(GetMoHunScore(mohun));
}

void LianHunDlg::RemoveMatMoHun(const MoHun& mohun) {
    RefreshProgress(-GetMoHunScore(mohun));
}

// RefineNewGem stays on its tab and refreshes itself. Raising has spent the chosen gem, so the
// dialog goes back to the making tab, which clears _up_hunzhu and builds new tiles.
void LianHunDlg::OnClickLianHua() {
    if (!_cur_target_type) return;
    if (!IsProgressFull()) return Utils::ShowTip(text::Get("tip_lianhua_not_full"));
    if (!IsUpgrade()) return RefineNewGem();
    RefineUpgrade();
    _cur_progress = 0;
    OnSelectedTargetTypes(*_target_types.front());
}

// Kind and star of the gem are both read out of _hunzhu_info, so a soul that holds none has to be
// turned away first.
void LianHunDlg::ReturnSoulGem(const MoHun& mohun) {
    if (!HunZhu::HoldsGem(mohun._hunzhu_info)) return;
    const auto gem = EquipMatItem::GenerateEquipMatByType(HunZhu::GetHunZhuMatType(mohun._hunzhu_info), 1,
                                                          HunZhu::GetHunZhuStar(mohun._hunzhu_info));
    // A full bag refuses it with its tip; the gem must not vanish with the soul.
    if (!MaterialBag::Instance()->AddItem(gem, true)) MapControl::Instance()->DropItem(gem, std::nullopt, 0, true);
}

// Spends what the tiles report as used. The tab does not change, so the refresh at the end is
// needed to drop the tiles of souls that are gone.
void LianHunDlg::RefineNewGem() {
    MaterialBag& bag = *MaterialBag::Instance();
    for (const Ref<LianJinMat>& tile : _lianjin_mats) {
        const int used = tile->GetUseMatCount();
        if (used <= 0) continue;
        if (const auto stack = tile->GetMat(); stack && stack->_type == kYuanPei) {
            bag.RemoveItem(kYuanPei, used);
        } else if (const auto& soul = tile->GetMoHun()) {
            ReturnSoulGem(*soul);
            SoulBag::Instance()->RemoveItem(*soul);
        }
    }
    Celebrate(EquipMatItem::GenerateEquipMatByType(DrawNewGemKind(Random::Shared()), 1, 1));
    _cur_progress = 0;
    RefreshCurTarget();
}

// The lifted gem is made before the bag changes. One unit of the chosen gem goes on top of the
// materials: with 3 owned the tile offers 2, and using both with one other gem (40 + 40 + 20)
// takes 1 + 2 = 3 from that stack, just what it holds. The tiles hold clones, so the amounts must
// be removed through the bag.
void LianHunDlg::RefineUpgrade() {
    if (!_up_hunzhu) return;
    const auto lifted = EquipMatItem::GenerateEquipMatByType(_up_hunzhu->_type, 1, _up_hunzhu->_star + 1);
    MaterialBag& bag = *MaterialBag::Instance();
    bag.RemoveItem(*_up_hunzhu, 1);
    for (const Ref<LianJinMat>& tile : _lianjin_mats) {
        const int used = tile->GetUseMatCount();
        if (const auto stack = tile->GetMat(); stack && used > 0) bag.RemoveItem(*stack, used);
    }
    Celebrate(lifted);
}

void LianHunDlg::Celebrate(const std::shared_ptr<EquipMatItem>& gem) {
    MapControl::Instance()->DropItem(gem, std::nullopt, 0, true);
    // The last fade left the alpha at 0, so it is set to 1 again before the next. The callback
    // keeps a plain reference, so the glow object must outlive the 1.2 seconds of the fade.
    Object& glow = *_result_effect;
    glow.SetActive(true);
    glow.alpha = 1;
    tween::FadeTo(glow, 0, 1.2f).Then([&glow] { glow.SetActive(false); });
    Object& icon = _up_hunzhu_icon->object();
    icon.scale = Vec3(1.4f);
    tween::ScaleTo(icon, Vec3(1), 0.5f, Ease::OutBack);
    SingleMatShow::Instance()->Show(gem, Role::ShowShine);
    SoundManager::Instance()->PlaySound("EquipFenJie");
}

void LianHunDlg::OnClickShowLianHunHelp() {
    if (_lianhun_help) Utils::PopupDialog(*_lianhun_help, false, false, false);
}

void LianHunDlg::OnClickCloseLianHunHelp() {
    if (_lianhun_help) _lianhun_help->SetActive(false);
}

// The arena is asked for by message name, so a changed string would break the button without a
// build error.
void LianHunDlg::OnClickGoToArena() {
    TalkManager::Instance()->Send("OnClickGoToLianHunJJ");
}
