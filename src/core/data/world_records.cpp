/*
 * Records which map objects are used up, and answers whether a given one is. The id lists live
 * twice, in memory for the lookups and in the store for the next run, so `LoadMapState` has to run
 * before a lookup can see saved progress. Story maps have one list for each kind of object, while
 * the daily maps have a set of lists apiece, chosen by dungeon index. Map indices and curses are
 * not held in memory: their methods read and write the store directly.
 */
#include "core/data/world_records.h"

#include <fmt/core.h>

#include <algorithm>
#include <optional>

#include "core/map_buff_type.h"
#include "platform/base/numbers.h"
#include "platform/base/strings.h"

namespace {

// Nothing unless the text is exactly that many integers.
template <size_t Count>
std::optional<std::array<int, Count>> ParseFields(std::string_view text, char separator) {
    // All or nothing: for two fields split at '_', "3_4" gives {3, 4}, while "3", "3_4_5" and
    // "3_x" give nothing, so a caller never sees half a result.
    const auto fields = Split(text, separator);
    if (fields.size() != Count) return std::nullopt;
    std::array<int, Count> numbers{};
    for (size_t i = 0; i < Count; ++i) {
        const auto number = ParseNumber<int>(fields[i]);
        if (!number) return std::nullopt;
        numbers[i] = *number;
    }
    return numbers;
}

// Its main and sub numbers; those of home when the index is damaged.
std::array<int, 2> ParseMapIndex(std::string_view index) {
    return ParseFields<2>(index, '_').value_or(std::array{0, 0});
}

// Puts map indices in order of progress: 3_4 becomes 304 and 3_10 becomes 310, which compared as
// texts would come out the wrong way round. Holds while sub numbers stay below 100.
int64_t MapOrder(int map_main, int map_sub) {
    return int64_t{map_main} * 100 + map_sub;
}

// Guards the indexing of `_fuben_states`. The mine (60) and the fire land (70) fail it, as they
// have states of their own.
bool IsDungeon(int fuben_index) {
    return fuben_index >= 0 && fuben_index < WorldRecords::kFuBenCount;
}

}  // namespace

void WorldRecords::LoadMapState() {
    _transport_opened = ReadIds("transport_opened");
    _chest_opened = ReadIds("chest_opened");
    _door_opened = ReadIds("door_opened");
    _enemy_killed = ReadIds("enemy_killed");
    for (int i = 0; i < kFuBenCount; ++i) {
        _fuben_states[i]._chest_fb_opened = ReadIds(Key("chest_fb_opened", i));
        _fuben_states[i]._door_fb_opened = ReadIds(Key("door_fb_opened", i));
    }
    // `FindFuBenState` can be dereferenced unchecked here because each index in `kDailyMaps` is
    // one that it knows.
    for (const int index : kDailyMaps) FindFuBenState(index)->_enemy_fb_killed = ReadIds(KillKey(index));
}

void WorldRecords::LoadMapDifficulty() {
    _last_map_difficulty = ReadInt("last_map_difficulty");
    _reached_map_difficulty = ReadInt("reached_map_difficulty");
}

// Field and store change together, since `GetMapDifficulty` reads the store and not the field.
void WorldRecords::SetMapDifficulty(int diff) {
    _last_map_difficulty = diff;
    WriteInt("last_map_difficulty", diff);
}

std::string WorldRecords::GetStartMapIndex() {
    const auto [map_main, map_sub] = ParseMapIndex(GetCurMapIndex());
    // A sub number of 10 marks a dungeon, so a save at 3_10 starts at 0_0, while one at 3_4 starts
    // where it was.
    const bool dungeon = map_sub == 10;
    const bool mode_map = map_sub == 0 && (map_main == 60 || map_main == 70 || map_main == 80 || map_main == 90);
    return dungeon || mode_map ? "0_0" : fmt::format("{}_{}", map_main, map_sub);
}

bool WorldRecords::IsMapReached(int map_main, int map_sub) {
    constexpr int kFirstModeMap = 50;
    const auto [reach_main, reach_sub] = ParseMapIndex(GetReachMapIndex());
    // Maps from 50 up are open whatever the progress. Otherwise, with 3_4 reached (304), 3_2 (302)
    // passes and 4_0 (400) does not.
    return map_main >= kFirstModeMap || MapOrder(reach_main, reach_sub) >= MapOrder(map_main, map_sub);
}

