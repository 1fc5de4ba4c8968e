/*
 * Drives the tavern window, where heroes are hired for gold or diamonds, and checks what it shows
 * and what a hire changes. A test writes prices and hire flags into the heroes' state, opens the
 * window so that it lists them, turns to a page and taps the hire button. Results are read back
 * from the purse, the material bag, the team, the map and the visible texts. The list is built
 * when the window opens, so who is offered must be settled before ShowUp(), and a position in that
 * list is not a hero's index.
 */
#include <gmock/gmock.h>

#include "items/storage/material_bag.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/sprite.h"
#include "support/full_save.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "ui/heroes/skills/skill_item_control.h"
#include "ui/heroes/skills/skill_look.h"
#include "ui/heroes/tavern/hire_hero_dlg.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "units/skills/skill_data.h"
#include "world/drops/map_drop_item.h"
#include "world/map/map_control.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

constexpr auto kBook = eEquipMatItemType::Other_ExpBook;
constexpr int kGoldHero = 3, kOtherGoldHero = 4, kDiamondHero = 5, kOtherDiamondHero = 6;

struct Tavern : GameTest {
    static HireHeroDlg& tavern() { return *HireHeroDlg::Instance(); }
    static CharControl& hero(int index) { return *data()._heros.at(index); }
    static MaterialBag& bag() { return *MaterialBag::Instance(); }
    static MapControl& map() { return *MapControl::Instance(); }
    static bool Shown(const char* name) {
        Object* found = scene::Root().Find(name);
        return found && probe::IsVisible(*found);
    }

    static std::vector<int> Offered() {
        std::vector<int> indexes;
        for (const CharControl* offered : tavern()._hero_list) indexes.push_back(offered->_char_index);
        return indexes;
    }
    // Opens the tavern on that hero and taps the hire button.
    void Hire(int index) {
        // ShowUp() comes first because the list it builds turns the hero's index into a page: with
        // 3, 4 and 6 offered, hero 6 is on page 2. For a hero who is not offered the search gives
        // the list's size, a page outside the list, which ShowHero() ignores, so the tap would go
        // to the page already open.
        tavern().ShowUp();
        const std::vector<int> offered = Offered();
        tavern().ShowHero(static_cast<int>(std::ranges::find(offered, index) - offered.begin()));
        RunFor(0.5f);
        tavern().OnClickHire();
    }
    static void Enlist(int index) {
        data().UnlockHero(index, 0);
        hero(index).AddToTeam(-1);
    }

    struct Offer {
        int hero;
        bool hired;
        int buy_type, price;
    };
    // Opens the tavern on these heroes alone.
    void Open(const std::vector<Offer>& offers) {
        // Price 0 takes a hero off the list, hired or not, so after this loop just the heroes
        // named in the offers can appear.
        for (CharControl* each : data()._heros) each->_charState._buy_price = 0;
        for (const auto& [index, hired, buy_type, price] : offers) {
            CharState& state = hero(index)._charState;
            // The tie writes three fields at once. A _buy_type of 0 asks for diamonds; the tests
            // use 1 for gold and 2 for a currency the tavern does not know.
            std::tie(state._unlocked, state._buy_type, state._buy_price) = std::tuple(hired, buy_type, price);
        }
        tavern().ShowUp();
        RunFor(0.5f);
    }
    // Whether the hire button shows that currency's mark.
    static bool AsksFor(const Picture& currency) {
        Object* hire = scene::Root().Find("tavern_hire");
        // The picture alone is not enough, since a button may hold the marks of both currencies
        // with one of them hidden.
        return hire && std::ranges::any_of(hire->GetAllBelow<Sprite>(true), [&](Sprite* mark) {
                   return mark->picture() == currency && probe::IsVisible(mark->object());
               });
    }
    static bool Says(const std::string& words) { return std::ranges::count(probe::VisibleTexts(), words) > 0; }
};

TEST_F(Tavern, TheUnhiredComeFirstByIndexAndThePagesStopAtBothEnds) {
    data().UnlockHero(kDiamondHero, 0);
    tavern().ShowUp();
    RunFor(0.5f);
    EXPECT_THAT(Offered(), ElementsAre(3, 4, 6, 7, 8, 9, 11, 14, kDiamondHero));
    tavern().OnClickShowHeroLeft();
    EXPECT_EQ(tavern()._cur_hero_index, 0);
    EXPECT_FALSE(Shown("tavern_previous"));
    // Two taps more than the eight that lead from page 0 to page 8; the surplus ones must leave
    // the index there.
    for (int i = 0; i < 10; ++i) tavern().OnClickShowHeroRight();
    Step();
    EXPECT_EQ(tavern()._cur_hero_index, 8);
    EXPECT_FALSE(Shown("tavern_next"));
    EXPECT_TRUE(Shown("tavern_previous"));
    EXPECT_TRUE(Shown("tavern_hired"));
    EXPECT_FALSE(Shown("tavern_hire"));
    EXPECT_THAT(probe::VisibleTexts(), Not(Contains(testing::HasSubstr(text::Get("ui_expbook")))));
    EXPECT_THAT(probe::Audit(), IsEmpty());
}

