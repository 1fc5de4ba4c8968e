#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/data/account_records.h"
#include "core/data/currencies.h"
#include "core/data/daily_records.h"
#include "core/data/dock_records.h"
#include "core/data/mode_records.h"
#include "core/data/progress_records.h"
#include "core/data/save_slots.h"
#include "core/data/shop_records.h"
#include "core/data/world_records.h"
#include "platform/scene/component.h"

class CharControl;
class ConsumeItem;
class EquipMatItem;
class Equipment;
class MoHun;
struct RoleDataReport;
enum class eHeroPositionType : int;

// Everything that is saved about the player. Records that stand by themselves are grouped in the bases, under
// core/data/; here are the game-wide limits, whatever spans the groups, and the storage of items and heroes.
class DataControl : public Component,
                    public Currencies,
                    public AccountRecords,
                    public WorldRecords,
                    public ModeRecords,
                    public DailyRecords,
                    public ProgressRecords,
                    public DockRecords,
                    public ShopRecords,
                    public SaveSlots {
public:
    DataControl();
    static DataControl* Instance();

    // The edition and its limits. content/game.yaml overrides some of these.
    float _game_version = 0;
    bool _cn_or_en = true;  // Chinese or English
    int _starting_diamonds = 0;
    int _maxLevel = 10;
    int _max_Skill_Level = 10;
    int _max_qianneng_lv = 600;  // a hero's potential
    int _maxEquipLevel = 50;
    int _maxMoHunStar = 4;  // souls and soul gems
    int _max_battle_hero = 5;
    int _max_heaven_diff = 50;
    int _max_fuben_valid_diff = 5;
    int _add_anger_by_damage = 4;
    int _add_anger_by_skill_base = 6;
    int _add_anger_by_skill = 5;
    int _equipment_lv = 10;  // of a developer's grants

    // How many of a material make a full stack.
    int _item_max_count = 999;
    int _maxXianRenZhangCiCount = 199;  // thorns
    int _maxYeShuiJingCount = 9999;     // night crystals
    int _maxQianNengShiCount = 9999;    // potential stones
    int _maxJingYanShuCount = 9999;     // experience books
    int _maxZhiReZhiHan = 2999;         // essences of fire and ice
    int _maxYuanGuYuShiCount = 1999;    // ancient jade
    int _maxYuanGuSuiPianCount = 1999;  // ancient fragments

    // A hero's place here is its `_char_index`, which the stored keys use: the order must never change.
    std::vector<Ref<CharControl>> _heros;

    bool CnOrEn() const { return _cn_or_en; }
    static bool GetSystemLanguageCnMainLand();
    // Where this edition is reviewed; empty when there is no such page.
    static std::string GetReviewUrl();

    void LoadAllData();
    // Forgets everything, the password too. Neither wipe touches what is in memory.
    static void ClearAllData();
    // Forgets what the cloud carries, before a restore.
    void ClearAllServerData();

    // Rises as heroes and bags change; the cloud compares it with its own.
    int GetSaveVersion();
    void AddSaveVersion();
    void SetSaveVersion(int save_v);
    using SaveSlots::SetSaveVersion;

    // Asks for the first map of this run: its index, and whether to arrive at its teleport stone.
    void InitGotoMap();
    Signal<const std::string&, bool> _first_map_chosen;

    // Tells the channel's SDK about the player; the types are those of RoleDataReport.
    void ReportToPlatform(int report_type);
    Signal<const RoleDataReport&> _role_reported;

    // The daily reset: true when a new day had begun, `add_sec` from now.
    bool CheckFuBenItemState(int64_t add_sec);
    // Only the clock turns the day, so this does nothing.
    static void AddOneDay() {}

    // The soul arena says how many boss rosters it has, and draws new ones when the day is reset.
    std::function<int()> _lianhun_boss_count = [] { return 0; };
    Signal<> _lianhun_reset;
    int GetLianHunBossIndex(int i);
    static void SetLianHunBossIndex(int i, int index) { WriteInt(Key("lh_boss", i), index); }
    // Both are drawn again when next read.
    static void ForgetLianHunBosses() { DeleteKeys({Key("lh_boss", 1), Key("lh_boss", 2)}); }

    int GetHeavenDifficulty() const { return ReadDifficulty("heaven_difficulty", _max_heaven_diff); }
    static void SetHeavenDifficulty(int diff) { WriteInt("heaven_difficulty", diff); }

    // The shop says whether the monthly card is valid; the card speeds up battles and lends a cactus field.
    std::function<bool(bool check_online)> _yueka_valid = [](bool) { return false; };
    int GetBattleSpeedMulti() const { return _yueka_valid(true) ? ReadInt("battle_speed", 1) : 1; }
    static void SetBattleSpeedMulti(int speed) { WriteInt("battle_speed", speed); }
    int GetFieldCount() const { return GetFieldCountClear() + (_yueka_valid(false) ? 1 : 0); }
    static int GetFieldYongYeCount() { return GetBuyFirst("328_yy") ? 2 : 0; }

    // From this version on, the cloud carries the opened chests and the collection book in their short forms.
    static constexpr float kCompactCloudVersion = 1.74f;
    std::string GetChestOpenedStr() const;
    // A developer's checks of those forms: each writes a sample to the error log.
    static void TestReverseChestOpenedStrHex();
    static void TestReverseTuLuStateStr();
    static void TestQianDaoState();
    static void TestQianDaoStateRev();

private:
    void OnCreate() override;
    void OnStart() override;
    void ApplyLanguage() const;

    int _save_ver = 0;  // 0 until it is first read

    // The bags: defined in items/storage/.
public:
    // An add gives the item the lowest free slot, and is false when there is none. A refresh rewrites the item's
    // slot if that is in use. The bags call these: change a bag through `EquipmentBag`, `MaterialBag` or `SoulBag`.
    bool AddToBag(ItemBase& item);
    void RemoveFromBag(int save_id);
    bool UpdateBagEquipment(const Equipment& equip);  // a refresh that raises the save version
    static void RefreshBag(const ItemBase& item);
    static void ClearBag();
    using SaveSlots::ClearBag;
    static void LoadBag();

    bool AddToMatBag(ItemBase& item);
    void RemoveFromMatBag(int save_id);
    static void RefreshMatBag(const ItemBase& item);
    static void ClearMatBag();
    static void LoadMatBag();

    bool AddToMoHunBag(MoHun& mohun);
    static void RemoveFromMoHunBag(int save_id);
    static void RefreshMoHunBag(const MoHun& mohun);
    static void ClearMoHunBag();
    static void LoadMoHunBag();

    // For the cloud, by slot and not by cell. The empty text frees a slot.
    static std::string GetEquipBagPageStr(int from, int count);
    static std::string GetItemBagPageStr(int from, int count);
    static std::string GetMoHunBagPageStr(int from, int count);
    static void SetEquipBagItem(int index, std::string_view data);
    static void SetItemBagItem(int index, std::string_view data);
    static void SetMoHunBagItem(int index, std::string_view data);

    // The soul box in a slot of the cauldron, and when it went in. Null is an empty slot.
    static constexpr int kSoulMatSlots = 3;
    static void SaveSoulMat(int index, const EquipMatItem* mat, int64_t time);
    static std::shared_ptr<EquipMatItem> GetSoulMat(int index);
    static int64_t GetSoulMatInTime(int index) { return ReadLong(Key("soul_mat", index, "_time")); }
    // Whether thorns of that material type wait for the player's word.
    static bool GetForbidAutoUse(int item_index) { return ReadFlag(Key("item_f_autouse_", item_index)); }
    static void SetForbidAutoUse(int item_index, bool forbid) { WriteFlag(Key("item_f_autouse_", item_index), forbid); }
    static void SaveItem(int pos, const ConsumeItem* item);

    // A developer's grants, which go into the bags. The first grants nothing, and the last logs the heroes' runes.
    static void GetEquip() {}
    void Get12345StarEquip() const;
    void GetFixedWeapon() const;
    void GetFixedEquip() const;
    static void GetMoCao();
    static void GetMoHuaZhiHe();
    static void GetSkillRune();
    static void GetYeShuiJing();
    static void GetQianNengShi();
    static void GetDaKongQi();
    static void GetYinYangShenShi();
    static void GetAllHunZhu();
    static void GetYuanGuSuiPian();
    static void GetAllGem();
    static void GetYongYeFuShi();
    static void GetExpBook();
    static void GetAllConsumeItem();
    static void GetXRZ();
    static void GetYYXRZ();
    static void GetYuanGuYuShi();
    static void GetAllMoHun();
    void GetRuneCount() const;

private:
    bool AddSaveVersionIf(bool changed);

    // Heroes, teams and questions about the roster: defined in units/.
public:
    // The order in which a free team slot is sought, for a hero of the front row and of the back.
    static constexpr int _pos_order_front[] = {1, 2, 0, 4, 5, 3};
    static constexpr int _pos_order_back[] = {4, 5, 3, 1, 2, 0};

    // Fills `_heros` from content/heroes/, with every hero locked.
    void MakeRoster();
    // Hero 0 is hired if need be. A damaged record falls back to its defaults, and leaves the others alone.
    void LoadHeroState(int i);
    // `only_exp` leaves out the record of the hire and the skills.
    void SaveHeroState(int i, bool only_exp);
    // `index` is the equipment set. Null empties the place.
    void SaveHeroEquipment(int i, int pos, const Equipment* equipment, int index);
    void SaveHeroMoHun(int i, const MoHun* mohun, int index);
    static void SaveHeroEquipsIndex(int i, int index) { SetHeroEquipIndex(i, index); }
    // Hires a hero, in full health and with a weapon. A `level` of 0 or less means the hero's own.
    void UnlockHero(int i, int level);
    void UnlockAllHero();  // only the last to join, for all its name
    static void ClearHeroState();

    // A hero's records as the cloud carries them: only the store is touched. `suffix` is "" or "1", by equipment set.
    static int GetHeroEquipIndex(int i);
    static void SetHeroEquipIndex(int i, int data);
    static std::string GetHeroLevelStr(int i);
    static void SetHeroLevelStr(int i, std::string_view data);
    static std::string GetHeroStateStr(int i);
    static void SetHeroStateStr(int i, std::string_view data);
    static std::string GetHeroEquipStr(int i, std::string_view suffix);
    static void SetHeroEquipStr(int i, std::string_view data, std::string_view suffix);
    static std::string GetHeroMoHunStr(int i, std::string_view suffix);
    static void SetHeroMoHunStr(int i, std::string_view data, std::string_view suffix);

    // The active team preset. It always has six slots, each an index into `_heros` or -1.
    std::vector<int> GetTeamPositions() const;
    static void SetTeamPositions(const std::vector<int>& team_pos);
    int GetNextValidHeroPos(eHeroPositionType pos_type) const;  // -1 when the team is full
    static int GetTeamLeaderHeroIndex();
    static void SetTeamLeaderHeroIndex(int hero_index);
    CharControl* GetLeader() const;  // may be null
    static int GetCurTeamSetIndex() { return ReadInt("teamset_index"); }
    static void SetCurTeamSetIndex(int teamset_index) { WriteInt("teamset_index", teamset_index); }
    // TongBu: whether choosing a preset also switches its heroes to the equipment set of that number.
    static bool GetTeamSetTongBu() { return ReadFlag("teamset_tb"); }
    static void SetTeamSetTongBu(bool is_tongbu) { WriteFlag("teamset_tb", is_tongbu); }
    // Preset 0 as the cloud carries it.
    static std::string GetTeamPositionStr();
    static void SetTeamPositionStr(std::string_view pos_str);

    // A hero's automatic skill orders: the usual one, one against a single enemy and one against a boss.
    static std::vector<int> GetHeroActionPriority(int hero_index);
    static std::vector<int> GetHeroActionSinglePriority(int hero_index);
    static std::vector<int> GetHeroActionBossPriority(int hero_index);
    static bool GetHeroActionSinglePriorityEnable(int hero_index);
    static bool GetHeroActionBossPriorityEnable(int hero_index);
    // An empty list leaves the usual order as it was.
    static void SetHeroActionPriority(int hero_index, const std::vector<int>& actions);
    static void SetHeroActionSinglePriority(int hero_index, bool enable_single, const std::vector<int>& actions);
    static void SetHeroActionBossPriority(int hero_index, bool enable_boss, const std::vector<int>& actions);

    int GetHeroAvgLevel() const;  // of the five highest hired heroes
    int GetHeroMaxLevel(bool only_team) const;
    int GetHeroMaxLevelWithRound() const { return GetHeroMaxLevel(false); }
    int GetUnlockedHeroCount() const;
    // The team's bonuses to battle rewards, in percent.
    float GetTeamExtraGold() const;
    float GetTeamExtraExp() const;
    // Every hero's level and rune levels, for the cloud's check of a save.
    std::string GetBriefHeroInfo() const;

    // No hero grants any of these.
    static double GetAllHeroPower() { return 0; }
    static std::vector<CharControl*> GetBattleHeroList() { return {}; }
    static float GetHeroReduceHireGold() { return 0; }
    static float GetHeroExtraGold() { return 0; }
    static float GetHeroExtraBattleGold(bool /*hasboss*/) { return 0; }
    static float GetHeroExtraArtifactImpl() { return 0; }
    static float GetHeroExtraPetFoodImpl() { return 0; }
    float GetHeroExtraArtifact() const;
    float GetHeroExtraPetFood() const;
    void BackupHeroExtra();
    void ClearBackupHeroExtra();
    float _heroExtraArtifact = 0;
    float _heroExtraPetFood = 0;

    // The seeds and positions of `MyRandom`, which are saved with the first two heroes: defined in units/.
public:
    // Sets the streams up from the loaded heroes, and draws the seeds that they lack.
    void CheckRE();
    // Reseeds stream `re_index` + 1; a `seed` of -1 draws one.
    void ResetRE(int re_index, int seed);
    void SaveREI(int position);
    void SaveRFI(int position);
    void SaveRYI(int position);
    void SaveRMI(int position);
};
