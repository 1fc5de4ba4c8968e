#pragma once

#include <array>

#include "core/data/player_store.h"

enum class eMapBuffType : int;

// What has been used up in one dungeon since the last daily reset.
struct FuBenStateSave {
    std::vector<std::string> _door_fb_opened;
    std::vector<std::string> _chest_fb_opened;
    std::vector<std::string> _enemy_fb_killed;
};

// Where the party is, how far it has come, and which map objects are used up. A map index reads "3_4"; a FuBen is a
// dungeon.
class WorldRecords : protected PlayerStore {
public:
    // A dungeon index is below `kFuBenCount`, or one of these two; any other is ignored.
    static constexpr int kFuBenCount = 6;
    static constexpr int kMineIndex = 60;
    static constexpr int kFirelandIndex = 70;

    void LoadMapState();

    static std::string GetCurMapIndex() { return ReadString("cur_map_index", "0_0"); }
    static void SetCurMapIndex(std::string_view map_index) { WriteString("cur_map_index", map_index); }
    static std::string GetReachMapIndex() { return ReadString("reach_map_index", "0_0"); }
    static void SetReachMapIndex(std::string_view map_index) { WriteString("reach_map_index", map_index); }
    static bool IsMapReached(int map_main, int map_sub);

    int _last_map_difficulty = 0;
    int _reached_map_difficulty = 0;
    static int GetMapDifficulty() { return ReadInt("last_map_difficulty", 1); }
    void SetMapDifficulty(int diff);

    // The story maps, where what is used stays used. Altars count as chests.
    void SaveChestState(std::string_view index) { RecordId(_chest_opened, "chest_opened", index); }
    void SaveDoorState(std::string_view index) { RecordId(_door_opened, "door_opened", index); }
    void SaveEnemyState(std::string_view index) { RecordId(_enemy_killed, "enemy_killed", index); }
    void SaveTransportState(std::string_view index) { RecordId(_transport_opened, "transport_opened", index); }
    bool GetMapItemState(std::string_view index) const;
    // Makes the story maps new again.
    void ClearZhouMuData();

    // The maps that come back every day. The mine and the fire land record only kills.
    void SaveChestFuBenState(int fuben_index, std::string_view index);
    void SaveDoorFuBenState(int fuben_index, std::string_view index);
    void SaveEnemyFuBenState(int fuben_index, std::string_view index);
    bool GetMapItemStateFuBen(std::string_view index) const;
    void ClearFuBenState(int index);
    void ClearMineState();
    void ClearFirelandState();

    // A dungeon's three curses; empty until they have been rolled.
    static std::vector<eMapBuffType> GetFuBenDebuff(int map_index);
    static void SetFuBenDebuff(int map_index, const std::vector<eMapBuffType>& buff_list);

    // The lists as the cloud carries them. The setters write only the store: the next `LoadMapState` takes it up.
    static std::string GetDoorOpenStr() { return ReadString("door_opened"); }
    static void SetDoorOpenStr(std::string_view text) { WriteString("door_opened", text); }
    static std::string GetEnemyKillStr() { return ReadString("enemy_killed"); }
    static void SetEnemyKillStr(std::string_view text) { WriteString("enemy_killed", text); }
    static std::string GetTransportOpenedStr() { return ReadString("transport_opened"); }
    static void SetTransportOpenedStr(std::string_view text) { WriteString("transport_opened", text); }
    // A base-36 mask of opened chests for each story map, each followed by '|'.
    static std::string GetChestOpenedStrHex();
    static std::string ReverseChestOpenedStrHex(std::string_view chest_hex_str);
    // Takes that form, or the plain list of older versions.
    static void SetChestOpenedStr(std::string_view text);
    // The dungeons' lists joined by '|'; the kills end with those of the mine and the fire land.
    static std::string GetChestFuBenOpenedStr() { return JoinFuBenLists("chest_fb_opened"); }
    static void SetChestFuBenOpenedStr(std::string_view text) { WriteFuBenLists("chest_fb_opened", text); }
    static std::string GetDoorFuBenOpenedStr() { return JoinFuBenLists("door_fb_opened"); }
    static void SetDoorFuBenOpenedStr(std::string_view text) { WriteFuBenLists("door_fb_opened", text); }
    static std::string GetEnemyFuBenKilledStr();
    static void SetEnemyFuBenKilledStr(std::string_view text);

protected:
    void LoadMapDifficulty();
    static std::string GetChestOpenedStrPlain();
    // The saved map, or home when that is no place to begin.
    static std::string GetStartMapIndex();

private:
    static constexpr int kDailyMaps[] = {0, 1, 2, 3, 4, 5, kMineIndex, kFirelandIndex};

    static std::string KillKey(int fuben_index);
    FuBenStateSave* FindFuBenState(int fuben_index);
    static std::string JoinFuBenLists(std::string_view stem);
    static void WriteFuBenLists(std::string_view stem, std::string_view text);

    std::vector<std::string> _transport_opened, _chest_opened, _door_opened, _enemy_killed;
    std::array<FuBenStateSave, kFuBenCount> _fuben_states;
    FuBenStateSave _mine_states, _fireland_states;
};
