/*
 * Checks the YAML content reader against real files in temporary folders, and the stored texts in
 * both languages. ReadWolves writes a document, reads it back through content::Read and lets
 * Wolf::Read turn its nodes into values, so a mistake in the document comes out of that single
 * call as a content::Error. The prefetch test writes its own files under another root and compares
 * reads before and after they change.
 */
#include "platform/content/content.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>
#include <thread>

#include "platform/store/files.h"
#include "platform/text/text.h"
#include "support/sandbox.h"

namespace {

struct Wolf {
    int life = 0;
    Language speaks = Language::English;
    Color fur;

    // Get demands life, so leaving it out is an error, while an absent speaks or fur keeps the
    // default that the member already has.
    static Wolf Read(const content::Node& node) {
        Wolf wolf{node.Get<int>("life")};
        node.Optional("speaks", wolf.speaks);
        node.Optional("fur", wolf.fur);
        return wolf;
    }
};

std::vector<Wolf> ReadWolves(const std::string& yaml) {
    // Static because the folder is registered as a content root and has to exist for later calls
    // too. Each call overwrites the same wolves.yaml.
    static const TempFolder folder;
    content::AddRoot(folder.path());
    files::Write(folder.path() + "/wolves.yaml", yaml);
    std::vector<Wolf> wolves;
    content::Read("wolves.yaml", [&](const content::Node& root) { root.Optional("pack", wolves); });
    return wolves;
}

// A set ignores order and repetition, since a translation may reorder or repeat its arguments:
// "{1} hits {0}" and "{0}, {0} by {1}" both give {0} and {1}.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{\d+\})");
    return {std::sregex_token_iterator(text.begin(), text.end(), placeholder), {}};
}

}  // namespace

TEST(Content, SharedShapesAreMergedAndVaried) {
    // The second wolf takes fur from the anchor through the merge key, while its own life of 9
    // wins over the merged 5. Nothing here asks for _base, and that is not reported as a mistake.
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

// What is parsed ahead is read as it would have been, once; a file read again is read afresh.
TEST(Content, AFileParsedAheadReadsTheSameAndOnlyOnce) {
    const TempFolder folder;
    content::AddRoot(folder.path());
    std::filesystem::create_directory(folder.path() + "/ahead");
    const auto lives = [](const char* path = "ahead/den.yaml") {
        std::vector<int> lives;
        content::Read(path, [&](const content::Node& root) {
            for (const Wolf& wolf : root.Get<std::vector<Wolf>>("pack")) lives.push_back(wolf.life);
        });
        return lives;
    };
    // The first pass gives the workers time to parse the files, the second ends the prefetch at
    // once. The results must be the same either way.
    for (const bool waited : {true, false}) {
        files::Write(folder.path() + "/ahead/den.yaml", "pack: [{life: 3}, {life: 5}]");
        files::Write(folder.path() + "/ahead/lair.yaml", "pack: [{lief: 3}]");
        {
            // Whatever no worker has begun by its end is dropped, and then read as usual.
            const content::Prefetch ahead({"ahead", "ahead/none.yaml"});
            if (waited) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        EXPECT_THAT(lives(), testing::ElementsAre(3, 5));
        EXPECT_THAT([&] { lives("ahead/lair.yaml"); },
                    testing::ThrowsMessage<content::Error>(testing::HasSubstr("content/ahead/lair.yaml:1:")));
        // Prefetching a file that does not exist raises nothing by itself; the error comes when
        // the file is read.
        EXPECT_THROW(content::Read("ahead/none.yaml", [](const content::Node&) {}), content::Error);
        files::Write(folder.path() + "/ahead/den.yaml", "pack: [{life: 4}]");
        EXPECT_THAT(lives(), testing::ElementsAre(4));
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
