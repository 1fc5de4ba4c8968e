/*
 * Checks the objects that the rest of the game looks up: how a Singleton is found and cached, what
 * TestBed's switches do, and which depths, types and pictures GlobalThings and Utils hand out. The
 * tests change these shared objects in place and read the effect back through the same objects,
 * the log or the time scale. Lookups are compared by picture path, where an empty path stands for
 * no picture.
 */
#include "core/data_control.h"

#include <gmock/gmock.h>

#include "core/global_things.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "items/equipment/equipment_type.h"
#include "platform/base/log.h"
#include "platform/scene/timing.h"
#include "support/game_test.h"
#include "units/char_control.h"

// The tests add and destroy its objects themselves, so they decide how many there are. The error
// expected below gives this name.
class Lonely : public Singleton<Lonely> {};

namespace {

using Registry = GameTest;

TEST_F(Registry, AManagerIsCachedUntilItsObjectIsDestroyed) {
    Lonely& first = scene::Root().AddChild().Add<Lonely>();
    Lonely& second = scene::Root().AddChild().Add<Lonely>();
    EXPECT_EQ(Lonely::Instance(), &first);
    // Switching the object off does not drop it from the cache; only its destruction makes the
    // next access search again and find the second.
    first.object().SetActive(false);
    EXPECT_EQ(Lonely::Instance(), &first);
    DestroyNow(first.object());
    EXPECT_EQ(Lonely::Instance(), &second);

    DestroyNow(second.object());
    ExpectError("An instance of Lonely is needed in the scene, but there is none.");
    int missing = 0;
    struct : Tracked {
    } listener;
    logging::Written().Connect(
        listener, [&](logging::Level level, const std::string&) { missing += level == logging::Level::Error; });
    EXPECT_EQ(Lonely::Instance(), nullptr);
    EXPECT_EQ(Lonely::Instance(), nullptr);
    EXPECT_EQ(missing, 2);  // the scene is searched again, and the error logged again, at every access
    // A failed search is not remembered, so a manager that is added late is found at the next
    // access.
    Lonely& late = scene::Root().AddChild().Add<Lonely>();
    EXPECT_EQ(Lonely::Instance(), &late);
}

TEST_F(Registry, ResettingTheSwitchesKeepsTheBuildsOwn) {
    TestBed& bed = *TestBed::Instance();
    // Each value differs from what a reset would leave, so that the switches that are kept can be
    // told from those put back: the experience multiplier returns to 1, while the speed and the
    // platform stay.
    bed._time_scale = 2;
    bed._android_platform = eAndroidPlatform::Oppo;
    bed._exp_multi = 5;
    bed.ResetToOrigin();
    EXPECT_EQ(std::tuple(bed._time_scale, bed._android_platform, bed._exp_multi),
              std::tuple(2, eAndroidPlatform::Oppo, 1));
    bed._test_see_time = 3600;
    bed._android_editor = true;
    bed._tianshen_index = 3;
    bed._debug_map_index = "3_4";
    bed._force_crit = true;
    bed._offline_time_add = 6;
    bed.ResetToOrigin();
    EXPECT_EQ(std::tuple(bed._test_see_time, bed._android_editor), std::tuple(3600, true));
    EXPECT_EQ(std::tuple(bed._tianshen_index, bed._debug_map_index, bed._force_crit, bed._offline_time_add),
              std::tuple(-1, "", false, 0));
    bed._time_scale = 2.5f;
    // Setting the field alone is not enough: this call passes it on to the game's clock.
    bed.RefreshTimeScale();
    EXPECT_EQ(timing::Scale(), 2.5f);
}

// Not found in the scene as other managers are: the last one built answers, and sets the battle speed as it starts.
TEST_F(Registry, TheLastTestBedBuiltAnswersAndSetsTheTimeScaleAtItsStart) {
    TestBed& later = scene::Root().AddChild().Add<TestBed>();
    EXPECT_EQ(TestBed::Instance(), &later);
    // The scale is read when the component starts, in the first step, so a value set between Add
    // and Step still counts.
    later._time_scale = 1.5f;
    Step();
    EXPECT_EQ(timing::Scale(), 1.5f);
}

TEST_F(Registry, AStoredTimeIsShownAsADateAfterTheFirstOf2020) {
    std::vector<std::string> logged;
    struct : Tracked {
    } listener;
    logging::Written().Connect(listener, [&](logging::Level, const std::string& line) { logged.push_back(line); });
    TestBed::Instance()->_test_see_time = 86400;
    TestBed::Instance()->GetConversedTime();
    // The count starts from 01:01:01 on 1 January 2020, so 86400 seconds move the date by one day
    // and leave the time of day alone.
    EXPECT_THAT(logged, testing::ElementsAre("2020年1月2日  1:01:01"));
}

TEST_F(Registry, TheDepthFallsBackAfterAPauseInGameTime) {
    GlobalThings& things = *GlobalThings::Instance();
    // The pause is counted in game time: 0.25 s at speed 1.5 is 0.375, long enough to fall back to
    // 10, while 2 s at speed 0.1 is only 0.2, so the next depth is still 11.
    for (const auto& [scale, pause, next] : {std::tuple{1.5f, 0.25f, 10}, {0.1f, 2.0f, 11}}) {
        timing::SetScale(scale);
        RunFor(0.5f);
        // One second of game time at either speed, so that each round starts from 10.
        RunFor(1 / scale);  // every depth falls back
        EXPECT_EQ(things.TakeDamageDepth(), 10);
        RunFor(pause);
        EXPECT_EQ(things.TakeDamageDepth(), next) << scale;
    }
}

TEST_F(Registry, EveryKindOfEquipmentHasTheIconOfItsSlot) {
    using enum eEquipmentType;
    const GlobalThings& things = *GlobalThings::Instance();
    // The types of one slot share a picture whatever their class, while each kind of weapon has
    // its own. GetEquipPartTex takes either a type or the number of the icon, and both must lead
    // to the same path.
    for (const auto& [type, icon] : {std::pair{Head_Int, 0},
                                     {Chest, 1},
                                     {Chest_Dex, 1},
                                     {Foot_Dex, 2},
                                     {Weapon_Pike, 3},
                                     {Weapon_Sword, 4},
                                     {Weapon_2Sword, 5},
                                     {Weapon_Bow, 6},
                                     {Weapon_Staff, 7},
                                     {Shield, 8},
                                     {Offhand, 9},
                                     {Book, 10}}) {
        EXPECT_EQ(things.GetEquipPartTex(type).path(), things.GetEquipPartTex(icon).path()) << icon;
    }
    // These two have no icon and give a picture without a path.
    EXPECT_EQ(things.GetEquipPartTex(Acce).path(), "");
    EXPECT_EQ(things.GetEquipPartTex(None).path(), "");
}

TEST_F(Registry, DamageNumbersAlternateUntilAPause) {
    GlobalThings& things = *GlobalThings::Instance();
    for (int depth : {10, 11, 10}) EXPECT_EQ(things.TakeDamageDepth(), depth);
    RunFor(0.34f);
    // Without the pause this would be 11, the next in turn.
    EXPECT_EQ(things.TakeDamageDepth(), 10);
}

TEST_F(Registry, EverySlotOfAHeroHasItsTypeAndIcon) {
    using enum eEquipmentType;
    CharControl& hero = *DataControl::Instance()->_heros[0];
    hero._charType = eCharType::Dex;
    // The weapon slot takes the first type in this list, here the bow.
    hero._canuse_weapon_types = {Weapon_Bow, Weapon_Sword};
    for (const auto& [slot, type, icon] : {std::tuple{0, Head_Dex, "Slots/Head"},
                                           {1, Chest_Dex, "Slots/Chest"},
                                           {2, Foot_Dex, "Slots/Feet"},
                                           {3, Weapon_Bow, "Slots/Bow"},
                                           {4, Offhand, "Slots/Offhand"},
                                           {5, None, ""},
                                           {-1, None, ""}}) {
        EXPECT_EQ(Utils::GetEquipmentTypeBySlotIndex(slot, 0), type);
        EXPECT_EQ(GlobalThings::Instance()->GetEquipPartTex(type).path(), icon);
    }
    // This class has no armour or offhand type of its own, so those slots give None. The weapon
    // slot goes by the list of usable weapons and still gives the bow.
    hero._charType = eCharType::All;
    EXPECT_EQ(Utils::GetEquipmentTypeBySlotIndex(0, 0), None);
    for (int slot : {1, 2, 4}) EXPECT_EQ(Utils::GetEquipmentTypeBySlotIndex(slot, 0), None) << slot;
    EXPECT_EQ(Utils::GetEquipmentTypeBySlotIndex(3, 0), Weapon_Bow);
}

TEST_F(Registry, EverySharedPictureExists) {
    const GlobalThings& g = *GlobalThings::Instance();
    // Gathers the single pictures into one more group, so that one loop checks them with the
    // lists. A failure prints the path that was not found.
    const std::vector singles{g._icon_gold,        g._icon_diamond,     g._icon_yeshuijing,    g._icon_yijieyuntie,
                              g._btn_rect_disable, g._btn_rect_red,     g._btn_rect_green,     g._btn_rect_blue,
                              g._tex_lock,         g._tex_unlock,       g._hero_empty,         g._gem_empty,
                              g._gem_open,         g._general_bg_frame, g._general_bg_no_frame};
    for (const auto& group :
         {singles, g._equip_part_icons, g._equip_attr_icons, g._tab_map_texes, g._quest_chest_icons, g._hunzhu_signs}) {
        for (const Picture& picture : group) EXPECT_TRUE(picture.Exists()) << picture.path();
    }
}

}  // namespace
