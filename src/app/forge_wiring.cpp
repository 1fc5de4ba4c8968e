/*
 * Opens the crafting dialogs from two places: the dialogue's facility requests lead to the forge,
 * advanced forge and gem dialogs, and the equipment pop-up leads to advancement and rerolling.
 * Tiles can also hand a material to the forge through TileActions.
 */
#include "app/forge_wiring.h"

#include "crafting/forge/forge_dlg.h"
#include "crafting/forge/gem_forge_dlg.h"
#include "crafting/forge/jin_jie_dlg.h"
#include "crafting/forge/xi_lian_dlg.h"
#include "story/talk_manager.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/tiles/tile_actions.h"

void ConnectForge() {
    ForgeDlg& forge = *ForgeDlg::Instance();
    ForgeAdvDlg& forge_adv = *ForgeAdvDlg::Instance();
    GemForgeDlg& gems = *GemForgeDlg::Instance();
    // The connection is made under the forge but serves all three dialogs. A facility matching
    // none of the tests does nothing here, because other wiring listens to the same signal.
    TalkManager::Instance()->_facility_asked.Connect(forge, [&](eFacility facility) {
        if (facility == eFacility::Forge) forge.OpenForgeDlg();
        if (facility == eFacility::ForgeAdv) forge_adv.OpenForgeAdvDlg();
        if (facility == eFacility::GemForge) gems.ShowGemForge();
    });
    // A callback rather than a signal, since the tile needs the result of AddMatOfTile back.
    TileActions::Instance()->add_to_forge = [&forge](const EquipMatItem& mat) { return forge.AddMatOfTile(mat); };

    SingleItemShowControl& popup = *SingleItemShowControl::Instance();
    JinJieDlg& advance = *JinJieDlg::Instance();
    XiLianDlg& reroll = *XiLianDlg::Instance();
    popup._advancing.Connect(advance, [&advance](EquipmentItemControl& piece) { advance.ShowJinJie(piece); });
    popup._rerolling.Connect(reroll,
                             [&reroll](bool worn, EquipmentLinks::Piece piece) { reroll.ShowXiLian(worn, piece); });
}
