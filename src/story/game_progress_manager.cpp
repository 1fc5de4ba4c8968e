/*
 * Turns the hook names found in content into story actions. StoryHook::Read checks a name against
 * the table while content loads, and Notify later looks it up and runs it. The actions save
 * progress, open difficulties, give rewards, play a scene on the home map or hand over to
 * TalkManager. Where a signal is sent, the state behind it is stored first, so that listeners read
 * the new value.
 */
#include "story/game_progress_manager.h"

#include <map>

#include "core/data_control.h"
#include "core/offline_manager.h"
#include "core/utils.h"
#include "items/materials/equip_mat_item.h"
#include "platform/content/content.h"
#include "platform/text/text.h"
#include "story/story_names.h"
#include "story/talk_manager.h"
#include "world/map/map_control.h"

namespace {

// The scenes of the home map.
constexpr int kOpeningScene = 0, kFirstKillScene = 1, kDayEnemyScene = 2;
// 2999-12-01: without a trusted time, the daily enemy stays beaten until there is one.
constexpr int64_t kOfflineStamp = 94'636'598'400;

using Hook = std::function<void(GameProgressManager&)>;

// Fetches TalkManager when the hook runs, not when the table is built, so the table may be built
// before that manager exists.
Hook Story(void (TalkManager::*action)()) {
    return [action](GameProgressManager&) { (TalkManager::Instance()->*action)(); };
}

// Keeps the bare pointer, so pass string literals only; the text of a temporary string would be
// gone by the time the hook runs.
Hook ClearFuBen(const char* map_index) {
    return [map_index](GameProgressManager& progress) { progress.AddFuBenValidDiff(map_index); };
}

// Built on the first call and constant from then on. The keys are views, so they too must be
// literals. A hook added here is at once accepted by StoryHook::Read and found by Notify.
const std::map<std::string_view, Hook>& Hooks() {
    static const std::map<std::string_view, Hook> hooks = {
        {"KillFirstEnemy", &GameProgressManager::KillFirstEnemy},
        {"KillMap5Boss", &GameProgressManager::KillMap5Boss},
        {"KillDayEnemy", &GameProgressManager::KillDayEnemy},
        {"KillEvenIceBoss", &GameProgressManager::KillEvenIceBoss},
        {"KillMap60Dragon", Story(&TalkManager::ShowKillMap60Dragon)},
        {"KillMap60LongMu", Story(&TalkManager::ShowKillMap60LongMu)},
        {"WinZhenJi", Story(&TalkManager::AddZhenJi)},
        {"KillHuoShen", Story(&TalkManager::OnKillHuoShen)},
        {"ClearFuBen0", ClearFuBen("0_10")},
        {"ClearFuBen1", ClearFuBen("1_10")},
        {"ClearFuBen2", ClearFuBen("2_10")},
        {"ClearFuBen3", ClearFuBen("3_10")},
        {"ClearFuBen4", ClearFuBen("4_10")},
        {"ClearFuBen5", ClearFuBen("5_10")},
        {"ClearFuBen6", ClearFuBen("6_10")},
    };
    return hooks;
}

// Away from the home map the scene is skipped, not kept for later.
void PlayIfAtHome(int scene) {
    MapControl& map = *MapControl::Instance();
    if (map._cur_map_index == "0_0") map.TriggerEvent(scene);
}

}  // namespace

StoryHook StoryHook::Read(const content::Node& node) {
    StoryHook hook{node.As<std::string>()};
    // A misspelt name has to be caught here, because Notify passes over unknown names in silence.
    if (!Hooks().contains(hook.name)) node.Fail("unknown story hook '" + hook.name + "'");
    return hook;
}

void GameProgressManager::Notify(std::string_view hook_name) {
    if (const auto found = Hooks().find(hook_name); found != Hooks().end()) found->second(*this);
}

void GameProgressManager::Init() {
    const DataControl& data = *DataControl::Instance();
    // Picks up a step that was stored but not finished, such as the one KillFirstEnemy saves
    // before it triggers the scene.
    if (!data._game_progress_done) TriggerProgress(data._game_progress);
}

void GameProgressManager::TriggerProgress(eGameProgress gp) {
    // Only these two steps have a scene; any other leaves the stored progress as it is.
    if (gp != eGameProgress::FirstRun && gp != eGameProgress::KillInitEnemy) return;
    PlayIfAtHome(gp == eGameProgress::FirstRun ? kOpeningScene : kFirstKillScene);
    // Marks the step as done, so the next Init does not run it again.
    DataControl::Instance()->SaveGameProgress(gp, true);
}

void GameProgressManager::KillFirstEnemy() {
    // Stored as not done first: if the game stops before the scene is triggered, Init finds the
    // step and runs it.
    DataControl::Instance()->SaveGameProgress(eGameProgress::KillInitEnemy, false);
    TriggerProgress(eGameProgress::KillInitEnemy);
}

void GameProgressManager::KillMap5Boss() {
    DataControl::SetEventState("DayEnemyOpen", 1);
    _day_enemy_opened.Emit();
    TalkManager::Instance()->ShowClearMap5Talk();
}

void GameProgressManager::KillDayEnemy() {
    OfflineManager& clock = *OfflineManager::Instance();
    // The time of the kill is written before the signal, so a listener that asks the store sees
    // the enemy as beaten.
    DataControl::SetLastDayEnemyTime(clock.ServerValid() ? clock.GetTime() : kOfflineStamp);
    _day_enemy_killed.Emit();
    DataControl::Instance()->AddDiamond(30);
    // The home scene plays only while the DailyChest event is still unset.
    if (!DataControl::GetEventState("DailyChest")) PlayIfAtHome(kDayEnemyScene);
}

void GameProgressManager::AddFuBenValidDiff(const std::string& map_index) {
    const DataControl& data = *DataControl::Instance();
    const int valid = data.GetFuBenValidDifficulty(map_index);
    // Goes on only for a clear at the highest open difficulty that is still below the cap. With 3
    // open and 3 chosen, 4 opens; with 2 chosen, nothing happens, and neither the tip nor the item
    // is given.
    if (valid > data.GetFuBenDifficulty(map_index) || valid >= data._max_fuben_valid_diff) return;
    data.SetFuBenValidDifficulty(map_index, valid + 1);
    Utils::ShowTip(text::Get("tip_fbvaliddiff_add"));
    MapControl::Instance()->DropItem(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::MoHuaZhiHe, 1), {}, 0,
                                     true);
}

void GameProgressManager::KillEvenIceBoss() {
    // Set before any return below, so the kill is noted even when it makes no record.
    DataControl::SetEvenIceBossKilled(true);
    const int current = DataControl::GetEvenIceCurDifficulty();
    // Supplied from outside; the default answers 0, and then a win at any difficulty above 0
    // leaves the record alone.
    const int top = _evenice_max_diff();
    if (current < DataControl::GetEvenIceMaxDifficulty() || current > top) return;
    DataControl::SetEvenIceMaxDifficulty(current);
    // With a top of 30, a record win at 13 announces 14, while one at 30 has nothing left to open
    // and gets the other text.
    Utils::ShowTip(current < top ? text::Format("tip_unlock_ei_lv", current + 1)
                                 : text::Format("tip_eistatic_maxdiff", current));
    // Sent after the record is stored, since the rewards are redrawn from the store.
    _evenice_record_set.Emit();
}

void GameProgressManager::ShowUpRestartGame2() {
    Utils::ShowTip(text::Get("tip_not_open_yet"));
}
