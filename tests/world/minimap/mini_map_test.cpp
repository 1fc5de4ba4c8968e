#include "world/minimap/mini_map.h"

#include <gmock/gmock.h>

#include "combat/battle_control.h"
#include "core/sound_manager.h"
#include "platform/render/image.h"
#include "platform/store/files.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "support/game_test.h"
#include "ui/theme/theme.h"
#include "world/avatar/joy_stick_control.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/map/map_template.h"
#include "world/map/map_thing_define.h"
#include "world/minimap/map_widget.h"
#include "world/minimap/transport_dlg.h"
#include "world/minimap/ui_tab_map.h"
#include "world/npcs/npc_action_control.h"

namespace {

class MiniMapTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        DataControl::SetReachMapIndex("0_9");
        Enter("0_0");
        map().SetupMapHero();
        map().Show(true);
        Step();
    }

    static MapControl& map() { return *MapControl::Instance(); }
    static MiniMap& minimap() { return *MiniMap::Instance(); }
    static TransportDlg& dialog() { return *TransportDlg::Instance(); }
    static void Enter(const std::string& map_index) { map().MoveToMap(map_index, true); }
    static Object& Named(std::string_view name) { return *Ref(Canvas::Layer(CanvasLayer::Dialogs).Find(name)); }
    static Object& Small(std::string_view name) { return *Ref(map()._map_ui->Find(name)); }

    // The fog over that point of the world.
    static MapFog::Cell Under(Vec3 world) {
        const Vec3 point = minimap().PositionWorldToMap(world);
        const Vec2 cell = glm::round(Vec2(point) * (MapFog::kSide / MapFog::kSpan) + (MapFog::kSide - 1) / 2.f);
        return minimap().fog().At(static_cast<int>(cell.x), static_cast<int>(cell.y));
    }
    // A fresh fog, as a first visit has it, with its counters as they start.
    static std::string FreshFog() {
        const std::string path = MiniMap::GetMaskFilePath("0_5");
        files::Delete(path);
        minimap().LoadMiniMap("0_5", 0);
        minimap().ResetMapSaveCD();
        return path;
    }

    static MapFog::Cell StoredAtOrigin(const std::string& map_index) {
        MapFog fog;
        fog.Load(MiniMap::GetMaskFilePath(map_index));
        return fog.At(16, 16);
    }

    void OpenDialog(const std::string& stone) {
        map()._stone_touched.Emit(stone, 0);
        Step(2);
    }

    // How thick the teleport dialog's fog stands over a cell.
    static float DialogFog(int column, int row) {
        for (const Sprite* sprite : Named("transport_dlg").GetAllBelow<Sprite>(true)) {
            const Image* image = sprite->picture().image();
            if (image && image->width == MapFog::kSide) return image->Pixel(column, row).a;
        }
        ADD_FAILURE() << "the dialog shows no fog";
        return -1;
    }

    static std::string OpenTabs() {
        std::string keys;
        for (const UITabMap* tab : dialog()._map_tabs) {
            if (tab->object().active()) keys += tab->_key + " ";
        }
        return keys;
    }
};

TEST_F(MiniMapTest, FogIsSavedOnLeavingAndOnQuitting) {
    minimap().LightMapMask(Vec3(0), 2);
    Enter("0_1");
    EXPECT_EQ(StoredAtOrigin("0_0"), MapFog::kClear);
    EXPECT_EQ(minimap().fog().At(16, 16), MapFog::kHidden);

    minimap().LightMapMask(Vec3(0), 2);
    Restart();
    EXPECT_EQ(StoredAtOrigin("0_1"), MapFog::kClear);

    files::Write(MiniMap::GetMaskFilePath("0_10"), "\2");
    MiniMap::ClearMaskInfo();
    EXPECT_EQ(StoredAtOrigin("0_1"), MapFog::kHidden);
    EXPECT_TRUE(files::Exists(MiniMap::GetMaskFilePath("0_10")));
}

TEST_F(MiniMapTest, OnlyAMovingHeroRevealsAndSaves) {
    RunFor(5);
    EXPECT_FALSE(files::Exists(MiniMap::GetMaskFilePath("0_0")));

    for (int step = 0; step < 200; ++step) {
        map()._main_hero->Place({step % 2 * 0.01f, 0, 0});
        Step();
    }
    EXPECT_EQ(StoredAtOrigin("0_0"), MapFog::kClear);
}

// Reveals come at every eleventh step that the hero moves, saves every 180 steps; a save starts the reveals' count
// again.
TEST_F(MiniMapTest, EveryEleventhMoveRevealsAndASaveStartsTheCountAgain) {
    const Vec3 home = map()._main_hero->object().WorldPosition(), away = home + Vec3(12, 0, 0);
    const std::string path = FreshFog();
    const auto move = [&](int first, int last, Vec3 around) {
        for (int step = first; step <= last; ++step) {
            map()._main_hero->Place(around + Vec3(step % 2 * 0.01f, 0, 0));
            Step();
        }
    };
    move(1, 10, home);
    EXPECT_EQ(Under(home), MapFog::kHidden);
    move(11, 11, home);
    EXPECT_EQ(Under(home), MapFog::kClear);
    move(12, 179, home);
    EXPECT_FALSE(files::Exists(path));
    move(180, 180, home);
    EXPECT_TRUE(files::Exists(path));
    move(181, 190, away);
    EXPECT_NE(Under(away), MapFog::kClear);
    move(191, 191, away);
    EXPECT_EQ(Under(away), MapFog::kClear);
}

