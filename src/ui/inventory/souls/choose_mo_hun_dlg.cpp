/*
 * Shows the bag's souls as a row of cards and passes the chosen one on. `ShowSelectMoHunDlg`
 * stores the mode and the current soul, makes an empty slot for each group and builds the first
 * cards; `OnFrame` adds the rest as the list is scrolled. A choice then either changes what the
 * hero wears, moving souls between him and the bag, or becomes the material of the soul pop-up.
 * `_rows` and `_row_slots` run in parallel and are rebuilt together at each opening.
 */
#include "ui/inventory/souls/choose_mo_hun_dlg.h"

#include <algorithm>

#include "core/sound_manager.h"
#include "core/utils.h"
#include "items/char_type.h"
#include "items/storage/soul_bag.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/scroll_view.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

namespace {

using Role = eMoHunDetailShowType;

constexpr float kCardWidth = 640;
constexpr float kCardHeight = theme::kPageSize.y - 2 * theme::kGap;
// Rows whose cards are made at once, before the list has been laid out: more than fill its width.
constexpr int kFirstCards = static_cast<int>(theme::kPageSize.x / (kCardWidth + theme::kGap)) + 2;

View SoulCard() {
    return View::Of<MoHunItemControl>(MoHunItemControl::Form::Card)
        .Background(Picture("Theme/Card"))
        .Padding(28)
        .Width(kCardWidth);
}

// The highest level comes first, and within a level what suits the hero.
double Rank(const MoHun& soul, eCharType main_attr) {
    const eCharType own = MoHun::GetMainAttr(soul._type);
    // One level outweighs the bonus for suiting: an unsuited soul of level 3 scores 150000 and a
    // suited one of level 2 scores 130000, each plus its type. The type's number only breaks ties,
    // provided it stays below 20000.
    return (own == main_attr || own == eCharType::All ? 30000 : 0) + 50000.0 * soul._level +
           static_cast<int>(soul._type);
}

}  // namespace

void ChooseMoHunDlg::OnCreate() {
    _select_obj = SoulCard().Height(kCardHeight);
    const View list = Stack(Scroll(theme::Line().Bind(_select_parent), Flow::Row).Padding(theme::kGap).Bind(_scroll),
                            theme::Message("tip_no_mohun").Tint(theme::kFaint).Cover().Bind(_empty_show))
                          .Background(Picture("Theme/Well"))
                          .Grow();
    const View current = theme::Lines(theme::Heading("ui_soul_current").TextAlign(Align::Centre),
                                      SoulCard().Name("current_soul").Grow().Bind(_cur_item));
    theme::Page(
        "soul_chooser", _title_choose, [this] { OnClickCloseDlg(); },
        theme::Line(current, list).AlignItems(Align::Stretch).Grow())
        .Bind(_dlg)
        .Bind(_title)
        .Build(Canvas::Layer(CanvasLayer::Popups));
    _cur_item->SetAsType(Role::Drop);
}

std::vector<MoHunWithCount> ChooseMoHunDlg::Group(const std::vector<std::shared_ptr<MoHun>>& souls) {
    std::vector<MoHunWithCount> groups;
    for (const auto& soul : souls) {
        // The first soul of a group stands for it; later ones that `IsSame` accepts only raise the
        // count.
        const auto same = std::ranges::find_if(
            groups, [&](const MoHunWithCount& group) { return MoHun::IsSame(*group._mohun, *soul); });
        if (same == groups.end()) {
            groups.push_back({soul, 1});
        } else {
            ++same->_count;
        }
    }
    return groups;
}

bool ChooseMoHunDlg::ShowSelectMoHunDlg(std::shared_ptr<MoHun> current, eCharType main_attr,
                                        bool choose_to_equip_or_starup) {
    auto souls = SoulBag::Instance()->GetMoHunList(eCharType::All);
    // With no attribute to favour, the bag's order stays. Otherwise equal ranks keep it, as the
    // sort is stable.
    if (main_attr != eCharType::All) {
        std::ranges::stable_sort(souls, std::greater(), [&](const auto& soul) { return Rank(*soul, main_attr); });
    }
    return ShowSelectMoHunDlg(std::move(current), Group(souls), choose_to_equip_or_starup);
}

