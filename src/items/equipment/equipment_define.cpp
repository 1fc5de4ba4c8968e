/*
 * Reads the equipment designs from content, checks them and answers questions about them. The
 * content is read once, and OnCreate copies the result into the singleton, where
 * LoadFixedEquipTuLuState then marks the player's collection for IsUncollected to read. The checks
 * made while reading uphold what the generator relies on: no empty design list, and a pool wide
 * enough for its drawing loop to end.
 */
#include "items/equipment/equipment_define.h"

#include <algorithm>
#include <set>

#include "core/data_control.h"
#include "platform/content/content.h"

namespace {

using enum eEquipmentAttrType;
using Kinds = std::vector<eEquipmentAttrType>;

// Drawing a new kind, for a piece or for the rows of a reroll, only ends if the pool has enough of them.
constexpr size_t kSmallestPool = 13;
// The collection book stores no more of one type.
constexpr size_t kMostLegendaries = 50;

// A design's place in the returned list becomes its id, so moving a design in the content changes
// what existing ids mean.
std::vector<EquipmentInfo> ReadDesigns(const content::Node& node, size_t most, bool legendary) {
    std::vector<EquipmentInfo> designs;
    for (const auto& [name, attrs] : node.Fields()) {
        const Kinds kinds = attrs.As<Kinds>();
        // Refining moves a legendary's last epic attribute to another piece.
        if (legendary && std::ranges::count(kinds, eEquipmentAttrQuality::Epic, EquipmentAttr::GetQuality) == 0) {
            attrs.Fail("a legendary needs an epic attribute");
        }
        designs.push_back({name, 0, kinds});
    }
    // The generator draws an index from this list, so it needs at least one entry. The upper limit
    // for ordinary designs keeps their ids below the first legendary id.
    if (designs.empty() || designs.size() > most) node.Fail(fmt::format("there must be 1 to {} designs", most));
    return designs;
}

EquipmentDefine ReadDefine(const content::Node& node) {
    EquipmentDefine define{node.Get<eEquipmentType>("type"),
                           ReadDesigns(node["ordinary"], EquipmentData::kFirstLegendaryId, false),
                           node.Get<Kinds>("pool"), ReadDesigns(node["legendary"], kMostLegendaries, true)};
    // Counts through a set because a kind may stand in the pool twice. A repeat makes it likelier
    // to be drawn but does not help a piece that already has it.
    if (std::set(define._random_attrs.begin(), define._random_attrs.end()).size() < kSmallestPool) {
        node["pool"].Fail(fmt::format("a pool needs at least {} different kinds", kSmallestPool));
    }
    return define;
}

std::vector<EquipmentDefine> ReadCatalogue() {
    std::vector<EquipmentDefine> defines;
    content::ReadAll("items/equipment", [&](const content::Node& root) {
        for (const content::Node& node : root.Items()) {
            EquipmentDefine define = ReadDefine(node);
            // FindDefine returns the first match, so a second entry for the type would never be
            // reached.
            if (std::ranges::count(defines, define._type, &EquipmentDefine::_type) > 0) {
                node.Fail("this type is already in the catalogue");
            }
            defines.push_back(std::move(define));
        }
    });
    // Makes the order of the types independent of the order in which they were read.
    std::ranges::sort(defines, {}, &EquipmentDefine::_type);
    return defines;
}

// Types named in neither list, such as the shield, fall through to strength.
eEquipmentAttrType PrimaryAttr(eEquipmentType type) {
    using enum eEquipmentType;
    const auto among = [&](std::initializer_list<eEquipmentType> types) { return std::ranges::count(types, type) > 0; };
    if (among({Weapon_2Sword, Weapon_Bow, Offhand, Head_Dex, Chest_Dex, Foot_Dex})) return Attr_Dex;
    return among({Weapon_Staff, Book, Head_Int, Chest_Int, Foot_Int}) ? Attr_Int : Attr_Str;
}

}  // namespace

void EquipmentDefine::SetName() {
    for (int index = 0; EquipmentInfo & design : _equips_define) {
        design._name = Equipment::GetStringBase(_type) + std::to_string(index++);
        // Gives an empty design a slot first, because front() needs an element. An existing first
        // attribute is replaced: on a sword, {FireDamage, CritRate} becomes {Attr_Str, CritRate}.
        if (design._fixed_attrs.empty()) design._fixed_attrs.emplace_back();
        design._fixed_attrs.front() = PrimaryAttr(_type);
    }
}

void EquipmentDefine::SetFixedName() {
    for (int index = 0; EquipmentInfo & design : _fixed_equips_define) {
        design._name = Equipment::GetStringBase(_type) + "F" + std::to_string(index++);
        design._fixed_attrs = {PrimaryAttr(_type), Attr_Vit, Attr_Vit, Attr_Vit, Attr_Vit};
    }
}

void EquipmentDefine::SetFixedAttr6() {
    for (EquipmentInfo& design : _fixed_equips_define) {
        // Repeats the last attribute once per call: a design of five gets a sixth, and one of six
        // stays as it is. The list cannot be empty after loading, as each legendary has an epic
        // attribute.
        if (design._fixed_attrs.size() <= 5) design._fixed_attrs.push_back(design._fixed_attrs.back());
    }
}

void EquipmentDefineAll::OnCreate() {
    // The static copy stays unmarked; collection states are written only to the member.
    static const std::vector<EquipmentDefine> catalogue = ReadCatalogue();
    _equips_defines = catalogue;
}

// The pointer leads into _equips_defines and is good only while that vector is left unchanged.
const EquipmentDefine* EquipmentDefineAll::FindDefine(eEquipmentType type) const {
    const auto define = std::ranges::find(_equips_defines, type, &EquipmentDefine::_type);
    return define != _equips_defines.end() ? &*define : nullptr;
}

void EquipmentDefineAll::LoadFixedEquipTuLuState() {
    for (EquipmentDefine& define : _equips_defines) {
        const std::string digits = DataControl::GetEquipTuLuState(ToInt(define._type));
        // One character stands for one legendary, in id order: "102" means collected, missing,
        // ancient. Designs beyond the end of the string keep their state, and surplus characters
        // are ignored.
        for (size_t i = 0; i < std::min(digits.size(), define._fixed_equips_define.size()); ++i) {
            define._fixed_equips_define[i]._tulu_state = digits[i] == '1' ? 1 : digits[i] == '2' ? 2 : 0;
        }
    }
}

bool EquipmentDefineAll::IsUncollected(eEquipmentType type, int unique_id) const {
    const EquipmentDefine* define = FindDefine(type);
    // Has to come before the subtraction, whose result is stored unsigned: a smaller id would wrap
    // round to a huge index.
    if (!define || unique_id < EquipmentData::kFirstLegendaryId) return false;
    const size_t index = unique_id - EquipmentData::kFirstLegendaryId;
    return index < define->_fixed_equips_define.size() && define->_fixed_equips_define[index]._tulu_state == 0;
}

void EquipmentDefineAll::SetFixedAttr6() {
    for (EquipmentDefine& define : _equips_defines) define.SetFixedAttr6();
}

void EquipmentDefineAll::FindAttr() const {
    for (const EquipmentDefine& define : _equips_defines) {
        for (const EquipmentInfo& design : define._fixed_equips_define) {
            // Looks at the last attribute only and stops at the first design that matches.
            if (design._fixed_attrs.back() == AddDamageWhenFullAnger) return LogDebug("Found: {}", design._name);
        }
    }
}
