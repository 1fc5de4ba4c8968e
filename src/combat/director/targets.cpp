/*
 * Decides whom a skill action reaches. FindTargets turns the action's target kind into a list with
 * the help of small filters, draws and sorts, most of which work on copies; Least is the exception
 * and reorders the side itself. The lookups by row and slot below it also serve other steps of the
 * battle, such as the opening casts. An empty list means that nobody is reached.
 */
#include "combat/battle_control.h"
#include "combat/battle_math.h"
#include "combat/char_battle_action.h"
#include "units/skills/skill_data.h"

using enum eSkillTarget;

namespace {

// Keeps the order of the units and reads each one without a test, so the list must hold no empty
// references.
template <class Test>
Units Those(const Units& units, Test test) {
    Units chosen;
    for (const Ref<CharControl>& unit : units) {
        if (test(*unit)) chosen.push_back(unit);
    }
    return chosen;
}

// The count is held within the list: 5 out of 3 units gives all 3, and a negative count gives
// none.
Units FirstOf(const Units& units, int count) {
    return {units.begin(), units.begin() + std::clamp<ptrdiff_t>(count, 0, std::ssize(units))};
}

CharControl* InSlot(const Units& side, int slot, bool living_only) {
    // A negative slot matches nobody, so callers can pass on an index that stands for no
    // neighbour.
    const auto found = std::ranges::find_if(side, [=](const CharControl* unit) {
        return slot >= 0 && unit->GetTeamPos() == slot && !(living_only && unit->IsDead());
    });
    return found == side.end() ? nullptr : found->get();
}

// Sideways counts four times over, and the whole front row is nearer than the back.
float Distance(const CharControl& from, const CharControl& to) {
    const Vec3 way = to.GetBattleAction()->object().WorldPosition() - from.GetBattleAction()->object().WorldPosition();
    // A foe 2 along x and 1.5 along z is at 2 + 6 = 8 in the front row and at 1008 in the back.
    return std::abs(way.x) + 4 * std::abs(way.z) + (to.IsFront() ? 0 : 1000);
}

Units NearestOrFarthest(const CharControl& caster, const Units& foes, const SkillActionUnit& action) {
    const Units living = Those(foes, [](const CharControl& foe) { return !foe.IsDead(); });
    const bool nearest = action._target == EnemyFront;
    // Nobody counts as near from 10,000 away, nor as far at no distance at all; the first of equals stays.
    Ref<CharControl> chosen;
    float best = nearest ? 10'000 : 0;
    for (const Ref<CharControl>& foe : living) {
        const float distance = Distance(caster, *foe);
        if (nearest ? distance < best : distance > best) {
            best = distance;
            chosen = foe;
        }
    }
    if (!chosen) return {};

    Units targets = {chosen};
    // Adds the unit in the slot behind the chosen one, fallen or not, and only when aiming for the
    // nearest.
    if (action._type == eSkillType::DamageThrough && nearest) {
        if (CharControl* behind = InSlot(foes, chosen->GetBackIndex(), false)) targets.push_back(behind);
    }
    // A line skill adds the other living foes of the chosen one's line; a line below 0 counts as
    // none, so it adds nobody.
    for (const Ref<CharControl>& foe : action._type == eSkillType::DamageLine ? living : Units()) {
        if (foe.get() != chosen.get() && chosen->GetLine() >= 0 && foe->GetLine() == chosen->GetLine())
            targets.push_back(foe);
    }
    return targets;
}

// The pool is taken by value because units are drawn out of it; the caller's list keeps them all.
// Fewer than count come back when the pool runs dry.
Units AtRandom(Units pool, int count) {
    Units targets;
    for (; count > 0 && !pool.empty(); --count) targets.push_back(TakeAtRandom(pool));
    return targets;
}

// The side keeps the new order.
template <class Measure>
Units Least(Units& side, int count, Measure measure) {
    // Called with the battle's own list, so the sort changes the order that later walks over that
    // side see. Equal units keep their places.
    std::ranges::stable_sort(side, {}, [&](const Ref<CharControl>& unit) { return measure(*unit); });
    return FirstOf(side, count);
}

}  // namespace

