#include "ui/heroes/battle_skill_btn_control.h"

#include "combat/battle_control.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "ui/theme/theme.h"
#include "units/skills/skill_data.h"

void BattleSkillBtnControl::OnCreate() {
    Column(theme::Tile().Size(176).Configure<theme::TileFace>([this](theme::TileFace& tile) {
        _icon = &tile.icon();
        _icon_frame = &tile.frame();
    }),
           // A long name takes two lines within its button's width, rather than running into the next one's.
           theme::WorldText()
               .FontSize(32)
               .Width(270)
               .Configure<Label>([](Label& label) { label.SetWraps(true); })
               .Bind(_name),
           theme::WorldText().FontSize(30).Width(270).Bind(_title),
           theme::WorldText().FontSize(30).Width(270).Bind(_mana))
        .AlignItems(Align::Centre)
        .Name(fmt::format("skill_{}", _index))
        .OnClick([this] { OnClicked(); })
        .BuildInto(object());
    TouchTarget::Of(object()).shows_press = true;
}

void BattleSkillBtnControl::Setup(const SkillData& skill, CharControl& caster) {
    const int cost = skill.GetManaCost();
    const bool paid_in_mana = skill._type == eSkillMainType::Mana;
    _icon->SetPicture(skill.GetIcon());
    _icon->object().SetActive(true);
    _icon_frame->SetColor(SkillData::GetSkillColor(skill._type));
    _name->SetText(skill.GetName());
    _title->SetText(text::Fill(SkillData::GetTypeName(skill._type), {std::to_string(cost)}));
    _mana->SetText(paid_in_mana ? text::Format("ui_skilltype_mana", cost) : "");
    // For a mana skill the two say the same.
    _title->object().SetActive(!paid_in_mana);
    _mana->object().SetActive(paid_in_mana);
    RefreshState(caster.CanCastSkill(_index, false), caster.MPEnough(static_cast<float>(cost)));
}

void BattleSkillBtnControl::RefreshState(bool can_cast, bool mana_enough) {
    // The picture dims with its frame, so that a skill that waits for its anger reads as waiting.
    _icon->object().alpha = _icon_frame->object().alpha = _title->object().alpha = can_cast ? 1 : 0.5f;
    _mana->SetColor(mana_enough ? Color{0, 0.85f, 1} : Color::Bytes(180, 0, 0));
}

void BattleSkillBtnControl::OnClicked() {
    BattleControl::Instance()->OnChooseHeroSkill(_index, true);
}
