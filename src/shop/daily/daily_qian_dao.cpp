/*
 * Shows the current month as a grid of sign-in days beside four milestones that pay for the number
 * of days signed. `SetupAllQianDao` fills the grid once server time is known, giving each cell a
 * state from today's date and the stored list. Signing a cell stores the day, hands over the
 * reward and calls `NotifyQianDao`, which counts the signed cells again and passes the sum to the
 * milestone rows. That sum is not stored but read from the cells' states, so a cell must change
 * state before it notifies. Missed days and the soul milestone each take a detour through a dialog
 * of their own, and both become final only on confirmation.
 */
#include "shop/daily/daily_qian_dao.h"

#include <fmt/core.h>

#include <algorithm>
#include <numeric>

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/offline_manager.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/mo_hun.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/content/content.h"
#include "platform/text/text.h"
#include "story/talk_manager.h"
#include "ui/inventory/souls/mo_hun_self_choose.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"

using enum eQianDaoState;

namespace {

constexpr float kCell = 150, kCellIcon = 80;
// A day that can be made up carries its mark as a band across the tile under the day's name, and its picture steps
// down to the foot, left of the count, as large as the count leaves it, with a plain gap to the band and the count.
// Its word is a short one, on one line at the least size of text, so that it reads on a phone's small screen too.
constexpr float kMarkMargin = 6, kMarkGap = 6, kMarkTextSize = 30, kMarkTop = 47;
constexpr float kMadeUpIcon = 46, kCountRight = 10;
constexpr int kColumns = 7, kSoulColumns = 8;
// A month of 31 days fills five rows.
constexpr int kRows = 5;
// The map button is lit while today is unsigned or a milestone can be claimed, and grey otherwise.
constexpr Color kButtonGrey{200 / 255.f, 200 / 255.f, 200 / 255.f}, kButtonLit{0.5f, 1, 0.5f};
constexpr int kMilestoneGold = 100'000, kMilestoneZhiRe = 800, kMilestoneDaKongQi = 2;

// A stack of the milestone's goods, or none for the gold and the soul.
std::shared_ptr<EquipMatItem> MilestoneStack(int index) {
    // Makes a new stack at each call, so the one tested for room in `OnClickGetReward` is not the
    // one later put into the bag. The indices must agree with the cases in
    // `GetQianDaoTotalReward`.
    if (index == 2) return EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::ZhiReRongHe, kMilestoneZhiRe);
    if (index == 3) return EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::DaKongQi, kMilestoneDaKongQi);
    return nullptr;
}

// An index without a stack gets the gold icon if it is 0. The soul milestone shows the `HuoShen`
// icon, although the player picks the soul later.
Picture MilestoneIcon(int index) {
    if (const auto stack = MilestoneStack(index)) return Picture("EquipMat/" + stack->_iconName);
    return index == 0 ? theme::GoldIcon() : MoHun::GetIcon(eMoHunType::HuoShen);
}

// Gold and diamonds need no cell of the bag; everything else does.
bool NeedsRoom(const EquipMatItem& stack) {
    return !IsGoldBag(stack._type) && !IsDiamondBag(stack._type);
}

// Shows the "bag full" tip itself, so callers simply return on true. It changes nothing and can be
// asked before anything is paid or marked.
bool BagRefuses(const EquipMatItem& stack) {
    if (!NeedsRoom(stack) || !MaterialBag::Instance()->IsFull()) return false;
    Utils::ShowTip(text::Get("tip_max_itembag"));
    return true;
}

}  // namespace

// The type is required, while star and count keep the struct's defaults when left out. A count
// below 1 fails the loading of the calendar.
DailyRewardItem DailyRewardItem::Read(const content::Node& node) {
    DailyRewardItem row;
    row._type = node.Get<eEquipMatItemType>("type");
    node.Optional("star", row._star);
    node.Optional("count", row._count);
    if (row._count < 1) node.Fail("a day's reward needs a count of at least 1");
    return row;
}

// The day cell

