#include "playthrough.h"

#include <fmt/ranges.h>

#include <chrono>
#include <map>
#include <numeric>
#include <set>

#include "combat/battle_control.h"
#include "core/data_control.h"
#include "home_chores.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "map_walk.h"
#include "platform/base/random.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/widget.h"
#include "story/talk_manager.h"
#include "support/map_ways.h"
#include "support/title_setup.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "units/char_control.h"
#include "units/skills/skill_data.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/map/map_index.h"
#include "world/map/map_template.h"
#include "world/map/map_thing_define.h"
#include "world/npcs/npc_action_control.h"
#include "world/things/map_fixtures.h"

namespace {

// Where a player would give up.
constexpr int kMostLosses = 60;
constexpr int kMostLossesToOneGroup = 8;
constexpr int kLossesBeforeGrinding = 3;
constexpr int kMostRematches = 4;
constexpr int kMostWaitsForTheWay = 2;
// While fewer cells than this are free, the pieces of the lowest qualities are dismantled, up to the rare ones.
constexpr int kRoomKept = 12;
constexpr int kQualityKeptFirst = 1, kQualityKeptLast = 3;
constexpr double kMostGameMinutes = 24 * 60;
// A run still going after this long is stuck; the whole story takes some eight minutes on a busy machine.
constexpr auto kMostWallTime = std::chrono::minutes(15);
// Below this share of its life a hero drinks, or is taken home, before the next fight.
constexpr float kHurt = 0.55f;

// The player cannot go on.
struct Stuck : std::runtime_error {
    template <class... Args>
    explicit Stuck(fmt::format_string<Args...> format, Args&&... args)
        : runtime_error(fmt::format(format, std::forward<Args>(args)...)) {}
};

struct Target {
    std::string map;
    std::vector<std::string> bosses;
};

// The last map of the story that the content has, counted on from home while the next one exists, or `until` if it
// comes first, and its Boss groups: their ids begin with 'b'.
Target FindTarget(const std::string& until) {
    Target target;
    for (int step = 0; step < MapIndex::kAreas * MapIndex::kMapsPerArea && (until.empty() || target.map != until);
         ++step) {
        const std::string index = MapIndex{step / MapIndex::kMapsPerArea, step % MapIndex::kMapsPerArea}.Text();
        const MapTemplate* map = MapTemplate::Find(index);
        if (!map) break;
        target = {index, {}};
        for (const MapTemplate::Thing& thing : map->_things) {
            if (thing.kind == MapTemplate::Thing::Kind::Enemy && thing.name.starts_with('b'))
                target.bosses.push_back(thing.name);
        }
    }
    if (!until.empty() && target.map != until) throw Stuck("the story has no map '{}'", until);
    if (target.map.empty() || target.bosses.empty())
        throw Stuck("the last map of the story, '{}', has no Boss group", target.map);
    return target;
}

int Step(const std::string& map_index) {
    return MapIndex::Parse(map_index).value_or(MapIndex{-1, 0}).Step();
}

bool Shown(const Driver& driver, std::string_view name) {
    Object* found = driver.Find(name);
    return found && found->Get<Widget>() && probe::IsVisible(*found);
}

bool Reachable(const Driver& driver, std::string_view name) {
    if (!Shown(driver, name)) return false;
    const Object* hit = probe::HitTest(probe::ScreenRect(*driver.Find(name)).centre());
    return hit && hit->IsWithin(*driver.Find(name));
}

class Player : public Tracked {
public:
    Player(Driver& driver, std::string until, bool unprepared)
        : _driver(driver),
          _until(std::move(until)),
          _unprepared(unprepared),
          _started(std::chrono::steady_clock::now()),
          _chores(
              driver, [this](std::string_view name) { WalkTo(name); },
              [this](std::string_view name) { FightAtHome(name); }),
          _seed(Random::Shared().state()) {}

    bool Run();

private:
    void Begin();
    // Each fight and each map built rolls from the seed, the group or the map, and how often it came before, not from
    // wherever the rolls of the minutes walked before it left off: a walk a moment longer or shorter, or a talk more
    // or less on the way, leaves the fights as they were.
    void Reroll(std::string_view what, int nth) const;
    void Play();
    void ClearMap();
    // The nearest thing of the map still to be done, with a way to it.
    std::optional<std::string> NextThing() const;
    bool TargetBeaten() const;
    void Advance();
    // Walks into a barrier of fire that still burns and puts it out by its dialog; says whether one went out.
    bool PutOutFire();
    void GoBack();
    // Makes the bosses of this map that stand again worth fighting again; says whether there were any.
    bool ForgetReturningBosses();

    void Fight(const std::string& name);
    void FightAtHome(std::string_view name);
    void Lost(const std::string& group);
    // Returns how often that group has won.
    int CountLoss(const std::string& group);
    static std::string OnTheWay(std::string_view name);
    void WalkTo(std::string_view name);
    // Says whether the team went back.
    bool Grind();
    void DrinkPotions();
    bool Hurt() const;
    // Home by a stone, to be healed, hire and get ready, and back; `why` is counted.
    void Rest(std::string_view why);
    bool StoneLit() const;
    void AtHome();
    // From the stone of this map, walked to (again, if a battle closes the stones), to a stone of another.
    void Travel(std::string_view stone_here, const std::string& map_index, const std::string& stone);
    void TravelFromStone(const std::string& map_index, const std::string& stone);
    void StandAgain();
    void Hire();
    void GetReady();
    void SpendPoints(CharControl& hero);
    void ClearBag();
    void ReadBooks(CharControl& hero, int heroes_left);

