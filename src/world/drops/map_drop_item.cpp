/*
 * Carries an earned item or soul from the map into the bag that fits it. Setup stores the payload
 * and builds glow and name label, so it has to come before Fall, which shows the drop and bounces
 * it down. OnFixedStep then waits until the hero is near or the time is up, and calls Take.
 * _looted remembers that a bag accepted the payload; a refusal only delays the next try. After
 * success ShowLoot plays the effects and destroys the object.
 */
#include "world/drops/map_drop_item.h"

#include <set>

#include "core/components/effect_endings.h"
#include "core/data_control.h"
#include "core/global_things.h"
#include "core/utils.h"
#include "items/equipment/equipment.h"
#include "items/materials/consume_item.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/scene/timing.h"
#include "platform/tween/tween.h"
#include "world/avatar/player_control.h"
#include "world/drops/map_drops.h"
#include "world/drops/ui_drop_item.h"
#include "world/map/map_control.h"

namespace {

constexpr float kReach = 0.35f;
constexpr float kFirstWait = 1.5f;  // whatever the template holds
constexpr float kRetrySeconds = 0.5f;
constexpr float kHeapRadius = 0.6f;
constexpr float kFallSeconds = 0.5f;
constexpr int kHighestAutoDismantled = 3;

// Qualities 4 and 5 have a pair of glows each, the second for a _yuangu above 0: quality 4 with
// _yuangu 2 gets _drop_effects_orange[1]. A quality outside 0 to 5 yields an empty template, which
// AddGlow skips.
Template GlowOf(const EquipmentData& data) {
    const GlobalThings& things = *GlobalThings::Instance();
    if (data._quality == 5) return things._drop_effects_red[data._yuangu > 0];
    if (data._quality == 4) return things._drop_effects_orange[data._yuangu > 0];
    return data._quality >= 0 && data._quality <= 3 ? things._drop_effects_normal[data._quality] : nullptr;
}

}  // namespace

void MapDropItem::Setup(std::shared_ptr<ItemBase> item) {
    _item = std::move(item);
    _item_or_mohun = true;
    if (const auto* equip = dynamic_cast<const Equipment*>(_item.get())) {
        AddGlow(GlowOf(equip->_data));
        AddLabel(equip->_descname, Equipment::GetColor(equip->_data._quality), equip->_data._quality);
    } else if (const auto* stack = dynamic_cast<const EquipMatItem*>(_item.get())) {
        const std::string count = stack->_count > 1 ? " x" + std::to_string(stack->_count) : "";
        AddLabel(stack->_descname + count, {0.75f, 0.75f, 0.75f}, 5);
    } else if (dynamic_cast<const ConsumeItem*>(_item.get())) {
        AddLabel(_item->_descname, {0, 1, 1}, 5);
    }
}

void MapDropItem::Setup(std::shared_ptr<MoHun> mohun) {
    _mohun = std::move(mohun);
    _item_or_mohun = false;
    AddGlow(GlobalThings::Instance()->_drop_effects_mohun[0]);
    AddLabel(MoHun::GetName(_mohun->_type, true), kWhite, 10);
    _hud->SetNameFrameColor({0.5f, 0, 0});
}

void MapDropItem::AddGlow(const Template& glow) {
    if (!glow) return;
    _drop_effect = &Utils::QuickInstantiate(glow, object()).Add<DropControl>();
    _drop_effect->SetupAllParticles();
}

void MapDropItem::AddLabel(const std::string& name, Color color, int depth_step) {
    _hud = Utils::QuickInstantiate(_hud_obj, *GlobalThings::Instance()->_hud_p).Get<UIDropItem>();
    _hud->Setup(object(), name, color, depth_step);
    // The label hangs under _hud_p and not under the drop, so it has to be switched and destroyed
    // separately: here, on landing and in OnDestroy.
    _hud->object().SetActive(object().active());
}

