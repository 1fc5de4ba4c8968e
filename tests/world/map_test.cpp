#include <gmock/gmock.h>

#include <filesystem>
#include <map>

#include "combat/battle_control.h"
#include "combat/display/unit_hud_info_control.h"
#include "core/data/player_store.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "items/equipment/equipment.h"
#include "items/equipment/suit.h"
#include "items/materials/equip_mat_item.h"
#include "platform/audio/audio.h"
#include "platform/base/random.h"
#include "platform/content/content.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/effects/particles.h"
#include "platform/render/model.h"
#include "platform/render/scenery.h"
#include "platform/scene/timing.h"
#include "platform/store/files.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"
#include "platform/ui/widgets/sprite.h"
#include "story/game_progress_manager.h"
#include "story/map_buff_manager.h"
#include "story/talk_manager.h"
#include "support/battle_setup.h"
#include "support/draws.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "support/map_ways.h"
#include "support/sandbox.h"
#include "support/screen_shapes.h"
#include "support/taps.h"
#include "units/char_control.h"
#include "units/skills/skill_data.h"
#include "units/skills/skill_rune_unit.h"
#include "world/avatar/joy_stick_control.h"
#include "world/avatar/player_control.h"
#include "world/avatar/walk_route.h"
#include "world/drops/map_drop_item.h"
#include "world/enemies/enemy_action_control.h"
#include "world/enemies/enemy_templates.h"
#include "world/label_clearance.h"
#include "world/map/map_control.h"
#include "world/map/map_run_generater.h"
#include "world/map/map_template.h"
#include "world/map/map_thing_define.h"
#include "world/npcs/npc_action_control.h"
#include "world/things/map_fixtures.h"
#include "world/things/map_objects.h"

namespace {

class MapTest : public GameTest {
protected:
    // The team has walked off its stone, and has heard every first-visit talk.
    void SetUp() override {
        StartAgain();
        DataControl::SetReachMapIndex("0_9");
    }

    void StartAgain() {
        Restart();
        data().InitGotoMap();
        RunFor(3);
    }

    static MapControl& map() { return *MapControl::Instance(); }
    static PlayerControl& hero() { return *map()._main_hero; }
    static Object& Thing(std::string_view name) { return *Ref(map()._map_define->object().Find(name)); }
    static EnemyGroupDefine& Group(std::string_view name) { return *Thing(name).Get<EnemyGroupDefine>(); }
    static void StandBy(std::string_view name, Vec3 offset) {
        map().SetMapPosition(Thing(name).position + offset, Thing(name).position);
    }
    // A finger down on that point of the screen, and up again two frames later.
    void TapAt(Vec2 screen) {
        input::Post({input::Event::Kind::Down, screen});
        Step(2);
        input::Post({input::Event::Kind::Up, screen});
    }
    // Every line of the talk that is open, if one is.
    void ReadTheTalk() {
        for (int line = 0; line < 20 && TalkManager::Instance()->IsTalking(); ++line) {
            Click("talk_panel");
            RunFor(0.8f);
        }
    }
    // A new group that far from the hero, whose figure gives chase within `range`. It starts its roaming clock.
    static PlayerControl& NewChaser(Vec3 from_hero, float range) {
        Object& place = map()._map_define->_enemy_p->AddChild("chaser");
        place.SetWorldPosition(hero().object().WorldPosition() + from_hero);
        EnemyGroupDefine& group = place.Add<EnemyGroupDefine>(MakeGroup({"skeletons/footman"}));
        group.Setup(false, 0);
        PlayerControl& figure = *group.GetSubModel();
        figure.object().Get<EnemyActionControl>()->SetScanRange(range);
        return figure;
    }
    // Gives the team's leader that rune, or takes it back.
    static void LeaderRune(eSkillRuneType type, bool given) {
        std::vector<SkillRuneUnit>& runes = DataControl::Instance()->GetLeader()->_passive_runes;
        if (given) {
            runes.insert(runes.begin(), {._type = type, ._value = 30, ._grow_value_or_percent = false});
        } else {
            runes.erase(runes.begin());
        }
    }
    static EnemyGroupDefine& NewGroup(const char* id, eEnemyGroupType type = eEnemyGroupType::Normal, int size = 1) {
        EnemyGroupRecord record = MakeGroup(std::vector<std::string>(size, "skeletons/footman"), type);
        record._index = id;
        return map()._map_define->_enemy_p->AddChild().Add<EnemyGroupDefine>(record);
    }
};

struct Stored : PlayerStore {
    using PlayerStore::ReadString;
};

// The map that has been built: everything on it can be walked to from its first exit. Gives where its exits lead.
std::vector<std::string> ExpectAllWithinReach(std::set<std::string>& ids) {
    const MapThingDefine& define = *MapControl::Instance()->_map_define;
    if (define._goto_maps.empty()) {
        ADD_FAILURE() << "there is no exit";
        return {};
    }
    const MapWays ways(true);
    const auto expect_way = [&](Vec3 to, float reach, const std::string& name) {
        EXPECT_FALSE(ways.Find(define._goto_maps[0]->_to_point, to, reach).empty()) << name;
    };
    for (const MapTemplate::Thing& thing : define._source._things) {
        const bool stored = thing.name.size() > 3 && std::isdigit(thing.name[1]);
        EXPECT_TRUE(!stored || ids.insert(thing.name).second) << thing.name;
        // A field is harvested from its edge.
        expect_way(thing.place.position, stored ? 0.6f : 0.9f, thing.name);
    }
    for (const TransportRecord& stone : define._source._transports) expect_way(stone._to_point, 0.1f, stone._id);
    std::vector<std::string> leads_to;
    for (const GoToMapDefine* exit : define._goto_maps) {
        expect_way(exit->_to_point, 0.1f, exit->_id);
        leads_to.push_back(exit->_to_map_index);
    }
    return leads_to;
}

bool IsEvenIce(const std::string& index) {
    return MapIndex::Parse(index)->main == MapIndex::kEvenIce;
}

// At home the keepers of the stores and the mist trader are walked to from the square, and from one to another, as a
// tap walks: straight there. No such walk brushes a third, who would talk as soon as he was touched.
TEST_F(MapTest, TheWalksBetweenTheKeepersAtHomeTouchNoOtherKeeper) {
    map().MoveToMap(MapIndex::kHome, false);
    RunFor(1);
    const char* const folk[] = {"dock0", "dock1", "dock2", "dock3", "mist_trader"};
    constexpr float kTouch = 0.14f + 0.13f;  // a person's reach and the hero's, from one middle to the other
    const auto ground = [](Vec3 point) { return Vec2(point.x, point.z); };
    const auto apart = [](Vec2 point, Vec2 from, Vec2 to) {
        const Vec2 way = to - from;
        const float along = std::clamp(glm::dot(point - from, way) / glm::dot(way, way), 0.f, 1.f);
        return glm::distance(point, from + way * along);
    };
    std::vector<std::pair<std::string, Vec2>> starts = {{"the square", ground(Thing("p000").position)}};
    for (const char* name : folk) starts.emplace_back(name, ground(Thing(name).position));
    for (const auto& [from, start] : starts) {
        for (const char* to : folk) {
            if (from == to) continue;
            const Vec2 there = ground(Thing(to).position), way = glm::normalize(there - start);
            // From where the hero stood when he touched the one before, to where he touches this one.
            const Vec2 set_off = from == "the square" ? start : start + way * kTouch, touch = there - way * kTouch;
            for (const char* other : folk) {
                if (other == to || other == from) continue;
                EXPECT_GT(apart(ground(Thing(other).position), set_off, touch), kTouch)
                    << "from " << from << " to " << to << ", past " << other;
            }
        }
    }
}

// Walking out of the village, from its square or from wherever the team arrives, crosses no waystone: one on the way
// would open its dialog each time the team left. Nor does such a walk, nor one between the folk of the square and the
// market where nothing else stands between them, nor a new game's first walk to its first foe, brush anyone whose
// touch opens a dialog at once, having nothing to say first: his dialog would stand in the way each time the team went
// by. Each walk is taken straight, as the stick or a tap would take it.
TEST_F(MapTest, TheWaysOutOfTheVillageTouchNoWaystone) {
    map().MoveToMap(MapIndex::kHome, false);
    RunFor(1);
    const MapThingDefine& define = *map()._map_define;
    constexpr float kReach = 0.37f;      // the stone's trigger and the hero's girth
    constexpr float kHeroReach = 0.13f;  // from his middle
    const auto ground = [](Vec3 point) { return Vec2(point.x, point.z); };
    const auto apart = [](Vec2 point, Vec2 from, Vec2 to) {
        const Vec2 way = to - from;
        const float along = std::clamp(glm::dot(point - from, way) / glm::dot(way, way), 0.f, 1.f);
        return glm::distance(point, from + way * along);
    };
    // Nothing but people stands on a straight walk between two of them.
    const auto clear_between = [](Vec2 from, Vec2 to) {
        const Vec2 way = to - from;
        const Ray ray{Vec3(from.x, 0.05f, from.y), Normalised(Vec3(way.x, 0, way.y))};
        return std::ranges::none_of(physics::RayCast(ray, glm::length(way)), [](const physics::Hit& hit) {
            const Collider& collider = *hit.collider;
            return collider.kind == Collider::Kind::Solid && collider.object().tag != "NPC" &&
                   collider.object().tag != "Enemy";
        });
    };
    struct Opener {
        std::string name;
        Vec2 at;
        float reach;  // from his middle to the hero's
        bool stone = false;
    };
    std::vector<Opener> openers, figures;
    for (const TransportRecord& stone : define._source._transports)
        openers.push_back({stone._id, ground(stone._position), kReach, true});
    for (const Ref<NPCActionControl>& npc : define._npcs) {
        if (!npc || !npc->object().active_in_scene() || npc->_send_msg.empty() || !npc->_chat_infos.empty() ||
            npc->_quest.Stage())
            continue;
        figures.push_back({npc->object().name, ground(npc->object().WorldPosition()), npc->_radius + kHeroReach});
        openers.push_back(figures.back());
    }
    ASSERT_TRUE(std::ranges::any_of(figures, [](const Opener& figure) { return figure.name == "forge_master"; }));

    std::vector<std::pair<std::string, Vec2>> starts;
    for (const char* name : {"healer", "elder", "forge_smith", "gem_cutter", "book_keeper"})
        starts.emplace_back(name, ground(Thing(name).position));
    for (const TransportRecord& stone : define._source._transports)
        starts.emplace_back("arriving at " + stone._id, ground(stone._to_point));
    for (const GoToMapDefine* exit : define._goto_maps)
        starts.emplace_back("arriving by " + exit->_id, ground(exit->_to_point));
    ASSERT_FALSE(define._goto_maps.empty());
    // A walk that something else stands across is not taken straight, but the stones are kept off every line out.
    const auto expect_clear = [&](const std::string& from, Vec2 set_off, const std::string& to, Vec2 end) {
        const bool straight = clear_between(set_off, end);
        for (const Opener& other : openers) {
            if (other.name == from || other.name == to || (!straight && !other.stone)) continue;
            EXPECT_GT(apart(other.at, set_off, end), other.reach)
                << "from " << from << " to " << to << ", past " << other.name;
        }
    };
    for (const GoToMapDefine* exit : define._goto_maps) {
        for (const auto& [from, start] : starts) {
            if (glm::distance(start, ground(exit->_to_point)) >= 0.01f)
                expect_clear(from, start, exit->_id, ground(exit->_to_point));
        }
    }
    // Nor does a new game's walk to its first foe, the dead man by the way out, from where the team stands.
    expect_clear("where a new game starts", ground(hero().object().position), "e000", ground(Thing("e000").position));
    for (const auto& [to, there] : starts) {
        for (const auto& [from, start] : starts) {
            if (from != to && clear_between(start, there)) expect_clear(from, start, to, there);
        }
    }
}

// A new game's way out of the village is barred until the dead man at its gate is beaten: walked round, he left the new
// player without the first fight and its gift. Once the first run is over, the way stands open.
TEST_F(MapTest, TheVillagesWayOutIsBarredUntilTheFirstFoeIsBeaten) {
    for (const bool first_run : {true, false}) {
        SCOPED_TRACE(first_run);
        data()._game_progress = first_run ? eGameProgress::FirstRun : eGameProgress::Map5Clear;
        map().MoveToMap(MapIndex::kHome, false);
        RunFor(1);
        const GateControl& gate = *Thing("first_gate").Get<GateControl>();
        // The gate stands over the exit, across the end of the way.
        const auto way_out = [&] {
            bool reached = false;
            const Object& exit = map()._map_define->_goto_maps.front()->object();
            (void)WalkRoute(*map()._map_p, &exit).Find(hero().object().position, exit.WorldPosition(), &reached);
            return reached;
        };
        EXPECT_EQ(gate._is_opened, !first_run);
        EXPECT_EQ(way_out(), !first_run);
        if (!first_run) continue;
        Group("e000").ShowMapDead(0);
        RunFor(2);
        EXPECT_TRUE(gate._is_opened);
        EXPECT_TRUE(way_out());
    }
}

// A gate, a barricade or a wall of fire faces along the way that it bars: there is floor ahead of it or behind it, even
// where, as at the end of the way out of the village, there is floor on one side only. Turned the other way, it would
// stand along the road, and a gate's leaves would swing open across it.
TEST_F(MapTest, WhatBarsAWayStandsAcrossIt) {
    for (const std::string& index : MapTemplate::Indexes()) {
        if (IsEvenIce(index)) continue;
        SCOPED_TRACE(index);
        map().MoveToMap(index, false);
        ASSERT_EQ(map()._cur_map_index, index);
        const MapLayout& layout = map()._map_define->_source._layout;
        std::vector<const Object*> barriers;
        for (const GateControl* gate : map()._map_p->GetAllBelow<GateControl>(true))
            barriers.push_back(&gate->object());
        for (const MapThingControl* thing : map()._map_p->GetAllBelow<MapThingControl>(true))
            barriers.push_back(&thing->object());
        for (const HuoYanJieJie* fire : map()._map_p->GetAllBelow<HuoYanJieJie>(true))
            barriers.push_back(&fire->object());
        for (const Object* barrier : barriers) {
            const glm::ivec2 cell = layout.CellOf(barrier->WorldPosition());
            const glm::ivec2 ahead(std::lround(barrier->Forward().x), std::lround(barrier->Forward().z));
            EXPECT_TRUE(layout.IsFloor(cell.x + ahead.x, cell.y + ahead.y) ||
                        layout.IsFloor(cell.x - ahead.x, cell.y - ahead.y))
                << barrier->name << " at " << cell.x << ", " << cell.y;
        }
        Step(1);
    }
}

// The eternal night is entered by the gate at home, and draws its own maps: it is walked below. The other special
// maps are travelled to by their keepers at home, and walked from their way in.
// A panel's close mark may stand over a button of the map screen. A hasty second tap where it stood, just after the
// panel closed, opens nothing; a moment later that place answers again.
// In Bone Valley a way over the water, such as the two fords of its sixth stage, is marked by what stands on it or at
// its side, so that the player sees at a glance where the river can be crossed. It is a ford, whose ground draws as a
// shallow, and stepping stones stand in it.
TEST_F(MapTest, EveryWayOverTheWaterOfBoneValleyIsMarked) {
    using Cell = MapLayout::Cell;
    int crossings = 0;
    for (const std::string& index : MapTemplate::Indexes()) {
        const MapTemplate* map = MapTemplate::Find(index);
        if (!map || MapIndex::Parse(index)->main != 0) continue;
        const MapLayout& layout = map->_layout;
        for (int y = 0; y < layout.height(); ++y) {
            for (int x = 0; x < layout.width(); ++x) {
                const auto water = [&](int dx, int dy) { return layout.At(x + dx, y + dy) == Cell::Water; };
                if (!layout.IsFloor(x, y) || !((water(0, -1) && water(0, 1)) || (water(-1, 0) && water(1, 0))))
                    continue;
                ++crossings;
                const Vec3 at = layout.CentreOf(x, y);
                EXPECT_TRUE(std::ranges::any_of(map->_props,
                                                [&](const MapTemplate::Prop& prop) {
                                                    return glm::distance(prop.place.position * Vec3(1, 0, 1), at) <
                                                           0.75f;
                                                }))
                    << index << " at " << x << ", " << y;
                EXPECT_EQ(layout.At(x, y), Cell::Ford) << index << " at " << x << ", " << y;
                EXPECT_TRUE(std::ranges::any_of(map->_props,
                                                [&](const MapTemplate::Prop& prop) {
                                                    return prop.model == "props/stepping_stones" &&
                                                           layout.CellOf(prop.place.position) == glm::ivec2(x, y);
                                                }))
                    << index << " at " << x << ", " << y;
            }
        }
    }
    EXPECT_GT(crossings, 0);
}

// A stub of rock one cell thick and at most two long, with open ground on both sides, shows that ground between its
// ends and past them: it reads as a way through. So the walk round to the far side of such a stub is short, unless a
// roof on either side hides what lies beyond. A fence stands on the floor but closes it.
TEST_F(MapTest, NoStubOfRockInBoneValleyShowsAWayThatIsNotThere) {
    using Cell = MapLayout::Cell;
    constexpr int kLongestStub = 2, kLongestWalkRound = 6;
    int stubs = 0;
    for (const std::string& index : MapTemplate::Indexes()) {
        const MapTemplate* map = MapTemplate::Find(index);
        if (!map || MapIndex::Parse(index)->main != 0 || index == MapIndex::kHome) continue;
        const MapLayout& layout = map->_layout;
        std::set<std::pair<int, int>> fenced, roofed;
        for (const MapTemplate::Prop& prop : map->_props) {
            const glm::ivec2 cell = layout.CellOf(prop.place.position);
            if (prop.footprint.x > 0) fenced.insert({cell.x, cell.y});
            if (prop.radius >= 0.4f) roofed.insert({cell.x, cell.y});
        }
        const auto walkable = [&](glm::ivec2 at) {
            return layout.IsFloor(at.x, at.y) && !fenced.contains({at.x, at.y});
        };
        const auto steps = [&](glm::ivec2 from, glm::ivec2 to) {
            std::map<std::pair<int, int>, int> walked = {{{from.x, from.y}, 0}};
            for (std::deque<glm::ivec2> open = {from}; !open.empty(); open.pop_front()) {
                const glm::ivec2 here = open.front();
                if (here == to) return walked[{to.x, to.y}];
                for (const glm::ivec2 way :
                     {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
                    const glm::ivec2 next = here + way;
                    if (walkable(next) &&
                        walked.emplace(std::pair(next.x, next.y), walked[{here.x, here.y}] + 1).second)
                        open.push_back(next);
                }
            }
            return std::numeric_limits<int>::max();
        };
        for (const glm::ivec2 across : {glm::ivec2(0, 1), glm::ivec2(1, 0)}) {
            const glm::ivec2 along(across.y, across.x);
            const auto thin = [&](glm::ivec2 at) {
                return layout.At(at.x, at.y) == Cell::Rock && layout.IsFloor(at.x + across.x, at.y + across.y) &&
                       layout.IsFloor(at.x - across.x, at.y - across.y);
            };
            for (int y = 0; y < layout.height(); ++y) {
                for (int x = 0; x < layout.width(); ++x) {
                    const glm::ivec2 first(x, y);
                    if (!thin(first) || thin(first - along)) continue;
                    int length = 1;
                    while (thin(first + along * length)) ++length;
                    if (length > kLongestStub) continue;
                    for (int part = 0; part < length; ++part) {
                        const glm::ivec2 near = first + along * part - across, far = first + along * part + across;
                        if (roofed.contains({near.x, near.y}) || roofed.contains({far.x, far.y})) continue;
                        ++stubs;
                        EXPECT_LE(steps(near, far), kLongestWalkRound)
                            << index << ": the rock in column " << first.x + along.x * part << ", row "
                            << first.y + along.y * part << " from the foot of the grid";
                    }
                }
            }
        }
    }
    EXPECT_GT(stubs, 0);
}

// Between any two solids of a map, its walls and its solid scenery, there is either room for the hero to pass, with the
// margin that a walk keeps, or none at all: a slit that he can be steered into but not through wedges the team.
TEST_F(MapTest, NothingSolidOnAnyMapLeavesASlitThatWedgesTheTeam) {
    // The hero's width and the margin that a walk keeps from what is solid.
    constexpr float kRoomToPass = PlayerControl::kRadius + WalkRoute::kClearance;
    struct Solid {
        Vec2 at, half;
        bool round;
        std::string what;
        bool operator==(const Solid&) const = default;

        // How far a point lies outside it, below 0 inside it.
        float Outside(Vec2 point) const {
            if (round) return glm::distance(point, at) - half.x;
            const Vec2 out = glm::abs(point - at) - half;
            return out.x > 0 || out.y > 0 ? glm::length(glm::max(out, 0.f)) : std::max(out.x, out.y);
        }
        // The point of its edge nearest to a point outside it.
        Vec2 Nearest(Vec2 point) const {
            if (!round) return glm::clamp(point, at - half, at + half);
            return at + (point - at) / std::max(glm::distance(point, at), 1e-4f) * half.x;
        }
    };
    // The points of two solids that lie nearest to each other, when they stand apart.
    const auto facing = [](const Solid& one, const Solid& other) -> std::pair<Vec2, Vec2> {
        if (one.round) {
            const Vec2 near = other.Nearest(one.at);
            return {one.Nearest(near), near};
        }
        if (other.round) {
            const Vec2 near = one.Nearest(other.at);
            return {near, other.Nearest(near)};
        }
        // Along each side, the middle of what the two share, or else their ends that face each other.
        const Vec2 low = glm::max(one.at - one.half, other.at - other.half);
        const Vec2 high = glm::min(one.at + one.half, other.at + other.half);
        const Vec2 middle = (low + high) / 2.f;
        return {one.Nearest(middle), other.Nearest(middle)};
    };
    // How far apart the edges of two solids are, at most 0 when they touch or overlap.
    const auto gap = [](const Solid& one, const Solid& other) {
        if (one.round) return other.Outside(one.at) - one.half.x;
        if (other.round) return one.Outside(other.at) - other.half.x;
        const Vec2 out = glm::abs(one.at - other.at) - one.half - other.half;
        return out.x > 0 || out.y > 0 ? glm::length(glm::max(out, 0.f)) : std::max(out.x, out.y);
    };
    int props = 0;
    const auto check = [&] {
        const std::string& index = map()._cur_map_index;
        const Object* walls = map()._map_p->Find("walls");
        ASSERT_NE(walls, nullptr) << index;
        const std::vector<MapTemplate::Prop>& scenery = map()._map_define->_source._props;
        std::vector<Solid> solids;
        for (const Collider* collider : walls->GetAllBelow<Collider>(true)) {
            if (collider->kind != Collider::Kind::Solid) continue;
            const Vec3 at =
                collider->object().WorldMatrix() * glm::vec4(collider->shape.centre.x, 0, collider->shape.centre.y, 1);
            Solid solid{Vec2(at.x, at.z), collider->shape.size / 2.f, collider->shape.round, "the rock"};
            const auto prop = std::ranges::find_if(scenery, [&](const MapTemplate::Prop& prop) {
                return glm::distance(Vec2(prop.place.position.x, prop.place.position.z), solid.at) < 1e-3f;
            });
            if (prop != scenery.end()) solid.what = prop->model, ++props;
            // A rock one cell thick is walled on both of its sides by the same box.
            if (std::ranges::find(solids, solid) == solids.end()) solids.push_back(std::move(solid));
        }
        for (size_t i = 0; i < solids.size(); ++i) {
            for (size_t j = i + 1; j < solids.size(); ++j) {
                const Solid &one = solids[i], &other = solids[j];
                if (gap(one, other) <= 0) continue;
                const auto [from, to] = facing(one, other);
                const float apart = glm::distance(from, to);
                if (apart >= kRoomToPass) continue;
                // It is a slit only if nothing else stands in it, as the rock that a box of the wall is part of.
                const Vec2 middle = (from + to) / 2.f;
                if (std::ranges::any_of(solids, [&](const Solid& third) {
                        return &third != &one && &third != &other && third.Outside(middle) < apart / 2 - 1e-3f;
                    }))
                    continue;
                ADD_FAILURE() << index << ": a slit " << apart << " wide between " << one.what << " at " << one.at.x
                              << ", " << one.at.y << " and " << other.what << " at " << other.at.x << ", "
                              << other.at.y;
            }
        }
    };
    std::set<std::string> checked;
    const auto enter = [&](const std::string& index) {
        map().MoveToMap(index, true);
        // The team stands where it stood on the map before, which may be beside a group here: it starts no fight.
        hero().SetNoReaction(10);
        if (checked.insert(map()._cur_map_index).second) check();
        Step(2);
    };
    for (const std::string& index : MapTemplate::Indexes()) {
        if (!IsEvenIce(index)) enter(index);
    }
    // The eternal night draws one of its first five on each way in, and its last once the run's bar is full.
    for (int draw = 0; draw < 60 && std::ranges::count_if(checked, IsEvenIce) < 5; ++draw) enter("50_0");
    DataControl::SetEvenIceProgress(1000);
    StartAgain();
    enter("50_2");
    EXPECT_THAT(checked, testing::UnorderedElementsAreArray(MapTemplate::Indexes()));
    EXPECT_GT(props, 0);
}

// Nobody at home stands in a gap between two buildings narrower than two units, early in the story or late, when
// those whom the story brings home stand there too: such a gap is a way through the village, and whoever stands in it
// is walked into on the way past.
TEST_F(MapTest, NobodyAtHomeStandsInAGapBetweenTwoBuildings) {
    struct Building {
        Vec2 at, half;
        bool round;
    };
    // The point of its edge nearest to `to`.
    const auto edge = [](const Building& building, Vec2 to) {
        if (!building.round) return glm::clamp(to, building.at - building.half, building.at + building.half);
        const Vec2 out = to - building.at;
        return building.at + out / std::max(glm::length(out), 1e-4f) * building.half.x;
    };
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late);
        for (const char* flag : {"NPC_TianXin", "FB_YYBG", "NPC_LianJin", "FB_YuanHuo", "NPC_LianHun"})
            DataControl::SetNPCState(flag, late ? 1 : 0);
        map().MoveToMap(MapIndex::kHome, true);
        RunFor(1);
        // Houses, huts, the hall, stalls, haystacks, the well: whatever is too big to be walked round in a step.
        std::vector<Building> buildings;
        for (const MapTemplate::Prop& prop : map()._map_define->_source._props) {
            const Vec2 at(prop.place.position.x, prop.place.position.z);
            if (prop.radius >= 0.2f) buildings.push_back({at, Vec2(prop.radius), true});
            if (std::min(prop.footprint.x, prop.footprint.y) >= 0.3f)
                buildings.push_back({at, prop.footprint / 2.f, false});
        }
        for (const Ref<NPCActionControl>& person : map()._map_define->_npcs) {
            if (!person || !person->object().active_in_scene() || !person->_is_figure) continue;
            const Vec2 at(person->object().position.x, person->object().position.z);
            for (size_t i = 0; i < buildings.size(); ++i) {
                for (size_t j = i + 1; j < buildings.size(); ++j) {
                    const Vec2 one = edge(buildings[i], at), other = edge(buildings[j], at), across = other - one;
                    const float along = glm::dot(at - one, across) / glm::dot(across, across);
                    const float aside = glm::distance(at, one + across * std::clamp(along, 0.f, 1.f));
                    EXPECT_FALSE(glm::length(across) < 2 && along > 0 && along < 1 && aside < 0.3f)
                        << person->object().name << " stands in a gap " << glm::length(across) << " wide";
                }
            }
        }
    }
}

