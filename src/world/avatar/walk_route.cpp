#include "world/avatar/walk_route.h"

#include <algorithm>
#include <deque>
#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <limits>

#include "platform/physics/collider.h"
#include "world/avatar/player_control.h"

namespace {

// A hero who leans on something stands inside its margin: he may step out of it, this many cells at most, before the
// open ground takes him.
constexpr int kMostLeaving = 6;
// A line is looked along in steps no shorter than this, and passes what it does not lean on a hair further off than
// a touch, to be sure of it between the steps.
constexpr float kLeastLook = 0.002f, kAside = WalkRoute::kTouch + 0.003f;
// What the hero stands against, or what the walk ends against, the line may come as near as it likes.
constexpr float kNoFloor = std::numeric_limits<float>::lowest();
// What the hero stands against pushes him along it, however the line cuts into it; but the corner he heads for may
// lie inside his reach of it by this much and no more, so that he still comes to it within the length of an arrival
// and heads on from there, and is not held against it short of it.
constexpr float kSlide = 0.02f;
static_assert(kSlide < PlayerControl::kArrived);

}  // namespace

int WalkRoute::IndexOf(Vec3 point) {
    const auto line = [](float at) { return std::clamp<int>(std::lround(at / kStep) + kCells / 2, 1, kCells - 2); };
    return line(point.z) * kCells + line(point.x);
}

Vec3 WalkRoute::PointOf(int index) {
    return Vec3(index % kCells - kCells / 2, 0, index / kCells - kCells / 2) * kStep;
}

WalkRoute::WalkRoute(const Object& map, const Object* goal, bool foes_in_the_way, std::optional<Vec3> walked_to,
                     float clearance)
    : _needed(std::max(clearance, PlayerControl::kRadius)),
      _clearance(kCells * kCells, std::numeric_limits<float>::max()) {
    const auto spared = [&](const Object& foe) {
        return !foes_in_the_way || (walked_to && FlatDistance(foe.WorldPosition(), *walked_to) < kFoeSpared);
    };
    for (const Collider* collider : map.GetAllBelow<Collider>(true)) {
        const Object& object = collider->object();
        if (!collider->running() || (object.tag == "Enemy" && spared(object)) || (goal && object.IsWithin(*goal)))
            continue;
        // A trigger is kept off as well: an exit or a waystone on the way would take the team elsewhere.
        if (collider->kind == Collider::Kind::Solid || collider->kind == Collider::Kind::Trigger) Block(*collider);
    }
}

void WalkRoute::Block(const Collider& collider) {
    const glm::mat4 matrix = collider.object().WorldMatrix();
    const Vec2 scale(glm::length(Vec3(matrix[0])), glm::length(Vec3(matrix[2])));
    const Collider::Shape& shape = collider.shape;
    Vec2 half = shape.size / 2.f * scale;
    if (shape.round) half = Vec2(std::max(half.x, half.y));
    const Vec3 centre = matrix * glm::vec4(shape.centre.x, 0, shape.centre.y, 1);
    const Thing thing{.to_local = glm::inverse(matrix),
                      .centre = shape.centre,
                      .scale = scale,
                      .half = half,
                      .round = shape.round,
                      .middle = centre * Vec3(1, 0, 1),
                      .reach = glm::length(half),
                      .owner = &collider.object()};
    // A touch stops the walk, and a trigger touched on the way would take the team elsewhere or open a waystone's
    // dialog: the way keeps a touch off both.
    _things.push_back(thing);
    const float reach = thing.reach + std::max(_needed, kClearance);
    const int low = IndexOf(centre - Vec3(reach, 0, reach)), high = IndexOf(centre + Vec3(reach, 0, reach));
    for (int row = low / kCells; row <= high / kCells; ++row) {
        for (int column = low % kCells; column <= high % kCells; ++column) {
            const int index = row * kCells + column;
            _clearance[index] = std::min(_clearance[index], thing.Outside(PointOf(index)));
        }
    }
}

float WalkRoute::Thing::Outside(Vec3 point) const {
    const Vec3 local = to_local * glm::vec4(point, 1);
    const Vec2 at = (Vec2(local.x, local.z) - centre) * scale;
    if (round) return glm::length(at) - half.x;
    const Vec2 beyond = glm::abs(at) - half;
    return glm::length(glm::max(beyond, 0.f)) + std::min(std::max(beyond.x, beyond.y), 0.f);
}

bool WalkRoute::IsOpen(Vec3 point) const {
    return IsOpen(IndexOf(point));
}

bool WalkRoute::LeavesBy(int from, int to) const {
    return _clearance[to] > _clearance[from] || _clearance[to] >= PlayerControl::kRadius;
}

bool WalkRoute::InSight(Vec3 from, Vec3 to, bool ends_there) const {
    const float length = glm::distance(from, to);
    const int samples = static_cast<int>(length / (kStep / 2)) + 1;
    // Out of the margin he stands in first, as the search let him: straight away from what he leans on.
    int last = IndexOf(from);
    bool leaving = !IsOpen(last);
    for (int i = 1; i <= samples; ++i) {
        const int at = IndexOf(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(samples)));
        if (IsOpen(at)) leaving = false;
        if (!IsOpen(at) && (!leaving || (at != last && !LeavesBy(last, at)))) return false;
        last = at;
    }
    return !Brushes(from, to, ends_there);
}

