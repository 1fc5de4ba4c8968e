/*
 * Shows the current map in two views, a small window and a dialog, that share one fog and one set
 * of map coordinates. MapControl's signals drive it: a newly built map has its fog and ground plan
 * loaded and its signs placed, and later signals refresh counts, signs, fog or frame. On fixed
 * steps in which the hero has moved, his marks are updated, the fog around him is lifted now and
 * then, and it is saved at longer intervals. `_map_index` ties the fog in memory to its file.
 */
#include "world/minimap/mini_map.h"

#include "core/data_control.h"
#include "core/utils.h"
#include "platform/render/model.h"
#include "platform/store/files.h"
#include "story/talk_manager.h"
#include "ui/theme/theme.h"
#include "world/avatar/joy_stick_control.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"

namespace {

constexpr int kRevealSteps = 10, kSaveSteps = 180;
constexpr float kWorldEdge = 20;
constexpr float kSmallSide = 360;
constexpr Vec2 kLargeSize{1480, 1060};

// No value means the map type has no colour of its own, and RefreshDiffKulou then picks separate
// defaults for the skulls and the frame.
std::optional<Color> ModeColor(eMapType map_type) {
    if (map_type == eMapType::EvenIce) return Color::Bytes(100, 0, 200);
    if (map_type == eMapType::FireLand) return Color{1, 0.5f, 0};
    if (map_type == eMapType::Mine) return Color{0, 1, 1};
    return std::nullopt;
}

View FrameLine() {
    return Icon(Picture("Theme/Outline")).Cover();
}

View Tally(const char* art, View amount) {
    return Row(Icon(chart::Art(art), 48), amount).Gap(6);
}

// The signs of the legend: those that every map may show, then those of the people of the village by their trade.
struct LegendSign {
    Picture sign;
    const char* key;
};
const std::vector<LegendSign>& LegendSigns() {
    static const std::vector<LegendSign> signs = {
        {chart::Art("GoDown"), "ui_sign_onward"},       {chart::Art("GoUp"), "ui_sign_back"},
        {chart::Art("FuBen"), "ui_sign_dungeon"},       {chart::Art("Portal"), "ui_sign_portal"},
        {chart::Art("Stone"), "ui_sign_stone"},         {chart::Art("Chest"), "ui_sign_chest"},
        {chart::Art("Altar"), "ui_sign_altar"},         {chart::Art("Npc"), "ui_sign_npc"},
        {chart::Art("Rock"), "ui_sign_obstacle"},       {chart::Art("Boss"), "ui_sign_boss"},
        {Picture("MapSigns/Guide"), "ui_sign_guide"},   {Picture("MapSigns/Quest"), "ui_sign_quest"},
        {Picture("MapSigns/Healer"), "ui_sign_healer"}, {Picture("MapSigns/Trader"), "ui_sign_trader"},
        {Picture("MapSigns/Craft"), "ui_sign_craft"},   {Picture("MapSigns/Keeper"), "ui_sign_keeper"},
        {Picture("MapSigns/Dummy"), "ui_sign_dummy"},
    };
    return signs;
}

}  // namespace

// The painter is registered before any map picture is asked for, and the views are built before
// the signals are connected, since the handlers write to parts that the builders bind.
void MiniMap::OnCreate() {
    chart::RegisterPictures();
    BuildSmallView();
    BuildLargeView();
    ListenToMap();
}

// Layers from back to front: the fog lies over the signs, so those in hidden cells are covered.
// Both views bind into `_minimap_draws`, so LoadMiniMap changes both grounds in one loop.
View MiniMap::Sheet(Ref<Object>& widget_parent) {
    return Stack(chart::Ground().Bind(_minimap_draws), Stack().Bind(widget_parent), chart::Fog(_fog));
}

View MiniMap::HeroMark() {
    return Icon(chart::Art("Hero"), 44).Name("hero_mark").Bind(_player_marks);
}

