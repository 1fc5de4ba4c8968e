#pragma once

#include <optional>
#include <string>

// "3_4": the area or mode, and the map within it.
struct MapIndex {
    static constexpr int kAreas = 6, kMapsPerArea = 10, kDungeonSub = 10;
    static constexpr int kEvenIce = 50, kMine = 60, kFireLand = 70, kHeaven = 80, kLianHun = 90;
    static constexpr char kHome[] = "0_0";

    int main = 0, sub = 0;

    // Digits, "_", digits, and nothing else.
    static std::optional<MapIndex> Parse(std::string_view text);
    std::string Text() const;
    int Reach() const { return main * 100 + sub; }
    // Counts the story's maps from 0.
    int Step() const { return main * kMapsPerArea + sub; }
};
