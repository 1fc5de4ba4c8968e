/*
 * Draws numbers from four tables filled in advance, so that the results carry on unchanged after a
 * reload. SetSeed fills a table from a seed; RangeGenEquip45 reads it at a position that it saves
 * through DataControl after a draw, and calls for a reset once the last number is used. Range and
 * RangeJ read the first table with cursors of their own, which are not saved. Without filled
 * tables the draws come from Random::Shared.
 */
#include "items/my_random.h"

#include <algorithm>
#include <array>

#include "core/data_control.h"
#include "items/equipment/equipment_generator.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

// Ties a table to its cursor by reference, so changes made through a Stream reach the members
// themselves.
struct MyRandom::Stream {
    std::vector<int>& table;
    int& position;
    int start;  // where reading begins in a new table
    unsigned seed_offset;
    void (DataControl::*save)(int position);
};

// Streams are numbered from 1 in the order of the array, and the number is not checked here.
const MyRandom::Stream& MyRandom::StreamOf(int stream) {
    static const Stream kStreams[kStreamCount] = {
        {_rds, _gen_equip45, 39, 0, &DataControl::SaveREI},
        {_rd2s, _forge_equip45, 201, 100001, &DataControl::SaveRFI},
        {_rd3s, _combine_yinyang, 121, 100001, &DataControl::SaveRYI},
        {_rd4s, _gen_mh, 188, 100001, &DataControl::SaveRMI},
    };
    return kStreams[stream - 1];
}

int MyRandom::RangeGenEquip45(int min, int max, int is_use_myrand) {
    // All four tables must be filled, even though one draw reads a single table.
    const bool filled = !_rds.empty() && !_rd2s.empty() && !_rd3s.empty() && !_rd4s.empty();
    if (!filled || is_use_myrand < 1 || is_use_myrand > kStreamCount || max <= min) {
        return Random::Shared().Range(min, max);
    }

    const Stream& stream = StreamOf(is_use_myrand);
    DataControl& store = *DataControl::Instance();
    const int drawn = stream.table[stream.position++];
    if (stream.position == kTableSize) {
        // The last number seeds the next table, so that a reload cannot change that one either.
        stream.position = 0;
        store.ResetRE(is_use_myrand - 1, drawn);
    }
    (store.*stream.save)(stream.position);
    // The table numbers are positive, so the remainder is too and max is left out. A drawn 1234567
    // with the range 4 to 6 gives 4 + 1 = 5.
    return min + drawn % (max - min);
}

void MyRandom::SetSeed(int stream_number, int seed) {
    const Stream& stream = StreamOf(stream_number);
    // The offset is unsigned, so a large seed wraps around instead of overflowing.
    Random generator(static_cast<int>(seed + stream.seed_offset));
    stream.table.resize(kTableSize);
    std::ranges::generate(stream.table, [&] { return generator.Range(100000, 9900000); });
    stream.position = stream.start;
    // Filling any of the streams also resets both unsaved cursors.
    _i = 1;
    _j = 108;
}

int MyRandom::Range(int min, int max) {
    return ReadUnsaved(_i, min, max);
}

int MyRandom::RangeJ(int min, int max) {
    return ReadUnsaved(_j, min, max);
}

int MyRandom::ReadUnsaved(int& position, int min, int max) {
    if (max <= min) return min;
    if (_rds.empty()) return Random::Shared().Range(min, max);
    const int drawn = _rds[position];
    // Wraps to the start and reuses the same numbers, so this reader needs no new table and leaves
    // the position of the equipment stream alone.
    position = (position + 1) % kTableSize;
    return min + drawn % (max - min);
}

void MyRandom::TestRangeJ() {
    constexpr int kDraws = 256;
    SetSeed1(1100);
    std::array<float, 10> counts{};
    // With an even spread each of the ten values gets about 0.1 of the draws.
    for (int draw = 0; draw < kDraws; ++draw) ++counts[RangeJ(0, counts.size())];
    for (size_t value = 0; value < counts.size(); ++value) LogDebug("percent {}:{}", value, counts[value] / kDraws);
}

void MyRandom::TestRepeatRange45() {
    const auto same_roll = [](const EquipmentAttr& a, const EquipmentAttr& b) {
        return a._type == b._type && a._value1 == b._value1;
    };
    std::vector<EquipmentData> made;
    int repeats = 0;
    for (int number = 0; number < 500 * 5; ++number) {
        Random::Shared().Range(4, 6);  // an ordinary roll in between must not disturb the stream
        // Of five pieces in a row, two have quality 5 and three have quality 4.
        const int quality = number % 5 < 2 ? 5 : 4;
        const auto piece =
            EquipmentGenerator::GenerateEquipment(60, 2, 6, eEquipmentType::None, -1, quality, 0.3f, kEquipStream, 0);
        // Compares with all earlier pieces, so a third identical piece logs two more repeats.
        for (const EquipmentData& earlier : made) {
            if (earlier._type == piece->_data._type &&
                std::ranges::equal(earlier._attrs, piece->_data._attrs, same_roll)) {
                LogDebug("TestRepeatRange45: Found Repeat: {}", ++repeats);
            }
        }
        made.push_back(piece->_data);
    }
}
