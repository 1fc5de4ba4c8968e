/*
 * Keeps the buffs and the auras of one unit in two maps, ordered by key with one entry per key,
 * along with the effects drawn for them. Adding an entry replaces what stood under the same key,
 * and removal destroys the effect before the entry goes. The caller drives time by passing the
 * current action frame to the two status methods, which end entries and return the parts that
 * ticking kinds give out. Those parts are not applied to the unit here; its hp is touched directly
 * just for auras of BF_Add_Life.
 */
#include "units/stats/battle_buffer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/base/color.h"
#include "platform/scene/scene.h"
#include "units/char_control.h"

namespace {

using B = BattleBuffer;

// This list and the next decide what RemoveDebuffer and RemoveBuffer may take away. A key can be
// in neither, as BF_Power and BF_Heal are, and then both leave it alone.
constexpr std::array kDebuffs = {B::BF_Stun,      B::BF_Blind,      B::BF_Chill,     B::BF_Sub_Damage, B::BF_Burn,
                                 B::BF_Noheal,    B::BF_Mana_Onhit, B::BF_Sleep,     B::BF_Freeze,     B::BF_Poison,
                                 B::BF_Sub_Phy,   B::BF_Silence,    B::BF_YinBao,    B::BF_Stone,      B::BF_Deep_dmage,
                                 B::BF_Sub_Armor, B::BF_Sub_All,    B::BF_Sub_Dodge, B::BF_Sub_Speed};
constexpr std::array kBuffs = {B::BF_Abs_Melee_Damage,  B::BF_Thorns,
                               B::BF_Add_Speed_point,   B::BF_Add_Dodge,
                               B::BF_Reduce_all_damage, B::BF_Double_damage_low_hp,
                               B::BF_Add_Block_chance,  B::BF_Add_Phy,
                               B::BF_Add_Crit_damage,   B::BF_Abs_Missile_Damage,
                               B::BF_Add_Speed,         B::BF_Add_Block_amount,
                               B::BF_Abs_Damage,        B::BF_HealSeed,
                               B::BF_Phy_Shield,        B::BF_Taunt,
                               B::BF_Add_Damage,        B::BF_Add_Armor,
                               B::BF_Add_Life,          B::BF_Add_Crit_chance};
// Independent of the two lists above: BF_Power has an icon though it is in neither, and BF_Poison
// has none though it is a debuff.
constexpr std::array kWithIcon = {B::BF_Add_Speed_point,
                                  B::BF_Crit_Onhit,
                                  B::BF_Stun,
                                  B::BF_Blind,
                                  B::BF_Sub_Damage,
                                  B::BF_Double_damage_low_hp,
                                  B::BF_Add_Block_chance,
                                  B::BF_Noheal,
                                  B::BF_Mana_Onhit,
                                  B::BF_Add_Crit_damage,
                                  B::BF_Add_Speed,
                                  B::BF_Sub_Phy,
                                  B::BF_Silence,
                                  B::BF_YinBao,
                                  B::BF_Deep_dmage,
                                  B::BF_Power,
                                  B::BF_Sub_Armor,
                                  B::BF_Add_Damage,
                                  B::BF_Sub_All,
                                  B::BF_Add_Armor,
                                  B::BF_Sub_Speed,
                                  B::BF_Add_Crit_chance};

// BF_Stone and BF_Chill have no row because AddBattleBuffer shows them by tinting the unit.
constexpr std::pair<std::string_view, std::string_view> kEffects[] = {
    {B::BF_Abs_Melee_Damage, "bingdun"},
    {B::Global_add_all_time, "debuff_fengbao"},
    {B::Immune_Arcane, "Immune_Arcane"},
    {B::Immune_Dark, "Immune_Dark"},
    {B::Immune_Fire, "Immune_Fire"},
    {B::BF_Thorns, "huodun"},
    {B::BF_Add_Speed_point, "buff_addspd"},
    {B::BF_Add_Speed, "buff_addspd"},
    {B::BF_Crit_Onhit, "debuff_shenpan"},
    {B::BF_Mana_Onhit, "debuff_shenpan"},
    {B::BF_Stun, "debuff_stun"},
    {B::BF_Add_Dodge, "buff_yanwudan"},
    {B::BF_Blind, "buff_subrate"},
    {B::BF_Sub_Damage, "buff_subatk"},
    {B::BF_Reduce_all_damage, "QuMoShi_MoFaDun"},
    {B::BF_Taunt, "QuMoShi_MoFaDun"},
    {B::BF_Burn, "debuff_burn"},
    {B::BF_Double_damage_low_hp, "buff_addatk_power"},
    {B::BF_Power, "buff_addatk_power"},
    {B::BF_Add_Block_chance, "buff_block"},
    {B::BF_Noheal, "debuff_noheal"},
    {B::BF_Sleep, "debuff_sleep"},
    {B::BF_Add_Crit_damage, "buff_magic_crit_value"},
    {B::BF_Abs_Missile_Damage, "yuanchengdun"},
    {B::BF_Freeze, "Frozen"},
    {B::BF_Poison, "debuff_poison"},
    {B::BF_Sub_Phy, "buff_subdef"},
    {B::BF_Sub_Armor, "buff_subdef"},
    {B::BF_Silence, "debuff_fengmo"},
    {B::BF_YinBao, "debuff_yinbao"},
    {B::BF_Abs_Damage, "Mushi_hudun"},
    {B::BF_HealSeed, "GongZhu_BiHu"},
    {B::BF_Phy_Shield, "Dunqi_dunqiang"},
    {B::BF_Deep_dmage, "debuff_ansha"},
    {B::BF_Add_Damage, "buff_addatk"},
    {B::BF_Sub_All, "buff_subatk_m"},
    {B::BF_Add_Armor, "buff_adddef"},
    {B::BF_Sub_Speed, "buff_subspd"},
    {B::BF_Add_Crit_chance, "buff_adddouble"},
};
// Auras look up their effects here alone, so BF_Add_Damage shows one effect as a buff and another
// as an aura.
constexpr std::pair<std::string_view, std::string_view> kAuraEffects[] = {
    {B::BF_Add_Damage, "Lightring_damage"},
    {B::BF_Add_Armor, "Lightring_armor"},
    {B::BF_Tuji, "buff_shaobing_tuji"},
    {B::BF_Baolei, "buff_shaobing_baolei"},
};
constexpr std::string_view kEffectFolder = "BufferEffects/";
// The ticking kinds give out their part no more often than every this many action frames.
constexpr int kTickFrames = 3;

template <size_t N>
bool Holds(const std::array<std::string_view, N>& keys, std::string_view key) {
    return std::ranges::find(keys, key) != keys.end();
}

template <size_t N>
std::string PathOf(const std::pair<std::string_view, std::string_view> (&effects)[N], std::string_view key) {
    std::string path(kEffectFolder);
    for (const auto& [of, effect] : effects) {
        if (of == key) return path.append(effect);
    }
    return path;
}

// Made under `parent` when the assets hold such an effect.
Ref<Object> MakeEffect(const std::string& path, CharControl* self) {
    // PathOf starts every path with the folder, so a path of just that length means that the key
    // has no effect.
    if (!self || path.size() == kEffectFolder.size()) return nullptr;
    const Template found = scene::FindTemplate(path);
    return found ? &Instantiate(found, self->object()) : nullptr;
}

// The reference is left in the entry, so callers must overwrite or erase the entry right after.
void DropEffect(BattleBuffer& buffer) {
    if (buffer._effectObj) Destroy(*buffer._effectObj);
}

// For these kinds _value and _duration are what is still left and shrink with each part given out;
// for the others RefreshBufferStatus leaves both as they were.
bool Ticks(std::string_view key) {
    return key == B::BF_Poison || key == B::BF_Burn || key == B::BF_Cold_Burn || key == B::BF_Heal ||
           key == B::BF_Add_Mana;
}

}  // namespace

