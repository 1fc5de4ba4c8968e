#include "map_walk.h"
#include "story/game_progress_manager.h"
#include "story/talk_manager.h"
#include "support/title_setup.h"
#include "tour.h"

namespace {

void Play(Driver& driver, Arguments&) {
    driver.WaitUntil(IsScreenClear, "the title");
    driver.Tap(driver.Reach("title"));
    // Without an account the bind dialog comes first; its "play now" (or cancel) starts play without one.
    const auto bind_button = [&] {
        return driver.Find("regist_quickgame") ? "regist_quickgame"
               : driver.Find("regist_cancel")  ? "regist_cancel"
                                               : "";
    };
    driver.WaitUntil([&] { return *bind_button() || (!driver.Find("title") && IsScreenClear()); }, "the account gate");
    if (const std::string button = bind_button(); !button.empty()) driver.Tap(driver.Reach(button));
    driver.WaitUntil([&] { return !driver.Find("title") && IsScreenClear(); }, "play to begin");
}

// A talk that follows at once is read too.
void ReadTalk(Driver& driver, Arguments&) {
    const TalkManager& talk = *TalkManager::Instance();
    driver.WaitUntil([&] { return talk.IsTalking() && IsScreenClear(); }, "a talk");
    for (driver.Wait(0.6f); talk.IsTalking(); driver.Wait(0.6f)) {
        driver.Audit();
        ReadOn(driver);
    }
}

const TourSteps kSteps = {
    {"no-title", [](Driver& d, Arguments&) { d.scene = BuildGameWithoutTitle; }, TourStep::Kind::SetUp},
    {"play", Play},
    {"read-talk", ReadTalk},
    {"story-hook", [](Driver&, Arguments& a) { GameProgressManager::Instance()->Notify(a.Word()); }},
    // As if the button of a dialog that names the action had been tapped.
};

}  // namespace
