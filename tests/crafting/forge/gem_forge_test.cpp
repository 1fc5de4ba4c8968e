#include <gmock/gmock.h>

#include "crafting/forge/gem_forge_dlg.h"
#include "items/equipment/gem.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "story/talk_manager.h"
#include "support/game_test.h"
#include "support/taps.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre;

struct GemForge : GameTest {
    static GemForgeDlg& gems() { return *GemForgeDlg::Instance(); }
    static MaterialBag& materials() { return *MaterialBag::Instance(); }

    static void Give(eEquipMatItemType type, int count, int star) {
        ASSERT_TRUE(materials().AddItem(EquipMatItem::GenerateEquipMatByType(type, count, star), false));
    }
    static void SetGold(double gold) { data().SetGold(gold); }
    void Open() {
        TalkManager::Instance()->_facility_asked.Emit(eFacility::GemForge);
        Step();
    }
    GemForgeTargetControl& Cell(eEquipMatItemType type, int star) {
        for (const auto& cell : gems().cells()) {
            if (cell->_type == type && cell->_star == star) return *cell;
        }
        throw std::logic_error("no such cell");
    }
    void TapCell(eEquipMatItemType type, int star) {
        Cell(type, star).OnClicked();
        Step();
    }
    // Fills every free cell of the material bag with stacks that nothing here uses.
    static void FillBag() {
        for (int star = 0; !materials().IsFull(); ++star) {
            const auto stack = EquipMatItem::GenerateEquipMatByType(ShouGu, 1);
            stack->_star = star;
            ASSERT_TRUE(materials().AddItem(stack, false));
        }
    }
    void ExpectTip(const char* key) { EXPECT_THAT(TakeTips(), ElementsAre(text::Get(key))); }
};

