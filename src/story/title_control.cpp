/*
 * Shows the title screen and carries the player from it into the game. OnStart either goes
 * straight to GameStart, goes through RealPlayGame, or sets up the title and waits for a tap. The
 * tap passes through a login or account gate where one is set, and RealPlayGame then takes the
 * title down behind a black mask while GameStart loads the map. _showing_title and
 * _waiting_playgame are shared by these steps and keep the game from being started twice.
 */
#include "story/title_control.h"

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "platform/base/random.h"
#include "platform/render/effects/particles.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets/label.h"
#include "story/game_progress_manager.h"
#include "story/talk_manager.h"
#include "world/map/map_control.h"

namespace {

constexpr char kGiftKey[] = "v19";

// The editor flag makes this true off Android as well, so OnClickTitle rules the editor out again
// before it picks the channel's login.
bool IsChannelBuild() {
    const TestBed& build = *TestBed::Instance();
    return (application::Platform() == RunningPlatform::Android || build._android_editor) &&
           build._android_platform != eAndroidPlatform::Tap;
}

}  // namespace

void TitleControl::OnCreate() {
    BuildScreen();
    BuildDialogs();
}

void TitleControl::OnStart() {
    // This way in has no mask, no sound and no _play_began signal, since RealPlayGame is passed
    // over.
    if (!_title_dlg->active()) {
        _showing_title = false;
        Start(GameStart());
        return;
    }
    if (_skip_title) {
        // RealPlayGame returns at once unless this is set.
        _waiting_playgame = true;
        return RealPlayGame();
    }
    BuildStage();
    MapControl::Instance()->Show(false);
    Utils::ShowBlackMask(5 * timing::Scale());
    Start(ShowZhongGaoAsyc(3 * timing::Scale()));
    CallLater(5 * timing::Scale(), [this] { LaterInvokeSand(); });

    const DataControl& data = *DataControl::Instance();
    _lb_version->SetText("v " + ShortestText(data._game_version));
    TalkManager::Instance()->SetShowingUI(true);
    _showing_title = true;
    _more_games_wanted.Emit(settings::Get("more_games_own_name"));
    for (Object* part : {_cn_title, _cn_bottom_lb, _top_btns}) part->SetActive(data.CnOrEn());
    _en_title->SetActive(!data.CnOrEn());
    if (IsChannelBuild()) {
        _waiting_playgame = true;
        _gonggao_btn->SetActive(false);
    }
}

// The wait runs from the start of the fade-in: at a scale of 1, the 3 seconds from OnStart are 2
// of fading in and 1 at full strength.
Routine TitleControl::ShowZhongGaoAsyc(float time) {
    _zhonggao->SetActive(true);
    _zhonggao->alpha = 0;
    tween::FadeTo(*_zhonggao, 1, 2);
    co_await Seconds(time);
    tween::FadeTo(*_zhonggao, 0, 0.5f);
    co_await Seconds(0.5f * timing::Scale());
    _zhonggao->SetActive(false);
}

void TitleControl::LaterInvokeSand() {
    // By now the player may have begun the game or opened a dialog, and the sand must not start
    // over either.
    if (_showing_title && !_gonggao_dlg->active() && !_yinsi_dlg->active()) BlowSand(true);
    SoundManager::Instance()->PlayBackGround("Map0");
}

void TitleControl::BlowSand(bool blowing) {
    if (_sand_effect) blowing ? _sand_effect->Play() : _sand_effect->Stop();
}

void TitleControl::OpenOverTitle(Object& dlg) {
    BlowSand(false);
    // The policy and the terms open from the bind dialog and the options too: over whatever asked for them.
    dlg.SetSiblingIndex(dlg.parent()->children().size() - 1);
    Utils::PopupDialog(dlg);
}

void TitleControl::CloseOverTitle(Object& dlg) {
    dlg.SetActive(false);
    if (_showing_title) BlowSand(true);
}

void TitleControl::OnClickTitle() {
    // The title lingers behind the mask, and a tap on it then must not start the game a second time.
    if (!_showing_title) return;
    _waiting_playgame = true;
    const bool by_channel = IsChannelBuild() && application::Platform() != RunningPlatform::Editor;
    const auto& gate = by_channel ? _check_channel_login : _check_account;
    // The channel's gate holds in review mode too, while the account gate is skipped there. Once a
    // gate is called, the start is left to it; with none set, the game starts directly.
    gate && (by_channel || !_in_review()) ? gate() : RealPlayGame();
}

void TitleControl::RealPlayGame() {
    if (!_waiting_playgame) return;
    _showing_title = _waiting_playgame = false;
    Utils::ShowBlackMask(Random::Cosmetic().Range(5.f, 8.f));
    Utils::LaterSetObjectActive(*_title_dlg, false, 3);
    BlowSand(false);
    TalkManager::Instance()->SetShowingUI(false);
    // Once the mask hides it.
    if (_stage) CallLater(1, [this] { StrikeStage(); });
    // GameStart waits 2 seconds, so the stage, struck after 1, is gone and the map shown again
    // before InitGotoMap runs.
    Start(GameStart());
    SoundManager::Instance()->PlaySound("EnterBattle");
    _play_began.Emit();
}

void TitleControl::StrikeStage() {
    DestroyNow(*_stage);
    MapControl::Instance()->Show(true);
}

Routine TitleControl::GameStart() {
    co_await Seconds(2);
    DataControl::Instance()->InitGotoMap();
    GameProgressManager::Instance()->Init();
    // Both delays count from here, so the YueKa check comes 2 seconds before the gift.
    CallLater(10, [this] { SendVersionGift(); });
    CallLater(8, [this] { CheckYueKaReward(); });
}

// This only offers the gift. The diamonds and the mark under kGiftKey come when the dialog is
// closed, so a gift left unclosed is offered again at the next start.
void TitleControl::SendVersionGift() {
    const DataControl& data = *DataControl::Instance();
    if (TestBed::Instance()->_avoid_send_gift || data._game_progress == eGameProgress::FirstRun ||
        data.GetVersionGiftState(kGiftKey))
        return;
    data.ClearBuyHD();
    Utils::PopupDialog(*_gift_v1_dlg);
}

void TitleControl::OnClickCloseVersionGift() {
    DataControl& data = *DataControl::Instance();
    // The dialog can be popped up again in the very frame in which it is closed.
    if (!data.GetVersionGiftState(kGiftKey)) data.AddDiamond(kGiftDiamonds);
    data.SetVersionGiftState(kGiftKey);
    _gift_v1_dlg->SetActive(false);
}

// Parts are only ever hidden here: passing false brings none back, though the signal goes out
// either way.
void TitleControl::SetSH(bool sh) {
    for (Object* part : {_moregame_btn, _moregame_dlg, _faq_btn}) {
        if (sh && part) part->SetActive(false);
    }
    _review_mode_set.Emit(sh);
}

void TitleControl::Instance_MoreGame_CheckEvent(int game_count) {
    _moregame_btn->SetActive(game_count > 0);
}
