#pragma once

#include "core/singleton.h"
#include "items/souls/mo_hun.h"
#include "items/storage/item_grid.h"

// The souls that are neither worn nor docked. Each change is stored at once.
class SoulBag : public Singleton<SoulBag>, public ItemGrid<MoHun> {
public:
    SoulBag() : ItemGrid(6, 8, 4) {}

    // What arrived, when the player is to be told.
    Signal<const ItemPtr&> obtained;

    bool AddItem(const ItemPtr& mohun, bool show_get_tip = true);
    bool RemoveItem(const MoHun& mohun);

    bool IsFull() const { return GetBagItemCount() >= cell_count(); }
    // Those of one main attribute; `All` lists every soul.
    Items GetMoHunList(eCharType ctype) const;
    Items GetMoHunOverStar(int star) const;
    // `None` matches any kind. With `single_same`, star 0 lists one soul of each kind.
    Items GetMoHunByTypeAndStar(eMoHunType type, int star, const MoHun* mohun_except, bool single_same) const;

    void Sort();
    void Load(const Items& stored);

private:
    void Rewrite(const MoHun& mohun) override;
};
