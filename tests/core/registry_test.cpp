#include "core/data_control.h"
#include "core/global_things.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "items/equipment/equipment_type.h"
#include "support/game_test.h"
#include "units/char_control.h"

class Lonely : public Singleton<Lonely> {};

namespace {

using Registry = GameTest;

TEST_F(Registry, AManagerIsCachedUntilItsObjectIsDestroyed) {
    Lonely& first = scene::Root().AddChild().Add<Lonely>();
    Lonely& second = scene::Root().AddChild().Add<Lonely>();
    EXPECT_EQ(Lonely::Instance(), &first);
    first.object().SetActive(false);
    EXPECT_EQ(Lonely::Instance(), &first);
    DestroyNow(first.object());
    EXPECT_EQ(Lonely::Instance(), &second);

    DestroyNow(second.object());
    ExpectError("An instance of Lonely is needed in the scene, but there is none.");
    EXPECT_EQ(Lonely::Instance(), nullptr);
}

TEST_F(Registry, ResettingTheSwitchesKeepsTheBuildsOwn) {
    TestBed& bed = *TestBed::Instance();
    bed._time_scale = 2;
    bed._android_platform = eAndroidPlatform::Oppo;
    bed._exp_multi = 5;
    bed.ResetToOrigin();
    EXPECT_EQ(std::tuple(bed._time_scale, bed._android_platform, bed._exp_multi),
              std::tuple(2, eAndroidPlatform::Oppo, 1));
}

TEST_F(Registry, DamageNumbersAlternateUntilAPause) {
    GlobalThings& things = *GlobalThings::Instance();
    for (int depth : {10, 11, 10}) EXPECT_EQ(things.TakeDamageDepth(), depth);
    RunFor(0.34f);
    EXPECT_EQ(things.TakeDamageDepth(), 10);
}

TEST_F(Registry, EverySlotOfAHeroHasItsTypeAndIcon) {
    using enum eEquipmentType;
    CharControl& hero = *DataControl::Instance()->_heros[0];
    hero._charType = eCharType::Dex;
    hero._canuse_weapon_types = {Weapon_Bow, Weapon_Sword};
    for (const auto& [slot, type, icon] : {std::tuple{0, Head_Dex, "Slots/Head"},
                                           {1, Chest_Dex, "Slots/Chest"},
                                           {2, Foot_Dex, "Slots/Feet"},
                                           {3, Weapon_Bow, "Slots/Bow"},
                                           {4, Offhand, "Slots/Offhand"},
                                           {5, None, ""}}) {
        EXPECT_EQ(Utils::GetEquipmentTypeBySlotIndex(slot, 0), type);
        EXPECT_EQ(GlobalThings::Instance()->GetEquipPartTex(type).path(), icon);
    }
    hero._charType = eCharType::All;
    EXPECT_EQ(Utils::GetEquipmentTypeBySlotIndex(0, 0), None);
    EXPECT_EQ(Utils::GetEquipmentTypeBySlotIndex(3, 0), Weapon_Bow);
}

TEST_F(Registry, EverySharedPictureExists) {
    const GlobalThings& g = *GlobalThings::Instance();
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
