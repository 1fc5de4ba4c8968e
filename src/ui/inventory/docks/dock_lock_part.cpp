#include "ui/inventory/docks/dock_lock_part.h"

#include "items/storage/equip_dock_type.h"
#include "ui/inventory/docks/dock_board.h"
#include "ui/theme/theme.h"

void DockLockPart::OnCreate() {
    Icon(Picture("Theme/Quiet"))
        .Size(kDockWidth * DockBoard::kSlotWidth, 2 * DockBoard::kSlotHeight - 10)
        .Bind(_bg)
        .Add(Icon(Picture("Bags/Lock"), 140).Offset(0, 30).Bind(_lock),
             theme::WorldText("ui_dock_locked").FontSize(48).Offset(0, -90))
        .BuildInto(object());
}

// The next to be bought is lacquered like a button; those after it wait in the shade.
void DockLockPart::SetValid(bool is_valid) {
    _bg->SetPicture(Picture(is_valid ? "Theme/Lacquer" : "Theme/Quiet"));
    _lock->SetColor(is_valid ? theme::kPaper : theme::kFaint);
}
