/*
 * Connects the storehouse dialog to the dialogue that opens it and to the item tiles that move
 * things in and out. Tiles reach it through TileActions: two callbacks tell them whether a direct
 * put or get applies, and four signals carry out the moves for items and souls. It also sends
 * drops due for dismantling to the bag's selling function.
 */
#include "app/dock_wiring.h"

#include "story/talk_manager.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/inventory/docks/equip_dock_dlg.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "world/drops/map_drops.h"

void ConnectDocks() {
    EquipDockDlg& dock = *EquipDockDlg::Instance();
    TalkManager::Instance()->_dock_asked.Connect(dock, std::bind_front(&EquipDockDlg::ShowUp, &dock));

    TileActions& tiles = *TileActions::Instance();
    // Asked anew each time, so the tiles follow the dock's current state rather than a copy taken
    // here.
    tiles.direct_put = [&dock] { return dock.IsDirectPut(); };
    tiles.direct_get = [&dock] { return dock.IsDirectGet(); };
    tiles.add_to_dock.Connect(dock, std::bind_front(&EquipDockDlg::AddToDock, &dock));
    tiles.get_from_dock.Connect(dock, std::bind_front(&EquipDockDlg::GetFromDock, &dock));
    tiles.add_soul_to_dock.Connect(dock, std::bind_front(&EquipDockDlg::AddMoHunToDock, &dock));
    tiles.get_soul_from_dock.Connect(dock, std::bind_front(&EquipDockDlg::GetMoHunFromDock, &dock));
    dock._soul_moved.Connect([] { SingleMoHunShow::Instance()->OnClickClose(); });

    MapDrops::Instance()->_dismantling_due.Connect(BagControl::SellEquipment);
}
