#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/audio/audio.h"
#include "platform/base/strings.h"
#include "platform/render/effects/particle_effect.h"
#include "platform/render/model/model_data.h"
#include "platform/text/text.h"
#include "platform/ui/text/font.h"
#include "support/game_test.h"
#include "world/map/map_template.h"

namespace {

// Whatever the code and the content name must be there, even where no tour comes.
class ContentLinks : public GameTest {
protected:
    static void ForEachLine(const char* folder, const std::function<void(const std::string&)>& visit) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(SOURCE_FOLDER) / folder)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".yaml") continue;
            SCOPED_TRACE(entry.path().filename().string());
            std::ifstream file(entry.path());
            for (std::string line; std::getline(file, line);) visit(line);
        }
    }
};

TEST_F(ContentLinks, EveryNameThatTheCodeSpellsOutExists) {
    const std::pair<std::regex, std::function<bool(const std::string&)>> kinds[] = {
        {std::regex(R"re(text::(?:Get|Format)\("(\w+)"[,)])re"), [](const auto& key) { return text::Has(key); }},
        {std::regex(R"re("((?:ui|tip)_\w*[a-z])"[,)])re"), [](const auto& key) { return text::Has(key); }},
        {std::regex(R"re(PlaySound\("([\w/]+)"[,)])re"),
         [](const auto& name) { return audio::Exists("sounds/" + name); }},
        {std::regex(R"re(Picture\("([\w/]+)"\))re"), [](const auto& path) { return Picture(path).Exists(); }},
        {std::regex(R"re("((?:village|props|wilds|folk)/\w+[a-z])"[,)])re"),
         [](const auto& path) { return ModelData::Find(path) != nullptr; }},
    };
    int names = 0;
    ForEachLine("src", [&](const std::string& line) {
        if (line.find('"') == line.npos || line.starts_with("#include")) return;
        for (const auto& [pattern, exists] : kinds) {
            for (std::sregex_iterator found(line.begin(), line.end(), pattern), end; found != end; ++found, ++names)
                EXPECT_TRUE(exists((*found)[1])) << (*found)[1];
        }
    });
    EXPECT_GT(names, 100);
}

TEST_F(ContentLinks, TheFontHasEveryCharacterOfTheContent) {
    ForEachLine("content", [](const std::string& line) {
        for (const char32_t character : DecodeUtf8(line)) EXPECT_TRUE(font::Has(character)) << line;
    });
}

TEST_F(ContentLinks, EveryMapHasItsSceneryAndItsAir) {
    for (const std::string& index : MapTemplate::Indexes()) {
        SCOPED_TRACE(index);
        const MapTemplate& map = *MapTemplate::Find(index);
        EXPECT_TRUE(Picture("MiniMap/" + index).Exists());
        EXPECT_TRUE(audio::Exists("sounds/background/Map" + std::string(Split(index, '_')[0])));
        for (const MapTemplate::Prop& prop : map._props) {
            EXPECT_TRUE(ModelData::Find(prop.model)) << prop.model;
            EXPECT_TRUE(prop.effect.empty() || ParticleEffect::Find(prop.effect)) << prop.effect;
        }
    }
}

}  // namespace