bool BattleBuffer::IsDebuffer(std::string_view key) {
    return Holds(kDebuffs, key);
}

bool BattleBuffer::IsBuffer(std::string_view key) {
    return Holds(kBuffs, key);
}

bool BattleBuffer::IsShowIcon(std::string_view key) {
    return Holds(kWithIcon, key);
}

std::string BattleBuffer::GetEffectPath(std::string_view key) {
    return PathOf(kEffects, key);
}

std::string BattleBuffer::GetLightringEffectPath(std::string_view key) {
    return PathOf(kAuraEffects, key);
}

// A key added again replaces the old entry, with no stacking of value or time. The caller must set
// _lastFrame to the current frame: left at 0, a buff of duration 5 added at frame 40 counts 40
// frames as passed and ends at the next RefreshBufferStatus.
void BufferManager::AddBattleBuffer(BattleBuffer buffer) {
    if (buffer.key == B::BF_Stone || buffer.key == B::BF_Chill) {
        if (_self) _self->SetDrawColor(buffer.key == B::BF_Stone ? Color{0.25f, 0.25f, 0.25f} : Color{0, 0.5f, 1});
    } else {
        buffer._effectObj = MakeEffect(B::GetEffectPath(buffer.key), _self);
    }
    // The old effect has to go before the entry is overwritten, since the entry holds the
    // reference used to destroy it.
    if (const auto old = _battleBuffer.find(buffer.key); old != _battleBuffer.end()) DropEffect(old->second);
    // The key is copied out because the buffer that owns it is moved from in the next call.
    std::string key = buffer.key;
    _battleBuffer.insert_or_assign(std::move(key), std::move(buffer));
}

