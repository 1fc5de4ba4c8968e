#pragma once

#include <vector>

#include "platform/base/math.h"

// A closed surface of convex faces, each listed clockwise as seen from outside.
struct Solid {
    std::vector<Vec3> points;
    std::vector<std::vector<int>> faces;
};

// Those with a `size` are centred in a box of that size. `top` is the size of the top as a share of the bottom's.
namespace shapes {

Solid Box(Vec3 size, Vec2 top, float bevel);
Solid Cylinder(Vec3 size, Vec2 top, int sides);
Solid Ball(Vec3 size, int sides);
Solid Dome(Vec3 size, int sides);
Solid Gem(Vec3 size, int sides);
Solid Rock(Vec3 size, int sides);
// Lies flat; its band is `size.y` high and `thickness` across.
Solid Ring(Vec3 size, float thickness, int sides);
// Hipped, with hollow slopes and corners that sweep up.
Solid Roof(Vec3 size, Vec2 top);

// A profile of (width, y) from the bottom up, spun about the y axis.
Solid Lathe(const std::vector<Vec2>& profile, int sides);
// An outline in x and y, which may be hollow in places, given a thickness along z.
Solid Plate(std::vector<Vec2> outline, float thickness);
// Along the path, with a width at each of its points.
Solid Tube(const std::vector<Vec3>& path, const std::vector<float>& widths, int sides);

// Moves each point by up to `share` of the solid's size, and breaks the faces into triangles.
void Roughen(Solid& solid, float share, int seed);

}  // namespace shapes
