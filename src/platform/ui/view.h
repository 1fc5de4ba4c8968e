#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/ui/text/words.h"
#include "platform/ui/widget.h"

using Action = std::function<void()>;

// A recipe for a tree of widgets: a cheap value that can be built any number of times. Every modifier returns a new
// view. docs/interface.md shows it at work.
//
//     Row(Icon(Picture("Theme/Gold"), 48), Text().Bind(_gold), Spacer()).Gap(12).Build(parent);
class [[nodiscard]] View {
public:
    // Nothing: among children it is left out, so `has_price ? Price() : View()` works.
    View() = default;
    explicit View(Template make);

    // Made by a widget, or by a component that calls `BuildInto(object())` in its `OnCreate`.
    template <class T, class... Args>
    static View Of(Args... args) {
        return View([=](Object& object) { object.Add<T>(args...); });
    }

    bool empty() const { return !_last; }

    // As a new child of `parent`.
    Object& Build(Object& parent) const;
    // On an object that has no widget yet. This is also what makes a view a `Template`.
    void BuildInto(Object& object) const;
    void operator()(Object& object) const { BuildInto(object); }

    // Tours find widgets by name.
    View Name(std::string name) const;
    // Built switched off.
    View Hidden(bool hidden = true) const;

    // Its place in the parent: see `Layout`.
    View Size(float width, float height) const;
    View Size(float side) const { return Size(side, side); }
    View Width(float width) const;
    View Height(float height) const;
    View MinSize(float width, float height) const;
    View MaxWidth(float width) const;
    View MaxHeight(float height) const;
    View Grow(float share = 1) const;
    View AlignSelf(Align align) const;
    View Anchor(Vec2 point) const;
    View Cover() const;
    // From its anchor, or from the middle of a stack.
    View Offset(float x, float y) const;
    View Depth(int depth) const;

    // Its children.
    View Padding(float all) const { return Padding(all, all); }
    View Padding(float sides, float ends) const { return Padding(Insets{sides, ends, sides, ends}); }
    View Padding(Insets padding) const;
    View Gap(float gap) const;
    View AlignItems(Align align) const;
    View Justify(Align align) const;
    View Flowing(Flow flow) const;
    View Clip() const;
    // More children: views, and vectors of them.
    template <class... Children>
    View Add(const Children&... children) const {
        std::vector<View> all;
        (Append(all, children), ...);
        return AddAll(std::move(all));
    }

    // Its look.
    View Tint(Color color) const;
    View Alpha(float alpha) const;
    View Scale(float scale) const;
    View Background(Picture picture, Color tint = kWhite) const;

    // Of its label, or else the first label inside it.
    View FontSize(float size) const;
    View TextColor(Color color) const;
    View TextAlign(Align horizontal, Align vertical = Align::Centre) const;
    View Outline(Color color = kBlack) const;
    // Shrinks instead of wrapping.
    View OneLine() const;

    // These give it a `TouchTarget`.
    View OnClick(Action action) const;
    View OnPress(std::function<void(bool down)> action) const;
    View OnLongPress(Action action) const;
    View BlockTouches() const;

    // When built, points `target` at the object, or at the first `T` on or below it. `target` must outlive the view.
    template <class T>
    View Bind(Ref<T>& target) const {
        return Then([&target](Object& object) { target = &Part<T>(object); });
    }
    template <class T>
    View Bind(std::vector<Ref<T>>& targets) const {
        return Then([&targets](Object& object) { targets.push_back(&Part<T>(object)); });
    }

    // Adds a component to its object.
    template <class T, class... Args>
    View With(Args... args) const {
        return Then([=](Object& object) { object.Add<T>(args...); });
    }

    // When built, hands `edit` what `Bind` would find.
    template <class T, class Edit>
    View Configure(Edit edit) const {
        return Then([edit](Object& object) { edit(Part<T>(object)); });
    }

    // Steps run in the order in which they were chained.
    View Then(Template step) const;

private:
    struct Step;

    template <class T>
    static T& Part(Object& object) {
        if constexpr (std::is_same_v<T, Object>) {
            return object;
        } else {
            T* part = object.Get<T>();
            if (!part) part = object.GetBelow<T>(true);
            if (!part) ThrowNullRef();
            return *part;
        }
    }

    static void Append(std::vector<View>& all, const View& one);
    static void Append(std::vector<View>& all, const std::vector<View>& many);
    View AddAll(std::vector<View> children) const;

    std::shared_ptr<const Step> _last;
    bool _hidden = false;
};

View Container(Flow flow, int columns = 0);

// Children keep their own size, in the middle, unless they grow, cover or have an anchor.
template <class... Children>
View Stack(const Children&... children) {
    return Container(Flow::Stack).Add(children...);
}

template <class... Children>
View Row(const Children&... children) {
    return Container(Flow::Row).Add(children...);
}

template <class... Children>
View Column(const Children&... children) {
    return Container(Flow::Column).Add(children...);
}

// Cells as large as the largest child. With 0 columns, as many as fit.
template <class... Children>
View Grid(int columns, const Children&... children) {
    return Container(Flow::Grid, columns).Add(children...);
}

// Takes up the room that is left.
View Spacer();
// A `Label`.
View Text(Words words = {});
// A `Sprite`; without a size it is as large as its children, or as its parent makes it.
View Icon(Picture picture = {}, float side = 0);
// A `ScrollView` around one view. It grows, and is otherwise as large as its content, up to `MaxHeight` or `MaxWidth`.
View Scroll(View content, Flow direction = Flow::Column);
