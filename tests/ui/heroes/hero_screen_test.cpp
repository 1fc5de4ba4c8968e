/*
 * Drives the game's hero page through its click handlers and checks what the page then shows and
 * what the hero, the bags and the store then hold. The fixture hires three heroes and opens the
 * page before each test. Tests write hero state directly, so a change made that way is drawn again
 * with RefreshShow, or with SetupHeroHead when the heads themselves change, before the widgets are
 * read. Tips are read after a Step, and TakeTips is often called beforehand to throw away older
 * ones. The helpers reach the page, its current hero and the bags through singletons at the moment
 * of the call, so their answers follow the page when it moves to another hero.
 */
#include <gmock/gmock.h>

#include <optional>

#include "core/dlg_all.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/widgets/button_state.h"
#include "items/equipment/equipment_define.h"
#include "items/equipment/equipment_generator.h"
#include "items/souls/mo_hun.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/input/input.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/model_view.h"
#include "platform/ui/widgets/progress_bar.h"
#include "platform/ui/widgets/sprite.h"
#include "support/game_test.h"
#include "support/taps.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/heroes/screen/hero_slots.h"
#include "ui/heroes/screen/rune_control.h"
#include "ui/heroes/team/ui_hero_head.h"
#include "ui/inventory/chooser/choice_chips.h"
#include "ui/inventory/chooser/choose_equipment_dlg.h"
#include "ui/inventory/equipment/equipment_rows.h"
#include "units/char_control.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// Opens the page on heroes 0, 1 and 5 and gives the tests short ways to build pieces, read widgets
// and clear gear. The static helpers look the page up on each call, so they work only once Open
// has run.
struct HeroScreen : GameTest {
    void SetUp() override {
        GameTest::SetUp();
        // Sets a known cap well above the starting level, so that books and levels in the tests
        // are not cut short by it; the tests about the cap lower it themselves.
        data()._maxLevel = 60;
        for (int index : {0, 1, 5}) {
            // The state is copied, changed and handed to SetupState, so the hero takes it in
            // through his own setup instead of having one field altered behind his back.
            CharState state = data()._heros[index]->_charState;
            state._unlocked = true;
            data()._heros[index]->SetupState(state);
        }
        // Opened after the hiring, because the heads are built from the heroes that are unlocked
        // at that moment.
        Open();
    }

    // Can be called again within a test to make the page take up a new leader or team. The Step
    // lets the dialog run a frame before anything is read from it.
    void Open() {
        DlgAll::Instance()->OnClickOpenDlg(HeroInfoControl::kTab);
        Step();
    }
    static HeroInfoControl& screen() { return *HeroInfoControl::Instance(); }
    // Dereferences the current hero, who is null when nobody is hired, so a test that locks every
    // hero must not call this.
    static CharState& state() { return screen().GetCurrentHero()->_charState; }
    static EquipmentBag& bag() { return *EquipmentBag::Instance(); }
    // Makes a piece whose level, quality and attribute lines are set by the arguments instead of
    // by the generator. Each critical line is worth 100, so Helmet(1, 6) beats Helmet(1, 1) by
    // critical rate, and zero lines leave it without any. Other fields, such as _gem_info, stay as
    // generated; tests that compare exact scores set that one themselves. Several tests also
    // change _type afterwards, so the result is not bound to the head.
    static auto Helmet(int level, int crit_lines, int quality = 1) {
        auto piece = EquipmentGenerator::GenerateEquipment(level, 0, 0, eEquipmentType::Head, -1, 2, 0, 0, 0);
        piece->_data._level = level;
        piece->_data._quality = quality;
        // assign replaces the generated lines instead of adding to them, so none of theirs can
        // tilt a comparison.
        piece->_data._attrs.assign(crit_lines, {._type = eEquipmentAttrType::CritRate, ._value1 = 100});
        return piece;
    }
    static void Unlock(int index) {
        CharState state = data()._heros[index]->_charState;
        state._unlocked = true;
        data()._heros[index]->SetupState(state);
    }
    // Hero indices in the order of the heads, which is also the order that the two arrows walk
    // through.
    static std::vector<int> Order() {
        std::vector<int> order;
        for (const UIHeroHead* head : screen()._hero_head_list) order.push_back(head->GetHero()->_char_index);
        return order;
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        // The true also brings in labels that are switched off, so finding a text here proves that
        // it was set, not that the player can see it. Lit checks the visibility.
        for (const Label* label : DlgAll::Instance()->_hero_info_dlg->GetAllBelow<Label>(true))
            texts.push_back(label->text());
        return texts;
    }
    // The bar that says the hero's experience on it.
    static float ExpBar() { return BarSaying(fmt::format("{}/{}", state()._exp, state().LevelUpExp())); }
    // Finds a bar by the words of a label below it, as bars have no other mark here. ExpBar passes
    // the hero's present experience, so it also fails when the label lags behind the state. The -1
    // after a failure lies outside the fills of 0 to 1 and cannot pass for one.
    static float BarSaying(const std::string& says) {
        for (const ProgressBar* bar : DlgAll::Instance()->_hero_info_dlg->GetAllBelow<ProgressBar>(true)) {
            for (const Label* label : bar->object().GetAllBelow<Label>(true))
                if (label->text() == says) return bar->value();
        }
        ADD_FAILURE() << "no bar says " << says;
        return -1;
    }
    // The labels of the page that read so, the heads' own aside.
    static std::vector<Label*> PageLabels(const std::string& text) {
        std::vector<Label*> found;
        for (Label* label : DlgAll::Instance()->_hero_info_dlg->GetAllBelow<Label>(true)) {
            // A head repeats facts about its hero, such as a level, so labels below a UIHeroHead
            // are left out; otherwise one text could be counted twice.
            if (label->text() == text && !label->object().GetAbove<UIHeroHead>()) found.push_back(label);
        }
        return found;
    }
    // Wants exactly one such label on the page, hidden or not, and then asks whether it is
    // visible. active_in_scene is used because a label can be on itself while a parent hides it.
    static bool Lit(const std::string& text) {
        const std::vector<Label*> found = PageLabels(text);
        EXPECT_EQ(found.size(), 1u) << text;
        return !found.empty() && found.front()->object().active_in_scene();
    }
    // The value that a row of the stat table shows.
    static Label& StatValue(std::string_view row) {
        // Finds the row by its object name and takes the last label below it as the value, so a
        // label added after the value would be read instead. An unknown row throws with its name,
        // which stops the test before a null is dereferenced.
        Object* found = DlgAll::Instance()->_hero_info_dlg->Find(row);
        if (!found) throw std::out_of_range(std::string(row));
        return *found->GetAllBelow<Label>(true).back();
    }
    static void EmptyBag() {
        // Walks a copy of the item list, since RemoveItem changes the bag while the loop runs.
        // Null entries are empty places and are skipped.
        for (const auto& item : std::vector(bag().GetItems()))
            if (item) bag().RemoveItem(*item);
    }
    static void TakeAllOff() {
        CharControl& hero = *screen().GetCurrentHero();
        // The set is copied first because RemoveEquipment takes entries out of the very map that
        // the loop would otherwise be walking.
        for (const auto& [slot, piece] : EquipmentSet(hero._charState.GetCurrentEquipments()))
            hero.RemoveEquipment(slot);
    }
    // Goes the player's way: open the window, rank the chip for critical rate, which stands at
    // index 1, and confirm. Tests call it repeatedly, which relies on the earlier pick being
    // cleared by then, since a click on a ranked chip takes its rank away.
    void RecommendByCritRate() {
        screen().OnClickTuiJianEquipment();
        screen()._tuijian_equip_sps[1]->OnClicked();
        screen().OnClickConfirmTuiJian();
    }
};

TEST_F(HeroScreen, TheLeaderComesFirstAndTheArrowsStopAtTheEnds) {
    data()._heros[5]->AddToTeam(2);
    data()._heros[5]->SetToLeader();
    // The page is already open with the old order, so it is opened again to put the new leader
    // first: 5, then 0, then 1.
    Open();
    // Hero 5 is the first head, so a step to the left must leave him shown instead of wrapping
    // round to the last.
    screen().OnClickShowHeroLeft();
    EXPECT_EQ(screen().GetCurrentHero()->_char_index, 5);
    // Two steps reach the end of three heads; the other three push against it and must not wrap
    // back to hero 5.
    for (int i = 0; i < 5; ++i) screen().OnClickShowHeroRight();
    EXPECT_EQ(screen().GetCurrentHero()->_char_index, 1);
}

TEST_F(HeroScreen, AFourthCriterionTakesTheThirdRankAndTheRestCloseUp) {
    const auto& chips = screen()._tuijian_equip_sps;
    // Reads the ranks of the first four chips, where 0 stands for a chip that is not chosen.
    const auto ranks = [&] {
        return std::vector{chips[0]->_order, chips[1]->_order, chips[2]->_order, chips[3]->_order};
    };
    // The first three clicks give ranks 1, 2 and 3. The fourth finds no rank free, so chip 3 takes
    // rank 3 from chip 2, which falls back to 0.
    for (int i = 0; i < 4; ++i) chips[i]->OnClicked();
    EXPECT_THAT(ranks(), ElementsAre(1, 2, 0, 3));
    // Clicking a ranked chip drops it, and the ranks above it move down by one: 2 becomes 1 and 3
    // becomes 2, with no gap left.
    chips[0]->OnClicked();
    EXPECT_THAT(ranks(), ElementsAre(0, 1, 0, 2));
}

// Two rounds on one slot: first the bag holds nothing that may replace the worn helmet, then one
// piece that does.
TEST_F(HeroScreen, TheRecommendationTakesOnlyWhatIsWearableAndStrictlyBetter) {
    const auto worn = Helmet(1, 1, 4), better = Helmet(1, 6);
    screen().SetHeroEquipment(0, worn);
    // Equal in level, lines and quality to the worn helmet, so it must not replace it; a swap on a
    // tie would exchange the two at each recommendation.
    bag().AddItem(Helmet(1, 1, 4), false);
    // Nine lines would win easily, but level 40 is above the hero, so the piece must be passed
    // over.
    bag().AddItem(Helmet(40, 9), false);
    RecommendByCritRate();
    EXPECT_EQ(state().GetCurrentEquipments().at(0), worn);

    bag().AddItem(better, false);
    RecommendByCritRate();
    EXPECT_EQ(state().GetCurrentEquipments().at(0), better);
    // PosOf gives -1 for a piece that is not in the bag, so the two lines together show that the
    // pieces changed places and neither was copied or lost.
    EXPECT_EQ(bag().PosOf(*better), -1);
    EXPECT_GE(bag().PosOf(*worn), 0);
    // The worn helmet has quality 4, and pieces above 3 are locked when the page puts them back
    // into the bag.
    EXPECT_TRUE(worn->_locked);
}

