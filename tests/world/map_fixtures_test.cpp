#include "world/things/map_fixtures.h"

#include <gmock/gmock.h>

#include <set>

#include "combat/display/unit_hud_info_control.h"
#include "combat/effects/effect_single_target.h"
#include "core/global_things.h"
#include "core/offline_manager.h"
#include "core/sound_manager.h"
#include "items/storage/material_bag.h"
#include "platform/base/random.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/effects/particles.h"
#include "platform/render/model.h"
#include "platform/scene/timing.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "support/battle_setup.h"
#include "support/draws.h"
#include "support/game_test.h"
#include "units/char_control.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/npcs/npc_action_control.h"
#include "world/things/get_xrzc_tip.h"
#include "world/things/shi_bing_state.h"
#include "world/things/show_hand_get_hud.h"
#include "world/things/show_mine_hud.h"
#include "world/things/use_item_tip.h"
#include "world/things/xian_ren_zhang_buff_show.h"
#include "world/ui_follow_target.h"

namespace {

using testing::ElementsAre;
using enum eEquipMatItemType;

class MapFixturesTest : public GameTest {
protected:
    static MapControl& map() { return *MapControl::Instance(); }
    static Object& huds() { return *GlobalThings::Instance()->_hud_p; }

    template <class T, class... Args>
    T& Place(Args... args) {
        Object& object = scene::Root().AddChild();
        object.position = {100, 0, 100};
        T& thing = object.Add<T>(args...);
        Step();
        return thing;
    }

    static void Give(eEquipMatItemType type, int count) {
        MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(type, count), false);
    }

    static int Ripe(const ShowHandGetHud& field) {
        return std::ranges::count_if(field._xianrenzhang_list,
                                     [](const auto& plant) { return plant->_chengshu_obj->object().active(); });
    }
};

TEST_F(MapFixturesTest, AFieldShowsOnlyOnceItIsOwned) {
    map()._ripe_cacti = [](int index) { return index + 1; };
    data().SetFieldCount(1);
    auto &first = Place<ShowHandGetHud>(0), &second = Place<ShowHandGetHud>(1), &night = Place<ShowHandGetHud>(4);
    EXPECT_EQ(Ripe(first), 1);
    EXPECT_FALSE(second.object().active() || second._hud || night.object().active());

    data().SetBuyFirst("328_yy", true);
    night.Refresh();
    EXPECT_TRUE(night.object().active() && night._hud && night._xianrenzhang_list[4]->IsYongYe());
    EXPECT_EQ(Ripe(night), 5);
}

TEST_F(MapFixturesTest, AHarvestNeedsRoomForTwoThornsACactus) {
    map()._ripe_cacti = [](int) { return 3; };
    map()._harvest_cacti = [](auto&&...) { return std::vector{1, 2, 3}; };
    data().SetFieldCount(1);
    auto& field = Place<ShowHandGetHud>(0);
    Give(XianRenZhangDeCi, data()._maxXianRenZhangCiCount - 5);
    TakeTips();
    field._hud->OnClickItem();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_xrz_get_max")));
    ASSERT_TRUE(field._hud);

    MaterialBag::Instance()->RemoveItem(XianRenZhangDeCi, 1);
    field._hud->OnClickItem();
    EXPECT_FALSE(field._hud);
    EXPECT_EQ(huds().GetAllBelow<GetXRZCTip>().size(), 3);
    EXPECT_EQ(Ripe(field), 2);
    RunFor(2);
    EXPECT_EQ(Ripe(field), 0);
    EXPECT_FALSE(huds().GetBelow<GetXRZCTip>(true));
}

// The monthly card adds a field to the two that can be bought. Once the eternal night is open, a common field
// bears its thorns on one cactus in five.
TEST_F(MapFixturesTest, TheCardAddsAFieldAndTheNightSowsItsThornsAmongTheCommonOnes) {
    map()._ripe_cacti = [](int) { return 0; };
    const struct {
        int bought;
        bool card;
        int index;
        bool shown;
    } kCases[] = {
        {1, false, 0, true}, {1, false, 1, false}, {1, true, 1, true}, {5, true, 2, true}, {5, false, 2, false}};
    for (const auto& [bought, card, index, shown] : kCases) {
        data().SetFieldCount(bought);
        data()._yueka_valid = [card](bool) { return card; };
        EXPECT_EQ(Place<ShowHandGetHud>(index).object().active(), shown) << bought << card << index;
    }

    auto& field = Place<ShowHandGetHud>(0);
    map()._ripe_cacti = [](int) { return 3; };
    data().SetNPCState("FB_YYBG", 1);
    SeedWhere([](Random& random) { return random.Value() < 0.2f && random.Value() >= 0.2f && random.Value() >= 0.2f; });
    field.Refresh();
    EXPECT_EQ(Ripe(field), 3);
    const auto& plants = field._xianrenzhang_list;
    EXPECT_TRUE(plants[0]->IsYongYe());
    EXPECT_FALSE(plants[1]->IsYongYe() || plants[2]->IsYongYe());
}