// The save that fell due while the hero stood comes with his first step; the reveal does not.
TEST_F(MiniMapTest, AHeroStandingStillNeitherRevealsNorSaves) {
    const Vec3 home = map()._main_hero->object().WorldPosition();
    const std::string path = FreshFog();
    RunFor(10);
    EXPECT_FALSE(files::Exists(path));
    map()._main_hero->Place(home + Vec3(0.01f, 0, 0));
    Step();
    EXPECT_TRUE(files::Exists(path));
    EXPECT_EQ(Under(home), MapFog::kHidden);
}

TEST_F(MiniMapTest, AStrayTeamIsBroughtBackToAStone) {
    map()._main_hero->Place({20.5f, 0, 0});
    Step(2);
    EXPECT_TRUE(JoyStickControl::Instance()->IsStopControl());
    RunFor(4);
    EXPECT_FALSE(JoyStickControl::Instance()->IsStopControl());
    EXPECT_LT(glm::distance(map()._main_hero->object().position, map()._map_define->_transports[0]->_position), 2);
}

TEST_F(MiniMapTest, PictureAndSignsLieAsTheWorldDoes) {
    MapLayout layout(20, 20);
    layout.Set(16, 13, MapLayout::Cell::Floor);
    const Image image = chart::Paint(layout);
    const Vec2 point = minimap().PositionWorldToMap(layout.CentreOf(16, 13));
    const glm::ivec2 pixel((point / MapFog::kSpan + 0.5f) * Vec2(image.width, image.height));
    EXPECT_EQ(image.Pixel(pixel.x, pixel.y).a, 1);
    EXPECT_EQ(image.Pixel(image.width - pixel.x, pixel.y).a, 0);

    Enter("0_1");
    Step(2);
    const Vec3 chest = map()._map_define->_chests[0]->object().position;
    const Vec3 apart = (chest - map()._main_hero->object().position) * minimap()._scale;
    const Vec3 shown = Small("minimap").ToLocal(Small("sign_chest").WorldPosition());
    EXPECT_LT(glm::distance(Vec2(shown), Vec2(apart.x, apart.z)), 1);
}

// The legend names what this map's signs show, and no more: the village's people by their trade, and a field's
// way on and back, chest and boss; a map without a dungeon lists none.
TEST_F(MiniMapTest, TheLegendNamesTheSignsOfThisMap) {
    const auto listed = [] {
        std::vector<std::string> keys;
        for (const Widget* widget : Named("large_map").GetAllBelow<Widget>(true)) {
            const Object& line = widget->object();
            if (line.name.starts_with("ui_sign_") && line.active()) keys.push_back(line.name);
        }
        return keys;
    };
    struct Case {
        const char* map;
        std::vector<std::string> has, lacks;
    };
    const Case cases[] = {
        {"0_0",
         {"ui_sign_guide", "ui_sign_healer", "ui_sign_trader", "ui_sign_craft", "ui_sign_keeper", "ui_sign_dummy",
          "ui_sign_stone", "ui_sign_onward"},
         {"ui_sign_boss", "ui_sign_dungeon", "ui_sign_back"}},
        {"0_9", {"ui_sign_boss", "ui_sign_back"}, {"ui_sign_healer", "ui_sign_craft", "ui_sign_dummy"}},
    };
    for (const Case& c : cases) {
        Enter(c.map);
        Step(2);
        const std::vector<std::string> keys = listed();
        for (const std::string& key : c.has) EXPECT_TRUE(std::ranges::count(keys, key)) << c.map << " lacks " << key;
        for (const std::string& key : c.lacks) EXPECT_FALSE(std::ranges::count(keys, key)) << c.map << " has " << key;
    }
}

// Wherever a hero can stand, up against a wall or tucked into a corner of a glade, the chart shows ground under his
// arrow: its rounded edges lie beyond the floor, never across it.
TEST_F(MiniMapTest, TheChartDrawsAllGroundAHeroCanStandOn) {
    constexpr int kSteps = 12;
    constexpr float kReach = 0.5f - PlayerControl::kRadius;  // from the middle of a cell to a wall
    for (const std::string& map_index : MapTemplate::Indexes()) {
        const MapLayout& layout = MapTemplate::Find(map_index)->_layout;
        const Image image = chart::Paint(*MapTemplate::Find(map_index));
        int bare = 0;
        Vec3 first_bare{0};
        for (int y = 0; y < layout.height(); ++y) {
            for (int x = 0; x < layout.width(); ++x) {
                if (!layout.IsFloor(x, y)) continue;
                for (int i = 0; i <= kSteps; ++i) {
                    for (int j = 0; j <= kSteps; ++j) {
                        const Vec2 offset = (Vec2(i, j) / float{kSteps} * 2.f - 1.f) * kReach;
                        // Walls fill the cells that are not floor; the hero's middle keeps his girth from them.
                        bool clear = true;
                        for (int dy = -1; dy <= 1; ++dy) {
                            for (int dx = -1; dx <= 1; ++dx) {
                                if (layout.IsFloor(x + dx, y + dy)) continue;
                                const Vec2 gap = glm::max(glm::abs(offset - Vec2(dx, dy)) - 0.5f, 0.f);
                                clear = clear && glm::length(gap) >= PlayerControl::kRadius - 0.001f;
                            }
                        }
                        const Vec3 at = layout.CentreOf(x, y) + Vec3(offset.x, 0, offset.y);
                        // Nor does he stand against a fence.
                        for (const MapTemplate::Prop& prop : MapTemplate::Find(map_index)->_props) {
                            if (prop.footprint.x <= 0) continue;
                            const Vec2 gap =
                                glm::max(glm::abs(Vec2(at.x - prop.place.position.x, at.z - prop.place.position.z)) -
                                             prop.footprint / 2.f,
                                         0.f);
                            clear = clear && glm::length(gap) >= PlayerControl::kRadius - 0.001f;
                        }
                        if (!clear) continue;
                        const Vec2 point = minimap().PositionWorldToMap(at);
                        const glm::ivec2 pixel((point / MapFog::kSpan + 0.5f) * Vec2(image.width, image.height));
                        if (image.Pixel(pixel.x, pixel.y).a > 0.98f) continue;
                        if (bare++ == 0) first_bare = at;
                    }
                }
            }
        }
        EXPECT_EQ(bare, 0) << map_index << ": the first bare place is at " << first_bare.x << ", " << first_bare.z;
    }
}

