#pragma once

#include <glm/mat4x4.hpp>
#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/bounds.h"
#include "platform/scene/object.h"

class Scenery;

// Sees through the tall scenery of the map (trees, rocks, pillars, buildings) while it stands between the camera and
// the hero or one of his team, fading it to a third and back. Figures, chests and labels are not scenery, and stay.
// It sits on the object of the map's `Scenery`.
class SceneryFade : public Component {
public:
    static constexpr float kSeenThrough = 0.33f;
    static constexpr float kFadeTime = 0.25f;  // from whole to seen through
    static constexpr float kTall = 0.3f;       // a prop lower than this hides nobody
    static constexpr float kCore = 0.8f;       // of a model's width, what hides
    static constexpr float kShortOf = 0.25f;   // how near a figure a prop hides nothing of him
    // Where a figure is looked at, above its feet: if the sight of either is blocked, it is hidden.
    static constexpr float kBody[] = {0.3f, 0.65f};

    struct Tall {
        size_t prop;
        Bounds box;          // around it, in the world
        glm::mat4 to_model;  // from the world into its model's space, where
        Bounds model;        // is the box of its model
    };
    // The props of `scenery` tall enough to hide someone.
    static std::vector<Tall> TallProps(const Scenery& scenery);
    // Those that stand in the way from `eye` to any of the figures, given by their feet, all in the world.
    static std::vector<size_t> InTheWay(const std::vector<Tall>& props, Vec3 eye, const std::vector<Vec3>& feet);
    // How far along the ray, within `up_to`, it meets the first of the props that hide whoever stands behind them and
    // are drawn whole now; none when it meets none. One that is seen through, even in part, hides nobody.
    std::optional<float> WholePropAlong(const Ray& ray, float up_to);

private:
    void OnLateFrame() override;
    // Finds the tall props again when the scenery has others.
    void Refresh(const Scenery& scenery);

    size_t _props_seen = 0;  // how many the scenery had when its tall ones were found
    std::vector<Tall> _tall;
    std::vector<size_t> _faded;  // those not whole now
};
