/*
 * Places units in a formation of two rows and turns slots into rows, lanes, neighbours and world
 * positions. A hero's slot is not stored on the hero: `GetTeamPos` looks its index up in the team
 * list of `DataControl`, and the row, lane and neighbour queries build on that. Changes are made
 * on a copy of the list, which takes effect when `SaveTeam` stores it. An enemy carries its slot
 * in its own record.
 */
#include <algorithm>

#include "core/data_control.h"
#include "core/utils.h"
#include "platform/input/input.h"
#include "platform/text/text.h"
#include "units/char_control.h"
#include "units/unit_surroundings.h"

namespace {

constexpr int kNoSlot = -1;
constexpr int kNobody = -1;

constexpr std::array<int, kFormationSlots> kNearSlots[kFormationSlots] = {
    {1, 3, 2, 4, 5, 0}, {0, 3, 4, 2, 5, 1}, {1, 5, 0, 4, 3, 2},
    {4, 0, 5, 1, 2, 3}, {3, 5, 1, 0, 2, 4}, {4, 2, 3, 1, 0, 5},
};

// The formation is laid out for this aspect ratio, and spreads with the screen.
constexpr float kDesignAspect = 1.78f;
constexpr float kRowGap = 0.6f;
constexpr float kLaneGap = 0.8f;

bool IsSlot(int pos) {
    return pos >= 0 && pos < kFormationSlots;
}
int RowOf(int pos) {
    // With three lanes, slot 4 is row 1, lane 1. The slot check matters because -1 / 3 would give
    // 0, the front row.
    return IsSlot(pos) ? pos / kFormationLanes : -1;
}
int LaneOf(int pos) {
    return IsSlot(pos) ? pos % kFormationLanes : -1;
}

int CountMembers(const std::vector<int>& team) {
    return static_cast<int>(std::ranges::count_if(team, [](int hero) { return hero >= 0; }));
}

void SaveTeam(const std::vector<int>& team) {
    // Stored first, so that listeners who ask for the team get the new one.
    DataControl::Instance()->SetTeamPositions(team);
    UnitSurroundings::Instance()->team_changed.Emit();
}

}  // namespace

int CharControl::GetTeamPos() const {
    if (!isPlayer()) return _charState._enemy_position;
    const std::vector<int> team = DataControl::Instance()->GetTeamPositions();
    const auto found = std::ranges::find(team, _char_index);
    return found == team.end() ? kNoSlot : static_cast<int>(found - team.begin());
}

bool CharControl::IsLeader() const {
    return DataControl::Instance()->GetTeamLeaderHeroIndex() == _char_index;
}
bool CharControl::IsFront() const {
    return GetTeamPos() < kFormationLanes;
}
int CharControl::GetLine() const {
    return RowOf(GetTeamPos());
}
int CharControl::GetRow() const {
    return LaneOf(GetTeamPos());
}

int CharControl::GetBackIndex() const {
    const int pos = GetTeamPos();
    // Slot 1 gives 4. A unit already in the second row, or without a slot, gets -1.
    return RowOf(pos) == 0 ? pos + kFormationLanes : kNoSlot;
}

int CharControl::GetForwardIndex() const {
    const int pos = GetTeamPos();
    return RowOf(pos) == 1 ? pos - kFormationLanes : kNoSlot;
}

std::vector<int> CharControl::GetLineIndex(int target_pos) {
    if (!IsSlot(target_pos)) return {};
    const int first = RowOf(target_pos) * kFormationLanes;
    return {first, first + 1, first + 2};
}

std::optional<std::array<int, kFormationSlots>> CharControl::GetNearPoses() const {
    const int pos = GetTeamPos();
    return IsSlot(pos) ? std::optional(kNearSlots[pos]) : std::nullopt;
}

Vec3 CharControl::GetBattlePosition(int pos_index, bool player_or_enemy) {
    if (!IsSlot(pos_index)) return Vec3(0);
    const Vec2 screen = input::ScreenSize();
    // This is 1 at the design ratio, where slot 5 lies at (0.6, 0, 0.8) with `player_or_enemy`
    // true. The middle lane stays at z 0.
    const float spread = screen.x / screen.y / kDesignAspect;
    const float back = player_or_enemy ? kRowGap : -kRowGap;
    return Vec3(RowOf(pos_index) == 1 ? back : 0, 0, static_cast<float>(LaneOf(pos_index) - 1) * kLaneGap) * spread;
}

void CharControl::AddToTeam(int pos) {
    DataControl& data = *DataControl::Instance();
    const int current = GetTeamPos();
    if (pos == kNoSlot && current == kNoSlot) pos = data.GetNextValidHeroPos(_charState._pos_type);
    // A hero who already has a slot arrives here with -1 unchanged, and so stays put.
    if (pos < 0 || pos == current) return;

    std::vector<int> team = data.GetTeamPositions();
    // The cap applies to newcomers, even to one aimed at a taken slot; a member changing slots
    // does not raise the count.
    if (current == kNoSlot && CountMembers(team) >= data._max_battle_hero) {
        Utils::ShowTip(text::Get("tip_failed_shangzhen"));
        return;
    }
    if (!IsSlot(pos)) return;
    if (current != kNoSlot) team[current] = kNobody;
    team[pos] = _char_index;
    SaveTeam(team);
}

void CharControl::RemoveFromTeam() {
    std::vector<int> team = DataControl::Instance()->GetTeamPositions();
    if (CountMembers(team) < 2) {
        Utils::ShowTip(text::Get("tip_one_hero_atleast"));
        return;
    }
    const auto own = std::ranges::find(team, _char_index);
    if (own == team.end()) return;
    *own = kNobody;
    SaveTeam(team);
}

void CharControl::SetToLeader() {
    DataControl::Instance()->SetTeamLeaderHeroIndex(_char_index);
    UnitSurroundings::Instance()->team_changed.Emit();
    UnitSurroundings::Instance()->leader_chosen.Emit();
}

bool CharControl::PrepareForBattle() {
    _revive_phoenix = false;
    _cur_action_index = 0;
    if (isPlayer() && GetTeamPos() < 0) return false;
    InitSkill();
    ResetAttribute();
    // `SetHp` caps at the life on the sheet, so this has to follow `ResetAttribute`. A hero's HP
    // is not refilled here.
    if (!isPlayer()) SetHp(_charAttribute.Life());
    return true;
}
