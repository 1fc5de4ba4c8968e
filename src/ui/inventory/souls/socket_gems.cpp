/*
 * Rebuilds a gem from a soul's socket code and returns it to the material bag when the soul leaves
 * its own.
 */
#include "ui/inventory/souls/socket_gems.h"

#include "core/utils.h"
#include "items/souls/hun_zhu.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/text/text.h"

namespace socket_gems {

std::shared_ptr<EquipMatItem> GemOf(int code) {
    if (!HunZhu::HoldsGem(code)) return nullptr;
    return EquipMatItem::GenerateEquipMatByType(HunZhu::GetHunZhuMatType(code), 1, HunZhu::GetHunZhuStar(code));
}

bool CheckRoom() {
    if (!MaterialBag::Instance()->IsFull()) return true;
    Utils::ShowTip(text::Get("tip_max_itembag"));
    return false;
}

bool TakeSoulFromBag(const MoHun& soul) {
    const auto gem = GemOf(soul._hunzhu_info);
    // Room matters only if there is a gem: a soul without one can go even when the material bag is
    // full.
    if ((gem && !CheckRoom()) || !SoulBag::Instance()->RemoveItem(soul)) return false;
    if (gem) MaterialBag::Instance()->AddItem(gem);
    return true;
}

}  // namespace socket_gems
