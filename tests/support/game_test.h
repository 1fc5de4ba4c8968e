#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/game_scene.h"
#include "core/data_control.h"
#include "core/utils.h"
#include "support/engine_test.h"

// The same with the game's own scene, loaded from an empty save.
class GameTest : public EngineTest {
protected:
    GameTest() {
        Utils::TipShown().Connect(*this, [this](const std::string& tip) { _tips_shown.push_back(tip); });
    }

    void BuildScene(Object& root) override { BuildGameScene(root); }

    static DataControl& data() { return *DataControl::Instance(); }

    // The floating tips shown since this was last asked.
    std::vector<std::string> TakeTips() { return std::exchange(_tips_shown, {}); }

private:
    std::vector<std::string> _tips_shown;
};
