/*
 * Shows the eternal night's reward ladder in a dialog, pays out a claimed row, and keeps a badge
 * with the number of rows that wait. The manager's OnCreate builds the row template, the dialog
 * and the badge, then Init fills the rows from the store. A row handles its own claim: it asks the
 * store again, writes the flag, redraws, tells the manager and pays. Rows hold a copy of the
 * store's state from the moment of Init, so a new record reaches them only when Init runs again.
 * The same row class also serves the collection book, with other texts and store entries and a
 * signal in place of the badge.
 */
#include "story/even_ice_reward_manager.h"

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/materials/equip_mat_item.h"
#include "platform/text/text.h"
#include "story/even_ice_map_manager.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

namespace {

constexpr Color kTakenBack = Color::Bytes(11, 11, 11), kOpenBack = Color::Bytes(44, 44, 44);

}  // namespace

// The claim button and the tick with its text sit side by side in the row; Refresh shows one of
// the two at a time.
void EvenIceRewardItem::OnCreate() {
    const View reward = Stack(Icon({}, 104).Bind(_reward_icon),
                              theme::WorldText().FontSize(34).Anchor(kBottomRight).Offset(-4, 0).Bind(_lb_reward_count))
                            .Size(120, 120);
    const View taken = theme::Line(Icon(Picture("Theme/Tick"), 56).Tint(theme::kGold),
                                   theme::Body("ui_yongye_reward_got").Tint(theme::kGold))
                           .AlignItems(Align::Centre)
                           .Bind(_already_got);
    const View claim = theme::Button("claim", "ui_yongye_reward_get", [this] { OnClickGetReward(); })
                           .With<ButtonState>()
                           .Bind(_get_reward_btn);
    theme::Line(reward, theme::Lines(theme::Heading().Bind(_title), theme::Caption().Bind(_desc)).Grow(), claim, taken)
        .AlignItems(Align::Centre)
        .Padding(28, 16)
        .Background(Picture("Theme/Rounded"), kOpenBack)
        .BuildInto(object());
    // Taken last, once BuildInto has put the row into this object; Refresh changes the row's
    // background through it.
    _bg = &Widget::Of(object());
}

// Works from the values passed in and reads no store, so the caller decides what counts as reached
// and as taken.
void EvenIceRewardItem::Init(bool even_ice_or_tulu, int need_clear_lv, eArchiveRewardType reward_type, int reward_count,
                             bool is_got, bool can_get) {
    _even_ice_or_tulu = even_ice_or_tulu;
    _need_clear_lv = need_clear_lv;
    _reward_type = reward_type;
    _reward_count = reward_count;
    _is_got = is_got;
    _can_get = can_get;
    Refresh();
}

// Draws the row from its fields alone. Call it after any change to _is_got or _can_get, or the
// button and the tick keep their old state.
void EvenIceRewardItem::Refresh() {
    _title->SetText(
        text::Format(_even_ice_or_tulu ? "ui_yongye_reward_title" : "ui_tulu_reward_title", _need_clear_lv));
    _desc->SetText(text::Format(_even_ice_or_tulu ? "ui_yongye_reward_desc" : "ui_tulu_reward_desc", _need_clear_lv));
    const GlobalThings& icons = *GlobalThings::Instance();
    using enum eArchiveRewardType;
    // Whatever is neither diamond nor yeshuijing gets the last icon, so a new reward type needs a
    // case here and in Pay.
    _reward_icon->SetPicture(_reward_type == diamond      ? icons._icon_diamond
                             : _reward_type == yeshuijing ? icons._icon_yeshuijing
                                                          : icons._icon_yijieyuntie);
    _lb_reward_count->SetText(std::to_string(_reward_count));
    // Two separate states: an unreached row keeps its button but makes it unavailable, while a
    // taken row hides the button altogether.
    _get_reward_btn->SetAvailable(_can_get);
    _get_reward_btn->object().SetActive(!_is_got);
    _already_got->SetActive(_is_got);
    _bg->SetBackground(Picture("Theme/Rounded"), _is_got ? kTakenBack : kOpenBack);
}

