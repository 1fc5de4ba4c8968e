/*
 * Works out and hands over what a won battle gives: experience, gold, equipment, souls and
 * materials. GetBattleReward makes one Reward for the group and calls its steps in a fixed order,
 * because they share running totals: RollMembers sums experience and gold, RollKind and
 * ApplyDifficulty scale them and set the magic find, RollEquipment makes pieces with it, and later
 * steps drop items on the map. Gold is paid after the last step that raises it. BattleControl also
 * decides the forge level of dropped pieces and shows the gold as a tip.
 */
#include "combat/battle_control.h"
#include "combat/display/unit_hud_info_control.h"
#include "core/data_control.h"
#include "core/economicystem.h"
#include "core/global_things.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/gift_data.h"
#include "items/souls/mo_hun.h"
#include "items/storage/material_bag.h"
#include "platform/base/numbers.h"
#include "platform/base/random.h"
#include "story/map_buff_manager.h"
#include "story/talk_manager.h"
#include "units/unit_template.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/popups/map_popups.h"

namespace {

using Kind = eEnemyGroupType;
using Mat = eEquipMatItemType;
using Soul = eMoHunType;

// `below` itself is not rolled: Roll(1, 3) gives 1 or 2.
int Roll(int min, int below) {
    return Random::Shared().Range(min, below);
}

bool Chance(float chance) {
    return Random::Shared().Value() < chance;
}

// What a boss of the eternal night leaves, up to a difficulty of the run.
struct NightHoard {
    int up_to, pieces;
    float further_legendary, ancient;
};

NightHoard NightHoardOf(int difficulty, bool is_chest) {
    constexpr NightHoard kHoards[] = {{5, 1, 0, 0.05f},     {10, 2, 0.5f, 0.1f}, {20, 3, 0.6f, 0.15f},
                                      {30, 4, 0.75f, 0.2f}, {40, 5, 0.5f, 0.3f}, {50, 6, 0.5f, 0.3f}};
    // The first row that reaches the difficulty wins, so the rows must stay in rising order: 5
    // takes the first, 6 the second. `is_chest` matters past 50 alone, where it gives 4 pieces
    // instead of 7.
    for (const NightHoard& hoard : kHoards) {
        if (difficulty <= hoard.up_to) return hoard;
    }
    return {difficulty, is_chest ? 4 : 7, 0.5f, 0.3f};
}

// A blessing, a talent and the team's equipment each add their percentage.
float TeamFactor(eMapBuffType blessing, eGiftType talent, float extra) {
    // The parts are summed, not multiplied: a blessing of 20, a talent of 10 and an extra of 5
    // give 1.35. A negative talent value counts as 0.
    float factor = 1;
    if (MapBuffManager::Instance()->HasBuff(blessing)) factor += MapBuffData::GetValue(blessing, 1) / 100;
    factor += std::max(0.f, MapControl::Instance()->GetTeamGiftValue(talent, true)) / 100;
    return factor + 0.01f * extra;
}

// This buff is used as a fraction, not as a percentage like those in TeamFactor: 0.3 gives 1.3.
// The factor is never below 1.
float NightBlessingFactor() {
    return 1 + std::max(0.f, MapBuffManager::Instance()->GetBuffValue(eMapBuffType::YongYeZhuFu));
}

// The rolls of one won battle.
class Reward {
public:
    Reward(const EnemyGroupDefine& group, float delay);

    void RollMembers();
    void RollKind();
    void ApplyDifficulty();
    void RollEquipment();
    void DropRolled();
    void DropNightCurrencies();
    void DropMapMaterials();
    void DropLuckyGem();
    int PayGold(bool direct_win);
    void ShareExperience();
    void DropNightHoard();

    Soul main_soul() const { return _main_soul; }

private:
    void RollGoldExtras();
    std::shared_ptr<Equipment> MakePiece(int level, int quality, float ancient) const;
    void DropGems();
    Vec3 RollPlace() const;
    float RollDelay() const { return _delay + Random::Shared().Range(0.f, 0.1f); }
    void Drop(std::shared_ptr<ItemBase> item);
    void Drop(Mat type, int count, int star = 0);

