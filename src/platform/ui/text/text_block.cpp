/*
 * Turns tagged text into styled letters and breaks them into lines. `ReadLetters` strips the tags
 * and marks the letters of names that should stay whole; `Break` then measures the letters with
 * the font's advances and fills the lines greedily, going back to the last allowed break when one
 * overflows. A second pass over neighbouring lines keeps a paragraph from ending in a scrap.
 * `letters` must be filled before `Break`, and `Fits` speaks for the latest `Break` only.
 */
#include "platform/ui/text/text_block.h"

#include <algorithm>

#include "platform/base/strings.h"
#include "platform/ui/text/font.h"

namespace {

// Breaking and fitting allow the same excess, so a line accepted by `Break` is not then refused by
// `Fits` for its width.
constexpr float kSlack = 0.75f;
constexpr std::u32string_view kNeverFirst = U"，。、；：！？）》〉】」』〕”’…—～·％,.;:!?)]}%";
constexpr std::u32string_view kNeverLast = U"（《〈【「『〔“‘([{";
constexpr std::u32string_view kBullets = U"•·";

bool IsAmong(std::u32string_view marks, char32_t character) {
    return marks.find(character) != marks.npos;
}

bool IsIdeographic(char32_t character) {
    // Takes in everything from the CJK radicals up, kana and full-width punctuation included.
    return character >= 0x2e80;
}

bool MayBreakBetween(char32_t before, char32_t after) {
    // The space rules come first: a run of spaces stays with the line before it, and after a space
    // even a closing mark may begin a line.
    if (after == U' ') return false;
    if (before == U' ') return true;
    if (IsAmong(kNeverFirst, after) || IsAmong(kNeverLast, before)) return false;
    // A number keeps the word it counts: "50钻石", "3瓶".
    if (before >= U'0' && before <= U'9' && IsIdeographic(after)) return false;
    // A hyphen allows a break only before a character from "A" on, so "re-use" may part after it
    // while "3-5" stays together.
    const bool after_dash = before == U'—' || before == U'…' || (before == U'-' && after >= U'A');
    return after_dash || IsIdeographic(before) || IsIdeographic(after);
}

// The style at a point of the text.
struct Style {
    std::vector<Color> colors;
    bool struck = false;
    bool whole = false;   // within "[w]...[/w]": a name, which no line breaks
    bool opened = false;  // and no letter of it read yet

    // Obeys the tag that `rest` begins with and returns its length; 0 when it is no tag.
    size_t ReadTag(std::u32string_view rest) {
        // The longest tag, a color such as "[ff8000]", has eight characters. A bracket not closed
        // within them is plain text.
        constexpr size_t kColorTag = 8;
        const size_t close = rest.substr(0, kColorTag).find(U']');
        if (rest.front() != U'[' || close == rest.npos) return 0;
        const std::string tag = EncodeUtf8(rest.substr(1, close - 1));
        if (tag == "s" || tag == "/s") {
            struck = tag == "s";
        } else if (tag == "w" || tag == "/w") {
            whole = opened = tag == "w";
        } else if (tag == "-") {
            // Colors nest, and "[-]" goes back to the one outside. With none open it is still
            // swallowed as a tag.
            if (!colors.empty()) colors.pop_back();
        } else if (const auto color = tag.size() == 6 ? Color::Parse(tag) : std::nullopt) {
            colors.push_back(*color);
        } else {
            // An unknown tag such as "[ok]" is shown as written.
            return 0;
        }
        return close + 1;
    }
};

}  // namespace

std::vector<Letter> ReadLetters(std::string_view text, bool with_tags) {
    const std::u32string characters = DecodeUtf8(text);
    std::vector<Letter> letters;
    Style style;
    for (std::u32string_view rest = characters; !rest.empty();) {
        const size_t tag = with_tags ? style.ReadTag(rest) : 0;
        if (tag == 0) {
            // A name's first letter is not joined, so a line may begin with it: "[w]Ann[/w]" gives
            // false, true, true.
            letters.push_back({rest.front(), std::nullopt, style.struck, style.whole && !style.opened});
            style.opened = false;
            if (!style.colors.empty()) letters.back().color = style.colors.back();
        }
        // Without a tag exactly one character is consumed, which also keeps the loop moving.
        rest.remove_prefix(std::max<size_t>(tag, 1));
    }
    return letters;
}

