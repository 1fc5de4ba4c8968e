/*
 * Checks the gem forging dialog against the material bag and the player's gold, from the grid of
 * cells to the combining panel. Each test puts gems and gold in place, opens the dialog, taps a
 * cell, calls the panel's click handlers and then reads the bag, the gold, the labels and the
 * tips. Three gems of one star make one of the next, and the price doubles with each star. The
 * tests give gems before Open, which is when the cells are counted. Tips gather until TakeTips
 * collects them, so older ones must be drained before an exact list is expected.
 */
#include <gmock/gmock.h>

#include "core/sound_manager.h"
#include "crafting/forge/gem_forge_dlg.h"
#include "items/equipment/gem.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "story/talk_manager.h"
#include "support/game_test.h"
#include "support/taps.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre;

// The dialog and the bag are singletons reached through static accessors, so a test that runs
// several cases has to clear out what the case before it left.
struct GemForge : GameTest {
    GemForge() {
        // Connected in the constructor, which GoogleTest runs before SetUp and the test body.
        SoundManager::SoundAsked().Connect(*this, [this](const std::string& sound) { _sounds.push_back(sound); });
    }
    static GemForgeDlg& gems() { return *GemForgeDlg::Instance(); }
    static MaterialBag& materials() { return *MaterialBag::Instance(); }

    // ASSERT_TRUE leaves only this helper when the bag refuses the gems; the test itself goes on
    // with a failure recorded.
    static void Give(eEquipMatItemType type, int count, int star) {
        ASSERT_TRUE(materials().AddItem(EquipMatItem::GenerateEquipMatByType(type, count, star), false));
    }
    static void SetGold(double gold) { data().SetGold(gold); }
    static std::shared_ptr<EquipMatItem> OneOf(eEquipMatItemType type, int star) {
        return EquipMatItem::GenerateEquipMatByType(type, 1, star);
    }
    // Opens the dialog by the signal that asks for the facility, not by a call to the dialog, so
    // the wiring between the two is tested as well.
    void Open() {
        TalkManager::Instance()->_facility_asked.Emit(eFacility::GemForge);
        Step();
    }
    // Returns a reference, so a cell that is not there has to throw; GoogleTest reports the
    // exception as a failure of the test.
    GemForgeTargetControl& Cell(eEquipMatItemType type, int star) {
        for (const auto& cell : gems().cells()) {
            if (cell->_type == type && cell->_star == star) return *cell;
        }
        throw std::logic_error("no such cell");
    }
    // Calls the cell's click handler directly, then steps once so that the panel can appear before
    // the test looks for it.
    void TapCell(eEquipMatItemType type, int star) {
        Cell(type, star).OnClicked();
        Step();
    }
    // Fills every free cell of the material bag with stacks that nothing here uses.
    static void FillBag() {
        // Each stack gets a star of its own (0, 1, 2 and so on), which makes it a different item
        // from the others instead of more of the same. The loop has no other end than IsFull.
        for (int star = 0; !materials().IsFull(); ++star) {
            const auto stack = EquipMatItem::GenerateEquipMatByType(ShouGu, 1);
            stack->_star = star;
            ASSERT_TRUE(materials().AddItem(stack, false));
        }
    }
    // ElementsAre with one element demands exactly one tip since the last TakeTips, so a leftover
    // from an earlier step fails here too.
    void ExpectTip(const char* key) { EXPECT_THAT(TakeTips(), ElementsAre(text::Get(key))); }
    // The label of the combining panel that reads exactly so, tags and all.
    static const Label* PanelLabel(const std::string& words) {
        // A panel that is not shown and a text that is not found both give null, so callers assert
        // the pointer before they read the label's colour.
        Object* panel = Shown("gem_combine");
        if (!panel) return nullptr;
        for (const Label* label : panel->GetAllBelow<Label>()) {
            if (label->text() == words) return label;
        }
        return nullptr;
    }

    // Grows through the whole test and is never cleared, so it can prove that a sound was asked
    // for, but not when.
    std::vector<std::string> _sounds;
};

