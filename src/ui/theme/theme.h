#pragma once

#include "platform/ui/canvas.h"
#include "platform/ui/touch/touch_target.h"
#include "platform/ui/view.h"
#include "platform/ui/widgets/input_field.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"
#include "platform/ui/widgets/scroll_view.h"
#include "platform/ui/widgets/sprite.h"
#include "ui/theme/palette.h"
#include "ui/theme/parts.h"

// A screen says what it holds, and the theme says how that looks. This is the one header that a screen's .cpp needs.
//
//     _dlg = &theme::Dialog("forge", "ui_forge", [this] { Close(); },
//         theme::Paragraph("ui_forge_help"),
//         Row(theme::Price(theme::GoldIcon(), theme::Value().Bind(_cost)), Spacer(),
//             theme::Button("forge_do", "ui_forge_do", [this] { OnForge(); })))
//         .Build(Canvas::Layer(CanvasLayer::Dialogs));
//
// The first argument of whatever can be tapped is its object's name, for the tours.
namespace theme {

// Labels.
View Title(Words words = {});      // large, centred
View Heading(Words words = {});    // gold, left
View Body(Words words = {});       // left
View Caption(Words words = {});    // small and muted, left
View Value(Words words = {});      // one line, right
View Message(Words words = {});    // centred, wrapped at a readable width
View Paragraph(Words words = {});  // from the top left, wrapped at a readable width
View WorldText(Words words = {});  // one outlined line, centred
// A line of the body's size that says one of `states` at a time, or none, and keeps its room all the while: a dialog
// that tells how a request went does not grow and shrink as it does.
View StatusLine(std::initializer_list<View> states);

// Rows and columns with the theme's gap.
template <class... Children>
View Line(const Children&... children) {
    return Row(children...).Gap(kGap);
}
template <class... Children>
View Lines(const Children&... children) {
    return Column(children...).Gap(kGap);
}
// A centred row, as at the foot of a dialog.
template <class... Children>
View Buttons(const Children&... children) {
    return Row(children...).Gap(2 * kGap).Justify(Align::Centre);
}

// Surfaces, each a padded column: fill it with `.Add(...)`.
View Well();   // sunk into a dialog
View Plate();  // dark glass with a gold rim, over the world
View Frame();  // a dialog's panel, without title or shade
View Divider();

// On a dialog's title plaque and on each tab: what tells the player where he is, which notices never cover. The
// title's mark stands for the whole row it heads, across its dialog.
class DialogHead : public Component {
public:
    explicit DialogHead(bool across = false) : across(across) {}
    bool across;
};

// Covers the screen, darkens it and takes its touches. It comes to the front of its layer whenever it is shown.
View Shade();
// On what stands over the dialogs of its layer and those below without being one, as a talk does: while it stands,
// they show no close mark, which could not be reached under it; theirs comes back as it goes.
class StandsOverDialogs : public Component {};

// A shade with a titled frame around `body`, built hidden. It is as large as the body needs, up to `kPageSize`.
// The close button is named `name` + "_close"; without `close` there is none.
View DialogAround(std::string name, Words title, Action close, View body);
inline constexpr Vec2 kPageSize{2280, 1120};

// `.Bind` of a `Ref<Label>` on these finds the title.
template <class... Children>
View Dialog(std::string name, Words title, Action close, const Children&... rows) {
    return DialogAround(std::move(name), std::move(title), std::move(close),
                        Lines(rows...).Gap(1.5f * kGap).MinSize(800, 0));
}
// A dialog of the greatest size.
template <class... Children>
View Page(std::string name, Words title, Action close, const Children&... rows) {
    return DialogAround(std::move(name), std::move(title), std::move(close),
                        Lines(rows...).Size(kPageSize.x, kPageSize.y));
}
// The body of a page that takes the screen's whole height: on a screen taller than 16:9 it grows by what the screen
// has more, keeping the same room above and below as at 16:9.
View TallBody(View body);
float TallPageHeight();
template <class... Children>
View TallPage(std::string name, Words title, Action close, const Children&... rows) {
    return DialogAround(std::move(name), std::move(title), std::move(close), TallBody(Lines(rows...)));
}

// Buttons. A `Ref<Sprite>` binds to the face and a `Ref<Label>` to the text.
View Button(std::string name, Words words, Action click);  // lacquer: the thing to do
View QuietButton(std::string name, Words words, Action click);
// A lacquer face around a row of one's own, such as a price.
View ButtonAround(std::string name, View content, Action click);
View RoundButton(std::string name, Picture icon, Action click, Words caption = {});  // for the screen's edge
View IconButton(std::string name, Picture icon, Action click);                       // small: help, plus, minus
View CloseButton(std::string name, Action click);
// Told of every close mark that is tapped, after it has done its work, with the box it stood in on the canvas: what
// was under it may need to let a hasty second tap pass.
void OnCloseMarkTapped(std::function<void(const Rect& box)> listener);
// A red dot for the corner of a button: `.Add(theme::Badge().Bind(_news))`.
View Badge();

// A `Selectable` padded row, as in a list: fill it with `.Add(...)`. It does not select itself.
View Card(std::string name, Action click = {});
// A card with one line of text.
View Tab(std::string name, Words words, Action click);

struct TabPage {
    std::string name;
    Words title;
    View page;
};
// A `TabGroup`, its tabs in a row above the pages or in a column to their left. The first is selected.
View Tabs(std::vector<TabPage> pages, Flow tabs = Flow::Row);

// A `TileFace`: a framed icon with a corner text. Marks go on with `.Add(Icon(...).Anchor(kTopLeft))`.
View Tile(Picture icon = {}, Color frame = kFaint, std::string corner = {});
// A picture in a round gold frame. A `Ref<Sprite>` binds to the picture.
View Portrait(Picture picture = {}, float size = kTileSize);

// A well that scrolls `items` (a bound column or grid), and says `when_empty` while that has no active child.
View List(View items, Words when_empty = "ui_list_empty");
// For `List`: as many columns as fit, unless told.
View TileGrid(int columns = 0);

// A `ProgressBar`; a text goes on with `.Add(theme::WorldText())`.
View Bar(Color color, float value = 0);
// A `Slider`.
View SliderBar(std::string name, float value, std::function<void(float)> changed);
// A `Selectable` tick box that flips itself when tapped.
View Toggle(std::string name, Words words, bool on, std::function<void(bool)> changed);
// An `InputField`.
View Input(std::string name, Words hint, size_t limit = 0);
View PasswordInput(std::string name, Words hint, size_t limit = 0);

// An icon (which may be empty), a name, and a `Value` at the right.
View StatRow(Picture icon, Words name, View value);
View Price(Picture currency, View amount);
// A currency on a plate, for the top of the screen.
View Counter(Picture currency, View amount);
Picture GoldIcon();
Picture DiamondIcon();

// The band of a floating tip: a `Sprite` around a row of `icon` and a `Label`.
View Tip(Words words = {}, View icon = {});
// A `ModelView` on a plinth, lit from behind. It grows.
View Showcase();

}  // namespace theme
