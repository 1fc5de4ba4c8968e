/*
 * Joins the map, the battles, the offline clock and the day reset to the cactus fields, the damage
 * challenge, the heaven maps and the arena. Where the caller needs an answer, such as a ripe count
 * or a difficulty, it is given a callback; events travel through signals. Instances are
 * dereferenced at once, so they must be available when ConnectModes runs.
 */
#include "app/mode_wiring.h"

#include "combat/battle_control.h"
#include "core/data_control.h"
#include "core/offline_manager.h"
#include "story/heaven_map_manager.h"
#include "story/lian_hun_jj.h"
#include "story/mu_zhuang_dlg.h"
#include "story/offline_xian_ren_zhang.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "world/map/map_control.h"

void ConnectModes() {
    OfflineXianRenZhang& fields = *OfflineXianRenZhang::Instance();
    MapControl& map = *MapControl::Instance();
    map._ripe_cacti = [&fields](int index) { return fields.RipeCount(index); };
    map._harvest_cacti = std::bind_front(&OfflineXianRenZhang::CollectXianRenZhang, &fields);
    BattleControl& battle = *BattleControl::Instance();
    battle._thorns_win = [&fields](EnemyGroupDefine& group) { return fields.DirectWin(group); };
    OfflineManager::Instance()->_cactus_refresh = [&fields](int64_t now) { fields.OnTimeRefresh(now); };
    SingleMatShow& popup = *SingleMatShow::Instance();
    // The stack arrives by value and is moved on, so the pop-up takes over this share of its
    // ownership.
    fields._thorns_shown.Connect(popup, [&popup](std::shared_ptr<EquipMatItem> stack) {
        popup.Show(std::move(stack), EquipmentItemBottomBtnType::Select);
    });
    // The link runs both ways: the fields open the pop-up, and a changed auto-use setting there
    // makes the fields refresh their buff.
    popup._auto_use_changed.Connect(fields, [&fields] { fields.RefreshXianRenZhangBuff(); });

    MuZhuangTZDlg& challenge = *MuZhuangTZDlg::Instance();
    battle._single_damage_dealt.Connect(challenge, std::bind_front(&MuZhuangTZDlg::CheckMaxSingleDamage, &challenge));
    battle._turn_damage_dealt.Connect(challenge, std::bind_front(&MuZhuangTZDlg::CheckMaxTurnDamage, &challenge));
    battle._battle_time_taken.Connect(challenge, std::bind_front(&MuZhuangTZDlg::CheckMinBattleTime, &challenge));

    HeavenMapManager& heaven = *HeavenMapManager::Instance();
    map._heaven_map_built.Connect(heaven, std::bind_front(&HeavenMapManager::InitHeavenMap, &heaven));
    // Here the signal supplies the arguments; after a win the connection below passes true and the
    // difficulty read at that moment.
    map._heaven_banner_set.Connect(heaven, std::bind_front(&HeavenMapManager::SetupHeavenDebuff, &heaven));
    // A win has raised the difficulty that the map's next fight is fought at.
    battle._heaven_won.Connect(
        heaven, [&heaven] { heaven.SetupHeavenDebuff(true, DataControl::Instance()->GetHeavenDifficulty()); });
    LianHunJJ& arena = *LianHunJJ::Instance();
    map._lianhun_map_built.Connect(arena, [&arena](MapThingDefine& define) { arena.Init(define); });
    // The arena's stars stay behind with it.
    map._map_built.Connect(arena, [&arena, &map](const std::string&, int) {
        // Runs after each map build, not just on leaving the arena. Building the arena's own map
        // keeps the stars, and building another sets them to 0.
        if (!map.IsInLianHunJJ()) arena.SetupStar(0);
    });
    battle._lianhun_difficulty = [&arena] { return arena.GetLianHunDiff(); };
    battle._lianhun_won.Connect(arena, [&arena] { arena.WinLianHun(); });
    DataControl& data = *DataControl::Instance();
    // Counts the list when asked, not when wired: three bosses give 3, an empty list gives 0. The
    // cast turns the container's unsigned size into an int.
    data._lianhun_boss_count = [&arena] { return static_cast<int>(arena._enemys_boss.size()); };
    data._lianhun_reset.Connect(arena, [&arena] { arena.OnDayReset(); });
}
