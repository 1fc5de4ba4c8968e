/*
 * Brings the player's data up at launch and handles what spans several groups of records.
 * `OnCreate` reads the limits, sets the language and builds the roster; `OnStart` then loads the
 * save, so the heroes exist before their records are read. The daily reset clears state across the
 * base classes in one go, and signals let listeners act on the chosen first map and on a new day.
 */
#include "core/data_control.h"

#include <algorithm>

#include "core/data/any_radix_convert.h"
#include "core/offline_manager.h"
#include "core/test_bed.h"
#include "platform/base/random.h"
#include "platform/content/content.h"
#include "platform/store/secrets.h"
#include "platform/store/store.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"

namespace {

Ref<DataControl> instance;

// Searched in two directions: `DetectChannel` goes from identifier to platform, and `GetReviewUrl`
// from platform to the name of a setting.
struct Channel {
    eAndroidPlatform platform;
    std::string_view identifier;  // none for a channel that the build has to name
    std::string_view review_setting;
};

constexpr Channel kChannels[] = {
    {eAndroidPlatform::Tap, {}, "review_url_android"},
    {eAndroidPlatform::HuaWei, "com.quillfen.huawei", "review_url_android_hw"},
    {eAndroidPlatform::XiaoMi, "com.torvane.quillfen.mi", "review_url_android_xm"},
    {eAndroidPlatform::Oppo, "quillfen.nearme.gamecenter", "review_url_android_oppo"},
    {eAndroidPlatform::Bilibili, "com.torvane.quillfen.bilibili", {}},
    {eAndroidPlatform::YingYongBao, {}, "review_url_android_yyb"},
};

void DetectChannel() {
    const std::string identifier = application::Identifier();
    // An empty identifier must stop here, for it would match the first channel listed without one.
    if (application::Platform() != RunningPlatform::Android || identifier.empty()) return;
    const auto* channel = std::ranges::find(kChannels, identifier, &Channel::identifier);
    // With no match, the platform that the build has set stays in force.
    if (channel != std::end(kChannels)) TestBed::Instance()->_android_platform = channel->platform;
}

int64_t DayOfYear(const DateTime& time) {
    return (time.ToSeconds() - DateTime{.year = time.year}.ToSeconds()) / (24 * 60 * 60);
}

bool IsNewDay(int64_t last_seconds, int64_t now_seconds) {
    const DateTime last = DateTime::FromSeconds(last_seconds);
    const DateTime now = DateTime::FromSeconds(now_seconds);
    // The year check is needed at New Year, when the day number falls back to its lowest. Dates
    // count and not elapsed hours: 23:59 to 00:01 is a new day.
    return DayOfYear(now) > DayOfYear(last) || now.year > last.year;
}

}  // namespace

// `Instance` returns the object constructed last, and has nothing to return before the first.
DataControl::DataControl() {
    instance = this;
}

DataControl* DataControl::Instance() {
    return instance;
}

void DataControl::OnCreate() {
    content::Read("game.yaml", [this](const content::Node& game) {
        game.Optional("version", _game_version);
        game.Optional("starting_diamonds", _starting_diamonds);
        game.Optional("max_level", _maxLevel);
        game.Optional("max_skill_level", _max_Skill_Level);
        game.Optional("max_equipment_level", _maxEquipLevel);
        game.Optional("max_soul_star", _maxMoHunStar);
    });
    _cn_or_en = application::PreferredLanguage() == Language::Chinese;
    // Already now, for the screens that are built along with the scene.
    ApplyLanguage();
    MakeRoster();
}

void DataControl::OnStart() {
    DetectChannel();
    ApplyLanguage();
    LoadLastPlayTime();
    // The wipe has to come before the load, because it empties the stores but not the fields
    // already filled from them.
    if (TestBed::Instance()->_begin_clear_alldata) ClearAllData();
    LoadAllData();
}

void DataControl::ApplyLanguage() const {
    text::SetLanguage(_cn_or_en ? Language::Chinese : Language::English);
}

bool DataControl::GetSystemLanguageCnMainLand() {
    constexpr std::string_view kTraditional[] = {"zh_TW", "zh_HK", "zh_MO", "zh_Hant"};
    const std::string locale = application::SystemLocale();
    // Comparing prefixes also catches longer locales: zh_Hant_HK is turned away as zh_Hant is,
    // while zh_CN passes.
    return application::SystemLanguage() == Language::Chinese &&
           std::ranges::none_of(kTraditional, [&](std::string_view prefix) { return locale.starts_with(prefix); });
}

