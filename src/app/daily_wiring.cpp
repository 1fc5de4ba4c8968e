/*
 * Connects the sign-in calendar, the daily quests, the daily enemy and the cauldron to the events
 * that drive them. The clock gets plain callbacks, to which it passes the current time where a
 * refresh needs it; the map, battle, story and dialogue systems raise signals. The lambdas capture
 * the manager objects themselves through references, so they stay usable after this function
 * returns as long as the managers live.
 */
#include "app/daily_wiring.h"

#include "combat/battle_control.h"
#include "core/data_control.h"
#include "core/offline_manager.h"
#include "shop/daily/daily_chest_new.h"
#include "shop/daily/daily_qian_dao.h"
#include "shop/daily/day_enemy_control.h"
#include "shop/daily/time_reward_dlg.h"
#include "shop/yue_ka_manager.h"
#include "story/game_progress_manager.h"
#include "story/talk_manager.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "world/map/map_control.h"
#include "world/map/map_index.h"

void ConnectDaily() {
    DailyQianDao& calendar = *DailyQianDao::Instance();
    DailyChestNew& quests = *DailyChestNew::Instance();
    DayEnemyControl& enemy = *DayEnemyControl::Instance();
    TimeRewardDlg& cauldron = *TimeRewardDlg::Instance();
    OfflineManager& clock = *OfflineManager::Instance();
    MapControl& map = *MapControl::Instance();

    clock._day_enemy_refresh = [&enemy](int64_t now) { enemy.OnTimeRefresh(now); };
    clock._daily_quests_refresh = [&quests](int64_t now) { quests.OnTimeRefresh(now); };
    clock._yueka_quest_refresh = [&quests] { quests.RefreshYueKaQuestState(); };
    clock._quest_tip_refresh = [&quests] { quests.RefreshQuestTip(); };
    // The calendar is filled when the data control reports the sign-in days, not while the wiring
    // runs.
    DataControl::Instance()->_qiandao_ready.Connect(
        calendar, [&calendar](const std::vector<int>& days) { calendar.SetupAllQianDao(days); });

    SingleMoHunShow& soul_popup = *SingleMoHunShow::Instance();
    soul_popup._kind_chosen.Connect(calendar, [&calendar](eMoHunType type) { calendar.OnClickSelectMoHunSelf(type); });
    soul_popup._cell_selected.Connect(calendar,
                                      [&calendar](MoHunSelfChoose& cell) { calendar.OnSelectMoHunSelf(cell); });

    // Wrapped in a lambda to fix the argument at false, since the quests' callback takes none.
    quests._yueka_valid = [] { return YueKaManager::YueKaValid(false); };
    BattleControl::Instance()->_enemy_killed.Connect(
        quests, [&quests](eEnemyGroupType type) { quests.OnEnemyKilled(ToInt(type)); });
    map._daily_chest_opened.Connect(quests, [&quests] { quests.SetupAllQuest(); });

    map._map_built.Connect(calendar, [&calendar, &quests](const std::string& index, int) {
        // An index that does not parse falls back to a default MapIndex, whose main part is then
        // compared like any other. Both daily buttons are hidden when that part is kLianHun and
        // shown again when a map with another main part is built.
        const bool arena = MapIndex::Parse(index).value_or(MapIndex()).main == MapIndex::kLianHun;
        calendar.ShowButton(!arena);
        quests.ShowButton(!arena);
    });
    map._home_entered.Connect(enemy, [&enemy](bool home) {
        if (home) {
            enemy.TriggerPawnEnemy();
        } else {
            // Leaving home clears the flag, so the next visit starts with no enemy marked as
            // pawned; entering leaves the decision to TriggerPawnEnemy.
            enemy._pawned_enemy = false;
        }
    });
    GameProgressManager& progress = *GameProgressManager::Instance();
    progress._day_enemy_opened.Connect(enemy, [&enemy] { enemy.ForceFirstPawnDayEnemy(); });
    progress._day_enemy_killed.Connect(enemy, [&enemy] { enemy.SetDayEnemyKilled(); });

    map._time_reward_touched.Connect(cauldron, [&cauldron] { cauldron.Setup(); });
    // One signal carries every facility request, and this handler picks out two of them. The rest
    // pass through untouched; the forge wiring listens to the same signal for its own.
    TalkManager::Instance()->_facility_asked.Connect(cauldron, [&cauldron, &quests](eFacility facility) {
        if (facility == eFacility::YangYanDing) cauldron.Setup();
        if (facility == eFacility::DailyChest) quests.StartDailyChest();
    });
}
