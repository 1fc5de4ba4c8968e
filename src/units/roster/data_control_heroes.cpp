/*
 * Keeps each hero's progress in the player store under keys built from the hero's number, and
 * restores it from there. Loading reads the state record first, since it tells whether the hero is
 * hired, then the level, both equipment sets and both souls, and sets the hero up from the result.
 * Saving goes the other way, with hero_records writing the two progress texts. The stored texts
 * and the CharState in memory are separate: the Get and Set functions for whole texts touch the
 * store alone.
 */
#include "core/data_control.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "items/souls/mo_hun.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/text/json.h"
#include "platform/text/text.h"
#include "units/char_control.h"
#include "units/roster/hero_records.h"

namespace {

constexpr int kStarterHero = 0;
constexpr int kLastHero = 15;
constexpr int kHeroKeysCleared = 30;
constexpr int kEquipmentPositions = 6;
constexpr int kWeaponPosition = 3;
constexpr int kWornSaveId = -1;

// Set 1 puts a "1" into its keys, and any other index gives the plain keys of the first set:
// position 3 of hero 2 is "hero2_equip_3" in set 0 and "hero2_equip1_3" in set 1.
std::string_view SetSuffix(int set_index) {
    return set_index == 1 ? "1" : "";
}

std::string LevelKey(int i) {
    return fmt::format("hero{}_level", i);
}
std::string StateKey(int i) {
    return fmt::format("hero{}_state", i);
}
std::string SetIndexKey(int i) {
    return fmt::format("hero{}_equipsindex", i);
}
std::string SoulKey(int i, std::string_view suffix) {
    return fmt::format("hero{}_mohun{}", i, suffix);
}
std::string EquipKey(int i, std::string_view suffix, int pos) {
    return fmt::format("hero{}_equip{}_{}", i, suffix, pos);
}

// The store's JSON texts. One that is damaged stays in the store until something takes its place.
struct Records : PlayerStore {
    // Null when the text is absent or is no object.
    static Json Read(const std::string& key) {
        const std::string stored = ReadString(key);
        if (stored.empty()) return {};
        auto record = Json::Parse(stored, {.float_numbers = true});
        if (record && record->is_object()) return std::move(*record);
        LogWarning("The saved record '{}' is damaged", key);
        return {};
    }

    static void WriteOrDelete(const std::string& key, std::string_view record) {
        // An empty text removes the key, so a slot that was emptied leaves no record behind to be
        // loaded again.
        if (record.empty()) return DeleteKey(key);
        WriteString(key, record);
    }
};

EquipmentSet LoadEquipment(int i, int set_index) {
    EquipmentSet set;
    for (int pos = 0; pos < kEquipmentPositions; ++pos) {
        const Json record = Records::Read(EquipKey(i, SetSuffix(set_index), pos));
        // A position without a readable record is left out of the set.
        if (record.is_object()) set[pos] = std::make_shared<Equipment>(kWornSaveId, record);
    }
    return set;
}

std::shared_ptr<MoHun> LoadSoul(int i, int set_index) {
    const Json record = Records::Read(SoulKey(i, SetSuffix(set_index)));
    return record.is_object() ? MoHun::Load(kWornSaveId, record) : MoHun::GenerateMoHunNone();
}

}  // namespace

void DataControl::LoadHeroState(int i) {
    CharControl& hero = *_heros.at(i);
    CharState& state = hero._charState;
    hero_records::ReadState(Records::Read(StateKey(i)), state);

    // A hero with a level record has been hired before: a new hire would overwrite that level and the weapon.
    const bool must_hire = !state._unlocked && (i == kStarterHero || TestBed::Instance()->_debug_test_all_skill);
    const bool hired_before = must_hire && !GetHeroLevelStr(i).empty();
    if (hired_before) {
        // Only the flag is set here; the stored level is read below and the hero is saved at the
        // end. Saving now would write the level still in memory over the stored one.
        state._unlocked = true;
    } else if (must_hire) {
        UnlockHero(i, -1);
    }

    // The text is looked up again because UnlockHero may just have written it.
    if (state._unlocked && !GetHeroLevelStr(i).empty()) {
        hero_records::ReadLevel(Records::Read(LevelKey(i)), state);
    } else {
        state._level = 1;
    }
    state._equipments0 = LoadEquipment(i, 0);
    state._equipments1 = LoadEquipment(i, 1);
    state._currentEquipmentsIndex = ReadInt(SetIndexKey(i), state._currentEquipmentsIndex);
    state._mohun = LoadSoul(i, 0);
    state._mohun1 = LoadSoul(i, 1);
    hero.SetupState(state);
    if (hired_before) SaveHeroState(i, false);
}

