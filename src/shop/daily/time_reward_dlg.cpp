/*
 * Runs a cauldron that turns elapsed time into goods and lets souls mature in slots. Opening the
 * dialog restores the slots from DataControl, measures the time since the last payout, lets
 * Collect turn its whole segments into items, stores the new clock and segment kind, and only then
 * hands the items to the bags. Each slot counts down by itself and pays when it is clicked after
 * ripening; a click on an empty slot opens the picker, whose confirmation moves one soul from the
 * bag into that slot. The slot widgets mirror the stored souls, so both are updated together.
 */
#include "shop/daily/time_reward_dlg.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/offline_manager.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/equipment/equipment_generator.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "shop/reward/global_get_reward_dlg.h"
#include "shop/reward/reward_item_control.h"
#include "story/talk_manager.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

// The cloud save carries as many soul slots as the store keeps.
static_assert(TimeRewardDlg::kSlots == DataControl::kSoulMatSlots);

namespace {

constexpr float kSlotTile = 200;
// The share of equipment in the roll: a value up to 0.25 gives equipment, a higher one a rune
// stone.
constexpr double kRuneOrEquipmentChance = 0.25;
constexpr float kEquipmentMagicFindEnemy = 2, kEquipmentMagicFind = 6;

// Adds `stack` to a stack of the list that it merges with, or appends it.
void MergeInto(std::vector<std::shared_ptr<EquipMatItem>>& stacks, std::shared_ptr<EquipMatItem> stack) {
    for (const auto& held : stacks) {
        if (held->IsSame(*stack)) {
            held->_count += stack->_count;
            return;
        }
    }
    stacks.push_back(std::move(stack));
}

// True for 0, 1, 3, 4, 6, 7, 9 and 10; false for 2, 5, 8 and 11.
bool IsMaterialKind(int seg) {
    return seg % 3 != 2 && seg != 5 && seg != 11;
}

}  // namespace

// A soul slot

void TimeMaterialControl::OnCreate() {
    const View tile =
        Stack(Icon(GlobalThings::Instance()->_general_bg_frame, kSlotTile).Bind(_frame), Icon(_add_tex, 96).Bind(_icon))
            .Size(kSlotTile);
    Column(tile, theme::Bar(theme::kGood).Height(28).Width(kSlotTile).Bind(_progress),
           theme::Caption().OneLine().TextAlign(Align::Centre).Width(kSlotTile).Bind(_time))
        .Gap(8)
        .AlignItems(Align::Centre)
        .Name(fmt::format("cauldron_slot{}", _index))
        .OnClick([this] { OnClickItem(); })
        .BuildInto(object());
}

// Shows a soul and works out its remaining time from the stored start, so time spent away counts
// too. A null soul resets the slot to its empty look, and the early return leaves the old times
// unused, as every reader checks _mat first.
void TimeMaterialControl::Setup(std::shared_ptr<EquipMatItem> mat, int64_t in_time, bool /*locked*/) {
    _mat = std::move(mat);
    _in_time = in_time;
    _progress->object().SetActive(_mat != nullptr);
    _time->object().SetActive(_mat != nullptr);
    if (!_mat) {
        _icon->SetPicture(_add_tex);
        _icon->SetColor(theme::kMuted);
        _frame->SetColor(kWhite);
        return;
    }
    _icon->SetPicture(_mat->GetIconTexture());
    _icon->SetColor(kWhite);
    _need_all_time = static_cast<float>(EquipMatItem::GetTimeMaterialTime(*_mat));
    // A clock that reads earlier than the start counts as no wait, so the remaining time never
    // exceeds the full time. With 100 seconds needed and 30 waited, 70 are left and the bar stands
    // at 0.7.
    const int64_t waited = std::max<int64_t>(0, OfflineManager::Instance()->GetTime() - _in_time);
    _left_time = _need_all_time - static_cast<float>(waited);
    CheckReady();
}

void TimeMaterialControl::OnFixedStep() {
    // Once the time reaches zero the step that crossed it has already shown the ready state, so
    // later steps have nothing to do.
    if (!_mat || _left_time <= 0) return;
    _left_time -= timing::Delta();
    CheckReady();
}

void TimeMaterialControl::CheckReady() {
    if (_left_time <= 0) {
        _time->SetColor(theme::kGood);
        _time->SetText(text::Get("ui_time_ready"));
        _progress->SetValue(0);
        _frame->SetColor(theme::kGood);
        return;
    }
    _time->SetColor(kWhite);
    // Rounded up, so that 0.2 seconds left reads as 1 and not as 0 while the slot still refuses
    // the click.
    _time->SetText(Utils::SecondToTime(static_cast<int>(std::ceil(_left_time))));
    _progress->SetValue(_left_time / _need_all_time);
    _frame->SetColor(theme::kBad);
}

