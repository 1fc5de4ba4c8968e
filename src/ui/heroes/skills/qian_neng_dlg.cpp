/*
 * Runs the dialog in which a hero's potential is raised with stones, and a second one that gives
 * levels back for gold. A single level, _qn_lv, is what gets bought and refunded; the hero derives
 * the levels of the separate tracks and the track that comes next. The click handlers check their
 * conditions, pay, change the level and end in OnLevelChanged, which redraws the dialog and the
 * hero screen. The number of levels to take back lives in _confirm_reset_lv and is changed through
 * SetResetLv, which keeps it in range.
 */
#include "ui/heroes/skills/qian_neng_dlg.h"

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/inventory/repeat_buttons.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "world/map/map_control.h"

namespace {

constexpr eEquipMatItemType kStone = eEquipMatItemType::QianNengShi;
// Index of the crit row, whose value is written with a percent sign. It must match the order of
// the rows in OnCreate.
constexpr int kCritTrack = 2;

int StonesOwned() {
    return MaterialBag::Instance()->GetItemCount(kStone);
}

View Stones(Ref<Label>& amount) {
    return theme::Price(Picture("EquipMat/QianNengShi"), theme::Value().Bind(amount));
}

// Returns nothing, so a handler can show the tip and leave in a single return statement.
void Tip(const char* key) {
    Utils::ShowTip(text::Get(key));
}

}  // namespace

void QianNengItem::OnCreate() {
    Icon(Picture("Theme/Rounded"))
        .Bind(_bg)
        .Flowing(Flow::Row)
        .Padding(32, 20)
        .Gap(theme::kGap)
        .Add(Icon(Picture("Theme/Outline")).Tint(theme::kGood).Cover().Bind(_sel_sign), Icon(_picture, 96),
             Column(theme::Body(_words).Bind(_item_title), theme::Caption().Bind(_lv)).Grow(),
             theme::Value().FontSize(theme::kHeadingSize).Bind(_value))
        .BuildInto(object());
}

// At level 0 the level label is emptied and switched off, so the row shows its title and value
// alone.
void QianNengItem::Setup(int lv, const std::string& title, const std::string& value) {
    if (!title.empty()) _item_title->SetText(title);
    _value->SetText(value);
    _lv->SetText(lv > 0 ? text::Get("ui_level") + " " + std::to_string(lv) : "");
    _lv->object().SetActive(lv > 0);
}

void QianNengItem::SetActive(bool active) {
    _sel_sign->SetActive(active);
    _bg->SetColor(active ? Color{0, 0.12f, 0} : Color{0.12f, 0.12f, 0.12f});
}

void QianNengDlg::OnCreate() {
    // Each row is bound into _items, and Refresh finds it there by track number, so the order of
    // the three calls below is the order of the tracks.
    const auto track = [this](const char* picture, Words title) {
        return View::Of<QianNengItem>(Picture(picture), std::move(title)).Width(1200).Bind(_items);
    };
    const View upgrade = theme::Button("qianneng_upgrade", "ui_skill_upgrade", [this] { OnClickUpgrade(); });
    // The first row starts without a title because its text depends on the hero's type; Refresh
    // fills it in.
    theme::Dialog(
        "qianneng", "ui_qianneng_title", [this] { OnClickClose(); },
        theme::Lines(track("Skills/MainAttr", {}), track("Skills/Vitality", "ui_qianneng_vit"),
                     track("Skills/Crit", "ui_qianneng_crit")),
        theme::StatRow({}, "ui_qianneng_owned", Stones(_qiannengshi_count)),
        theme::Line(theme::QuietButton("qianneng_reset", "ui_qianneng_reset", [this] { OnClickReset(); }), Spacer(),
                    theme::Heading("tip_max_level").Bind(_max_sign), Stones(_qiannengshi_cost),
                    upgrade.With<ButtonState>().Bind(_upgrade_btn)))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
    BuildResetDialog();
}

