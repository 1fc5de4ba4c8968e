#pragma once

#include "core/data/player_store.h"

// Numbered save slots, whose keys begin with "slot_N_". The game itself plays from one save, without a prefix.
class SaveSlots : protected PlayerStore {
public:
    static int GetCurSaveSlot() { return ReadInt("CurSaveSlotIndex"); }
    static void SetCurSaveSlot(int index) { WriteInt("CurSaveSlotIndex", index); }
    static void SetupCurSaveSlot();
    static bool IsSaveSlotEmpty(int index) { return !ReadFlag(Key("slot_", index, "_state")); }
    // A line that describes the slot to the player.
    static std::string GetSaveSlotContent(int index);
    static void SetSaveVersion(int version, std::string_view prefix) { WriteInt(Key(prefix, "save_version"), version); }

    static void ClearSaveSlot(int index);
    static void DeleteSaveSlot(int index);
    static void ClearBag(std::string_view suffix);

    static bool IsHardCore() { return true; }
    static bool IsDead() { return ReadOption(Key("slot_", GetCurSaveSlot(), "_isdead")); }
    static void SetDead(bool dead) { WriteFlag(Key("slot_", GetCurSaveSlot(), "_isdead"), dead); }
};