// One click handler for three states: empty opens the picker, unripe does nothing, ripe pays out.
void TimeMaterialControl::OnClickItem() {
    TimeRewardDlg& cauldron = *TimeRewardDlg::Instance();
    if (!_mat) return cauldron.ShowSelectSoul(*this);
    if (_left_time > 0) return;
    GlobalGetRewardDlg::Instance()->ShowRewards(EquipMatItem::GetSoulRewards(*_mat, cauldron.GetTimeRewardLv()));
    // The stored soul is cleared along with the widget, or the next opening would bring it back to
    // be paid again. Setup comes last because it lets go of _mat, which the rewards are made from.
    DataControl::SaveSoulMat(_index, nullptr, 0);
    Setup(nullptr, 0, false);
}

// The cauldron

TimeRewardDlg::Collection TimeRewardDlg::Collect(int64_t duration, int seg, int lv) {
    Collection got;
    // Levels pair up: 1 and 2 give 0, 3 and 4 give 1, 5 gives 2, for which the equipment range
    // below is 21 to 31.
    const int h = (lv - 1) / 2;
    Random& random = Random::Shared();
    double gold = 0;
    int material_segments = 0, book_segments = 0;
    // Keeps a stored kind that is out of range from entering the cycle.
    seg = std::clamp(seg, 0, kSegmentKinds - 1);
    for (; duration >= kSegment; duration -= kSegment) {
        ++got.segments;
        if (IsMaterialKind(seg)) {
            ++material_segments;
        } else if (seg == 2 || seg == 8) {
            // Kind 8 adds no item, only the gold that every segment earns.
            book_segments += seg == 2;
        } else if (random.Value() <= kRuneOrEquipmentChance) {
            got.equipments.push_back(
                EquipmentGenerator::GenerateEquipment(random.Range(10 * h + 1, 10 * h + 11), kEquipmentMagicFindEnemy,
                                                      kEquipmentMagicFind, eEquipmentType::None, -1, -1, 0, 0, 0));
        } else {
            MergeInto(got.stacks, EquipMatItem::GenerateRandomRuneStone(1));
        }
        // At level 5 a segment earns 500 gold, so four of them make 2000.
        gold += 20.0 * lv + 400;
        seg = (seg + 1) % kSegmentKinds;
    }
    // Every three material segments are traded for one roll with 3 as its second argument, and the
    // remainder rolls singly with 1. Five segments thus give one of the first and two of the
    // second.
    for (int i = 0; i < material_segments / 3; ++i)
        MergeInto(got.stacks, EquipMatItem::GenerateEquipMat(10 * h + 10, 3, -1));
    for (int i = 0; i < material_segments % 3; ++i)
        MergeInto(got.stacks, EquipMatItem::GenerateEquipMat(15 * h + 15, 1, -1));
    if (book_segments >= 1)
        got.stacks.push_back(EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::Other_ExpBook, book_segments, 5));
    got.next_seg = seg;
    // Without a whole segment there is no gold, so no empty money bag is added.
    if (got.segments > 0) {
        got.stacks.push_back(
            EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::Other_MoneyBag, static_cast<int>(gold), 0));
    }
    // Most valuable first; stacks of equal value keep the order in which they were made.
    std::ranges::stable_sort(got.stacks, std::greater<>(), [](const std::shared_ptr<EquipMatItem>& stack) {
        return ItemBase::GetItemValue(stack.get());
    });
    return got;
}