// A hero is offered for a price of 1 and not for 0 or less; the hired follow the unhired, both by index, and a
// tavern of the hired alone still opens, on the first of them.
TEST_F(Tavern, OnlyAPriceIsOfferedAndTheHiredFollowTheUnhiredByIndex) {
    // Prices 0 and -5 drop heroes 0 and 1, while a price of 1 is enough to keep hero 2.
    Open({{0, false, 1, 0}, {1, false, 1, -5}, {2, false, 1, 1}, {3, false, 0, 500}});
    EXPECT_THAT(Offered(), ElementsAre(2, 3));
    EXPECT_TRUE(Shown("tavern"));
    // By index alone the order would be 1, 2, 3, 4; the hire flag counts first, which puts 2 and 4
    // before 1 and 3.
    Open({{1, true, 1, 500}, {2, false, 1, 800}, {3, true, 0, 300}, {4, false, 0, 999}});
    EXPECT_THAT(Offered(), ElementsAre(2, 4, 1, 3));
    EXPECT_EQ(tavern()._cur_hero_index, 0);
    // Taking the tips empties them, so the next check sees just those raised by opening on hired
    // heroes, which must not count as having nobody to hire.
    TakeTips();
    Open({{5, true, 1, 200}, {6, true, 0, 1500}});
    EXPECT_THAT(TakeTips(), IsEmpty());
    EXPECT_THAT(Offered(), ElementsAre(5, 6));
    EXPECT_TRUE(Shown("tavern_hired"));
    EXPECT_FALSE(Shown("tavern_hire"));
    EXPECT_FALSE(Shown("tavern_previous"));
    EXPECT_TRUE(Shown("tavern_next"));
    Open({{5, true, 1, 200}});
    EXPECT_FALSE(Shown("tavern_next") || Shown("tavern_previous")) << "a tavern of one has no pages to turn";
}

// A page shows the hero's own description, and his price on the hire button: in gold for any kind but diamonds, in
// diamonds with 50 experience books below 1000 and 80 from it. A page out of the list changes nothing, and a look
// at a hero's skills leaves his own levels as they were.
TEST_F(Tavern, APageShowsTheHerosPriceInItsCurrencyWithItsBooks) {
    data().UnlockHero(3, 10);
    ASSERT_TRUE(hero(3).GetSkill(1));
    // Levels other than 1, because the tavern displays skills at the first level and must not
    // write that into the hero.
    hero(3).GetSkill(0)->_level = 5;
    hero(3).GetSkill(1)->_level = 3;
    Open({{2, false, 1, 800}, {3, true, 0, 300}, {4, false, 0, 999}, {6, false, 0, 1000}, {7, false, 2, 300}});
    ASSERT_THAT(Offered(), ElementsAre(2, 4, 6, 7, 3));
    const std::string books = text::Get("ui_expbook");
    struct Page {
        int at;
        bool diamonds;
        const char* price;
        std::string bonus;
    };
    // The pages are taken as 1, 0, 2, 3, so a diamond page with a book line is followed by a gold
    // page, where the line has to be gone again. 999 and 1000 stand on either side of the bonus
    // step, and hero 7, with currency 2, is shown as if he cost gold.
    for (const auto& [at, diamonds, price, bonus] : {Page{1, true, "999", books + "x50"}, Page{0, false, "800", ""},
                                                     Page{2, true, "1000", books + "x80"}, Page{3, false, "300", ""}}) {
        tavern().ShowHero(at);
        Step();
        const int index = Offered()[at];
        EXPECT_TRUE(Shown("tavern_hire")) << index;
        EXPECT_FALSE(Shown("tavern_hired")) << index;
        EXPECT_EQ(AsksFor(theme::DiamondIcon()), diamonds) << index;
        EXPECT_EQ(AsksFor(theme::GoldIcon()), !diamonds) << index;
        EXPECT_TRUE(Says(price)) << index;
        EXPECT_TRUE(Says(text::Get("hero_desc" + std::to_string(index)))) << index;
        EXPECT_TRUE(Says(hero(index).GetName())) << index;
        std::vector<std::string> bonuses;
        std::ranges::copy_if(probe::VisibleTexts(), std::back_inserter(bonuses),
                             [&](const std::string& line) { return line.starts_with(books); });
        EXPECT_EQ(bonuses, bonus.empty() ? std::vector<std::string>{} : std::vector{bonus}) << index;
        EXPECT_EQ(Shown("tavern_previous"), at > 0) << index;
        EXPECT_TRUE(Shown("tavern_next")) << index;
    }
    tavern().ShowHero(4);
    for (const int outside : {-1, 5}) tavern().ShowHero(outside);
    Step();
    EXPECT_EQ(tavern()._cur_hero_index, 4);
    EXPECT_TRUE(Says(hero(3).GetName()));
    EXPECT_TRUE(Shown("tavern_hired"));
    EXPECT_FALSE(Shown("tavern_next"));
    EXPECT_EQ(hero(3).GetSkill(0)->_level, 5);
    EXPECT_EQ(hero(3).GetSkill(1)->_level, 3);
}

