#pragma once

#include <optional>

#include "core/singleton.h"
#include "items/storage/equip_dock_type.h"
#include "platform/base/signal.h"
#include "story/chat_info.h"
#include "units/enemy_define.h"

class EnemyGroupDefine;
class FixedFollow;
class HuoYanJieJie;
class Label;
class NPCActionControl;
class Sprite;

// The dialogs that the story's NPCs open and that live elsewhere. TiLian: refining. LianJin: alchemy. LianHun: soul
// refining. TuLu: the collection book. YangYanDing: the cauldron of timed rewards. The offerings recruit TianXin,
// ZhouYu and PangTong.
NAMED_ENUM(eFacility, Forge = 0, ForgeAdv = 1, TiLian = 2, GemForge = 3, LianJin = 4, LianHun = 5, TuLu = 6, Shop = 7,
           MistShop = 8, DiamondShop = 9, YeShuiJingShop = 10, YangYanDing = 11, AddTianXin = 12, AddZhouYu = 13,
           AddPangTong = 14, DailyChest = 15);

// Runs every talk, a line for each tap, and holds the story actions that content calls by name.
class TalkManager : public Singleton<TalkManager> {
public:
    TalkManager() { inst = this; }

    void ShowNpcTalk(NPCActionControl& npc, bool is_after);
    // These end when the talk closes. Start them here:   talk.Start(talk.ShowTalkList(lines, 0));
    Routine ShowTalkList(ChatList chats, float delay);
    Routine ShowTalkListAndDo(ChatList chats, float delay, std::string do_func);
    void OnClickNext();
    // Plays what the NPC who began the battle has to say after it.
    void OnChatBattleEnd();
    bool IsTalking() const { return _showing_talk; }

    // While a full-screen dialog is open the team does not walk.
    bool IsShowingUI() const { return _is_showing_ui; }
    void SetShowingUI(bool showing) { _is_showing_ui = showing; }

    // The map screen's two bottom blocks, which make way for a talk, and the map's camera.
    Ref<Object> _bottom_left_p, _bottom_right_p;
    Ref<FixedFollow> _main_cam_follow;
    Vec3 _stand_back{0};  // for the talk that is open, beyond the lean
    // Puts the bottom blocks on the sides that the joystick option asks for.
    void PlaceBottomBlocks();

    // Story actions (story/story_actions.cpp)

    // Runs the action of that name; the empty name does nothing.
    void Send(std::string_view action);

    void AddHeroLiuBei();
    void AddHeroXuShu();
    void EnterLiuBeiBattle();
    // NvEr: the farmer's daughter.
    void SaveNvEr();
    void SaveNvErReward();
    void RecoverHPMPAll();
    void DropFirstItem();

    void ShowClearMap5Talk();
    void ShowKillMap60Dragon();
    void ShowKillMap60LongMu();
    void Clear50();
    void ShowMieHuoTip();
    void OnKillHuoShen();
    void AddZhenJi();
    void RealAddZhenJi();
    // The summoning altar opens the tavern once map 0_8 has been reached.
    void ShowZhaoHuanJiTan();
    void OpenZhaoMuDlg();

    // Each of these tells once that something has opened.
    void ShowTip_UnlockYYBG();
    void ShowTip_UnlockLianJin();
    void ShowTip_UnlockTianXin();
    void ShowTip_UnlockYuanHuo();
    void ShowTip_UnlockLianHun();

    bool _ready_add_zhenji = false;

    // ZhenJi waits by the Luo River until the team has gone far enough to be worth testing.
    void ReadyAddHeroZhenJi();
    void EnterBattleZhenJi();
    Ref<EnemyGroupDefine> _zhenji_battle_define;
    // The barrier of fire, and the frost essence that puts it out.
    void OpenMieHuo(HuoYanJieJie& fire);
    void CloseMieHuoDlg();
    void OnClickMieHuo();
    // The late recruits, who come at about the team's level.
    void RealAddTianXin();
    void RealAddZhouYu();
    void RealAddPangTong();
    void ReadyAddTianXin();
    void ReadyAddZhouYu();
    void ReadyAddPangTong();
    void OpenHuoYuanShi();
    void ShowTuLu();
    // Heaven's key stone (TianJieZhiShi), found once.
    void GetTianJieZhiShi();
    void LootTianJieZhiShi();
    // The soul-refining arena.
    void GoToLianHunJJ();
    void OnClickGoToLianHunJJ();
    void PreEnterLianHunBattle();
    void ShowLianHunWin(bool first);
    void ShowLianHunWinMax();
    // The second playthrough, which does not open yet.
    void ShowRestartGame2Talk();
    void ShowRestartGame2Tip();

