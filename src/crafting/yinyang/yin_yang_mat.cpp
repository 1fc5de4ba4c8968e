/*
 * Offers the tile's stack to its dialog through `_offer_taken` and counts units as placed only
 * once the dialog accepts.
 */
#include "crafting/yinyang/yin_yang_mat.h"

#include "core/utils.h"
#include "items/equipment/suit.h"
#include "platform/text/text.h"
#include "ui/theme/theme.h"

void YinYangMat::OnClicked() {
    if (_use == Use::Combine) return OnClickAddMatCombine();
    OnClickAddMat();
}

View YinYangMat::Extra() {
    return SuitBadge(_yinyang_name);
}

void YinYangMat::ShowExtra(const EquipMatItem& stack) {
    const bool stone = stack._type == eEquipMatItemType::YinYangShenShi;
    _yinyang_name->object().SetActive(stone);
    // For a stone `_star` holds the suit's id, not a grade.
    if (stone) _yinyang_name->SetText(Suit::GetName(eSuitType{stack._star}, 0, true));
}

void YinYangMat::OnClickAddMatCombine() {
    const auto stack = GetMat();
    if (!stack) return;
    if (_left_count < kCombineUnits) return Utils::ShowTip(text::Get("tip_not_enough_count"));
    // The dialog has already filled its slot when this returns true, so `Place` must follow; after
    // a refusal the count stays as it was.
    if (!_offer_taken(stack)) return Utils::ShowTip(text::Get("tip_toomuch_mat"));
    Place(kCombineUnits);
}

void YinYangMat::OnClickAddMat() {
    const auto stack = GetMat();
    if (!stack || _left_count < 1) return;
    if (!_offer_taken(stack)) return Utils::ShowTip(text::Get("tip_toomuch_mat"));
    Place(1);
}
