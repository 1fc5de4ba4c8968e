#include "world/label_clearance.h"

#include <algorithm>

#include "platform/scene/timing.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widget.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"

namespace {

Vec2 WorldScale(const Object& object) {
    Vec2 scale(1);
    for (const Object* at = &object; at; at = at->parent()) scale *= Vec2(at->scale);
    return scale;
}

float WorldAlpha(const Object& object) {
    float alpha = 1;
    for (const Object* at = &object; at; at = at->parent()) alpha *= at->alpha;
    return alpha;
}

Rect BoxOf(const Object& object, const Widget& widget) {
    return Rect::Around(Vec2(object.WorldPosition()), widget.size() * glm::abs(WorldScale(object)));
}

bool Shows(const Object& object, const Widget& widget) {
    if (widget.size().x <= 0 || widget.size().y <= 0) return false;
    if (widget.color().a <= 0.01f && widget.background().empty()) return false;
    if (const auto* label = object.Get<Label>()) return !label->text().empty();
    return object.Get<Sprite>() || !widget.background().empty() || widget.touch_target();
}

Rect Union(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

}  // namespace

std::vector<Rect> LabelClearance::Obstacles(const Object& screen) {
    std::vector<Rect> boxes;
    if (!screen.active_in_scene()) return boxes;
    const Vec2 whole = Canvas::Bounds().size() * 0.9f;
    for (Widget* widget : screen.GetAllBelow<Widget>()) {
        const Object& object = widget->object();
        if (&object == &screen || !Shows(object, *widget) || WorldAlpha(object) <= 0.01f) continue;
        const Rect box = BoxOf(object, *widget);
        // A cover over the whole screen (a fade to black, a shade behind a dialog) is no place to keep clear of.
        if (box.size().x >= whole.x && box.size().y >= whole.y) continue;
        boxes.push_back(box);
    }
    return boxes;
}

Rect LabelClearance::Extent(const Object& label) {
    Rect extent;
    for (Widget* widget : label.GetAllBelow<Widget>()) {
        const Object& object = widget->object();
        if (object.Get<Label>() || object.Get<Sprite>() || !widget->background().empty()) {
            if (Shows(object, *widget)) extent = Union(extent, BoxOf(object, *widget));
        }
    }
    return extent;
}

void LabelClearance::OnLateFrame() {
    if (!screen) return;
    Canvas::LayOut();
    const std::vector<Rect> obstacles = Obstacles(*screen);
    const float step = timing::RealDelta() / kFadeTime;
    for (Object* label : object().children()) {
        if (!label->active()) continue;
        const Rect extent = Extent(*label);
        const bool crosses = !extent.empty() && std::any_of(obstacles.begin(), obstacles.end(), [&](const Rect& box) {
            return !box.Intersection(extent).empty();
        });
        // Hidden at once where it crosses, so that no text is ever read through another; back in gently.
        // Its parts fade, not the label itself, whose own alpha belongs to its owner.
        for (Object* part : label->children()) part->alpha = crosses ? 0.f : std::min(1.f, part->alpha + step);
    }
}
