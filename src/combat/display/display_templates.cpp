#include "combat/display/display_templates.h"

#include "combat/display/battle_mo_hun.h"
#include "combat/display/battle_text_clearance.h"
#include "combat/display/damage_show.h"
#include "combat/display/tian_xin_gem.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/states/battle_state_control.h"
#include "core/global_things.h"
#include "platform/tween/tween.h"
#include "ui/theme/theme.h"
#include "world/label_clearance.h"
#include "world/ui_follow_target.h"

float HighestBattleDisplayTop(float x, float width, Vec2 half) {
    // The battle's buttons stand in the top corners, the clock beside Retreat in the left one.
    constexpr float kTopEdge = 150, kTopButtons = 230, kCornerButtons = 280, kClockCorner = 700;
    const float corner = x < 0 ? kClockCorner : kCornerButtons;
    const bool in_corner = std::abs(x) + width * 0.5f > half.x - corner;
    return half.y - (in_corner ? kTopButtons : kTopEdge);
}

namespace {

using Hud = UnitHudInfoControl;

constexpr float kLevelGap = 12;  // between the level's digits and the gauges
// The row of states stands over the plate with a clear gap under its badges (56 high, standing on their middles), so
// that no badge lies on a bar or the level.
constexpr float kStateRow = 56 / 2 + 16;
constexpr Color kGauge = Color::Hex(0xfff0b0), kAnger = Color::Hex(0xff9020), kHeroLife = Color::Hex(0x5cc85c);

View Gauge(Color color, float height, float value = 0) {
    return View::Of<ProgressBar>()
        .Tint(color)
        .Background(Picture::Solid(), theme::kInk)
        .Height(height)
        .Configure<ProgressBar>([value](ProgressBar& bar) { bar.SetValue(value); });
}

// The level beside a bundle of gauges, with a gap between them even when it has two digits. It stands on a shade of
// its own, as the gauges do, so that it reads over a plume, a pale stone or a bright sky alike.
View Gauges(Hud& hud, View bars, float width) {
    return Row(theme::WorldText()
                   .FontSize(30)
                   .Width(40)
                   .Background(Picture::Solid(), kBlack.WithAlpha(0.75f))
                   .Bind(hud._lv),
               bars.Gap(2).Padding(3).Width(width).Background(Picture::Solid(), kBlack.WithAlpha(0.75f)))
        .Gap(kLevelGap)
        .AlignItems(Align::Centre);
}

View Name(Hud& hud) {
    return theme::WorldText().FontSize(34).Bind(hud._name);
}

// Where code places things by position.
View Spot(Ref<Object>& spot, Vec2 anchor, float x, float y) {
    return Stack(Stack().Bind(spot).Anchor({0, 0})).Anchor(anchor).Offset(x, y);
}

// The words rise within a place of their own, which the battle's texts move out of the way of others.
View RisingTip() {
    return Stack(Stack(theme::WorldText().FontSize(40).Then([](Object& words) {
               tween::MoveBy(words, {0, 50, 0}, 1.3f, Ease::OutExpo);
               tween::FadeTo(words, 0, 0.3f).Delay(0.8f);
           })))
        .Name(LabelClearance::kTipName)
        .Depth(1)
        .Then([](Object& tip) { Destroy(tip, 1.2f * std::max(1.f, timing::Scale())); });
}

// Of the displays over a battle, the one whose unit stands nearer the camera, lower on the screen, is drawn in front,
// as its unit is: a back-row gauge never covers the name of a boss before it. Nor does a display climb off the top of
// the screen or under the buttons in its corners, where a tall unit of the back row would carry it.
class BattleDisplayPlace : public Component {
public:
    explicit BattleDisplayPlace(Hud& hud) : _hud(&hud) {}

private:
    void OnLateFrame() override {
        auto* widget = object().Get<Widget>();
        const Object* canvas = object().parent();
        const Widget* room = canvas ? canvas->Get<Widget>() : nullptr;
        if (!widget || !room || !_hud || !_hud->_sub_all) return;
        if (const auto* parts = _hud->_sub_all->Get<Widget>()) {
            const Vec2 size = parts->size() * Vec2(_hud->_sub_all->scale);
            const float top = HighestBattleDisplayTop(object().position.x, size.x, room->size() * 0.5f);
            object().position.y = std::min(object().position.y, top - size.y);
        }
        widget->SetDepth(-static_cast<int>(std::lround(object().position.y)));
    }

