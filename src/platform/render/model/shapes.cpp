/*
 * Builds solids as lists of points with faces that index them. Every shape but Plate stacks
 * cross-sections and hands them to Loft, which merges coinciding points through AddPoints and
 * drops collapsed faces through AddFace, so a tip or a ridge needs no special case. Plate cuts a
 * flat outline into triangles and walls its edge. The order of points and sections decides which
 * way faces look. Roughen works on a finished solid.
 */
#include "platform/render/model/shapes.h"

#include <algorithm>
#include <glm/trigonometric.hpp>
#include <numeric>

#include "platform/render/bounds.h"
#include "platform/render/noise.h"

namespace shapes {
namespace {

// A cross-section, in order of yaw.
using Section = std::vector<Vec3>;

// Where two levels coincide, a side arrives as {4, 5, 5, 4}; it shrinks to {4, 5, 4}, then {4, 5},
// and is dropped.
void AddFace(Solid& solid, std::vector<int> face) {
    face.erase(std::unique(face.begin(), face.end()), face.end());
    if (face.front() == face.back()) face.pop_back();
    if (face.size() >= 3) solid.faces.push_back(std::move(face));
}

// Points that coincide become one, so that a tip has a single outline.
std::vector<int> AddPoints(Solid& solid, const Section& section) {
    std::vector<int> indices;
    for (const Vec3 point : section) {
        const auto same = std::ranges::find_if(solid.points, [&](Vec3 p) { return glm::distance(p, point) < 1e-3f; });
        // For a new point this is the current size, the index it is about to get. It must be taken
        // before push_back, which can invalidate `same`.
        indices.push_back(static_cast<int>(same - solid.points.begin()));
        if (same == solid.points.end()) solid.points.push_back(point);
    }
    return indices;
}

// A skin over sections of equal length, from the bottom up.
Solid Loft(const std::vector<Section>& sections, bool capped = true) {
    Solid solid;
    std::vector<int> below = AddPoints(solid, sections.front());
    if (capped) AddFace(solid, {below.rbegin(), below.rend()});
    for (size_t level = 1; level < sections.size(); ++level) {
        const std::vector<int> above = AddPoints(solid, sections[level]);
        for (size_t i = 0; i < above.size(); ++i) {
            const size_t next = (i + 1) % above.size();
            // Both levels are indexed by the same i, so sections need equal lengths even where
            // their points coincide.
            AddFace(solid, {below[i], below[next], above[next], above[i]});
        }
        below = above;
    }
    if (capped) AddFace(solid, below);
    return solid;
}

// A flat side faces +z, where a figure has its eyes.
Section Oval(Vec2 size, float y, int sides) {
    Section section;
    for (int i = 0; i < sides; ++i) {
        // The half step puts a corner on either side of yaw 0. Four sides of size (2, 2) have
        // corners about 0.71 out on each axis, so the flats lie inside the size.
        section.push_back(DirectionOf((i + 0.5f) * 360 / sides) * Vec3(size.x, 0, size.y) * 0.5f + Vec3(0, y, 0));
    }
    return section;
}

Section Oblong(Vec2 size, float y, float bevel) {
    // The result has eight points whatever the bevel, so any two can be lofted. Without a bevel
    // `in` equals `out`, and the pairs merge into four corners.
    const Vec2 out = glm::max(size * 0.5f, 0.f), in = glm::max(out - bevel, 0.f);
    return {{in.x, y, out.y},   {out.x, y, in.y},   {out.x, y, -in.y}, {in.x, y, -out.y},
            {-in.x, y, -out.y}, {-out.x, y, -in.y}, {-out.x, y, in.y}, {-in.x, y, out.y}};
}

Vec2 Footprint(Vec3 size) {
    return {size.x, size.z};
}

// The profile is in shares of the size: widths from 0 to 1, heights from -0.5 to 0.5.
Solid Spun(const std::vector<Vec2>& profile, Vec3 size, int sides) {
    std::vector<Section> sections;
    for (const Vec2 step : profile) sections.push_back(Oval(Footprint(size) * step.x, size.y * step.y, sides));
    return Loft(sections);
}

float Turn(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Cuts ears off an anticlockwise outline.
std::vector<std::vector<int>> Triangulate(const std::vector<Vec2>& outline) {
    std::vector<int> left(outline.size());
    std::iota(left.begin(), left.end(), 0);
    std::vector<std::vector<int>> triangles;
    // `misses` counts the corners tried since the last cut. A full round without an ear ends the
    // loop, so an outline that crosses itself cannot hang it.
    for (size_t at = 0, misses = 0; left.size() >= 3 && misses < left.size(); at = (at + 1) % left.size()) {
        const std::vector<int> ear{left[(at + left.size() - 1) % left.size()], left[at], left[(at + 1) % left.size()]};
        const Vec2 a = outline[ear[0]], b = outline[ear[1]], c = outline[ear[2]];
        const auto covered = [&](Vec2 p) {
            return p != a && p != b && p != c && Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
        };
        ++misses;
        if (Turn(a, b, c) < 0 || std::ranges::any_of(outline, covered)) continue;
        triangles.push_back(ear);
        left.erase(left.begin() + static_cast<int>(at));
        misses = 0;
    }
    return triangles;
}

}  // namespace

Solid Box(Vec3 size, Vec2 top, float bevel) {
    const Vec2 low = Footprint(size), high = low * top;
    const float y = size.y / 2;
    if (bevel <= 0) return Loft({Oblong(low, -y, 0), Oblong(high, y, 0)});
    // With size 1, a full top and a bevel of 0.1, the width holds up to y 0.4, then drops from 1
    // to 0.8 at 0.5. The bottom edge stays sharp.
    return Loft({Oblong(low, -y, bevel), Oblong(high, y - bevel, bevel), Oblong(high - 2 * bevel, y, bevel / 2)});
}

Solid Cylinder(Vec3 size, Vec2 top, int sides) {
    return Loft({Oval(Footprint(size), -size.y / 2, sides), Oval(Footprint(size) * top, size.y / 2, sides)});
}

Solid Ball(Vec3 size, int sides) {
    const int bands = std::max(sides * 2 / 3, 3);
    std::vector<Vec2> profile;
    for (int i = 0; i <= bands; ++i) {
        const Vec3 round = DirectionOf(180.f * i / bands);
        profile.emplace_back(round.x, -round.z / 2);
    }
    return Spun(profile, size, sides);
}

Solid Dome(Vec3 size, int sides) {
    return Spun({{1, -0.5f}, {0.9f, -0.02f}, {0.55f, 0.35f}, {0, 0.5f}}, size, sides);
}

Solid Gem(Vec3 size, int sides) {
    return Spun({{0, -0.5f}, {1, 0}, {0, 0.5f}}, size, sides);
}

Solid Rock(Vec3 size, int sides) {
    return Spun({{0.85f, -0.5f}, {1, -0.12f}, {0.85f, 0.26f}, {0.42f, 0.5f}}, size, sides);
}

Solid Ring(Vec3 size, float thickness, int sides) {
    const Vec2 outer = Footprint(size), inner = outer - 2 * thickness;
    const float y = size.y / 2;
    const Section start = Oval(outer, -y, sides);
    // Goes up the outside, in over the top, down the inside and back to `start`, whose points
    // AddPoints finds again. That closes the band, so it takes no caps.
    return Loft({start, Oval(outer, y, sides), Oval(inner, y, sides), Oval(inner, -y, sides), start}, false);
}

Solid Roof(Vec3 size, Vec2 top) {
    struct Course {
        float inward, height, sweep;
    };
    std::vector<Section> sections;
    for (const Course course :
         {Course{1, 0, 0}, {0.03f, 0, 0.2f}, {0, 0.07f, 0.22f}, {0.3f, 0.22f, 0.04f}, {0.64f, 0.52f, 0}, {1, 1, 0}}) {
        const Vec2 half = Footprint(size) * glm::mix(Vec2(1), top, course.inward) * 0.5f;
        Section& section = sections.emplace_back();
        for (int side = 0; side < 4; ++side) {
            // 1 is the corner; -1 is left out because the neighbouring side places that one.
            for (const float along : {-0.55f, 0.f, 0.55f, 1.f}) {
                const Vec3 flat = DirectionOf(side * 90.f) + DirectionOf(side * 90.f + 90) * along;
                // The cube keeps the sweep near the corners: 0.55 gets about 0.17 of it, 1 gets it
                // all.
                const float sweep = course.sweep * along * along * std::abs(along);
                const Vec2 at = Vec2(flat.x, flat.z) * half * (1 + sweep * 0.3f);
                section.emplace_back(at.x, (course.height + sweep - 0.5f) * size.y, at.y);
            }
        }
    }
    return Loft(sections);
}

Solid Lathe(const std::vector<Vec2>& profile, int sides) {
    // A size of 1 turns Spun's shares into lengths, so (2, 3) is a ring 2 across at height 3.
    return Spun(profile, Vec3(1), sides);
}

Solid Plate(std::vector<Vec2> outline, float thickness) {
    const int count = static_cast<int>(outline.size());
    float area = 0;
    // This adds up to twice the signed area, wherever the origin lies. A negative sum means a
    // clockwise outline, which Triangulate cannot cut.
    for (int i = 0; i < count; ++i) area += Turn(Vec2(0), outline[i], outline[(i + 1) % count]);
    if (area < 0) std::ranges::reverse(outline);

    Solid solid;
    for (const float z : {thickness / 2, -thickness / 2}) {
        for (const Vec2 point : outline) solid.points.emplace_back(point, z);
    }
    for (const auto& front : Triangulate(outline)) {
        solid.faces.push_back(front);
        // Back points follow the front ones, so with four points {3, 0, 1} pairs with {5, 4, 7},
        // reversed to face the other way.
        solid.faces.push_back({front[2] + count, front[1] + count, front[0] + count});
    }
    for (int i = 0; i < count; ++i) solid.faces.push_back({i, i + count, (i + 1) % count + count, (i + 1) % count});
    return solid;
}

Solid Tube(const std::vector<Vec3>& path, const std::vector<float>& widths, int sides) {
    std::vector<Section> sections;
    Vec3 right(1, 0, 0);
    for (size_t i = 0; i < path.size(); ++i) {
        const Vec3 along = Normalised(path[std::min(i + 1, path.size() - 1)] - path[i ? i - 1 : 0]);
        // Each section keeps the turn of the one before, so that the tube does not twist.
        if (std::abs(glm::dot(right, along)) > 0.99f) right = Vec3(right.z, right.x, right.y);
        right = Normalised(right - along * glm::dot(right, along));
        Section& section = sections.emplace_back(Oval(Vec2(widths[i]), 0, sides));
        // On a path straight up with `right` along x, the cross product is +z, so the oval keeps
        // its order of yaw and the sides face outward.
        for (Vec3& point : section) point = path[i] + right * point.x + glm::cross(right, along) * point.z;
    }
    return Loft(sections);
}

void Roughen(Solid& solid, float share, int seed) {
    Bounds bounds;
    for (const Vec3 point : solid.points) bounds.Include(point);
    for (int i = 0; Vec3 & point : solid.points) {
        // Points move either way: a share of 0.16 on a size of 2 shifts them by at most 0.16.
        // Faces share points by index, so no gaps open.
        point += (Vec3(Scatter(i, 0, seed), Scatter(i, 1, seed), Scatter(i, 2, seed)) - 0.5f) * bounds.size() * share;
        ++i;
    }
    std::vector<std::vector<int>> triangles;
    for (const auto& face : solid.faces) {
        // Moved corners may no longer lie in one plane, but three always do. {0, 1, 2, 3} becomes
        // {0, 1, 2} and {0, 2, 3}.
        for (size_t i = 2; i < face.size(); ++i) triangles.push_back({face[0], face[i - 1], face[i]});
    }
    solid.faces = std::move(triangles);
}

}  // namespace shapes
