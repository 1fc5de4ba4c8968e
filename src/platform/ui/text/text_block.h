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
};

// The letters of a text with the style that its tags give each; see `Label`.
std::vector<Letter> ReadLetters(std::string_view text, bool with_tags = true);

// Letters broken into lines.
struct TextBlock {
    struct Line {
        size_t begin, end;  // without the spaces at which it was broken
        float width;
    };

    std::vector<Letter> letters;
    std::vector<Line> lines;
    float font_size = 0;
    Vec2 size{0};
    bool splits_word = false;

    // Breaks at spaces and hyphens and between Chinese characters, never before a closing mark or after an opening one.
    // A paragraph's last line of a word or two and its stop takes a few letters down from the line before it.
    void Break(float new_font_size, float width);
    bool Fits(Vec2 room) const;

private:
    float Width(size_t begin, size_t end) const;
    void KeepLastLineFull(size_t k, float width);
};
