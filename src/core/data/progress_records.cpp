/*
 * Keeps story progress in memory and in the store, and holds the collection book as one text of
 * digits per equipment type. Single designs are changed by rewriting their type's text. For the
 * cloud, the joined texts are packed from base 3 into base 36, and unpacked on the way back.
 */
#include "core/data/progress_records.h"

#include <algorithm>

#include "core/data/any_radix_convert.h"
#include "platform/base/strings.h"

namespace {

constexpr size_t kDesignsPerType = 50;
// In the short form, every ten base-3 digits of a type are one base-36 number.
constexpr size_t kChunkDigits = 10;

std::string PackType(std::string_view digits) {
    std::vector<std::string> chunks;
    for (size_t at = 0; at < digits.size(); at += kChunkDigits) {
        // substr stops at the end of the text, so a last chunk may be shorter. Fifty digits make
        // five full chunks.
        chunks.push_back(AnyRadixConvert::X2X(digits.substr(at, kChunkDigits), 3, 36));
    }
    return Join(chunks, "-");
}

std::string UnpackType(std::string_view chunks) {
    std::string digits;
    for (const std::string& chunk : Split(chunks, '-')) {
        // A number carries no leading zeros, so each chunk is padded back to ten digits: 5 becomes
        // 12 in base 3, then 0000000012. Without this, later designs would shift.
        digits += fmt::format("{:0>{}}", AnyRadixConvert::X2X(chunk, 36, 3), kChunkDigits);
    }
    return digits;
}

// Converts each type's text. An empty one is left out, with its separator.
std::string ConvertTypes(std::string_view text, char from, char to, std::string (*convert)(std::string_view)) {
    std::string converted;
    const auto types = Split(text, from);
    for (size_t i = 0; i < types.size(); ++i) {
        if (types[i].empty()) continue;
        converted += convert(types[i]);
        if (i + 1 < types.size()) converted += to;
    }
    return converted;
}

}  // namespace

void ProgressRecords::LoadGameProgress() {
    _game_progress = static_cast<eGameProgress>(ReadInt("game_progress"));
    _game_progress_done = ReadFlag("game_progress_done");
}

void ProgressRecords::LoadForge() {
    _forge_level = ReadInt("forge_level", 1);
    _forge_exp = GetForgeExp();
}

// Changes the members and the store together, so a later `LoadGameProgress` gives the same state.
void ProgressRecords::SaveGameProgress(eGameProgress progress, bool is_done) {
    _game_progress = progress;
    _game_progress_done = is_done;
    WriteInt("game_progress", ToInt(progress));
    WriteFlag("game_progress_done", is_done);
}

std::string ProgressRecords::GetEquipTuLuState(int equip_type) {
    // A type never saved reads as fifty zeros, which gives `SetEquipTuLuState` a full text to
    // change.
    return ReadString(Key("tulu_equip", equip_type), std::string(kDesignsPerType, '0'));
}

void ProgressRecords::SetEquipTuLuStateStr(int equip_type, std::string_view total_str) {
    WriteString(Key("tulu_equip", equip_type), total_str);
}

void ProgressRecords::SetEquipTuLuState(int equip_type, int fixed_equip_index, int state) {
    std::string digits = GetEquipTuLuState(equip_type);
    // The stored text's own length sets the limit: fifty digits accept 0 to 49, and other indexes
    // change nothing.
    if (fixed_equip_index < 0 || fixed_equip_index >= std::ssize(digits)) return;
    // `state` must be a single digit. A 10 would put two characters in place of one and move every
    // later design.
    SetEquipTuLuStateStr(equip_type, digits.replace(fixed_equip_index, 1, std::to_string(state)));
}

int ProgressRecords::GetTuLuGotCount() {
    int count = 0;
    for (const int type : kTuLuTypes) {
        // Collected and ancient designs count alike: the digits 0120 add 2.
        for (const char digit : GetEquipTuLuState(type)) count += digit != '0';
    }
    return count;
}

std::string ProgressRecords::GetTuLuStateStrHex(std::string_view all_tulu_str) {
    return ConvertTypes(all_tulu_str, '|', '^', PackType);
}

std::string ProgressRecords::ReverseTuLuStateStr(std::string_view orig_str) {
    // Older versions sent the digits as they are.
    if (orig_str.find('^') == orig_str.npos) return std::string(orig_str);
    return ConvertTypes(orig_str, '^', '|', UnpackType);
}
