/*
 * Sizes and positions a tree of widgets in two steps. `Sync` first brings the child lists up to
 * date and drops the cached measurements of changed widgets and their holders. Then `Resize` hands
 * sizes down: a widget arranges its children, and `Place` positions each child and resizes it in
 * turn. Arranging asks `Measure` what the children need at a given width. Measuring and arranging
 * share `Share` for lines and `MeasureCells` for grids, which keeps their results in step. A
 * widget that has neither changed nor got another size is not arranged again.
 */
#include "platform/ui/layout_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <numeric>

#include "platform/base/numbers.h"
#include "platform/render/renderer.h"

namespace {

constexpr int kX = 0, kY = 1;
// Lengths may be over by this many canvas units before it counts, so that rounding errors do not
// flip a decision.
constexpr float kSlack = 0.5f;

int MainAxis(const Layout& layout) {
    return layout.flow == Flow::Row ? kX : kY;
}

float Sum(const std::vector<float>& lengths) {
    return std::accumulate(lengths.begin(), lengths.end(), 0.f);
}

float Gaps(const Layout& layout, size_t count) {
    return count > 1 ? layout.gap * static_cast<float>(count - 1) : 0;
}

// The length that a widget takes when offered that much.
float Accept(const Layout& layout, int axis, float offered) {
    if (layout.size[axis] > 0) return layout.size[axis];
    // `min_size` is applied last and so wins over a smaller `max_size`.
    return std::max(std::min(offered, layout.max_size[axis]), layout.min_size[axis]);
}

Vec2 Accept(const Layout& layout, Vec2 offered) {
    return {Accept(layout, kX, offered.x), Accept(layout, kY, offered.y)};
}

// The greatest level at which `total_at` still fits the room.
template <class Total>
float LevelThatFits(float room, float highest, Total total_at) {
    float low = 0, high = std::max(highest, 0.f);
    if (total_at(high) <= room) return high;
    // `total_at` must not fall as the level rises. 24 halvings narrow a range of 1000 to less than
    // 0.0001. `low` is a level that was found to fit, or 0 when none was.
    for (int i = 0; i < 24; ++i) {
        const float middle = (low + high) / 2;
        (total_at(middle) <= room ? low : high) = middle;
    }
    return low;
}

}  // namespace

void LayoutPass::Run(Widget& root, Vec2 size) {
    Sync(root);
    Resize(root, size);
}

// Catches up with the object tree, and forgets the measurements of whatever has changed or holds something that has.
bool LayoutPass::Sync(Widget& widget) {
    bool changed = std::exchange(widget._dirty, false);
    auto& known = widget._children;
    size_t count = 0;
    for (Object* object : widget.object().children()) {
        if (!object->active() || object->layer == renderer::kStageLayer) continue;
        const Widget* was = count < known.size() ? known[count].widget.get() : nullptr;
        if (!was || &was->object() != object || known[count].components != object->components().size()) {
            // Another object here, or another number of components on it, drops the rest of the
            // list, which is then rebuilt child by child.
            known.resize(count);
            Widget& child = Widget::Of(*object);
            known.push_back({&child, object->components().size()});
            changed = true;
        }
        changed |= Sync(*known[count++].widget);
    }
    if (!changed && count == known.size()) return false;

    known.resize(count);
    widget._measurements[0] = widget._measurements[1] = {};
    widget._arranged = false;
    const auto yields = [](const Widget::Child& child) { return child.widget->_yields; };
    widget._yields = widget._layout.size.y <= 0 && (widget.Yields() || std::ranges::any_of(known, yields));
    return true;
}

std::vector<Widget*> LayoutPass::InFlow(const Widget& parent) {
    std::vector<Widget*> children;
    for (const auto& child : parent._children) {
        if (child.widget && !child.widget->_layout.floats()) children.push_back(child.widget);
    }
    return children;
}