    void Tap(std::string_view name, float then = 0.4f);
    void CloseDialogs();
    void CheckCaps();
    double GameMinutes() const { return _driver.SteppedSeconds() / 60; }
    std::pair<double, int> TeamLevels() const;  // the average, and the leader's
    std::string Levels() const;
    void PrintRow(const std::string& map_index);
    void PrintFirstTries() const;

    Driver& _driver;
    const std::string _until;
    const bool _unprepared;
    const std::chrono::steady_clock::time_point _started;
    HomeChores _chores;
    Target _target;
    int _losses = 0, _map_losses = 0, _battles = 0, _map_battles = 0, _potions = 0;
    double _fight_began = 0, _fight_seconds = 0, _longest_fight = 0, _map_fight_seconds = 0, _ordinary_seconds = 0;
    int _ordinary_fights = 0, _evenings = 1;
    // Where the game time went besides the fights: on the trips home, and there.
    double _home_seconds = 0;
    std::map<std::string, int, std::less<>> _trips_home;  // by why
    // The turns that the first area's ordinary fights took, by skills tapped: whether they ask for a choice.
    int _taps_began = 0;
    std::vector<int> _first_area_taps;
    bool _fighting_boss = false;
    std::string _boss;  // the group of the boss fight going on
    const Random::State _seed;
    std::map<std::string, int, std::less<>> _fights_with;  // by group
    int _maps_built = 0;
    // How each boss came out the first time it was fought.
    struct FirstTry {
        std::string boss, map;
        double level;
        bool won;
        double left;  // the share of life left to the side that won
    };
    std::vector<FirstTry> _first_tries;
    // How near a boss fight came: each side's life, by unit, as it stood after the last turn. The fallen drop out of
    // the battle's lists and so count with none.
    struct Life {
        int64_t hp = 0, most = 0;
    };
    std::map<const CharControl*, Life> _heroes_life, _foes_life;
    void ReadLife();
    static double LifeLeft(const std::map<const CharControl*, Life>& side);
    // By map and group: "a roaming group" and a group on the way are named alike wherever they stand, and the losses on
    // one map are not to count towards grinding or giving up on another.
    std::map<std::pair<std::string, std::string>, int> _losses_to;
    std::set<std::string> _done, _no_way;  // of this visit
    std::set<std::string> _beaten;         // groups, by id
    // The ordinary groups beaten on a map since the team last walked into it, by map: those that come back while the
    // team is home and back by a stone are left alone, as a ready player leaves what he has cleared, but where they
    // stand in the way. One that does nothing to be ready fights whatever stands, again and again.
    std::map<std::string, std::set<std::string>, std::less<>> _cleared;
    std::map<std::string, int> _boss_rematches, _way_waits, _boss_waits;  // by map
    std::string _furthest;                                                // the furthest map entered
    std::string _home_tried_on;                                           // the map from which the team last went home
    bool _grinding = false;
    bool _just_lost = false;  // and not yet home since
};

bool Player::Run() {
    try {
        _target = FindTarget(_until);
    } catch (const Stuck& stuck) {
        fmt::print("no target: {}\n", stuck.what());
        return false;
    }
    try {
        fmt::print("target: {} on {}\n", fmt::join(_target.bosses, ", "), _target.map);
        fmt::print("{:>5} {:>9} {:>7} {:>5} {:>6} {:>8} {:>7}\n", "map", "level", "leader", "won", "lost", "minutes",
                   "fight s");
        Begin();
        Play();
    } catch (const Stuck& stuck) {
        fmt::print("stuck on {} at levels {}, after {} fights won and {} lost: {}\n", Map()._cur_map_index, Levels(),
                   _battles - _losses, _losses, stuck.what());
        PrintFirstTries();
        _driver.Shot("stuck");
        return false;
    } catch (const DriveFailure& failure) {
        fmt::print("failed on {} at levels {}: {}\n", Map()._cur_map_index, Levels(), failure.what());
        _driver.Shot("failure");
        return false;
    }
    PrintFirstTries();
    // The bosses that close an area, and the last one, are to beat a team that did nothing to be ready for them.
    if (_unprepared) {
        const auto won = std::ranges::find_if(_first_tries, [this](const FirstTry& first) {
            return first.won && (first.map == _target.map ||
                                 MapIndex::Parse(first.map).value_or(MapIndex{}).sub == MapIndex::kMapsPerArea - 1);
        });
        if (won != _first_tries.end()) {
            fmt::print("the unprepared team beat {} on {} at the first try\n", won->boss, won->map);
            return false;
        }
    }
    const auto wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - _started).count();
    const int won = _battles - _losses;
    fmt::print("total: {} fights won, {} lost, {:.0f} game minutes, {:.0f} s of wall-clock time\n", won, _losses,
               GameMinutes(), wall);
    fmt::print("a fight took {:.0f} s on average and {:.0f} s at most, one with no boss {:.0f} s; {} potions drunk\n",
               _fight_seconds / std::max(1, _battles), _longest_fight,
               _ordinary_seconds / std::max(1, _ordinary_fights), _potions);
    if (!_first_area_taps.empty()) {
        const auto [fewest, most] = std::ranges::minmax(_first_area_taps);
        fmt::print(
            "the first area's ordinary fights: {}, of {} to {} skills tapped, {:.1f} on average; {} of them in "
            "three or fewer\n",
            _first_area_taps.size(), fewest, most,
            static_cast<double>(std::accumulate(_first_area_taps.begin(), _first_area_taps.end(), 0)) /
                _first_area_taps.size(),
            std::ranges::count_if(_first_area_taps, [](int taps) { return taps <= 3; }));
    }
    std::vector<std::string> trips;
    int trip_count = 0;
    for (const auto& [why, count] : _trips_home) {
        trips.push_back(fmt::format("{} for {}", count, why));
        trip_count += count;
    }
    fmt::print(
        "game time: {:.0f} minutes in fights, {:.0f} on {} trips home and there ({}), {:.0f} on the maps besides\n",
        _fight_seconds / 60, _home_seconds / 60, trip_count, fmt::join(trips, ", "),
        GameMinutes() - (_fight_seconds + _home_seconds) / 60);
    fmt::print("in {} evenings, at home: {}\n", _evenings, _chores.Summary());
    fmt::print("beat {} on {}, the last boss that {}\n", fmt::join(_target.bosses, " and "), _target.map,
               _until.empty() ? "the story has" : "it was sent to");
    return true;
}

