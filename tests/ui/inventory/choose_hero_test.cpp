/*
 * Checks the dialog that picks a hero for a skill reset: whom it offers, when it can be confirmed,
 * and what a confirmation costs. The full path runs from the scroll in the material popup to the
 * chooser and from its confirm button back to hero and bag; some tests open the chooser directly
 * to leave the popup out. A reset needs both a picked hero and a scroll still in the bag at that
 * moment. Skill levels, scroll counts, tips and open dialogs show whether it took place.
 */
#include <gmock/gmock.h>

#include "core/widgets/button_state.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "support/game_test.h"
#include "ui/heroes/team/ui_hero_head_rich.h"
#include "ui/inventory/chooser/choose_hero_dlg.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "units/char_control.h"
#include "units/skills/skill_data.h"

namespace {

using testing::ElementsAre;

constexpr auto kScroll = eEquipMatItemType::Other_ChongXiuJuanZhou;

struct HeroChooser : GameTest {
    static ChooseHeroDlg& chooser() { return *ChooseHeroDlg::Instance(); }
    static SingleMatShow& popup() { return *SingleMatShow::Instance(); }
    static MaterialBag& bag() { return *MaterialBag::Instance(); }
    static CharControl& hero(int index) { return *data()._heros.at(index); }
    // False both for an object that does not exist and for one that is hidden.
    static bool Shown(const char* name) {
        Object* found = scene::Root().Find(name);
        return found && probe::IsVisible(*found);
    }
    // Indexed by place in the dialog, not by hero: with heroes 0 and 2 hired, heads()[1] is hero
    // 2.
    static std::vector<UIHeroHeadRich*> heads() {
        return scene::Root().Find("choose_hero")->GetAllBelow<UIHeroHeadRich>();
    }
    static bool CanConfirm() { return scene::Root().Find("choose_hero_confirm")->Get<ButtonState>()->available(); }

    // Opens the scroll as the material bag does, and uses it.
    void UseScroll() {
        // A scroll has to be in the bag already, since the popup shows the bag's own item.
        popup().Show(bag().GetItemByType(kScroll), EquipmentItemBottomBtnType::Select);
        RunFor(0.5f);
        popup().OnClickUse();
        RunFor(0.5f);
    }
};

TEST_F(HeroChooser, OnlyHiredHeroesAreOfferedInRosterOrder) {
    // Hired in the order 12, 2, so that a list in order of hiring would fail. Hero 0 is hired from
    // the start.
    for (int index : {12, 2}) data().UnlockHero(index, 0);
    chooser().ShowUp(eChooseHeroToDo::ResetSkillPoint);
    RunFor(0.5f);
    std::vector<int> offered;
    for (const UIHeroHeadRich* head : heads()) offered.push_back(head->GetHero()->_char_index);
    EXPECT_THAT(offered, ElementsAre(0, 2, 12));
    EXPECT_THAT(probe::Audit(), testing::IsEmpty());
}

TEST_F(HeroChooser, AReopenedChooserHasNoPickAndRefusesToConfirmWithout) {
    data().UnlockHero(2, 0);
    chooser().ShowUp(eChooseHeroToDo::ResetSkillPoint);
    heads()[0]->OnClicked();
    heads()[1]->OnClicked();
    EXPECT_EQ(chooser().GetSelHero(), &hero(2));
    EXPECT_TRUE(CanConfirm());
    // Picking the second head must take the mark off the first: there is one pick at a time.
    EXPECT_FALSE(scene::Root().Find("hero_head_0")->Find("selected")->active());

    chooser().OnClickClose();
    chooser().ShowUp(eChooseHeroToDo::ResetSkillPoint);
    RunFor(0.5f);
    EXPECT_EQ(chooser().GetSelHero(), nullptr);
    EXPECT_FALSE(CanConfirm());
    TakeTips();
    // Calls the handler although the button is unavailable: it has to refuse by itself and say
    // why.
    chooser().OnClickConfirm();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_targethero")));
    EXPECT_TRUE(Shown("choose_hero"));
}

TEST_F(HeroChooser, AConfirmedResetSpendsOneScrollAndClosesBothDialogs) {
    hero(0)._charState._level = 20;
    const auto skill = hero(0).GetSkill(1);
    // Three upgrades take the skill from level 1 to 4, so a return to 1 cannot be mistaken for
    // undoing one step.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(hero(0).UpgradeSkill(*skill));
    bag().AddItem(EquipMatItem::GenerateEquipMatByType(kScroll, 2), false);
    UseScroll();
    ASSERT_TRUE(Shown("choose_hero"));
    EXPECT_TRUE(Shown("material_popup"));
    Object& confirm = *scene::Root().Find("choose_hero_confirm");
    // The popup is still open, so this makes sure that a tap on the confirm button reaches it and
    // is not caught by something above.
    const Object* hit = probe::HitTest(probe::ScreenRect(confirm).centre());
    EXPECT_TRUE(hit && hit->IsWithin(confirm));

    heads()[0]->OnClicked();
    TakeTips();
    chooser().OnClickConfirm();
    RunFor(0.5f);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Format("tip_hero_reset_skill", hero(0).GetName())));
    EXPECT_FALSE(Shown("choose_hero"));
    EXPECT_FALSE(Shown("material_popup"));
    EXPECT_EQ(bag().GetItemCount(kScroll), 1);

    // Reads everything again after a restart: both the reset and the spent scroll must have been
    // saved.
    Restart();
    EXPECT_EQ(hero(0).GetSkill(1)->GetLevel(), 1);
    EXPECT_EQ(bag().GetItemCount(kScroll), 1);
}

