#include <gmock/gmock.h>

#include <cmath>
#include <map>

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
#include "ui/heroes/skills/text_tab_control.h"
#include "units/char_control.h"
#include "units/skills/skill_data.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

constexpr auto kStone = eEquipMatItemType::QianNengShi;

struct SkillDialogs : GameTest {
    static CharControl& hero() { return *data()._heros[0]; }
    static MaterialBag& bag() { return *MaterialBag::Instance(); }
    static void Give(eEquipMatItemType type, int count) {
        bag().AddItem(EquipMatItem::GenerateEquipMatByType(type, count), false);
    }
    void ExpectTip(const char* key) { EXPECT_THAT(TakeTips(), ElementsAre(text::Get(key))); }

    static void Reset(int levels) {
        QianNengDlg& dialog = *QianNengDlg::Instance();
        dialog.ShowUp(&hero());
        dialog.OnClickReset();
        dialog.OnClickMinResetLv();
        for (int i = 1; i < levels; ++i) dialog.OnClickAddResetLv();
        dialog.OnClickConfirmResetLv();
    }
};

TEST_F(SkillDialogs, WithoutAHeroNothingIsOfferedOrSpent) {
    const auto skill = std::make_shared<SkillData>(hero().GetSkill(0)->Clone());
    skill->SetLevel(4, 0, -1, -1, nullptr);
    const auto material = SkillRune::GetUpgradeMatType(skill->_skill_runes[0]._units[0]._type);
    Give(material, 5);
    SingleSkillShowDlg::Instance()->Show(skill, nullptr, false);
    RunFor(0.5f);
    EXPECT_THAT(probe::VisibleTexts(), Not(Contains(text::Get("ui_skill_upgrade"))));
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
            SkillChainSettingDlg::Instance()->ShowUp(shown);
            for (const auto& skill : shown->GetSkillList()) {
                SingleSkillShowDlg::Instance()->Show(skill, shown, false);
                Step(3);
                EXPECT_THAT(probe::Audit(), testing::IsEmpty()) << skill->_name;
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
        std::map<float, std::string> widths;
        for (CharControl* shown : data()._heros) {
            for (const auto& skill : shown->GetSkillList()) {
                for (CharControl* owner : {shown, static_cast<CharControl*>(nullptr)}) {
                    SingleSkillShowDlg::Instance()->Show(skill, owner, owner == nullptr);
                    Step(3);
                    Object& frame = *WholeCanvas().Find("skill_close")->parent();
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
    for (const auto& [language, skill_level, potential_word] :
         {std::tuple{Language::Chinese, "等级4", "等级 "}, std::tuple{Language::English, "Lv.4", "Lv. "}}) {
        text::SetLanguage(language);
        SingleSkillShowDlg::Instance()->Show(skill, &hero(), false);
        RunFor(0.5f);
        EXPECT_THAT(probe::VisibleTexts(), Contains(skill_level));
        SingleSkillShowDlg::Instance()->OnClickClose();
        QianNengDlg::Instance()->ShowUp(&hero());
        RunFor(0.5f);
        EXPECT_THAT(probe::VisibleTexts(), Contains(potential_word + std::to_string(hero().GetQianNengLv_MainAttr())));
        QianNengDlg::Instance()->OnClickClose();
        RunFor(0.5f);
    }
    text::SetLanguage(before);
}

TEST_F(SkillDialogs, ARuneTakesOneMoreMaterialEachLevelUpToTheFifth) {
    hero()._charState._level = 20;
    const auto skill = hero().GetSkill(0);
    while (skill->GetLevel() < 4) ASSERT_TRUE(hero().UpgradeSkill(*skill));
    const auto material = SkillRune::GetUpgradeMatType(skill->_skill_runes[0]._units[0]._type);
    Give(material, 30);
    TakeTips();
    SingleSkillBonusDlg::Instance()->ShowUp(&hero(), skill, 0, true, 4);
    // The title is the word for runes, a dash and the rune's name.
    std::vector<std::string> texts;
    for (const Label* label : WholeCanvas().Find("skill_rune")->GetAllBelow<Label>()) texts.push_back(label->text());
    EXPECT_THAT(texts,
                testing::Contains(text::Get("ui_skill_bonus") + "-" + skill->_skill_runes[0].GetSkillRuneName()));
    for (int i = 0; i < 6; ++i) SingleSkillBonusDlg::Instance()->OnClickUpgrade();
    ExpectTip("tip_no_rune");
    Restart();
    EXPECT_EQ(hero().GetSkill(0)->_skill_runes[0].GetLevel(), 5);
    EXPECT_EQ(bag().GetItemCount(material), 15);
}

TEST_F(SkillDialogs, DamagedChainsLoseTheirUnknownSkills) {
    hero().SetActionPriority({1, 40, 0}, true, {99}, false, {7, 2});
    SkillChainSettingDlg::Instance()->ShowUp(&hero());
    SkillChainSettingDlg::Instance()->OnClickConfirm();
    EXPECT_THAT(hero().GetActionPriority(), ElementsAre(1, 0));
    EXPECT_EQ(hero().GetActionSinglePriority(), hero()._action_prioritys);
    EXPECT_THAT(hero().GetActionBossPriority(), ElementsAre(2));
}

TEST_F(SkillDialogs, AChainHoldsSixAndIsStoredOnlyWhenConfirmed) {
    SkillChainSettingDlg& dialog = *SkillChainSettingDlg::Instance();
    hero().SetActionPriority({0}, false, {0}, false, {0});
    dialog.ShowUp(&hero());
    dialog.OnClickAddItem(2);
    dialog.OnClickClose();
    dialog.ShowUp(&hero());
    for (int i = 0; i < 7; ++i) dialog.OnClickAddItem(1);
    dialog.OnClickConfirm();
    EXPECT_THAT(hero().GetActionPriority(), ElementsAre(0, 1, 1, 1, 1, 1));
}

TEST_F(SkillDialogs, AResetRefundsWhatEachLevelCostOrChangesNothing) {
    hero().SetQianNengLv(155);
    data().SetGold(99'999);
    Reset(10);
    ExpectTip("tip_no_gold");

    data().SetGold(100'000);
    Give(kStone, 9985);
    Reset(10);
    ExpectTip("tip_qianneng_over_max");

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
    const auto stored = [] {
        return std::vector{store::Get<std::string>("hero0_ap"), store::Get<std::string>("hero0_aps"),
                           store::Get<std::string>("hero0_apb")};
    };
    hero()._action_prioritys = {0, 1, 2};
    hero().SetActionPriority({0, 1, 0}, false, {1}, false, {1, 1});
    dialog.ShowUp(&hero());
    EXPECT_EQ(dialog.EditingTabIndex(), 0);
    dialog.OnClickRemoveItem(0, 2);  // by place: the first 0 stays
    dialog.OnClickAddItem(2);
    tab("chain_boss");
    dialog.OnClickBackToDefault();
    dialog.OnClickRemoveItem(0, 0);
    dialog.OnClickRemoveItem(1, 0);
    dialog.OnClickAddItem(1);
    tab("chain_single");
    dialog.OnClickRemoveItem(1, 0);
    ExpectTip("tip_one_skill_left");
    dialog.OnClickEnableSingleTarget();
    dialog.OnClickEnableSingleTarget();
    dialog.OnClickConfirm();
    EXPECT_THAT(stored(), ElementsAre("0-1-2", "0:1", "1:2-1"));
    EXPECT_THAT(hero()._action_prioritys, ElementsAre(0, 1, 2));

    hero()._charState._skill_states.at(2)._level = 0;  // not learnt, yet it may be chained
    hero().InitSkill();
    dialog.ShowUp(&hero());
    dialog.OnClickAddItem(2);
    tab("chain_single");
    dialog.OnClickAddItem(0);
    dialog.OnClickConfirm();
    EXPECT_THAT(stored(), ElementsAre("0-1-2-2", "1:1-0", "1:2-1"));
}

TEST_F(SkillDialogs, EachPotentialRowShowsItsTrackAndTheNextRiseInGreen) {
    struct Case {
        int level;
        std::vector<std::string> texts;
    };
    const std::string lv = text::Get("ui_level") + " ";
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
        if (level == 0) {
            EXPECT_THAT(shown, Not(Contains(testing::StartsWith(lv))));
        }
    }
}

TEST_F(SkillDialogs, ATalentAsksForALevelAndForPointsOnlyWhenDue) {
    hero()._gifts.clear();
    for (int i = 0; i < 6; ++i) hero()._gifts.push_back({._index = i});
    GiftData& talent = hero()._gifts.back();  // needs a hero of level 20
    SingleGiftShowDlg& dialog = *SingleGiftShowDlg::Instance();
    struct Case {
        int hero_level, level, star;
        std::string lv, need_level, need_points;
    };
    const std::string need_level = text::Format("ui_need_hero_lv", 20);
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
        EXPECT_EQ(dialog._desc->text().empty(), level == 0);
    }
    talent._level = 3;
    dialog.Show(talent, hero());
    EXPECT_FLOAT_EQ(dialog._gift_item->_lv_progress->value(), 0.3f);
    talent._level = GiftData::_MAX_LEVEL;
    dialog.Show(talent, hero());
    EXPECT_TRUE(dialog._max_lv_tip->active());
    EXPECT_EQ(dialog._next_desc->text(), "");
}

// A talent's node is dim until learnt, and the lines that leave it open from the fifth level.
TEST_F(SkillDialogs, ATalentsNodeIsDimUntilLearntAndItsLinesOpenAtTheFifthLevel) {
    Object& root = Canvas::Layer(CanvasLayer::Screen).AddChild();
    auto& node = root.AddChild().Add<GiftItemControl>();
    auto& line = root.AddChild().Add<GiftLine>();
    for (int i = 0; i < 3; ++i) line._gift_lines.push_back(&root.AddChild().Add<Sprite>());
    node._relative_line = &line;
    const Color light = Color::Bytes(200, 200, 200), open = Color::Bytes(0, 255, 170), shut = Color::Bytes(80, 80, 80);
    struct Case {
        int level;
        float icon_alpha;
        bool learnt;
        Color lines;
    };
    GiftData talent{._index = 0};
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
            EXPECT_TRUE(name.r == name.g && name.g == name.b && name.r < light.r) << name.r;
        }
        EXPECT_EQ(node._name->text(), talent.GetName());
        EXPECT_FLOAT_EQ(node._lv_progress->value(), level / 10.f);
        for (const Sprite* sprite : line._gift_lines) EXPECT_EQ(sprite->color(), lines);
    }

    SingleGiftShowDlg& dialog = *SingleGiftShowDlg::Instance();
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
    EXPECT_EQ(dialog._lv->text(), lv(5));
    EXPECT_FLOAT_EQ(dialog._gift_item->_lv_progress->value(), 0.5f);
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
    hero().SetQianNengLv(600);
    dialog.ShowUp(&hero());
    Step();
    EXPECT_FALSE(Shown("qianneng_upgrade"));
    Give(kStone, 1);
    dialog.OnClickUpgrade();
    ExpectTip("tip_max_level");

    hero().SetQianNengLv(150);
    dialog.ShowUp(&hero());
    EXPECT_THAT(shown("qianneng"), Contains("x2"));
    dialog.OnClickUpgrade();
    ExpectTip("tip_no_qiannengshi");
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
    for (int i = 0; i < 6; ++i) dialog.OnClickAddResetLv();
    EXPECT_THAT(shown("qianneng_refund"), Contains("9/9"));
    dialog.OnClickMinResetLv();
    dialog.OnClickSubResetLv();
    EXPECT_THAT(shown("qianneng_refund"), Contains("1/9"));
    dialog.OnClickCloseConfirmReset();
    hero().SetQianNengLv(0);
    dialog.OnClickReset();
    ExpectTip("tip_qianneng_lv_none");
}

TEST_F(SkillDialogs, AnUpgradesCostIsGreenOnlyWhenThePointsAreThere) {
    hero()._charState._level = 5;
    for (SkillState& skill : hero()._charState._skill_states) skill._level = 0;
    hero()._charState._skill_states.at(0)._level = 4;  // 3 of the 4 points spent: the fifth level costs 2
    hero().InitSkill();
    SingleSkillShowDlg& dialog = *SingleSkillShowDlg::Instance();
    const auto cost = [] {
        for (const Label* label : WholeCanvas().Find("skill")->GetAllBelow<Label>())
            if (label->text() == "2") return label->color();
        return kClear;
    };
    dialog.Show(hero().GetSkill(0), &hero(), false);
    Step();
    EXPECT_TRUE(Shown("skill_upgrade"));
    EXPECT_FALSE(Shown("skill_done"));
    EXPECT_EQ(cost(), (Color{1, 0.125f, 0}));
    dialog.OnClickUpgrade();
    ExpectTip("tip_no_skillpoint");
    EXPECT_EQ(hero().GetSkill(0)->GetLevel(), 4);

    hero()._charState._level = 6;
    dialog.Show(hero().GetSkill(0), &hero(), false);
    EXPECT_EQ(cost(), (Color{0.125f, 1, 0}));
    dialog.OnClickUpgrade();
    EXPECT_EQ(hero().GetSkill(0)->GetLevel(), 5);

    dialog.Show(hero().GetSkill(0), &hero(), true);
    Step();
    EXPECT_FALSE(Shown("skill_upgrade"));
    EXPECT_TRUE(Shown("skill_done"));
}

}  // namespace