TEST_F(HeroScreen, TakingAllOffNeedsRoomForEveryPiece) {
    screen().SetHeroEquipment(0, Helmet(1, 1));
    screen().SetHeroEquipment(1, Helmet(1, 1));
    // Read from the hero instead of assumed to be 2, since he may wear other pieces from the
    // start. The loop below stops when worn - 1 places are free, one too few.
    const int worn = Saturate(state().GetCurrentEquipments().size());
    while (!bag().IsFull(worn - 1)) bag().AddItem(Helmet(1, 1), false);
    screen().OnClickDropAllEquipment();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_equipbag")));
    // The refusal is for the whole set: with a single place missing, not even the pieces that
    // would fit are taken off.
    EXPECT_EQ(std::ssize(state().GetCurrentEquipments()), worn);

    // One more free place makes the room exact, so everything comes off and the bag ends up full.
    bag().RemoveItem(*bag().At(0));
    screen().OnClickDropAllEquipment();
    EXPECT_TRUE(state().GetCurrentEquipments().empty());
    EXPECT_TRUE(bag().IsFull());
    // The slots are now bare and the pieces just taken off lie in the bag, so a recommendation has
    // something to offer again.
    EXPECT_TRUE(screen().IsTuiJianNew());
}

TEST_F(HeroScreen, AdvancedBooksGoFirstAndNoneIsSpentAtTheCap) {
    using enum eEquipMatItemType;
    MaterialBag& materials = *MaterialBag::Instance();
    for (const auto book : {Other_ExpBook, Other_ExpBook2})
        materials.AddItem(EquipMatItem::GenerateEquipMatByType(book, 1), false);
    // The button must be redrawn after books are added, because a tap spends the kind of book that
    // it last showed.
    screen().RefreshShow();
    screen().OnClickAddExp();
    EXPECT_EQ(materials.GetItemCount(Other_ExpBook2), 0);
    EXPECT_GT(state()._level, 1);

    // Lowering the cap to the level just reached puts the hero at it without counting experience.
    // The tip about the cap, and not about a missing book, also shows that the first tap redrew
    // the button onto the plain book.
    data()._maxLevel = state()._level;
    screen().OnClickAddExp();
    Step();
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_max_level")));
    EXPECT_EQ(materials.GetItemCount(Other_ExpBook), 1);
}

TEST_F(HeroScreen, TheBookButtonLooksDullWhileThereIsNoBookAndStillSaysWhy) {
    using enum eEquipMatItemType;
    MaterialBag& materials = *MaterialBag::Instance();
    screen().RefreshShow();
    EXPECT_FALSE(screen()._exp_book_btn->available());
    // The handler is called directly on the dull button: looking unavailable must not keep it from
    // explaining itself.
    screen().OnClickAddExp();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_expbook")));
    for (const auto book : {Other_ExpBook, Other_ExpBook2}) {
        materials.AddItem(EquipMatItem::GenerateEquipMatByType(book, 1), false);
        screen().RefreshShow();
        EXPECT_TRUE(screen()._exp_book_btn->available()) << EnumName(book);
        // Removed before the next kind is tried, so that each kind is shown to light the button on
        // its own.
        materials.RemoveItem(book, 1);
        screen().RefreshShow();
        EXPECT_FALSE(screen()._exp_book_btn->available()) << EnumName(book);
    }
}

TEST_F(HeroScreen, ARuneSlotShowsItsStoneOrSaysWhenItOpens) {
    // The slot is built on the bare screen layer with its place index as argument, so it is tested
    // apart from the page. Place 1 opens at skill level 6, which the tip below repeats.
    auto& slot = Canvas::Layer(CanvasLayer::Screen).AddChild().Add<RuneControl>(1);
    slot.Setup({eRuneType::JingJian, 2}, false);
    EXPECT_FALSE(slot._empty->active());
    // A stone type can name a colour and still be empty; such a slot shows its empty mark although
    // it is open.
    slot.Setup({eRuneType::Blue_Empty, 0}, false);
    EXPECT_TRUE(slot._empty->active());
    slot.Setup({}, true);
    slot.OnClicked();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Format("tip_need_skill_lv", 6)));
}

// A locked slot and an empty stone stand at half strength; a locked slot shows the lock and its family at half.
TEST_F(HeroScreen, ARuneSlotsLookFollowsItsLockAndItsStone) {
    // One slot as it is set up, followed by what it must show. The place index alone decides the
    // level a locked slot asks for: 6 for place 1 and 10 for place 5, with the same stone in both.
    struct Case {
        int index, type, level;
        bool locked;
        std::string name;
        float name_alpha;
        bool empty_shown;
        Picture icon;
        Color bg;
        int tip_level;  // the skill level a tap asks for; none on 0
    };
    const Picture lock("Theme/Lock");
    const Color purple = Color::Bytes(120, 35, 160).WithAlpha(0.5f);
    const std::string need_6 = text::Format("ui_need_skill_lv", 6), need_10 = text::Format("ui_need_skill_lv", 10);
    const std::string shengnu = RuneData{eRuneType::ShengNu, 2}.GetRuneName();
    const RuneData weiya{eRuneType::WeiYa, 1};
    for (const auto& [index, type, level, locked, name, name_alpha, empty_shown, icon, bg, tip_level] : {
             // The locked cases carry a real stone and must still show the lock and the needed
             // level instead of it. The open empty stone has a dimmed name, no picture and its
             // family's colour at full strength. The last case shows name, picture and colour in
             // full.
             Case{1, 203, 1, true, need_6, 0.5f, true, lock, purple, 6},
             Case{5, 203, 1, true, need_10, 0.5f, true, lock, purple, 10},
             Case{0, 300, 0, false, text::Get("ui_empty"), 0.5f, true, Picture(), Color::Bytes(0, 100, 140), 0},
             Case{2, 501, 2, false, shengnu, 1, false, Picture("Runes/ShengNu"), Color::Bytes(160, 140, 0), 0},
         }) {
        SCOPED_TRACE(testing::Message() << index << " " << type);
        // A new slot for each case, so nothing drawn for the case before can make a check pass.
        auto& slot = Canvas::Layer(CanvasLayer::Screen).AddChild().Add<RuneControl>(index);
        slot.Setup({eRuneType{type}, level}, locked);
        EXPECT_EQ(slot.GetRune()._type, eRuneType{type});
        EXPECT_EQ(slot._name->text(), name);
        EXPECT_FLOAT_EQ(slot._name->object().alpha, name_alpha);
        EXPECT_EQ(slot._empty->active(), empty_shown);
        EXPECT_EQ(slot._icon->picture(), icon);
        EXPECT_EQ(slot._bg->color(), bg);
        // Clears tips left by earlier cases, so the list compared below comes from this tap alone;
        // an open slot must leave it empty.
        TakeTips();
        slot.OnClicked();
        Step();
        EXPECT_EQ(TakeTips(),
                  tip_level ? std::vector{text::Format("tip_need_skill_lv", tip_level)} : std::vector<std::string>{});
    }
    // Opened, a slot that was locked stands at full strength.
    auto& slot = Canvas::Layer(CanvasLayer::Screen).AddChild().Add<RuneControl>(1);
    // The same slot is set up twice on purpose. New slots start undimmed, so only reuse shows that
    // the half strength, the lock and the empty mark are all taken back.
    slot.Setup(weiya, true);
    slot.Setup(weiya, false);
    EXPECT_EQ(slot._bg->color(), Color::Bytes(200, 80, 0));
    EXPECT_EQ(slot._name->text(), weiya.GetRuneName());
    EXPECT_FLOAT_EQ(slot._name->object().alpha, 1);
    EXPECT_FALSE(slot._empty->active());
    EXPECT_EQ(slot._icon->picture(), Picture("Runes/WeiYa"));
}

TEST_F(HeroScreen, ARuneRecordKnowsItsSlotsLevelItsFamilyAndItsWords) {
    // The first three places open at 3, 6 and 9, three levels apart. Place 3, a place far beyond
    // and a negative index must all give 10.
    EXPECT_THAT((std::vector{RuneData::UnlockLv(0), RuneData::UnlockLv(1), RuneData::UnlockLv(2), RuneData::UnlockLv(3),
                             RuneData::UnlockLv(7), RuneData::UnlockLv(-1)}),
                ElementsAre(3, 6, 9, 10, 10, 10));
    struct Case {
        int type;
        bool empty;
        Color color;
    };
    // The hundreds of a type choose the colour, and an exact multiple of a hundred is the family's
    // empty stone: 300 is empty and 301 is not, yet both share a colour. A negative type is empty
    // and grey.
    for (const auto& [type, empty, color] : {
             Case{-1, true, {0.5f, 0.5f, 0.5f}},
             Case{0, true, Color::Bytes(130, 0, 0)},
             Case{6, false, Color::Bytes(130, 0, 0)},
             Case{100, true, Color::Bytes(200, 80, 0)},
             Case{250, false, Color::Bytes(120, 35, 160)},
             Case{300, true, Color::Bytes(0, 100, 140)},
             Case{301, false, Color::Bytes(0, 100, 140)},
             Case{400, true, Color::Bytes(0, 140, 0)},
             Case{505, false, Color::Bytes(160, 140, 0)},
         }) {
        const RuneData rune{eRuneType{type}, 1};
        EXPECT_EQ(rune.IsEmpty(), empty) << type;
        EXPECT_EQ(RuneData::GetRuneBase(rune._type).empty(), empty) << type;
        EXPECT_EQ(RuneData::GetColor(rune._type), color) << type;
    }
    EXPECT_EQ(RuneData::GetColor(eRuneType{99}), Color::Bytes(130, 0, 0));  // a family spans a hundred values
    const RuneData rune{eRuneType::YanSha, 3};
    EXPECT_EQ(rune.GetIconName(), "YanSha");
    // The name is the localised word with the stone's level put directly after it, without a
    // space.
    EXPECT_EQ(rune.GetRuneName(), text::Get("rune_YanSha_name") + "3");
    EXPECT_EQ(rune.GetRuneDesc(), text::Format("rune_YanSha_desc", 1));
}

