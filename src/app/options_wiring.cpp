/*
 * Links the options to the joystick, the network state, the hero screen and the start of play, and
 * feeds the review prompt. The control set and the review flag are read on demand through
 * callbacks; the rest is pushed by signals.
 */
#include "app/options_wiring.h"

#include "combat/battle_control.h"
#include "core/offline_manager.h"
#include "online/options/option_control.h"
#include "online/params/www_online.h"
#include "online/review/review_dlg.h"
#include "story/title_control.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "world/avatar/joy_stick_control.h"

void ConnectOptions() {
    OptionControl& options = *OptionControl::Instance();
    JoyStickControl::Instance()->_control_set = [&options] { return options.GetControlSetIndex(); };
    OfflineManager::Instance()->_network_state.Connect(options,
                                                       [&options](bool valid) { options.SetNetworkState(valid); });

    HeroInfoControl& heroes = *HeroInfoControl::Instance();
    options._hide_peizhuang_changed.Connect(heroes, [&heroes](bool hide) { heroes.HideEquipSetButtons(hide); });

    ReviewDlg& review = *ReviewDlg::Instance();
    // One handler does both steps so that their order is fixed: the option UUID is set before the
    // review diamond is checked.
    TitleControl::Instance()->_play_began.Connect(options, [&options, &review] {
        options.SetOptionUUID();
        review.CheckGetReviewDiamond();
    });
    BattleControl::Instance()->_review_due.Connect(review, [&review](float delay) { review.ShowReview(delay); });
    WWWOnline& params = *WWWOnline::Instance();
    // Reads _shenhe at each call, so a later change counts; a copied bool would keep its value
    // from wiring time.
    review._in_review = [&params] { return params._shenhe; };
}