void BufferManager::RemoveBattleBuffer(std::string_view key) {
    if ((key == B::BF_Stone || key == B::BF_Chill) && _self) _self->SetDrawColor(Color{1, 1, 1});
    const auto found = _battleBuffer.find(key);
    if (found == _battleBuffer.end()) return;
    DropEffect(found->second);
    _battleBuffer.erase(found);
}

// Entries go one at a time, since clearing the map would leave their effects and the tint on the
// unit. The key is copied so that it outlives the entry it came from.
void BufferManager::RemoveAllBattleBuffer() {
    while (!_battleBuffer.empty()) RemoveBattleBuffer(std::string(_battleBuffer.begin()->first));
}

// Shortens the duration and leaves the start frame alone. A non-ticking buff of duration 10 that
// started at frame 20 and is cut by 4 ends at the first refresh from frame 26 on.
void BufferManager::ReduceBattleBufferTime(std::string_view key, int frames) {
    const auto found = _battleBuffer.find(key);
    if (found == _battleBuffer.end()) return;
    found->second._duration -= static_cast<float>(frames);
    if (found->second._duration <= 0) RemoveBattleBuffer(key);
}

std::vector<BufferTick> BufferManager::RefreshBufferStatus(int frame) {
    std::vector<BufferTick> ticks;
    std::vector<std::string> ended;
    for (auto& [key, buffer] : _battleBuffer) {
        const int frames = frame - buffer._lastFrame;
        // _lastFrame stays at the start frame for these kinds, so `frames` is their whole age; for
        // ticking kinds it is the time since the last part.
        if (!Ticks(key)) {
            if (static_cast<float>(frames) >= buffer._duration) ended.push_back(key);
            continue;
        }
        if (frames < kTickFrames) continue;
        // The part is the share of what is left that the elapsed frames cover. With 30 over 10
        // frames, looks at frames 3, 6 and 9 give 9 each, and at frame 12 the cap gives the last
        // 3. The floor of 1 keeps small remainders from shrinking without end, so a final part may
        // exceed what was left.
        const float part =
            std::max(1.f, std::min(buffer._value, buffer._value * static_cast<float>(frames) / buffer._duration));
        // The tick takes its own copy of the key, so the last part still reaches the caller after
        // its buffer is removed below.
        ticks.push_back({key, part});
        buffer._value -= part;
        buffer._duration -= static_cast<float>(frames);
        buffer._lastFrame = frame;
        if (buffer._value <= 0 || buffer._duration <= 0) ended.push_back(key);
    }
    // Removal waits until the loop is over, because erasing the current entry would break the
    // iteration.
    for (const std::string& key : ended) RemoveBattleBuffer(key);
    return ticks;
}

void BufferManager::RefreshBuffer(int frame) {
    for (auto& [key, buffer] : _battleBuffer) {
        // None of the ticking kinds is in kBuffs, so this restarts whole durations and never
        // delays a tick. A buff of duration 5 from frame 10, refreshed at frame 14, lasts until
        // frame 19.
        if (B::IsBuffer(key)) buffer._lastFrame = frame;
    }
}

