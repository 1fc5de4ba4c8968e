/*
 * Answers whether a state is a buff, how it runs out and what it shows, mostly from one table
 * searched by type. The split into buffs and debuffs rests on the enum's numbers instead. A type
 * without a row falls back to a neutral entry, so the lookups need no check of their own.
 */
#include "units/skills/state_data.h"

#include <algorithm>

#include "platform/text/text.h"

namespace {

using enum eStateType;

// Ticks and Held both answer false to IsDuration and to IsUseTime, so those two queries cannot
// tell them apart.
enum class Clock { Timed, Ticks, Uses, Held };
// Bits, so that one row can ask for both an icon and an effect.
enum Look { kIcon = 1, kEffect = 2 };

struct Kind {
    eStateType type;
    Clock clock;
    int look;
    float fixed_value = 0;
};

// The order of the rows does not matter, since lookups go by type. A kind added to the enum needs
// a row here, or it is treated like None: an empty base name, no icon and no effect.
constexpr Kind kKinds[] = {
    {HuDun, Clock::Held, kIcon | kEffect},
    {ZhaoJia, Clock::Uses, kIcon},
    {NingShen, Clock::Uses, kIcon},
    {JiLi, Clock::Uses, kIcon | kEffect},
    {YingYan, Clock::Uses, kIcon},
    {JiNu, Clock::Timed, kIcon},
    {TuoDao, Clock::Uses, kIcon, 0.5f},
    {JiSu, Clock::Timed, kEffect},
    {YuanGuShuPi, Clock::Uses, kIcon},
    {ZhanHou, Clock::Uses, kIcon},
    {ReLiao, Clock::Ticks, kIcon},
    {WuShuang, Clock::Timed, kIcon | kEffect},
    {CuiHuo, Clock::Uses, kIcon},
    {DanQi, Clock::Timed, kIcon | kEffect},
    {CanYing, Clock::Timed, kIcon, 0.5f},
    {BaTi, Clock::Held, kIcon | kEffect},
    {ChiRe, Clock::Timed, kIcon},
    {YuanSuHuDun, Clock::Held, kIcon | kEffect},
    {XianXueFuMo, Clock::Held, kIcon},
    {GuLongZhiLi, Clock::Timed, kIcon},
    {FanJi, Clock::Uses, kIcon},
    {HanLiu, Clock::Uses, kIcon},
    {HanBingZhiQu, Clock::Timed, kEffect},
    {HuGuang, Clock::Timed, kIcon},
    {WeiJu, Clock::Uses, kIcon, 0.5f},
    {ShiMing, Clock::Timed, kIcon},
    {PoJia, Clock::Timed, kIcon, 0.5f},
    {RuoHuo, Clock::Timed, kIcon, 0.5f},
    {RuoFeng, Clock::Timed, kIcon, 0.5f},
    {RuoAn, Clock::Timed, kIcon, 0.5f},
    {FengMo, Clock::Timed, kIcon},
    {YunXuan, Clock::Timed, kEffect},
    {FengYin, Clock::Timed, kIcon},
    {LiuXue, Clock::Ticks, kIcon | kEffect, 0.5f},
    {ZhongShang, Clock::Timed, kIcon, 0.5f},
    {ChiHuan, Clock::Timed, kIcon, 0.3f},
    {ZhongDu, Clock::Ticks, kIcon | kEffect, 0.5f},
    {BingLeng, Clock::Timed, kIcon, 0.5f},
    {RanShao, Clock::Ticks, kIcon | kEffect, 0.5f},
    {RuoLiao, Clock::Timed, kIcon},
    {DongJie, Clock::Timed, kEffect},
    {MeiHuo, Clock::Timed, kIcon | kEffect},
    {BengJie, Clock::Timed, kIcon, 0.5f},
    {RuoDianBaoLu, Clock::Timed, kIcon, 0.03f},
    {RongHua, Clock::Uses, kIcon},
};

// Its clock is Timed, so IsDuration is true of None and the barriers too.
constexpr Kind kNotOnAUnit{None, Clock::Timed, 0};

const Kind& KindOf(eStateType type) {
    const auto* found = std::ranges::find(kKinds, type, &Kind::type);
    return found != std::end(kKinds) ? *found : kNotOnAUnit;
}

}  // namespace

// None is -1 and would pass the test for lying below 100, so it is ruled out first.
bool StateData::IsBuff() const {
    return ToInt(_type) >= 0 && BuffOrDebuff(_type);
}

bool StateData::IsDuration() const {
    return KindOf(_type).clock == Clock::Timed;
}

std::string StateData::GetBase(eStateType type) {
    return KindOf(type).type == None ? "" : EnumName(type);
}

std::string StateData::GetName(eStateType type) {
    // Without this, None would come out in green with a key built on an empty stem.
    if (type == None) return {};
    return (BuffOrDebuff(type) ? "[00ff00]" : "[ff0000]") + text::Get("state_" + GetBase(type) + "_name") + "[ffffff]";
}

std::string StateData::GetDesc(eStateType type) {
    return text::Get("state_" + GetBase(type) + "_desc");
}

bool StateData::BuffOrDebuff(eStateType type) {
    return ToInt(type) < 100;
}

bool StateData::IsUseTime(eStateType type) {
    return KindOf(type).clock == Clock::Uses;
}

bool StateData::IsShowIcon(eStateType type) {
    return KindOf(type).look & kIcon;
}

std::string StateData::Get3DEffect(eStateType type) {
    return KindOf(type).look & kEffect ? EnumName(type) : "";
}

// A result of 0 means that the row fixes no value, or that the type has no row.
float StateData::GetStateFixedValue(eStateType type) {
    return KindOf(type).fixed_value;
}
