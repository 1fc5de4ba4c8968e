/*
 * Drives the page on which up to five heroes are laid out over six places, by taps on heads and
 * places, by dragging and by switching presets. SetUp() hires heroes 0 to 7 with known positions
 * and opens the page; Arrange() writes a team and leader to the save data and rebuilds the page
 * from it. Checks compare three views of one team: the stored positions, what the places show and
 * the heroes on the map. The map lags behind the other two until the page closes after a change,
 * while the quick chooser updates it at once.
 */
#include <gmock/gmock.h>

#include "core/dlg_all.h"
#include "core/sound_manager.h"
#include "platform/input/input.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/model_view.h"
#include "platform/ui/widgets/sprite.h"
#include "support/game_test.h"
#include "ui/heroes/team/team_setting_control.h"
#include "ui/heroes/team/ui_hero_3d_show.h"
#include "units/char_control.h"
#include "world/map/map_control.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Team = std::vector<int>;
using enum eHeroPositionType;

constexpr int kFront = 0, kBack = 1;  // heroes 0 and 2..4 stand in front, 1 and 5..7 behind

struct TeamPage : GameTest {
    void SetUp() override {
        GameTest::SetUp();
        for (int index = 0; index < 8; ++index) {
            CharState state = hero(index)._charState;
            state._unlocked = true;
            state._pos_type = index == kBack || index >= 5 ? Back : Front;
            hero(index).SetupState(state);
        }
        SoundManager::SoundAsked().Connect(*this, [this](const std::string& sound) { _sounds.push_back(sound); });
        Open();
    }

    void Open() {
        DlgAll::Instance()->OnClickOpenDlg(TeamSettingControl::kTab);
        Step();
    }
    void Close() {
        DlgAll::Instance()->OnClickCloseDlg();
        Step();
    }
    // Rebuilds the page on that team, as a return to it would.
    void Arrange(const Team& team, int leader) {
        // Both values are stored for the preset active at the time, which is how tests fill a
        // second preset. Setup() itself does not count as a change that would rebuild the map's
        // team.
        data().SetTeamPositions(team);
        data().SetTeamLeaderHeroIndex(leader);
        page().Setup();
    }

    static TeamSettingControl& page() { return *TeamSettingControl::Instance(); }
    static CharControl& hero(int index) { return *data()._heros[index]; }
    static UIHero3DShow& slot(int k) { return *page()._slots[k]; }
    static UIHeroHead& head(int index) {
        for (UIHeroHead* one : page()._hero_head_list) {
            if (one->GetHero()->_char_index == index) return *one;
        }
        // Unhired heroes have no head, so asking for one ends the test instead of returning a bad
        // reference.
        throw std::out_of_range("no head");
    }
    static Team team() { return data().GetTeamPositions(); }
    static std::vector<int> shown() {
        std::vector<int> heroes;
        for (const UIHero3DShow* one : page()._slots) heroes.push_back(one->GetHeroIndex());
        return heroes;
    }
    static std::vector<int> map_team() {
        std::vector<int> heroes;
        for (const CharControl* one : MapControl::Instance()->_map_heros) heroes.push_back(one->_char_index);
        return heroes;
    }

    // Carries the picture of place `from` to the point `to`, as a finger would.
    void Drag(int from, Vec2 to) {
        // Input works in screen coordinates while `to` is in canvas units, hence the conversion. A
        // Step() after each event lets the page handle it in a frame of its own; the moves advance
        // by an eighth of the way, and the last lands on the end point.
        const Vec2 start = probe::ScreenRect(*slot(from).object().Find("figure")).centre();
        const Vec2 end = Canvas::ToScreen(to);
        input::Post({input::Event::Kind::Down, start});
        Step();
        for (int i = 1; i <= 8; ++i) {
            input::Post({input::Event::Kind::Move, start + (end - start) * (i / 8.f)});
            Step();
        }
        input::Post({input::Event::Kind::Up, end});
        Step();
    }
    static Vec2 CentreOf(int k) { return Canvas::FromScreen(probe::ScreenRect(slot(k).object()).centre()); }

    std::vector<std::string> _sounds;
};