void Player::Begin() {
    _driver.Restart();
    MapControl::Instance()->_map_leaving.Connect(*this, [this] { Reroll("map", _maps_built++); });
    BattleControl::Instance()->_entering.Connect(*this, [this] {
        ++_battles;
        ++_map_battles;
        _fight_began = _driver.SteppedSeconds();
        _taps_began = SkillTaps();
        const EnemyGroupDefine* group = BattleControl::Instance()->_cur_enemy_group.get();
        _fighting_boss = group && group->_type == eEnemyGroupType::Boss;
        _boss = _fighting_boss ? group->_index : "";
        const std::string foe = group ? group->_index : "";
        Reroll(foe, _fights_with[foe]++);
        _heroes_life.clear();
        _foes_life.clear();
    });
    BattleControl::Instance()->_turn_damage_dealt.Connect(*this, [this](int64_t) { ReadLife(); });
    // A boss that comes back is beaten all the same.
    BattleControl::Instance()->_reward_earned.Connect(
        *this, [this](EnemyGroupDefine& group, float, bool) { _beaten.insert(group._index); });
    // On the stepped clock, from the first frame of the battle to the map again, lost ones too.
    BattleControl::Instance()->_battle_left.Connect(*this, [this] {
        const double seconds = _driver.SteppedSeconds() - _fight_began;
        _fight_seconds += seconds;
        _map_fight_seconds += seconds;
        _longest_fight = std::max(_longest_fight, seconds);
        if (!_fighting_boss) {
            _ordinary_seconds += seconds;
            ++_ordinary_fights;
            const std::string& here = Map()._cur_map_index;
            if (here != MapIndex::kHome && MapIndex::Parse(here).value_or(MapIndex{-1, 0}).main == 0)
                _first_area_taps.push_back(SkillTaps() - _taps_began);
        } else if (!_boss.empty() && std::ranges::find(_first_tries, _boss, &FirstTry::boss) == _first_tries.end()) {
            const bool won = _beaten.contains(_boss);
            _first_tries.push_back(
                {_boss, Map()._cur_map_index, TeamLevels().first, won, LifeLeft(won ? _heroes_life : _foes_life)});
        }
    });
    _driver.WaitUntil(IsScreenClear, "the title");
    Tap("title");
    // Without an account the bind dialog comes first; "play now" starts play without one.
    const auto gate = [&] {
        return _driver.Find("regist_quickgame") ? "regist_quickgame"
               : _driver.Find("regist_cancel")  ? "regist_cancel"
                                                : "";
    };
    _driver.WaitUntil([&] { return *gate() || (!_driver.Find("title") && IsScreenClear()); }, "the account gate");
    if (const std::string button = gate(); !button.empty()) Tap(button);
    _driver.WaitUntil([&] { return !_driver.Find("title") && IsScreenClear(); }, "play to begin");
}

void Player::Play() {
    for (;;) {
        const std::string here = Map()._cur_map_index;
        if (Step(here) > Step(_furthest)) _furthest = here;
        ClearMap();
        if (here == _target.map && TargetBeaten()) return PrintRow(here);
        Advance();
    }
}

void Player::ClearMap() {
    _done.clear();
    _no_way.clear();
    for (;;) {
        if (_chores.NewEvening()) {
            // What the last fight left is seen to its end before the game is closed.
            _driver.WaitUntil([] { return !BattleControl::Instance()->InBattle() && IsScreenClear(); }, "peace", 60);
            _driver.Wait(3);
            Begin();
            ++_evenings;
        }
        CheckCaps();
        CloseDialogs();
        try {
            Settle(_driver);
        } catch (const Beaten&) {
            // A group that roams came upon the team.
            Lost("a roaming group");
            continue;
        }
        CloseDialogs();
        // A new day: home for its rewards, and back.
        // Home for a new day's rewards, or for a hero that the purse can now pay for; tried once a map, since the
        // stone may lie beyond what stands.
        const std::string here = Map()._cur_map_index;
        const bool tavern_open = Step(DataControl::GetReachMapIndex()) >= Step("0_8");
        if (here != MapIndex::kHome && !_grinding && _home_tried_on != here && StoneLit() &&
            ((!_unprepared && _chores.DailiesDue()) || (tavern_open && HomeChores::CanHire()))) {
            _home_tried_on = here;
            Rest(tavern_open && HomeChores::CanHire() ? "the tavern" : "a new day");
        }
        const auto next = NextThing();
        if (!next) return;
        const Object* thing = Map()._map_define->object().Find(*next);
        if (thing && thing->Get<EnemyGroupDefine>()) {
            Fight(*next);
            continue;
        }
        try {
            GoTo(_driver, *next, true);
            _done.insert(*next);
        } catch (const NoWay&) {
            _no_way.insert(*next);
        } catch (const Beaten&) {
            Lost(OnTheWay(*next));
        }
        if (Shown(_driver, "tavern")) Hire();
    }
}