bool WalkRoute::Brushes(Vec3 from, Vec3 to, bool ends_there) const {
    const Vec3 way = (to - from) * Vec3(1, 0, 1);
    const float length = glm::length(way);
    // What stands near the line, and how near the line may come to it now: its floor.
    struct Near {
        const Thing* thing;
        float floor;
        bool touching, leaned_on_at_the_end;
    };
    std::vector<Near> near;
    for (const Thing& thing : _things) {
        const float along =
            length > 0 ? std::clamp(glm::dot(thing.middle - from, way) / (length * length), 0.f, 1.f) : 0;
        if (FlatDistance(thing.middle, from + way * along) > thing.reach + kAside) continue;
        if (_brushed && thing.owner->IsWithin(*_brushed)) continue;
        // What he stands against he is pushed along; what the walk ends against he touches on the way in, as it must.
        const float stood = thing.Outside(from), ends = ends_there ? thing.Outside(to) : kAside;
        const bool touching = stood < kTouch, leaned_on_at_the_end = ends < kAside;
        if (touching && !leaned_on_at_the_end && thing.Outside(to) < std::min(stood, PlayerControl::kRadius) - kSlide)
            return true;
        near.push_back({&thing, touching || leaned_on_at_the_end ? kNoFloor : std::min(stood, kAside), touching,
                        leaned_on_at_the_end});
    }
    // Along the line by the room there is: nothing comes nearer than its floor within that step.
    for (float walked = 0; !near.empty();) {
        const Vec3 point = length > 0 ? from + way * (walked / length) : from;
        float room = std::numeric_limits<float>::max();
        for (Near& close : near) {
            const float off = close.thing->Outside(point);
            if (off < close.floor) return true;
            // Clear of it, he keeps as clear of it as he has come, up to a touch and a hair; until then the step goes
            // no further than he could come clear of it.
            close.touching = close.touching && off < kTouch;
            if (close.leaned_on_at_the_end) continue;
            if (close.touching) {
                room = std::min(room, kTouch - off);
                continue;
            }
            close.floor = std::max(close.floor, std::min(off, kAside));
            room = std::min(room, off - close.floor);
        }
        if (walked >= length) break;
        walked = std::min(length, walked + std::max(room, kLeastLook));
    }
    return false;
}

Vec3 WalkRoute::ShortOf(Vec3 before, Vec3 corner) {
    return corner - Normalised(corner - before) * std::min(PlayerControl::kArrived, glm::distance(before, corner));
}

std::vector<Vec3> WalkRoute::Find(Vec3 from, Vec3 to, bool* reached) const {
    from.y = to.y = 0;
    const int start = IndexOf(from), goal = IndexOf(to);
    // Nothing in the way: straight there, whatever way round the cells would go.
    if (IsOpen(goal) && InSight(from, to, true)) {
        if (reached) *reached = true;
        return {to};
    }
    std::vector<int> came_from(_clearance.size(), -1);
    std::vector<signed char> leaving(_clearance.size(), 0);
    // The first step is from where he stands. A step near what is solid may graze it, from the cell or from as far
    // short of it as the walker turns there; one in the open keeps clear by the margin.
    const auto grazes = [&](int here, int next) {
        if (here == start) return Brushes(from, PointOf(next), false);
        if (std::min(_clearance[here], _clearance[next]) >= kClearance) return false;
        const Vec3 corner = PointOf(here), came = came_from[here] == start ? from : PointOf(came_from[here]);
        return Brushes(corner, PointOf(next), false) || Brushes(ShortOf(came, corner), PointOf(next), false);
    };
    came_from[start] = start;
    leaving[start] = IsOpen(start) ? 0 : 1;
    // The open cell nearest the goal, of those that can be reached; the first found of the nearest is the nearest way.
    int best = -1;
    float best_distance = std::numeric_limits<float>::max();
    for (std::deque<int> open = {start}; !open.empty(); open.pop_front()) {
        const int here = open.front();
        if (IsOpen(here)) {
            const float distance = glm::distance(PointOf(here), to);
            if (distance < best_distance - 1e-4f) best_distance = distance, best = here;
            if (here == goal) break;
        }
        for (const auto& [dx, dz] : {std::pair(1, 0), {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
            const int next = IndexOf(PointOf(here + dz * kCells + dx));
            if (came_from[next] >= 0) continue;
            if (!IsOpen(next) && (!leaving[here] || leaving[here] >= kMostLeaving || !LeavesBy(here, next))) continue;
            // A corner is cut only where both cells beside it are open.
            if (dx && dz && !leaving[here] && (!IsOpen(here + dx) || !IsOpen(here + dz * kCells))) continue;
            if (grazes(here, next)) continue;
            came_from[next] = here;
            leaving[next] = IsOpen(next) ? 0 : static_cast<signed char>(leaving[here] + 1);
            open.push_back(next);
        }
    }
    if (reached) *reached = best == goal;
    if (best < 0) return {};

    std::vector<Vec3> cells;
    for (int step = best; step != start; step = came_from[step]) cells.push_back(PointOf(step));
    std::ranges::reverse(cells);
    const Vec3 end = best == goal ? to : PointOf(best);
    if (cells.empty()) cells.push_back(end);
    cells.back() = end;
    // Pulled straight: each corner is the last cell in sight of the one before, from the corner and from as far short
    // of it as the walker may turn, on his way in from as far short of the one before.
    std::vector<Vec3> corners;
    Vec3 anchor = from, turned = from;
    for (size_t i = 0; i < cells.size(); ++i) {
        const bool ends = i + 2 == cells.size() && best == goal;
        if (i + 1 < cells.size() && InSight(anchor, cells[i + 1], ends) &&
            (turned == anchor || !Brushes(turned, cells[i + 1], ends)))
            continue;
        corners.push_back(cells[i]);
        turned = ShortOf(turned, cells[i]);
        anchor = cells[i];
    }
    // The last step leans on what stands where it was tapped.
    if (best != goal) corners.push_back(to);
    return corners;
}
