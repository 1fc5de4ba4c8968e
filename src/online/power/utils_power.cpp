#include <algorithm>
#include <cstdint>

#include "core/data_control.h"
#include "core/utils.h"
#include "items/equipment/equipment.h"
#include "items/equipment/gem.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/base/log.h"
#include "platform/base/numbers.h"
#include "ui/inventory/docks/equip_dock_dlg.h"
#include "units/char_attribute.h"
#include "units/char_control.h"

namespace {

// The server ranks by this number as a 32-bit integer, so it wraps as one would.
class PowerSum {
public:
    void Add(int64_t term) { _sum += static_cast<uint32_t>(term); }
    int value() const { return static_cast<int>(_sum); }

private:
    uint32_t _sum = 0;
};

int WholePower(int base, int exponent) {
    if (exponent < 0) return 0;
    int64_t power = 1;
    for (int i = 0; i < exponent && power <= INT32_MAX; ++i) power *= base;
    return Saturate<int>(power);
}

constexpr int kMinValuableStar = 3;

// What each unit of these materials is worth; the other materials, soul beads among them, are worth nothing.
struct MaterialWorth {
    eEquipMatItemType type;
    int worth;
};
constexpr MaterialWorth kMaterialWorth[] = {
    {eEquipMatItemType::MoHuaZhiHe, 20},        {eEquipMatItemType::ZhiReRongHe, 2},
    {eEquipMatItemType::QianNengShi, 10},       {eEquipMatItemType::HunZhuYuanPei, 10},
    {eEquipMatItemType::SkillRune_YeHuo, 5},    {eEquipMatItemType::SkillRune_HaoBo, 5},
    {eEquipMatItemType::SkillRune_QingFeng, 5}, {eEquipMatItemType::SkillRune_JingLei, 5},
    {eEquipMatItemType::SkillRune_MianBing, 5}, {eEquipMatItemType::YuanGuSuiPian, 5},
    {eEquipMatItemType::DaKongQi, 200},         {eEquipMatItemType::YinYangShenShi, 200},
};
// A spent potential stone counts as one in the bag.
constexpr int kPotentialWorth = 10;

// The stones spent to reach `qn_lv`. Every level from the last step on costs the same, so a damaged record's huge
// level is not walked through one by one.
int64_t PotentialCost(int qn_lv) {
    constexpr int kLastStep = 900;
    int64_t cost = 0;
    for (int lv = 0; lv < std::min(qn_lv, kLastStep); ++lv) cost += CharAttribute::GetQianNengLvUpCost(lv);
    if (qn_lv > kLastStep) cost += int64_t{qn_lv - kLastStep} * CharAttribute::GetQianNengLvUpCost(kLastStep);
    return cost;
}

}  // namespace

int Utils::GetPower_Gem(int gem_star) {
    if (gem_star < kMinValuableStar) return 0;
    return static_cast<int>(static_cast<uint32_t>(WholePower(4, gem_star - kMinValuableStar)) * 5u);
}

int Utils::GetPower_MoHun(const MoHun& mohun) {
    return static_cast<int>(static_cast<uint32_t>(WholePower(3, mohun._star - kMinValuableStar)) * 30u);
}

int Utils::GetPower_Equip(const Equipment& equip) {
    int power = 0;
    if (equip._data._gem_info >= 1) {
        const int gem_star = Gem::GetGemLv(equip._data._gem_info);
        if (gem_star >= kMinValuableStar) power += GetPower_Gem(gem_star);
    }
    if (equip._data._yuangu == EquipmentData::kAncient) power += 30;
    if (equip._data._yuangu == EquipmentData::kPrimordial) power += 200;
    return power;
}

int Utils::CalcPower() {
    const DataControl& data = *DataControl::Instance();
    PowerSum power;
    power.Add(Truncate<int>(data.GetGold() / 1000));
    power.Add(data.GetDiamond());

    const MaterialBag& materials = *MaterialBag::Instance();
    for (const auto& gem : materials.GetAllGem()) {
        if (gem->_star >= kMinValuableStar) power.Add(int64_t{GetPower_Gem(gem->_star)} * gem->_count);
    }
    const auto add_soul = [&](const MoHun* soul) {
        if (soul && soul->_star >= kMinValuableStar) power.Add(GetPower_MoHun(*soul));
    };
    for (const auto& soul : SoulBag::Instance()->GetMoHunList(eCharType::All)) add_soul(soul.get());
    for (const auto& soul : EquipDockDlg::GetAllMoHun()) add_soul(soul.get());
    for (const auto& equip : EquipmentBag::Instance()->GetEquipmentOverQuality(4, false)) {
        power.Add(GetPower_Equip(*equip));
    }
    for (const auto& equip : EquipDockDlg::GetAllEquipment()) power.Add(GetPower_Equip(*equip));

    // Worn pieces count on hired heroes only; a piece in both sets counts twice.
    int64_t potential = 0;
    for (const auto& hero : data._heros) {
        if (!hero || !hero->_charState._unlocked) continue;
        const CharState& state = hero->_charState;
        for (const EquipmentSet* set : {&state._equipments0, &state._equipments1}) {
            for (const auto& [slot, equip] : *set) {
                if (equip) power.Add(GetPower_Equip(*equip));
            }
        }
        add_soul(state._mohun.get());
        add_soul(state._mohun1.get());
        potential += PotentialCost(state._qn_lv);
    }
    power.Add(kPotentialWorth * potential);
    for (const auto [type, worth] : kMaterialWorth) power.Add(int64_t{worth} * materials.GetItemCount(type, -1));

    LogDebug("Power:{}", power.value());
    return power.value();
}