void QianNengDlg::BuildResetDialog() {
    const auto step = [](const char* name, const char* icon, Action click) {
        return theme::IconButton(name, Picture(icon), std::move(click)).With<RepeatButtons>();
    };
    const View levels =
        theme::Line(theme::QuietButton("reset_min", "ui_qianneng_min", [this] { OnClickMinResetLv(); }),
                    step("reset_fewer", "Theme/Minus", [this] { OnClickSubResetLv(); }),
                    theme::Title().OneLine().Width(280).Bind(_confirm_reset_lv_info),
                    step("reset_more", "Theme/Plus", [this] { OnClickAddResetLv(); }),
                    theme::QuietButton("reset_max", "ui_qianneng_max", [this] { OnClickMaxResetLv(); }));
    theme::Dialog(
        "qianneng_refund", "ui_qianneng_reset", [this] { OnClickCloseConfirmReset(); },
        theme::Message("ui_qianneng_reset_ask"), levels,
        theme::Well().Add(
            theme::StatRow({}, "ui_qianneng_refund", Stones(_confirm_reset_get_qiannengshi)),
            theme::StatRow({}, "ui_qianneng_fee",
                           theme::Price(theme::GoldIcon(), theme::Value().Bind(_confirm_reset_cost_gold)))),
        theme::Button("reset_confirm", "ui_qianneng_reset", [this] { OnClickConfirmResetLv(); }))
        .Bind(_confirm_reset_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
}

// Gives 0 without a hero, which the reset code relies on to find nothing to refund.
int QianNengDlg::level() const {
    return _hero ? _hero->_charState._qn_lv : 0;
}

void QianNengDlg::ShowUp(CharControl* hero) {
    _hero = hero;
    Utils::PopupDialog(*_dlg);
    Refresh();
}

void QianNengDlg::Refresh() {
    if (!_hero) return;
    // Listed in track order: main attribute, vitality, crit. The same index goes to CharAttribute
    // and to _items, so the three have to stay in step.
    const int levels[] = {_hero->GetQianNengLv_MainAttr(), _hero->GetQianNengLv_Vit(),
                          _hero->GetQianNengLv_CritValue()};
    for (int track = 0; track < CharAttribute::kQianNengTracks; ++track) {
        const bool next = track == _hero->GetQianNengCurIndex();
        std::string value =
            fmt::format("{}{}", CharAttribute::GetQianNengValue(track, levels[track]), track == kCritTrack ? "%" : "");
        // The track that the next level raises also shows its gain in green: a crit value of 12
        // with an increase of 2 reads "12%  [00ff00](+2)".
        if (next) value += fmt::format("  [00ff00](+{})", CharAttribute::GetQianNengIncreaseValue(track));
        _items[track]->Setup(levels[track], track == 0 ? _hero->GetCharTypeStr() + text::Get("ui_increase") : "",
                             value);
        _items[track]->SetActive(next);
    }
    RefreshMat();
}

void QianNengDlg::RefreshMat() {
    if (!_hero) return;
    // Takes the current level, so this is the price of the step from it to the next one.
    // CanGetQianNengShi counts on the same convention.
    const int cost = CharAttribute::GetQianNengLvUpCost(level());
    const bool below_max = level() < DataControl::Instance()->_max_qianneng_lv;
    _qiannengshi_count->SetText(std::to_string(StonesOwned()));
    _qiannengshi_cost->SetText(fmt::format("x{}", cost));
    // Switches off the label's parent, not just the label, so that whatever shares the parent with
    // the number disappears too.
    _qiannengshi_cost->object().parent()->SetActive(below_max);
    _max_sign->SetActive(!below_max);
    _upgrade_btn->object().SetActive(below_max);
    _upgrade_btn->SetAvailable(StonesOwned() >= cost);
}

// Taking the stones is the last step that can fail, and the level rises only after it. The checks
// before it exist to tell the player the reason.
void QianNengDlg::OnClickUpgrade() {
    if (!_hero) return;
    if (level() >= DataControl::Instance()->_max_qianneng_lv) return Tip("tip_max_level");
    const int cost = CharAttribute::GetQianNengLvUpCost(level());
    if (StonesOwned() < cost) return Tip("tip_no_qiannengshi");
    if (!MaterialBag::Instance()->RemoveItem(kStone, cost)) return;
    _hero->AddQianNengLv();
    OnLevelChanged();
}

void QianNengDlg::OnLevelChanged() {
    Refresh();
    HeroInfoControl::Instance()->RefreshShow();
    SoundManager::Instance()->PlaySound("MoHunLvUp");
}

// Adds up the prices of the steps being undone, from the top down. From level 5, taking back 2
// levels gives cost(4) + cost(3), the steps 4 to 5 and 3 to 4. A reset_lv above cur_lv gives 0,
// which also keeps the price function from being asked about negative levels; a reset_lv of 0
// gives 0 because the loop doesn't run.
int QianNengDlg::CanGetQianNengShi(int reset_lv, int cur_lv) {
    if (reset_lv > cur_lv) return 0;
    int stones = 0;
    for (int i = 1; i <= reset_lv; ++i) stones += CharAttribute::GetQianNengLvUpCost(cur_lv - i);
    return stones;
}

void QianNengDlg::OnClickReset() {
    if (!_hero) return;
    if (level() <= 0) return Tip("tip_qianneng_lv_none");
    Utils::PopupDialog(*_confirm_reset_dlg);
    // Suggests half of the levels, rounded down but at least one: 7 gives 3, and 1 gives 1 instead
    // of 0.
    SetResetLv(std::max(1, level() / 2));
}

// Ignores a number outside 1 to level() and keeps the previous one. The plus and minus buttons
// rely on this to stop at either end, as they pass the neighbouring number unchecked.
void QianNengDlg::SetResetLv(int reset_lv) {
    if (reset_lv < 1 || reset_lv > level()) return;
    _confirm_reset_lv = reset_lv;
    RefreshConfirmResetLv();
}

// For 3 of 7 levels it shows "3/7", the stones for those three steps and a fee of 30,000 gold.
void QianNengDlg::RefreshConfirmResetLv() {
    _confirm_reset_lv_info->SetText(fmt::format("{}/{}", _confirm_reset_lv, level()));
    _confirm_reset_get_qiannengshi->SetText(fmt::format("x{}", CanGetQianNengShi(_confirm_reset_lv, level())));
    _confirm_reset_cost_gold->SetText(Utils::GetNumberStr(GetGoldCost(_confirm_reset_lv), 0));
}

void QianNengDlg::OnClickConfirmResetLv() {
    const int refund = CanGetQianNengShi(_confirm_reset_lv, level());
    // Also covers a missing hero: level() is then 0, _confirm_reset_lv is at least 1, and the
    // refund comes out as 0. That is why _hero can be used below without a test.
    if (refund <= 0) return;
    DataControl& data = *DataControl::Instance();
    MaterialBag& bag = *MaterialBag::Instance();
    // Both checks on room for the stones come before the gold is taken, so a refusal costs the
    // player nothing.
    if (StonesOwned() + refund > data._maxQianNengShiCount) return Tip("tip_qianneng_over_max");
    if (bag.IsFull()) return Tip("tip_max_itembag");
    // The fee is booked as a negative amount. This is the last step that can refuse; from here on
    // the reset goes through.
    if (!data.AddGold(-GetGoldCost(_confirm_reset_lv))) return;

    _hero->SetQianNengLv(level() - _confirm_reset_lv);
    const auto stones = EquipMatItem::GenerateEquipMatByType(kStone, refund);
    // If the bag doesn't take the stones after all, they are dropped on the map, since the levels
    // and the gold are already gone.
    if (!bag.AddItem(stones)) MapControl::Instance()->DropItem(stones, std::nullopt, 0, true);
    OnLevelChanged();
    OnClickCloseConfirmReset();
}
