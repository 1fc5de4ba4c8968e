#include "app/promo_wiring.h"

#include "online/frame/cloud_save.h"
#include "online/promo/more_game_controller.h"
#include "story/title_control.h"

void ConnectPromo() {
    TitleControl& title = *TitleControl::Instance();
    MoreGameController& panel = *MoreGameController::Instance();
    MoreGameManager& list = MoreGameManager::Instance();
    title._moregame_dlg = panel._panel;
    // The list outlives the scene: each scene gives it the review flag of its own game-server client.
    list._in_review = [cloud = Ref(CloudSave::Instance())] { return cloud && cloud->_sh; };
    title._more_games_wanted.Connect(
        panel, [&panel, &list](const std::string& thisgame_name) { panel.Start(list.CheckMoreGame(thisgame_name)); });
    list._CheckEvent.Connect(
        title, [&title, &list] { title.Instance_MoreGame_CheckEvent(static_cast<int>(list._gameList.size())); });
    title._more_games_opened.Connect(panel, [&panel] { panel.Show(); });
}