void QianDaoItemControl::OnCreate() {
    // The day's name sits at the top of its tile, the count at the foot, and the marks over both.
    // Today's mark stands where the date would, over a glow behind the tile.
    Stack(Icon(GlobalThings::Instance()->_general_bg_frame, kCell).Bind(_bg),
          Stack(Icon(Picture("Theme/Glow"), kCell * 1.3f).Tint(theme::kGold.WithAlpha(0.35f)),
                theme::Caption("ui_qiandao_today")
                    .OneLine()
                    .TextAlign(Align::Centre)
                    .Tint(theme::kGold)
                    .Width(kCell - 16)
                    .Anchor(kTop)
                    .Offset(0, -4))
              .Size(kCell)
              .Hidden()
              .Bind(_current_sign),
          Icon({}, kCellIcon).Offset(0, -6).Bind(_icon),
          theme::Caption()
              .OneLine()
              .TextAlign(Align::Centre)
              .Width(kCell - 16)
              .Anchor(kTop)
              .Offset(0, -4)
              .Bind(_day_info),
          theme::WorldText().FontSize(32).Anchor(kBottomRight).Offset(-kCountRight, 6).Bind(_count),
          Icon(Picture("Theme/Rounded")).Tint(kBlack.WithAlpha(0.55f)).Cover().Hidden().Bind(_passed_sign),
          // Across the tile under the day's name, clear of the picture and the count: the player still wants to see
          // what the day would give.
          Stack(theme::Caption("ui_qiandao_buqian_mark")
                    .FontSize(kMarkTextSize)
                    .OneLine()
                    .TextAlign(Align::Centre)
                    .Tint(theme::kPaper))
              .Background(Picture("Theme/Lacquer"))
              .Padding(4, 0)
              .Width(kCell - 2 * kMarkMargin)
              .Anchor(kTop)
              .Offset(0, -kMarkTop)
              .Hidden()
              .Bind(_buqian_sign),
          Icon(Picture("Theme/Tick"), 72).Tint(theme::kGood).Anchor(kCentre).Hidden().Bind(_got_sign))
        .Size(kCell)
        .OnClick([this] { OnClickQianDao(); })
        .BuildInto(object());
}

// `day` counts from 0, as in the stored list. The item must not be null, since `Refresh` reads its
// type, colour and count.
void QianDaoItemControl::Setup(int month, int day, std::shared_ptr<EquipMatItem> item, eQianDaoState state) {
    _month = month;
    _day = day;
    _item = std::move(item);
    _cur_state = state;
    Refresh();
}

void QianDaoItemControl::Refresh() {
    // Every day is named by its date; the glow marks today until it is signed, and the date then stands aside.
    _day_info->object().SetActive(_cur_state != CurrentNotGot);
    // The stored day counts from 0, the calendar from 1: day 0 of month 5 is shown as 5 and 1.
    _day_info->SetText(text::Format("ui_daily_dayinfo", _month, _day + 1));
    _icon->SetPicture(Picture("EquipMat/" + EquipMatItem::GetIconName(_item->_type, 0)));
    _bg->SetColor(_item->GetFrameColor());
    // The count is set before `room` is worked out below, because that takes the width of the
    // printed text.
    _count->SetText("x" + Utils::GetNumberStr(_item->_count, 2));
    // All marks go off first, so each case below only switches on its own and nothing is left over
    // from the former state.
    for (Object* mark : {&*_passed_sign, &*_current_sign, &*_buqian_sign, &*_got_sign}) mark->SetActive(false);
    const bool made_up = _cur_state == PassNotGotBu;
    // A wide count (x1000) leaves the late day's picture less of the foot.
    const float room = kCell - 2 * kMarkMargin - kCountRight - kMarkGap - _count->PrintedSize().x;
    // The fixed parts leave 150 - 12 - 10 - 6 = 122 for picture and count together. A count 60
    // wide leaves 62, so the picture keeps its 46; a count 90 wide leaves 32, and the picture
    // shrinks to 32.
    const float made_up_icon = std::min(kMadeUpIcon, room);
    _icon->SetSize(Vec2(made_up ? made_up_icon : kCellIcon));
    // For a 46 wide picture this is -75 + 6 + 23 = -46, its left edge 6 inside the tile. The
    // ordinary size and place are set as well, so a late day returns to them once it is signed.
    _icon->object().position.x = made_up ? -kCell / 2 + kMarkMargin + made_up_icon / 2 : 0;
    _icon->object().position.y = made_up ? -kCell / 2 + kMarkMargin + made_up_icon / 2 : -6;
    switch (_cur_state) {
        case PassGot:
        case CurrentGot:
            _passed_sign->SetActive(true);
            _got_sign->SetActive(true);
            break;
        case PassNotGotOver:
            _passed_sign->SetActive(true);
            break;
        case PassNotGotBu:
            _passed_sign->SetActive(true);
            _buqian_sign->SetActive(true);
            break;
        case CurrentNotGot:
            _current_sign->SetActive(true);
            break;
        case Future:
            break;
    }
}