// A hire of a hero of an unknown currency, or of one already hired, takes nothing and says nothing; a hire keeps the
// page where it is, now with the hired mark, and the heroes in the order the tavern opened with.
TEST_F(Tavern, AHireKeepsThePageAndTheOrder) {
    data().SetGold(1000);
    data().SetDiamond(1000);
    Open({{1, true, 1, 500}, {2, false, 1, 800}, {3, true, 0, 300}, {4, false, 0, 999}, {7, false, 2, 300}});
    ASSERT_THAT(Offered(), ElementsAre(2, 4, 7, 1, 3));
    const int books = bag().GetItemCount(kBook);
    const auto team = data().GetTeamPositions();
    TakeTips();
    // Page 2 is hero 7 with the unknown currency, page 4 the hired hero 3. Both purses cover
    // either price, so a lack of money cannot be what stops the hire.
    for (const int at : {2, 4}) {
        tavern().ShowHero(at);
        tavern().OnClickHire();
        Step();
        EXPECT_EQ(data().GetGold(), 1000) << at;
        EXPECT_EQ(data().GetDiamond(), 1000) << at;
        EXPECT_EQ(bag().GetItemCount(kBook), books) << at;
        EXPECT_EQ(data().GetTeamPositions(), team) << at;
        EXPECT_THAT(TakeTips(), IsEmpty()) << at;
    }
    EXPECT_FALSE(hero(7)._charState._unlocked);

    tavern().ShowHero(0);
    tavern().OnClickHire();
    Step();
    EXPECT_TRUE(hero(2)._charState._unlocked);
    EXPECT_EQ(data().GetGold(), 200);
    EXPECT_EQ(tavern()._cur_hero_index, 0);
    // Hero 2 is hired now and would sort behind 4 and 7 if the list were built again; that has to
    // wait until the tavern is next opened.
    EXPECT_THAT(Offered(), ElementsAre(2, 4, 7, 1, 3));
    EXPECT_TRUE(Shown("tavern_hired"));
    EXPECT_FALSE(Shown("tavern_hire"));
    EXPECT_FALSE(Shown("tavern_previous"));
    EXPECT_TRUE(Shown("tavern_next"));
}

TEST_F(Tavern, ItsSkillsAreAtTheFirstLevelAndOfferNoUpgrade) {
    tavern().ShowUp();
    RunFor(0.5f);
    Object& row = *scene::Root().Find("tavern")->Find("skill_row_3");
    EXPECT_THAT(probe::VisibleTexts(), Contains(skill_look::LevelText(1)));
    row.Get<SkillItemControl>()->OnClicked();
    RunFor(0.5f);
    EXPECT_TRUE(Shown("skill"));
    EXPECT_THAT(probe::VisibleTexts(), Not(Contains(text::Get("ui_skill_upgrade"))));
}

TEST_F(Tavern, ADiamondHeroBringsFiftyBooksBelowAThousandAndEightyFromIt) {
    const struct { int hero, price, books; } cases[] = {{kDiamondHero, 999, 50}, {kOtherDiamondHero, 1000, 80}};
    for (const auto& [index, price, books] : cases) {
        hero(index)._charState._buy_price = price;
        // The purse holds exactly the price, so a balance equal to it must be accepted and end at
        // 0.
        data().SetDiamond(price);
        const int before = bag().GetItemCount(kBook);
        Hire(index);
        EXPECT_TRUE(hero(index)._charState._unlocked);
        EXPECT_EQ(data().GetDiamond(), 0);
        EXPECT_EQ(bag().GetItemCount(kBook) - before, books);
    }
    // The window is still open from the last hire, with hero 3 on page 0. Turning to that page
    // reads his currency and price afresh, so the change shows without reopening.
    hero(kGoldHero)._charState._buy_type = HireHeroDlg::kDiamonds;
    hero(kGoldHero)._charState._buy_price = 999;
    tavern().ShowHero(0);
    Step();
    EXPECT_THAT(probe::VisibleTexts(), Contains(text::Get("ui_expbook") + "x50"));
}

