/*
 * Builds one row of the rewards, shows whether it can be claimed, and pays it out on a click. The
 * row's state comes from its own `_is_got` flag and the paid total held by BuyDiamondDlg, so
 * RefreshState has to run again when either changes. A claim sets the flag, tells the dialog, pays
 * the gold and the item, and then has the dialog refresh the rewards.
 */
#include "shop/store/total_pay_reward_item.h"

#include "core/data_control.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "shop/store/buy_diamond_dlg.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

// Fills the widget references that RefreshState uses without a test, so it must have run before
// Setup. The button's name is made from the object's, which tells the rows' buttons apart.
void TotalPayRewardItem::OnCreate() {
    const std::string name = object().name;
    theme::Well()
        .Add(Row(Column(theme::Heading().Bind(_require_pay_label),
                        theme::Line(Icon(theme::GoldIcon(), 56), theme::Body().Bind(_reward_gold_label))
                            .AlignItems(Align::Centre),
                        theme::Line(Icon({}, 72).Bind(_reward_item_icon), theme::Body().Bind(_reward_item_desc),
                                    theme::Caption().Bind(_reward_item_count_label))
                            .AlignItems(Align::Centre))
                     .Gap(theme::kSmallGap)
                     .Grow(),
                 Column(theme::Button(name + "_get", "ui_total_pay_get", [this] { OnClickGet(); })
                            .With<ButtonState>()
                            .Bind(_get_btn),
                        Icon(Picture("Theme/Tick"), 56).Tint(theme::kGood).Hidden().Bind(_already_got))
                     .AlignItems(Align::Centre)
                     .Width(340))
                 .AlignItems(Align::Centre))
        .BuildInto(object());
    _get_btn_text = _get_btn->object().GetBelow<Label>(true);
}

// The amounts and the item are drawn here once. RefreshState touches only the button and the tick,
// so a row whose reward fields change later keeps its old labels.
void TotalPayRewardItem::OnStart() {
    _require_pay_label->SetText(text::Format("ui_require_pay", _require_pay));
    _reward_gold_label->SetText(Utils::GetNumberStr(_reward_gold, 0));
    _reward_item_icon->SetPicture(Picture("EquipMat/" + EquipMatItem::GetIconName(_reward_item_type, 0)));
    std::string suffix;
    // A single item shows no count: 1 hides the label, 3 shows "x3".
    if (_reward_item_count > 1) {
        suffix = "x" + std::to_string(_reward_item_count);
        _reward_item_count_label->SetText(suffix);
    } else {
        _reward_item_count_label->object().SetActive(false);
    }
    _reward_item_desc->SetText(EquipMatItem::GetName(_reward_item_type, 0));
    RefreshState();
}

// Takes over a claim's stored state and pays nothing. The result tells the caller whether this row
// waits to be claimed.
bool TotalPayRewardItem::Setup(bool is_got) {
    _is_got = is_got;
    return RefreshState();
}

// A claimed row returns false whatever the total is. Otherwise reaching the sum is enough: with
// `_require_pay` 500, a total of 500 can be claimed and 499 cannot.
bool TotalPayRewardItem::RefreshState() {
    _already_got->SetActive(_is_got);
    _get_btn_text->SetText(text::Get(_is_got ? "ui_already_got" : "ui_total_pay_get"));
    if (_is_got) {
        _get_btn->SetAvailable(false);
        return false;
    }
    const bool claimable = BuyDiamondDlg::Instance()->GetCurTotalPay() >= _require_pay;
    _get_btn->SetAvailable(claimable);
    return claimable;
}

void TotalPayRewardItem::OnClickGet() {
    if (_is_got) return;
    if (BuyDiamondDlg::Instance()->GetCurTotalPay() < _require_pay) return Utils::ShowTip(text::Get("tip_cannot_get"));
    // Set before the payout, so that another click finds the flag and returns at the top.
    _is_got = true;
    RefreshState();
    BuyDiamondDlg::Instance()->NotifyGetTotalPayReward(*this);
    DataControl::Instance()->AddGold(_reward_gold);
    const auto give = [](eEquipMatItemType type, int count, int star) {
        const auto stack = EquipMatItem::GenerateEquipMatByType(type, count, star);
        // A full bag refuses the stack: it waits at the main hero's feet instead.
        if (!MaterialBag::Instance()->AddItem(stack, true))
            MapControl::Instance()->DropItem(stack, std::nullopt, 0, true);
    };
    using T = eEquipMatItemType;
    // The count holds for each colour: a count of 2 gives ten gems in five stacks.
    if (_reward_item_type == T::GemIXBag) {
        for (T gem : {T::Gem_Red, T::Gem_Green, T::Gem_Blue, T::Gem_Yellow, T::Gem_Orange}) {
            give(gem, _reward_item_count, 8);
        }
    } else {
        give(_reward_item_type, _reward_item_count, 0);
    }
    BuyDiamondDlg::Instance()->RefreshTotalPayRewards();
}