Vec2 LayoutPass::Measure(Widget& widget, float width) {
    const Layout& layout = widget._layout;
    if (layout.size.x > 0 && layout.size.y > 0) return layout.size;
    width = Accept(layout, kX, std::max(width, 0.f));
    for (const auto& known : widget._measurements) {
        if (known.width == width) return known.size;
    }
    const Vec2 padding = layout.padding.total();
    const float inner = std::max(width - padding.x, 0.f);
    const Vec2 size = Accept(layout, glm::max(widget.MeasureContent(inner), widget.MeasureChildren(inner)) + padding);
    // Two widths are remembered, and the older makes way. A child of a crowded row is asked at the
    // row's full width and then at its share, so both answers can be found again when the row is
    // arranged.
    widget._measurements[1] = std::exchange(widget._measurements[0], {width, size});
    return size;
}

Vec2 LayoutPass::MeasureFlow(Widget& parent, float width) {
    const auto children = InFlow(parent);
    const Layout& layout = parent._layout;
    if (children.empty()) return Vec2(0);
    if (layout.flow == Flow::Row || layout.flow == Flow::Column) return MeasureLine(parent, children, width);
    if (layout.flow == Flow::Grid) {
        const Cells cells = MeasureCells(parent, children, width);
        const int used = layout.columns > 0 ? cells.columns : std::min(cells.columns, Saturate(children.size()));
        return cells.size * Vec2(used, cells.rows) + Vec2(Gaps(layout, used), Gaps(layout, cells.rows));
    }
    Vec2 size(0);
    for (Widget* child : children) size = glm::max(size, Measure(*child, width));
    return size;
}

// A plain widget without a `grow` of its own passes on the largest growth among its children, so
// wrapping a grower does not stop it from growing. A fixed size on this axis rules growth out.
float LayoutPass::GrowthOf(const Widget& widget, int axis) {
    if (widget._layout.size[axis] > 0) return 0;
    if (!widget._plain || widget._layout.grow > 0) return widget._layout.grow;
    float growth = 0;
    for (const Widget* child : InFlow(widget)) growth = std::max(growth, GrowthOf(*child, axis));
    return growth;
}

// The lengths along a row or column, from those that its children ask for. Growers share what the others leave. When
// that is too little, the longest of those that can give way (by wrapping or scrolling) are cut down.
std::vector<float> LayoutPass::Share(const Widget& parent, const std::vector<Widget*>& children,
                                     std::vector<float> lengths, float room) {
    const int axis = MainAxis(parent._layout);
    room -= Gaps(parent._layout, children.size());
    std::vector<float> growth;
    for (const Widget* child : children) growth.push_back(GrowthOf(*child, axis));

    const auto fit = [&](float highest, auto length_at) {
        const auto total_at = [&](float level) {
            float total = 0;
            for (size_t i = 0; i < lengths.size(); ++i) total += length_at(i, level);
            return total;
        };
        const float level = LevelThatFits(room, highest, total_at);
        std::vector<float> fitted;
        for (size_t i = 0; i < lengths.size(); ++i) fitted.push_back(length_at(i, level));
        return fitted;
    };
    // A grower's length is the level times its growth: with 300 to fill, 60 of it rigid, growths
    // of 1 and 2 settle at level 80 and get 80 and 160. When `max_size` stops one of them, the
    // level rises further and the others take what it leaves.
    const auto grown = [&](size_t i, float level) {
        return growth[i] > 0 ? Accept(children[i]->_layout, axis, level * growth[i]) : lengths[i];
    };
    // Only lengths above the level are shortened: 50, 200 and 250 in a row of 300 become 50, 125
    // and 125. A fixed size or `min_size` still holds, so the result can be longer than the room.
    const auto cut = [&](size_t i, float level) {
        const bool gives_way = axis == kX || children[i]->_yields || growth[i] > 0;
        return gives_way ? Accept(children[i]->_layout, axis, std::min(lengths[i], level)) : lengths[i];
    };

    float rigid = 0, least_growth = kUnbounded;
    for (size_t i = 0; i < lengths.size(); ++i) {
        if (growth[i] > 0) least_growth = std::min(least_growth, growth[i]);
        rigid += growth[i] > 0 ? 0 : lengths[i];
    }
    // Growers bear a shortage as long as the rest leave them a fifth of the room. Out of 300, a
    // rigid 200 leaves 100 to a grower that asked for 150. A rigid 260 is past the limit of 240,
    // so both are cut to 150.
    constexpr float kMostForRigid = 0.8f;
    const bool crowded = Sum(lengths) > room + kSlack;
    if (crowded && rigid > room * kMostForRigid) return fit(room, cut);
    return least_growth < kUnbounded ? fit(room / least_growth, grown) : lengths;
}