// A craftsman's or a trader's dialog moves no story on, and the run neither crafts nor buys.
bool IsCraftsman(const NPCActionControl& npc) {
    static const std::set<std::string, std::less<>> kCrafts = {
        "OpenForgeDlg", "OpenForgeAdvDlg", "OpenGemForge",         "OpenTiLianDlg", "ShowTuLu",
        "OpenLianJin",  "OpenLianHun",     "OpenHuoYuanShi",       "OpenShop",      "OpenDiamondShop",
        "OpenMistShop", "OpenMistShopEI",  "OpenYeShuiJingDuiHuan"};
    return kCrafts.contains(npc._send_msg);
}

std::optional<std::string> Player::NextThing() const {
    const MapThingDefine& map = *Map()._map_define;
    std::vector<std::pair<std::string, Vec3>> things;
    const auto add = [&](const Object& thing) { things.emplace_back(thing.name, thing.WorldPosition()); };
    // Those out of sight are switched off, but the minimap shows them.
    for (const EnemyGroupDefine* group : Present(map._enemys)) {
        // The member that stands for it on the map is where it is.
        // A boss that stands again on each visit has been beaten once; a player goes round it.
        const bool beaten_before = group->_type == eEnemyGroupType::Boss && _beaten.contains(group->_index) &&
                                   std::ranges::find(_target.bosses, group->_index) == _target.bosses.end();
        // What was cleared and came back is left alone, but where its fall opens a way again.
        const auto cleared = _cleared.find(Map()._cur_map_index);
        if (group->_type != eEnemyGroupType::Boss && group->_released.empty() && cleared != _cleared.end() &&
            cleared->second.contains(group->object().name))
            continue;
        if (!group->_is_dead && !group->_npc_event && group->_index != EnemyGroupRecord::kOnlyShow && !beaten_before &&
            group->GetSubModel() && (!group->_is_chest || group->object().active_in_scene()))
            things.emplace_back(group->object().name, group->GetSubModel()->object().WorldPosition());
    }
    for (const ChestControl* chest : Present(map._chests)) {
        if (!chest->IsOpened()) add(chest->object());
    }
    for (const JiTanControl* altar : Present(map._jitans)) {
        if (!altar->IsOpened()) add(altar->object());
    }
    for (const TransportControl* stone : Present(map._transports)) {
        if (!stone->IsAvailable() && stone->object().active_in_scene()) add(stone->object());
    }
    for (const NPCActionControl* npc : Present(map._npcs)) {
        if (npc->object().active_in_scene() && !IsCraftsman(*npc)) add(npc->object());
    }

    const MapWays ways;
    std::optional<std::string> nearest;
    size_t shortest = SIZE_MAX;
    for (const auto& [name, there] : things) {
        if (_done.contains(name) || _no_way.contains(name)) continue;
        const auto way = ways.Find(HeroPosition(), there, 0.6f);
        if (!way.empty() && way.size() < shortest) {
            shortest = way.size();
            nearest = name;
        }
    }
    return nearest;
}

bool Player::TargetBeaten() const {
    return std::ranges::all_of(_target.bosses, [this](const std::string& boss) {
        return _beaten.contains(boss) || DataControl::Instance()->GetMapItemState(boss);
    });
}

void Player::Fight(const std::string& name) {
    const bool boss = Map()._map_define->object().Find(name)->Get<EnemyGroupDefine>()->_type == eEnemyGroupType::Boss;
    if (Hurt()) DrinkPotions();
    if (Hurt()) Rest("hurt");
    if (boss) GetReady();
    try {
        GoTo(_driver, name, true);
        // A gate or an obstacle may have gone with it.
        _no_way.clear();
        // The group is looked up again: a trip home builds the map anew, and a group that falls on the map is gone
        // soon after, so that one held from before the walk may no longer be there to ask.
        const Object* found = Map()._map_define->object().Find(name);
        const auto* standing = found ? found->Get<EnemyGroupDefine>() : nullptr;
        if (!boss && !_unprepared && (!standing || standing->_is_dead)) _cleared[Map()._cur_map_index].insert(name);
    } catch (const NoWay&) {
        _no_way.insert(name);
    } catch (const Beaten&) {
        Lost(name);
    }
}

std::string Player::OnTheWay(std::string_view name) {
    return fmt::format("a group on the way to {}", name);
}