void TextBlock::Break(float new_font_size, float width) {
    font_size = new_font_size;
    lines.clear();
    splits_word = false;
    // Fills `held`, which every `MayBreakBefore` below reads.
    LoosenWordsWiderThan(width);

    // A bulleted paragraph's wrapped lines stand under its first word, not under the bullet.
    const auto hang = [&](size_t begin) {
        const bool bulleted = begin + 2 < letters.size() && IsAmong(kBullets, letters[begin].character) &&
                              letters[begin + 1].character == U' ';
        const float indent = bulleted ? Width(begin, begin + 2) : 0;
        // An indent of a quarter of the width or more is dropped, so narrow boxes keep room for
        // text.
        return indent < width / 4 ? indent : 0;
    };
    float indent = hang(0);
    Line line{0, 0, 0};
    float pen = 0;
    // The line as it stood at the last place it could break, while `after_break` is where the next
    // line would begin. The two are set together.
    std::optional<Line> up_to_break;
    size_t after_break = 0;
    const auto end_line = [&](const Line& ended, size_t next) {
        lines.push_back(ended);
        // Only a paragraph's wrapped lines are indented. After a line break the pen starts at 0
        // and the indent is worked out anew.
        const bool paragraph = letters[next - 1].character == U'\n';
        if (paragraph) indent = hang(next);
        pen = paragraph ? 0 : indent;
        line = {next, next, pen, pen};
        up_to_break.reset();
        return next;
    };
    for (size_t at = 0; at < letters.size();) {
        const char32_t character = letters[at].character;
        const float advance = font::Advance(character) * font_size;
        if (line.end > line.begin && MayBreakBefore(at)) {
            up_to_break = line;
            after_break = at;
        }
        if (character == U'\n') {
            at = end_line(line, at + 1);
        } else if (character != U' ' && line.end > line.begin && pen + advance > width + kSlack) {
            splits_word |= !up_to_break;
            // Goes back to the break and reads the letters after it again. With letters and spaces
            // 10 wide and a width of 40, "ab cd" overflows at "d", keeps "ab" and resumes at "c".
            // Without a break the word is split right here.
            at = up_to_break ? end_line(*up_to_break, after_break) : end_line(line, at);
        } else {
            pen += advance;
            ++at;
            // A space moves the pen but not the line's end, so trailing spaces stay out of its
            // range and width until a letter follows.
            if (character != U' ') line = {line.begin, at, pen, line.indent};
        }
    }
    // Even an empty text gets one line, which the maximum below relies on.
    lines.push_back(line);
    for (size_t k = 1; k < lines.size(); ++k) KeepLastLineFull(k, width);
    size = {std::ranges::max(lines, {}, &Line::width).width, lines.size() * font::kLineHeight * font_size};
}

// `at` must be at least 1.
bool TextBlock::MayBreakBefore(size_t at) const {
    return !held[at] && MayBreakBetween(letters[at - 1].character, letters[at].character);
}

void TextBlock::LoosenWordsWiderThan(float width) {
    held.assign(letters.size(), false);
    for (size_t begin = 0; begin < letters.size();) {
        // A letter outside any name forms a run of its own, which leaves `held` false for it.
        size_t end = begin + 1;
        while (end < letters.size() && letters[end].joined) ++end;
        const bool fits = Width(begin, end) <= width + kSlack;
        for (size_t at = begin + 1; at < end; ++at) held[at] = fits;
        begin = end;
    }
}

float TextBlock::Width(size_t begin, size_t end) const {
    float pen = 0;
    for (size_t at = begin; at < end; ++at) pen += font::Advance(letters[at].character) * font_size;
    return pen;
}

