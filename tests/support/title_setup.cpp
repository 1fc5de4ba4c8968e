/*
 * Switches the title off and on over a built game scene through one helper, and can play through
 * it by calling the caller's step until the black mask is down.
 */
#include "support/title_setup.h"

#include "app/game_scene.h"
#include "core/utils.h"
#include "online/account/account_manager.h"
#include "story/title_control.h"

namespace {

// Needs the scene built first, as it dereferences the title's instance.
void UseTitle(bool used) {
    TitleControl& title = *TitleControl::Instance();
    title._showing_title = used;
    title._title_dlg->SetActive(used);
    title.SetEnabled(used);
}

}  // namespace

void BuildGameWithoutTitle(Object& root) {
    BuildGameScene(root);
    UseTitle(false);
}

void BringBackTitle() {
    UseTitle(true);
}

bool IsScreenClear() {
    return !Utils::Instance()->_black_mask->active();
}

bool PassTitle(const std::function<void()>& step) {
    const auto wait_until_clear = [&] {
        // Steps once before the first look, so a mask raised by that step is waited out too: 1001
        // steps at most.
        step();
        for (int frames = 0; frames < 1000 && !IsScreenClear(); ++frames) step();
        return IsScreenClear();
    };
    BringBackTitle();
    if (!wait_until_clear()) return false;
    TitleControl::Instance()->OnClickTitle();
    // With no account yet, the gate offers the bind dialog; play starts without one, as a player's "play now" does.
    if (AccountManager* accounts = AccountManager::Instance();
        accounts && TitleControl::Instance()->WaitingRealPlayGame()) {
        accounts->CancelBind();
    }
    // A clear screen with the title still showing counts as failure.
    return wait_until_clear() && !TitleControl::Instance()->_showing_title;
}
