#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/math.h"

struct Letter {
    char32_t character;
    std::optional<Color> color;
    bool struck = false;
    bool joined = false;  // to the letter before it, within a word kept whole
};

// The letters of a text with the style that its tags give each; see `Label`.
std::vector<Letter> ReadLetters(std::string_view text, bool with_tags = true);

// Letters broken into lines.
struct TextBlock {
    struct Line {
        size_t begin, end;  // without the spaces at which it was broken
        float width;        // from the box's edge, the indent with it
        float indent = 0;   // before its first letter
    };

    std::vector<Letter> letters;
    std::vector<Line> lines;
    float font_size = 0;
    Vec2 size{0};
    bool splits_word = false;
    std::vector<bool> held;  // by letter: kept on the line of the one before it, as part of a word kept whole

    // Breaks at spaces and hyphens and between Chinese characters, never before a closing mark or after an opening one,
    // nor within a word kept whole unless the word is wider than the line.
    // A paragraph's last line of a word or two and its stop takes a few letters down from the line before it.
    // A paragraph that begins with a bullet and a space wraps under the letter after them.
    void Break(float new_font_size, float width);
    bool Fits(Vec2 room) const;

private:
    float Width(size_t begin, size_t end) const;
    bool MayBreakBefore(size_t at) const;
    // Lets the lines break within each word kept whole that is wider than `width`, as within any other text.
    void LoosenWordsWiderThan(float width);
    void KeepLastLineFull(size_t k, float width);
};