TEST_F(HeroScreen, TheMainAttributeIsMarkedInOrangeWithItsWordInBrackets) {
    // The language is global and would carry over into later tests, so it is put back at the end.
    // The checks between are EXPECTs, which do not leave the test on a mismatch.
    const Language before = text::CurrentLanguage();
    const std::pair<Language, std::vector<std::string>> cases[] = {
        // the names of the three attributes as a strength hero, a dexterity hero and an intelligence hero shows them
        {Language::English,
         {"[ff8800]Strength(main)", "Dexterity", "Intelligence", "Strength", "[ff8800]Dexterity(main)", "Intelligence",
          "Strength", "Dexterity", "[ff8800]Intelligence(main)"}},
        {Language::Chinese,
         {"[ff8800]力量(主)", "敏捷", "智力", "力量", "[ff8800]敏捷(主)", "智力", "力量", "敏捷", "[ff8800]智力(主)"}},
    };
    for (const auto& [language, names] : cases) {
        text::SetLanguage(language);
        // Gathers the names for all three hero types into one list of nine, in the order the page
        // draws them. Labels that are in neither form are ignored, so a wrong marking shows up as
        // a different name or a shorter list.
        std::vector<std::string> shown;
        for (int type = 0; type < 3; ++type) {
            // The type is overwritten on the one hero shown, so the redraw must also take the mark
            // off the attribute that had it the round before.
            screen().GetCurrentHero()->_charType = static_cast<eCharType>(type);
            screen().RefreshShow();
            for (const Label* label : DlgAll::Instance()->_hero_info_dlg->GetAllBelow<Label>(true)) {
                if (std::ranges::find(names, label->text()) != names.end()) shown.push_back(label->text());
            }
        }
        EXPECT_EQ(shown, names) << EnumName(language);
    }
    text::SetLanguage(before);
}

TEST_F(HeroScreen, HeadsAreOrderedByTeamPlaceAndLeaderLessTheHeroIndex) {
    struct Case {
        std::vector<int> team;
        int leader;
        std::vector<int> order;
    };
    // Both cases run on the same page, so the second also shows that a new team and leader
    // displace the earlier order.
    for (const auto& [team, leader, order] : {
             // 4 leads from place 2: 80 + 100 - 4; 1 at place 0: 100 - 1; then 0 and -5 outside the team
             Case{{1, -1, 4, -1, -1, -1}, 4, {4, 1, 0, 5}},
             // the stored leader counts as it stands, even outside the team: 0 scores 100 against 1's 99
             Case{{1, -1, -1, -1, -1, -1}, 0, {0, 1, 4, 5}},
         }) {
        Unlock(4);
        data().SetTeamPositions(team);
        data().SetTeamLeaderHeroIndex(leader);
        // Changing the team data does not move the heads by itself. This call builds them anew and
        // shows the first, which is why the left arrow is hidden and the right one offered.
        screen().SetupHeroHead();
        EXPECT_EQ(Order(), order);
        EXPECT_EQ(screen().GetCurrentHero()->_char_index, order.front());
        EXPECT_FALSE(Shown("previous_hero"));
        EXPECT_TRUE(Shown("next_hero"));
    }
    // Walks the order left by the second case, 0, 1, 4, 5: two steps reach 4, where both arrows
    // stand, and the third reaches the end.
    screen().OnClickShowHeroRight();
    screen().OnClickShowHeroRight();
    EXPECT_EQ(screen().GetCurrentHero()->_char_index, 4);
    EXPECT_TRUE(Shown("previous_hero") && Shown("next_hero"));
    screen().OnClickShowHeroRight();
    EXPECT_FALSE(Shown("next_hero"));

    // A single hero is the first head and the last.
    for (const int index : {1, 4, 5}) data()._heros[index]->_charState._unlocked = false;
    // Only hero 0 is still hired, so the rebuilt list has one head, and both arrows must go.
    screen().SetupHeroHead();
    EXPECT_FALSE(Shown("previous_hero") || Shown("next_hero"));
}

// Each case sets the hero's figures and lists texts that must then stand somewhere on the page;
// texts of one case are not checked for absence in another.
TEST_F(HeroScreen, TheHeaderFollowsTheHerosLevelExperienceAngerAndPoints) {
    CharControl& hero = *screen().GetCurrentHero();
    CharState& shown = hero._charState;
    struct Case {
        int level, exp, anger, skill_level, potential;
        std::vector<std::string> texts;
    };
    const std::string level = text::Get("ui_level");
    for (const auto& [hero_level, exp, anger, skill_level, potential, texts] : {
             // a skill at 5 has cost 2 x 5 - 5 of the 10 - 1 points; below 50 the main attribute is described
             Case{10,
                  500,
                  100,
                  5,
                  0,
                  {level + "10", "500/*", "100%", "(+4)", text::Format("ui_main_attr_desc", hero.GetCharTypeStr())}},
             // from 50 the three potential tracks: 4 levels give the main attribute 2, vitality and crits 1 each
             Case{50, 0, 99, 10, 4, {level + "50", "99%", "(+31)", "+4", "+3", "+2%"}},
             Case{60, 0, 0, 10, 0, {text::Get("ui_cur_max_lv"), "0%", "(+41)", "+0", "+0", "+0%"}},
             Case{12, 0, 0, 10, 0, {"(0)"}},
         }) {
        shown._level = hero_level;
        shown._exp = exp;
        shown._anger = anger;
        // Only the first skill is raised here, so its cost is what is taken off. At 10 it has cost
        // 3 x 10 - 12 = 18 points, which leaves 31 of 49 at level 50 and 41 of 59 at level 60. At
        // level 12 there are only 11 to set against 18, and the page shows (0) instead of a
        // negative number.
        shown._skill_states.at(0)._level = skill_level;
        hero.SetQianNengLv(potential);
        screen().RefreshShow();
        // "*" stands for the experience that the next level needs
        for (std::string text : texts) {
            // Filled in here because the amount depends on the level set above. The loop takes
            // each text by value, so the table keeps its star.
            if (text.ends_with('*')) text.replace(text.size() - 1, 1, std::to_string(shown.LevelUpExp()));
            EXPECT_THAT(Texts(), Contains(text)) << hero_level;
        }
    }
}

TEST_F(HeroScreen, AMarkOnTheButtonAndTheSkillsTabTellsOfPointsThatCanRaiseASkill) {
    Object* button = screen()._skill_points_button_badge;
    Object* tab = screen()._skill_points_tab_badge;
    ASSERT_TRUE(button && tab) << "the heroes button and the skills tab";
    // What the heroes button and the skills tab show after the next look.
    const auto marks = [&] {
        // The marks are looked at every so many frames, not at each change, so one frame more than
        // that lets a look happen wherever the count stood.
        Step(HeroInfoControl::kBadgeFrames + 1);
        return std::pair{button->active(), tab->active()};
    };
    using Marks = std::pair<bool, bool>;
    // Puts the skills of every hero, locked ones included, at level 1, where they have cost
    // nothing; otherwise a hero not under test could light the mark.
    for (const auto& hero : data()._heros) {
        for (SkillState& skill : hero->_charState._skill_states) skill._level = 1;
    }
    // At level 1 no hero has a point.
    EXPECT_EQ(marks(), (Marks{false, false}));

    CharControl* shown = screen().GetCurrentHero();
    ASSERT_TRUE(shown);
    CharState& state = shown->_charState;
    const int max = data()._max_Skill_Level;
    // Levels 2 to 4 cost a point each, 5 to 7 two, the rest three.
    const auto spent_on = [](int level) {
        return level <= 4 ? level - 1 : level <= 7 ? 2 * level - 5 : 3 * level - 12;
    };
    struct Case {
        int skill_level, points;
        bool marked;
    };
    // The pairs stand on both sides of a price step: from 4 to 5 costs two points, so one is not
    // enough, and from 7 to 8 costs three, so two are not. At the highest level even five points
    // can raise nothing, so there is no mark.
    for (const auto& [skill_level, points, marked] :
         {Case{1, 0, false}, Case{1, 1, true}, Case{4, 1, false}, Case{4, 2, true}, Case{7, 2, false}, Case{7, 3, true},
          Case{max, 5, false}}) {
        for (SkillState& skill : state._skill_states) skill._level = skill_level;
        // Works back from the points wanted to the hero's level: a level gives one point beyond
        // the first, and each skill has used spent_on. With the skills at 4 and two points to
        // spare, that is 1 + 2 + 3 for each skill.
        state._level = 1 + points + static_cast<int>(state._skill_states.size()) * spent_on(skill_level);
        // Stops the test if the price table above and the game's own count disagree, for then the
        // marks below would be judged on wrong points.
        ASSERT_EQ(state.GetSkillPoint(), points);
        EXPECT_EQ(marks(), (Marks{marked, marked})) << skill_level << " " << points;
    }
    // Takes the shown hero back to no points, so that the two checks that follow depend on the
    // other heroes alone.
    state._level = 1;
    for (SkillState& skill : state._skill_states) skill._level = 1;

    // Another hero of the team with a point marks the heroes button, but not the skills tab of the hero shown.
    const auto other = std::ranges::find_if(
        data()._heros, [&](const Ref<CharControl>& hero) { return hero.get() != shown && hero->_charState._unlocked; });
    ASSERT_NE(other, data()._heros.end());
    (*other)->_charState._level = 2;
    // One point is enough here, since the other hero's skills stand at 1, where the next step
    // costs one.
    EXPECT_EQ(marks(), (Marks{true, false}));
    (*other)->_charState._level = 1;

    // A locked hero's points do not count.
    const auto locked =
        std::ranges::find_if(data()._heros, [](const Ref<CharControl>& hero) { return !hero->_charState._unlocked; });
    ASSERT_NE(locked, data()._heros.end());
    (*locked)->_charState._level = 20;
    // Level 20 would leave a hired hero points to spend, so the dark marks are due to the lock and
    // not to a lack of points.
    EXPECT_EQ(marks(), (Marks{false, false}));
}