Units BattleControl::FindTargets(CharControl& unit, const SkillActionUnit& action, const SkillData& skill,
                                 bool from_mohun_or_equipment) {
    Units& friends = SideOf(unit);
    Units& foes = FoesOf(unit);
    // Comes before the target kind is looked at: with this suit a Basic skill reaches all foes,
    // whatever its action asks for.
    if (!from_mohun_or_equipment && skill._type == eSkillMainType::Basic &&
        unit.GetSuitValue(eSuitType::WanJianQiFa) > 0)
        return foes;

    const bool heroes = unit.isPlayer();
    const int count = action.GetTargetCount(skill);
    auto in_line = [&](const CharControl& other) { return other.GetLine() == unit.GetLine(); };
    auto not_self = [&](const CharControl& other) { return &other != &unit; };
    switch (action._target) {
        case EnemyFront:
        case EnemyBack:
            return NearestOrFarthest(unit, foes, action);
        case EnemyRandom: {
            // Foes already expected to die are passed over, so hits are not spent on them; if that
            // leaves nobody, the whole side is drawn from.
            const Units not_doomed = Those(foes, [](const CharControl& foe) { return !foe.IsPreviewDead(); });
            return AtRandom(not_doomed.empty() ? foes : not_doomed, count);
        }
        case EnemyAll:
            return foes;
        case EnemyFrontRandom:
            // One unit, whatever the action's count says.
            return AtRandom(GetFrontBackUnit(!heroes, true), 1);
        case EnemyFrontAll:
            return GetFrontBackUnit(!heroes, true);
        case EnemyBackAll:
            return GetFrontBackUnit(!heroes, false);
        case EnemyHPLow:
            return Least(foes, count, [](const CharControl& foe) { return foe.GetHP(); });
        case EnemyHPHigh:
            return Least(foes, count, [](const CharControl& foe) { return -foe.GetHP(); });
        case Self:
            return {&unit};
        case TeammateSameLine:
            return Those(friends, in_line);
        case TeammateFront:
            return GetFrontBackUnit(heroes, true);
        case TeammateBack:
            return GetFrontBackUnit(heroes, false);
        case TeammateAll:
            return friends;
        case TeammateHPLow:
            // Allies are compared by percentage, foes above by plain HP: an ally with 300 of 1000
            // comes before one with 200 of 400.
            return Least(friends, count, [](const CharControl& ally) { return ally.GetHPPercent(); });
        case TeammateExceptSelf:
            return Those(friends, not_self);
        case TeammateSameLineExceptSelf:
            return Those(Those(friends, in_line), not_self);
        case TeammateSameRow:
            return Those(friends, [&](const CharControl& ally) { return ally.GetRow() == unit.GetRow(); });
        case TeammateNear: {
            // Slots are tried in the order given and empty or fallen ones skipped before the count
            // is applied, so they use up no place.
            const auto slots = unit.GetNearPoses();
            Units near;
            for (size_t i = 0; slots && i < slots->size(); ++i) {
                if (CharControl* hero = GetHeroByTeamPos((*slots)[i]); hero && !hero->IsDead()) near.push_back(hero);
            }
            return FirstOf(near, count);
        }
        case All: {
            Units everyone = friends;
            everyone.insert(everyone.end(), foes.begin(), foes.end());
            return everyone;
        }
        default:
            return {};
    }
}

Units BattleControl::GetFrontBackUnit(bool hero_or_enemy, bool front_or_back) const {
    const Units& side = hero_or_enemy ? _hero_list : _enemy_list;
    const Units row = Those(side, [=](const CharControl& unit) { return unit.IsFront() == front_or_back; });
    // An empty row stands for the whole side, so callers get an empty list only when the side
    // itself is empty.
    return row.empty() ? side : row;
}

CharControl* BattleControl::GetHeroByTeamPos(int team_pos) const {
    // Fallen heroes are found too, so callers who need a living one must ask, as the TeammateNear
    // case does.
    return InSlot(_hero_list, team_pos, false);
}

CharControl* BattleControl::GetForwardUnit(const CharControl& unit) const {
    // Only a living neighbour counts; null means that the slot is empty, fallen or does not exist.
    return InSlot(unit.isPlayer() ? _hero_list : _enemy_list, unit.GetForwardIndex(), true);
}

CharControl* BattleControl::GetBackwardUnit(const CharControl& unit) const {
    return InSlot(unit.isPlayer() ? _hero_list : _enemy_list, unit.GetBackIndex(), true);
}

Units BattleControl::AllUnits() const {
    Units all;
    // Heroes come before enemies, and references whose unit has gone are dropped.
    for (const Units* side : {&_hero_list, &_enemy_list})
        std::ranges::copy_if(*side, std::back_inserter(all), [](const Ref<CharControl>& unit) { return unit; });
    return all;
}

void BattleControl::RemoveUnit(CharControl& unit) {
    // Erasing shifts the list, so a loop that can lead here must walk a copy, such as the one from
    // AllUnits.
    std::erase_if(SideOf(unit), [&](const CharControl* other) { return other == &unit; });
}
