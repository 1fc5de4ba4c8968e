/*
 * Sets up DataControl from the saved data, reports the role to the platform, and wipes one
 * account's data from the save. Loading runs before the reports because they read what it fills
 * in, such as the game progress and the heroes' average level. The wipe works by key name, through
 * fixed lists and numbered families, and leaves the bags and the dock to their own clearing
 * methods. A new key that belongs to an account therefore needs its own entry in the wipe.
 */
#include "core/data_control.h"
#include "core/test_bed.h"
#include "items/equipment/equipment_define.h"
#include "platform/base/date_time.h"
#include "platform/store/secrets.h"
#include "platform/system/application.h"
#include "platform/system/channel.h"

void DataControl::LoadAllData() {
    LoadGameProgress();
    LoadCurrencies(_starting_diamonds);
    LoadForge();
    LoadMapDifficulty();
    for (int i = 0; i < std::ssize(_heros); ++i) LoadHeroState(i);
    EquipmentDefineAll::Instance()->LoadFixedEquipTuLuState();
    LoadBag();
    LoadMatBag();
    LoadMoHunBag();
    LoadMapState();
    LoadGiftCardState();
    // Role reports go out only on Android, and not when the platform there is Tap. A first run
    // sends two, the creation before the entry; later runs send the entry alone.
    if (application::Platform() == RunningPlatform::Android &&
        TestBed::Instance()->_android_platform != eAndroidPlatform::Tap) {
        if (_game_progress == eGameProgress::FirstRun) ReportToPlatform(RoleDataReport::kRoleCreated);
        ReportToPlatform(RoleDataReport::kGameEntered);
    }
    CheckRE();
}

void DataControl::ReportToPlatform(int report_type) {
    const std::string now = std::to_string(device_clock::Local().ToSeconds());
    const std::string email = GetEmail();
    // The report is only emitted here, and the listeners on the signal pass it on. Without an
    // email the role is named u_temp.
    _role_reported.Emit({
        .data_type = report_type,
        .role_create_time = now,
        .role_id = GetUUID(),
        .role_name = "u_" + (email.empty() ? "temp" : email),
        .role_level = std::to_string(GetHeroAvgLevel()),
        .role_level_up_time = now,
    });
}

// A restore only sets what the cloud holds, so whatever is missed here would leak from one account into the next.
void DataControl::ClearAllServerData() {
    DeleteKeys({"gold", "diamond"});
    // The second argument goes in front of each name, which gives keys such as buyfirst6 and
    // buyfirst328_2.
    DeleteKeys({"", "6", "68", "328", "328_2", "328_3", "328_4", "328_yy"}, "buyfirst");
    ClearBuyHD();
    DeleteKeys({"fieldcount", "forge_exp", "forge_lv", "game_progress", "game_progress_done"});

    for (const auto stem : {"chest_fb_opened", "door_fb_opened", "enemy_fb_killed"}) {
        // A range includes its last number, hence the count less one.
        DeleteFamily(stem, {0, kFuBenCount - 1});
    }
    DeleteKeys({"enemy_fb_killed_mine", "enemy_fb_killed_fireland"});
    for (const auto stem : {"fb_difficulty", "fb_valid_diff"}) DeleteFamily(stem, {0, kFuBenCount - 1}, "_10");
    DeleteKeys({"chest_opened", "door_opened", "enemy_killed", "ei_maxdiff"});
    DeleteKeys({"FB_YYBG", "NPC_NvEr", "Notify_YYBG", "Save_NvEr", "ZhouYuQuest", "DailyChest", "DayEnemyOpen"});
    DeleteFamily("lianjin", {0, 4}, "_p");
    DeleteKeys({"reach_map_index", "reviewed", "team_leader", "team_pos", "transport_opened"});
    DeleteKeys({"max_sd", "max_td", "min_bt", "max_sd_r", "max_td_r", "min_bt_r"});
    // These keys follow a list of types, so a type added to kTuLuTypes is wiped without a change
    // here.
    for (const int type : kTuLuTypes) DeleteKey(Key("tulu_equip", type));

    DeleteFamily("v_gift_v", {0, 19});
    // Keys are visited only at the steps: 5, 10 and so on up to 200 makes forty, and the family
    // below makes fifty.
    DeleteFamily("ei_reward_", {.first = 5, .last = 200, .step = 5});
    DeleteFamily("tl_reward_", {.first = 10, .last = 500, .step = 10});
    DeleteFamily("payreward_", {0, 19});
    DeleteKeys({"realname", "sfz", "yueka_day", "yueka_got"});
    // The real-name pair is kept with the secrets.
    secrets::Delete("realname");
    secrets::Delete("sfz");

    // Seventeen keys go for each hero: five by name and two equipment families of six, numbered 0
    // to 5.
    for (int h = 0; h < std::ssize(_heros); ++h) {
        const std::string hero = Key("hero", h, "_");
        DeleteKeys({"level", "mohun", "mohun1", "equipsindex", "state"}, hero);
        DeleteFamily(hero + "equip_", {0, 5});
        DeleteFamily(hero + "equip1_", {0, 5});
    }
    ClearBag();
    ClearMatBag();
    ClearMoHunBag();
    ClearDock();

    DeleteKeys({"daily_chest_count", "daily_chest_progress", "daily_chest_type", "day_gold_count", "dayenemy_index"});
    DeleteFamily("dq_", {0, kDailyQuestCount - 1});
    DeleteKeys({"lastdailychesttime", "lastdayenemytime", "lastfubentime", "lastplaytime"});
    DeleteKeys({"lastrefreshmistshop", "lastbookmattime", "lastrefreshshop", "lastrefreshysjshop"});
    DeleteFamily("lastxrztime", {0, 4});
    DeleteKeys({"mistshop_state", "ei_shop_state"});
}
