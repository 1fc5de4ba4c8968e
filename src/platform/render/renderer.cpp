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
// What stands still, for a camera that reuses it, and what it was drawn for.
gl::RenderTarget still_world;
std::vector<double> still_key;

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

Color SkyOf(const Lighting& lighting) {
    const Color sky = lighting.background;
    const float grey = sky.r * 0.3f + sky.g * 0.59f + sky.b * 0.11f;
    return Mix({grey, grey, grey}, sky, lighting.saturation).WithAlpha(1);
}

// What a still world was last drawn for: the view, its light and size, and each still thing, where it stands and
// what it shows. The same key draws the same picture.
std::vector<double> StillKey(const Camera& camera, const glm::mat4& eye, Vec2 pixels,
                             const std::vector<std::pair<const Drawable*, float>>& still) {
    const Lighting& light = camera.lighting;
    std::vector<double> key{camera.field_of_view, pixels.x, pixels.y, light.fog_start, light.fog_end, light.saturation};
    const auto add = [&key](const auto&... values) { (key.push_back(values), ...); };
    for (const Color& color : {light.light, light.shade, light.background}) add(color.r, color.g, color.b, color.a);
    add(light.sun.x, light.sun.y, light.sun.z);
    const auto add_matrix = [&](const glm::mat4& matrix) {
        for (int i = 0; i < 16; ++i) key.push_back(matrix[i / 4][i % 4]);
    };
    add_matrix(eye);
    for (const auto& [drawable, alpha] : still) {
        add(static_cast<double>(reinterpret_cast<uintptr_t>(drawable)), *drawable->StillVersion(), alpha);
        add_matrix(drawable->object().WorldMatrix());
    }
    return key;
}

void DrawThrough(const Camera& camera, bool smooth, bool reuse_still) {
    const Vec2 pixels(frame.width(), frame.height());
    const glm::mat4 eye = camera.EyeMatrix();
    const float zoom = pixels.y / kReferenceHeight;
    const float outline = std::max(1.3f * zoom, 1.f);
    DrawList list(eye, camera.field_of_view, pixels, camera.lighting);
    std::vector<std::pair<const Drawable*, float>> still;
    for (const Drawable* drawable : Drawable::All()) {
        if (!drawable->running() || drawable->OnStage()) continue;
        const float alpha = drawable->object().WorldAlpha();
        if (alpha <= 0) continue;
        if (reuse_still && drawable->StillVersion()) {
            still.emplace_back(drawable, alpha);
        } else {
            drawable->Draw(list, drawable->object().WorldMatrix(), alpha);
        }
    }

    if (reuse_still) {
        // Smoothed edges have been given up, and their samples are not kept.
        smooth_world = {};
        std::vector<double> key = StillKey(camera, eye, pixels, still);
        if (key != still_key || still_world.width() != frame.width() || still_world.height() != frame.height()) {
            DrawList still_list(eye, camera.field_of_view, pixels, camera.lighting);
            for (const auto& [drawable, alpha] : still)
                drawable->Draw(still_list, drawable->object().WorldMatrix(), alpha);
            still_world.Resize(frame.width(), frame.height());
            still_world.Bind();
            gl::Clear(SkyOf(camera.lighting));
            still_list.Draw(outline);
            still_key = std::move(key);
        }
        still_world.CopyWithDepthTo(frame);
        frame.Bind();
        list.Draw(outline);
        if (camera.blur > 0) Blur(1 + camera.blur * zoom);
        return;
    }
    still_key.clear();
    still_world = {};

    const auto began = std::chrono::steady_clock::now();
    if (smooth) smooth_world.Resize(frame.width(), frame.height(), kSmoothSamples);
    smooth ? smooth_world.Bind() : BindTarget();
    gl::Clear(SkyOf(camera.lighting));
    list.Draw(outline);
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

void GiveUpSmoothEdges() {
    slow_frames = kSlowFramesAllowed;
}

void DrawWorld(int width, int height, bool hidden) {
    gl::ResetDrawCalls();
    frame.Resize(width, height);
    const Camera* camera = hidden ? nullptr : Camera::Main();
    const bool smooth = camera && slow_frames < kSlowFramesAllowed;
    // Smoothed edges cannot be copied into, so a frame that smooths them draws everything.
    const bool reuse_still = camera && camera->reuse_still && !smooth;
    on_window = straight_to_window && !smooth && !reuse_still && !(camera && camera->blur > 0);
    if (camera) {
        DrawThrough(*camera, smooth, reuse_still);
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