void TimeRewardDlg::OnCreate() {
    const View slots =
        Column(theme::Body("ui_cauldron_help"), theme::Divider(), theme::Heading("ui_cauldron_souls"),
               theme::Caption("ui_cauldron_souls_help"),
               Row().Gap(theme::kGap).Name("cauldron_slots").Then([this](Object& row) {
                   for (int i = 0; i < kSlots; ++i) {
                       // The index given here is also the slot's key in DataControl, so the order
                       // of creation must stay in step with the stored souls.
                       _materials.emplace_back(&row.AddChild(fmt::format("slot{}", i)).Add<TimeMaterialControl>(i));
                   }
               }))
            .Gap(theme::kSmallGap)
            .Width(3 * kSlotTile + 2 * theme::kGap + 40);
    const View goods =
        Column(
            theme::StatRow({}, "ui_cauldron_duration", theme::Value().Name("cauldron_duration").Bind(_label_duration)),
            Stack(theme::List(theme::TileGrid().Name("cauldron_goods").Bind(_reward_item_p), "ui_cauldron_none")
                      .Size(1400, 740)
                      .Bind(_goods_list),
                  theme::Message("ui_cauldron_empty").Name("cauldron_empty").Hidden().Bind(_empty_tip))
                .MinSize(1400, 740)
                .Background(Picture("Theme/Well")))
            .Gap(theme::kSmallGap)
            .Grow();
    theme::Dialog(
        "cauldron", "ui_cauldron_title", [this] { OnClickClose(); },
        theme::Line(goods, theme::Well().Add(slots)).AlignItems(Align::Start).Gap(2 * theme::kGap))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));

    theme::Dialog(
        "cauldron_pick", "ui_cauldron_pick_title", [this] { OnClickCloseSoulDlg(); },
        theme::List(theme::TileGrid().Name("cauldron_pick_souls").Bind(_soul_p)).Size(1320, 420),
        theme::Buttons(theme::Button("cauldron_pick_do", "ui_cauldron_pick_do", [this] { OnClickConfirmSoul(); })
                           .With<ButtonState>()
                           .Bind(_soul_sel_btn)))
        .Bind(_select_soul_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
}

void TimeRewardDlg::OnStart() {
    _reward_lv = DataControl::GetTimeRewardLv();
}

void TimeRewardDlg::OnFixedStep() {
    if (!_dlg || !_dlg->active_in_scene()) return;
    // Moves only the displayed time. Goods are worked out in Setup from the stored clock, so
    // leaving the dialog open pays nothing by itself.
    _duration_show = std::min(_duration_show + timing::RealDelta(), kMaxShown);
    RefreshDuration();
}

void TimeRewardDlg::RefreshDuration() {
    _label_duration->SetText(Utils::SecondToTime(static_cast<int>(_duration_show)));
}

// Opens the dialog and pays at once; there is no separate claim step. The talk manager is told
// that a UI is showing, which OnClickClose takes back.
void TimeRewardDlg::Setup() {
    TalkManager::Instance()->SetShowingUI(true);
    SoundManager::Instance()->PlaySound("PopWindow");
    Utils::PopupDialog(*_dlg);
    for (int i = 0; i < std::ssize(_materials); ++i) {
        auto box = DataControl::GetSoulMat(i);
        // A soul without a start time is shown as an empty slot.
        const int64_t in_time = DataControl::GetSoulMatInTime(i);
        _materials[i]->Setup(box && in_time > 0 ? box : nullptr, in_time, false);
    }
    Utils::ClearChildrenImmediate(*_reward_item_p);

    OfflineManager& clock = *OfflineManager::Instance();
    Label* empty = _empty_tip->GetBelow<Label>(true);
    // Without a trusted time nothing is paid and the clock of the cauldron is left where it was: a reading of the
    // seconds since start would restart it, and the next trusted opening would pay a whole day.
    if (!clock.ServerValid()) {
        _duration = _duration_show = 0;
        RefreshDuration();
        if (empty) empty->SetKey("ui_cauldron_untrusted");
        ShowEmpty(true);
        return;
    }
    if (empty) empty->SetKey("ui_cauldron_empty");
    const int64_t now = clock.GetTime();
    int64_t last = DataControl::GetLastRewardTime();
    // No stored time, or one in the future, starts the clock now, so this opening pays nothing.
    if (last == 0 || last > now) {
        last = now;
        DataControl::SetLastRewardTime(last);
    }
    // Time beyond the cap earns nothing, however long the absence.
    _duration = std::min<double>(static_cast<float>(now - last), kMaxSeconds);
    _duration_show = _duration;
    RefreshDuration();
    if (_duration < kSegment) return ShowEmpty(true);
    ShowEmpty(false);

    Collection got = Collect(static_cast<int64_t>(_duration), DataControl::GetRewardSegment(), _reward_lv);
    last += got.segments * kSegment;
    // After 3.5 segments, three are paid and `last` lies half a segment back, so that half counts
    // next time. If a whole segment or more is still left, the cap cut the payout, and the clock
    // jumps to now; otherwise the excess would be paid at the next opening. Clock and kind are
    // stored before the goods are handed out.
    DataControl::SetLastRewardTime(now - last < kSegment ? last : now);
    DataControl::SetRewardSegment(got.next_seg);
    _duration -= static_cast<double>(got.segments * kSegment);

    std::vector<std::shared_ptr<ItemBase>> shown;
    MapControl& map = *MapControl::Instance();
    // What a full bag refuses falls at the hero's feet, so that nothing paid for is lost.
    for (const auto& stack : got.stacks) {
        // The bag gets a clone, so whatever it does to the count leaves the displayed stack as it
        // was.
        if (!MaterialBag::Instance()->AddItem(stack->Clone(), false))
            map.DropItem(stack->Clone(), std::nullopt, 0, true);
        shown.push_back(stack);
    }
    for (const auto& piece : got.equipments) {
        // Here the bag and the display share one piece; only a refused piece is cloned, for the
        // drop.
        if (!EquipmentBag::Instance()->AddItem(piece, false)) map.DropItem(piece->Clone(), std::nullopt, 0, true);
        shown.push_back(piece);
    }
    SoundManager::Instance()->PlaySound("OpenChest");
    ShowGoods(shown);
}

