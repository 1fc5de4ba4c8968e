/*
 * Runs the three dialogs that set the difficulty of the FireLand, the Mine or a dungeon and reset
 * it for a price. ShowUp loads the stored difficulty and the time to the day's end, then opens the
 * dialog. A change of difficulty is stored at once, but the enemies are set up again only on
 * closing. A reset goes from OnClickReset through AskOrReset, which asks first if a boss still
 * stands, to DoReset, which takes the price, clears the stored state and reloads the map. The
 * daily reset reaches the same ReloadLevel when the countdown ends.
 */
#include "story/mode_reset_dlgs.h"

#include "core/data_control.h"
#include "core/offline_manager.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "story/talk_manager.h"
#include "ui/theme/theme.h"
#include "world/enemies/enemy_group_define.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"

using namespace mode_reset;

namespace {

constexpr Color kUnlit{0.25f, 0.25f, 0.25f};
constexpr Color kFireLandLit{1, 0.5f, 0}, kMineLit{0, 1, 1}, kDungeonLit{1, 0, 0};
constexpr eEquipMatItemType kCore = eEquipMatItemType::MoHuaZhiHe;
constexpr float kReloadHideDelay = 1;
constexpr int64_t kDailyResetSlack = 30;

// The parts that the three dialogs share; each binds its own.
struct Parts {
    std::array<Ref<Sprite>, kDifficulties>& skulls;
    Ref<Label>& countdown;
    View price;
    // The callers fill this struct by position, and these six have the same type, so two in the
    // wrong order would still compile and only swap what the buttons do.
    Action lower, higher, reset, close, confirm, cancel;
};

// Builds a mode's dialog and its yes/no question, and fills the caller's references through Parts.
// The question has a layer of its own, since it opens while the dialog stays up.
void Build(const std::string& name, Words title, Words help, Parts parts, Ref<Object>& dlg, Ref<Object>& confirm_dlg) {
    View skulls = Row().Gap(theme::kSmallGap);
    // Add returns the extended view, so the result is assigned back on each turn.
    for (auto& skull : parts.skulls) skulls = skulls.Add(Icon(Picture("Modes/Skull"), 96).Bind(skull));
    const View difficulty =
        theme::Line(theme::IconButton(name + "_lower", Picture("Theme/Minus"), parts.lower), Spacer(), skulls, Spacer(),
                    theme::IconButton(name + "_higher", Picture("Theme/Plus"), parts.higher));
    const View countdown =
        theme::StatRow({}, "ui_reset_countdown", theme::Value().Name(name + "_countdown").Bind(parts.countdown));
    theme::Dialog(name, std::move(title), parts.close, theme::Paragraph(std::move(help)),
                  theme::Well().Add(theme::Heading("ui_reset_difficulty"), difficulty), countdown,
                  theme::Buttons(parts.price))
        .Bind(dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    theme::Dialog(name + "_confirm", "ui_reset_confirm_title", parts.cancel, theme::Message("ui_reset_confirm_ask"),
                  theme::Buttons(theme::QuietButton(name + "_confirm_no", "ui_reset_confirm_no", parts.cancel),
                                 theme::Button(name + "_confirm_yes", "ui_reset_confirm_yes", parts.confirm)))
        .Bind(confirm_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
}

// The price label starts empty; the dialog's OnCreate writes the number into it through `cost`.
// Icon and number share that one object, so both are hidden together when no reset is left.
View DiamondReset(const std::string& name, Action click, Ref<Label>& caption, Ref<Object>& cost,
                  Ref<ButtonState>& state) {
    const View face = Row(theme::Body().OneLine().Bind(caption),
                          theme::Price(theme::DiamondIcon(), theme::Value(Verbatim(""))).Bind(cost))
                          .Gap(theme::kGap);
    return theme::ButtonAround(name, face, std::move(click)).With<ButtonState>().Bind(state);
}

// Lights the first `diff` skulls: at 3, indices 0 to 2 are lit and the rest grey.
void Light(const std::array<Ref<Sprite>, kDifficulties>& skulls, int diff, Color lit) {
    for (int i = 0; i < kDifficulties; ++i) skulls[i]->SetColor(i < diff ? lit : kUnlit);
}

// Only a living group of type Boss counts. Empty entries are skipped, and with no map loaded the
// answer is no.
bool BossStands() {
    const MapThingDefine* things = MapControl::Instance()->_map_define;
    if (!things) return false;
    return std::ranges::any_of(things->_enemys, [](const Ref<EnemyGroupDefine>& group) {
        return group && !group->_is_dead && group->_type == eEnemyGroupType::Boss;
    });
}

void Open(Object& dlg) {
    TalkManager::Instance()->SetShowingUI(true);
    SoundManager::Instance()->PlaySound("PopWindow");
    Utils::PopupDialog(dlg);
}

// Undoes the SetShowingUI(true) of Open. Hiding the dialog with SetActive alone would leave that
// flag set. The yes/no question can do so, because the dialog beneath it still holds the flag.
void Close(Object& dlg) {
    dlg.SetActive(false);
    TalkManager::Instance()->SetShowingUI(false);
}

}  // namespace

// Ten seconds into the day this gives kDaySeconds - 11, and in the day's last second 0. Without a
// valid server time it gives a whole day, and the result is never more than that.
double mode_reset::SecondsToDayEnd() {
    OfflineManager& clock = *OfflineManager::Instance();
    if (!clock.ServerValid()) return kDaySeconds;
    const int64_t into_day = clock.GetTime() % static_cast<int64_t>(kDaySeconds);
    return std::min(kDaySeconds, static_cast<double>(kDaySeconds - 1 - into_day));
}

// What the three share.

void ModeResetDlg::OnFixedStep() {
    // Counts only while the dialog is visible and the server time is valid. Time spent closed
    // needs no catching up, since ShowUp computes the rest of the day afresh.
    if (!_dlg->active_in_scene() || !OfflineManager::Instance()->ServerValid()) return;
    _refresh_time -= timing::RealDelta();
    RefreshRefreshTime();
}

// At the day's end the daily reset is tried, and when it ran the map comes back as new.
void ModeResetDlg::RefreshRefreshTime() {
    if (_refresh_time <= 0) {
        // Set back to a full day before the check, so that a check that does nothing is not
        // repeated on the next step.
        _refresh_time = kDaySeconds;
        if (DataControl::Instance()->CheckFuBenItemState(kDailyResetSlack)) ReloadLevel();
    }
    _label_refresh_time->SetText(Utils::SecondToTime(static_cast<int>(_refresh_time)));
}

void ModeResetDlg::OnClickDiffLow() {
    if (_cur_diff > 1) SetCurDiff(_cur_diff - 1);
}

void ModeResetDlg::OnClickDiffHigh() {
    if (_cur_diff < kDifficulties) SetCurDiff(_cur_diff + 1);
}

// The difficulty and price tests are done by now; only a living boss puts a question in between.
// DoReset must still handle a payment that fails.
void ModeResetDlg::AskOrReset() {
    if (BossStands()) return Utils::PopupDialog(*_confirm_reset_dlg);
    DoReset();
}

void ModeResetDlg::ConfirmReset() {
    _confirm_reset_dlg->SetActive(false);
    DoReset();
}

void ModeResetDlg::CancelReset() {
    _confirm_reset_dlg->SetActive(false);
}

void ModeResetDlg::Reload(const std::string& map_index) {
    Utils::ShowBlackMask(timing::Scale());
    // The map change starts at once, while the dialog stays up for another second. Close also
    // tells TalkManager that no dialog is showing any more.
    CallLater(kReloadHideDelay, [this] { Close(*_dlg); });
    MapControl::Instance()->GoToMap(map_index, true, nullptr, false, 0, true);
}

void ModeResetDlg::OnClickClose() {
    // Compares with the difficulty at opening, so going from 2 to 3 and back to 2 leaves the
    // enemies alone. The new value was already stored by SetCurDiff.
    if (_cur_diff != _pre_diff) {
        _pre_diff = _cur_diff;
        MapControl::Instance()->ReinitAllEnemy();
    }
    Close(*_dlg);
}

// The FireLand.

void FireLandResetDlg::OnCreate() {
    Build("fireland_reset", "ui_fireland_reset_title", "ui_fireland_reset_help",
          {_kulous, _label_refresh_time,
           DiamondReset(
               "fireland_reset_do", [this] { OnClickReset(); }, _reset_btn_lb, _reset_diamond_cost, _reset_btn),
           [this] { OnClickDiffLow(); }, [this] { OnClickDiffHigh(); }, [this] { OnClickReset(); },
           [this] { OnClickClose(); }, [this] { ConfirmReset(); }, [this] { CancelReset(); }},
          _dlg, _confirm_reset_dlg);
    _reset_diamond_cost->GetBelow<Label>()->SetText(std::to_string(kPrice));
}

void FireLandResetDlg::ShowUp() {
    // Outside the FireLand the same call only emits the signal for the yinyang combine, and this
    // dialog stays shut.
    if (!MapControl::Instance()->IsInFireLand()) return OpenYinYangCombine();
    _refresh_time = SecondsToDayEnd();
    RefreshRefreshTime();
    _pre_diff = _cur_diff = DataControl::GetFirelandDifficulty();
    RefreshKuLou();
    // Held at 0 or above in case the stored count exceeds the limit. At 0 the price disappears and
    // the button becomes unavailable.
    const int left = std::max(0, kResetsADay - DataControl::GetResetFirelandTime());
    _reset_btn_lb->SetText(text::Format("ui_resetfl_btn", left));
    _reset_diamond_cost->SetActive(left > 0);
    _reset_btn->SetAvailable(left > 0);
    Open(*_dlg);
}

void FireLandResetDlg::OpenYinYangCombine() {
    TalkManager::Instance()->_yinyang_combine_wanted.Emit();
}

void FireLandResetDlg::SetCurDiff(int diff) {
    _cur_diff = diff;
    DataControl::SetFirelandDifficulty(diff);
    RefreshKuLou();
}

// Also passes the difficulty to the map, so this happens on opening as well as on each change.
void FireLandResetDlg::RefreshKuLou() {
    Light(_kulous, _cur_diff, kFireLandLit);
    MapControl::Instance()->RefreshFuBenDiff(_cur_diff);
}

void FireLandResetDlg::OnClickReset() {
    if (DataControl::GetResetFirelandTime() >= kResetsADay)
        return Utils::ShowTip(text::Format("tip_resetmine_overtime"));
    AskOrReset();
}

void FireLandResetDlg::DoReset() {
    DataControl& data = *DataControl::Instance();
    // Payment comes first: if the diamonds are refused, neither the day's count nor the FireLand's
    // state changes. The state is cleared before the reload, so the map does not come back with
    // the old one.
    if (!data.AddDiamond(-kPrice)) return;
    data.SetResetFirelandTime(data.GetResetFirelandTime() + 1);
    data.ClearFirelandState();
    ReloadLevel();
}

void FireLandResetDlg::ReloadLevel() {
    Reload(MapIndex{MapIndex::kFireLand, 0}.Text());
}

// The Mine.

void MineResetDlg::OnCreate() {
    Build("mine_reset", "ui_mine_reset_title", "ui_mine_reset_help",
          {_kulous, _label_refresh_time,
           DiamondReset(
               "mine_reset_do", [this] { OnClickReset(); }, _resetmine_btn_lb, _reset_diamond_cost, _reset_btn),
           [this] { OnClickDiffLow(); }, [this] { OnClickDiffHigh(); }, [this] { OnClickReset(); },
           [this] { OnClickClose(); }, [this] { ConfirmReset(); }, [this] { CancelReset(); }},
          _dlg, _confirm_reset_dlg);
    _reset_diamond_cost->GetBelow<Label>()->SetText(std::to_string(kPrice));
    // The Mine's dialog opens through this signal from the map. The index it carries is not used,
    // because a reset leads to index 0 of the Mine in any case.
    MapControl::Instance()->_mine_reset_touched.Connect(*this, [this](const std::string& index) { ShowUp(index); });
}

void MineResetDlg::ShowUp(const std::string& /*map_index*/) {
    _refresh_time = SecondsToDayEnd();
    RefreshRefreshTime();
    _pre_diff = _cur_diff = DataControl::GetMineDifficulty();
    RefreshKuLou();
    const int left = std::max(0, kResetsADay - DataControl::GetResetMineTime());
    _resetmine_btn_lb->SetText(text::Format("ui_resetmine_btn", left));
    _reset_diamond_cost->SetActive(left > 0);
    _reset_btn->SetAvailable(left > 0);
    Open(*_dlg);
}

void MineResetDlg::SetCurDiff(int diff) {
    _cur_diff = diff;
    DataControl::SetMineDifficulty(diff);
    RefreshKuLou();
}

void MineResetDlg::RefreshKuLou() {
    Light(_kulous, _cur_diff, kMineLit);
    MapControl::Instance()->RefreshFuBenDiff(_cur_diff);
}

void MineResetDlg::OnClickReset() {
    if (DataControl::GetResetMineTime() >= kResetsADay) return Utils::ShowTip(text::Format("tip_resetmine_overtime"));
    AskOrReset();
}

void MineResetDlg::DoReset() {
    DataControl& data = *DataControl::Instance();
    // A refused payment ends the reset here, with the count and the Mine's state untouched.
    if (!data.AddDiamond(-kPrice)) return;
    data.SetResetMineTime(kResetsADay);
    data.ClearMineState();
    ReloadLevel();
}

void MineResetDlg::ReloadLevel() {
    Reload(MapIndex{MapIndex::kMine, 0}.Text());
}

// The dungeons.

void FuBenDlg::OnCreate() {
    // Beside the button, since its colour tells whether there is enough.
    const View price = theme::Line(theme::Price(Picture("EquipMat/MoHuaZhiHe"), theme::Value().Bind(_label_mohuazhihe)),
                                   theme::Button("fuben_reset_do", "ui_fuben_reset_btn", [this] { OnClickReset(); }));
    Build(
        "fuben_reset", "ui_fuben_reset_title", "ui_fuben_reset_help",
        {_kulous, _label_refresh_time, price, [this] { OnClickDiffLow(); }, [this] { OnClickDiffHigh(); },
         [this] { OnClickReset(); }, [this] { OnClickClose(); }, [this] { ConfirmReset(); }, [this] { CancelReset(); }},
        _dlg, _confirm_reset_dlg);
    MapControl::Instance()->_fuben_reset_touched.Connect(*this, [this](const std::string& index) { ShowUp(index); });
}

void FuBenDlg::ShowUp(const std::string& map_index) {
    if (!MapControl::Instance()->IsFuBen()) return;
    // Stored before RefreshRefreshTime, which in the day's last second may call ReloadLevel
    // straight away, and that needs the index.
    _map_index = map_index;
    _refresh_time = SecondsToDayEnd();
    RefreshRefreshTime();
    _valid_diff = DataControl::GetFuBenValidDifficulty(map_index);
    _pre_diff = _cur_diff = DataControl::GetFuBenDifficulty(map_index);
    RefreshKuLou();
    RefreshCost();
    Open(*_dlg);
}

// Map 5_10 costs 3 cores, the others 1. The label is red when the bag holds too few, magenta when
// a price above 1 can be paid, and white otherwise: 2 cores on 5_10 show red, 3 magenta. The price
// is returned so that callers test the same number they display.
int FuBenDlg::RefreshCost() {
    const int price = _map_index == "5_10" ? 3 : 1;
    const int owned = MaterialBag::Instance()->GetItemCount(kCore);
    _label_mohuazhihe->SetText("x" + std::to_string(price));
    _label_mohuazhihe->SetColor(owned < price ? Color{1, 0, 0} : price > 1 ? Color{1, 0, 1} : kWhite);
    return price;
}

void FuBenDlg::OnClickDiffHigh() {
    // At the overall maximum the click does nothing, as there is no higher step. Below it, the tip
    // appears when this dungeon's own limit is reached: with a maximum of 5 and a limit of 3, a
    // click at 3 shows the tip.
    if (_cur_diff >= DataControl::Instance()->_max_fuben_valid_diff) return;
    if (_cur_diff >= _valid_diff) return Utils::ShowTip(text::Get("tip_fbcannot_adddiff"));
    SetCurDiff(_cur_diff + 1);
}

void FuBenDlg::SetCurDiff(int diff) {
    _cur_diff = diff;
    DataControl::SetFuBenDifficulty(_map_index, diff);
    RefreshKuLou();
    MapControl::Instance()->RefreshFuBenDiff(_cur_diff);
}

void FuBenDlg::RefreshKuLou() {
    Light(_kulous, _cur_diff, kDungeonLit);
    // Skulls beyond the dungeon's limit are hidden. With a limit of 3 and difficulty 2, two are
    // lit, one is grey and the others do not show.
    for (int i = 0; i < kDifficulties; ++i) _kulous[i]->object().SetActive(i < _valid_diff);
}

void FuBenDlg::OnClickReset() {
    // Refreshes the label too, so its colour agrees with the test that follows.
    const int price = RefreshCost();
    if (MaterialBag::Instance()->GetItemCount(kCore) < price) {
        return Utils::ShowTip(text::Format("tip_no_count", text::Get("equipmat_MoHuaZhiHe_name")));
    }
    AskOrReset();
}

void FuBenDlg::DoReset() {
    const int price = RefreshCost();
    // Tested again, since the bag may have changed while the question was open.
    MaterialBag& bag = *MaterialBag::Instance();
    // The state is cleared only once the cores are really gone; too few of them, or a removal that
    // fails, ends with the tip and leaves the dungeon as it is.
    if (bag.GetItemCount(kCore) < price || !bag.RemoveItem(kCore, price)) {
        return Utils::ShowTip(text::Format("tip_no_count", text::Get("equipmat_MoHuaZhiHe_name")));
    }
    const MapControl& map = *MapControl::Instance();
    DataControl::Instance()->ClearFuBenState(map.GetCurrentFuBenIndex());
    ReloadLevel();
}

void FuBenDlg::ReloadLevel() {
    // Returns to the map the dialog was opened for, where the other two modes go to a fixed index.
    Reload(_map_index);
}
