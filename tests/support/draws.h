#pragma once

#include <functional>
#include <vector>

class Random;

// Sets the shared generator so that its very next draw is the one given: for a float, the nearest one at or below
// it that the generator can draw.
void NextFloatDraw(float min, float max, float value);
// The same for another generator, such as the one of looks and sounds.
void NextFloatDraw(Random& generator, float min, float max, float value);
void NextIntDraw(int min, int max, int value);
// The first float draw from `min` to `max` above `value`.
float DrawAbove(float min, float max, float value);
// Seeds the shared generator with the first seed under which `wanted` holds of a copy of it, for rules that draw
// several times in a row.
void SeedWhere(const std::function<bool(Random&)>& wanted);

// Several chosen draws in a row.
namespace draws {

// One coming draw, as the range that the game asks for and the value it should get.
struct Draw {
    enum class Kind { Float, Int } kind;
    double min, max, value;
};

// A float from `min` to `max`, both included.
inline Draw Float(double value, double min = 0, double max = 1) {
    return {Draw::Kind::Float, min, max, value};
}
// An integer from `min` up to but not including `max`.
inline Draw Int(int value, int min, int max) {
    return {Draw::Kind::Int, double(min), double(max), double(value)};
}

// A draw that comes between the ones a test means, whatever its value.
inline Draw Any() {
    return Int(0, 0, 1);
}

// The shared generator's next draws are these, in order (a float as near its value as the generator can come).
// Returns false when no such state was found, as it may be for three draws or more. The generator cannot give every
// float: 0.5, for one, comes out as 0.49999997 or 0.50000003, so a test names the side of a chance that it means.
bool Next(const std::vector<Draw>& coming);

}  // namespace draws
