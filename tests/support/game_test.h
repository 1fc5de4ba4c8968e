#pragma once

#include "app/game_scene.h"
#include "support/engine_test.h"

// The same with the game's own scene, loaded from an empty save.
class GameTest : public EngineTest {
protected:
    void BuildScene(Object& root) override { BuildGameScene(root); }
};