TEST_F(MapTest, ATapAgainWhereAPanelsCloseMarkStoodOpensNothingUnderIt) {
    const struct {
        const char* opener;
        const char* panel;
    } kPanels[] = {{"open_options", "options"}, {"open_bag", "main"}};
    const auto tap = [this](Vec2 at) {
        input::Post({input::Event::Kind::Down, at});
        Step();
        input::Post({input::Event::Kind::Up, at});
        Step();
    };
    const auto open = [] {
        std::vector<std::string> names;
        for (const CanvasLayer layer : {CanvasLayer::Dialogs, CanvasLayer::Popups}) {
            for (Object* dialog : Canvas::Layer(layer).children())
                if (dialog->active()) names.push_back(dialog->name);
        }
        return names;
    };
    RunFor(6);
    int under_a_button = 0;
    for (const ScreenShape& shape : kScreenShapes) {
        shape.Take();
        for (const auto& [opener, panel] : kPanels) {
            const std::string what = fmt::format("{} {}", shape.Name(), panel);
            CloseEverything();
            RunFor(0.8f);
            ASSERT_TRUE(open().empty()) << what << ": " << open().front();
            ASSERT_TRUE(Click(opener)) << what;
            RunFor(1);
            Object* mark = Shown(fmt::format("{}_close", panel));
            ASSERT_NE(mark, nullptr) << what;
            const Vec2 at = probe::ScreenRect(*mark).centre();
            tap(at);
            RunFor(0.3f);
            ASSERT_TRUE(open().empty()) << what << ": " << open().front();
            tap(at);
            RunFor(0.5f);
            EXPECT_TRUE(open().empty()) << what << ": " << open().front();
            // What lies under it answers again once the moment has passed.
            RunFor(0.5f);
            const Object* under = probe::HitTest(at);
            EXPECT_TRUE(!under || under->name != "close_calm") << what;
            if (under && under->IsWithin(*map()._map_ui)) ++under_a_button;
        }
    }
    // The case that matters came up: at some shapes a close mark stands over a button of the map screen.
    EXPECT_GT(under_a_button, 0);
}

TEST_F(MapTest, EverythingOnEveryMapCanBeWalkedToAndEveryMapReachedFromHome) {
    std::set<std::string> found = {MapIndex::kHome}, ids;
    std::vector<std::string> open = {MapIndex::kHome};
    for (const std::string& index : MapTemplate::Indexes()) {
        if (MapIndex::Parse(index)->main > MapIndex::kEvenIce && found.insert(index).second) open.push_back(index);
    }
    while (!open.empty()) {
        const std::string index = open.back();
        open.pop_back();
        SCOPED_TRACE(index);
        map().MoveToMap(index, true);
        ASSERT_EQ(map()._cur_map_index, index);
        for (const std::string& next : ExpectAllWithinReach(ids)) {
            if (!IsEvenIce(next) && found.insert(next).second) open.push_back(next);
        }
        Step(2);
    }
    std::vector<std::string> expected = MapTemplate::Indexes();
    std::erase_if(expected, IsEvenIce);
    EXPECT_THAT(found, testing::UnorderedElementsAreArray(expected));
}

TEST_F(MapTest, EveryMapOfTheEternalNightCanBeWalkedAndLeadsOnThroughItself) {
    std::set<std::string> seen, ids;
    for (int draw = 0; draw < 60 && seen.size() < 5; ++draw) {
        map().MoveToMap("50_0", true);
        if (!seen.insert(map()._cur_map_index).second) continue;
        SCOPED_TRACE(map()._cur_map_index);
        EXPECT_EQ(map()._map_define->_goto_maps[0]->_type, eGoToType::GoUp);
        EXPECT_FALSE(map()._map_define->_goto_maps[0]->_is_enabled);
        // A journey to the map that the team is on goes nowhere.
        const std::vector<std::string> leads_to = ExpectAllWithinReach(ids);
        EXPECT_THAT(leads_to, testing::Not(testing::Contains(map()._cur_map_index)));
        EXPECT_TRUE(std::ranges::any_of(leads_to, IsEvenIce));
        Step(2);
    }
    EXPECT_EQ(seen.size(), 5u);
    DataControl::SetEvenIceProgress(1000);
    StartAgain();
    map().MoveToMap("50_2", true);
    ASSERT_EQ(map()._cur_map_index, "50_5");
    EXPECT_THAT(ExpectAllWithinReach(ids), testing::Contains(MapIndex::kHome));
}

TEST_F(MapTest, AGateBarsTheWayUntilItsGuardFallsAndIsOpenAtTheNextVisit) {
    const auto can_leave = [] {
        const auto& exits = map()._map_define->_goto_maps;
        return !MapWays().Find(exits[0]->_to_point, exits[1]->object().position, 0.6f).empty() &&
               !MapWays().Find(exits[1]->_to_point, exits[0]->object().position, 0.6f).empty();
    };
    map().MoveToMap("0_6", false);
    EXPECT_FALSE(can_leave());
    Group("b060").ShowMapDead(0);
    RunFor(2);
    EXPECT_TRUE(can_leave());

    StartAgain();
    EXPECT_EQ(map()._map_define->object().Find("b060"), nullptr);
    EXPECT_TRUE(can_leave());
}

TEST_F(MapTest, OrdinaryGroupsReturnAndBetterOnesReturnAsOrdinary) {
    map().MoveToMap("0_3", false);
    for (const char* id : {"e030", "e031"}) Group(id).ShowMapDead(5);
    // The death show and the breaking are still waiting when their things go.
    Thing("t030").Get<MapThingControl>()->Break(5);
    DataControl::SetDayRandomGoldEnemyCount(5);
    map().MoveToMap("0_3", true);
    RunFor(6);
    EXPECT_EQ(DataControl::GetEnemyKillStr(), "e031");
    EXPECT_EQ(Group("e031")._type, eEnemyGroupType::Normal);
    EXPECT_EQ(map().GetEnemyCount(), 4);
    EXPECT_FALSE(Thing("t030").active());
}

TEST_F(MapTest, ABadIndexChangesNothingAndAMissingMapLeadsHome) {
    map().MoveToMap("0_1", false);
    for (const char* index : {"3", "../x_1", "0_-1", "1_2_3", "_"}) {
        ExpectError(std::string("cur map index error! -------") + index);
        map().MoveToMap(index, false);
        EXPECT_EQ(map()._cur_map_index, "0_1");
    }
    map().MoveToMap("7_7", false);
    EXPECT_EQ(DataControl::GetCurMapIndex(), "0_0");
    EXPECT_EQ(DataControl::GetReachMapIndex(), "0_9");

    // A game saved in a dungeon or a mode starts at home.
    for (const auto& [stored, start] : {std::pair{"nonsense", "0_0"},
                                        {"7_7", "0_0"},
                                        {"3_10", "0_0"},
                                        {"6_10", "0_0"},
                                        {"60_0", "0_0"},
                                        {"70_0", "0_0"},
                                        {"80_0", "0_0"},
                                        {"90_0", "0_0"},
                                        {"2_7", "2_7"}}) {
        DataControl::SetCurMapIndex(stored);
        StartAgain();
        EXPECT_EQ(map()._cur_map_index, start) << stored;
    }
}

TEST_F(MapTest, AWalkIntoAMapWithoutExitsGivesSteeringBack) {
    map()._map_define->_goto_maps.clear();
    map().GoToMap("0_0", true, nullptr, false, 0, false);
    EXPECT_TRUE(JoyStickControl::Instance()->IsStopControl());
    RunFor(1);
    EXPECT_FALSE(JoyStickControl::Instance()->IsStopControl());
}

TEST_F(MapTest, TravelBackArrivesAtTheExitThatLeadsWhereTheTeamCameFrom) {
    map().MoveToMap("0_2", false);
    StandBy("way_back", {0.7f, 0, 0});
    hero().MoveToTarget(Thing("way_back").position);
    RunFor(4);
    EXPECT_EQ(map()._cur_map_index, "0_1");
    EXPECT_LT(glm::distance(hero().object().position, Thing("way_on").Get<GoToMapDefine>()->_to_point), 0.06f);
}

TEST_F(MapTest, ATeamWaitingAtItsWaystoneCanStirWithoutTheStoneTakingIt) {
    int touched = 0;
    map()._stone_touched.Connect(*this, [&](const std::string&, float) { ++touched; });
    const TransportRecord& stone = map()._map_define->_source._transports.at(0);
    const Vec3 towards = glm::normalize(stone._position - stone._from_point);
    map().SetMapPosition(stone._from_point, stone._to_point);
    RunFor(2);
    ASSERT_EQ(touched, 0);
    // A thumb that lands beside the middle of the stick first nudges the hero a little the wrong way.
    hero().object().SetWorldPosition(stone._from_point + towards * 0.12f);
    RunFor(0.5f);
    EXPECT_EQ(touched, 0);
    hero().object().SetWorldPosition(stone._position - towards * 0.25f);
    RunFor(0.5f);
    EXPECT_EQ(touched, 1);
}

// A team that has come out of a stone is not taken away by a step back onto it, wherever it steps; once it has walked
// clear, the stone opens to it as to anyone.
TEST_F(MapTest, AStoneThatATeamArrivedAtOpensOnlyOnceItComesBack) {
    int touched = 0;
    map()._stone_touched.Connect(*this, [&](const std::string&, float) { ++touched; });
    map().MoveToMap("0_2", false);
    const TransportRecord stone = map()._map_define->_source._transports.at(0);
    map().MoveToMap("0_1", false);
    map().GoToTransport("0_2", true, stone, 0);
    RunFor(4);
    ASSERT_EQ(map()._cur_map_index, "0_2");
    ASSERT_EQ(touched, 0);
    const TransportRecord& here = map()._map_define->_source._transports.at(0);
    const Vec3 away = glm::normalize(here._to_point - here._position);
    for (const Vec3 onto : {here._position, here._position + away * 0.2f, here._position - away * 0.2f}) {
        hero().object().SetWorldPosition(onto);
        RunFor(0.3f);
        hero().object().SetWorldPosition(here._to_point);
        RunFor(0.3f);
    }
    EXPECT_EQ(touched, 0);
    hero().object().SetWorldPosition(here._position + away * 1.6f);
    RunFor(0.3f);
    hero().object().SetWorldPosition(here._position);
    RunFor(0.3f);
    EXPECT_EQ(touched, 1);
}

// The stone a team has just come out of opens when the player taps it, as one sends the team back into it: whether the
// team stands where it came out or still leans on it.
TEST_F(MapTest, ATapOnTheStoneJustArrivedAtOpensIt) {
    int touched = 0;
    map()._stone_touched.Connect(*this, [&](const std::string&, float) { ++touched; });
    map().MoveToMap("0_2", false);
    const TransportRecord stone = map()._map_define->_source._transports.at(0);
    for (const bool leaning : {false, true}) {
        SCOPED_TRACE(leaning ? "leaning on it" : "where it came out");
        touched = 0;
        map().MoveToMap("0_1", false);
        map().GoToTransport("0_2", true, stone, 0);
        RunFor(4);
        ASSERT_EQ(map()._cur_map_index, "0_2");
        const TransportRecord& here = map()._map_define->_source._transports.at(0);
        if (leaning) {
            hero().object().SetWorldPosition(here._position + glm::normalize(here._to_point - here._position) * 0.2f);
            RunFor(0.3f);
        }
        ASSERT_EQ(touched, 0);
        TapAt(map()._camera->WorldToScreen(here._position + Vec3(0, 0.15f, 0)));
        RunFor(2);
        EXPECT_EQ(touched, 1);
    }
}

// A shop left open as the team walks off the map, or takes a stone, is closed as its own button would close it.
TEST_F(MapTest, AJourneyToAnotherMapLeavesNoDialogOpenBehindIt) {
    const auto open_dialogs = [] {
        std::vector<std::string> open;
        for (const CanvasLayer layer : {CanvasLayer::Dialogs, CanvasLayer::Popups}) {
            for (const Object* dialog : Canvas::Layer(layer).children()) {
                if (dialog->active()) open.push_back(dialog->name);
            }
        }
        return open;
    };
    ASSERT_THAT(open_dialogs(), testing::IsEmpty());
    for (const bool by_stone : {false, true}) {
        TalkManager::Instance()->Send("OpenShop");
        RunFor(0.5f);
        ASSERT_THAT(open_dialogs(), testing::Not(testing::IsEmpty()));
        const std::string to = by_stone ? "0_2" : "0_1";
        map().GoToMap(to, true, nullptr, by_stone, 0, false);
        RunFor(4);
        ASSERT_EQ(map()._cur_map_index, to);
        EXPECT_THAT(open_dialogs(), testing::IsEmpty());
        EXPECT_FALSE(JoyStickControl::Instance()->IsStopControl());
    }
}

// A boss reads as a boss on the map: its figure stands a head taller than the same foe in an ordinary group, while what
// it touches, and so every walk up to it, stays as it was.
TEST_F(MapTest, ABossIsDrawnLargerOnTheMapAndTouchesNoMoreThanBefore) {
    map().MoveToMap("0_4", false);
    RunFor(0.5f);
    EnemyGroupDefine& boss = Group("b040");
    EnemyGroupRecord record = MakeGroup({"skeletons/giant"});
    record._index = "e049";
    EnemyGroupDefine& ordinary = map()._map_define->_enemy_p->AddChild().Add<EnemyGroupDefine>(record);
    ordinary.Setup(false, 0);
    RunFor(0.5f);
    const auto height = [](const EnemyGroupDefine& group) {
        const PlayerControl& figure = *group.GetSubModel();
        return figure.GetHudPoint().WorldPosition().y - figure.object().WorldPosition().y;
    };
    ASSERT_EQ(boss.GetSubModel()->object().Get<CharControl>()->GetName(),
              ordinary.GetSubModel()->object().Get<CharControl>()->GetName());
    EXPECT_GE(height(boss), 1.25f * height(ordinary));
    const auto reach = [](const EnemyGroupDefine& group) {
        const Collider& touch = *group.GetSubModel()->_collider;
        return touch.shape.size.x / 2 * glm::length(touch.object().WorldMatrix()[0]);
    };
    EXPECT_FLOAT_EQ(reach(boss), 0.25f);
    EXPECT_FLOAT_EQ(reach(ordinary), 0.15f);
}

// The opening strike's share, and the words of a foe felled at a blow, leap from above the foe's plate: from the
// first frame, small as they start, to the top of their leap, they never lie over its name or its bar.
TEST_F(MapTest, TheWordsOverAFoeNeverLieOverItsPlate) {
    EnemyGroupDefine& group = NewGroup("e099", eEnemyGroupType::Normal, 2);
    group.SetLevel(1);
    group.object().position = map()._map_define->_enemy_p->ToLocal(hero().object().WorldPosition() + Vec3(1, 0, 0.5f));
    RunFor(0.5f);
    ASSERT_TRUE(group.GetHud());
    for (const std::string& words : {std::string("4.4%"), text::Get("ui_direct_defeat")}) {
        const Rect plate = LabelClearance::Extent(group.GetHud()->object());
        ASSERT_FALSE(plate.empty());
        group.ShowMapDamage(words, false);
        for (int frame = 0; frame < 24; ++frame) {
            Step();
            const Object* shown = group.GetHud()->object().Find("map_words");
            if (!shown) break;
            const Rect leaped = LabelClearance::Extent(*shown);
            EXPECT_TRUE(leaped.empty() || leaped.min.y >= plate.max.y)
                << words << " at frame " << frame << ": " << leaped.min.y << ".." << leaped.max.y << " over "
                << plate.min.y << ".." << plate.max.y;
        }
        RunFor(2);
    }
}

TEST_F(MapTest, LevelsFollowTheIdTheKindAndTheDifficulty) {
    const struct {
        const char* id;
        eEnemyGroupType type;
        int diff;
        std::set<int> levels;
    } kCases[] = {{"e342", eEnemyGroupType::Blue, 0, {34, 35}}, {"b342", eEnemyGroupType::Boss, 0, {35}},
                  {"e2103", eEnemyGroupType::Blue, 1, {30}},    {"e2103", eEnemyGroupType::Blue, 3, {50}},
                  {"b5101", eEnemyGroupType::Boss, 5, {70}},    {"odd", eEnemyGroupType::Blue, 0, {1}},
                  {"e342", eEnemyGroupType::Rare, 0, {35}},     {"e391", eEnemyGroupType::Rare, 0, {40}},
                  {"exy1", eEnemyGroupType::Blue, 0, {1}}};
    for (const auto& [id, type, diff, expected] : kCases) {
        EnemyGroupRecord record = MakeGroup({"skeletons/footman"}, type);
        record._index = id;
        record._show_index = -1;
        auto& group = map()._map_define->_enemy_p->AddChild().Add<EnemyGroupDefine>(record);
        std::set<int> levels;
        for (int i = 0; i < 30; ++i) {
            group.Setup(diff > 0, diff);
            levels.insert(group.GetMaxLevel());
        }
        EXPECT_EQ(levels, expected) << id;
        EXPECT_EQ(group._show_index, 0);
    }
}

// The Mine and the fire land set their own levels by difficulty; Heaven fights at the highest level there is.
TEST_F(MapTest, TheMineTheFireLandAndHeavenSetTheirOwnLevels) {
    map().MoveToMap("0_1", false);
    data()._maxLevel = 100;
    const struct {
        eMapType mode;
        bool instanced;
        int diff, level;
    } kCases[] = {
        {eMapType::Mine, true, 2, 45},     {eMapType::Mine, false, 0, 30},     {eMapType::FireLand, true, 1, 45},
        {eMapType::FireLand, true, 2, 60}, {eMapType::FireLand, false, 0, 45}, {eMapType::Heaven, false, 0, 100},
        {eMapType::Mine, true, 0, 30},     {eMapType::Mine, false, 3, 30},     {eMapType::FireLand, false, 2, 45}};
    for (const auto& [mode, instanced, diff, level] : kCases) {
        map()._map_define->_map_type = mode;
        EnemyGroupDefine& group = NewGroup("e2103", eEnemyGroupType::Blue);
        group.Setup(instanced, diff);
        EXPECT_EQ(group.GetMaxLevel(), level) << static_cast<int>(mode) << " " << diff;
        DestroyNow(group.object());
    }
    map()._map_define->_map_type = eMapType::Normal;
}

// The difficulty's step comes first; the highest hero level caps whatever it gives.
TEST_F(MapTest, EveryLevelStopsAtTheHighestHeroLevel) {
    map().MoveToMap("0_1", false);
    const struct {
        int max_level;
        eMapType mode;
        const char* id;
        eEnemyGroupType type;
        bool instanced;
        int diff, level;
    } kCases[] = {{40, eMapType::Normal, "e2103", eEnemyGroupType::Blue, true, 3, 40},
                  {10, eMapType::Normal, "e342", eEnemyGroupType::Rare, false, 0, 10},
                  {60, eMapType::Mine, "e6001", eEnemyGroupType::Normal, true, 5, 60}};
    for (const auto& [max_level, mode, id, type, instanced, diff, level] : kCases) {
        data()._maxLevel = max_level;
        map()._map_define->_map_type = mode;
        EnemyGroupDefine& group = NewGroup(id, type);
        group.Setup(instanced, diff);
        EXPECT_EQ(group.GetMaxLevel(), level) << id;
        EXPECT_EQ(group.GetHud()->_lv->text(), std::to_string(level)) << id;
        DestroyNow(group.object());
    }
    map()._map_define->_map_type = eMapType::Normal;
}

// A reset of the mode sets its groups up again: each keeps the figure it stands as, and takes the new difficulty's
// level.
TEST_F(MapTest, ASecondSetUpKeepsTheFigureAndSetsTheLevelAgain) {
    map().MoveToMap("0_1", false);
    map()._map_define->_map_type = eMapType::Mine;
    data()._maxLevel = 100;
    EnemyGroupDefine& group = NewGroup("e6001");
    group.Setup(true, 1);
    const Ref<PlayerControl> figure = group.GetSubModel();
    figure->object().rotation = {0, 30, 0};
    group.Setup(true, 3);
    EXPECT_EQ(group.GetSubModel(), figure.get());
    EXPECT_EQ(figure->object().rotation, Vec3(0)) << "turned back square";
    EXPECT_EQ(group.object().GetAllBelow<PlayerControl>().size(), 1u);
    EXPECT_EQ(group.GetMaxLevel(), 15 * 3 + 15);
    EXPECT_EQ(group.GetHud()->_lv->text(), "60");
    EXPECT_EQ(DataControl::GetDayRandomGoldEnemyCount(), 0);
    map()._map_define->_map_type = eMapType::Normal;
}

