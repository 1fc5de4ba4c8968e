/*
 * Turns input events into edits of one line of text, held as one element per character, and shows
 * it through a label, a hint and a caret bar. One file-wide reference names the field with the
 * focus, so focusing a field first blurs the other. Type applies an event to the text, the
 * composition or the caret; Refresh then hands the result to the label and asks for a new layout,
 * in which ArrangeChildren slides the text and places the caret. OnCreate has to run before the
 * rest, as it makes the children they use.
 */
#include "platform/ui/widgets/input_field.h"

#include <algorithm>
#include <cmath>

#include "platform/base/strings.h"
#include "platform/scene/timing.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_pass.h"
#include "platform/ui/probe.h"
#include "platform/ui/text/font.h"
#include "platform/ui/touch/touch_target.h"

namespace {

using Key = input::Event::Key;

constexpr char32_t kMask = U'*';
constexpr float kCaretWidth = 4;

Ref<InputField> focused;

Label& AddLine(Object& field) {
    Label& label = field.AddChild().Add<Label>();
    label.SetWraps(false);
    label.SetAlignment(Align::Start);
    return label;
}

}  // namespace

void InputField::OnCreate() {
    SetClips(true);
    _label = &AddLine(object());
    // Besides showing a typed "[s]" as it is, this keeps the caret right: WidthOfFirst counts
    // every character, also those that a tag would swallow.
    _label->SetReadsTags(false);
    _label->EditLayout().anchor = kLeft;
    _hint = &AddLine(object());
    _caret_mark = &object().AddChild().Add<Widget>();
    _caret_mark->EditLayout().anchor = kLeft;
    _caret_mark->object().alpha = 0;

    TouchTarget& target = TouchTarget::Of(object());
    target.clicked.Connect([this, &target] {
        Focus();
        MoveCaretTo(target.touch_point());
    });
}

std::string InputField::text() const {
    return EncodeUtf8(_text);
}

void InputField::SetText(std::string_view text) {
    // The limit and the digits rule are not applied here; they hold for typed characters only.
    _text = DecodeUtf8(text);
    _composing.clear();
    _caret = _text.size();
    Refresh();
}

void InputField::SetMasked(bool masked) {
    _masked = masked;
    Refresh();
}

InputField* InputField::Focused() {
    return focused;
}

void InputField::Focus() {
    // Focusing the focused field again does nothing. Otherwise the old field ends its text entry
    // before this one begins its own.
    if (focused == this || !running()) return;
    if (focused) focused->Blur();
    focused = this;
    input::BeginTextEntry(probe::ScreenRect(object()));
    Refresh();
}

void InputField::Blur() {
    if (focused != this) return;
    focused = nullptr;
    input::EndTextEntry();
    // An unfinished composition is dropped, not added to the text.
    _composing.clear();
    Refresh();
}

void InputField::OnDisable() {
    Blur();
}

void InputField::FocusNext() {
    // Within the same dialog: the object just below a layer of the canvas.
    Object* dialog = &object();
    while (dialog->parent()->parent() && !dialog->parent()->parent()->Get<Canvas>()) dialog = dialog->parent();
    const auto fields = dialog->GetAllBelow<InputField>();
    const size_t index = std::ranges::find(fields, this) - fields.begin();
    // Wraps round: from the last of three fields, (2 + 1) % 3 is 0. A lone field gets itself,
    // which Focus ignores.
    fields[(index + 1) % fields.size()]->Focus();
}

void InputField::Type(const input::Event& event) {
    // Kept for comparison, so that caret moves, compositions and refused characters do not emit
    // `changed`.
    const std::u32string before = _text;
    if (event.kind == input::Event::Kind::Text) Insert(event.text);
    if (event.kind == input::Event::Kind::Composition) _composing = DecodeUtf8(event.text);
    // While it composes, the keys are the input method's.
    if (event.kind == input::Event::Kind::Key && _composing.empty()) Press(event.key);
    Refresh();
    if (_text != before) changed.Emit(text());
}

