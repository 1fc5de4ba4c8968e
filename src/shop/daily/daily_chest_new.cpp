/*
 * Counts won battles for five daily quests and pays a fixed kind of reward for each. One index
 * runs through everything: the place in the quest list, the row in `_quests`, the text keys, the
 * icon, the stored state and the case in `RewardsOf`. A win enters at
 * `DailyChestNew::OnEnemyKilled`, is passed to the open rows, is stored by the row that counts it
 * and ends in a refresh of the map button's marks. A claim goes the other way: the row marks
 * itself claimed, stores that, and then calls `GetReward`. Stored state is read back only in
 * `SetupAllQuest`, so code that rewrites it must call that afterwards.
 */
#include "shop/daily/daily_chest_new.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/data_control.h"
#include "core/dlg_all.h"
#include "core/global_things.h"
#include "core/offline_manager.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "platform/base/numbers.h"
#include "platform/base/random.h"
#include "platform/base/strings.h"
#include "platform/content/content.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "shop/daily/trusted_day.h"
#include "shop/reward/reward_item_control.h"
#include "story/talk_manager.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

using enum eEquipMatItemType;

namespace {

constexpr float kRewardDropDelay = 1;
constexpr float kQuestButtonDim = 0.5f;
constexpr float kTipSpacing = 130;

// A whole number from `low` to `high`, both included.
int Between(int low, int high) {
    // `Range` leaves its upper end out, hence the + 1: `Between(3, 6)` asks for 3 up to 7 and
    // yields 3, 4, 5 or 6.
    return Random::Shared().Range(low, high + 1);
}

// Shares its name with the layout builder. The enum as first argument selects this one, while
// `Stack()` and `Stack(view, ...)` in this file still build views.
std::shared_ptr<ItemBase> Stack(eEquipMatItemType type, int count, int star = 0) {
    return EquipMatItem::GenerateEquipMatByType(type, count, star);
}

// "1_12": claimed, and the wins counted. Anything else closes the quest for the day.
struct StoredQuest {
    // The default is the closed state, so each `return {}` in `ParseQuest` yields a quest that can
    // neither count nor pay.
    bool claimed = true;
    int progress = 0;
};

// "0_7" gives an open quest with 7 wins and "1_0" a claimed one. A text without exactly two parts,
// or with a second part that is no number or is negative, gives the closed default.
StoredQuest ParseQuest(std::string_view text) {
    const auto parts = Split(text, '_');
    if (parts.size() != 2) return {};
    const auto progress = ParseNumber<int>(parts[1]);
    if (!progress || *progress < 0) return {};
    return {parts[0] == "1", *progress};
}

// Only describes the note; `ShowUpQuestComplete` builds a fresh one from it for each finished
// quest. `QuestCompleteTip::OnCreate` finds the picture and the labels by the names given here, so
// a rename must be made in both places.
View CompleteTip(Vec2 anchor, Vec2 offset) {
    return theme::Plate()
        .Add(Row(Icon({}, 96).Name("quest_tip_icon"),
                 Column(theme::Caption("ui_dailyquest_done"), theme::Heading().OneLine().Name("quest_tip_title"),
                        theme::Caption().Name("quest_tip_request"))
                     .Gap(4))
                 .Gap(theme::kSmallGap)
                 .AlignItems(Align::Centre))
        .Width(820)
        .Anchor(anchor)
        .Offset(offset.x, offset.y)
        .Name("quest_complete_tip")
        .With<QuestCompleteTip>();
}

}  // namespace

// A quest row

void QuestItemControl::OnCreate() {
    const View bar = theme::Bar(theme::kGold)
                         .Height(40)
                         .Width(360)
                         .Bind(_progress)
                         .Add(theme::WorldText().FontSize(32).Bind(_progress_lb))
                         .Width(360)
                         .Name(fmt::format("quest_bar{}", _index));
    const View words = Column(theme::Body(fmt::format("ui_dailyquest_title{}", _index)).OneLine().Bind(_title),
                              theme::Caption(fmt::format("ui_dailyquest_req{}", _index)).Bind(_request))
                           .Gap(4)
                           .Grow();
    // Button and caption share one cell of fixed size, and `RefreshProgress` shows at most one of
    // them, so the row keeps its width when a quest is claimed.
    const View action =
        Stack(theme::Button(fmt::format("quest_get{}", _index), "ui_dailyquest_get", [this] { OnClickGetReward(); })
                  .With<ButtonState>()
                  .Bind(_get_reward_btn),
              theme::Caption("ui_dailyquest_got").Tint(theme::kGood).Hidden().Bind(_already_get_reward_tip))
            .Size(220, theme::kTouchSize);
    Row(Icon(GlobalThings::Instance()->_quest_chest_icons.at(_index), 104), words, bar, action)
        .Gap(theme::kGap)
        .AlignItems(Align::Centre)
        .Background(Picture("Theme/Card"))
        .Padding(24, 12)
        .Name(fmt::format("quest{}", _index))
        .BuildInto(object());
    // The background is the whole row, so setting its alpha in `RefreshProgress` dims the icon,
    // words and bar along with it.
    _bg = &object();
}