// Today is signed at once, while a late day first asks, since it costs diamonds. Clicks on days in
// other states do nothing.
void QianDaoItemControl::OnClickQianDao() {
    if (_cur_state == CurrentNotGot) {
        DoQianDao();
    } else if (_cur_state == PassNotGotBu) {
        DailyQianDao::Instance()->ShowConfirmBuQian(*this);
    }
}

// Signs today on a click, or a late day after `OnClickConfirmBuQian` has taken the price; it
// charges nothing itself. False means that nothing was changed.
bool QianDaoItemControl::DoQianDao() {
    if (_cur_state != CurrentNotGot && _cur_state != PassNotGotBu) return false;
    // A day is not marked signed for a reward that the bag would refuse.
    if (BagRefuses(*_item)) return false;
    // The state changes before `NotifyQianDao`, which counts signed cells by it. The two results
    // stay apart because only `CurrentGot` removes today's badge.
    _cur_state = _cur_state == CurrentNotGot ? CurrentGot : PassGot;
    DataControl::Instance()->SetQianDaoDay(_day);
    Refresh();
    // The bag gets a copy; the cell keeps its own item, which `Refresh` still needs for the
    // picture and the count.
    MaterialBag::Instance()->AddItem(_item->Clone(), true);
    SoundManager::Instance()->PlaySound("BagSort");
    DailyQianDao::Instance()->NotifyQianDao(_cur_state);
    return true;
}

// The milestone row

void QianDaoTotalItem::OnCreate() {
    const View reward = Stack(Icon(GlobalThings::Instance()->_general_bg_frame, 120).Tint(theme::kFaint),
                              Icon(MilestoneIcon(_index), 84))
                            .Size(120);
    // The bar goes once the milestone is claimed, and its place stays: the rows keep one height, and none jumps.
    const View bar = Stack(theme::Bar(theme::kGold)
                               .Height(40)
                               .Width(380)
                               .Bind(_progress)
                               .Add(theme::WorldText().FontSize(32).Bind(_progress_lb))
                               .Name(fmt::format("qdtotal_bar{}", _index)))
                         .Size(380, 40);
    // The sentence is already formatted with the number of days, so it goes in verbatim rather
    // than as a text key.
    const View words = Column(theme::Body(Verbatim(text::Format("ui_qdtotal_need", _need_qiandao_count))).OneLine(),
                              theme::Caption(fmt::format("ui_qdtotal_reward{}", _index)), bar)
                           .Gap(6)
                           .Grow();
    // Button and caption share a cell of fixed size and `RefreshProgress` shows exactly one of
    // them, so a claim does not shift the row.
    const View action =
        Stack(theme::Button(fmt::format("qdtotal_get{}", _index), "ui_qdtotal_get", [this] { OnClickGetReward(); })
                  .MinSize(190, 0)
                  .With<ButtonState>()
                  .Bind(_get_reward_btn),
              theme::Caption("ui_qdtotal_got").Tint(theme::kGood).Hidden().Bind(_already_get_reward_tip))
            .Size(190, theme::kTouchSize);
    Row(reward, words, action)
        .Gap(theme::kGap)
        .AlignItems(Align::Centre)
        .Background(Picture("Theme/Card"))
        .Padding(20, 12)
        .Name(fmt::format("qdtotal{}", _index))
        .BuildInto(object());
    _bg = &object();
}

