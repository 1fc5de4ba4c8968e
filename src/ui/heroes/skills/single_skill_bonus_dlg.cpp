/*
 * Shows a skill's rune as a chip and, after a tap, in a dialog where materials raise its level.
 * The chip keeps the hero, the skill, the rune's index and the facts about when it is gained, and
 * passes all of them to the dialog's ShowUp. The dialog looks the rune up in the shared SkillData
 * each time, so it sees a new level as soon as the hero has raised it. After an upgrade the
 * dialog, the skill dialog and the hero screen are refreshed in turn.
 */
#include "ui/heroes/skills/single_skill_bonus_dlg.h"

#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/heroes/skills/single_skill_show_dlg.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "units/skills/skill_data.h"

namespace {

// The first unit decides the material, so a rune needs at least one; at() throws if it has none.
eEquipMatItemType MaterialOf(const SkillRune& rune) {
    return SkillRune::GetUpgradeMatType(rune._units.at(0)._type);
}

// Priced by the level the rune has now, so the answer changes once it has been raised.
int CostOf(const SkillRune& rune) {
    return SkillRune::GetLevelUpCost(rune.GetLevel());
}

bool CanAfford(const SkillRune& rune) {
    return MaterialBag::Instance()->GetItemCount(MaterialOf(rune)) >= CostOf(rune);
}

}  // namespace

void SkillBonusControl::OnCreate() {
    theme::Card("rune_chip", [this] { OnClickSkillBonus(); })
        .Add(Icon({}, 80).Bind(_icon), theme::Body().FontSize(36).Grow().Bind(_gain_tip))
        .BuildInto(object());
}

// The skill must not be null and rune_index must exist in it, as at() throws otherwise. A rune not
// gained yet is drawn at half strength, with the level gain_lv in place of its name.
void SkillBonusControl::Setup(CharControl* hero, std::shared_ptr<SkillData> skill, int rune_index, bool already_gain,
                              int gain_lv) {
    _hero = hero;
    _skill = std::move(skill);
    _rune_index = rune_index;
    _already_gain = already_gain;
    _gain_lv = gain_lv;
    const SkillRune& rune = _skill->_skill_runes.at(rune_index);
    _icon->SetPicture(rune.GetSkillRuneIcon());
    _icon->object().alpha = _gain_tip->object().alpha = already_gain ? 1 : 0.5f;
    _gain_tip->SetText(already_gain ? rune.GetSkillRuneName() : text::Format("ui_gain_skill_bonus", gain_lv));
}

// Does nothing before the first Setup. Later it passes on already_gain as it was at the last
// Setup, so the chip has to be set up again once the rune is gained.
void SkillBonusControl::OnClickSkillBonus() {
    if (_skill) SingleSkillBonusDlg::Instance()->ShowUp(_hero, _skill, _rune_index, _already_gain, _gain_lv);
}

void SingleSkillBonusDlg::OnCreate() {
    const View upgrade = theme::Button("rune_upgrade", "ui_skill_upgrade", [this] { OnClickUpgrade(); });
    theme::Dialog(
        "skill_rune", "ui_skill_rune_title", [this] { OnClickClose(); },
        theme::Line(Icon({}, 132).Bind(_icon), theme::Heading().Grow().Bind(_name)).Width(1100),
        theme::Well().Width(1100).MinSize(0, 200).Add(theme::Paragraph().Bind(_desc)),
        Column(theme::Message().Tint(theme::kGold).Bind(_bottom_tip)).Bind(_tip_gain_part),
        theme::Buttons(theme::Line(Icon({}, 72).Bind(_mat_icon), theme::Value().Bind(_lb_upgrade_mat)),
                       upgrade.With<ButtonState>().Bind(_upgrade_btn))
            .Bind(_upgrade_part))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Popups));
}

// Needs a _skill, so callers test or set it first. It is looked up by index on each call, so no
// reference to a rune is kept between clicks.
const SkillRune& SingleSkillBonusDlg::rune() const {
    return _skill->_skill_runes.at(_rune_index);
}

void SingleSkillBonusDlg::ShowUp(CharControl* hero, std::shared_ptr<SkillData> skill, int rune_index, bool already_gain,
                                 int gain_lv) {
    _cur_hero = hero;
    _skill = std::move(skill);
    _rune_index = rune_index;
    _already_gain = already_gain;
    _gain_lv = gain_lv;
    Utils::PopupDialog(*_dlg);
    // The picture is set here and not in Refresh, so it stays the same through upgrades. It has to
    // follow the assignments above, because rune() reads _skill and _rune_index.
    _icon->SetPicture(rune().GetSkillRuneIcon());
    Refresh();
}

void SingleSkillBonusDlg::Refresh() {
    if (!_skill) return;
    _name->SetText(text::Get("ui_skill_bonus") + "-" + rune().GetSkillRuneName());
    _desc->SetText(rune().GetDesc());
    // A rune can rise if it is gained and below the maximum. The tip below then tells the two
    // other cases apart: gained means it is at the maximum, not gained names the level _gain_lv
    // that brings it.
    const bool can_rise = _already_gain && rune().GetLevel() < SkillRune::_max_level;
    _tip_gain_part->SetActive(!can_rise);
    _upgrade_part->SetActive(can_rise);
    if (!can_rise) {
        _bottom_tip->SetText(text::Format(_already_gain ? "tip_max_level" : "ui_gain_skill_bonus_detail", _gain_lv));
        return;
    }
    const bool affordable = CanAfford(rune());
    _mat_icon->SetPicture(Picture("EquipMat/" + EquipMatItem::GetIconName(MaterialOf(rune()), 0)));
    _lb_upgrade_mat->SetText(fmt::format("x{}", CostOf(rune())));
    // Red marks a price that the bag can't cover; the button's state follows the same test.
    _lb_upgrade_mat->SetColor(affordable ? kWhite : Color{1, 0, 0});
    _upgrade_btn->SetAvailable(affordable);
}

void SingleSkillBonusDlg::OnClickUpgrade() {
    if (!_skill || !_cur_hero) return;
    // Asked again at the click, because the button's look dates from the last Refresh. Both
    // refusals share one tip.
    if (!_cur_hero->CanUpgradeRuneSkill(_skill.get(), _rune_index) || !CanAfford(rune()))
        return Utils::ShowTip(text::Get("tip_no_rune"));
    // Payment comes before the upgrade, and not only so that a failed removal leaves the level
    // alone: CostOf reads the current level, so after the upgrade it would charge for the
    // following step.
    if (!MaterialBag::Instance()->RemoveItem(MaterialOf(rune()), CostOf(rune()))) return;
    _cur_hero->UpgradeSkillRuneLv(*_skill, _rune_index);
    Refresh();
    SingleSkillShowDlg::Instance()->Refresh();
    HeroInfoControl::Instance()->RefreshShow();
}
