/*
 * Decides by percentage rolls whether a hit lands, is blocked or is critical. Unless a case is
 * settled beforehand, each check works out a chance from the fighters' attributes and states and
 * compares one RollPercent with it.
 */
#include "combat/battle_control.h"
#include "combat/battle_math.h"
#include "combat/states/jie_jie_manager.h"
#include "core/test_bed.h"
#include "story/map_buff_manager.h"
#include "units/skills/state_data.h"

using enum eStateType;

bool BattleControl::CheckValidHit(const CharControl& p1, const CharControl& p2) {
    const float ignore_dodge = p1._charAttribute.IgnoreDodge;
    // These cases hit without a roll, even when the attacker has ShiMing.
    if (p2.HaveState(DongJie) || p2.HaveState(MeiHuo) || ignore_dodge >= 100) return true;
    float hit = p1._charAttribute.Hit_rate();
    if (p1.HaveState(ShiMing)) hit *= p1.IsBoss() ? 0.75f : 0.5f;
    float dodge = p2._charAttribute.Dodge() * 0.01f;
    if (p2.isEnemy()) dodge *= 0.5f;
    if (p2.HaveState(CanYing)) dodge += StateData::GetStateFixedValue(CanYing);
    // The cap comes before the attacker's ignoring, which shrinks what is left. With 90 hit, 40
    // dodge on an enemy and 50 ignored, dodge goes from 0.4 to 0.2 to 0.1, and the chance is 81.
    dodge = std::min(dodge, 0.9f);
    if (ignore_dodge > 0) dodge = dodge * (100 - ignore_dodge) * 0.01f;
    return RollPercent() <= hit * (1 - dodge);
}

bool BattleControl::CheckBlock(const CharControl&, const CharControl& p2) {
    return RollPercent() <= p2._charAttribute.Block_rate();
}

bool BattleControl::CheckCrit(const CharControl& p1, const CharControl& p2) {
    if (TestBed::Instance()->_force_crit) return true;
    const CharAttribute& sheet = p1._charAttribute;
    float chance = sheet.Crit_rate();
    const std::pair<float, eStateType> bonuses[] = {{sheet.Add_Crit_rate_to_liuxue_target, LiuXue},
                                                    {sheet.Add_Crit_rate_to_chill_target, BingLeng},
                                                    {sheet.Add_Crit_rate_to_fire_target, RanShao},
                                                    {sheet.Add_Crit_rate_to_poison_target, ZhongDu},
                                                    {sheet.AddDamageForBengJie > 0 ? 10 : 0, BengJie}};
    // Bonuses are percentage points and add up, one for each matching state; the one for BengJie
    // is a flat 10 whatever the attribute's size.
    for (const auto& [bonus, state] : bonuses) {
        if (bonus > 0 && p2.HaveState(state)) chance += bonus;
    }
    chance += static_cast<float>(p1.GetStateValue(YingYan));
    chance += static_cast<float>(p1.GetStateValue(GuLongZhiLi));
    chance += static_cast<float>(p2.GetStateValue(RuoDianBaoLu));
    if (p1.isEnemy()) chance += MapBuffManager::Instance()->GetBuffValue(eMapBuffType::BaoJi);
    if (p1.isPlayer()) chance += JieJieManager::Instance()->GetJieJieAddCritRate();
    return RollPercent() <= chance;
}
