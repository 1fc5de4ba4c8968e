#include <gmock/gmock.h>

#include "core/global_things.h"
#include "core/utils.h"
#include "crafting/alchemy/lian_jin_dlg.h"
#include "crafting/soul/lian_hun_dlg.h"
#include "crafting/tiles/lianjin_mat.h"
#include "items/equipment/equipment.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/equipment_type.h"
#include "items/souls/hun_zhu.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "support/game_test.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre;
using testing::IsEmpty;

// The tiles as the two dialogs make them, on the dialogs' first tabs.
struct CraftTiles : GameTest {
    static MaterialBag& bag() { return *MaterialBag::Instance(); }
    static LianJinDlg& alchemy() { return *LianJinDlg::Instance(); }
    static LianHunDlg& refining() { return *LianHunDlg::Instance(); }
    static std::shared_ptr<EquipMatItem> Stack(eEquipMatItemType type, int count, int star = 0) {
        return EquipMatItem::GenerateEquipMatByType(type, count, star);
    }
    static std::shared_ptr<Equipment> Piece(int quality, bool locked = false) {
        auto piece =
            EquipmentGenerator::GenerateEquipment(40, 0, 0, eEquipmentType::Weapon_Sword, -1, quality, 0, 0, 0);
        piece->_locked = locked;
        return piece;
    }
    static LianJinMat& Tile(const std::vector<Ref<LianJinMat>>& tiles, size_t index) { return *tiles.at(index); }
    static std::string Count(const LianJinMat& tile) { return tile._mat_count->text(); }
};

TEST_F(CraftTiles, EachTapPlacesOneUnitAndShowsThePlacedCountInRed) {
    bag().AddItem(Stack(ShouGu, 5, 1), false);
    alchemy().ShowLianJin();
    Step();
    LianJinMat& tile = Tile(alchemy()._lianjin_mats, 0);
    ASSERT_TRUE(tile.GetMat());
    EXPECT_EQ(Count(tile), "x5");

    tile.OnClickAddMat();
    tile.OnClickAddMat();
    EXPECT_EQ(Count(tile), "x3[ff0000](-2)[ffffff]");
    EXPECT_EQ(tile.GetUseMatCount(), 2);
    EXPECT_EQ(alchemy()._cur_score, 2 * ItemBase::GetItemScore(tile.GetMat().get(), 1));
    EXPECT_FLOAT_EQ(tile._icon_mat->color().a, 1);

    for (int i = 0; i < 4; ++i) tile.OnClickAddMat();
    EXPECT_EQ(Count(tile), "[ff0000](-5)[ffffff]");
    EXPECT_EQ(tile.GetUseMatCount(), 5);
    EXPECT_FLOAT_EQ(tile._icon_mat->color().a, 0.5f);
    EXPECT_FLOAT_EQ(tile._mat_bg->color().a, 0.5f);
    // Placing is not spending: the bag holds what it held.
    EXPECT_EQ(bag().GetItemCount(ShouGu), 5);
    EXPECT_EQ(tile.GetMat()->_count, 5);
}

}  // namespace
