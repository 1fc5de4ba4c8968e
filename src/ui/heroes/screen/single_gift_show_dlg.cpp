/*
 * Shows a talent as a node with level bar and name, and in a dialog that can raise it. Both keep a
 * pointer to the GiftData instead of a copy, so the talent must outlive them, and a raised level
 * shows up at the next refresh. Tapping a node passes its talent and hero to the dialog's Show,
 * which stores them and calls Refresh; an upgrade runs Refresh again and then updates the hero
 * screen.
 */
#include "ui/heroes/screen/single_gift_show_dlg.h"

#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "platform/text/text.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/heroes/screen/hero_slots.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

void GiftLine::SetValid(bool is_valid) {
    for (Sprite* line : _gift_lines) line->SetColor(is_valid ? Color::Bytes(0, 255, 170) : Color::Bytes(80, 80, 80));
}

void GiftItemControl::OnCreate() {
    Column(Icon(Picture("HeroScreen/Talent"), theme::kTileSize)
               .Bind(_icon)
               .Add(theme::Badge().Hidden().Bind(_tip_upgrade)),
           theme::Bar(theme::kGood).Width(200).Bind(_lv_progress), theme::Body().Bind(_name))
        .AlignItems(Align::Centre)
        .Gap(theme::kSmallGap)
        .OnClick([this] { OnClicked(); })
        .BuildInto(object());
}

// Can be called again at any time for another talent; what it shows is a snapshot, so a change of
// level needs a new call.
void GiftItemControl::Setup(const GiftData& gift, CharControl& hero) {
    _gift = &gift;
    _hero = &hero;
    _name->SetText(gift.GetName());
    _name->SetColor(gift._level > 0 ? Color::Bytes(200, 200, 200) : kUnusedGrey);
    _icon->object().alpha = gift._level > 0 ? 1 : 0.25f;
    _lv_progress->SetValue(static_cast<float>(gift._level) / GiftData::_MAX_LEVEL);
    // The line lights up at _UNLOCK_LEVEL, whereas the name and icon above brighten from level 1.
    if (_relative_line) _relative_line->SetValid(gift._level >= GiftData::_UNLOCK_LEVEL);
}

void GiftItemControl::OnClicked() {
    // Setup stores the hero and the talent together, so testing the hero also covers _gift, which
    // is null before the first Setup.
    if (_hero) SingleGiftShowDlg::Instance()->Show(*_gift, *_hero);
}

void SingleGiftShowDlg::OnCreate() {
    // A shared style for the two requirement labels below; each Bind ties it to a label of its
    // own.
    const View need = theme::Caption().Tint(theme::kBad);
    const View words =
        Column(theme::Heading().Bind(_lv), theme::Paragraph().Bind(_desc), theme::Heading().Bind(_next_lv),
               theme::Paragraph().Bind(_next_desc), theme::Body("tip_max_level").Bind(_max_lv_tip),
               need.Bind(_need_hero_lv), need.Bind(_need_gift_count));
    _dlg = &theme::Dialog(
                "talent", "ui_talent", [this] { OnClickClose(); },
                theme::Line(View::Of<GiftItemControl>().Bind(_gift_item), words.Width(800)),
                theme::Button("raise_talent", "ui_talent_raise", [this] { OnClickUpgrade(); })
                    .With<ButtonState>()
                    .Bind(_upgrade_btn))
                .Build(Canvas::Layer(CanvasLayer::Popups));
}

// Both pointers must be set before Refresh, which dereferences them without a test.
void SingleGiftShowDlg::Show(const GiftData& gift, CharControl& hero) {
    Utils::PopupDialog(*_dlg);
    _gift = &gift;
    _cur_hero = &hero;
    Refresh();
}

// At level 0 the current description stays blank and GetDesc(1) describes what the first level
// brings. At full level the "next" texts and the button go, and the notice about the maximum
// appears.
void SingleGiftShowDlg::Refresh() {
    const GiftData& gift = *_gift;
    const bool learnt = gift._level > 0, full = gift.IsFullUpgraded();
    _gift_item->Setup(gift, *_cur_hero);
    _lv->SetText(learnt ? text::Get("ui_level") + std::to_string(gift._level) : text::Get("ui_not_learn"));
    _desc->SetText(learnt ? gift.GetDesc(0) : "");
    _max_lv_tip->SetActive(full);
    _next_lv->SetText(full ? "" : text::Get("ui_next_lv"));
    _next_desc->SetText(full ? "" : gift.GetDesc(1));
    _upgrade_btn->object().SetActive(!full);
    const int level = gift.UpgradeNeedLv(), cost = gift.UpgradeCost();
    _need_hero_lv->SetText(_cur_hero->_charState._level < level ? text::Format("ui_need_hero_lv", level) : "");
    // A cost of 1 is left unsaid; from 2 points on the price is spelled out.
    _need_gift_count->SetText(cost < 2 ? "" : text::Format("ui_need_gift_point", cost));
}

void SingleGiftShowDlg::OnClickUpgrade() {
    if (!_cur_hero) return;
    // Changes the hero's talent that _gift points to, so the Refresh after it already reads the
    // new state.
    _cur_hero->UpgradeGift(*_gift);
    Refresh();
    HeroInfoControl::Instance()->RefreshShow();
}
