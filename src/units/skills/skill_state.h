#pragma once

#include <array>

// A hero's stored progress in one skill. A rune level of -1 is a rune not yet open.
struct SkillState {
    int _level = 0;
    int _rune0_lv = 0;
    int _rune1_lv = 0;
    int _rune2_lv = 0;

    static constexpr SkillState Untrained() { return {1, -1, -1, -1}; }

    int& rune_lv(int index) { return index == 0 ? _rune0_lv : index == 1 ? _rune1_lv : _rune2_lv; }
    std::array<int, 3> rune_lvs() const { return {_rune0_lv, _rune1_lv, _rune2_lv}; }
    bool operator==(const SkillState&) const = default;
};