// Any field may bear thorns of the night, so each harvest needs room for them too; a field of the night needs room
// for nothing else.
TEST_F(MapFixturesTest, AHarvestNeedsRoomForTheNightsThornsOnEveryField) {
    const int cap = data()._maxXianRenZhangCiCount;
    map()._ripe_cacti = [](int) { return 2; };
    int harvests = 0;
    map()._harvest_cacti = [&](auto&&...) {
        ++harvests;
        return std::vector{1, 1};
    };
    data().SetFieldCount(1);
    data().SetBuyFirst("328_yy", true);
    auto &field = Place<ShowHandGetHud>(0), &night = Place<ShowHandGetHud>(3);
    Give(YongYeZhiCi, cap - 3);
    TakeTips();
    field.OnClickHandGet();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_yyxrz_get_max")));
    Give(XianRenZhangDeCi, cap);
    TakeTips();
    field.OnClickHandGet();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_xrz_get_max")));
    EXPECT_EQ(harvests, 0);

    MaterialBag::Instance()->RemoveItem(YongYeZhiCi, 1);
    night.OnClickHandGet();
    EXPECT_THAT(TakeTips(), ElementsAre());
    EXPECT_EQ(harvests, 1);
}

// The cacti are harvested in order a fifth of a second apart, each thorn popup of the kind its cactus bore, and the
// service hears the kind of every cactus.
TEST_F(MapFixturesTest, AHarvestGoesCactusByCactusAndEachPopupShowsItsKind) {
    data().SetFieldCount(1);
    map()._ripe_cacti = [](int) { return 0; };
    auto& field = Place<ShowHandGetHud>(0);
    map()._ripe_cacti = [](int) { return 3; };
    data().SetNPCState("FB_YYBG", 1);
    SeedWhere([](Random& random) { return random.Value() >= 0.2f && random.Value() < 0.2f && random.Value() >= 0.2f; });
    field.Refresh();
    std::vector<bool> told;
    map()._harvest_cacti = [&](ShowHandGetHud&, int, std::vector<bool> kinds) {
        told = std::move(kinds);
        return std::vector{2, 3, 1};
    };
    field.OnClickHandGet();
    EXPECT_THAT(told, ElementsAre(false, true, false, false, false, false, false, false, false));
    std::vector<std::string> icons;
    for (const GetXRZCTip* tip : huds().GetAllBelow<GetXRZCTip>()) icons.push_back(tip->_icon->picture().path());
    EXPECT_THAT(icons, ElementsAre("EquipMat/XianRenZhangDeCi", "EquipMat/YongYeZhiCi", "EquipMat/XianRenZhangDeCi"));
    const auto ripe = [&](int plant) { return field._xianrenzhang_list[plant]->_chengshu_obj->object().active(); };
    RunFor(0.1f);
    EXPECT_TRUE(!ripe(0) && ripe(1) && ripe(2));
    RunFor(0.2f);
    EXPECT_TRUE(!ripe(1) && ripe(2));
    RunFor(0.2f);
    EXPECT_FALSE(ripe(2));
}

// A harvest paid nothing leaves the cacti with their thorns and raises no popup. Without a trusted time the tap still
// takes the hand away, and the next look at the field brings it back; one that the bag had no room for leaves it.
TEST_F(MapFixturesTest, AHarvestPaidNothingTakesTheHandOnlyWithoutATrustedTime) {
    map()._ripe_cacti = [](int) { return 3; };
    int harvests = 0;
    map()._harvest_cacti = [&](auto&&...) {
        ++harvests;
        return std::vector<int>();
    };
    data().SetFieldCount(1);
    OfflineManager::Instance()->SetCurTime("2030-06-01 12:00:00");
    for (const bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "the bag refused" : "no trusted time");
        OfflineManager::Instance()->_force_offline = !trusted;
        harvests = 0;
        auto& field = Place<ShowHandGetHud>(0);
        ASSERT_TRUE(field._hud);
        field._hud->OnClickItem();
        EXPECT_EQ(harvests, 1);
        EXPECT_EQ(static_cast<bool>(field._hud), trusted);
        RunFor(1);
        EXPECT_EQ(Ripe(field), 3);
        EXPECT_FALSE(huds().GetBelow<GetXRZCTip>(true));
        field.Refresh();
        EXPECT_TRUE(field._hud);
        DestroyNow(field.object());
    }
    OfflineManager::Instance()->_force_offline = false;
}

TEST_F(MapFixturesTest, TheThornCounterHidesAtNoneAndDimsWhenNotInUse) {
    auto& counter = huds().AddChild().Add<XianRenZhangBuffShow>(false);
    counter.Refresh();
    EXPECT_FALSE(counter.object().active());
    Give(YongYeZhiCi, 4);
    data().SetForbidAutoUse(static_cast<int>(YongYeZhiCi), true);
    counter.Refresh();
    EXPECT_TRUE(counter.object().active());
    EXPECT_EQ(counter._xrz_icon->object().alpha, 0.5f);
}

TEST_F(MapFixturesTest, AGoldHeapThatWasTakenPaysNothing) {
    auto& heap = Place<ShowMineHud>("g6001");
    ASSERT_TRUE(heap._hud);
    data().SaveEnemyFuBenState(60, "g6001");
    heap._hud->OnClickItem();
    EXPECT_FALSE(heap._hud || huds().GetBelow<GetGoldTip>(true));
    EXPECT_FALSE(Place<ShowMineHud>("g6001")._hud);

    // One not yet taken pays fifty thousand, once: the second tap only finds it taken in the Mine's list.
    map()._cur_map_index = "60_0";
    auto& fresh = Place<ShowMineHud>("g6002");
    const double gold = data().GetGold();
    fresh._hud->OnClickItem();
    EXPECT_EQ(data().GetGold(), gold + 50000);
    EXPECT_FALSE(fresh._hud);
    EXPECT_EQ(huds().GetAllBelow<GetGoldTip>(true).size(), 1u);
    fresh.OnClickHandGet();
    EXPECT_EQ(data().GetGold(), gold + 50000);
    EXPECT_EQ(huds().GetAllBelow<GetGoldTip>(true).size(), 1u);
}