void TextBlock::KeepLastLineFull(size_t k, float width) {
    // Only where a box is wide enough to give a paragraph's last line a few more letters.
    constexpr std::ptrdiff_t kFewest = 4;
    constexpr float kRoomy = 10;
    const auto count = [&](size_t begin, size_t end) {
        return std::count_if(letters.begin() + begin, letters.begin() + end,
                             [](const Letter& letter) { return letter.character != U' '; });
    };
    Line &before = lines[k - 1], &last = lines[k];
    const bool ends_paragraph = last.end == letters.size() || letters[last.end].character == U'\n';
    const auto newline = [&](const Letter& letter) { return letter.character == U'\n'; };
    const bool wrapped = std::ranges::none_of(letters.begin() + before.end, letters.begin() + last.begin, newline);
    // Leaves alone lines that end no paragraph, begin one or are empty, and boxes under ten font
    // sizes wide: at size 20, those below 200.
    if (!ends_paragraph || !wrapped || last.begin == last.end || width < kRoomy * font_size) return;
    const auto ideographic = [](const Letter& letter) { return IsIdeographic(letter.character); };
    const bool spaced = letters[last.begin - 1].character == U' ' &&
                        std::ranges::none_of(letters.begin() + last.begin, letters.begin() + last.end, ideographic);
    if (spaced) {
        // In a spaced language only a lone short word is kept from standing alone: the word before joins it.
        const auto is_space = [](const Letter& letter) { return letter.character == U' '; };
        const bool lone_word = std::ranges::none_of(letters.begin() + last.begin, letters.begin() + last.end, is_space);
        // Marks and quotes do not count, so "it." has two letters.
        const auto word_letters =
            std::count_if(letters.begin() + last.begin, letters.begin() + last.end, [](const Letter& letter) {
                return !IsAmong(kNeverFirst, letter.character) && !IsAmong(kNeverLast, letter.character) &&
                       letter.character != U'"' && letter.character != U'\'';
            });
        if (!lone_word || word_letters >= kFewest) return;
        // Finds the last break in the line before: "We walked home to" and "it." become "We walked
        // home" and "to it." If that would empty the line before or overfill the last, both stay
        // as they are.
        for (size_t at = before.end - 1; at > before.begin; --at) {
            if (!MayBreakBefore(at)) continue;
            size_t end = at;
            while (end > before.begin && letters[end - 1].character == U' ') --end;
            const float moved = last.indent + Width(at, last.end);
            if (end == before.begin || moved > width + kSlack) return;
            before = {before.begin, end, before.indent + Width(before.begin, end), before.indent};
            last = {at, last.end, moved, last.indent};
            return;
        }
        return;
    }
    // Otherwise the last line takes at least four letters, and no more, so that the line before it stays nearly full.
    // A lone word counts as short.
    const auto ideographic_or_space = [](const Letter& letter) {
        return letter.character == U' ' || IsIdeographic(letter.character);
    };
    const bool lone_word =
        std::ranges::none_of(letters.begin() + last.begin, letters.begin() + last.end, ideographic_or_space);
    // A lone word of four letters or more goes on too, and takes down whatever the first allowed
    // break gives.
    if (count(last.begin, last.end) >= kFewest && !lone_word) return;
    for (size_t at = before.end - 1; at > before.begin + 1; --at) {
        if (!MayBreakBefore(at)) continue;
        size_t end = at;
        while (end > before.begin && letters[end - 1].character == U' ') --end;
        const float moved = last.indent + Width(at, last.end), kept = before.indent + Width(before.begin, end);
        // Further back the last line only grows and the one before only shrinks, so the search can
        // stop. Eleven characters of 20 in a width of 200 break as 10 and 1, and end as 7 and 4.
        if (moved > width + kSlack || kept < moved) return;
        if (count(at, last.end) >= kFewest) {
            before = {before.begin, end, kept, before.indent};
            last = {at, last.end, moved, last.indent};
            return;
        }
    }
}

bool TextBlock::Fits(Vec2 room) const {
    // The space above the first line and below the last may be given up.
    const float leading = (font::kLineHeight - 1) * font_size;
    // At size 40 a single line is 50 high but passes in a room of 40.
    return size.x <= room.x + kSlack && size.y - leading <= room.y + kSlack;
}
