/*
 * Checks what the store keeps of a hero and what a load makes of missing, damaged or out-of-range
 * records. Each hero has text records under keys starting with "hero" and his number: level,
 * state, gear by slot, mohun and the index of the active set. Tests change a hero or write a
 * record directly, then call LoadHeroState or Restart and compare the memory, often through
 * Snapshot, which turns a hero into one string. Two counters are followed along the way: the save
 * version of the whole game and _save_v of the single hero.
 */
#include "core/test_bed.h"
#include "items/equipment/equipment_generator.h"
#include "items/souls/mo_hun.h"
#include "platform/base/random.h"
#include "platform/store/store.h"
#include "platform/text/json.h"
#include "platform/text/text.h"
#include "support/hero_test.h"
#include "units/roster/hero_records.h"
#include "units/skills/skill_data.h"

using testing::Each;

namespace {

// The weapon's slot in an equipment set, and so also the number at the end of keys such as
// hero0_equip_3.
constexpr int kWeapon = 3;

struct HeroStorageTest : HeroTest {
    CharState& state(int i) { return hero(i)._charState; }
    static std::string Stored(const std::string& key) { return store::Get<std::string>(key); }

    // Everything that is saved of a hero, as it stands in memory.
    std::string Snapshot(int i) {
        // Uses the writers' own text forms, so two heroes with equal strings would be stored
        // alike. Both mohun pointers are dereferenced and must be set, though their type may be
        // None.
        std::string all = hero_records::WriteLevel(state(i)) + hero_records::WriteState(state(i), false);
        for (const EquipmentSet& set : {state(i)._equipments0, state(i)._equipments1}) {
            for (const auto& [pos, piece] : set)
                all += std::to_string(pos) + Equipment::GetEquipmentJson(*piece).Dump();
            // Closes a set even when it is empty, so a piece that moves from one set to the other
            // changes the string.
            all += "/";
        }
        return all + MoHun::Save(*state(i)._mohun).Dump() + MoHun::Save(*state(i)._mohun1).Dump() +
               std::to_string(state(i)._currentEquipmentsIndex);
    }

