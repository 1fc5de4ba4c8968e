/*
 * Keeps circular movers out of solids on the x/z plane and tells them what they have met, using
 * Box2D's shape tests without a Box2D world. `physics::Settle` sweeps each mover from `_swept_to`
 * to its present place, pushes it out of solids and gathers contacts in `_met`. `physics::Step`
 * settles once more, then turns `_met` into `_touching` and signals only what is new. Settling may
 * thus happen several times between steps without losing a contact. Rays take a separate path
 * through `Contacts::Cast`.
 */
#include "platform/physics/collider.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>

#include "platform/base/numbers.h"
#include "platform/scene/object.h"

namespace {

constexpr float kLongestSweep = 0.5f;
constexpr int kMostPushes = 8;

// Holds each collider from its constructor to its destructor, switched off or not, so every loop
// over it has to check `running()`.
std::vector<Collider*> colliders;

Vec2 Flat(Vec3 point) {
    return {point.x, point.z};
}

b2Vec2 ToBox2d(Vec2 point) {
    return {point.x, point.y};
}

bool Holds(const std::vector<Ref<Collider>>& list, const Collider* collider) {
    return std::ranges::find(list, collider, &Ref<Collider>::get) != list.end();
}

}  // namespace

class Contacts {
public:
    // References are collected first because listeners called from `Report` may create or destroy
    // colliders, which changes the list.
    static std::vector<Ref<Collider>> Movers() {
        std::vector<Ref<Collider>> movers;
        for (Collider* collider : colliders) {
            if (collider->kind == Collider::Kind::Mover && collider->running()) movers.emplace_back(collider);
        }
        return movers;
    }

    static void Settle(Collider& mover) {
        const Collider::Placement place = mover.Place();
        const float radius = place.half_size.x;
        Vec2 at = mover._swept_to.value_or(place.centre);
        if (glm::distance(at, place.centre) > kLongestSweep) at = place.centre;
        const Vec2 way = place.centre - at;
        // The search is centred on the end of the move, so it must reach back over its whole
        // length. One radius is the mover's own; the second leaves room for pushes.
        const std::vector<Body> near = BodiesNear(place.centre, 2 * radius + glm::length(way) + Collider::kSkin);

        // A stride is at most half a radius until the cap of 64 applies. With radius 0.12 and a
        // move of 0.2, 0.2 / 0.06 truncates to 3, which makes 4 strides of 0.05.
        const int strides = std::clamp(Truncate(glm::length(way) / (radius / 2)) + 1, 1, 64);
        Vec2 pushed(0);
        for (int stride = strides - 1; stride >= 0; --stride) {
            const Vec2 unhindered = place.centre - way * (static_cast<float>(stride) / static_cast<float>(strides));
            // The push so far is carried into the next stride, so a mover held by a wall still
            // slides along it.
            pushed += PushOut(unhindered + pushed, radius, near);
            at = unhindered + pushed;
            // Contacts are gathered at every stride, so a trigger crossed in mid-move is noticed
            // too. The skin is needed because a mover just pushed out no longer overlaps the
            // solid.
            for (const Body& body : near) {
                if (body.Overlap(at, radius + Collider::kSkin) && !Holds(mover._met, body.collider))
                    mover._met.push_back(body.collider);
            }
        }
        mover._swept_to = at;
        if (pushed != Vec2(0))
            mover.object().SetWorldPosition(mover.object().WorldPosition() + Vec3(pushed.x, 0, pushed.y));
    }

    static void Report(const Ref<Collider>& mover) {
        // The inner exchange empties `_met` into `_touching`, and the outer one yields the
        // previous `_touching`. If that held A and `_met` holds A and B, only B is signalled.
        const auto before = std::exchange(mover->_touching, std::exchange(mover->_met, {}));
        // Loops over a copy, since a listener that switches the mover off clears `_touching`.
        for (const Ref<Collider>& other : std::vector(mover->_touching)) {
            // A listener may have destroyed either, or switched it off.
            if (!mover || !mover->running()) return;
            if (!other || !other->running() || Holds(before, other)) continue;
            (other->kind == Collider::Kind::Trigger ? mover->entered : mover->touched).Emit(*other);
        }
    }

    // The distance along the ray to where it enters the collider.
    static std::optional<float> Cast(Collider& collider, const Ray& ray, float max_distance) {
        // Must come first: building the body calls `Place`, which fills the `_placement` read
        // next.
        const Body body(collider);
        const float floor = collider._placement->floor - ray.origin.y, top = floor + collider.height;
        // The stretch of the ray between floor and top. From a height of 10 straight down onto a
        // collider at 0 with height 0.5, it runs from 9.5 to 10.
        float from = 0, to = max_distance;
        if (ray.direction.y != 0) {
            from = std::max(from, std::min(floor / ray.direction.y, top / ray.direction.y));
            to = std::min(to, std::max(floor / ray.direction.y, top / ray.direction.y));
        } else if (floor > 0 || top < 0) {
            return std::nullopt;
        }
        if (from > to) return std::nullopt;

        const b2RayCastInput stretch{ToBox2d(Flat(ray.At(from))), ToBox2d(Flat(ray.At(to))), 1};
        // Covers a ray that comes in through the top or starts inside, which Box2D's ray cast does
        // not report, and a vertical ray, whose stretch is a single point on the plane.
        if (body.shape().TestPoint(body.transform, stretch.p1)) return from;
        b2RayCastOutput hit;
        if (!body.shape().RayCast(&hit, stretch, body.transform, 0)) return std::nullopt;
        return glm::mix(from, to, hit.fraction);
    }

private:
    // A collider in Box2D's terms, whose y is the world's z.
    struct Body {
        explicit Body(Collider& from) : collider(&from) {
            const Collider::Placement& place = from.Place();
            // Box2D's angle turns x towards its y, here the world's z, which is opposite to yaw.
            transform.Set(ToBox2d(place.centre), -glm::radians(place.yaw));
            circle.m_radius = place.half_size.x;
            box.SetAsBox(place.half_size.x, place.half_size.y);
            // `SetAsBox` gives the polygon a small skin, which would hold movers off the wall, so
            // this has to follow it.
            box.m_radius = 0;
        }