TEST_F(TeamPage, HeadsAndPlacesChangeTheTeamWithinItsLimits) {
    struct Case {
        Team before;
        int hero;
        bool remove;
        Team after;
        const char* tip;
    };
    // With place 1 taken, a tapped front hero goes to 2 and the next to 0. A back hero goes to 4,
    // or to 3 once 4 and 5 are taken. A tap on a member's head changes nothing. A sixth hero is
    // refused although place 3 is free, because five is the limit, and the last hero cannot be
    // taken out.
    const Case cases[] = {
        {{-1, 0, -1, -1, -1, -1}, 2, false, {-1, 0, 2, -1, -1, -1}, nullptr},
        {{-1, 0, 2, -1, -1, -1}, 3, false, {3, 0, 2, -1, -1, -1}, nullptr},
        {{-1, 0, -1, -1, -1, -1}, 1, false, {-1, 0, -1, -1, 1, -1}, nullptr},
        {{-1, 0, -1, -1, 5, 6}, 7, false, {-1, 0, -1, 7, 5, 6}, nullptr},
        {{-1, 0, -1, -1, 1, -1}, 1, false, {-1, 0, -1, -1, 1, -1}, nullptr},
        {{0, 2, 3, -1, 1, 5}, 6, false, {0, 2, 3, -1, 1, 5}, "tip_failed_shangzhen"},
        {{-1, 0, -1, -1, 1, -1}, 1, true, {-1, 0, -1, -1, -1, -1}, nullptr},
        {{-1, 0, -1, -1, -1, -1}, 0, true, {-1, 0, -1, -1, -1, -1}, "tip_one_hero_atleast"},
    };
    for (const auto& [before, index, remove, after, tip] : cases) {
        // Place 1 is filled in each row, so before[1] names a valid leader.
        Arrange(before, before[1]);
        if (remove) {
            slot(hero(index).GetTeamPos()).OnClicked();
        } else {
            head(index).OnClicked();
        }
        Step();
        EXPECT_EQ(team(), after) << index;
        EXPECT_EQ(shown(), after) << index;
        EXPECT_EQ(head(index)._in_team_sign->active(), std::ranges::count(after, index) > 0) << index;
        EXPECT_EQ(TakeTips(), tip ? std::vector{text::Get(tip)} : std::vector<std::string>()) << index;
        EXPECT_EQ(page().NeedsRefreshHero(), after != before) << index;
        // Closing and reopening clears the refresh flag, which would otherwise still be set from
        // this case when a later one expects it clear.
        Close();
        Open();
    }
}

TEST_F(TeamPage, TheLeaderIsChosenAmongTheTeamAndReplacedWhenItLeaves) {
    Arrange({-1, 0, 2, -1, 1, -1}, 0);
    page().ShowSetTeamLeader();
    page().ShowSetTeamLeader();  // opened again, it offers the team afresh
    std::vector<int> offered;
    for (UIHeroHead* one : page()._leader_hero_head_p->GetAllBelow<UIHeroHead>()) {
        offered.push_back(one->GetHero()->_char_index);
    }
    // In the order of places 1, 2 and 4, and three heads instead of six although the panel was
    // opened twice.
    EXPECT_THAT(offered, ElementsAre(0, 2, 1));
    page()._leader_hero_head_p->GetAllBelow<UIHeroHead>()[2]->OnClicked();
    EXPECT_FALSE(page()._choose_leader_panel->active());
    EXPECT_EQ(store::Get<int>("team_leader"), 1);
    EXPECT_TRUE(slot(4)._leader_sign->active());
    EXPECT_TRUE(head(1)._leader_sign->active());
    EXPECT_FALSE(head(0)._leader_sign->active());

    // Takes the leader, hero 1, out of place 4; the lead passes to hero 0, who stands in the
    // lowest filled place.
    slot(4).OnClicked();
    EXPECT_EQ(store::Get<int>("team_leader"), 0);
    EXPECT_TRUE(slot(1)._leader_sign->active());
}

TEST_F(TeamPage, DraggingMovesOrSwapsAndTheLeaderStays) {
    struct Case {
        int from, to;
        Team after;
        Team before = {-1, 0, 2, -1, 1, -1};
        int leader = 2;
    };
    // Hero 2 leads, and is displaced in the second case, which leaves the team without it for a moment.
    const Case cases[] = {
        {1, 3, {-1, -1, 2, 0, 1, -1}},
        {1, 2, {-1, 2, 0, -1, 1, -1}},
        {4, 1, {-1, 1, 2, -1, 0, -1}},
        {5, 2, {-1, 0, -1, -1, 1, 2}},
        // a team of one, which could not be taken out, moves
        {1, 5, {-1, -1, -1, -1, -1, 0}, {-1, 0, -1, -1, -1, -1}, 0},
    };
    // Dropping on a filled place swaps the two, whatever their front or back kind: 4 onto 1
    // exchanges heroes 1 and 0. It works from an empty place too: 5 onto 2 sends hero 2 to place 5
    // and leaves 2 empty.
    for (const auto& [from, to, after, before, leader] : cases) {
        Arrange(before, leader);
        Drag(from, CentreOf(to));
        EXPECT_EQ(team(), after) << from << " to " << to;
        EXPECT_EQ(shown(), after) << from << " to " << to;
        EXPECT_EQ(store::Get<int>("team_leader"), leader) << from << " to " << to;
        EXPECT_TRUE(slot(std::ranges::find(after, leader) - after.begin())._leader_sign->active());
        EXPECT_THAT(TakeTips(), IsEmpty());
    }
}

