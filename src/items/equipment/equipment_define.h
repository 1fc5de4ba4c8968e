#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "items/equipment/equipment.h"

// One design of the catalogue.
struct EquipmentInfo {
    std::string _name;    // a label for designers; players read the text table
    int _tulu_state = 0;  // in the collection book (TuLu): 0 missing, 1 collected, 2 collected as an ancient piece
    std::vector<eEquipmentAttrType> _fixed_attrs;
};

// The designs of one type of equipment.
struct EquipmentDefine {
    // Authoring aids, which the game never calls. They label the ordinary designs and lead each with the type's
    // primary attribute; reset the legendaries to five plain attributes; and give short legendaries one more.
    void SetName();
    void SetFixedName();
    void SetFixedAttr6();

    eEquipmentType _type = eEquipmentType::None;
    std::vector<EquipmentInfo> _equips_define;        // ordinary designs, by id
    std::vector<eEquipmentAttrType> _random_attrs;    // what ordinary pieces and rerolls draw from
    std::vector<EquipmentInfo> _fixed_equips_define;  // legendaries, by id less 100
};

// The equipment catalogue, from content/items/equipment/, with the player's collection marked in it.
class EquipmentDefineAll : public Singleton<EquipmentDefineAll> {
public:
    // Null for a type that has no designs.
    const EquipmentDefine* FindDefine(eEquipmentType type) const;

    // A piece of legendary design `index`, or of a drawn one when there is no such design. Null without a catalogue.
    std::shared_ptr<Equipment> GetFixedEquipment(eEquipmentType type, int index, int level, int yuangu, int gem_info,
                                                 eSuitType suit_id, int use_myrand) const;
    void LoadFixedEquipTuLuState();
    // Whether it is a legendary design that the collection book still lacks.
    bool IsUncollected(eEquipmentType type, int unique_id) const;

    // Authoring aids, which the game never calls.
    void SetFixedAttr6();
    void FindAttr() const;

    std::vector<EquipmentDefine> _equips_defines;

protected:
    void OnCreate() override;
};
