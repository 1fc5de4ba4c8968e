/*
 * Opens alchemy and soul refining from talks, and passes the refining dialog its close request and
 * the gem chosen in the material pop-up.
 */
#include "app/tiles_wiring.h"

#include "crafting/alchemy/lian_jin_dlg.h"
#include "crafting/soul/lian_hun_dlg.h"
#include "story/talk_manager.h"
#include "ui/inventory/materials/single_mat_show.h"

void ConnectTiles() {
    LianJinDlg& alchemy = *LianJinDlg::Instance();
    LianHunDlg& refining = *LianHunDlg::Instance();
    TalkManager& talk = *TalkManager::Instance();
    // Each facility opens its own dialog; a value that is neither LianJin nor LianHun does nothing
    // here.
    talk._facility_asked.Connect(alchemy, [&alchemy, &refining](eFacility facility) {
        if (facility == eFacility::LianJin) alchemy.ShowLianJin();
        if (facility == eFacility::LianHun) refining.ShowLianHun();
    });
    talk._lianhun_close_asked.Connect(refining, [&refining] { refining.OnClickClose(); });
    SingleMatShow::Instance()->_hunzhu_chosen.Connect(
        refining, [&refining](const std::shared_ptr<EquipMatItem>& gem) { refining.OnConfirmChooseHunZhu(gem); });
}