TEST_F(HeroScreen, ASlotShowsTheForgeLevelOrThePartItWaitsFor) {
    CharControl& hero = *screen().GetCurrentHero();
    hero._charState._level = 40;
    TakeAllOff();
    const auto weapon = Helmet(40, 0);
    // Turned into a weapon this hero can use, because slot 3 is the weapon place.
    weapon->_data._type = hero._canuse_weapon_types.front();
    weapon->_data._forge_level = 3;
    screen().SetHeroEquipment(3, weapon);
    const auto& slots = screen()._hero_equip_slots;
    // The forge level follows the level in brackets with its own colour mark, and the bracket is
    // left out altogether at 0.
    EXPECT_EQ(slots[3]->_lv->text(), "40 [22eeee](3)");
    weapon->_data._forge_level = 0;
    screen().RefreshShow();
    EXPECT_EQ(slots[3]->_lv->text(), "40");

    screen().SetHeroEquipment(3, nullptr);
    using enum eEquipmentType;
    const GlobalThings& things = *GlobalThings::Instance();
    // The four first places wait for the same parts whatever the hero; only the fifth depends on
    // his main attribute: a shield, an offhand piece or a book.
    for (const auto& [type, parts] : {std::pair{eCharType::Str, std::vector{Head, Chest, Foot, Weapon_Pike, Shield}},
                                      std::pair{eCharType::Dex, std::vector{Head, Chest, Foot, Weapon_Pike, Offhand}},
                                      std::pair{eCharType::Int, std::vector{Head, Chest, Foot, Weapon_Pike, Book}}}) {
        hero._charType = type;
        hero._canuse_weapon_types = {Weapon_Pike, Weapon_Bow};  // the weapon place shows the first
        screen().RefreshShow();
        for (int slot = 0; slot < 5; ++slot) {
            EXPECT_EQ(slots[slot]->_draw->picture(), things.GetEquipPartTex(parts[slot])) << slot;
            // The worn weapon showed a level, so the emptied slot must also hide what it drew
            // before, not only change its picture.
            EXPECT_FALSE(slots[slot]->_lv->object().active());
            EXPECT_FALSE(slots[slot]->_icon_bg->object().active());
            EXPECT_EQ(slots[slot]->_bg->color(), Equipment::GetColor(0));
            EXPECT_EQ(slots[slot]->_name->color(), kUnusedGrey);
        }
    }
    // A place past the five waits for no part.
    auto& beyond = Canvas::Layer(CanvasLayer::Screen).AddChild().Add<HeroEquipmentSlot>(7);
    beyond.Setup(nullptr, 7);
    EXPECT_EQ(beyond._draw->picture(), things.GetEquipPartTex(None));
    // The "+" of an empty place is green while one fitting piece is not above the hero's own level.
    const auto book = [](int level, bool free_of_level) {
        // The pieces are books because the loop above ended on an intelligence hero, whose fifth
        // slot takes them.
        auto piece = Helmet(level, 0);
        piece->_data._type = Book;
        if (free_of_level) piece->_data._attrs.push_back({._type = eEquipmentAttrType::NotRequireLv});
        bag().AddItem(piece, false);
    };
    // No book is in the bag yet, so the slot makes no offer at all.
    EXPECT_FALSE(slots[4]->_empty_add->object().active());
    // This book can be worn at level 40, as its NotRequireLv line lifts the requirement, yet its
    // level of 45 is above the hero. The mark appears, but in orange, because its colour goes by
    // the level alone.
    book(45, true);
    screen().RefreshShow();
    EXPECT_TRUE(slots[4]->_empty_add->object().active());
    EXPECT_EQ(slots[4]->_empty_add->color(), (Color{1, 0.5f, 0}));
    // Level 40 equals the hero's and counts as not above it. One such piece turns the mark green
    // while the level 45 book still lies beside it.
    book(40, false);
    screen().RefreshShow();
    EXPECT_EQ(slots[4]->_empty_add->color(), (Color{0, 1, 0}));
}

TEST_F(HeroScreen, TheSecondSetsHintComesOnlyTheFirstTime) {
    screen().SetHeroEquipSet1();
    Step();
    EXPECT_EQ(state()._currentEquipmentsIndex, 1);
    // This stored flag is what keeps the hint from coming back; the second visit to the set below
    // finds it already written.
    EXPECT_EQ(store::Get<int>("showed_tippz"), 1);
    EXPECT_TRUE(Shown("second_set"));
    // The button of the set in use is the lighter.
    const auto lit = [](int set) {
        // Shown is dereferenced at once, so this works only while the set buttons are on screen.
        const Object& button = *Shown(fmt::format("equip_set_{}", set));
        return std::pair{button.Get<Sprite>()->color(), button.GetAllBelow<Label>().front()->color()};
    };
    using Look = std::pair<Color, Color>;
    const Look on{{0.5f, 0.5f, 0.5f, 0.5f}, {0.9f, 0.9f, 0.9f}}, off{{0.2f, 0.2f, 0.2f, 0.5f}, kUnusedGrey};
    EXPECT_EQ(lit(1), on);
    EXPECT_EQ(lit(0), off);
    screen().OnClickCloseTipPeiZhuang2();
    // Going back to the first set must swap both looks, as each button has to lose its lighter
    // tint as well as gain it.
    screen().SetHeroEquipSet0();
    EXPECT_EQ(state()._currentEquipmentsIndex, 0);
    EXPECT_EQ(lit(0), on);
    EXPECT_EQ(lit(1), off);
    screen().SetHeroEquipSet1();
    Step();
    EXPECT_EQ(state()._currentEquipmentsIndex, 1);
    EXPECT_FALSE(Shown("second_set"));
}

TEST_F(HeroScreen, WithoutAHiredHeroNothingIsShownOrStored) {
    // From here on the current hero is null, and each handler called below has to return without
    // touching him.
    for (CharControl* hero : data()._heros) hero->_charState._unlocked = false;
    // Taken before the handlers run. Choosing the second set, for one, would store the flag of its
    // hint if a hero were shown. The names of the entries are compared, not their values.
    const std::vector<std::string> stored = store::Keys();
    screen().SetupHeroHead();
    EXPECT_TRUE(screen()._hero_head_list.empty());
    EXPECT_EQ(screen().GetCurrentHero(), nullptr);
    screen().RefreshShow();
    screen().SetHeroEquipment(0, Helmet(1, 0));
    screen().SetHeroMoHun(MoHun::GenerateMoHunBuType(eMoHunType{1}));
    screen()._hero_mohun_slot->OnClickSlot();
    screen().SetHeroEquipSet1();
    screen().OnClickSetSkillChain();
    screen().OnClickQianNengUpgrade();
    Step();
    // The earlier handlers may have left tips; they are dropped so that the empty list below
    // speaks of the drop button alone.
    TakeTips();
    screen().OnClickDropAllEquipment();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre());
    EXPECT_FALSE(screen().IsTuiJianNew());
    EXPECT_EQ(screen().GetCurrentHeroSuitCount(eSuitType::None), 0);
    EXPECT_EQ(store::Keys(), stored);
    for (const char* dialog : {"second_set", "chain", "qianneng"}) EXPECT_FALSE(Shown(dialog)) << dialog;
}

TEST_F(HeroScreen, TheSuitCountIsOfTheWornPiecesOfThatSuit) {
    TakeAllOff();
    // Two pieces of suit 103 with a piece of no suit between them. All three are helmets by type,
    // as the count goes by suit and not by the kind of piece.
    for (const auto& [slot, suit] : {std::pair{0, 103}, {1, 0}, {3, 103}}) {
        const auto piece = Helmet(1, 0);
        piece->_data._suit_id = eSuitType{suit};
        screen().SetHeroEquipment(slot, piece);
    }
    EXPECT_EQ(screen().GetCurrentHeroSuitCount(eSuitType{103}), 2);
    EXPECT_EQ(screen().GetCurrentHeroSuitCount(eSuitType{104}), 0);
}

TEST_F(HeroScreen, TheCriteriaComeInTheirOrderAndConfirmingWantsOne) {
    std::vector<int> criteria;
    for (const AutoEquipSelType* chip : screen()._tuijian_equip_sps) criteria.push_back(ToInt(chip->GetSP()));
    // The order is a chosen one and not that of the numbers, so chips must be found by their place
    // in the list and not by the criterion's value.
    EXPECT_THAT(criteria, ElementsAre(1, 2, 3, 4, 8, 10, 11, 12, 13, 5, 16, 18, 6, 14, 7));

    screen().OnClickTuiJianEquipment();
    Step();
    const ButtonState& confirm = *WholeCanvas().Find("recommend_confirm")->Get<ButtonState>();
    const auto& chips = screen()._tuijian_equip_sps;
    EXPECT_FALSE(confirm.available());
    for (int i = 0; i < 4; ++i) chips[i]->OnClicked();
    // After four clicks chip 2 has lost its rank to chip 3, so 0, 1 and 3 are the chosen ones. The
    // button must stay usable until the last of them is dropped; a click on chip 2 would rank it
    // again.
    for (const int unranked : {0, 1, 3}) {
        EXPECT_TRUE(confirm.available());
        chips[unranked]->OnClicked();
    }
    EXPECT_FALSE(confirm.available());
    TakeTips();
    // Confirming with nothing chosen gives the reason and leaves the window open, so the player
    // can still choose.
    screen().OnClickConfirmTuiJian();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_not_choose_sp")));
    EXPECT_TRUE(Shown("recommendation"));
}