// A special set-up shows the member it is asked for, but its main member, which the rewards read, stays its own; the
// levels it sets are the caller's too.
TEST_F(MapTest, ASpecialLineUpShowsTheMemberAskedForAndKeepsItsOwnMain) {
    map().MoveToMap("0_1", false);
    EnemyGroupDefine& group = NewGroup("e342", eEnemyGroupType::Blue, 2);
    group._show_index = 1;
    EnemyLineUp roster = MakeGroup({"skeletons/footman", "skeletons/footman", "skeletons/warlock"})._enemys;
    group.SetSpecialEnemy(roster, 7, 60, eEnemyGroupType::Rare, eEnemySpecialType::Heaven);
    EXPECT_EQ(group._show_index, 1);
    EXPECT_EQ(roster[0]._lv, 60);
    const std::string warlock_name = FindEnemyTemplate("skeletons/warlock")->EnemyName();
    EXPECT_EQ(group.GetHud()->_name->text(), warlock_name + "[dddddd][3][ffffff]");
    EXPECT_EQ(group.GetHud()->_lv->text(), "60");
    const auto shown_name = [](const EnemyGroupDefine& shown) {
        return shown.GetSubModel()->object().Get<CharControl>()->GetName();
    };
    EnemyGroupRecord warlock = MakeGroup({"skeletons/warlock"});
    warlock._index = "e343";
    EnemyGroupDefine& other = map()._map_define->_enemy_p->AddChild().Add<EnemyGroupDefine>(warlock);
    other.Setup(false, 0);
    EXPECT_EQ(shown_name(group), shown_name(other));
}

TEST_F(MapTest, ANewLineUpKeepsTheShownMemberOnlyIfItIsThere) {
    map().MoveToMap("0_3", false);
    EnemyGroupDefine& group = Group("e031");
    EnemyLineUp three = group._enemys;
    group.SetSpecialEnemy(three, 9, 40, eEnemyGroupType::Rare, eEnemySpecialType::Heaven);
    EXPECT_EQ(group._show_index, 2);
    EnemyLineUp one = {three[0]};
    group.SetDayEnemy(one, 7);
    EXPECT_EQ(group._show_index, 0);
    EXPECT_EQ(group.GetMaxLevel(), 7);
}

TEST_F(MapTest, ALeaderRunsFasterOnceHisRuneOpensAndSlowerOnceItIsTakenBack) {
    CharControl& ma_chao = *data()._heros[11];
    CharState state = ma_chao._charState;
    state._unlocked = true;
    state._level = 20;
    ma_chao.SetupState(state);
    ma_chao.AddToTeam(-1);
    ma_chao.SetToLeader();
    map().SetupMapHero();
    const auto speed = [&] { return ma_chao.GetMapHero()->_move_speed_scale; };
    EXPECT_EQ(speed(), 1);

    SkillBase& lance = *ma_chao.GetSkill(0);
    while (lance.GetLevel() < 4) ASSERT_TRUE(ma_chao.UpgradeSkill(lance));
    EXPECT_FLOAT_EQ(speed(), 1.3f);
    ma_chao.ResetSkillPoint();
    EXPECT_EQ(speed(), 1);
}

// An index of two parts reads the part that it can, and counts the other as nought.
TEST_F(MapTest, AnIndexWithAnUnreadablePartKeepsTheOtherForTheLevel) {
    data()._maxLevel = 100;
    map()._cur_map_index = "x_4";
    map()._fuben_difficulty = 0;
    EXPECT_EQ(map().GetMapLv(), 5);
}

// The whole team runs at 1.3 when its leader has the running rune, or when a member who wears the cavalry suit has
// it himself; the suit alone, or the rune alone on another member, does nothing. Without a leader nothing changes.
TEST_F(MapTest, TheTeamRunsFasterByItsLeadersRuneOrBySuitAndRuneOnOneMember) {
    using enum eSkillRuneType;
    SetTeam({0, 1, 2}, 10);
    const std::vector<CharControl*> team = {data()._heros[0].get(), data()._heros[1].get(), data()._heros[2].get()};
    struct Member {
        bool suit;
        std::optional<eSkillRuneType> rune;
    };
    const struct {
        bool led;
        std::array<Member, 3> members;  // the leader first
        float speed;
    } kCases[] = {{false, {{{true, Leader_RunQuick}, {}, {}}}, 0.7f},
                  {true, {{{false, Leader_RunQuick}, {}, {}}}, 1.3f},
                  {true, {{{}, {true, Leader_RunQuick}, {}}}, 1.3f},
                  {true, {{{}, {true, std::nullopt}, {false, Leader_RunQuick}}}, 1},
                  {true, {{{false, Leader_ShenXing}, {}, {}}}, 1}};
    for (const auto& [led, members, speed] : kCases) {
        DataControl::SetTeamLeaderHeroIndex(led ? 0 : -1);
        for (size_t i = 0; i < team.size(); ++i) {
            team[i]->_suit_data.clear();
            if (members[i].suit) team[i]->_suit_data.emplace_back(eSuitType::XiLiangTieQi, 2);
            std::erase_if(team[i]->_passive_runes,
                          [](const SkillRuneUnit& rune) { return SkillRuneUnit::IsLeader(rune._type); });
            if (members[i].rune) team[i]->_passive_runes.push_back({._type = *members[i].rune});
            team[i]->GetMapHero()->_move_speed_scale = 0.7f;
        }
        map().RefreshMapRunSpeed();
        for (const CharControl* hero : team) EXPECT_FLOAT_EQ(hero->GetMapHero()->_move_speed_scale, speed) << speed;
    }
}

// The block on battles counts down in real time, whatever the speed of the game, and holds no longer once it is
// spent.
TEST_F(MapTest, TheBlockOnBattlesCountsDownInRealTime) {
    timing::SetScale(2.5f);
    map().SetForbidBattle(0.1f);
    RunFor(0.08f);
    EXPECT_TRUE(map().IsForbidBattle());
    RunFor(0.04f);
    EXPECT_FALSE(map().IsForbidBattle());
    map().SetForbidBattle(0);
    EXPECT_FALSE(map().IsForbidBattle());
    timing::SetScale(1);
}

TEST_F(MapTest, AtMostFiveGroupsADayTurnToGold) {
    map().MoveToMap("0_1", false);
    EnemyGroupDefine& group = Group("e010");
    DataControl::SetDayRandomGoldEnemyCount(0);
    int golden = 0;
    for (int i = 0; i < 2000; ++i) {
        group._type = eEnemyGroupType::Normal;
        group.Setup(false, 0);
        golden += group._type == eEnemyGroupType::Gold;
    }
    EXPECT_EQ(golden, 5);
}

// Of the draw below 1 %, the lowest 0.3 % also turn the members into cactus men; the count of the day is written back.
TEST_F(MapTest, AGroupTurnsToGoldBelowOneInAHundredAndToCactusMenBelowThreeInAThousand) {
    map().MoveToMap("0_1", false);
    const struct {
        int count;
        float draw;
        bool gold, cactus;
        int written;
    } kCases[] = {{2, 0.002f, true, true, 3},
                  {2, 0.005f, true, false, 3},
                  {2, DrawAbove(0, 1, 0.01f), false, false, 2},
                  {4, 0.005f, true, false, 5}};
    for (const auto& [count, draw, gold, cactus, written] : kCases) {
        EnemyGroupDefine& group = NewGroup("e011", eEnemyGroupType::Normal, 2);
        DataControl::SetDayRandomGoldEnemyCount(count);
        NextFloatDraw(0, 1, draw);
        group.Setup(false, 0);
        EXPECT_EQ(group._type == eEnemyGroupType::Gold, gold) << draw;
        EXPECT_EQ(group._enemys[1]._enemy_obj == FindEnemyTemplate(kCactusEnemy), cactus) << draw;
        EXPECT_EQ(DataControl::GetDayRandomGoldEnemyCount(), written) << draw;
    }
}

// Its hero is asked first: a group that goes for him goes even within its story steps. What goes breaks, opens and
// enables what it guarded, but brings out nobody.
TEST_F(MapTest, AGroupGoesAtSetUpForItsHeroOrOutsideItsStoryStepAndReleasesWhatItGuards) {
    map().MoveToMap("0_1", false);
    GateControl& gate = map()._map_define->object().AddChild().Add<GateControl>();
    int told = 0;
    map()._enemy_count_changed.Connect(*this, [&] { ++told; });
    data()._heros[7]->_charState._unlocked = true;
    DataControl::SetEvenIceChestKilled(0);
    const std::vector<eGameProgress> steps = {eGameProgress::Map20Clear, eGameProgress::Map30Clear};
    const struct {
        int hero;
        eGameProgress progress;
        std::vector<eGameProgress> during;
        bool gone;
    } kCases[] = {{7, eGameProgress::Map20Clear, {}, true},
                  {6, eGameProgress::Map20Clear, {}, false},
                  {-1, eGameProgress::Map5Clear, steps, true},
                  {-1, eGameProgress::Map30Clear, steps, false},
                  {7, eGameProgress::Map30Clear, steps, true}};
    for (const auto& [hero, progress, during, gone] : kCases) {
        SCOPED_TRACE(testing::Message() << hero << " " << during.size());
        EnemyGroupDefine& group = NewGroup("e015");
        group._destroy_if_hero_unlocked = hero;
        group._only_in_progress = during;
        MapThingControl& obstacle = map()._map_define->object().AddChild().Add<MapThingControl>(
            MapThingRecord{._id = "t016", ._model = "marsh/web"});
        GoToMapDefine& way =
            map()._map_define->object().AddChild().Add<GoToMapDefine>(GoToMapRecord{._is_enabled = false});
        EnemyGroupDefine& mimic = NewGroup("e016");
        mimic._is_chest = true;
        mimic.object().SetActive(false);
        group._gates = {&gate, nullptr};
        group._break_others = {&obstacle};
        group._portals = {&way};
        group._summon_enemys = {&mimic};
        data()._game_progress = progress;
        told = 0;
        group.Setup(false, 0);
        EXPECT_EQ(group._is_dead, gone);
        EXPECT_EQ(gate._is_opened, gone);
        EXPECT_EQ(obstacle.IsBroken(), gone);
        EXPECT_EQ(way._is_enabled, gone);
        EXPECT_EQ(told, gone ? 1 : 0);
        EXPECT_EQ(group.GetSubModel() == nullptr, gone);
        EXPECT_FALSE(mimic.object().active());
        EXPECT_EQ(DataControl::GetEvenIceChestKilled(), 0);
        gate._is_opened = false;
    }
}

// One that died stays as it fell, whatever set-up comes after.
TEST_F(MapTest, ADeadGroupIgnoresAnotherSetUp) {
    map().MoveToMap("0_1", false);
    GateControl& gate = map()._map_define->object().AddChild().Add<GateControl>();
    int told = 0;
    map()._enemy_count_changed.Connect(*this, [&] { ++told; });
    EnemyGroupDefine& group = NewGroup("e2103");
    group._is_dead = true;
    group._gates = {&gate};
    DataControl::SetDayRandomGoldEnemyCount(0);
    NextFloatDraw(0, 1, 0.001f);
    group.Setup(true, 3);
    EXPECT_FALSE(group.IsFuBen());
    EXPECT_EQ(group._type, eEnemyGroupType::Normal);
    EXPECT_FALSE(group.GetSubModel());
    EXPECT_FALSE(group.GetHud());
    EXPECT_FALSE(gate._is_opened);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(DataControl::GetDayRandomGoldEnemyCount(), 0);
}

// A group in a dungeon or a mode asks the lists of every such slot, and no other; one of a story map asks the story's
// list alone. A better kind stored there stands again as an ordinary group, which draws its level and its gold roll
// as one.
TEST_F(MapTest, AGroupAsksOnlyTheKillListsOfItsKind) {
    map().MoveToMap("0_1", false);
    map()._cur_map_index = "2_10";
    data().SaveEnemyState("e342");
    data().SaveEnemyState("e2104");
    data().SaveEnemyFuBenState(0, "e345");
    data().SaveEnemyFuBenState(4, "e2103");
    const struct {
        const char* id;
        eEnemyGroupType type;
        bool instanced;
        int lowered;
        bool dead;
        eEnemyGroupType stands_as;
        int level;
    } kCases[] = {{"e342", eEnemyGroupType::Rare, false, -1, false, eEnemyGroupType::Normal, 34},
                  {"e342", eEnemyGroupType::Rare, false, 0, false, eEnemyGroupType::Normal, 35},
                  {"e345", eEnemyGroupType::Rare, false, -1, false, eEnemyGroupType::Rare, 35},
                  {"e2103", eEnemyGroupType::Normal, true, -1, true, eEnemyGroupType::Normal, 0},
                  {"e2104", eEnemyGroupType::Normal, true, -1, false, eEnemyGroupType::Normal, 30}};
    for (const auto& [id, type, instanced, lowered, dead, stands_as, level] : kCases) {
        SCOPED_TRACE(testing::Message() << id << " " << lowered);
        DataControl::SetDayRandomGoldEnemyCount(0);
        EnemyGroupDefine& group = NewGroup(id, type);
        // An ordinary group draws for gold before its level.
        ASSERT_TRUE(stands_as == eEnemyGroupType::Normal ? draws::Next({draws::Float(0.5), draws::Int(lowered, -1, 1)})
                                                         : draws::Next({draws::Int(lowered, -1, 1)}));
        group.Setup(instanced, 1);
        EXPECT_EQ(group._is_dead, dead);
        if (dead) continue;
        EXPECT_EQ(group._type, stands_as);
        EXPECT_EQ(group.GetMaxLevel(), level);
        EXPECT_EQ(group.GetHud()->_lv->text(), std::to_string(level));
        EXPECT_EQ(DataControl::GetDayRandomGoldEnemyCount(), 0);
        DestroyNow(group.object());
    }
}

// A boss waits where it stands; the other kinds run at a hero who comes near.
TEST_F(MapTest, ABossNeverGivesChase) {
    map().MoveToMap("0_1", false);
    Step(50);
    for (const auto& [type, chases] :
         {std::pair{eEnemyGroupType::Normal, true}, {eEnemyGroupType::Rare, true}, {eEnemyGroupType::Boss, false}}) {
        Object& place = map()._map_define->_enemy_p->AddChild("chaser");
        place.SetWorldPosition(hero().object().WorldPosition() + Vec3(0, 0, 3));
        EnemyGroupDefine& group = place.Add<EnemyGroupDefine>(MakeGroup({"skeletons/footman"}, type));
        group._index = type == eEnemyGroupType::Boss ? "b341" : "e342";
        group.Setup(false, 0);
        PlayerControl& figure = *group.GetSubModel();
        figure._move_speed_scale = 0.7f;
        hero().Place(figure.object().WorldPosition() - Vec3(0.3f, 0, 0));
        Step();
        EXPECT_EQ(figure._move_speed_scale == 1, chases) << EnumName(type);
        DestroyNow(place);
    }
}

TEST_F(MapTest, AKillIsStoredByKindOnStoryMapsAndBySlotInDungeons) {
    map().MoveToMap("0_1", false);
    DataControl::SetDayRandomGoldEnemyCount(5);
    data().SaveEnemyState("e111");
    const auto kill = [](const char* id, eEnemyGroupType type, bool not_saveback) {
        EnemyGroupDefine& group = NewGroup(id, type);
        group._not_saveback = not_saveback;
        group.Setup(false, 0);
        group.ShowMapDead(0);
        return DataControl::GetEnemyKillStr();
    };
    EXPECT_EQ(kill("e341", eEnemyGroupType::Normal, false), "e111");
    EXPECT_EQ(kill("e342", eEnemyGroupType::Rare, false), "e111,e342");
    EXPECT_EQ(kill("e343", eEnemyGroupType::Rare, true), "e111,e342");
    EXPECT_EQ(kill("e344", eEnemyGroupType::Gold, false), "e111,e342,e344");
    // Nor is a group of a mode.
    EnemyGroupDefine& night = NewGroup("b5020", eEnemyGroupType::Boss);
    night._s_type = eEnemySpecialType::EvenIce;
    night.Setup(false, 0);
    night.ShowMapDead(0);
    EXPECT_EQ(DataControl::GetEnemyKillStr(), "e111,e342,e344");
    // A story fight is neither stored nor ended by its win.
    EnemyGroupDefine& story = NewGroup("e345", eEnemyGroupType::Rare);
    story._npc_event = true;
    story.Setup(false, 0);
    const Ref<EnemyGroupDefine> kept = &story;
    story.ShowMapDead(0);
    RunFor(1);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->_is_dead);
    EXPECT_EQ(DataControl::GetEnemyKillStr(), "e111,e342,e344");

    // A dungeon past the sixth has no list, so its groups are back at the next visit.
    const struct {
        const char* map_index;
        const char* key;
    } kSlots[] = {{"3_10", "enemy_fb_killed3"},
                  {"60_0", "enemy_fb_killed_mine"},
                  {"70_0", "enemy_fb_killed_fireland"},
                  {"6_10", nullptr}};
    for (const auto& [map_index, key] : kSlots) {
        map()._cur_map_index = map_index;
        EnemyGroupDefine& group = NewGroup("e2103", eEnemyGroupType::Rare);
        group.Setup(true, 1);
        ASSERT_FALSE(group._is_dead) << map_index;
        group.ShowMapDead(0);
        EXPECT_EQ(Stored::ReadString(key ? key : "enemy_fb_killed6"), key ? "e2103" : "") << map_index;
        EnemyGroupDefine& again = NewGroup("e2103");
        again.Setup(true, 1);
        EXPECT_EQ(again._is_dead, key != nullptr) << map_index;
        data().ClearFuBenState(3);
        data().ClearMineState();
        data().ClearFirelandState();
    }
}

// Chest monsters grow rarer with each that came out today: the first always, then one in two, then one in twenty.
// The hidden chests of the night come out while no more than half its variant have been opened; its traders grow
// rarer as well.
TEST_F(MapTest, AFallenGroupBringsOutItsChestMonstersHiddenChestsAndTradersByTheDaysCount) {
    map().MoveToMap("0_1", false);
    // How many came out today, the draw, and whether one more comes out.
    struct ByCount {
        int met;
        float draw;
        bool comes;
    };
    const ByCount kMonsters[] = {{0, 0.99f, true},
                                 {1, 0.49f, true},
                                 {1, DrawAbove(0, 1, 0.5f), false},
                                 {2, 0.04f, true},
                                 {2, DrawAbove(0, 1, 0.05f), false}};
    for (const auto& [met, draw, comes] : kMonsters) {
        EnemyGroupDefine& guard = NewGroup("e019");
        guard.Setup(false, 0);
        EnemyGroupDefine& mimic = NewGroup("e020");
        mimic._is_chest = true;
        EnemyGroupDefine& plain = NewGroup("e021");
        for (EnemyGroupDefine* hidden : {&mimic, &plain}) hidden->object().SetActive(false);
        guard._summon_enemys = {&plain, &mimic};
        DataControl::SetEvenIceChestKilled(met);
        NextFloatDraw(0, 1, draw);
        guard.ShowMapDead(0);
        EXPECT_EQ(mimic.object().active(), comes) << met << " " << draw;
        EXPECT_FALSE(plain.object().active());
        EXPECT_EQ(DataControl::GetEvenIceChestKilled(), met + comes) << met << " " << draw;
    }
    // Of two, the second goes by the count that the first has left.
    for (const auto& [draw, second] : {std::pair{0.49f, true}, {DrawAbove(0, 1, 0.5f), false}}) {
        EnemyGroupDefine& guard = NewGroup("e019");
        guard.Setup(false, 0);
        EnemyGroupDefine &first = NewGroup("e020"), &plain = NewGroup("e021"), &other = NewGroup("e022");
        first._is_chest = other._is_chest = true;
        for (EnemyGroupDefine* hidden : {&first, &plain, &other}) hidden->object().SetActive(false);
        guard._summon_enemys = {&first, &plain, &other};
        DataControl::SetEvenIceChestKilled(0);
        NextFloatDraw(0, 1, draw);
        guard.ShowMapDead(0);
        EXPECT_TRUE(first.object().active()) << draw;
        EXPECT_FALSE(plain.object().active()) << draw;
        EXPECT_EQ(other.object().active(), second) << draw;
        EXPECT_EQ(DataControl::GetEvenIceChestKilled(), second ? 2 : 1) << draw;
    }

    // Hidden chests and traders belong to the night alone.
    int traders = 0;
    map()._evenice_trader_appeared.Connect(*this, [&] { ++traders; });
    map()._yibian_difficulty = [] { return 150; };
    DataControl::SetEvenIceChestYBOpened(0);
    DataControl::SetEvenIceShangRenCount(0);
    EnemyGroupDefine& guard = NewGroup("e019");
    guard.Setup(false, 0);
    Object &chest = map()._map_define->object().AddChild(), &trader = map()._map_define->object().AddChild();
    for (Object* hidden : {&chest, &trader}) hidden->SetActive(false);
    guard._summon_chest = {&chest.Add<ChestControl>(ChestRecord{})};
    guard._summon_npc = {&trader.Add<NPCActionControl>(NpcRecord{._model = "folk/archer"})};
    guard.ShowMapDead(0);
    EXPECT_FALSE(chest.active());
    EXPECT_FALSE(trader.active());
    EXPECT_EQ(DataControl::GetEvenIceChestYBOpened(), 0);
    EXPECT_EQ(DataControl::GetEvenIceShangRenCount(), 0);

    map()._map_define->_map_type = eMapType::EvenIce;
    const struct {
        int variant, opened;
        bool comes;
    } kChests[] = {{50, 25, true}, {50, 26, false}, {1, 0, true}, {1, 1, false}, {0, 0, false}};
    for (const auto& [variant, opened, comes] : kChests) {
        map()._yibian_difficulty = [variant] { return variant; };
        EnemyGroupDefine& guard = NewGroup("e019");
        guard._s_type = eEnemySpecialType::EvenIce;
        guard.Setup(false, 0);
        Object& place = map()._map_define->object().AddChild();
        place.SetActive(false);
        guard._summon_chest = {&place.Add<ChestControl>(ChestRecord{})};
        DataControl::SetEvenIceChestYBOpened(opened);
        guard.ShowMapDead(0);
        EXPECT_EQ(place.active(), comes) << variant << " " << opened;
        EXPECT_EQ(DataControl::GetEvenIceChestYBOpened(), opened + comes) << variant << " " << opened;
    }

    // A trader of the night comes out first always, then one in two up to the fourth, one in ten up to the tenth.
    const ByCount kTraders[] = {{0, 0.99f, true},
                                {3, 0.49f, true},
                                {3, DrawAbove(0, 1, 0.5f), false},
                                {4, 0.09f, true},
                                {4, DrawAbove(0, 1, 0.1f), false},
                                {10, 0, false}};
    for (const auto& [met, draw, comes] : kTraders) {
        EnemyGroupDefine& guard = NewGroup("e019");
        guard._s_type = eEnemySpecialType::EvenIce;
        guard.Setup(false, 0);
        Object& place = map()._map_define->object().AddChild();
        place.SetActive(false);
        guard._summon_npc = {&place.Add<NPCActionControl>(NpcRecord{._model = "folk/archer"})};
        DataControl::SetEvenIceShangRenCount(met);
        NextFloatDraw(0, 1, draw);
        guard.ShowMapDead(0);
        EXPECT_EQ(place.active(), comes) << met << " " << draw;
        EXPECT_EQ(DataControl::GetEvenIceShangRenCount(), met + comes) << met << " " << draw;
        // Each newcomer brings the night's shop new wares.
        EXPECT_EQ(std::exchange(traders, 0), comes ? 1 : 0) << met << " " << draw;
    }
    map()._map_define->_map_type = eMapType::Normal;
}

