#pragma once

#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/signal.h"
#include "platform/scene/component.h"

// A circle or a box standing on the x/z plane. It follows its object's position, yaw and scale, and counts only
// while it is running. Whoever touches it reads the tag of its object.
//
//     rock.Add<Collider>(Collider::Kind::Solid, Collider::Circle(0.3f));
//     hero.Add<Collider>(Collider::Kind::Mover, Collider::Circle(0.12f)).touched.Connect(*this, ...);
class Collider : public Component {
public:
    enum class Kind {
        Solid,    // stops movers
        Trigger,  // notices them
        Mover,    // a circle that is pushed out of solids, though not out of other movers
        Surface,  // is hit by rays and nothing else: the ground
    };

    struct Shape {
        Vec2 size;
        bool round;
        Vec2 centre;
    };

    // A mover touches what stands this near its edge, as it does what it was pushed out of.
    static constexpr float kSkin = 0.004f;

    static Shape Circle(float radius, Vec2 centre = Vec2(0)) { return {Vec2(radius * 2), true, centre}; }
    static Shape Box(Vec2 size, Vec2 centre = Vec2(0)) { return {size, false, centre}; }

    Collider(Kind kind, Shape shape);
    ~Collider() override;

    Kind kind;
    Shape shape;
    float height;  // above its object, for rays; a surface starts with none
    // A promise that it stays where it is for as long as it is switched on, which makes it almost free. For walls.
    bool stationary = false;

    // On a mover, with the other collider, in the fixed step in which they meet.
    Signal<Collider&> touched;  // a solid
    Signal<Collider&> entered;  // a trigger

    // A mover is swept from where it was, so that it cannot pass through a thin wall; a move of more than half a unit
    // counts as a jump. This makes the move just made a jump, however short.
    void Warp() { _swept_to.reset(); }
    // On a mover, the collider of that object that it touched as of the last fixed step, if any: a touch is told
    // only as it begins, and this is how one that lasts is seen.
    Collider* TouchingOn(const Object& other) const;

private:
    friend class Contacts;

    // Where it is in the world.
    struct Placement {
        Vec2 centre, half_size;
        float yaw, floor, reach;
    };

    void OnDisable() override;
    const Placement& Place();

    std::optional<Placement> _placement;
    std::optional<Vec2> _swept_to;
    std::vector<Ref<Collider>> _met;       // since the last fixed step
    std::vector<Ref<Collider>> _touching;  // as of the last fixed step
};

namespace physics {

struct Hit {
    Collider* collider;
    Vec3 point;
    float distance;
};

// Every collider that the ray meets, the nearest first.
std::vector<Hit> RayCast(const Ray& ray, float max_distance = 1000);

// For the scene. `Settle` pushes the movers out of solids, so that no frame shows one inside; `Step` does that too,
// and reports the contacts that have begun.
void Settle();
void Step();

}  // namespace physics