TEST_F(MapFixturesTest, AnObstaclesPromptUsesItsItemOnlyWhenAtHandAndGoesWithIt) {
    auto& obstacle = Place<MapThingControl>(
        MapThingRecord{._id = "t011", ._model = "village/barricade", ._type = Other_NuQiYaoShui});
    obstacle.Init(false);
    const Ref<UseItemTip> prompt = obstacle.GetHud();
    int used = 0;
    map()._item_used_on.Connect(*this, [&](eEquipMatItemType, MapThingControl&) { ++used; });
    for (const bool at_hand : {false, true}) {
        map()._quick_bar_holds = [=](eEquipMatItemType) { return at_hand; };
        obstacle.RefreshState();
        prompt->OnClickItem();
        EXPECT_EQ(prompt->_icon->color().a, at_hand ? 1 : 0.5f);
        const Color arrow = at_hand ? Color{0, 0.55f, 0.66f} : Color{0.5f, 0.5f, 0.5f};
        EXPECT_EQ(prompt->_arrow->color(), arrow);
        EXPECT_EQ(prompt->_icon->picture().path(), "EquipMat/" + EquipMatItem::GetIconName(Other_NuQiYaoShui, 0));
        EXPECT_EQ(used, at_hand);
        EXPECT_EQ(TakeTips().empty(), at_hand);
    }
    obstacle.Break(0);
    prompt->OnClickItem();
    EXPECT_EQ(used, 1);
    RunFor(1.1f);
    EXPECT_FALSE(prompt);
}

TEST_F(MapFixturesTest, TheArcherHoldsHisFireWhileHeTalks) {
    auto& npc = Place<NPCActionControl>(NpcRecord{._model = "folk/archer"});
    npc.object().Add<ShiBingState>(std::vector{Vec3(102, 0, 100)});
    const auto shooting = [&] { return npc.object().GetBelow<EffectSingleTarget>() != nullptr; };
    npc._busy_talking.Emit(true);
    EXPECT_FALSE(RunUntil(shooting, 4));
    npc._busy_talking.Emit(false);
    EXPECT_TRUE(RunUntil(shooting, 3.1f));
}

// He shoots every three seconds of real time, whatever the game's speed, and is heard only within 5.3 of the camera.
// Without a body to draw the bow he never shoots.
TEST_F(MapFixturesTest, TheArcherKeepsToRealTimeAndIsHeardOnlyNearTheCamera) {
    auto& npc = Place<NPCActionControl>(NpcRecord{._model = "folk/archer"});
    ShiBingState& archer = npc.object().Add<ShiBingState>(std::vector{Vec3(102, 0, 100)});
    const auto arrows = [&] { return npc.object().GetAllBelow<EffectSingleTarget>().size(); };
    timing::SetScale(2.5f);
    RunFor(2.9f);
    EXPECT_EQ(arrows(), 0u);
    RunFor(0.2f);
    EXPECT_EQ(arrows(), 1u);
    timing::SetScale(1);

    const Vec3 camera = map()._camera->object().WorldPosition();
    for (const auto& [away, heard] : {std::pair{5.29f, true}, {5.3f, false}, {8.f, false}}) {
        SCOPED_TRACE(away);
        npc.object().SetWorldPosition(camera + Vec3(away, 0, 0));
        Sounds().clear();
        const size_t before = arrows();
        archer.PlayAtk();
        EXPECT_EQ(arrows(), before + 1);
        EXPECT_EQ(std::ranges::count(Sounds(), "skill/BowShoot"), heard);
    }

    Object& bodiless = scene::Root().AddChild();
    bodiless.position = {100, 0, 100};
    bodiless.Add<ShiBingState>(std::vector{Vec3(102, 0, 100)});
    RunFor(7);
    EXPECT_FALSE(bodiless.GetBelow<EffectSingleTarget>());
}

TEST_F(MapFixturesTest, AFireThatWasPutOutStaysOut) {
    auto& fire = Place<HuoYanJieJie>();
    fire.MieHuo();
    EXPECT_FALSE(fire.object().Get<Collider>()->enabled());
    Restart();
    const Ref<HuoYanJieJie> again = &scene::Root().AddChild().Add<HuoYanJieJie>();
    Step(2);
    EXPECT_FALSE(again);
}

