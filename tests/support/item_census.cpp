/*
 * Counts the equipment, souls and gems that the game holds, so that a test can tell whether any
 * were lost or doubled. ItemIdentity folds an item's properties into a hash, and Named files a
 * readable name under it. TakeCensus adds up the counts by hash over bags, heroes, dock and, if
 * asked, the ground, and Describe turns the differences between two counts back into names. Items
 * with equal properties share a hash, so a census says how many there are, not which is which.
 */
#include "support/item_census.h"

#include <map>
#include <unordered_set>

#include "core/data/dock_records.h"
#include "core/data_control.h"
#include "items/equipment/equipment.h"
#include "items/equipment/gem.h"
#include "items/souls/hun_zhu.h"
#include "items/storage/equip_dock_type.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "support/ground.h"
#include "units/char_control.h"
#include "world/drops/map_drop_item.h"

namespace {

// Follows the FNV-1a scheme, but mixes in a whole number at a time. The order of the parts
// matters, so changing it changes the identity.
struct Hash {
    uint64_t value = 14695981039346656037ull;
    Hash& operator<<(int64_t part) {
        value = (value ^ static_cast<uint64_t>(part)) * 1099511628211ull;
        return *this;
    }
    Hash& operator<<(std::string_view part) {
        for (const char c : part) *this << c;
        return *this;
    }
};

// The names outlive an engine restart, so a census taken before one can still be described after
// it.
std::unordered_map<uint64_t, std::string>& Names() {
    static std::unordered_map<uint64_t, std::string> names;
    return names;
}

uint64_t Named(const Hash& hash, const auto& describe) {
    // The text is made only when a hash is first met; later calls cost no formatting.
    if (const auto [name, added] = Names().try_emplace(hash.value); added) name->second = describe();
    return hash.value;
}

// Loose and socketed gems share this identity. Setting one gem from a stack of 10 leaves 9 in the
// stack and 1 in the socket, and the total stays 10.
uint64_t GemIdentity(eEquipMatItemType type, int star) {
    Hash hash;
    hash << 'G' << ToInt(type) << star;
    return Named(hash, [&] { return fmt::format("{} of {} stars", EnumName(type), star); });
}

void CountSocket(Census& census, const Equipment& piece) {
    if (const int gem = piece._data._gem_info; Gem::IsSocketed(gem))
        ++census[GemIdentity(Gem::GetGemMatType(gem), Gem::GetGemLv(gem))];
}

void CountSocket(Census& census, const MoHun& soul) {
    if (const int gem = soul._hunzhu_info; HunZhu::HoldsGem(gem))
        ++census[GemIdentity(HunZhu::GetHunZhuMatType(gem), HunZhu::GetHunZhuStar(gem))];
}

template <class Item>
void Count(Census& census, const Item& item) {
    ++census[ItemIdentity(item)];
    CountSocket(census, item);
}

void Count(Census& census, const EquipMatItem& stack) {
    // Other materials are left out of the census.
    if (IsGem(stack._type) || IsHunZhu(stack._type)) census[ItemIdentity(stack)] += stack._count;
}

// What the store holds for a section of the dock. Its text is read every time, and parsed only when it changed.
const Census& Docked(eEquipDockType section) {
    static std::map<eEquipDockType, std::pair<std::string, Census>> docked;
    auto& [text, census] = docked[section];
    std::string now = DockRecords::GetDockPageStr(ToInt(section), 0, kDockWidth * kDockHeight);
    // An empty census is not taken as a cached answer, so a section with nothing to count is
    // parsed on each call.
    if (now == text && !census.empty()) return census;
    text = std::move(now);
    census.clear();
    if (section == eEquipDockType::MoHun) {
        for (const auto& soul : DockRecords::GetMoHunDockItems(ToInt(section))) Count(census, *soul);
    } else {
        for (const auto& item : DockRecords::GetEquipDockItems(ToInt(section))) {
            if (const auto* piece = dynamic_cast<const Equipment*>(item.get())) Count(census, *piece);
        }
    }
    return census;
}

}  // namespace

