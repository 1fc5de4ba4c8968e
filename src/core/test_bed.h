#pragma once

#include <string>

#include "core/singleton.h"
#include "platform/base/named_enum.h"

// The app store that an Android package is built for. Every one but Tap brings its own login and payment.
NAMED_ENUM(eAndroidPlatform, Tap = 0, HuaWei = 1, XiaoMi = 2, Oppo = 3, Vivo = 4, Bilibili = 5, YingYongBao = 6);

// Normal play leaves every one of these as it is here.
struct DeveloperSwitches {
    bool _begin_clear_alldata = false;
    bool _debug_reset_reward_time = false;
    int _offline_time_add = 0;    // hours added to the trusted clock
    int _offline_time_m_add = 0;  // and minutes

    // Heroes
    bool _debug_test_all_skill = false;
    float _debug_test_hero_ratio = 0;  // above 1, it scales a fixed stat sheet for every hero
    int _exp_multi = 1;
    int _force_avg_lv = 0;
    int _force_hero_lv = -1;

    // Battle
    bool _debug_skill_no_cost = false;
    bool _debug_neverdead = false;
    bool _debug_neverdead_hero = false;
    bool _debug_no_battle = false;
    bool _debug_directwin = false;
    bool _force_crit = false;
    float _make_damage_multi = 1;
    int _force_drop_equip_count = -1;

    // Maps and modes
    std::string _debug_map_index;  // the map on which the game starts
    bool _debug_map_from_startline = false;
    bool _map_disable_optimaze = false;
    bool _debug_minimap = false;
    int _tianshen_index = -1;          // the enemy group of the heaven map
    float _yongye_progress_multi = 1;  // the eternal-night map
    bool _disable_xrz = false;         // the cactus field wins no fight directly

    // Online
    bool _no_save_data = false;
    bool _always_save_data = false;
    bool _svr_dev = false;
    bool _svr_backup = false;
    bool _no_fangchenmi = false;  // the limits for minors
    bool _avoid_send_gift = false;

    // Nothing reads these.
    bool _shenhe_version = false;
    bool _direct_boss = false;
    bool _debug_neverendbattle = false;
    bool _debug_directloss = false;
    bool _debug_battlewin = false;
    bool _debug_testbuffer = false;
    std::string _debug_testbufferName;
    bool _debug_dropAllPet = false;
    bool _debug_testAllHufu = false;
    bool _debug_always_crit = false;
    bool _debug_always_dropAd = false;
    bool _debug_always_dropGem = false;
    bool _debug_quick_forge = false;
    bool _debug_show_block_level = false;
    bool _debug_invisible = false;
    float _trap_count_percent = 1;
    float _map_chest_percent = 1;
};

// The build's channel and the developer switches.
class TestBed : public Singleton<TestBed>, public DeveloperSwitches {
public:
    TestBed() { inst = this; }

    bool _android_editor = false;  // take the Android paths on the Editor platform
    eAndroidPlatform _android_platform = eAndroidPlatform::Tap;
    float _time_scale = 1;
    int _test_see_time = 0;

    void RefreshTimeScale();
    // Resets the developer switches, and leaves the four fields above.
    void ResetToOrigin();
    // Logs the moment `_test_see_time` seconds after 2020-01-01 01:01:01.
    void GetConversedTime() const;

private:
    void OnStart() override;
};
