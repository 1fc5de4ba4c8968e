/*
 * Runs an arena whose difficulty rises by one with each win. OnCreate reads the pools and the
 * keeper's fight. Init remembers the map, and RefreshLianHunDiff then dresses its groups and
 * copies the first fighter of each into the keeper's fight, which EnterLianHunBattle starts.
 * WinLianHun stores the next difficulty and refreshes with new bosses. The difficulty and the two
 * boss indices live in DataControl, so what is shown can be set up again from there.
 */
#include "story/lian_hun_jj.h"

#include "combat/battle_control.h"
#include "core/data_control.h"
#include "platform/base/random.h"
#include "platform/content/content.h"
#include "story/map_marks.h"
#include "story/talk_manager.h"
#include "ui/theme/theme.h"
#include "world/enemies/enemy_group_define.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"
#include "world/things/map_objects.h"

namespace {

constexpr Color kGreyLit{0.65f, 0.65f, 0.65f}, kOrangeLit{0.9f, 0.5f, 0.12f}, kRedLit{0.9f, 0.12f, 0.12f};
// At difficulty 0 all groups are normal. From 1 to 5 the first group stays normal and the others
// get the first boss. From 6 on the first group gets the first boss and the others the second.
constexpr int kStarsPerColour = 5, kFirstBossLevel = 1, kTwoBossesLevel = 6;

// Callers use the result as an index, so it has to stay below the pool's size. For an empty pool
// it is 0, which is no valid index; OnCreate therefore refuses empty pools.
int Draw(const std::vector<EnemyDefineList>& pool) {
    return pool.empty() ? 0 : Random::Shared().Range(0, static_cast<int>(pool.size()));
}

}  // namespace

void LianHunJJ::OnCreate() {
    content::Read("lianhun.yaml", [this](const content::Node& root) {
        const auto read = [&root](const char* key, std::vector<EnemyDefineList>& pool) {
            for (const content::Node& node : root.Items(key)) {
                EnemyGroupRecord group = EnemyGroupRecord::Read(node);
                pool.push_back({group._show_index, std::move(group._enemys)});
            }
            if (pool.empty()) root.Fail(fmt::format("'{}' needs a line-up", key));
        };
        read("normal", _enemys_normal);
        read("boss", _enemys_boss);
        EnemyGroupRecord battle = EnemyGroupRecord::Read(root["battle"]);
        // Slot 0 of this fight belongs to the champion: its level is set on each refresh, and the
        // copied fighters start at slot 1.
        if (battle._enemys.empty()) root["battle"].Fail("the arena's fight needs its keeper's champion");
        battle._npc_event = true;
        // The fight hangs on a child of this object and not on the map, so it stays when another
        // map define is passed to Init.
        _enemy_define = &object().AddChild("arena_fight").Add<EnemyGroupDefine>(std::move(battle));
    });

    View stars = Row().Gap(theme::kSmallGap);
    for (Ref<Sprite>& star : _stars) stars = stars.Add(Icon(Picture("Modes/Star"), 56).Bind(star));
    theme::Plate()
        .Add(stars)
        .Name("arena_stars")
        .Anchor(kTopLeft)
        .Offset(kModeMarkX, -160)
        .Hidden()
        .Bind(_stars_p)
        .Build(*MapControl::Instance()->_map_ui);
}

void LianHunJJ::Init(MapThingDefine& map_define) {
    // The pointer is kept for the refreshes after a win or a new day, so the define must stay
    // alive until Init gets another.
    _map_define = &map_define;
    RefreshLianHunDiff(true);
}

