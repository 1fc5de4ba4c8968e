/*
 * Builds the views behind the team page and connects them to the handlers that fill and change
 * them. OnCreate adds the page to the main dialog, then the panels, the signal connections and the
 * button on the map that opens the quick presets. The binds made here fill the lists that the
 * refresh code walks, so the order in which children are given matters. The costly model views
 * come last, on the first showing of the page, and need the pool that BuildPanels makes.
 */
#include <fmt/core.h>

#include "core/data_control.h"
#include "core/dlg_all.h"
#include "platform/ui/widgets/model_view.h"
#include "story/talk_manager.h"
#include "ui/heroes/team/team_setting_control.h"
#include "ui/heroes/team/ui_hero_3d_show.h"
#include "ui/theme/theme.h"
#include "ui/theme/when_shown.h"

namespace {

constexpr float kPlaceHeight = 340;
constexpr float kRowCaptionWidth = 130;

View HelpButton(std::string name, Action click) {
    return theme::IconButton(std::move(name), Picture("Theme/Help"), std::move(click));
}

}  // namespace

void TeamSettingControl::OnCreate() {
    // One template serves both the page's head list and the leader chooser; what a tap does is set
    // later, in each head's Setup.
    _hero_head_obj = View::Of<UIHeroHead>().MinSize(350, 0);

    DlgAll& dialog = *DlgAll::Instance();
    Object& page = dialog.AddPage(kTab, "team", "ui_team", Picture("Team/Tab"));
    _page = &page;
    theme::Line(HeadList(), Column(Places(), Tools()).Gap(theme::kGap).Grow())
        .AlignItems(Align::Stretch)
        .Grow()
        .Build(page);
    BuildPanels(page);

    // The dialog drives the page: showing the heroes rebuilds the heads, and closing passes any
    // pending team change on to the map.
    dialog._heroes_shown.Connect(*this, [this] { Setup(); });
    dialog._closed.Connect(*this, [this] { NotifyClose(); });
    // The models and their pictures wait until the page is first seen.
    page.Add<theme::WhenShown>([this] {
        // A filled list means the places are already built, so a later showing neither adds a
        // second set nor refreshes. The refresh after building is needed because earlier ones
        // found no views to hand out.
        if (!_battle_hero_texs.empty()) return;
        BuildModelPlaces();
        RefreshTeamPos(false);
    });

    theme::RoundButton(
        "open_team_presets", Picture("Team/Presets"), [this] { OnClickShowTeamQuickSet(); }, "ui_team_presets_short")
        .Anchor(kBottom)
        .Offset(-200, 64)
        .Build(*TalkManager::Instance()->_bottom_right_p);
}

View TeamSettingControl::HeadList() {
    // RefreshTeamPos blanks the text and hides the help button when there is no extra gold; the
    // minimum height keeps the row from collapsing then, so the list above does not change size.
    const View gold =
        Row(theme::Body().Tint(theme::kGold).Bind(_team_extra_gold).Grow(),
            HelpButton("team_gold_help", [this] { OnClickShowTipTeamGold(); }).Bind(_team_extra_gold_help))
            .Gap(theme::kSmallGap)
            .MinSize(0, theme::kTouchSize);
    return Column(theme::Caption("ui_team_heads_help").Tint(theme::kMuted),
                  theme::List(theme::TileGrid(2).Gap(theme::kSmallGap).Bind(_hero_head_p), "ui_team_no_heroes").Grow(),
                  gold)
        .Gap(theme::kSmallGap)
        .Width(800);
}

// The front row holds places 0 to 2 and the back row 3 to 5. The number given to each place
// becomes its slot index, which is what RefreshTeamPos looks up in the team, so it must match the
// order of the team positions.
View TeamSettingControl::Places() {
    const auto place = [this](int index) {
        return View::Of<UIHero3DShow>(index).MinSize(0, kPlaceHeight).Grow().Bind(_slots);
    };
    const auto row = [&](const char* key, int first) {
        return theme::Line(theme::Caption(key).Tint(theme::kGold).TextAlign(Align::Centre).Width(kRowCaptionWidth),
                           place(first), place(first + 1), place(first + 2))
            .AlignItems(Align::Stretch)
            .Grow();
    };
    return Column(row("ui_team_front", 0), row("ui_team_back", 3)).Gap(theme::kGap).Grow();
}