void MapDropItem::Fall(Vec3 from) {
    object().SetWorldPosition(from);
    if (_hud) _hud->SetRow(FreeLabelRow());
    object().SetActive(true);
    tween::MoveAxisTo(object(), tween::Axis::Y, 0, kFallSeconds, Ease::OutBounce);
    // Its name shows once it lies: the names of a heap that fall one after another, each bouncing, would cross.
    if (_hud) Start(ShowNameOnLanding());
}

Routine MapDropItem::ShowNameOnLanding() {
    co_await Seconds(kFallSeconds);
    if (_hud && !_looted) _hud->object().SetActive(true);
}

// The names of a heap stand one above another, so that each can be read.
int MapDropItem::FreeLabelRow() const {
    std::set<int> taken;
    for (const Object* other : object().parent()->children()) {
        const auto* drop = other->Get<MapDropItem>();
        const Vec3 apart = other->position - object().position;
        // Drops still waiting switched off hold no row. Height is left out of the distance, so one
        // that is still bouncing counts as part of the heap.
        if (drop && drop != this && drop->_hud && other->active() && glm::length(Vec2(apart.x, apart.z)) < kHeapRadius)
            taken.insert(drop->_hud->row());
    }
    // The lowest gap is used: with rows 0, 1 and 3 taken, the new name gets 2.
    int row = 0;
    while (taken.contains(row)) ++row;
    return row;
}

void MapDropItem::OnStart() {
    _drop_time = kFirstWait;
}

void MapDropItem::OnFixedStep() {
    if (_drop_time > 0) {
        _drop_time -= timing::Delta();
        return;
    }
    if (_looted) return;
    const PlayerControl* hero = MapControl::Instance()->_main_hero;
    // With the starting values a drop goes by itself about 4 seconds after it starts: 1.5 of
    // _drop_time, then 2.5 of _auto_loot_time. Once _auto_loot_time is spent it stays so, and a
    // bag that refuses is tried again every half second from any distance.
    const bool due = hero && (_auto_loot_time <= 0 ||
                              glm::distance(hero->object().WorldPosition(), object().WorldPosition()) < kReach);
    if (!due) {
        _auto_loot_time -= timing::Delta();
    } else if (Take()) {
        Utils::Instance()->Start(ShowLoot(), *this);
    }
}

void MapDropItem::OnDestroy() {
    if (_hud) Destroy(_hud->object());
}

bool MapDropItem::Take() {
    // A drop already taken answers true without being offered again, which matters when
    // GatherDrops comes upon one whose ShowLoot is still playing.
    if (!_looted) _looted = AddToBag();
    if (!_looted) {
        _drop_time = kRetrySeconds;
        _show_tip = false;
    }
    return _looted;
}

bool MapDropItem::AddToBag() {
    if (!_item_or_mohun) return SoulBag::Instance()->AddItem(_mohun, _show_tip);
    if (const auto stack = std::dynamic_pointer_cast<EquipMatItem>(_item))
        return MaterialBag::Instance()->AddItem(stack, _show_tip);
    const auto equip = std::dynamic_pointer_cast<Equipment>(_item);
    if (!equip) return false;
    const bool auto_fenjie = equip->_data._quality <= kHighestAutoDismantled && DataControl::IsAutoFenJie();
    if (!EquipmentBag::Instance()->AddItem(equip, _show_tip, false, auto_fenjie)) return false;
    // Emitted only once the bag has accepted the piece. With the setting on, quality 3 qualifies
    // and quality 4 does not.
    if (auto_fenjie) MapDrops::Instance()->_dismantling_due.Emit(equip);
    return true;
}

Routine MapDropItem::ShowLoot() {
    _item_model->SetActive(false);
    if (_drop_effect) _drop_effect->Stop();
    co_await Seconds(0.25f);
    // Placed beside the drop and not under it, so that the effect outlives the Destroy below.
    Utils::QuickInstantiate(_loot_effect, *object().parent()).position = object().position;
    if (_hud) {
        tween::ScaleTo(_hud->object(), {1.4f, 1.4f, 1}, 0.5f);
        co_await Seconds(0.15f);
    }
    if (_hud) tween::FadeTo(_hud->object(), 0, 0.5f);
    co_await Seconds(0.6f);
    Destroy(object());
}