std::string DataControl::GetReviewUrl() {
    if (text::CurrentLanguage() == Language::English) return settings::Get("review_url_en");
    const TestBed& build = *TestBed::Instance();
    const RunningPlatform platform = application::Platform();
    // The editor counts as Android only when the test bed says so; other platforms share one
    // Chinese page.
    if (platform != RunningPlatform::Android && !(platform == RunningPlatform::Editor && build._android_editor)) {
        return settings::Get("review_url_cn");
    }
    const auto* channel = std::ranges::find(kChannels, build._android_platform, &Channel::platform);
    if (channel == std::end(kChannels) || channel->review_setting.empty()) return {};
    return settings::Get(channel->review_setting);
}

void DataControl::ClearAllData() {
    store::DeleteAll();
    secrets::DeleteAll();
}

int DataControl::GetSaveVersion() {
    // Read once and then kept. A save without the key starts at version 1.
    if (_save_ver <= 0) _save_ver = ReadInt("save_version", 1);
    return _save_ver;
}

void DataControl::AddSaveVersion() {
    // Added in 64 bits, so that at 2147483647 the sum does not overflow before `Saturate` brings
    // it back to an int.
    SetSaveVersion(Saturate(int64_t{GetSaveVersion()} + 1));
}

void DataControl::SetSaveVersion(int save_v) {
    _save_ver = save_v;
    WriteInt("save_version", save_v);
}

void DataControl::InitGotoMap() {
    const TestBed& build = *TestBed::Instance();
    // A debug index takes precedence over the saved map, and is passed on as it stands.
    const std::string index = build._debug_map_index.empty() ? GetStartMapIndex() : build._debug_map_index;
    _first_map_chosen.Emit(index, !build._debug_map_from_startline);
}

// With an `add_sec` of 3600 at 23:30, the check is made for 00:30 tomorrow and the reset happens
// at once.
bool DataControl::CheckFuBenItemState(int64_t add_sec) {
    const int64_t now = OfflineManager::Instance()->GetTime() + add_sec;
    if (!IsNewDay(GetLastRefreshFuBenTime(), now)) return false;

    for (int i = 0; i < kFuBenCount; ++i) ClearFuBenState(i);
    ClearMineState();
    SetResetMineTime(0);
    ClearFirelandState();
    SetResetFireLandTime(0);
    SetYongYeZhuFuUsedCount(0);
    SetEvenIceChestKilled(0);
    SetEvenIceShangRenCount(0);
    SetEvenIceChestYBOpened(0);
    SetLianHunDiff(0);
    // The difficulty is already back at 0 when the listeners run.
    _lianhun_reset.Emit();
    // Stores the shifted time, not the present one, so that a reset done ahead of midnight is not
    // repeated after it.
    SetLastRefreshFuBenTime(now);
    SetDayRandomGoldEnemyCount(0);
    return true;
}

int DataControl::GetLianHunBossIndex(int i) {
    const int count = _lianhun_boss_count();
    const std::string key = Key("lh_boss", i);
    // Drawn on the first read and then stored, so the boss stays the same until its key is
    // deleted.
    if (!HasKey(key)) SetLianHunBossIndex(i, Random::Shared().Range(0, count));
    // The number of rosters may have changed since the draw: a stored 7 with five rosters gives 4.
    // With none, the inner result is at most -1 and the outer one lifts it to 0.
    return std::max(0, std::min(ReadInt(key), count - 1));
}

std::string DataControl::GetChestOpenedStr() const {
    // The two forms need no label, as `SetChestOpenedStr` recognises the masks by their '|'.
    return _game_version < kCompactCloudVersion ? GetChestOpenedStrPlain() : GetChestOpenedStrHex();
}

void DataControl::TestReverseChestOpenedStrHex() {
    // One '|' in the sample and 69 more make 70, the number that `GetChestOpenedStrHex` writes.
    LogError("{}", ReverseChestOpenedStrHex("3|J" + std::string(69, '|')));
}

void DataControl::TestReverseTuLuStateStr() {
    std::string text = "F6R-5---";
    // Starts at 1 because the text above already fills the first type's entry.
    for (size_t i = 1; i < std::size(kTuLuTypes); ++i) text += "^----";
    LogError("{}", ReverseTuLuStateStr(text));
}

void DataControl::TestQianDaoState() {
    LogError("{}", AnyRadixConvert::x2h("zik0zj", 36));
}

void DataControl::TestQianDaoStateRev() {
    // The reverse of `TestQianDaoState`: the largest 32-bit int is zik0zj in base 36.
    LogError("{}", AnyRadixConvert::h2x(2'147'483'647, 36));
}