// Tells whether the row is still open today. A row that is full but unclaimed is still open; the
// card row also needs `_yueka_valid` to agree, which answers false until another function is put
// in its place.
bool QuestItemControl::Vaild() const {
    if (_is_get_reward) return false;
    return _index != kYueKaQuest || DailyChestNew::Instance()->_yueka_valid();
}

// Takes over state that is already stored and writes nothing back. If the stored wins already
// reach the goal, the refresh also brings up the finished note.
void QuestItemControl::Setup(bool is_get_reward, int progress) {
    _is_get_reward = is_get_reward;
    _progress_count = progress;
    RefreshProgress();
}

void QuestItemControl::RefreshProgress() {
    // Two cases end here: a claimed row, which shows the "got" caption, and the card row without a
    // valid card, which shows neither button nor caption.
    if (!Vaild()) {
        _progress->object().SetActive(false);
        _bg->alpha = 0.5f;
        _get_reward_btn->object().SetActive(false);
        _already_get_reward_tip->SetActive(_is_get_reward);
        return;
    }
    // Stored wins can exceed the goal when the quest list asks for fewer than before: 12 stored
    // against a goal of 10 reads 10/10 and fills the bar exactly.
    _progress_count = std::min(_progress_count, _need_enemy_count);
    _progress->object().SetActive(true);
    _progress_lb->SetText(fmt::format("{}/{}", _progress_count, _need_enemy_count));
    // The goal is at least 1, because loading fails on a smaller count, so this never divides by
    // zero.
    _progress->SetValue(static_cast<float>(_progress_count) / static_cast<float>(_need_enemy_count));
    _bg->alpha = 1;
    _get_reward_btn->object().SetActive(true);
    _already_get_reward_tip->SetActive(false);
    const bool done = _progress_count >= _need_enemy_count;
    _get_reward_btn->SetAvailable(done);
    // Runs on each refresh of a finished, unclaimed row, not just at the winning battle. A new
    // call to `RefreshProgress` can therefore bring up another note.
    if (done) DailyChestNew::Instance()->ShowUpQuestComplete(_index);
}

// Expects the caller to have checked `Vaild`, since the card is not asked about here. A `Normal`
// row takes a win of any type; the others compare the type's number.
void QuestItemControl::OnEnemyKilled(int type) {
    if (_is_get_reward) return;
    if (_need_enemy_type != eEnemyGroupType::Normal && ToInt(_need_enemy_type) != type) return;
    // A full row leaves before the store and the refresh, so further wins write nothing and do not
    // repeat the note.
    if (_progress_count >= _need_enemy_count) return;
    ++_progress_count;
    DataControl::SetDailyQuestState(_index, false, _progress_count);
    RefreshProgress();
}

// The claimed flag is set before anything is paid, so a second click returns at the first line. It
// must also precede `GetReward`, whose `RefreshQuestTip` counts the rows by this flag.
void QuestItemControl::OnClickGetReward() {
    if (_is_get_reward) return;
    if (_progress_count < _need_enemy_count) return Utils::ShowTip(text::Get("tip_dailychest_not_finish"));
    _is_get_reward = true;
    DataControl::SetDailyQuestState(_index, true, 0);
    RefreshProgress();
    DailyChestNew::Instance()->GetReward(_index);
}

// The note of a finished quest

void QuestCompleteTip::OnCreate() {
    // The first sprite found is a fallback; the loop below replaces it with the one named
    // "quest_tip_icon" if there is one.
    _icon = object().GetBelow<Sprite>(true);
    for (Label* label : object().GetAllBelow<Label>(true)) {
        if (label->object().name == "quest_tip_title") _title = label;
        if (label->object().name == "quest_tip_request") _request = label;
    }
    for (Sprite* sprite : object().GetAllBelow<Sprite>(true)) {
        if (sprite->object().name == "quest_tip_icon") _icon = sprite;
    }
}

