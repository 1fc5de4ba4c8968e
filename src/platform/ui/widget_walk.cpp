/*
 * Flattens the widget tree into a back-to-front list, which serves both drawing and hit testing.
 * The constructor lays out the canvas and then `Visit` goes down the tree, handing placement, clip
 * and tint from parent to child. `Prepare` keeps such a list in `picture`, along with the largest
 * opaque area; `Draw` uses it up, or prepares one itself. `HitTest` reads a fresh list from the
 * front.
 */
#include "platform/ui/widget_walk.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <ranges>

#include "platform/ui/canvas.h"
#include "platform/ui/draw/brush.h"
#include "platform/ui/draw/picture_library.h"
#include "platform/ui/touch/drag_item.h"

namespace {

constexpr float kFaintest = 0.004f;
constexpr float kPressedScale = 0.95f;
constexpr Color kPressedTint{0.8f, 0.8f, 0.8f, 1};
constexpr Color kDisabledTint{0.62f, 0.62f, 0.62f, 0.7f};

Placement Within(const Placement& parent, const Object& object) {
    Placement local{{object.scale.x, 0}, {0, object.scale.y}, Vec2(object.position)};
    if (object.rotation != Vec3(0)) {
        const glm::mat4 matrix = object.LocalMatrix();
        local.x_axis = Vec2(matrix[0]);
        local.y_axis = Vec2(matrix[1]);
    }
    // Axes are directions, so they go through the parent without its origin; only the child's
    // origin is shifted. A child at (10, 0) in a parent at (100, 0) with scale 2 lands at (120,
    // 0).
    const Placement turn{parent.x_axis, parent.y_axis};
    return {turn.Apply(local.x_axis), turn.Apply(local.y_axis), parent.Apply(local.origin)};
}

// Where nothing shows through the widget's background, or through the widget itself.
Rect OpaquePart(const ShownWidget& shown, Color background_tint, bool hides_box) {
    // The bounds of a turned box reach past its corners and would claim area that it does not
    // cover.
    if (shown.tint.a < 1 || shown.placement.x_axis.y != 0) return {};
    if (hides_box) return shown.placement.Bounds(shown.widget->box()).Intersection(shown.clip);
    const Picture& background = shown.widget->background();
    const PictureRecipe* recipe = background.empty() ? nullptr : PictureLibrary::RecipeOf(background);
    if (!recipe || !recipe->opaque || background_tint.a < 1) return {};
    // The border comes off both sides: a box 100 wide with a border of 10 counts as opaque for the
    // middle 80.
    const Rect middle = Rect::Around(Vec2(0), shown.widget->size() - 2.f * recipe->border);
    return middle.empty() ? Rect() : shown.placement.Bounds(middle).Intersection(shown.clip);
}

struct FramePicture {
    std::vector<ShownWidget> shown;
    size_t cover = 0;  // the index of the largest opaque part; shown.size() when there is none
    Rect covered;
    bool hides_screen = false;
    bool prepared = false;
} picture;  // between `Prepare` and `Draw`

}  // namespace

Vec2 Placement::Undo(Vec2 point) const {
    // Solves `Apply` for its argument, dividing by the determinant of the axes. With axes (2, 0)
    // and (0, 4) and origin (10, 10), the point (14, 18) gives (2, 2).
    const Vec2 d = point - origin;
    return Vec2(d.x * y_axis.y - d.y * y_axis.x, d.y * x_axis.x - d.x * x_axis.y) /
           (x_axis.x * y_axis.y - x_axis.y * y_axis.x);
}

Rect Placement::Bounds(const Rect& box) const {
    // Absolute values let both axes add to the extent: a 100 by 40 box turned a quarter becomes 40
    // by 100.
    return Rect::Around(Apply(box.centre()), glm::abs(x_axis) * box.size().x + glm::abs(y_axis) * box.size().y);
}

WidgetWalk::WidgetWalk(bool with_press_look)
    : _with_press_look(with_press_look), _carried(DragItem::Carried() ? &DragItem::Carried()->object() : nullptr) {
    // Must come before the walk, which relies on the sizes and child lists that layout leaves
    // behind.
    Canvas::LayOut();
    if (Canvas::Get().object().active()) Visit(Canvas::Get(), {nullptr, {}, Canvas::Bounds(), kWhite});
    // Moves the carried object and everything inside it to the front, keeping the order within
    // both groups.
    if (_carried) std::ranges::stable_partition(_shown, [](const ShownWidget& shown) { return !shown.carried; });
}

