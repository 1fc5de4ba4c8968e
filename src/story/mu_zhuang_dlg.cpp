/*
 * Builds and runs two dialogs for the training dummies: a plain bout of a chosen size, and a
 * challenge whose three records earn stars and diamonds. The plain dialog loads its settings from
 * DataControl when shown, saves each change back, and passes them to TalkManager to start the
 * bout. The challenge takes its targets from TrainingGround and its records from DataControl. A
 * new record reported during a challenge bout is stored and goes through RefreshShow, which
 * redraws the record rows and then the reward rows. Those rows ask the challenge dialog about the
 * next target, while DataControl keeps the number of stars claimed.
 */
#include "story/mu_zhuang_dlg.h"

#include "combat/battle_control.h"
#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "platform/text/text.h"
#include "story/talk_manager.h"
#include "story/training_ground.h"
#include "ui/theme/theme.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"

namespace {

constexpr Color kGreyStar{0.65f, 0.65f, 0.65f}, kOrangeStar{0.9f, 0.5f, 0.12f};
// These match the `_tz_type` of the reward rows and also index `_records`, which has three slots,
// so they must stay 0 to 2.
constexpr int kSingleHit = 0, kCastDamage = 1, kBattleTime = 2;

// The icons are bound in the order they are added, left to right, and LightStars counts on that
// order when it lights the first few.
View Stars(std::vector<Ref<Sprite>>& stars) {
    View row = Row().Gap(4);
    for (int i = 0; i < MuZhuangTZDlg::kStarsARow; ++i) row = row.Add(Icon(Picture("Modes/Star"), 52).Bind(stars));
    return row;
}

// Times are held as whole hundredths of a second, so 1234 is shown as 12.34 followed by the
// translated unit.
std::string TimeText(int hundredths, const char* unit) {
    return fmt::format("{:.2f}{}", hundredths / 100.0, text::Get(unit));
}

std::string Damage(int64_t damage) {
    return Utils::StrNumAddSplt(std::to_string(damage));
}

// The number of targets that a value passes, as `beats` tells.
template <class T>
int Passed(const std::vector<T>& targets, auto beats) {
    // The result is the place of the last target passed, which equals the number passed only
    // because the lists are sorted from easiest to hardest. With targets 100, 200 and 300 and a
    // damage of 250, the first two pass and the result is 2.
    int count = 0;
    for (int i = 0; i < std::ssize(targets); ++i) {
        if (beats(targets[i])) count = i + 1;
    }
    return count;
}

// The stars already paid for, not those earned. Since targets are claimed in order, this count is
// also the index of the next target to claim: after 3 claims, index 3 is the fourth.
int ClaimedStars(int tz_type) {
    if (tz_type == kSingleHit) return DataControl::GetMaxSingleDamageRewardStar();
    return tz_type == kCastDamage ? DataControl::GetMaxTurnDamageRewardStar()
                                  : DataControl::GetMinBattleTimeRewardStar();
}

void SetClaimedStars(int tz_type, int star) {
    if (tz_type == kSingleHit) return DataControl::SetMaxSingleDamageRewardStar(star);
    if (tz_type == kCastDamage) return DataControl::SetMaxTurnDamageRewardStar(star);
    DataControl::SetMinBattleTimeRewardStar(star);
}

// Puts the group 0.3 along z from the main hero. Without a main hero on the map the group stays
// where it was.
Object& PlaceNearTeam(EnemyGroupDefine& group) {
    const MapControl& map = *MapControl::Instance();
    if (map._main_hero) group.object().SetWorldPosition(map._main_hero->object().WorldPosition() + Vec3(0, 0, 0.3f));
    return group.object();
}

}  // namespace

// Ten stars are shown on five icons. A `star` of 4 gives four grey ones and one unlit, 5 gives
// five grey, and 7 turns into 2, giving two orange ones and three in `unlit`.
void LightStars(const std::vector<Ref<Sprite>>& stars, int star, Color unlit) {
    // The colour has to be picked before the next line lowers `star`, or the second five would
    // come out grey.
    const Color lit = star > MuZhuangTZDlg::kStarsARow ? kOrangeStar : kGreyStar;
    if (star > MuZhuangTZDlg::kStarsARow) star -= MuZhuangTZDlg::kStarsARow;
    for (int i = 0; i < std::ssize(stars); ++i) stars[i]->SetColor(i < star ? lit : unlit);
}