// A stone switched on joins the stored list after those before it, once, and tells the minimap.
TEST_F(MapFixturesTest, AStoneSwitchedOnIsStoredOnceAfterThoseBefore) {
    data().SaveTransportState("p120");
    int told = 0;
    map()._transport_changed.Connect(*this, [&](TransportControl&) { ++told; });
    auto& stone = Place<TransportControl>(TransportRecord{._id = "p340"});
    auto& given = Place<TransportControl>(TransportRecord{._id = "p341", ._default_available = true});
    stone.Init();
    given.Init();
    EXPECT_FALSE(stone.IsAvailable());
    EXPECT_TRUE(given.IsAvailable());
    stone.EnableTransport();
    stone.EnableTransport();
    EXPECT_TRUE(stone.IsAvailable());
    EXPECT_EQ(DataControl::GetTransportOpenedStr(), "p120,p340");
    EXPECT_EQ(told, 2);
    auto& again = Place<TransportControl>(TransportRecord{._id = "p340"});
    again.Init();
    EXPECT_TRUE(again.IsAvailable());
}

// An obstacle stays broken by its own id in the list of its kind of map, and is gone once the thing it stands for
// is stored on a story map; the Mine keeps no broken obstacle.
TEST_F(MapFixturesTest, AnObstacleIsKeptBrokenInTheListOfItsMap) {
    std::vector<std::string>& sounds = Sounds();
    const auto obstacle = [&](const char* id, const char* destroy_for, bool instanced) -> MapThingControl& {
        auto& thing = Place<MapThingControl>(
            MapThingRecord{._id = id, ._destroy_for_id = destroy_for, ._model = "village/barricade"});
        thing.Init(instanced);
        return thing;
    };
    data().SaveDoorState("t341");
    data().SaveEnemyState("e341");
    data().SaveTransportState("t12");
    data().SaveEnemyFuBenState(2, "e2100");
    EXPECT_FALSE(obstacle("t341", "", false).object().active());
    EXPECT_TRUE(obstacle("t341", "", false).IsBroken());
    MapThingControl& hidden = obstacle("t342", "e341", false);
    EXPECT_FALSE(hidden.object().active() || hidden.IsBroken());
    EXPECT_TRUE(obstacle("t2101", "e2100", true).object().active());

    map()._cur_map_index = "2_10";
    MapThingControl& door = obstacle("t2102", "", true);
    door.Break(0);
    door.Break(0);
    RunFor(1);
    EXPECT_EQ(std::ranges::count(sounds, "MapThingBreak"), 1);
    EXPECT_TRUE(data().GetMapItemStateFuBen("t2102") && !data().GetMapItemState("t2102"));
    obstacle("t343", "", false).Break(0);
    EXPECT_EQ(DataControl::GetDoorOpenStr(), "t341,t343");
    map()._cur_map_index = "60_0";
    obstacle("t6000", "", true).Break(0);
    EXPECT_FALSE(data().GetMapItemStateFuBen("t6000"));
}

// An obstacle reads its own id from the lists of its kind of map, any dungeon's for an instanced one; the thing that it
// stands for is read from the story's lists alone, wherever the obstacle stands.
TEST_F(MapFixturesTest, AnObstacleAsksTheListsOfItsKindForItselfAndTheStorysForWhatItStandsFor) {
    using Store = void (*)(const char*);
    const Store door = [](const char* id) { DataControl::Instance()->SaveDoorState(id); };
    const Store dungeon_door = [](const char* id) { DataControl::Instance()->SaveDoorFuBenState(2, id); };
    const Store far_dungeon_door = [](const char* id) { DataControl::Instance()->SaveDoorFuBenState(4, id); };
    const Store kill = [](const char* id) { DataControl::Instance()->SaveEnemyState(id); };
    const Store dungeon_kill = [](const char* id) { DataControl::Instance()->SaveEnemyFuBenState(2, id); };
    const struct {
        const char *id, *destroy_for;
        bool instanced;
        Store store;
        const char* stored;
        bool broken, stands;
    } kCases[] = {{"t230", "", false, dungeon_door, "t230", false, true},
                  {"t2102", "", true, dungeon_door, "t2102", true, false},
                  {"t2102", "", true, far_dungeon_door, "t2102", true, false},
                  {"t2102", "", true, door, "t2102", false, true},
                  {"t231", "e232", false, kill, "e231", false, true},
                  {"t2100", "b2100", true, dungeon_kill, "b2100", false, true},
                  {"t2100", "b2100", true, kill, "b2100", false, false}};
    for (const auto& [id, destroy_for, instanced, store, stored, broken, stands] : kCases) {
        store(stored);
        auto& obstacle = Place<MapThingControl>(
            MapThingRecord{._id = id, ._destroy_for_id = destroy_for, ._model = "village/barricade"});
        obstacle.Init(instanced);
        EXPECT_EQ(obstacle.IsBroken(), broken) << id << " " << stored;
        EXPECT_EQ(obstacle.object().active(), stands) << id << " " << stored;
        data().ClearZhouMuData();
        for (const int slot : {2, 4}) data().ClearFuBenState(slot);
    }
}

