#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "items/char_type.h"
#include "items/equipment/equipment_attr.h"
#include "items/equipment/equipment_type.h"
#include "items/equipment/suit.h"
#include "items/item_base.h"

class CharControl;
class Json;
enum class eEquipMatItemType : int;

struct EquipmentData {
    static constexpr int kLegendary = 5;           // the highest quality
    static constexpr int kRerolledQuality = 4;     // a rerolled attribute counts as this, whatever the piece
    static constexpr int kFirstLegendaryId = 100;  // legendary design i has the id 100 + i
    static constexpr int kAncient = 1;
    static constexpr int kPrimordial = 2;

    // The level that attribute values follow.
    int GetLv() const { return _level + _forge_level; }
    // The level that a hero needs to wear it.
    int RequireLv() const;
    static int GetMaxForgeLevel() { return 30; }

    // Gains a level, or past the highest level a forge level. False when it can go no further.
    bool Forge();
    void SetForgeLv(int forge_lv);
    void SetYuanGu(int yuangu);
    // Brings the level that each attribute shows up to date.
    void SyncAttrLevels();
    // The quality that the attribute at `index` counts as.
    int GetAttrQuality(int index) const;

    bool operator==(const EquipmentData&) const = default;

    eEquipmentType _type = eEquipmentType::None;
    int _level = 0;
    int _forge_level = 0;
    int _quality = 0;
    int _yuangu = 0;                    // the ancient grade: 0, `kAncient` or `kPrimordial`
    int _unique_id = 0;                 // the design
    std::vector<EquipmentAttr> _attrs;  // the main attribute comes first; a damaged piece may have none
    int _xl_index = 0;                  // the attribute that has been rerolled (XiLian), or 0
    int _gem_info = 0;                  // the socket's code; see `Gem`
    eSuitType _suit_id = eSuitType::None;
};

class Equipment : public ItemBase {
public:
    Equipment(eEquipmentType type, int level, int forge_level, int quality, int yuangu, int unique_id, bool locked,
              std::vector<EquipmentAttr> attrs, int xl_index, int gem_info, eSuitType suit_id);
    // Reads what `GetEquipmentJson` wrote. Whatever `json` holds, the piece is safe to use.
    Equipment(int save_id, const Json& json);
    static Json GetEquipmentJson(const Equipment& equip);

    void Init(eEquipmentType type, int level, int forge_level, int quality, int yuangu, int unique_id, bool locked,
              std::vector<EquipmentAttr> attrs, int xl_index, int gem_info, eSuitType suit_id);
    // Takes the name and icon from the data again.
    void Reinit();
    // The same piece, not yet stored anywhere.
    std::shared_ptr<Equipment> Clone() const;

    static std::string GetIcon(const EquipmentData& data);
    static std::string GetName(const EquipmentData& data);
    static std::string GetStringBase(eEquipmentType type);
    static std::string GetPartDesc(eEquipmentType type);
    static Color GetColor(int quality);
    static std::string GetColorStr(int quality);
    // How many attributes a new piece has besides its main one.
    static int GetAttrCount(int quality);
    static float GetWeaponSpeed(eEquipmentType type);
    static bool IsHammer(const EquipmentData& equip);
    bool IsWeapon() const { return IsWeaponType(_data._type); }
    bool IsOffhand() const { return IsOffhandType(_data._type); }

    // What the piece gives of one kind, its gem included.
    float GetAttr(eEquipmentAttrType attr_type, bool only_first = false) const;
    // The lower and upper value of the first attribute of that kind; empty when it has none.
    std::vector<float> GetAttr2(eEquipmentAttrType attr_type) const;

    // Gear scores: the one that bags are sorted by, and one for a hero's main attribute.
    int Gs() const;
    float Gs(eCharType main_attr) const;
    // How well it meets a preference, or several in falling order of weight. `sp_attr` is the hero's main attribute.
    float GetSPValue(eEquipmentChooseSP sp, eEquipmentAttrType sp_attr) const;
    float GetSpListValue(const std::vector<eEquipmentChooseSP>& sp_list, eEquipmentAttrType sp_attr) const;

    // What dismantling it yields.
    eEquipMatItemType GetSellMatType() const;
    int GetSellMatCount() const;
    int GetSellMatStar() const;

    void SetLevel(int level);

    // The crafting edits, each saved at once: with the shown hero when `hero_or_bag` is true, else in the bag.
    // `pre_attr` and `attr` are told by their address, so pass the very entry of `_data._attrs`.
    void SetXiLianAttr(bool hero_or_bag, const EquipmentAttr& pre_attr, std::optional<EquipmentAttr> new_attr);
    bool IsXiLianAttr(const EquipmentAttr& attr) const;
    void SetSuitAttr(bool hero_or_bag, eSuitType new_suit_type);
    bool JinJie(bool hero_or_bag);  // advances it by a level

    // The hero on the hero screen, if there is one.
    static inline std::function<CharControl*()> _shown_hero = [] { return nullptr; };

    EquipmentData _data;

private:
    void Save(bool hero_or_bag);
    void SaveWithShownHero();
};

struct EquipmentSlot {
    std::shared_ptr<Equipment> _equipment;
    int _power_lv = 0;
};
