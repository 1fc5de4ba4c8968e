/*
 * Runs the daily chests: it shows the current one, fills it with progress and hands out its goods.
 * The chests left, the kind, the progress and the time of the last reset live in DataControl;
 * Refresh only copies them to the widgets, so it follows every change to what is shown.
 * OnTimeRefresh starts a new set on a new day, and AddProgress fills the current chest. A full
 * chest is opened by the button or, after a delay, by AutoClaimAsyc, and both go through
 * OnClickGetReward, which does the checks and the payout.
 */
#include "shop/daily/daily_chest_dlg.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/materials/equip_mat_item.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"
#include "platform/ui/widgets/sprite.h"
#include "shop/daily/trusted_day.h"
#include "shop/reward/reward_item_control.h"
#include "story/talk_manager.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

using enum eEquipMatItemType;

namespace {

constexpr float kRewardDropDelay = 1;

int Between(int low, int high) {
    return Random::Shared().Range(low, high + 1);
}

std::shared_ptr<ItemBase> Stack(eEquipMatItemType type, int count) {
    return EquipMatItem::GenerateEquipMatByType(type, count, 0);
}

}  // namespace

void DailyChestDlg::OnCreate() {
    const View chest = Column(Icon({}, 180).Bind(_chest_icon), theme::Heading().OneLine().Bind(_kind_lb),
                              theme::Bar(theme::kGold)
                                  .Height(40)
                                  .Width(520)
                                  .Bind(_progress)
                                  .Add(theme::WorldText().FontSize(32).Bind(_progress_lb))
                                  .Width(520)
                                  .Name("daily_chest_bar"),
                              theme::Caption().Bind(_count_lb))
                           .Gap(theme::kSmallGap)
                           .AlignItems(Align::Centre)
                           .Bind(_chest_part);
    theme::Dialog(
        "daily_chests", "ui_dailychest_title", [this] { OnClickCloseDlg(); }, chest,
        theme::Message("ui_chest_done").Hidden().Bind(_done_tip),
        theme::TileGrid(kRewardCells).Name("daily_chest_rewards").Hidden().Bind(_reward_p),
        theme::Buttons(theme::Button("daily_chest_open", "ui_dailychest_open", [this] { OnClickGetReward(); })
                           .With<ButtonState>()
                           .Bind(_get_btn)))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    // Needs _reward_p, which the dialog above binds, so this comes after Build. The cells are made
    // once; each opening sets them up again with its own items.
    for (int k = 0; k < kRewardCells; ++k)
        _rewards.emplace_back(&_reward_p->AddChild(fmt::format("daily_chest_reward{}", k)).Add<RewardItemControl>());
    Refresh();
}

void DailyChestDlg::Refresh() {
    // The stored numbers are clamped before use, so that a value out of range can neither index
    // past the icons nor name a kind that does not exist.
    const int left = std::clamp(DataControl::GetDailyChestCount(), 0, kChestsADay);
    const int kind = std::clamp(DataControl::GetDailyChestType(), 0, kKinds - 1);
    const int progress = std::clamp(DataControl::GetDailyChestProgress(), 0, kFull);
    _chest_part->SetActive(left > 0);
    _done_tip->SetActive(left == 0);
    _get_btn->object().SetActive(left > 0);
    // The rest describes the current chest, whose part of the dialog is hidden by now.
    if (left == 0) return;
    const auto& icons = GlobalThings::Instance()->_quest_chest_icons;
    // With fewer icons than kinds, the picture simply stays as it was.
    if (kind < std::ssize(icons)) _chest_icon->SetPicture(icons[kind]);
    _kind_lb->SetKey(fmt::format("ui_dailychest_kind{}", kind));
    // Without the cast, integer division would keep the bar at 0 until the chest is full.
    _progress->SetValue(static_cast<float>(progress) / kFull);
    _progress_lb->SetText(fmt::format("{}%", progress));
    _count_lb->SetText(text::Format("ui_dailychest_left", left));
    _get_btn->SetAvailable(progress >= kFull);
}

void DailyChestDlg::OnTimeRefresh(int64_t now) {
    if (!DataControl::GetEventState("DailyChest")) return;
    const int today = trusted_day::DayKey(now);
    const int last = trusted_day::DayKey(DataControl::GetLastDailyChestTime());
    // A new day replaces the set and does not add to it: unopened chests and partial progress are
    // gone. On the same day nothing happens.
    if (last < today) {
        DataControl::SetDailyChestCount(kChestsADay);
        DataControl::SetDailyChestProgress(0);
        DataControl::SetDailyChestType(0);
        DataControl::SetLastDailyChestTime(now);
        Refresh();
    } else if (last > today) {
        // The stored time lies on a later day than now, as after the clock was set back. It is
        // moved to now without giving chests; left alone, it would hold back the next set until
        // the clock had passed that day.
        DataControl::SetLastDailyChestTime(now);
    }
}

