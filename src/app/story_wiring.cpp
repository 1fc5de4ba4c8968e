/*
 * Gives TalkManager its camera target and lets battles, the map and the dialogs call on it.
 */
#include "app/story_wiring.h"

#include "combat/battle_control.h"
#include "core/dlg_all.h"
#include "core/utils.h"
#include "story/talk_manager.h"
#include "story/title_control.h"
#include "world/map/map_control.h"

void ConnectStory() {
    TalkManager& talk = *TalkManager::Instance();
    // Read once, here, so the map must have its camera target before ConnectStory runs.
    talk._main_cam_follow = MapControl::Instance()->_camera_target;
    BattleControl& battle = *BattleControl::Instance();
    // A callback rather than a signal, because the battle gets back what talk.Start returns.
    battle._talk_before = [&talk](EnemyGroupDefine& group) {
        return talk.Start(talk.ShowTalkList(group._chat_infos, 0));
    };
    battle._battle_left.Connect([&talk] { talk.OnChatBattleEnd(); });
    MapControl::Instance()->_fire_barrier_touched.Connect(talk, [&talk](HuoYanJieJie& fire) { talk.OpenMieHuo(fire); });
    DlgAll::Instance()->_showing_ui.Connect([&talk](bool showing) { talk.SetShowingUI(showing); });
    // The Ref is tested before the flag is read, so without a title the answer is false.
    Utils::Instance()->_showing_title = [title = Ref(TitleControl::Instance())] {
        return title && title->_showing_title;
    };
}