// A fence closes the floor it stands on, and the chart shows it so: across the camp's palisade there is no ground,
// while its gate, and the ground a hero stands on either side, is ground.
TEST_F(MiniMapTest, TheChartDrawsAFenceAsClosedAndItsGateAsOpen) {
    const MapTemplate& camp = *MapTemplate::Find("0_4");
    const Image image = chart::Paint(camp);
    const auto alpha = [&](Vec3 at) {
        const Vec2 point = minimap().PositionWorldToMap(at);
        const glm::ivec2 pixel((point / MapFog::kSpan + 0.5f) * Vec2(image.width, image.height));
        return image.Pixel(pixel.x, pixel.y).a;
    };
    int fences = 0;
    for (const MapTemplate::Prop& prop : camp._props) {
        if (prop.footprint.x <= 0) continue;
        ++fences;
        EXPECT_LT(alpha(prop.place.position), 0.02f) << prop.place.position.x << ", " << prop.place.position.z;
        for (const float side : {-0.2f, 0.2f}) EXPECT_GT(alpha(prop.place.position + Vec3(0, 0, side)), 0.98f);
    }
    EXPECT_GE(fences, 6);
    // The gate between the fences on either side of the road.
    EXPECT_GT(alpha(Vec3(1, 0, -1)), 0.98f);
}

// The chart's water is the world's: the forge's troughs and the lava river burn orange on it, the oasis's pool stays
// blue, and the dark pools of the night still show on the dark pane.
TEST_F(MiniMapTest, WaterOnTheChartIsTheColourOfTheMapsOwn) {
    const auto water_pixel = [&](const std::string& map_index) {
        const MapTemplate& map = *MapTemplate::Find(map_index);
        const MapLayout& layout = map._layout;
        const Image image = chart::Paint(map);
        for (int z = 1; z + 1 < layout.height(); ++z) {
            for (int x = 1; x + 1 < layout.width(); ++x) {
                bool pool = true;
                for (int dz = -1; dz <= 1; ++dz) {
                    for (int dx = -1; dx <= 1; ++dx) pool = pool && layout.At(x + dx, z + dz) == MapLayout::Cell::Water;
                }
                if (!pool) continue;
                const Vec2 point = minimap().PositionWorldToMap(layout.CentreOf(x, z));
                const glm::ivec2 pixel((point / MapFog::kSpan + 0.5f) * Vec2(image.width, image.height));
                return image.Pixel(pixel.x, pixel.y);
            }
        }
        ADD_FAILURE() << map_index << " has no pool of water";
        return Color{};
    };
    const Color oasis = water_pixel("1_6"), forge = water_pixel("4_2"), river = water_pixel("4_1");
    const Color night = water_pixel("50_1");
    EXPECT_GT(oasis.b, oasis.r);
    for (const Color lava : {forge, river}) {
        EXPECT_GT(lava.r, 2 * lava.b);
        EXPECT_GT(lava.r, lava.g);
    }
    const auto brightness = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    EXPECT_GE(brightness(night), brightness(chart::kChartWater) - 0.02f);

    // The demons' hall runs with dark blood: lifted, it is a bright red and not a pink.
    MapLayout layout(20, 20);
    for (int z = 8; z <= 12; ++z) {
        for (int x = 8; x <= 12; ++x) layout.Set(x, z, MapLayout::Cell::Water);
    }
    const Image image = chart::Paint(layout, Color::Hex(0x6c0c18));
    const Vec2 point = minimap().PositionWorldToMap(layout.CentreOf(10, 10));
    const glm::ivec2 pixel((point / MapFog::kSpan + 0.5f) * Vec2(image.width, image.height));
    const Color blood = image.Pixel(pixel.x, pixel.y);
    EXPECT_GT(blood.r, 0.9f);
    EXPECT_LT(blood.g, blood.r / 4);
    EXPECT_LT(blood.b, blood.r / 3);
}

// A ford across a river shows as a shallow: paler than the water on either side of it, bluer than the ground it
// joins, and not the rim's colour that edges the land.
TEST_F(MiniMapTest, AFordShowsAsAShallowAcrossTheWater) {
    using Cell = MapLayout::Cell;
    MapLayout layout(20, 20);
    for (int z = 6; z <= 14; ++z) layout.Set(10, z, Cell::Water);
    for (int x = 6; x <= 14; ++x) layout.Set(x, 10, x == 10 ? Cell::Ford : Cell::Path);
    const Image image = chart::Paint(layout);
    const auto at = [&](int x, int z) {
        const Vec2 point = minimap().PositionWorldToMap(layout.CentreOf(x, z));
        const glm::ivec2 pixel((point / MapFog::kSpan + 0.5f) * Vec2(image.width, image.height));
        return image.Pixel(pixel.x, pixel.y);
    };
    const Color ford = at(10, 10), water = at(10, 8), path = at(8, 10);
    const auto brightness = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    EXPECT_EQ(ford.a, 1);
    EXPECT_GT(brightness(ford), brightness(water) + 0.05f);
    EXPECT_GT(ford.b - ford.r, path.b - path.r + 0.1f);
    EXPECT_GT(glm::distance(glm::vec3(ford.r, ford.g, ford.b), glm::vec3(0.902f, 0.827f, 0.627f)), 0.2f);
}