int Player::CountLoss(const std::string& group) {
    ++_losses;
    ++_map_losses;
    const int times = ++_losses_to[{Map()._cur_map_index, group}];
    fmt::print("  lost to {} on {} at levels {} ({} times), {:.0f}% of the foes' life left\n", group,
               Map()._cur_map_index, Levels(), times, 100 * LifeLeft(_foes_life));
    if (_losses > kMostLosses) throw Stuck("{} fights lost in all", _losses);
    if (times > kMostLossesToOneGroup) throw Stuck("{} beat the team {} times", group, times);
    _driver.WaitUntil([] { return !Map().IsForbidBattle(); }, "the team to stand again");
    return times;
}

void Player::Lost(const std::string& group) {
    _just_lost = true;
    if (CountLoss(group) % kLossesBeforeGrinding == 0 && !_grinding && !Grind())
        // With no way back, what came back here is fought again for its experience.
        _cleared.erase(Map()._cur_map_index);
    Rest("a loss");
}

// An errand: a group that beats the team on the way is counted, and the walk goes on.
void Player::WalkTo(std::string_view name) {
    for (;;) {
        try {
            return GoTo(_driver, name);
        } catch (const Beaten&) {
            CountLoss(OnTheWay(name));
        }
    }
}

// Back to the map before, whose ordinary groups have come back, to clear it again.
bool Player::Grind() {
    const std::string here = Map()._cur_map_index;
    if (Step(here) <= 1) return false;
    const auto exits = Present(Map()._map_define->_goto_maps);
    const auto back = std::ranges::find_if(exits, [](const GoToMapDefine* exit) {
        return exit->_type == eGoToType::GoUp && exit->object().active_in_scene();
    });
    // A gate closed behind the team, or the way back lies beyond what still stands: it fights on here.
    if (back == exits.end() || MapWays().Find(HeroPosition(), (*back)->object().WorldPosition(), 0.6f).empty())
        return false;
    fmt::print("  back to the map before {} for more experience\n", here);
    _grinding = true;
    try {
        GoBack();
        ClearMap();
        Advance();
    } catch (...) {
        _grinding = false;
        throw;
    }
    _grinding = false;
    if (Map()._cur_map_index != here) throw Stuck("the way back from grinding leads to {}", Map()._cur_map_index);
    ClearMap();
    return true;
}

// From the quick bar, while they last and the team is hurt.
void Player::DrinkPotions() {
    const MaterialBag& bag = *MaterialBag::Instance();
    // The black of a map change, come on meanwhile, covers the bar's button until it lifts.
    _driver.WaitUntil(IsScreenClear, "the black to lift");
    if (bag.GetItemCount(eEquipMatItemType::Other_ShengMingYaoShui) <= 0 || !Reachable(_driver, "open_potions")) return;
    Tap("open_potions");
    for (int drinks = 0; drinks < 5 && Hurt() && bag.GetItemCount(eEquipMatItemType::Other_ShengMingYaoShui) > 0;
         ++drinks) {
        // A fight that comes on meanwhile puts the bar away.
        if (!Shown(_driver, "potion_bar")) return;
        const int before = bag.GetItemCount(eEquipMatItemType::Other_ShengMingYaoShui);
        Tap("life_potion", 1);
        if (bag.GetItemCount(eEquipMatItemType::Other_ShengMingYaoShui) == before) break;
        ++_potions;
    }
    if (Shown(_driver, "potion_bar") && IsScreenClear()) Tap("open_potions");
}

bool Player::Hurt() const {
    return std::ranges::any_of(Map()._map_heros, [](const CharControl* hero) { return hero->GetHPPercent() < kHurt; });
}

void Player::Rest(std::string_view why) {
    const std::string here = Map()._cur_map_index;
    if (here == MapIndex::kHome) return AtHome();
    const auto stones = Present(Map()._map_define->_transports);
    const auto lit = std::ranges::find_if(stones, &TransportControl::IsAvailable);
    if (lit == stones.end()) return GetReady();
    const std::string stone = (*lit)->_id;
    const double began = _driver.SteppedSeconds(), fought = _fight_seconds;
    try {
        Travel((*lit)->object().name, MapIndex::kHome, "p000");
    } catch (const NoWay&) {
        // Come in by the far end, the stone lies beyond what still stands.
        return GetReady();
    }
    AtHome();
    Travel("p000", here, stone);
    ++_trips_home[std::string(why)];
    _home_seconds += _driver.SteppedSeconds() - began - (_fight_seconds - fought);
}

bool Player::StoneLit() const {
    return std::ranges::any_of(Present(Map()._map_define->_transports), &TransportControl::IsAvailable);
}

void Player::AtHome() {
    WalkTo("healer");
    if (Step(DataControl::GetReachMapIndex()) >= Step("0_8")) {
        WalkTo("summoning_altar");
        if (Shown(_driver, "tavern")) Hire();
    }
    if (_unprepared) return GetReady();
    // The day's rewards, which the day's enemy may have cost some life, then what gold and the forge can add.
    _chores.Dailies();
    if (Hurt()) WalkTo("healer");
    _chores.Shop(std::exchange(_just_lost, false));
    _chores.Forge();
    GetReady();
}

void Player::FightAtHome(std::string_view name) {
    if (Hurt()) WalkTo("healer");
    try {
        GoTo(_driver, name, true);
    } catch (const Beaten&) {
        CountLoss(std::string(name));
    }
}