// The level record is written on each call, and `only_exp` leaves out the state record with the
// hire and the skills. The seeds and positions of the random streams lie in the level record, so
// `only_exp` is enough to keep them.
void DataControl::SaveHeroState(int i, bool only_exp) {
    CharControl& hero = *_heros.at(i);
    WriteString(LevelKey(i), hero_records::WriteLevel(hero._charState));
    if (!only_exp) WriteString(StateKey(i), hero_records::WriteState(hero._charState, hero.IsDead()));
    AddSaveVersion();
    ++hero._charState._save_v;
}

void DataControl::SaveHeroEquipment(int i, int pos, const Equipment* equipment, int index) {
    Records::WriteOrDelete(EquipKey(i, SetSuffix(index), pos),
                           equipment ? Equipment::GetEquipmentJson(*equipment).Dump() : "");
    ++_heros.at(i)->_charState._save_v;
}

void DataControl::SaveHeroMoHun(int i, const MoHun* mohun, int index) {
    SetHeroMoHunStr(i, mohun ? MoHun::Save(*mohun).Dump() : "", SetSuffix(index));
    ++_heros.at(i)->_charState._save_v;
}

// A hero already hired returns at once, so a second call changes neither the level nor the weapon.
// A level of 0 or less stands for the hero's own _hero_unlock_lv.
void DataControl::UnlockHero(int i, int level) {
    CharControl& hero = *_heros.at(i);
    CharState& state = hero._charState;
    if (state._unlocked) return;
    state._unlocked = true;
    state._level = level > 0 ? level : hero._hero_unlock_lv;
    // SetupState gets the new level before Life and Mana are read, and both vitals are set before
    // the save.
    hero.SetupState(state);
    hero.SetHp(hero._charAttribute.Life());
    hero.SetMp(hero._charAttribute.Mana());
    SaveHeroState(i, false);

    hero.SetEquipment(kWeaponPosition,
                      EquipmentGenerator::GenerateEquipment(state._level, 0, 0, hero._canuse_weapon_types.front(),
                                                            hero._preset_weapon_sub_index, 0, 0, 0, 0));
    if (i != kStarterHero) Utils::ShowTip(text::Format("tip_hire_hero", hero.GetName()));
}

void DataControl::UnlockAllHero() {
    UnlockHero(kLastHero, -1);
}

void DataControl::ClearHeroState() {
    // Goes by number and not through _heros, and leaves the heroes in memory as they are: a later
    // SaveHeroState writes their records again.
    for (int i = 0; i < kHeroKeysCleared; ++i) {
        DeleteKey(LevelKey(i));
        DeleteKey(StateKey(i));
    }
}

int DataControl::GetHeroEquipIndex(int i) {
    return ReadInt(SetIndexKey(i));
}

void DataControl::SetHeroEquipIndex(int i, int data) {
    WriteInt(SetIndexKey(i), data);
}

std::string DataControl::GetHeroLevelStr(int i) {
    return ReadString(LevelKey(i));
}

void DataControl::SetHeroLevelStr(int i, std::string_view data) {
    WriteString(LevelKey(i), data);
}

std::string DataControl::GetHeroStateStr(int i) {
    return ReadString(StateKey(i));
}

void DataControl::SetHeroStateStr(int i, std::string_view data) {
    Records::WriteOrDelete(StateKey(i), data);
}

std::string DataControl::GetHeroEquipStr(int i, std::string_view suffix) {
    std::vector<std::string> pieces;
    // Empty positions keep their place: with a weapon W alone the text is "|||W||".
    for (int pos = 0; pos < kEquipmentPositions; ++pos) pieces.push_back(ReadString(EquipKey(i, suffix, pos)));
    return Join(pieces, "|");
}

void DataControl::SetHeroEquipStr(int i, std::string_view data, std::string_view suffix) {
    for (int pos = 0; const std::string& piece : Split(data, '|'))
        Records::WriteOrDelete(EquipKey(i, suffix, pos++), piece);
}

std::string DataControl::GetHeroMoHunStr(int i, std::string_view suffix) {
    return ReadString(SoulKey(i, suffix));
}

void DataControl::SetHeroMoHunStr(int i, std::string_view data, std::string_view suffix) {
    Records::WriteOrDelete(SoulKey(i, suffix), data);
}