        const b2Shape& shape() const { return collider->shape.round ? static_cast<const b2Shape&>(circle) : box; }

        // The shortest move that takes a circle out of it.
        std::optional<Vec2> Overlap(Vec2 centre, float radius) const {
            b2CircleShape visitor;
            visitor.m_radius = radius;
            const b2Transform there(ToBox2d(centre), b2Rot(0));
            b2Manifold manifold;
            if (collider->shape.round) {
                b2CollideCircles(&manifold, &circle, transform, &visitor, there);
            } else {
                b2CollidePolygonAndCircle(&manifold, &box, transform, &visitor, there);
            }
            if (manifold.pointCount == 0) return std::nullopt;
            b2WorldManifold contact;
            contact.Initialize(&manifold, transform, shape().m_radius, there, radius);
            // The separation is negative in an overlap, and the normal points from this body to
            // the visitor. Circles of radius 0.3 and 0.12 with centres 0.4 apart have a separation
            // of -0.02, so the visitor moves 0.02 away.
            return Vec2(contact.normal.x, contact.normal.y) * -contact.separations[0];
        }

        Collider* collider;
        b2Transform transform;
        b2CircleShape circle;
        b2PolygonShape box;
    };

    static std::vector<Body> BodiesNear(Vec2 point, float distance) {
        std::vector<Body> near;
        for (Collider* other : colliders) {
            if (!other->running() || (other->kind != Collider::Kind::Solid && other->kind != Collider::Kind::Trigger))
                continue;
            const Collider::Placement& place = other->Place();
            if (glm::distance(place.centre, point) <= place.reach + distance) near.emplace_back(*other);
        }
        return near;
    }

    // The deepest overlap goes first: along a wall of tiles, that also clears the next tile's corner, which would
    // otherwise push the mover back.
    static Vec2 PushOut(Vec2 centre, float radius, const std::vector<Body>& near) {
        Vec2 pushed(0);
        // Leaving one solid may lead into another, so each round measures afresh. The limit ends
        // the loop where solids push back and forth; the mover may then still overlap.
        for (int round = 0; round < kMostPushes; ++round) {
            Vec2 deepest(0);
            for (const Body& body : near) {
                if (body.collider->kind != Collider::Kind::Solid) continue;
                const Vec2 push = body.Overlap(centre + pushed, radius).value_or(Vec2(0));
                if (glm::length(push) > glm::length(deepest)) deepest = push;
            }
            if (glm::length(deepest) < 1e-5f) break;
            pushed += deepest;
        }
        return pushed;
    }
};

Collider::Collider(Kind kind, Shape shape) : kind(kind), shape(shape), height(kind == Kind::Surface ? 0 : 0.5f) {
    colliders.push_back(this);
}

Collider::~Collider() {
    std::erase(colliders, this);
}

// Once switched on again, it computes its place anew, counts its first move as a jump and reports
// contacts that still stand as new ones.
void Collider::OnDisable() {
    _placement.reset();
    _swept_to.reset();
    _met.clear();
    _touching.clear();
}

Collider* Collider::TouchingOn(const Object& other) const {
    const auto found = std::ranges::find_if(
        _touching, [&](const Ref<Collider>& touched) { return touched && &touched->object() == &other; });
    return found == _touching.end() ? nullptr : found->get();
}

const Collider::Placement& Collider::Place() {
    if (_placement && stationary) return *_placement;
    const glm::mat4 matrix = object().WorldMatrix();
    const Vec3 centre = matrix * glm::vec4(shape.centre.x, 0, shape.centre.y, 1);
    // The lengths of the matrix columns are the object's scale: a size of 1 at scale 2 gives a
    // half size of 1. A circle under uneven scale takes the larger half, and so stays a circle.
    Vec2 half = shape.size * Vec2(glm::length(matrix[0]), glm::length(matrix[2])) / 2.f;
    if (shape.round) half = Vec2(std::max(half.x, half.y));
    return _placement.emplace(Placement{Flat(centre), half, YawOf(matrix[2]), centre.y, glm::length(half)});
}

namespace physics {

std::vector<Hit> RayCast(const Ray& ray, float max_distance) {
    std::vector<Hit> hits;
    for (Collider* collider : colliders) {
        const auto distance = collider->running() ? Contacts::Cast(*collider, ray, max_distance) : std::nullopt;
        if (distance) hits.push_back({collider, ray.At(*distance), *distance});
    }
    std::ranges::stable_sort(hits, {}, &Hit::distance);
    return hits;
}

void Settle() {
    for (const auto& mover : Contacts::Movers()) Contacts::Settle(*mover);
}

// All movers are settled before the first listener runs. A listener may destroy a mover later in
// the list, hence the check.
void Step() {
    Settle();
    for (const auto& mover : Contacts::Movers()) {
        if (mover) Contacts::Report(mover);
    }
}

}  // namespace physics
