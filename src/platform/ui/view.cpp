/*
 * Builds widget trees from recipes. A view holds a chain of immutable steps, each pointing back at
 * the one before it; modifiers add a step through `Then` and touch no object, while `Hidden` only
 * sets a flag. `Build` and `BuildInto` run the chain on a given object, where the making step adds
 * the widget and later ones set its layout, look, touches and children. Order matters: a later
 * step overwrites what an earlier one set, and can only find children that are already there.
 */
#include "platform/ui/view.h"

#include "platform/ui/touch/touch_target.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/scroll_view.h"
#include "platform/ui/widgets/sprite.h"

// Views that were chained from one another share their earlier steps.
struct View::Step {
    std::shared_ptr<const Step> earlier;
    Template work;

    // Goes back to the oldest step before doing any work, so the widget exists by the time
    // modifiers look for it. The recursion is as deep as the chain is long.
    void Run(Object& object) const {
        if (earlier) earlier->Run(object);
        work(object);
    }
};

namespace {

template <class Field, class Value>
View WithLayout(const View& view, Field Layout::*field, Value value) {
    // The widget is looked up when the step runs, not when it is chained, so one recipe can set up
    // many objects.
    return view.Then([=](Object& object) { Widget::Of(object).EditLayout().*field = value; });
}

// Axis 0 is the width, 1 the height; the other one is kept. `Size(10, 20).Width(30)` ends as 30 by
// 20, but `Width(30).Size(10, 20)` as 10 by 20.
View WithLength(const View& view, Vec2 Layout::*field, int axis, float length) {
    return view.Then([=](Object& object) { (Widget::Of(object).EditLayout().*field)[axis] = length; });
}

TouchTarget& Pressable(Object& object) {
    TouchTarget& target = TouchTarget::Of(object);
    target.shows_press = true;
    return target;
}

}  // namespace

View::View(Template make) : _last(std::make_shared<Step>(Step{nullptr, std::move(make)})) {}

View View::Then(Template step) const {
    // An empty view stays empty whatever is chained to it, so `View().OnClick(action)` is still
    // left out among children.
    if (empty()) return *this;
    View next = *this;
    // The earlier chain is shared and never changed, so two views can branch from one without
    // affecting each other.
    next._last = std::make_shared<Step>(Step{_last, std::move(step)});
    return next;
}

Object& View::Build(Object& parent) const {
    // Even an empty view adds a child here, and leaves it bare. `AddAll` never gets that far with
    // one, as `Append` has dropped it.
    Object& object = parent.AddChild();
    BuildInto(object);
    return object;
}

void View::BuildInto(Object& object) const {
    // Comes before the steps, so that components and children are added to an object that is
    // already inactive.
    if (_hidden) object.SetActive(false);
    if (_last) _last->Run(object);
}

void View::Append(std::vector<View>& all, const View& one) {
    if (!one.empty()) all.push_back(one);
}

void View::Append(std::vector<View>& all, const std::vector<View>& many) {
    for (const View& one : many) Append(all, one);
}

View View::AddAll(std::vector<View> children) const {
    return Then([children = std::move(children)](Object& object) {
        for (const View& child : children) child.Build(object);
    });
}

View View::Name(std::string name) const {
    return Then([name = std::move(name)](Object& object) { object.name = name; });
}

View View::Hidden(bool hidden) const {
    View next = *this;
    next._hidden = hidden;
    return next;
}

View View::Size(float width, float height) const {
    return WithLayout(*this, &Layout::size, Vec2(width, height));
}

View View::Width(float width) const {
    return WithLength(*this, &Layout::size, 0, width);
}

View View::Height(float height) const {
    return WithLength(*this, &Layout::size, 1, height);
}

View View::MinSize(float width, float height) const {
    return WithLayout(*this, &Layout::min_size, Vec2(width, height));
}

View View::MaxWidth(float width) const {
    return WithLength(*this, &Layout::max_size, 0, width);
}

View View::MaxHeight(float height) const {
    return WithLength(*this, &Layout::max_size, 1, height);
}

