#include "app/realname_wiring.h"

#include "core/utils.h"
#include "online/realname/buy_forbid.h"
#include "online/realname/chen_mi_ui.h"
#include "online/realname/chenmi.h"

void ConnectRealName() {
    ChenMiUI::Instance()->_chenmi_dlg = Chenmi::Instance()->_dlg;
    Utils::Instance()->_buy_forbidden = CheckBuyForbid;
}
