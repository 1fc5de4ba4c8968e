/*
 * Builds the theme's widgets as `View` descriptions, combining small ones such as lettering and
 * faces into buttons, cards, lists and dialogs. Behaviour that needs live objects is attached with
 * `With`, `Configure` or `Then`, and works on what has been built. Dialogs stand on a `Shade`
 * whose `ComesToFront` raises it when enabled, and their close buttons compare their own shade
 * with the front one to decide whether to show. The listener for tapped close marks is shared by
 * all close buttons.
 */
#include "ui/theme/theme.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/ui/widgets/model_view.h"

namespace theme {
namespace {

constexpr float kReadableWidth = 1400;
constexpr Color kTextOutline = Color::Hex(0x140f10);
constexpr Insets kDialogPadding{56, 92, 56, 56};

Picture Art(const char* name) {
    return Picture(std::string("Theme/") + name);
}

View Lettering(Words words, float size, Color color, Align align) {
    return Text(std::move(words)).FontSize(size).Tint(color).TextAlign(align);
}

View Face(std::string name, const char* art, Action click) {
    return Icon(Art(art)).Name(std::move(name)).OnClick(std::move(click));
}

View PushButton(std::string name, const char* art, View content, Action click) {
    return Face(std::move(name), art, std::move(click))
        .Flowing(Flow::Row)
        .Justify(Align::Centre)
        .Gap(kSmallGap)
        .Padding(36, 8)
        .Height(kTouchSize)
        .MinSize(280, 0)
        .AlignSelf(Align::Centre)
        .Add(content);
}

View ButtonText(Words words) {
    return Lettering(std::move(words), kBodySize, kPaper, Align::Centre).OneLine();
}

View RoundFace(std::string name, Picture icon, Action click, float size) {
    return Face(std::move(name), "Round", std::move(click))
        .Size(size)
        .Add(Icon(std::move(icon), size * 0.58f).Tint(kPaper));
}

View Surface(const char* art, float padding) {
    return Column().Background(Art(art)).Padding(padding).Gap(kSmallGap);
}

// On a dialog's close button: it shows only while its dialog is the one in front, so that a dialog stacked over
// another never shows two close marks side by side.
class ClosesFrontOnly : public Component {
public:
    // Every close button on the dialogs' layers takes its look at once, as a dialog comes to the front.
    static void RefreshAll();

private:
    void OnEnable() override { Refresh(); }
    // Covers changes that bring no dialog forward, such as the front one being hidden.
    void OnLateFrame() override { Refresh(); }
    void Refresh();

    static int Depth(const Object& dialog) {
        const Widget* widget = dialog.Get<Widget>();
        return widget ? widget->depth() : 0;
    }

    // The shade that is drawn last of those that stand, on the dialogs' layers.
    static const Object* FrontDialog();
};

class ComesToFront : public Component {
    void OnEnable() override {
        // Raising comes first, because the refresh reads the depths to find the front dialog.
        Widget::Of(object()).BringToFront();
        ClosesFrontOnly::RefreshAll();
    }
};

// Finds the last-drawn candidate in each layer, and lets one in `Popups` win over `Dialogs`
// whatever their depths. On equal depths the later child wins: depths 3, 5 and 5 give the third.
// Null means that no candidate is active.
const Object* ClosesFrontOnly::FrontDialog() {
    const Object* front = nullptr;
    for (const CanvasLayer layer : {CanvasLayer::Dialogs, CanvasLayer::Popups}) {
        const Object* in_layer = nullptr;
        for (const Object* dialog : Canvas::Layer(layer).children()) {
            if (!dialog->active_in_scene() || !(dialog->Get<ComesToFront>() || dialog->Get<StandsOverDialogs>()))
                continue;
            if (!in_layer || Depth(*dialog) >= Depth(*in_layer)) in_layer = dialog;
        }
        if (in_layer) front = in_layer;
    }
    return front;
}

void ClosesFrontOnly::RefreshAll() {
    for (const CanvasLayer layer : {CanvasLayer::Dialogs, CanvasLayer::Popups}) {
        for (const Object* dialog : Canvas::Layer(layer).children()) {
            if (!dialog->active_in_scene()) continue;
            for (ClosesFrontOnly* button : dialog->GetAllBelow<ClosesFrontOnly>()) button->Refresh();
        }
    }
}

// Climbs to the nearest ancestor with `ComesToFront`, which is the shade of the button's dialog; a
// button with none above it always shows. When the front object bears only `StandsOverDialogs`, no
// shade matches it, so the close buttons of the dialogs under it vanish. Alpha is changed instead
// of activity, so the button stays active and can go on checking in each late frame.
void ClosesFrontOnly::Refresh() {
    const Object* mine = &object();
    while (mine && !mine->Get<ComesToFront>()) mine = mine->parent();
    object().alpha = !mine || FrontDialog() == mine ? 1.f : 0.f;
}

// On the label that says a list is empty.
class EmptyNote : public Component {
public:
    explicit EmptyNote(Object* items) : _items(items) {}

private:
    void OnEnable() override { OnLateFrame(); }
    void OnLateFrame() override {
        // Children that are all inactive count as an empty list, and so does having no children.
        // Without a list to watch, the note stays invisible.
        object().alpha = _items && std::ranges::none_of(_items->children(), &Object::active) ? 1 : 0;
    }

