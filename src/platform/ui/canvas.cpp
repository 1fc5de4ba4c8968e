/*
 * Makes the interface's root with its layers on first use, and converts between screen pixels and
 * canvas units. The per-frame calls hand over to the layout, touch and drawing code, and do
 * nothing while no canvas exists, so they never create one.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/ui/draw/brush.h"
#include "platform/ui/layout_pass.h"
#include "platform/ui/touch/touch_router.h"
#include "platform/ui/widget_walk.h"

namespace {

Ref<Canvas> current;

}  // namespace

Canvas& Canvas::Get() {
    if (!current) current = &scene::Root().AddChild("Canvas").Add<Canvas>();
    return *current;
}

void Canvas::OnCreate() {
    object().layer = "UI";
    object().Add<TouchRouter>();
    // In the order of CanvasLayer, whose values index `_layers`.
    for (const char* name : {"WorldHuds", "Screen", "Dialogs", "Popups", "Tips", "Mask"}) {
        _layers.push_back(&object().AddChild(name));
        _layers.back()->Add<Panel>().EditLayout().cover = true;
    }
}

Object& Canvas::Layer(CanvasLayer layer) {
    return *Get()._layers[static_cast<size_t>(layer)];
}

float Canvas::PixelsPerUnit() {
    const Vec2 ratio = input::ScreenSize() / kSize;
    // The smaller ratio lets all of kSize fit: a 1280 x 1024 screen gives 0.5 and 0.71, so 0.5,
    // and bounds of 2560 x 2048. The lower limit keeps divisions by the result finite when the
    // window has no size.
    return std::max(std::min(ratio.x, ratio.y), 0.01f);
}

Rect Canvas::Bounds() {
    return Rect::Around(Vec2(0), input::ScreenSize() / PixelsPerUnit());
}

Vec2 Canvas::FromScreen(Vec2 pixels) {
    return (pixels - input::ScreenSize() * 0.5f) / PixelsPerUnit();
}

Vec2 Canvas::ToScreen(Vec2 point) {
    return point * PixelsPerUnit() + input::ScreenSize() * 0.5f;
}

Vec2 Canvas::FromViewport(Vec2 point) {
    return FromScreen(point * input::ScreenSize());
}

void Canvas::LayOut() {
    if (current) LayoutPass::Run(*current, Bounds().size());
}

void Canvas::HandleInput() {
    if (current) TouchRouter::Get().HandleEvents();
}

bool Canvas::PrepareRender() {
    return current && WidgetWalk::Prepare();
}

void Canvas::Render() {
    if (!current) return;
    Brush brush;
    WidgetWalk::Draw(brush);
    brush.Flush();
}
