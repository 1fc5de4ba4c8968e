/*
 * Makes EvenIceMapManager the source of the difficulty, progress and retreat figures that the map,
 * the battle and the story progress need. Questions go through callbacks that return a value, and
 * events such as a retreat or gained progress come back as signals that change the run.
 */
#include "app/even_ice_wiring.h"

#include "combat/battle_control.h"
#include "core/data_control.h"
#include "story/even_ice_map_manager.h"
#include "story/even_ice_reward_manager.h"
#include "story/game_progress_manager.h"
#include "story/talk_manager.h"
#include "world/map/map_control.h"

void ConnectEvenIce() {
    EvenIceMapManager& run = *EvenIceMapManager::Instance();

    MapControl& map = *MapControl::Instance();
    map._evenice_run_complete = [&run] {
        // The map may ask before the run's map info has been loaded, so it is loaded on demand;
        // otherwise the progress would be judged without it.
        if (!run.IsInited()) run.LoadMapInfo();
        return run.IsProgressFull();
    };
    map._yibian_difficulty = [&run] { return run.GetYiBianDifficluty(); };
    map._evenice_map_built.Connect(run, [&run](MapThingDefine& define, int sub) { run.InitEvenIceMap(define, sub); });
    map._evenice_bar_set.Connect(run, [&run](bool shown, bool at_final_boss) {
        // The stored progress is read just when the bar is shown; hiding it passes 0.
        run.SetupEvenIceProgress(shown, shown ? DataControl::GetEvenIceProgress() : 0, at_final_boss);
    });

    BattleControl& battle = *BattleControl::Instance();
    battle._evenice_difficulty = [&run] { return run.GetCurrentDifficulty(); };
    battle._yibian_difficulty = [&run] { return run.GetYiBianDifficluty(); };
    battle._evenice_retreats_left = [&run] { return run.GetRetreatTime(); };
    battle._evenice_retreated.Connect(run, [&run] { run.Retreat(); });
    battle._evenice_progress_made.Connect(run, [&run](int progress) { run.AddMapProgress(progress); });
    // These three take no run object, so the functions are assigned directly instead of through a
    // capturing lambda.
    battle._yeshuijing_count = &EvenIceMapManager::DropYeShuiJingCount;
    battle._zhihan_count = &EvenIceMapManager::DropZhiHanCount;
    battle._got_yongye_liyu = &EvenIceMapManager::IsGotYongYeLiYu;

    GameProgressManager& progress = *GameProgressManager::Instance();
    progress._evenice_max_diff = [&run] { return run.GetMaxDiff(); };
    EvenIceRewardManager& ladder = *EvenIceRewardManager::Instance();
    // A newly set record runs the reward ladder's Init again, so it is called on each such signal
    // and not just at the start.
    progress._evenice_record_set.Connect(ladder, [&ladder] { ladder.Init(); });
}
