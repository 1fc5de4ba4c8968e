/*
 * Judges whether the card is valid and whether today's reward was taken, and pays that reward.
 * Both tests turn stored times into day keys, so the hour plays no part. GetYueKaReward passes
 * both tests first, then pays the purse and the bag, fills the dialog's cells and stores the time,
 * which bars a second payment until the day key changes.
 */
#include "shop/yue_ka_manager.h"

#include "core/data_control.h"
#include "core/offline_manager.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/material_bag.h"
#include "platform/base/date_time.h"
#include "shop/reward/reward_item_control.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

namespace {

using T = eEquipMatItemType;

struct Shown {
    T type;
    int count;
};
// The daily reward in its order: diamonds and gold go to the purse, the rest are stacks.
constexpr Shown kReward[] = {{T::RewardDiamond, YueKaManager::kRewardDiamonds},
                             {T::RewardGold, YueKaManager::kRewardGold},
                             {T::MoHuaZhiHe, 1},
                             {T::YeShuiJing, 200},
                             {T::YiShiYunTie, 1}};
// Matches the number of entries in `kReward`. An entry beyond it would be paid but have no cell to
// show it.
constexpr int kCells = 5;

}  // namespace

// The division drops the time of day and the 1 makes 1 January day 1, so 1 February 2023 is
// 2023032. A year has at most 366 days, so a later day has a greater key, across New Year too:
// 2024366 is below 2025001.
int64_t YueKaManager::DayKey(int64_t trusted_seconds) {
    const DateTime date = DateTime::FromSeconds(trusted_seconds);
    const int64_t day_of_year = (trusted_seconds - DateTime{.year = date.year}.ToSeconds()) / (24 * 60 * 60) + 1;
    return int64_t{date.year} * 1000 + day_of_year;
}

// The year must roll over before the month's length is asked for. 31 January becomes 28 or 29
// February, and 15 December becomes 15 January of the next year.
int64_t YueKaManager::AddOneMonth(int64_t trusted_seconds) {
    DateTime date = DateTime::FromSeconds(trusted_seconds);
    if (++date.month > 12) date.month = 1, ++date.year;
    date.day = std::min(date.day, DateTime::DaysInMonth(date.year, date.month));
    return date.ToSeconds();
}

bool YueKaManager::YueKaValid(bool check_online) {
    OfflineManager& clock = *OfflineManager::Instance();
    if (check_online && !clock.ServerValid()) return false;
    const int64_t end = DataControl::GetYueKa();
    if (end <= 0) return false;
    // The device's clock is reached only when `check_online` is false, as the first test has
    // returned otherwise.
    const int64_t now = clock.ServerValid() ? clock.GetTime() : device_clock::Local().ToSeconds();
    return DayKey(end) >= DayKey(now);
}

// False also when the card is void or there is no trusted time, so it doesn't mean by itself that
// a reward is due: GetYueKaReward tests the card separately.
bool YueKaManager::TodayRewardGot() {
    const int64_t got = DataControl::GetYueKaRewardGot();
    if (!YueKaValid(true) || got <= 0) return false;
    return DayKey(got) >= DayKey(OfflineManager::Instance()->GetTime());
}

void YueKaManager::OnCreate() {
    _dlg = &theme::Dialog(
                "yueka_reward", "ui_yueka_reward_title", [this] { OnClickClose(); },
                theme::Message("ui_yueka_reward_text"),
                Row().Gap(theme::kGap).Justify(Align::Centre).Name("yueka_reward_cells").Bind(_rewards),
                theme::Buttons(theme::Button("yueka_reward_ok", "ui_yueka_reward_ok", [this] { OnClickClose(); })))
                .Build(Canvas::Layer(CanvasLayer::Dialogs));
    for (int i = 0; i < kCells; ++i) {
        _cells.push_back(&_rewards->AddChild("yueka_reward" + std::to_string(i)).Add<RewardItemControl>());
    }
}

void YueKaManager::GetYueKaReward() {
    if (!YueKaValid(true) || TodayRewardGot()) return;
    Utils::Instance()->Start(Utils::PopupDialogAsyc(_dlg));
    SoundManager::Instance()->PlaySound("PopWindow");
    DataControl& data = *DataControl::Instance();
    data.AddDiamond(kRewardDiamonds);
    data.AddGold(kRewardGold);
    for (const Shown& shown : kReward) {
        // Already paid above from the same constants. Without this skip they would be handed out a
        // second time as stacks.
        if (IsDiamondBag(shown.type) || IsGoldBag(shown.type)) continue;
        const auto stack = EquipMatItem::GenerateEquipMatByType(shown.type, shown.count, 0);
        // A full bag refuses the stack: it waits at the main hero's feet instead.
        if (!MaterialBag::Instance()->AddItem(stack, true))
            MapControl::Instance()->DropItem(stack, std::nullopt, 0, true);
    }
    for (size_t i = 0; i < _cells.size() && i < std::size(kReward); ++i) {
        _cells[i]->Setup(EquipMatItem::GenerateEquipMatByType(kReward[i].type, kReward[i].count, 0), true, true);
    }
    // Stored before the signal, so a listener that asks TodayRewardGot gets the new answer. The
    // trusted time is there, since YueKaValid(true) has passed.
    DataControl::SetYueKaRewardGot(OfflineManager::Instance()->GetTime());
    _reward_taken.Emit();
}

void YueKaManager::OnClickClose() {
    _dlg->SetActive(false);
}