void Player::Travel(std::string_view stone_here, const std::string& map_index, const std::string& stone) {
    for (int tries = 1;; ++tries) {
        WalkTo(stone_here);
        try {
            return TravelFromStone(map_index, stone);
        } catch (const DriveFailure& failure) {
            // A group that roams came upon the team at the stone, and the battle closed the stones.
            if (tries == 3 || Map()._cur_map_index == map_index) throw;
            fmt::print("  the stones closed on {} ({}); again\n", Map()._cur_map_index, failure.what());
            StandAgain();
        }
    }
}

void Player::TravelFromStone(const std::string& map_index, const std::string& stone) {
    _driver.WaitUntil([&] { return Shown(_driver, "transport_dlg"); }, "the stones");
    _driver.Wait(0.6f);
    const MapIndex where = *MapIndex::Parse(map_index);
    const std::string area = fmt::format("tab_area_{}", where.main), tab = "tab_map_" + map_index;
    // A tab scrolled out of the list is still there: tapping its area then would fold it away.
    const Object* listed = _driver.Find(tab);
    if (!(listed && listed->active_in_scene())) Tap(area);
    probe::ScrollIntoView(_driver.Get(tab));
    _driver.Step();
    Tap(tab);
    Tap("stone_" + stone);
    _driver.WaitUntil([&] { return Map()._cur_map_index == map_index && IsScreenClear(); }, map_index, 60);
    _driver.Wait(1);
    StandAgain();
}

// Reads what is said and fights what has come, where the team stands; a battle lost there is counted.
void Player::StandAgain() {
    for (;;) {
        try {
            return Settle(_driver);
        } catch (const Beaten&) {
            CountLoss("a roaming group");
        }
    }
}

void Player::Hire() {
    const auto hired = [] {
        std::set<const CharControl*> heroes;
        for (const CharControl* hero : DataControl::Instance()->_heros)
            if (hero->_charState._unlocked) heroes.insert(hero);
        return heroes;
    };
    for (size_t offers = DataControl::Instance()->_heros.size(); offers > 0; --offers) {
        const auto before = hired();
        if (Reachable(_driver, "tavern_hire")) Tap("tavern_hire", 1);
        for (const CharControl* hero : hired())
            if (!before.contains(hero))
                fmt::print("  hired a hero at the tavern: {} at level {}\n", hero->GetName(), hero->_charState._level);
        if (!Reachable(_driver, "tavern_next")) break;
        Tap("tavern_next");
    }
    Tap("tavern_close");
}

// On the hero screen, each hero in turn wears the best of the bag, reads his share of the books if he is in the
// team, and spends his points.
void Player::GetReady() {
    CloseDialogs();
    _driver.Wait(3);  // what has dropped goes to the bag
    StandAgain();     // a talk may have begun meanwhile
    Tap("open_heroes", 0.6f);
    std::set<const CharControl*> seen;
    // The books go to those who fight: a hero on the bench gains nothing for the team.
    const auto in_team = [](const CharControl* hero) { return hero->_charState._unlocked && hero->GetTeamPos() >= 0; };
    const auto count = std::ranges::count_if(DataControl::Instance()->_heros, in_team);
    int readers = 0;
    for (CharControl* hero = HeroInfoControl::Instance()->GetCurrentHero(); hero && !seen.contains(hero);
         hero = HeroInfoControl::Instance()->GetCurrentHero()) {
        seen.insert(hero);
        if (Reachable(_driver, "hero_stats")) Tap("hero_stats");
        if (!_unprepared) {
            Tap("recommend", 0.6f);
            Tap("chip_MainAttr");
            Tap("chip_Defense");
            Tap("recommend_confirm", 0.6f);
            if (Shown(_driver, "recommendation")) Tap("recommendation_close");
            if (in_team(hero)) ReadBooks(*hero, static_cast<int>(count - readers++));
        }
        SpendPoints(*hero);
        if (!Reachable(_driver, "next_hero")) break;
        Tap("next_hero", 0.6f);
    }
    Tap("main_close");
    ClearBag();
}

// What is neither worn nor better goes to the smith's scrap pile, so that what drops next still fits.
void Player::ClearBag() {
    const EquipmentBag& bag = *EquipmentBag::Instance();
    for (int quality = kQualityKeptFirst; quality <= kQualityKeptLast && bag.IsFull(kRoomKept); ++quality) {
        Tap("open_bag", 0.6f);
        Tap("dismantle_all", 0.6f);
        Tap(fmt::format("dismantle_{}", quality), 1);
        if (Shown(_driver, "dismantle_dialog")) Tap("dismantle_dialog_close");
        Tap("main_close", 2);  // what it leaves drops at the hero's feet
    }
}

void Player::ReadBooks(CharControl& hero, int heroes_left) {
    const MaterialBag& bag = *MaterialBag::Instance();
    const auto books = [&] {
        return bag.GetItemCount(eEquipMatItemType::Other_ExpBook) + bag.GetItemCount(eEquipMatItemType::Other_ExpBook2);
    };
    for (int share = (books() + heroes_left - 1) / std::max(1, heroes_left); share > 0 && books() > 0; --share) {
        if (!hero._charState.CanLevelUp()) return;
        Tap("use_book", 0.6f);
    }
}