    Ref<Hud> _hud;
};

// `parts` stands on the point that the display follows.
// A map hero's display stands in a row with the team's others when they crowd, as they do when the team stands still.
enum class Kind { Map, BattleHero, BattleEnemy, TeamOnMap };

Template Display(View (*parts)(Hud&), Kind kind = Kind::Map) {
    return [parts, kind](Object& object) {
        Hud& hud = object.Add<Hud>();
        Stack(Stack(parts(hud).Bind(hud._sub_all).Anchor(kBottom)))
            .Name("unit_display")
            .With<UIFollowTarget>()
            .BuildInto(object);
        if (kind == Kind::BattleHero || kind == Kind::BattleEnemy) {
            object.Add<BattleDisplayPlace>(hud);
            // A hero's numbers drift to the right, an enemy's to the left; the tips stand on the other side.
            object.Add<TipSide>(kind == Kind::BattleHero ? -1.f : 1.f);
        }
        if (kind == Kind::TeamOnMap) object.Add<LabelRow>();
        hud._follow = object.Get<UIFollowTarget>();
        hud._hud_tip = RisingTip();
        hud._enemy_shiqi_obj = Icon(Picture("Theme/Disc"), 22);
    };
}

View BattleHero(Hud& hud) {
    const View bars = Column(Gauge(kHeroLife, 14).Bind(hud._hp_progress), Gauge(theme::kMana, 7).Bind(hud._mp_progress),
                             Gauge(kAnger, 7).Bind(hud._anger_progress), Gauge(kGauge, 5).Bind(hud._act_progress));
    return Column(Name(hud).Hidden(), Column().AlignItems(Align::Centre).Bind(hud._battle_part), Gauges(hud, bars, 150),
                  Icon(Picture("Battle/Anger"), 48).Hidden().Bind(hud._anger_full).Anchor(kRight).Offset(46, 0),
                  Icon(Picture("Battle/Quiver"), 48).Hidden().Bind(hud._arrow).Anchor(kLeft).Offset(-50, 0),
                  Spot(hud._state_p, kTop, -42, kStateRow));
}

View BattleEnemy(Hud& hud) {
    const View bars = Column(Gauge(theme::kLife, 14).Bind(hud._hp_progress), Gauge(kGauge, 5).Bind(hud._act_progress));
    // On a plate of its own, so that nothing behind it reads through the name.
    const View name = Row(Icon(Picture("Battle/Boss"), 36), Name(hud))
                          .Gap(4)
                          .Padding(10, 2)
                          .Background(Picture::Solid(), theme::kInk.WithAlpha(0.7f));
    return Column(name.Hidden().Bind(hud._boss_sign), Gauges(hud, bars, 150), Spot(hud._state_p, kTop, -42, kStateRow),
                  Spot(hud._enemy_shiqi_p, kBottom, -42, -14))
        .AlignItems(Align::Centre);
}

View MapHero(Hud& hud) {
    const View bars = Column(Gauge(kHeroLife, 10).Bind(hud._hp_progress), Gauge(theme::kMana, 6).Bind(hud._mp_progress),
                             Gauge(Color::Hex(0x64dcdc), 4).Bind(hud._exp_progress));
    return Column(Name(hud).Hidden(), Gauges(hud, bars, 100));
}

View MapEnemy(Hud& hud) {
    return Column(Name(hud).TextColor(Color::Hex(0x60b0ff)),
                  Gauges(hud, Column(Gauge(theme::kLife, 10, 1).Bind(hud._hp_progress)), 110))
        .AlignItems(Align::Centre);
}

View NamePlate(Hud& hud) {
    return Column(Name(hud).FontSize(36));
}

View PortalPlate(Hud& hud) {
    return Row(Icon(Picture("Battle/Boss"), 40).Alpha(0).Bind(hud._arrow).Anchor(kLeft).Offset(-46, 0), NamePlate(hud));
}

}  // namespace

void RegisterDisplayTemplates() {
    GlobalThings& things = *GlobalThings::Instance();
    things._battle_hero_hud_obj = Display(BattleHero, Kind::BattleHero);
    things._battle_enemy_hud_obj = Display(BattleEnemy, Kind::BattleEnemy);
    things._map_hero_hud_obj = Display(MapHero, Kind::TeamOnMap);
    things._map_enemy_hud_obj = Display(MapEnemy);
    things._map_npc_hud_obj = Display(NamePlate);
    things._map_port_hud_obj = Display(PortalPlate);
    things._battle_state_obj = View::Of<BattleStateControl>();
    things._battle_mohun_show_obj = View::Of<BattleMoHun>();
    things._tianxin_gem_obj = View::Of<TianXinGem>();
    things._damage_show = things._map_damage_show_obj = View::Of<DamageShow>();
    if (!things._battle_hud_p->Get<BattleTextClearance>()) things._battle_hud_p->Add<BattleTextClearance>();
}
