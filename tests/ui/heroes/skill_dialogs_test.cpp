/*
 * Drives the pop-ups for skills, runes, skill chains, potential and talents through their click
 * handlers, then checks labels, colours, tips, the hero's state, the bag, gold and stored strings.
 * The fixture reaches the first hero and the bag through shared game data and finds widgets by
 * object name, so a renamed object breaks tests here. A test sets up the hero, calls InitSkill if
 * it edited raw skill states, opens a dialog, clicks, and then reads the result. Tips pile up
 * until TakeTips removes them, so a check for one exact tip needs the older ones taken first.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "core/widgets/button_state.h"
#include "items/gift_data.h"
#include "items/storage/material_bag.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"
#include "platform/ui/widgets/scroll_view.h"
#include "platform/ui/widgets/sprite.h"
#include "support/full_save.h"
#include "support/game_test.h"
#include "support/taps.h"
#include "ui/heroes/screen/single_gift_show_dlg.h"
#include "ui/heroes/skills/qian_neng_dlg.h"
#include "ui/heroes/skills/single_skill_bonus_dlg.h"
#include "ui/heroes/skills/single_skill_show_dlg.h"
#include "ui/heroes/skills/skill_chain_setting_dlg.h"
#include "ui/heroes/skills/skill_look.h"
#include "ui/heroes/skills/text_tab_control.h"
#include "ui/theme/parts.h"
#include "units/char_control.h"
#include "units/skills/skill_data.h"
#include "units/skills/skill_passive.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// The item that a rise in potential uses up and that a reset of potential gives back.
constexpr auto kStone = eEquipMatItemType::QianNengShi;

// Shared access and canvas readers for the dialog tests. The readers change nothing in the game;
// Give, Chained and Reset do, and Reset also leaves the potential dialog's hero set to the first
// hero.
struct SkillDialogs : GameTest {
    // Looked up afresh on each call, so after Restart it yields the reloaded hero, while a
    // reference or skill pointer taken earlier still belongs to the state before.
    static CharControl& hero() { return *data()._heros[0]; }
    static MaterialBag& bag() { return *MaterialBag::Instance(); }
    static void Give(eEquipMatItemType type, int count) {
        bag().AddItem(EquipMatItem::GenerateEquipMatByType(type, count), false);
    }
    // Passes only if exactly this one tip came up since tips were last taken. It suits tips
    // without arguments; one built by text::Format has to be compared by hand.
    void ExpectTip(const char* key) { EXPECT_THAT(TakeTips(), ElementsAre(text::Get(key))); }

    // Xiahou Dun, hired, with his four skills (basic, two of mana, one of anger) and a plain default order.
    static CharControl& Chained() {
        data().UnlockHero(3, 10);
        CharControl& chained = *data()._heros[3];
        // Fixes the default order in memory, so tests can expect {0, 1, 2} when a chain falls
        // back. The anger skill, index 3, is left out of it but may still be put in a chain.
        chained._action_prioritys = {0, 1, 2};
        return chained;
    }
    // The name is the row and the position, as in "boss_place_3". The result of Find is
    // dereferenced at once, so the dialog that owns the row must already exist.
    static Object& Place(std::string_view row, int pos) { return *WholeCanvas().Find(fmt::format("{}_{}", row, pos)); }
    // Compares the whole text and returns the first match, or null if there is none. The search
    // passes true so that it also reaches labels in rows hidden behind an unselected tab, which
    // Chain depends on.
    static Label* Labelled(Object& place, const std::string& text) {
        for (Label* label : place.GetAllBelow<Label>(true))
            if (label->text() == text) return label;
        return nullptr;
    }
    // The skills that a row of places shows, by their index in the hero's list; -1 for an empty place, and none after
    // the last skill.
    static std::vector<int> Chain(const CharControl& hero, std::string_view row) {
        const auto skills = hero.GetSkillList();
        std::vector<int> shown;
        for (int pos = 0; pos < SkillChainSettingDlg::kPlaces; ++pos) {
            // Starts at -1, so a place whose labels match no skill name counts as empty. Skills
            // are told apart by name alone, so the hero's skills need distinct names for the index
            // to be right.
            int index = -1;
            for (int i = 0; i < std::ssize(skills); ++i)
                if (Labelled(Place(row, pos), skills[i]->GetName())) index = i;
            // An empty place is recorded too, so a gap in the middle of a chain would show up as
            // -1; only the empty tail is cut off. With six places showing skills 2 and 0, the list
            // is first {2, 0, -1, -1, -1, -1} and then {2, 0}.
            shown.push_back(index);
        }
        while (!shown.empty() && shown.back() == -1) shown.pop_back();
        return shown;
    }
    // Whether the sprite of that picture below `parent` is shown, as far as `parent`.
    static bool Lit(Object& parent, const Picture& picture) {
        for (Sprite* sprite : parent.GetAllBelow<Sprite>(true)) {
            // The first sprite with this picture settles the answer; later ones are not looked at.
            if (sprite->picture() != picture) continue;
            // Walks up from the sprite and stops before `parent`, whose own state is ignored. That
            // lets a mark be read inside a row that is itself hidden because another tab is
            // selected.
            for (Object* at = &sprite->object(); at != &parent; at = at->parent())
                if (!at->active()) return false;
            return true;
        }
        // A missing picture fails the test and doesn't merely read as unlit; otherwise a check for
        // "not ticked" would pass on a tick that doesn't exist.
        ADD_FAILURE() << "no such picture below " << parent.name;
        return false;
    }
    static bool Ticked(const char* name) { return Lit(*WholeCanvas().Find(name), Picture("Theme/Tick")); }
    // Needs the minus sprite to exist below the place even where it is hidden, as on the hero's
    // own skills, since Lit reports a failure when it finds none.
    static bool Removable(Object& place) { return Lit(place, Picture("Theme/Minus")); }
    static TextTabControl& Tab(const char* name) { return *WholeCanvas().Find(name)->Get<TextTabControl>(); }

    // Runs a whole potential reset for the first hero through the buttons, confirmation included.
    // The caller must set level, gold and stones before, and read tips after.
    static void Reset(int levels) {
        QianNengDlg& dialog = *QianNengDlg::Instance();
        dialog.ShowUp(&hero());
        dialog.OnClickReset();
        // The dialog opens with a proposal of its own, so the count is first brought down to 1 and
        // then raised `levels` - 1 times: Reset(10) adds nine to one. The number asked for must
        // not exceed the hero's potential level, where adding stops.
        dialog.OnClickMinResetLv();
        for (int i = 1; i < levels; ++i) dialog.OnClickAddResetLv();
        dialog.OnClickConfirmResetLv();
    }
};

TEST_F(SkillDialogs, WithoutAHeroNothingIsOfferedOrSpent) {
    // Works on a clone, so the level set below belongs to this copy and not to the hero's own
    // skill.
    const auto skill = std::make_shared<SkillData>(hero().GetSkill(0)->Clone());
    // Skill level 4 with the first rune gained at rune level 0; -1 marks the two runes not gained
    // yet.
    skill->SetLevel(4, 0, -1, -1, nullptr);
    const auto material = SkillRune::GetUpgradeMatType(skill->_skill_runes[0]._units[0]._type);
    // Five is plenty for the first rune level, which takes one, so a refusal can only come from
    // the missing hero and not from a lack of material.
    Give(material, 5);
    SingleSkillShowDlg::Instance()->Show(skill, nullptr, false);
    RunFor(0.5f);
    EXPECT_THAT(probe::VisibleTexts(), Not(Contains(text::Get("ui_skill_upgrade"))));
    // The handlers are called directly, past any hidden button, so they must cope with a null hero
    // themselves: level 4 and the five materials have to stay as they are.
    SingleSkillShowDlg::Instance()->OnClickUpgrade();
    SingleSkillBonusDlg::Instance()->ShowUp(nullptr, skill, 0, true, 4);
    SingleSkillBonusDlg::Instance()->OnClickUpgrade();
    EXPECT_EQ(skill->GetLevel(), 4);
    EXPECT_EQ(bag().GetItemCount(material), 5);
}

TEST_F(SkillDialogs, EverySkillFitsItsDialogsInBothLanguages) {
    MakeFullSave();
    for (const Language language : {Language::Chinese, Language::English}) {
        text::SetLanguage(language);
        for (CharControl* shown : data()._heros) {
            // The chain dialog is opened for each hero and stays up beneath the skill pop-ups, so
            // the audit covers both together.
            SkillChainSettingDlg::Instance()->ShowUp(shown);
            for (const auto& skill : shown->GetSkillList()) {
                SingleSkillShowDlg::Instance()->Show(skill, shown, false);
                Step(3);
                EXPECT_THAT(probe::Audit(), IsEmpty()) << skill->_name;
            }
        }
    }
}

// The dialog keeps one width from one skill to the next, learned or not, in either language: only its height follows
// what a skill has to say.
TEST_F(SkillDialogs, TheSkillDialogKeepsOneWidthForEverySkill) {
    MakeFullSave();
    for (const Language language : {Language::Chinese, Language::English}) {
        text::SetLanguage(language);
        // One map for each language: widths are compared between skills and owners within a
        // language, not across the two. The key is the width and the value the first skill that
        // had it, so a failure prints one example for each differing width.
        std::map<float, std::string> widths;
        for (CharControl* shown : data()._heros) {
            for (const auto& skill : shown->GetSkillList()) {
                // With the hero as owner the pop-up can offer an upgrade; without one it can't.
                // The cast is needed because a braced list must have a single element type, and a
                // bare nullptr has another.
                for (CharControl* owner : {shown, static_cast<CharControl*>(nullptr)}) {
                    SingleSkillShowDlg::Instance()->Show(skill, owner, owner == nullptr);
                    Step(3);
                    Object& frame = *WholeCanvas().Find("skill_close")->parent();
                    // Rounded to whole units so that tiny float differences don't count as a
                    // second width. emplace keeps the entry already there, so later skills of the
                    // same width add nothing.
                    widths.emplace(std::round(probe::ScreenRect(frame).size().x), skill->_name);
                }
            }
        }
        EXPECT_EQ(widths.size(), 1u) << testing::PrintToString(widths);
    }
}

// The effect with its runes scrolls only when the dialog has grown to the screen's height and still cannot hold it.
TEST_F(SkillDialogs, ASkillsEffectShowsWholeWhereTheScreenHasTheRoom) {
    MakeFullSave();
    const float screen = probe::ScreenRect(WholeCanvas()).size().y;
    for (const Language language : {Language::Chinese, Language::English}) {
        text::SetLanguage(language);
        for (CharControl* shown : data()._heros) {
            for (const auto& skill : shown->GetSkillList()) {
                SingleSkillShowDlg::Instance()->Show(skill, shown, false);
                Step(3);
                Object& frame = *WholeCanvas().Find("skill_close")->parent();
                const auto lists = frame.GetAllBelow<ScrollView>();
                ASSERT_EQ(lists.size(), 1u);
                // Checked in one direction only: a scroll range above zero demands a frame taller
                // than nine tenths of the screen, while a tall frame that needs no scrolling is
                // fine.
                if (lists.front()->range() > 0) {
                    EXPECT_GT(probe::ScreenRect(frame).size().y, 0.9f * screen) << skill->_name;
                }
            }
        }
    }
}

TEST_F(SkillDialogs, ASkillsLevelFollowsItsWordAndAPotentialsStandsApart) {
    const Language before = text::CurrentLanguage();
    hero()._charState._level = 60;
    hero()._charState._qn_lv = 7;
    const auto skill = std::make_shared<SkillData>(hero().GetSkill(0)->Clone());
    skill->SetLevel(4, 0, -1, -1, nullptr);
    // A skill's level follows its word directly, while potential puts a space between, so the two
    // expected texts differ in more than the number. Matching whole texts makes a stray space fail
    // the test.
    for (const auto& [language, skill_level, potential_word] :
         {std::tuple{Language::Chinese, "等级4", "等级 "}, std::tuple{Language::English, "Lv.4", "Lv. "}}) {
        text::SetLanguage(language);
        SingleSkillShowDlg::Instance()->Show(skill, &hero(), false);
        RunFor(0.5f);
        EXPECT_THAT(probe::VisibleTexts(), Contains(skill_level));
        // Closed before the other dialog opens, so that the texts read next come from the
        // potential dialog and not from this one.
        SingleSkillShowDlg::Instance()->OnClickClose();
        QianNengDlg::Instance()->ShowUp(&hero());
        RunFor(0.5f);
        EXPECT_THAT(probe::VisibleTexts(), Contains(potential_word + std::to_string(hero().GetQianNengLv_MainAttr())));
        QianNengDlg::Instance()->OnClickClose();
        RunFor(0.5f);
    }
    // The language is shared by the whole program and outlives the dialogs, so the one found at
    // the start is put back.
    text::SetLanguage(before);
}

TEST_F(SkillDialogs, ARuneTakesOneMoreMaterialEachLevelUpToTheFifth) {
    hero()._charState._level = 20;
    const auto skill = hero().GetSkill(0);
    while (skill->GetLevel() < 4) ASSERT_TRUE(hero().UpgradeSkill(*skill));
    const auto material = SkillRune::GetUpgradeMatType(skill->_skill_runes[0]._units[0]._type);
    // Five rune levels take 1 + 2 + 3 + 4 + 5 = 15 materials, so 30 leaves 15 over. The last click
    // is therefore refused because the rune is at its top and not because the bag is empty.
    Give(material, 30);
    // Drops what the skill upgrades above may have reported, since the check further down accepts
    // one tip only.
    TakeTips();
    SingleSkillBonusDlg::Instance()->ShowUp(&hero(), skill, 0, true, 4);
    // The title is the word for runes, a dash and the rune's name.
    std::vector<std::string> texts;
    for (const Label* label : WholeCanvas().Find("skill_rune")->GetAllBelow<Label>()) texts.push_back(label->text());
    EXPECT_THAT(texts,
                testing::Contains(text::Get("ui_skill_bonus") + "-" + skill->_skill_runes[0].GetSkillRuneName()));
    // Five clicks bring the rune from 0 to 5; the sixth finds it at the top and gives the single
    // tip expected.
    for (int i = 0; i < 6; ++i) SingleSkillBonusDlg::Instance()->OnClickUpgrade();
    ExpectTip("tip_no_rune");
    // Level and count are read after a reload, which shows that the upgrades were saved and not
    // just held in memory.
    Restart();
    EXPECT_EQ(hero().GetSkill(0)->_skill_runes[0].GetLevel(), 5);
    EXPECT_EQ(bag().GetItemCount(material), 15);
}

TEST_F(SkillDialogs, DamagedChainsLoseTheirUnknownSkills) {
    // The arguments are the normal chain, the single-target switch and chain, then the boss switch
    // and chain. Indices 40, 99 and 7 match no skill of this hero.
    hero().SetActionPriority({1, 40, 0}, true, {99}, false, {7, 2});
    SkillChainSettingDlg::Instance()->ShowUp(&hero());
    SkillChainSettingDlg::Instance()->OnClickConfirm();
    // The unknown 40 drops out and the rest keeps its order, giving {1, 0}. The single-target
    // chain held nothing but 99, so it falls back to the default order, while the boss chain keeps
    // its 2.
    EXPECT_THAT(hero().GetActionPriority(), ElementsAre(1, 0));
    EXPECT_EQ(hero().GetActionSinglePriority(), hero()._action_prioritys);
    EXPECT_THAT(hero().GetActionBossPriority(), ElementsAre(2));
}

TEST_F(SkillDialogs, AChainHoldsSixAndIsStoredOnlyWhenConfirmed) {
    SkillChainSettingDlg& dialog = *SkillChainSettingDlg::Instance();
    hero().SetActionPriority({0}, false, {0}, false, {0});
    dialog.ShowUp(&hero());
    dialog.OnClickAddItem(2);
    dialog.OnClickEnableBossTarget();
    // Closing without confirming has to discard both the added skill 2 and the boss switch, so the
    // next ShowUp starts again from {0} with the switch off.
    dialog.OnClickClose();
    dialog.ShowUp(&hero());
    // The chain already holds one skill, so five of the seven adds fit and the last two are
    // ignored.
    for (int i = 0; i < 7; ++i) dialog.OnClickAddItem(1);
    dialog.OnClickConfirm();
    EXPECT_THAT(hero().GetActionPriority(), ElementsAre(0, 1, 1, 1, 1, 1));
    EXPECT_FALSE(hero().GetActionBossPriorityEnable());
}

TEST_F(SkillDialogs, AResetRefundsWhatEachLevelCostOrChangesNothing) {
    hero().SetQianNengLv(155);
    // A reset costs 10,000 gold a level, so ten levels need 100,000 and this is one coin short.
    data().SetGold(99'999);
    Reset(10);
    ExpectTip("tip_no_gold");

    data().SetGold(100'000);
    // Going from 155 to 145 gives back 15 stones: two each for levels 151 to 155 and one each for
    // 146 to 150. 9985 + 15 is 10,000, one more than the 9999 that may be held.
    Give(kStone, 9985);
    Reset(10);
    ExpectTip("tip_qianneng_over_max");

    // Now 9984 + 15 is exactly 9999 and the reset goes through. The final gold of 0 and level of
    // 145 also show that the two refused tries took nothing.
    bag().RemoveItem(kStone, 1);
    Reset(10);
    Restart();
    EXPECT_EQ(hero()._charState._qn_lv, 145);
    EXPECT_EQ(bag().GetItemCount(kStone), 9999);
    EXPECT_EQ(data().GetGold(), 0);
}

TEST_F(SkillDialogs, AFullBagRefusesTheResetBeforeItIsPaid) {
    MakeFullSave();
    hero().SetQianNengLv(9);
    data().SetGold(100'000);
    // Lifts the limit on stones out of the way, so the refusal must come from the bag having no
    // room. Gold and level are sufficient as well.
    data()._maxQianNengShiCount = 1'000'000'000;
    TakeTips();
    Reset(4);
    ExpectTip("tip_max_itembag");
    EXPECT_EQ(hero()._charState._qn_lv, 9);
    EXPECT_EQ(data().GetGold(), 100'000);
}

TEST_F(SkillDialogs, EditingASpecialChainSwitchesItOnAndAResetCopiesTheDefault) {
    SkillChainSettingDlg& dialog = *SkillChainSettingDlg::Instance();
    const auto tab = [](const char* name) { WholeCanvas().Find(name)->Get<TextTabControl>()->OnClicked(); };
    // Reads the raw strings from the store. The normal chain is indices joined by dashes; the
    // other two start with their switch, 1 or 0, and a colon, so "1:2-1" is a chain that is on and
    // holds 2 and then 1.
    const auto stored = [] {
        return std::vector{store::Get<std::string>("hero0_ap"), store::Get<std::string>("hero0_aps"),
                           store::Get<std::string>("hero0_apb")};
    };
    hero()._action_prioritys = {0, 1, 2};
    // The normal chain has skill 0 twice so that removal by skill and removal by place give
    // different results: removing place 2 must leave {0, 1}.
    hero().SetActionPriority({0, 1, 0}, false, {1}, false, {1, 1});
    dialog.ShowUp(&hero());
    EXPECT_EQ(dialog.EditingTabIndex(), 0);
    dialog.OnClickRemoveItem(0, 2);  // by place: the first 0 stays
    dialog.OnClickAddItem(2);
    tab("chain_boss");
    // The boss chain becomes a copy of {0, 1, 2}. Removing its first place twice leaves {2}, and
    // adding 1 makes {2, 1}; these edits alone turn its switch on.
    dialog.OnClickBackToDefault();
    dialog.OnClickRemoveItem(0, 0);
    dialog.OnClickRemoveItem(1, 0);
    dialog.OnClickAddItem(1);
    tab("chain_single");
    // The chain holds only skill 1, and the last skill can't be removed. The refused try must not
    // turn the switch on either, or the two toggles that follow would not end at off.
    dialog.OnClickRemoveItem(1, 0);
    ExpectTip("tip_one_skill_left");
    dialog.OnClickEnableSingleTarget();
    dialog.OnClickEnableSingleTarget();
    dialog.OnClickConfirm();
    EXPECT_THAT(stored(), ElementsAre("0-1-2", "0:1", "1:2-1"));
    // The boss chain was reset and then edited, so this shows that the edits went to a copy and
    // left the hero's default order alone.
    EXPECT_THAT(hero()._action_prioritys, ElementsAre(0, 1, 2));

    hero()._charState._skill_states.at(2)._level = 0;  // not learnt, yet it may be chained
    // Rebuilds the skills from the raw states; the level set on the line above reaches them
    // through this call.
    hero().InitSkill();
    dialog.ShowUp(&hero());
    dialog.OnClickAddItem(2);
    tab("chain_single");
    dialog.OnClickAddItem(0);
    dialog.OnClickConfirm();
    // The normal chain gains a second 2. The single-target chain goes from {1} to {1, 0} and turns
    // on through the edit, and the boss chain keeps what was confirmed earlier.
    EXPECT_THAT(stored(), ElementsAre("0-1-2-2", "1:1-0", "1:2-1"));
}

// A chain not stored, or stored empty, opens as the hero's default order; a switch not stored opens off.
TEST_F(SkillDialogs, ChainsOpenAsStoredAndOneNotStoredAsTheDefaultOrder) {
    SkillChainSettingDlg& dialog = *SkillChainSettingDlg::Instance();
    CharControl& hero = Chained();
    // Without a hero the dialog stays closed.
    dialog.ShowUp(nullptr);
    RunFor(0.5f);
    EXPECT_FALSE(Shown("chain"));

    struct Case {
        // An empty optional means that the key is deleted from the store, which differs from a
        // stored string with no skills in it, such as "1:".
        std::optional<std::string> normal, single, boss;
        std::vector<int> normal_shown, single_shown, boss_shown;
        bool single_on, boss_on;
    };
    const std::vector<int> fallback{0, 1, 2};
    // In the third case "1:" holds a switch but no skills: the places show the default order, yet
    // the switch still opens on. The second and fourth cases chain skill 3, which the default
    // order lacks.
    for (const auto& [normal, single, boss, normal_shown, single_shown, boss_shown, single_on, boss_on] : {
             Case{{}, {}, {}, fallback, fallback, fallback, false, false},
             Case{"1-2-0", "0:2-2", "1:3-1", {1, 2, 0}, {2, 2}, {3, 1}, false, true},
             Case{{}, {}, "1:", fallback, fallback, fallback, false, true},
             Case{"2-0", "1:3", {}, {2, 0}, {3}, fallback, true, false},
         }) {
        // Writes straight to the store or deletes the key, so that ShowUp has to read what is
        // there and can't rely on a chain set through the hero.
        const auto keep = [](const char* key, const std::optional<std::string>& value) {
            value ? store::Set(key, *value) : store::Delete(key);
        };
        keep("hero3_ap", normal);
        keep("hero3_aps", single);
        keep("hero3_apb", boss);
        const std::string row = normal.value_or("-") + " " + single.value_or("-") + " " + boss.value_or("-");
        dialog.ShowUp(&hero);
        RunFor(0.5f);
        EXPECT_TRUE(Shown("chain")) << row;
        EXPECT_EQ(dialog.EditingTabIndex(), SkillChainSettingDlg::kNormal) << row;
        // All three rows are read while the normal tab is selected, so two of them are hidden at
        // this moment.
        EXPECT_EQ(Chain(hero, "normal_place"), normal_shown) << row;
        EXPECT_EQ(Chain(hero, "single_place"), single_shown) << row;
        EXPECT_EQ(Chain(hero, "boss_place"), boss_shown) << row;
        EXPECT_EQ(Ticked("chain_use_single"), single_on) << row;
        EXPECT_EQ(Ticked("chain_use_boss"), boss_on) << row;
        // Opening writes nothing.
        EXPECT_EQ(store::Has("hero3_ap"), normal.has_value()) << row;
        EXPECT_EQ(store::Has("hero3_aps"), single.has_value()) << row;
        EXPECT_EQ(store::Has("hero3_apb"), boss.has_value()) << row;
        dialog.OnClickClose();
    }
}

// A chain's places show its skills in order, each with a mark to remove it, then stand empty; the hero's own skills
// show their kind, greyed while not learnt, and no such mark.
TEST_F(SkillDialogs, AChainsPlacesShowItsSkillsThenStandEmptyAndTheHerosSkillsShowWhetherLearnt) {
    CharControl& hero = Chained();
    hero._charState._skill_states.at(3)._level = 0;
    hero.InitSkill();
    store::Set("hero3_ap", "2-0");
    SkillChainSettingDlg::Instance()->ShowUp(&hero);
    const auto skills = hero.GetSkillList();
    // The checks below index four skills, so the test stops here if the list has another length.
    ASSERT_EQ(skills.size(), 4u);

    EXPECT_THAT(Chain(hero, "normal_place"), ElementsAre(2, 0));
    for (int pos = 0; pos < SkillChainSettingDlg::kPlaces; ++pos) {
        Object& place = Place("normal_place", pos);
        // The stored chain "2-0" fills places 0 and 1, so only these carry the minus mark; the
        // other four must have it hidden.
        EXPECT_EQ(Removable(place), pos < 2) << pos;
        if (pos < 2) continue;
        const Label* empty = Labelled(place, text::Get("ui_empty"));
        ASSERT_TRUE(empty) << pos;
        EXPECT_EQ(empty->color(), skill_look::kGrey) << pos;
        EXPECT_EQ(empty->object().parent()->Get<Sprite>()->color(), skill_look::kGrey) << pos;
        EXPECT_EQ(place.GetAllBelow<theme::TileFace>(true).at(0)->frame().color(), skill_look::kGrey) << pos;
    }

    // In the order of the hero's skills: one basic, two of mana with their cost in the text, one
    // of anger.
    const std::string kinds[] = {
        text::Get("ui_skilltype_basic"), text::Format("ui_skilltype_mana", skills[1]->GetManaCost()),
        text::Format("ui_skilltype_mana", skills[2]->GetManaCost()), text::Get("ui_skilltype_anger")};
    for (int i = 0; i < 4; ++i) {
        Object& entry = Place("chain_skill", i);
        EXPECT_TRUE(Labelled(entry, skills[i]->GetName())) << i;
        const Label* kind = Labelled(entry, kinds[i]);
        ASSERT_TRUE(kind) << i;
        EXPECT_EQ(kind->color(), SkillData::GetSkillColor(skills[i]->_type)) << i;
        EXPECT_FALSE(Removable(entry)) << i;
        for (const Sprite* sprite : entry.GetAllBelow<Sprite>(true)) {
            if (sprite->picture() == skills[i]->GetIcon()) {
                // Only index 3 was set to level 0, so its icon alone is grey. The colour of the
                // kind label depends on the skill's type and stays the same whether the skill is
                // learnt or not.
                EXPECT_EQ(sprite->color(), i == 3 ? skill_look::kGrey : kWhite) << i;
            }
        }
    }
}

// An edit reaches only the chain of the selected tab, and an edit that changes a boss or single-target chain switches
// it on; a tap on a chain's place removes it, one on a skill appends it.
TEST_F(SkillDialogs, AnEditReachesOnlyTheSelectedChainAndSwitchesOnTheSpecialChainItChanges) {
    SkillChainSettingDlg& dialog = *SkillChainSettingDlg::Instance();
    using Dlg = SkillChainSettingDlg;
    CharControl& hero = Chained();
    // This array and the next are indexed by tab number, as are the checks below, so their order
    // must agree with kNormal, kBoss and kSingle.
    const char* const rows[] = {"normal_place", "boss_place", "single_place"};
    const char* const tabs[] = {"chain_normal", "chain_boss", "chain_single"};
    using Edit = std::function<void(Dlg&)>;
    struct Case {
        const char* name;
        int tab;                 // -1: none selected
        std::vector<int> chain;  // of all three
        bool on;                 // both switches
        Edit edit;
        std::vector<int> after;  // the selected tab's chain
        bool on_after = false;   // its switch
    };
    // These build edits that run later, inside the loop, so they capture by value: the parameters
    // are gone by then. For the same reason `tap` looks up its place only when run, once the
    // dialog is open.
    const auto add = [](int index) -> Edit { return [=](Dlg& d) { d.OnClickAddItem(index); }; };
    const auto remove = [](int index, int pos) -> Edit { return [=](Dlg& d) { d.OnClickRemoveItem(index, pos); }; };
    const auto tap = [](const char* row, int pos) -> Edit {
        return [=](Dlg&) { Place(row, pos).Get<SkillItemSettingControl>()->OnClicked(); };
    };
    const auto then = [](std::vector<Edit> edits) -> Edit {
        return [=](Dlg& d) {
            for (const Edit& edit : edits) edit(d);
        };
    };
    // A pointer to a member function converts to Edit, with the dialog as its first argument, so
    // the two switches need no lambda.
    const Edit boss_switch = &Dlg::OnClickEnableBossTarget, single_switch = &Dlg::OnClickEnableSingleTarget;
    const std::vector<int> full(Dlg::kPlaces, 0);
    // A full chain refuses another skill, and since nothing changed its switch stays off. In
    // "taps", tapping place 1 turns {0, 1, 2} into {0, 2}, and tapping skill 2 makes {0, 2, 2}. An
    // index or place of -1 stands for an empty entry and must do nothing.
    const Case cases[] = {
        {"boss append", Dlg::kBoss, {0, 1, 2}, false, add(1), {0, 1, 2, 1}, true},
        {"full boss chain", Dlg::kBoss, full, false, add(1), full, false},
        {"single append", Dlg::kSingle, {0, 1, 2}, false, add(0), {0, 1, 2, 0}, true},
        {"empty skill entry", Dlg::kBoss, {0}, false, add(-1), {0}, false},
        {"empty places", Dlg::kNormal, {0, 1}, false, then({remove(-1, -1), remove(1, -1), remove(-1, 0)}), {0, 1}},
        {"taps", Dlg::kNormal, {0, 1, 2}, false, then({tap("normal_place", 1), tap("chain_skill", 2)}), {0, 2, 2}},
        {"boss switch", Dlg::kBoss, {2, 1}, false, boss_switch, {2, 1}, true},
        {"single switch", Dlg::kSingle, {2, 1}, true, single_switch, {2, 1}, false},
        {"no tab", -1, {0, 1}, false, then({add(1), remove(0, 0), &Dlg::OnClickBackToDefault}), {0, 1}},
    };
    for (const Case& row : cases) {
        // The three chains start out equal, as do the two switches, so an edit that strays to
        // another chain shows as a difference from `row.chain`.
        hero.SetActionPriority(row.chain, row.on, row.chain, row.on, row.chain);
        dialog.ShowUp(&hero);
        // The dialog opens on the normal tab, number 0, so only the other two need a tap.
        if (row.tab > 0) Tab(tabs[row.tab]).OnClicked();
        // Deselecting the tabs by hand leaves no chain to edit; the dialog then reports -1, and
        // adding, removing and restoring the default must all have no effect.
        if (row.tab < 0)
            for (const char* name : tabs) Tab(name).SetSelected(false);
        TakeTips();
        row.edit(dialog);
        EXPECT_EQ(dialog.EditingTabIndex(), row.tab) << row.name;
        // With no tab selected `row.tab` is -1 and equals no chain number, so all three rows are
        // compared with the chain they started with.
        for (int chain = 0; chain < 3; ++chain)
            EXPECT_EQ(Chain(hero, rows[chain]), chain == row.tab ? row.after : row.chain)
                << row.name << " " << rows[chain];
        EXPECT_EQ(Ticked("chain_use_boss"), row.tab == Dlg::kBoss ? row.on_after : row.on) << row.name;
        EXPECT_EQ(Ticked("chain_use_single"), row.tab == Dlg::kSingle ? row.on_after : row.on) << row.name;
        // Ignored edits are silent: even a full chain or an empty entry gives no tip.
        EXPECT_THAT(TakeTips(), IsEmpty()) << row.name;
        dialog.OnClickClose();
    }
}

// The selected tab is lit and shows its chain; the others are grey and hide theirs.
TEST_F(SkillDialogs, TheSelectedTabAloneIsLitAndShowsItsChain) {
    SkillChainSettingDlg& dialog = *SkillChainSettingDlg::Instance();
    dialog.ShowUp(&Chained());
    Tab("chain_single").OnClicked();
    EXPECT_EQ(dialog.EditingTabIndex(), SkillChainSettingDlg::kSingle);
    for (const char* name : {"chain_normal", "chain_boss", "chain_single"}) {
        const TextTabControl& tab = Tab(name);
        const bool selected = std::string_view(name) == "chain_single";
        EXPECT_EQ(tab.IsSelected(), selected) << name;
        // The parentheses around each Color keep the macro from taking the commas inside the
        // braces as separators between its own arguments.
        EXPECT_EQ(tab._title->color(), selected ? (Color{0.9f, 0.9f, 0.9f, 1}) : (Color{0.5f, 0.5f, 0.5f, 1})) << name;
        EXPECT_EQ(tab._bg->color(), selected ? (Color{0.5f, 0.5f, 0.5f, 0.5f}) : (Color{0.25f, 0.25f, 0.25f, 0.5f}))
            << name;
        ASSERT_TRUE(tab._relative_obj) << name;
        EXPECT_EQ(tab._relative_obj->active(), selected) << name;
    }
}

TEST_F(SkillDialogs, EachPotentialRowShowsItsTrackAndTheNextRiseInGreen) {
    struct Case {
        int level;
        std::vector<std::string> texts;
    };
    const std::string lv = text::Get("ui_level") + " ";
    // The texts fit levels dealt to three tracks in turn. At level 4 one track has two levels,
    // worth 4, and the others one each, worth 3 and 2%; the green part marks the track that the
    // next level raises. The multiplier goes from x1 at level 0 to x2 at 150.
    for (const auto& [level, texts] : {
             Case{0, {"0  [00ff00](+2)", "0", "0%", "x1"}},
             Case{4, {lv + "2", "4", lv + "1", "3  [00ff00](+3)", "2%"}},
             Case{5, {"6", "2%  [00ff00](+2)"}},
             Case{150, {"x2"}},
         }) {
        hero().SetQianNengLv(level);
        QianNengDlg::Instance()->ShowUp(&hero());
        std::vector<std::string> shown;
        for (const Label* label : WholeCanvas().Find("qianneng")->GetAllBelow<Label>()) shown.push_back(label->text());
        for (const std::string& text : texts) EXPECT_THAT(shown, Contains(text)) << level;
        // At level 0 no track has a level yet, so no label may start with the word for level.
        if (level == 0) {
            EXPECT_THAT(shown, Not(Contains(testing::StartsWith(lv))));
        }
    }
}

TEST_F(SkillDialogs, ATalentAsksForALevelAndForPointsOnlyWhenDue) {
    hero()._gifts.clear();
    // The index decides what a talent demands, so the list is filled in order and the one needed
    // is taken by position. The reference stays valid because nothing is added afterwards.
    for (int i = 0; i < 6; ++i) hero()._gifts.push_back({._index = i});
    GiftData& talent = hero()._gifts.back();  // needs a hero of level 20
    SingleGiftShowDlg& dialog = *SingleGiftShowDlg::Instance();
    struct Case {
        int hero_level, level, star;
        std::string lv, need_level, need_points;
    };
    const std::string need_level = text::Format("ui_need_hero_lv", 20);
    // The first hero is short of level 20 and is asked for that level only. The other two have
    // reached it, so that line is empty and the points are named: 2 for a star value of 1, 8 for
    // 3.
    for (const auto& [hero_level, level, star, lv, needs_level, needs_points] : {
             Case{15, 2, 0, text::Get("ui_level") + "2", need_level, ""},
             Case{20, 2, 1, text::Get("ui_level") + "2", "", text::Format("ui_need_gift_point", 2)},
             Case{20, 0, 3, text::Get("ui_not_learn"), "", text::Format("ui_need_gift_point", 8)},
         }) {
        hero()._charState._level = hero_level;
        talent._level = level;
        talent._star = star;
        dialog.Show(talent, hero());
        EXPECT_EQ(dialog._lv->text(), lv);
        EXPECT_EQ(dialog._need_hero_lv->text(), needs_level);
        EXPECT_EQ(dialog._need_gift_count->text(), needs_points);
        // The description must be empty at level 0 and must have text at the other levels tried.
        EXPECT_EQ(dialog._desc->text().empty(), level == 0);
    }
    talent._level = 3;
    dialog.Show(talent, hero());
    // The bar shows the level as a share of ten, so level 3 gives 0.3.
    EXPECT_FLOAT_EQ(dialog._gift_item->_lv_progress->value(), 0.3f);
    talent._level = GiftData::_MAX_LEVEL;
    dialog.Show(talent, hero());
    EXPECT_TRUE(dialog._max_lv_tip->active());
    EXPECT_EQ(dialog._next_desc->text(), "");
}

// A talent's node is dim until learnt, and the lines that leave it open from the fifth level.
TEST_F(SkillDialogs, ATalentsNodeIsDimUntilLearntAndItsLinesOpenAtTheFifthLevel) {
    // The node and its line are put together by hand on the screen layer, without the screen that
    // normally holds them.
    Object& root = Canvas::Layer(CanvasLayer::Screen).AddChild();
    auto& node = root.AddChild().Add<GiftItemControl>();
    auto& line = root.AddChild().Add<GiftLine>();
    for (int i = 0; i < 3; ++i) line._gift_lines.push_back(&root.AddChild().Add<Sprite>());
    // Must be linked before Setup, which recolours the three sprites through this pointer.
    node._relative_line = &line;
    const Color light = Color::Bytes(200, 200, 200), open = Color::Bytes(0, 255, 170), shut = Color::Bytes(80, 80, 80);
    struct Case {
        int level;
        float icon_alpha;
        bool learnt;
        Color lines;
    };
    GiftData talent{._index = 0};
    // Levels 4 and 5 stand on either side of the step at which the lines open, and 0 and 1 on
    // either side of being learnt.
    for (const auto& [level, icon_alpha, learnt, lines] : {
             Case{0, 0.25f, false, shut},
             Case{1, 1, true, shut},
             Case{4, 1, true, shut},
             Case{5, 1, true, open},
         }) {
        SCOPED_TRACE(level);
        talent._level = level;
        node.Setup(talent, hero());
        EXPECT_FLOAT_EQ(node._icon->object().alpha, icon_alpha);
        const Color name = node._name->color();
        if (learnt) {
            EXPECT_EQ(name, light);
        } else {  // a grey
            // Only asks for a grey darker than the learnt colour: equal red, green and blue, and
            // less than 200 of 255. The exact shade is left free.
            EXPECT_TRUE(name.r == name.g && name.g == name.b && name.r < light.r) << name.r;
        }
        EXPECT_EQ(node._name->text(), talent.GetName());
        EXPECT_FLOAT_EQ(node._lv_progress->value(), level / 10.f);
        for (const Sprite* sprite : line._gift_lines) EXPECT_EQ(sprite->color(), lines);
    }

    SingleGiftShowDlg& dialog = *SingleGiftShowDlg::Instance();
    // The tap opens the pop-up for the talent of the last Setup, which the loop left at level 5;
    // hence the "5" and the half-full bar below.
    node.OnClicked();
    Step();
    EXPECT_TRUE(dialog._dlg->active());
    EXPECT_EQ(dialog._lv->text(), text::Get("ui_level") + "5");
    EXPECT_EQ(dialog._gift_item->_name->text(), talent.GetName());
    EXPECT_FLOAT_EQ(dialog._gift_item->_lv_progress->value(), 0.5f);
}

// A raise refused for the hero's level says so and keeps the level; one granted shows the new level at once; at the
// top a tap does nothing, and the hero's level is still asked for while he is short of it.
TEST_F(SkillDialogs, RaisingATalentRedrawsThePopUpAndAtTheTopDoesNothing) {
    hero()._gifts.clear();
    // Eight talents, so that positions 0, 2 and 7 give one without a demand, one that wants level
    // 10 and one that wants level 30.
    for (int i = 0; i < 8; ++i) hero()._gifts.push_back({._index = i});
    SingleGiftShowDlg& dialog = *SingleGiftShowDlg::Instance();
    const auto lv = [](int level) { return text::Get("ui_level") + std::to_string(level); };

    GiftData& high = hero()._gifts[2];  // needs a hero of level 10
    high._level = 3;
    hero()._charState._level = 9;
    dialog.Show(high, hero());
    TakeTips();
    dialog.OnClickUpgrade();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Format("tip_need_hero_lv", 10)));
    EXPECT_EQ(high._level, 3);
    EXPECT_EQ(dialog._lv->text(), lv(3));
    EXPECT_EQ(dialog._need_hero_lv->text(), text::Format("ui_need_hero_lv", 10));

    GiftData& first = hero()._gifts[0];  // needs nothing
    first._level = 4;
    hero()._charState._level = 1;
    dialog.Show(first, hero());
    EXPECT_FALSE(dialog._max_lv_tip->active());
    EXPECT_EQ(dialog._next_lv->text(), text::Get("ui_next_lv"));
    EXPECT_EQ(dialog._next_desc->text(), first.GetDesc(1));
    EXPECT_TRUE(dialog._upgrade_btn->object().active());
    dialog.OnClickUpgrade();
    EXPECT_EQ(first._level, 5);
    // Read without a Step in between: the upgrade itself must redraw the pop-up, not a later
    // frame.
    EXPECT_EQ(dialog._lv->text(), lv(5));
    EXPECT_FLOAT_EQ(dialog._gift_item->_lv_progress->value(), 0.5f);
    // Five of these taps raise the talent from 5 to 10. The sixth comes at the top and must change
    // nothing and give no tip, although the handler is called past the hidden button.
    for (int tap = 0; tap < 6; ++tap) dialog.OnClickUpgrade();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre());
    EXPECT_EQ(first._level, 10);
    EXPECT_TRUE(dialog._max_lv_tip->active());
    EXPECT_FALSE(dialog._upgrade_btn->object().active());
    EXPECT_EQ(dialog._next_lv->text(), "");

    GiftData& last = hero()._gifts[7];  // needs a hero of level 30
    last._level = GiftData::_MAX_LEVEL;
    hero()._charState._level = 10;
    // The talent is at its top while the hero, at level 10, is short of 30, so the tip for the top
    // level and the demand for the hero's level show together.
    dialog.Show(last, hero());
    EXPECT_TRUE(dialog._max_lv_tip->active());
    EXPECT_EQ(dialog._need_hero_lv->text(), text::Format("ui_need_hero_lv", 30));
    dialog.OnClickClose();
    EXPECT_FALSE(dialog._dlg->active());
}

TEST_F(SkillDialogs, RaisingPotentialWantsItsStonesAndStopsAtTheCap) {
    QianNengDlg& dialog = *QianNengDlg::Instance();
    const auto shown = [](const char* dialog_name) {
        std::vector<std::string> texts;
        for (const Label* label : WholeCanvas().Find(dialog_name)->GetAllBelow<Label>()) texts.push_back(label->text());
        return texts;
    };
    // 600 is the cap: the button is hidden, and a direct call to the handler gives the tip for the
    // top level even with a stone in the bag.
    hero().SetQianNengLv(600);
    dialog.ShowUp(&hero());
    Step();
    EXPECT_FALSE(Shown("qianneng_upgrade"));
    // This stone is not used up and still counts further down.
    Give(kStone, 1);
    dialog.OnClickUpgrade();
    ExpectTip("tip_max_level");

    hero().SetQianNengLv(150);
    dialog.ShowUp(&hero());
    EXPECT_THAT(shown("qianneng"), Contains("x2"));
    // Level 151 costs two stones and the bag holds only the one given above, so the upgrade is
    // refused.
    dialog.OnClickUpgrade();
    ExpectTip("tip_no_qiannengshi");
    // The second stone completes the price; the upgrade takes both and leaves the bag at 0.
    Give(kStone, 1);
    dialog.OnClickUpgrade();
    EXPECT_EQ(hero()._charState._qn_lv, 151);
    EXPECT_EQ(bag().GetItemCount(kStone), 0);

    // The reset proposes half the levels, at least one, and is moved within one and all of them.
    for (const auto& [level, proposed] : {std::pair{1, "1/1"}, {2, "1/2"}, {9, "4/9"}}) {
        hero().SetQianNengLv(level);
        dialog.ShowUp(&hero());
        dialog.OnClickReset();
        EXPECT_THAT(shown("qianneng_refund"), Contains(proposed));
    }
    // Six steps up from 4 would reach 10, so the count has to stop at the hero's 9 levels.
    for (int i = 0; i < 6; ++i) dialog.OnClickAddResetLv();
    EXPECT_THAT(shown("qianneng_refund"), Contains("9/9"));
    dialog.OnClickMinResetLv();
    dialog.OnClickSubResetLv();
    EXPECT_THAT(shown("qianneng_refund"), Contains("1/9"));
    dialog.OnClickCloseConfirmReset();
    // Changed without another ShowUp: the reset button must read the hero's level at the click and
    // refuse when there is nothing to take back.
    hero().SetQianNengLv(0);
    dialog.OnClickReset();
    ExpectTip("tip_qianneng_lv_none");
}

TEST_F(SkillDialogs, AnUpgradesCostIsGreenOnlyWhenThePointsAreThere) {
    hero()._charState._level = 5;
    // Clears the other skills so that the points spent come from the first skill alone and the
    // sums below hold.
    for (SkillState& skill : hero()._charState._skill_states) skill._level = 0;
    hero()._charState._skill_states.at(0)._level = 4;  // 3 of the 4 points spent: the fifth level costs 2
    hero().InitSkill();
    SingleSkillShowDlg& dialog = *SingleSkillShowDlg::Instance();
    const auto cost = [] {
        // Finds the price by its text and returns its colour. If no label reads "2", the result is
        // kClear, which equals neither expected colour, so a missing price fails the test.
        for (const Label* label : WholeCanvas().Find("skill")->GetAllBelow<Label>())
            if (label->text() == "2") return label->color();
        return kClear;
    };
    dialog.Show(hero().GetSkill(0), &hero(), false);
    Step();
    EXPECT_TRUE(Shown("skill_upgrade"));
    EXPECT_FALSE(Shown("skill_done"));
    // One point is left and two are needed, so the price is red and the click below must change
    // nothing.
    EXPECT_EQ(cost(), (Color{1, 0.125f, 0}));
    dialog.OnClickUpgrade();
    ExpectTip("tip_no_skillpoint");
    EXPECT_EQ(hero().GetSkill(0)->GetLevel(), 4);

    // One more hero level brings one more point: 5 less the 3 spent leaves 2, just enough, and the
    // price turns green.
    hero()._charState._level = 6;
    dialog.Show(hero().GetSkill(0), &hero(), false);
    EXPECT_EQ(cost(), (Color{0.125f, 1, 0}));
    dialog.OnClickUpgrade();
    EXPECT_EQ(hero().GetSkill(0)->GetLevel(), 5);

    // With the last argument true the pop-up is for viewing: it offers the done button in place of
    // the upgrade, although it has a hero.
    dialog.Show(hero().GetSkill(0), &hero(), true);
    Step();
    EXPECT_FALSE(Shown("skill_upgrade"));
    EXPECT_TRUE(Shown("skill_done"));
}

TEST(PotentialRefundTest, ARefundAddsTheCostOfEachLevelTakenBack) {
    // levels taken back, from the level, and the stones that they cost
    for (const auto& [levels, from, stones] : {std::tuple{4, 302, 10}, {5, 5, 5}, {0, 5, 0}, {-1, 5, 0}, {6, 5, 0}}) {
        EXPECT_EQ(QianNengDlg::CanGetQianNengShi(levels, from), stones) << levels << " of " << from;
    }
    EXPECT_EQ(QianNengDlg::GetGoldCost(7), 70'000);
}

TEST_F(SkillDialogs, TheResetAsksAfreshEachTimeAndPricesTheLevelsChosen) {
    // The short form of the gold price, such as "40K", is expected in its English spelling, so the
    // language is fixed first.
    text::SetLanguage(Language::English);
    QianNengDlg& dialog = *QianNengDlg::Instance();
    const auto shown = [] {
        std::vector<std::string> texts;
        for (const Label* label : WholeCanvas().Find("qianneng_refund")->GetAllBelow<Label>())
            texts.push_back(label->text());
        return texts;
    };
    hero().SetQianNengLv(9);
    dialog.ShowUp(&hero());
    dialog.OnClickReset();
    // Half of 9 is 4 levels: at one stone and 10,000 gold each, that refunds 4 stones for 40,000
    // gold.
    EXPECT_THAT(shown(), testing::IsSupersetOf({"4/9", "x4", "40K"}));
    hero().SetQianNengLv(3);
    dialog.ShowUp(&hero());
    dialog.OnClickReset();
    dialog.OnClickMaxResetLv();
    EXPECT_THAT(shown(), testing::IsSupersetOf({"3/3", "x3", "30K"}));
    hero().SetQianNengLv(10);
    dialog.OnClickReset();
    // Chooses all ten levels and then backs out. The next opening must propose 5 again and not
    // remember the 10.
    dialog.OnClickMaxResetLv();
    dialog.OnClickCloseConfirmReset();
    dialog.OnClickReset();
    EXPECT_THAT(shown(), Contains("5/10"));
}

TEST_F(SkillDialogs, TheFirstPotentialRowIsTitledByTheHerosAttributeAndTheOthersKeepTheirOwn) {
    hero().SetQianNengLv(3);
    QianNengDlg::Instance()->ShowUp(&hero());
    std::vector<std::string> shown;
    for (const Label* label : WholeCanvas().Find("qianneng")->GetAllBelow<Label>()) shown.push_back(label->text());
    EXPECT_THAT(shown, testing::IsSupersetOf({hero().GetCharTypeStr() + text::Get("ui_increase"),
                                              text::Get("ui_qianneng_vit"), text::Get("ui_qianneng_crit")}));
}

TEST_F(SkillDialogs, ThePopUpShowsANewSkillAsNotLearntAndOneAtTheTopWithItsTip) {
    hero()._charState._level = 60;
    // Puts each skill back to a state not learnt, so only the one raised below, to the top level
    // 10, has a level.
    for (SkillState& skill : hero()._charState._skill_states) skill = {};
    hero()._charState._skill_states.at(1)._level = 10;
    hero().InitSkill();
    SingleSkillShowDlg& dialog = *SingleSkillShowDlg::Instance();
    dialog.Show(hero().GetSkill(0), &hero(), false);
    RunFor(0.5f);
    EXPECT_THAT(probe::VisibleTexts(), testing::IsSupersetOf({text::Get("ui_not_learn"), std::string("1")}));
    EXPECT_TRUE(Shown("skill_upgrade"));

    dialog.Show(hero().GetSkill(1), &hero(), false);
    RunFor(0.5f);
    EXPECT_FALSE(Shown("skill_upgrade"));
    EXPECT_THAT(probe::VisibleTexts(), Contains(text::Get("tip_max_level")));
    EXPECT_THAT(probe::VisibleTexts(), Not(Contains(text::Get("ui_skill_next"))));
    TakeTips();
    // The button is hidden at the top level, but the handler is called directly and must answer
    // with a tip and leave the level at 10.
    dialog.OnClickUpgrade();
    ExpectTip("tip_max_level");
    EXPECT_EQ(hero().GetSkill(1)->GetLevel(), 10);
}

TEST_F(SkillDialogs, ThePopUpMarksTheSkillsKindAndShowsAManaCostInItsPlace) {
    CharControl& chained = Chained();
    SingleSkillShowDlg& dialog = *SingleSkillShowDlg::Instance();
    const std::string basic = text::Get("ui_skilltype_basic"), anger = text::Get("ui_skilltype_anger");
    for (const auto& skill : chained.GetSkillList()) {
        // Only SkillData has the type and mana cost compared below; an entry of another class is
        // skipped.
        const auto active = std::dynamic_pointer_cast<SkillData>(skill);
        if (!active) continue;
        dialog.Show(active, &chained, false);
        RunFor(0.5f);
        const auto texts = probe::VisibleTexts();
        const std::string cost = text::Get("ui_cost_mp") + std::to_string(active->GetManaCost());
        const bool is_basic = active->_type == eSkillMainType::Basic, is_anger = active->_type == eSkillMainType::Anger,
                   is_mana = active->_type == eSkillMainType::Mana;
        // Each skill must show the mark of its own kind and neither of the others. A mana skill is
        // marked by its cost and not by a word.
        EXPECT_EQ(std::ranges::count(texts, basic) > 0, is_basic) << active->_name;
        EXPECT_EQ(std::ranges::count(texts, anger) > 0, is_anger) << active->_name;
        EXPECT_EQ(std::ranges::count(texts, cost) > 0, is_mana) << active->_name;
    }
}

// A level-7 skill has gained its first two runes; the third shows the level that brings it, dimmed.
TEST_F(SkillDialogs, TheRuneChipsShowWhichRunesTheSkillsLevelHasBrought) {
    hero()._charState._level = 60;
    // The fields are the skill's level and then the levels of its three runes, with -1 for a rune
    // not gained. Level 7 has brought the runes of levels 4 and 7, and the one of level 10 is
    // still to come.
    hero()._charState._skill_states.at(0) = {7, 0, 0, -1};
    hero().InitSkill();
    const auto skill = hero().GetSkill(0);
    ASSERT_EQ(skill->_skill_runes.size(), 3u);
    SingleSkillShowDlg::Instance()->Show(skill, &hero(), false);
    RunFor(0.5f);
    const std::string names[] = {skill->_skill_runes[0].GetSkillRuneName(), skill->_skill_runes[1].GetSkillRuneName(),
                                 text::Format("ui_gain_skill_bonus", 10)};
    for (int chip = 0; chip < 3; ++chip) {
        // The look-up also checks the text: a rune's name on the first two chips, the level that
        // brings it on the third.
        Label* tip = Labelled(*WholeCanvas().Find(fmt::format("rune_chip_{}", chip)), names[chip]);
        ASSERT_TRUE(tip) << chip;
        EXPECT_EQ(tip->object().alpha, chip < 2 ? 1 : 0.5f) << chip;
    }
}

TEST_F(SkillDialogs, ARunePopUpAsksForItsMaterialsAndAtTheTopOrUngainedShowsItsTip) {
    hero()._charState._level = 60;
    // Skill level 10 has gained all three runes: the first at level 2, the second at its top of 5,
    // the third at 0.
    hero()._charState._skill_states.at(0) = {10, 2, 5, 0};
    hero().InitSkill();
    const auto skill = hero().GetSkill(0);
    const auto material = SkillRune::GetUpgradeMatType(skill->_skill_runes[0]._units[0]._type);
    Give(material, 2);
    SingleSkillBonusDlg& dialog = *SingleSkillBonusDlg::Instance();
    TakeTips();
    // The last two arguments say whether the rune is gained and which skill level brings it.
    dialog.ShowUp(&hero(), skill, 0, true, 4);
    RunFor(0.5f);
    // From rune level 2 the next one takes three materials and the bag holds two, so the count is
    // red and the click must take nothing.
    Label* count = Labelled(*WholeCanvas().Find("skill_rune"), "x3");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->color(), (Color{1, 0, 0}));
    dialog.OnClickUpgrade();
    ExpectTip("tip_no_rune");
    EXPECT_EQ(bag().GetItemCount(material), 2);
    EXPECT_EQ(skill->_skill_runes[0].GetLevel(), 2);

    dialog.ShowUp(&hero(), skill, 1, true, 7);
    RunFor(0.5f);
    EXPECT_FALSE(Shown("rune_upgrade"));
    EXPECT_THAT(probe::VisibleTexts(), Contains(text::Format("tip_max_level", 7)));
    // A rune at its top answers with the same tip as one without materials, and its level stays at
    // 5.
    dialog.OnClickUpgrade();
    ExpectTip("tip_no_rune");
    EXPECT_EQ(skill->_skill_runes[1].GetLevel(), 5);

    // Passed as not gained although the state above has it at level 0: the pop-up goes by this
    // argument and shows the level that brings the rune.
    dialog.ShowUp(&hero(), skill, 2, false, 10);
    RunFor(0.5f);
    EXPECT_THAT(probe::VisibleTexts(),
                testing::IsSupersetOf({text::Format("ui_gain_skill_bonus_detail", 10),
                                       text::Get("ui_skill_bonus") + "-" + skill->_skill_runes[2].GetSkillRuneName()}));
}

// A passive or leader skill shows its own marker, no mana cost and no rune chips.
TEST_F(SkillDialogs, APassiveOrLeaderPopUpShowsItsMarkerAndNoChips) {
    const std::string basic = text::Get("ui_skilltype_basic"), anger = text::Get("ui_skilltype_anger");
    SingleSkillShowDlg& dialog = *SingleSkillShowDlg::Instance();
    // A basic skill is shown first, so that its marker or its rune chips would be caught if the
    // next Show left them standing.
    dialog.Show(hero().GetSkill(0), &hero(), false);
    for (const bool leader : {false, true}) {
        auto skill = std::make_shared<SkillPassive>();
        // The skill is made by hand, so it borrows the name of one the hero has.
        skill->_name = hero().GetSkill(0)->_name;
        skill->_leader_skill = leader;
        skill->SetLevel(1, -1, -1, -1, nullptr);
        dialog.Show(skill, &hero(), false);
        RunFor(0.5f);
        const auto texts = probe::VisibleTexts();
        EXPECT_THAT(texts, Contains(text::Get(leader ? "ui_skilltype_leader" : "ui_skilltype_passive"))) << leader;
        EXPECT_THAT(texts, Not(Contains(basic))) << leader;
        EXPECT_THAT(texts, Not(Contains(anger))) << leader;
        // The cost label is the word followed by a number, so the test looks for the beginning of
        // the text and not for one exact cost.
        EXPECT_THAT(texts, Not(Contains(testing::StartsWith(text::Get("ui_cost_mp"))))) << leader;
        for (int chip = 0; chip < 3; ++chip) EXPECT_FALSE(Shown(fmt::format("rune_chip_{}", chip))) << leader;
    }
}

}  // namespace
