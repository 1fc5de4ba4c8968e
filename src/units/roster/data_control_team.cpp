/*
 * Stores the formation, its leader and each hero's order of skills as short texts in the player
 * store, and reads them back. The formation and the leader have a key for each preset and follow
 * the active one, while the two TeamPositionStr functions stay with the plain key. Formations are
 * checked on reading and not on writing, so GetTeamPositions is where a hero number that doesn't
 * fit the roster drops out.
 */
#include <fmt/format.h>

#include <algorithm>

#include "core/data_control.h"
#include "platform/base/numbers.h"
#include "platform/base/strings.h"
#include "units/char_control.h"

namespace {

constexpr char kTeamKey[] = "team_pos";
constexpr char kLeaderKey[] = "team_leader";
constexpr char kFirstTeam[] = "-1|0|-1|-1|-1|-1";

std::string OfActivePreset(std::string_view key) {
    const int preset = DataControl::GetCurTeamSetIndex();
    // Preset 2 uses "team_pos_2", and preset 0 the plain key.
    return preset > 0 ? fmt::format("{}_{}", key, preset) : std::string(key);
}

// An order is stored as "3-1-0". One that can be switched off is stored as "1:3-1-0", or without its order as "1".

std::vector<int> ParseOrder(std::string_view order) {
    std::vector<int> skills;
    for (const std::string& part : Split(order, '-')) {
        // A part that is no number is skipped: "3-x-0" gives 3 and 0.
        if (const auto skill = ParseNumber<int>(part)) skills.push_back(*skill);
    }
    return skills;
}

std::string OrderText(const std::vector<int>& skills) {
    return fmt::to_string(fmt::join(skills, "-"));
}

bool IsSwitchedOn(std::string_view stored) {
    return Split(stored, ':').front() == "1";
}

std::vector<int> ParseSwitchedOrder(std::string_view stored) {
    const auto parts = Split(stored, ':');
    // The order comes back even when the switch is off: "0:3-1-0" gives 3, 1, 0, while a bare "1"
    // gives an empty order.
    return parts.size() == 2 ? ParseOrder(parts[1]) : std::vector<int>();
}

std::string SwitchedOrderText(bool on, const std::vector<int>& skills) {
    const std::string flag = on ? "1" : "0";
    return skills.empty() ? flag : flag + ":" + OrderText(skills);
}

}  // namespace

std::vector<int> DataControl::GetTeamPositions() const {
    const std::string stored = ReadString(OfActivePreset(kTeamKey));
    auto parts = Split(stored.empty() ? kFirstTeam : stored, '|');
    // A short text gains empty parts, which read as -1 below, and a long one loses its tail. The
    // result therefore has kFormationSlots entries and can be indexed by slot.
    parts.resize(kFormationSlots);
    std::vector<int> team;
    for (const std::string& part : parts) {
        const int hero = ParseNumber<int>(part).value_or(-1);
        // A number outside the roster becomes an empty slot, so what is not -1 can serve as an
        // index into _heros.
        team.push_back(hero >= 0 && hero < std::ssize(_heros) ? hero : -1);
    }
    return team;
}

void DataControl::SetTeamPositions(const std::vector<int>& team_pos) {
    WriteString(OfActivePreset(kTeamKey), fmt::to_string(fmt::join(team_pos, "|")));
}

int DataControl::GetNextValidHeroPos(eHeroPositionType pos_type) const {
    const std::vector<int> team = GetTeamPositions();
    // Any type but Back searches the front order. The first free slot wins, and -1 means that all
    // the slots in that order are taken.
    for (const int slot : pos_type == eHeroPositionType::Back ? _pos_order_back : _pos_order_front) {
        if (team[slot] < 0) return slot;
    }
    return -1;
}

int DataControl::GetTeamLeaderHeroIndex() {
    return ReadInt(OfActivePreset(kLeaderKey));
}

void DataControl::SetTeamLeaderHeroIndex(int hero_index) {
    WriteInt(OfActivePreset(kLeaderKey), hero_index);
}

CharControl* DataControl::GetLeader() const {
    // The stored number is matched against _char_index, and null comes back when no hero has it.
    const auto leader =
        std::ranges::find(_heros, GetTeamLeaderHeroIndex(), [](const auto& hero) { return hero->_char_index; });
    return leader != _heros.end() ? leader->get() : nullptr;
}

std::string DataControl::GetTeamPositionStr() {
    return ReadString(kTeamKey, kFirstTeam);
}

void DataControl::SetTeamPositionStr(std::string_view pos_str) {
    WriteString(kTeamKey, pos_str);
}

std::vector<int> DataControl::GetHeroActionPriority(int hero_index) {
    return ParseOrder(ReadString(Key("hero", hero_index, "_ap")));
}

std::vector<int> DataControl::GetHeroActionSinglePriority(int hero_index) {
    return ParseSwitchedOrder(ReadString(Key("hero", hero_index, "_aps")));
}

std::vector<int> DataControl::GetHeroActionBossPriority(int hero_index) {
    return ParseSwitchedOrder(ReadString(Key("hero", hero_index, "_apb")));
}

bool DataControl::GetHeroActionSinglePriorityEnable(int hero_index) {
    return IsSwitchedOn(ReadString(Key("hero", hero_index, "_aps")));
}

bool DataControl::GetHeroActionBossPriorityEnable(int hero_index) {
    return IsSwitchedOn(ReadString(Key("hero", hero_index, "_apb")));
}

void DataControl::SetHeroActionPriority(int hero_index, const std::vector<int>& actions) {
    // An empty list is ignored and the stored order stays, whereas the two switched orders are
    // written even when empty, because their switch has to be kept.
    if (!actions.empty()) WriteString(Key("hero", hero_index, "_ap"), OrderText(actions));
}

void DataControl::SetHeroActionSinglePriority(int hero_index, bool enable_single, const std::vector<int>& actions) {
    WriteString(Key("hero", hero_index, "_aps"), SwitchedOrderText(enable_single, actions));
}

void DataControl::SetHeroActionBossPriority(int hero_index, bool enable_boss, const std::vector<int>& actions) {
    WriteString(Key("hero", hero_index, "_apb"), SwitchedOrderText(enable_boss, actions));
}