// Into the skill of the lowest level that can still be raised.
void Player::SpendPoints(CharControl& hero) {
    Tap("hero_skills");
    for (int points = hero._charState.GetSkillPoint(); points > 0; --points) {
        const SkillData* lowest = nullptr;
        for (const auto& skill : hero.GetSkillList()) {
            if (hero.CanUpgradeSkill(*skill, false) && (!lowest || skill->GetLevel() < lowest->GetLevel()))
                lowest = skill.get();
        }
        if (!lowest) break;
        const int level = lowest->GetLevel();
        const std::string row = fmt::format("skill_row_{}", lowest->_index);
        probe::ScrollIntoView(_driver.Get(row));
        _driver.Step();
        Tap(row, 0.6f);
        Tap("skill_upgrade");
        Tap("skill_close");
        if (lowest->GetLevel() == level) throw Stuck("a skill point was not taken");
    }
    Tap("hero_stats");
}

void Player::Advance() {
    // A rest home and back comes back to this map.
    const std::string here = Map()._cur_map_index;
    std::vector<const EnemyGroupDefine*> bosses;
    for (const EnemyGroupDefine* group : Present(Map()._map_define->_enemys)) {
        if (group->_type == eEnemyGroupType::Boss && !group->_is_dead && group->object().active_in_scene())
            bosses.push_back(group);
    }
    // A boss not yet beaten that had no way to him a moment ago, behind a gate still swinging open, is fought as a
    // boss, not met on the way on.
    if (std::ranges::any_of(bosses,
                            [this](const EnemyGroupDefine* boss) {
                                return !_beaten.contains(boss->_index) && _no_way.contains(boss->object().name);
                            }) &&
        ++_boss_waits[here] <= kMostLossesToOneGroup)
        return _driver.Wait(3);
    // A boss that stood again may stand on the way: the team sets out as it would to fight him.
    if (!bosses.empty()) {
        if (Hurt()) DrinkPotions();
        // A rest goes home and back: what stood on this map is made anew, and `bosses` with it.
        if (Hurt()) Rest("hurt");
        GetReady();
    }
    const auto exits = Present(Map()._map_define->_goto_maps);
    const auto on = std::ranges::find_if(exits, [](const GoToMapDefine* exit) {
        return exit->_type == eGoToType::GoDown && exit->_is_enabled && exit->object().active_in_scene();
    });
    if (on == exits.end()) {
        if (here == _target.map) throw Stuck("{} stands", fmt::join(_target.bosses, " or "));
        throw Stuck("{} has no open way on", here);
    }
    try {
        GoTo(_driver, (*on)->object().name);
    } catch (const NoWay&) {
        if (PutOutFire()) return;
        // What puts the fire out did not drop: its keeper stands again, and is fought for it once more.
        if (ForgetReturningBosses()) return;
        // A gate that the last fight released may still be swinging open.
        if (++_way_waits[here] <= kMostWaitsForTheWay) return _driver.Wait(3);
        // What was cleared before and came back stands in the way: it is fought again.
        if (_cleared.erase(here)) return;
        throw Stuck("the way on from {} cannot be walked to", here);
    } catch (const Beaten&) {
        return Lost(OnTheWay("the way on"));
    }
    _driver.WaitUntil([&] { return Map()._cur_map_index != here && IsScreenClear(); }, "the next map", 60);
    // Back from grinding, what was cleared on this map before is still left alone.
    if (!_grinding) _cleared.erase(Map()._cur_map_index);
    if (Step(Map()._cur_map_index) > Step(_furthest) && !_grinding) PrintRow(here);
}

void BurningFires(const Object& under, std::vector<HuoYanJieJie*>& fires) {
    for (Object* child : under.children()) {
        if (auto* fire = child->Get<HuoYanJieJie>(); fire && !fire->_is_clear && child->active_in_scene())
            fires.push_back(fire);
        BurningFires(*child, fires);
    }
}

bool Player::PutOutFire() {
    std::vector<HuoYanJieJie*> fires;
    BurningFires(Map()._map_define->object(), fires);
    bool out = false;
    for (HuoYanJieJie* fire : fires) {
        // Its cell bars the way: the walk goes to the cell before it, and on into the flames.
        const Vec3 there = fire->object().WorldPosition();
        for (int taps = 0; taps < 200 && !Shown(_driver, "miehuo"); ++taps) {
            const auto way = MapWays().Find(HeroPosition(), there, 1.5f);
            if (way.empty()) break;
            const Vec2 point =
                Camera::Main()->WorldToScreen(way.size() <= 2 ? there : way[std::min<size_t>(way.size() - 1, 4)]);
            if (!probe::HitTest(point)) _driver.Tap(point);
            _driver.Wait(0.2f);
            if (TalkManager::Instance()->IsTalking()) break;  // with nothing to put it out, the fire only speaks
            try {
                Settle(_driver);
            } catch (const Beaten&) {
                Lost(OnTheWay(fire->object().name));
            }
        }
        if (!Shown(_driver, "miehuo")) continue;
        Tap("miehuo_yes", 1);
        if (fire->_is_clear) {
            fmt::print("  put out the fire on {}\n", Map()._cur_map_index);
            out = true;
        }
    }
    return out;
}

bool Player::ForgetReturningBosses() {
    const std::string here = Map()._cur_map_index;
    if (++_boss_rematches[here] > kMostRematches) return false;
    bool forgot = false;
    for (const EnemyGroupDefine* group : Present(Map()._map_define->_enemys)) {
        if (group->_type == eEnemyGroupType::Boss && group->_not_saveback) forgot |= _beaten.erase(group->_index) > 0;
    }
    if (!forgot) return false;
    // It stands again when the map is entered anew.
    fmt::print("  out and back into {} to fight its boss again for what it drops\n", here);
    GoBack();
    Advance();
    return Map()._cur_map_index == here;
}