void MiniMap::BuildSmallView() {
    const View marks = Row(Icon(chart::Art("Playthrough"), 48).Bind(_zhoumu_show).Hidden(DataControl::GetZhouMu() < 2),
                           Icon(chart::Art("Arena"), 48).Bind(_lianhun_show).Hidden());
    // The hero's mark stays in the middle of the window while the sheet slides beneath it. As it
    // isn't on the sheet, Upright gives it the same half turn that the sheet gets in Window, and
    // one rotation in ShowHero fits both views.
    const View window =
        chart::Window(Vec2(kSmallSide), Sheet(_widget_p).Bind(_minimap))
            .Add(chart::Upright(Stack(HeroMark())), FrameLine().Bind(_lines), marks.Anchor(kTopLeft).Offset(16, -16),
                 Grid(9).Bind(_diff_kulou_p).Anchor(kBottom).Offset(0, 14))
            .Name("minimap")
            .OnClick([this] { OnClickOpenLargeMap(); })
            .Bind(_small_view);
    // On a plate of their own, as the purse's are, so that they read as the screen's and not over a figure below.
    const View counters = theme::Buttons(Tally("Chest", theme::WorldText().Name("chest_count").Bind(_lb_chest_count)),
                                         Tally("Enemy", theme::WorldText().Name("enemy_count").Bind(_lb_enemy_count)))
                              .Background(Picture("Theme/Capsule"))
                              .Padding(20, 4);
    Column(window, counters).Gap(8).Anchor(kTopRight).Offset(-28, -28).Build(*MapControl::Instance()->_map_ui);
}

