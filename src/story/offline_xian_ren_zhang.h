#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "platform/base/signal.h"
#include "world/map/map_control.h"

class EnemyGroupDefine;
class EquipMatItem;
class ShowHandGetHud;
class XianRenZhangBuffShow;
struct UnitTemplate;

// XianRenZhang: the cactus fields at home, which ripen one cactus an hour of trusted time, up to nine, whether the game
// runs or not. Their thorns beat small groups outright. YongYe: of the eternal night, whose thorns pay in its run.
class OfflineXianRenZhang : public Singleton<OfflineXianRenZhang> {
public:
    static constexpr int kNormalFields = 3, kYongYeFields = 2, kFirstYongYe = 3;
    static constexpr int64_t kSecondsToRipen = 3600;

    // Recounts what is ripe from the fields' stored clocks.
    void OnTimeRefresh(int64_t cur_time);
    int RipeCount(int index) const;
    // Harvests the field: the thorns of each ripe cactus in turn, or nothing when the harvest is refused.
    // `yongye_list` tells which plants of `map_source` bear thorns of the eternal night.
    std::vector<int> CollectXianRenZhang(ShowHandGetHud& map_source, int index, const std::vector<bool>& yongye_list);
    void LaterGenerateCactus(float delay, Vec3 position, bool yongye_or_normal);

    // Spends thorns, if the group may be beaten with them, and is then true.
    bool DirectWin(const EnemyGroupDefine& enemy);
    // The leader's skill that now and then waives the cost.
    bool AvoidCostXianRenZhang();

    void MapShowXianRenZhang(eShowXRZType show_type);
    void RefreshXianRenZhangBuff();
    void OnClickXRZBuff();
    void OnClickXRZYYBuff();

    int _can_collect_max = 9;
    std::vector<int> _can_collect_count = std::vector<int>(kNormalFields);
    std::vector<int> _can_collect_yy_count = std::vector<int>(kYongYeFields);
    std::vector<Ref<XianRenZhangBuffShow>> _xrz_buff_shows;  // the counters of the common and the night's thorns
    std::shared_ptr<const UnitTemplate> _cactus_enemy_obj, _cactus_yy_enemy_obj;
    eShowXRZType _show_type = eShowXRZType::NoShow;

    // A counter was tapped: the pop-up of that stack is wanted.
    Signal<std::shared_ptr<EquipMatItem>> _thorns_shown;

private:
    void OnCreate() override;
    Routine LaterGenerateCactusAsyc(float delay, Vec3 position, bool yongye_or_normal);
    void ShowStack(bool yongye);
    int* Ripe(int index);  // null for no field
};