    // Members are initialised in the order of declaration, and _run_difficulty and _special_map
    // read these references, so the references must stay above them.
    MapControl& _map = *MapControl::Instance();
    DataControl& _data = *DataControl::Instance();
    const BattleControl& _battle = *BattleControl::Instance();
    const EnemyGroupDefine& _group;
    const float _delay;
    const int _run_difficulty = _battle._evenice_difficulty();
    // These maps pay in their own goods, and keep only the best equipment.
    const bool _special_map = _map.IsInMine() || _map.IsInFireLand() || _map.IsInHeaven();
    Soul _main_soul = Soul::None;
    int _base_level;

    float _exp = 0, _gold = 0;
    float _magic_find = 1, _ancient_share = 0;
    int _equips = 0, _runes = 0;
    std::vector<Soul> _souls;
    std::vector<std::shared_ptr<Equipment>> _pieces;
    float _side = 1;
};

Reward::Reward(const EnemyGroupDefine& group, float delay)
    : _group(group), _delay(delay), _base_level(group.GetMaxLevel()) {
    if (group._show_index >= 0 && group._show_index < std::ssize(group._enemys))
        _main_soul = group._enemys[group._show_index]._enemy_obj->_enemy_mohun;
    // Up to run difficulty 60 the level follows the heroes instead of the enemies: an average of
    // 40 gives 40, one of 58 gives 55. Above that the group's own highest level stands.
    if (_map.IsInEvenIce() && _run_difficulty <= 60) _base_level = std::min(_data.GetHeroAvgLevel(), 55);
}

void Reward::RollMembers() {
    // A boss or rare group has a 1% chance for each usable soul, others 0.1%. A special type cuts
    // that to a tenth, so a boss there is at 0.1%.
    float soul_chance = _group._type == Kind::Boss || _group._type == Kind::Rare ? 0.01f : 0.001f;
    if (_group._s_type != eEnemySpecialType::Normal) soul_chance *= 0.1f;
    for (const EnemyDefine& member : _group._enemys) {
        _exp += Economicystem::GetEnemyExp(member._lv);
        _gold += Economicystem::GetEnemyGold(member._lv);
        const Soul soul = member._enemy_obj->_enemy_mohun;
        if (MoHun::IsMoHunCanUse(soul) && Chance(soul_chance)) _souls.push_back(soul);
    }
    constexpr std::array kCrowd = {1.f, 1.f, 1.f, 1.f, 0.9f, 0.85f, 0.8f};
    // Indexed by the number of members: 4 bring the summed experience to 0.9 of itself, 6 to 0.8.
    // Gold is not reduced.
    if (_group._enemys.size() < kCrowd.size()) _exp *= kCrowd[_group._enemys.size()];
}

void Reward::RollKind() {
    switch (_group._type) {
        case Kind::Blue:
            _equips = 1;
            _magic_find = 1.5f;
            _exp *= 1.2f;
            break;
        case Kind::Rare:
            _magic_find = 15;
            _exp *= 2;
            if (_group._s_type == eEnemySpecialType::EvenIce) {
                // Of the eight values from -6 to 1 just one gives a piece, so the chance is 1 in
                // 8. The default case works the same way with 1 in 12.
                _equips = std::max(0, Roll(-6, 2));
                _gold *= 1.5f;
            } else {
                _equips = Roll(1, 3);
                _runes = _map._fuben_difficulty >= 1 && Chance(0.025f);
            }
            break;
        case Kind::Gold:
            _equips = 1;
            _magic_find = 25;
            _gold *= 2;
            RollGoldExtras();
            break;
        case Kind::Boss:
            _equips = Roll(2, 4);
            _magic_find = _group._s_type == eEnemySpecialType::Normal ? 100 : 50;
            _exp *= 3;
            _gold *= 3;
            if (_group._s_type == eEnemySpecialType::Normal) _runes = Roll(1, 4);
            break;
        default:
            _equips = std::max(0, Roll(-10, 2));
    }
    // Comes last so that the test setting overrides the count of whichever case ran.
    if (const int forced = TestBed::Instance()->_force_drop_equip_count; forced >= 1) _equips = forced;
}

// The two XianRenZhang souls drop 3 to 5 of their material on the spot. Another usable main soul
// is queued without a roll, on top of what RollMembers may have added.
void Reward::RollGoldExtras() {
    if (_main_soul == Soul::XianRenZhang) {
        Drop(Mat::XianRenZhangDeCi, Roll(3, 6));
    } else if (_main_soul == Soul::XianRenZhangYY) {
        Drop(Mat::YongYeZhiCi, Roll(3, 6));
    } else if (_main_soul != Soul::None && MoHun::IsMoHunCanUse(_main_soul)) {
        _souls.push_back(_main_soul);
    }
}

// Has to run after RollKind, which assigns _magic_find and would wipe this bonus. A Blue group at
// difficulty 2 ends with 1.5 + 8 = 9.5, gold times 1.4 and an ancient share of 0.2.
void Reward::ApplyDifficulty() {
    const int difficulty = _map._fuben_difficulty;
    if (difficulty < 1 || _special_map) return;
    _magic_find += 4 * difficulty;
    _gold *= 1 + 0.2f * difficulty;
    _ancient_share = 0.1f * difficulty;
}

std::shared_ptr<Equipment> Reward::MakePiece(int level, int quality, float ancient) const {
    return EquipmentGenerator::GenerateEquipment(level, _magic_find, 0, eEquipmentType::None, -1, quality, ancient, 0,
                                                 0);
}

void Reward::RollEquipment() {
    // On the first maps nobody in the team can hold a sword or a bow.
    const auto reach = MapIndex::Parse(DataControl::GetReachMapIndex());
    const auto useless = [&](eEquipmentType type) {
        return reach && reach->Step() <= 6 &&
               (type == eEquipmentType::Weapon_Sword || type == eEquipmentType::Weapon_Bow);
    };
    for (int i = 0; i < _equips; ++i) {
        const int level = BattleControl::GetEquipmentLevel(_base_level);
        auto piece = MakePiece(level, -1, _ancient_share);
        piece->_data.SetForgeLv(_battle.GetDropEquipForgeLv());
        // Ten tries at most, so the loop ends even if the generator keeps giving swords and bows;
        // the last piece is then kept.
        for (int tries = 0; tries < 10 && useless(piece->_data._type); ++tries)
            piece = MakePiece(level, -1, _ancient_share);
        _pieces.push_back(piece);
    }
    if (_main_soul == Soul::XianRenZhang || _main_soul == Soul::XianRenZhangYY) {
        const int level = BattleControl::GetEquipmentLevel(_base_level);
        _pieces.push_back(MakePiece(level, Chance(0.2f) ? 5 : 4, _main_soul == Soul::XianRenZhangYY ? 1 : 0.1f));
    }
    for (const auto& piece : _pieces) piece->_isnew = true;
}

void Reward::DropRolled() {
    for (int i = 0; i < _runes; ++i) Drop(EquipMatItem::GenerateRandomRuneStone(1));
    for (const auto& piece : _pieces) {
        if (_special_map && piece->_data._quality < 4) continue;
        Drop(piece);
        _side = -_side;
    }
    for (const Soul soul : _souls) {
        const Vec3 place = RollPlace();
        _map.DropItem(MoHun::GenerateMoHunBuType(soul), place, RollDelay());
        _side = -_side;
    }
}

void Reward::DropNightCurrencies() {
    if (_group._s_type != eEnemySpecialType::EvenIce) return;
    int crystals = _battle._yeshuijing_count(_group._type, _run_difficulty);
    // Integer halving comes before the factor: 7 crystals from a chest become 3, and a factor of
    // 1.5 makes 4.5, dropped as 4.
    if (_group._is_chest) crystals /= 2;
    Drop(Mat::YeShuiJing, Truncate(crystals * NightBlessingFactor()));
    Drop(Mat::ZhiHanBinJing, _battle._zhihan_count(_group._type, _run_difficulty));
    _gold *= 1 + 0.03f * _run_difficulty;
}

void Reward::DropMapMaterials() {
    const bool boss = _group._type == Kind::Boss;
    if (_map.IsInFireLand()) {
        const int difficulty = _map.GetCurFuBenDifficulty();
        // The comparison adds 0 or 1: at difficulty 2, a roll of 1 or 2 out of 1 to 5 gives a
        // second piece, a chance of 2 in 5.
        Drop(Mat::ZhiReRongHe, boss ? difficulty + 5 : 1 + (Roll(1, 6) <= difficulty));
    }
    // Six values from -3 to 2, so one win in three yields material, either 1 or 2 of it.
    if (const int count = Roll(-3, 3); count >= 1 && !_special_map && !_group._is_chest)
        Drop(EquipMatItem::GenerateEquipMat(_group.GetMaxLevel(), count, -1));
    // The essence that puts out the fire barrier.
    if (boss && _main_soul == Soul::HanBingXuanNv && !DataControl::GetMieHuo() &&
        MaterialBag::Instance()->GetItemCount(Mat::HanBingJingHua) == 0) {
        Drop(Mat::HanBingJingHua, 1);
        TalkManager::Instance()->ShowMieHuoTip();
    }
    if (_map.IsInMine() || _group._is_chest) DropGems();
}

void Reward::DropGems() {
    std::vector<Mat> kinds;
    // Relies on the mine souls and the gem materials being declared in the same order: the soul
    // two after MineRed gives the material two after Gem_Red.
    if (_main_soul >= Soul::MineRed && _main_soul <= Soul::MineOrange)
        kinds.push_back(static_cast<Mat>(ToInt(Mat::Gem_Red) + ToInt(_main_soul) - ToInt(Soul::MineRed)));
    const bool mine_boss = _main_soul == Soul::MineBoss1 || _main_soul == Soul::MineBoss2;
    for (int left = mine_boss ? 3 : _main_soul == Soul::ChestMonster ? 2 : 0; left > 0; --left)
        kinds.push_back(Gem::GetRandomGemType(kinds));
    for (const Mat kind : kinds) {
        const int count = _group._is_chest ? Roll(1, 3) + _run_difficulty / 15 : Roll(2, 5) + _map._fuben_difficulty;
        // Full sets are dropped already combined, one star up. If a set were 3, a count of 7 would
        // give 1 plain gem and 2 of star 1.
        Drop(kind, count % Gem::GetCombineMatCount());
        Drop(kind, count / Gem::GetCombineMatCount(), 1);
    }
}

void Reward::DropLuckyGem() {
    const int level = _group.GetMaxLevel();
    if (level < 11 || level > 60) return;
    // A level 45 boss ends at 0.016 * 6 = 9.6%, and the second, separate roll has a hundredth of
    // that.
    float chance = level <= 40 ? 0.01f : level <= 50 ? 0.016f : 0.024f;
    if (_group._type == Kind::Rare) chance *= 2;
    if (_group._type == Kind::Boss) chance *= 6;
    if (Random::Shared().Value() <= chance) Drop(Gem::GetRandomGemType(), 1);
    if (Random::Shared().Value() <= chance * 0.01f) Drop(Mat::DaKongQi, 1);
}

// A direct win skips the team's gold bonuses, yet the night blessing applies either way. _gold
// itself is changed, so this is to be called once per reward. The result is the whole amount
// credited, which the map tip then shows.
int Reward::PayGold(bool direct_win) {
    if (!direct_win)
        _gold = std::trunc(_gold * TeamFactor(eMapBuffType::ZhaoCai, eGiftType::FuHao, _data.GetTeamExtraGold()));
    if (_map.IsInEvenIce()) {
        if (const float factor = NightBlessingFactor(); factor > 1) _gold = std::trunc(_gold * factor);
        if (direct_win && _battle._got_yongye_liyu()) _gold *= 2;
    }
    const int gold = Truncate(_gold);
    _data.AddGold(gold, _delay);
    return gold;
}

void Reward::ShareExperience() {
    _exp *= TeamFactor(eMapBuffType::KaiZhi, eGiftType::CaoLian, _data.GetTeamExtraExp());
    if (_data._yueka_valid(true)) _exp *= 1.5f;
    Units receivers;
    // Heroes at the top level are left out, so they do not lower the share of the rest.
    for (CharControl* hero : _data._heros) {
        if (hero->GetTeamPos() >= 0 && hero->_charState._level < _data._maxLevel) receivers.push_back(hero);
    }
    // Indexed by the number of receivers: 1000 experience among 3 gives 700 to each, 2100 in all.
    constexpr std::array kShares = {1.f, 1.f, 0.8f, 0.7f, 0.6f, 0.55f};
    const float share = receivers.size() < kShares.size() ? kShares[receivers.size()] : 1;
    for (CharControl* hero : receivers) hero->AddExp(Truncate(_exp * share), true, _delay * 1.5f);
}

void Reward::DropNightHoard() {
    if (_group._s_type != eEnemySpecialType::EvenIce || !MoHun::IsBoss(_main_soul)) return;
    const NightHoard hoard = NightHoardOf(_run_difficulty, _group._is_chest);
    for (int i = 0; i < hoard.pieces; ++i) {
        // A lone piece is legendary by difficulty, 80% at 3 and certain at 5. With more pieces the
        // first is certain and the others use the hoard's chance.
        const bool legendary =
            hoard.pieces == 1 ? Chance(0.5f + 0.1f * _run_difficulty) : i == 0 || Chance(hoard.further_legendary);
        const auto piece = MakePiece(BattleControl::GetEquipmentLevel(_base_level), legendary ? 5 : 4, hoard.ancient);
        piece->_data.SetForgeLv(_battle.GetDropEquipForgeLv());
        Drop(piece);
    }
}

Vec3 Reward::RollPlace() const {
    const PlayerControl* model = _group.GetSubModel();
    const float x = _side * Random::Shared().Range(-0.1f, 0.1f), z = Random::Shared().Range(-0.1f, 0.1f) - 0.1f;
    return (model ? model->object() : _group.object()).WorldPosition() + Vec3(x, 0.5f, z);
}

void Reward::Drop(std::shared_ptr<ItemBase> item) {
    const Vec3 place = RollPlace();
    _map.DropItem(std::move(item), place, RollDelay(), true);
}

void Reward::Drop(Mat type, int count, int star) {
    // A count of 0 or less drops nothing, so callers can pass remainders and halved amounts
    // unchecked.
    if (count >= 1) Drop(EquipMatItem::GenerateEquipMatByType(type, count, star));
}

}  // namespace