void Player::GoBack() {
    const auto exits = Present(Map()._map_define->_goto_maps);
    const auto back = std::ranges::find_if(exits, [](const GoToMapDefine* exit) {
        return exit->_type == eGoToType::GoUp && exit->object().active_in_scene();
    });
    if (back == exits.end()) throw Stuck("{} has no way back", Map()._cur_map_index);
    const std::string here = Map()._cur_map_index;
    WalkTo((*back)->object().name);
    _driver.WaitUntil([&] { return Map()._cur_map_index != here && IsScreenClear(); }, "the map before", 60);
    _cleared.erase(Map()._cur_map_index);
}

void Player::Tap(std::string_view name, float then) {
    _driver.Tap(_driver.Reach(name));
    _driver.Wait(then);
}

// Whatever has come up in the way: a gift is taken, the rest are closed.
void Player::CloseDialogs() {
    for (int tries = 0; tries < 20; ++tries) {
        const Object* open = nullptr;
        for (Object* dialog : Canvas::Layer(CanvasLayer::Dialogs).children()) {
            if (dialog->active() && dialog->Get<Widget>() && probe::IsVisible(*dialog)) open = dialog;
        }
        if (!open) return;
        if (TalkManager::Instance()->IsTalking()) {
            // A talk that began meanwhile lies over the dialog: it is read first.
            ReadOn(_driver);
            _driver.Wait(0.6f);
        } else if (open->name == "tavern") {
            Hire();
        } else if (Reachable(_driver, "gift_take") && open->name == "gift") {
            Tap("gift_take", 1);
        } else if (Reachable(_driver, open->name + "_close")) {
            Tap(open->name + "_close");
        } else {
            _driver.Wait(0.5f);
        }
    }
    throw Stuck("a dialog does not close");
}

void Player::CheckCaps() {
    _chores.KeepTime();
    if (GameMinutes() > kMostGameMinutes) throw Stuck("{:.0f} game minutes went by", GameMinutes());
    if (std::chrono::steady_clock::now() - _started > kMostWallTime) throw Stuck("the wall-clock time ran out");
}

std::pair<double, int> Player::TeamLevels() const {
    const auto& heroes = Map()._map_heros;
    if (heroes.empty()) return {0, 0};
    double sum = 0;
    for (const CharControl* hero : heroes) sum += hero->_charState._level;
    return {sum / heroes.size(), heroes.front()->_charState._level};
}

std::string Player::Levels() const {
    const auto [average, leader] = TeamLevels();
    return fmt::format("{:.1f} (the leader {})", average, leader);
}

void Player::ReadLife() {
    for (auto* side : {&_heroes_life, &_foes_life})
        for (auto& [unit, life] : *side) life.hp = 0;
    const BattleControl& battle = *BattleControl::Instance();
    for (const auto& unit : battle._hero_list) _heroes_life[&*unit] = {unit->GetHP(), unit->_charAttribute.Life()};
    for (const auto& unit : battle._enemy_list) _foes_life[&*unit] = {unit->GetHP(), unit->_charAttribute.Life()};
}

double Player::LifeLeft(const std::map<const CharControl*, Life>& side) {
    int64_t hp = 0, most = 0;
    for (const auto& [unit, life] : side) {
        hp += std::max<int64_t>(0, life.hp);
        most += life.most;
    }
    return most > 0 ? static_cast<double>(hp) / static_cast<double>(most) : 0;
}

void Player::PrintFirstTries() const {
    std::vector<std::string> tries;
    for (const FirstTry& first : _first_tries)
        tries.push_back(fmt::format("{} on {} at {:.1f}: {}, {:.0f}% of the {} life left", first.boss, first.map,
                                    first.level, first.won ? "won" : "lost", 100 * first.left,
                                    first.won ? "team's" : "foes'"));
    fmt::print("bosses at the first try: {}\n", fmt::join(tries, "; "));
}

void Player::PrintRow(const std::string& map_index) {
    const auto [average, leader] = TeamLevels();
    fmt::print("{:>5} {:>9.1f} {:>7} {:>5} {:>6} {:>8.0f} {:>7.0f}\n", map_index, average, leader,
               _map_battles - _map_losses, _map_losses, GameMinutes(), _map_fight_seconds / std::max(1, _map_battles));
    std::fflush(stdout);
    _map_battles = _map_losses = 0;
    _map_fight_seconds = 0;
}

}  // namespace

void Player::Reroll(std::string_view what, int nth) const {
    uint64_t name = 0xcbf29ce484222325ull;  // FNV-1a, the same on every machine
    for (const char c : what) name = (name ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    // then splitmix64 over the seed, the name and the count
    uint64_t mixed = _seed ^ (name + 0x9e3779b97f4a7c15ull * (nth + 1));
    mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebull;
    Random::Shared().Restore(mixed ^ (mixed >> 31));
}

bool RunPlaythrough(Driver& driver, const std::string& until, bool unprepared) {
    Player player(driver, until, unprepared);
    const bool got_there = player.Run();
    driver.Finish();
    return got_there;
}
