/*
 * Builds the heroes page of the main dialog, its pop-up panels and the button that opens it. The
 * methods that return a View describe a part, and the objects come into being, with the bound Refs
 * filled, when OnCreate or BuildPanels calls Build. A bound vector gains one entry for each object
 * built, so the order of parts in the layout decides the indexes by which they are reached later.
 * Clicks are passed on to the control's own methods, and signals of the dialog refresh the page.
 */
#include <fmt/core.h>

#include "core/dlg_all.h"
#include "core/widgets/button_state.h"
#include "platform/ui/widgets/model_view.h"
#include "story/talk_manager.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/heroes/screen/hero_slots.h"
#include "ui/heroes/skills/skill_item_control.h"
#include "ui/heroes/team/ui_hero_head.h"
#include "ui/inventory/chooser/choice_chips.h"
#include "ui/theme/theme.h"
#include "ui/theme/when_shown.h"
#include "units/char_control.h"

namespace {

// SkillPage makes this many rows in advance, so _skill_objs runs from 0 to 5.
constexpr int kMostSkills = 6;
constexpr Color kAnger = Color::Hex(0xe8902a);

// The label is a child of the bar, so its text lies over the fill. Both Refs are filled at Build,
// later than this call, and must therefore outlive it: pass members, not locals.
View Gauge(Color color, Ref<ProgressBar>& bar, Ref<Label>& label) {
    return theme::Bar(color).Height(40).Bind(bar).Add(theme::WorldText().FontSize(32).Bind(label));
}

// The fixed width of the name lets stacked gauges start at the same x, however long the word is.
View Vital(Words name, const View& gauge) {
    return Row(theme::Caption(std::move(name)).OneLine().Width(110), gauge.Grow());
}

}  // namespace

void HeroInfoControl::OnCreate() {
    _tuijian_type_obj = View::Of<AutoEquipSelType>();
    _hero_head_obj = View::Of<UIHeroHead>();
    // The order counts: plain book 0, no book 1, advanced book 2. This is not the numbering of
    // _using_exp_or_exp2, where the advanced book is 1, so that field can't be used as the index
    // here.
    _exp_book_tex2des = {Picture("EquipMat/Other_ExpBook"), Picture("HeroScreen/NoBook"),
                         Picture("EquipMat/Other_ExpBook2")};

    // Becomes a child of the anger gauge below, so it sits at the right end of that bar and takes
    // no room in the column.
    const View full = Icon(Picture("HeroScreen/FullAnger"), 44).Anchor(kRight).Bind(_anger_full);
    const View vitals = Column(Vital("ui_stat_life", Gauge(theme::kLife, _hp_progress, _lb_attr_hp)),
                               Vital("ui_stat_mana", Gauge(theme::kMana, _mp_progress, _lb_attr_mp)),
                               Vital("ui_anger", Gauge(kAnger, _anger_progress, _anger_percent).Add(full)));
    const View details =
        theme::Tabs({{"hero_stats", "ui_hero_stats", StatPage()}, {"hero_skills", "ui_hero_skills", SkillPage()}});

    // DlgAll must exist before this runs, and so must TalkManager, whose panel takes the button at
    // the end.
    DlgAll& dialog = *DlgAll::Instance();
    Object& page = dialog.AddPage(kTab, "heroes", "ui_heroes", Picture("HeroScreen/Heroes"));
    theme::Line(HeadList(), Column(Header(), Figure(), Tools()).Gap(theme::kSmallGap).Grow(),
                Column(vitals, details).Gap(theme::kSmallGap).Width(700))
        .AlignItems(Align::Stretch)
        .Grow()
        .Build(page);
    // Has to follow Build, which is what fills _showcase; before it there is no stage to point to.
    _hero_3d_p = &_showcase->stage();
    // The name is the one given to theme::Tabs above. If the two differ, no badge is made and
    // _skill_points_tab_badge stays null.
    if (Object* skills_tab = page.Find("hero_skills")) {
        // Out at the tab's corner, clear of its word, which fills the tab.
        _skill_points_tab_badge = &theme::Badge().Offset(14, 14).Hidden().Build(*skills_tab);
    }
    BuildPanels();

    dialog._hero_info_dlg = &page;
    // The two signals differ in what they keep: this one lists the heroes again and goes back to
    // the first, while the next redraws the hero already chosen.
    dialog._heroes_shown.Connect(*this, [this] { SetupHeroHead(); });
    dialog._hero_info_shown.Connect(*this, [this] { RefreshShow(); });
    // The other tabs change what the bags hold.
    page.Add<theme::WhenShown>([this] { RefreshShow(); });
    // Lives outside the page, on the panel of TalkManager, so it can be pressed while the page is
    // closed. It opens kTab, the number under which the page was added.
    theme::RoundButton(
        "open_heroes", Picture("HeroScreen/Heroes"), [] { DlgAll::Instance()->OnClickOpenDlg(kTab); }, "ui_heroes")
        .Add(theme::Badge().Name("skill_points_badge").Hidden().Bind(_skill_points_button_badge))
        .Anchor(kBottom)
        .Offset(0, 264)
        .Build(*TalkManager::Instance()->_bottom_right_p);
}

