#pragma once

#include "core/singleton.h"
#include "platform/base/signal.h"

class Label;
class Particles;

// What the title asks of the accounts and the shop, and what it tells them.
struct TitleLinks {
    // The gate that a tap must pass, which ends in `RealPlayGame`: the channel's login, or else the account check.
    // Where there is none, the tap starts play.
    std::function<void()> _check_channel_login, _check_account;
    std::function<bool()> _in_review = [] { return false; };

    // With this game's own name. The list answers through `Instance_MoreGame_CheckEvent`.
    Signal<const std::string&> _more_games_wanted;
    Signal<> _more_games_opened;
    Signal<bool> _review_mode_set;
    // The options show the account, then a pending review reward is paid.
    Signal<> _play_began;
    Signal<> _yueka_reward_due;
};

// The title screen, and the hand-over from it to play.
class TitleControl : public Singleton<TitleControl>, public TitleLinks {
public:
    TitleControl() { inst = this; }

    // Set before a scene reload that should go straight to play.
    static inline bool _skip_title = false;

    void OnClickTitle();
    bool WaitingRealPlayGame() const { return _waiting_playgame; }
    // Does nothing unless the title is waiting for the gate.
    void RealPlayGame();

    // Opens the gift's dialog, if the gift is due.
    void SendVersionGift();
    void OnClickCloseVersionGift();

    // SH, shenhe: an app store is reviewing the game.
    void SetSH(bool sh);
    void Instance_MoreGame_CheckEvent(int game_count);
    void OnClickMoreGame() { _more_games_opened.Emit(); }

    // GongGao: the server's notice. YinSi: privacy. YongHuXieYi: the user agreement. KeFu: customer service.
    void OnClickGongGao() { OpenOverTitle(*_gonggao_dlg); }
    void OnClickCloseGongGao() { CloseOverTitle(*_gonggao_dlg); }
    void OnClickOpenYinSi() { OpenOverTitle(*_yinsi_dlg); }
    void OnClickCloseYinSi() { CloseOverTitle(*_yinsi_dlg); }
    void OnClickConfirmYinSi() { OnClickCloseYinSi(); }
    void OnClickOpenYongHuXieYi() { OpenOverTitle(*_yonghuxieyi_dlg); }
    void OnClickCloseYongHuXieYi() { CloseOverTitle(*_yonghuxieyi_dlg); }
    void OnClickCloseUnAgreeTip() { _tip_unagree_yinsi->SetActive(false); }
    // These two do nothing.
    void OnClickKeFu() {}
    void OnClickCheckYinSi() {}

    bool _showing_title = true;
    // Switched off before the scene starts, the title is not used at all.
    Ref<Object> _title_dlg;
    Ref<Object> _gift_v1_dlg, _tip_unagree_yinsi;
    Ref<Label> _gonggao_text;
    // Set by the screens that own them.
    Ref<Object> _moregame_dlg, _faq_btn;

private:
    static constexpr int kGiftDiamonds = 800;

    void OnCreate() override;
    void OnStart() override;

    // story/title_screen.cpp
    void BuildStage();
    void BuildScreen();
    void BuildDialogs();

    // ZhongGao: the health notice.
    Routine ShowZhongGaoAsyc(float time);
    void LaterInvokeSand();
    void BlowSand(bool blowing);
    void StrikeStage();
    void OpenOverTitle(Object& dlg);
    void CloseOverTitle(Object& dlg);
    Routine GameStart();
    void CheckYueKaReward() { _yueka_reward_due.Emit(); }

    Ref<Object> _stage;  // the scene behind the title
    Ref<Particles> _sand_effect;
    Ref<Label> _lb_version;
    Ref<Object> _cn_title, _en_title, _cn_bottom_lb, _top_btns, _zhonggao;
    Ref<Object> _gonggao_btn, _moregame_btn;
    Ref<Object> _gonggao_dlg, _yinsi_dlg, _yonghuxieyi_dlg;
    bool _waiting_playgame = false;
};
