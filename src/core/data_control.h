#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/data/account_records.h"
#include "core/data/currencies.h"
#include "core/data/daily_records.h"
#include "core/data/mode_records.h"
#include "core/data/progress_records.h"
#include "core/data/save_slots.h"
#include "core/data/world_records.h"
#include "platform/scene/component.h"

class CharControl;
struct RoleDataReport;

// Everything that is saved about the player. Records that stand by themselves are grouped in the bases, under
// core/data/; here are the game-wide limits, whatever spans the groups, and the storage of items and heroes.
class DataControl : public Component,
                    public Currencies,
                    public AccountRecords,
                    public WorldRecords,
                    public ModeRecords,
                    public DailyRecords,
                    public ProgressRecords,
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

    // Bags, docks and shop stocks: defined in items/.
public:
    using SaveSlots::ClearBag;

    // Heroes, teams and questions about the roster: defined in units/.
public:
    // The order in which a free team slot is sought, for a hero of the front row and of the back.
    static constexpr int _pos_order_front[] = {1, 2, 0, 4, 5, 3};
    static constexpr int _pos_order_back[] = {4, 5, 3, 1, 2, 0};
    float _heroExtraArtifact = 0;
    float _heroExtraPetFood = 0;

    // The seeded random streams: defined in items/.
};