// An index without an icon leaves the picture as it was. The note starts fully transparent, so
// nothing flashes up before the routine fades it in.
void QuestCompleteTip::ShowUp(int index) {
    const auto& icons = GlobalThings::Instance()->_quest_chest_icons;
    if (index >= 0 && index < std::ssize(icons)) _icon->SetPicture(icons[index]);
    _title->SetKey(fmt::format("ui_dailyquest_title{}", index));
    _request->SetKey(fmt::format("ui_dailyquest_req{}", index));
    object().alpha = 0;
    Utils::Instance()->Start(ShowUpAsyc(this));
}

// On the shared object, so that a quest finished in battle is told once the map is back in view.
Routine QuestCompleteTip::ShowUpAsyc(Ref<QuestCompleteTip> self) {
    while (self && !self->object().active_in_scene()) co_await Seconds(0.1f);
    // The random wait staggers notes that were made together. The note can be destroyed during any
    // wait, so `self` is tested again after each one.
    co_await Seconds(Random::Cosmetic().Range(0.2f, 1.0f));
    if (!self) co_return;
    // Each fade runs on while the wait after it is counted.
    tween::FadeTo(self->object(), 1, 0.5f);
    // The 0.5 s fade-in is part of these 4 s, which leaves about 3.5 s at full strength.
    co_await Seconds(4.0f);
    if (!self) co_return;
    tween::FadeTo(self->object(), 0, 0.5f);
    // Slightly longer than the 0.5 s fade, so the note has vanished before it is destroyed.
    co_await Seconds(0.6f);
    if (self) Destroy(self->object());
}

// The quests

void DailyChestNew::OnCreate() {
    // `BuildDialogs` takes `_defines` by index, so the list must be read and checked first. The
    // order in the content file is the quest index.
    content::Read("daily/quests.yaml", [this](const content::Node& root) {
        for (const content::Node& quest : root.Items("quests")) {
            QuestDefine define{quest.Get<eEnemyGroupType>("enemy"), quest.Get<int>("count")};
            if (define.count < 1) quest.Fail("a quest needs at least one win");
            if (define.type == eEnemyGroupType::Boss) quest.Fail("bosses cannot be fought every day");
            _defines.push_back(define);
        }
        // The count must match exactly: `BuildDialogs` reads entries 0 to 4, and the last of them
        // is `kYueKaQuest`.
        if (_defines.size() != kQuests) root.Fail("there are five daily quests, the last for the monthly card");
    });
    BuildDialogs();
    // Beside the button, whichever side the joystick is on: the button stands clear of it at the top left.
    _quest_complete_tip_obj = CompleteTip(kLeft, {170, 0});
    _quest_complete_tip_left_obj = CompleteTip(kLeft, {170, 0});
}

void DailyChestNew::OnStart() {
    SetupAllQuest();
}

void DailyChestNew::BuildDialogs() {
    std::vector<View> rows;
    for (int i = 0; i < kQuests; ++i) {
        // Rows are bound in index order, so `_quests[i]` is the row with `_index` i.
        // `RefreshYueKaQuestState` and `OnClickOpenDlg` rely on that when they pick the card row
        // by its position.
        rows.push_back(Stack().With<QuestItemControl>(i, _defines[i].type, _defines[i].count).Bind(_quests));
    }
    theme::Dialog(
        "daily_quests", "ui_dailyquest_window", [this] { OnClickCloseDlg(); }, theme::Caption("ui_dailyquest_help"),
        Column(rows).Gap(theme::kSmallGap).Width(1640),
        theme::Buttons(theme::QuietButton("quest_yueka", "ui_dailyquest_yueka", [this] { GetLiuFangZhiZheng(); })
                           .Bind(_get_liufangzhizheng_btn)))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));

    theme::Dialog(
        "quest_rewards", "ui_dailyquest_reward_title", [this] { OnClickCloseRewardDlg(); },
        theme::TileGrid(kRewardCells).Name("quest_reward_cells").Bind(_reward_p),
        theme::Buttons(
            theme::Button("quest_rewards_ok", "ui_confirm", [this] { OnClickCloseRewardDlg(); }).MinSize(320, 0)))
        .Bind(_get_reward_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
    // The cells are made once and refilled at each claim; `GetReward` matches them to the rewards
    // by position.
    for (int k = 0; k < kRewardCells; ++k)
        _rewards.emplace_back(&_reward_p->AddChild(fmt::format("quest_reward{}", k)).Add<RewardItemControl>());

    theme::RoundButton(
        "open_quests", Picture("Daily/Quests"), [this] { OnClickOpenDlg(); }, "ui_dailyquest")
        .Add(Stack(theme::Badge().Anchor(kCentre), theme::WorldText().FontSize(30).Depth(3).Bind(_can_use_quest_count))
                 .Size(52)
                 .Anchor(kTopLeft)
                 .Depth(2)
                 .Hidden()
                 .Bind(_tip_valid_quest),
             theme::Badge().Hidden().Bind(_tip_can_get_reward))
        .Anchor(kTopLeft)
        .Offset(32, -350)
        .Hidden()
        .Bind(_quest_btn)
        .Build(*MapControl::Instance()->_map_ui);
    // Both names refer to the same badge, so switching one switches the other.
    _tip_inside_point = _tip_can_get_reward;
}