TEST_F(HeroChooser, WithoutAScrollTheConfirmationDoesNothing) {
    hero(0)._charState._level = 20;
    const auto skill = hero(0).GetSkill(1);
    ASSERT_TRUE(hero(0).UpgradeSkill(*skill));
    // Opened without the popup and with no scroll in the bag, so only the confirmation can notice
    // that there is none.
    chooser().ShowUp(eChooseHeroToDo::ResetSkillPoint);
    RunFor(0.5f);
    heads()[0]->OnClicked();
    TakeTips();
    chooser().OnClickConfirm();
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
    EXPECT_EQ(hero(0).GetSkill(1)->GetLevel(), 2);
    EXPECT_TRUE(Shown("choose_hero"));
}

TEST_F(HeroChooser, TheResetFallsOnTheLastPickAndSpendsOneScrollOnly) {
    // A second material in the bag shows that the cost is taken from the scrolls alone.
    constexpr auto kOther = eEquipMatItemType::HanBingJingHua;
    data().UnlockHero(2, 0);
    for (int index : {0, 2}) {
        hero(index)._charState._level = 20;
        ASSERT_TRUE(hero(index).UpgradeSkill(*hero(index).GetSkill(1)));
    }
    bag().AddItem(EquipMatItem::GenerateEquipMatByType(kScroll, 5), false);
    bag().AddItem(EquipMatItem::GenerateEquipMatByType(kOther, 4), false);
    UseScroll();
    heads()[0]->OnClicked();
    heads()[1]->OnClicked();
    TakeTips();
    chooser().OnClickConfirm();
    RunFor(0.5f);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Format("tip_hero_reset_skill", hero(2).GetName())));
    // Both heroes stood at level 2; only the one picked last goes back to 1.
    EXPECT_EQ(hero(2).GetSkill(1)->GetLevel(), 1);
    EXPECT_EQ(hero(0).GetSkill(1)->GetLevel(), 2);
    EXPECT_EQ(bag().GetItemCount(kScroll), 4);
    EXPECT_EQ(bag().GetItemCount(kOther), 4);
}

TEST_F(HeroChooser, AConfirmationThatDoesNothingLeavesBothDialogsOpen) {
    data().UnlockHero(2, 0);
    bag().AddItem(EquipMatItem::GenerateEquipMatByType(kScroll, 2), false);
    UseScroll();
    ASSERT_TRUE(Shown("choose_hero"));

    // No pick yet.
    chooser().OnClickConfirm();
    RunFor(0.5f);
    EXPECT_TRUE(Shown("choose_hero"));
    EXPECT_TRUE(Shown("material_popup"));
    EXPECT_EQ(bag().GetItemCount(kScroll), 2);

    // The scrolls went elsewhere before the confirmation.
    heads()[1]->OnClicked();
    // Both scrolls leave after the chooser has opened, so the check made on confirming is what
    // counts.
    ASSERT_TRUE(bag().RemoveItem(kScroll, 2));
    TakeTips();
    chooser().OnClickConfirm();
    RunFor(0.5f);
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
    EXPECT_TRUE(Shown("choose_hero"));
    EXPECT_TRUE(Shown("material_popup"));
    // The pick survives, so the player need not choose again.
    EXPECT_EQ(chooser().GetSelHero(), &hero(2));
}

TEST_F(HeroChooser, WithNoHiredHeroTheChooserOpensEmpty) {
    // Hero 0 starts out hired, so the flag is cleared on every hero to get an empty list.
    for (CharControl* each : data()._heros) each->_charState._unlocked = false;
    chooser().ShowUp(eChooseHeroToDo::ResetSkillPoint);
    RunFor(0.5f);
    EXPECT_TRUE(heads().empty());
    EXPECT_TRUE(Shown("choose_hero"));
    EXPECT_FALSE(CanConfirm());
}

}  // namespace