void DailyChestDlg::AddProgress(int percent) {
    if (!DataControl::GetEventState("DailyChest") || percent <= 0) return;
    if (DataControl::GetDailyChestCount() <= 0) return;
    const int before = std::clamp(DataControl::GetDailyChestProgress(), 0, kFull);
    // A full chest takes no more. This also means that each filling starts the claim below only
    // once.
    if (before >= kFull) return;
    // Whatever exceeds a full chest is lost, not carried over to the next: a chest that lacks 5
    // and gets 20 gains 5.
    const int after = std::min(kFull, before + percent);
    DataControl::SetDailyChestProgress(after);
    Refresh();
    if (after >= kFull) Utils::Instance()->Start(AutoClaimAsyc(this, DataControl::GetDailyChestCount()));
}

// On the shared object, so that the chest opens even while its window is closed.
// `left` tells which chest filled: one opened by hand meanwhile is not claimed again, nor the next one early.
Routine DailyChestDlg::AutoClaimAsyc(Ref<DailyChestDlg> self, int left) {
    co_await Seconds(kAutoClaimDelay);
    // The dialog may be gone after the wait. If the chest filled with 3 left and was opened by
    // hand, the count is now 2 and the claim ends here.
    if (!self || DataControl::GetDailyChestCount() != left) co_return;
    // The count alone is not enough: a new day during the wait can bring it back to the same
    // number, but with the progress at 0.
    if (DataControl::GetDailyChestProgress() >= kFull) self->OnClickGetReward();
}

// True only if a chest was opened. It checks the count and the progress itself, whichever way it
// was called.
bool DailyChestDlg::OnClickGetReward() {
    const int left = DataControl::GetDailyChestCount();
    if (left <= 0) return false;
    if (DataControl::GetDailyChestProgress() < kFull) {
        Utils::ShowTip(text::Get("tip_dailychest_not_finish"));
        return false;
    }
    // Read before the next chest's kind overwrites it below; the goods must be those of the chest
    // being opened.
    const int kind = std::clamp(DataControl::GetDailyChestType(), 0, kKinds - 1);
    // The chest is spent before its goods go out, so that a second tap or the automatic claim cannot open it again.
    DataControl::SetDailyChestCount(left - 1);
    DataControl::SetDailyChestProgress(0);
    // The next chest's kind follows from how many are left after this one.
    DataControl::SetDailyChestType(KindAfter(left - 1));

    SoundManager::Instance()->PlaySound("OpenChest");
    const auto items = RewardsOf(kind, DataControl::Instance()->GetHeroAvgLevel());
    for (int k = 0; k < kRewardCells && k < std::ssize(items); ++k) {
        // The same item object is dropped on the map and shown in its cell.
        MapControl::Instance()->DropItem(items[k], std::nullopt, kRewardDropDelay, true);
        _rewards[k]->Setup(items[k], true, true);
    }
    // Stays visible until OnClickOpenDlg hides it, so the goods of an automatic claim can be seen
    // while the window is open.
    _reward_p->SetActive(true);
    Utils::RefreshUIGrid(*_reward_p);
    Refresh();
    return true;
}

std::vector<std::shared_ptr<ItemBase>> DailyChestDlg::RewardsOf(int kind, int avg_level) {
    // Whole tens only: level 37 gives 3, so the first stack of kind 0 holds 3 * 1500 + 2000 =
    // 6500, and its last gets 3 on top of its random count.
    const int tens = avg_level / 10;
    switch (kind) {
        case 0:
            return {Stack(Other_MoneyBag, tens * 1500 + 2000), Stack(Other_ShengMingYaoShui, Between(3, 6)),
                    Stack(Other_FaLiYaoShui, Between(3, 6)), Stack(Other_HuiChengJuanZhou, Between(2, 4) + tens)};
        case 1: {
            std::vector<std::shared_ptr<ItemBase>> stacks;
            // Each cell gets its own random draw.
            for (int i = 0; i < kRewardCells; ++i)
                stacks.push_back(EquipMatItem::GenerateEquipMat(avg_level, Between(4, 7), 1));
            return stacks;
        }
        case 2:
            return {Stack(Other_DiamondBag, 30), Stack(Other_NuQiYaoShui, Between(2, 3) + tens),
                    Stack(Other_MoCao, Between(2, 5)), Stack(XianRenZhangDeCi, Between(3, 6))};
        default:
            // The loop in OnClickGetReward then has nothing to hand out.
            return {};
    }
}

void DailyChestDlg::OnClickOpenDlg() {
    TalkManager::Instance()->SetShowingUI(true);
    SoundManager::Instance()->PlaySound("PopWindow");
    // Clears away the goods of an earlier opening. This and Refresh come before the popup, so it
    // appears with current contents.
    _reward_p->SetActive(false);
    Refresh();
    Utils::PopupDialog(*_dlg);
}

void DailyChestDlg::OnClickCloseDlg() {
    // Hides only the window. This object lives on, so progress and a pending automatic claim
    // continue.
    _dlg->SetActive(false);
    // Undoes the call in OnClickOpenDlg; the two have to stay paired.
    TalkManager::Instance()->SetShowingUI(false);
}