// The wish is remembered even while the quests are closed, so that `SetupAllQuest` can apply it
// once they open.
void DailyChestNew::ShowButton(bool shown) {
    _button_shown = shown;
    _quest_btn->SetActive(shown && _is_valid);
}

// Rebuilds the rows and marks from stored state. While the story has not opened the quests, the
// button stays hidden and `_is_valid` keeps wins from being counted.
void DailyChestNew::SetupAllQuest() {
    if (!DataControl::GetEventState("DailyChest")) {
        _is_valid = false;
        _quest_btn->SetActive(false);
        return;
    }
    _quest_btn->SetActive(_button_shown);
    _is_valid = true;
    for (const Ref<QuestItemControl>& row : _quests) {
        const StoredQuest stored = ParseQuest(DataControl::GetDailyQuestState(row->_index));
        row->Setup(stored.claimed, stored.progress);
    }
    RefreshQuestTip();
}

// The number on the button counts open rows, including those finished but not yet claimed. With
// three quests claimed and no valid card, the fourth quest alone is left and the button shows 1.
void DailyChestNew::RefreshQuestTip() {
    _tip_can_get_reward->SetActive(false);
    _tip_valid_quest->SetActive(false);
    const auto open = std::ranges::count_if(_quests, [](const Ref<QuestItemControl>& row) { return row->Vaild(); });
    const bool claimable =
        std::ranges::any_of(_quests, [](const Ref<QuestItemControl>& row) { return row->CanGetReward(); });
    if (claimable) _tip_can_get_reward->SetActive(true);
    // With nothing open the button only dims. It stays on the map, and its counter stays hidden
    // from the reset above.
    if (open == 0) {
        _quest_btn->alpha = kQuestButtonDim;
        return;
    }
    _quest_btn->alpha = 1;
    _tip_valid_quest->SetActive(true);
    _can_use_quest_count->SetText(std::to_string(open));
}

// One win can move several rows, for example a `Normal` row and one that names this very type. The
// marks are refreshed once, after all rows have had the win.
void DailyChestNew::OnEnemyKilled(int type) {
    if (!_is_valid) return;
    for (const Ref<QuestItemControl>& row : _quests) {
        if (row->Vaild()) row->OnEnemyKilled(type);
    }
    RefreshQuestTip();
}

void DailyChestNew::OnTimeRefresh(int64_t now) {
    if (!DataControl::GetEventState("DailyChest")) return;
    const int today = trusted_day::DayKey(now);
    const int last = trusted_day::DayKey(DataControl::GetLastDailyChestTime());
    // The states are cleared before `SetupAllQuest`, which reads them back. Two times with the
    // same day key change nothing.
    if (last < today) {
        for (int i = 0; i < kQuests; ++i) DataControl::SetDailyQuestState(i, false, 0);
        SetupAllQuest();
        DataControl::SetLastDailyChestTime(now);
    } else if (last > today) {
        // A stored day ahead of today is pulled back to now without clearing progress. This
        // settles the far-future time that `StartDailyChest` may have written, and from the next
        // day on the normal reset works.
        DataControl::SetLastDailyChestTime(now);
    }
}

// The event flag has to be set first, because `SetupAllQuest` hides the quests without it. With no
// server time yet, a far-future stamp stands in, so the first day check sets the date and keeps
// the wins made so far.
void DailyChestNew::StartDailyChest() {
    DataControl::SetEventState("DailyChest", 1);
    OfflineManager& clock = *OfflineManager::Instance();
    DataControl::SetLastDailyChestTime(clock.ServerValid() ? clock.GetTime() : trusted_day::FarFuture());
    for (int i = 0; i < kQuests; ++i) DataControl::SetDailyQuestState(i, false, 0);
    SetupAllQuest();
}

// The size test lets this be called before the rows exist. Only the card's row is redrawn; the
// number on the map button comes from `RefreshQuestTip`.
void DailyChestNew::RefreshYueKaQuestState() {
    if (QuestItemControl::kYueKaQuest < std::ssize(_quests)) _quests[QuestItemControl::kYueKaQuest]->RefreshProgress();
}