// A story fight ends with its story hook alone: the group is neither stored nor dead, and what it guards stays shut.
// Any other won group sends its hook once it is dead.
TEST_F(MapTest, AStoryFightOnlySendsItsHookAndAnyWonGroupItsOwn) {
    map().MoveToMap("0_1", false);
    int sent = 0;
    GameProgressManager::Instance()->_day_enemy_opened.Connect(*this, [&] { ++sent; });
    GateControl& gate = map()._map_define->object().AddChild().Add<GateControl>();
    for (const std::string hook : {"", "KillMap5Boss"}) {
        EnemyGroupDefine& story = NewGroup("e342", eEnemyGroupType::Rare);
        story._npc_event = true;
        story._notify_game_progress = hook;
        story._gates = {&gate};
        story.Setup(false, 0);
        const Ref<Object> kept = &story.object();
        story.ShowMapDead(0.5f);
        RunFor(1);
        ASSERT_TRUE(kept) << hook;
        EXPECT_FALSE(story._is_dead) << hook;
        EXPECT_FALSE(gate._is_opened) << hook;
        EXPECT_EQ(DataControl::GetEnemyKillStr(), "") << hook;
        EXPECT_EQ(std::exchange(sent, 0), hook.empty() ? 0 : 1) << hook;
    }
    EnemyGroupDefine& boss = NewGroup("b343", eEnemyGroupType::Boss);
    boss._notify_game_progress = "KillMap5Boss";
    boss.Setup(false, 0);
    GameProgressManager::Instance()->_day_enemy_opened.Connect(*this, [&] { EXPECT_TRUE(boss._is_dead); });
    boss.ShowMapDead(0.5f);
    EXPECT_EQ(sent, 1);
}

// The plate names the shown member and counts the group. Beaten, the member falls and the plate's bar is empty at
// once; the plate fades and goes with the group a quarter second after the wait.
TEST_F(MapTest, APlateCountsTheGroupAndGoesWithItAfterTheDeathShow) {
    map().MoveToMap("0_1", false);
    EnemyGroupDefine& group = NewGroup("e342", eEnemyGroupType::Rare, 3);
    group._show_index = 5;
    group.Setup(false, 0);
    const std::string name = group.GetSubModel()->object().Get<CharControl>()->GetName();
    EXPECT_EQ(group.GetHud()->_name->text(), name + "[dddddd][3][ffffff]");

    const Ref<Object> plate = &group.GetHud()->object(), whole = &group.object();
    std::vector<std::string>& sounds = Sounds();
    const Object& around = *group.object().parent();
    const std::vector<Object*> before = around.children();
    EXPECT_EQ(group.GetHud()->_hp_progress->value(), 1);
    group.ShowMapDead(0.5f);
    EXPECT_TRUE(group._is_dead);
    EXPECT_EQ(group.GetHud()->_hp_progress->value(), 0);
    RunFor(0.1f);
    EXPECT_EQ(group.GetSubModel()->_model->animator()->clip_name(), "Dead");
    RunFor(0.35f);
    EXPECT_EQ(std::ranges::count(sounds, "skill/Punch"), 0);
    RunFor(0.25f);
    EXPECT_EQ(std::ranges::count(sounds, "skill/Punch"), 1);
    ASSERT_TRUE(whole);
    EXPECT_LT(plate->alpha, 1);
    RunFor(0.1f);
    EXPECT_FALSE(whole);
    EXPECT_FALSE(plate);
    // The blow's smoke outlives the group.
    EXPECT_EQ(
        std::ranges::count_if(around.children(), [&](Object* child) { return !std::ranges::count(before, child); }), 1);
}

// An ordinary group keeps the range of its kind, which is half a unit when the kind sets none.
TEST_F(MapTest, AnOrdinaryGroupGivesChaseFromHalfAUnitAwayAndNoFurther) {
    for (const auto& [away, chases] : {std::pair{0.45f, true}, {0.55f, false}, {0.8f, false}}) {
        map().MoveToMap("0_1", true);
        Step();
        StandBy("e010", {-away, 0, 0});
        Step(6);
        EXPECT_EQ(glm::length(Group("e010").GetSubModel()->object().position) > 0.05f, chases) << away;
    }
}

// A group stands for 3 s, then sends its figure to a spot within its roaming reach, drawn across and then along.
TEST_F(MapTest, AGroupRoamsWithinItsReachFromThreeSecondsOn) {
    Object& place = map()._map_define->_enemy_p->AddChild("roamer");
    place.SetWorldPosition(hero().object().WorldPosition() + Vec3(0, 0, 2));
    EnemyGroupDefine& group = place.Add<EnemyGroupDefine>(MakeGroup({"skeletons/footman"}));
    group.Setup(false, 0);
    const Object& figure = group.GetSubModel()->object();
    RunFor(2.9f);
    EXPECT_LT(glm::length(figure.position), 1e-4f);
    float across = 0, along = 0;
    SeedWhere([&](Random& random) {
        random.Range(5.f, 7.f);
        across = random.Range(-0.5f, 0.5f);
        along = random.Range(-0.5f, 0.5f);
        return glm::length(Vec2(across, along)) > 0.2f;
    });
    RunFor(2);
    EXPECT_LT(glm::distance(figure.position, Vec3(across, 0, along)), 0.06f);
    EXPECT_EQ(group.GetSubModel()->_move_speed_scale, 0.5f);
}

// Without a roaming reach, or with one below nought, a group only calls back a figure that stands more than 0.1 from
// it.
TEST_F(MapTest, AGroupThatDoesNotRoamCallsBackOnlyAStrayFigure) {
    for (const auto& [reach, away, back] : {std::tuple{0.f, 0.2f, true}, {0.f, 0.1f, false}, {-1.f, 0.2f, true}}) {
        Object& place = map()._map_define->_enemy_p->AddChild("stayer");
        place.SetWorldPosition(hero().object().WorldPosition() + Vec3(0, 0, 2));
        EnemyGroupRecord record = MakeGroup({"skeletons/footman"});
        record._move_around_distance = reach;
        EnemyGroupDefine& group = place.Add<EnemyGroupDefine>(record);
        group.Setup(false, 0);
        Object& figure = group.GetSubModel()->object();
        figure.position = {away, 0, 0};
        RunFor(4);
        EXPECT_NEAR(glm::length(figure.position), back ? 0 : away, 0.06f) << reach << " " << away;
        DestroyNow(place);
    }
}

// The range is measured in space, so a hero below the figure is farther than he seems; a chaser left behind walks
// on at half speed.
TEST_F(MapTest, AChaseStartsWithinTheRangeInSpaceAndEndsBeyondIt) {
    map().MoveToMap("0_1", false);
    const struct {
        Vec3 away;
        bool chases;
    } kCases[] = {{{1.9f, 0, 0}, true}, {{2.1f, 0, 0}, false}, {{1.95f, 0.5f, 0}, false}, {{1.9f, 0.5f, 0}, true}};
    for (const auto& [away, chases] : kCases) {
        Object& place = map()._map_define->_enemy_p->AddChild("chaser");
        place.SetWorldPosition(hero().object().WorldPosition() + Vec3(0, 0, 3));
        EnemyGroupDefine& group = place.Add<EnemyGroupDefine>(MakeGroup({"skeletons/footman"}));
        group.Setup(false, 0);
        PlayerControl& chaser = *group.GetSubModel();
        chaser.object().Get<EnemyActionControl>()->SetScanRange(2);
        chaser._move_speed_scale = 0.7f;
        hero().Place(chaser.object().WorldPosition() - away);
        Step();
        EXPECT_EQ(chaser._move_speed_scale == 1, chases) << away.x << " " << away.y;
        if (chases) {
            hero().Place(chaser.object().WorldPosition() + Vec3(2.05f, 0, 0));
            Step();
            EXPECT_EQ(chaser._move_speed_scale, 0.5f) << away.x << " " << away.y;
        }
        DestroyNow(place);
    }
}

// Setting the range stops the mark of it giving off more, whatever the range; hiding the mark switches it off. A
// negative range keeps the one the figure had.
TEST_F(MapTest, TheRangeMarkStopsOnceTheRangeIsSetAndGoesWhenHidden) {
    map().MoveToMap("0_1", false);
    PlayerControl& figure = NewChaser({0, 0, 3}, 2);
    EnemyActionControl& chase = *figure.object().Get<EnemyActionControl>();
    for (int mark = 0; mark < 2; ++mark)
        chase._scan_pss.push_back(&figure.object().AddChild().Add<Particles>("ambient/dust"));
    ASSERT_TRUE(chase._scan_pss[0]->playing());
    chase.SetScanRange(-1);
    for (const Particles* mark : chase._scan_pss) {
        EXPECT_FALSE(mark->playing());
        EXPECT_TRUE(mark->object().active());
    }
    hero().Place(figure.object().WorldPosition() - Vec3(1.5f, 0, 0));
    figure._move_speed_scale = 0.7f;
    Step();
    EXPECT_EQ(figure._move_speed_scale, 1);

    chase.HideRangeShow();
    for (const Particles* mark : chase._scan_pss) EXPECT_FALSE(mark->object().active());
}

// A chase starts at exactly the range and goes on there; it ends only beyond it, where the figure stops: it does not
// walk back to its group until it next roams.
TEST_F(MapTest, AChaseStartsAndHoldsAtExactlyItsRangeAndEndsWhereTheFigureStands) {
    map().MoveToMap("0_1", false);
    RunFor(3);  // the team has walked off its stone
    PlayerControl& figure = NewChaser({0, 0, 3}, 2);
    figure.SetEnabled(false);  // standing, so that the distance stays as set
    const Vec3 hero_at = hero().object().WorldPosition();
    // Nudged a float's width at a time until the figure stands exactly that far off.
    const auto figure_at = [&](float away) {
        Vec3 place = hero_at + Vec3(away, 0, 0);
        for (int nudge = 0; nudge < 64; ++nudge) {
            figure.object().SetWorldPosition(place);
            const float off = glm::distance(figure.object().WorldPosition(), hero_at);
            if (off == away) break;
            place.x = std::nextafter(place.x, off > away ? hero_at.x : hero_at.x + 10);
        }
        ASSERT_EQ(glm::distance(figure.object().WorldPosition(), hero_at), away);
        Step();
        ASSERT_EQ(glm::distance(figure.object().WorldPosition(), hero().object().WorldPosition()), away);
    };
    figure._move_speed_scale = 0.7f;
    figure_at(2);
    EXPECT_EQ(figure._move_speed_scale, 1);
    figure._move_speed_scale = 0.8f;
    figure_at(2);
    EXPECT_EQ(figure._move_speed_scale, 0.8f);  // nothing changes while it chases within the range
    figure_at(2.5f);
    EXPECT_EQ(figure._move_speed_scale, 0.5f);

    const Vec3 stopped = figure.object().WorldPosition();
    figure.SetEnabled(true);
    RunFor(1);
    EXPECT_LT(glm::distance(figure.object().WorldPosition(), stopped), 0.01f);
}

// No chase starts in the soul-refining arena, under the blessing of stealth, or with a leader whose rune lets the
// team pass unseen; a leader's other rune does not hide it.
TEST_F(MapTest, NoChaseStartsInTheArenaUnderTheStealthOrBehindAnUnseenLeader) {
    map().MoveToMap("0_1", false);
    const struct {
        const char* name;
        std::function<void(bool)> apply;  // on, then off again
        bool chases;
    } kCases[] = {
        {"arena", [](bool on) { map()._map_define->_map_type = on ? eMapType::LianHunJJ : eMapType::Normal; }, false},
        {"stealth",
         [](bool on) {
             on ? void(MapBuffManager::Instance()->AddMapBuff(eMapBuffType::JiXing, 1, -1))
                : MapBuffManager::Instance()->RemoveBuff(eMapBuffType::JiXing);
         },
         false},
        {"unseen leader", [](bool on) { LeaderRune(eSkillRuneType::Leader_ShenXing, on); }, false},
        {"swift leader", [](bool on) { LeaderRune(eSkillRuneType::Leader_RunQuick, on); }, true},
    };
    for (const auto& [name, apply, chases] : kCases) {
        apply(true);
        PlayerControl& figure = NewChaser({0, 0, 3}, 2);
        figure._move_speed_scale = 0.7f;
        hero().Place(figure.object().WorldPosition() - Vec3(1.5f, 0, 0));
        Step();
        EXPECT_EQ(figure._move_speed_scale, chases ? 1 : 0.7f) << name;
        apply(false);
        DestroyNow(*figure.object().parent());
    }
}

// While battles are blocked a figure that does not chase stays put even in range, and gives chase once the block is
// over; one that chases is sent home even under the blessing of stealth, which would otherwise keep it chasing.
TEST_F(MapTest, ABlockedBattleHoldsOffAChaseAndSendsAChaserHomeEvenUnderTheStealth) {
    map().MoveToMap("0_1", false);
    PlayerControl& figure = NewChaser({0, 0, 3}, 2);
    figure._move_speed_scale = 0.7f;
    hero().SetNoReaction(10);
    map().SetForbidBattle(0.2f);
    hero().Place(figure.object().WorldPosition() - Vec3(1.5f, 0, 0));
    Step();
    EXPECT_EQ(figure._move_speed_scale, 0.7f);
    EXPECT_LT(glm::length(figure.object().position), 1e-4f);
    map().SetForbidBattle(0);
    Step();
    EXPECT_EQ(figure._move_speed_scale, 1);

    RunFor(0.5f);
    ASSERT_GT(glm::length(figure.object().position), 0.3f);
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::JiXing, 1, -1);
    map().SetForbidBattle(3);
    Step();
    EXPECT_EQ(figure._move_speed_scale, 0.5f);
    RunFor(1.5f);
    EXPECT_LT(glm::length(figure.object().position), 0.06f);
}

// Roaming pays no heed to a chase: at its next roam a chaser slows to half speed, yet still follows the hero.
TEST_F(MapTest, AChaserRoamsAtHalfSpeedAndStillFollows) {
    map().MoveToMap("0_1", false);
    PlayerControl& figure = NewChaser({0, 0, 3}, 2);
    hero().SetNoReaction(10);
    hero().Place(figure.object().WorldPosition() - Vec3(1.5f, 0, 0));
    Step();
    ASSERT_EQ(figure._move_speed_scale, 1);
    RunFor(3.5f);
    EXPECT_EQ(figure._move_speed_scale, 0.5f);
    EXPECT_LT(glm::distance(figure.object().WorldPosition(), hero().object().WorldPosition()), 0.6f);
}

TEST_F(MapTest, AnEnemyGivesChaseButGoesHomeWhileBattlesAreForbidden) {
    map().MoveToMap("0_1", false);
    StandBy("e010", {-0.45f, 0, 0});
    Step(6);
    const Object& chaser = Group("e010").GetSubModel()->object();
    EXPECT_GT(glm::length(chaser.position), 0.05f);
    map().SetForbidBattle(2);
    RunFor(1.5f);
    EXPECT_LT(glm::length(chaser.position), 0.06f);
    EXPECT_FALSE(BattleControl::Instance()->InBattle());

    // It reaches a hero who is ignoring contacts, and is fought when he heeds them again.
    hero().SetNoReaction(2);
    RunFor(2.2f);
    EXPECT_TRUE(BattleControl::Instance()->InBattle());
}

// A foe that gives chase while the player has a screen open over the map stands until it closes, as it does in a
// battle: walking on, it would shove the hero about under the screen, or begin a fight with the screen standing over
// the battle. One that touches the team under a screen is fought once it has closed.
TEST_F(MapTest, AChaserStandsUnderAnOpenScreenAndFightsOnceItCloses) {
    map().MoveToMap("0_1", false);
    StandBy("e010", {-0.45f, 0, 0});
    Step(6);
    const Object& chaser = Group("e010").GetSubModel()->object();
    ASSERT_GT(glm::length(chaser.position), 0.01f);
    ASSERT_TRUE(Click("open_options"));
    Step(2);
    ASSERT_TRUE(Shown("options"));
    const Vec3 hero_at = hero().object().WorldPosition(), chaser_at = chaser.WorldPosition();
    RunFor(3);
    EXPECT_LT(glm::distance(chaser.WorldPosition(), chaser_at), 0.01f);
    EXPECT_LT(glm::distance(hero().object().WorldPosition(), hero_at), 0.01f);
    EXPECT_FALSE(BattleControl::Instance()->InBattle());

    // Caught under it, all the same.
    hero().Place(chaser.WorldPosition() + Vec3(0.2f, 0, 0));
    RunFor(1);
    EXPECT_FALSE(BattleControl::Instance()->InBattle());
    ASSERT_TRUE(Shown("options"));
    ASSERT_TRUE(Click("options_close"));
    for (int frames = 0; frames < 120 && !BattleControl::Instance()->InBattle(); ++frames) Step(1);
    EXPECT_TRUE(BattleControl::Instance()->InBattle());
}

// A chaser that has caught the hero stands while the battle begins, and does not push him on.
TEST_F(MapTest, AChaserStandsOnceTheBattleHasBegun) {
    map().MoveToMap("0_1", false);
    StandBy("e010", {-0.45f, 0, 0});
    for (int frames = 0; frames < 600 && !BattleControl::Instance()->InBattle(); ++frames) Step(1);
    ASSERT_TRUE(BattleControl::Instance()->InBattle());
    const Vec3 hero_at = hero().object().WorldPosition();
    const Vec3 chaser_at = Group("e010").GetSubModel()->object().WorldPosition();
    RunFor(0.5f);
    EXPECT_LT(glm::distance(hero().object().WorldPosition(), hero_at), 0.01f);
    EXPECT_LT(glm::distance(Group("e010").GetSubModel()->object().WorldPosition(), chaser_at), 0.01f);
}

// A group that was chasing when another fight began stands through it, but keeps its quarry and runs on after the
// win: under the blessing of stealth no chase starts anew, so only a kept one can.
TEST_F(MapTest, AChaserRunsOnAfterAWonFightThatBeganWhileItChased) {
    map().MoveToMap("0_1", false);
    Object& place = map()._map_define->_enemy_p->AddChild("chaser");
    place.SetWorldPosition(hero().object().WorldPosition() + Vec3(0.4f, 0, 0));
    EnemyGroupDefine& chaser = place.Add<EnemyGroupDefine>(MakeGroup({"skeletons/footman"}));
    chaser.Setup(false, 0);
    Step(2);
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::JiXing, 1, -1);
    StartBattle(MakeGroup({"skeletons/footman"}), 1);
    ASSERT_TRUE(RunUntil([] { return BattleControl::Instance()->_state == eBattleState::InBattle; }, 10));
    BattleControl::Instance()->Win(false, false);
    ASSERT_TRUE(RunUntil([] { return !BattleControl::Instance()->InBattle(); }, 10));

    hero().Place(place.WorldPosition() - Vec3(1.5f, 0, 0));
    RunFor(1.5f);
    EXPECT_LT(glm::distance(chaser.GetSubModel()->object().WorldPosition(), hero().object().WorldPosition()), 0.6f);
}

// Things farther than 5.5 from the hero are put to sleep, a twentieth of them at each step; in the Mine the rocks
// stay awake and only the groups sleep.
TEST_F(MapTest, ThingsOutOfSightSleepAndInTheMineOnlyGroupsDo) {
    for (const auto& [map_index, rocks_sleep] : {std::pair{"0_1", true}, {"60_0", false}}) {
        map().MoveToMap(map_index, false);
        Step();
        MapThingDefine& define = *map()._map_define;
        const Vec3 hero_at = hero().object().WorldPosition();
        std::vector<Ref<Object>> groups, rocks;
        for (const float away : {5.4f, 5.6f}) {
            Object& place = define._enemy_p->AddChild("far");
            place.SetWorldPosition(hero_at + Vec3(away, 0, 0));
            define._enemys.push_back(&place.Add<EnemyGroupDefine>(MakeGroup({"skeletons/footman"})));
            groups.push_back(&place);
            Object& rock = define._static_rock_p->AddChild("far_rock");
            rock.SetWorldPosition(hero_at + Vec3(0, 0, away));
            define._static_rocks.push_back(&rock);
            rocks.push_back(&rock);
        }
        Step(20);
        EXPECT_TRUE(groups[0]->active() && rocks[0]->active()) << map_index;
        EXPECT_FALSE(groups[1]->active()) << map_index;
        EXPECT_EQ(rocks[1]->active(), !rocks_sleep) << map_index;

        hero().Place(hero_at + Vec3(3, 0, 3));
        MapRunGenerater::Instance()->RefreshMapThings(true);
        EXPECT_TRUE(groups[1]->active() && rocks[1]->active()) << map_index;
    }
}

// A step looks at one place in twenty of each list, the next step at the next place; a gap in a list keeps its place,
// a chest monster is never put to sleep, and with the switch of the test bench nothing is.
TEST_F(MapTest, EachStepLooksAtTheNextTwentiethAndLeavesChestMonstersAwake) {
    map().MoveToMap("0_1", false);
    Step();
    MapThingDefine& define = *map()._map_define;
    const Vec3 far = hero().object().WorldPosition() + Vec3(8, 0, 0);
    const auto thing = [&](const char* name) {
        Object& made = define._static_rock_p->AddChild(name);
        made.SetWorldPosition(far);
        return Ref(&made);
    };
    define._static_rocks.clear();
    std::vector<Ref<Object>> rocks;
    for (int i = 0; i < 20; ++i) define._static_rocks.push_back(rocks.emplace_back(thing("far_rock")));
    const auto asleep = [&] {
        std::vector<int> places;
        for (int i = 0; i < 20; ++i) {
            if (!rocks[i]->active()) places.push_back(i);
        }
        return places;
    };
    MapRunGenerater& culling = *MapRunGenerater::Instance();
    culling.RefreshMapThings(false);
    ASSERT_EQ(asleep().size(), 1u);
    const int first = asleep()[0];
    culling.RefreshMapThings(false);
    std::vector<int> both = {first, (first + 1) % 20};
    std::ranges::sort(both);
    EXPECT_EQ(asleep(), both);

    const auto group = [&](bool chest) {
        Object& place = define._enemy_p->AddChild("far_group");
        place.SetWorldPosition(far);
        EnemyGroupDefine& made = place.Add<EnemyGroupDefine>(MakeGroup({"skeletons/footman"}));
        made._is_chest = chest;
        return Ref(&made);
    };
    define._enemys = {nullptr, group(true), group(false)};
    const Ref<Object> late = thing("late_rock");
    define._static_rocks.push_back(late);
    TestBed::Instance()->_map_disable_optimaze = true;
    culling.RefreshMapThings(true);
    EXPECT_TRUE(late->active() && define._enemys[2]->object().active());
    TestBed::Instance()->_map_disable_optimaze = false;
    culling.RefreshMapThings(true);
    EXPECT_FALSE(late->active());
    EXPECT_TRUE(define._enemys[1]->object().active());
    EXPECT_FALSE(define._enemys[2]->object().active());
}

// A group that is only for show, or already beaten, is walked into without a fight.
TEST_F(MapTest, OnlyALiveGroupThatIsNotForShowIsFoughtWhenTouched) {
    map().MoveToMap("0_1", false);
    Step(100);
    for (const auto& [id, dead, fought] :
         {std::tuple{"onlyshow", false, false}, {"e018", true, false}, {"e019", false, true}}) {
        Object& place = map()._map_define->_enemy_p->AddChild("touched");
        place.SetWorldPosition(hero().object().WorldPosition() + Vec3(0.2f, 0, 0));
        EnemyGroupDefine& group = place.Add<EnemyGroupDefine>(MakeGroup({"skeletons/footman"}));
        group._index = id;
        group.Setup(false, 0);
        group._is_dead = dead;
        RunFor(1);
        EXPECT_EQ(BattleControl::Instance()->InBattle(), fought) << id;
        DestroyNow(place);
    }
}

// A tap on the chest behind the barricade of the ruined town, which its guard's fall opens, takes the team up to the
// barricade and tells that no way leads there, once a touch; once the barricade is down, the same tap opens the chest
// without a word.
TEST_F(MapTest, ATapOnAThingThatNoWayLeadsToWalksAsNearAsItCanAndSaysSo) {
    map().MoveToMap("0_6", false);
    // Nobody of the map comes to fight: neither the guard before the barricade nor the group behind it.
    for (const Ref<EnemyGroupDefine>& group : map()._map_define->_enemys) DestroyNow(group->object());
    const Vec3 barricade = Thing("t060").position, chest = Thing("c060").position;
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        if (open) Thing("t060").Get<MapThingControl>()->Break(0);
        map().SetMapPosition(barricade + Normalised(barricade - chest) * 0.8f, chest);
        hero().SetNoReaction(0);
        RunFor(1.5f);
        ReadTheTalk();
        (void)TakeTips();
        const Vec2 finger = map()._camera->WorldToScreen(chest + Vec3(0, 0.1f, 0));
        const auto tap = JoyStickControl::WhatATapMeets(finger);
        ASSERT_TRUE(tap && tap->thing);
        EXPECT_EQ(tap->thing->name, "c060");
        input::Post({input::Event::Kind::Down, finger});
        // A finger held a while on what no way leads to is told only once; one held on the ground steers, and the
        // camera follows the team, so the chest is only tapped.
        Step(open ? 2 : 12);
        input::Post({input::Event::Kind::Up, finger});
        RunFor(3);
        EXPECT_EQ(Thing("c060").Get<ChestControl>()->IsOpened(), open);
        if (!open) {
            EXPECT_LT(glm::distance(hero().object().position, barricade), 0.7f);
        }
        EXPECT_EQ(TakeTips(), open ? std::vector<std::string>{} : std::vector{text::Get("tip_no_way")});
    }
}