// Makes both kinds of preset button, which differ in width, name, handler and the lists they join.
// ShowTeamSet takes a button's position in its list for the preset's index, so preset 0 must be
// built before preset 1. The names come out as preset_0 and quick_preset_0.
View TeamSettingControl::PresetButton(int index, bool quick) {
    Action click = quick ? Action([this, index] { index == 0 ? SetTeamSet0Quick() : SetTeamSet1Quick(); })
                         : Action([this, index] { index == 0 ? SetTeamSet0() : SetTeamSet1(); });
    return Icon(Picture("Theme/Rounded"))
        .Size(quick ? 320 : 200, theme::kTouchSize)
        .Name(fmt::format("{}preset_{}", quick ? "quick_" : "", index))
        .Bind(quick ? _team_quick_set_bgs : _team_set_bgs)
        .OnClick(std::move(click))
        .Add(Icon(Picture("Theme/Outline"))
                 .Tint(theme::kGold)
                 .Cover()
                 .Hidden()
                 .Bind(quick ? _team_quick_set_rims : _team_set_rims))
        .Add(theme::Message(fmt::format("ui_team_preset{}", index))
                 .OneLine()
                 .Bind(quick ? _team_quick_set_texts : _team_set_texts));
}

View TeamSettingControl::Tools() {
    const View sync =
        theme::Toggle("team_sync", "ui_team_sync", false, [this](bool) {
            // The toggle's own value is ignored, because the handler flips the stored setting
            // itself and shows the mark to match.
            OnClickCheckTeamSetTongBu();
        }).Then([this](Object& box) { _teamset_tongbu_check = box.children().front()->children().front(); });
    return theme::Line(PresetButton(0, false), PresetButton(1, false),
                       HelpButton("team_presets_help", [this] { OnClickShowTipTeamSet(); }), sync, Spacer(),
                       theme::Button("choose_leader", "ui_team_choose_leader", [this] { ShowSetTeamLeader(); }));
}

void TeamSettingControl::BuildPanels(Object& page) {
    // Holds the model views that no place is using; being hidden, it keeps them out of sight until
    // Set3DHero moves them to a place.
    _model_pool = &Stack().Name("model_places").Hidden().Build(page);
    // Covers the whole page and blocks touches, so that the places and heads underneath cannot
    // change the team while a leader is being chosen.
    _choose_leader_panel = &Stack(Icon(Picture::Solid()).Tint(theme::kInk.WithAlpha(0.85f)).Cover(),
                                  theme::Title("ui_team_choose_leader").Anchor(kTop).Offset(0, -24),
                                  theme::CloseButton("leader_chooser_close", [this] { HideSetTeamLeader(); })
                                      .Anchor(kTopRight)
                                      .Offset(-24, -24),
                                  Stack().Cover().Bind(_leader_hero_head_p))
                                .Name("leader_chooser")
                                .Cover()
                                .BlockTouches()
                                .Hidden()
                                .Build(page);

    // These three go on the canvas layer for dialogs and not on the page, since the quick presets
    // are opened from the map, when the page need not be showing.
    Object& layer = Canvas::Layer(CanvasLayer::Dialogs);
    _tip_teamset = &theme::Dialog(
                        "team_presets_explained", "ui_team_presets", [this] { OnClickCloseTipTeamSet(); },
                        theme::Paragraph("ui_team_presets_explained"))
                        .Build(layer);
    _tip_teamgold = &theme::Dialog(
                         "team_gold_explained", "ui_team_gold", [this] { OnClickCloseTipTeamGold(); },
                         theme::Paragraph("ui_team_gold_explained"))
                         .Build(layer);
    _team_quickset =
        &theme::Dialog(
             "team_quickset", "ui_team_presets", [this] { OnClickHideTeamQuickSet(); },
             theme::Message("ui_team_quickset_help"), theme::Buttons(PresetButton(0, true), PresetButton(1, true)))
             .Build(layer);
}

void TeamSettingControl::BuildModelPlaces() {
    for (int i = 0; i < DataControl::Instance()->_max_battle_hero; ++i) {
        // Each view joins two lists, so index i means the same view in both: RefreshTeamPos shows
        // the hero on it through one, and Show3DBase switches its plinth through the other. It
        // covers its parent and so fills whichever place it is moved to.
        View::Of<ModelView>()
            .Name(fmt::format("model_place_{}", i))
            .Cover()
            .Configure<ModelView>([](ModelView& view) { view.SetPlinth(Picture("Theme/Plinth")); })
            .Bind(_battle_hero_texs)
            .Bind(_3d_hero_bases)
            .Build(*_model_pool);
        _3d_hero_p.push_back(&_battle_hero_texs.back()->stage());
    }
}
