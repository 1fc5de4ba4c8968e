/*
 * Passes typed reads and writes on to the key-value store and builds the save's small formats on
 * top of them. Flags, options and counters are ints and go through `ReadInt` and `WriteInt`, while
 * id lists are strings. `Key` spells the names of key families, for the bulk deletions as well.
 */
#include "core/data/player_store.h"

#include <algorithm>

#include "core/utils.h"
#include "platform/base/numbers.h"
#include "platform/store/store.h"

int PlayerStore::ReadInt(std::string_view key, int default_value) {
    const store::Value* value = store::Find(key);
    // std::get_if gives null for a null pointer as well as for another type, so both cases end at
    // the default. The long case is in use: `ModeRecords` writes "min_bt" with `WriteLong` and
    // reads it here.
    if (const auto* narrow = std::get_if<int>(value)) return *narrow;
    if (const auto* wide = std::get_if<int64_t>(value)) return static_cast<int>(*wide);
    return default_value;
}

void PlayerStore::WriteInt(std::string_view key, int value) {
    store::Set(key, value);
}

int64_t PlayerStore::ReadLong(std::string_view key, int64_t default_value) {
    return store::Get(key, default_value);
}

void PlayerStore::WriteLong(std::string_view key, int64_t value) {
    store::Set(key, value);
}

float PlayerStore::ReadFloat(std::string_view key, float default_value) {
    return store::Get(key, default_value);
}

void PlayerStore::WriteFloat(std::string_view key, float value) {
    store::Set(key, value);
}

double PlayerStore::ReadDouble(std::string_view key, double default_value) {
    return store::Get(key, default_value);
}

void PlayerStore::WriteDouble(std::string_view key, double value) {
    store::Set(key, value);
}

std::string PlayerStore::ReadString(std::string_view key, std::string_view default_value) {
    return store::Get(key, std::string(default_value));
}

void PlayerStore::WriteString(std::string_view key, std::string_view value) {
    store::Set(key, std::string(value));
}

bool PlayerStore::HasKey(std::string_view key) {
    return store::Has(key);
}

void PlayerStore::DeleteKey(std::string_view key) {
    store::Delete(key);
}

void PlayerStore::DeleteKeys(std::initializer_list<std::string_view> keys, std::string_view prefix) {
    for (const std::string_view key : keys) DeleteKey(Key(prefix, key));
}

void PlayerStore::DeleteFamily(std::string_view stem, KeyRange range, std::string_view tail) {
    // Both ends are included: {0, 7} deletes eight keys. `step` must be positive for the loop to
    // end.
    for (int index = range.first; index <= range.last; index += range.step) DeleteKey(Key(stem, index, tail));
}

bool PlayerStore::ReadFlag(std::string_view key, bool default_value) {
    // The default turns into 1 or 0 before the comparison. A stored 2 is false here but true in
    // `ReadOption`.
    return ReadInt(key, default_value) == 1;
}

bool PlayerStore::ReadOption(std::string_view key, bool default_value) {
    return ReadInt(key, default_value) > 0;
}

void PlayerStore::WriteFlag(std::string_view key, bool value) {
    WriteInt(key, value ? 1 : 0);
}

void PlayerStore::AddToInt(std::string_view key, int count) {
    // The sum is made in 64 bits, so 2147483647 + 1 can't overflow before it is cut back to the
    // int range.
    WriteInt(key, Saturate(int64_t{ReadInt(key)} + count));
}

std::vector<std::string> PlayerStore::ReadIds(std::string_view key) {
    return Utils::StringToList(ReadString(key));
}

bool PlayerStore::HasId(const std::vector<std::string>& ids, std::string_view id) {
    return std::ranges::find(ids, id) != ids.end();
}

// The text is rewritten from `ids` alone, so load the list from the same key first, or the ids
// saved earlier are lost.
void PlayerStore::RecordId(std::vector<std::string>& ids, std::string_view key, std::string_view id) {
    if (!HasId(ids, id)) ids.emplace_back(id);
    WriteString(key, Utils::ListToString(ids));
}

// Adds no separator or padding; stem and tail bring their own, as in Key("slot_", 3, "_state") for
// "slot_3_state".
std::string PlayerStore::Key(std::string_view stem, int index, std::string_view tail) {
    return Key(stem, std::to_string(index)).append(tail);
}

std::string PlayerStore::Key(std::string_view stem, std::string_view name) {
    return std::string(stem).append(name);
}
