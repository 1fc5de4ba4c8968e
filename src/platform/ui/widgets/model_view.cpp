/*
 * Renders the objects on a stage into an off-screen target and paints that into the widget's box.
 * Show and Clear change what stands on the stage; Draw looks up the first model there each time,
 * frames the view by it, and draws the plinth, the stage and the result in that order.
 */
#include "platform/ui/widgets/model_view.h"

#include <algorithm>
#include <glm/trigonometric.hpp>

#include "platform/base/numbers.h"
#include "platform/render/model.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw/brush.h"

namespace {

constexpr float kRestingYaw = 18;
constexpr int kSamples = 4;
constexpr float kRoomForPlinth = 1.08f;
constexpr Vec2 kPlinthShape{1, 0.34f};

// How far above the middle of the picture the origin shows, in half heights.
float HeightOfOrigin(const Viewpoint& view) {
    // The origin's offset from the eye is -eye, and the two minus signs cancel in the quotient.
    // From eye (0, 1, 4) towards (0, 1, 0) at 90 degrees this gives 1 / -4 / 1 = -0.25, a little
    // below the middle.
    const Vec3 ahead = Normalised(view.target - view.eye);
    const Vec3 up = Normalised(Vec3(0, 1, 0) - ahead * ahead.y);
    return glm::dot(view.eye, up) / glm::dot(view.eye, ahead) / std::tan(glm::radians(view.field_of_view) / 2);
}

}  // namespace

void ModelView::OnCreate() {
    _stage = &object().AddChild("stage");
    _stage->layer = renderer::kStageLayer;
    _stage->rotation.y = kRestingYaw;
}

Object& ModelView::Show(std::string model_path) {
    Clear();
    Object& figure = _stage->AddChild();
    figure.Add<Model>(std::move(model_path)).casts_shadow = false;
    return figure;
}

void ModelView::Clear() {
    while (!_stage->children().empty()) DestroyNow(*_stage->children().back());
}

void ModelView::Draw(Brush& brush) {
    const Model* model = _stage->active() ? _stage->GetBelow<Model>() : nullptr;
    if (!model) return;

    // FrameModel gets only the path, so the scales between the model and the stage are applied to
    // the view here: 1.5 on the model inside a parent of 2 moves an eye from 4 to 12.
    float scale = 1;
    for (const Object* part = &model->object(); part != _stage; part = part->parent()) scale *= part->scale.y;
    Viewpoint view = renderer::FrameModel(model->path(), framing, size().x / size().y);
    view.eye *= scale;
    view.target *= scale;
    if (!_plinth.empty()) {
        view.eye = view.target + (view.eye - view.target) * kRoomForPlinth;
        // Uses the view after it has moved back, or the plinth would miss the feet.
        const Vec2 feet{0, HeightOfOrigin(view) * size().y / 2};
        if (show_plinth) {
            brush.DrawPicture(_plinth, Rect::Around(feet, kPlinthShape * std::min(size().x * 0.9f, size().y * 0.56f)),
                              kWhite);
        }
    }

    const Vec2 pixels = size() * Canvas::PixelsPerUnit() + 0.5f;
    // The added half makes truncation round to the nearest pixel.
    _target.Resize(std::max(Truncate(pixels.x), 1), std::max(Truncate(pixels.y), 1), kSamples);
    renderer::DrawObject(*_stage, view, _target);
    brush.DrawTarget(_target, box(), color());
}
