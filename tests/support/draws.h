#pragma once

#include <functional>

class Random;

// Sets the shared generator so that its very next draw is the one given: for a float, the nearest one at or below
// it that the generator can draw.
void NextFloatDraw(float min, float max, float value);
void NextIntDraw(int min, int max, int value);
// The first float draw from `min` to `max` above `value`.
float DrawAbove(float min, float max, float value);
// Seeds the shared generator with the first seed under which `wanted` holds of a copy of it, for rules that draw
// several times in a row.
void SeedWhere(const std::function<bool(Random&)>& wanted);