uint64_t ItemIdentity(const Equipment& piece) {
    const EquipmentData& data = piece._data;
    Hash hash;
    // Only the presence of a socket goes in, not the gem it holds. Otherwise setting a gem would
    // make the piece look like another one; CountSocket counts the gem by itself. The leading
    // letter sets pieces apart from souls and gems.
    hash << 'E' << piece._descname << ToInt(data._type) << data._level << data._forge_level << data._quality
         << data._yuangu << data._unique_id << data._xl_index << ToInt(data._suit_id)
         << (data._gem_info > Gem::kNoSocket);
    for (const EquipmentAttr& attr : data._attrs) {
        hash << ToInt(attr._type) << attr._value1 << attr._value2 << attr._level << attr._quality << attr._yuangu
             << attr._is_main;
    }
    return Named(hash,
                 [&] { return fmt::format("{} (level {}, quality {})", piece._descname, data._level, data._quality); });
}

uint64_t ItemIdentity(const MoHun& soul) {
    Hash hash;
    // As with equipment, the gem itself stays out of the soul's identity.
    hash << 'S' << ToInt(soul._type) << soul._star << soul._level << (soul._hunzhu_info > 0);
    for (const eMoHunType kind : soul._type_subs) hash << ToInt(kind);
    return Named(hash, [&] {
        return fmt::format("soul {} of {} stars, level {}", EnumName(soul._type), soul._star, soul._level);
    });
}

uint64_t ItemIdentity(const EquipMatItem& stack) {
    return GemIdentity(stack._type, stack._star);
}

Census TakeCensus(std::vector<std::string>& doubles, bool with_ground) {
    const DataControl& data = *DataControl::Instance();
    Census census;
    std::unordered_set<const void*> seen;
    // Compares addresses, not properties, so two equal pieces are no double. A piece found in the
    // bag and again on hero 2 in slot 0 is reported as "hero 2 slot 0", the later place. Dock and
    // ground are not checked this way.
    const auto once = [&](const void* item, std::string_view where) {
        if (!seen.insert(item).second) doubles.emplace_back(where);
    };
    for (const auto& item : EquipmentBag::Instance()->GetItems()) {
        if (const auto* piece = dynamic_cast<const Equipment*>(item.get())) {
            once(piece, "equipment bag");
            Count(census, *piece);
        }
    }
    for (const auto& soul : SoulBag::Instance()->GetItems()) {
        once(soul.get(), "soul bag");
        Count(census, *soul);
    }
    for (const auto& stack : MaterialBag::Instance()->GetItems()) Count(census, *stack);
    for (const auto& hero : data._heros) {
        const CharState& state = hero->_charState;
        // Both sets count, whichever the hero has selected.
        for (const EquipmentSet* set : {&state._equipments0, &state._equipments1}) {
            for (const auto& [slot, piece] : *set) {
                if (!piece) continue;
                once(piece.get(), fmt::format("hero {} slot {}", hero->_char_index, slot));
                Count(census, *piece);
            }
        }
        for (const auto* soul : {&state._mohun, &state._mohun1}) {
            // A soul of no kind stands for none.
            if (!*soul || (*soul)->_type == eMoHunType::None) continue;
            once(soul->get(), fmt::format("soul of hero {}", hero->_char_index));
            Count(census, **soul);
        }
    }
    for (const auto section : EnumValues<eEquipDockType>()) {
        for (const auto& [item, count] : Docked(section)) census[item] += count;
    }
    for (const MapDropItem* drop : with_ground ? GroundDrops() : std::vector<MapDropItem*>{}) {
        // A looted drop can still be on the map, and its item would be counted again beside the
        // one in the bag.
        if (drop->_looted) continue;
        if (const auto* piece = dynamic_cast<const Equipment*>(drop->_item.get())) Count(census, *piece);
        if (const auto* stack = dynamic_cast<const EquipMatItem*>(drop->_item.get())) Count(census, *stack);
        if (drop->_mohun) Count(census, *drop->_mohun);
    }
    // Entries of zero, as an empty stack leaves, would make two otherwise equal censuses differ.
    std::erase_if(census, [](const auto& entry) { return entry.second == 0; });
    return census;
}

const std::string& NameOf(uint64_t item) {
    return Names()[item];
}

// Something missing on one side counts as 0 there, so 2 before and none after reads "2 expected, 0
// found". An empty text means that the two agree.
std::string Describe(const Census& expected, const Census& actual) {
    std::map<uint64_t, std::pair<int, int>> counts;
    for (const auto& [item, count] : expected) counts[item].first += count;
    for (const auto& [item, count] : actual) counts[item].second += count;
    std::string text;
    for (const auto& [item, count] : counts) {
        if (count.first != count.second)
            text += fmt::format("  {}: {} expected, {} found\n", Names()[item], count.first, count.second);
    }
    return text;
}
