/*
 * Starts the built game as a separate process with bad arguments, a folder in use or broken
 * content, and checks that it refuses in one line. The last test instead restarts the game inside
 * the test, to see what a player reads after a damaged save.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "platform/store/files.h"
#include "platform/store/store.h"
#include "platform/ui/probe.h"
#include "support/game_test.h"
#include "support/process.h"

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

class StartTest : public GameTest {
protected:
    static void ExpectRefusal(std::vector<std::string> command, const std::string& message) {
        // A game that starts after all is stopped after 60 seconds; timeout then exits with 124,
        // which the check of the exit code refuses.
        command.insert(command.begin(), {"env", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "timeout", "60"});
        command.insert(command.end(), {"--set", "time_hosts=", "--set", "time_page="});
        const ProcessResult result = RunProcess(command);
        EXPECT_THAT(result.exit_code, testing::AnyOf(1, 2));
        EXPECT_THAT(result.output, HasSubstr(message));
        EXPECT_EQ(std::ranges::count(result.output, '\n'), 1) << result.output;
    }

    const std::string _game = BuiltProgram("vellmoor");
};

}  // namespace

TEST_F(StartTest, WhatStopsTheStartGetsOneLineAndHarmsNothing) {
    store::Set("kept", 1);
    const std::string free = _folder.path() + "/free";
    ExpectRefusal({_game, "--data-dir", _folder.path()}, "already running");
    // save.db is a file, so no folder can be made below it.
    ExpectRefusal({_game, "--data-dir", _folder.path() + "/save.db/below"}, "cannot save in");
    ExpectRefusal({_game, "--data-dir", free, "--colour"}, "--colour");
    ExpectRefusal({_game, "--data-dir", free, "--language", "fr"}, "--language");
    ExpectRefusal({_game, "--data-dir", free, "--set", "plat=Android"}, "no setting 'plat'");
    ExpectRefusal({_game, "--data-dir", free, "--set", "platform=Toaster"}, "'platform' must be");
    // None of the four refusals that named this folder may have created it.
    EXPECT_FALSE(files::Exists(free));
    Restart();
    EXPECT_TRUE(store::Has("kept"));
}

TEST_F(StartTest, ABrokenContentFileIsNamedWithItsLine) {
    // A copy of the game finds its content beside itself.
    const fs::path copy = _folder.path() + "/copy";
    fs::create_directories(copy / "assets");
    fs::copy(_game, copy);
    for (const auto& asset : fs::directory_iterator(files::AssetsFolder())) {
        // Content is copied instead, for the write below would go through a link into the shared
        // assets.
        if (asset.path().filename() != "content")
            fs::create_symlink(asset.path(), copy / "assets" / asset.path().filename());
    }
    fs::copy(files::AssetsFolder() + "/content/", copy / "assets/content", fs::copy_options::recursive);
    files::Write(copy / "assets/content/game.yaml", "max_level: 70\nmax_levle: 70\n");
    ExpectRefusal({copy / "vellmoor", "--data-dir", copy / "data"}, "content/game.yaml:2: unknown field 'max_levle'");
}

TEST_F(StartTest, ThePlayerIsToldOfADamagedSaveOnce) {
    // The engine is closed first, so that it does not hold the save while the file is overwritten.
    _engine.reset();
    files::Write(_folder.path() + "/save.db", std::string(5000, '?'));
    Restart();
    EXPECT_THAT(probe::VisibleTexts(), testing::Contains(HasSubstr("save.db.damaged")));
    EXPECT_THAT(probe::Audit(), testing::IsEmpty());
    scene::Reload();
    Step(3);
    EXPECT_THAT(probe::VisibleTexts(), testing::Not(testing::Contains(HasSubstr("save.db.damaged"))));
}
