/*
 * Opens the book and the refining dialog from talks, passes collected equipment to the book, and
 * has the bag follow what the book gains.
 */
#include "app/refine_wiring.h"

#include "crafting/book/tulu_dlg.h"
#include "crafting/refine/forge_tilian_dlg.h"
#include "story/talk_manager.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/inventory/equipment/single_item_show_control.h"

void ConnectRefine() {
    TuLuDlg& book = *TuLuDlg::Instance();
    ForgeTiLianDlg& refine = *ForgeTiLianDlg::Instance();
    // One listener serves both dialogs; another facility fails both tests and opens neither.
    TalkManager::Instance()->_facility_asked.Connect(book, [&book, &refine](eFacility facility) {
        if (facility == eFacility::TuLu) book.Show();
        if (facility == eFacility::TiLian) refine.OpenTiLian();
    });
    SingleItemShowControl::Instance()->_collecting.Connect(
        book, [&book](const std::shared_ptr<Equipment>& piece) { book.AddEquipment(piece); });
    // The bag in view marks what the book lacks; a design just entered is no longer lacking.
    BagControl& bag = *BagControl::Instance();
    book._added.Connect(bag, [&bag] {
        // Sets the index the bag already has, to refresh its marks without changing the page. A
        // hidden bag is left alone.
        if (bag._item_parent->active_in_scene()) bag.SetBagIndex(bag._cur_bag_index);
    });
}
