#include "world/map/hud_fade.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/model.h"
#include "platform/scene/timing.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "story/talk_manager.h"
#include "world/enemies/enemy_group_define.h"
#include "world/label_clearance.h"
#include "world/map/map_control.h"
#include "world/npcs/npc_action_control.h"
#include "world/things/map_objects.h"

namespace {

// How far off the screen a figure's feet may be, in screens, for some of it to show.
constexpr float kWellOff = 0.3f;

float Area(const Rect& box) {
    return box.empty() ? 0 : box.size().x * box.size().y;
}

// A cover over the whole screen (a scene's black, a shade behind a dialog) is no box: a scene that goes dark stays
// dark, whoever stands under it.
bool IsCover(const Rect& box) {
    const Vec2 whole = Canvas::Bounds().size() * 0.9f;
    return box.size().x >= whole.x && box.size().y >= whole.y;
}

// Whether a box, where it stands on the canvas, covers enough of one of the figures.
bool Covers(const Rect& box, const std::vector<Rect>& figures) {
    if (IsCover(box)) return false;
    return std::ranges::any_of(figures, [&](const Rect& figure) {
        const float under = Area(box.Intersection(figure));
        return under > 0 && under >= HudFade::kCovered * Area(figure);
    });
}

}  // namespace

void HudFade::FindBoxes() {
    std::vector<Object*> holders{&object()};
    if (const TalkManager* talk = scene::Find<TalkManager>()) {
        for (Object* block : {talk->_bottom_left_p.get(), talk->_bottom_right_p.get()})
            if (block) holders.push_back(block);
    }
    // What holds a holder is none of the boxes: its children are.
    _boxes.clear();
    for (const Object* holder : holders) {
        for (Object* child : holder->children()) {
            const bool holds =
                std::ranges::any_of(holders, [&](const Object* other) { return other->IsWithin(*child); });
            if (!holds && child->tag != kStaysWhole) _boxes.emplace_back(child);
        }
    }
}

bool HudFade::IsFace(const Object& box) {
    const Sprite* face = box.Get<Sprite>();
    return face && face->touch_target() &&
           std::ranges::any_of(box.children(), [](const Object* part) { return part->Get<Label>() != nullptr; });
}

float HudFade::AlphaOf(const Faded& faded) {
    return faded.face ? faded.box->Get<Sprite>()->color().a : faded.box->alpha;
}

void HudFade::SetAlpha(const Faded& faded, float alpha) {
    if (faded.face)
        faded.box->Get<Sprite>()->SetAlpha(alpha);
    else
        faded.box->alpha = alpha;
}

float HudFade::FadeOf(const Object& box) const {
    const auto found = std::ranges::find(_faded, &box, [](const Faded& seen) { return seen.box.get(); });
    return found == _faded.end() ? 1 : found->fade;
}

void HudFade::OnEnable() {
    Start(KeepClear());
}

// After every late hook, so that the figures and the camera stand where this frame shows them.
Routine HudFade::KeepClear() {
    while (true) {
        co_await EndOfFrame();
        Update();
    }
}

// The team's figures, and the foes, chests and persons of the map, each with its models.
void HudFade::FindFigures() {
    _figures.clear();
    const MapControl& map = *MapControl::Instance();
    std::vector<Object*> figures;
    if (map._hero_p) figures.assign(map._hero_p->children().begin(), map._hero_p->children().end());
    if (map._map_thing_p) {
        const Object& things = *map._map_thing_p;
        for (auto* foe : things.GetAllBelow<EnemyGroupDefine>(true)) figures.push_back(&foe->object());
        for (auto* chest : things.GetAllBelow<ChestControl>(true)) figures.push_back(&chest->object());
        // A waystone and an altar are sought out too.
        for (auto* stone : things.GetAllBelow<TransportControl>(true)) figures.push_back(&stone->object());
        for (auto* altar : things.GetAllBelow<JiTanControl>(true)) figures.push_back(&altar->object());
        // Of those that talk or act, the persons: not an altar, a stall or a sign.
        for (auto* person : things.GetAllBelow<NPCActionControl>(true))
            if (person->_is_figure) figures.push_back(&person->object());
    }
    for (Object* figure : figures) {
        Figure found{figure, {}};
        for (Model* model : figure->GetAllBelow<Model>(true)) found.models.emplace_back(model);
        if (!found.models.empty()) _figures.push_back(std::move(found));
    }
}

void HudFade::Update() {
    if (_generation != Object::TreeGeneration()) {
        _generation = Object::TreeGeneration();
        FindBoxes();
        FindFigures();
    }
    // Where they stand is looked at now and then; the fade goes on every frame.
    const bool look = (_look_in -= timing::RealDelta()) <= 0;
    if (look) {
        _look_in = kLookEvery;
        const Rect canvas = Canvas::Bounds();
        _figure_boxes.clear();
        const Camera* camera = Camera::Main();
        const bool shown = camera && object().active_in_scene();
        const Camera::Projection view = shown ? camera->ToViewport() : Camera::Projection{};
        std::vector<const Model*> models;
        for (const Figure& figure : _figures) {
            // One that stands well off the screen is not looked at more closely.
            if (!shown || !figure.root || !figure.root->active_in_scene()) continue;
            // A foe beaten on the map lies there only until the smoke takes him: nobody needs to see him.
            if (const auto* foe = figure.root->Get<EnemyGroupDefine>(); foe && foe->_is_dead && !foe->_npc_event)
                continue;
            const Vec3 seen = view(figure.root->WorldPosition());
            const bool near = seen.z > 0 && seen.x > -kWellOff && seen.x < 1 + kWellOff && seen.y > -kWellOff &&
                              seen.y < 1 + kWellOff;
            if (!near) continue;
            models.clear();
            for (const Ref<Model>& model : figure.models)
                if (model) models.push_back(model.get());
            const Rect box = LabelClearance::FigureBox(models, view);
            if (box.empty()) continue;
            // Its middle, where he is, of what shows of it: not the tip of a spear or a cape.
            const Rect middle = Rect::Around(box.centre(), box.size() * 0.5f).Intersection(canvas);
            if (!middle.empty()) _figure_boxes.push_back(middle);
        }
    }

    const float step = (1 - kFaded) * timing::RealDelta() / kFadeTime;
    std::vector<Faded> faded;
    for (const Ref<Object>& held : _boxes) {
        Object* box = held.get();
        if (!box) continue;
        const auto before = std::ranges::find(_faded, box, [](const Faded& seen) { return seen.box.get(); });
        Faded now;
        if (before == _faded.end()) {
            now = Faded{box, 1, 1, 1, false, IsFace(*box)};
            now.owners = now.left_at = AlphaOf(now);
        } else {
            now = *before;
        }
        // An owner that has changed the alpha since has the last word on it.
        if (AlphaOf(now) != now.left_at) now.owners = AlphaOf(now);
        if (look || before == _faded.end()) {
            const Rect shown = _figure_boxes.empty() ? Rect() : LabelClearance::Extent(*box);
            // What a finger is on, such as the stick as it steers, stays whole.
            const bool touched = std::ranges::any_of(input::Touches(), [&](const input::Touch& touch) {
                return shown.Contains(Canvas::FromScreen(touch.position));
            });
            now.covers = !shown.empty() && !touched && Covers(shown, _figure_boxes);
        }
        now.fade = now.covers ? std::max(kFaded, now.fade - step) : std::min(1.f, now.fade + step);
        SetAlpha(now, now.owners * now.fade);
        now.left_at = AlphaOf(now);
        faded.push_back(now);
    }
    _faded = std::move(faded);
}