bool WorldRecords::GetMapItemState(std::string_view index) const {
    return HasId(_chest_opened, index) || HasId(_door_opened, index) || HasId(_enemy_killed, index) ||
           HasId(_transport_opened, index);
}

void WorldRecords::ClearZhouMuData() {
    DeleteKeys({"chest_opened", "door_opened", "enemy_killed", "transport_opened"});
    // Deleting the keys leaves the lists in memory as they were; reading them again empties them.
    // The daily lists are reread too, unchanged.
    LoadMapState();
}

std::string WorldRecords::KillKey(int fuben_index) {
    if (fuben_index == kMineIndex) return "enemy_fb_killed_mine";
    if (fuben_index == kFirelandIndex) return "enemy_fb_killed_fireland";
    return Key("enemy_fb_killed", fuben_index);
}

// The null for an unknown index is what lets `SaveEnemyFuBenState` ignore it. The pointer leads
// into this object, so a change through it changes the live state.
FuBenStateSave* WorldRecords::FindFuBenState(int fuben_index) {
    if (fuben_index == kMineIndex) return &_mine_states;
    if (fuben_index == kFirelandIndex) return &_fireland_states;
    return IsDungeon(fuben_index) ? &_fuben_states[fuben_index] : nullptr;
}

void WorldRecords::SaveChestFuBenState(int fuben_index, std::string_view index) {
    if (!IsDungeon(fuben_index)) return;
    RecordId(_fuben_states[fuben_index]._chest_fb_opened, Key("chest_fb_opened", fuben_index), index);
}

void WorldRecords::SaveDoorFuBenState(int fuben_index, std::string_view index) {
    if (!IsDungeon(fuben_index)) return;
    RecordId(_fuben_states[fuben_index]._door_fb_opened, Key("door_fb_opened", fuben_index), index);
}

void WorldRecords::SaveEnemyFuBenState(int fuben_index, std::string_view index) {
    // List and key both follow from the same index, which keeps memory and store in step for the
    // mine and the fire land as well.
    if (auto* state = FindFuBenState(fuben_index)) RecordId(state->_enemy_fb_killed, KillKey(fuben_index), index);
}

bool WorldRecords::GetMapItemStateFuBen(std::string_view index) const {
    const auto holds = [&](const FuBenStateSave& state) {
        return HasId(state._chest_fb_opened, index) || HasId(state._door_fb_opened, index) ||
               HasId(state._enemy_fb_killed, index);
    };
    // Searches every daily map, not just the current one, so ids must differ between them: one
    // recorded in dungeon 2 also counts as used in dungeon 4.
    return std::ranges::any_of(_fuben_states, holds) || holds(_mine_states) || holds(_fireland_states);
}

void WorldRecords::ClearFuBenState(int index) {
    if (!IsDungeon(index)) return;
    WriteString(Key("chest_fb_opened", index), "");
    WriteString(KillKey(index), "");
    WriteString(Key("door_fb_opened", index), "");
    _fuben_states[index] = {};
    // An empty list is stored as a text without three numbers, which `GetFuBenDebuff` reads as no
    // curses.
    SetFuBenDebuff(index, {});
}

void WorldRecords::ClearMineState() {
    WriteString(KillKey(kMineIndex), "");
    _mine_states = {};
}

void WorldRecords::ClearFirelandState() {
    WriteString(KillKey(kFirelandIndex), "");
    _fireland_states = {};
}

std::vector<eMapBuffType> WorldRecords::GetFuBenDebuff(int map_index) {
    std::vector<eMapBuffType> buff_list;
    if (const auto kinds = ParseFields<3>(ReadString(Key("fb_debuff_", map_index)), '|')) {
        for (const int kind : *kinds) buff_list.push_back(static_cast<eMapBuffType>(kind));
    }
    return buff_list;
}

// Stores the enumerators' numbers, so renumbering `eMapBuffType` would change the meaning of
// existing saves. A list of any length but three reads back as empty.
void WorldRecords::SetFuBenDebuff(int map_index, const std::vector<eMapBuffType>& buff_list) {
    std::vector<std::string> kinds;
    for (const eMapBuffType kind : buff_list) kinds.push_back(std::to_string(ToInt(kind)));
    WriteString(Key("fb_debuff_", map_index), Join(kinds, "|"));
}
