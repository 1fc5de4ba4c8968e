/*
 * Runs an engine frame by frame for a test and collects the errors logged meanwhile. The
 * constructor starts listening before any engine exists, and TearDown weighs what was collected
 * against the expected texts.
 */
#include "support/engine_test.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "support/loopback.h"

EngineTest::EngineTest() {
    EnterSandbox();
    logging::Written().Connect(*this, [this](logging::Level level, const std::string& line) {
        if (level == logging::Level::Error) _errors.push_back(line);
    });
}

void EngineTest::TearDown() {
    // The engine goes first, so that errors logged while it shuts down are judged too.
    _engine.reset();
    for (const std::string& expected : _expected_errors) {
        auto matches = [&](const std::string& error) { return error.find(expected) != error.npos; };
        // One expected text removes every error that contains it.
        if (!std::erase_if(_errors, matches)) ADD_FAILURE() << "no error was logged with: " << expected;
    }
    for (const std::string& error : _errors) ADD_FAILURE() << "an error was logged: " << error;
}

void EngineTest::Restart() {
    // emplace destroys the old engine before it builds the new one, so the two never share the
    // folder.
    _engine.emplace(_options, [this](Object& root) { BuildScene(root); });
    Step();
}

void EngineTest::Step(int frames) {
    while (frames-- > 0) _engine->Step(kFrame, false);
}

void EngineTest::RunFor(float real_seconds) {
    Step(static_cast<int>(std::lround(real_seconds / kFrame)));
}

bool EngineTest::RunUntil(const std::function<bool()>& condition, float real_seconds) {
    // The condition is tested before each step, so one that already holds costs no frame.
    for (long frames = std::lround(real_seconds / kFrame); frames > 0 && !condition(); --frames) Step();
    return condition();
}

bool EngineTest::Settle(const std::function<bool()>& done, float game_seconds) {
    for (int frames = static_cast<int>(game_seconds / kFrame); frames > 0 && !done(); --frames) {
        AwaitNetwork(*_engine);
        Step();
    }
    return done();
}

void EngineTest::ExpectError(std::string text) {
    // A repeated text is kept once, for its second pass would find its errors already removed.
    if (!std::ranges::count(_expected_errors, text)) _expected_errors.push_back(std::move(text));
}
