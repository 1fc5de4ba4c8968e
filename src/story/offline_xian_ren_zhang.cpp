/*
 * Runs the cactus fields and the thorns they yield, from growth to use. OnTimeRefresh turns the
 * time since a field's last harvest into a ripe count, and CollectXianRenZhang turns that count
 * into thorns in the MaterialBag, sometimes leaving a cactus enemy behind. DirectWin later spends
 * those thorns to win a fight outright, unless a leader skill spares the cost. Normal and night
 * fields share one range of indexes, the night ones starting at kFirstYongYe, and the same index
 * keys the saved times. The two thorn counters on the map are redrawn when the bag's thorns change
 * or the map asks for another display.
 */
#include "story/offline_xian_ren_zhang.h"

#include "core/data_control.h"
#include "core/offline_manager.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "items/souls/mo_hun_type.h"
#include "items/storage/material_bag.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "story/map_marks.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "world/enemies/enemy_group_define.h"
#include "world/enemies/enemy_templates.h"
#include "world/map/map_thing_define.h"
#include "world/things/show_hand_get_hud.h"
#include "world/things/xian_ren_zhang_buff_show.h"

using enum eEquipMatItemType;

namespace {

constexpr float kCactusChance = 0.1f, kCactusInterval = 0.2f;
constexpr float kYongYeCounterX = 150;
// In the eternal night its counter stands under the run's bar.
constexpr float kUnderTheRunsBar = -150;
constexpr char kCactusGroup[] = "cactus";
constexpr char kNightCactusEnemy[] = "wilds/night_cactus";

// 1, 2 or 3, each added thorn an even chance.
int ThornsOfOne() {
    // Two separate rolls make 2 the likeliest yield: 1 and 3 come up a quarter of the time each, 2
    // half of the time, for an average of 2.
    Random& random = Random::Shared();
    int thorns = 1;
    if (random.Value() < 0.5f) ++thorns;
    if (random.Value() < 0.5f) ++thorns;
    return thorns;
}

// As the bag's own adds go, one after the other: a full bag takes nothing, and a new stack takes a free cell.
bool BagTakes(const std::vector<std::shared_ptr<EquipMatItem>>& stacks) {
    const MaterialBag& bag = *MaterialBag::Instance();
    int free = bag.cell_count() - bag.GetBagItemCount();
    for (const auto& stack : stacks) {
        // Tested before looking for a matching stack, so a full bag refuses even thorns it already
        // holds. With one free cell and two new kinds, the first takes the cell and the second
        // fails here.
        if (free <= 0) return false;
        if (!bag.Find([&](const EquipMatItem& held) { return held.IsSame(*stack); })) --free;
    }
    return true;
}

bool IsDummy(const EnemyGroupDefine& enemy) {
    // The first member decides for the whole group. A group that is empty or has no template there
    // does not count as a dummy.
    if (enemy._enemys.empty() || !enemy._enemys[0]._enemy_obj) return false;
    const eMoHunType soul = enemy._enemys[0]._enemy_obj->_enemy_mohun;
    return soul == eMoHunType::MuZhuang || soul == eMoHunType::MuZhuangTZ;
}

bool RunsQuick(const CharControl& hero) {
    const SkillRuneUnit* rune = hero.GetLeaderSkill();
    return rune && rune->_type == eSkillRuneType::Leader_RunQuick;
}

}  // namespace

