#include <gmock/gmock.h>

#include "core/dlg_all.h"
#include "items/equipment/equipment_generator.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets/label.h"
#include "support/game_test.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/heroes/screen/rune_control.h"
#include "ui/inventory/chooser/choice_chips.h"
#include "units/char_control.h"

namespace {

using testing::ElementsAre;

struct HeroScreen : GameTest {
    void SetUp() override {
        GameTest::SetUp();
        data()._maxLevel = 60;
        for (int index : {0, 1, 5}) {
            CharState state = data()._heros[index]->_charState;
            state._unlocked = true;
            data()._heros[index]->SetupState(state);
        }
        Open();
    }

    void Open() {
        DlgAll::Instance()->OnClickOpenDlg(HeroInfoControl::kTab);
        Step();
    }
    static HeroInfoControl& screen() { return *HeroInfoControl::Instance(); }
    static CharState& state() { return screen().GetCurrentHero()->_charState; }
    static EquipmentBag& bag() { return *EquipmentBag::Instance(); }
    static auto Helmet(int level, int crit_lines, int quality = 1) {
        auto piece = EquipmentGenerator::GenerateEquipment(level, 0, 0, eEquipmentType::Head, -1, 2, 0, 0, 0);
        piece->_data._level = level;
        piece->_data._quality = quality;
        piece->_data._attrs.assign(crit_lines, {._type = eEquipmentAttrType::CritRate, ._value1 = 100});
        return piece;
    }
    void RecommendByCritRate() {
        screen().OnClickTuiJianEquipment();
        screen()._tuijian_equip_sps[1]->OnClicked();
        screen().OnClickConfirmTuiJian();
    }
};

TEST_F(HeroScreen, TheLeaderComesFirstAndTheArrowsStopAtTheEnds) {
    data()._heros[5]->AddToTeam(2);
    data()._heros[5]->SetToLeader();
    Open();
    screen().OnClickShowHeroLeft();
    EXPECT_EQ(screen().GetCurrentHero()->_char_index, 5);
    for (int i = 0; i < 5; ++i) screen().OnClickShowHeroRight();
    EXPECT_EQ(screen().GetCurrentHero()->_char_index, 1);
}

TEST_F(HeroScreen, AFourthCriterionTakesTheThirdRankAndTheRestCloseUp) {
    const auto& chips = screen()._tuijian_equip_sps;
    const auto ranks = [&] {
        return std::vector{chips[0]->_order, chips[1]->_order, chips[2]->_order, chips[3]->_order};
    };
    for (int i = 0; i < 4; ++i) chips[i]->OnClicked();
    EXPECT_THAT(ranks(), ElementsAre(1, 2, 0, 3));
    chips[0]->OnClicked();
    EXPECT_THAT(ranks(), ElementsAre(0, 1, 0, 2));
}

TEST_F(HeroScreen, TheRecommendationTakesOnlyWhatIsWearableAndStrictlyBetter) {
    const auto worn = Helmet(1, 1, 4), better = Helmet(1, 6);
    screen().SetHeroEquipment(0, worn);
    bag().AddItem(Helmet(1, 1, 4), false);
    bag().AddItem(Helmet(40, 9), false);
    RecommendByCritRate();
    EXPECT_EQ(state().GetCurrentEquipments().at(0), worn);

    bag().AddItem(better, false);
    RecommendByCritRate();
    EXPECT_EQ(state().GetCurrentEquipments().at(0), better);
    EXPECT_EQ(bag().PosOf(*better), -1);
    EXPECT_GE(bag().PosOf(*worn), 0);
    EXPECT_TRUE(worn->_locked);
}

TEST_F(HeroScreen, TakingAllOffNeedsRoomForEveryPiece) {
    screen().SetHeroEquipment(0, Helmet(1, 1));
    screen().SetHeroEquipment(1, Helmet(1, 1));
    const int worn = Saturate(state().GetCurrentEquipments().size());
    while (!bag().IsFull(worn - 1)) bag().AddItem(Helmet(1, 1), false);
    screen().OnClickDropAllEquipment();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_equipbag")));
    EXPECT_EQ(std::ssize(state().GetCurrentEquipments()), worn);

    bag().RemoveItem(*bag().At(0));
    screen().OnClickDropAllEquipment();
    EXPECT_TRUE(state().GetCurrentEquipments().empty());
    EXPECT_TRUE(bag().IsFull());
    EXPECT_TRUE(screen().IsTuiJianNew());
}

TEST_F(HeroScreen, AdvancedBooksGoFirstAndNoneIsSpentAtTheCap) {
    using enum eEquipMatItemType;
    MaterialBag& materials = *MaterialBag::Instance();
    for (const auto book : {Other_ExpBook, Other_ExpBook2})
        materials.AddItem(EquipMatItem::GenerateEquipMatByType(book, 1), false);
    screen().RefreshShow();
    screen().OnClickAddExp();
    EXPECT_EQ(materials.GetItemCount(Other_ExpBook2), 0);
    EXPECT_GT(state()._level, 1);

    data()._maxLevel = state()._level;
    screen().OnClickAddExp();
    Step();
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_max_level")));
    EXPECT_EQ(materials.GetItemCount(Other_ExpBook), 1);
}

TEST_F(HeroScreen, ARuneSlotShowsItsStoneOrSaysWhenItOpens) {
    auto& slot = Canvas::Layer(CanvasLayer::Screen).AddChild().Add<RuneControl>(1);
    slot.Setup({eRuneType::JingJian, 2}, false);
    EXPECT_FALSE(slot._empty->active());
    slot.Setup({eRuneType::Blue_Empty, 0}, false);
    EXPECT_TRUE(slot._empty->active());
    slot.Setup({}, true);
    slot.OnClicked();
    Step();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Format("tip_need_skill_lv", 6)));
}

TEST_F(HeroScreen, TheMainAttributeIsMarkedInOrangeWithItsWordInBrackets) {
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
        std::vector<std::string> shown;
        for (int type = 0; type < 3; ++type) {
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

// No hero of the roster has every attribute as its main one, but the page must not misread one that had.
TEST_F(HeroScreen, AHeroOfEveryAttributeHasNoMainAttributeMarked) {
    screen().GetCurrentHero()->_charType = eCharType::All;
    screen().RefreshShow();
    for (const Label* label : DlgAll::Instance()->_hero_info_dlg->GetAllBelow<Label>(true)) {
        EXPECT_EQ(label->text().find("[ff8800]"), std::string::npos) << label->text();
        EXPECT_NE(label->color(), Color::Bytes(200, 100, 0)) << label->text();
    }
}

}  // namespace