// The count is cut at the goal: 12 signed days against a goal of 7 read 7/7.
void QianDaoTotalItem::Setup(bool is_get_reward, int count) {
    _is_get_reward = is_get_reward;
    _progress_count = std::min(count, _need_qiandao_count);
    RefreshProgress();
}

void QianDaoTotalItem::RefreshProgress() {
    _progress->object().SetActive(!_is_get_reward);
    _bg->alpha = _is_get_reward ? 0.5f : 1;
    _get_reward_btn->object().SetActive(!_is_get_reward);
    _already_get_reward_tip->SetActive(_is_get_reward);
    // A claimed row has its bar and button hidden, so their values need no update.
    if (_is_get_reward) return;
    _progress_lb->SetText(fmt::format("{}/{}", _progress_count, _need_qiandao_count));
    // The goal is never 0, as `OnCreate` fails on milestones outside 1 to 28.
    _progress->SetValue(static_cast<float>(_progress_count) / static_cast<float>(_need_qiandao_count));
    _get_reward_btn->SetAvailable(_progress_count >= _need_qiandao_count);
}

// Checks the goal and the room in the bag, then leaves the payment to `GetQianDaoTotalReward`.
// Milestones without a stack, the gold and the soul, skip the test of the material bag.
void QianDaoTotalItem::OnClickGetReward() {
    if (_is_get_reward) return;
    if (_progress_count < _need_qiandao_count) return Utils::ShowTip(text::Get("tip_qdtotal_not_finish"));
    // The stacks of milestones 2 and 3 need a free cell; nothing is marked while the bag is full.
    if (const auto stack = MilestoneStack(_index); stack && BagRefuses(*stack)) return;
    // The soul milestone is not marked here, because the player may still close the choice without
    // taking a soul. `OnClickChooseMoHunSelf` marks it when the choice is confirmed.
    if (_index != DailyQianDao::kSoulMilestone) SetGotReward();
    DailyQianDao::Instance()->GetQianDaoTotalReward(_index);
}

// Changes the row on screen only; the lasting flag is written by `GetQianDaoTotalReward` or
// `OnClickChooseMoHunSelf`. The badge is recomputed at once, so it goes out with the last open
// claim.
void QianDaoTotalItem::SetGotReward() {
    _is_get_reward = true;
    RefreshProgress();
    DailyQianDao::Instance()->RefreshQDTotalTip();
}

// The calendar

const std::vector<eMoHunType>& DailyQianDao::SelfChooseTypes() {
    // Built on the first call and then kept, so the returned reference stays valid. The order of
    // the list is the order of the cells in the choice dialog.
    static const std::vector<eMoHunType> types = [] {
        using enum eMoHunType;
        std::vector<eMoHunType> list = {KuLouZhangLao, FengWangYiSi,   LueDuoZhe,          YuanGuShuJing,
                                        WangHunASaXin, WangHunMoFaZhe, WangHunShouWangZhe, BingMoLang,
                                        HanBingXuanNv, RongYanJuRen,   RongYanMoLong};
        // Walks the numbers from first to last, both included, and keeps those that `IsBoss`
        // accepts. A new boss numbered inside one of the ranges therefore appears in the choice
        // without a change here.
        const auto bosses_between = [&list](int first, int last) {
            for (int type = first; type <= last; ++type) {
                if (MoHun::IsBoss(static_cast<eMoHunType>(type))) list.push_back(static_cast<eMoHunType>(type));
            }
        };
        bosses_between(500, 520);
        list.push_back(DemonLord);
        list.push_back(HuoShen);
        bosses_between(5000, 5011);
        return list;
    }();
    return types;
}

