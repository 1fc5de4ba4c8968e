/*
 * Builds a selectable card for one hero and keeps a single card marked among its siblings.
 * OnCreate binds the portrait, the name label and the selection mark, so Setup and OnSelected must
 * come after it. A tap goes through OnSelected, which updates the marks and then passes the hero
 * on to the chooser dialog.
 */
#include "ui/heroes/team/ui_hero_head_rich.h"

#include <fmt/core.h>

#include "core/global_things.h"
#include "platform/text/text.h"
#include "ui/inventory/chooser/choose_hero_dlg.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

void UIHeroHeadRich::OnCreate() {
    theme::Card("hero_head", [this] { OnClicked(); })
        .Flowing(Flow::Column)
        .AlignItems(Align::Centre)
        .Padding(16)
        .Gap(theme::kSmallGap)
        .Width(236)
        .Add(theme::Portrait({}, 132).Bind(_head_icon),
             theme::Body().FontSize(36).TextAlign(Align::Centre).OneLine().Bind(_lb_name))
        .BuildInto(object());
    _sel_sign = object().Find("selected");
}

void UIHeroHeadRich::Setup(CharControl* hero) {
    _hero = hero;
    object().name = hero ? fmt::format("hero_head_{}", hero->_char_index) : "hero_head";
    _head_icon->SetPicture(hero ? hero->_head_icon : GlobalThings::Instance()->_hero_empty);
    _lb_name->SetText(hero ? hero->GetName() : text::Get("ui_empty"));
}

void UIHeroHeadRich::OnSelected(bool selected) {
    // Unmarking passes this check even on an empty head.
    if (selected && !_hero) return;
    _sel_sign->SetActive(selected);
    // The sibling loop calls back with false and ends here, so it neither recurses further nor
    // notifies the chooser.
    if (!selected) return;
    for (Object* sibling : object().parent()->children()) {
        UIHeroHeadRich* other = sibling->Get<UIHeroHeadRich>();
        if (other && other != this) other->OnSelected(false);
    }
    ChooseHeroDlg::Instance()->NotifySelHero(_hero);
}