TEST_F(GemForge, EachStarCostsTwiceTheGoldOfTheOneBelow) {
    const int gold[] = {20'000, 40'000, 80'000, 160'000, 320'000, 640'000, 1'280'000, 2'560'000};
    for (int star = 1; star <= Gem::GemMaxStar; ++star) EXPECT_EQ(GemForgeDlg::GoldFor(1, star), gold[star - 1]);
    EXPECT_EQ(GemForgeDlg::GoldFor(3, 2), 120'000);
}

TEST_F(GemForge, TheGridHasEveryColourAndStar) {
    Open();
    ASSERT_EQ(gems().cells().size(), 40u);
    EXPECT_TRUE(Shown("gem_forge"));
    EXPECT_TRUE(Shown("gem_404_8"));
}

TEST_F(GemForge, EightGemsMakeTwoOfTheNextStar) {
    Give(Gem_Red, 8, 0);
    Give(Gem_Red, 5, 1);
    SetGold(50'000);
    Open();
    EXPECT_EQ(Cell(Gem_Red, 1)._can_forge_count, 2);
    TapCell(Gem_Red, 1);
    ASSERT_TRUE(Shown("gem_combine"));
    EXPECT_EQ(gems().count(), 2);
    EXPECT_EQ(gems().count_max(), 2);
    // The five owned of the star made, and what the batch takes, its colour tags aside.
    for (const std::string& words : {std::string("5"), std::string("2/2"), EquipMatItem::GetName(Gem_Red, 0) + "  (x6)",
                                     Utils::GetNumberStr(40'000, 2)}) {
        EXPECT_THAT(probe::VisibleTexts(), testing::Contains(words));
    }
    gems().OnClickCombine();
    Step();
    Restart();
    EXPECT_EQ(materials().GetItemCount(Gem_Red, 0), 2);
    EXPECT_EQ(materials().GetItemCount(Gem_Red, 1), 7);
    EXPECT_EQ(data().GetGold(), 10'000);
}

// The count stands a space after the name, and a cell holds the longest names with the largest counts in both
// languages.
TEST_F(GemForge, ACellNamesTheGemAndThenHowManyCanBeMadeAndKeepsThemWhole) {
    Give(Gem_Red, 8, 0);
    Open();
    EXPECT_EQ(Cell(Gem_Red, 1)._title->text(), EquipMatItem::GetName(Gem_Red, 1) + " [00ff00](2)[ffffff]");
    gems().OnClickClose();

    for (int i = 0; i < 5; ++i) {
        for (int star = 0; star < Gem::GemMaxStar; ++star) Give(eEquipMatItemType{ToInt(Gem_Red) + i}, 999, star);
    }
    const Language before = text::CurrentLanguage();
    for (const Language language : {Language::English, Language::Chinese}) {
        text::SetLanguage(language);
        Open();
        Step(10);
        EXPECT_EQ(Cell(Gem_Blue, 8)._title->text(), EquipMatItem::GetName(Gem_Blue, 8) + " [00ff00](333)[ffffff]");
        EXPECT_THAT(probe::Audit(), testing::IsEmpty());
        gems().OnClickClose();
    }
    text::SetLanguage(before);
}

TEST_F(GemForge, TheBatchStaysBetweenOneAndTheMost) {
    Give(Gem_Blue, 75, 6);
    Open();
    TapCell(Gem_Blue, 7);
    ASSERT_EQ(gems().count(), 25);
    const std::pair<void (GemForgeDlg::*)(), int> steps[] = {
        {&GemForgeDlg::OnClickAddCount, 25},   {&GemForgeDlg::OnClickAddCount10, 25},
        {&GemForgeDlg::OnClickSubCount10, 15}, {&GemForgeDlg::OnClickSubCount10, 5},
        {&GemForgeDlg::OnClickSubCount10, 1},  {&GemForgeDlg::OnClickSubCount, 1},
        {&GemForgeDlg::OnClickAddCount, 2},    {&GemForgeDlg::OnClickMaxCount, 25},
        {&GemForgeDlg::OnClickSubCount, 24}};
    for (const auto& [step, count] : steps) {
        (gems().*step)();
        EXPECT_EQ(gems().count(), count);
    }
}

TEST_F(GemForge, RefusalsSpendNeitherGoldNorGems) {
    SetGold(10'000'000);
    Give(Gem_Green, 2, 0);
    Open();
    TakeTips();
    EXPECT_EQ(Cell(Gem_Green, 1)._title->text(), "[aaaaaa]" + EquipMatItem::GetName(Gem_Green, 1));
    TapCell(Gem_Green, 1);
    ExpectTip("tip_no_gem_material");
    EXPECT_FALSE(Shown("gem_combine"));

    // The stack of the result would overflow.
    Give(Gem_Yellow, 6, 2);
    Give(Gem_Yellow, 998, 3);
    Open();
    TapCell(Gem_Yellow, 3);
    gems().OnClickCombine();
    ExpectTip("tip_targetgem_max");

    // Too little gold.
    SetGold(100'000);
    gems().OnClickCombine();
    gems().OnClickSubCount();
    ASSERT_EQ(gems().count(), 1);
    SetGold(GemForgeDlg::GoldFor(1, 3) - 1);
    gems().OnClickCombine();
    TakeTips();
    EXPECT_EQ(materials().GetItemCount(Gem_Yellow, 2), 6);
    EXPECT_EQ(materials().GetItemCount(Gem_Yellow, 3), 998);
    EXPECT_EQ(data().GetGold(), GemForgeDlg::GoldFor(1, 3) - 1);
}

TEST_F(GemForge, AFullBagIsRefusedUnlessTheLowerGemsAreUsedUp) {
    SetGold(1'000'000);
    Give(Gem_Orange, 7, 4);
    Give(Gem_Orange, 1, 5);
    FillBag();
    Open();
    TakeTips();
    TapCell(Gem_Orange, 5);
    gems().OnClickCombine();
    ExpectTip("tip_max_itembag");
    EXPECT_EQ(materials().GetItemCount(Gem_Orange, 4), 7);
    EXPECT_EQ(materials().GetItemCount(Gem_Orange, 5), 1);
    EXPECT_EQ(data().GetGold(), 1'000'000);

    // Six of seven leave the stack; seven of seven would free its cell, but only whole triples go.
    materials().RemoveItem(Gem_Orange, 1);
    Open();
    TapCell(Gem_Orange, 5);
    gems().OnClickCombine();
    Restart();
    EXPECT_EQ(materials().GetItemCount(Gem_Orange, 4), 0);
    EXPECT_EQ(materials().GetItemCount(Gem_Orange, 5), 3);
    EXPECT_EQ(data().GetGold(), 1'000'000 - 2 * 320'000);
}

}  // namespace