void BattleControl::GetBattleReward(EnemyGroupDefine& enemy, float delay, bool direct_win) {
    Reward reward(enemy, delay);
    reward.RollMembers();
    reward.RollKind();
    reward.ApplyDifficulty();
    reward.RollEquipment();
    reward.DropRolled();
    reward.DropNightCurrencies();
    reward.DropMapMaterials();
    reward.DropLuckyGem();
    Start(ShowMapGetCoin(reward.PayGold(direct_win), delay));
    reward.ShareExperience();

    const MapControl& map = *MapControl::Instance();
    if (enemy._s_type == eEnemySpecialType::Normal && map._cur_map_index == "4_9" &&
        reward.main_soul() == Soul::RongYanMoLong)
        TalkManager::Instance()->Clear50();
    SaveTeam();
    reward.DropNightHoard();
    if (enemy._type == Kind::Boss && map.GetMapLv() >= 10) _review_due.Emit(5);
}

int BattleControl::GetDropEquipForgeLv() const {
    const MapControl& map = *MapControl::Instance();
    if (!map.IsInEvenIce()) {
        const int difficulty = map.GetCurFuBenDifficulty();
        if (difficulty < 3) return 0;
        // At difficulty 3 a roll of 6 gives level 2 and 7 to 11 give level 1; from difficulty 6 on
        // it is level 2 every time.
        return Roll(6, 12) > 2 * difficulty ? 1 : 2;
    }
    const int difficulty = _evenice_difficulty();
    if (difficulty < 80) return 0;
    const int level = Roll(80, 100) <= difficulty;
    const int beyond = _yibian_difficulty();
    // Each full ten beyond adds a level, and the rest is a chance of one more: 23 adds 2, plus 1
    // when a roll of 0 to 9 is at most 3, so 4 times in 10.
    return beyond < 1 ? level : level + beyond / 10 + (Roll(0, 10) <= beyond % 10);
}

Routine BattleControl::ShowMapGetCoin(int gold, float delay) {
    const EnemyGroupDefine* group = MapControl::Instance()->GetCurrentEnemy();
    if (!group || !group->GetHud()) co_return;
    const Ref<Object> plate = &group->GetHud()->object();
    const Ref<Object> tip = &Utils::QuickInstantiate(GlobalThings::Instance()->_map_get_coin_tip, *plate->parent());
    tip->position = plate->position;
    co_await Seconds(delay);
    // Either object may be gone after the wait, so both are tested again; the plate's position is
    // read anew in case it moved.
    if (!tip) co_return;
    if (plate) tip->position = plate->position;
    tip->Get<MapGetGoldTip>()->Setup(gold, delay * 0.5f);
}
