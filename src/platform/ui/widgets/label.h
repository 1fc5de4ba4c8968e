#pragma once

#include <memory>
#include <string>

#include "platform/ui/text/words.h"
#include "platform/ui/widget.h"

struct TextBlock;

// Text that wraps to the width it is given, and shrinks when it still does not fit.
// "[rrggbb]" sets the colour and "[-]" goes back to the one before; "[s]...[/s]" strikes through; "[w]...[/w]" keeps a
// name whole on one line, where the line is wide enough for it. Any other bracket is literal. A colour tag replaces the
// label's colour, but not its alpha.
class Label : public Widget {
public:
    static constexpr float kSmallestSize = 30;

    Label();
    ~Label() override;

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    // Shows that text of the table, in whatever language is current, until the next `SetText`.
    void SetKey(std::string key);
    void Say(const Words& words);
    // Without its tags.
    std::string PlainText() const;

    float font_size() const { return _font_size; }
    void SetFontSize(float size);
    void SetAlignment(Align horizontal, Align vertical = Align::Centre);
    void SetWraps(bool wraps);
    // Off for what a player typed.
    void SetReadsTags(bool reads_tags);

    // kClear: none.
    Color outline() const { return _outline; }
    void SetOutline(Color color) { _outline = color; }

    // The room that the text takes, active or not. It wraps at the label's fixed or greatest width, or else at the
    // width that its column last had.
    Vec2 PrintedSize() const;
    // Where the text is, in the label's own coordinates, as last laid out.
    Rect PrintedBox();
    bool Overflows();

private:
    Vec2 MeasureContent(float width) override;
    void Draw(Brush& brush) override;
    void Show(std::string text);
    void Reshape();
    Rect TextArea() const { return layout().padding.Inside(box()); }
    TextBlock Shape(Vec2 room) const;
    const TextBlock& Block();

    std::string _text;
    std::string _key;
    float _font_size = 40;
    Align _horizontal = Align::Centre, _vertical = Align::Centre;
    Color _outline = kClear;
    bool _wraps = true;
    bool _reads_tags = true;
    bool _follows_language = false;
    std::unique_ptr<TextBlock> _block;
    Vec2 _block_room{0};
};
