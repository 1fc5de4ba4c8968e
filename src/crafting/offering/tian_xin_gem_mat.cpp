/*
 * Places a unit only after `_offer_taken` accepts the stack, so a refused tap changes nothing.
 */
#include "crafting/offering/tian_xin_gem_mat.h"

#include "core/utils.h"
#include "platform/text/text.h"

void TianXinGemMat::OnClickAddMat() {
    const auto stack = GetMat();
    if (!stack || _left_count < 1) return;
    if (!_offer_taken(stack)) return Utils::ShowTip(text::Get("tip_toomuch_gem"));
    Place(1);
}