TEST_F(MiniMapTest, TheHerosArrowPointsTheWayHeWalks) {
    PlayerControl& hero = *map()._main_hero;
    for (const Vec2 way : {Vec2(1, 0), Vec2(0, -1)}) {
        hero.Place({-2, 0, -1});
        hero.MoveToTarget(Vec3(-2 + 2 * way.x, 0, -1 + 2 * way.y));
        RunFor(0.6f);
        const Vec2 tip(Small("minimap").ToLocal(Small("hero_mark").ToWorld({-1, 0, 0})));
        EXPECT_LT(glm::distance(tip, way), 0.2f);
    }
}

TEST_F(MiniMapTest, SignsAndCountersFollowTheirThings) {
    Enter("0_1");
    EXPECT_EQ(map()._map_ui->Find("sign_stone"), nullptr);
    EXPECT_EQ(Small("chest_count").Get<Label>()->text(), "x1");
    map()._map_define->_chests[0]->Open();
    EXPECT_EQ(Small("chest_count").Get<Label>()->text(), "x0");
    EXPECT_EQ(Small("sign_chest").Get<Sprite>()->picture(), chart::Art("ChestOpen"));

    NPCActionControl& npc = *map()._map_define->_npcs[0];
    npc.RemoveColliderAndDestroy();
    EXPECT_FALSE(Small("sign_npc").active());

    const Ref<Object> altar = &Small("sign_altar");
    DestroyNow(map()._map_define->_jitans[0]->object());
    Step(2);
    EXPECT_FALSE(altar);
}

// Heaven and the arena show no minimap; every other map does.
TEST_F(MiniMapTest, HeavenAndTheArenaShowNoMinimap) {
    for (const auto& [map_index, shown] : {std::pair{"80_0", false}, {"0_1", true}, {"90_0", false}, {"60_0", true}}) {
        Enter(map_index);
        Step();
        EXPECT_EQ(Small("minimap").active_in_scene(), shown) << map_index;
    }
}

TEST_F(MiniMapTest, SkullsCountTheDifficultyExceptInTheEternalNight) {
    minimap().RefreshDiffKulou(5, eMapType::Normal);
    minimap().RefreshDiffKulou(3, eMapType::Mine);
    EXPECT_EQ(Small("skull").parent()->children().size(), 3u);
    EXPECT_EQ(Small("skull").Get<Sprite>()->color(), (Color{0, 1, 1}));
    minimap().RefreshDiffKulou(3, eMapType::EvenIce);
    EXPECT_EQ(map()._map_ui->Find("skull"), nullptr);
}

TEST_F(MiniMapTest, TeleportTabsOpenAsFarAsTheStoryHasCome) {
    DataControl::SetReachMapIndex("2_3");
    OpenDialog("p000");
    EXPECT_EQ(OpenTabs(), "0_0 2_0 2_1 2_2 2_3 ");
    EXPECT_EQ(dialog()._cur_map_id, "0_0");
    EXPECT_TRUE(Named("tab_area_2").active());
    EXPECT_FALSE(Named("tab_area_3").active());

    dialog()._main_map_tabs[0]->OnClickTab();
    EXPECT_EQ(OpenTabs(), "0_0 0_1 0_2 0_3 0_4 0_5 0_6 0_7 0_8 0_9 ");
    EXPECT_EQ(dialog()._cur_map_id, "0_1");
    dialog()._main_map_tabs[0]->OnClickTab();
    EXPECT_EQ(OpenTabs(), "0_0 ");

    DataControl::SetReachMapIndex("1_10");
    OpenDialog("p000");
    EXPECT_TRUE(OpenTabs().ends_with("1_8 1_9 "));
    dialog().ShowMapMain(2, true);
    EXPECT_EQ(OpenTabs(), "0_0 ");
}

TEST_F(MiniMapTest, OnlyAnotherStoneThatIsSwitchedOnIsADestination) {
    data().SaveTransportState("p020");
    OpenDialog("p000");
    EXPECT_FALSE(Named("stone_p000").Get<MapWidget>()->_is_available);
    dialog().ShowMap("0_4");
    EXPECT_FALSE(Named("stone_p040").Get<MapWidget>()->_is_available);
    // One not yet lit says how it is lit, and goes nowhere; the team's own says nothing.
    TakeTips();
    Named("stone_p040").Get<MapWidget>()->OnClickMove();
    EXPECT_EQ(TakeTips(), std::vector<std::string>{text::Get("tip_stone_unlit")});
    Step(1);
    EXPECT_EQ(map()._cur_map_index, "0_0");

    dialog().ShowMap("0_2");
    EXPECT_FALSE(files::Exists(MiniMap::GetMaskFilePath("0_2")));
    Named("stone_p020").Get<MapWidget>()->OnClickMove();
    ASSERT_TRUE(RunUntil([] { return map()._cur_map_index == "0_2"; }, 3));
    EXPECT_FALSE(Named("transport_dlg").active());
}