void InputField::Insert(std::string_view typed) {
    _composing.clear();
    for (const char32_t character : DecodeUtf8(typed)) {
        // Outside digits-only mode this still refuses control characters, such as tabs and line
        // breaks.
        const bool allowed =
            _digits_only ? character >= U'0' && character <= U'9' : character >= U' ' && character != 0x7f;
        // With a limit of 5 and "abc" in the field, typing "defg" adds only "de".
        if (allowed && (_limit == 0 || _text.size() < _limit)) _text.insert(_caret++, 1, character);
    }
}

void InputField::Press(Key key) {
    if (key == Key::Backspace && _caret > 0) _text.erase(--_caret, 1);
    // Needs no guard: at the end of the text the caret equals its size, where erase removes
    // nothing. Backspace does need one, as the unsigned caret would wrap below 0.
    if (key == Key::Delete) _text.erase(_caret, 1);
    if (key == Key::Left && _caret > 0) --_caret;
    if (key == Key::Right && _caret < _text.size()) ++_caret;
    if (key == Key::Home) _caret = 0;
    if (key == Key::End) _caret = _text.size();
    if (key == Key::Tab) FocusNext();
    if (key == Key::Enter) {
        // Blurs first, so a handler of `submitted` may focus another field and keep it focused.
        Blur();
        submitted.Emit();
    }
}

std::u32string InputField::Shown() const {
    std::u32string shown = _text;
    // The composition is only shown, never stored in _text: "ab" with the caret at 1 and "x"
    // composing shows "axb". The caret must not exceed the text's size here.
    shown.insert(_caret, _composing);
    return _masked ? std::u32string(shown.size(), kMask) : shown;
}

float InputField::WidthOfFirst(size_t characters) const {
    float ems = 0;
    for (const char32_t character : Shown().substr(0, characters)) ems += font::Advance(character);
    return ems * _label->font_size();
}

void InputField::MoveCaretTo(Vec2 canvas_point) {
    // Local x runs from the label's middle; half its width more makes it the distance from the
    // start of the text, however far that has slid.
    const float x = _label->object().ToLocal({canvas_point, 0}).x + _label->size().x / 2;
    // Passes each character whose middle is left of the point. With characters 20 wide, the
    // middles are at 10, 30 and 50, so x = 35 gives caret 2.
    size_t caret = 0;
    while (caret < _text.size() && (WidthOfFirst(caret) + WidthOfFirst(caret + 1)) / 2 < x) ++caret;
    _caret = caret;
    Refresh();
}

void InputField::Refresh() {
    if (!_label) return;  // it is being destroyed
    _label->SetText(EncodeUtf8(Shown()));
    // Goes by what is shown, so a composition hides the hint too.
    _hint->object().alpha = _label->text().empty() ? 1 : 0;
    // Restarts the blink, which shows the caret for the first 0.6 of each second.
    _last_edit = timing::RealNow();
    Invalidate();
}

void InputField::OnFrame() {
    _label->SetColor(color());
    _caret_mark->SetBackground(Picture::Solid(), color());
    _caret_mark->object().alpha = focused == this && std::fmod(timing::RealNow() - _last_edit, 1.0) < 0.6 ? 1 : 0;
}

// A text longer than the field slides left to keep the caret in sight.
void InputField::ArrangeChildren() {
    const Rect area = layout().padding.Inside(box());
    const float height = area.size().y;
    const float caret = WidthOfFirst(_caret + _composing.size());
    // Stays 0 while the caret fits. In an area 300 wide with the caret at 340, the text starts at
    // -40 and the caret stands at 300.
    const float start = std::min(area.size().x - caret, 0.f);
    const Vec2 mark{kCaretWidth, _label->font_size() * 1.1f};
    LayoutPass::Place(*this, *_hint, area);
    LayoutPass::Place(*this, *_label, FromTopLeft(area, {start, 0}, {WidthOfFirst(std::u32string::npos), height}));
    LayoutPass::Place(*this, *_caret_mark, FromTopLeft(area, {start + caret, (height - mark.y) / 2}, mark));
}