TEST_F(GemForge, EachStarCostsTwiceTheGoldOfTheOneBelow) {
    // Eight prices for stars 1 to 8, read at star - 1: GemMaxStar cannot grow past 8 without a
    // longer table.
    const int gold[] = {20'000, 40'000, 80'000, 160'000, 320'000, 640'000, 1'280'000, 2'560'000};
    for (int star = 1; star <= Gem::GemMaxStar; ++star) EXPECT_EQ(GemForgeDlg::GoldFor(1, star), gold[star - 1]);
    // The price is linear in the count: three pieces of star 2 cost 3 * 40,000.
    EXPECT_EQ(GemForgeDlg::GoldFor(3, 2), 120'000);
}

TEST_F(GemForge, TheGridHasEveryColourAndStar) {
    Open();
    // Five colours with eight stars each. Star 0 has no cell, since nothing lower exists to make
    // it from.
    ASSERT_EQ(gems().cells().size(), 40u);
    EXPECT_TRUE(Shown("gem_forge"));
    EXPECT_TRUE(Shown("gem_404_8"));
    EXPECT_THAT(_sounds, testing::Contains("PopWindow"));
}

// A cell counts whole triples of its own colour one star below; from three gems on it is lit.
TEST_F(GemForge, ACellLightsFromThreeGemsOfItsColourOneStarBelow) {
    // Red has two gems, one short of a triple. Blue gives 8 / 3 = 2 for star 3 and 50 / 3 = 16 for
    // star 4. The 30 green gems are of star 2, so they count for the star 3 cell and leave the
    // green star 2 cell dark.
    Give(Gem_Red, 2, 0);
    Give(Gem_Blue, 8, 2);
    Give(Gem_Blue, 50, 3);
    Give(Gem_Green, 30, 2);
    struct Case {
        eEquipMatItemType type;
        int star, count;
        bool lit;
    };
    const auto expect = [&](const Case& c) {
        const GemForgeTargetControl& cell = Cell(c.type, c.star);
        const std::string name = EquipMatItem::GetName(c.type, c.star);
        EXPECT_EQ(cell._can_forge_count, c.count);
        EXPECT_EQ(cell._icon->color(), c.lit ? kWhite : Color(0.1f, 0.1f, 0.1f));
        // Compares two booleans: a lit cell must have the colour of its gem as background, and an
        // unlit one must have some other colour.
        EXPECT_EQ(cell._bg->color() == EquipMatItem::GetGemColor(c.type), c.lit);
        EXPECT_EQ(cell._title->text(),
                  c.lit ? name + " [00ff00](" + std::to_string(c.count) + ")[ffffff]" : "[aaaaaa]" + name);
    };
    Open();
    for (const Case& c : {Case{Gem_Red, 1, 0, false}, Case{Gem_Blue, 3, 2, true}, Case{Gem_Blue, 4, 16, true},
                          Case{Gem_Blue, 2, 0, false}, Case{Gem_Green, 2, 0, false}}) {
        SCOPED_TRACE(EnumName(c.type) + std::to_string(c.star));
        expect(c);
    }
    // The third red gem completes a triple, and the grid is opened anew to count it.
    gems().OnClickClose();
    Give(Gem_Red, 1, 0);
    Open();
    expect({Gem_Red, 1, 1, true});
}

TEST_F(GemForge, NoPanelOpensForAStarBelowOne) {
    Give(Gem_Red, 9, 0);
    Open();
    // There are enough star 0 gems for three pieces, so it is the star asked for that keeps the
    // panel shut. Star 0 would need gems of star -1.
    for (const int star : {0, -1}) {
        gems().ShowSingleGemForgeDlg(Gem_Red, star);
        Step();
        EXPECT_FALSE(Shown("gem_combine")) << star;
    }
}

// The gold of the batch is light while it is at most what the player has, and red when it is more.
TEST_F(GemForge, TheMaterialAndGoldFollowTheBatch) {
    // Fifteen gems make five pieces at 80,000 each, and the gold is exactly that sum, which still
    // has to count as enough.
    Give(Gem_Red, 15, 2);
    SetGold(5 * 80'000);
    Open();
    TapCell(Gem_Red, 3);
    const std::string lower = EquipMatItem::GetName(Gem_Red, 2);
    ASSERT_TRUE(PanelLabel("5/5"));
    EXPECT_TRUE(PanelLabel(lower + "  [00ff00](x15)[ffffff]"));
    const Label* gold = PanelLabel(Utils::GetNumberStr(400'000, 2));
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->color(), (Color{0.9f, 0.9f, 0.9f}));

    gems().OnClickSubCount();
    EXPECT_TRUE(PanelLabel("4/5"));
    EXPECT_TRUE(PanelLabel(lower + "  [00ff00](x12)[ffffff]"));
    // Fetched again because PanelLabel finds a label by its text, and the sum on it is now
    // another.
    gold = PanelLabel(Utils::GetNumberStr(320'000, 2));
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->color(), (Color{0.9f, 0.9f, 0.9f}));
    // One coin below the price of four pieces. The gold is changed behind the panel's back, so the
    // count is refreshed by hand before the colour is read.
    SetGold(320'000 - 1);
    gems().RefreshForgeCount();
    EXPECT_EQ(gold->color(), (Color{0.9f, 0, 0}));
}

// Each combine takes three gems a piece and the gold of the batch chosen, closes the panel and redraws the grid;
// the panel opens again at the most that is left.
TEST_F(GemForge, ACombineTakesThreeGemsAPieceAndTheGoldOfTheBatch) {
    struct Stack {
        eEquipMatItemType type;
        int star, count;
    };
    // One round of the loop below: what the bag and the purse hold, which cell is tapped, and what
    // must remain.
    struct Case {
        std::vector<Stack> bag;
        double gold;
        eEquipMatItemType type;
        int star, fewer;  // presses of -1 before combining
        double gold_after;
        std::vector<Stack> after;
    };
    // In the second row ten green gems allow three pieces and one press of -1 leaves two. That
    // takes 6 gems and 2 * 40,000 gold, so 4 gems and 120,000 remain. The row with two colours
    // shows that red gems of the same star are not touched by an orange combine.
    const Case cases[] = {
        // The top star, paid with the last coin.
        {{{Gem_Yellow, 7, 3}}, 2'560'000, Gem_Yellow, 8, 0, 0, {{Gem_Yellow, 7, 0}, {Gem_Yellow, 8, 1}}},
        {{{Gem_Green, 1, 10}}, 200'000, Gem_Green, 2, 1, 120'000, {{Gem_Green, 1, 4}, {Gem_Green, 2, 2}}},
        // The stack of the result may reach its limit.
        {{{Gem_Red, 1, 998}, {Gem_Red, 0, 6}}, 1'000'000, Gem_Red, 1, 1, 980'000, {{Gem_Red, 0, 3}, {Gem_Red, 1, 999}}},
        {{{Gem_Red, 3, 6}, {Gem_Orange, 3, 6}},
         1'000'000,
         Gem_Orange,
         4,
         0,
         680'000,
         {{Gem_Orange, 3, 0}, {Gem_Orange, 4, 2}, {Gem_Red, 3, 6}}},
        {{{Gem_Red, 0, 12}}, 1'000'000, Gem_Red, 1, 3, 980'000, {{Gem_Red, 0, 9}, {Gem_Red, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.type) + std::to_string(c.star));
        // All cases share one bag, so every gem of stars 0 to 8 is removed before the next case is
        // laid out. Star 8 is included because the first case makes one.
        for (const int star : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
            for (const auto type : {Gem_Red, Gem_Green, Gem_Blue, Gem_Yellow, Gem_Orange}) {
                if (const int owned = materials().GetItemCount(type, star))
                    materials().RemoveItem(*OneOf(type, star), owned);
            }
        }
        for (const Stack& stack : c.bag) Give(stack.type, stack.count, stack.star);
        SetGold(c.gold);
        Open();
        TapCell(c.type, c.star);
        for (int i = 0; i < c.fewer; ++i) gems().OnClickSubCount();
        gems().OnClickCombine();
        Step();
        EXPECT_EQ(data().GetGold(), c.gold_after);
        for (const Stack& stack : c.after) {
            EXPECT_EQ(materials().GetItemCount(stack.type, stack.star), stack.count)
                << EnumName(stack.type) << stack.star;
        }
        EXPECT_FALSE(Shown("gem_combine"));
        // Every cell is checked, not just the tapped one: a combine lowers the count of its own
        // cell and can raise that of the next star.
        for (const auto& cell : gems().cells()) {
            EXPECT_EQ(cell->_can_forge_count, materials().GetItemCount(cell->_type, cell->_star - 1) / 3)
                << EnumName(cell->_type) << cell->_star;
        }
        // Four green gems left over mean the panel opens at 1/1. With fewer than three left it
        // would not open at all, so this part is passed over.
        const int left = materials().GetItemCount(c.type, c.star - 1) / 3;
        if (left > 0) {
            TapCell(c.type, c.star);
            EXPECT_EQ(std::pair(gems().count(), gems().count_max()), std::pair(left, left));
            EXPECT_TRUE(PanelLabel(std::to_string(materials().GetItemCount(c.type, c.star))));
            gems().OnClickCloseSingleGemForgeDlg();
        }
        gems().OnClickClose();
        // Drops the tips of this case so that they do not pile up for the next.
        TakeTips();
    }
}

TEST_F(GemForge, EightGemsMakeTwoOfTheNextStar) {
    // Two of the eight gems are left over, since only whole triples are used: 8 - 6 = 2 remain, 5
    // + 2 = 7 are owned of the next star, and 50,000 - 40,000 gold is left.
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
    // The amounts are read after the restart, so they have to survive it and not merely be right
    // in the open dialog.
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

    // Steps through the colours by adding to the value of Gem_Red, so the five gem types must stay
    // next to each other in the enum. The top star gets no gems, as nothing is made from it.
    for (int i = 0; i < 5; ++i) {
        for (int star = 0; star < Gem::GemMaxStar; ++star) Give(eEquipMatItemType{ToInt(Gem_Red) + i}, 999, star);
    }
    // The language is shared by the whole program, so it is put back at the end and later tests
    // find it as it was.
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
    // Each step starts from the count the one before left, so the order matters. From 25 the two
    // additions change nothing; -10 gives 15, then 5, and a third -10 stops at 1 instead of -5.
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
    // Six gems make two pieces, and 998 + 2 passes the limit of 999. Gold is plentiful here, so
    // the stack alone is the reason.
    Give(Gem_Yellow, 998, 3);
    Open();
    TapCell(Gem_Yellow, 3);
    gems().OnClickCombine();
    ExpectTip("tip_targetgem_max");

    // Too little gold.
    SetGold(100'000);
    // Two pieces would also cost 160,000 against 100,000, yet the stack is what gets reported.
    // This tip is left uncollected and is the first of the two expected below.
    gems().OnClickCombine();
    gems().OnClickSubCount();
    // With one piece the stack reaches 999, which is allowed, so only the missing coin can stop
    // the next combine.
    ASSERT_EQ(gems().count(), 1);
    SetGold(GemForgeDlg::GoldFor(1, 3) - 1);
    gems().OnClickCombine();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_targetgem_max"), text::Get("tip_no_gold")));
    EXPECT_TRUE(Shown("gem_combine"));
    EXPECT_EQ(materials().GetItemCount(Gem_Yellow, 2), 6);
    EXPECT_EQ(materials().GetItemCount(Gem_Yellow, 3), 998);
    EXPECT_EQ(data().GetGold(), GemForgeDlg::GoldFor(1, 3) - 1);

    // Without gold as well, the full stack is what the player is told of.
    gems().OnClickAddCount();
    SetGold(0);
    gems().OnClickCombine();
    ExpectTip("tip_targetgem_max");
    EXPECT_EQ(materials().GetItemCount(Gem_Yellow, 2), 6);
    EXPECT_EQ(data().GetGold(), 0);
}

TEST_F(GemForge, AFullBagIsRefusedUnlessTheLowerGemsAreUsedUp) {
    SetGold(1'000'000);
    Give(Gem_Orange, 7, 4);
    Give(Gem_Orange, 1, 5);
    // Comes after the gems, so that they have their cells before the rest of the bag is filled.
    FillBag();
    Open();
    TakeTips();
    // Two pieces take six of seven gems, so the star 4 stack keeps its cell. The combine is
    // refused even though a star 5 stack with room for two more is already there.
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