    Ref<Object> _items;
};

}  // namespace

View Title(Words words) {
    return Lettering(std::move(words), kTitleSize, kPaper, Align::Centre);
}

View Heading(Words words) {
    return Lettering(std::move(words), kHeadingSize, kGold, Align::Start);
}

View Body(Words words) {
    return Lettering(std::move(words), kBodySize, kPaper, Align::Start);
}

View Caption(Words words) {
    return Lettering(std::move(words), kCaptionSize, kMuted, Align::Start);
}

View StatusLine(std::initializer_list<View> states) {
    // The invisible blank keeps the height of one text line while no state shows, so what lies
    // around it doesn't jump.
    View line = Stack(Body(Verbatim(" ")).Alpha(0)).AlignItems(Align::Start);
    for (const View& state : states) line = line.Add(state);
    return line;
}

View Value(Words words) {
    return Lettering(std::move(words), kBodySize, kPaper, Align::End).OneLine();
}

View Message(Words words) {
    return Body(std::move(words)).TextAlign(Align::Centre).MaxWidth(kReadableWidth);
}

View Paragraph(Words words) {
    return Body(std::move(words)).TextAlign(Align::Start, Align::Start).MaxWidth(kReadableWidth);
}

View WorldText(Words words) {
    return Lettering(std::move(words), 38, kPaper, Align::Centre).Outline(kTextOutline).OneLine();
}

View Well() {
    return Surface("Well", 28);
}

View Plate() {
    return Surface("Plate", 20);
}

View Frame() {
    return Surface("Dialog", 48).Gap(kGap).BlockTouches();
}

View Divider() {
    return Icon(Picture::Solid()).Height(2).Tint(kGold.WithAlpha(0.3f));
}

View Shade() {
    // Larger than the screen, so that no edge shows while a dialog grows into place.
    const View veil = Stack().Cover().Scale(1.25f).Background(Picture::Solid(), Color::Bytes(12, 8, 10, 190));
    // `ComesToFront` makes this the object that counts as a dialog when the front one is sought,
    // and only direct children of a layer are looked at there.
    return Stack(veil).Cover().BlockTouches().With<ComesToFront>();
}

namespace {

// Sizes the page's body, and lets its frame grow with it, whenever the screen's height changes.
class TakesTheHeight : public Component {
    // The height applied last. It starts at 0 so that the first `Fit` takes effect, and later
    // frames return early until the screen's height differs.
    float _height = 0;
    void OnEnable() override { Fit(); }
    void OnFrame() override { Fit(); }
    void Fit() {
        const float height = TallPageHeight();
        if (height == _height) return;
        _height = height;
        Widget::Of(object()).SetSize({kPageSize.x, height});
        // The frame's limit, set for a page of the usual height, would otherwise cut the taller
        // body short. The body therefore has to be a direct child of the frame.
        if (Object* frame = object().parent())
            Widget::Of(*frame).EditLayout().max_size.y = height + kDialogPadding.total().y;
    }
};

}  // namespace

float TallPageHeight() {
    // Adds to the page whatever height the canvas has beyond `Canvas::kSize`, and never goes below
    // the page's own. If the page were 800 of a canvas of 1000, bounds 1200 high would give 1200 -
    // 200 = 1000, and bounds of 900 would give 800 instead of 700.
    return std::max(kPageSize.y, Canvas::Bounds().size().y - (Canvas::kSize.y - kPageSize.y));
}

View TallBody(View body) {
    return body.Size(kPageSize.x, kPageSize.y).With<TakesTheHeight>();
}

// The whole dialog is its shade, which bears `name` and is hidden until switched on; enabling it
// brings it to the front. An empty `close` leaves out the close button, so such a dialog has to be
// ended by other means. `name` is moved only in the last line because the close button's name is
// derived from it: "shop" gives "shop_close".
View DialogAround(std::string name, Words title, Action close, View body) {
    const View plaque = Row(Title(std::move(title)).OneLine())
                            .Background(Art("Plaque"))
                            .Justify(Align::Centre)
                            .Padding(92, 8)
                            .Height(108)
                            .MinSize(560, 0)
                            .Anchor(kTop)
                            .Offset(0, kDialogPadding.top + 51)
                            .With<DialogHead>(true);
    const View closer = close ? CloseButton(name + "_close", close)
                                    .Anchor(kTopRight)
                                    .Offset(kDialogPadding.right + 32, kDialogPadding.top + 32)
                                    .With<ClosesFrontOnly>()
                              : View();
    const Vec2 largest = kPageSize + kDialogPadding.total();
    const View frame = Column(plaque, body, closer)
                           .Background(Art("Dialog"))
                           .Padding(kDialogPadding)
                           .MaxWidth(largest.x)
                           .MaxHeight(largest.y)
                           .Offset(0, -20)
                           .BlockTouches();
    return Shade().Add(frame).Name(std::move(name)).Hidden();
}

View Button(std::string name, Words words, Action click) {
    return ButtonAround(std::move(name), ButtonText(std::move(words)), std::move(click));
}

View QuietButton(std::string name, Words words, Action click) {
    return PushButton(std::move(name), "Quiet", ButtonText(std::move(words)), std::move(click));
}

View ButtonAround(std::string name, View content, Action click) {
    return PushButton(std::move(name), "Lacquer", std::move(content), std::move(click));
}

View RoundButton(std::string name, Picture icon, Action click, Words caption) {
    return RoundFace(std::move(name), std::move(icon), std::move(click), 140)
        .Add(WorldText(std::move(caption)).FontSize(36).Anchor(kBottom).Offset(0, -30));
}

View IconButton(std::string name, Picture icon, Action click) {
    return RoundFace(std::move(name), std::move(icon), std::move(click), 88);
}

namespace {

// The local static is created on first use, so a listener can be set at any time, even during
// static initialisation. There is one slot: a new listener replaces the last, and an empty one
// stops the calls.
std::function<void(const Rect&)>& CloseMarkListener() {
    static std::function<void(const Rect&)> listener;
    return listener;
}

}  // namespace

void OnCloseMarkTapped(std::function<void(const Rect& box)> listener) {
    CloseMarkListener() = std::move(listener);
}

View CloseButton(std::string name, Action click) {
    return RoundFace(std::move(name), Art("Close"), std::move(click), 104).Then([](Object& mark) {
        // Where it stood is read as the finger goes down, while its panel still stands whole.
        auto box = std::make_shared<Rect>();
        // The `Ref` is tested first, so a mark that is gone gives an empty box. The widget's size
        // is unscaled, so the scales of the mark and of all above it are multiplied in: 104 under
        // a dialog at 0.5 covers 52. `abs` keeps the size positive under a mirrored parent.
        const auto measure = [at = Ref<Object>(&mark)] {
            if (!at) return Rect();
            Vec2 scale(at->scale);
            for (const Object* above = at->parent(); above; above = above->parent()) scale *= Vec2(above->scale);
            return Rect::Around(Vec2(at->WorldPosition()), Widget::Of(*at).size() * glm::abs(scale));
        };
        TouchTarget& target = TouchTarget::Of(mark);
        target.pressed.Connect([box, measure](bool down) {
            // The release is ignored, so the box from the press is still there when the click
            // arrives.
            if (down) *box = measure();
        });
        target.clicked.Connect([box, measure] {
            // A click with no press before it has no stored box and is measured now. Taking the
            // box empties it, so the next click can't report an old place. An empty result isn't
            // reported.
            const Rect stood = box->empty() ? measure() : std::exchange(*box, Rect());
            if (CloseMarkListener() && !stood.empty()) CloseMarkListener()(stood);
        });
    });
}

View Badge() {
    return Icon(Art("Badge"), 36).Anchor(kTopRight).Depth(2);
}

View Card(std::string name, Action click) {
    // The mark is the first child, so it lies behind the content added later, and it must bear the
    // name "selected" for `Selectable` to find it.
    const View card = Row(Icon(Art("Lacquer")).Cover().Name("selected").Hidden())
                          .Background(Art("Card"))
                          .Padding(28, 16)
                          .Gap(kGap)
                          .MinSize(0, kTouchSize)
                          .Name(std::move(name))
                          .With<Selectable>();
    return click ? card.OnClick(std::move(click)) : card;
}

View Tab(std::string name, Words words, Action click) {
    return Card(std::move(name))
        .OnClick(std::move(click))
        .Justify(Align::Centre)
        .MinSize(220, kTouchSize)
        .Add(ButtonText(std::move(words)))
        .With<DialogHead>();
}

View Tabs(std::vector<TabPage> pages, Flow tabs) {
    View strip = Container(tabs).Gap(16), sheets = Stack().Grow();
    for (const TabPage& page : pages) {
        // The tabs get no action of their own, since `TabGroup` connects to their touch targets.
        strip = strip.Add(Tab(page.name, page.title, {}));
        sheets = sheets.Add(page.page.Grow().Hidden());
    }
    return Container(tabs == Flow::Row ? Flow::Column : Flow::Row)
        .Gap(kGap)
        .Grow()
        .Add(strip, sheets)
        .Then([](Object& object) {
            auto& group = object.Add<TabGroup>();
            // Relies on the order of `Add` above: child 0 is the strip and child 1 the sheets,
            // with tab i belonging to page i. This waits until the views are built because
            // `TabGroup` needs the live objects.
            const auto &tab_objects = object.children()[0]->children(), &sheets = object.children()[1]->children();
            for (size_t i = 0; i < sheets.size(); ++i) group.AddPage(*tab_objects[i]->Get<Selectable>(), *sheets[i]);
        });
}

View Tile(Picture icon, Color frame, std::string corner) {
    return View::Of<TileFace>().Configure<TileFace>([=](TileFace& face) { face.Show(icon, frame, corner); });
}

View Portrait(Picture picture, float size) {
    const View face = Icon(std::move(picture)).Grow().Configure<Sprite>([](Sprite& sprite) { sprite.SetRound(true); });
    return Stack(face, Icon(Art("Ring")).Cover().Tint(kGold))
        .Background(Art("Disc"), kPanel)
        .Size(size)
        .Padding(size / 40);
}

View List(View items, Words when_empty) {
    const View note = Message(std::move(when_empty)).Tint(kFaint).Padding(kGap).Cover();
    return Stack(Scroll(items).Padding(kGap).Configure<ScrollView>(
                     [](ScrollView& scroll) { scroll.SetBar(Art("Rounded"), kGold.WithAlpha(0.6f)); }))
        .Background(Art("Well"))
        .Grow()
        .MinSize(0, 200)
        .Then([note](Object& object) {
            // The scroll view is the stack's first child and keeps the listed items as its last.
            // The note is built afterwards, as it needs the live object to watch, and being added
            // last it lies over the list.
            Object* listed = object.children().front()->children().back();
            note.With<EmptyNote>(listed).Build(object);
        });
}

View TileGrid(int columns) {
    return Grid(columns).Gap(20).AlignItems(Align::Centre);
}

View Bar(Color color, float value) {
    return View::Of<ProgressBar>(Art("Fill"))
        .Background(Art("Track"))
        .Tint(color)
        .Height(28)
        .MinSize(120, 0)
        .Configure<ProgressBar>([value](ProgressBar& bar) { bar.SetValue(value); });
}

View SliderBar(std::string name, float value, std::function<void(float)> changed) {
    return View::Of<Slider>(Slider::Look{Art("Track"), Art("Fill"), Art("Thumb")})
        .Name(std::move(name))
        .Tint(kGold)
        .Height(88)
        .MinSize(360, 0)
        .Configure<Slider>([=](Slider& slider) {
            // Set before connecting, so the starting value never reaches `changed`.
            slider.SetValue(value);
            if (changed) slider.changed.Connect(changed);
        });
}

View Toggle(std::string name, Words words, bool on, std::function<void(bool)> changed) {
    const View tick = Stack(Icon(Art("Tick"), 48).Tint(kPaper)).Background(Art("Lacquer")).Cover();
    return Row(Stack(tick.Name("selected").Hidden(!on)).Background(Art("Card")).Size(64), Body(std::move(words)))
        .Name(std::move(name))
        .Gap(20)
        .MinSize(88, 88)
        .Then([changed](Object& object) {
            // Added once the children stand, since `Selectable` looks for its mark on creation.
            auto& box = object.Add<Selectable>();
            TouchTarget::Of(object).clicked.Connect([&box, changed] {
                // The mark itself holds the state, so it flips first and `changed` hears the new
                // value. Setting the mark from code doesn't call `changed`.
                box.SetSelected(!box.selected());
                if (changed) changed(box.selected());
            });
        });
}

View Input(std::string name, Words hint, size_t limit) {
    return View::Of<InputField>()
        .Name(std::move(name))
        .Background(Art("Card"))
        .Tint(kPaper)
        .Padding(28, 8)
        .Height(kTouchSize)
        .MinSize(480, 0)
        .Configure<InputField>([=](InputField& field) {
            field.SetLimit(limit);
            field.hint().SetColor(kFaint);
            field.hint().Say(hint);
        });
}

View PasswordInput(std::string name, Words hint, size_t limit) {
    return Input(std::move(name), std::move(hint), limit).Configure<InputField>([](InputField& field) {
        field.SetMasked(true);
    });
}

View StatRow(Picture icon, Words name, View value) {
    // An empty icon becomes an empty view, so a row can do without one; the spacer pushes the
    // value to the far end.
    return Row(icon.empty() ? View() : Icon(icon, 52).Tint(kGold), Body(std::move(name)).Tint(kMuted), Spacer(), value)
        .Gap(20)
        .MinSize(0, 64);
}

View Price(Picture currency, View amount) {
    return Row(Icon(std::move(currency), 52), amount).Gap(kSmallGap);
}

View Counter(Picture currency, View amount) {
    return Price(std::move(currency), amount.Grow())
        .Background(Art("Capsule"))
        .Padding(28, 4)
        .Height(76)
        .MinSize(300, 0);
}

Picture GoldIcon() {
    return Art("Gold");
}

Picture DiamondIcon() {
    return Art("Diamond");
}

View Tip(Words words, View icon) {
    // A dark band between two gold rules, which reads over a dialog as well as over the world.
    return Icon(Art("Tip"))
        .Tint(kWhite.WithAlpha(0.95f))
        .Flowing(Flow::Row)
        .Justify(Align::Centre)
        .Gap(20)
        .Padding(160, 22)
        .MinSize(760, 0)
        .Add(icon, Message(std::move(words)).FontSize(kHeadingSize).Outline(kTextOutline));
}

View Showcase() {
    return View::Of<ModelView>()
        .Background(Art("Glow"), kGold.WithAlpha(0.4f))
        .Configure<ModelView>([](ModelView& view) { view.SetPlinth(Art("Plinth")); })
        .Grow()
        .MinSize(320, 400);
}

}  // namespace theme