void MiniMap::BuildLargeView() {
    const View sheet = Sheet(_widget_large_p).Add(HeroMark().Bind(_largemap_player)).Bind(_largemap);
    std::vector<View> lines;
    // Sized before the loop, because Bind is given references into the vector, which would dangle
    // if it grew.
    _legend.resize(LegendSigns().size());
    for (size_t i = 0; i < LegendSigns().size(); ++i) {
        const LegendSign& sign = LegendSigns()[i];
        _legend[i].sign = sign.sign;
        lines.push_back(theme::Line(Icon(sign.sign, 60), theme::Body(sign.key)).Name(sign.key).Bind(_legend[i].line));
    }
    const View legend = theme::Lines(std::move(lines));
    theme::Dialog(
        "large_map", "ui_large_map", [this] { OnClickCloseLargeMap(); },
        theme::Line(chart::Window(kLargeSize, sheet).Add(FrameLine().Bind(_lines)),
                    theme::Well().Justify(Align::Centre).Add(legend)))
        .Bind(_largemap_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void MiniMap::ListenToMap() {
    MapControl& map = *MapControl::Instance();
    map._map_leaving.Connect(*this, [this] { LeaveMap(); });
    map._map_built.Connect(*this, [this](const std::string& map_index, int fb_diff) {
        ResetMapSaveCD();
        LoadMiniMap(map_index, fb_diff);
    });
    map._difficulty_changed.Connect(*this, std::bind_front(&MiniMap::RefreshDiffKulou, this));
    // Reaching a stone lights 3.2 cells. A cell is 1500 / 32 / 35, about 1.34 world units, so that
    // is some 4.3 units around it.
    map._stone_arrived.Connect(*this, [this](Vec3 stone) { LightMapMask(stone, 2 * _mask_range); });
    map._enemy_count_changed.Connect(*this, [this] { NotifyEnemyKilled(); });
    map._chest_changed.Connect(*this, std::bind_front(&MiniMap::NotifyChestStateChanged, this));
    map._jitan_changed.Connect(*this, std::bind_front(&MiniMap::NotifyJiTanStateChanged, this));
    map._transport_changed.Connect(*this, std::bind_front(&MiniMap::NotifyTransportStateChanged, this));
    map._obstacle_broken.Connect(*this, [this](const std::string& id) { UpdateWidgetState(id, false); });
}

// Clearing the index makes SaveMaskInfo do nothing until the next load, so the call from
// LoadMiniMap after a leaving signal doesn't save again.
void MiniMap::LeaveMap() {
    SaveMaskInfo();
    _map_index.clear();
}

void MiniMap::LoadMiniMap(const std::string& map_index, int fb_diff) {
    // Must come before the new index and fog are set, or the old map's fog would be lost or
    // written to the wrong file.
    LeaveMap();
    _map_index = map_index;
    _fog.Load(GetMaskFilePath(map_index));
    for (Sprite* draw : _minimap_draws) draw->SetPicture(chart::PictureOf(map_index));
    chart::Fit(*_largemap, map_index);

    const MapControl& map = *MapControl::Instance();
    PlaceSigns(*map._map_define);
    RefreshChestCount();
    NotifyEnemyKilled();
    RefreshDiffKulou(fb_diff, map._map_define->_map_type);
    _lianhun_show->SetActive(map.IsInLianHunJJ());
    _small_view->SetActive(!map.IsInHeaven() && !map.IsInLianHunJJ());
}

void MiniMap::RefreshDiffKulou(int fb_diff, eMapType map_type) {
    const std::optional<Color> mode_color = ModeColor(map_type);
    Utils::ClearChildrenImmediate(*_diff_kulou_p);
    // An EvenIce map shows no skulls whatever its difficulty. Elsewhere a difficulty of 3 builds
    // three, and the frame turns red unless the map type has a colour of its own.
    if (map_type != eMapType::EvenIce && fb_diff > 0) {
        const View skull = Icon(chart::Art("Skull"), 36).Name("skull").Tint(mode_color.value_or(theme::kPaper));
        for (int i = 0; i < fb_diff; ++i) skull.Build(*_diff_kulou_p);
        _zhoumu_show->SetActive(false);
    }
    const Color plain = fb_diff > 0 ? Color{1, 0, 0} : Color::Bytes(200, 200, 200);
    for (Sprite* line : _lines) line->SetColor(mode_color.value_or(plain));
}

void MiniMap::OnFixedStep() {
    const PlayerControl* hero = MapControl::Instance()->_main_hero;
    if (!hero) return;
    // Counts down while the hero stands still too, whereas the reveal countdown below runs only on
    // steps in which he has moved.
    if (_save_map_mask_cd > 0) --_save_map_mask_cd;

    const Vec3 world_pos = hero->object().WorldPosition();
    const Vec3 map_point = PositionWorldToMap(world_pos);
    if (glm::distance(map_point, _pre_pos) < 0.001f) return;
    _pre_pos = map_point;
    ShowHero(*hero);

    // The test comes before the decrement, so a start of 10 lights the fog on every 11th step of
    // movement.
    if (_refresh_map_mask_cd-- <= 0) {
        _refresh_map_mask_cd = kRevealSteps;
        LightMapMask(world_pos, _mask_range);
    }
    if (_save_map_mask_cd <= 0) {
        ResetMapSaveCD();
        SaveMaskInfo();
    }
    RescueIfAstray(*hero);
}

void MiniMap::OnPause(bool paused) {
    if (paused) SaveMaskInfo();
}

void MiniMap::ShowHero(const PlayerControl& hero) {
    const float yaw = YawOf(hero._model->object().Forward());
    for (Object* mark : _player_marks) mark->rotation.z = 90 - yaw;
    // Moving the sheet by the negative of the hero's point brings that point to the window's
    // centre; in the large view the sheet rests and the mark moves.
    _minimap->position = -_pre_pos;
    _largemap_player->position = _pre_pos;
}

void MiniMap::RescueIfAstray(const PlayerControl& hero) {
    const Vec3 at = hero.object().position;
    if (std::abs(at.x) <= kWorldEdge && std::abs(at.z) <= kWorldEdge) return;
    JoyStickControl& steering = *JoyStickControl::Instance();
    // Stopping the controls also marks the rescue as under way: until they are given back, later
    // steps return here instead of asking for the map again.
    if (steering.IsStopControl()) return;
    steering.StopControl(true);
    MapControl& map = *MapControl::Instance();
    map.GoToMap(map._cur_map_index, true, nullptr, true, 0, false);
}

void MiniMap::LightMapMask(Vec3 target_point, float range) {
    _fog.Light(PositionWorldToMap(target_point), range);
}

void MiniMap::SaveMaskInfo() {
    if (!_map_index.empty()) _fog.Save(GetMaskFilePath(_map_index));
}

void MiniMap::ResetMapSaveCD() {
    _refresh_map_mask_cd = kRevealSteps;
    _save_map_mask_cd = kSaveSteps;
}

void MiniMap::ClearMaskInfo() {
    // Tries all 100 pairs from 0 to 9; a map whose index lies outside them keeps its file.
    for (int main = 0; main <= 9; ++main) {
        for (int sub = 0; sub <= 9; ++sub) {
            const std::string path = GetMaskFilePath(MapIndex{main, sub}.Text());
            if (files::Exists(path)) files::Delete(path);
        }
    }
}

std::string MiniMap::GetMaskFilePath(const std::string& map_index) {
    return files::DataFolder() + "/minimap_" + map_index + ".mpd";
}

void MiniMap::OnClickOpenLargeMap() {
    Utils::PopupDialog(*_largemap_dlg, true);
    TalkManager::Instance()->SetShowingUI(true);
}

void MiniMap::OnClickCloseLargeMap() {
    _largemap_dlg->SetActive(false);
    TalkManager::Instance()->SetShowingUI(false);
}