// In the camp, from the corner where the hero leans on the palisade, a tap on the road beyond it walks him round by
// the gate in the palisade; one past the gate that the captain keeps walks him up to it, and he hears that no way leads
// there.
TEST_F(MapTest, ATapOnTheGroundBeyondWhatTheHeroLeansOnWalksRoundOrSaysThatNoWayLeadsThere) {
    map().MoveToMap("0_4", false);
    for (const Ref<EnemyGroupDefine>& group : map()._map_define->_enemys) DestroyNow(group->object());
    const struct {
        const char* what;
        Vec3 from, to;
        bool reached;
    } kCases[] = {
        {"the road above the pocket", {4, 0, -1.1f}, {3, 0, 1}, true},
        {"the open ground behind the palisade", {4, 0, -1.1f}, {4.5f, 0, 0.2f}, true},
        {"the road past the gate", {4, 0, 1}, {8, 0, 1}, false},
        {"the road just past the gate, nearer than a stride beyond where the walk ends",
         {4, 0, 1},
         {7.5f, 0, 1},
         false},
    };
    for (const auto& [what, from, to, reached] : kCases) {
        SCOPED_TRACE(what);
        map().SetMapPosition(from, to);
        hero().SetNoReaction(100);
        RunFor(2);
        (void)TakeTips();
        const Vec2 finger = map()._camera->WorldToScreen(to);
        const auto tap = JoyStickControl::WhatATapMeets(finger);
        ASSERT_TRUE(tap && !tap->thing);
        ASSERT_LT(FlatDistance(tap->ground, to), 0.05f);
        TapAt(finger);
        RunFor(12);
        const float short_by = glm::distance(hero().object().position * Vec3(1, 0, 1), to);
        if (reached) {
            EXPECT_LT(short_by, 0.1f);
        } else {
            EXPECT_LT(short_by, 1.5f);
        }
        EXPECT_EQ(TakeTips(), reached ? std::vector<std::string>{} : std::vector{text::Get("tip_no_way")});
    }
}

// However the team stands, out on the open or leaning on a rock, a tap on open ground in view sends it there or tells
// the player that no way leads there: it never does nothing, nor walks a step and stops.
TEST_F(MapTest, EveryTapOnOpenGroundOfTheValleyWalksThereOrSaysThatNoWayLeadsThere) {
    SetTeam({0, 1, 2}, 1);
    const std::string no_way = text::Get("tip_no_way");
    const Object& stick = *Shown("joystick");
    Random random(7);
    int taps = 0;
    for (const std::string stage : {"0_0", "0_1", "0_2", "0_3", "0_4", "0_5"}) {
        SCOPED_TRACE(stage);
        const auto enter = [&] {
            map().MoveToMap(stage, false);
            for (const Ref<EnemyGroupDefine>& group : map()._map_define->_enemys) DestroyNow(group->object());
            Step();
        };
        enter();
        const MapLayout& layout = map()._map_define->_source._layout;
        const WalkRoute open(*map()._map_p);
        // Every open cell, and beside each a spot as near as may be to what stands that way of it.
        std::vector<Vec3> spots;
        for (int y = 0; y < layout.height(); ++y) {
            for (int x = 0; x < layout.width(); ++x) {
                const Vec3 centre = layout.CentreOf(x, y);
                if (!layout.IsFloor(x, y) || !open.IsOpen(centre)) continue;
                spots.push_back(centre);
                const Vec3 way = DirectionOf(random.Range(0.f, 360.f));
                Vec3 leaning = centre;
                while (open.IsOpen(leaning + way * WalkRoute::kStep) && glm::distance(leaning, centre) < 0.5f)
                    leaning += way * WalkRoute::kStep;
                if (leaning != centre) spots.push_back(leaning);
            }
        }
        for (const Vec3 from : spots) {
            const auto stand = [&](float settle) {
                map().SetMapPosition(from, from + Vec3(0, 0, 1));
                hero().SetNoReaction(100);
                RunFor(settle);
                (void)TakeTips();
            };
            stand(0.5f);
            for (int attempt = 0; attempt < 3; ++attempt) {
                const Vec2 finger(random.Range(0.f, 1280.f), random.Range(101.f, 720.f));
                // Clear of the dead strip at the foot; a finger by the stick takes it, and the map's buttons take
                // what falls on them.
                if (glm::length(stick.ToLocal(Vec3(Canvas::FromScreen(finger), 0))) < 220 || probe::HitTest(finger))
                    continue;
                const auto tap = JoyStickControl::WhatATapMeets(finger);
                if (!tap || tap->thing) continue;
                const Vec3 to = tap->ground * Vec3(1, 0, 1), start = hero().object().position * Vec3(1, 0, 1);
                if (!layout.IsFloor(layout.At(to)) || !open.IsOpen(to) || glm::distance(start, to) < 0.3f) continue;
                ++taps;
                TapAt(finger);
                const bool walked = hero()._cur_anim_state != ePlayerAnimState::Idle;
                (void)RunUntil([] { return hero()._cur_anim_state == ePlayerAnimState::Idle; }, 30);
                const float short_by = glm::distance(hero().object().position * Vec3(1, 0, 1), to);
                const std::vector<std::string> tips = TakeTips();
                EXPECT_TRUE(std::ranges::find(tips, no_way) != tips.end() || (walked && short_by < 0.3f))
                    << "from (" << start.x << ", " << start.z << ") to (" << to.x << ", " << to.z << "), finger ("
                    << finger.x << ", " << finger.y << "): " << (walked ? "walked, stopping " : "stood still, ")
                    << short_by << " short";
                if (map()._cur_map_index != stage) enter();
                stand(0.05f);
            }
        }
    }
    EXPECT_GT(taps, 1000);
}

// A mouse click comes down and up within one frame. From where the team leans on the line of rocks before the chest
// of the valley's second stage, such a click on the road beyond the rocks, clear of the stick, walks there.
TEST_F(MapTest, AClickOnTheRoadBeyondTheRocksWalksThereInOneFrame) {
    SetTeam({0, 1, 2}, 1);
    map().MoveToMap("0_1", false);
    for (const Ref<EnemyGroupDefine>& group : map()._map_define->_enemys) DestroyNow(group->object());
    const Vec3 from(0.64f, 0, 1.66f);
    const Object& stick = *Shown("joystick");
    for (const Vec2 finger : {Vec2(290, 261), Vec2(330, 261), Vec2(310, 181), Vec2(290, 141)}) {
        SCOPED_TRACE(testing::Message() << finger.x << ", " << finger.y);
        map().SetMapPosition(from, from + Vec3(0, 0, 1));
        hero().SetNoReaction(100);
        RunFor(0.5f);
        (void)TakeTips();
        ASSERT_GT(glm::length(stick.ToLocal(Vec3(Canvas::FromScreen(finger), 0))), 200);
        ASSERT_FALSE(probe::HitTest(finger));
        const auto tap = JoyStickControl::WhatATapMeets(finger);
        ASSERT_TRUE(tap && !tap->thing);
        const Vec3 to = tap->ground * Vec3(1, 0, 1);
        ASSERT_GT(to.z, 0.7f);
        ASSERT_LT(to.x, -0.6f);
        input::Post({input::Event::Kind::Down, finger});
        input::Post({input::Event::Kind::Up, finger});
        Step(2);
        EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Run);
        ASSERT_TRUE(RunUntil([] { return hero()._cur_anim_state == ePlayerAnimState::Idle; }, 30));
        EXPECT_LT(glm::distance(hero().object().position * Vec3(1, 0, 1), to), 0.3f);
        EXPECT_EQ(TakeTips(), std::vector<std::string>{});
    }
}

// Where the gap between two rocks is too narrow for the roomy way but wide enough for the hero, a tap beyond it takes
// him through, and he is not told that no way leads there.
TEST_F(MapTest, ATapBeyondAGapTheHeroFitsThroughWalksThroughItWithoutSayingThereIsNoWay) {
    SetTeam({0, 1, 2}, 1);
    const struct {
        const char* stage;
        Vec3 from, to;
    } kCases[] = {
        {"0_2", {4.75f, 0, -1.57f}, {5.75f, 0, 0.89f}},
        {"0_3", {1, 0, -4}, {-1.32f, 0, -3.69f}},
        {"0_3", {0, 0, -3}, {0.59f, 0, -3.75f}},
    };
    for (const auto& [stage, from, to] : kCases) {
        SCOPED_TRACE(stage);
        map().MoveToMap(stage, false);
        for (const Ref<EnemyGroupDefine>& group : map()._map_define->_enemys) {
            if (group) DestroyNow(group->object());
        }
        Step();
        map().SetMapPosition(from, from + Vec3(0, 0, 1));
        hero().SetNoReaction(100);
        RunFor(0.5f);
        (void)TakeTips();
        // The roomy way is shut.
        bool roomy = true;
        (void)WalkRoute(*map()._map_p).Find(hero().object().position, to, &roomy);
        ASSERT_FALSE(roomy);
        const Vec2 finger = map()._camera->WorldToScreen(to);
        ASSERT_FALSE(probe::HitTest(finger));
        const auto tap = JoyStickControl::WhatATapMeets(finger);
        ASSERT_TRUE(tap && !tap->thing);
        input::Post({input::Event::Kind::Down, finger});
        input::Post({input::Event::Kind::Up, finger});
        Step(2);
        ASSERT_TRUE(RunUntil([] { return hero()._cur_anim_state == ePlayerAnimState::Idle; }, 30));
        EXPECT_LT(FlatDistance(hero().object().position, tap->ground), 0.1f);
        EXPECT_EQ(TakeTips(), std::vector<std::string>{});
    }
}

// A touch ends a walk. A hero who stands against a clump of bamboo, a tree, a post or a jar, where a walk or the stick
// left him, and is tapped on open ground that the way there leaves it for, walks there round it and brushes nothing
// on the way: by the bamboo beside the way out of Little Tao's glade, once her barricade is down, and by what stands
// along the orchard road and the lotus pond; nor does he step into a waystone's ring that he passes.
TEST_F(MapTest, ATapFromAgainstAPostWalksThereWithoutBrushingIt) {
    SetTeam({0, 1, 2}, 1);
    const struct {
        const char* stage;
        Vec3 from, to;
    } kCases[] = {
        {"0_3", {-4.95f, 0, 2.3f}, {-5.86f, 0, 1.89f}},
        {"0_1", {3.405f, 0, -3.24f}, {0.798f, 0, -1.371f}},
        {"0_2", {1.965f, 0, -3.18f}, {5.253f, 0, -1.356f}},
        // Round one post and on past the next: he turns a little short of the corner between them.
        {"0_1", {-5.257f, 0, -2.069f}, {-2.701f, 0, -0.569f}},
        // From against a jar, round it: no corner of the way lies deeper in his reach than he slides along it.
        {"0_1", {0.289f, 0, -4.16f}, {-1.052f, 0, -3.944f}},
        // Past a waystone: the way keeps off its ring as off what is solid, and its dialog stays shut.
        {"0_2", {0.397f, 0, -3.453f}, {-1.91f, 0, -1.836f}},
    };
    int stones_touched = 0;
    map()._stone_touched.Connect(*this, [&](const std::string&, float) { ++stones_touched; });
    for (const auto& [stage, from, to] : kCases) {
        SCOPED_TRACE(stage);
        map().MoveToMap(stage, false);
        for (const Ref<EnemyGroupDefine>& group : map()._map_define->_enemys) {
            if (group) DestroyNow(group->object());
        }
        if (const Object* barricade = map()._map_define->object().Find("t030"))
            barricade->Get<MapThingControl>()->Break(0);
        Step();
        map().SetMapPosition(from, from + Vec3(0, 0, 1));
        hero().SetNoReaction(0);
        RunFor(0.5f);
        (void)TakeTips();
        ASSERT_LT(FlatDistance(hero().object().position, from), 0.01f);
        const Vec2 finger = map()._camera->WorldToScreen(to);
        ASSERT_FALSE(probe::HitTest(finger));
        const auto tap = JoyStickControl::WhatATapMeets(finger);
        ASSERT_TRUE(tap && !tap->thing);
        ASSERT_TRUE(WalkRoute(*map()._map_p).IsOpen(tap->ground));
        TapAt(finger);
        ASSERT_TRUE(RunUntil([] { return hero()._cur_anim_state == ePlayerAnimState::Idle; }, 30));
        EXPECT_LT(FlatDistance(hero().object().position, tap->ground), 0.1f);
        EXPECT_EQ(TakeTips(), std::vector<std::string>{});
        EXPECT_EQ(stones_touched, 0);
    }
}

// The mimic of the hollow of dreams stands among the chests, and is known only once it is touched.
TEST_F(MapTest, AMimicWaitsUnmarkedLikeAChestUntilItIsTouched) {
    DataControl::SetReachMapIndex("5_6");
    map().MoveToMap("5_6", false);
    EnemyGroupDefine& mimic = Group("e564");
    ASSERT_TRUE(mimic._is_chest);
    StandBy("e564", {-0.8f, 0, 0});
    Step(10);
    RunFor(1.5f);
    EXPECT_LT(glm::length(mimic.GetSubModel()->object().position), 0.06f);
    EXPECT_FALSE(BattleControl::Instance()->InBattle());
    ASSERT_TRUE(mimic.GetHud());
    EXPECT_EQ(mimic.GetHud()->object().alpha, 0);

    StandBy("e564", {-0.2f, 0, 0});
    RunFor(1);
    EXPECT_TRUE(BattleControl::Instance()->InBattle());
}

TEST_F(MapTest, NoStrideCrossesAWallAndTheFollowersKeepUp) {
    TestBed::Instance()->_debug_no_battle = true;
    SetTeam({0, 1, 2}, 1);
    map().MoveToMap("0_7", false);
    StandBy("e070", {1, 0, 0});
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::JiXing, 1, 600);
    hero().SetNoReaction(1000);
    Random random(1);
    for (int turn = 0; turn < 60; ++turn) {
        const Vec3 way = DirectionOf(random.Range(0.f, 360.f));
        for (int sample = 0; sample < 12; ++sample) {
            hero().MoveToTarget(hero().object().position + way * 10.f);
            RunFor(0.1f);
            ASSERT_TRUE(MapLayout::IsFloor(map()._map_define->_source._layout.At(hero().object().position)));
        }
    }
    RunFor(15);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
    EXPECT_LT(glm::distance(map()._map_heros[2]->GetMapHero()->object().position, hero().object().position), 1.1f);
}

TEST_F(MapTest, RoutinesEndWithTheAvatarAndNothingNeedsOne) {
    map().MoveToMap("0_1", false);
    hero().MapShine(2);
    hero().DirectMoveTo({1, 0, 0});
    map()._map_heros[0]->RemoveFromMap();
    map()._map_heros.clear();
    JoyStickControl::Instance()->SetMoveTarget({0, 0, 0});
    RunFor(4);
    map().SetupMapHero();
    EXPECT_TRUE(map()._main_hero);
}

TEST_F(MapTest, AChestOpensOnceAndPaysByItsTier) {
    map().MoveToMap("0_9", false);
    const auto diamonds = data().GetDiamond();
    for (int visit = 0; visit < 2; ++visit) {
        Thing("c091").Get<ChestControl>()->Open();
        Thing("c091").Get<ChestControl>()->Open();
        EXPECT_EQ(data().GetDiamond(), diamonds + 30);
        EXPECT_EQ(map().GetChestCount(), 1);
        map().MoveToMap("0_9", true);
    }
}

TEST_F(MapTest, ADungeonKeepsItsCursesAndAppliesMoreAsItGetsHarder) {
    map()._cur_map_index = "2_10";
    // Any difficulty past the table's is the hardest.
    const struct {
        int diff, count, level;
    } kCases[] = {{1, 1, 1}, {2, 2, 1}, {3, 2, 2}, {4, 3, 2}, {5, 3, 3}, {0, 3, 3}};
    for (const auto& [diff, count, level] : kCases) {
        map().RefreshFuBenDiff(diff);
        EXPECT_EQ(map()._fuben_difficulty, diff);
        const auto curses = DataControl::GetFuBenDebuff(2);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(MapBuffManager::Instance()->GetBuffLevel(curses.at(i)), i < count ? level : 0) << diff;
    }
    map().RefreshFuBenDiff(3);
    EXPECT_EQ(map().GetMapLv(), 51);

    // The Mine has no curses: a new difficulty there leaves its buffs as they are.
    map().MoveToMap("60_0", false);
    MapBuffManager::Instance()->AddMapBuff(eMapBuffType::BingLeng, 2, -1);
    std::vector<int> told;
    map()._difficulty_changed.Connect(*this, [&](int diff, eMapType) { told.push_back(diff); });
    map().RefreshFuBenDiff(4);
    EXPECT_EQ(map()._fuben_difficulty, 4);
    EXPECT_THAT(told, testing::ElementsAre(4));
    EXPECT_EQ(MapBuffManager::Instance()->GetBuffLevel(eMapBuffType::BingLeng), 2);
}

// The label of a way into a dungeon bears the boss mark until its bosses are dead and its first chest is open.
TEST_F(MapTest, AWayIntoADungeonIsMarkedUntilTheDungeonIsCleared) {
    const auto mark = [&](int unlock_reach_map) {
        GoToMapRecord record{"way_in", eGoToType::FuBen};
        record._to_map_index = "5_10";
        record._unlock_reach_map = unlock_reach_map;
        const auto& exit = map()._map_define->object().AddChild().Add<GoToMapDefine>(record);
        Step();
        const UnitHudInfoControl& label = *exit.GetHud();
        return std::pair(label._arrow->object().alpha, label._name->outline());
    };
    // A boss "b", or a chest "c", of the dungeon of an area.
    const auto store = [&](const std::string& id) {
        const int area = id[1] - '0';
        id[0] == 'b' ? data().SaveEnemyFuBenState(area, id) : data().SaveChestFuBenState(area, id);
    };
    const auto marked = std::pair(1.f, Color{0.75f, 0, 0}), cleared = std::pair(0.f, kBlack);
    for (const char* id : {"b5100", "b5101", "b5102", "b5103", "b5104", "b5105", "b5106", "c5100", "b0100", "b0101"})
        store(id);
    const struct {
        int unlock_reach_map;
        std::pair<float, Color> before, after;
        const char* last;
    } kCases[] = {{510, marked, cleared, "b5107"},
                  {10, marked, cleared, "c0100"},
                  {305, cleared, cleared, "b3100"},
                  {-1, cleared, cleared, "c1100"}};
    for (const auto& [unlock_reach_map, before, after, last] : kCases) {
        EXPECT_EQ(mark(unlock_reach_map), before) << unlock_reach_map;
        store(last);
        EXPECT_EQ(mark(unlock_reach_map), after) << unlock_reach_map;
    }
}

// Only the dungeon lists clear a way into a dungeon, any dungeon's list will do, and the mark is read once, as the
// way is made.
TEST_F(MapTest, AWaysMarkIsReadFromEveryDungeonsListsOnceAsTheWayIsMade) {
    const auto made = [&](int unlock_reach_map) -> const GoToMapDefine& {
        GoToMapRecord record{"way_in", eGoToType::FuBen};
        record._unlock_reach_map = unlock_reach_map;
        const auto& exit = map()._map_define->object().AddChild().Add<GoToMapDefine>(record);
        Step();
        return exit;
    };
    const auto mark = [](const GoToMapDefine& exit) {
        const UnitHudInfoControl& label = *exit.GetHud();
        return std::pair(label._arrow->object().alpha, label._name->outline());
    };
    const auto marked = std::pair(1.f, Color{0.75f, 0, 0}), cleared = std::pair(0.f, kBlack);
    for (const char* id : {"b1100", "b1101"}) data().SaveEnemyState(id);
    data().SaveChestState("c1100");
    EXPECT_EQ(mark(made(110)), marked);

    for (const char* id : {"b2100", "b2101"}) data().SaveEnemyFuBenState(4, id);
    data().SaveChestFuBenState(0, "c2100");
    EXPECT_EQ(mark(made(210)), cleared);

    for (const int other : {0, 20, 610}) EXPECT_EQ(mark(made(other)), cleared) << other;

    const GoToMapDefine& way = made(310);
    for (const char* id : {"b3100", "b3101"}) data().SaveEnemyFuBenState(3, id);
    data().SaveChestFuBenState(3, "c3100");
    Step();
    EXPECT_EQ(mark(way), marked);
}

// Flags open on leaving a story map once the furthest area and the furthest map within one, each reached or
// entered, pass a mark; the daily events open by how far the map lies along the story.
TEST_F(MapTest, EnteringAMapOpensWhatTheStoryHasComeTo) {
    const char* kFlags[] = {"FB_YYBG", "NPC_LianJin", "NPC_TianXin", "FB_YuanHuo", "NPC_LianHun"};
    const struct {
        const char *reach, *entered;
        std::set<std::string> flags;
        bool day_enemy, daily_chest;
    } kCases[] = {{"1_5", "60_0", {kFlags[0], kFlags[1], kFlags[2], kFlags[3], kFlags[4]}, false, false},
                  {"3_4", "3_4", {"NPC_TianXin"}, true, true},
                  {"3_2", "3_5", {"FB_YYBG", "NPC_TianXin"}, true, true},
                  {"3_2", "2_5", {"FB_YYBG", "NPC_TianXin"}, true, true},
                  {"1_0", "1_0", {}, true, false},
                  {"4_0", "3_5", {"FB_YYBG", "NPC_LianJin", "NPC_TianXin"}, true, true},
                  {"2_7", "2_7", {}, true, true},
                  {"0_4", "0_4", {}, false, false},
                  {"0_5", "0_5", {}, true, false},
                  {"0_10", "0_10", {}, true, false},
                  {"1_1", "1_1", {}, true, true},
                  // A damaged furthest map counts as home.
                  {"abc", "2_8", {"NPC_TianXin"}, true, true}};
    for (const auto& [reach, entered, flags, day_enemy, daily_chest] : kCases) {
        DataControl::SetReachMapIndex("0_0");
        map().MoveToMap("0_1", false);
        for (const char* flag : kFlags) DataControl::SetNPCState(flag, 0);
        for (const char* event : {"DayEnemyOpen", "DailyChest"}) DataControl::SetEventState(event, 0);
        DataControl::SetReachMapIndex(reach);
        map().MoveToMap(entered, false);
        for (const char* flag : kFlags)
            EXPECT_EQ(DataControl::GetNPCState(flag), flags.contains(flag)) << entered << flag;
        EXPECT_EQ(DataControl::GetEventState("DayEnemyOpen"), day_enemy) << entered;
        EXPECT_EQ(DataControl::GetEventState("DailyChest"), daily_chest) << entered;
    }
}

TEST_F(MapTest, TheStoreSlotAndLevelFollowTheIndexAndTheDifficulty) {
    const struct {
        const char* index;
        int slot;
    } kSlots[] = {{"0_10", 0},  {"6_10", 6},  {"60_0", 60}, {"80_0", 80},  {"90_0", -1},
                  {"7_10", -1}, {"3_4", -1},  {"0_0", -1},  {"50_2", -1},  {"3_10", 3},
                  {"70_0", 70}, {"50_0", -1}, {"34", -1},   {"3_4_1", -1}, {"", -1}};
    for (const auto& [index, slot] : kSlots) {
        map()._cur_map_index = index;
        EXPECT_EQ(map().GetCurrentFuBenIndex(), slot) << index;
    }
    const struct {
        const char* index;
        int difficulty, max_level, level;
    } kLevels[] = {{"3_4", 0, 100, 35},  {"2_10", 1, 100, 31}, {"5_9", 0, 100, 60},
                   {"4_10", 3, 70, 70},  {"70_0", 1, 100, 45}, {"70_0", 2, 100, 55},
                   {"70_0", 3, 100, 60}, {"70_0", 5, 100, 60}, {"0_0", 0, 100, 1}};
    for (const auto& [index, difficulty, max_level, level] : kLevels) {
        map().MoveToMap(index, false);
        map()._fuben_difficulty = difficulty;
        data()._maxLevel = max_level;
        EXPECT_EQ(map().GetMapLv(), level) << index << " " << difficulty;
    }
    // An index that is not two parts counts as the first map, and the difficulty still steps on from there.
    for (const auto& [index, difficulty, level] : {std::tuple{"3_4_1", 2, 11}, {"34", 0, 1}, {"", 0, 1}}) {
        map()._cur_map_index = index;
        map()._fuben_difficulty = difficulty;
        EXPECT_EQ(map().GetMapLv(), level) << index;
    }
}

