#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// How many of each item the player has, wherever it lies: in a bag, a dock section, on a hero in either set, in a
// socket, or on the ground waiting to be picked up. An item is known by what it is, not by where it lies, whether it
// is locked, or what its socket holds; the gems in sockets are counted as gems. The counts are by a hash of what an
// item is; `Describe` names them.
using Census = std::unordered_map<uint64_t, int>;

class EquipMatItem;
class Equipment;
class MoHun;

uint64_t ItemIdentity(const Equipment& piece);
uint64_t ItemIdentity(const MoHun& soul);
// One gem or soul gem of that kind and star.
uint64_t ItemIdentity(const EquipMatItem& stack);

// Adds a name to `doubles` for every object that lies in two places at once. What lies on the ground is not stored,
// and is left out without `with_ground`.
Census TakeCensus(std::vector<std::string>& doubles, bool with_ground = true);
// What the item is, in words.
const std::string& NameOf(uint64_t item);
// What differs, a line an item.
std::string Describe(const Census& expected, const Census& actual);
