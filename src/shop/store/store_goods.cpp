/*
 * Keeps one table of what each product grant hands over, and builds the item tiles that stand for
 * a grant on screen. GoodsOf returns the table's own record, while ShownGoods reads that record
 * and makes fresh items from it, so the tiles are separate objects. For some products the tiles
 * are picked by hand, with a bag in place of a row of gems or runes.
 */
#include "shop/store/store_goods.h"

#include <map>

#include "items/materials/equip_mat_item.h"
#include "platform/base/random.h"
#include "shop/store/buy_diamond_dlg.h"

namespace {

using catalogue::eGrant;
using T = eEquipMatItemType;

// The five colours, one gem of each, all at the same star: Gems(8) gives five entries of count 1
// and star 8.
std::vector<StoreGoods::Stack> Gems(int star) {
    std::vector<StoreGoods::Stack> gems;
    for (T gem : {T::Gem_Red, T::Gem_Green, T::Gem_Blue, T::Gem_Yellow, T::Gem_Orange}) gems.push_back({gem, 1, star});
    return gems;
}

// `a` is a copy, so the result can grow in place. Its entries stay in front: HD68_2 holds one
// DaKongQi, then the five star-5 gems.
std::vector<StoreGoods::Stack> Join(std::vector<StoreGoods::Stack> a, const std::vector<StoreGoods::Stack>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built on the first call and kept from then on, so a reference from GoodsOf stays valid. The
// plain products have empty entries because the lookup needs a key for them too.
const std::map<eGrant, StoreGoods>& Table() {
    static const std::map<eGrant, StoreGoods> table = {
        {eGrant::YueKa, {.diamonds = 300}},
        {eGrant::First6, {.diamonds = 120, .first6_weapon = true}},
        {eGrant::First68, {.diamonds = 1360}},
        {eGrant::First328, {.diamonds = 6560, .materials = Join({{T::DaKongQi, 3}}, Gems(8))}},
        {eGrant::Buy328YY, {.diamonds = 6560, .materials = {{T::YeShuiJing, 5000}}}},
        {eGrant::HD68_0,
         {.diamonds = 1360,
          .materials = {{T::SkillRune_YeHuo, 20},
                        {T::SkillRune_HaoBo, 20},
                        {T::SkillRune_QingFeng, 20},
                        {T::SkillRune_JingLei, 20},
                        {T::SkillRune_MianBing, 20},
                        {T::Other_ExpBook2, 200}}}},
        {eGrant::HD68_1, {.diamonds = 1360, .materials = {{T::YuanGuSuiPian, 120}, {T::HunZhuYuanPei, 30}}}},
        {eGrant::HD68_2, {.diamonds = 1360, .materials = Join({{T::DaKongQi, 1}}, Gems(5))}},
        {eGrant::HD68_3, {.diamonds = 1360, .materials = {{T::ZhiReRongHe, 500}, {T::ZhiHanBinJing, 500}}}},
        {eGrant::HD68_4,
         {.diamonds = 1360, .materials = {{T::MoHuaZhiHe, 25}, {T::XianRenZhangDeCi, 150}, {T::YongYeZhiCi, 150}}}},
        {eGrant::HD68_5, {.diamonds = 1360, .materials = {{T::QianNengShi, 100}, {T::YuanGuYuShi, 100}}}},
        {eGrant::Buy12, {}},
        {eGrant::Buy30, {}},
        {eGrant::Buy68, {}},
        {eGrant::Buy328, {}},
        {eGrant::Buy648, {}},
    };
    return table;
}

// For tiles: the star is fixed at 0, whatever star the table gives.
std::shared_ptr<ItemBase> Stack(T type, int count) {
    return EquipMatItem::GenerateEquipMatByType(type, count, 0);
}

}  // namespace

// `at` throws for a grant without an entry, so a new product needs one even if it is empty.
const StoreGoods& GoodsOf(eGrant grant) {
    return Table().at(grant);
}

// The tiles come in a fixed order: the weapon if there is one, the diamonds, then the materials.
// `diamonds` counts only where the table has 0: with 60 passed, Buy12 shows 60, but First68 still
// shows its 1360.
std::vector<std::shared_ptr<ItemBase>> ShownGoods(eGrant grant, int diamonds) {
    const StoreGoods& goods = GoodsOf(grant);
    std::vector<std::shared_ptr<ItemBase>> shown;
    if (goods.first6_weapon) {
        // The weapon on show is no roll of the game: the seeded stream stays where it was.
        const Random::State before = Random::Shared().state();
        shown.push_back(BuyDiamondDlg::MakeFirst6Weapon());
        Random::Shared().Restore(before);
    }
    // Diamonds are paid into the purse, and drawn as it draws them.
    shown.push_back(Stack(T::RewardDiamond, goods.diamonds > 0 ? goods.diamonds : diamonds));
    // The counts in these cases are written out here and not read from the table, so a changed
    // amount of DaKongQi or Other_ExpBook2 has to be changed in both places.
    switch (grant) {
        case eGrant::First68:
            shown.push_back(Stack(T::XianRenZhangZhongZi, 1));
            break;
        case eGrant::First328:
            shown.push_back(Stack(T::DaKongQi, 3)), shown.push_back(Stack(T::GemIXBag, 1));
            break;
        case eGrant::HD68_0:
            shown.push_back(Stack(T::SkillRuneBag, 1)), shown.push_back(Stack(T::Other_ExpBook2, 200));
            break;
        case eGrant::HD68_2:
            shown.push_back(Stack(T::GemVIBag, 1)), shown.push_back(Stack(T::DaKongQi, 1));
            break;
        default:
            for (const StoreGoods::Stack& stack : goods.materials) shown.push_back(Stack(stack.type, stack.count));
    }
    return shown;
}
