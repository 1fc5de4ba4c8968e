/*
 * Runs a map mode with a chosen difficulty: the entry dialog, the buffs and enemies of its maps,
 * the progress bar, the retreats and the drop counts. Starting a run writes its state to
 * DataControl before the map change, and LoadMapInfo reads it back when needed. `_cur_diff` is
 * shared: the dialog steps it, and the map's set-up and the enemy level follow it. Progress goes
 * through SetMapProgress, which caps and stores it at once and redraws the bar later.
 */
#include "story/even_ice_map_manager.h"

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/content/content.h"
#include "platform/text/text.h"
#include "story/even_ice_reward_manager.h"
#include "story/map_buff_manager.h"
#include "story/map_marks.h"
#include "story/talk_manager.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"

namespace {

constexpr int kLowestLevel = 40, kFirstHarderPool = 40, kSecondHarderPool = 60;
constexpr float kDoubledProgressChance = 0.2f;
constexpr Color kGrey{0.25f, 0.25f, 0.25f}, kYiBian = Color::Bytes(180, 40, 170);
constexpr Color kUsedUp{0.5f, 0.5f, 0.5f}, kZhuFuLeft = Color::Bytes(210, 170, 80);
constexpr Color kFillDone{0.5f, 0, 1}, kFillGoing{0.78f, 0.78f, 0.78f};

using Pool = std::vector<EnemyDefineList>;

// The pool must hold a line-up, which LoadPools makes sure of. The result is a reference into the
// pool, not a copy.
EnemyDefineList& DrawFrom(Pool& pool) {
    return pool[Random::Shared().Range(0, static_cast<int>(pool.size()))];
}

// From 41 the middle pool takes half the draws; above 60 the two harder pools take `share` each.
Pool& PoolFor(int difficulty, float share, Pool& easy, Pool& middle, Pool& hard) {
    // Up to 40 nothing is rolled, so the shared random stream doesn't move here.
    if (difficulty <= kFirstHarderPool) return easy;
    const float roll = Random::Shared().Value();
    if (difficulty <= kSecondHarderPool) return roll < 0.5f ? middle : easy;
    LogDebug("rd enemy:{}", roll);
    // One roll is cut into three parts. With a share of 0.35, below 0.35 is the middle pool, below
    // 0.7 the hard one, and the remaining 30% the easy one. A share of 0.3 leaves 40% to the easy
    // pool.
    return roll < share ? middle : roll < 2 * share ? hard : easy;
}

TalkManager& Talk() {
    return *TalkManager::Instance();
}

}  // namespace

void EvenIceMapManager::OnCreate() {
    LoadPools();
    BuildProgressBar();
    BuildGoToDialog();
    BuildAbandDialog();
}

// Each of the nine pools must end up with at least one line-up, because DrawFrom picks an index
// without testing for an empty pool. Without `max_difficulty` the field keeps its preset value.
void EvenIceMapManager::LoadPools() {
    content::Read("evenice.yaml", [this](const content::Node& root) {
        root.Optional("max_difficulty", _static_max_diff);
        const auto read = [&root](const char* key, Pool& pool) {
            for (const content::Node& node : root.Items(key)) {
                EnemyGroupRecord group = EnemyGroupRecord::Read(node);
                // Only the show index and the members are kept from a record. The group's type
                // comes from the map when a line-up is drawn.
                pool.push_back({group._show_index, std::move(group._enemys)});
            }
            if (pool.empty()) root.Fail(fmt::format("'{}' needs a line-up", key));
        };
        read("normal", _enemy_in10);
        read("normal_40", _enemy_in40);
        read("normal_60", _enemy_in60);
        read("rare", _boss_defs);
        read("rare_40", _boss_defs40);
        read("rare_60", _boss_defs60);
        read("final", _final_boss_defs);
        read("final_40", _final_boss_defs40);
        read("final_60", _final_boss_defs60);
    });
}