// A break shows after its delay in game time: the obstacle bursts, lets the team through and sounds, once. Its pieces
// fly apart, each its own way, down by one to two units within half a unit across; or they sink by one.
TEST_F(MapFixturesTest, ABreakShowsAfterItsDelayAndItsPiecesFlyApartOrSink) {
    std::vector<std::string>& sounds = Sounds();
    for (const bool fly_apart : {true, false}) {
        auto& obstacle = Place<MapThingControl>(
            MapThingRecord{._id = "t230", ._model = "village/barricade", ._drop_or_move_down = fly_apart});
        obstacle.Init(false);
        std::vector<Object*> pieces;
        for (Object* child : obstacle.object().children()) {
            if (child->Get<Model>()) pieces.push_back(child);
        }
        ASSERT_EQ(pieces.size(), 3u);
        std::vector<Vec3> before;
        for (const Object* piece : pieces) before.push_back(piece->position);
        const size_t children = obstacle.object().children().size();
        sounds.clear();
        obstacle.Break(0.5f);
        EXPECT_TRUE(obstacle.IsBroken());
        EXPECT_TRUE(data().GetMapItemState("t230"));
        RunFor(0.4f);
        EXPECT_TRUE(obstacle.object().Get<Collider>()->enabled());
        EXPECT_EQ(obstacle.object().children().size(), children);
        EXPECT_THAT(sounds, testing::Not(testing::Contains("MapThingBreak")));
        RunFor(0.15f);
        EXPECT_FALSE(obstacle.object().Get<Collider>()->enabled());
        EXPECT_EQ(obstacle.object().children().size(), children + 1) << "the burst";
        RunFor(1.2f);
        EXPECT_EQ(std::ranges::count(sounds, "MapThingBreak"), 1);
        std::set<float> across;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Vec3 at = pieces[i]->position;
            if (fly_apart) {
                EXPECT_THAT(at.x, testing::AllOf(testing::Ge(-0.5f), testing::Le(0.5f))) << i;
                EXPECT_THAT(at.y, testing::AllOf(testing::Ge(-2.f), testing::Le(-1.f))) << i;
                across.insert(at.x);
            } else {
                EXPECT_NEAR(at.y, -1, 1e-4f) << i;
                EXPECT_NEAR(at.x, before[i].x, 1e-4f) << i;
            }
        }
        if (fly_apart) {
            EXPECT_EQ(across.size(), 3u);
        }
        data().ClearZhouMuData();
    }
    // The show goes on though the obstacle is switched off meanwhile.
    auto& hidden = Place<MapThingControl>(MapThingRecord{._id = "t231", ._model = "village/barricade"});
    hidden.Init(false);
    sounds.clear();
    hidden.Break(0.2f);
    hidden.object().SetActive(false);
    RunFor(0.4f);
    EXPECT_EQ(std::ranges::count(sounds, "MapThingBreak"), 1);
}

// An altar is kept in the story's chest list wherever it stands, and read from there.
TEST_F(MapFixturesTest, AnAltarIsKeptInTheStorysListEvenInADungeon) {
    map()._cur_map_index = "2_10";
    int told = 0;
    map()._jitan_changed.Connect(*this, [&](JiTanControl&) { ++told; });
    auto& altar = Place<JiTanControl>("j2100");
    altar.Init();
    altar.Open();
    altar.Open();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(data().GetMapItemState("j2100"));
    EXPECT_FALSE(data().GetMapItemStateFuBen("j2100"));
    auto& again = Place<JiTanControl>("j2100");
    again.Init();
    EXPECT_TRUE(again.IsOpened());
}

// A gate swings its leaves open a second after it is told, and stays open.
TEST_F(MapFixturesTest, AGateSwingsOpenASecondLaterAndOnlyOnce) {
    auto& gate = Place<GateControl>();
    gate.Open();
    EXPECT_TRUE(gate._is_opened);
    RunFor(0.9f);
    EXPECT_TRUE(gate.object().Get<Collider>()->enabled());
    RunFor(0.7f);
    EXPECT_FALSE(gate.object().Get<Collider>()->enabled());
    std::vector<float> leaves;
    for (std::vector<const Object*> parts{&gate.object()}; !parts.empty();) {
        const Object* part = parts.back();
        parts.pop_back();
        for (const Object* child : part->children()) {
            leaves.push_back(child->rotation.y);
            parts.push_back(child);
        }
    }
    EXPECT_THAT(leaves, testing::Contains(testing::FloatNear(GateControl::kOpenedLeaf, 0.01f)));
    EXPECT_THAT(leaves, testing::Contains(testing::FloatNear(-GateControl::kOpenedLeaf, 0.01f)));
    gate.Open();
    EXPECT_TRUE(gate._is_opened);
}