// With removeOne the first match in key order goes, not the oldest or the strongest: BF_Blind is
// taken before BF_Stun. The keys are gathered first so that the map is not changed while it is
// walked.
void BufferManager::RemoveWhere(bool debuffs, bool removeOne) {
    std::vector<std::string> chosen;
    for (const auto& [key, buffer] : _battleBuffer) {
        if (debuffs ? B::IsDebuffer(key) : B::IsBuffer(key)) chosen.push_back(key);
        if (removeOne && !chosen.empty()) break;
    }
    for (const std::string& key : chosen) RemoveBattleBuffer(key);
}

void BufferManager::RemoveBuffer(bool removeOne) {
    RemoveWhere(false, removeOne);
}

void BufferManager::RemoveDebuffer(bool removeOne) {
    RemoveWhere(true, removeOne);
}

int BufferManager::GetDebufferCount() const {
    return static_cast<int>(
        std::ranges::count_if(_battleBuffer, [](const auto& entry) { return B::IsDebuffer(entry.first); }));
}

std::vector<std::pair<std::string, Vec3>> BufferManager::RefreshBufferIcon() const {
    std::vector<std::pair<std::string, Vec3>> icons;
    for (const auto& [key, buffer] : _battleBuffer) {
        if (!B::IsShowIcon(key)) continue;
        // The position counts icons already placed, so buffs without an icon leave no gap. The
        // fifth icon has n = 4, which gives x = 4 % 3 * 22 - 22 = 0 and y = 4 / 3 * 22 = 22.
        const int n = static_cast<int>(icons.size());
        icons.emplace_back(key, Vec3(static_cast<float>(n % 3 * 22 - 22), static_cast<float>(n / 3 * 22), 0));
    }
    return icons;
}

// The gain is worked out before the aura is stored, so the life it is a percentage of does not yet
// include this one: 2000 life and a value of 10 give 200.
void BufferManager::AddBattleLightring(BattleBuffer aura) {
    aura._effectObj = MakeEffect(B::GetLightringEffectPath(aura.key), _self);
    if (const auto old = _battleLightring.find(aura.key); old != _battleLightring.end()) DropEffect(old->second);
    // The life that the aura adds to the most the unit can have is added to what it has.
    const int64_t gained =
        aura.key == B::BF_Add_Life && _self
            ? static_cast<int64_t>(static_cast<float>(_self->_charAttribute.Life()) * aura._value / 100)
            : 0;
    std::string key = aura.key;
    _battleLightring.insert_or_assign(std::move(key), std::move(aura));
    // The hp rises after the aura is in the map, so SetHp runs with it in place. A gain above 0
    // also implies that _self is set.
    if (gained > 0) _self->SetHp(_self->GetHP() + gained);
}

void BufferManager::RemoveBattleLightring(std::string_view key) {
    const auto found = _battleLightring.find(key);
    if (found == _battleLightring.end()) return;
    DropEffect(found->second);
    _battleLightring.erase(found);
    // The hp is set again once the aura has left the map, so SetHp runs without it. `key` is still
    // read here after the erase, so it must not view the erased entry's own string; the callers in
    // this class pass copies.
    if (key == B::BF_Add_Life && _self) _self->SetHp(_self->GetHP());
}

void BufferManager::RemoveAllBattleLightring() {
    while (!_battleLightring.empty()) RemoveBattleLightring(std::string(_battleLightring.begin()->first));
}

// Auras do not run out by _duration: here they end with their caster, and one without an _owner
// stays until it is removed.
std::vector<BufferTick> BufferManager::RefreshLightringStatus(int frame) {
    std::vector<BufferTick> ticks;
    std::vector<std::string> ended;
    for (auto& [key, aura] : _battleLightring) {
        if (aura._owner && aura._owner->IsDead()) {
            ended.push_back(key);
        } else if ((key == B::BF_Baolei || key == B::BF_Heal) && frame - aura._lastFrame >= kTickFrames) {
            // The whole _value is given each time, however many frames have passed, and is not
            // used up: a value of 5 gives 5 after 3 frames and also after 9.
            ticks.push_back({key, aura._value});
            aura._lastFrame = frame;
        }
    }
    for (const std::string& key : ended) RemoveBattleLightring(key);
    return ticks;
}