TEST_F(MiniMapTest, ABattleCallsOffATeleportDialogThatWasAboutToOpen) {
    map()._stone_touched.Emit("p000", 1);
    BattleControl::Instance()->_entering.Emit();
    RunFor(1.5f);
    EXPECT_FALSE(Named("transport_dlg").active());
}

// Opened away from home, the area of the map the team is on is folded out and that map chosen; in a dungeon, which
// has no tab, the first map of its area is.
TEST_F(MiniMapTest, TheDialogOpensAtTheMapTheTeamIsOnOrTheFirstOfItsArea) {
    DataControl::SetReachMapIndex("2_3");
    Enter("1_4");
    dialog().ShowTransportDlg("p140", 0);
    Step(2);
    EXPECT_EQ(OpenTabs(), "0_0 1_0 1_1 1_2 1_3 1_4 1_5 1_6 1_7 1_8 1_9 ");
    EXPECT_EQ(dialog()._cur_map_id, "1_4");
    dialog().OnClickClose();

    DataControl::SetReachMapIndex("3_5");
    Enter("2_10");
    dialog().ShowTransportDlg("p2100", 0);
    Step(2);
    EXPECT_EQ(OpenTabs(), "0_0 2_0 2_1 2_2 2_3 2_4 2_5 2_6 2_7 2_8 2_9 ");
    EXPECT_EQ(dialog()._cur_map_id, "2_0");
}

// Sixty tabs, home first, each named as its map; the chosen one gold and larger, the others grey and half shown.
TEST_F(MiniMapTest, EveryMapHasItsTabAndTheChosenOneStandsOut) {
    OpenDialog("p000");
    ASSERT_EQ(dialog()._map_tabs.size(), 60u);
    EXPECT_EQ(dialog()._map_tabs[0]->_key, "0_0");
    EXPECT_EQ(dialog()._map_tabs[23]->_key, "2_3");
    const auto title = [](const Component& tab) { return tab.object().GetAllBelow<Label>().at(0); };
    EXPECT_EQ(title(*dialog()._map_tabs[23])->text(), MapControl::GetMapName(2, 3));
    EXPECT_EQ(title(*dialog()._main_map_tabs[2])->text(), text::Get("map_name_2"));

    UITabMap& chosen = *dialog()._map_tabs[3];
    chosen.OnClickTab();
    EXPECT_EQ(title(chosen)->color(), Color::Bytes(255, 180, 0));
    EXPECT_EQ(title(chosen)->object().scale, Vec3(1.1f));
    for (const int other : {0, 1, 2, 4}) {
        EXPECT_EQ(title(*dialog()._map_tabs[other])->color(), Color::Bytes(140, 140, 140)) << other;
        EXPECT_EQ(title(*dialog()._map_tabs[other])->object().scale, Vec3(1)) << other;
    }
    // Folded in, an area's title greys.
    EXPECT_EQ(title(*dialog()._main_map_tabs[0])->color(), kWhite);
    dialog()._main_map_tabs[0]->OnClickTab();
    EXPECT_EQ(title(*dialog()._main_map_tabs[0])->color(), Color::Bytes(140, 140, 140));
    EXPECT_EQ(OpenTabs(), "0_0 ");
}

// The dialog keeps the fog first and opens after its wait; with a reach it cannot read its tabs stay as they were.
TEST_F(MiniMapTest, TheDialogKeepsTheFogAndOpensAfterItsWait) {
    minimap().LightMapMask(Vec3(0), 2);
    const std::string path = MiniMap::GetMaskFilePath("0_0");
    files::Delete(path);
    dialog().ShowTransportDlg("p000", 1);
    EXPECT_TRUE(files::Exists(path));
    RunFor(0.9f);
    EXPECT_FALSE(Named("transport_dlg").active());
    RunFor(0.6f);
    EXPECT_TRUE(Named("transport_dlg").active());
    dialog().OnClickClose();
    EXPECT_FALSE(JoyStickControl::Instance()->IsStopControl());

    const std::string before = OpenTabs();
    DataControl::SetReachMapIndex("abc");
    OpenDialog("p000");
    EXPECT_EQ(OpenTabs(), before);
}

// The dialog sounds as it opens, also when the furthest map cannot be read; such a reach leaves every tab, and the
// map shown, as they were.
TEST_F(MiniMapTest, TheDialogSoundsAsItOpensAndAnUnreadableReachChangesNoTab) {
    std::vector<std::string>& sounds = Sounds();
    DataControl::SetReachMapIndex("2_3");
    Enter("2_1");
    dialog().ShowTransportDlg("p210", 0);
    Step(2);
    EXPECT_THAT(sounds, testing::Contains("OpenTransport"));
    for (int area = 0; area < MapIndex::kAreas; ++area) {
        EXPECT_EQ(dialog()._main_map_tabs[area]->object().active(), area <= 2) << area;
    }
    dialog()._main_map_tabs[1]->OnClickTab();
    dialog()._map_tabs[14]->OnClickTab();
    const std::string before = OpenTabs();
    ASSERT_EQ(dialog()._cur_map_id, "1_4");
    dialog().OnClickClose();

    sounds.clear();
    DataControl::SetReachMapIndex("23");
    dialog().ShowTransportDlg("p230", 0);
    Step(2);
    EXPECT_THAT(sounds, testing::Contains("OpenTransport"));
    EXPECT_TRUE(Named("transport_dlg").active());
    EXPECT_EQ(OpenTabs(), before);
    EXPECT_EQ(dialog()._cur_map_id, "1_4");
}

