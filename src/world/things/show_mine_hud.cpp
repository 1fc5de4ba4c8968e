/*
 * Shows a heap of gold with a hand over it and pays it out on a click. The dungeon's store decides
 * at the start whether the heap is there, and a click writes to it.
 */
#include "world/things/show_mine_hud.h"

#include "core/data_control.h"
#include "core/global_things.h"
#include "platform/physics/collider.h"
#include "platform/render/model.h"
#include "world/map/map_control.h"
#include "world/popups/map_popups.h"

void ShowMineHud::OnCreate() {
    _show_gold_part = &object().AddChild("gold");
    _show_gold_part->Add<Model>("village/gold_heap");
    _show_gold_part->Add<Collider>(Collider::Kind::Solid, Collider::Circle(0.22f));
}

bool ShowMineHud::IsTaken() const {
    return DataControl::Instance()->GetMapItemStateFuBen(_goldmine_index);
}

void ShowMineHud::SetValid(bool is_valid) {
    // Model and collider both sit on this part, so hiding it also clears the way.
    _show_gold_part->SetActive(is_valid);
    if (is_valid && !_hud) _hud = &HandGetItemTip::ShowOver(object());
    if (!is_valid && _hud) DestroyNow(_hud->object());
}

void ShowMineHud::OnClickHandGet() {
    SetValid(false);
    // Asked again at the click, so a heap already stored as taken disappears without paying twice.
    if (IsTaken()) return;
    DataControl& data = *DataControl::Instance();
    data.SaveEnemyFuBenState(MapControl::Instance()->GetCurrentFuBenIndex(), _goldmine_index);
    data.AddGold(_add_gold_count);
    GlobalThings::Instance()->_hud_p->AddChild("gold_tip").Add<GetGoldTip>().Setup(_add_gold_count, object(), 0.2f);
}