bool ChooseMoHunDlg::ShowSelectMoHunDlg(std::shared_ptr<MoHun> current, const std::vector<MoHunWithCount>& souls,
                                        bool choose_to_equip_or_starup) {
    _empty_show->SetActive(souls.empty());
    _title->Say(choose_to_equip_or_starup ? _title_choose : _title_sel_material);
    _choose_to_equip_or_starup = choose_to_equip_or_starup;
    _orig_item = std::move(current);
    if (!_orig_item && souls.empty()) {
        Utils::ShowTip(text::Get("tip_no_mohun"));
        return false;
    }

    Utils::PopupDialog(*_dlg);
    Utils::ClearChildrenImmediate(*_select_parent);
    _choose_items.clear();
    _rows = souls;
    _row_slots.clear();
    // Each row keeps its place in the list, and is given its card once it comes near the view.
    for (int row = 0; row < std::ssize(_rows); ++row) {
        _row_slots.push_back(
            &Stack().Size(kCardWidth, kCardHeight).Name("soul_" + std::to_string(row)).Build(*_select_parent));
    }
    _scroll->Reset();
    MakeCards(0, kFirstCards);
    Utils::RefreshUIGrid(*_select_parent);
    _cur_item->Setup(_orig_item);
    _cur_item->SetAsType(choose_to_equip_or_starup ? Role::Drop : Role::OnlyShow);
    return true;
}

void ChooseMoHunDlg::OnSelectMoHun(std::shared_ptr<MoHun> soul) {
    if (_choose_to_equip_or_starup) {
        _cur_item->Setup(soul);
        const bool listed = std::ranges::any_of(_choose_items, [&](const auto& row) { return row->GetItem() == soul; });
        // `RemoveItem` stands last, so the bag loses the soul only when the other checks have
        // passed. Removing it before `Wear` also frees its place for the old soul.
        if (listed && soul != _orig_item && StillWorn() && SoulBag::Instance()->RemoveItem(*soul)) Wear(soul);
    } else {
        // Nothing leaves the bag yet: the pop-up takes the material when the soul is fed.
        SingleMoHunShow::Instance()->SetMaterial(soul);
    }
    ChooseOver();
    SoundManager::Instance()->PlaySound("EquipMoHun");
}

void ChooseMoHunDlg::DropCurrent() {
    // The soul taken off goes back to the bag, so a full bag refuses before anything changes.
    if (SoulBag::Instance()->IsFull()) return Utils::ShowTip(text::Get("tip_mohun_bag_full"));
    if (StillWorn()) Wear(nullptr);
    _cur_item->Setup(nullptr);
    ChooseOver();
}

void ChooseMoHunDlg::OnFrame() {
    if (!_dlg->active_in_scene() || std::ssize(_choose_items) == std::ssize(_rows)) return;
    constexpr float kStride = kCardWidth + theme::kGap;
    const int first = static_cast<int>(_scroll->offset() / kStride);
    // Leaves a spare card on each side: scrolled by 2.5 strides with a view 3 strides wide, this
    // makes rows 1 to 6, of which 2 to 5 are in sight.
    MakeCards(first - 1, first + static_cast<int>(Widget::Of(_scroll->object()).size().x / kStride) + 2);
}

void ChooseMoHunDlg::MakeCards(int from, int to) {
    for (int row = std::max(from, 0); row < std::min<int>(to, std::ssize(_rows)); ++row) {
        Object& slot = *_row_slots[row];
        // A slot with a child already has its card, so overlapping ranges can be asked for each
        // frame.
        if (!slot.children().empty()) continue;
        const auto& [soul, count] = _rows[row];
        MoHunItemControl* card = View(_select_obj).Build(slot).Get<MoHunItemControl>();
        card->Setup(soul);
        card->SetAsType(Role::Select);
        if (count > 1) card->SetSame(count);
        _choose_items.push_back(card);
    }
}

bool ChooseMoHunDlg::StillWorn() const {
    const CharControl* hero = _current_hero();
    // With nothing worn at opening, this holds while the hero's slot is still empty.
    return hero && hero->_charState.GetMoHun() == _orig_item;
}

void ChooseMoHunDlg::Wear(const std::shared_ptr<MoHun>& soul) {
    // Cleared as it is handed back, so that a second call cannot put the same soul in the bag
    // twice.
    if (_orig_item) SoulBag::Instance()->AddItem(std::exchange(_orig_item, nullptr), false);
    _soul_worn.Emit(soul);
}
