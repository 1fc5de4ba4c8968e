#pragma once

#include <string_view>

#include "platform/base/named_enum.h"
#include "platform/render/gl.h"

class Object;

NAMED_ENUM(Framing, Full, Head);

// A point of view. The field of view is vertical, in degrees.
struct Viewpoint {
    Vec3 eye{0, 0, 1};
    Vec3 target{0};
    float field_of_view = 30;
};

// Draws the 3D part of the scene. Drawing changes nothing in it.
namespace renderer {

// World cameras leave out an object on this layer and all below it; `DrawObject` is the way to see it.
inline constexpr std::string_view kStageLayer = "Stage";

// Around the life of the GL context.
void Open();
void Close();

// Whether a frame that needs no more work may be drawn on the window itself, where `ReadFrame` cannot see it.
void DrawStraightToWindow(bool straight);
// Smoothed edges are given up as after a run of slow frames, until a frame is next read back.
void GiveUpSmoothEdges();
// Clears the frame, draws the world's cameras into it, and leaves it bound for the interface to be drawn on top.
// When the interface hides the whole screen, the world is left out.
void DrawWorld(int width, int height, bool hidden = false);
// Copies the frame to the window.
void Present();
Image ReadFrame();

// Clears `target` to transparent and draws `root` and what is active below it, as seen from `view`. The view is in
// the space that `root.position` is in, and `root`'s parents count for nothing: it may hang under a widget.
// The bound target, viewport and scissor are kept; the program, the textures and `gl::State` are not.
void DrawObject(const Object& root, const Viewpoint& view, gl::RenderTarget& target);

// Looks a model (a path under content/models/) in the face as it stands at the origin, unturned.
Viewpoint FrameModel(std::string_view model, Framing framing, float aspect = 1);
// A model standing idle on a transparent ground. With no context it is blank.
Image RenderPortrait(std::string_view model, Framing framing, int width, int height);
bool HasModel(std::string_view model);

}  // namespace renderer
