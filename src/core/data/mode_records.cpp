/*
 * Handles the special modes' records that need more than a plain lookup: limits on difficulties
 * and dummy counts, and one text that takes six challenge records to the cloud and back.
 */
#include "core/data/mode_records.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/test_bed.h"
#include "platform/base/numbers.h"
#include "platform/base/strings.h"

namespace {

template <class T>
void SetIfNumber(std::string_view field, void (*set)(T)) {
    // T comes from the setter: int64_t for damages, int for stars. A field that doesn't parse
    // keeps its stored value.
    if (const auto number = ParseNumber<T>(field)) set(*number);
}

}  // namespace

int64_t ModeRecords::GetLastRefreshFuBenTime() {
    return TestBed::Instance()->_debug_reset_reward_time ? 1 : ReadLong("lastfubentime");
}

int ModeRecords::ReadDifficulty(std::string_view key, int highest) {
    // A missing key counts as 1. With `highest` at 5, a stored 9 gives 5 and a stored 0 gives 1.
    return std::clamp(ReadInt(key, 1), 1, highest);
}

void ModeRecords::SetMuZhuangEnemyCount(int index, int count) {
    WriteInt(Key("muzhuang_count", index), std::clamp(count, 1, kMaxDummies));
}

std::string ModeRecords::GetMZTZStateStr() {
    return fmt::format("{}|{}|{}^{}|{}|{}", GetMaxSingleDamage(), GetMaxTurnDamage(), GetMinBattleTime(),
                       GetMaxSingleDamageRewardStar(), GetMaxTurnDamageRewardStar(), GetMinBattleTimeRewardStar());
}

void ModeRecords::SetMZTZStateStr(std::string_view total_str) {
    const auto halves = Split(total_str, '^');
    if (halves.size() != 2) return;
    if (const auto records = Split(halves[0], '|'); records.size() == 3) {
        SetIfNumber(records[0], SetMaxSingleDamage);
        SetIfNumber(records[1], SetMaxTurnDamage);
        SetIfNumber(records[2], SetMinBattleTime);
    }
    // Checked apart from the first half, so the stars are still taken when the records are
    // malformed.
    if (const auto stars = Split(halves[1], '|'); stars.size() == 3) {
        SetIfNumber(stars[0], SetMaxSingleDamageRewardStar);
        SetIfNumber(stars[1], SetMaxTurnDamageRewardStar);
        SetIfNumber(stars[2], SetMinBattleTimeRewardStar);
    }
}