TEST_F(TeamPage, APictureDroppedOutsideThePlacesSlidesBackAndNothingChanges) {
    Arrange({-1, 0, -1, -1, 1, -1}, 0);
    // Reopens the page so that the drag starts with no pending change, for the check of
    // NeedsRefreshHero() at the end.
    Close();
    Open();
    const Team before = team();
    Drag(1, {-1100, 600});
    Object& figure = *slot(1).object().Find("figure");
    // Still away from its place right after the release: the way back takes time, here less than
    // 0.3 s.
    EXPECT_NE(figure.position, Vec3(0));
    // the base of the carried model, put away while it is carried, comes back with it
    EXPECT_FALSE(page()._3d_hero_bases[0]->show_plinth);
    RunFor(0.3f);
    EXPECT_TRUE(page()._3d_hero_bases[0]->show_plinth);
    EXPECT_EQ(figure.position, Vec3(0));
    EXPECT_EQ(figure.scale, Vec3(1));
    EXPECT_EQ(team(), before);
    EXPECT_FALSE(page().NeedsRefreshHero());
}

TEST_F(TeamPage, APresetBringsItsOwnTeamAndOnlyWithSyncItsGearSet) {
    // Fills preset 0, then switches the stored index to write a different team and leader into
    // preset 1, and returns to 0. Setup() then brings the page back to the first team.
    Arrange({-1, 0, -1, -1, 1, -1}, 0);
    data().SetCurTeamSetIndex(1);
    Arrange({-1, 2, -1, -1, 5, -1}, 5);
    data().SetCurTeamSetIndex(0);
    page().Setup();

    page().SetTeamSet1();
    EXPECT_EQ(store::Get<int>("teamset_index"), 1);
    EXPECT_EQ(shown(), Team({-1, 2, -1, -1, 5, -1}));
    EXPECT_TRUE(slot(4)._leader_sign->active());
    EXPECT_EQ(hero(2)._charState._currentEquipmentsIndex, 0);
    EXPECT_THAT(_sounds, IsEmpty());

    // Turning the option on acts at once on the team shown: heroes 2 and 5 go to set 1, the number
    // of the active preset, while hero 0 is not among them and stays at 0.
    page().OnClickCheckTeamSetTongBu();
    EXPECT_EQ(store::Get<int>("teamset_tb"), 1);
    for (const int index : {2, 5}) EXPECT_EQ(hero(index)._charState._currentEquipmentsIndex, 1) << index;
    EXPECT_EQ(hero(0)._charState._currentEquipmentsIndex, 0);
    _sounds.clear();

    page().SetTeamSet0();
    EXPECT_EQ(shown(), Team({-1, 0, -1, -1, 1, -1}));
    for (const int index : {0, 1}) EXPECT_EQ(hero(index)._charState._currentEquipmentsIndex, 0) << index;
    // Hero 2 is not in preset 0, so the switch passes him by and he keeps set 1.
    EXPECT_EQ(hero(2)._charState._currentEquipmentsIndex, 1);
    // One sound for the whole switch, not one for each hero.
    EXPECT_THAT(_sounds, ElementsAre("EquipWeapon"));

    Restart();
    EXPECT_TRUE(page()._teamset_tongbu);
    EXPECT_TRUE(page()._teamset_tongbu_check->active());
    EXPECT_EQ(hero(2)._charState._currentEquipmentsIndex, 1);
}