void OfflineXianRenZhang::OnCreate() {
    _cactus_enemy_obj = FindEnemyTemplate(kCactusEnemy);
    _cactus_yy_enemy_obj = FindEnemyTemplate(kNightCactusEnemy);
    // Laid out by hand: the night's counter moves aside when both show.
    Stack(View::Of<XianRenZhangBuffShow>(true)
              .Name("thorns_normal")
              .OnClick([this] { OnClickXRZBuff(); })
              .Bind(_xrz_buff_shows),
          View::Of<XianRenZhangBuffShow>(false)
              .Name("thorns_yongye")
              .OnClick([this] { OnClickXRZYYBuff(); })
              .Bind(_xrz_buff_shows))
        .Name("thorn_counters")
        .Anchor(kTopLeft)
        .Offset(kModeMarkX, -150)
        .Build(*MapControl::Instance()->_map_ui);
    // Both signals end in RefreshXianRenZhangBuff, which expects the normal counter first and the
    // night one second, as they were bound above.
    MaterialBag::Instance()->thorns_changed.Connect(*this, [this] { RefreshXianRenZhangBuff(); });
    MapControl::Instance()->_thorn_counters_set.Connect(*this,
                                                        [this](eShowXRZType type) { MapShowXianRenZhang(type); });
    // Keeps both counters hidden until the map asks for one.
    MapShowXianRenZhang(eShowXRZType::NoShow);
}

// Finds the ripe count behind a shared index: kFirstYongYe + 2 is entry 2 of the night fields. An
// index outside both arrays gives null, which callers must check for or rule out.
int* OfflineXianRenZhang::Ripe(int index) {
    if (index >= 0 && index < kFirstYongYe && index < std::ssize(_can_collect_count)) return &_can_collect_count[index];
    const int night = index - kFirstYongYe;
    if (night >= 0 && night < std::ssize(_can_collect_yy_count)) return &_can_collect_yy_count[night];
    return nullptr;
}

int OfflineXianRenZhang::RipeCount(int index) const {
    const int* ripe = const_cast<OfflineXianRenZhang*>(this)->Ripe(index);
    return ripe ? *ripe : 0;
}

// Ripe counts are worked out from the saved time on each call, not added up, so calling this often
// or seldom gives the same result.
void OfflineXianRenZhang::OnTimeRefresh(int64_t cur_time) {
    DataControl& data = *DataControl::Instance();
    const auto count = [&](int stored, int& ripe) {
        // A saved time of 0 means the field has never been started, so it starts growing now.
        int64_t last = data.GetLastXianRenZhangTime(stored);
        // A clock that went back starts the field again, rather than owing it hours.
        if (last == 0 || cur_time < last) {
            last = cur_time;
            data.SetLastXianRenZhangTime(stored, last);
        }
        // Whole cacti only: after two and a half times kSecondsToRipen the count is 2, and the
        // half is not lost, as the saved time stays put. The cap is applied in 64 bits, before the
        // cast to int.
        ripe = static_cast<int>(std::min<int64_t>(_can_collect_max, (cur_time - last) / kSecondsToRipen));
    };
    for (int i = 0; i < data.GetFieldCount() && i < std::ssize(_can_collect_count); ++i)
        count(i, _can_collect_count[i]);
    for (int i = 0; i < data.GetFieldYongYeCount() && i < std::ssize(_can_collect_yy_count); ++i)
        count(i + kFirstYongYe, _can_collect_yy_count[i]);
}

