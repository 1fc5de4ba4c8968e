/*
 * Marks the cells of a square grid that the current map's colliders cover, then searches that grid
 * breadth first for a way. The grid is filled once, in the constructor, so a gate that opens later
 * calls for a new `MapWays`. A current map must exist by then.
 */
#include "support/map_ways.h"

#include <deque>
#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "platform/physics/collider.h"
#include "world/map/map_control.h"
#include "world/npcs/npc_action_control.h"
#include "world/things/map_fixtures.h"

namespace {

constexpr float kClearance = 0.18f;

// Barriers are judged before the collider's kind is looked at, so an enabled one blocks whatever
// its kind.
bool IsInTheWay(const Collider& collider, bool barriers_open) {
    const Object& object = collider.object();
    const auto* obstacle = object.Get<MapThingControl>();
    // The barrier of fire goes out for the frost essence, as a gate opens for its guard's fall.
    if (obstacle || object.Get<GateControl>() || object.Get<HuoYanJieJie>())
        return !barriers_open && collider.enabled() && !(obstacle && obstacle->IsBroken());
    // So does one who stands in the way until he is spoken to, and then goes.
    if (const auto* npc = object.Get<NPCActionControl>(); npc && npc->_destroy_npc)
        return !barriers_open && collider.enabled();
    const bool solid = collider.kind == Collider::Kind::Solid || collider.kind == Collider::Kind::Trigger;
    return solid && collider.enabled() && object.tag != "Enemy";
}

}  // namespace

// With a step of 0.125 a side has 336 cells, and x = 1 falls in column 8 + 168 = 176. The clamp to
// 1..334 keeps the outermost cells unused, so that a cell's eight neighbours always have valid
// indices.
int MapWays::IndexOf(Vec3 point) {
    const auto line = [](float at) { return std::clamp<int>(std::lround(at / kStep) + kSide / 2, 1, kSide - 2); };
    return line(point.z) * kSide + line(point.x);
}

Vec3 MapWays::PointOf(int index) {
    return Vec3(index % kSide - kSide / 2, 0, index / kSide - kSide / 2) * kStep;
}

MapWays::MapWays(bool barriers_open) : _blocked(kSide * kSide) {
    for (const Collider* collider : MapControl::Instance()->_map_p->GetAllBelow<Collider>(true)) {
        if (!IsInTheWay(*collider, barriers_open)) continue;
        const Collider::Shape& shape = collider->shape;
        const Vec2 half = shape.size / 2.f, outer = half + kClearance;
        const glm::mat4 matrix = collider->object().WorldMatrix();
        // Sampling at a third of a cell keeps a turned shape from leaving holes between the cells
        // it marks.
        for (float x = -outer.x; x <= outer.x; x += kStep / 3) {
            for (float z = -outer.y; z <= outer.y; z += kStep / 3) {
                const Vec2 at(x, z);
                // The distance outside the shape, zero or less within it. Corners of a box come
                // out rounded: 0.15 past both sides is 0.21 away, beyond the clearance of 0.18.
                const float outside =
                    shape.round ? glm::length(at) - half.x : glm::length(glm::max(glm::abs(at) - half, 0.f));
                if (outside < kClearance)
                    _blocked[IndexOf(matrix * glm::vec4(shape.centre.x + x, 0, shape.centre.y + z, 1))] = true;
            }
        }
    }
}

std::vector<Vec3> MapWays::Find(Vec3 from, Vec3 to, float reach) const {
    const int start = IndexOf(from);
    std::vector<int> came_from(_blocked.size(), -1);
    // The start is its own predecessor, which marks it as visited and ends the walk back.
    came_from[start] = start;
    for (std::deque<int> open = {start}; !open.empty(); open.pop_front()) {
        const int here = open.front();
        if (glm::distance(PointOf(here), to) <= reach) {
            std::vector<Vec3> way = {PointOf(here)};
            for (int step = here; step != start; step = came_from[step]) way.push_back(PointOf(came_from[step]));
            return {way.rbegin(), way.rend()};
        }
        // A diagonal costs as much as a straight step, so the way found has the fewest steps, not
        // always the least length.
        for (const int step : {1, -1, kSide, -kSide, kSide + 1, kSide - 1, 1 - kSide, -1 - kSide}) {
            // Going through the point and back applies the clamp, so a step off the edge lands on
            // a cell inside it.
            const int next = IndexOf(PointOf(here + step));
            // A hero who leans on something starts inside its margin.
            const bool leaving = _blocked[here] && glm::distance(PointOf(next), from) < 2.2f * kStep;
            if (came_from[next] >= 0 || (_blocked[next] && !leaving)) continue;
            came_from[next] = here;
            open.push_back(next);
        }
    }
    return {};
}