TEST_F(TeamPage, TheQuickChooserRebuildsTheMapTeamAtOnce) {
    Arrange({-1, 0, -1, -1, -1, -1}, 0);
    data().SetCurTeamSetIndex(1);
    Arrange({-1, 2, -1, -1, 5, -1}, 5);
    data().SetCurTeamSetIndex(0);
    Close();
    MapControl::Instance()->SetupMapHero();
    page().OnClickShowTeamQuickSet();
    Step();
    EXPECT_TRUE(page()._team_quickset->active());
    page().SetTeamSet1Quick();
    EXPECT_FALSE(page()._team_quickset->active());
    // Hero 5 leads preset 1 and comes first on the map, although he stands in place 4 and hero 2
    // in place 1.
    EXPECT_THAT(map_team(), ElementsAre(5, 2));
    EXPECT_TRUE(page().NeedsRefreshHero());
    EXPECT_EQ(page()._team_quick_set_texts[1]->color(), Color(0.9f, 0.9f, 0.9f));
    // Only the active preset wears the rim, on the page and in the chooser alike.
    for (const auto* rims : {&page()._team_set_rims, &page()._team_quick_set_rims}) {
        ASSERT_EQ(rims->size(), 2u);
        EXPECT_FALSE((*rims)[0]->active());
        EXPECT_TRUE((*rims)[1]->active());
    }
}

TEST_F(TeamPage, TheMapTeamIsRebuiltOnClosingOnlyAfterAChange) {
    Arrange({-1, 0, -1, -1, -1, -1}, 0);
    Close();
    MapControl::Instance()->SetupMapHero();
    EXPECT_THAT(map_team(), ElementsAre(0));

    Open();
    hero(2).AddToTeam(-1);
    EXPECT_THAT(map_team(), ElementsAre(0));
    Close();
    EXPECT_THAT(map_team(), ElementsAre(0, 2));

    // Stored behind the page's back, this shows whether closing rebuilt the map's team.
    data().SetTeamPositions({-1, 0, -1, -1, -1, -1});
    // Nothing is changed on the page this time, so the map keeps 0 and 2 although the store now
    // names hero 0 alone. A rebuild would give just 0.
    Open();
    Close();
    EXPECT_THAT(map_team(), ElementsAre(0, 2));

    // A trip to another tab sets the page up again, which must not forget the change.
    Open();
    head(1).OnClicked();
    page().Setup();
    Close();
    EXPECT_THAT(map_team(), ElementsAre(0, 1));
}

TEST_F(TeamPage, TheExtraGoldLineDropsAWholeNumbersPoint) {
    Arrange({-1, 0, -1, -1, 1, -1}, 0);
    const std::pair<float, std::string> cases[] = {{0, ""}, {12.5f, "12.5"}, {12, "12"}};
    for (const auto& [gold, shown_gold] : cases) {
        hero(0)._charAttribute._gold_add = gold;
        hero(1)._charAttribute._gold_add = 0;
        page().RefreshTeamPos(false);
        EXPECT_EQ(page()._team_extra_gold->text(),
                  shown_gold.empty() ? "" : text::Format("ui_team_extragold", shown_gold));
        EXPECT_EQ(page()._team_extra_gold_help->active(), gold > 0);
    }
}

TEST_F(TeamPage, EveryHiredHeroGetsAHeadInRosterOrderThatAddsItToTheTeam) {
    // Hero 3 drops out of the heads without leaving a gap between 2 and 4.
    hero(3)._charState._unlocked = false;
    page().Setup();
    std::vector<int> heads;
    for (const UIHeroHead* one : page()._hero_head_list) {
        heads.push_back(one->GetHero()->_char_index);
        EXPECT_EQ(one->_click_action, eUIHeadClickAction::AddToTeam);
    }
    EXPECT_THAT(heads, ElementsAre(0, 1, 2, 4, 5, 6, 7));
}

TEST_F(TeamPage, TheStoredPresetIsLitOnThePageAndInTheQuickChooserAndTheSyncOptionIsRead) {
    // The lit state comes first, so the second round also shows that the lights and the check mark
    // go out. With both keys deleted the page falls back to preset 0 and no sync.
    for (const bool second : {true, false}) {
        if (second) {
            store::Set("teamset_index", 1);
            store::Set("teamset_tb", 1);
        } else {
            store::Delete("teamset_index");
            store::Delete("teamset_tb");
        }
        page().Setup();
        for (int i = 0; i < TeamSettingControl::kPresets; ++i) {
            const bool lit = i == (second ? 1 : 0);
            for (const auto* bgs : {&page()._team_set_bgs, &page()._team_quick_set_bgs})
                EXPECT_EQ((*bgs)[i]->color(), lit ? Color(0.5f, 0.5f, 0.5f, 0.5f) : Color(0.2f, 0.2f, 0.2f, 0.5f));
            for (const auto* texts : {&page()._team_set_texts, &page()._team_quick_set_texts})
                EXPECT_EQ((*texts)[i]->color(), lit ? Color(0.9f, 0.9f, 0.9f) : Color(0.5f, 0.5f, 0.5f));
        }
        EXPECT_EQ(page()._teamset_tongbu, second);
        EXPECT_EQ(page()._teamset_tongbu_check->active(), second);
    }
}