TEST_F(HeroScreen, AnEmptySlotTakesTheFirstWearablePieceEvenAtNoScore) {
    state()._level = 30;
    TakeAllOff();
    const auto chest = [](int level, int crit_lines, bool free_of_level) {
        auto piece = Helmet(level, crit_lines);
        piece->_data._type = eEquipmentType::Chest;
        if (free_of_level) piece->_data._attrs.push_back({._type = eEquipmentAttrType::NotRequireLv});
        bag().AddItem(piece, false);
        return piece;
    };
    // The strongest chest with five lines, but level 40 is above the hero's 30, so it must be
    // passed over.
    chest(40, 5, false);
    // Also level 40, but it needs no level, so it may be worn. Its two lines beat the single line
    // of the level 25 chest added next.
    const auto free_of_level = chest(40, 2, true);
    chest(25, 1, false);
    // Without lines it scores nothing by critical rate. A bare slot takes it all the same, where a
    // worn piece would have had to be beaten.
    const auto helmet = Helmet(1, 0);
    bag().AddItem(helmet, false);
    RecommendByCritRate();
    const EquipmentSet& worn = state().GetCurrentEquipments();
    EXPECT_EQ(worn.at(1), free_of_level);
    EXPECT_EQ(worn.at(0), helmet);
}

// A recommendation that changes nothing says why: the better pieces need a higher level, or nothing is better.
TEST_F(HeroScreen, ARecommendationThatChangesNothingSaysWhy) {
    state()._level = 10;
    const struct {
        int bag_level, bag_crits;  // a helmet in the bag, beside a worn one of level 1 and one critical line
        const char* tip;           // none: the helmet was put on
    } cases[] = {
        {20, 3, "tip_recommend_level_low"},
        {5, 0, "tip_recommend_nothing_better"},
        {20, 0, "tip_recommend_nothing_better"},
        {5, 3, nullptr},
    };
    for (const auto& c : cases) {
        // Level and lines in one number, so 203 in a failure means level 20 with three lines.
        SCOPED_TRACE(c.bag_level * 10 + c.bag_crits);
        TakeAllOff();
        EmptyBag();
        screen().SetHeroEquipment(0, Helmet(1, 1));
        const auto offered = Helmet(c.bag_level, c.bag_crits);
        bag().AddItem(offered, false);
        TakeTips();
        RecommendByCritRate();
        Step();
        EXPECT_EQ(TakeTips(), c.tip ? std::vector{text::Get(c.tip)} : std::vector<std::string>{});
        EXPECT_EQ(state().GetCurrentEquipments().at(0) == offered, c.tip == nullptr);
    }
}

// The orange mark of an empty slot says what it means when the slot is tapped.
TEST_F(HeroScreen, TappingASlotWhosePiecesAreAllTooHighSaysSo) {
    state()._level = 10;
    TakeAllOff();
    HeroEquipmentSlot& slot = *screen()._hero_equip_slots[0];
    for (const auto& [level, tip] : {std::pair{20, true}, {5, false}}) {
        EmptyBag();
        bag().AddItem(Helmet(level, 0), false);
        // Redraws the slot after the bag has changed, so that its mark stands for the piece now
        // lying there.
        screen().RefreshShow();
        TakeTips();
        slot.OnClickSlot();
        Step();
        EXPECT_EQ(TakeTips(), tip ? std::vector{text::Get("tip_slot_level_low")} : std::vector<std::string>{}) << level;
        // The tap opens the chooser whether or not a tip comes, so it is closed before the next
        // case taps the slot again.
        ChooseEquipmentDlg::Instance()->OnClickCloseDlg();
    }
}

TEST_F(HeroScreen, ASlotsMarksFollowItsPieceAndTheSoulSlotInvitesOnlyWithASoulInTheBag) {
    TakeAllOff();
    const auto piece = Helmet(1, 0, 5);
    HeroEquipmentSlot& slot = *screen()._hero_equip_slots[0];
    struct Case {
        int gem_info, suit, yuangu;
        bool gem, suit_mark, ancient, primeval;
    };
    std::vector<Vec3> suit_places;
    for (const auto& [gem_info, suit, yuangu, gem, suit_mark, ancient, primeval] : {
             // One number drives two signs: _yuangu at 1 shows the first and at 2 both. The third
             // case has neither, on the same slot, so signs drawn earlier must also go out.
             Case{1, 5, 2, true, true, true, true},
             Case{0, 0, 1, false, false, true, false},
             Case{0, 5, 0, false, true, false, false},
         }) {
        piece->_data._gem_info = gem_info;
        piece->_data._suit_id = eSuitType{suit};
        piece->_data._yuangu = yuangu;
        screen().SetHeroEquipment(0, piece);
        EXPECT_EQ(slot._gem_icon->object().active(), gem);
        if (gem) {
            // The socket is shown as empty: _gem_info of 1 gives the piece a place for a gem, and
            // the picture is that of a place without one.
            EXPECT_EQ(slot._gem_icon->picture(), GlobalThings::Instance()->_gem_empty);
        }
        EXPECT_EQ(slot._suit_icon->active(), suit_mark);
        EXPECT_EQ(slot._yuangu_sign->active(), ancient);
        EXPECT_EQ(slot._taigu_sign->active(), primeval);
        // Kept for the comparison below: first the place beside a socket, then the place without
        // one. The middle case has no suit mark and adds nothing.
        if (suit_mark) suit_places.push_back(slot._suit_icon->position);
    }
    // The suit mark stands below the socket, or moves up into its place without one.
    ASSERT_EQ(suit_places.size(), 2u);
    EXPECT_EQ(suit_places[0].x, suit_places[1].x);
    // A greater y is higher on the page, so the second place is the raised one.
    EXPECT_LT(suit_places[0].y, suit_places[1].y);

    HeroMoHunSlot& soul_slot = *screen()._hero_mohun_slot;
    screen().SetHeroMoHun(MoHun::GenerateMoHunBuType(eMoHunType{1}));
    EXPECT_FALSE(soul_slot._empty_show->active() || soul_slot._empty_add->active());
    EXPECT_EQ(soul_slot._name->text(), "");
    EXPECT_EQ(soul_slot._bg->color().a, 1);
    // Taking the soul away brings back the caption and the dim look, but the invitation stays off
    // until the bag holds a soul and the page is redrawn.
    screen().SetHeroMoHun(nullptr);
    EXPECT_TRUE(soul_slot._empty_show->active());
    EXPECT_FALSE(soul_slot._empty_add->active());
    EXPECT_EQ(soul_slot._name->text(), text::Get("ui_mohun"));
    EXPECT_EQ(soul_slot._bg->color().a, 0.25f);
    SoulBag::Instance()->AddItem(MoHun::GenerateMoHunBuType(eMoHunType{1}), false);
    screen().RefreshShow();
    EXPECT_TRUE(soul_slot._empty_add->active());
}

TEST_F(HeroScreen, DraggingTheModelTurnsItADegreeAPixelUntilTheFingerLifts) {
    Object& model = *Shown("hero_model");
    const Object& stage = model.Get<ModelView>()->stage();
    const Vec2 start = probe::ScreenRect(model).centre();
    // Each event gets a frame of its own, so the page handles the touches one after another.
    const auto finger = [this](input::Event::Kind kind, Vec2 at) {
        input::Post({kind, at});
        Step();
    };
    finger(input::Event::Kind::Down, start);
    finger(input::Event::Kind::Move, start + Vec2(30, 0));
    EXPECT_FLOAT_EQ(stage.rotation.y, -30);
    // The finger moves back by ten pixels and the model turns back by ten degrees: the angle stays
    // tied to how far the finger is from where it went down.
    finger(input::Event::Kind::Move, start + Vec2(20, 0));
    EXPECT_FLOAT_EQ(stage.rotation.y, -20);
    finger(input::Event::Kind::Up, start + Vec2(20, 0));
    // Sixty pixels further without a touch must change nothing, which shows that lifting the
    // finger ended the drag.
    finger(input::Event::Kind::Move, start + Vec2(80, 0));
    EXPECT_FLOAT_EQ(stage.rotation.y, -20);
}

// No hero of the roster has every attribute as its main one, but the page must not misread one that had.
TEST_F(HeroScreen, AHeroOfEveryAttributeHasNoMainAttributeMarked) {
    screen().GetCurrentHero()->_charType = eCharType::All;
    screen().RefreshShow();
    // Looks through every label of the page, hidden ones too, for both ways of marking: the colour
    // mark within the text and the orange given to the value.
    for (const Label* label : DlgAll::Instance()->_hero_info_dlg->GetAllBelow<Label>(true)) {
        EXPECT_EQ(label->text().find("[ff8800]"), std::string::npos) << label->text();
        EXPECT_NE(label->color(), Color::Bytes(200, 100, 0)) << label->text();
    }
}

TEST_F(HeroScreen, HeadsGatherUnderTheirCountry) {
    const std::pair<int, eCountryType> heroes[] = {
        {0, eCountryType::Shu}, {1, eCountryType::Wu}, {5, eCountryType::Ta}};
    for (const auto& [index, country] : heroes) data()._heros[index]->_country_type = country;
    screen().SetupHeroHead();
    // Indexed by the number of the country, so the order of the keys matters; a hero of Ta comes
    // under the caption for the others.
    const char* kCountryKeys[] = {"ui_country_shu", "ui_country_wei", "ui_country_wu", "ui_country_other"};
    for (const auto& [index, country] : heroes) {
        const auto head = std::ranges::find(screen()._hero_head_list, index,
                                            [](const UIHeroHead* one) { return one->GetHero()->_char_index; });
        ASSERT_NE(head, screen()._hero_head_list.end()) << index;
        EXPECT_EQ((*head)->_click_action, eUIHeadClickAction::ShowInfo);
        // the grid of the country sits under the country's caption
        const Object& grid = *(*head)->object().parent();
        EXPECT_EQ(grid.parent()->GetAllBelow<Label>().front()->text(), text::Get(kCountryKeys[ToInt(country)]))
            << index;
        // A single head in the grid shows that the rebuild left none behind from the page's first
        // opening.
        EXPECT_EQ(grid.children().size(), 1u) << index;
    }
    EXPECT_EQ(screen()._hero_head_list.size(), 3u);
}

