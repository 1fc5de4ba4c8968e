/*
 * Opens yin-yang combining and the three offering dialogs when TalkManager asks for them.
 */
#include "app/offer_wiring.h"

#include "crafting/offering/add_pang_tong_dlg.h"
#include "crafting/offering/add_tian_xin_dlg.h"
#include "crafting/offering/add_zhou_yu_dlg.h"
#include "crafting/yinyang/yin_yang_combine_dlg.h"
#include "story/talk_manager.h"

void ConnectOffer() {
    TalkManager& talk = *TalkManager::Instance();
    YinYangCombineDlg& combine = *YinYangCombineDlg::Instance();
    talk._yinyang_combine_wanted.Connect(combine, [&combine] { combine.ShowUp(); });
    // One listener serves three dialogs. The shops, the book and the alchemist listen to the same
    // signal, so a facility that matches no test here is simply passed over.
    talk._facility_asked.Connect(combine, [](eFacility facility) {
        if (facility == eFacility::AddTianXin) AddTianXinDlg::Instance()->ShowUp();
        if (facility == eFacility::AddZhouYu) AddZhouYuDlg::Instance()->ShowUp();
        if (facility == eFacility::AddPangTong) AddPangTongDlg::Instance()->ShowUp();
    });
}
