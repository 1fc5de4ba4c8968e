#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "story/title_control.h"
#include "support/engine_test.h"
#include "support/title_setup.h"

// The same with the game's own scene, loaded from an empty save. The title is put aside, and no map is entered,
// until `Play`.
class GameTest : public EngineTest {
protected:
    GameTest() {
        // Each test starts as the game does, at the title: a download in a test before, or its start with "--play",
        // leaves it skipped for the next start of the scene.
        TitleControl::_skip_title = false;
        Utils::TipShown().Connect(*this, [this](const std::string& tip) { _tips_shown.push_back(tip); });
    }

    void BuildScene(Object& root) override { BuildGameWithoutTitle(root); }

    // Shows the title, taps it, and waits until the map is in view. Once after each start.
    void Play() {
        ASSERT_TRUE(PassTitle([this] { Step(); }));
    }

    static DataControl& data() { return *DataControl::Instance(); }

    // The floating tips shown since this was last asked.
    std::vector<std::string> TakeTips() { return std::exchange(_tips_shown, {}); }

    // The sounds asked for since this was first called, in order.
    std::vector<std::string>& Sounds() {
        if (!std::exchange(_hearing, true))
            SoundManager::SoundAsked().Connect(*this, [this](const std::string& sound) { _sounds.push_back(sound); });
        return _sounds;
    }

private:
    std::vector<std::string> _tips_shown, _sounds;
    bool _hearing = false;
};
