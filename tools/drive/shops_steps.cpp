#include "items/materials/equip_mat_item.h"
#include "shop/reward/global_get_reward_dlg.h"
#include "tour.h"

// The reward list, as a daily reward would show it.
namespace {

// KIND COUNT, as often as wanted.
void ShowRewards(Driver&, Arguments& arguments) {
    std::vector<std::shared_ptr<ItemBase>> rewards;
    while (!arguments.empty()) {
        const auto type = arguments.Enum<eEquipMatItemType>();
        rewards.push_back(EquipMatItem::GenerateEquipMatByType(type, arguments.Int(), 0));
    }
    GlobalGetRewardDlg::Instance()->ShowRewards(rewards);
}

const TourSteps kSteps = {
    {"show-rewards", ShowRewards},
};

}  // namespace
