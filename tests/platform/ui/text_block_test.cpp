#include "platform/ui/text/text_block.h"

#include <gtest/gtest.h>

#include "platform/base/strings.h"

namespace {

constexpr float kEm = 40;

std::string TextOf(const std::vector<Letter>& letters, size_t begin, size_t end) {
    std::u32string text;
    for (size_t at = begin; at < end; ++at) text += letters[at].character;
    return EncodeUtf8(text);
}

TextBlock Broken(std::string_view text, float width) {
    TextBlock block{ReadLetters(text)};
    block.Break(kEm, width);
    return block;
}

TEST(TextBlock, BreaksWhereEachLanguageAllows) {
    const struct {
        const char* text;
        const char* as_wide_as;
        const char* lines;
    } cases[] = {
        {"one two three", "one two th", "one two|three"},
        {"one   two", "one t", "one|two"},
        {"well-known", "well-kno", "well-|known"},
        {"life -20", "life -2", "life|-20"},
        {"mmmmm", "mm", "mm|mm|m"},
        {"a\n\n b\n", "wide enough", "a|| b|"},
        {"常山赵子龙", "一二三", "常山赵|子龙"},
        {"常山赵，子龙", "一二三", "常山|赵，子|龙"},
        {"常山（赵云）", "一二三", "常山|（赵|云）"},
        {"伤害1200%点", "伤害120", "伤害|1200%|点"},
        {"每天可领50钻石", "每天可领50", "每天可领|50钻石"},
        {"[ff0000]常山[-]赵", "一二三", "常山赵"},
        // A name kept whole goes down to the next line together, unless it is wider than a line.
        {"两块[w]仙人掌[/w]田", "两块仙人", "两块|仙人掌田"},
        {"再开两块[w]仙人掌[/w]田，只结[w]永夜之刺[/w]。", "再开两块仙人", "再开两块|仙人掌田，只|结永夜之刺。"},
        {"[w]春夏秋冬东南[/w]西", "春夏秋", "春夏秋|冬东南|西"},
        {"a [w]Night Thorn[/w]", "a Night", "a Night|Thorn"},
        {"a [w]Night Thorn[/w]", "Night Thorn!", "a|Night Thorn"},
        {"", "a", ""},
        {"赵云", "", "赵|云"},
        // In a box of ten letters or more, a Chinese paragraph does not end on a word or two and its stop: its last
        // line takes four letters or more and a quarter of the box, and more than a lone word.
        {"春夏秋冬东南西北上下材料。", "春夏秋冬东南西北上下", "春夏秋冬东南西北上|下材料。"},
        {"春夏秋冬东南西北上下材料。\n春", "春夏秋冬东南西北上下", "春夏秋冬东南西北上|下材料。|春"},
        {"春夏秋冬东南西北上下\n材料。", "春夏秋冬东南西北上下", "春夏秋冬东南西北上下|材料。"},
        {"春夏秋冬东南西北上下，材料", "春夏秋冬东南西北上下", "春夏秋冬东南西北上|下，材料"},
        {"春夏秋冬东南西北上下 HP", "春夏秋冬东南西北上下", "春夏秋冬东南西北上|下 HP"},
        // In a wide box the last line takes the four letters it needs and no more, so that the line before it stays
        // nearly full.
        {"春夏秋冬东南西北上下春夏秋冬东南西北上下春夏秋冬东南西北上下档。",
         "春夏秋冬东南西北上下春夏秋冬东南西北上下春夏秋冬东南西北上下",
         "春夏秋冬东南西北上下春夏秋冬东南西北上下春夏秋冬东南西北|上下档。"},
        // An English paragraph only keeps a lone word of fewer than four letters from standing alone, by one word.
        {"the road runs on to the ford and over it.", "the road runs on to the ford and over",
         "the road runs on to the ford and|over it."},
        {"the road runs on to the ford and over it so.", "the road runs on to the ford and over it",
         "the road runs on to the ford and over|it so."},
        {"the road runs on to the ford and over the \"it\"", "the road runs on to the ford and over the",
         "the road runs on to the ford and over|the \"it\""},
        {"the road runs on to the ford and over the road.", "the road runs on to the ford and over the",
         "the road runs on to the ford and over the|road."},
        {"the road runs on to the ford and the marshes.", "the road runs on to the ford and the",
         "the road runs on to the ford and the|marshes."},
        {"the road runs on to the ford and then the marshes.", "the road runs on to the ford and the",
         "the road runs on to the ford and|then the marshes."},
        {"the road runs on to the ford and its bridge.", "the road runs on to the ford and its",
         "the road runs on to the ford and its|bridge."},
        {"one two it.", "one two", "one two|it."},
    };
    for (const auto& [text, as_wide_as, expected] : cases) {
        const TextBlock block = Broken(text, Broken(as_wide_as, 1e6f).size.x);
        std::vector<std::string> lines;
        for (const auto& line : block.lines) lines.push_back(TextOf(block.letters, line.begin, line.end));
        EXPECT_EQ(Join(lines, "|"), expected);
    }
}

TEST(TextBlock, ABulletedParagraphWrapsUnderItsFirstWord) {
    const struct {
        const char* text;
        const char* as_wide_as;
        const char* lines;
        const char* hung;  // by line: whether it stands under the bullet's first word
    } cases[] = {
        {"• 春夏秋冬东南西北", "• 春夏秋冬", "• 春夏秋冬|东南西北", "01"},
        {"开头\n· 春夏秋冬东南西北\n春夏秋冬东南", "· 春夏秋冬", "开头|· 春夏秋冬|东南西北|春夏秋冬|东南", "00100"},
        {"• one two three four five", "• one two three", "• one two three|four five", "01"},
        {"•春夏秋冬东南西北", "•春夏秋冬", "•春夏秋冬|东南西北", "00"},
        // A bullet that would take a quarter of the box or more hangs nothing.
        {"• 春夏", "• 春", "• 春|夏", "00"},
    };
    for (const auto& [text, as_wide_as, expected, hung] : cases) {
        SCOPED_TRACE(text);
        const std::string bullet = std::string(text).find("·") != std::string::npos ? "·" : "•";
        const float hang = Broken(bullet + " x", 1000).size.x - Broken("x", 1000).size.x;
        const TextBlock block = Broken(text, Broken(as_wide_as, 1000).size.x);
        std::vector<std::string> lines;
        for (const auto& line : block.lines) lines.push_back(TextOf(block.letters, line.begin, line.end));
        EXPECT_EQ(Join(lines, "|"), expected);
        ASSERT_EQ(block.lines.size(), std::string_view(hung).size());
        for (size_t k = 0; k < block.lines.size(); ++k) {
            const TextBlock::Line& line = block.lines[k];
            EXPECT_FLOAT_EQ(line.indent, hung[k] == '1' ? hang : 0) << "line " << k;
            EXPECT_FLOAT_EQ(line.width, line.indent + Broken(lines[k], 1000).size.x) << "line " << k;
        }
    }
}

TEST(TextBlock, OnlyKnownTagsAreTags) {
    const std::pair<const char*, const char*> cases[] = {
        {"[ff8800]a[-][-]b", "ab"}, {"[s]a[/s]", "a"},           {"[Lv 3] [gg0000] []", "[Lv 3] [gg0000] []"},
        {"[[00FF00]a]", "[a]"},     {"a[ff00", "a[ff00"},        {"[ff000080]a", "[ff000080]a"},
        {"[传说]", "[传说]"},       {"[w]仙人掌[/w]", "仙人掌"},
    };
    for (const auto& [text, plain] : cases) {
        const auto letters = ReadLetters(text);
        EXPECT_EQ(TextOf(letters, 0, letters.size()), plain);
    }
    EXPECT_EQ(ReadLetters("[s]", false).size(), 3u);
}

TEST(TextBlock, ColoursNestAndStrikesEnd) {
    const auto letters = ReadLetters("a[ff0000]b[s][00ff00]c[-]d[/s][-]e");
    const std::optional<Color> red = Color::Hex(0xff0000), green = Color::Hex(0x00ff00),
                               colors[] = {{}, red, green, red, {}};
    ASSERT_EQ(letters.size(), 5u);
    for (size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(letters[i].color, colors[i]) << i;
        EXPECT_EQ(letters[i].struck, i == 2 || i == 3) << i;
    }
}

}  // namespace