    // The training ground, the special maps and their reset dialogs (story/story_actions.cpp). MuZhuang: a training
    // dummy. HuoYuanShi: the fire-source stone of the FireLand.
    void ShowMuZhuang1();
    void ShowMuZhuang2();
    void ShowMuZhuang3();
    void OpenHuoYuanShiDlg();
    void GoToMine();
    void GoToFireLand();
    // Copies of dummy `index` fill the formation from the back middle; nothing happens for an unknown one.
    void EnterBattleMuZhuang(int index, int enemy_count, bool is_boss);

    // By dummy: the one copied, and the group that the copies make.
    std::vector<EnemyDefine> _muzhuang_enemy_define;
    std::vector<Ref<EnemyGroupDefine>> _muzhuang_battle_define;
    // The fire-source stone away from the FireLand combines yin and yang stones.
    Signal<> _yinyang_combine_wanted;

    Signal<eEquipDockType> _dock_asked;
    Signal<> _tavern_asked;
    // The eternal night's trader, for its shop.
    Signal<> _evenice_shop_asked;
    Signal<eFacility> _facility_asked;
    // The arena's button in the soul-refining dialog closes that dialog first.
    Signal<> _lianhun_close_asked;

private:
    void OnStart() override { PlaceBottomBlocks(); }
    void OnCreate() override;
    void OnFixedStep() override;
    void OnLateFrame() override;

    void OpenTalk(ChatList chats);
    void ShowTalk(int index);
    void CloseTalk();
    void SlideBottomBlocks(bool away);
    void CalmTheButtons();
    void EndTheCalm();
    // A touch on the panel or beside it, going down or coming up, and a tap that reads on.
    void OnPress(bool down);
    void OnTap();
    void LeanCamera(float from, float to, float seconds);
    void OnCameraUpdate(float value);
    // Where the camera leaned in for a talk stands back to, in the world, from where the lean alone would take it, so
    // that the speakers and the whole team are seen between the boxes along the top of the screen and the panel; the
    // speakers and the leader alone where not all can be. Nothing when the lean shows them all already.
    Vec3 StandBackForTheTeam() const;
    // Those of the open talk's lines that stand on the map, in the order that they first speak.
    std::vector<const Object*> Speakers() const;
    // The one who speaks is seen: a leader who has walked up to the one he talks to steps round him to his side, where
    // neither hides the other, when there is room for it. Where there is none, or a hero stands between the speaker
    // and the camera in a talk that he did not begin, that hero fades while the talk lasts.
    std::optional<Vec3> SpotBesideTheSpeaker() const;
    Routine StepRoundTheSpeaker(Vec3 spot);
    // The heroes who stood aside for a talk follow the leader again.
    void CallTheTeamIn();
    void RevealTheSpeaker();
    const Object* SpeakerOf(int line) const;
    void OnChatEnd();
    void FollowUp();
    void SendMessageOf(Ref<NPCActionControl> npc);

    // Plays a list of content/story/talks.yaml.
    RoutineHandle Talk(std::string_view list, float delay = 0, std::string do_func = {});
    Routine ShowClearMap5TalkAsyc();
    Routine ShowKillMap60LongMuAsyc();
    void BuildMieHuoDlg();

    Ref<Object> _miehuo_dlg;
    Ref<Label> _miehuo_count;
    Ref<HuoYanJieJie> _fire;

    Ref<Object> _talk_dlg, _tap_catcher;
    Ref<Object> _button_calm[2];  // over the foot of the screen to the left and to the right, for a moment after a talk
    float _button_calm_left = 0;
    Ref<Sprite> _icon;
    Ref<Label> _name, _talk;
    ChatList _cur_chats;
    int _cur_chat_index = 0;
    bool _showing_talk = false;
    float _click_cd = 0;
    bool _press_began_guarded = false;  // the finger on the panel went down while taps were still ignored
    Ref<NPCActionControl> _npc;         // of the open talk, or waiting for a battle's end
    bool _is_after = false;
    bool _is_showing_ui = false;
    bool _right_block_mirrored = false;  // its buttons stand in mirror image, on the left
    std::vector<Ref<Object>> _faded;     // the models of the heroes faded before the speaker
    bool _stepping_round = false;        // the leader, round the one he talks to
};