// With the home base as the furthest map no area has a map to fold out, and the home base is shown.
TEST_F(MiniMapTest, WithOnlyTheHomeBaseReachedNoAreaOpensAMap) {
    DataControl::SetReachMapIndex("0_0");
    OpenDialog("p000");
    EXPECT_EQ(OpenTabs(), "0_0 ");
    EXPECT_EQ(dialog()._cur_map_id, "0_0");
    EXPECT_TRUE(Named("tab_area_0").active());
    EXPECT_FALSE(Named("tab_area_1").active());
    dialog().ShowMapMain(0, true);
    EXPECT_EQ(OpenTabs(), "0_0 ");
    EXPECT_EQ(dialog()._cur_map_id, "0_0");
}

// Choosing an area folds in the one that was open: it greys, half shown, its pointer turned down, and a click opens it
// again. Folding an area in shows no other map.
TEST_F(MiniMapTest, ChoosingAnAreaFoldsInTheOneThatWasOpen) {
    DataControl::SetReachMapIndex("3_5");
    OpenDialog("p000");
    const auto pointer = [](const UITabMapMain& tab) {
        const auto sprites = tab.object().GetAllBelow<Sprite>(true);
        return (*std::ranges::find(sprites, chart::Art("Pointer"), &Sprite::picture))->object().scale;
    };
    const auto title = [](const UITabMapMain& tab) { return tab.object().GetAllBelow<Label>().at(0)->color(); };
    const auto backing = [](const UITabMapMain& tab) { return tab.object().Get<Sprite>()->color().a; };
    UITabMapMain &first = *dialog()._main_map_tabs[1], &third = *dialog()._main_map_tabs[3];
    ASSERT_EQ(title(third), kWhite);

    first.OnClickTab();
    EXPECT_EQ(OpenTabs(), "0_0 1_0 1_1 1_2 1_3 1_4 1_5 1_6 1_7 1_8 1_9 ");
    EXPECT_EQ(dialog()._cur_map_id, "1_0");
    EXPECT_EQ(title(first), kWhite);
    EXPECT_EQ(backing(first), 1);
    EXPECT_EQ(pointer(first), Vec3(1, 1, 1));
    EXPECT_EQ(title(third), Color::Bytes(140, 140, 140));
    EXPECT_EQ(backing(third), 0.5f);
    EXPECT_EQ(pointer(third), Vec3(1, -1, 1));

    dialog()._map_tabs[11]->OnClickTab();
    first.OnClickTab();
    EXPECT_EQ(OpenTabs(), "0_0 ");
    EXPECT_EQ(dialog()._cur_map_id, "1_1");
    EXPECT_EQ(backing(first), 0.5f);
    EXPECT_EQ(pointer(first), Vec3(1, -1, 1));

    third.OnClickTab();
    EXPECT_EQ(OpenTabs(), "0_0 3_0 3_1 3_2 3_3 3_4 3_5 ");
    EXPECT_EQ(dialog()._cur_map_id, "3_0");
}

// Each opening builds the tabs anew in place of the old: the home base first, then each area followed by its maps.
TEST_F(MiniMapTest, EachOpeningBuildsTheTabsAnewEachAreaBeforeItsMaps) {
    OpenDialog("p000");
    dialog().OnClickClose();
    OpenDialog("p000");
    std::vector<std::string> expected = {"tab_map_0_0"};
    for (int area = 0; area < MapIndex::kAreas; ++area) {
        expected.push_back("tab_area_" + std::to_string(area));
        for (int sub = area == 0 ? 1 : 0; sub < MapIndex::kMapsPerArea; ++sub)
            expected.push_back(fmt::format("tab_map_{}_{}", area, sub));
    }
    std::vector<std::string> names;
    for (const Object* tab : Named("tab_map_0_0").parent()->children()) names.push_back(tab->name);
    EXPECT_EQ(names, expected);
}

// The dialog shows a map under the fog of its file, column after column, hidden where the file ends or is missing;
// it writes no file.
TEST_F(MiniMapTest, TheDialogShowsAMapUnderTheFogOfItsFile) {
    OpenDialog("p000");
    std::string bytes(1024, MapFog::kHidden);
    bytes[1] = MapFog::kClear;
    bytes[32] = MapFog::kSeen;
    const std::string path = MiniMap::GetMaskFilePath("1_2");
    ASSERT_TRUE(files::Write(path, bytes));
    dialog().ShowMap("1_2");
    EXPECT_EQ(DialogFog(0, 1), 0);
    EXPECT_NEAR(DialogFog(1, 0), 0.5f, 0.01f);
    EXPECT_EQ(DialogFog(0, 0), 1);
    EXPECT_EQ(DialogFog(0, 2), 1);

    ASSERT_TRUE(files::Write(MiniMap::GetMaskFilePath("0_3"), std::string(10, MapFog::kClear)));
    dialog().ShowMap("0_3");
    EXPECT_EQ(DialogFog(0, 9), 0);
    EXPECT_EQ(DialogFog(0, 10), 1);
    EXPECT_EQ(DialogFog(31, 31), 1);
    EXPECT_EQ(files::Read(MiniMap::GetMaskFilePath("0_3")), std::string(10, MapFog::kClear));

    const std::string missing = MiniMap::GetMaskFilePath("4_7");
    files::Delete(missing);
    dialog().ShowMap("4_7");
    EXPECT_EQ(dialog()._cur_map_id, "4_7");
    for (int column = 0; column < MapFog::kSide; ++column) {
        for (int row = 0; row < MapFog::kSide; ++row) ASSERT_EQ(DialogFog(column, row), 1) << column << "," << row;
    }
    EXPECT_FALSE(files::Exists(missing));
}

