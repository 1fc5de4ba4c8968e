/*
 * Checks what DataControl loads, saves, reports and wipes, inside a scene built by GameTest. A
 * test usually writes to the store or the settings first and then calls Restart or LoadAllData,
 * since values already in memory, such as the gold, do not follow a later change to their keys.
 * Results are read from getters and fields, from the store itself, or from signals connected
 * before the call under test. Store and settings outlive a Restart, which is how a saved value is
 * told from one held only in memory.
 */
#include "core/data_control.h"

#include <gmock/gmock.h>

#include "core/test_bed.h"
#include "platform/base/date_time.h"
#include "platform/base/strings.h"
#include "platform/store/store.h"
#include "platform/system/channel.h"
#include "platform/system/settings.h"
#include "platform/text/text.h"
#include "support/game_test.h"

using testing::ElementsAre;

namespace {

using DataControlTest = GameTest;

TEST_F(DataControlTest, ANewGameStartsInThePlayersLanguage) {
    EXPECT_EQ(data().GetGold(), 1);
    EXPECT_EQ(data().GetDiamond(), 100);
    EXPECT_EQ(data()._game_progress, eGameProgress::FirstRun);
    // The setting is written before Restart because the language is taken up at start. CnOrEn must
    // then agree with the text module: true for Chinese, false for English.
    for (const auto& [setting, language] : {std::pair{"zh", Language::Chinese}, {"en", Language::English}}) {
        settings::Set("language", setting);
        Restart();
        EXPECT_EQ(text::CurrentLanguage(), language);
        EXPECT_EQ(data().CnOrEn(), language == Language::Chinese);
    }
}

// What the game has when its edition sets nothing of its own: other rules lean on these.
TEST_F(DataControlTest, AnEditionThatSetsNoLimitsKeepsTheGamesOwn) {
    {
        // Constructing a DataControl directly makes it the Instance in place of the scene's own.
        // The test calls no load on it, so its fields show the built-in values.
        const auto fresh = std::make_unique<DataControl>();
        EXPECT_EQ(DataControl::Instance(), fresh.get());
        const DataControl& d = *fresh;
        // The name in a row serves only the failure message, so that one loop can still say which
        // limit differs.
        const std::tuple<const char*, int, int> limits[] = {
            {"max_qianneng_lv", d._max_qianneng_lv, 600},
            {"item_max_count", d._item_max_count, 999},
            {"maxXianRenZhangCiCount", d._maxXianRenZhangCiCount, 199},
            {"maxYeShuiJingCount", d._maxYeShuiJingCount, 9999},
            {"maxQianNengShiCount", d._maxQianNengShiCount, 9999},
            {"maxJingYanShuCount", d._maxJingYanShuCount, 9999},
            {"maxZhiReZhiHan", d._maxZhiReZhiHan, 2999},
            {"maxYuanGuYuShiCount", d._maxYuanGuYuShiCount, 1999},
            {"maxYuanGuSuiPianCount", d._maxYuanGuSuiPianCount, 1999},
            {"max_battle_hero", d._max_battle_hero, 5},
            {"maxLevel", d._maxLevel, 10},
            {"max_Skill_Level", d._max_Skill_Level, 10},
            {"max_heaven_diff", d._max_heaven_diff, 50},
            {"max_fuben_valid_diff", d._max_fuben_valid_diff, 5},
            {"maxEquipLevel", d._maxEquipLevel, 50},
            {"maxMoHunStar", d._maxMoHunStar, 4},
            {"equipment_lv", d._equipment_lv, 10},
            {"add_anger_by_damage", d._add_anger_by_damage, 4},
            {"add_anger_by_skill_base", d._add_anger_by_skill_base, 6},
            {"add_anger_by_skill", d._add_anger_by_skill, 5},
        };
        for (const auto& [name, value, expected] : limits) EXPECT_EQ(value, expected) << name;
        EXPECT_EQ(d._game_version, 0);
        EXPECT_TRUE(d._cn_or_en);
        EXPECT_EQ(d.GetLastPlayTime(), 0);
        EXPECT_EQ(d._game_progress, eGameProgress::FirstRun);
        EXPECT_FALSE(d._game_progress_done);
    }
    // The object that had become the Instance died at the closing brace, so the scene is built
    // anew to have a living one again.
    Restart();
}

TEST_F(DataControlTest, TheSaveVersionRisesOnlyWhenAsked) {
    // With no stored version the count starts at 1. Gold, diamonds, a chest and the progress are
    // then changed and a restart made, and it must still be 1.
    store::Delete("save_version");
    Restart();
    data().AddGold(5);
    data().AddDiamond(5);
    data().SaveChestState("c120");
    data().SaveGameProgress(eGameProgress::KillInitEnemy, true);
    Restart();
    EXPECT_EQ(data().GetSaveVersion(), 1);
    // The first rise gives 2 and has to be stored to survive the restart; the second makes it 3.
    // Had the first stayed in memory only, the store would hold 2 here.
    data().AddSaveVersion();
    Restart();
    data().AddSaveVersion();
    EXPECT_EQ(store::Get<int>("save_version"), 3);

    // The wipe empties the store but not the loaded version, so the next rise continues from 3 and
    // writes 4 instead of beginning again at 1.
    DataControl::ClearAllData();
    EXPECT_TRUE(store::Keys().empty());
    EXPECT_EQ(data().GetSaveVersion(), 3);
    data().AddSaveVersion();
    EXPECT_EQ(store::Get<int>("save_version"), 4);
}

TEST_F(DataControlTest, TheFirstMapIsNeverADungeonNorADamagedIndex) {
    std::pair<std::string, bool> chosen;
    // The choice is announced by signal, not returned. The handler keeps only the latest pair, so
    // each comparison must follow its own InitGotoMap.
    data()._first_map_chosen.Connect([&](const std::string& index, bool at_stone) { chosen = {index, at_stone}; });
    // Left is the saved index, right the map expected at start. An index that may not be resumed,
    // or that is not two numbers joined by one underscore, falls back to 0_0. The second number is
    // compared whole and not by its first digits: 3_10 is refused while 3_100 is kept.
    for (const auto& [saved, first] : {std::pair{"3_5", "3_5"},
                                       {"50_2", "50_2"},
                                       {"3_10", "0_0"},
                                       {"0_10", "0_0"},
                                       {"3_100", "3_100"},
                                       {"80_1", "80_1"},
                                       {"70_0", "0_0"},
                                       {"60_0", "0_0"},
                                       {"90_0", "0_0"},
                                       {"", "0_0"},
                                       {"3_x", "0_0"},
                                       {"1_2_3", "0_0"}}) {
        DataControl::SetCurMapIndex(saved);
        data().InitGotoMap();
        EXPECT_EQ(chosen, std::pair(std::string(first), true)) << saved;
    }
    // The debug index skips the check above: 70_0, replaced by 0_0 in the table, now goes through
    // as it is. The start line flag turns the second value of the signal to false.
    TestBed::Instance()->_debug_map_index = "70_0";
    TestBed::Instance()->_debug_map_from_startline = true;
    data().InitGotoMap();
    EXPECT_EQ(chosen, std::pair(std::string("70_0"), false));
}

TEST_F(DataControlTest, AChannelIsKnownByItsIdentifierAndToldOfThePlayer) {
    // Platform and identifier are set before Restart because the channel is worked out while the
    // scene starts.
    settings::Set("platform", "Android");
    settings::Set("application_id", "com.torvane.quillfen.mi");
    Restart();
    EXPECT_EQ(TestBed::Instance()->_android_platform, eAndroidPlatform::XiaoMi);

    // Both times are the device's own clock, in seconds from the first day of year 1.
    device_clock::Replace(DateTime::FromSeconds(63'745'056'000));
    std::vector<std::string> reports;
    // The fields that are the same in every report are checked inside the handler; only the type
    // and the role name are collected, to be compared in order at the end.
    data()._role_reported.Connect([&](const RoleDataReport& report) {
        EXPECT_EQ(std::tie(report.role_create_time, report.role_level_up_time),
                  std::tuple("63745056000", "63745056000"));
        EXPECT_EQ(report.role_id, DataControl::GetUUID());
        EXPECT_EQ(report.role_level, std::to_string(data().GetHeroAvgLevel()));
        EXPECT_EQ(std::tie(report.money, report.server_id, report.server_name), std::tuple(1, 1, "u_server1"));
        reports.push_back(std::to_string(report.data_type) + " " + report.role_name);
    });
    data().LoadAllData();
    data().SaveGameProgress(eGameProgress::KillInitEnemy, false);
    // Reports made before this call carry u_temp as the role name; the load after it uses the
    // stored address behind the same u_ prefix.
    DataControl::SetEmail("yun@example.org");
    data().LoadAllData();
    // The last two loads must add nothing to the list: one runs under Tap on Android, the other on
    // IPhone with the channel back at XiaoMi. Platform and channel both have to fit before a
    // report is sent.
    TestBed::Instance()->_android_platform = eAndroidPlatform::Tap;
    data().LoadAllData();
    TestBed::Instance()->_android_platform = eAndroidPlatform::XiaoMi;
    settings::Set("platform", "IPhone");
    data().LoadAllData();
    EXPECT_THAT(reports, ElementsAre("2 u_temp", "3 u_temp", "3 u_yun@example.org"));
}

TEST_F(DataControlTest, TheReviewPageGoesByLanguageThenChannel) {
    // Each address is set to the name of its own page, so the string returned tells directly which
    // setting was read.
    for (const std::string page : {"cn", "en", "android", "android_hw", "android_xm", "android_oppo", "android_yyb"})
        settings::Set("review_url_" + page, page);
    using enum eAndroidPlatform;
    // Language is decided first: English gives en even for XiaoMi on Android. Chinese off Android
    // gives cn, and only Chinese on Android looks at the channel. Vivo and Bilibili have no page
    // set above and expect an empty address.
    for (const auto& [language, platform, channel, page] : {std::tuple{Language::English, "Android", Oppo, "en"},
                                                            {Language::Chinese, "IPhone", Oppo, "cn"},
                                                            {Language::Chinese, "Android", Tap, "android"},
                                                            {Language::Chinese, "Android", Oppo, "android_oppo"},
                                                            {Language::Chinese, "Android", HuaWei, "android_hw"},
                                                            {Language::Chinese, "Android", XiaoMi, "android_xm"},
                                                            {Language::Chinese, "Android", YingYongBao, "android_yyb"},
                                                            {Language::English, "Android", XiaoMi, "en"},
                                                            {Language::Chinese, "Android", Vivo, ""},
                                                            {Language::Chinese, "Android", Bilibili, ""}}) {
        // No Restart is needed here: language, platform and channel are all looked up when the
        // address is asked for.
        text::SetLanguage(language);
        settings::Set("platform", platform);
        TestBed::Instance()->_android_platform = channel;
        EXPECT_EQ(DataControl::GetReviewUrl(), page);
    }
    // On the developer's desktop, the switch takes the Android pages.
    settings::Set("platform", "Editor");
    TestBed::Instance()->_android_platform = XiaoMi;
    EXPECT_EQ(DataControl::GetReviewUrl(), "cn");
    TestBed::Instance()->_android_editor = true;
    EXPECT_EQ(DataControl::GetReviewUrl(), "android_xm");
}

TEST_F(DataControlTest, TheWipeBeforeARestoreLeavesOnlyWhatBelongsToTheDevice) {
    // Neighbouring names mark where the wipe stops. It takes hero15_equip_5 but leaves
    // hero1_equip_6, takes dq_4 but leaves dq_5, and takes forge_lv but leaves forge_level.
    // Deleting by a common prefix would therefore remove too much.
    const auto carried = Split(
        "gold diamond buyfirst buyfirst328_yy buy1_HD68_5 forge_lv game_progress chest_opened chest_fb_opened0 "
        "door_fb_opened5 enemy_fb_killed5 enemy_fb_killed_mine enemy_fb_killed_fireland fb_difficulty0_10 "
        "fb_valid_diff5_10 ZhouYuQuest DailyChest DayEnemyOpen lianjin0_p lianjin4_p tulu_equip28 v_gift_v0 v_gift_v19 "
        "ei_reward_5 ei_reward_200 tl_reward_10 tl_reward_500 payreward_0 payreward_19 max_sd max_td_r min_bt "
        "yueka_day "
        "hero0_level hero15_equip_5 hero15_equip1_0 hero15_mohun1 team_pos dq_4 lastxrztime4 ei_shop_state "
        "tulu_equip1 tulu_equip12 tulu_equip20 realname sfz lastplaytime buy1_HD68_0 yueka_got hero2_state "
        "hero2_equipsindex",
        ' ');
    const auto kept = Split(
        "uuid uid email soundon save_version last_savetime logining hero16_level hero1_equip_6 hero1_equip1_7 "
        "total_buy_price totalpay resetmine_time mine_difficulty lastrewardtime rewardseg forge_level tulu_equip6 "
        "tulu_equip9 tulu_equip13 tulu_equip29 ei_reward_7 tl_reward_15 dq_5 lastxrztime5 battle_speed",
        ' ');
    // The value 1 has no meaning of its own; afterwards only the presence of the key is checked.
    for (const auto& key : carried) store::Set(key, 1);
    for (const auto& key : kept) store::Set(key, 1);
    DataControl::SetPassword("peach garden");
    data().SetGold(250);
    data().ClearAllServerData();
    // The wipe works on the store alone: the gold key is gone, yet the amount in memory is still
    // 250.
    EXPECT_EQ(data().GetGold(), 250);
    for (const auto& key : carried) EXPECT_FALSE(store::Has(key)) << key;
    for (const auto& key : kept) EXPECT_TRUE(store::Has(key)) << key;
    EXPECT_EQ(DataControl::GetPassword(), "peach garden");
}

// The scene's own values of the build switches, in place before the scene starts.
class SceneSwitchesTest : public GameTest {
protected:
    // The base builds the scene first, so that there is a TestBed to write to and these values are
    // the last ones set. Restart comes through here again, so a test changes the two fields below
    // and then restarts.
    void BuildScene(Object& root) override {
        GameTest::BuildScene(root);
        TestBed::Instance()->_android_platform = _scene_channel;
        TestBed::Instance()->_begin_clear_alldata = _begin_clear_alldata;
    }
    eAndroidPlatform _scene_channel = eAndroidPlatform::Tap;
    bool _begin_clear_alldata = false;
};

TEST_F(SceneSwitchesTest, OnlyTheFourKnownIdentifiersOverrideTheScenesChannel) {
    using enum eAndroidPlatform;
    settings::Set("platform", "Android");
    // Columns are the scene's channel, the application identifier and the channel expected. An
    // identifier that is not known leaves the scene's choice alone, and a known one wins over any
    // scene value: Vivo with the mi identifier becomes XiaoMi.
    for (const auto& [scene, identifier, channel] : {std::tuple{Tap, "com.quillfen.huawei", HuaWei},
                                                     {Tap, "com.torvane.quillfen.mi", XiaoMi},
                                                     {Tap, "quillfen.nearme.gamecenter", Oppo},
                                                     {Tap, "com.torvane.quillfen.bilibili", Bilibili},
                                                     {Tap, "com.quillfen.other", Tap},
                                                     {Vivo, "com.quillfen.vivo", Vivo},
                                                     {YingYongBao, "com.quillfen.other", YingYongBao},
                                                     {Vivo, "com.torvane.quillfen.mi", XiaoMi}}) {
        _scene_channel = scene;
        settings::Set("application_id", identifier);
        Restart();
        EXPECT_EQ(TestBed::Instance()->_android_platform, channel) << identifier;
    }
    // The identifier is still the one from the last row, which gave XiaoMi on Android. On another
    // platform it is ignored and the scene's Vivo stays.
    settings::Set("platform", "IPhone");
    _scene_channel = Vivo;
    Restart();
    EXPECT_EQ(TestBed::Instance()->_android_platform, Vivo);
}

TEST_F(SceneSwitchesTest, TheWipeSwitchEmptiesTheStoreBeforeTheLoad) {
    // These values are stored before the switch is turned on, and the wipe happens during the
    // Restart. If it came after the load, the gold would read 500 and the red stones 3.
    store::Set("gold", 500.0);
    store::Set("stone_red", 3);
    store::Set("lastplaytime", int64_t{63'745'056'000});
    _begin_clear_alldata = true;
    Restart();
    EXPECT_EQ(data().GetGold(), 1.0);
    EXPECT_EQ(data().GetStoneRed(), 10);
    // Loading a default does not write it back: the gold is 1 in memory while its key stays
    // absent.
    EXPECT_FALSE(store::Has("gold"));
    // The last play time is read before the wipe.
    EXPECT_FALSE(store::Has("lastplaytime"));
    EXPECT_EQ(data().GetLastPlayTime(), 63'745'056'000);
}

TEST_F(DataControlTest, AFreshStoreLoadsTheStartingCounters) {
    EXPECT_EQ(data()._game_progress, eGameProgress::FirstRun);
    EXPECT_FALSE(data()._game_progress_done);
    EXPECT_EQ(data().GetGold(), 1.0);
    EXPECT_EQ(std::tuple(data().GetArtifactPieceCount(), data().GetSkillScrollCount()), std::tuple(0, 0));
    EXPECT_EQ(std::tuple(data().GetStoneRed(), data().GetStoneGreen(), data().GetStoneBlue(), data().GetStoneYellow(),
                         data().GetStoneBlack()),
              std::tuple(10, 10, 10, 10, 10));
    EXPECT_EQ(data()._last_map_difficulty, 0);
    // The map's own reader has its own default.
    EXPECT_EQ(DataControl::GetMapDifficulty(), 1);

    // Only a stored 1 means done. The 2 is there because a plain conversion to bool would take it
    // for true.
    for (const auto& [stored, done] : {std::pair{2, false}, {1, true}, {0, false}}) {
        store::Set("game_progress_done", stored);
        data().LoadAllData();
        EXPECT_EQ(data()._game_progress_done, done) << stored;
    }
    // The forge's level is loaded from its own key, not from the forge screen's.
    store::Set("forge_lv", 4);
    data().LoadAllData();
    EXPECT_EQ(data()._forge_level, 1);
    EXPECT_EQ(DataControl::GetForgeLv(), 4);
}

TEST_F(DataControlTest, TheLoadAnnouncesGoldThenDiamondsBeforeAnyHero) {
    store::Set("gold", 345.5);
    store::Set("diamond", 12);
    std::vector<std::string> heard;
    // Both handlers are connected after the scene has started, so they hear only the load below.
    // They share one list, which fixes the order of the two signals and that each comes once.
    data()._gold_changed.Connect([&](double gold) { heard.push_back("gold " + ShortestText(gold)); });
    data()._diamond_changed.Connect([&](int diamonds) { heard.push_back("diamond " + std::to_string(diamonds)); });
    data().LoadAllData();
    EXPECT_THAT(heard, ElementsAre("gold 345.5", "diamond 12"));
}

TEST_F(DataControlTest, TheMainlandIsToldByTheSystemsLocale) {
    const char* kept = std::getenv("LC_ALL");
    // The text is copied because setenv may invalidate what getenv returned. From here on the
    // pointer only tells whether the variable was set at all.
    const std::string before = kept ? kept : "";
    // Language and region decide together, with or without an encoding suffix: zh alone is not
    // enough, as zh_TW and zh_HK show.
    for (const auto& [locale, mainland] : {std::pair{"zh_CN.UTF-8", true},
                                           {"zh_SG", true},
                                           {"zh_TW.UTF-8", false},
                                           {"zh_HK", false},
                                           {"en_US.UTF-8", false}}) {
        setenv("LC_ALL", locale, 1);
        EXPECT_EQ(DataControl::GetSystemLanguageCnMainLand(), mainland) << locale;
    }
    // A variable that was unset is removed again and not left empty, so later tests see the
    // environment as it was.
    kept ? setenv("LC_ALL", before.c_str(), 1) : unsetenv("LC_ALL");
}

}  // namespace