// Returns the thorns of each cactus in order, or an empty list if nothing was ripe or the harvest
// was refused. Everything that can refuse comes before the field is emptied.
std::vector<int> OfflineXianRenZhang::CollectXianRenZhang(ShowHandGetHud& map_source, int index,
                                                          const std::vector<bool>& yongye_list) {
    OfflineManager& clock = *OfflineManager::Instance();
    // The harvest time saved below comes from this clock, so nothing is collected while it has no
    // valid server time.
    if (!clock.ServerValid()) {
        Utils::ShowTip(text::Get("tip_server_invalid"));
        return {};
    }
    const bool night_field = index >= kFirstYongYe;
    const int ripe = RipeCount(index);
    // A `yongye_list` shorter than the harvest is allowed: cacti beyond its end count as normal.
    const auto night = [&](int k) { return k < std::ssize(yongye_list) && yongye_list[k]; };

    std::vector<int> thorns;
    int normal = 0, yongye = 0;
    for (int k = 0; k < ripe; ++k) {
        // On a normal field with three ripe cacti, a list of {false, true} and rolls of 1, 3 and
        // 2, the normal total is 1 + 2 = 3 and the night total is 3.
        thorns.push_back(ThornsOfOne());
        (night_field || night(k) ? yongye : normal) += thorns.back();
    }
    // Each cactus yields at least one thorn, so this happens only when nothing was ripe. Past this
    // point the index is known to be good, which is why Ripe can be dereferenced below without a
    // check.
    if (normal == 0 && yongye == 0) return thorns;
    std::vector<std::shared_ptr<EquipMatItem>> paid;
    if (normal > 0) paid.push_back(EquipMatItem::GenerateEquipMatByType(XianRenZhangDeCi, normal));
    if (yongye > 0) paid.push_back(EquipMatItem::GenerateEquipMatByType(YongYeZhiCi, yongye));
    // Nothing is taken from the field unless the bag can hold all that it yields.
    if (!BagTakes(paid)) {
        Utils::ShowTip(text::Get("tip_max_itembag"));
        return {};
    }

    Random& random = Random::Shared();
    // One roll for the whole harvest, growing by a tenth with each ripe cactus: four give 40%. At
    // most one enemy appears per harvest.
    if (random.Value() < static_cast<float>(ripe) * kCactusChance) {
        const int j = random.Range(0, ripe);
        if (j < std::ssize(map_source._xianrenzhang_list) && map_source._xianrenzhang_list[j]) {
            // The wait grows with the place in the row, so the cactus at place 3 turns up after
            // 0.6 seconds.
            LaterGenerateCactus(static_cast<float>(j) * kCactusInterval,
                                map_source._xianrenzhang_list[j]->object().WorldPosition(), night(j));
        }
    }

    *Ripe(index) = 0;
    // Growth starts again from now. If only the ripe count were cleared, the next OnTimeRefresh
    // would work out the old harvest once more from the old time.
    DataControl::Instance()->SetLastXianRenZhangTime(index, clock.GetTime());
    for (const auto& stack : paid) MaterialBag::Instance()->AddItem(stack, true);
    return thorns;
}

void OfflineXianRenZhang::LaterGenerateCactus(float delay, Vec3 position, bool yongye_or_normal) {
    Start(LaterGenerateCactusAsyc(delay, position, yongye_or_normal));
}

Routine OfflineXianRenZhang::LaterGenerateCactusAsyc(float delay, Vec3 position, bool yongye_or_normal) {
    MapControl& map = *MapControl::Instance();
    // A copy, not a reference, so that a change of map during the wait can be noticed.
    const std::string field_map = map._cur_map_index;
    if (delay > 0) co_await Seconds(delay);
    // Nor onto another map than that of its field.
    if (!map._map_define || !map._map_define->_enemy_p || map._cur_map_index != field_map) co_return;
    const auto& body = yongye_or_normal ? _cactus_yy_enemy_obj : _cactus_enemy_obj;
    if (!body) co_return;

    EnemyGroupRecord record;
    record._index = kCactusGroup;
    record._not_saveback = true;
    record._enemys.push_back({1, 1, body});
    Object& place = map._map_define->_enemy_p->AddChild("cactus_enemy");
    place.SetWorldPosition(position);
    place.rotation.y = 180;
    EnemyGroupDefine& group = place.Add<EnemyGroupDefine>(std::move(record));
    // The group is added to the map's own list as well as placed in the scene.
    map._map_define->_enemys.push_back(&group);
    group.Setup(false, 0);
    group.SetLevel(DataControl::Instance()->GetHeroAvgLevel());
}