// Each switched-on stone of the map shown lights the dialog's fog twice as far as a step does, around where it stands
// on the chart (against the world's x and z); a stone not yet lit lights nothing.
TEST_F(MiniMapTest, EachLitStoneLightsTheDialogsFogTwiceAsFar) {
    OpenDialog("p000");
    const TransportRecord& stone = MapTemplate::Find("0_2")->_transports.at(0);
    const float scale = minimap()._scale;
    const Vec2 centre =
        Vec2(-scale * stone._position.x, -scale * stone._position.z) * float{MapFog::kSide} / MapFog::kSpan;
    const glm::ivec2 nearest(glm::round(centre + 15.5f));
    ASSERT_TRUE(nearest.x >= 1 && nearest.x <= 30 && nearest.y >= 1 && nearest.y <= 30);
    // Two, four and six cells from the stone towards the middle: nearer than 3.2, within 4.8, beyond it.
    const int inwards = nearest.x < 16 ? 1 : -1;
    const auto along = [&](int cells) { return DialogFog(nearest.x + inwards * cells, nearest.y); };
    files::Delete(MiniMap::GetMaskFilePath("0_2"));

    dialog().ShowMap("0_2");
    for (const int cells : {0, 2, 4, 6}) EXPECT_EQ(along(cells), 1) << cells;

    data().SaveTransportState(stone._id);
    dialog().ShowMap("0_2");
    EXPECT_EQ(along(0), 0);
    EXPECT_EQ(along(2), 0);
    EXPECT_NEAR(along(4), 0.5f, 0.01f);
    EXPECT_EQ(along(6), 1);
}

// A map's fog is kept in a file of its own name.
TEST_F(MiniMapTest, EachMapKeepsItsFogInAFileOfItsOwnName) {
    for (const char* index : {"3_4", "2_10"}) {
        EXPECT_TRUE(MiniMap::GetMaskFilePath(index).ends_with(std::string("/minimap_") + index + ".mpd")) << index;
    }
}

// The skulls count the difficulty in the mode's colour, which the frame takes too; without a mode the frame is red
// at a difficulty and grey without; the night shows none and its own colour.
TEST_F(MiniMapTest, TheFrameTakesTheModesColourOrRedAtADifficulty) {
    const auto frame = [] {
        std::vector<Color> colours;
        for (const Sprite* line : map()._map_ui->GetAllBelow<Sprite>(true)) {
            if (line->picture().path() == "Theme/Outline") colours.push_back(line->color());
        }
        return colours;
    };
    const auto skulls = [] { return map()._map_ui->Find("skull") ? Small("skull").parent()->children().size() : 0; };
    const struct {
        int difficulty;
        eMapType type;
        size_t skulls;
        Color frame;
    } kCases[] = {{3, eMapType::FireLand, 3, {1, 0.5f, 0}},
                  {2, eMapType::Normal, 2, {1, 0, 0}},
                  {0, eMapType::Normal, 0, Color::Bytes(200, 200, 200)},
                  {4, eMapType::EvenIce, 0, Color::Bytes(100, 0, 200)}};
    for (const auto& [difficulty, type, count, colour] : kCases) {
        minimap().RefreshDiffKulou(difficulty, type);
        EXPECT_EQ(skulls(), count) << difficulty << EnumName(type);
        EXPECT_THAT(frame(), testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(colour)))
            << difficulty << EnumName(type);
    }
}

// Steps without a hero count for nothing, not even towards the save; steps of less than a thousandth of a unit of the
// chart are standing still.
TEST_F(MiniMapTest, OnlyStepsThatAHeroTakesCount) {
    const Ref<PlayerControl> hero = map()._main_hero;
    const Vec3 home = hero->object().WorldPosition();
    const std::string path = FreshFog();
    const auto move = [&](int steps, float stride) {
        for (int step = 1; step <= steps; ++step) {
            hero->Place(home + Vec3(step % 2 * stride, 0, 0));
            Step();
        }
    };
    map()._main_hero = nullptr;
    Step(500);
    map()._main_hero = hero;
    const float still = 0.0005f / minimap()._scale, moving = 0.002f / minimap()._scale;
    move(11, still);
    EXPECT_EQ(Under(home), MapFog::kHidden);
    move(10, moving);
    EXPECT_EQ(Under(home), MapFog::kHidden);
    move(1, moving);
    EXPECT_EQ(Under(home), MapFog::kClear);
    move(157, 0.01f);
    EXPECT_FALSE(files::Exists(path));
    move(1, 0.02f);
    EXPECT_TRUE(files::Exists(path));
}

// A stone the team arrives at lights twice as far as a step does.
TEST_F(MiniMapTest, ArrivingAtAStoneLightsTwiceAsFar) {
    FreshFog();
    map()._stone_arrived.Emit(Vec3(0));
    const MapFog& fog = minimap().fog();
    for (const auto& [column, row, cell] : {std::tuple{13, 15, MapFog::kClear},
                                            {13, 14, MapFog::kClear},
                                            {13, 13, MapFog::kSeen},
                                            {12, 15, MapFog::kSeen},
                                            {11, 15, MapFog::kSeen},
                                            {10, 15, MapFog::kHidden},
                                            {12, 12, MapFog::kHidden}})
        EXPECT_EQ(fog.At(column, row), cell) << column << "," << row;
}