void WidgetWalk::Visit(Widget& widget, ShownWidget shown) {
    const Object& object = widget.object();
    shown.widget = &widget;
    shown.tint.a *= std::min(object.alpha, 1.f);
    // Alpha is inherited, so nothing below could be any stronger and the whole branch is skipped.
    if (shown.tint.a < kFaintest) return;
    shown.placement = Within(shown.placement, object);
    // Starts over with the canvas as clip, so a carried item is not cut off by the container it
    // came from.
    if (&object == _carried) shown = {&widget, shown.placement, Canvas::Bounds(), shown.tint, false, true};

    if (const TouchTarget* target = widget._touch_target) {
        if (!target->enabled()) shown.tint = shown.tint * kDisabledTint;
        if (_with_press_look && target->shows_press && target->held()) {
            shown.tint = shown.tint * kPressedTint;
            // The origin stays, so the widget shrinks around its own centre, children included.
            // Hit tests walk without this look, which keeps the touch area at full size.
            shown.placement.x_axis *= kPressedScale;
            shown.placement.y_axis *= kPressedScale;
        }
    }

    const Rect inside = shown.placement.Bounds(widget.box()).Intersection(shown.clip);
    // A widget that is disabled or out of sight is not listed, but its children are still visited,
    // as they may reach into view.
    if (widget.enabled() && !inside.empty()) _shown.push_back(shown);
    if (widget._clips) {
        shown.clip = inside;
        shown.clipped = true;
    }

    const auto depth = [](const Widget::Child& child) { return child.widget->_depth; };
    // Usually saves the copy and the sort. The sort is stable because equal depths must keep the
    // tree's order.
    if (std::ranges::is_sorted(widget._children, {}, depth)) {
        for (const auto& child : widget._children) Visit(*child.widget, shown);
        return;
    }
    auto sorted = widget._children;
    std::ranges::stable_sort(sorted, {}, depth);
    for (const auto& child : sorted) Visit(*child.widget, shown);
}

std::vector<ShownWidget> WidgetWalk::Visible() {
    return WidgetWalk(false)._shown;
}

bool WidgetWalk::Prepare() {
    picture = {.shown = WidgetWalk(true)._shown};
    picture.cover = picture.shown.size();
    for (size_t i = 0; i < picture.shown.size(); ++i) {
        const ShownWidget& shown = picture.shown[i];
        const Rect part = OpaquePart(shown, shown.widget->_background_tint, shown.widget->HidesBox());
        // On equal areas the later one wins, as it lies further in front and hides more.
        if (part.empty() || part.size().x * part.size().y < picture.covered.size().x * picture.covered.size().y) {
            continue;
        }
        picture.cover = i;
        picture.covered = part;
    }
    // A cover that has just come up hides all that is behind it, even with nothing in front yet: the game's very
    // first frame is one, and it would otherwise wait for the whole world to be drawn.
    static bool covered_before = false;
    const Rect screen = Canvas::Bounds();
    const bool covered = picture.covered.Contains(screen.min) && picture.covered.Contains(screen.max);
    // With ten widgets shown, a full cover at index 3 hides the screen every time; at index 9 it
    // does so only on the first covered call. Each call updates `covered_before`, so an extra one
    // uses up that first time.
    picture.hides_screen = covered && (picture.cover + 1 < picture.shown.size() || !covered_before);
    covered_before = covered;
    picture.prepared = true;
    return picture.hides_screen;
}

void WidgetWalk::Draw(Brush& brush) {
    if (!std::exchange(picture.prepared, false)) Prepare();
    brush.SetCovered(picture.covered);
    for (size_t i = picture.hides_screen ? picture.cover : 0; i < picture.shown.size(); ++i) {
        const ShownWidget& shown = picture.shown[i];
        Widget& widget = *shown.widget;
        // The covered area applies only to what lies behind the cover, so it is lifted before the
        // cover itself is drawn.
        if (i == picture.cover) brush.SetCovered({});
        brush.MoveTo(shown);
        brush.DrawPicture(widget._background, widget.box(), widget._background_tint);
        widget.Draw(brush);
    }
    // The list holds bare widget pointers, which must not be kept for a later frame.
    picture.shown.clear();
}

Widget* WidgetWalk::HitTest(Vec2 point) {
    const auto visible = Visible();
    for (const ShownWidget& shown : std::views::reverse(visible)) {
        // A disabled target still counts, so it blocks what is behind it. The clip is tested in
        // canvas coordinates, the box in the widget's own, which handles turned widgets.
        if (!shown.widget->_touch_target || shown.carried || !shown.clip.Contains(point)) continue;
        if (shown.widget->box().Contains(shown.placement.Undo(point))) return shown.widget;
    }
    return nullptr;
}