TEST_F(HeroScreen, TheBarsFillByTheirShareAndTheFullAngerMarkWaitsForAHundred) {
    CharControl& hero = *screen().GetCurrentHero();
    // The mark is found by its picture, and found even when switched off, so false means hidden
    // while a missing mark is reported as a failure.
    const auto full_anger = [] {
        for (const Sprite* sprite : DlgAll::Instance()->_hero_info_dlg->GetAllBelow<Sprite>(true)) {
            if (sprite->picture() == Picture("HeroScreen/FullAnger")) return sprite->object().active();
        }
        ADD_FAILURE() << "no full-anger mark";
        return false;
    };
    for (const auto& [anger, fill, full] : {std::tuple{100, 1.f, true}, {99, 0.99f, false}}) {
        state()._anger = anger;
        screen().RefreshShow();
        EXPECT_FLOAT_EQ(BarSaying(std::to_string(anger) + "%"), fill);
        EXPECT_EQ(full_anger(), full) << anger;
    }
    state()._hp = 350;
    // The maximum is written straight into the sheet, and the redraw must show it as it stands:
    // 350 of 1000 fills 0.35.
    hero._charAttribute._life = 1000;
    state()._mp = 0;
    hero._charAttribute._mana = 0.3f;  // no whole point of mana: an empty bar, not a division by nought
    screen().RefreshShow();
    EXPECT_FLOAT_EQ(BarSaying("350/1000"), 0.35f);
    EXPECT_EQ(BarSaying("0/0"), 0);
}

TEST_F(HeroScreen, TheStatTableRoundsWholesAndKeepsOneDecimalForPercentsAndTwoForTheSpeed) {
    TakeAllOff();  // bare-handed, the speed is the sheet's own
    CharAttribute& sheet = screen().GetCurrentHero()->_charAttribute;
    struct Case {
        float crit_rate, speed;
        const char *crit_shown, *speed_shown;
    };
    // Zeros at the end are dropped, so 12.0 reads 12% and 1.50 reads 1.5, while further digits are
    // rounded off: 12.34 to 12.3% and 1.234 to 1.23.
    for (const auto& [crit_rate, speed, crit_shown, speed_shown] : {
             Case{12.0f, 1.50f, "12%", "1.5"},
             Case{12.5f, 2.00f, "12.5%", "2"},
             Case{12.34f, 1.25f, "12.3%", "1.25"},
             Case{0, 1.234f, "0%", "1.23"},
         }) {
        sheet._crit_rate = crit_rate;
        sheet._attack_Speed = speed;
        // Redraws from the sheet as it stands. Were the sheet worked out anew here, the figures
        // written above would be lost.
        screen().RefreshShow();
        EXPECT_EQ(StatValue("stat_Critical").text(), crit_shown);
        EXPECT_EQ(StatValue("stat_Speed").text(), speed_shown);
    }
    // Each value is chosen so that cutting off the fraction or rounding it always up would show in
    // some row: 10.4 goes down to 10 and 20.6 up to 21.
    sheet._damage_min = 10.4f;
    sheet._damage_max = 20.6f;
    sheet._armor = 99.7f;
    sheet._crit_damage = 150.2f;
    sheet.Vit = 7.8f;
    screen().RefreshShow();
    EXPECT_EQ(StatValue("stat_Damage").text(), "10-21");
    EXPECT_EQ(StatValue("stat_Armour").text(), "100");
    EXPECT_EQ(StatValue("stat_CriticalDamage").text(), "150%");
    EXPECT_EQ(StatValue("stat_Vitality").text(), "8");
}