// Someone stays on the map while every rule of theirs holds: a kill on a story map, a hero not yet hired, a flag
// set to exactly 1, another not, a quest not begun. One kept for later is only switched off.
TEST_F(MapFixturesTest, SomeoneStaysOnlyWhileEveryRuleOfTheirsHolds) {
    data().SaveEnemyState("e341");
    data().SaveTransportState("t12");
    data().SaveEnemyFuBenState(2, "e2100");
    data()._heros[4]->_charState._unlocked = true;
    data()._heros[0]->_charState._unlocked = true;
    const struct {
        NpcRecord rules;
        int flag;
        int quest;
        bool stays;
    } kCases[] = {
        {{._enemy_killed_show = "e341"}, 0, 0, true},
        {{._enemy_killed_show = "e2100"}, 0, 0, false},
        {{._enemy_killed_show = "t12"}, 0, 0, true},
        {{._enemy_killed_show = "e34"}, 0, 0, false},
        {{._destroy_if_hero_unlocked = 4}, 0, 0, false},
        {{._destroy_if_hero_unlocked = 5}, 0, 0, true},
        {{._destroy_if_hero_unlocked = 0}, 0, 0, false},
        {{._npc_unlock_key = "NPC_LianJin"}, 0, 0, false},
        {{._npc_unlock_key = "NPC_LianJin"}, 1, 0, true},
        {{._npc_unlock_key = "NPC_LianJin"}, 2, 0, false},
        {{._npc_unlock_key = "NPC_LianJin", ._npc_unlock_key_remove = "NPC_X"}, 1, 0, true},
        {{._only_quest0 = "q_a"}, 0, 0, true},
        {{._only_quest0 = "q_a"}, 0, 1, false},
        {{._only_quest0 = "q_a"}, 0, 2, false},
    };
    for (const auto& [rules, flag, quest, stays] : kCases) {
        NpcRecord record = rules;
        record._model = "folk/archer";
        DataControl::SetNPCState("NPC_LianJin", flag);
        DataControl::SetQuestState("q_a", quest);
        Object& object = scene::Root().AddChild();
        const Ref<Object> npc = &object;
        object.Add<NPCActionControl>(record);
        Step();
        EXPECT_EQ(bool(npc), stays) << flag << " " << quest << " " << record._enemy_killed_show
                                    << record._destroy_if_hero_unlocked;
        if (npc) DestroyNow(*npc);
    }
    DataControl::SetNPCState("NPC_LianJin", 1);
    DataControl::SetNPCState("NPC_X", 1);
    NpcRecord kept{._model = "folk/archer", ._npc_unlock_key = "NPC_LianJin", ._npc_unlock_key_remove = "NPC_X"};
    kept._donot_destroy = true;
    auto& npc = Place<NPCActionControl>(kept);
    EXPECT_FALSE(npc.object().active());
    DataControl::SetNPCState("NPC_X", 0);
    EXPECT_FALSE(npc.CheckDestroy());
    EXPECT_FALSE(npc.object().active());
}

// The way to the Mine bears the boss mark until its boss has fallen today, the way to the fire land until both of
// its have; any other portal keeps the plain look.
TEST_F(MapFixturesTest, APortalToAModeIsMarkedUntilItsBossesHaveFallen) {
    const auto mark = [&](const char* action, bool portal = true) {
        NpcRecord record{._model = "folk/archer", ._hud_port = portal};
        record._send_msg = action;
        const auto& label = *Place<NPCActionControl>(record)._hud;
        return std::pair(label._arrow ? label._arrow->object().alpha : -1, label._name->outline());
    };
    const auto marked = std::pair(1.f, Color{0.75f, 0, 0}), beaten = std::pair(0.f, kBlack);
    const auto plain = mark("OpenShop");
    const auto plain_npc = mark("GoToMine", false);
    // A kill on a story map is not the Mine's.
    data().SaveEnemyState("b6000");
    EXPECT_EQ(mark("GoToMine"), marked);
    data().SaveEnemyFuBenState(60, "b6000");
    EXPECT_EQ(mark("GoToMine"), beaten);
    EXPECT_EQ(mark("GoToMine", false), plain_npc);
    data().SaveEnemyFuBenState(70, "b7000");
    EXPECT_EQ(mark("GoToFireLand"), marked);
    data().SaveEnemyFuBenState(70, "b7001");
    EXPECT_EQ(mark("GoToFireLand"), beaten);
    EXPECT_EQ(mark("OpenShop"), plain);
}

// Someone gets one label, made for folk, over his head, with his name as written; one who has his label already
// keeps it; nobody else gets one where there is nowhere for it to float, or when he must go at once, and then the
// colour of his name is asked of nobody.
TEST_F(MapFixturesTest, SomeoneGetsOneLabelWithHisNameAsWritten) {
    text::SetLanguage(Language::English);
    const auto make = [&](NpcRecord record, auto&& before_start) -> NPCActionControl& {
        record._model = record._is_figure ? "folk/archer" : "props/rock";
        NPCActionControl& npc = scene::Root().AddChild().Add<NPCActionControl>(record);
        before_start(npc);
        Step();
        return npc;
    };
    const auto none = [](NPCActionControl&) {};
    const Color red{1, 0, 0};
    const size_t labels = huds().children().size();

    NpcRecord named{._npc_name = {"老张 [1]", "Old Zhang [1]"}};
    const NPCActionControl& zhang = make(named, none);
    ASSERT_TRUE(zhang._hud);
    EXPECT_EQ(huds().children().size(), labels + 1);
    EXPECT_EQ(zhang._hud->_name->text(), "Old Zhang [1]");
    EXPECT_EQ(zhang._hud->_follow->target.get(), &zhang.object().Get<PlayerControl>()->GetHudPoint());

    NPCActionControl& nowhere =
        make(NpcRecord{._is_figure = false}, [](NPCActionControl& npc) { npc._hud_point = {}; });
    EXPECT_FALSE(nowhere._hud);
    nowhere.SetHudNameColor(red);
    NpcRecord gone{._npc_unlock_key = "NPC_X"};
    gone._donot_destroy = true;
    EXPECT_FALSE(make(gone, none)._hud);
    EXPECT_EQ(huds().children().size(), labels + 1);

    UnitHudInfoControl& own =
        *Instantiate(GlobalThings::Instance()->_map_npc_hud_obj, huds()).Get<UnitHudInfoControl>();
    NPCActionControl& labelled = make(NpcRecord{}, [&](NPCActionControl& npc) {
        npc._hud = &own;
        own.Setup(npc.object().Get<PlayerControl>()->GetHudPoint(), "his own", 0, true, 0);
    });
    EXPECT_EQ(labelled._hud.get(), &own);
    EXPECT_EQ(huds().children().size(), labels + 2);
    labelled.SetHudNameColor(red);
    EXPECT_EQ(own._name->color(), red);
}

