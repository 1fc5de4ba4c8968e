#pragma once

#include "platform/ui/widget.h"

// From back to front.
enum class CanvasLayer { WorldHuds, Screen, Dialogs, Popups, Tips, Mask };

// The root of the interface, made when first asked for. Its origin is the middle of the screen and y is up. It always
// shows at least kSize, and more along one axis when the window is not 16:9. An object's world position is its
// position on the canvas.
class Canvas : public Widget {
public:
    static constexpr Vec2 kSize{2560, 1440};

    static Canvas& Get();
    // As large as the screen.
    static Object& Layer(CanvasLayer layer);

    static Rect Bounds();
    static float PixelsPerUnit();
    static Vec2 FromScreen(Vec2 pixels);
    static Vec2 ToScreen(Vec2 point);
    // From (0, 0) at the bottom left of the screen to (1, 1).
    static Vec2 FromViewport(Vec2 point);

    // Lays out now whatever is active and has changed, for code that cannot wait for the end of the frame.
    static void LayOut();

    // For the engine. `PrepareRender` answers whether this frame's interface hides the whole screen; `Render` then
    // draws it.
    static void HandleInput();
    static bool PrepareRender();
    static void Render();

private:
    void OnCreate() override;

    std::vector<Ref<Object>> _layers;
};
