#pragma once

#include <vector>

// Rolls that reloading cannot change. Each of four streams reads a table that is rebuilt from a saved seed, and goes
// on from a saved position; `DataControl::CheckRE` sets them up.
class MyRandom {
public:
    static constexpr int kUnseeded = 0;
    static constexpr int kEquipStream = 1;
    static constexpr int kForgeStream = 2;
    static constexpr int kYinYangStream = 3;
    static constexpr int kSoulStream = 4;
    static constexpr int kStreamCount = 4;
    static constexpr int kTableSize = 1024;

    // From `min` up to but not including `max`, out of the stream `is_use_myrand`, whose new position is then saved.
    // Any number that names no stream gives an ordinary roll.
    static int RangeGenEquip45(int min, int max, int is_use_myrand);

    static void SetSeed(int stream_number, int seed);
    static void SetSeed1(int seed) { SetSeed(kEquipStream, seed); }
    static void SetSeed2(int seed) { SetSeed(kForgeStream, seed); }
    static void SetSeed3(int seed) { SetSeed(kYinYangStream, seed); }
    static void SetSeed4(int seed) { SetSeed(kSoulStream, seed); }

    static void SetRei(int position) { _gen_equip45 = position; }
    static void SetRfi(int position) { _forge_equip45 = position; }
    static void SetRyi(int position) { _combine_yinyang = position; }
    static void SetRmi(int position) { _gen_mh = position; }

    // These read the equipment table at positions of their own, which are never saved.
    static int Range(int min, int max);
    static int RangeJ(int min, int max);

    // Checks for a developer, which write to the debug log: how even the draws are, and how often equipment repeats.
    static void TestRangeJ();
    static void TestRepeatRange45();

private:
    struct Stream;
    static const Stream& StreamOf(int stream);
    static int ReadUnsaved(int& position, int min, int max);

    static inline std::vector<int> _rds, _rd2s, _rd3s, _rd4s;
    static inline int _gen_equip45 = 0, _forge_equip45 = 0, _combine_yinyang = 0, _gen_mh = 0;
    static inline int _i = 0, _j = 0;
};