TEST_F(HeroScreen, OnlyTheMainAttributesValueIsOrangeAndTheOthersTurnBackToLightGrey) {
    const Color orange = Color::Bytes(200, 100, 0), light = Color::Bytes(200, 200, 200);
    // One page goes through all three types, so a value that turned orange in one round has to be
    // set back to grey in the next.
    for (const eCharType type : {eCharType::Str, eCharType::Dex, eCharType::Int}) {
        screen().GetCurrentHero()->_charType = type;
        screen().RefreshShow();
        const char* rows[] = {"stat_Strength", "stat_Dexterity", "stat_Intellect"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(StatValue(rows[i]).color(), i == ToInt(type) ? orange : light) << EnumName(type) << " " << i;
    }
}

TEST_F(HeroScreen, FromLevelFiftyThePotentialTracksTakeTheMainAttributesPlace) {
    CharControl& hero = *screen().GetCurrentHero();
    // Puts the tracks at zero so that one of them reads exactly +0%, the text looked for below.
    hero.SetQianNengLv(0);
    for (const auto& [level, potential] : {std::pair{49, false}, {50, true}}) {
        state()._level = level;
        screen().RefreshShow();
        // Lit wants each text to be present at both levels, so the two blocks stand on the page
        // together and only their visibility changes at 50.
        EXPECT_EQ(Lit(text::Format("ui_main_attr_desc", hero.GetCharTypeStr())), !potential) << level;
        EXPECT_EQ(Lit("+0%"), potential) << level;
    }
}

TEST_F(HeroScreen, TheSkillPointsTurnGreenFromTheFirstFreePoint) {
    for (SkillState& skill : state()._skill_states) skill._level = 1;
    const Color spare = Color::Bytes(32, 255, 0);
    struct Case {
        int level;
        const char* tip;
        Color tip_color, text_color, line_color;
    };
    for (const auto& [level, tip, tip_color, text_color, line_color] : {
             // With the skills at level 1 nothing is spent, so level 1 has no point free and level
             // 4 has three. The words, the count and both lines must change colour together,
             // though not all to the same one.
             Case{1, "(0)", kUnusedGrey, Color::Bytes(220, 220, 220), kUnusedGrey},
             Case{4, "(+3)", kReadyGreen, spare, spare},
         }) {
        state()._level = level;
        screen().RefreshShow();
        const std::vector<Label*> tips = PageLabels(tip);
        ASSERT_EQ(tips.size(), 1u) << tip;
        EXPECT_EQ(tips.front()->color(), tip_color) << level;
        // The row is reached from the count upwards, so its words and lines are found without
        // naming them.
        const Object& row = *tips.front()->object().parent();
        for (const Label* label : row.GetAllBelow<Label>(true)) {
            if (label->text() == text::Get("ui_hero_skill_points")) {
                EXPECT_EQ(label->color(), text_color) << level;
            }
        }
        const std::vector<Sprite*> lines = row.GetAllBelow<Sprite>(true);
        ASSERT_EQ(lines.size(), 2u);
        for (const Sprite* line : lines) EXPECT_EQ(line->color(), line_color) << level;
    }
}

TEST_F(HeroScreen, TheHeaderSaysWhetherTheHeroLeadsOrOnlyFights) {
    // Hero 5 leads from place 2, hero 1 is in the team without leading, and hero 0 is outside it,
    // which gives the three answers below. A leader must not also be said to fight.
    data().SetTeamPositions({1, -1, 5, -1, -1, -1});
    data().SetTeamLeaderHeroIndex(5);
    screen().SetupHeroHead();
    for (const auto& [index, leads, fights] : {std::tuple{5, true, false}, {1, false, true}, {0, false, false}}) {
        screen().ShowHero(data()._heros[index]);
        EXPECT_EQ(Lit(text::Get("ui_hero_leads")), leads) << index;
        EXPECT_EQ(Lit(text::Get("ui_hero_fights")), fights) << index;
    }
}

TEST_F(HeroScreen, OnlySuitsOfTwoPiecesOrMoreGetARowAndARedrawReplacesThem) {
    using enum eSuitType;
    // Written straight onto the hero as pairs of suit and number of pieces; the redraws below must
    // use them as given.
    screen().GetCurrentHero()->_suit_data = {{ExStr, 1}, {ExDex, 2}, {ExInt, 3}};
    // The second pass would show four rows if a redraw added to the old ones instead of replacing
    // them.
    for (int redraw = 0; redraw < 2; ++redraw) {
        screen().RefreshShow();
        std::vector<eSuitType> rows;
        for (const EquipmentAttrSuit* row : DlgAll::Instance()->_hero_info_dlg->GetAllBelow<EquipmentAttrSuit>(true))
            rows.push_back(row->_suit_type);
        EXPECT_THAT(rows, ElementsAre(ExDex, ExInt)) << redraw;
    }
}

TEST_F(HeroScreen, TheBookMarkNeedsALegendaryThatTheBookStillLacks) {
    using enum eEquipmentType;
    TakeAllOff();
    HeroEquipmentSlot& slot = *screen()._hero_equip_slots[1];
    // A fixed piece, as the book records such pieces one by one; the first digit of the chest's
    // record is the one that answers for it in the cases below.
    const auto piece = EquipmentGenerator::GenerateFixedEquipment(40, Chest, 0, 0, 0, eSuitType::None, 0);
    struct Case {
        int quality;
        bool collected, marked;
    };
    // Quality 4 stays unmarked even though the book lacks it, and quality 5 is marked only while
    // the book lacks it.
    for (const auto& [quality, collected, marked] : {Case{4, false, false}, {5, false, true}, {5, true, false}}) {
        std::string digits(50, '0');
        digits[0] = collected ? '1' : '0';
        DataControl::SetEquipTuLuStateStr(ToInt(Chest), digits);
        // The record is held as text and read in from there, so it has to be loaded again after
        // each change for the slot to notice.
        EquipmentDefineAll::Instance()->LoadFixedEquipTuLuState();
        piece->_data._quality = quality;
        screen().SetHeroEquipment(1, piece);
        EXPECT_EQ(slot._tulu_sign->active(), marked) << quality << collected;
    }
    DataControl::SetEquipTuLuStateStr(ToInt(Chest), std::string(50, '0'));
    EquipmentDefineAll::Instance()->LoadFixedEquipTuLuState();
    screen().SetHeroEquipment(1, piece);
    // Must hold first, or the check that an emptied slot drops the mark would pass without proving
    // anything.
    ASSERT_TRUE(slot._tulu_sign->active());
    screen().SetHeroEquipment(1, nullptr);
    EXPECT_FALSE(slot._tulu_sign->active());
}

// The caller moves the pieces between the bag and the hero; the page only puts them on and takes them off.
TEST_F(HeroScreen, PuttingOnAndTakingOffLeavesTheBagsAlone) {
    TakeAllOff();
    EmptyBag();
    const auto helmet = Helmet(1, 0);
    bag().AddItem(helmet, false);
    screen().SetHeroEquipment(0, helmet);
    EXPECT_EQ(state().GetCurrentEquipments().at(0), helmet);
    // The helmet is now worn and in the bag at once. The page leaves it so, and the caller has to
    // take it out of the bag, as the next line does.
    EXPECT_GE(bag().PosOf(*helmet), 0);
    bag().RemoveItem(*helmet);
    screen().SetHeroEquipment(0, nullptr);
    EXPECT_FALSE(state().GetCurrentEquipments().contains(0));
    // Taking it off does not return it either; a caller that forgets to add it to the bag loses
    // the piece.
    EXPECT_EQ(bag().PosOf(*helmet), -1);

    SoulBag& souls = *SoulBag::Instance();
    const auto soul = MoHun::GenerateMoHunBuType(eMoHunType{1});
    souls.AddItem(soul, false);
    const size_t held = souls.GetMoHunList(eCharType::All).size();
    screen().SetHeroMoHun(soul);
    EXPECT_EQ(state().GetMoHun(), soul);
    EXPECT_EQ(souls.GetMoHunList(eCharType::All).size(), held);
}

// The book button shows the advanced books while there are any, else the plain ones, else a dull empty button.
TEST_F(HeroScreen, TheBookButtonShowsTheBetterBookWithItsCountPictureAndTint) {
    using enum eEquipMatItemType;
    MaterialBag& materials = *MaterialBag::Instance();
    Object& button = *DlgAll::Instance()->_hero_info_dlg->Find("use_book");
    const std::vector<Sprite*> sprites = button.GetAllBelow<Sprite>(true);
    const auto trim = std::ranges::find(sprites, Picture("Theme/Plus"), &Sprite::picture);
    ASSERT_NE(trim, sprites.end());
    ASSERT_NE(trim, sprites.begin());
    // The picture of the book is the sprite just before the plus sign, so the order in which the
    // button's parts are added matters. The check above, that the plus is not first, keeps this
    // step back within the list.
    const Sprite& icon = **(trim - 1);
    const Label& count = *button.GetAllBelow<Label>(true).back();
    struct Case {
        int advanced, plain;
        std::string shown;
        Color color;
        Picture picture;
        std::optional<Color> tint;  // the grey of an empty button is the look's own
    };
    for (const auto& [advanced, plain, shown, color, picture, tint] : {
             Case{2, 5, "2", kWhite, Picture("EquipMat/Other_ExpBook2"), Color::Bytes(230, 90, 255)},
             Case{0, 5, "5", kWhite, Picture("EquipMat/Other_ExpBook"), Color{1, 0.8f, 0}},
             Case{0, 0, "0", {0.5f, 0.5f, 0.5f}, Picture("HeroScreen/NoBook"), std::nullopt},
         }) {
        SCOPED_TRACE(shown);
        for (const auto& [book, wanted] : {std::pair{Other_ExpBook2, advanced}, {Other_ExpBook, plain}}) {
            // Empties what the case before left and then adds the amount wanted, so the count is
            // exact. The two guards skip calls for zero books.
            if (const int held = materials.GetItemCount(book); held > 0) materials.RemoveItem(book, held);
            if (wanted > 0) materials.AddItem(EquipMatItem::GenerateEquipMatByType(book, wanted), false);
        }
        screen().RefreshShow();
        EXPECT_EQ(count.text(), shown);
        EXPECT_EQ(count.color(), color);
        EXPECT_EQ(icon.picture(), picture);
        if (tint) {
            EXPECT_EQ((*trim)->color(), *tint);
        }
    }
}

// The kind of book is the one the button last showed; without one, or at the cap, nothing is spent.
TEST_F(HeroScreen, ATapWithoutTheButtonsBookSaysSoBeforeTheCapAndSpendsNothing) {
    using enum eEquipMatItemType;
    MaterialBag& materials = *MaterialBag::Instance();
    std::vector<std::string>& sounds = Sounds();
    // The hero stands at the cap and has no book. The tip must be about the book, which shows that
    // this is asked first.
    data()._maxLevel = 10;
    state()._level = 10;
    state()._exp = 0;
    screen().RefreshShow();
    screen().OnClickAddExp();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_expbook")));

    // Shown with an advanced book, which then goes elsewhere before the tap.
    state()._level = 3;
    state()._exp = 100;
    materials.AddItem(EquipMatItem::GenerateEquipMatByType(Other_ExpBook2, 1), false);
    materials.AddItem(EquipMatItem::GenerateEquipMatByType(Other_ExpBook, 5), false);
    screen().RefreshShow();
    materials.RemoveItem(Other_ExpBook2, 1);
    screen().OnClickAddExp();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_expbook")));
    // The five plain books are not used in place of the missing one: the tap keeps to what the
    // button showed and does not switch to the other kind.
    EXPECT_EQ(materials.GetItemCount(Other_ExpBook), 5);
    EXPECT_EQ(state()._level, 3);
    EXPECT_EQ(state()._exp, 100);
    EXPECT_THAT(sounds, Not(Contains("HeroGetExp")));
}

// A plain book gives 800, an advanced one 8000; the hero rises through every requirement the experience meets, and
// at the cap the rest is lost.
TEST_F(HeroScreen, ABookLevelsTheHeroThroughEveryRequirementItMeetsAndTheCapDropsTheRest) {
    using enum eEquipMatItemType;
    MaterialBag& materials = *MaterialBag::Instance();
    std::vector<std::string>& sounds = Sounds();
    data()._maxLevel = 10;
    struct Case {
        int level, exp;
        eEquipMatItemType book;
        int new_level, new_exp;
        const char* label;
    };
    // Level 1 needs 360, so 800 leaves 440 at level 2. At level 9, 1000 + 800 meets the 1650
    // needed, and the 150 left over are lost because 10 is the cap.
    for (const auto& [level, exp, book, new_level, new_exp, label] : {
             Case{1, 0, Other_ExpBook, 2, 440, "440/474"},
             Case{1, 0, Other_ExpBook2, 9, 1240, "1240/1650"},
             Case{9, 1000, Other_ExpBook, 10, 0, "0/1890"},
         }) {
        SCOPED_TRACE(label);
        state()._level = level;
        state()._exp = exp;
        materials.AddItem(EquipMatItem::GenerateEquipMatByType(book, 1), false);
        screen().RefreshShow();
        sounds.clear();
        screen().OnClickAddExp();
        EXPECT_EQ(materials.GetItemCount(book), 0);
        // Checked without running a frame: the level and the experience are settled at the tap,
        // and the bar catches up afterwards.
        EXPECT_EQ(state()._level, new_level);
        EXPECT_EQ(state()._exp, new_exp);
        EXPECT_THAT(PageLabels(label), testing::SizeIs(1));
        EXPECT_THAT(sounds, Contains("HeroGetExp"));
        // The second case passes eight levels, and the bar takes about a second for a whole one,
        // so this lets the sweep pass before the next case begins.
        RunFor(8);
    }
    TakeTips();
    screen().OnClickAddExp();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_expbook")));
}

// Two levels in one book: the bar fills to the end, fills again from empty, then to where the hero stands, each
// sweep taking half the wait that follows it; each level passed is heard once.
TEST_F(HeroScreen, TheExperienceBarSweepsOncePerLevelPassedEachInHalfItsWait) {
    using enum eEquipMatItemType;
    data()._maxLevel = 10;
    state()._level = 1;
    state()._exp = 100;
    MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(Other_ExpBook, 1), false);
    screen().RefreshShow();
    float elapsed = 0;
    std::vector<float> level_ups;
    // Notes when each level is heard. The time is advanced after the Step in which the sound
    // comes, so it can be a frame early, which the margin of two frames below allows for.
    SoundManager::SoundAsked().Connect(*this, [&](const std::string& sound) {
        if (sound == "HeroLvUp") level_ups.push_back(elapsed);
    });
    screen().OnClickAddExp();
    ASSERT_EQ(state()._level, 3);
    // 100 + 800 = 900, less 360 for level 1 and 474 for level 2, leaves 66 at level 3.
    ASSERT_EQ(state()._exp, 66);
    const float start = 100.f / 360, end = 66.f / 598;
    std::vector<std::pair<float, float>> bar;  // time, fill
    while (elapsed < 2.5f) {
        Step();
        elapsed += kFrame;
        // The label gives the final 66/598 from the first frame while the bar is still sweeping,
        // which is why ExpBar can find the bar all the way through.
        bar.emplace_back(elapsed, ExpBar());
    }
    const auto fill_at = [&](float time) {
        // Frames do not fall exactly on the times asked for, so the nearest sample is taken; the
        // margins of the checks allow for the difference.
        const auto found =
            std::ranges::min_element(bar, {}, [&](const auto& one) { return std::abs(one.first - time); });
        return found->second;
    };
    // The wait is as long as the share of the level still missing: 1 - 100/360 is about 0.72
    // seconds, of which the sweep takes the first half and the full bar stands for the rest.
    const float first_wait = 1 - start;  // then a second of a whole level, then the last part
    ASSERT_EQ(level_ups.size(), 2u);
    EXPECT_NEAR(level_ups[0], first_wait, 2 * kFrame);
    EXPECT_NEAR(level_ups[1], first_wait + 1, 2 * kFrame);
    EXPECT_NEAR(fill_at(first_wait * 0.25f), start + (1 - start) * 0.5f, 0.03f);  // half way through a half wait
    EXPECT_NEAR(fill_at(first_wait * 0.75f), 1, 0.001f);
    // The second level starts from an empty bar and fills in half a second, so a quarter of a
    // second in it is half full.
    EXPECT_NEAR(fill_at(first_wait + 0.25f), 0.5f, 0.03f);
    EXPECT_NEAR(fill_at(first_wait + 0.75f), 1, 0.001f);
    EXPECT_NEAR(fill_at(2.4f), end, 0.001f);
}

