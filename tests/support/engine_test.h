#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "platform/system/engine.h"
#include "support/sandbox.h"

// A running engine with an empty scene, a real store in a temporary folder, and a stepped clock. Any error logged
// that the test did not expect fails it. Change `_options` or the settings in the fixture's constructor, or before
// `Restart`.
class EngineTest : public testing::Test, public Tracked {
protected:
    static constexpr float kFrame = 0.02f;

    EngineTest();
    void SetUp() override { Restart(); }
    void TearDown() override;

    virtual void BuildScene(Object& /*root*/) {}

    // Quits, starts again on the same folder, and runs the first frame.
    void Restart();
    void Step(int frames = 1);
    void RunFor(float real_seconds);
    // Steps until the condition holds; false if it does not in time.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, float real_seconds = 60);
    // The same for a game that talks to a server: before each step, every reply under way has arrived.
    bool Settle(const std::function<bool()>& done, float game_seconds = 10);

    // At least one error containing `text` must be logged before the test ends.
    void ExpectError(std::string text);

    TempFolder _folder;
    EngineOptions _options{.mode = EngineOptions::Mode::NoRender, .data_folder = _folder.path()};
    std::optional<Engine> _engine;

private:
    std::vector<std::string> _errors, _expected_errors;
};
