#pragma once

#include <glm/mat4x4.hpp>
#include <optional>

#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace content {
class Node;
}

// The light and the air of a place.
struct Lighting {
    Color light{1.1f, 1.04f, 0.93f};  // multiplies what faces the sun
    Color shade{0.5f, 0.54f, 0.7f};   // and what faces away
    Vec3 sun{-0.55f, 0.75f, -0.4f};   // towards it, for a viewer who looks along +z
    Color background = Color::Hex(0x1d1719);
    // Between these distances from the eye, things fade into the background.
    float fog_start = 100, fog_end = 200;
    float saturation = 1;

    // {background: 9cc8b8, fog: [6, 13], light: [1.1, 1, 0.9], shade: [0.5, 0.5, 0.7]}; each may be left out.
    static Lighting Read(const content::Node& node);
};

// Looks along its object's +z. The world is drawn through one camera, `Main`.
class Camera : public Component {
public:
    float field_of_view = 35;  // vertical, in degrees
    Lighting lighting;
    float blur = 0;  // about this many pixels, on a screen 720 high
    // For a view that stands: what does not move is drawn once and copied under every frame, until the view, the
    // light, the size or what stands still changes. Wind in the trees stops while it is reused.
    bool reuse_still = false;

    // Of those that are running, the one switched on last; null when there is none.
    static Camera* Main();

    // x and y run from 0 to 1 across the screen from its bottom left; z is the distance ahead, negative behind.
    Vec3 WorldToViewport(Vec3 point) const;
    // The same for many points of one frame, with the view worked out once.
    struct Projection {
        glm::mat4 to_eye;
        Vec2 half_extent;
        Vec3 operator()(Vec3 point) const;
    };
    Projection ToViewport() const;
    // The same in pixels.
    Vec3 WorldToScreen(Vec3 point) const;
    Ray ScreenToRay(Vec2 pixel) const;
    // Where the pixel shows the plane y = `height`; nothing when it looks away from it.
    std::optional<Vec3> ScreenToGround(Vec2 pixel, float height = 0) const;

    // Where it stands and how it is turned, without its object's scale.
    glm::mat4 EyeMatrix() const;

private:
    void OnEnable() override;
    // How far the screen's top right corner is from its centre, one unit ahead.
    Vec2 HalfExtent() const;
};