// The plain dummies.

void MuZhuangDlg::OnCreate() {
    const View count =
        theme::Line(theme::Body("ui_muzhuang_count").Grow(),
                    theme::IconButton("muzhuang_minus", Picture("Theme/Minus"), [this] { OnClickMinus(); }),
                    theme::Title().OneLine().Width(120).Name("muzhuang_count").Bind(_enemy_count_lb),
                    theme::IconButton("muzhuang_plus", Picture("Theme/Plus"), [this] { OnClickPlus(); }));
    const View boss = theme::Toggle("muzhuang_boss", "ui_muzhuang_boss", true, [this](bool) {
                          // The tick is found as the first child of the toggle's first child, so
                          // this depends on how theme::Toggle nests its parts. The bool passed to
                          // the click is ignored, as OnClickIsBoss flips its own flag.
                          OnClickIsBoss();
                      }).Then([this](Object& box) { _isboss_inside = box.children().front()->children().front(); });
    theme::Dialog(
        "muzhuang", "ui_muzhuang_title", [this] { OnClickClose(); },
        theme::Paragraph("ui_muzhuang0_desc").Bind(_muzhuang0_desc),
        theme::Paragraph("ui_muzhuang1_desc").Bind(_muzhuang1_desc), theme::Well().Add(count, boss),
        theme::Buttons(theme::Button("muzhuang_battle", "ui_muzhuang_battle", [this] { OnClickBattle(); })))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void MuZhuangDlg::ShowUp(int index) {
    SoundManager::Instance()->PlaySound("PopWindow");
    // There are two kinds of dummy, each with its own description and its own saved count and boss
    // flag. Any other index opens nothing.
    if (index != 0 && index != 1) return;
    _muzhuang0_desc->SetActive(index == 0);
    _muzhuang1_desc->SetActive(index == 1);
    _cur_index = index;
    _enemy_count = DataControl::GetMuZhuangEnemyCount(index);
    // This also clamps what was loaded: a saved count of 0 is shown as 1, and 9 as 6. The saved
    // value itself changes only at the next click on plus or minus.
    ShowCount();
    _is_boss = DataControl::GetMuZhuangIsBoss(index);
    _isboss_inside->SetActive(_is_boss);
    TalkManager::Instance()->SetShowingUI(true);
    Utils::PopupDialog(*_dlg);
}

void MuZhuangDlg::OnClickClose() {
    _dlg->SetActive(false);
    // Undoes the flag that ShowUp set, so each way out of the dialog has to come through here.
    TalkManager::Instance()->SetShowingUI(false);
}

void MuZhuangDlg::ShowCount() {
    _enemy_count = std::clamp(_enemy_count, 1, kMostDummies);
    _enemy_count_lb->SetText(std::to_string(_enemy_count));
}

void MuZhuangDlg::OnClickMinus() {
    // The count stops at 1 rather than wrapping round, and as ShowUp has clamped it already, the
    // number saved below is within range.
    if (_enemy_count > 1) --_enemy_count;
    DataControl::SetMuZhuangEnemyCount(_cur_index, _enemy_count);
    ShowCount();
}

void MuZhuangDlg::OnClickPlus() {
    if (_enemy_count < kMostDummies) ++_enemy_count;
    DataControl::SetMuZhuangEnemyCount(_cur_index, _enemy_count);
    ShowCount();
}

void MuZhuangDlg::OnClickIsBoss() {
    _is_boss = !_is_boss;
    DataControl::SetMuZhuangIsBoss(_cur_index, _is_boss);
    _isboss_inside->SetActive(_is_boss);
}

void MuZhuangDlg::OnClickBattle() {
    // Closing first clears the showing-UI flag before the battle begins. It leaves the index,
    // count and boss flag alone, so they can still be passed on below.
    OnClickClose();
    TalkManager::Instance()->EnterBattleMuZhuang(_cur_index, _enemy_count, _is_boss);
}

// A record.

void MZTZRecord::OnCreate() {
    theme::Line(theme::Body(_name).Grow(), theme::Value().Bind(_record_text), Stars(_stars)).BuildInto(object());
}

void MZTZRecord::Setup(const std::string& record_v, int star) {
    _record_text->SetText(record_v);
    LightStars(_stars, star, _disactive_color);
}

// A reward.

void MuZhuangTZRewardItem::OnCreate() {
    const std::string name = "mztz_claim" + std::to_string(_tz_type);
    // The price is a literal 100, so it has to be changed together with kDiamondsAStar, the amount
    // really paid.
    const View claim = theme::ButtonAround(name, theme::Price(theme::DiamondIcon(), theme::Value(Verbatim("100"))),
                                           [this] { OnClickGetReward(); });
    // The claim button and the all-claimed heading share one place, as do the two ticks. Refresh
    // shows one of each pair and hides the other.
    theme::Line(Column(theme::Body(_name), theme::Caption().Bind(_target_score_lb)).Grow(), Stars(_stars),
                Stack(claim.With<ButtonState>().Bind(_get_reward_btn), theme::Heading("ui_mztz_all_got").Bind(_all_got))
                    .Width(300),
                Stack(Icon(Picture("Theme/Tick"), 52).Tint(theme::kGood).Bind(_reach_show),
                      Icon(Picture("Theme/Tick"), 52).Tint(theme::kFaint).Bind(_unreach_show)))
        .BuildInto(object());
}

// Works out the row afresh from the claimed stars and the current record. With 3 claimed it shows
// the target at index 3, and the button is available only if the record meets that one. Once the
// claimed count reaches the number of targets, the button gives way to the heading and the target
// text is empty.
void MuZhuangTZRewardItem::Refresh() {
    const MuZhuangTZDlg& dlg = *MuZhuangTZDlg::Instance();
    const int n = ClaimedStars(_tz_type);
    _reward_valid = false;
    std::string target;
    const bool more = n < dlg.TargetCount(_tz_type);
    _get_reward_btn->object().SetActive(more);
    _all_got->SetActive(!more);
    if (more) {
        target = dlg.TargetText(_tz_type, n);
        if (dlg.Meets(_tz_type, n)) {
            target += text::Get("ui_already_reach");
            _reward_valid = true;
        }
    }
    _target_score_lb->SetText(target);
    _cur_star = n;
    LightStars(_stars, n, Color::Bytes(44, 44, 44));
    _get_reward_btn->SetAvailable(_reward_valid);
    _reach_show->SetActive(_reward_valid);
    _unreach_show->SetActive(!_reward_valid);
}

void MuZhuangTZRewardItem::OnClickGetReward() {
    MuZhuangTZDlg& dlg = *MuZhuangTZDlg::Instance();
    if (_reward_valid) {
        const int n = ClaimedStars(_tz_type);
        // Checked again on live values, since `_reward_valid` only tells how things stood at the
        // last Refresh. One click pays for one star, so a record that meets three unclaimed
        // targets takes three clicks.
        if (n < dlg.TargetCount(_tz_type) && dlg.Meets(_tz_type, n)) {
            SetClaimedStars(_tz_type, n + 1);
            DataControl::Instance()->AddDiamond(MuZhuangTZDlg::kDiamondsAStar);
        }
    }
    Refresh();
    // The badge on the challenge dialog depends on all the rows, so it is worked out again after a
    // claim in one of them.
    dlg.RefreshReward();
}

// The challenge.

void MuZhuangTZDlg::OnCreate() {
    const auto record = [this](int row, Words name) {
        // The row puts itself into its slot of `_records` when it is made, so the slots are empty
        // until the dialog is built.
        return View::Of<MZTZRecord>(std::move(name))
            .Name("mztz_record" + std::to_string(row))
            .Then([this, row](Object& made) { _records[row] = made.Get<MZTZRecord>(); });
    };
    const View reward = theme::QuietButton("mztz_rewards", "ui_mztz_reward", [this] {
                            OnClickReward();
                        }).Add(theme::Badge().Anchor(kTopRight).Offset(14, 14).Bind(_reward_tip));
    theme::Dialog(
        "mztz", "ui_mztz_title", [this] { OnClickClose(); }, theme::Paragraph("ui_mztz_desc"),
        theme::Well().Add(record(kSingleHit, "ui_mztz_single_hit"), record(kCastDamage, "ui_mztz_cast_damage"),
                          record(kBattleTime, "ui_mztz_battle_time")),
        theme::Buttons(reward, theme::Button("mztz_battle", "ui_mztz_battle", [this] { OnClickBattle(); })))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    BuildRewardDialog();
    // RefreshShow needs the record rows, the reward rows and the targets, so all of them must be
    // in place before OnStart calls it.
    LoadTargets();
}

void MuZhuangTZDlg::BuildRewardDialog() {
    const auto row = [this](int tz_type, Words name) {
        return View::Of<MuZhuangTZRewardItem>(tz_type, std::move(name)).Bind(_rewards);
    };
    theme::Dialog(
        "mztz_reward_dlg", "ui_mztz_reward", [this] { OnClickCloseReward(); }, theme::Paragraph("ui_mztz_reward_desc"),
        theme::Well().Add(row(kSingleHit, "ui_mztz_single_hit"), row(kCastDamage, "ui_mztz_cast_damage"),
                          row(kBattleTime, "ui_mztz_battle_time")))
        .Bind(_reward_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
}

void MuZhuangTZDlg::LoadTargets() {
    const TrainingGround& ground = TrainingGround::Get();
    _record_max_single_damage = ground.single_hit;
    _record_max_turn_damage = ground.cast_damage;
    _record_min_battle_time = ground.battle_time;
    // The challenge's group lives on a child of this dialog's object and is used again for each
    // bout. The level is set on the group's own members, leaving the ground's settings as they
    // are.
    EnemyGroupDefine& group = object().AddChild("challenge").Add<EnemyGroupDefine>(ground.challenge);
    for (EnemyDefine& member : group._enemys) member._lv = ground.challenge_level;
    _enemy_define = &group;
}

// The saved records replace the starting values here. Until then the fastest time is 99'999'999,
// which counts as no win.
void MuZhuangTZDlg::OnStart() {
    _max_single_damage = DataControl::GetMaxSingleDamage();
    _max_turn_damage = DataControl::GetMaxTurnDamage();
    _min_battle_time = DataControl::GetMinBattleTime();
    RefreshShow();
}

void MuZhuangTZDlg::ShowUp() {
    SoundManager::Instance()->PlaySound("PopWindow");
    TalkManager::Instance()->SetShowingUI(true);
    Utils::PopupDialog(*_dlg);
    RefreshShow();
}

void MuZhuangTZDlg::OnClickClose() {
    _dlg->SetActive(false);
    TalkManager::Instance()->SetShowingUI(false);
}

void MuZhuangTZDlg::OnClickBattle() {
    if (!_enemy_define) return;
    PlaceNearTeam(*_enemy_define);
    MapControl::Instance()->SetCurrentEnemy(*_enemy_define);
    BattleControl& battle = *BattleControl::Instance();
    battle.EnterBattle(*_enemy_define);
    // The battle is marked as a challenge only after it is entered. The Check methods ignore
    // whatever they are told in a battle without this mark.
    battle.SetMuZhuangTZ();
}

// The rewards take the challenge's place while they are open.
void MuZhuangTZDlg::OnClickReward() {
    RefreshReward();
    _dlg->SetActive(false);
    Utils::PopupDialog(*_reward_dlg);
}

// The challenge dialog was only hidden, so it is simply switched on again. The showing-UI flag has
// stayed set all along and is cleared by OnClickClose.
void MuZhuangTZDlg::OnClickCloseReward() {
    _reward_dlg->SetActive(false);
    _dlg->SetActive(true);
}

// Takes only a strictly higher damage from a challenge bout. An equal hit returns early, which
// spares a save and a redraw on hits that change nothing.
void MuZhuangTZDlg::CheckMaxSingleDamage(int64_t damage) {
    if (!BattleControl::Instance()->GetMuZhuangTZ() || damage <= _max_single_damage) return;
    _max_single_damage = damage;
    DataControl::SetMaxSingleDamage(damage);
    RefreshShow();
}

void MuZhuangTZDlg::CheckMaxTurnDamage(int64_t damage) {
    if (!BattleControl::Instance()->GetMuZhuangTZ() || damage <= _max_turn_damage) return;
    _max_turn_damage = damage;
    DataControl::SetMaxTurnDamage(damage);
    RefreshShow();
}

// Here lower is better, so the comparison is turned round: with a record of 4500, a win in 4500 is
// ignored and one in 4499 is kept.
void MuZhuangTZDlg::CheckMinBattleTime(int battle_time) {
    if (!BattleControl::Instance()->GetMuZhuangTZ() || battle_time >= _min_battle_time) return;
    _min_battle_time = battle_time;
    DataControl::SetMinBattleTime(battle_time);
    RefreshShow();
}

int MuZhuangTZDlg::GetRecordMaxSingleDamage(int64_t damage) const {
    return Passed(_record_max_single_damage, [damage](int64_t target) { return target < damage; });
}

int MuZhuangTZDlg::GetRecordMaxTurnDamage(int64_t damage) const {
    return Passed(_record_max_turn_damage, [damage](int64_t target) { return target < damage; });
}

// The time targets run from slowest to fastest. Against 6000, 5000 and 4000, a win in 4500 beats
// the first two and gives 2.
int MuZhuangTZDlg::GetRecordMinBattleTime(int battle_time) const {
    return Passed(_record_min_battle_time, [battle_time](int target) { return target > battle_time; });
}

int MuZhuangTZDlg::TargetCount(int tz_type) const {
    if (tz_type == kSingleHit) return static_cast<int>(_record_max_single_damage.size());
    return static_cast<int>(tz_type == kCastDamage ? _record_max_turn_damage.size() : _record_min_battle_time.size());
}

bool MuZhuangTZDlg::Meets(int tz_type, int n) const {
    // The range check covers a claimed count equal to the number of targets, which would otherwise
    // read past the end of the list.
    if (n < 0 || n >= TargetCount(tz_type)) return false;
    if (tz_type == kSingleHit) return _max_single_damage >= _record_max_single_damage[n];
    if (tz_type == kCastDamage) return _max_turn_damage >= _record_max_turn_damage[n];
    return _min_battle_time <= _record_min_battle_time[n];
}

std::string MuZhuangTZDlg::TargetText(int tz_type, int n) const {
    if (n < 0 || n >= TargetCount(tz_type)) return {};
    if (tz_type == kSingleHit) return Damage(_record_max_single_damage[n]);
    if (tz_type == kCastDamage) return Damage(_record_max_turn_damage[n]);
    return TimeText(_record_min_battle_time[n], "ui_seconds");
}

void MuZhuangTZDlg::RefreshShow() {
    _records[kSingleHit]->Setup(Damage(_max_single_damage), GetRecordMaxSingleDamage(_max_single_damage));
    _records[kCastDamage]->Setup(Damage(_max_turn_damage), GetRecordMaxTurnDamage(_max_turn_damage));
    // A time above kNoBattleTime stands for no win yet, so a word is shown instead of a huge
    // number of seconds.
    const std::string fastest =
        _min_battle_time > kNoBattleTime ? text::Get("ui_none") : TimeText(_min_battle_time, "ui_second_cn");
    _records[kBattleTime]->Setup(fastest, GetRecordMinBattleTime(_min_battle_time));
    RefreshReward();
}

void MuZhuangTZDlg::RefreshReward() {
    bool any = false;
    for (MuZhuangTZRewardItem* row : _rewards) {
        row->Refresh();
        // Refresh must come before IsRewardValid, which only returns what Refresh last found. It
        // is a statement of its own so that each row is redrawn even after `any` has become true.
        any = any || row->IsRewardValid();
    }
    _reward_tip->SetActive(any);
}