TEST_F(HeroScreen, TakingAllOffLocksTheFinePiecesAndWithNothingWornDoesNothing) {
    std::vector<std::string>& sounds = Sounds();
    int toasts = 0;
    // Counts what the bag announces. It is connected before the bag is filled, so the additions
    // made by the test with false must stay silent as well.
    bag().obtained.Connect(*this, [&](const auto&, bool) { ++toasts; });
    TakeAllOff();
    EmptyBag();
    std::vector<std::shared_ptr<Equipment>> worn;
    for (int quality = 1; quality <= 5; ++quality) {
        // One helmet of each quality from 1 to 5, each put into a slot of its own whatever its
        // type, to show where locking begins.
        worn.push_back(Helmet(1, 0, quality));
        screen().SetHeroEquipment(quality - 1, worn.back());
    }
    while (bag().GetBagItemCount() < 251) bag().AddItem(Helmet(1, 0), false);
    // The recommendation window is opened first so that its closing can be seen when everything is
    // taken off.
    screen().OnClickTuiJianEquipment();
    Step();
    ASSERT_TRUE(Shown("recommendation"));
    screen().OnClickDropAllEquipment();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre());
    EXPECT_THAT(sounds, Contains("BagSort"));
    EXPECT_TRUE(state().GetCurrentEquipments().empty());
    // 251 + 5: the bag has just enough room, so the five pieces all go in.
    EXPECT_EQ(bag().GetBagItemCount(), 256);
    for (const auto& piece : worn) {
        EXPECT_GE(bag().PosOf(*piece), 0) << piece->_data._quality;
        // Qualities 4 and 5 come back locked, and 1 to 3 do not.
        EXPECT_EQ(piece->_locked, piece->_data._quality > 3) << piece->_data._quality;
    }
    EXPECT_EQ(toasts, 0);
    EXPECT_FALSE(Shown("recommendation"));

    sounds.clear();
    // With nothing worn the button must be silent: no tip, no sound of sorting.
    screen().OnClickDropAllEquipment();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre());
    EXPECT_THAT(sounds, ElementsAre());
}

TEST_F(HeroScreen, TheCriteriaChipsStandFiveToARowInTheirOrder) {
    screen().OnClickTuiJianEquipment();
    Step();
    const auto& chips = screen()._tuijian_equip_sps;
    ASSERT_EQ(chips.size(), 15u);
    const auto at = [&](int i) { return probe::ScreenRect(chips[i]->object()).centre(); };
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chips[i]->_order, 0);
        // The first chip of a row has no neighbour on its left, so only the other four are
        // compared sideways.
        if (i % 5 > 0) {
            EXPECT_FLOAT_EQ(at(i).y, at(i - 1).y);
            EXPECT_GT(at(i).x, at(i - 1).x);
        }
        if (i >= 5) {
            EXPECT_FLOAT_EQ(at(i).x, at(i - 5).x);
            // y grows upwards on the screen, so a lower row has the smaller y.
            EXPECT_LT(at(i).y, at(i - 5).y);
        }
    }
}

// The first criterion weighs nine, the second three: a piece strong in the first wins over one stronger in sum.
TEST_F(HeroScreen, TheFirstCriterionWeighsNineAndTheSecondThree) {
    using enum eEquipmentAttrType;
    state()._level = 10;
    const auto piece = [](std::vector<eEquipmentAttrType> lines) {
        auto made = Helmet(10, 0);
        // Takes away a socket that the generator may have given, so that only the lines made here
        // count.
        made->_data._gem_info = 0;
        for (const auto line : lines) made->_data._attrs.push_back({._type = line, ._value1 = 100});
        return made;
    };
    const auto value = [](const Equipment& made, eEquipmentChooseSP sp) { return made.GetSPValue(sp, Attr_Str); };
    for (const bool crit_rate_first : {true, false}) {
        SCOPED_TRACE(crit_rate_first);
        TakeAllOff();
        EmptyBag();
        const auto x = piece({CritRate, CritValue}), y = piece({CritValue, CritValue, CritValue});
        // y's three lines of critical damage outweigh x's two lines in sum, but not x's critical rate weighed nine.
        const float x_rate = value(*x, eEquipmentChooseSP::CritRate),
                    x_value = value(*x, eEquipmentChooseSP::CritValue);
        const float y_value = value(*y, eEquipmentChooseSP::CritValue);
        ASSERT_EQ(value(*y, eEquipmentChooseSP::CritRate), 0);
        // Both conditions are checked before anything is worn: y is ahead by plain sum and x by
        // weights of nine and three. If the values of the lines ever change, this stops the test
        // instead of letting it pass for the wrong reason.
        ASSERT_LT(x_rate + x_value, y_value);
        ASSERT_GT(9 * x_rate + 3 * x_value, 3 * y_value);
        bag().AddItem(x, false);
        bag().AddItem(y, false);
        screen().OnClickTuiJianEquipment();
        // Chip 1 is critical rate and chip 2 critical damage, so 3 - first is always the other of
        // the two.
        const int first = crit_rate_first ? 1 : 2;
        screen()._tuijian_equip_sps[first]->OnClicked();
        screen()._tuijian_equip_sps[3 - first]->OnClicked();
        screen().OnClickConfirmTuiJian();
        // With critical damage first, y wins: it has more of it than both of x's lines together,
        // and weighed nine it stays ahead even after x's critical rate is counted three times.
        const auto taken = crit_rate_first ? x : y;
        EXPECT_EQ(state().GetCurrentEquipments().at(0), taken);
        EXPECT_EQ(bag().PosOf(*taken), -1);
        EXPECT_GE(bag().PosOf(*(crit_rate_first ? y : x)), 0);
    }
}

// The new piece leaves the bag before the worn one goes back, so a full bag still takes the swap.
TEST_F(HeroScreen, ASwapFitsAFullBagForTheNewPieceLeavesFirst) {
    TakeAllOff();
    EmptyBag();
    const auto worn = Helmet(1, 1), better = Helmet(1, 6);
    screen().SetHeroEquipment(0, worn);
    bag().AddItem(better, false);
    // The place matters: the better helmet lies at 0, so that is the one place that comes free
    // during the swap.
    ASSERT_EQ(bag().PosOf(*better), 0);
    while (!bag().IsFull()) bag().AddItem(Helmet(1, 0), false);
    TakeTips();
    RecommendByCritRate();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre());
    EXPECT_EQ(state().GetCurrentEquipments().at(0), better);
    // The worn helmet lands where the better one lay, as no other place was free.
    EXPECT_EQ(bag().PosOf(*worn), 0);
    EXPECT_TRUE(bag().IsFull());
}

// The mark on the recommendation button weighs gear scores alone: the main attribute's first line and the level.
TEST_F(HeroScreen, TheRecommendationMarkWeighsGearScoresAloneAndOnlyWearablePieces) {
    using enum eEquipmentAttrType;
    const auto strong = [](int level, int forge_level, bool crit) {
        auto piece = Helmet(level, 0);
        piece->_data._gem_info = 0;
        piece->_data._forge_level = forge_level;
        // One line of strength replaces the generated ones, so two pieces of the same level and
        // forge level score alike.
        piece->_data._attrs = {{._type = Attr_Str, ._value1 = 100}};
        if (crit) piece->_data._attrs.push_back({._type = CritRate, ._value1 = 100});
        return piece;
    };
    struct Case {
        int hero_level;
        bool worn;  // or the head is bare
        int level, forge_level;
        bool crit, marked;
    };
    // With equal lines, one forge level is enough to light the mark, while an added critical line
    // is not. On a bare head any wearable piece lights it: level 5 does for a hero of level 5, and
    // level 6 does not.
    for (const auto& [hero_level, worn, level, forge_level, crit, marked] : {
             Case{10, true, 5, 1, false, true},
             Case{10, true, 5, 0, true, false},  // though a recommendation by critical rate takes it
             Case{5, false, 5, 0, false, true},
             Case{5, false, 6, 0, false, false},
         }) {
        SCOPED_TRACE(testing::Message() << hero_level << worn << level << forge_level << crit);
        state()._level = hero_level;
        TakeAllOff();
        EmptyBag();
        if (worn) {
            for (int slot = 0; slot < 5; ++slot) screen().SetHeroEquipment(slot, strong(5, 0, false));
        }
        const auto offered = strong(level, forge_level, crit);
        bag().AddItem(offered, false);
        // Asked without a redraw, so the answer must come from the bag and the gear as they are
        // now.
        EXPECT_EQ(screen().IsTuiJianNew(), marked);
        if (crit) {
            RecommendByCritRate();
            // The same piece that left the mark dark is put on when critical rate is asked for,
            // which shows that the mark and the recommendation judge by different scores.
            EXPECT_EQ(state().GetCurrentEquipments().at(0), offered);
        }
    }
}

}  // namespace

// The bar under the hero sweeps through every level a book carries him past, and then stands where his experience
// does, on either tab: within a level, into the next, and through two at once (a first book read at level 1).
TEST_F(HeroScreen, TheExperienceBarEndsWhereTheExperienceStands) {
    using enum eEquipMatItemType;
    const struct {
        int level, short_of;  // how far short of the next level he stands
    } kCases[] = {{2, 797}, {2, 5}, {1, 323}};
    MaterialBag& materials = *MaterialBag::Instance();
    for (const auto& [level, short_of] : kCases) {
        SCOPED_TRACE(testing::Message() << "level " << level << ", " << short_of << " short");
        state()._level = level;
        // In the last case this gives 360 - 323 = 37. With 800 from the book that is 837, which
        // passes 360 and then 474 and leaves 3 at level 3.
        state()._exp = state().LevelUpExp() - short_of;
        materials.AddItem(EquipMatItem::GenerateEquipMatByType(Other_ExpBook, 1), false);
        screen().RefreshShow();
        screen().OnClickAddExp();
        // Long enough for two levels at about a second each and the last short part, so the bar
        // has come to rest.
        RunFor(3);
        const float stands = screen().GetCurrentHero()->GetExpProgress();
        EXPECT_GT(state()._level, level);
        EXPECT_NEAR(ExpBar(), stands, 0.01f);
        // A redraw sets the bar anew from the hero, so it must not move away from where the sweep
        // left it.
        screen().RefreshShow();
        EXPECT_NEAR(ExpBar(), stands, 0.01f);
    }
}