View View::Grow(float share) const {
    return WithLayout(*this, &Layout::grow, share);
}

View View::AlignSelf(Align align) const {
    return WithLayout(*this, &Layout::align_self, align);
}

View View::Anchor(Vec2 point) const {
    return WithLayout(*this, &Layout::anchor, point);
}

View View::Cover() const {
    return WithLayout(*this, &Layout::cover, true);
}

View View::Offset(float x, float y) const {
    // Replaces the whole position, so z goes back to 0.
    return Then([=](Object& object) { object.position = {x, y, 0}; });
}

View View::Depth(int depth) const {
    return Then([=](Object& object) { Widget::Of(object).SetDepth(depth); });
}

View View::Padding(Insets padding) const {
    return WithLayout(*this, &Layout::padding, padding);
}

View View::Gap(float gap) const {
    return WithLayout(*this, &Layout::gap, gap);
}

View View::AlignItems(Align align) const {
    return WithLayout(*this, &Layout::align, align);
}

View View::Justify(Align align) const {
    return WithLayout(*this, &Layout::justify, align);
}

View View::Flowing(Flow flow) const {
    return WithLayout(*this, &Layout::flow, flow);
}

View View::Clip() const {
    return Then([](Object& object) { Widget::Of(object).SetClips(true); });
}

View View::Tint(Color color) const {
    return Then([=](Object& object) { Widget::Of(object).SetColor(color); });
}

View View::Alpha(float alpha) const {
    return Then([=](Object& object) { object.alpha = alpha; });
}

View View::Scale(float scale) const {
    return Then([=](Object& object) { object.scale = {scale, scale, 1}; });
}

View View::Background(Picture picture, Color tint) const {
    return Then([=](Object& object) { Widget::Of(object).SetBackground(picture, tint); });
}

View View::FontSize(float size) const {
    // The label must exist when this step runs: `Column().Add(Text()).FontSize(20)` finds it
    // below, while `Column().FontSize(20).Add(Text())` throws when built.
    return Configure<Label>([=](Label& label) { label.SetFontSize(size); });
}

View View::TextColor(Color color) const {
    return Configure<Label>([=](Label& label) { label.SetColor(color); });
}

View View::TextAlign(Align horizontal, Align vertical) const {
    return Configure<Label>([=](Label& label) { label.SetAlignment(horizontal, vertical); });
}

View View::Outline(Color color) const {
    return Configure<Label>([=](Label& label) { label.SetOutline(color); });
}

View View::OneLine() const {
    return Configure<Label>([](Label& label) { label.SetWraps(false); });
}

View View::OnClick(Action action) const {
    return Then([=](Object& object) {
        TouchTarget& target = Pressable(object);
        // Calling an empty `std::function` throws, so none is connected. The object still takes
        // touches and shows the press.
        if (action) target.clicked.Connect(action);
    });
}

View View::OnPress(std::function<void(bool)> action) const {
    return Then([=](Object& object) { Pressable(object).pressed.Connect(action); });
}

View View::OnLongPress(Action action) const {
    // There is room for one action only: a second `OnLongPress` replaces the first.
    return Then([=](Object& object) { Pressable(object).OnLongPress(action); });
}

View View::BlockTouches() const {
    // Leaves `shows_press` off. Having a target is enough for `WidgetWalk::HitTest` to stop here.
    return Then(TouchTarget::Of);
}

View Container(Flow flow, int columns) {
    return View([=](Object& object) {
        Layout& layout = object.Add<Panel>().EditLayout();
        layout.flow = flow;
        layout.columns = columns;
    });
}

View Spacer() {
    return View::Of<Widget>().Grow();
}

View Text(Words words) {
    return View([words = std::move(words)](Object& object) { object.Add<Label>().Say(words); });
}

View Icon(Picture picture, float side) {
    return View::Of<Sprite>(std::move(picture)).Size(side);
}

View Scroll(View content, Flow direction) {
    return View::Of<ScrollView>(direction).Grow().Add(content);
}