// The summoning altar answers from the ninth map of the story on, its name in green; before, in grey.
TEST_F(MapFixturesTest, TheSummoningAltarAnswersFromTheNinthMapOn) {
    for (const auto& [reach, colour] :
         {std::pair{"0_8", Color{34 / 255.f, 1, 187 / 255.f}}, {"0_7", Color{0.6f, 0.6f, 0.6f}}}) {
        DataControl::SetReachMapIndex(reach);
        const auto& altar = Place<NPCActionControl>(NpcRecord{._model = "folk/archer", ._is_summoning_altar = true});
        const Color shown = altar._hud->_name->color();
        EXPECT_NEAR(shown.r, colour.r, 1e-3f) << reach;
        EXPECT_NEAR(shown.g, colour.g, 1e-3f) << reach;
        EXPECT_NEAR(shown.b, colour.b, 1e-3f) << reach;
        // The altar itself is bright and sparkles, or dull and still.
        const bool valid = std::string(reach) == "0_8";
        RunFor(0.15f);
        EXPECT_EQ(altar.object().GetBelow<Model>(true)->color(), (valid ? kWhite : Color{0.8f, 0.8f, 0.8f})) << reach;
        const auto effects = altar.object().GetAllBelow<Particles>(true);
        ASSERT_FALSE(effects.empty());
        for (const Particles* effect : effects) EXPECT_EQ(effect->playing(), valid) << reach;
    }
}

// The fire barrier is gone once it was put out, or once the story has reached the fifth area.
TEST_F(MapFixturesTest, TheFireBarrierStandsOnlyBeforeTheFifthAreaUntilPutOut) {
    for (const auto& [reach, stands] :
         {std::pair{"4_0", false}, {"4_1", false}, {"3_9", true}, {"3_10", true}, {"bad", true}}) {
        DataControl::SetReachMapIndex(reach);
        const Ref<Object> fire = &scene::Root().AddChild();
        fire->Add<HuoYanJieJie>();
        Step(2);
        EXPECT_EQ(bool(fire), stands) << reach;
    }
}

// A candle lights once the hero comes within two units, once for the visit.
TEST_F(MapFixturesTest, ACandleLightsOnceTheHeroComesWithinTwoUnits) {
    SetTeam({0}, 1);
    data().InitGotoMap();
    RunFor(3);
    PlayerControl& hero = *map()._main_hero;
    std::vector<std::string>& sounds = Sounds();
    for (const auto& [away, lit] : {std::pair{2.01f, false}, {2.f, true}}) {
        auto& candle = Place<CandleControl>();
        candle.object().SetWorldPosition(hero.object().WorldPosition() + Vec3(away, 0, 0));
        Step(2);
        EXPECT_EQ(candle._actived, lit) << away;
    }
    EXPECT_EQ(std::ranges::count(sounds, "TransportTo"), 1);
}

// The chest of the dungeon's end is shut while it has not been opened there; the story's list does not count.
TEST_F(MapFixturesTest, TheDungeonsSpecialChestIsShutUntilOpenedThere) {
    data().SaveChestState("c2101");
    data().SaveChestFuBenState(2, "c2100");
    EXPECT_FALSE(Place<SpecialChestControl>("c2100")._is_valid);
    EXPECT_TRUE(Place<SpecialChestControl>("c2101")._is_valid);
}

// What makes room for the night's field goes once that field is owned, and does not come back.
TEST_F(MapFixturesTest, WhatMakesRoomForTheNightsFieldGoesOnceItIsOwned) {
    auto& filler = Place<DisableIfYongYeField>();
    EXPECT_TRUE(filler.object().active());
    data().SetBuyFirst("328_yy", true);
    filler.RefreshState();
    EXPECT_FALSE(filler.object().active());
    data().SetBuyFirst("328_yy", false);
    filler.RefreshState();
    EXPECT_FALSE(filler.object().active());
}

// The variant's icon is dark and ticked when done, purple while open, grey when locked; other states change nothing.
TEST_F(MapFixturesTest, TheVariantsIconShowsItsState) {
    auto& variant = Place<YiBianDiff>();
    const struct {
        int state;
        Color colour;
        bool ticked;
    } kCases[] = {{0, {0.1f, 0.1f, 0.1f}, true},
                  {1, {180 / 255.f, 40 / 255.f, 170 / 255.f}, false},
                  {2, {0.25f, 0.25f, 0.25f}, false},
                  {3, {0.25f, 0.25f, 0.25f}, false},
                  {-1, {0.25f, 0.25f, 0.25f}, false}};
    for (const auto& [state, colour, ticked] : kCases) {
        variant.Setup(state);
        const Color shown = variant._icon->color();
        EXPECT_NEAR(shown.r, colour.r, 1e-3f) << state;
        EXPECT_NEAR(shown.g, colour.g, 1e-3f) << state;
        EXPECT_NEAR(shown.b, colour.b, 1e-3f) << state;
        EXPECT_EQ(variant._chear->active(), ticked) << state;
    }
}

