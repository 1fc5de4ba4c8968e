/*
 * Marks numbered save slots as used, describes them and deletes their keys. A slot's "state" flag
 * alone decides whether it counts as empty, so setting up and deleting a slot both turn on that
 * key.
 */
#include "core/data/save_slots.h"

#include <fmt/core.h>

#include "platform/base/date_time.h"
#include "platform/text/text.h"

void SaveSlots::SetupCurSaveSlot() {
    const int index = GetCurSaveSlot();
    const std::string slot = Key("slot_", index, "_");
    // Must come before the flag is written: afterwards the slot no longer counts as empty, and a
    // new one would get no version.
    if (IsSaveSlotEmpty(index)) SetSaveVersion(1, slot);
    WriteFlag(slot + "state");
    const DateTime now = device_clock::Local();
    WriteString(slot + "state_content",
                fmt::format("{}-{:02}-{:02}\r\n{:02}:{:02}", now.year, now.month, now.day, now.hour, now.minute));
}

std::string SaveSlots::GetSaveSlotContent(int index) {
    if (IsSaveSlotEmpty(index)) return text::Get("ui_unused");
    // Shows one more than the stored index, so a missing key gives 2. Widening first keeps the
    // largest int from overflowing.
    const int64_t floor = int64_t{ReadInt(Key("slot_", index, "_last_map_index"), 1)} + 1;
    return text::Get("ui_under") + std::to_string(floor) + text::Get("ui_under_end");
}

// Leaves "state" and "save_version" in place, so a used slot stays in use with its contents gone.
void SaveSlots::ClearSaveSlot(int index) {
    const std::string slot = Key("slot_", index, "_");
    DeleteKeys({"zhoumu", "hasmapkey", "game_progress", "cur_map_index", "last_map_index", "current_map_type"}, slot);
    DeleteKeys({"gold", "runestone", "rune_red", "rune_yellow", "rune_blue", "exp_book_count", "hufu_state"}, slot);
    DeleteKeys({"trainLevel", "bossLevel", "recovercount", "recovercountmax"}, slot);
    DeleteKeys({"firstgift", "hasshow_commentgift_202"}, slot);
    for (int h = 0; h < 30; ++h) {
        // Gives prefixes such as "slot_2_hero0_", under which the two equipment families have
        // eight keys each.
        const std::string hero = slot + Key("hero", h, "_");
        DeleteKeys({"level", "state", "attr", "equipsindex", "guard"}, hero);
        DeleteFamily(hero + "equip_", {0, 7});
        DeleteFamily(hero + "equip1_", {0, 7});
    }
    DeleteKeys({"chest_opened", "enemy_killed", "door_opened", "kill_enemy_count"}, slot);
    DeleteKeys({"dream_all", "indream", "open_dream"}, slot);
    DeleteKeys({"cur_honglian_reward_level", "cur_honglian_reward_progress", "cur_honglian_map_index"}, slot);
}

void SaveSlots::DeleteSaveSlot(int index) {
    // Without "state", `IsSaveSlotEmpty` is true again. The current slot's index is not changed.
    DeleteKeys({"state", "save_version", "tombstone"}, Key("slot_", index, "_"));
    ClearSaveSlot(index);
}

void SaveSlots::ClearBag(std::string_view suffix) {
    DeleteKey(Key("bag_state", suffix));
    // The suffix stands before the item number: "_a" covers "bag_item_a0" to "bag_item_a199". No
    // slot prefix is added.
    DeleteFamily(Key("bag_item", suffix), {0, 199});
}
