#include "platform/content/content.h"

#include <gmock/gmock.h>

#include <regex>

#include "platform/store/files.h"
#include "platform/text/text.h"
#include "support/sandbox.h"

namespace {

struct Wolf {
    int life = 0;
    Language speaks = Language::English;
    Color fur;

    static Wolf Read(const content::Node& node) {
        Wolf wolf{node.Get<int>("life")};
        node.Optional("speaks", wolf.speaks);
        node.Optional("fur", wolf.fur);
        return wolf;
    }
};

std::vector<Wolf> ReadWolves(const std::string& yaml) {
    static const TempFolder folder;
    content::AddRoot(folder.path());
    files::Write(folder.path() + "/wolves.yaml", yaml);
    std::vector<Wolf> wolves;
    content::Read("wolves.yaml", [&](const content::Node& root) { root.Optional("pack", wolves); });
    return wolves;
}

std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{\d+\})");
    return {std::sregex_token_iterator(text.begin(), text.end(), placeholder), {}};
}

}  // namespace

TEST(Content, SharedShapesAreMergedAndVaried) {
    const auto wolves =
        ReadWolves("_base: &wolf {life: 5, fur: 000010}\npack:\n- *wolf\n- {<<: *wolf, life: 9, speaks: Chinese}");
    ASSERT_EQ(wolves.size(), 2);
    EXPECT_EQ(wolves[0].life, 5);
    EXPECT_EQ(wolves[1].life, 9);
    EXPECT_EQ(wolves[1].speaks, Language::Chinese);
    EXPECT_EQ(wolves[1].fur, Color::Hex(0x10));
}

TEST(Content, EveryMistakeNamesItsFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"- {life: 1, lief: 2}", "unknown field 'lief'"},
        {"- {fur: ffffff}", "the field 'life' is missing"},
        {"- {life: 1.5}", "'1.5' is not a whole number"},
        {"- {life: 1, life: 2}", "'life' is given twice"},
        {"- {life: 1, speaks: Latin}", "'Latin' is not a member of Language"},
        {"- {life: 1, fur: red}", "'red' is not a colour"},
        {"- 7", "expected fields"},
        {"- *nobody", ""},
        {"- {life: ]}", ""},
    };
    for (const auto& [line, message] : cases) {
        EXPECT_THAT([&] { ReadWolves(std::string("pack:\n- {life: 1}\n") + line); },
                    testing::ThrowsMessage<content::Error>(
                        testing::StartsWith(std::string("content/wolves.yaml:3: ") + message)));
    }
}

TEST(Content, EveryTextHasBothLanguagesWithTheSamePlaceholders) {
    EnterSandbox();
    for (const std::string& key : text::Keys()) {
        const std::string chinese = text::Get(key, Language::Chinese), english = text::Get(key, Language::English);
        EXPECT_FALSE(chinese.empty() || english.empty()) << key;
        EXPECT_EQ(Placeholders(chinese), Placeholders(english)) << key;
    }
}