// Every template numbers its things of each kind from 0, bosses apart, and its ways on and back lead to the next
// and the previous map.
TEST_F(MapTest, TemplatesNumberTheirThingsAndLeadOnAndBackInOrder) {
    for (const std::string& index : MapTemplate::Indexes()) {
        const auto [main, sub] = *MapIndex::Parse(index);
        if (main == MapIndex::kEvenIce) continue;
        SCOPED_TRACE(index);
        map().MoveToMap(index, true);
        hero().SetNoReaction(10);  // beside a group of this map, where the one before left the team
        const MapThingDefine& define = *map()._map_define;
        std::string digits = index;
        std::erase(digits, '_');
        std::map<char, std::vector<std::string>> ids;
        for (const auto& thing : define._things) ids['t'].push_back(thing->_id);
        for (const auto& chest : define._chests) ids['c'].push_back(chest->_id);
        for (const auto& altar : define._jitans) ids['j'].push_back(altar->_id);
        for (const auto& stone : define._transports) ids['p'].push_back(stone->_id);
        if (main < MapIndex::kHeaven) {
            for (const auto& group : define._enemys)
                ids[group->_type == eEnemyGroupType::Boss ? 'b' : 'e'].push_back(group->_index);
        }
        for (const auto& [letter, found] : ids) {
            std::vector<std::string> expected;
            for (size_t i = 0; i < found.size(); ++i) expected.push_back(fmt::format("{}{}{}", letter, digits, i));
            EXPECT_THAT(found, testing::UnorderedElementsAreArray(expected));
        }
        for (const GoToMapDefine* exit : define._goto_maps) {
            EXPECT_EQ(exit->_from_map_index, index);
            const std::string on = sub >= 9 ? MapIndex{main + 1, 0}.Text() : MapIndex{main, sub + 1}.Text();
            const std::string back = sub <= 0 ? MapIndex{main - 1, 9}.Text() : MapIndex{main, sub - 1}.Text();
            const bool leads_on = exit->_type == eGoToType::GoDown;
            if (leads_on || (exit->_type == eGoToType::GoUp && exit->_is_enabled)) {
                EXPECT_EQ(exit->_to_map_index, leads_on ? on : back) << exit->_id;
            }
        }
        Step(1);
    }
}

// Two or three pieces, the first of the chest's own types, at the map's level; a dungeon's chest is kept in its
// dungeon's list.
TEST_F(MapTest, AChestDropsTwoOrThreePiecesOfItsTypesAndADungeonKeepsItOpen) {
    data()._maxLevel = 100;
    for (const int count : {2, 3}) {
        data().ClearFuBenState(2);
        map().MoveToMap("2_10", true);
        ChestControl& chest = *map()._map_define->_chests.at(1);
        chest._chest_index = 0;
        chest._drop_equiptypes = {eEquipmentType::Weapon_Sword, eEquipmentType::Head};
        NextIntDraw(2, 4, count);
        chest.Open();
        const std::string id = chest._id;
        std::vector<std::pair<eEquipmentType, int>> pieces;
        for (const Object* lying : GlobalThings::Instance()->_map_drop_things_p->children()) {
            const auto* piece = dynamic_cast<const Equipment*>(lying->Get<MapDropItem>()->_item.get());
            ASSERT_NE(piece, nullptr);
            pieces.emplace_back(piece->_data._type, piece->_data._level);
        }
        ASSERT_EQ(std::ssize(pieces), count);
        EXPECT_EQ(pieces[0], std::pair(eEquipmentType::Weapon_Sword, 31));
        EXPECT_EQ(pieces[1], std::pair(eEquipmentType::Head, 31));
        EXPECT_EQ(pieces.back().second, 31);
        map().MoveToMap("2_10", true);
        EXPECT_TRUE(map()._map_define->_chests.at(1)->IsOpened());
        EXPECT_FALSE(map()._map_define->_chests.at(0)->IsOpened());
        EXPECT_TRUE(data().GetMapItemStateFuBen(id));
        EXPECT_FALSE(data().GetMapItemState(id));
    }
}

// An index is the area, "_" and the map; whatever else the text holds answers as no area, and a map of any type
// but the story's and the eternal night's wins no fight with cactus thorns.
TEST_F(MapTest, TheAreaAndTheModesQueriesFollowTheIndexAndTheTemplate) {
    for (const auto& [index, main] : {std::pair{"3_4", 3}, {"50_2", 50}, {"3", -1}, {"1_2_3", -1}, {"", -1}}) {
        map()._cur_map_index = index;
        EXPECT_EQ(map().MapMain(), main) << index;
    }
    const struct {
        eMapType type;
        bool thorns;
    } kTypes[] = {{eMapType::Normal, true},    {eMapType::EvenIce, true}, {eMapType::Mine, false},
                  {eMapType::FireLand, false}, {eMapType::Heaven, false}, {eMapType::LianHunJJ, false}};
    for (const auto& [type, thorns] : kTypes) {
        map()._map_define->_map_type = type;
        EXPECT_EQ(map().CanUseXRZ(), thorns) << EnumName(type);
        EXPECT_EQ(map().IsInEvenIce(), type == eMapType::EvenIce);
        EXPECT_EQ(map().IsInMine(), type == eMapType::Mine);
    }
    map()._map_define->_map_type = eMapType::Normal;

    ASSERT_EQ(map()._map_states.size(), 60u);
    for (const auto& [at, index] : {std::pair{0, "0_0"}, {9, "0_9"}, {10, "1_0"}, {59, "5_9"}})
        EXPECT_EQ(map()._map_states[at]._map_index, index);
}

TEST_F(MapTest, AMapIsNamedByItsAreaAndNumberOrByItsOwnName) {
    DataControl::SetEvenIceCurDifficulty(7);
    const std::string area = text::Get("ui_area");
    const struct {
        int main, sub;
        std::string name;
    } kCases[] = {{2, 3, text::Get("map_name_2") + " " + area + "4"},
                  {0, 5, text::Get("map_name_0") + " " + area + "6"},
                  {0, 0, text::Get("map_name_0_0")},
                  {0, 10, text::Get("map_name_fb0")},
                  {3, 10, text::Get("map_name_fb3")},
                  {60, 0, text::Get("map_name_60")},
                  {60, 10, text::Get("map_name_60")},
                  {90, 0, text::Get("map_name_90")},
                  {50, 2, text::Get("map_name_50") + " (7)"}};
    for (const auto& [main, sub, name] : kCases) EXPECT_EQ(MapControl::GetMapName(main, sub), name) << main << sub;
}

// A dungeon fights at its own stored difficulty, 1 until one is chosen; the modes at theirs; a story map at none.
TEST_F(MapTest, TheDifficultyOfAMapIsTheOneStoredForItsDungeonOrMode) {
    EXPECT_EQ(map().GetCurFuBenDifficulty(), 0);
    map().MoveToMap("2_10", false);
    EXPECT_EQ(map().GetCurFuBenDifficulty(), 1);
    DataControl::SetFuBenDifficulty("2_10", 4);
    EXPECT_EQ(map().GetCurFuBenDifficulty(), 4);
    DataControl::SetMineDifficulty(3);
    map().MoveToMap("60_0", false);
    EXPECT_EQ(map().GetCurFuBenDifficulty(), 3);
    DataControl::SetHeavenDifficulty(6);
    map().MoveToMap("80_0", false);
    EXPECT_EQ(map().GetCurFuBenDifficulty(), 6);

    // The template says which difficulty is read: a mode's own only on an instanced map, and a dungeon's held to 1..5.
    DataControl::SetFirelandDifficulty(2);
    DataControl::SetFuBenDifficulty("3_10", 9);
    MapThingDefine& define = *map()._map_define;
    const struct {
        eMapType type;
        bool instanced;
        const char* index;
        int difficulty;
    } kCases[] = {{eMapType::Mine, false, "60_0", 0},
                  {eMapType::FireLand, true, "70_0", 2},
                  {eMapType::Normal, true, "3_10", 5},
                  {eMapType::Normal, false, "3_4", 0}};
    for (const auto& [type, instanced, index, difficulty] : kCases) {
        define._map_type = type;
        define._is_fuben = instanced;
        map()._cur_map_index = index;
        EXPECT_EQ(map().GetCurFuBenDifficulty(), difficulty) << index;
    }
    map().MoveToMap("0_1", true);
}

// The leader walks first, the others in the order of their slots, each a fifth of a unit further behind and
// following the one before; heroes who left the team leave the map, and one who stays keeps his avatar.
TEST_F(MapTest, TheLeaderWalksFirstAndTheOthersInSlotOrder) {
    SetTeam({5, 2, 7, 3}, 10);
    DataControl::SetTeamPositions({5, -1, 2, 7, -1, 3});
    DataControl::SetTeamLeaderHeroIndex(7);
    map().SetupMapHero();
    const auto hero_of = [&](int index) { return data()._heros[index].get(); };
    std::vector<CharControl*> team;
    for (const auto& member : map()._map_heros) team.push_back(member.get());
    EXPECT_THAT(team, testing::ElementsAre(hero_of(7), hero_of(5), hero_of(2), hero_of(3)));
    EXPECT_EQ(map()._main_hero.get(), hero_of(7)->GetMapHero());
    const Vec3 anchor = map()._cur_pos->WorldPosition();
    const Vec3 facing = hero_of(7)->GetMapHero()->_model->object().Forward();
    EXPECT_LT(glm::distance(hero_of(2)->GetMapHero()->object().WorldPosition(), anchor - 0.4f * facing), 1e-3f);
    EXPECT_LT(glm::distance(hero_of(3)->GetMapHero()->object().WorldPosition(), anchor - 0.6f * facing), 1e-3f);
    EXPECT_EQ(map().GetMapHeroByIndex(3), hero_of(3));
    EXPECT_EQ(map().GetMapHeroByIndex(4), nullptr);
    EXPECT_EQ(map().GetMapHeroByIndex(-1), nullptr);

    const PlayerControl* kept = hero_of(5)->GetMapHero();
    const Ref<Object> gone = &hero_of(2)->GetMapHero()->object();
    DataControl::SetTeamPositions({5, -1, -1, -1, -1, -1});
    DataControl::SetTeamLeaderHeroIndex(5);
    map().SetupMapHero();
    ASSERT_EQ(map()._map_heros.size(), 1u);
    EXPECT_EQ(hero_of(5)->GetMapHero(), kept);
    EXPECT_FALSE(gone);
    EXPECT_EQ(hero_of(7)->GetMapHero(), nullptr);
}

// A defeat in the eternal night sends the team home after two seconds at the speed of the fight; a retreat, or a
// defeat elsewhere, leaves it where it is. After either no battle starts for five seconds of real time, and the
// group that was fought stands at full strength.
TEST_F(MapTest, ADefeatInTheNightSendsTheTeamHomeAndNoFightStartsForFiveSeconds) {
    for (const auto& [map_index, retreat, home] :
         {std::tuple{"50_0", false, true}, {"50_0", true, false}, {"0_1", false, false}}) {
        map().MoveToMap("0_1", true);
        map().MoveToMap(map_index, true);
        const std::string here = map()._cur_map_index;
        EnemyGroupDefine& group = NewGroup("e019");
        group.Setup(false, 0);
        group.GetHud()->SetHPMPProgress(10, 100, 0, 1, 50);
        map().SetCurrentEnemy(group);
        timing::SetScale(2.5f);
        map().LoseBattle(retreat);
        EXPECT_EQ(timing::Scale(), TestBed::Instance()->_time_scale);
        EXPECT_EQ(map().GetCurrentEnemy(), nullptr);
        EXPECT_EQ(group.GetHud()->_hp_progress->value(), 1);
        RunFor(4.98f);
        EXPECT_TRUE(map().IsForbidBattle()) << map_index << retreat;
        EXPECT_EQ(map()._cur_map_index, here);
        RunFor(0.04f);
        EXPECT_FALSE(map().IsForbidBattle()) << map_index << retreat;
        RunFor(3);
        EXPECT_EQ(map()._cur_map_index == "0_0", home) << map_index << retreat;
    }
}

// Thrown back a fifth of a unit from the group that won, with a cry.
TEST_F(MapTest, ALostFightThrowsTheHeroBackFromTheGroupWithACry) {
    std::vector<std::string>& sounds = Sounds();
    EnemyGroupDefine& group = NewGroup("e019");
    group.object().SetWorldPosition(hero().object().WorldPosition() - Vec3(3, 0, 4));
    map().SetCurrentEnemy(group);
    const Vec3 from = hero().object().WorldPosition();
    map().HeroHitBack();
    RunFor(1);
    EXPECT_LT(glm::distance(hero().object().WorldPosition(), from + Vec3(0.12f, 0, 0.16f)), 1e-3f);
    EXPECT_THAT(sounds, testing::Contains("state_hurt"));
}

TEST_F(MapTest, AWonGroupDiesOnTheMapAndTheCounterIsToldEvenWithoutOne) {
    int told = 0;
    map()._enemy_count_changed.Connect(*this, [&] { ++told; });
    EnemyGroupDefine& group = NewGroup("e019");
    group.Setup(false, 0);
    map().SetCurrentEnemy(group);
    map().RemoveCurrentEnemy(1.25f);
    EXPECT_TRUE(group._is_dead);
    EXPECT_EQ(map().GetCurrentEnemy(), nullptr);
    map().RemoveCurrentEnemy(1.25f);
    EXPECT_EQ(told, 2);
}

// The story's flags open only as the team leaves a map of the story's type, a dungeon among them; each tells of
// itself once.
TEST_F(MapTest, FlagsOpenOnlyOnLeavingAStoryMapAndTellOfThemselvesOnce) {
    const char* kFlags[] = {"FB_YYBG", "NPC_LianJin", "NPC_TianXin", "FB_YuanHuo", "NPC_LianHun"};
    for (const auto& [left, opens] : {std::pair{"50_0", false}, {"60_0", false}, {"2_10", true}}) {
        DataControl::SetReachMapIndex("5_5");
        map().MoveToMap(left, true);
        RunFor(6.5f);
        for (const char* flag : kFlags) DataControl::SetNPCState(flag, 0);
        for (const char* told : {"Notify_YYBG", "Notify_LianJin", "Notify_TianXin", "Notify_YuanHuo", "Notify_LianHun"})
            DataControl::SetEventState(told, 0);
        TakeTips();
        map().MoveToMap("0_0", true);
        RunFor(6.5f);
        for (const char* flag : kFlags) EXPECT_EQ(DataControl::GetNPCState(flag), opens) << left << flag;
        const std::vector<std::string> tips = TakeTips();
        for (const char* tip : {"tip_unlock_yybg", "tip_unlock_lianjin", "tip_unlock_tianxin", "tip_unlock_yuanhuo",
                                "tip_unlock_lianhun"})
            EXPECT_EQ(std::ranges::count(tips, text::Get(tip)), opens) << left << tip;
    }
    map().MoveToMap("0_1", true);
    TakeTips();
    map().MoveToMap("0_0", true);
    RunFor(6.5f);
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
}

// The daily chest's quests are set up once, when the eleventh map of the story is first entered; the modes open no
// daily event.
TEST_F(MapTest, TheDailyEventsOpenOnTheStoryMapsOnly) {
    int chest_quests = 0;
    map()._daily_chest_opened.Connect(*this, [&] { ++chest_quests; });
    for (const char* event : {"DayEnemyOpen", "DailyChest"}) DataControl::SetEventState(event, 0);
    for (const char* mode : {"50_0", "60_0", "70_0"}) {
        map().MoveToMap(mode, true);
        EXPECT_FALSE(DataControl::GetEventState("DayEnemyOpen") || DataControl::GetEventState("DailyChest")) << mode;
    }
    map().MoveToMap("1_1", true);
    map().MoveToMap("1_2", true);
    EXPECT_EQ(chest_quests, 1);
}

// Each entry into the night draws one of its five maps other than the last, and tells the store and the title;
// the quick bar is put away and the night's thorns counted.
TEST_F(MapTest, TheNightDrawsAMapOtherThanTheLastAndPutsTheQuickBarAway) {
    std::vector<bool> bar;
    std::vector<eShowXRZType> counters;
    map()._quick_bar_enabled.Connect(*this, [&](bool enabled) { bar.push_back(enabled); });
    map()._thorn_counters_set.Connect(*this, [&](eShowXRZType shown) { counters.push_back(shown); });
    ASSERT_TRUE(draws::Next({draws::Int(2, 0, 5)}));
    map().MoveToMap("50_0", false);
    ASSERT_EQ(map()._cur_map_index, "50_2");
    ASSERT_TRUE(draws::Next({draws::Int(2, 0, 5), draws::Int(2, 0, 5), draws::Int(4, 0, 5)}));
    map().MoveToMap("50_0", true);
    EXPECT_EQ(map()._cur_map_index, "50_4");
    EXPECT_EQ(DataControl::GetCurMapIndex(), "50_4");
    EXPECT_EQ(map()._map_title->text(), MapControl::GetMapName(50, 0));
    EXPECT_THAT(bar, testing::Each(false));
    EXPECT_THAT(counters, testing::Each(eShowXRZType::ShowYongYeXRZ));

    bar.clear();
    counters.clear();
    for (const char* index : {"0_0", "2_3", "60_0", "70_0"}) map().MoveToMap(index, false);
    EXPECT_THAT(bar, testing::ElementsAre(true, true));
    EXPECT_THAT(counters, testing::ElementsAre(eShowXRZType::BothShow, eShowXRZType::ShowNormalXRZ,
                                               eShowXRZType::NoShow, eShowXRZType::NoShow));
}

// A dungeon draws its three curses once, one of each band, and keeps them; a story map or the Mine has none.
TEST_F(MapTest, ADungeonDrawsOneCurseOfEachBandOnceAndTheOtherMapsHaveNone) {
    data().SetFuBenDifficulty("2_10", 2);
    ASSERT_TRUE(draws::Next({draws::Int(103, 100, 108), draws::Int(150, 150, 157), draws::Int(208, 200, 209)}));
    map().MoveToMap("2_10", false);
    EXPECT_EQ(Stored::ReadString("fb_debuff_2"), "103|150|208");
    const auto level = [](int kind) {
        return MapBuffManager::Instance()->GetBuffLevel(static_cast<eMapBuffType>(kind));
    };
    EXPECT_EQ(std::tuple(level(103), level(150), level(208)), std::tuple(1, 1, 0));
    map().MoveToMap("2_10", true);
    EXPECT_EQ(Stored::ReadString("fb_debuff_2"), "103|150|208");
    EXPECT_EQ(std::tuple(level(103), level(150), level(208)), std::tuple(1, 1, 0));
    for (const char* index : {"0_1", "60_0"}) {
        map().MoveToMap(index, false);
        EXPECT_EQ(level(103) + level(150), 0) << index;
        EXPECT_EQ(map()._fuben_difficulty, std::string(index) == "0_1" ? 0 : DataControl::GetMineDifficulty());
    }
}

// A first visit is stored as the furthest map and talks three seconds after the entry; a map behind it, or a
// mode, changes nothing.
TEST_F(MapTest, AFirstVisitIsStoredAndTalksAfterThreeSeconds) {
    DataControl::SetReachMapIndex("2_3");
    map().GoToMap("2_4", false, nullptr, false, 0, false);
    EXPECT_EQ(DataControl::GetReachMapIndex(), "2_4");
    RunFor(2.9f);
    EXPECT_FALSE(TalkManager::Instance()->IsTalking());
    RunFor(0.2f);
    EXPECT_TRUE(TalkManager::Instance()->IsTalking());
    for (int tap = 0; tap < 100 && TalkManager::Instance()->IsTalking(); ++tap) {
        TalkManager::Instance()->OnClickNext();
        RunFor(0.6f);
    }
    RunFor(1);
    ASSERT_FALSE(TalkManager::Instance()->IsTalking());
    for (const char* index : {"2_2", "50_0"}) {
        map().GoToMap(index, false, nullptr, false, 0, false);
        RunFor(3.2f);
        EXPECT_EQ(DataControl::GetReachMapIndex(), "2_4") << index;
        EXPECT_FALSE(TalkManager::Instance()->IsTalking()) << index;
    }
    DataControl::SetReachMapIndex("2_9");
    map().MoveToMap("2_10", false);
    EXPECT_EQ(DataControl::GetReachMapIndex(), "2_10");
}

// A dungeon is seen in half colour; a story map and the Mine in full.
TEST_F(MapTest, ADungeonIsSeenInHalfColour) {
    for (const auto& [index, saturation] : {std::pair{"2_10", 0.5f}, {"2_3", 1.f}, {"60_0", 1.f}}) {
        map().MoveToMap(index, false);
        EXPECT_EQ(map()._camera->lighting.saturation, saturation) << index;
    }
}

// Home calls the day's pawned group; every entry that builds a map is a moment for the cloud.
TEST_F(MapTest, EveryEntryTellsWhetherItIsHomeAndAsksForTheCloud) {
    std::vector<bool> home;
    int saves = 0;
    map()._home_entered.Connect(*this, [&](bool at_home) { home.push_back(at_home); });
    map()._cloud_save_due.Connect(*this, [&] { ++saves; });
    map().MoveToMap("0_0", true);
    map().MoveToMap("1_0", false);
    map().MoveToMap("1_0", false);
    EXPECT_THAT(home, testing::ElementsAre(true, false));
    EXPECT_EQ(saves, 2);
}

// The music is the area's: it starts again only as the team comes into another area, even when a map is rebuilt.
TEST_F(MapTest, TheMusicIsTheAreasAndChangesOnlyWithTheArea) {
    map().MoveToMap("3_2", false);
    EXPECT_EQ(audio::Music(), "sounds/background/Map3");
    // Another tune, to hear whether an entry plays its own.
    SoundManager::Instance()->PlayBackGround("Map0");
    for (const auto& [index, force, tune] :
         {std::tuple{"3_3", false, "Map0"}, {"3_3", true, "Map0"}, {"4_0", false, "Map4"}}) {
        map().MoveToMap(index, force);
        EXPECT_EQ(audio::Music(), std::string("sounds/background/") + tune) << index;
    }
}

// Ways laid into a map for a test, taken out again when it ends.
class AddedWays {
public:
    AddedWays(const char* map_index, const std::vector<std::pair<GoToMapRecord, bool>>& ways)
        : _source(const_cast<MapTemplate&>(*MapTemplate::Find(map_index))), _kept(_source._things.size()) {
        for (const auto& [record, hidden] : ways) {
            _source._things.push_back({MapTemplate::Thing::Kind::Other,
                                       record._id,
                                       {},
                                       [record](Object& o) { o.Add<GoToMapDefine>(record); },
                                       hidden});
        }
    }
    ~AddedWays() { _source._things.resize(_kept); }

private:
    MapTemplate& _source;
    size_t _kept;
};

// A way that opens once the story has come so far shows by the furthest map before this entry: one that opens with
// the map just reached for the first time shows from the next entry on. One that never opens keeps its look.
TEST_F(MapTest, AWayThatOpensWithTheStoryShowsByTheFurthestMapBeforeTheEntry) {
    const auto way = [](const char* id, int unlock) {
        return GoToMapRecord{._id = id, ._to_map_index = "3_4", ._unlock_reach_map = unlock};
    };
    const AddedWays added("3_5",
                          {{way("way_305", 305), false}, {way("way_304", 304), false}, {way("way_x", -1), true}});
    DataControl::SetReachMapIndex("3_4");
    const auto shown = [] {
        return std::tuple(Thing("way_305").active(), Thing("way_304").active(), Thing("way_x").active());
    };
    map().MoveToMap("3_5", false);
    EXPECT_EQ(shown(), std::tuple(false, true, false));
    EXPECT_EQ(DataControl::GetReachMapIndex(), "3_5");
    map().MoveToMap("3_4", false);
    map().MoveToMap("3_5", false);
    EXPECT_EQ(shown(), std::tuple(true, true, false));
}

