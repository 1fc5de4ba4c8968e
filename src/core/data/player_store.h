#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Typed access to the saved values, for DataControl and the groups of records that it is made of. Nothing is cached
// here. Key names and their types are the save format: never change one.
class PlayerStore {
protected:
    // Also reads a key that was written as a long, and gives its low 32 bits.
    static int ReadInt(std::string_view key, int default_value = 0);
    static void WriteInt(std::string_view key, int value);
    static int64_t ReadLong(std::string_view key, int64_t default_value = 0);
    static void WriteLong(std::string_view key, int64_t value);
    static float ReadFloat(std::string_view key, float default_value = 0);
    static void WriteFloat(std::string_view key, float value);
    static double ReadDouble(std::string_view key, double default_value = 0);
    static void WriteDouble(std::string_view key, double value);
    static std::string ReadString(std::string_view key, std::string_view default_value = {});
    static void WriteString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    struct KeyRange {
        int first, last;
        int step = 1;
    };
    static void DeleteKeys(std::initializer_list<std::string_view> keys, std::string_view prefix = {});
    static void DeleteFamily(std::string_view stem, KeyRange range, std::string_view tail = {});

    // Both are ints written as 1 or 0. A flag is set at exactly 1, an option at anything above 0.
    static bool ReadFlag(std::string_view key, bool default_value = false);
    static bool ReadOption(std::string_view key, bool default_value = false);
    static void WriteFlag(std::string_view key, bool value = true);

    // Saturates.
    static void AddToInt(std::string_view key, int count);

    // A list of ids is one text, joined by commas. `RecordId` adds an id that the list lacks, and rewrites the key.
    static std::vector<std::string> ReadIds(std::string_view key);
    static bool HasId(const std::vector<std::string>& ids, std::string_view id);
    static void RecordId(std::vector<std::string>& ids, std::string_view key, std::string_view id);

    // One key of a family: Key("lianjin", 2, "_p") is "lianjin2_p".
    static std::string Key(std::string_view stem, int index, std::string_view tail = {});
    static std::string Key(std::string_view stem, std::string_view name);
};
