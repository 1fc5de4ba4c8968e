#pragma once

#include <string>

#include "core/singleton.h"
#include "platform/base/signal.h"

enum class eGameProgress : int;

// Keeps the story moving, and holds the hooks that a beaten enemy group calls by name.
class GameProgressManager : public Singleton<GameProgressManager> {
public:
    // Runs the story step that is due, if any.
    void Init();
    void TriggerProgress(eGameProgress gp);
    // Runs the hook of that name (a `StoryHook`); the empty name does nothing.
    void Notify(std::string_view hook_name);

    void KillFirstEnemy();
    void KillMap5Boss();
    void KillDayEnemy();
    // FuBen: a dungeon. Clearing it at its highest difficulty opens the next.
    void AddFuBenValidDiff(const std::string& map_index);
    void KillEvenIceBoss();
    // There is no second playthrough, and this says so.
    void ShowUpRestartGame2();

    Signal<> _day_enemy_opened, _day_enemy_killed;
    // The eternal night says how far its difficulties go, and redraws its rewards when the record rises.
    std::function<int()> _evenice_max_diff = [] { return 0; };
    Signal<> _evenice_record_set;
};
