/*
 * Gives the map's small fixtures their look and state. The fire barrier and the special chest read
 * theirs from `DataControl` in `OnStart`, whereas a candle remembers only in its own component
 * that it is lit. `MapItemControlBase` sorts sprites by their place on the map.
 */
#include "world/things/map_fixtures.h"

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/effects/particles.h"
#include "platform/render/model.h"
#include "ui/theme/theme.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"

void HuoYanJieJie::OnCreate() {
    object().tag = "NPC";
    _collider = &object().Add<Collider>(Collider::Kind::Solid, Collider::Circle(0.6f));
    _effects = &object().Add<Particles>("fixtures/fire_barrier");
}

void HuoYanJieJie::OnStart() {
    // The barrier is gone for good once it has been put out or the map has been reached that far.
    if (DataControl::GetMieHuo() || DataControl::IsMapReached(4, 0)) Destroy(object());
}

void HuoYanJieJie::MieHuo() {
    _is_clear = true;
    // Saved at once, so the next `OnStart` destroys the barrier; until then the object stays,
    // without new flames and without blocking the way.
    DataControl::SetMieHuo(true);
    _effects->rate_scale = 0;  // a mere stop would not outlast a battle, which switches the map off and on
    _collider->SetEnabled(false);
}

void CandleControl::OnCreate() {
    object().Add<Collider>(Collider::Kind::Solid, Collider::Circle(0.08f));
    _particle_effect = &object().Add<Model>("village/candle").Point("fire")->Add<Particles>("fixtures/candle");
    _particle_effect->SetEnabled(false);
}

void CandleControl::OnFixedStep() {
    const PlayerControl* hero = MapControl::Instance()->_main_hero;
    // A lit candle stays lit: nothing here resets `_actived`, so the effect and the sound start
    // only once, however often the hero comes back.
    if (_actived || !hero) return;
    if (glm::distance(hero->object().WorldPosition(), object().WorldPosition()) > _near_active) return;
    _actived = true;
    _particle_effect->SetEnabled(true);
    SoundManager::Instance()->PlaySound("TransportTo");
}

void SpecialChestControl::OnCreate() {
    _chest_anim = object().Add<Model>("village/chest4").animator();
}

void SpecialChestControl::OnStart() {
    // An id already recorded in the save shows the chest opened.
    SetValid(!DataControl::Instance()->GetMapItemStateFuBen(_chest_id));
}

void SpecialChestControl::SetValid(bool is_valid) {
    _is_valid = is_valid;
    _chest_anim->SetTrigger(is_valid ? "closed" : "opened");
}

void DisableIfYongYeField::RefreshState() {
    // This only ever switches the object off; a count of 0 leaves it as it is.
    if (DataControl::GetFieldYongYeCount() > 0) object().SetActive(false);
}

void YiBianDiff::OnCreate() {
    Stack(Icon(Picture("MapThings/Variant"), 96).Bind(_icon), Icon(Picture("Theme/Tick"), 64).Bind(_chear))
        .BuildInto(object());
}

void YiBianDiff::Setup(int state) {
    static constexpr Color kColors[] = {{0.1f, 0.1f, 0.1f}, Color::Hex(0xb428aa), {0.25f, 0.25f, 0.25f}};
    // A state outside 0 to 2 leaves the icon as it was. State 0 is nearly black and the only one
    // with the tick; 1 is purple and 2 dark grey.
    if (state < 0 || state >= std::ssize(kColors)) return;
    _icon->SetColor(kColors[state]);
    _chear->SetActive(state == 0);
}

int MapItemControlBase::Depth(bool ground) const {
    // Adds the parent's y to the object's own, so the object must have a parent.
    return Utils::GetMapItemDepth(object().position.y + object().parent()->position.y, ground);
}

void MapItemControlBase::OnStart() {
    for (Sprite* sprite : object().GetAllBelow<Sprite>()) {
        const std::string& name = sprite->object().name;
        // Any sprite with "shadow" or "ground" somewhere in its name gets the ground depth. It is
        // set once at the start, so an item that moves later keeps its old depth.
        sprite->SetDepth(Depth(name.find("shadow") != name.npos || name.find("ground") != name.npos));
    }
}