void DailyQianDao::OnCreate() {
    // Must run before `BuildDialog`, which needs the milestones to order and make the rows.
    content::Read("daily/calendar.yaml", [this](const content::Node& calendar) {
        for (const content::Node& row : calendar.Items("days")) _rewards.push_back(row.As<DailyRewardItem>());
        // `SetupAllQianDao` takes the day modulo the length of this list, so an empty one would
        // divide by zero.
        if (_rewards.empty()) calendar.Fail("the calendar needs a day's reward");
        _milestone_needs = calendar.Get<std::vector<int>>("milestones");
        if (_milestone_needs.size() != kMilestones) calendar.Fail("the calendar needs four milestones");
        for (int need : _milestone_needs) {
            // 28 is the length of the shortest month. The lower limit also keeps the progress
            // bar's divisor above zero.
            if (need < 1 || need > 28) calendar.Fail("a milestone must be reachable in every month: 1 to 28 days");
        }
    });
    BuildDialog();
    BuildChoices();

    Object& button =
        theme::RoundButton(
            "open_qiandao", Picture("Daily/Calendar"), [this] { OnClickOpenDlg(); }, "ui_qiandao")
            .Add(theme::Badge().Hidden().Bind(_qd_tip_point), theme::Badge().Hidden().Bind(_qdtotal_tip_point))
            .Anchor(kTopLeft)
            .Offset(32, -150)
            .Build(*MapControl::Instance()->_map_ui);
    _button = &button;
    // Looks for the sprite to tint among the button's direct children, passing over the button's
    // own sprite and any deeper ones. If several match, the last one found is kept.
    for (Sprite* sprite : button.GetAllBelow<Sprite>(true)) {
        if (&sprite->object() != &button && sprite->object().parent() == &button) _qd_btn_tip_valid = sprite;
    }
    TintButton(false);
    // Until the month is known, the rows show how far each milestone is, and none can be claimed.
    RefreshQianDaoTotal();
}