TEST_F(Tavern, AHeroJoinsAtTheAverageOfTheBestFiveButNoHigherThanThirtyFive) {
    data()._maxLevel = 60;
    const struct { int hero, best_level, joins_at; } cases[] = {{kGoldHero, 20, 20}, {kOtherGoldHero, 60, 35}};
    for (const auto& [index, best_level, joins_at] : cases) {
        // With one level for each hired hero, the average of the best is that level however many
        // of them there are: 20 gives 20, and 60 is cut to 35. The second round also raises the
        // hero hired in the first.
        for (CharControl* hired : data()._heros) {
            if (hired->_charState._unlocked) hired->_charState._level = best_level;
        }
        data().SetGold(hero(index)._charState._buy_price);
        Hire(index);
        EXPECT_EQ(hero(index)._charState._level, joins_at);
        EXPECT_EQ(data().GetGold(), 0);
    }
    // Loads the saved game, which shows that the hire and the level were stored and not just kept
    // in memory.
    Restart();
    EXPECT_TRUE(hero(kOtherGoldHero)._charState._unlocked);
    EXPECT_EQ(hero(kOtherGoldHero)._charState._level, 35);
}

TEST_F(Tavern, AHeroIsPlacedInTheTeamOnlyWhileThereIsRoom) {
    data().SetGold(1'000'000);
    map().SetupMapHero();
    Hire(kGoldHero);
    EXPECT_GE(hero(kGoldHero).GetTeamPos(), 0);
    EXPECT_EQ(map()._map_heros.size(), 2u);

    for (int index : {1, 2, 10}) Enlist(index);
    // Enlist() changes the team but not the map, so the map is set up again before counting: two
    // heroes and three more make the full five.
    map().SetupMapHero();
    const auto team = data().GetTeamPositions();
    ASSERT_EQ(map()._map_heros.size(), 5u);
    Hire(kOtherGoldHero);
    EXPECT_TRUE(hero(kOtherGoldHero)._charState._unlocked);
    EXPECT_EQ(hero(kOtherGoldHero).GetTeamPos(), -1);
    EXPECT_EQ(data().GetTeamPositions(), team);
    EXPECT_EQ(map()._map_heros.size(), 5u);
}

TEST_F(Tavern, ARefusedHireChangesNothing) {
    const auto expect_refused = [this](int index, const char* tip) {
        const double gold = data().GetGold();
        const int diamonds = data().GetDiamond(), books = bag().GetItemCount(kBook);
        TakeTips();
        Hire(index);
        EXPECT_THAT(TakeTips(), ElementsAre(text::Get(tip)));
        EXPECT_FALSE(hero(index)._charState._unlocked);
        EXPECT_EQ(data().GetGold(), gold);
        EXPECT_EQ(data().GetDiamond(), diamonds);
        EXPECT_EQ(bag().GetItemCount(kBook), books);
    };
    expect_refused(kGoldHero, "tip_no_gold");
    expect_refused(kDiamondHero, "tip_no_diamond");

    MakeFullSave();
    // A hero already hired is passed over without a tip, so the flag is cleared to reach the check
    // of the bag. The diamonds are then ample, which leaves the full bag as the cause.
    hero(kDiamondHero)._charState._unlocked = false;
    data().SetDiamond(10'000);
    expect_refused(kDiamondHero, "tip_max_itembag");

    tavern().OnClickClose();
    // With no price anywhere the list is empty, and the tavern answers with a tip instead of
    // opening.
    for (CharControl* each : data()._heros) each->_charState._buy_price = 0;
    TakeTips();
    tavern().ShowUp();
    RunFor(0.5f);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_hero_to_hire")));
    EXPECT_FALSE(Shown("tavern"));
}

TEST_F(Tavern, BooksThatTheBagCannotStoreAreDroppedAtTheHero) {
    // Every place of the store is taken, although the bag has room.
    for (int id = 0; id < bag().cell_count(); ++id) store::Set("mbag_item" + std::to_string(id), std::string("{}"));
    data().SetDiamond(hero(kDiamondHero)._charState._buy_price);
    Hire(kDiamondHero);
    EXPECT_TRUE(hero(kDiamondHero)._charState._unlocked);
    // The hire goes through all the same, with the whole 50 in one drop and none of them in the
    // bag.
    EXPECT_EQ(bag().GetItemCount(kBook), 0);
    const auto drops = GroundDrops();
    ASSERT_EQ(drops.size(), 1u);
    const auto* books = dynamic_cast<const EquipMatItem*>(drops[0]->_item.get());
    ASSERT_TRUE(books);
    EXPECT_EQ(books->_type, kBook);
    EXPECT_EQ(books->_count, 50);
}

}  // namespace