// True means that the fight is won and the thorns are paid or spared. A refusal on any ground
// leaves the bag untouched.
bool OfflineXianRenZhang::DirectWin(const EnemyGroupDefine& enemy) {
    const MapControl& map = *MapControl::Instance();
    if (TestBed::Instance()->_disable_xrz || !map.CanUseXRZ() || IsDummy(enemy)) return false;
    const eEquipMatItemType thorn = map.IsInEvenIce() ? YongYeZhiCi : XianRenZhangDeCi;
    if (DataControl::GetForbidAutoUse(ToInt(thorn))) return false;
    // A normal group costs one thorn and any other type three, so two thorns are not enough for
    // the latter.
    const int cost = enemy._type == eEnemyGroupType::Normal ? 1 : 3;
    MaterialBag& bag = *MaterialBag::Instance();
    if (bag.GetItemCount(thorn) < cost) return false;
    // The bag must hold the full cost even if the skill then spares it. When it does, RemoveItem
    // is never called.
    return AvoidCostXianRenZhang() || bag.RemoveItem(thorn, cost);
}

bool OfflineXianRenZhang::AvoidCostXianRenZhang() {
    const CharControl* leader = DataControl::Instance()->GetLeader();
    if (!leader) return false;
    // The leader's own skill comes first. Failing that, the first hero on the map with both the
    // XiLiangTieQi suit and the same skill decides, so chances do not add up over several heroes.
    const CharControl* decider = RunsQuick(*leader) ? leader : nullptr;
    for (const CharControl* hero : MapControl::Instance()->_map_heros) {
        if (decider) break;
        if (hero && hero->GetSuitValue(eSuitType::XiLiangTieQi) > 0 && RunsQuick(*hero)) decider = hero;
    }
    if (!decider) return false;
    // The skill's value is a percentage: 25 gives a chance of 0.25. The decider passed RunsQuick,
    // so its leader skill is not null here.
    const float chance = decider->GetLeaderSkill()->GetValue() * 0.01f;
    if (chance <= 0 || Random::Shared().Value() >= chance) return false;
    if (leader->GetMapHero()) Utils::ShowTip(text::Get("ui_no_cost_xrz"));
    return true;
}

void OfflineXianRenZhang::MapShowXianRenZhang(eShowXRZType show_type) {
    // Remembered because a later change in the bag redraws the counters without saying which ones
    // the map wants.
    _show_type = show_type;
    RefreshXianRenZhangBuff();
}

void OfflineXianRenZhang::RefreshXianRenZhangBuff() {
    if (_xrz_buff_shows.size() < 2) return;
    XianRenZhangBuffShow &normal = *_xrz_buff_shows[0], &yongye = *_xrz_buff_shows[1];
    const bool normal_shown = _show_type == eShowXRZType::ShowNormalXRZ || _show_type == eShowXRZType::BothShow;
    const bool yongye_shown = _show_type == eShowXRZType::ShowYongYeXRZ || _show_type == eShowXRZType::BothShow;
    // Both are switched off first, so a counter that is no longer wanted cannot linger. Only the
    // wanted ones then get a Refresh.
    normal.object().SetActive(false);
    yongye.object().SetActive(false);
    if (normal_shown) normal.Refresh();
    if (yongye_shown) {
        // The position is set each time, as the night counter moves: 150 to the right beside the
        // normal one, or 150 down when it stands alone.
        yongye.object().position.x = _show_type == eShowXRZType::BothShow ? kYongYeCounterX : 0;
        yongye.object().position.y = _show_type == eShowXRZType::ShowYongYeXRZ ? kUnderTheRunsBar : 0;
        yongye.Refresh();
    }
}

void OfflineXianRenZhang::ShowStack(bool yongye) {
    // With no such thorns in the bag there is no stack to show, and the click does nothing.
    if (auto stack = MaterialBag::Instance()->GetItemByType(yongye ? YongYeZhiCi : XianRenZhangDeCi))
        _thorns_shown.Emit(stack);
}

void OfflineXianRenZhang::OnClickXRZBuff() {
    ShowStack(false);
}

void OfflineXianRenZhang::OnClickXRZYYBuff() {
    ShowStack(true);
}