Vec2 LayoutPass::MeasureLine(Widget& parent, const std::vector<Widget*>& children, float width) {
    const int axis = MainAxis(parent._layout);
    std::vector<float> lengths;
    float length = Gaps(parent._layout, children.size()), breadth = 0, per_share = 0, shares = 0;
    for (Widget* child : children) {
        const Vec2 size = Measure(*child, width);
        const float growth = GrowthOf(*child, axis);
        lengths.push_back(size[axis]);
        breadth = std::max(breadth, size[1 - axis]);
        shares += growth;
        // All growers share one level, so the neediest sets it: growths of 1 and 2 that ask for 50
        // and 160 need 80 per share, 240 in all.
        if (growth > 0) per_share = std::max(per_share, size[axis] / growth);
        if (growth <= 0) length += size[axis];
    }
    length += per_share * shares;
    if (axis == kY) return {breadth, length};
    if (length <= width) return {length, breadth};

    // The children were measured at the whole width. Squeezed to their shares they may become
    // taller, so the breadth is taken again.
    lengths = Share(parent, children, std::move(lengths), width);
    breadth = 0;
    for (size_t i = 0; i < children.size(); ++i) breadth = std::max(breadth, Measure(*children[i], lengths[i]).y);
    return {Sum(lengths) + Gaps(parent._layout, children.size()), breadth};
}

// Needs at least one child, which `MeasureFlow` and `ArrangeFlow` ensure by returning early: with
// none and no set columns, the row count would divide by zero.
LayoutPass::Cells LayoutPass::MeasureCells(Widget& parent, const std::vector<Widget*>& children, float width) {
    const Layout& layout = parent._layout;
    const int count = Saturate(children.size());
    const float widest = layout.columns > 0 ? (width - Gaps(layout, layout.columns)) / layout.columns : width;
    Cells cells{layout.columns, 0, Vec2(0)};
    for (Widget* child : children) cells.size = glm::max(cells.size, Measure(*child, widest));
    if (cells.columns <= 0) {
        // n columns take n cells and n - 1 gaps: a width of 320 with cells of 100 and gaps of 10
        // gives 330.5 / 110, so 3. An unbounded width, or cells and gaps of no width, puts all
        // children in one row.
        const float fitting = (width + layout.gap + kSlack) / (cells.size.x + layout.gap);
        cells.columns = std::isfinite(fitting) ? std::max(Truncate(fitting), 1) : count;
    }
    cells.rows = (count - 1) / cells.columns + 1;
    return cells;
}

void LayoutPass::Resize(Widget& widget, Vec2 size) {
    if (widget._arranged && widget._size == size) return;
    widget._size = size;
    widget._arranged = true;
    widget.ArrangeChildren();
}

void LayoutPass::Place(Widget& parent, Widget& child, const Rect& box) {
    const Vec2 place = box.centre();
    const bool newcomer = std::exchange(child._placed_by, &parent) != &parent;
    const Vec2 before = newcomer ? Vec2(0) : child._place;
    Vec3& position = child.object().position;
    // Here only the change of place is added, so an offset given to the object by other code
    // survives: a place going from 10 to 30 moves an object at 15 to 35. In the other flows the
    // position is overwritten, though only when the place changes, and z is kept.
    if (parent._layout.flow == Flow::Stack || child._layout.floats()) {
        position += Vec3(place - before, 0);
    } else if (newcomer || place != before) {
        position = Vec3(place, position.z);
    }
    child._place = place;
    // Rounding keeps the error of `max - min` from counting as a change.
    Resize(child, glm::round(glm::max(box.size(), Vec2(0)) * 64.f) / 64.f);
}

void LayoutPass::ArrangeFlow(Widget& parent) {
    const Rect area = parent._layout.padding.Inside(parent.box());
    for (const auto& child : parent._children) {
        if (child.widget->_layout.floats()) ArrangeFloating(parent, *child.widget, area);
    }
    const auto children = InFlow(parent);
    if (children.empty()) return;
    switch (parent._layout.flow) {
        case Flow::Stack:
            return ArrangeStack(parent, children, area);
        case Flow::Grid:
            return ArrangeGrid(parent, children, area);
        default:
            return ArrangeLine(parent, children, area);
    }
}

