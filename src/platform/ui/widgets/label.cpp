/*
 * Shapes text into lines that fit the label's box, shrinking the font if needed, and draws them
 * letter by letter. Changes to the text, font size, wrapping or tag reading go through Reshape,
 * which drops the shaped block; Block makes it anew when the drawing or a query next needs it, or
 * when the room has changed. MeasureContent and PrintedSize shape a block of their own and leave
 * the kept one alone.
 */
#include "platform/ui/widgets/label.h"

#include <algorithm>

#include "platform/base/strings.h"
#include "platform/text/text.h"
#include "platform/ui/draw/brush.h"
#include "platform/ui/text/font.h"
#include "platform/ui/text/text_block.h"

namespace {

// Draws every letter once: as its outline, or as itself.
void DrawLetters(Brush& brush, const TextBlock& block, const Rect& box, float lead, Color ink, bool as_outline) {
    const float em = block.font_size;
    // Up is positive: the first baseline is found from the top of the box, and each further line
    // is lower by one line height.
    float baseline = box.max.y - font::kBaseline * em;
    for (const TextBlock::Line& line : block.lines) {
        Vec2 pen{box.min.x + (box.size().x - line.width) * lead + line.indent, baseline};
        for (size_t at = line.begin; at < line.end; ++at) {
            const Letter& letter = block.letters[at];
            // An outline ignores colour tags, so it has one colour throughout.
            const Color color = letter.color && !as_outline ? letter.color->WithAlpha(ink.a) : ink;
            const float advance = font::Advance(letter.character) * em;
            brush.DrawGlyph(letter.character, em, pen, color, as_outline);
            if (letter.struck && !as_outline) {
                // At a font size of 50 the stroke lies from 15 to 19 above the baseline.
                brush.DrawPicture(Picture::Solid(), {pen + Vec2(0, 0.3f * em), pen + Vec2(advance, 0.38f * em)}, color);
            }
            pen.x += advance;
        }
        baseline -= font::kLineHeight * em;
    }
}

}  // namespace

// Defined here and not in the header, which only declares TextBlock: unique_ptr needs the whole
// type to destroy it.
Label::Label() = default;
Label::~Label() = default;

void Label::SetText(std::string text) {
    _key.clear();
    Show(std::move(text));
}

void Label::SetKey(std::string key) {
    _key = std::move(key);
    Show(text::Get(_key));
    // Connects once per label. The handler reads _key when the language changes, so it follows
    // later keys, and does nothing after SetText has cleared the key.
    if (std::exchange(_follows_language, true)) return;
    text::LanguageChanged().Connect(*this, [this] {
        if (!_key.empty()) Show(text::Get(_key));
    });
}

void Label::Say(const Words& words) {
    if (words.is_key && !words.value.empty()) return SetKey(words.value);
    SetText(words.value);
}

void Label::Show(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Reshape();
}

std::string Label::PlainText() const {
    std::u32string plain;
    for (const Letter& letter : ReadLetters(_text, _reads_tags)) plain += letter.character;
    return EncodeUtf8(plain);
}

void Label::SetFontSize(float size) {
    _font_size = size;
    Reshape();
}

// Needs no reshaping, because alignment is applied to the finished block when it is placed and
// drawn.
void Label::SetAlignment(Align horizontal, Align vertical) {
    _horizontal = horizontal;
    _vertical = vertical;
}

void Label::SetWraps(bool wraps) {
    _wraps = wraps;
    Reshape();
}

void Label::SetReadsTags(bool reads_tags) {
    _reads_tags = reads_tags;
    Reshape();
}

void Label::Reshape() {
    _block.reset();
    Invalidate();
}

TextBlock Label::Shape(Vec2 room) const {
    constexpr float kShrinkStep = 2;
    TextBlock block{ReadLetters(_text, _reads_tags)};
    // Takes the first size at which all fits and no word is split. From 35 it tries 35, 33, 31 and
    // 30. The smallest size is accepted even if it does not fit, which Overflows then reports; a
    // label that starts at or below it never shrinks.
    for (float size = _font_size;; size = std::max(size - kShrinkStep, kSmallestSize)) {
        block.Break(size, _wraps ? room.x : kUnbounded);
        if (size <= kSmallestSize || (block.Fits(room) && !block.splits_word)) return block;
    }
}

const TextBlock& Label::Block() {
    const Vec2 room = TextArea().size();
    if (!_block || _block_room != room) _block = std::make_unique<TextBlock>(Shape(room));
    _block_room = room;
    return *_block;
}

Vec2 Label::MeasureContent(float width) {
    const TextBlock block = Shape({width, kUnbounded});
    // Empty text still gets the height of one line, so a label does not collapse when it is
    // cleared.
    return {std::min(block.size.x, width), std::max(block.size.y, font::kLineHeight * _font_size)};
}

Vec2 Label::PrintedSize() const {
    if (_text.empty()) return Vec2(0);
    Vec2 room = layout().max_size;
    const Widget* parent = object().parent() && !layout().floats() ? object().parent()->Get<Widget>() : nullptr;
    if (parent && parent->layout().flow == Flow::Column && parent->size().x > 0) {
        room.x = std::min(room.x, parent->size().x - parent->layout().padding.total().x);
    }
    // A fixed size overrides both limits above. With a greatest width of 500 in a column of 400
    // with 20 of padding, the room is 380 wide; a fixed width of 300 makes it 300.
    for (const int axis : {0, 1}) {
        if (layout().size[axis] > 0) room[axis] = layout().size[axis];
    }
    return Shape(room - layout().padding.total()).size;
}

Rect Label::PrintedBox() {
    const Vec2 printed = Block().size;
    const Rect area = TextArea();
    return FromTopLeft(area, (area.size() - printed) * Vec2(Lead(_horizontal), Lead(_vertical)), printed);
}

bool Label::Overflows() {
    return !Block().Fits(TextArea().size());
}

void Label::Draw(Brush& brush) {
    if (_text.empty()) return;
    // Must come before the drawing: it goes through Block, which fills the _block that is read
    // below.
    const Rect printed = PrintedBox();
    const Color outline = _outline.WithAlpha(_outline.a * color().a);
    // All outlines go down before any letter, so none covers its neighbour's face.
    if (outline.a > 0) DrawLetters(brush, *_block, printed, Lead(_horizontal), outline, true);
    DrawLetters(brush, *_block, printed, Lead(_horizontal), color(), false);
}
