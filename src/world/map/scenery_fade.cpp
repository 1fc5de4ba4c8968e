/*
 * Fades tall props that block the view of the team's figures, and brings them back once they no
 * longer do. Late in each frame OnLateFrame gathers where the figures stand, has InTheWay test the
 * tall props against the lines from the camera, and moves opacities a step down or up. The list of
 * tall props is shared with WholePropAlong, which skips those that are not fully opaque; both call
 * Refresh before using it.
 */
#include "world/map/scenery_fade.h"

#include <algorithm>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <optional>

#include "platform/render/camera.h"
#include "platform/render/model/mesh.h"
#include "platform/render/scenery.h"
#include "platform/render/transform.h"
#include "platform/scene/timing.h"
#include "units/char_control.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"

std::vector<SceneryFade::Tall> SceneryFade::TallProps(const Scenery& scenery) {
    std::vector<Tall> tall;
    const glm::mat4 matrix = scenery.object().WorldMatrix();
    for (size_t prop = 0; prop < scenery.prop_count(); ++prop) {
        Bounds box;
        box.Include(scenery.PropBounds(prop), matrix);
        // Measured in the world, so the scale and tilt of a prop count.
        if (box.size().y < kTall) continue;
        // A model is rounder than its box: one that only grazes a figure's side hides nothing of him.
        Bounds model = scenery.PropModelBounds(prop);
        const Vec3 centre = model.centre(), half = model.size() * 0.5f * Vec3(kCore, 1, kCore);
        // The width and depth shrink about the centre and the height stays: a model 1 wide is
        // tested as 0.8 wide, with 0.1 taken off either side.
        model.min = centre - half;
        model.max = centre + half;
        // The inverse is worked out once here, so that a test has to transform just the ends of a
        // line and not the box.
        tall.push_back({prop, box, glm::inverse(matrix * scenery.PropMatrix(prop)), model});
    }
    return tall;
}

std::vector<size_t> SceneryFade::InTheWay(const std::vector<Tall>& props, Vec3 eye, const std::vector<Vec3>& feet) {
    std::vector<size_t> found;
    // With no figure to show, nothing is in the way, so props that were faded come back.
    if (feet.empty()) return found;
    // The sight lines, each ending short of the figure, so that what stands just behind him or beside him is let be;
    // and the box around each, which most props are far outside.
    struct Sight {
        Vec3 to;
        Bounds around;
    };
    std::vector<Sight> sights;
    Bounds all;
    for (const Vec3 foot : feet) {
        for (const float height : kBody) {
            // The line stops 0.25 before the body: with the eye 5 away, the last point tested is
            // at 4.75.
            const Vec3 body = foot + Vec3(0, height, 0), to = body + Normalised(eye - body) * kShortOf;
            Bounds around;
            around.Include(eye);
            around.Include(to);
            sights.push_back({to, around});
            all.Include(around.min);
            all.Include(around.max);
        }
    }
    const auto apart = [](const Bounds& a, const Bounds& b) {
        return a.max.x < b.min.x || a.min.x > b.max.x || a.max.y < b.min.y || a.min.y > b.max.y || a.max.z < b.min.z ||
               a.min.z > b.max.z;
    };
    for (const auto& [prop, box, to_model, model] : props) {
        // Cheapest test first: one comparison with the box around all sight lines rules a prop out
        // before any line is tried.
        if (apart(box, all)) continue;
        // Its own box, turned as it is, is tighter than the one around it.
        std::optional<Vec3> seen_from;
        const auto hides = [&](const Sight& sight) {
            if (apart(box, sight.around)) return false;
            // The eye is brought into the model's space at most once for a prop, and not at all if
            // no line comes near its box.
            if (!seen_from) seen_from = Apply(to_model, eye);
            return model.Entry(*seen_from, Apply(to_model, sight.to)).has_value();
        };
        if (std::ranges::any_of(sights, hides)) found.push_back(prop);
    }
    return found;
}

std::optional<float> SceneryFade::WholePropAlong(const Ray& ray, float up_to) {
    const Scenery* scenery = object().Get<Scenery>();
    if (!scenery) return std::nullopt;
    Refresh(*scenery);
    const Vec3 end = ray.At(up_to);
    std::optional<float> nearest;
    for (const Tall& tall : _tall) {
        // The box is tried before the mesh, which costs more to test.
        if (scenery->PropOpacity(tall.prop) < 1 || !tall.box.Entry(ray.origin, end)) continue;
        // Where it is drawn, not its box: a roof hides nobody who shows above its ridge.
        const auto entry =
            scenery->PropMesh(tall.prop).Meets(Apply(tall.to_model, ray.origin), Apply(tall.to_model, end));
        // Entry is a fraction of the way from origin to end, and the change into model space
        // leaves such fractions as they are. With up_to at 8, an entry of 0.25 means 2 along the
        // ray.
        if (entry && (!nearest || *entry * up_to < *nearest)) nearest = *entry * up_to;
    }
    return nearest;
}

void SceneryFade::Refresh(const Scenery& scenery) {
    // The count is what tells that the scenery has changed. While it stays the same, props are
    // taken to be where they were.
    if (_props_seen == scenery.prop_count()) return;
    _props_seen = scenery.prop_count();
    _tall = TallProps(scenery);
}

void SceneryFade::OnLateFrame() {
    auto* scenery = object().Get<Scenery>();
    const Camera* camera = Camera::Main();
    // Without scenery or a camera, opacities and _faded stay as they are, and fading goes on from
    // there later.
    if (!scenery || !camera) return;
    std::vector<Vec3> feet;
    for (const Ref<CharControl>& member : MapControl::Instance()->_map_heros) {
        const PlayerControl* figure = member ? member->GetMapHero() : nullptr;
        if (figure && figure->object().active_in_scene()) feet.push_back(figure->object().WorldPosition());
    }
    Refresh(*scenery);
    const std::vector<size_t> in_the_way = InTheWay(_tall, camera->object().WorldPosition(), feet);

    // Covers the range from 1 to 0.33 in 0.25 seconds, whatever the frame rate: at 60 frames a
    // second a step is about 0.045, and the fade takes 15 frames. It runs on RealDelta.
    const float step = (1 - kSeenThrough) * timing::RealDelta() / kFadeTime;
    std::vector<size_t> faded;
    for (const size_t prop : in_the_way) {
        scenery->SetPropOpacity(prop, std::max(kSeenThrough, scenery->PropOpacity(prop) - step));
        faded.push_back(prop);
    }
    for (const size_t prop : _faded) {
        // Already stepped down in the loop above; without this test it would be raised again and
        // listed twice.
        if (std::ranges::find(in_the_way, prop) != in_the_way.end()) continue;
        const float opacity = std::min(1.f, scenery->PropOpacity(prop) + step);
        scenery->SetPropOpacity(prop, opacity);
        // A prop leaves the list once it is whole again, so the list holds just those still to be
        // brought back.
        if (opacity < 1) faded.push_back(prop);
    }
    _faded = std::move(faded);
}
