/*
 * Makes the drops and brings them down, and empties the map of them at the end. OnCreate fills the
 * templates in GlobalThings, so it has to run before either DropItem. Each DropItem builds a
 * switched-off drop, gives it its payload at once and leaves DropItemAsyc to let it fall after the
 * delay. GatherDrops offers whatever is left to the bags, fallen or not.
 */
#include "world/drops/map_drops.h"

#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "items/equipment/equipment.h"
#include "platform/render/effects/particles.h"
#include "platform/render/model.h"
#include "world/avatar/player_control.h"
#include "world/drops/map_drop_item.h"
#include "world/drops/ui_drop_item.h"
#include "world/map/map_control.h"
#include "world/popups/map_popups.h"

namespace {

Template DropTemplate(std::string model) {
    return [model](Object& object) {
        object.name = "drop";
        auto& drop = object.Add<MapDropItem>();
        drop._item_model = &object.AddChild("model");
        drop._item_model->Add<Model>(model);
        drop._hud_obj = [](Object& hud) { hud.Add<UIDropItem>(); };
        drop._loot_effect = [](Object& effect) {
            effect.Add<Particles>("ground/pick_up");
            effect.Add<FadeAndDestory>();
        };
    };
}

// A drop exists from the moment it is earned, so that leaving the map cannot lose one that has yet to fall.
MapDropItem& MakeHiddenDrop(const Template& from) {
    // Switched off before Setup runs, because AddLabel copies the active state to the label: the
    // name would otherwise show before the fall. `from` has to build a MapDropItem, as the result
    // is dereferenced unchecked.
    Object& object = Utils::QuickInstantiate(from, *GlobalThings::Instance()->_map_drop_things_p);
    object.SetActive(false);
    return *object.Get<MapDropItem>();
}

// The parameters are taken by value since the routine outlives the call that started it.
Routine DropItemAsyc(Ref<MapDropItem> drop, std::optional<Vec3> pos, float delay, std::string sound) {
    co_await Seconds(delay);
    if (!sound.empty()) SoundManager::Instance()->PlaySound(sound);
    const MapControl& map = *MapControl::Instance();
    // Read after the delay, so a drop without a position falls where the team stands by then, not
    // where it stood when the drop was earned.
    const Object& team = map._main_hero ? map._main_hero->object() : *map._cur_pos;
    drop->Fall(pos.value_or(team.WorldPosition()));
}

}  // namespace

void MapDrops::OnCreate() {
    GlobalThings& things = *GlobalThings::Instance();
    things._map_drop_things_p->SetParent(*MapControl::Instance()->_map_p);
    things._drop_equipment = DropTemplate("drops/casket");
    things._drop_item = DropTemplate("drops/pouch");
    things._map_get_coin_tip = [](Object& object) { object.Add<MapGetGoldTip>(); };
}

void MapDrops::OnQuit() {
    MapControl::Instance()->GatherDrops();
}

void MapControl::DropItem(std::shared_ptr<ItemBase> item, std::optional<Vec3> pos, float delay, bool play_sound) {
    const GlobalThings& things = *GlobalThings::Instance();
    const auto* equip = dynamic_cast<const Equipment*>(item.get());
    const char* sound = equip && equip->_data._quality >= 4 ? "DropEquipEpic" : "DropItem";
    MapDropItem& drop = MakeHiddenDrop(equip ? things._drop_equipment : things._drop_item);
    drop.Setup(std::move(item));
    Start(DropItemAsyc(&drop, pos, delay, play_sound ? sound : ""), drop);
}

void MapControl::DropItem(std::shared_ptr<MoHun> item, std::optional<Vec3> pos, float delay) {
    MapDropItem& drop = MakeHiddenDrop(GlobalThings::Instance()->_drop_equipment);
    drop.Setup(std::move(item));
    Start(DropItemAsyc(&drop, pos, delay, "MoHunLvUp"), drop);
}

void MapControl::GatherDrops() {
    // A piece that is dismantled on the way drops its materials, which join the queue.
    const std::vector<Object*>& lying = GlobalThings::Instance()->_map_drop_things_p->children();
    // `lying` is the live list, so pieces added by Take are seen too. The loop relies on
    // DestroyNow removing the first child at once; a deferred Destroy would leave it in front.
    while (!lying.empty()) {
        Object& first = *lying.front();
        // Pick-up effects from ShowLoot share this parent and have no MapDropItem; they are just
        // destroyed.
        if (auto* drop = first.Get<MapDropItem>()) drop->Take();
        DestroyNow(first);
    }
}