void DailyQianDao::BuildDialog() {
    // The well keeps the size of a long month while the time is awaited, so that the dialog does not jump.
    const View days = Stack(Grid(kColumns).Gap(theme::kSmallGap).Name("qiandao_days").Bind(_qiandao_p),
                            theme::Message("ui_qiandao_waiting").Bind(_empty_tips))
                          .MinSize(kColumns * (kCell + theme::kSmallGap), kRows * (kCell + theme::kSmallGap));
    // The rows stand in the order of the days they need; the list keeps each row at its index, where the claims
    // are read.
    std::vector<int> order(kMilestones);
    std::iota(order.begin(), order.end(), 0);
    // `order` lists milestone indices by the days they need: needs of 20, 5, 10 and 28 give 1, 2,
    // 0, 3. Equal needs keep their index order, because the sort is stable.
    std::ranges::stable_sort(order, {}, [this](int i) { return _milestone_needs.at(i); });
    std::vector<View> rows;
    for (int i : order) {
        rows.push_back(Stack().With<QianDaoTotalItem>(i, _milestone_needs.at(i)).Bind(_qiandao_totals));
    }
    const View milestones =
        Column(theme::Heading("ui_qdtotal_title"), theme::Body().OneLine().Bind(_qiandao_total_info),
               Column(rows).Gap(theme::kSmallGap))
            .Gap(theme::kSmallGap)
            .Width(860);
    theme::Dialog(
        "qiandao", "ui_qiandao_title", [this] { OnClickCloseDlg(); }, theme::Caption("ui_qiandao_help"),
        theme::Line(theme::Well().Add(days), milestones).AlignItems(Align::Start).Gap(2 * theme::kGap))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    // Binding added the rows in display order, 1, 2, 0, 3 in such a case. Sorting by `_index`
    // makes `_qiandao_totals[i]` milestone i again; without it, `RefreshQianDaoTotal` would give
    // rows the stored flags of others. It has to wait until the dialog is built, since the rows do
    // not exist earlier.
    std::ranges::sort(_qiandao_totals, {}, [](const Ref<QianDaoTotalItem>& row) { return row->_index; });
    _qiandao_total_info->SetText(text::Format("ui_qiandao_total_info", 0));

    // The label uses the same constant that `OnClickConfirmBuQian` charges, so the price shown and
    // the price paid cannot drift apart.
    const View price = Row(theme::Body("ui_qiandao_buqian_do").OneLine().Tint(theme::kPaper),
                           theme::Price(theme::DiamondIcon(), theme::Value(Verbatim(std::to_string(kBuQianPrice)))))
                           .Gap(theme::kSmallGap);
    theme::Dialog(
        "qiandao_buqian", "ui_qiandao_buqian_title", [this] { OnClickCancelBuQian(); },
        theme::Message().Bind(_buqian_info),
        theme::Buttons(theme::QuietButton("qiandao_buqian_no", "ui_cancel", [this] { OnClickCancelBuQian(); }),
                       theme::ButtonAround("qiandao_buqian_yes", price, [this] { OnClickConfirmBuQian(); })))
        .Bind(_buqian_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
}

// The grid stays empty here; `SetupMohunSelfChoose` fills it along with the month and locks the
// confirm button until a soul is picked.
void DailyQianDao::BuildChoices() {
    theme::Dialog(
        "qiandao_souls", "ui_qiandao_choose_soul", [this] { OnClickCloseMoHunSelfChoose(); },
        theme::Caption("ui_qiandao_choose_soul_help"),
        theme::List(Grid(kSoulColumns).Gap(theme::kSmallGap).Name("qiandao_soul_cells").Bind(_mohun_self_choose_p))
            .MaxHeight(820),
        theme::Buttons(
            theme::Button("qiandao_soul_confirm", "ui_qiandao_choose_confirm", [this] { OnClickChooseMoHunSelf(); })
                .With<ButtonState>()
                .Bind(_choose_mohun_self_btn)))
        .Bind(_mohun_self_choose_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

// Does nothing when `OnCreate` found no sprite to tint.
void DailyQianDao::TintButton(bool lit) {
    if (_qd_btn_tip_valid) _qd_btn_tip_valid->SetColor(lit ? kButtonLit : kButtonGrey);
}

void DailyQianDao::OnClickOpenDlg() {
    TalkManager::Instance()->SetShowingUI(true);
    SoundManager::Instance()->PlaySound("PopWindow");
    Utils::PopupDialog(*_dlg);
}

void DailyQianDao::OnClickCloseDlg() {
    Close(*_dlg);
}

void DailyQianDao::Close(Object& dlg) {
    dlg.SetActive(false);
    // Calendar and soul choice share the showing-UI flag, so it is cleared only when neither is
    // active. The dialog is hidden first, because its own `active()` is part of the question.
    if (!_dlg->active() && !_mohun_self_choose_dlg->active()) TalkManager::Instance()->SetShowingUI(false);
}

void DailyQianDao::SetupAllQianDao(const std::vector<int>& day_state) {
    // The month is built once; later calls return here and leave the signed cells as they are.
    if (_is_inited) return;
    Utils::ClearChildrenImmediate(*_qiandao_p);
    _qiandao_list.clear();
    OfflineManager& clock = *OfflineManager::Instance();
    // Without server time nothing is built and `_is_inited` stays false, so the waiting message
    // remains and a later call can try again.
    if (!clock.ServerValid()) return;
    _qd_tip_point->SetActive(false);
    TintButton(false);

    const DateTime today = clock.GetCurDay();
    // `t` counts from 1 and `d` from 0, so today is the cell with d == t - 1.
    const int t = today.day;
    const int days = DateTime::DaysInMonth(today.year, today.month);
    for (int d = 0; d < days; ++d) {
        // A list shorter than the month starts over: with 7 entries, the 8th day (d = 7) takes
        // entry 0 again.
        const DailyRewardItem& row = _rewards[d % _rewards.size()];
        auto item = EquipMatItem::GenerateEquipMatByType(row._type, row._count, row._star);
        // A day that the list does not cover counts as signed.
        const bool signed_in = d >= std::ssize(day_state) || day_state[d] != 0;
        eQianDaoState state = Future;
        if (d < t - 1) {
            // t - d - 1 is how many days ago the cell was. On the 10th, the cell of the 7th (d =
            // 6) gives 10 - 6 - 1 = 3. An unsigned day can be made up while this is at most
            // `kBuQianDays`, that limit included.
            state = signed_in ? PassGot : t - d - 1 > kBuQianDays ? PassNotGotOver : PassNotGotBu;
        } else if (d == t - 1) {
            state = signed_in ? CurrentGot : CurrentNotGot;
            if (!signed_in) {
                // Today's badge is switched on here only; `NotifyQianDao` switches it off once
                // today is signed.
                _qd_tip_point->SetActive(true);
                TintButton(true);
            }
        }
        auto& cell = _qiandao_p->AddChild(fmt::format("qd_day{}", d + 1)).Add<QianDaoItemControl>();
        cell.Setup(today.month, d, std::move(item), state);
        _qiandao_list.emplace_back(&cell);
    }
    // Needs the complete cell list, as the signed days are counted from it.
    RefreshQianDaoTotal();
    for (const Ref<Object>& tip : _empty_tips) tip->SetActive(false);
    SetupMohunSelfChoose();
    _is_inited = true;
}

void DailyQianDao::RefreshQianDaoTotal() {
    // Days made up later count like those signed in time, and so do past days that the stored list
    // does not cover, since they were given the signed state.
    const auto count = static_cast<int>(std::ranges::count_if(_qiandao_list, [](const Ref<QianDaoItemControl>& cell) {
        return cell && (cell->GetCurState() == PassGot || cell->GetCurState() == CurrentGot);
    }));
    _qiandao_total_info->SetText(text::Format("ui_qiandao_total_info", count));
    const std::vector<int>& flags = DataControl::Instance()->GetQianDaoTotalState();
    for (size_t i = 0; i < _qiandao_totals.size(); ++i) {
        // A milestone without a stored flag counts as claimed, so a list that is too short never
        // pays a reward.
        const bool claimed = i >= flags.size() || flags[i] != 0;
        _qiandao_totals[i]->Setup(claimed, count);
    }
    RefreshQDTotalTip();
}

void DailyQianDao::RefreshQDTotalTip() {
    const bool any = std::ranges::any_of(_qiandao_totals,
                                         [](const Ref<QianDaoTotalItem>& row) { return row && row->CanGetReward(); });
    _qdtotal_tip_point->SetActive(any);
    if (any) {
        // Two badges share one tint. A claimable milestone lights the button; without one it turns
        // grey only if today's badge is off too, so an unsigned day keeps it lit.
        TintButton(true);
    } else if (!_qd_tip_point->active()) {
        TintButton(false);
    }
}

// Remembers the cell for `OnClickConfirmBuQian`, as the dialog itself does not know which day it
// asks about. Nothing is charged yet.
void DailyQianDao::ShowConfirmBuQian(QianDaoItemControl& cell) {
    _cur_buqian = &cell;
    _buqian_info->SetText(text::Format("ui_qiandao_buqian_ask",
                                       text::Format("ui_daily_dayinfo", cell._month, cell._day + 1), kBuQianPrice));
    SoundManager::Instance()->PlaySound("PopWindow");
    Utils::PopupDialog(*_buqian_dlg);
}

// The remembered cell is left in place; the next `ShowConfirmBuQian` overwrites it.
void DailyQianDao::OnClickCancelBuQian() {
    _buqian_dlg->SetActive(false);
}

void DailyQianDao::OnClickConfirmBuQian() {
    _buqian_dlg->SetActive(false);
    QianDaoItemControl* cell = _cur_buqian;
    // Cleared before anything is paid, so a second confirmation finds no cell and charges nothing.
    _cur_buqian = nullptr;
    // The state is asked again at the moment of payment, so that only a day which can still be
    // made up is charged.
    if (!cell || cell->GetCurState() != PassNotGotBu) return;
    // Nothing is paid for a day whose reward the bag would refuse.
    if (BagRefuses(*cell->_item)) return;
    // The price is taken before the day is signed; if the payment is turned down, the cell stays
    // as it was and can be tried again.
    if (!DataControl::Instance()->AddDiamond(-kBuQianPrice)) return;
    cell->DoQianDao();
}

// While today's badge is still on, `RefreshQianDaoTotal` leaves the tint lit. Once today is
// signed, the badge goes off and the tint is decided again here. A day made up stops at the second
// line, since today may still be unsigned.
void DailyQianDao::NotifyQianDao(eQianDaoState state) {
    RefreshQianDaoTotal();
    if (state != CurrentGot) return;
    _qd_tip_point->SetActive(false);
    if (!_qdtotal_tip_point->active()) TintButton(false);
}

// Pays without checking the goal or the bag, which `QianDaoTotalItem::OnClickGetReward` has done
// before. The flag is stored here for 0, 2 and 3, while the soul milestone only opens its choice.
void DailyQianDao::GetQianDaoTotalReward(int index) {
    DataControl& data = *DataControl::Instance();
    switch (index) {
        case 0:
            data.SetQianDaoTotalState(0, true);
            data.AddGold(kMilestoneGold, 0);
            break;
        case kSoulMilestone:
            SoundManager::Instance()->PlaySound("PopWindow");
            Utils::PopupDialog(*_mohun_self_choose_dlg);
            break;
        case 2:
        case 3:
            data.SetQianDaoTotalState(index, true);
            MaterialBag::Instance()->AddItem(MilestoneStack(index), true);
            break;
        default:
            break;
    }
}

// Clearing destroys the old cells, so the list and the current pick are reset along with them, and
// confirming is locked until a new pick is made.
void DailyQianDao::SetupMohunSelfChoose() {
    Utils::ClearChildrenImmediate(*_mohun_self_choose_p);
    _mh_self_chooses.clear();
    for (const eMoHunType type : SelfChooseTypes()) {
        auto& cell = _mohun_self_choose_p->AddChild(fmt::format("qd_soul{}", ToInt(type))).Add<MoHunSelfChoose>();
        cell.Setup(type);
        cell.SetSelected(false);
        _mh_self_chooses.emplace_back(&cell);
    }
    _cur_mh_self = nullptr;
    _choose_mohun_self_btn->SetAvailable(false);
}

// Only notes the pick and unlocks the confirm button; the bag and the milestone are untouched
// until `OnClickChooseMoHunSelf`.
void DailyQianDao::OnSelectMoHunSelf(MoHunSelfChoose& cell) {
    _cur_mh_self = &cell;
    _choose_mohun_self_btn->SetAvailable(true);
}

// Selects by type instead of by cell: the first cell of that type is marked as selected, and a
// type not on offer does nothing.
void DailyQianDao::OnClickSelectMoHunSelf(eMoHunType type) {
    for (const Ref<MoHunSelfChoose>& cell : _mh_self_chooses) {
        if (cell && cell->_type == type) return cell->SetSelected(true);
    }
}

void DailyQianDao::OnClickChooseMoHunSelf() {
    if (!_cur_mh_self) return Utils::ShowTip(text::Get("tip_not_choose_mh"));
    // Asked while the dialog is still open, so with a full soul bag the pick is kept and the
    // milestone stays unclaimed.
    if (SoulBag::Instance()->IsFull()) return Utils::ShowTip(text::Get("tip_mohun_bag_full"));
    _mohun_self_choose_dlg->SetActive(false);
    DataControl::Instance()->SetQianDaoTotalState(kSoulMilestone, true);
    // The stored flag above outlasts the dialog, while this updates the row and the badge at once.
    // The size test covers a call without built rows.
    if (kSoulMilestone < std::ssize(_qiandao_totals)) _qiandao_totals[kSoulMilestone]->SetGotReward();
    SoulBag::Instance()->AddItem(MoHun::GenerateMoHunBuType(_cur_mh_self->_type), true);
}

// Closing without a choice marks nothing, so the milestone remains claimable and its button opens
// the choice again.
void DailyQianDao::OnClickCloseMoHunSelfChoose() {
    _mohun_self_choose_dlg->SetActive(false);
}
