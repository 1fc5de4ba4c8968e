/*
 * Steps for a scripted tour that read their arguments in order and compare them with the live
 * state of the frame cap, music, joystick or online flag, throwing DriveFailure on a mismatch; one
 * step instead emits a battle signal.
 */
#include "combat/battle_control.h"
#include "core/widgets/panel_effects.h"
#include "online/options/option_control.h"
#include "online/params/www_online.h"
#include "platform/audio/audio.h"
#include "platform/system/application.h"
#include "tour.h"
#include "world/avatar/joy_stick_control.h"

namespace {

void ExpectFrameRate(Driver&, Arguments& arguments) {
    const int wanted = arguments.Int();
    if (application::FrameRateCap() != wanted) throw DriveFailure("the cap is {}", application::FrameRateCap());
}

void ExpectMusic(Driver&, Arguments& arguments) {
    // Any word but "playing" asks for silence, so a misspelt one does too.
    const bool wanted = arguments.Word() == "playing";
    const bool playing = !audio::Music().empty();
    if (playing != wanted) throw DriveFailure("{}", playing ? "it plays" : "none plays");
}

// The set that the joystick obeys, its x from the middle of the screen's foot, and the alpha that it fades to.
void ExpectJoystick(Driver&, Arguments& arguments) {
    const int set = arguments.Int();
    // Declarators are initialised left to right, so x is read before alpha.
    const float x = arguments.Number(), alpha = arguments.Number();
    JoyStickControl& joystick = *JoyStickControl::Instance();
    const PanelAlphaTo& fade = *joystick._joystick_p;
    // Measured from 900: a joystick at 650 reads as -250.
    const float shown_x = fade.object().position.x - 900;
    // The fade's target is compared, not its present alpha, so the check need not wait for the
    // fade to end. With x wanted at -250, -250.5 passes and -248 fails.
    if (joystick._control_set() != set || std::abs(shown_x - x) > 1 || std::abs(fade._target_alpha - alpha) > 0.01f) {
        throw DriveFailure("set {}, x {}, alpha {}", joystick._control_set(), shown_x, fade._target_alpha);
    }
}

void ExpectReviewMode(Driver&, Arguments& arguments) {
    const bool wanted = arguments.Word() == "on";
    if (WWWOnline::Instance()->_shenhe != wanted) throw DriveFailure("the parameter server's flag differs");
}

// As if a boss of a late enough map had been beaten.
void ReviewDue(Driver&, Arguments& arguments) {
    BattleControl::Instance()->_review_due.Emit(arguments.Number());
}

const TourSteps kSteps = {
    {"review-due", ReviewDue},           {"expect-frame-rate", ExpectFrameRate},   {"expect-music", ExpectMusic},
    {"expect-joystick", ExpectJoystick}, {"expect-review-mode", ExpectReviewMode},
};

}  // namespace
