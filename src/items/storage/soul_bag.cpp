/*
 * Holds the loose souls in a grid and offers filtered lists of them in cell order. Souls get their
 * subtype filled in before they are placed, whether they are new or loaded, so listeners to the
 * grid's signals see it set. A newcomer is stored before it takes its cell, and announced last.
 */
#include "items/storage/soul_bag.h"

#include <set>

#include "core/data_control.h"
#include "core/utils.h"
#include "items/char_type.h"
#include "items/storage/bag_tips.h"
#include "platform/text/text.h"

bool SoulBag::AddItem(const ItemPtr& mohun, bool show_get_tip) {
    if (IsFull()) {
        if (show_get_tip) Utils::ShowTip(text::Get("tip_mohun_bag_full"));
        return false;
    }
    mohun->FillSubType();
    const auto store = [&] { return bag_tips::CheckStored(DataControl::Instance()->AddToMoHunBag(*mohun)); };
    if (!PlaceInFreeCell(mohun, store)) return false;
    if (show_get_tip) obtained.Emit(mohun);
    return true;
}

bool SoulBag::RemoveItem(const MoHun& mohun) {
    return Remove(mohun, [&] { DataControl::RemoveFromMoHunBag(mohun._save_id); });
}

SoulBag::Items SoulBag::GetMoHunList(eCharType ctype) const {
    // `All` is tested first, so the main attribute is not looked up when every soul is wanted.
    return Select(
        [&](const MoHun& mohun) { return ctype == eCharType::All || MoHun::GetMainAttr(mohun._type) == ctype; });
}

SoulBag::Items SoulBag::GetMoHunOverStar(int star) const {
    return Select([&](const MoHun& mohun) { return mohun._star >= star; });
}

SoulBag::Items SoulBag::GetMoHunByTypeAndStar(eMoHunType type, int star, const MoHun* mohun_except,
                                              bool single_same) const {
    std::set<eMoHunType> listed;
    return Select([&](const MoHun& mohun) {
        if (&mohun == mohun_except || mohun._star != star) return false;
        if (type != eMoHunType::None && mohun._type != type) return false;
        // `insert` reports true only for a kind not seen before, so star-0 souls of kinds A, A, B
        // yield the first A and the B. The set is reached last, so a soul that was excluded or
        // filtered out does not use up its kind. Other stars are listed in full.
        return !single_same || star != 0 || listed.insert(mohun._type).second;
    });
}

void SoulBag::Sort() {
    // The highest value comes first, and souls of equal value keep their order.
    Arrange([](const MoHun& a, const MoHun& b) { return MoHun::GetItemValue(a) > MoHun::GetItemValue(b); });
}

void SoulBag::Load(const Items& stored) {
    // This has to precede `PlaceStored`, which announces each soul and rewrites those that move.
    for (const ItemPtr& mohun : stored) mohun->FillSubType();
    PlaceStored(stored,
                [&](const MoHun& mohun) { bag_tips::ShowCellTaken("tip_mohun_repeat", mohun._bag_pos, page_size()); });
}

void SoulBag::Rewrite(const MoHun& mohun) {
    DataControl::RefreshMoHunBag(mohun);
}