void DailyChestNew::ShowUpQuestComplete(int index) {
    const View& form = DataControl::IsRightJoyStick() ? _quest_complete_tip_left_obj : _quest_complete_tip_obj;
    // Notes shown together stand one below another.
    const auto shown = _quest_btn->GetAllBelow<QuestCompleteTip>(true).size();
    // The notes were counted before this one is built, so it does not count itself: the first
    // stays in place, the second goes 130 lower and the third 260 lower.
    Object& tip = form.Build(*_quest_btn);
    tip.position.y -= static_cast<float>(shown) * kTipSpacing;
    if (auto* note = tip.Get<QuestCompleteTip>()) note->ShowUp(index);
}

// Counts are rolled anew at each call, so a caller must keep the list it got. `tens` drops the
// remainder: at average level 37 it is 3, and `Other_HuiChengJuanZhou` comes as 2 to 4 plus 3,
// that is 5 to 7.
std::vector<std::shared_ptr<ItemBase>> DailyChestNew::RewardsOf(int index, int avg_level) {
    const int tens = avg_level / 10;
    switch (index) {
        case 0:
            return {Stack(Other_MoneyBag, 30000), Stack(Other_ShengMingYaoShui, Between(3, 6)),
                    Stack(Other_FaLiYaoShui, Between(3, 6)), Stack(Other_HuiChengJuanZhou, Between(2, 4) + tens)};
        case 1: {
            std::vector<std::shared_ptr<ItemBase>> stacks;
            for (const int star : {1, 2, 1, 2})
                stacks.push_back(EquipMatItem::GenerateEquipMat(avg_level, Between(4, 7), star));
            return stacks;
        }
        case 2:
            return {Stack(Other_DiamondBag, 30), Stack(Other_NuQiYaoShui, Between(2, 3) + tens),
                    Stack(Other_MoCao, Between(2, 5)), Stack(XianRenZhangDeCi, Between(3, 6))};
        case 3:
        case 4:
            // The last stack rolls over the enum's numbers, so whatever lies between the two named
            // values can come out, both ends included. Inserting a value between them in the enum
            // adds it to this reward.
            return {Stack(Other_MoneyBag, 50000), Stack(YiShiYunTie, 3), Stack(Gem::GetRandomGemType(), 2, 2),
                    Stack(static_cast<eEquipMatItemType>(Between(ToInt(SkillRune_YeHuo), ToInt(SkillRune_MianBing))),
                          Between(3, 4))};
        default:
            return {};
    }
}

// Expects the row to be marked claimed already and checks nothing itself. The list is rolled once,
// so the items dropped on the map are the very ones shown in the cells.
void DailyChestNew::GetReward(int index) {
    SoundManager::Instance()->PlaySound("OpenChest");
    Utils::PopupDialog(*_get_reward_dlg);
    const auto items = RewardsOf(index, DataControl::Instance()->GetHeroAvgLevel());
    for (int k = 0; k < kRewardCells && k < std::ssize(items) && k < std::ssize(_rewards); ++k) {
        MapControl::Instance()->DropItem(items[k], std::nullopt, kRewardDropDelay, true);
        _rewards[k]->Setup(items[k], true, true);
    }
    Utils::RefreshUIGrid(*_reward_p);
    RefreshQuestTip();
}

void DailyChestNew::OnClickOpenDlg() {
    TalkManager::Instance()->SetShowingUI(true);
    SoundManager::Instance()->PlaySound("PopWindow");
    Utils::PopupDialog(*_dlg);
    const QuestItemControl& card_quest = *_quests[QuestItemControl::kYueKaQuest];
    // `Vaild` is false both for a claimed row and for a missing card. Ruling out the claimed one
    // leaves the missing card, the one case in which the way to the shop is offered.
    _get_liufangzhizheng_btn->SetActive(!card_quest.Vaild() && !card_quest.IsQuestComplete());
}

void DailyChestNew::OnClickCloseDlg() {
    _dlg->SetActive(false);
    TalkManager::Instance()->SetShowingUI(false);
}

// The quest dialog is closed first, since closing it clears the showing-UI flag; done afterwards,
// that would fall after the other dialog's opening.
void DailyChestNew::GetLiuFangZhiZheng() {
    OnClickCloseDlg();
    DlgAll::Instance()->OnClickOpenDlg(DlgAll::kDiamondTab);
}

// Leaves the showing-UI flag alone, because the quest dialog from which the reward was claimed is
// still open.
void DailyChestNew::OnClickCloseRewardDlg() {
    _get_reward_dlg->SetActive(false);
}