// With a trusted clock a field looks again every ten seconds of real time, whatever the game's speed; without one,
// never.
TEST_F(MapFixturesTest, AFieldLooksAgainEveryTenSecondsWhileTheClockIsTrusted) {
    int looks = 0;
    map()._ripe_cacti = [&](int) { return ++looks, 0; };
    data().SetFieldCount(1);
    OfflineManager::Instance()->SetCurTime("2030-06-01 12:00:00");
    ASSERT_TRUE(OfflineManager::Instance()->ServerValid());
    Place<ShowHandGetHud>(0);
    const int first = looks;
    timing::SetScale(2.5f);
    RunFor(9.9f);
    EXPECT_EQ(looks, first);
    RunFor(0.2f);
    EXPECT_EQ(looks, first + 1);
    OfflineManager::Instance()->_force_offline = true;
    RunFor(11);
    EXPECT_EQ(looks, first + 1);
    OfflineManager::Instance()->_force_offline = false;
    timing::SetScale(1);
}

// A field with nothing ripe shows no hand; ripe thorns keep their kind however they are told again.
TEST_F(MapFixturesTest, AFieldWithNothingRipeShowsNoHandAndRipeThornsKeepTheirKind) {
    data().SetFieldCount(1);
    auto& field = Place<ShowHandGetHud>(0);
    EXPECT_FALSE(field._hud);
    EXPECT_EQ(Ripe(field), 0);
    XianRenZhangControl& plant = *field._xianrenzhang_list[0];
    plant.SetGrown(true, false);
    plant.SetGrown(true, true);
    EXPECT_FALSE(plant.IsYongYe());
    plant.SetGrown(false, false);
    EXPECT_FALSE(plant._chengshu_obj->object().active());
}

// The thorn counter shows the count in the frame of its kind.
TEST_F(MapFixturesTest, TheThornCounterShowsTheCountInTheFrameOfItsKind) {
    for (const auto& [normal, kind, count, frame] : {std::tuple{true, XianRenZhangDeCi, 12, Color{0.25f, 1, 0}},
                                                     {false, YongYeZhiCi, 3, Color{0.8f, 0.25f, 0.8f}}}) {
        auto& counter = huds().AddChild().Add<XianRenZhangBuffShow>(normal);
        Give(kind, count);
        counter.Refresh();
        EXPECT_TRUE(counter.object().active());
        EXPECT_EQ(counter._xrz_buff_count->text(), std::to_string(count));
        EXPECT_EQ(counter._xrz_frame->color(), frame);
        EXPECT_EQ(counter._xrz_icon->object().alpha, 1);
        data().SetForbidAutoUse(static_cast<int>(kind), true);
        counter.Refresh();
        EXPECT_EQ(counter._xrz_frame->color(), (Color{0.2f, 0.2f, 0.2f}));
    }
}

// Before any map is entered the map answers as an ordinary one, in no area, where thorns may win a fight.
TEST_F(MapFixturesTest, BeforeAnyMapTheMapAnswersAsAnOrdinaryOne) {
    ASSERT_FALSE(map()._map_define);
    EXPECT_EQ(map().GetMapType(), eMapType::Normal);
    EXPECT_FALSE(map().IsInEvenIce() || map().IsInMine());
    EXPECT_TRUE(map().CanUseXRZ());
    EXPECT_EQ(map().MapMain(), -1);
}

// A stone's lamp sits just above it, lit white over half a second when it is on, dimmed grey at once when it is not.
TEST_F(MapFixturesTest, AStonesLampIsLitWhenItIsOnAndGreyWhenNot) {
    const auto lamp = [](TransportControl& stone) -> const Model& {
        for (const Model* model : stone.object().GetAllBelow<Model>(true)) {
            if (model->path() == "village/waystone_lamp") return *model;
        }
        throw std::runtime_error("no lamp");
    };
    auto& stone = Place<TransportControl>(TransportRecord{._id = "p777"});
    stone.Init();
    RunFor(0.15f);
    EXPECT_EQ(lamp(stone).object().position, Vec3(0, 0.01f, 0));
    EXPECT_EQ(lamp(stone).color(), (Color{0.78f, 0.78f, 0.78f}));
    stone.EnableTransport();
    RunFor(0.3f);
    EXPECT_LT(lamp(stone).color().r, 0.99f);
    RunFor(0.25f);
    EXPECT_EQ(lamp(stone).color(), kWhite);
}

// An archer at practice is heard only within 5.3 of the map's camera; one with no body to shoot with does not shoot.
TEST_F(MapFixturesTest, AnArcherIsHeardOnlyNearTheCamera) {
    std::vector<std::string>& sounds = Sounds();
    const Vec3 eye = map()._camera->object().WorldPosition();
    for (const auto& [away, heard] : {std::pair{5.2f, true}, {5.4f, false}}) {
        auto& npc = Place<NPCActionControl>(NpcRecord{._model = "folk/archer"});
        npc.object().SetWorldPosition(eye + Vec3(0, -std::sqrt(away * away - 1), 1));
        ShiBingState& archer =
            npc.object().Add<ShiBingState>(std::vector{npc.object().WorldPosition() + Vec3(2, 0, 0)});
        sounds.clear();
        archer.PlayAtk();
        RunFor(0.3f);
        EXPECT_EQ(std::ranges::count(sounds, "skill/BowShoot"), heard) << away;
        DestroyNow(npc.object());
    }
}

}  // namespace