// Only a team beyond 20 from the middle, along either way of the ground, is fetched back, and only while the player
// still steers it; one that has come to rest out there is left be.
TEST_F(MiniMapTest, OnlyATeamThatWalksBeyondTheEdgeIsFetchedBack) {
    const Vec3 home = map()._main_hero->object().position;
    JoyStickControl& steering = *JoyStickControl::Instance();
    int travels = 0;
    map()._stone_arrived.Connect(*this, [&](Vec3) { ++travels; });
    const struct {
        Vec3 at;
        bool steered, resting, fetched;
    } kCases[] = {
        {{20, 0, 0}, true, false, false},     {{0, 0, -20.5f}, true, false, true}, {{0, 50, 0}, true, false, false},
        {{20.6f, 0, 0}, false, false, false}, {{25, 0, 0}, true, true, false},
    };
    for (const auto& [at, steered, resting, fetched] : kCases) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y << ", " << at.z);
        PlayerControl& hero = *map()._main_hero;  // a new map brings a new team
        hero.Place(home);
        Step(2);
        travels = 0;
        steering.StopControl(!steered || resting);
        hero.Place(at);
        Step();
        if (resting) {
            steering.StopControl(false);
            Step();
        }
        EXPECT_EQ(steering.IsStopControl(), fetched || !steered);
        RunFor(4);
        EXPECT_EQ(travels, fetched ? 1 : 0);
        steering.StopControl(false);
    }
}

TEST_F(MiniMapTest, ForgettingTheFogSparesTheDungeonsAndTheModes) {
    const std::vector<std::string> kept = {"3_10", "50_0", "10_1", "90_0"}, forgotten = {"0_0", "3_2", "9_9"};
    for (const auto& list : {kept, forgotten}) {
        for (const std::string& index : list) ASSERT_TRUE(files::Write(MiniMap::GetMaskFilePath(index), "\2\1"));
    }
    MiniMap::ClearMaskInfo();
    for (const std::string& index : kept) EXPECT_EQ(files::Read(MiniMap::GetMaskFilePath(index)), "\2\1") << index;
    for (const std::string& index : forgotten) EXPECT_FALSE(files::Exists(MiniMap::GetMaskFilePath(index))) << index;
}

// In the teleport dialog the team's own stone is marked as here, in grey; a lit one elsewhere offers the move in
// the stones' teal; one not yet lit offers nothing.
TEST_F(MiniMapTest, AStonesSignSaysHereOrOffersTheMove) {
    data().SaveTransportState("p020");
    OpenDialog("p000");
    constexpr Color kGrey{0.5f, 0.5f, 0.5f};
    const struct {
        const char *map, *stone, *title;  // no title shown for none
        Color outline, arrow;
        bool available;
    } kCases[] = {
        {"0_0", "p000", "ui_current", kGrey, kGrey, false},
        {"0_2", "p020", "ui_move", {0, 0.5f, 0.5f}, Color::Bytes(0, 255, 190), true},
        {"0_4", "p040", nullptr, {}, {}, false},
    };
    for (const auto& [map_index, stone, title, outline, arrow, available] : kCases) {
        SCOPED_TRACE(stone);
        dialog().ShowMap(map_index);
        const MapWidget& sign = *Named(std::string("stone_") + stone).Get<MapWidget>();
        EXPECT_EQ(sign._is_available, available);
        const Label& label = *sign.object().GetAllBelow<Label>(true).at(0);
        const auto pointers = sign.object().GetAllBelow<Sprite>(true);
        const auto pointer = std::ranges::find(pointers, chart::Art("Pointer"), &Sprite::picture);
        ASSERT_NE(pointer, pointers.end());
        EXPECT_EQ(label.object().active_in_scene(), title != nullptr);
        EXPECT_EQ((*pointer)->object().active_in_scene(), title != nullptr);
        if (!title) continue;
        EXPECT_EQ(label.text(), text::Get(title));
        EXPECT_EQ(label.outline(), outline);
        EXPECT_EQ((*pointer)->color(), arrow);
    }
}

// An obstacle's sign lies where it stands, turned as it is, in both views; it goes when the obstacle breaks, and is
// not shown again on the next visit.
TEST_F(MiniMapTest, AnObstaclesSignGoesWhenItBreaksAndOnLaterVisits) {
    const auto signs = [] {
        std::vector<Object*> found;
        for (Object* root : {map()._map_ui.get(), &Named("large_map")}) {
            for (const Sprite* sprite : root->GetAllBelow<Sprite>(true)) {
                if (sprite->object().name == "sign_rock") found.push_back(&sprite->object());
            }
        }
        return found;
    };
    Enter("0_3");
    Step(2);
    const MapThingControl& rock = *map()._map_define->_things.at(0);
    ASSERT_EQ(signs().size(), 2u);
    for (const Object* sign : signs()) {
        EXPECT_TRUE(sign->active());
        EXPECT_LT(glm::distance(sign->position, minimap().PositionWorldToMap(rock.object().WorldPosition())), 1e-3f);
        EXPECT_EQ(sign->rotation.z, rock.object().rotation.y);
    }
    map()._map_define->_things.at(0)->Break(0);
    for (const Object* sign : signs()) EXPECT_FALSE(sign->active());
    Enter("0_2");
    Enter("0_3");
    Step(2);
    ASSERT_EQ(signs().size(), 2u);
    for (const Object* sign : signs()) EXPECT_FALSE(sign->active());
}

}  // namespace