// The keys fix the indexes of _hero_head_ps: Shu 0, Wei 1, Wu 2, other 3. The inner columns start
// empty, as the heads depend on who has been hired.
View HeroInfoControl::HeadList() {
    std::vector<View> countries;
    for (const char* key : {"ui_country_shu", "ui_country_wei", "ui_country_wu", "ui_country_other"}) {
        countries.push_back(Column(theme::Caption(key).Tint(theme::kGold), Column().Gap(8).Bind(_hero_head_ps)));
    }
    return Column(theme::List(Column(countries).Gap(theme::kSmallGap))).Width(440);
}

View HeroInfoControl::Header() {
    // The Ref is bound to the button and not to the Stack, whose fixed size keeps the arrow's
    // place in the line when the button is hidden.
    const auto arrow = [](const char* name, const char* picture, Action click, Ref<Object>& button) {
        return Stack(theme::IconButton(name, Picture(picture), std::move(click)).Bind(button)).Size(88);
    };
    // Called for the leader first and the fighter second, which gives them entries 0 and 1 of
    // _in_team_leader_and_battle. The Row around both is _in_team_sign, so they can also be hidden
    // together.
    const auto role = [this](const char* key, Color color) {
        return theme::Caption(key).OneLine().Tint(color).Bind(_in_team_leader_and_battle);
    };
    return theme::Line(
        arrow(
            "previous_hero", "Theme/Left", [this] { OnClickShowHeroLeft(); }, _left_btn),
        Spacer(),
        theme::Caption().OneLine().Background(Picture("Theme/Capsule")).Padding(24, 6).Bind(_lb_hero_main_attr_type),
        theme::Title().OneLine().Tint(theme::kGold).Bind(_lb_hero_name),
        Row(role("ui_hero_leads", theme::kGold), role("ui_hero_fights", theme::kGood)).Bind(_in_team_sign), Spacer(),
        arrow(
            "next_hero", "Theme/Right", [this] { OnClickShowHeroRight(); }, _right_btn));
}

View HeroInfoControl::Figure() {
    // The index goes to the slot itself and must also match its place in _hero_equip_slots. That
    // holds because slots 0 to 2 are built in the left column before 3 and 4 in the right one;
    // changing the order would part the two.
    const auto slot = [this](int index) { return View::Of<HeroEquipmentSlot>(index).Bind(_hero_equip_slots); };
    const View model = theme::Showcase()
                           .Name("hero_model")
                           .Bind(_showcase)
                           .OnClick([this] { OnClickHero3D(); })
                           .OnPress([this](bool down) {
                               // The callback also reports the release, with down false; that is
                               // left out, so OnPressHero3D marks just the start of a press.
                               if (down) OnPressHero3D();
                           })
                           .Configure<TouchTarget>([](TouchTarget& touch) { touch.shows_press = false; })
                           .Bind(_showcase_touch);
    const View experience = Row(theme::Heading().OneLine().Bind(_lb_attr_lv),
                                Gauge(Color::Hex(0x4fa04f), _exp_progress, _lb_attr_exp).Grow())
                                .Gap(theme::kSmallGap);
    // A gap, so that a name on two lines stays clear of the slot below.
    return Row(Column(slot(0), slot(1), slot(2)).Gap(theme::kSmallGap),
               Column(model, experience).Grow().AlignSelf(Align::Stretch),
               Column(slot(3), slot(4), View::Of<HeroMoHunSlot>().Bind(_hero_mohun_slot)).Gap(theme::kSmallGap))
        .Grow();
}