// A walk in comes through the last way of the map that leads back where the team left, a portal through the way of
// its name, and through the map's first way when none leads back.
TEST_F(MapTest, AWalkInComesThroughTheLastWayBackOrThePortalsOwnElseTheFirstWay) {
    using enum eGoToType;
    const auto way = [](const char* id, eGoToType type, const char* to, float at) {
        return std::pair(GoToMapRecord{._id = id, ._type = type, ._from_point = {at, 0, at}, ._to_map_index = to},
                         false);
    };
    const AddedWays added(
        "2_4", {way("e0", GoUp, "2_3", 1), way("e1", GoDown, "2_5", 2), way("e2", FuBen, "2_3", 3),
                way("x", Portal, "2_3", 4), way("gate_a", Portal, "2_3", 5), way("gate_b", Portal, "9_9", 6)});
    const auto left_by = [](eGoToType type, const char* from, const char* to_transport) {
        GoToMapRecord exit{._id = "left", ._type = type, ._from_map_index = from};
        exit._to_transport_id = to_transport;
        return exit;
    };
    const struct {
        GoToMapRecord left;
        const char* entry;
    } kCases[] = {{left_by(GoDown, "2_3", ""), "e2"},
                  {left_by(Portal, "1_2", "gate_b"), "gate_b"},
                  {left_by(GoDown, "nowhere", ""), nullptr}};
    for (const auto& [left, entry] : kCases) {
        map().MoveToMap("2_3", false);
        map().GoToMap("2_4", false, &left, false, 0, false);
        ASSERT_EQ(map()._cur_map_index, "2_4");
        const GoToMapDefine& in = entry ? *Thing(entry).Get<GoToMapDefine>() : *map()._map_define->_goto_maps.front();
        EXPECT_EQ(map()._cur_pos->position, in._from_point) << left._to_transport_id << left._from_map_index;
    }
}

// A chest of a dungeon is kept in its dungeon's list, of the fire land in the fire land's kills; the Mine, Heaven and
// a dungeon past the sixth keep none. The night's chests are closed at every visit.
TEST_F(MapTest, AnOpenedChestIsKeptInTheListOfItsMapOrNowhere) {
    const struct {
        const char* map_index;
        eMapType type;
        bool instanced;
        const char* key;
    } kCases[] = {{"3_4", eMapType::Normal, false, "chest_opened"},
                  {"2_10", eMapType::Normal, true, "chest_fb_opened2"},
                  {"60_0", eMapType::Mine, true, nullptr},
                  {"70_0", eMapType::FireLand, true, "enemy_fb_killed_fireland"},
                  {"80_0", eMapType::Heaven, true, nullptr},
                  {"6_10", eMapType::Normal, true, nullptr}};
    for (const auto& [map_index, type, instanced, key] : kCases) {
        map()._cur_map_index = map_index;
        map()._map_define->_map_type = type;
        auto& chest = map()._map_define->object().AddChild().Add<ChestControl>(ChestRecord{._id = "c7000"});
        chest.Init(instanced, false);
        chest.Open();
        EXPECT_EQ(instanced ? data().GetMapItemStateFuBen("c7000") : data().GetMapItemState("c7000"), key != nullptr)
            << map_index;
        if (key) {
            EXPECT_EQ(Stored::ReadString(key), "c7000") << map_index;
        }
        auto& again = map()._map_define->object().AddChild().Add<ChestControl>(ChestRecord{._id = "c7000"});
        again.Init(instanced, false);
        EXPECT_EQ(again.IsOpened(), key != nullptr) << map_index;
        again.Init(instanced, true);
        EXPECT_FALSE(again.IsOpened()) << map_index;
        data().ClearZhouMuData();
        data().ClearFuBenState(2);
        data().ClearFirelandState();
        map().GatherDrops();
    }
    map()._map_define->_map_type = eMapType::Normal;
}

// Beyond its two or three pieces a chest of tier 1 holds three gems; of tier 2 a fine piece and diamonds; of tier 3
// a fine piece and ten lava cores; of tier 4 five fine pieces, the cores and three gems of a star.
TEST_F(MapTest, AChestHoldsMoreByItsTier) {
    for (const auto& [tier, count] : {std::pair{0, 3}, {1, 6}, {2, 4}, {3, 5}, {4, 12}}) {
        auto& chest = map()._map_define->object().AddChild().Add<ChestControl>(
            ChestRecord{._id = fmt::format("c99{}", tier), ._chest_index = tier});
        chest.Init(false, false);
        NextIntDraw(2, 4, 3);
        chest.Open();
        EXPECT_EQ(std::ssize(GroundDrops()), count) << tier;
        map().GatherDrops();
    }
}

// What a chest let fall: a piece, or a stack of a kind, a count and a star.
struct ChestDrop {
    std::optional<EquipmentData> piece;
    eEquipMatItemType kind{};
    int count = 0, star = 0;
};

// The chests of the map that has been built, with what they let fall.
class ChestTest : public MapTest {
protected:
    static ChestControl& Chest(const std::string& id, int tier = 0, bool instanced = false, bool even_ice = false) {
        auto& chest =
            map()._map_define->object().AddChild().Add<ChestControl>(ChestRecord{._id = id, ._chest_index = tier});
        chest.Init(instanced, even_ice);
        return chest;
    }

    // Lets everything fall and gathers it, in the order it fell.
    std::vector<ChestDrop> Gather() {
        RunFor(0.4f);
        std::vector<ChestDrop> drops;
        for (const MapDropItem* drop : GroundDrops()) {
            ChestDrop& out = drops.emplace_back();
            if (const auto* piece = dynamic_cast<const Equipment*>(drop->_item.get())) out.piece = piece->_data;
            if (const auto* stack = dynamic_cast<const EquipMatItem*>(drop->_item.get()))
                std::tie(out.kind, out.count, out.star) = std::tuple(stack->_type, stack->_count, stack->_star);
        }
        map().GatherDrops();
        return drops;
    }
};

// After its two or three pieces at the map's level: tier 1 three single gems of star 0; tier 2 a fine piece, and 30
// diamonds at the moment it opens; tier 3 a fine piece and a stack of ten lava cores; tier 4 five fine pieces of one
// quality, the cores and three gems of star 1.
TEST_F(ChestTest, AChestsExtraLootFollowsItsTier) {
    data()._maxLevel = 60;
    const struct {
        int tier;
        const char* map_index;
        int pieces, level, fine_pieces, diamonds;
        bool lava_cores;
        int gems, gem_star, gem_count;  // a count of 0 is not checked
    } kCases[] = {{1, "1_2", 2, 13, 0, 0, false, 3, 0, 1},
                  {2, "2_0", 2, 21, 1, 30, false, 0, 0, 0},
                  {3, "2_5", 3, 26, 1, 0, true, 0, 0, 0},
                  {4, "4_0", 2, 41, 5, 0, true, 3, 1, 0}};
    for (const auto& [tier, map_index, pieces, level, fine_pieces, diamonds, lava_cores, gems, gem_star, gem_count] :
         kCases) {
        SCOPED_TRACE(tier);
        map()._cur_map_index = map_index;
        ChestControl& chest = Chest(fmt::format("c98{}", tier), tier);
        const auto before = data().GetDiamond();
        NextIntDraw(2, 4, pieces);
        chest.Open();
        // The diamonds come at once, before anything lands.
        EXPECT_EQ(data().GetDiamond(), before + diamonds);
        for (const MapDropItem* drop : GroundDrops()) EXPECT_FALSE(drop->object().active());
        const std::vector<ChestDrop> drops = Gather();
        ASSERT_EQ(std::ssize(drops), pieces + fine_pieces + lava_cores + gems);
        for (int i = 0; i < pieces + fine_pieces; ++i) {
            ASSERT_TRUE(drops[i].piece) << i;
            EXPECT_EQ(drops[i].piece->_level, level) << i;
            if (i >= pieces) {
                EXPECT_GE(drops[i].piece->_quality, 4) << i;
                EXPECT_EQ(drops[i].piece->_quality, drops[pieces].piece->_quality) << i;
            }
        }
        int at = pieces + fine_pieces;
        if (lava_cores) {
            EXPECT_EQ(drops[at].kind, eEquipMatItemType::ZhiReRongHe);
            EXPECT_EQ(drops[at++].count, 10);
        }
        for (; at < std::ssize(drops); ++at) {
            EXPECT_TRUE(IsGem(drops[at].kind)) << at;
            EXPECT_EQ(drops[at].star, gem_star) << at;
            if (gem_count) {
                EXPECT_EQ(drops[at].count, gem_count) << at;
            }
        }
    }
}

// A chest shows open, its sparkle gone, when it is set up opened and when it is opened; a chest summoned in the
// eternal night shows closed whatever is stored. The minimap hears of an opening once, after the loot is out and the
// chest stored.
TEST_F(ChestTest, AChestShowsOpenOnceOpened) {
    const auto look = [](const ChestControl& chest) { return chest.object().GetBelow<Animator>(true); };
    const auto sparkles = [](const ChestControl& chest) {
        return chest.object().GetBelow<Particles>(true)->object().active_in_scene();
    };
    data().SaveChestState("c7101");
    data().SaveChestFuBenState(0, "c7102");
    ChestControl &stored = Chest("c7101"), &summoned = Chest("c7102", 0, true, true), &fresh = Chest("c7103");
    int told = 0;
    map()._chest_changed.Connect(*this, [&](ChestControl& changed) {
        ++told;
        EXPECT_EQ(&changed, &fresh);
        EXPECT_TRUE(data().GetMapItemState("c7103"));
        EXPECT_GE(GroundDrops().size(), 2u);
    });
    fresh.Open();
    RunFor(0.1f);
    EXPECT_EQ(look(stored)->clip_name(), "opened");
    EXPECT_FALSE(sparkles(stored));
    EXPECT_FALSE(summoned.IsOpened());
    EXPECT_NE(look(summoned)->clip_name(), "opened");
    EXPECT_EQ(look(fresh)->clip_name(), "opened");
    EXPECT_FALSE(sparkles(fresh));
    fresh.Open();
    EXPECT_EQ(told, 1);
    map().GatherDrops();
}

// A chest of an instanced map reads only the lists of the instanced maps, and a chest of a story map only the story's
// list, whichever list holds its id.
TEST_F(ChestTest, AChestReadsOnlyTheListOfItsKind) {
    map()._cur_map_index = "2_10";
    data().SaveChestState("c2100");
    data().SaveChestFuBenState(2, "c2101");
    data().SaveChestFuBenState(2, "c340");
    const struct {
        const char* id;
        bool instanced, opened;
    } kCases[] = {{"c2100", true, false}, {"c2101", true, true}, {"c340", false, false}};
    for (const auto& [id, instanced, opened] : kCases) EXPECT_EQ(Chest(id, 0, instanced).IsOpened(), opened) << id;
}

// A chest switched on again, after the culling switched it off, shows again as it is, open or shut; one never set up
// has nothing to show.
TEST_F(ChestTest, AChestSwitchedOnAgainShowsAsItIs) {
    ChestControl &opened = Chest("c7104"), &shut = Chest("c7105");
    opened.Open();
    map().GatherDrops();
    for (const auto& [chest, clip] : {std::pair{&opened, "opened"}, {&shut, "closed"}}) {
        Animator& look = *chest->object().GetBelow<Animator>(true);
        chest->object().SetActive(false);
        look.SetBool("Closed", chest->IsOpened());  // the wrong way round
        chest->object().SetActive(true);
        RunFor(0.1f);
        EXPECT_EQ(look.clip_name(), clip);
    }
    Object& bare = map()._map_define->object().AddChild();
    bare.Add<ChestControl>(ChestRecord{._id = "c7106"});
    bare.SetActive(false);
    bare.SetActive(true);
    EXPECT_EQ(bare.GetBelow<Animator>(true), nullptr);
}

// A team from nowhere in particular comes in by the way back, else by a dungeon's way; by no other.
TEST_F(MapTest, ATeamFromNowhereComesInByTheWayBackElseByADungeonsWay) {
    using enum eGoToType;
    const auto way_in = [](std::vector<eGoToType> types) -> std::optional<size_t> {
        MapTemplate source;
        for (size_t i = 0; i < types.size(); ++i) {
            source._things.push_back({MapTemplate::Thing::Kind::Other, fmt::format("exit{}", i), {}, [=](Object& o) {
                                          o.Add<GoToMapDefine>(GoToMapRecord{._id = o.name, ._type = types[i]});
                                      }});
        }
        Object& root = scene::Root().AddChild();
        const MapThingDefine& define = root.Add<MapThingDefine>(source);
        const GoToMapDefine* found = define.GetGoUp();
        std::optional<size_t> at;
        for (size_t i = 0; i < define._goto_maps.size(); ++i) {
            if (define._goto_maps[i].get() == found) at = i;
        }
        DestroyNow(root);
        return at;
    };
    EXPECT_EQ(way_in({GoDown, FuBen}), 1u);
    EXPECT_EQ(way_in({FuBen, GoUp}), 1u);
    EXPECT_EQ(way_in({GoDown, Portal}), std::nullopt);
    EXPECT_EQ(way_in({FuBen, FuBen}), 0u);
    EXPECT_EQ(way_in({}), std::nullopt);
}

// The first stone that is there from the start or has been switched on.
TEST_F(MapTest, ATravelByStoneArrivesAtTheFirstStoneSwitchedOn) {
    data().SaveTransportState("p992");
    data().SaveEnemyFuBenState(0, "p995");  // a dungeon's list says nothing of stones
    const auto first = [](std::vector<TransportRecord> stones) {
        MapTemplate source;
        source._transports = std::move(stones);
        const TransportRecord* stone = source.GetValidTransport();
        return stone ? stone->_id : "";
    };
    EXPECT_EQ(first({{._id = "p991"}, {._id = "p992"}}), "p992");
    EXPECT_EQ(first({{._id = "p993", ._default_available = true}, {._id = "p992"}}), "p993");
    EXPECT_EQ(first({{._id = "p991"}, {._id = "p994"}}), "");
    EXPECT_EQ(first({{._id = "p991"}, {._id = "p995"}}), "");
}

// Culling reaches the scenery standing directly under its own parent, not what is switched off or below it.
TEST_F(MapTest, CullingReachesOnlyTheSceneryStandingInItsPlace) {
    MapTemplate source;
    for (const auto& [name, hidden] : {std::pair{"r1", false}, {"r2", false}, {"r3", true}})
        source._things.push_back(
            {MapTemplate::Thing::Kind::Scenery, name, {}, [](Object& o) { o.AddChild("g"); }, hidden});
    Object& root = scene::Root().AddChild();
    const MapThingDefine& define = root.Add<MapThingDefine>(source);
    std::vector<std::string> culled;
    for (const Object* rock : define._static_rocks) culled.push_back(rock->name);
    EXPECT_THAT(culled, testing::ElementsAre("r1", "r2"));
    DestroyNow(root);
}

// A way on from a dungeon, past the ninth map of its area, leads to the first map of the next area; a way back to
// the map before it.
TEST_F(MapTest, AWayOnFromADungeonLeadsToTheFirstMapOfTheNextArea) {
    const TempFolder folder;
    content::AddRoot(folder.path());
    std::filesystem::create_directory(folder.path() + "/maps");
    files::Write(folder.path() + "/maps/8_10.yaml", "legend: {}\ngrid: |\n  #####\n  #<.>#\n  #####\n");
    const MapTemplate& source = *MapTemplate::Find("8_10");
    Object& root = scene::Root().AddChild();
    const MapThingDefine& define = root.Add<MapThingDefine>(source);
    std::map<eGoToType, std::string> leads_to;
    for (const GoToMapDefine* exit : define._goto_maps) leads_to[exit->_type] = exit->_to_map_index;
    EXPECT_EQ(leads_to[eGoToType::GoDown], "9_0");
    EXPECT_EQ(leads_to[eGoToType::GoUp], "8_9");
    DestroyNow(root);
}

// A stay on the same map builds nothing again, unless it is asked to.
TEST_F(MapTest, EnteringTheMapTheTeamIsOnBuildsNothingUnlessForced) {
    map().MoveToMap("3_4", false);
    const MapThingDefine* built = map()._map_define;
    int builds = 0;
    map()._map_built.Connect(*this, [&](const std::string&, int) { ++builds; });
    map().MoveToMap("3_4", false);
    EXPECT_EQ(map()._map_define.get(), built);
    EXPECT_EQ(builds, 0);
    map().MoveToMap("3_4", true);
    EXPECT_NE(map()._map_define.get(), built);
    EXPECT_EQ(builds, 1);
}

// A portal that names the way it arrives at walks the team in through it, though a stone could take it.
TEST_F(MapTest, APortalThatNamesItsWayInArrivesThroughItEvenByStone) {
    data().SaveTransportState("p020");
    map().MoveToMap("0_2", false);
    const GoToMapDefine& way = *Thing("way_back").Get<GoToMapDefine>();
    const Vec3 inside = way._to_point;
    map().MoveToMap("0_1", false);
    GoToMapRecord portal{._id = "gate", ._type = eGoToType::Portal};
    portal._to_transport_id = "way_back";
    map().GoToMap("0_2", false, &portal, true, 0, false);
    RunFor(4);
    ASSERT_EQ(map()._cur_map_index, "0_2");
    EXPECT_LT(glm::distance(hero().object().WorldPosition(), inside), 0.1f);
}

// A stone not yet switched on is switched on by a touch, and its dialog waits a second; one already on opens at once.
TEST_F(MapTest, AStoneIsSwitchedOnByATouchAndItsDialogWaitsASecondTheFirstTime) {
    std::vector<float> delays;
    map()._stone_touched.Connect(*this, [&](const std::string&, float delay) { delays.push_back(delay); });
    map().MoveToMap("0_2", false);
    TransportControl& stone = *map()._map_define->_transports.at(0);
    ASSERT_FALSE(stone.IsAvailable());
    const Vec3 away = glm::normalize(stone._to_point - stone._position);
    for (int touch = 0; touch < 2; ++touch) {
        hero().Place(stone._position + away * 1.7f);
        RunFor(0.3f);
        hero().object().SetWorldPosition(stone._position);
        RunFor(0.3f);
        JoyStickControl::Instance()->StopControl(false);
    }
    EXPECT_THAT(delays, testing::ElementsAre(1, 0));
    EXPECT_TRUE(data().GetMapItemState(stone._id));
}

// A dungeon's reset point opens the dungeon's dialog, the Mine's the Mine's, and the fire land's none, each with
// the same sound.
TEST_F(MapTest, AResetPointOpensTheDialogOfItsDungeonOrTheMine) {
    std::vector<std::string> sounds, dialogs;
    SoundManager::SoundAsked().Connect(*this, [&](const std::string& sound) { sounds.push_back(sound); });
    map()._mine_reset_touched.Connect(*this, [&](const std::string& index) { dialogs.push_back("mine " + index); });
    map()._fuben_reset_touched.Connect(*this, [&](const std::string& index) { dialogs.push_back("fb " + index); });
    for (const auto& [index, type] :
         {std::pair{"60_0", eMapType::Mine}, {"70_0", eMapType::FireLand}, {"2_10", eMapType::Normal}}) {
        map()._map_define->_map_type = type;
        map()._cur_map_index = index;
        Object& point = map()._map_define->object().AddChild("reset");
        point.tag = "FuBenReset";
        point.SetWorldPosition(hero().object().WorldPosition() + Vec3(0.3f, 0, 0));
        point.Add<Collider>(Collider::Kind::Solid, Collider::Circle(0.2f));
        hero().SetNoReaction(0);
        hero().MoveToTarget(point.WorldPosition());
        sounds.clear();
        RunFor(0.5f);
        EXPECT_THAT(sounds, testing::Contains("PopWindow")) << index;
        DestroyNow(point);
    }
    map()._map_define->_map_type = eMapType::Normal;
    EXPECT_THAT(dialogs, testing::ElementsAre("mine 60_0", "fb 2_10"));
}

// A way out that is shut in the night only says so; elsewhere it is taken.
TEST_F(MapTest, AShutWayInTheNightOnlySaysSo) {
    GoToMapDefine& way = *map()._map_define->_goto_maps.at(0);
    way._is_enabled = false;
    map()._map_define->_map_type = eMapType::EvenIce;
    TakeTips();
    const std::string here = map()._cur_map_index;
    way.OnEntered();
    RunFor(3);
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_portal_invalid")));
    EXPECT_EQ(map()._cur_map_index, here);
    map()._map_define->_map_type = eMapType::Normal;
    const std::string to = way._to_map_index;
    way.OnEntered();
    RunFor(4);
    EXPECT_EQ(map()._cur_map_index, to);
}

// Only an ordinary group of the story's kind, on a map of the story's type, a dungeon among them, may turn to gold.
TEST_F(MapTest, OnlyAnOrdinaryGroupOnAStoryMapOrInADungeonMayTurnToGold) {
    map().MoveToMap("0_1", false);
    const struct {
        eEnemyGroupType type;
        eEnemySpecialType special;
        eMapType map_type;
        bool rolls;
    } kCases[] = {{eEnemyGroupType::Blue, eEnemySpecialType::Normal, eMapType::Normal, false},
                  {eEnemyGroupType::Rare, eEnemySpecialType::Normal, eMapType::Normal, false},
                  {eEnemyGroupType::Boss, eEnemySpecialType::Normal, eMapType::Normal, false},
                  {eEnemyGroupType::Normal, eEnemySpecialType::EvenIce, eMapType::Normal, false},
                  {eEnemyGroupType::Normal, eEnemySpecialType::Heaven, eMapType::Normal, false},
                  {eEnemyGroupType::Normal, eEnemySpecialType::Normal, eMapType::Mine, false},
                  {eEnemyGroupType::Normal, eEnemySpecialType::Normal, eMapType::FireLand, false},
                  {eEnemyGroupType::Normal, eEnemySpecialType::Normal, eMapType::Normal, true}};
    for (const auto& [type, special, map_type, rolls] : kCases) {
        SCOPED_TRACE(testing::Message() << EnumName(type) << " " << EnumName(special) << " " << EnumName(map_type));
        map()._map_define->_map_type = map_type;
        DataControl::SetDayRandomGoldEnemyCount(0);
        EnemyGroupDefine& group = NewGroup("e2103", type);
        group._s_type = special;
        NextFloatDraw(0, 1, 0.001f);
        group.Setup(true, 1);
        EXPECT_EQ(group._type == eEnemyGroupType::Gold, rolls);
        EXPECT_EQ(DataControl::GetDayRandomGoldEnemyCount(), rolls ? 1 : 0);
        DestroyNow(group.object());
    }
    map()._map_define->_map_type = eMapType::Normal;
}

// Once the night's last boss is beaten, a boss set up in the night is removed, opening what it guarded.
TEST_F(MapTest, TheNightsBossesAreGoneOnceItsLastIsBeaten) {
    GateControl& gate = map()._map_define->object().AddChild().Add<GateControl>();
    EnemyLineUp roster = MakeGroup({"skeletons/footman"})._enemys;
    for (const auto& [map_type, killed, kind, gone] : {std::tuple{eMapType::EvenIce, true, eEnemyGroupType::Boss, true},
                                                       {eMapType::EvenIce, false, eEnemyGroupType::Boss, false},
                                                       {eMapType::Heaven, true, eEnemyGroupType::Boss, false},
                                                       {eMapType::EvenIce, true, eEnemyGroupType::Gold, false}}) {
        map()._map_define->_map_type = map_type;
        DataControl::SetEvenIceBossKilled(killed);
        EnemyGroupDefine& group = NewGroup("b5050", eEnemyGroupType::Boss);
        group._gates = {&gate};
        gate._is_opened = false;
        roster[0]._lv = 1;
        const Ref<Object> kept = &group.object();
        group.SetSpecialEnemy(roster, 0, 50, kind, eEnemySpecialType::EvenIce);
        Step();
        EXPECT_EQ(!kept, gone) << EnumName(map_type) << killed << EnumName(kind);
        EXPECT_EQ(gate._is_opened, gone) << EnumName(map_type) << killed << EnumName(kind);
        EXPECT_EQ(roster[0]._lv, gone ? 1 : 50) << EnumName(map_type) << killed << EnumName(kind);
        if (kept) DestroyNow(*kept);
    }
    map()._map_define->_map_type = eMapType::Normal;
}