void LayoutPass::ArrangeFloating(Widget& parent, Widget& child, const Rect& area) {
    if (child._layout.cover) return Place(parent, child, parent.box());
    const Vec2 size = Measure(child, kUnbounded);
    // In an area 200 wide, an anchor of 1 puts a child of 50 at 75 from the centre, so that its
    // right edge lies at 100, on the area's.
    Place(parent, child, Rect::Around(area.centre() + *child._layout.anchor * (area.size() - size) * 0.5f, size));
}

void LayoutPass::ArrangeStack(Widget& parent, const std::vector<Widget*>& children, const Rect& area) {
    // A plain stack inside a row, column or grid passes the room it was given on to its contents,
    // just as `GrowthOf` passes their growth up.
    const bool stands_in = parent._plain && parent._placed_by && parent._placed_by->_layout.flow != Flow::Stack;
    for (Widget* child : children) {
        const bool fills = stands_in || child->_plain || child->_layout.grow > 0;
        // A stack of no width is only a point to hang things from.
        Vec2 size = fills ? area.size() : Measure(*child, area.size().x > 0 ? area.size().x : kUnbounded);
        if (child->_yields) size.y = std::min(size.y, area.size().y);
        Place(parent, *child, Rect::Around(area.centre(), Accept(child->_layout, size)));
    }
}

void LayoutPass::ArrangeLine(Widget& parent, const std::vector<Widget*>& children, const Rect& area) {
    const Layout& layout = parent._layout;
    const int along = MainAxis(layout), across = 1 - along;
    const Vec2 room = area.size();
    std::vector<float> lengths;
    for (Widget* child : children) lengths.push_back(Measure(*child, room.x)[along]);
    lengths = Share(parent, children, std::move(lengths), room[along]);

    // Below zero when the children could not give way enough: with Start they then run over the
    // far end, with Centre over both.
    const float spare = room[along] - Sum(lengths) - Gaps(layout, children.size());
    Vec2 corner(0), size(0);
    corner[along] = spare * Lead(layout.justify);
    for (size_t i = 0; i < children.size(); ++i) {
        Widget& child = *children[i];
        const Align align = child._layout.align_self.value_or(layout.align);
        float breadth = room[across];
        if (align != Align::Stretch)
            breadth = std::min(breadth, Measure(child, along == kX ? lengths[i] : room.x)[across]);
        size[along] = lengths[i];
        // A set size or `max_size` holds even under Stretch, whose `Lead` of a half then centres
        // the child.
        size[across] = Accept(child._layout, across, breadth);
        corner[across] = (room[across] - size[across]) * Lead(align);
        Place(parent, child, FromTopLeft(area, corner, size));
        corner[along] += lengths[i] + layout.gap;
    }
}

void LayoutPass::ArrangeGrid(Widget& parent, const std::vector<Widget*>& children, const Rect& area) {
    const Layout& layout = parent._layout;
    Cells cells = MeasureCells(parent, children, area.size().x);
    const float room = area.size().x - Gaps(layout, cells.columns);
    if (layout.align == Align::Stretch) cells.size.x = std::max(cells.size.x, room / cells.columns);
    const float margin = (room - cells.size.x * cells.columns) * Lead(layout.align);
    for (int i = 0; Widget * child : children) {
        const Vec2 corner = Vec2(i % cells.columns, i / cells.columns) * (cells.size + layout.gap) + Vec2(margin, 0);
        const Vec2 centre = FromTopLeft(area, corner, cells.size).centre();
        Place(parent, *child, Rect::Around(centre, Accept(child->_layout, cells.size)));
        ++i;
    }
}

bool LayoutPass::SticksOut(const Widget& widget) {
    const Widget* parent = widget._placed_by;
    if (!parent || parent->_layout.flow == Flow::Stack || widget._layout.floats()) return false;
    // How far the child passes the parent's edge, with places counted from the parent's centre: a
    // child 60 wide at 80 in a parent of 200 gives 80 - 70 = 10. Up to one unit is let pass.
    const Vec2 excess = glm::abs(widget._place) + (widget._size - parent->_size) * 0.5f;
    return std::max(excess.x, excess.y) > 2 * kSlack;
}