View HeroInfoControl::Tools() {
    // Each call adds one entry to both _equip_set_bgs and _equip_set_texts, so set 0 must be laid
    // out before set 1 for index and set to agree.
    const auto set = [this](int index, Action click) {
        return Icon(Picture("Theme/Rounded"))
            .Size(170, theme::kTouchSize)
            .Name(fmt::format("equip_set_{}", index))
            .Bind(_equip_set_bgs)
            .OnClick(std::move(click))
            .Add(theme::Message(fmt::format("ui_equip_set{}", index)).OneLine().Bind(_equip_set_texts));
    };
    // The book's icon starts with no picture, since which of _exp_book_tex2des fits depends on the
    // books held.
    const View book = Row(Icon({}, 64).Bind(_exp_book_icon), Icon(Picture("Theme/Plus"), 28).Bind(_exp_book_texs),
                          theme::Body("ui_hero_exp").OneLine(), theme::Value().Bind(_exp_book_count));
    return Row(set(0, [this] { SetHeroEquipSet0(); }), set(1, [this] { SetHeroEquipSet1(); }), Spacer(),
               theme::Button("recommend", "ui_recommend", [this] { OnClickTuiJianEquipment(); })
                   .Add(theme::Badge().Offset(44, 16).Bind(_tuijian_tip)),
               theme::ButtonAround("use_book", book.Gap(8), [this] { OnClickAddExp(); })
                   .With<ButtonState>()
                   .Bind(_exp_book_btn))
        .Gap(theme::kSmallGap);
}

View HeroInfoControl::SkillPage() {
    // This View is used twice in the row below, left and right of the text, and each use builds a
    // sprite of its own: _skill_point_lines ends up with two entries.
    const View line = Icon(Picture::Solid()).Height(2).Grow().Bind(_skill_point_lines);
    const View points = Row(line, theme::Body("ui_hero_skill_points").OneLine().Bind(_skill_point_text),
                            theme::Value().Bind(_skill_point_tip), line);
    // Six copies of one description, each adding its own control to _skill_objs when built.
    const std::vector<View> skills(kMostSkills, View::Of<SkillItemControl>().Bind(_skill_objs));
    return Column(points.Gap(theme::kSmallGap), theme::List(Column(skills).Gap(theme::kSmallGap)),
                  theme::QuietButton("skill_chain", "ui_hero_skill_chain", [this] { OnClickSetSkillChain(); }))
        .Gap(theme::kSmallGap);
}

// These panels go on the dialogs layer and not into the page, so its layout doesn't confine them.
// They are built once, and closing one merely deactivates it, which keeps the pointers valid for
// the next opening.
void HeroInfoControl::BuildPanels() {
    Object& layer = Canvas::Layer(CanvasLayer::Dialogs);
    _tip_attr_show = &theme::Dialog(
                          "stats_explained", "ui_hero_stats", [this] { OnClickCloseTipAttr(); },
                          theme::Paragraph("ui_stats_explained"))
                          .Build(layer);
    _tip_peizhuang2 = &theme::Dialog(
                           "second_set", "ui_second_set", [this] { OnClickCloseTipPeiZhuang2(); },
                           theme::Paragraph("ui_second_set_explained"))
                           .Build(layer);
    // The grid of five columns is built empty and kept as _tuijian_type_p, to be filled with chips
    // later.
    _tuijian_choose_type_dlg =
        &theme::Dialog(
             "recommendation", "ui_recommend", [this] { OnCloseTuiJianEquipment(); },
             theme::Message("ui_recommend_help").AlignSelf(Align::Centre), theme::TileGrid(5).Bind(_tuijian_type_p),
             theme::Buttons(
                 theme::QuietButton("take_all_off", "ui_take_all_off", [this] { OnClickDropAllEquipment(); }),
                 theme::Button("recommend_confirm", "ui_recommend_confirm", [this] { OnClickConfirmTuiJian(); })
                     .With<ButtonState>()
                     .Bind(_confirm_tuijian_btn)))
             .Build(layer);
}
