/*
 * Checks that the names used in the source and content files lead to something real: texts,
 * sounds, pictures, models, effects, font characters and story hooks. The first group of tests
 * runs on the game fixture, because it asks the game's own lookups whether a name is known. The
 * last test reads the map files as plain text and holds them against a table of map and name
 * pairs. Scoped traces put the file, map or pair being looked at into a failure message.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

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
    // Walks the folder with its subfolders and hands over .cpp and .yaml files line by line,
    // without the line break. The trace lives for one file, so a failure inside visit names the
    // file it came from.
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
    // Group 1 of each pattern is the name. The closing quote must be followed by a comma or a
    // bracket, so a literal that is joined to something else, as in "ui_" + name, is not taken for
    // a whole name. A call such as text::Get("ui_unused") matches the first two patterns and is
    // counted twice.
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
    // A pattern that matches nothing fails no check, so the count proves that the search still
    // finds names.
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
        // The air belongs to the area: "0_10" is cut at the underscore and asks for
        // "sounds/background/Map0".
        EXPECT_TRUE(audio::Exists("sounds/background/Map" + std::string(Split(index, '_')[0])));
        for (const MapTemplate::Prop& prop : map._props) {
            EXPECT_TRUE(ModelData::Find(prop.model)) << prop.model;
            // A prop may go without an effect, but an effect that is named must exist.
            EXPECT_TRUE(prop.effect.empty() || ParticleEffect::Find(prop.effect)) << prop.effect;
        }
    }
}

}  // namespace

namespace {

// The maps where a story action or hook must stand, for the story to run from the opening to its end and every mode
// to have its way in. A map index ending in '*' stands for any map of that area.
struct Place {
    const char* maps;
    const char* name;
};

// Each row must hold by itself. OpenMistShopEI is listed for five maps and has to stand in all
// five, while a row with a star is met by a single file of its area.
constexpr Place kPlaces[] = {
    {"0_0", "KillFirstEnemy"},     {"0_0", "DropFirstItem"},
    {"0_1", "EnterLiuBeiBattle"},  {"0_2", "AddHeroXuShu"},
    {"0_2", "AddHeroLiuBei"},      {"0_3", "SaveNvEr"},
    {"0_0", "SaveNvErReward"},     {"0_4", "KillMap5Boss"},
    {"0_0", "ShowZhaoHuanJiTan"},  {"0_8", "ShowTip_UnlockZhaoHuan"},
    {"0_10", "ClearFuBen0"},       {"1_10", "ClearFuBen1"},
    {"2_10", "ClearFuBen2"},       {"3_10", "ClearFuBen3"},
    {"4_10", "ClearFuBen4"},       {"5_10", "ClearFuBen5"},
    {"1_*", "ReadBookOver"},       {"1_*", "GetShengMingYuanQuan"},
    {"2_*", "ReadyAddHeroZhenJi"}, {"0_0", "ReadyAddTianXin"},
    {"0_0", "TianXinFirstOver"},   {"70_0", "ReadyAddZhouYu"},
    {"70_0", "ZhouYuFirstOver"},   {"70_0", "KillHuoShen"},
    {"70_0", "OpenHuoYuanShi"},    {"0_0", "OpenHuoYuanShi"},
    {"0_0", "ReadyAddPangTong"},   {"5_9", "KillMap60Dragon"},
    {"5_9", "KillMap60LongMu"},    {"5_9", "ReadyRestartGame2"},
    {"0_0", "GetTianJieZhiShi"},   {"0_0", "ShowGoToHeaven"},
    {"80_0", "ShowGoToHeaven"},    {"50_0", "OpenMistShopEI"},
    {"50_1", "OpenMistShopEI"},    {"50_2", "OpenMistShopEI"},
    {"50_3", "OpenMistShopEI"},    {"50_4", "OpenMistShopEI"},
    {"50_5", "KillEvenIceBoss"},   {"90_0", "PreEnterLianHunBattle"},
    {"0_0", "OpenEquipDock0"},     {"0_0", "OpenEquipDock1"},
    {"0_0", "OpenEquipDock2"},     {"0_0", "OpenEquipDock3"},
    {"0_0", "ShowMuZhuang1"},      {"0_0", "ShowMuZhuang2"},
    {"0_0", "ShowMuZhuang3"},      {"0_0", "RecoverHPMPAll"},
    {"0_0", "GoToMine"},           {"0_0", "ShowGoToEvenIce"},
    {"0_0", "GoToFireLand"},       {"0_0", "OpenLianJin"},
    {"0_0", "OpenLianHun"},        {"0_0", "OpenForgeDlg"},
    {"0_0", "OpenForgeAdvDlg"},    {"0_0", "OpenGemForge"},
    {"0_0", "OpenTiLianDlg"},      {"0_0", "ShowTuLu"},
};

std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The name goes into the pattern unescaped, so it may hold word characters only. The closing \b
// keeps "ShowMuZhuang1" from being found in "ShowMuZhuang10".
bool Names(const std::string& text, const std::string& name) {
    return std::regex_search(text, std::regex("(action|hook|then): " + name + "\\b"));
}

}  // namespace

TEST(ContentPlaces, EveryActionAndHookStandsWhereTheStoryNeedsIt) {
    const auto folder = std::filesystem::path(SOURCE_FOLDER) / "content" / "maps";
    for (const auto& [maps, name] : kPlaces) {
        SCOPED_TRACE(std::string(maps) + " " + name);
        const std::string pattern = maps;
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string stem = entry.path().stem().string();
            // "1_*" is compared as the prefix "1_", underscore included, so a map "10_0" does not
            // count for area 1. Without a star the whole stem must match, which keeps "0_1" apart
            // from "0_10".
            const bool here =
                pattern.ends_with('*') ? stem.starts_with(pattern.substr(0, pattern.size() - 1)) : stem == pattern;
            if (here && Names(Read(entry.path()), name)) found = true;
        }
        EXPECT_TRUE(found);
    }
}
