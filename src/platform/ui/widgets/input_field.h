#pragma once

#include <string>

#include "platform/base/signal.h"
#include "platform/input/input.h"
#include "platform/ui/widgets/label.h"

// One line that the player types, after tapping it. Its colour is the text's.
class InputField : public Widget {
public:
    // By the player, not by `SetText`.
    Signal<const std::string&> changed;
    Signal<> submitted;

    std::string text() const;
    void SetText(std::string_view text);

    void SetMasked(bool masked);
    // In characters; 0: none.
    void SetLimit(size_t limit) { _limit = limit; }
    void SetDigitsOnly(bool digits_only) { _digits_only = digits_only; }
    // Shown while the field is empty.
    Label& hint() const { return *_hint; }

    // The one field that takes the typing, if any.
    static InputField* Focused();
    void Focus();
    void Blur();
    void Type(const input::Event& event);

private:
    void OnCreate() override;
    void OnDisable() override;
    void OnFrame() override;
    void ArrangeChildren() override;

    void Insert(std::string_view typed);
    void Press(input::Event::Key key);
    void MoveCaretTo(Vec2 canvas_point);
    void FocusNext();
    void Refresh();
    std::u32string Shown() const;
    float WidthOfFirst(size_t characters) const;

    std::u32string _text;
    std::u32string _composing;  // by the input method, at the caret
    size_t _caret = 0;
    double _last_edit = 0;
    Ref<Label> _label, _hint;
    Ref<Widget> _caret_mark;
    size_t _limit = 0;
    bool _masked = false;
    bool _digits_only = false;
};
