/*
 * Draws one view's meshes and sprites in an order that lets see-through things blend over what is
 * behind them. The constructor fixes the eye, the projection and the light, and `Draw` later sorts
 * the gathered meshes by depth. Solid meshes go first from near to far, then ground sprites, then
 * fading and translucent meshes from far to near, then sprites in the air. `Prepare` must come
 * before a mesh's draw calls, because it binds the program and sets its uniforms.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

#include "platform/render/model/model_data.h"
#include "platform/render/transform.h"
#include "platform/scene/timing.h"

namespace {

constexpr float kNearest = 0.1f, kFarthest = 100;
constexpr Color kShadow{0.04f, 0.07f, 0.16f, 0.34f};

// Everything is worked out for each vertex, because pixels are what a software rasteriser pays for.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
layout(location = 3) in vec4 traits;  // glow, sway, outline, bone
uniform mat4 to_clip, to_world;
uniform vec4 tint, flash, light, shade, background;
uniform vec3 sun, eye;
uniform vec2 fog;
uniform float outline, saturation, time;
out vec4 paint;
#ifdef BONES
uniform mat4 skin[BONES];
#endif

void main() {
#ifdef BONES
    mat4 matrix = skin[int(traits.w * 255.0 + 0.5)];
#else
    mat4 matrix = to_world;
#endif
    vec3 at = (matrix * vec4(position, 1.0)).xyz;
    vec3 facing = normalize(mat3(matrix) * normal + 1e-9);
    float away = distance(at, eye);
    at += facing * (length(normal) * 2.0 * traits.z * outline * away);
    at.x += sin(time * 1.9 + at.x * 2.1 + at.z * 1.3) * traits.y * 0.025;
    gl_Position = to_clip * vec4(at, 1.0);

    vec3 lit = mix(shade.rgb, light.rgb, clamp(dot(facing, sun) * 0.62 + 0.42, 0.0, 1.0));
    vec3 rgb = color.rgb * tint.rgb * mix(lit, vec3(1.0), max(traits.x, traits.z));
    rgb = mix(rgb, flash.rgb, flash.a * (1.0 - traits.z));
    rgb = mix(rgb, background.rgb, clamp((away - fog.x) * fog.y, 0.0, 1.0));
    rgb = mix(vec3(dot(rgb, vec3(0.3, 0.59, 0.11))), rgb, saturation);
    // What both glows and is see-through adds some of its light.
    float cover = 1.0 - 0.5 * traits.x * step(color.a, 0.999);
    paint = vec4(min(rgb, 1.0), cover) * (color.a * tint.a);
})";

constexpr const char* kFragmentShader = R"(
in vec4 paint;
out vec4 pixel;
void main() { pixel = paint; })";

// Both programs are built at the first call, whichever is asked for, so a GL context must be
// current by then.
gl::Program& MeshProgram(bool skinned) {
    static gl::Program rigid(kVertexShader, kFragmentShader);
    static gl::Program bending(fmt::format("#define BONES {}\n{}", ModelData::kMostBones, kVertexShader),
                               kFragmentShader);
    return skinned ? bending : rigid;
}

}  // namespace

// `_pixel_size` is the height of one pixel in world units: 35 degrees over 720 rows gives 2 *
// 0.315 / 720, about 0.0009. The sun is turned by the eye's yaw, so the light keeps to the same
// side of the screen whichever way the view faces.
DrawList::DrawList(const glm::mat4& eye, float field_of_view, Vec2 pixels, const Lighting& lighting)
    : _eye(eye),
      _to_clip(glm::perspectiveLH_NO(glm::radians(field_of_view), pixels.x / pixels.y, kNearest, kFarthest) *
               glm::inverse(eye)),
      _pixel_size(2 * std::tan(glm::radians(field_of_view) / 2) / pixels.y),
      _lighting(lighting),
      _sun(Apply(Compose(Vec3(0), {0, YawOf(eye[2]), 0}), Normalised(lighting.sun))) {}

// Errs towards true: a box is rejected only when all eight corners lie beyond one and the same
// side. With four corners off to the left (bit 1) and four off to the right (bit 2), nothing is
// left in common and the box counts as seen.
bool DrawList::Sees(const Bounds& bounds, const glm::mat4& matrix) const {
    if (bounds.empty()) return false;
    const glm::mat4 to_clip = _to_clip * matrix;
    // A bit for each side of the view that every corner so far lies beyond.
    int beyond = ~0;
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 at = to_clip * glm::vec4(bounds.Corner(i), 1);
        beyond &= (at.x < -at.w) | (at.x > at.w) << 1 | (at.y < -at.w) << 2 | (at.y > at.w) << 3 | (at.z > at.w) << 4;
    }
    return beyond == 0;
}

// The blob slides away from the sun by a fifth of its width times the sun's horizontal part, so a
// lower sun pushes it further.
void DrawList::AddShadow(Vec3 foot, float width, float alpha) {
    if (width <= 0) return;
    const Vec3 centre = foot + Vec3(-_sun.x, 0, -_sun.z) * width * 0.2f + Vec3(0, SpriteBatch::kAboveGround, 0);
    _ground.AddQuad(SpriteShape::Blob, centre, {width / 2, 0, 0}, {0, 0, width / 2},
                    kShadow.WithAlpha(kShadow.a * alpha), 0);
}

void DrawList::Prepare(const Item& item, float outline_pixels) const {
    gl::Program& program = MeshProgram(!item.skin.empty());
    program.Use();
    program.Set("to_clip", _to_clip);
    program.Set("eye", Vec3(_eye[3]));
    program.Set("sun", _sun);
    program.Set("light", _lighting.light);
    program.Set("shade", _lighting.shade);
    program.Set("background", _lighting.background);
    // The second number is a factor, not a distance: fog from 100 to 200 gives 0.01, so a vertex
    // 150 away is half faded. The floor prevents a division by zero when both distances are equal.
    program.Set("fog", Vec2(_lighting.fog_start, 1 / std::max(_lighting.fog_end - _lighting.fog_start, 1e-3f)));
    program.Set("saturation", _lighting.saturation);
    // The shader multiplies this by the vertex's distance, which keeps an outline equally wide on
    // screen near and far.
    program.Set("outline", outline_pixels * _pixel_size);
    // Wrapped while still a double, because a large float could not hold the small steps between
    // frames.
    program.Set("time", static_cast<float>(std::fmod(timing::Now(), 3600)));
    program.Set("tint", item.tint);
    program.Set("flash", item.flash);
    if (item.skin.empty()) return program.Set("to_world", item.matrix);
    std::vector<glm::mat4> skin = item.skin;
    // With the item's matrix folded into each bone, the shader needs just one matrix per vertex.
    for (glm::mat4& bone : skin) bone = item.matrix * bone;
    program.Set("skin", skin.data(), skin.size());
}

void DrawList::Draw(float outline_pixels) {
    using namespace gl;
    // A mirroring matrix reverses the winding of the triangles, so the opposite faces have to be
    // culled.
    const auto outside = [](const Item& item) { return glm::determinant(item.matrix) < 0 ? Cull::Front : Cull::Back; };
    const auto depth = [&](const Item& item) { return Apply(_to_clip * item.matrix, item.mesh->bounds().centre()).z; };
    std::ranges::stable_sort(_items, {}, depth);

    for (const Item& item : _items) {
        if (item.tint.a < 1) continue;
        Prepare(item, outline_pixels);
        SetState({Blend::Off, Depth::TestAndWrite, outside(item)});
        item.mesh->DrawOpaque();
    }
    _ground.Draw(_to_clip);
    // Backwards through the sorted list, since blending needs the farthest first.
    for (auto item = _items.rbegin(); item != _items.rend(); ++item) {
        if (item->tint.a >= 1 && !item->mesh->has_translucent()) continue;
        Prepare(*item, outline_pixels);
        const bool fading = item->tint.a < 1;
        if (fading) {
            // Its depth goes first, so that a fading figure does not show its insides.
            SetState({Blend::Off, Depth::TestAndWrite, outside(*item), false});
            item->mesh->DrawOpaque();
        }
        SetState({Blend::Premultiplied, Depth::Test, outside(*item)});
        if (fading) item->mesh->DrawOpaque();
        item->mesh->DrawTranslucent();
    }
    _air.Draw(_to_clip);
    SetState({});
}