// Built once into the map's UI and left hidden until SetupEvenIceProgress shows it, so MapControl
// and its `_map_ui` must be there first.
void EvenIceMapManager::BuildProgressBar() {
    const View bar = theme::Bar(kFillGoing)
                         .Width(440)
                         .Height(56)
                         .Bind(_boss_progress)
                         .Add(theme::WorldText().FontSize(34).Bind(_label_progress))
                         .Name("evenice_bar")
                         .OnClick([this] { OnClickEvenIceProgress(); });
    theme::Plate()
        .Add(theme::Line(
                 Icon(Picture("MapBuff/YongYeZuZhou"), 64), bar,
                 theme::IconButton("evenice_give_up", Picture("EvenIce/GiveUp"), [this] { OnClickAbandYongYe(); }))
                 .AlignItems(Align::Centre))
        .Name("evenice_progress")
        .Anchor(kTopLeft)
        .Offset(kModeMarkX, -160)
        .Hidden()
        .Bind(_evenice_progress)
        .Build(*MapControl::Instance()->_map_ui);
}

// Only lays out the widgets and binds them. The texts that depend on the difficulty or the
// blessings are filled in each time by RefreshDifficulty and RefreshZhuFu.
void EvenIceMapManager::BuildGoToDialog() {
    // Takes a member function, so the four step buttons share one builder and differ in name,
    // label and handler.
    const auto step = [this](std::string name, const char* label, void (EvenIceMapManager::*click)()) {
        return theme::QuietButton(std::move(name), Verbatim(label), [this, click] { (this->*click)(); }).Width(150);
    };
    const auto buff = [](const char* picture, View words) {
        return theme::Line(Icon(Picture(picture), 88), words.Grow()).AlignItems(Align::Centre);
    };
    const View difficulty = theme::Buttons(step("evenice_minus10", "-10", &EvenIceMapManager::OnClickReduceDiff10),
                                           step("evenice_minus", "-1", &EvenIceMapManager::OnClickReduceDiff),
                                           theme::Title().Name("evenice_difficulty").Bind(_cur_diff_lb).Width(420),
                                           step("evenice_plus", "+1", &EvenIceMapManager::OnClickIncreaseDiff),
                                           step("evenice_plus10", "+10", &EvenIceMapManager::OnClickIncreaseDiff10))
                                .AlignItems(Align::Centre);
    const View variant =
        theme::Line(Icon(Picture("EvenIce/YiBian"), 56).Bind(_yibian_check),
                    theme::Body("ui_evenice_yibian").Bind(_yibian_label), Spacer(), theme::Value().Bind(_diff_yibian))
            .AlignItems(Align::Centre);
    // Both pictures lie on the same spot, and RefreshZhuFu shows just one of them.
    const View zhufu_marks = Stack(Icon(Picture("MapBuff/YongYeZhuFu"), 88).Bind(_zhufu_valid),
                                   Icon(Picture("EvenIce/ZhuFuSpent"), 88).Bind(_zhufu_invalid));
    const View zhufu =
        theme::Well()
            .Add(theme::Caption("ui_evenice_zhufu"),
                 theme::Line(zhufu_marks, theme::Paragraph().Bind(_zhufu_preview).Grow()).AlignItems(Align::Centre),
                 theme::Line(theme::Body().Bind(_zhufu_left_count), Spacer(),
                             theme::Caption().Bind(_zhufu_recover_count)))
            .Bind(_buff_zhufu_part);
    const View rewards = theme::QuietButton("evenice_rewards", "ui_yongye_rewards", [] {
                             EvenIceRewardManager::Instance()->ShowUp();
                         }).Bind(_rewards_btn);
    const View curses = theme::Well().Add(
        theme::Caption("ui_evenice_curse"), buff("MapBuff/YongYeZuZhou", theme::Paragraph().Bind(_map_debuff_preview)),
        variant,
        buff("MapBuff/YongYeZuZhou_YB", theme::Paragraph().Bind(_map_debuff_yb_preview)).Bind(_debuff_yibian_part));
    theme::Dialog(
        "goto_evenice", "map_name_50", [this] { OnClickCloseGoToEvenIce(); }, difficulty,
        theme::StatRow({}, "ui_evenice_best", theme::Value().Name("evenice_best").Bind(_max_diff_lb)), curses, zhufu,
        theme::Buttons(rewards, theme::Button("evenice_go", "ui_evenice_go", [this] { OnClickGoToEvenIce(); })))
        .Width(1500)
        .Bind(_goto_evenice_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

// The dialog's close button and "no" share a handler, so only "yes" leaves the map.
void EvenIceMapManager::BuildAbandDialog() {
    theme::Dialog(
        "evenice_aband", "ui_evenice_aband_title", [this] { OnClickCloseAbandYongYe(); },
        theme::Message("ui_evenice_aband_msg"),
        theme::Buttons(
            theme::QuietButton("evenice_aband_no", "ui_evenice_aband_no", [this] { OnClickCloseAbandYongYe(); }),
            theme::Button("evenice_aband_yes", "ui_evenice_aband_yes", [this] { OnClickConfirmAbandYongYe(); })))
        .Bind(_aband_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

// The entry dialog

void EvenIceMapManager::ShowGoToEvenIce() {
    SoundManager::Instance()->PlaySound("PopWindow");
    // Paired with the `false` in OnClickCloseGoToEvenIce, which the start button also goes
    // through.
    Talk().SetShowingUI(true);
    // Only a start stores the difficulty, so steps made in a dialog that was closed without one
    // are dropped here.
    _cur_diff = DataControl::GetEvenIceCurDifficulty();
    RefreshDifficulty();
    const int best = DataControl::GetEvenIceMaxDifficulty();
    _max_diff_lb->SetText(best <= 0 ? text::Get("ui_none") : std::to_string(best));
    Utils::PopupDialog(*_goto_evenice_dlg);
    RefreshZhuFu();
}

// Each step of the difficulty must end here, as the curse's text and the variant's part both
// depend on it.
void EvenIceMapManager::RefreshDifficulty() {
    _cur_diff_lb->SetText(text::Get("ui_difficulty") + std::to_string(_cur_diff));
    _map_debuff_preview->SetText(MapBuffData::GetDesc(eMapBuffType::YongYeZuZhou, _cur_diff));
    RefreshYiBian();
}

// The variant begins one step past `kYiBianAbove`, at level 1. At or below that bound its label
// and icon turn grey and its level and description are hidden.
void EvenIceMapManager::RefreshYiBian() {
    const int above = _cur_diff - kYiBianAbove;
    _yibian_label->SetColor(above > 0 ? kYiBian : kGrey);
    _yibian_check->SetColor(above > 0 ? kYiBian : kGrey);
    _debuff_yibian_part->SetActive(above > 0);
    _diff_yibian->object().SetActive(above > 0);
    _diff_yibian->SetText(above > 0 ? text::Format("ui_evenice_yibian_lv", above) : "");
    _map_debuff_yb_preview->SetText(above > 0 ? MapBuffData::GetDesc(eMapBuffType::YongYeZuZhou_YB, above) : "");
}

void EvenIceMapManager::RefreshZhuFu() {
    const int total = GetZhuFuTotalCount();
    // The total can shrink while the used count stays, as when the monthly card runs out: 3 used
    // of 3 becomes 3 of 2. The clamp then gives 0 left and not -1.
    const int used = std::clamp(DataControl::GetYongYeZhuFuUsedCount(), 0, total);
    const bool spent = total - used <= 0;
    _zhufu_left_count->SetText(text::Get("ui_yyzf_left_count") + std::to_string(total - used));
    _zhufu_recover_count->SetText(text::Get("ui_yyzf_recover_count") + std::to_string(total));
    _zhufu_preview->SetText(spent ? text::Get("ui_yyzf_used_out") : text::Format("mapbuff_YongYeZhuFu_desc"));
    _zhufu_left_count->SetColor(spent ? kUsedUp : kZhuFuLeft);
    _zhufu_valid->SetActive(!spent);
    _zhufu_invalid->SetActive(spent);
}

// The player may go one step past the best difficulty, but not past the cap. With a best of 12, 12
// can be raised to 13, and 13 stays until the best has grown.
bool EvenIceMapManager::CanIncrease() const {
    return DataControl::GetEvenIceMaxDifficulty() >= _cur_diff && _cur_diff < GetMaxDiff();
}

// Below the cap the best difficulty is what holds the player back. At the cap the tip names the
// cap.
void EvenIceMapManager::RefuseIncrease() const {
    const int top = GetMaxDiff();
    Utils::ShowTip(_cur_diff < top ? text::Get("tip_eicannot_adddiff") : text::Format("tip_eistatic_maxdiff", top));
}

void EvenIceMapManager::OnClickReduceDiff() {
    if (_cur_diff <= 1) return;
    _cur_diff -= 1;
    RefreshDifficulty();
}

// Stops at 1: from 7 the step goes to 1.
void EvenIceMapManager::OnClickReduceDiff10() {
    if (_cur_diff <= 1) return;
    _cur_diff = std::max(1, _cur_diff - 10);
    RefreshDifficulty();
}

void EvenIceMapManager::OnClickIncreaseDiff() {
    if (!CanIncrease()) return RefuseIncrease();
    _cur_diff += 1;
    RefreshDifficulty();
}

void EvenIceMapManager::OnClickIncreaseDiff10() {
    if (!CanIncrease()) return RefuseIncrease();
    // The nearest of three bounds wins. With a best of 23, a step from 20 goes to 24, not 30,
    // unless the cap is lower still.
    _cur_diff = std::min({DataControl::GetEvenIceMaxDifficulty() + 1, _cur_diff + 10, GetMaxDiff()});
    RefreshDifficulty();
}

void EvenIceMapManager::OnClickCloseGoToEvenIce() {
    _goto_evenice_dlg->SetActive(false);
    Talk().SetShowingUI(false);
}

// The whole run is reset and stored before GoToMap, because InitEvenIceMap takes the blessing's
// state from DataControl.
void EvenIceMapManager::OnClickGoToEvenIce() {
    OnClickCloseGoToEvenIce();
    _cur_progress = 0;
    _retreat_time = kRetreatsPerRun;
    DataControl::SetEvenIceProgress(0);
    DataControl::SetEvenIceBossKilled(false);
    DataControl::SetEvenIceCurDifficulty(_cur_diff);
    DataControl::SetEvenIceRetreatTime(kRetreatsPerRun);
    const int total = GetZhuFuTotalCount();
    const int used = std::clamp(DataControl::GetYongYeZhuFuUsedCount(), 0, total);
    // A start uses up one blessing if one is left. With 1 of 2 used, the count becomes 2 and this
    // run is blessed; with 2 of 2 the count stays and it is not. The state on the next line rests
    // on the count from before the increase.
    if (used < total) DataControl::SetYongYeZhuFuUsedCount(used + 1);
    DataControl::SetYongYeZhuFuState(used < total);
    MapControl::Instance()->GoToMap("50_0", true, nullptr, false, 0, false);
}

// Giving up

void EvenIceMapManager::OnClickAbandYongYe() {
    SoundManager::Instance()->PlaySound("PopWindow");
    Talk().SetShowingUI(true);
    Utils::PopupDialog(*_aband_dlg);
}

void EvenIceMapManager::OnClickCloseAbandYongYe() {
    _aband_dlg->SetActive(false);
    Talk().SetShowingUI(false);
}

// The run stays as stored: only a new start resets it.
void EvenIceMapManager::OnClickConfirmAbandYongYe() {
    OnClickCloseAbandYongYe();
    MapControl::Instance()->GoToMap(MapIndex::kHome, true, nullptr, true, 0, false);
}

// The run

void EvenIceMapManager::LoadMapInfo() {
    _cur_diff = DataControl::GetEvenIceCurDifficulty();
    _cur_progress = DataControl::GetEvenIceProgress();
    _retreat_time = DataControl::GetEvenIceRetreatTime();
}

void EvenIceMapManager::SetupEvenIceProgress(bool is_valid, int progress, bool is_final_boss) {
    _evenice_progress->SetActive(is_valid);
    // Set before SetMapProgress, whose delayed redraw picks the full bar's text by it. While the
    // bar is hidden, the progress is kept in memory but neither stored nor drawn here.
    _is_final_boss = is_final_boss;
    _cur_progress = progress;
    if (is_valid) SetMapProgress(progress);
}

void EvenIceMapManager::InitEvenIceMap(MapThingDefine& map_define, int /*index*/) {
    if (!IsInited()) LoadMapInfo();
    const int difficulty = _cur_diff;
    MapBuffManager& buffs = *MapBuffManager::Instance();
    // Cleared first, so that the buffs of the map before don't add up with those set now.
    buffs.RemoveAllBuff();
    buffs.AddMapBuff(eMapBuffType::YongYeZuZhou, difficulty, -1);
    if (const int above = GetYiBianDifficluty(); above > 0) buffs.AddMapBuff(eMapBuffType::YongYeZuZhou_YB, above, -1);
    if (DataControl::GetYongYeZhuFuState()) buffs.AddMapBuff(eMapBuffType::YongYeZhuFu, 1, -1);

    for (ChestControl* chest : Present(map_define._chests)) chest->Init(true, true);
    for (JiTanControl* altar : Present(map_define._jitans)) altar->Init();
    for (MapThingControl* obstacle : Present(map_define._things)) obstacle->Init(true);
    for (TransportControl* stone : Present(map_define._transports)) stone->Init();

    using enum eEnemyGroupType;
    // Worked out once: the groups of a map share one level.
    const int level = GetEnemyLevel();
    for (EnemyGroupDefine* group : Present(map_define._enemys)) {
        eEnemyGroupType type = group->_type;
        // The group is handed the drawn roster itself; a mimic boss keeps its own members.
        EnemyDefineList* line_up = nullptr;
        if (type == Boss && !group->_is_chest) {
            line_up = &DrawFrom(PoolFor(difficulty, 0.35f, _final_boss_defs, _final_boss_defs40, _final_boss_defs60));
        } else if (type == Rare) {
            line_up = &DrawFrom(PoolFor(difficulty, 0.3f, _boss_defs, _boss_defs40, _boss_defs60));
        } else if (type == Normal) {
            line_up = &DrawFrom(PoolFor(difficulty, 0.3f, _enemy_in10, _enemy_in40, _enemy_in60));
            // The chance grows with the difficulty: 0.4 at 10, 0.8 at 30, and 1 from 40. The
            // line-up has been drawn by then, so a raised group keeps its normal members and is
            // only set up as Rare.
            if (Random::Shared().Value() < difficulty * 0.02f + 0.2f) type = Rare;
        } else if (type != Boss) {
            // The remaining types use the easy pool at any difficulty. A mimic boss matches no
            // branch, so `line_up` stays null and its own members are used below.
            line_up = &DrawFrom(_enemy_in10);
        }
        EnemyLineUp& members = line_up ? line_up->_enemy_map : group->_enemys;
        const int show_index = line_up ? line_up->_show_index : group->_show_index;
        group->SetSpecialEnemy(members, show_index, level, type, eEnemySpecialType::EvenIce);
    }
}

// The blessing and the lucky doubling exclude each other. With a blessing value of 0.5, 30 becomes
// 45 every time; without a blessing it becomes 60 in one case out of five. The casts cut off
// fractions.
void EvenIceMapManager::AddMapProgress(int progress) {
    if (const float multi = TestBed::Instance()->_yongye_progress_multi; multi > 1)
        progress = static_cast<int>(progress * multi);
    if (const float blessing = MapBuffManager::Instance()->GetBuffValue(eMapBuffType::YongYeZhuFu); blessing > 0) {
        progress = static_cast<int>(progress * (1 + blessing));
    } else if (Random::Shared().Value() < kDoubledProgressChance) {
        progress *= 2;
    }
    SetMapProgress(_cur_progress + progress);
}

void EvenIceMapManager::SetMapProgress(int progress) {
    _cur_progress = std::min(kFullProgress, progress);
    DataControl::SetEvenIceProgress(_cur_progress);
    // Ends a redraw that is still waiting, so several gains in a row lead to one redraw, two
    // seconds after the last.
    StopRoutines();
    Start(RefreshProgressShow());
}

Routine EvenIceMapManager::RefreshProgressShow() {
    co_await Seconds(2);
    // Read after the wait, so the bar shows the progress as it is now. 455 fills it to 0.455, and
    // the label's whole-number division shows 45%.
    _boss_progress->SetValue(_cur_progress * 0.001f);
    const bool full = IsProgressFull();
    _boss_progress->SetColor(full ? kFillDone : kFillGoing);
    if (full) {
        _label_progress->SetText(text::Get(_is_final_boss ? "ui_evenice_final" : "ui_evenice_done"));
    } else {
        _label_progress->SetText(std::to_string(_cur_progress / 10) + "%");
    }
}

// A full bar on the final boss's map gives no tip.
void EvenIceMapManager::OnClickEvenIceProgress() {
    if (!IsProgressFull()) return Utils::ShowTip(text::Get("tip_evenice_progress"));
    if (!_is_final_boss) Utils::ShowTip(text::Get("tip_evenice_done"));
}

// False means that no retreat is left and nothing has changed. A retreat that is used is stored at
// once, so reloading the run doesn't give it back.
bool EvenIceMapManager::Retreat() {
    if (_retreat_time <= 0) return false;
    DataControl::SetEvenIceRetreatTime(--_retreat_time);
    return true;
}

// The answers

int EvenIceMapManager::GetEnemyLevel() const {
    const int d = _cur_diff;
    // Holds above 80 only, as the branches below replace it. The steps join up: 10 gives 40, 20
    // gives 45, 40 gives 50, 80 gives 60, and then each difficulty adds two levels, so 81 gives
    // 62.
    int level = 2 * d - 100;
    if (d <= 10) {
        level = kLowestLevel;
    } else if (d <= 20) {
        level = 40 + (d - 10) / 2;
    } else if (d <= 40) {
        level = 45 + (d - 20) / 4;
    } else if (d <= 80) {
        level = 50 + (d - 40) / 4;
    }
    // The upper limit is applied last, so `_maxLevel` wins even if it is below `kLowestLevel`.
    return std::min(std::max(level, kLowestLevel), DataControl::Instance()->_maxLevel);
}

int EvenIceMapManager::GetMaxDiff() const {
    return _static_max_diff + (DataControl::GetZhouMu() > 1 ? 30 : 0);
}

// Between 2 and 8: two for everyone, one more with the monthly card and five more with the pack.
// It is worked out anew on each call, so it can fall when the card ends.
int EvenIceMapManager::GetZhuFuTotalCount() const {
    return 2 + (DataControl::Instance()->_yueka_valid(false) ? 1 : 0) + (IsGotYongYeLiYu() ? 5 : 0);
}

bool EvenIceMapManager::IsGotYongYeLiYu() {
    return DataControl::GetBuyFirst("328_yy");
}

// A boss's count is fixed: 52 at difficulty 10. The others are rounded by chance: at 12 a normal
// group comes to 1.3, which is 1 and in about three cases of ten 2.
int EvenIceMapManager::DropYeShuiJingCount(eEnemyGroupType type, int difficulty) {
    if (type == eEnemyGroupType::Boss) return 12 + 4 * difficulty;
    return FloatToInt((difficulty + 3) * (type == eEnemyGroupType::Rare ? 0.6f : 0.26f) / 3);
}

// Two rolls add to the boss's base. At 90 a boss has 10, one more in 90% of cases and another in
// 50%, so 10 to 12. Up to 80 the second roll isn't drawn at all.
int EvenIceMapManager::DropZhiHanCount(eEnemyGroupType type, int difficulty) {
    Random& random = Random::Shared();
    int count = type == eEnemyGroupType::Boss ? difficulty / 10 + 1 : 0;
    if (random.Range(0, 100) < difficulty) ++count;
    if (difficulty > 80 && random.Range(80, 100) < difficulty) ++count;
    return count;
}

// Rounds up with the fraction as its chance, so the average stays at the value: 2.6 gives 3 in
// about six cases of ten. A whole number is returned without a roll.
int EvenIceMapManager::FloatToInt(float value) {
    const float whole = std::trunc(value);
    const bool up = value > whole && Random::Shared().Value() <= value - whole;
    return static_cast<int>(whole) + (up ? 1 : 0);
}