    // Hires the hero and fills both equipment sets.
    void Outfit(int i) {
        data().UnlockHero(i, 30);
        // The call in the condition does the work: the second skill is raised until an upgrade is
        // refused.
        while (hero(i).UpgradeSkill(*hero(i).GetSkillList()[1])) {
        }
        for (const int set : {0, 1}) {
            // The set is made active first because SetMoHun is given no set number. After the loop
            // set 1 stays active, which makes the stored index differ from its default of 0.
            hero(i).SetEquipmentSetIndex(set);
            hero(i).SetEquipment(set,
                                 EquipmentGenerator::GenerateEquipment(30, 0, 0, eEquipmentType::Head, 0, 5, 0, 0, 0));
            hero(i).SetMoHun(MoHun::GenerateMoHunBuType(eMoHunType::KuLou));
        }
    }
};

TEST_F(HeroStorageTest, ANewGameHiresOnlyTheStarterInFullHealthWithAPike) {
    EXPECT_EQ(data().GetUnlockedHeroCount(), 1);
    EXPECT_EQ(state(0)._hp, hero(0)._charAttribute.Life());
    EXPECT_GT(state(0)._hp, 0);
    EXPECT_EQ(state(0)._equipments0.at(kWeapon)->_data._type, eEquipmentType::Weapon_Pike);
    // Six slots are joined by five bars. The weapon in slot 3 therefore has three bars before it
    // and two after it.
    EXPECT_EQ(data().GetHeroEquipStr(0, ""), "|||" + Stored("hero0_equip_3") + "||");
    EXPECT_THAT(state(1)._skill_states, Each(SkillState::Untrained()));
    EXPECT_FALSE(store::Has("hero1_level"));
    EXPECT_TRUE(_tips.empty());
}

TEST_F(HeroStorageTest, AHireIsAliveArmedAnnouncedAndHappensOnce) {
    for (int i = 1; i < 16; ++i) {
        // Odd heroes are given a level, and for the even ones -1 asks for the hero's own unlock
        // level.
        data().UnlockHero(i, i % 2 ? 35 : -1);
        EXPECT_EQ(last_tip(), text::Format("tip_hire_hero", hero(i).GetName()));
    }
    const std::string first = Snapshot(1);
    // A second hire must not lift the level from 35 to 50, and it must not announce anything: the
    // tips stay at 15, one for each hero hired above.
    data().UnlockHero(1, 50);
    EXPECT_EQ(Snapshot(1), first);
    EXPECT_EQ(_tips.size(), 15u);

    Restart();
    for (int i = 1; i < 16; ++i) {
        EXPECT_EQ(state(i)._level, i % 2 ? 35 : hero(i)._hero_unlock_lv);
        EXPECT_EQ(hero(i).GetHPPercent(), 1) << i;
        // Mana is kept as a whole number, so the attribute is truncated before the comparison.
        EXPECT_EQ(state(i)._mp, Truncate(hero(i)._charAttribute.Mana())) << i;
        EXPECT_EQ(state(i)._equipments0.at(kWeapon)->_data._type, hero(i)._canuse_weapon_types.front());
    }
}

// Liu Bei joins at level 2 and Xu Shu at 4; Sun Shangxiang is hired with her second set active.
TEST_F(HeroStorageTest, AHireWithoutALevelTakesTheHerosOwnAndArmsTheActiveSet) {
    // Level 0 asks for the hero's own, so hero 1 starts at 2. A level of 1 is taken as given, so
    // hero 2 starts below his own 4.
    for (const auto& [i, level, set, hired_at, weapon_key] :
         {std::tuple{1, 0, 0, 2, "hero1_equip_3"}, {2, 1, 0, 1, "hero2_equip_3"}, {9, 8, 1, 8, "hero9_equip1_3"}}) {
        state(i)._currentEquipmentsIndex = set;
        const int version = data().GetSaveVersion(), marks = state(i)._save_v;
        data().UnlockHero(i, level);
        EXPECT_TRUE(state(i)._unlocked) << i;
        EXPECT_EQ(state(i)._level, hired_at) << i;
        EXPECT_TRUE(store::Has(weapon_key)) << i;
        EXPECT_FALSE(store::Has("hero" + std::to_string(i) + (set == 1 ? "_equip_3" : "_equip1_3"))) << "the other set";
        // A hire counts as one save of the game but leaves two marks on the hero.
        EXPECT_EQ(data().GetSaveVersion(), version + 1) << i;
        EXPECT_EQ(state(i)._save_v, marks + 2) << i;
    }
}

TEST_F(HeroStorageTest, TheRecordsHaveTheirExactForm) {
    // Assigning a whole new state also resets the fields not named here, which is why qn_lv and
    // the other unnamed numbers appear as 0 in the expected text.
    state(3) = {._level = 12,
                ._exp = 340,
                ._unlocked = true,
                ._hp = 1520,
                ._mp = 80,
                ._anger = 35,
                ._re0 = 4711,
                ._rei = 5,
                ._skill_states = {{3, 1, -1, -1}, {1, -1, -1, -1}}};
    const int version = data().GetSaveVersion();
    // With true the level record is written alone; the call with false below adds the state
    // record.
    data().SaveHeroState(3, true);
    EXPECT_EQ(Stored("hero3_level"), R"({"level":12,"exp":340,"hp":1520,"mp":80,"anger":35,"qn_lv":0,)"
                                     R"("re0":4711,"re1":0,"re2":0,"re3":0,"rei":5,"rfi":0,"ryi":0,"rmi":0})");
    EXPECT_FALSE(store::Has("hero3_state"));
    data().SaveHeroState(3, false);
    EXPECT_EQ(Stored("hero3_state"), R"({"unlocked":1,"state":0,"isdead":false,)"
                                     R"("skill0_lv":3,"skill0_r0":1,"skill0_r1":-1,"skill0_r2":-1,)"
                                     R"("skill1_lv":1,"skill1_r0":-1,"skill1_r1":-1,"skill1_r2":-1})");

    // Set number 2 is not 1, so the piece goes under the key without the extra 1. A null piece or
    // mohun further down deletes its record.
    data().SaveHeroEquipment(3, 2, state(0)._equipments0.at(kWeapon).get(), 2);
    data().SaveHeroMoHun(3, state(0)._mohun.get(), 1);
    EXPECT_EQ(Stored("hero3_equip_2"), Stored("hero0_equip_3"));
    EXPECT_TRUE(store::Has("hero3_mohun1"));
    data().SaveHeroEquipment(3, 2, nullptr, 0);
    data().SaveHeroMoHun(3, nullptr, 1);
    EXPECT_FALSE(store::Has("hero3_equip_2") || store::Has("hero3_mohun1"));
    // Only the two SaveHeroState calls raise the game's version. The hero is marked by those two
    // and by the four gear and mohun calls as well, which makes 6.
    EXPECT_EQ(data().GetSaveVersion(), version + 2);
    EXPECT_EQ(state(3)._save_v, 6);

    // A locked hero is written 0, and a dead one true.
    state(3)._unlocked = false;
    state(3)._state = 2;
    state(3)._hp = 0;
    data().SaveHeroState(3, false);
    EXPECT_EQ(Stored("hero3_state"), R"({"unlocked":0,"state":2,"isdead":true,)"
                                     R"("skill0_lv":3,"skill0_r0":1,"skill0_r1":-1,"skill0_r2":-1,)"
                                     R"("skill1_lv":1,"skill1_r0":-1,"skill1_r1":-1,"skill1_r2":-1})");
}

TEST_F(HeroStorageTest, TheCloudTextsCarryAWholeHero) {
    Outfit(5);  // hero 3 has more life and mana, so loading these there cuts neither
    data().SetHeroLevelStr(3, data().GetHeroLevelStr(5));
    data().SetHeroStateStr(3, data().GetHeroStateStr(5));
    data().SetHeroEquipIndex(3, data().GetHeroEquipIndex(5));
    for (const char* suffix : {"", "1"}) {
        data().SetHeroEquipStr(3, data().GetHeroEquipStr(5, suffix), suffix);
        data().SetHeroMoHunStr(3, data().GetHeroMoHunStr(5, suffix), suffix);
    }
    // The texts went into the store and not into memory, so hero 3 stays locked until the restart
    // loads them.
    EXPECT_FALSE(state(3)._unlocked);
    const std::string expected = Snapshot(5);
    Restart();
    EXPECT_EQ(Snapshot(5), expected);
    EXPECT_EQ(Snapshot(3), expected);

    // A text touches just the slots it reaches. After a, b, c the text "d|" replaces slot 0 and,
    // with its empty second part, deletes slot 1, while c stays in slot 2.
    data().SetHeroEquipStr(6, "a|b|c", "1");
    data().SetHeroEquipStr(6, "d|", "1");
    EXPECT_EQ(data().GetHeroEquipStr(6, "1"), "d||c|||");
    data().SetHeroEquipStr(6, "a|b|c|d|e|f|g", "");
    EXPECT_EQ(Stored("hero6_equip_6"), "g");  // kept, though only six are read back
    // An empty level text leaves a record in place, but an empty state text removes it.
    data().SetHeroLevelStr(5, "");
    data().SetHeroStateStr(5, "");
    EXPECT_TRUE(store::Has("hero5_level"));
    EXPECT_FALSE(store::Has("hero5_state") || store::Has("hero6_equip1_1"));
}

// Repair does not simply clamp to the nearest bound: a skill level of 12 falls back to 1 and not
// to 10. Rune 99999 becomes 5 and -7 becomes -1. The second skill lacks its last rune, so it is
// reset as a whole and loses its level 5 too.
TEST_F(HeroStorageTest, ALoadRepairsWhatIsOutOfRange) {
    data().SetHeroStateStr(3, R"({"unlocked":1,"skill0_lv":12,"skill0_r0":2,"skill0_r1":-1,"skill0_r2":-1,)"
                              R"("skill1_lv":5,"skill1_r0":1,"skill1_r1":-1,)"
                              R"("skill2_lv":10,"skill2_r0":99999,"skill2_r1":-7,"skill2_r2":5,)"
                              R"("skill3_lv":-9,"skill3_r0":-1,"skill3_r1":-1,"skill3_r2":-1})");
    data().SetHeroLevelStr(3, R"({"level":9999,"exp":16777217,"qn_lv":900,"anger":-4})");
    data().SetHeroLevelStr(4, R"({"level":40})");
    Restart();
    EXPECT_EQ(state(3)._skill_states,
              (std::vector<SkillState>{{1, 2, -1, -1}, {1, -1, -1, -1}, {10, 5, -1, 5}, {1, -1, -1, -1}}));
    // Level, experience and qn_lv are cut to their upper limits and anger is raised to 0; the
    // experience given is one above its limit.
    EXPECT_EQ(std::tuple(state(3)._level, state(3)._exp, state(3)._qn_lv, state(3)._anger),
              std::tuple(70, 16777216, 600, 0));
    EXPECT_EQ(state(4)._level, 1);  // not hired
}

// The flag must equal 1; another nonzero number does not count as hired.
TEST_F(HeroStorageTest, OnlyAStored1Unlocks) {
    for (const auto& [text, unlocked] : {std::pair{R"({"unlocked":2})", false}, {R"({"unlocked":1})", true}}) {
        data().SetHeroStateStr(3, text);
        Restart();
        EXPECT_EQ(state(3)._unlocked, unlocked) << text;
    }
}

// Loads into the running game without a restart, so that values already in memory can show
// through. The level record has no anger, and the 35 set beforehand survives.
TEST_F(HeroStorageTest, ALoadLeavesWhatTheRecordsLeaveOut) {
    data().SetHeroStateStr(3, R"({"unlocked":1,"skill1_lv":10,"skill1_r0":1,"skill1_r1":1,"skill1_r2":0})");
    data().SetHeroLevelStr(3, R"({"level":5,"hp":100})");
    store::Delete("hero3_mohun");
    // Set below the stored level of 10, to show that this limit does not lower a skill on loading.
    data()._max_Skill_Level = 8;
    state(3)._anger = 35;
    state(3)._currentEquipmentsIndex = 1;
    data().LoadHeroState(3);
    EXPECT_EQ(std::tuple(state(3)._level, state(3)._hp, state(3)._anger), std::tuple(5, int64_t{100}, 35));
    EXPECT_EQ(state(3)._skill_states.at(1), (SkillState{10, 1, 1, 0})) << "only a level above ten is repaired";
    // The index was changed in memory and not saved, so the load keeps 1 while the getter, reading
    // the store, reports 0.
    EXPECT_EQ(state(3)._currentEquipmentsIndex, 1);
    EXPECT_EQ(data().GetHeroEquipIndex(3), 0);
    // A missing record yields an object of type None and not a null pointer, whereas GetMoHun
    // turns that None into null. The active set goes back to 0 first, since that is the set whose
    // record was deleted.
    ASSERT_TRUE(state(3)._mohun);
    EXPECT_EQ(state(3)._mohun->_type, eMoHunType::None);
    state(3)._currentEquipmentsIndex = 0;
    EXPECT_EQ(state(3).GetMoHun(), nullptr);
}

TEST_F(HeroStorageTest, SlotWritesAndCloudTextsRaiseNoSaveVersion) {
    const auto piece = state(0)._equipments0.at(kWeapon);
    const int version = data().GetSaveVersion();
    const int marks = state(4)._save_v;
    // Set 1 has keys of its own, and any other number, such as 7, shares those of set 0. Deleting
    // follows the same rule, so neither key is left after a pass.
    for (const int set : {1, 0, 7}) {
        data().SaveHeroEquipment(4, 2, piece.get(), set);
        EXPECT_TRUE(store::Has(set == 1 ? "hero4_equip1_2" : "hero4_equip_2")) << set;
        data().SaveHeroEquipment(4, 2, nullptr, set);
        EXPECT_FALSE(store::Has("hero4_equip1_2") || store::Has("hero4_equip_2")) << set;
    }
    data().SaveHeroMoHun(4, state(0)._mohun.get(), 1);
    data().SaveHeroMoHun(4, state(0)._mohun.get(), 2);
    EXPECT_TRUE(store::Has("hero4_mohun1") && store::Has("hero4_mohun"));
    // Three passes with a write and a delete make 6, and the two mohun writes bring it to 8. The
    // index and the cloud texts below add nothing to that.
    EXPECT_EQ(state(4)._save_v, marks + 8);

    EXPECT_EQ(data().GetHeroEquipStr(4, "1"), "|||||");
    data().SaveHeroEquipsIndex(4, 1);
    EXPECT_EQ(store::Get<int>("hero4_equipsindex"), 1);
    data().SetHeroLevelStr(4, "");
    data().SetHeroStateStr(4, "");
    data().SetHeroMoHunStr(4, "", "1");
    EXPECT_TRUE(store::Has("hero4_level"));
    EXPECT_FALSE(store::Has("hero4_state") || store::Has("hero4_mohun1"));
    EXPECT_EQ(data().GetSaveVersion(), version);
    EXPECT_EQ(state(4)._save_v, marks + 8);
}

// The three damaged forms are no text at all, a text cut short and valid JSON of the wrong kind.
// After each one the restart must bring back the same hero and write his state record again,
// character for character.
TEST_F(HeroStorageTest, TheStarterKeepsLevelAndWeaponWhenHisStateRecordIsLost) {
    hero(0).AddExp(100000, false, 0);
    hero(0).SetEquipment(kWeapon,
                         EquipmentGenerator::GenerateEquipment(9, 0, 0, eEquipmentType::Weapon_Sword, 0, 5, 0, 0, 0));
    const std::string expected = Snapshot(0), record = Stored("hero0_state");
    for (const char* damaged : {"", "{\"unlo", "[]"}) {
        data().SetHeroStateStr(0, damaged);
        Restart();
        EXPECT_EQ(Snapshot(0), expected) << damaged;
        EXPECT_EQ(Stored("hero0_state"), record);
    }
}

TEST_F(HeroStorageTest, TheStarterStoredLockedAndWithoutALevelIsHiredAgainWithHisSkills) {
    // Removes the starter's level and gear too, so that the state record written next is the only
    // thing left of him.
    for (const std::string& key : store::Keys()) {
        if (key.starts_with("hero0_")) store::Delete(key);
    }
    data().SetHeroStateStr(0, R"({"unlocked":0,"state":0,"isdead":false,)"
                              R"("skill0_lv":2,"skill0_r0":-1,"skill0_r1":-1,"skill0_r2":-1,)"
                              R"("skill1_lv":1,"skill1_r0":-1,"skill1_r1":-1,"skill1_r2":-1})");
    Restart();
    EXPECT_TRUE(state(0)._unlocked);
    EXPECT_EQ(state(0)._level, hero(0)._hero_unlock_lv);
    // The new hire keeps the trained skill from the record and does not reset it to level 1.
    EXPECT_EQ(state(0)._skill_states.at(0), (SkillState{2, -1, -1, -1}));
    EXPECT_THAT(Stored("hero0_state"), testing::StartsWith(R"({"unlocked":1,)"));
    EXPECT_THAT(Stored("hero0_state"), testing::HasSubstr(R"("skill0_lv":2,)"));
    EXPECT_TRUE(store::Has("hero0_equip_3"));
    EXPECT_TRUE(_tips.empty());
}

// An unreadable state record trains no skill and leaves the hire alone; a hired hero without a level record is at 1.
TEST_F(HeroStorageTest, AnUnreadableStateUntrainsTheSkillsAndAMissingLevelIsOne) {
    // An empty level text and a deleted level record are separate rows, because the first still
    // leaves a record under the key. Both must end at level 1.
    const struct {
        const char* state_text;
        const char* level_text;  // null for none
        int level;
    } cases[] = {
        {"xyz", R"({"level":6})", 6},
        {R"({"unlocked":1})", "", 1},
        {R"({"unlocked":1})", nullptr, 1},
    };
    for (const auto& [state_text, level_text, level] : cases) {
        // Memory is filled with unusual values first, so the checks can tell what a load resets
        // (skills and level) from what it leaves alone (_state, experience and the hire itself).
        state(4)._unlocked = true;
        state(4)._state = 4;
        state(4)._level = 6;
        state(4)._exp = 40;
        std::ranges::fill(state(4)._skill_states, SkillState{6, 2, -1, -1});
        data().SetHeroStateStr(4, state_text);
        if (level_text) {
            data().SetHeroLevelStr(4, level_text);
        } else {
            store::Delete("hero4_level");
        }
        data().LoadHeroState(4);
        const std::string row = std::string(state_text) + " / " + (level_text ? level_text : "none");
        EXPECT_TRUE(state(4)._unlocked) << row;
        EXPECT_EQ(state(4)._state, 4) << row;
        EXPECT_THAT(state(4)._skill_states, Each(SkillState::Untrained())) << row;
        EXPECT_EQ(state(4)._level, level) << row;
        EXPECT_EQ(state(4)._exp, 40) << row;
    }
}

TEST_F(HeroStorageTest, ClearingForgetsTheRecordsOfThirtyHeroesButNotTheirGear) {
    // Hero 29 is the last one cleared and hero 30 the first one kept. The content does not matter,
    // since the checks ask only whether the keys exist.
    for (const char* key : {"hero29_level", "hero29_state", "hero29_mohun1", "hero30_level", "hero30_state"})
        store::Set(key, "{}");
    store::Set("hero29_equipsindex", 1);
    data().ClearHeroState();
    for (const char* gone : {"hero0_level", "hero0_state", "hero29_level", "hero29_state"})
        EXPECT_FALSE(store::Has(gone)) << gone;
    for (const char* kept : {"hero30_level", "hero30_state", "hero0_equip_3", "hero29_mohun1", "hero29_equipsindex"})
        EXPECT_TRUE(store::Has(kept)) << kept;
}

// The skill switch by itself hires at level 70; a forced level set on top of it wins at the next
// load.
TEST_F(HeroStorageTest, TheDeveloperSwitchesHireAndMasterEveryone) {
    TestBed::Instance()->_debug_test_all_skill = true;
    data().LoadHeroState(7);
    EXPECT_EQ(state(7)._level, 70);
    TestBed::Instance()->_force_hero_lv = 12;
    data().LoadHeroState(7);
    EXPECT_EQ(state(7)._level, 12);
    EXPECT_THAT(state(7)._skill_states, Each(SkillState{10, 5, 5, 5}));
}

// Every truncation of a text, and as many copies with a stretch overwritten.
std::vector<std::string> Damaged(const std::string& sound, Random& random) {
    static constexpr const char* kNoise[] = {"",  "-", "9", "99999999999", "1e38", "\"",
                                             "{", "]", ",", "|",           "null", "\xff"};
    std::vector<std::string> texts;
    for (size_t at = 0; at < sound.size(); ++at) {
        texts.push_back(sound.substr(0, at));
        // Up to two characters give way to the noise. With none replaced the noise is inserted,
        // and with the empty noise the stretch is just removed.
        texts.push_back(std::string(sound).replace(at, random.Range(0, 3),
                                                   kNoise[random.Range(0, static_cast<int>(std::size(kNoise)))]));
    }
    return texts;
}

TEST_F(HeroStorageTest, ADamagedTextHarmsNoOtherRecord) {
    for (const int i : {0, 3, 4}) Outfit(i);
    // Puts hero 3 into the team, so that the team_pos record damaged below names him.
    hero(3).AddToTeam(-1);
    const std::vector<std::string> expected{Snapshot(0), Snapshot(3), Snapshot(4)};
    // Joins the remaining keys with their values, so a load that writes, adds or deletes another
    // record shows up as a changed string.
    const auto other_texts = [](const std::string& key) {
        std::string all;
        for (const std::string& other : store::Keys()) {
            if (other != key) all += other + Stored(other);
        }
        return all;
    };

    // A fixed seed repeats the same damage on each run, so a failing text can be reproduced.
    Random random(4);
    for (const std::string key : {"hero3_level", "hero3_state", "hero3_equip1_1", "hero3_mohun1", "team_pos"}) {
        const std::string sound = Stored(key), others = other_texts(key);
        for (const std::string& damaged : Damaged(sound, random)) {
            // The many damaged texts go through a load of hero 3 alone; one more, cut in half,
            // then goes through a full restart.
            store::Set(key, damaged);
            data().LoadHeroState(3);
            ASSERT_TRUE(state(3)._equipments0.contains(kWeapon)) << damaged;
            ASSERT_THAT(data().GetTeamPositions(), Each(testing::AllOf(testing::Ge(-1), testing::Lt(16)))) << damaged;
            ASSERT_GE(data().GetHeroAvgLevel(), 1) << damaged;
            ASSERT_EQ(other_texts(key), others) << damaged;
        }
        store::Set(key, sound.substr(0, sound.size() / 2));
        Restart();
        // Heroes 0 and 4 must come through unchanged. Hero 3 is compared only after his record is
        // put back, which also shows that the damaged load spoiled nothing else of his.
        EXPECT_EQ(Snapshot(0), expected[0]) << key;
        EXPECT_EQ(Snapshot(4), expected[2]) << key;
        store::Set(key, sound);
        Restart();
        EXPECT_EQ(Snapshot(3), expected[1]) << key;
    }
}

}  // namespace
