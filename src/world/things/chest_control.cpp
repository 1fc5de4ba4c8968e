/*
 * Runs the map's chests, from their look to their loot. `RegisterThingTemplates` must have filled
 * `_chest_objs` before `ChestControl::Init`, which makes the look for `_chest_index` and reads
 * from the save whether the chest is open. `Open` then saves the new state, shows it, drops the
 * loot and last of all emits `_chest_changed`.
 */
#include "combat/battle_control.h"
#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "platform/base/random.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/effects/particles.h"
#include "platform/render/model.h"
#include "platform/tween/tween.h"
#include "world/map/map_control.h"
#include "world/things/thing_templates.h"

// A chest's look.
class ChestObj : public Component {
public:
    explicit ChestObj(int tier) : _tier(tier) {}

    void ShowClosed(bool closed) {
        _ps->SetActive(closed);
        _anim->SetBool("Closed", closed);
    }

private:
    void OnCreate() override {
        _anim = object().Add<Model>(fmt::format("village/chest{}", _tier)).animator();
        _ps = &object().AddChild().Add<Particles>("ambient/glitter").object();
    }

    int _tier;
    Ref<Object> _ps;
    Ref<Animator> _anim;
};

namespace {

// What a chest of each tier holds beyond its two or three pieces.
struct ExtraLoot {
    int fine_pieces = 0;
    float yuangu_percent = 0, suit_percent = 0;
    int diamonds = 0, lava_cores = 0, gems = 0, gem_star = 0;
};
// Indexed by `_chest_index`, so a new tier needs its own entry here.
constexpr ExtraLoot kExtraLoot[] = {
    {},
    {.gems = 3},
    {.fine_pieces = 1, .yuangu_percent = 0.1f, .diamonds = 30},
    {.fine_pieces = 1, .yuangu_percent = 0.15f, .suit_percent = 50, .lava_cores = 10},
    {.fine_pieces = 5, .yuangu_percent = 0.25f, .suit_percent = 50, .lava_cores = 10, .gems = 3, .gem_star = 1},
};

}  // namespace

void RegisterThingTemplates() {
    GlobalThings& things = *GlobalThings::Instance();
    // The tier is captured by value, as the template is called long after the loop has ended.
    for (int tier = 0; tier < std::ssize(things._chest_objs); ++tier)
        things._chest_objs[tier] = [tier](Object& object) { object.Add<ChestObj>(tier); };
    things._map_foot_step = [](Object& object) {
        object.Add<Model>("village/footprint").casts_shadow = false;
        object.alpha = 0.5f;
        // The fade and the delayed destruction share the same 0.7 seconds and must be changed
        // together.
        tween::FadeTo(object, 0, 0.7f);
        Destroy(object, 0.7f);
    };
}

void ChestControl::OnCreate() {
    object().tag = "MapItem";
    object().Add<Collider>(Collider::Kind::Solid, Collider::Circle(0.18f));
}

void ChestControl::OnEnable() {
    // Applies the look again whenever the object is switched on. Before `Init` has run there is no
    // look yet.
    if (_chest) _chest->ShowClosed(!_opened);
}

void ChestControl::Init(bool is_fuben, bool is_even_ice) {
    _is_fuben = is_fuben;
    // The look is made only once, so a repeated `Init` just reads the state anew.
    if (!_chest)
        _chest =
            Utils::QuickInstantiate(GlobalThings::Instance()->_chest_objs.at(_chest_index), object()).Get<ChestObj>();
    const DataControl& data = *DataControl::Instance();
    // With `is_even_ice` the save is not asked, and the chest starts closed even if it was opened
    // before.
    _opened = !is_even_ice && (is_fuben ? data.GetMapItemStateFuBen(_id) : data.GetMapItemState(_id));
    _chest->ShowClosed(!_opened);
}

void ChestControl::Open() {
    // The flag is set in the same step as it is tested, so a second call neither saves nor drops
    // anything.
    if (std::exchange(_opened, true)) return;
    DataControl& data = *DataControl::Instance();
    MapControl& map = *MapControl::Instance();
    // Outside a fuben the id alone is saved. Inside one the fuben's index goes with it, and the
    // fire land and heaven use the enemies' record instead of the chests'.
    if (!_is_fuben) {
        data.SaveChestState(_id);
    } else if (map.IsInFireLand() || map.IsInHeaven()) {
        data.SaveEnemyFuBenState(map.GetCurrentFuBenIndex(), _id);
    } else {
        data.SaveChestFuBenState(map.GetCurrentFuBenIndex(), _id);
    }
    if (_chest) _chest->ShowClosed(false);
    SoundManager::Instance()->PlaySound("OpenChest");
    DropLoot();
    map._chest_changed.Emit(*this);
}

void ChestControl::DropLoot() {
    MapControl& map = *MapControl::Instance();
    Random& random = Random::Shared();
    float side = 1;
    const auto drop = [&](std::shared_ptr<ItemBase> item) {
        // An item lands up to 0.2 to the current side, and 0.05 to 0.35 back along z, so the loot
        // is spread out.
        const float x = side * random.Range(0.f, 0.2f), z = random.Range(-0.15f, 0.15f) - 0.2f;
        map.DropItem(std::move(item), object().WorldPosition() + Vec3(x, 0.5f, z), random.Range(0.1f, 0.35f), true);
    };
    const auto drop_piece = [&](float mf, eEquipmentType type, int quality, float yuangu_percent, float suit_percent) {
        const auto piece = EquipmentGenerator::GenerateEquipment(map.GetMapLv(), mf, 0, type, -1, quality,
                                                                 yuangu_percent, 0, suit_percent);
        // Only pieces above quality 3 get a forge level from the battle.
        if (piece->_data._quality > 3) piece->_data.SetForgeLv(BattleControl::Instance()->GetDropEquipForgeLv());
        drop(piece);
    };

    // The upper bound is left out, so there are two or three pieces, and they fall to alternate
    // sides. The set types are used up first: with one type set, the first piece has it and the
    // others get `None`.
    for (size_t i = 0, count = random.Range(2, 4); i < count; ++i, side = -side) {
        const eEquipmentType type = i < _drop_equiptypes.size() ? _drop_equiptypes[i] : eEquipmentType::None;
        // The second argument is 5 to 25 for the lowest tier and 35 to 55 for those above it.
        drop_piece(random.Range(5.f, 25.f) + (_chest_index >= 1 ? 30 : 0), type, -1, 0.03f, 0);
    }
    const ExtraLoot& extra = kExtraLoot[_chest_index];
    // Rolled once for the whole chest: the five fine pieces of the last tier are all of quality 5,
    // one time in five, or all of quality 4.
    const int quality = extra.fine_pieces > 0 && random.Value() < 0.2f ? 5 : 4;
    for (int i = 0; i < extra.fine_pieces; ++i)
        drop_piece(50, eEquipmentType::None, quality, extra.yuangu_percent, extra.suit_percent);
    // Diamonds are credited at once; they do not fall on the map like the rest.
    if (extra.diamonds > 0) DataControl::Instance()->AddDiamond(extra.diamonds);
    if (extra.lava_cores > 0)
        drop(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::ZhiReRongHe, extra.lava_cores));
    // Each gem is a drop of its own with its own random type, while the lava cores fall as one
    // item holding the whole count.
    for (int i = 0; i < extra.gems; ++i)
        drop(EquipMatItem::GenerateEquipMatByType(Gem::GetRandomGemType(), 1, extra.gem_star));
}