void TimeRewardDlg::ShowEmpty(bool empty) {
    _empty_tip->SetActive(empty);
    _goods_list->SetActive(!empty);
}

void TimeRewardDlg::ShowGoods(const std::vector<std::shared_ptr<ItemBase>>& goods) {
    for (size_t i = 0; i < goods.size(); ++i) {
        auto& cell = _reward_item_p->AddChild(fmt::format("cauldron_good{}", i)).Add<RewardItemControl>();
        cell.Setup(goods[i], true, true);
    }
    // Laid out once, after all the cells have been added.
    Utils::RefreshUIGrid(*_reward_item_p);
}

void TimeRewardDlg::ShowSelectSoul(TimeMaterialControl& slot) {
    if (!slot.IsEmpty()) return;
    // Remembered for OnClickConfirmSoul, which fills this slot.
    _cur_soul_mat = &slot;
    auto souls = MaterialBag::Instance()->GetSoulList();
    if (souls.empty()) return Utils::ShowTip(text::Get("tip_no_soul"));
    SoundManager::Instance()->PlaySound("PopWindow");
    Utils::PopupDialog(*_select_soul_dlg);
    std::ranges::stable_sort(souls, std::greater<>(),
                             [](const auto& soul) { return ItemBase::GetItemValue(soul.get()); });
    Utils::ClearChildrenImmediate(*_soul_p);
    for (size_t i = 0; i < souls.size(); ++i) {
        auto& cell = _soul_p->AddChild(fmt::format("cauldron_soul{}", i)).Add<RewardItemControl>();
        cell.Setup(souls[i], false, false);
        cell._on_selected = [this](RewardItemControl& picked) {
            // An item of another type casts to null, which leaves the confirm button unavailable.
            SetCurrentSoul(std::dynamic_pointer_cast<EquipMatItem>(picked.GetItem()));
        };
    }
    Utils::RefreshUIGrid(*_soul_p);
    // Each opening starts without a choice, so a soul picked earlier for another slot cannot be
    // confirmed by accident.
    _soul_sel_btn->SetAvailable(false);
    _cur_sel_soul = nullptr;
}

void TimeRewardDlg::SetCurrentSoul(std::shared_ptr<EquipMatItem> soul) {
    _cur_sel_soul = std::move(soul);
    _soul_sel_btn->SetAvailable(_cur_sel_soul != nullptr);
}

void TimeRewardDlg::OnClickConfirmSoul() {
    if (!_cur_sel_soul) return Utils::ShowTip(text::Get("tip_not_select_soul"));
    TimeMaterialControl* slot = _cur_soul_mat;
    // The slot is checked again, since a filled one must not have its soul overwritten; the picker
    // closes and the bag is untouched.
    if (!slot || !slot->IsEmpty()) return _select_soul_dlg->SetActive(false);
    // Takes a copy with a count of 1, because the selected item may be a stack of several.
    auto box = _cur_sel_soul->Clone();
    box->_count = 1;
    // Removal comes before storing: if the bag refuses, the slot stays empty and no soul is
    // doubled.
    if (!MaterialBag::Instance()->RemoveItem(*_cur_sel_soul, 1)) return;
    // A slot stored with no time reads as empty, and its box would be lost: the time is never below 1.
    const int64_t now = std::max<int64_t>(1, OfflineManager::Instance()->GetTime());
    DataControl::SaveSoulMat(slot->_index, box.get(), now);
    slot->Setup(box, now, false);
    _select_soul_dlg->SetActive(false);
    _cur_sel_soul = nullptr;
}

void TimeRewardDlg::OnClickCloseSoulDlg() {
    _select_soul_dlg->SetActive(false);
}

void TimeRewardDlg::OnClickClose() {
    _dlg->SetActive(false);
    // The picker belongs to this dialog and must not stay open without it.
    _select_soul_dlg->SetActive(false);
    TalkManager::Instance()->SetShowingUI(false);
}