// The flag is written before the reward is paid, so that a claim never pays twice.
void EvenIceRewardItem::OnClickGetReward() {
    if (_is_got) return;
    // A book row that is not yet reached skips this block and ends at the check below, where
    // !_can_get alone is enough to give the tip.
    if (!_even_ice_or_tulu && _can_get) {
        // _can_get is only a copy from Init, so the count is asked for again: a row for 20 entries
        // with 19 collected gives the tip and pays nothing.
        if (DataControl::GetTuLuGotCount() < _need_clear_lv)
            return Utils::ShowTip(text::Get("tip_ei_reward_not_ready"));
        if (DataControl::GetTuLuRewardGot(_need_clear_lv)) return;
        DataControl::SetTuLuRewardGot(_need_clear_lv);
        _is_got = true;
        Refresh();
        EvenIceRewardManager::Instance()->_tulu_reward_claimed.Emit();
        return Pay();
    }
    if (!_can_get || DataControl::GetEvenIceMaxDifficulty() < _need_clear_lv)
        return Utils::ShowTip(text::Get("tip_ei_reward_not_ready"));
    if (DataControl::GetEvenIceRewardGot(_need_clear_lv)) return;
    DataControl::SetEvenIceRewardGot(_need_clear_lv);
    _is_got = true;
    Refresh();
    // Comes after _is_got is set, because the badge counts through TipGet, which reads that field.
    EvenIceRewardManager::Instance()->RefreshTip();
    Pay();
}

// Diamonds go straight to the balance, while the materials are made as one item carrying the whole
// count and dropped through the map. It checks nothing itself, so call it only after the claim's
// checks and its flag.
void EvenIceRewardItem::Pay() const {
    using enum eArchiveRewardType;
    if (_reward_type == diamond) {
        DataControl::Instance()->AddDiamond(_reward_count);
        return;
    }
    const auto kind = _reward_type == yeshuijing ? eEquipMatItemType::YeShuiJing : eEquipMatItemType::YiShiYunTie;
    MapControl::Instance()->DropItem(EquipMatItem::GenerateEquipMatByType(kind, _reward_count), {}, 0.1f, true);
}

void EvenIceRewardManager::OnCreate() {
    _reward_obj = View::Of<EvenIceRewardItem>();
    theme::Dialog(
        "evenice_reward_dlg", "ui_yongye_rewards", [this] { OnClickClose(); },
        theme::Paragraph("ui_yongye_reward_help"),
        theme::List(theme::Lines().Bind(_reward_p)).Width(1600).MaxHeight(860))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    // The badge hangs on a button that belongs to EvenIceMapManager, so that manager has to exist
    // by now. Without the button no badge is built, and RefreshTip returns at once.
    if (Object* button = EvenIceMapManager::Instance()->_rewards_btn.get()) {
        Stack(Icon(Picture("Theme/Badge"), 56), theme::WorldText().FontSize(32).Bind(_tip_count_label))
            .Anchor(kTopRight)
            .Offset(12, 12)
            .Depth(2)
            .Name("evenice_reward_badge")
            .Hidden()
            .Bind(_tip_reward_count)
            .Build(*button);
    }
    // Has to stay last: it needs the row template and the list that are set up above.
    Init();
}

void EvenIceRewardManager::Init() {
    Utils::ClearChildrenImmediate(*_reward_p);
    // The list points at the rows just removed, so it is emptied along with them.
    _reward_list.clear();
    const int best = DataControl::GetEvenIceMaxDifficulty();
    for (int rung = 1; rung <= kRungs; ++rung) {
        // Runs from 5 to 130 in steps of 5.
        const int milestone = kStep * rung;
        Object& row = Utils::QuickInstantiate(_reward_obj, *_reward_p);
        row.name = fmt::format("ei_reward_{}", milestone);
        EvenIceRewardItem& item = *row.Get<EvenIceRewardItem>();
        // Odd rungs (5, 15, 25) give yeshuijing and even ones (10, 20, 30) diamonds. With a best
        // of 12, the rows for 5 and 10 can be claimed and 15 cannot.
        item.Init(true, milestone, rung % 2 == 1 ? eArchiveRewardType::yeshuijing : eArchiveRewardType::diamond,
                  kRewardCount, DataControl::GetEvenIceRewardGot(milestone), best >= milestone);
        _reward_list.push_back(&item);
    }
    RefreshTip();
}

// Does not rebuild the rows; it shows them as the last Init and the claims since then left them.
void EvenIceRewardManager::ShowUp() {
    SoundManager::Instance()->PlaySound("PopWindow");
    Utils::PopupDialog(*_dlg);
    Utils::RefreshUIGrid(*_reward_p);
}

void EvenIceRewardManager::OnClickClose() {
    _dlg->SetActive(false);
}

void EvenIceRewardManager::RefreshTip() {
    if (!_tip_reward_count) return;
    // With 5 and 10 reached and 5 already taken, the badge shows 1; at 0 it is hidden.
    const auto waiting =
        std::ranges::count_if(_reward_list, [](const EvenIceRewardItem* item) { return item->TipGet(); });
    _tip_count_label->SetText(std::to_string(waiting));
    _tip_reward_count->SetActive(waiting > 0);
}