// A chest's pieces fall on alternate sides of it, a little before it, and what it holds beyond them on the side the
// last piece left; all within a third of a second.
TEST_F(MapTest, AChestsPiecesFallOnAlternateSidesAndTheRestWhereTheLastLeft) {
    for (const int count : {2, 3}) {
        Object& place = map()._map_define->object().AddChild();
        place.position = hero().object().WorldPosition() + Vec3(10, 0, 5);
        auto& chest = place.Add<ChestControl>(ChestRecord{._id = fmt::format("c98{}", count), ._chest_index = 2});
        chest.Init(false, false);
        NextIntDraw(2, 4, count);
        chest.Open();
        RunFor(0.36f);
        const std::vector<MapDropItem*> drops = GroundDrops();
        ASSERT_EQ(std::ssize(drops), count + 1);
        for (size_t i = 0; i < drops.size(); ++i) {
            ASSERT_TRUE(drops[i]->object().active()) << count << " " << i;
            const Vec3 off = drops[i]->object().WorldPosition() - place.WorldPosition();
            const float side = i < size_t(count) ? (i % 2 ? -1 : 1) : (count % 2 ? -1 : 1);
            EXPECT_THAT(side * off.x, testing::AllOf(testing::Ge(-1e-4f), testing::Le(0.2f + 1e-4f))) << count << i;
            EXPECT_THAT(off.z, testing::AllOf(testing::Ge(-0.35f - 1e-4f), testing::Le(-0.05f + 1e-4f))) << count << i;
        }
        map().GatherDrops();
    }
}

// A walk to another map goes dark and builds the new map after half a second times the game's speed, in game time;
// it hands steering back once the team has walked in.
TEST_F(MapTest, AWalkToAnotherMapBuildsItAfterHalfASecondTimesTheSpeed) {
    timing::SetScale(1.5f);
    map().GoToMap("0_1", true, nullptr, false, 0, false);
    EXPECT_TRUE(JoyStickControl::Instance()->IsStopControl());
    RunFor(0.46f);
    EXPECT_NE(map()._cur_map_index, "0_1");
    RunFor(0.08f);
    EXPECT_EQ(map()._cur_map_index, "0_1");
    ASSERT_TRUE(RunUntil([] { return !JoyStickControl::Instance()->IsStopControl(); }, 6));
    EXPECT_LT(glm::distance(hero().object().WorldPosition(), map()._map_define->GetGoUp()->_to_point), 0.1f);
    timing::SetScale(1);
}

// Placed, the team stands at the spot facing where it is to go, and the camera looks on from 3.1 behind.
TEST_F(MapTest, APlacedTeamStandsThereFacingOnWithTheCameraBehind) {
    const Vec3 at = hero().object().WorldPosition() + Vec3(0.5f, 0, 0.5f), to = at + Vec3(0, 0, 2);
    map().SetMapPosition(at, to);
    Step();
    EXPECT_LT(glm::distance(map()._cur_pos->WorldPosition(), at), 1e-4f);
    EXPECT_LT(glm::distance(hero().object().WorldPosition(), at), 1e-4f);
    const Vec3 camera = map()._camera->object().WorldPosition();
    EXPECT_NEAR(camera.x, at.x, 1e-3f);
    EXPECT_NEAR(camera.z, at.z - 3.1f, 1e-3f);
    EXPECT_GT(glm::dot(hero()._model->object().Forward(), Vec3(0, 0, 1)), 0.99f);
}

// In a dungeon of difficulty 5 a chest's fine pieces are forged once or twice over; its lesser pieces keep no forging.
TEST_F(MapTest, AHardDungeonsChestForgesItsFinePieces) {
    data()._maxLevel = 100;
    DataControl::SetFuBenDifficulty("2_10", 5);
    map().MoveToMap("2_10", true);
    ASSERT_EQ(map().GetCurFuBenDifficulty(), 5);
    auto& chest =
        map()._map_define->object().AddChild().Add<ChestControl>(ChestRecord{._id = "c2199", ._chest_index = 4});
    chest.Init(true, false);
    chest.Open();
    int fine = 0;
    for (const MapDropItem* drop : GroundDrops()) {
        const auto* piece = dynamic_cast<const Equipment*>(drop->_item.get());
        if (!piece) continue;
        fine += piece->_data._quality >= 4;
        if (piece->_data._quality >= 4) {
            EXPECT_THAT(piece->_data._forge_level, testing::AnyOf(1, 2));
        } else {
            EXPECT_EQ(piece->_data._forge_level, 0) << piece->_data._quality;
        }
    }
    EXPECT_GE(fine, 5);
}

}  // namespace

// Nobody of the team ends up standing in a person: not when the leader walks up to him by a tap, nor when the stick
// drives the team straight through where he stands, talk or no talk, nor afterwards, when a person who answers only
// once stays on.
TEST_F(MapTest, NoHeroStandsInAPersonWalkedUpToOrPast) {
    TestBed::Instance()->_debug_no_battle = true;
    SetTeam({0, 1, 2}, 1);
    for (const std::string& index : MapTemplate::Indexes()) {
        map().MoveToMap(index, false);
        RunFor(1);
        const MapLayout& layout = map()._map_define->_source._layout;
        for (const Ref<NPCActionControl>& person : map()._map_define->_npcs) {
            if (!person || !person->object().active_in_scene() || !person->_is_figure) continue;
            const Vec3 there = person->object().WorldPosition() * Vec3(1, 0, 1);
            for (const bool by_tap : {true, false}) {
                for (const float yaw : {0.f, 90.f, 180.f, 270.f}) {
                    const Vec3 from = there + DirectionOf(yaw) * 2.5f;
                    if (!MapLayout::IsFloor(layout.At(from)) || !WalkRoute(*map()._map_p).IsOpen(from)) continue;
                    SCOPED_TRACE(fmt::format("{} {} from {} by {}", index, person->object().name, yaw,
                                             by_tap ? "a tap" : "the stick"));
                    map().SetMapPosition(from, there);
                    hero().SetNoReaction(0);
                    RunFor(1.5f);
                    if (TalkManager::Instance()->IsTalking()) continue;
                    if (by_tap)
                        JoyStickControl::Instance()->SetMoveTarget(there, &person->object());
                    else
                        hero().MoveToTarget(there - DirectionOf(yaw) * 2.5f);
                    float nearest = 10;
                    for (int tick = 0; tick < 50; ++tick) {
                        if (TalkManager::Instance()->IsTalking() && tick % 8 == 7) Click("talk_panel");
                        RunFor(0.1f);
                        for (const CharControl* member : map()._map_heros) {
                            const Vec3 at = member->GetMapHero()->object().WorldPosition() * Vec3(1, 0, 1);
                            nearest = std::min(nearest, glm::distance(at, there));
                        }
                    }
                    EXPECT_GE(nearest, person->_radius + PlayerControl::kRadius - 0.01f);
                    CloseEverything();
                    RunFor(0.5f);
                }
            }
        }
    }
}

// A tap on a person at home walks the team round the stall, the house or the roof between, up to him, and he talks:
// one tap, and no second one aimed at where he stood before the camera followed, wherever on his figure it lands.
TEST_F(MapTest, ATapOnAPersonWalksRoundWhatStandsBetweenAndHeTalks) {
    const struct {
        const char* person;
        Vec3 from;  // where the hero stands, from the person
    } kCases[] = {
        {"jeweller", {0, 0, -2.2f}},       // up the way between the stalls
        {"forge_smith", {0, 0, -3}},       // a house
        {"shopkeeper", {0.4f, 0, -2.2f}},  // a stall
    };
    TestBed::Instance()->_debug_no_battle = true;
    bool opened = false;
    TalkManager::Instance()->_facility_asked.Connect([&](eFacility) { opened = true; });
    map().MoveToMap(MapIndex::kHome, false);
    RunFor(1);
    for (const auto& [person, from] : kCases) {
        SCOPED_TRACE(person);
        const Vec3 there = Thing(person).WorldPosition();
        // Low on his body, on his head and on his shoulder, as a finger lands on a figure seen from above.
        const std::pair<const char*, Vec2> kSpots[] = {
            {"low", Vec2(-1)}, {"head", {0.5f, 0.85f}}, {"shoulder", {0.25f, 0.65f}}};
        for (const auto& [where, spot] : kSpots) {
            SCOPED_TRACE(where);
            map().SetMapPosition(there + from, there);
            hero().SetNoReaction(0);
            RunFor(1.5f);
            ASSERT_FALSE(TalkManager::Instance()->IsTalking());
            const Rect drawn = LabelClearance::FigureBox(Thing(person));
            ASSERT_FALSE(drawn.empty());
            const Vec2 screen = spot.x < 0 ? Vec2(Camera::Main()->WorldToScreen(there + Vec3(0, 0.15f, 0)))
                                           : Canvas::ToScreen(drawn.min + drawn.size() * spot);
            opened = false;
            TapAt(screen);
            // He talks, or a keeper opens his store.
            EXPECT_TRUE(RunUntil([&] { return TalkManager::Instance()->IsTalking() || opened; }, 8));
            EXPECT_LT(glm::distance(hero().object().WorldPosition(), there), 0.14f + 0.13f + 0.03f);
            ReadTheTalk();
            CloseEverything();
            RunFor(1);
        }
    }
}

// A person's name over his head is his tag: a tap on it meets him as a tap on his figure does, the Weapon Keeper's
// among them, and he talks or opens his store.
TEST_F(MapTest, ATapOnAPersonsNameMeetsHim) {
    TestBed::Instance()->_debug_no_battle = true;
    bool opened = false;
    TalkManager::Instance()->_facility_asked.Connect([&](eFacility) { opened = true; });
    TalkManager::Instance()->_dock_asked.Connect([&](eEquipDockType) { opened = true; });
    map().MoveToMap(MapIndex::kHome, false);
    RunFor(1);
    // From in front of each, or from the side where a wall stands in front: the Weapon Keeper's corner.
    const std::pair<const char*, Vec3> folk[] = {
        {"dock0", {-1.6f, 0, 0.3f}}, {"jeweller", {0.3f, 0, -1.6f}}, {"healer", {0.3f, 0, -1.6f}}};
    for (const auto& [person, from] : folk) {
        SCOPED_TRACE(person);
        Object& him = Thing(person);
        const Vec3 there = him.WorldPosition();
        map().SetMapPosition(there + from, there);
        hero().SetNoReaction(0);
        RunFor(1.5f);
        const UnitHudInfoControl* tag = him.Get<NPCActionControl>()->_hud;
        ASSERT_TRUE(tag);
        const Rect name = LabelClearance::Extent(tag->object());
        ASSERT_FALSE(name.empty());
        const Vec2 screen = Canvas::ToScreen(name.centre());
        const auto tap = JoyStickControl::WhatATapMeets(screen);
        ASSERT_TRUE(tap);
        EXPECT_EQ(tap->thing, &him);
        opened = false;
        TapAt(screen);
        EXPECT_TRUE(RunUntil([&] { return TalkManager::Instance()->IsTalking() || opened; }, 8));
        ReadTheTalk();
        CloseEverything();
        RunFor(1);
    }
}

// One whom the hero already stands against is met again by a tap on him, after a talk or a store that he closed: the
// walk up to him goes nowhere, so no touch begins. At home, the Weapon Keeper and the healer.
TEST_F(MapTest, ATapOnOneTheHeroStandsAgainstMeetsHimAgain) {
    TestBed::Instance()->_debug_no_battle = true;
    bool opened = false;
    TalkManager::Instance()->_facility_asked.Connect([&](eFacility) { opened = true; });
    TalkManager::Instance()->_dock_asked.Connect([&](eEquipDockType) { opened = true; });
    map().MoveToMap(MapIndex::kHome, false);
    RunFor(1);
    const auto tap_on = [&](const Object& him) {
        const Rect drawn = LabelClearance::FigureBox(him);
        ASSERT_FALSE(drawn.empty());
        opened = false;
        TapAt(Canvas::ToScreen(drawn.centre()));
    };
    const auto see_out = [&] {
        ReadTheTalk();
        CloseEverything();
        RunFor(1.5f);
    };
    const std::pair<const char*, Vec3> folk[] = {{"dock0", {-1.6f, 0, 0.3f}}, {"healer", {0.3f, 0, -1.6f}}};
    for (const auto& [person, from] : folk) {
        SCOPED_TRACE(person);
        const Object& him = Thing(person);
        const Vec3 there = him.WorldPosition();
        map().SetMapPosition(there + from, there);
        hero().SetNoReaction(0);
        RunFor(1.5f);
        tap_on(him);
        ASSERT_TRUE(RunUntil([&] { return TalkManager::Instance()->IsTalking() || opened; }, 8));
        see_out();
        // He stepped round to his side for the talk; where there is no room for that, he stays against him.
        const float reach = him.Get<Collider>()->shape.size.x / 2 + PlayerControl::kRadius;
        hero().Place(there + Normalised(from) * (reach + 0.002f));
        RunFor(0.2f);
        const Vec3 against = hero().object().WorldPosition();
        ASSERT_LT(FlatDistance(against, there), him.Get<Collider>()->shape.size.x / 2 + PlayerControl::kRadius + 0.01f)
            << "the hero no longer stands against him";
        tap_on(him);
        EXPECT_TRUE(RunUntil([&] { return TalkManager::Instance()->IsTalking() || opened; }, 3));
        EXPECT_LT(glm::distance(hero().object().WorldPosition(), against), 0.05f);
        see_out();
    }
}

// A walk elsewhere that brushes one the hero has just met, as it leaves him, does not open his talk and his screen
// again: at home, the Smith, whose Smithy the player has just closed, and the ground tapped at either side of him. Once
// the hero has stood clear of him, a walk that leans on him meets him as ever.
TEST_F(MapTest, AWalkElsewhereThatBrushesOneJustLeftDoesNotMeetHimAgain) {
    TestBed::Instance()->_debug_no_battle = true;
    int opened = 0;
    TalkManager::Instance()->_facility_asked.Connect([&](eFacility) { ++opened; });
    map().MoveToMap(MapIndex::kHome, false);
    RunFor(1);
    const Object& smith = Thing("forge_smith");
    const Vec3 there = smith.WorldPosition();
    const float touching = smith.Get<Collider>()->shape.size.x / 2 + PlayerControl::kRadius;
    const auto met = [&] { return TalkManager::Instance()->IsTalking() || opened > 0; };
    const auto see_out = [&] {
        ReadTheTalk();
        CloseEverything();
        RunFor(1.5f);
        opened = 0;
    };
    // Walks to the ground there, and tells how near him it came.
    const auto walk_to = [&](Vec3 ground) {
        float nearest = 10;
        JoyStickControl::Instance()->SetMoveTarget(ground);
        for (int frame = 0; frame < 150; ++frame) {
            RunFor(1.f / 60);
            nearest = std::min(nearest, FlatDistance(hero().object().WorldPosition(), there));
        }
        return nearest;
    };
    for (const float x : {-0.2f, 0.2f}) {
        SCOPED_TRACE(fmt::format("to {} beside him", x));
        map().SetMapPosition(there + Vec3(0, 0, 0.6f), there);
        hero().SetNoReaction(0);
        RunFor(1.5f);
        JoyStickControl::Instance()->SetMoveTarget(there, &smith);
        ASSERT_TRUE(RunUntil(met, 8));
        see_out();
        // He stepped round to his side for the talk; where there is no room for that, he stays against him.
        hero().Place(there + Vec3(0, 0, touching + 0.002f));
        RunFor(0.2f);
        ASSERT_LT(FlatDistance(hero().object().WorldPosition(), there), touching + 0.01f);
        EXPECT_LT(walk_to(there + Vec3(x, 0, 0)), touching + 0.002f) << "the walk did not brush him";
        EXPECT_FALSE(met());
        see_out();
    }

    // Stood clear, and then walked to the ground at his side, he is met.
    map().SetMapPosition(there + Vec3(0, 0, 0.8f), there);
    hero().SetNoReaction(0);
    RunFor(1.5f);
    walk_to(there + Vec3(0.2f, 0, 0));
    EXPECT_TRUE(met());
    see_out();
}

// But a foe that the finger is on is the one met, though a name stands over it: the Weapon Keeper, stood a step in
// front of the skeleton that a new game's first fight is with, has his name at its feet, and a finger on the skeleton
// must not open his store.
TEST_F(MapTest, ATapOnAFoeUnderAPersonsNameMeetsTheFoe) {
    map().MoveToMap(MapIndex::kHome, false);
    Object& keeper = Thing("dock0");
    keeper.position = Thing("e000").position - Vec3(0, 0, 1);
    RunFor(1);
    const EnemyGroupDefine& foe = Group("e000");
    const Vec3 at = foe.GetSubModel()->object().WorldPosition();
    int under_the_name = 0;
    for (const Vec3 from :
         {at - Vec3(2.5f, 0, 0.6f), at - Vec3(2, 0, 1), at - Vec3(3, 0, 0), at - Vec3(1.5f, 0, 1.5f)}) {
        map().SetMapPosition(from, at);
        hero().SetNoReaction(100);
        RunFor(1.5f);
        // Over its figure, from its feet up and from side to side.
        for (float up = 0; up <= 0.3f; up += 0.03f) {
            for (const float across : {-0.08f, 0.f, 0.08f}) {
                const Vec2 finger = map()._camera->WorldToScreen(at + Vec3(across, up, 0));
                if (JoyStickControl::NameUnder(Canvas::FromScreen(finger)) != &keeper) continue;
                ++under_the_name;
                const auto tap = JoyStickControl::WhatATapMeets(finger);
                ASSERT_TRUE(tap && tap->thing);
                EXPECT_EQ(tap->thing->GetAbove<EnemyGroupDefine>(), &foe)
                    << tap->thing->name << ", " << up << " up, " << across << " across";
            }
        }
    }
    EXPECT_GT(under_the_name, 0) << "the keeper's name stands clear of the foe from everywhere";
}

// A tap on a chest's lid, as it is drawn, walks up to it and opens it, though the ground under the finger lies well
// behind it: against the rocks of the nook above the orchard road.
TEST_F(MapTest, ATapOnTheLidOfAChestWalksUpToItAndOpensIt) {
    map().MoveToMap("0_1", false);
    for (const Ref<EnemyGroupDefine>& group : map()._map_define->_enemys) DestroyNow(group->object());
    RunFor(1);
    ChestControl& chest = *Thing("c010").Get<ChestControl>();
    ASSERT_FALSE(chest.IsOpened());
    const Vec3 there = chest.object().WorldPosition();
    map().SetMapPosition(there - Vec3(0, 0, 2.2f), there);
    hero().SetNoReaction(0);
    RunFor(1.5f);
    const Rect drawn = LabelClearance::FigureBox(chest.object());
    ASSERT_FALSE(drawn.empty());
    const Vec2 lid = Canvas::ToScreen(drawn.min + drawn.size() * Vec2(0.5f, 0.9f));
    const auto tap = JoyStickControl::WhatATapMeets(lid);
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->thing, &chest.object());
    TapAt(lid);
    EXPECT_TRUE(RunUntil([&] { return chest.IsOpened(); }, 6));
}

// A foe who stands before a chest is fought wherever the finger lands on him as he is drawn: at his feet, on his body
// and on his head, where the ground under the finger lies behind the chest; the chest stays shut.
TEST_F(MapTest, ATapOnAFoesFigureFightsHimThoughAChestStandsBehind) {
    const std::pair<const char*, Vec2> kSpots[] = {{"feet", Vec2(-1)}, {"body", {0.5f, 0.5f}}, {"head", {0.5f, 0.85f}}};
    for (const auto& [where, spot] : kSpots) {
        SCOPED_TRACE(where);
        StartAgain();
        map().MoveToMap("0_1", false);
        // Nobody else of the map comes to fight.
        for (const Ref<EnemyGroupDefine>& group : map()._map_define->_enemys) DestroyNow(group->object());
        RunFor(1);
        ChestControl& chest = *Thing("c010").Get<ChestControl>();
        ASSERT_FALSE(chest.IsOpened());
        // The camera looks up the map: the foe stands on its side of the chest, and the hero further back.
        const Vec3 behind = chest.object().WorldPosition(), before = behind - Vec3(0, 0, 0.9f);
        Object& place = map()._map_define->_enemy_p->AddChild("before_the_chest");
        place.SetWorldPosition(before);
        EnemyGroupDefine& foe = place.Add<EnemyGroupDefine>(MakeGroup({"court/flame_fiend"}));
        foe._index = "e019";
        foe.Setup(false, 0);
        map().SetMapPosition(behind - Vec3(0, 0, 2.2f), behind);
        hero().SetNoReaction(0);
        RunFor(1.5f);
        ASSERT_FALSE(BattleControl::Instance()->InBattle());
        const Rect drawn = LabelClearance::FigureBox(foe.GetSubModel()->object());
        ASSERT_FALSE(drawn.empty());
        const Vec2 screen = spot.x < 0 ? Vec2(Camera::Main()->WorldToScreen(before + Vec3(0, 0.05f, 0)))
                                       : Canvas::ToScreen(drawn.min + drawn.size() * spot);
        const auto tap = JoyStickControl::WhatATapMeets(screen);
        ASSERT_TRUE(tap);
        EXPECT_EQ(tap->thing, &foe.GetSubModel()->object());
        TapAt(screen);
        EXPECT_TRUE(RunUntil([&] { return BattleControl::Instance()->InBattle() || chest.IsOpened(); }, 8));
        EXPECT_EQ(BattleControl::Instance()->_cur_enemy_group.get(), &foe);
        EXPECT_FALSE(chest.IsOpened());
    }
}

// A person whom a roof stands before is hidden by it while it is drawn whole: a tap on the roof over his figure walks
// to the ground behind him. Once the team stands under it and it is seen through, a tap on him there meets him, and he
// talks.
TEST_F(MapTest, ATapOnAPersonSeenThroughARoofMeetsHimAndAWholeRoofHidesHim) {
    const struct {
        const char* name;
        Vec3 from;  // where the hero stands, from the person
        bool seen_through;
    } kCases[] = {
        {"the team far before the roof", {0, 0, -3.5f}, false},
        {"the team under the roof, beside him", {0.45f, 0, -0.35f}, true},
    };
    TestBed::Instance()->_debug_no_battle = true;
    bool opened = false;
    TalkManager::Instance()->_facility_asked.Connect([&](eFacility) { opened = true; });
    map().MoveToMap(MapIndex::kHome, false);
    RunFor(1);
    Object& jeweller = Thing("jeweller");
    const Vec3 there = jeweller.WorldPosition();
    // A house just before him, its back wall a step from him.
    Scenery& scenery = *map()._map_p->GetBelow<Scenery>();
    const size_t house = scenery.prop_count();
    scenery.AddProp("village/house", {scenery.object().ToLocal(there - Vec3(0, 0, 0.8f))});
    for (const auto& [name, from, seen_through] : kCases) {
        SCOPED_TRACE(name);
        map().SetMapPosition(there + from, there);
        hero().SetNoReaction(0);
        RunFor(1.5f);
        ASSERT_EQ(scenery.PropOpacity(house) < 1, seen_through);
        // On his chest, where the house stands before him.
        const Vec2 screen = Camera::Main()->WorldToScreen(there + Vec3(0, 0.45f, 0));
        const auto tap = JoyStickControl::WhatATapMeets(screen);
        ASSERT_TRUE(tap);
        EXPECT_EQ(tap->thing, seen_through ? &jeweller : nullptr);
        if (!seen_through) continue;
        opened = false;
        TapAt(screen);
        EXPECT_TRUE(RunUntil([&] { return TalkManager::Instance()->IsTalking() || opened; }, 8));
        CloseEverything();
        RunFor(1);
    }
}