TEST_F(TeamPage, AStoredLeaderOutsideTheTeamGivesWayToTheMemberInTheLowestPlace) {
    struct Case {
        Team team;
        int stored, leader;
    };
    // Hero 3 in place 1 takes over from a stored 5 and from -1 alike. The empty team comes last
    // and stays on the page, since the checks after the loop need it.
    for (const auto& [team, stored, leader] : {
             // hero 3 stands before hero 0, and is not the first that a front hero's order would fill
             Case{{-1, 3, -1, 0, -1, -1}, 5, 3},
             Case{{-1, 3, -1, 0, -1, -1}, -1, 3},
             // nobody to give way to
             Case{{-1, -1, -1, -1, -1, -1}, 2, 2},
         }) {
        Arrange(team, stored);
        EXPECT_EQ(store::Get<int>("team_leader"), leader) << stored;
    }
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(slot(k).IsEmpty()) << k;
        EXPECT_EQ(slot(k)._3d_hero_index, -1) << k;
        EXPECT_EQ(slot(k)._lb_name->text(), "") << k;
    }
    for (const Object* place : page()._3d_hero_p) EXPECT_TRUE(place->children().empty());
}

TEST_F(TeamPage, ModelsFillThePlacesInSlotOrderAndAreRebuiltByEachRefresh) {
    Arrange({-1, 0, -1, 2, -1, -1}, 0);
    hero(0)._charState._hp = 0;
    hero(2)._charState._hp = 1;
    page().RefreshTeamPos(true);
    // The repeated refresh must replace the models; adding to them would give two children in a
    // place where one is expected.
    page().RefreshTeamPos(true);
    std::vector<int> places, models;
    for (int k = 0; k < 6; ++k) places.push_back(slot(k)._3d_hero_index);
    for (const Object* place : page()._3d_hero_p) models.push_back(static_cast<int>(place->children().size()));
    // Places hold the number of their model, counted over the filled places: place 1 gets model 0
    // and place 3 gets model 1, while -1 stands for none.
    EXPECT_THAT(places, ElementsAre(-1, 0, -1, 1, -1, -1));
    EXPECT_THAT(models, ElementsAre(1, 1, 0, 0, 0));
    EXPECT_EQ(page()._battle_hero_texs[0]->object().parent(), slot(1)._head_icon.get());
    EXPECT_EQ(page()._battle_hero_texs[1]->object().parent(), slot(3)._head_icon.get());
    // a dead hero stands in black
    EXPECT_EQ(page()._battle_hero_texs[0]->color(), kBlack);
    EXPECT_EQ(page()._battle_hero_texs[1]->color(), kWhite);
    EXPECT_TRUE(page().NeedsRefreshHero());

    // A place for a hero whom the roster does not have stays empty, and takes no model.
    Arrange({99, 1, -1, -1, -1, -1}, 1);
    EXPECT_TRUE(slot(0).IsEmpty());
    // The unknown hero 99 in place 0 uses up no model number, so hero 1 gets the first.
    EXPECT_EQ(slot(1)._3d_hero_index, 0);
    EXPECT_EQ(store::Get<int>("team_leader"), 1);
}

TEST_F(TeamPage, TurningTheSyncOffLeavesTheSetsAsTheyAre) {
    data().SetCurTeamSetIndex(1);
    Arrange({-1, 4, -1, -1, -1, -1}, 4);
    page().OnClickCheckTeamSetTongBu();
    EXPECT_EQ(hero(4)._charState._currentEquipmentsIndex, 1);
    EXPECT_THAT(_sounds, ElementsAre("EquipWeapon"));
    // Moved off the preset's number by hand: if switching the option off applied the sets once
    // more, the hero would be back at 1.
    hero(4).SetEquipmentSetIndex(0);
    _sounds.clear();
    page().OnClickCheckTeamSetTongBu();
    EXPECT_EQ(store::Get<int>("teamset_tb"), 0);
    EXPECT_FALSE(page()._teamset_tongbu_check->active());
    EXPECT_EQ(hero(4)._charState._currentEquipmentsIndex, 0);
    EXPECT_THAT(_sounds, IsEmpty());
}

}  // namespace
