#include "platform/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <glm/ext/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/base/numbers.h"
#include "platform/render/draw_list.h"
#include "platform/render/drawable.h"
#include "platform/render/model/model_data.h"
#include "platform/render/transform.h"
#include "platform/scene/object.h"

namespace renderer {
namespace {

constexpr float kReferenceHeight = 720;
constexpr int kSmoothSamples = 4;
// Nearer the front than out of doors, to light a face.
constexpr Lighting kStageLighting{.shade = {0.56f, 0.58f, 0.72f}, .sun = {-0.5f, 0.5f, -0.7f}};

// Smooth edges double the cost of the world on a software rasteriser. They are given up, for as long as the context
// lasts, after this many slow frames in a row.
constexpr int kSlowFramesAllowed = 15;
constexpr std::chrono::milliseconds kSlowFrame(20);

int slow_frames = 0;
gl::RenderTarget frame, smooth_world;
// A frame that is only to be shown, with no blur or smoothing to work on it, is drawn on the window itself, which
// saves a copy of every pixel.
bool straight_to_window = false, on_window = false;
std::array<gl::RenderTarget, 5> blur_steps;

// Halves the frame until a pixel is as wide as the blur, and doubles it back.
void Blur(float pixels) {
    gl::RenderTarget* last = &frame;
    size_t steps = 0;
    for (float shrink = 1; shrink < pixels && steps < blur_steps.size(); ++steps) {
        shrink = std::min(shrink * 2, pixels);
        blur_steps[steps].Resize(Truncate(frame.width() / shrink), Truncate(frame.height() / shrink));
        last->CopyTo(blur_steps[steps]);
        last = &blur_steps[steps];
    }
    while (steps-- > 0) blur_steps[steps].CopyTo(steps ? blur_steps[steps - 1] : frame);
}

// Binds where this frame is drawn: the frame, or the window itself. The interface is drawn flat.
void BindTarget(bool depth = true) {
    on_window ? gl::BindWindow(frame.width(), frame.height()) : frame.Bind(depth);
}

void DrawThrough(const Camera& camera, bool smooth) {
    const Vec2 pixels(frame.width(), frame.height());
    DrawList list(camera.EyeMatrix(), camera.field_of_view, pixels, camera.lighting);
    for (const Drawable* drawable : Drawable::All()) {
        if (!drawable->running() || drawable->OnStage()) continue;
        const float alpha = drawable->object().WorldAlpha();
        if (alpha > 0) drawable->Draw(list, drawable->object().WorldMatrix(), alpha);
    }

    const auto began = std::chrono::steady_clock::now();
    if (smooth) smooth_world.Resize(frame.width(), frame.height(), kSmoothSamples);
    smooth ? smooth_world.Bind() : BindTarget();
    const Color sky = camera.lighting.background;
    const float grey = sky.r * 0.3f + sky.g * 0.59f + sky.b * 0.11f;
    gl::Clear(Mix({grey, grey, grey}, sky, camera.lighting.saturation).WithAlpha(1));
    const float zoom = pixels.y / kReferenceHeight;
    list.Draw(std::max(1.3f * zoom, 1.f));
    if (smooth) smooth_world.CopyTo(frame);
    if (smooth && gl::IsSoftware()) {
        gl::Finish();
        slow_frames = std::chrono::steady_clock::now() - began > kSlowFrame ? slow_frames + 1 : 0;
    }
    if (camera.blur > 0) Blur(1 + camera.blur * zoom);
}

void Gather(DrawList& list, const Object& object, glm::mat4 matrix, float alpha) {
    matrix *= object.LocalMatrix();
    alpha *= object.alpha;
    if (alpha <= 0) return;
    for (const auto& component : object.components()) {
        const auto* drawable = dynamic_cast<const Drawable*>(component.get());
        if (drawable && drawable->enabled()) drawable->Draw(list, matrix, alpha);
    }
    for (const Object* child : object.children()) {
        if (child->active()) Gather(list, *child, matrix, alpha);
    }
}

void DrawOnStage(const Viewpoint& view, gl::RenderTarget& target, const std::function<void(DrawList&)>& gather) {
    const Vec2 pixels(target.width(), target.height());
    DrawList list(glm::inverse(glm::lookAtLH(view.eye, view.target, Vec3(0, 1, 0))), view.field_of_view, pixels,
                  kStageLighting);
    gather(list);
    const gl::KeepTarget keep;
    target.Bind();
    gl::Clear(kClear);
    list.Draw(std::max(pixels.y / 240, 1.1f));
}

}  // namespace

void Open() {
    gl::Open();
    slow_frames = 0;
}

void Close() {
    gl::Close();
}

void DrawStraightToWindow(bool straight) {
    straight_to_window = straight;
}

void DrawWorld(int width, int height, bool hidden) {
    gl::ResetDrawCalls();
    frame.Resize(width, height);
    const Camera* camera = hidden ? nullptr : Camera::Main();
    const bool smooth = camera && slow_frames < kSlowFramesAllowed;
    on_window = straight_to_window && !smooth && !(camera && camera->blur > 0);
    if (camera) {
        DrawThrough(*camera, smooth);
    } else {
        BindTarget();
        gl::Clear(Lighting().background);
    }
    BindTarget(false);
    gl::SetState({});
}

void Present() {
    if (!on_window) frame.CopyToWindow();
}

Image ReadFrame() {
    // Whoever reads frames back is taking pictures, and can wait for good ones.
    slow_frames = 0;
    return frame.Read();
}

void DrawObject(const Object& root, const Viewpoint& view, gl::RenderTarget& target) {
    DrawOnStage(view, target, [&](DrawList& list) { Gather(list, root, glm::mat4(1), 1); });
}

Viewpoint FrameModel(std::string_view model, Framing framing, float aspect) {
    const ModelData* data = ModelData::Find(model);
    if (!data || data->mesh().bounds().empty()) return {};
    const Bounds& bounds = data->mesh().bounds();
    // Wide enough for it to turn on the spot.
    const Vec3 reach = glm::max(-bounds.min, bounds.max);
    const float width = 2 * std::hypot(reach.x, reach.z);
    Vec3 centre(0, bounds.centre().y, 0);
    float height = std::max(bounds.size().y + width * 0.15f, width / aspect) * 1.12f;
    if (const ModelData::Point* face = data->FindPoint("face"); face && face->size > 0 && framing == Framing::Head) {
        centre = face->at;
        height = face->size / std::min(aspect, 1.f);
    }
    Viewpoint view{.target = centre, .field_of_view = 20};
    const Vec3 towards_eye = framing == Framing::Head ? Vec3(-0.25f, 0.06f, 1) : Vec3(0, 0.18f, 1);
    view.eye = centre + Normalised(towards_eye) * height / (2 * std::tan(glm::radians(view.field_of_view) / 2));
    return view;
}

Image RenderPortrait(std::string_view model, Framing framing, int width, int height) {
    const ModelData* data = ModelData::Find(model);
    if (!data) LogError("there is no model '{}'", model);
    if (!data || !gl::IsOpen() || width <= 0 || height <= 0) return Image(width, height);

    gl::RenderTarget target;
    target.Resize(width, height, kSmoothSamples);
    const glm::mat4 turned = Compose(Vec3(0), {0, framing == Framing::Full ? 20 : 0, 0});
    DrawOnStage(FrameModel(model, framing, static_cast<float>(width) / height), target, [&](DrawList& list) {
        list.Add(
            {.mesh = &data->mesh(), .matrix = turned, .skin = data->Skin(data->Sample(data->FindClip("Idle"), 0))});
    });
    return target.Read();
}

bool HasModel(std::string_view model) {
    return ModelData::Find(model) != nullptr;
}

}  // namespace renderer