// True keeps the stored bosses; false, used after a win, draws two new ones first.
void LianHunJJ::RefreshLianHunDiff(bool load_or_random) {
    _lianhun_diff = DataControl::GetLianHunDiff();
    SetupStar(_lianhun_diff);

    DataControl& data = *DataControl::Instance();
    if (!load_or_random) {
        // The two draws are independent, so both may land on the same line-up.
        DataControl::SetLianHunBossIndex(1, Draw(_enemys_boss));
        DataControl::SetLianHunBossIndex(2, Draw(_enemys_boss));
    }
    const auto boss = [this](int index) -> EnemyDefineList& {
        // A stored index may lie outside the pool, for instance when the content has fewer bosses
        // than before. With 4 bosses, 9 becomes 3 and -1 becomes 0.
        return _enemys_boss[std::clamp(index, 0, static_cast<int>(_enemys_boss.size()) - 1)];
    };

    MapControl& map = *MapControl::Instance();
    // Away from the arena, or before Init, the groups are left alone; the stars, the new bosses
    // and the champion's level are still brought up to date.
    if (_map_define && map.IsInLianHunJJ() && _enemy_define) {
        // Stored ones stand; a missing one is drawn now.
        const int first = data.GetLianHunBossIndex(1), second = data.GetLianHunBossIndex(2);
        EnemyLineUp& fight = _enemy_define->_enemys;
        size_t slot = 1;
        const std::vector<EnemyGroupDefine*> groups = Present(_map_define->_enemys);
        for (size_t j = 0; j < groups.size(); ++j) {
            EnemyDefineList* line_up = &_enemys_normal[Draw(_enemys_normal)];
            if (_lianhun_diff >= kTwoBossesLevel) {
                line_up = &boss(j == 0 ? first : second);
            } else if (_lianhun_diff >= kFirstBossLevel && j > 0) {
                line_up = &boss(first);
            }
            EnemyGroupDefine& group = *groups[j];
            // The old figures go before the enemies are replaced, and the new ones are made
            // afterwards from the new line-up.
            group.DestroyShow();
            group.SetSpecialEnemy(line_up->_enemy_map, 0, data._maxLevel, eEnemyGroupType::Boss,
                                  eEnemySpecialType::EvenIce);
            group.RefreshOnlyShow();
            // The fight's size comes from the content file and never grows here, so groups beyond
            // its slots add no fighter. An empty line-up uses no slot; the next group takes it.
            if (slot < fight.size() && !line_up->_enemy_map.empty()) {
                // A clone, because the position is changed on the next line and the pool's entry
                // serves later draws as well.
                fight[slot] = line_up->_enemy_map.front().Clone();
                fight[slot]._pos = slot == 2 ? 2 : 0;
                ++slot;
            }
        }
    }
    // Stands outside the arena check, so the champion follows the maximum level wherever the
    // player is.
    if (_enemy_define && !_enemy_define->_enemys.empty()) _enemy_define->_enemys[0]._lv = data._maxLevel;
}

void LianHunJJ::OnDayReset() {
    // Forgotten first, so that the refresh finds no stored bosses and new ones are drawn for the
    // day.
    DataControl::ForgetLianHunBosses();
    RefreshLianHunDiff(true);
}

void LianHunJJ::SetupStar(int star) {
    _stars_p->SetActive(star > 0);
    // At 0 the row is already hidden, so its colours need no change.
    if (star <= 0) return;
    const Color lit = star <= kStarsPerColour ? kGreyLit : star <= 2 * kStarsPerColour ? kOrangeLit : kRedLit;
    // Counts the stars within the current colour: 5 is five grey, 7 is two orange with the rest
    // unlit, 11 is one red. From 15 up it stays at five red.
    const int count = std::min(kStarsPerColour, star - (star <= kStarsPerColour       ? 0
                                                        : star <= 2 * kStarsPerColour ? kStarsPerColour
                                                                                      : 2 * kStarsPerColour));
    for (int i = 0; i < std::ssize(_stars); ++i) _stars[i]->SetColor(i < count ? lit : _disactive_color);
}

void LianHunJJ::EnterLianHunBattle() {
    if (!_enemy_define) return;
    // The fight is made the map's current enemy before the battle starts with that same fight.
    MapControl::Instance()->SetCurrentEnemy(*_enemy_define);
    BattleControl::Instance()->EnterBattle(*_enemy_define);
}

void LianHunJJ::WinLianHun() {
    const int old = _lianhun_diff;
    _lianhun_diff = old + 1;
    // Must be stored before the refresh below, which reads the difficulty back from the store.
    DataControl::SetLianHunDiff(_lianhun_diff);
    // A win at kMaxDiff or above gets its own talk and draws no new bosses.
    if (old >= kMaxDiff) return TalkManager::Instance()->ShowLianHunWinMax();
    RefreshLianHunDiff(false);
    // True after the win that lifts the difficulty from 0 to 1, and false for later ones.
    TalkManager::Instance()->ShowLianHunWin(_lianhun_diff < 2);
}
