#include "world/label_clearance.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <ranges>
#include <span>
#include <tuple>

#include "combat/display/damage_show.h"
#include "platform/render/camera.h"
#include "platform/render/model.h"
#include "platform/scene/timing.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widget.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "world/ui_follow_target.h"

namespace {

constexpr float kRiseSpeed = 900;  // canvas units a second, as a label moves to its new place

// What rises from a figure's plate, rather than being a part of it.
bool RisesFromIt(const Object& child) {
    return child.name == LabelClearance::kTipName || child.name == DamageShow::kName;
}

bool Shows(const Widget& widget, const Label* label, bool sprite) {
    if (widget.size().x <= 0 || widget.size().y <= 0) return false;
    if (widget.color().a <= 0.01f && widget.background().empty()) return false;
    if (label) return !label->text().empty();
    return sprite || !widget.background().empty() || widget.touch_target();
}

Rect Union(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

Rect Moved(Rect box, Vec2 shift) {
    return {box.min + shift, box.max + shift};
}

// Whether two labels would touch, keeping the gap between them.
bool Crowds(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y + LabelClearance::kGap &&
           b.min.y < a.max.y + LabelClearance::kGap;
}

// Whether two labels of one row stand so near that they read as a stack, one plate on the other, rather than apart:
// side by side, less than a row's gap between them reads as one plate running into the next.
bool Stacked(const Rect& a, const Rect& b) {
    constexpr float side = LabelClearance::kRowGap;
    const float reach = std::max(LabelClearance::kGap, std::min(a.size().y, b.size().y));
    return a.min.x < b.max.x + side && b.min.x < a.max.x + side && a.min.y < b.max.y + reach &&
           b.min.y < a.max.y + reach;
}

}  // namespace

struct LabelClearance::Walk {
    static Placed PlacedOf(const Object& object) {
        Placed placed{object.WorldPosition(), object.scale, object.alpha, object.rotation == Vec3(0)};
        for (const Object* at = object.parent(); at; at = at->parent()) {
            placed.scale *= at->scale;
            placed.alpha *= at->alpha;
            placed.straight = placed.straight && at->rotation == Vec3(0);
        }
        if (!placed.straight) placed.matrix = object.WorldMatrix();
        return placed;
    }

    static Part PartOf(const Object& object, int parent) {
        // The last widget added is the one laid out, as a widget may take over from a plain one.
        const Widget* widget = nullptr;
        for (const auto& component : std::views::reverse(object.components())) {
            if ((widget = dynamic_cast<const Widget*>(component.get()))) break;
        }
        const Label* label = widget ? dynamic_cast<const Label*>(widget) : nullptr;
        const bool sprite = widget && dynamic_cast<const Sprite*>(widget);
        const bool may_show = widget && (label || sprite || widget->touch_target() || !widget->background().empty());
        return {&object, may_show ? widget : nullptr, widget, label, sprite, parent};
    }

    // The objects below `root`, each after its parent, leaving out what is switched off.
    static void Collect(const Object& root, int parent, std::vector<Part>& parts) {
        for (const Object* child : root.children()) {
            if (!child->active()) continue;
            parts.push_back(PartOf(*child, parent));
            Collect(*child, static_cast<int>(parts.size()) - 1, parts);
        }
    }

    // Leaves out what can show nothing and holds nothing that can.
    static void Prune(std::vector<Part>& parts) {
        std::vector<bool> kept(parts.size());
        for (size_t i = parts.size(); i-- > 0;) {
            if (parts[i].widget) kept[i] = true;
            if (kept[i] && parts[i].parent >= 0) kept[parts[i].parent] = true;
        }
        std::vector<int> moved(parts.size(), -1);
        size_t count = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!kept[i]) continue;
            moved[i] = static_cast<int>(count);
            Part part = parts[i];
            if (part.parent >= 0) part.parent = moved[part.parent];
            parts[count++] = part;
        }
        parts.resize(count);
    }

    // Where each part stands now, from where its parent does.
    // Below something turned, the whole matrix is carried down.
    static void Place(const Placed& base, const std::vector<Part>& parts, std::vector<Placed>& placed) {
        if (placed.size() < parts.size()) placed.resize(parts.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            const Object& object = *parts[i].object;
            const Placed& above = parts[i].parent < 0 ? base : placed[parts[i].parent];
            Placed& at = placed[i];
            at.straight = above.straight && object.rotation == Vec3(0);
            at.scale = above.scale * object.scale;
            at.alpha = above.alpha * object.alpha;
            if (at.straight) {
                at.position = above.position + above.scale * object.position;
            } else {
                const glm::mat4 outer = above.straight ? glm::mat4{{above.scale.x, 0, 0, 0},
                                                                   {0, above.scale.y, 0, 0},
                                                                   {0, 0, above.scale.z, 0},
                                                                   {above.position, 1}}
                                                       : above.matrix;
                at.matrix = outer * object.LocalMatrix();
                at.position = Vec3(at.matrix[3]);
            }
            // What a widget that clips holds shows only inside it.
            at.within = above.inner;
            const Widget* frame = parts[i].frame;
            at.inner = frame && frame->clips() ? at.within.Intersection(BoxOf(*frame, at)) : at.within;
        }
    }

    // A label with all that it holds: its own widget is a part of it too.
    // A figure's plate leaves out the tips that rise over it, which are placed on their own, and the numbers that
    // leap from it, which fly on their own way: counted in, they would carry the plate off its figure as they rise.
    static void CollectLabel(const Object& label, std::vector<Part>& parts, bool without_tips = false) {
        parts.push_back(PartOf(label, -1));
        for (const Object* child : label.children()) {
            if (!child->active() || (without_tips && RisesFromIt(*child))) continue;
            parts.push_back(PartOf(*child, 0));
            Collect(*child, static_cast<int>(parts.size()) - 1, parts);
        }
        Prune(parts);
    }

    static Rect BoxOf(const Widget& widget, const Placed& at) {
        return Rect::Around(Vec2(at.position), widget.size() * glm::abs(Vec2(at.scale)));
    }

    // And the boxes of its texts into `texts`, when given.
    static void Obstacles(const Object& screen, const std::vector<Part>& parts, std::vector<Placed>& placed,
                          std::vector<Rect>& boxes, std::vector<Rect>* texts = nullptr) {
        boxes.clear();
        if (texts) texts->clear();
        if (!screen.active_in_scene()) return;
        Place(PlacedOf(screen), parts, placed);
        const Vec2 whole = Canvas::Bounds().size() * 0.9f;
        for (size_t i = 0; i < parts.size(); ++i) {
            const Part& part = parts[i];
            if (!part.widget || !Shows(*part.widget, part.label, part.sprite) || placed[i].alpha <= 0.01f) continue;
            const Rect box = BoxOf(*part.widget, placed[i]);
            // A cover over the whole screen (a fade to black, a shade behind a dialog) is no place to keep clear of.
            if (box.size().x >= whole.x && box.size().y >= whole.y) continue;
            const Rect seen = box.Intersection(placed[i].within);
            if (seen.empty()) continue;
            boxes.push_back(seen);
            if (texts && part.label) texts->push_back(seen);
        }
    }

    // `base` is where the label's parent stands.
    static Rect Extent(const Placed& base, const std::vector<Part>& parts, std::vector<Placed>& placed) {
        Place(base, parts, placed);
        Rect extent;
        for (size_t i = 0; i < parts.size(); ++i) {
            const Part& part = parts[i];
            if (!part.widget || !(part.label || part.sprite || !part.widget->background().empty())) continue;
            const Rect seen = BoxOf(*part.widget, placed[i]).Intersection(placed[i].within);
            if (Shows(*part.widget, part.label, part.sprite) && !seen.empty()) extent = Union(extent, seen);
        }
        return extent;
    }

    // The boxes of the interface as it stands now, and into `texts`, when given, those of its texts.
    static std::vector<Rect> Survey(const Object& screen, std::vector<Rect>* texts = nullptr) {
        std::vector<Part> parts;
        std::vector<Placed> placed;
        std::vector<Rect> boxes;
        if (screen.active_in_scene()) Collect(screen, -1, parts);
        Prune(parts);
        Obstacles(screen, parts, placed, boxes, texts);
        return boxes;
    }
};

std::vector<Rect> LabelClearance::Obstacles(const Object& screen) {
    return Walk::Survey(screen);
}

std::vector<Rect> LabelClearance::Captions(const Object& screen) {
    std::vector<Rect> texts;
    Walk::Survey(screen, &texts);
    return texts;
}

std::vector<Ref<Object>>& LabelClearance::KeptClearOf() {
    static std::vector<Ref<Object>> holders;
    return holders;
}

void LabelClearance::KeepClearOf(Ref<Object> holder) {
    const auto same = [&](const Ref<Object>& kept) { return kept.get() == holder.get(); };
    if (holder && std::ranges::none_of(KeptClearOf(), same)) KeptClearOf().push_back(holder);
}

Rect LabelClearance::Extent(const Object& label) {
    std::vector<Part> parts;
    std::vector<Placed> placed;
    Walk::CollectLabel(label, parts);
    return label.parent() ? Walk::Extent(Walk::PlacedOf(*label.parent()), parts, placed) : Rect();
}

Rect LabelClearance::FigureBox(const Object& figure) {
    const Camera* camera = Camera::Main();
    if (!camera || !figure.active_in_scene()) return Rect();
    const std::vector<Model*> models = figure.GetAllBelow<Model>();
    return FigureBox(std::vector<const Model*>(models.begin(), models.end()), camera->ToViewport());
}

Rect LabelClearance::FigureBox(std::span<const Model* const> models, const Camera::Projection& view) {
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Model* model : models) {
        if (!model->enabled() || !model->object().active_in_scene()) continue;
        Bounds around;
        around.Include(model->RestBounds(), model->object().WorldMatrix());
        for (int corner = 0; corner < 8 && !around.empty(); ++corner) {
            const Vec3 seen = view(around.Corner(corner));
            if (seen.z <= 0) return Rect();
            const Vec2 at = Canvas::FromViewport(Vec2(seen));
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
    }
    return high.x > low.x ? Rect{low, high} : Rect();
}

float LabelClearance::InterfaceGap() {
    return std::max(kInterfaceGap, kInterfaceGapPixels / Canvas::PixelsPerUnit());
}

std::vector<LabelClearance::Placement> LabelClearance::Arrange(const std::vector<Spot>& spots,
                                                               const std::vector<Rect>& obstacles, const Rect& bounds,
                                                               size_t lasting, const std::vector<Rect>& figures,
                                                               float interface_gap, const std::vector<Rect>& captions) {
    // What moves as one: a label alone, or a row of those of one row that crowd one another, side by side in the
    // order of their places across the screen, centred where they were and level with the highest of them.
    struct Unit {
        std::vector<size_t> members;
        std::vector<Vec2> offsets;  // from each member's place to its place in the row
        Rect box;
        float distance;
        bool touchable;
        bool yields;
        float step;
        bool leads;
        bool steps_aside;
        std::optional<Vec2> held;
        bool keeps_held;
    };
    std::vector<Unit> units;
    std::vector<bool> grouped(spots.size());
    for (size_t i = 0; i < spots.size(); ++i) {
        if (grouped[i] || spots[i].box.empty()) continue;
        grouped[i] = true;
        Unit unit{
            {i},
            {},
            spots[i].box,
            spots[i].distance,
            spots[i].touchable,
            spots[i].yields,
            spots[i].step,
            spots[i].leads,
            spots[i].steps_aside,
            spots[i].held,
            spots[i].keeps_held,
        };
        for (size_t k = 0; spots[i].row >= 0 && k < unit.members.size(); ++k) {
            for (size_t j = i + 1; j < spots.size(); ++j) {
                if (grouped[j] || spots[j].row != spots[i].row || spots[j].box.empty() ||
                    !Stacked(spots[unit.members[k]].box, spots[j].box))
                    continue;
                grouped[j] = true;
                unit.members.push_back(j);
            }
        }
        unit.offsets.assign(unit.members.size(), Vec2(0));
        if (unit.members.size() > 1) {
            std::ranges::stable_sort(unit.members, {}, [&](size_t m) { return spots[m].box.centre().x; });
            float width = kRowGap * static_cast<float>(unit.members.size() - 1), middle = 0, level = -1e30f;
            for (const size_t m : unit.members) {
                width += spots[m].box.size().x;
                middle += spots[m].box.centre().x;
                level = std::max(level, spots[m].box.min.y);
                unit.distance = std::min(unit.distance, spots[m].distance);
            }
            float x = middle / static_cast<float>(unit.members.size()) - width * 0.5f;
            unit.box = Rect();
            for (size_t k = 0; k < unit.members.size(); ++k) {
                const Rect& box = spots[unit.members[k]].box;
                unit.offsets[k] = Vec2(x, level) - box.min;
                unit.box = Union(unit.box, {box.min + unit.offsets[k], box.max + unit.offsets[k]});
                x += box.size().x + kRowGap;
            }
        }
        units.push_back(std::move(unit));
    }
    // An exit's label first, since it must show; those that give way last.
    std::ranges::stable_sort(units, {},
                             [](const Unit& unit) { return std::tuple(unit.yields, !unit.leads, unit.distance); });

    // The screen's edge is kept as far off as the interface is: a name touching the edge reads as cut.
    const Vec2 edge(std::max(interface_gap, kGap));
    const Rect inside{bounds.min + edge, bounds.max - edge};
    // The interface is kept a little further off than another label, so that no name reads as its caption.
    // Beside a text, level with it, further still: the line of each text goes after the lasting boxes, as it is one
    // of theirs.
    std::vector<Rect> interface;
    interface.reserve(obstacles.size() + captions.size());
    const float gap = std::max(interface_gap, kGap);
    // Side by side, boxes crowd only where they overlap: the line keeps its whole gap aside.
    const Vec2 pad(gap - kGap), line_pad(gap * kCaptionLineGapTimes, gap - kGap);
    lasting = std::min(lasting, obstacles.size());
    for (size_t k = 0; k < obstacles.size(); ++k) {
        if (k == lasting)
            for (const Rect& text : captions) interface.push_back({text.min - line_pad, text.max + line_pad});
        interface.push_back({obstacles[k].min - pad, obstacles[k].max + pad});
    }
    if (lasting == obstacles.size())
        for (const Rect& text : captions) interface.push_back({text.min - line_pad, text.max + line_pad});
    lasting += captions.size();
    std::vector<Placement> placements(spots.size());
    std::vector<Rect> taken;
    std::vector<const Rect*> near;
    for (const Unit& unit : units) {
        const Rect& box = unit.box;
        const Vec2 size = box.size();
        // Onto the screen first; one too large for it stands in the middle.
        Vec2 home{0};
        for (const int axis : {0, 1}) {
            if (size[axis] >= inside.size()[axis])
                home[axis] = inside.centre()[axis] - box.centre()[axis];
            else if (box.min[axis] < inside.min[axis])
                home[axis] = inside.min[axis] - box.min[axis];
            else if (box.max[axis] > inside.max[axis])
                home[axis] = inside.max[axis] - box.max[axis];
        }
        const auto on_screen = [&](const Rect& moved) {
            for (const int axis : {0, 1}) {
                if (size[axis] >= inside.size()[axis]) continue;
                if (moved.min[axis] < inside.min[axis] - 0.01f || moved.max[axis] > inside.max[axis] + 0.01f)
                    return false;
            }
            return true;
        };
        // The least move that clears everything lies just past the edge of something that it would cross: above a
        // label placed before, or beside, above or below a part of the interface. An exit's label goes as far as it
        // must.
        const float side = (unit.yields || unit.steps_aside ? kMostSideGivingWay : kMostSide) * size.x;
        const float step = unit.step > 0 ? unit.step : size.y;
        const Vec2 most_low = unit.leads ? Vec2(-1e30f) : home - Vec2(side, kMostDrop * step),
                   most_high = unit.leads ? Vec2(1e30f) : home + Vec2(side, kMostRise * step);
        const Rect reach =
            unit.leads ? Rect{Vec2(-1e30f), Vec2(1e30f)} : Rect{box.min + most_low - kGap, box.max + most_high + kGap};
        std::vector<float> across{home.x}, up{home.y};
        // Going far, it may come to rest against the screen's edge, between two boxes of the interface.
        if (unit.leads) {
            for (const int axis : {0, 1}) {
                if (size[axis] >= inside.size()[axis]) continue;
                std::vector<float>& moves = axis == 0 ? across : up;
                moves.push_back(inside.min[axis] - box.min[axis]);
                moves.push_back(inside.max[axis] - box.max[axis]);
            }
        }
        near.clear();
        const size_t kept_clear_of = unit.touchable ? lasting : interface.size();
        for (size_t k = 0; k < kept_clear_of; ++k) {
            const Rect& other = interface[k];
            if (other.Intersection(reach).empty()) continue;
            near.push_back(&other);
            across.push_back(other.max.x + kGap - box.min.x);
            across.push_back(other.min.x - kGap - box.max.x);
            up.push_back(other.max.y + kGap - box.min.y);
            up.push_back(other.min.y - kGap - box.max.y);
        }
        // One that gives way, or an exit's label, goes round the labels placed (and one that gives way round the
        // figures) on any side; the others only rise.
        const auto round = [&](const Rect& other) {
            across.push_back(other.max.x + kGap - box.min.x);
            across.push_back(other.min.x - kGap - box.max.x);
            up.push_back(other.min.y - kGap - box.max.y);
        };
        for (const Rect& other : taken) {
            if (other.Intersection(reach).empty()) continue;
            near.push_back(&other);
            up.push_back(other.max.y + kGap - box.min.y);
            if (unit.yields || unit.leads) {
                round(other);
            } else if (unit.steps_aside) {
                across.push_back(other.max.x + kGap - box.min.x);
                across.push_back(other.min.x - kGap - box.max.x);
            }
        }
        for (const Rect& other : figures) {
            if (!unit.yields || other.Intersection(reach).empty()) continue;
            near.push_back(&other);
            up.push_back(other.max.y + kGap - box.min.y);
            round(other);
        }
        // A battle's plate that must move goes a little past what it must, where it can, so that a neighbour that
        // grows or drifts a little does not push it on again at once.
        const Vec2 slack = unit.steps_aside ? Vec2(0.25f * size.x, 0.5f * size.y) : Vec2(0);
        const auto past = [&](const std::vector<float>& moves, float at, float extra) {
            std::vector<float> further;
            for (const float move : moves) {
                if (move != at) further.push_back(move + (move < at ? -extra : extra));
            }
            further.push_back(at);
            return further;
        };
        const std::vector<float> across_past = past(across, home.x, slack.x), up_past = past(up, home.y, slack.y);
        float best_cost = std::numeric_limits<float>::infinity();
        std::optional<Vec2> best;
        for (const bool beyond : {true, false}) {
            if (best) break;
            if (beyond && slack == Vec2(0)) continue;
            for (const float x : beyond ? across_past : across) {
                if (x < most_low.x || x > most_high.x) continue;
                for (const float y : beyond ? up_past : up) {
                    if (y < most_low.y || y > most_high.y) continue;
                    // Aside costs more than up or down, and down a little more than up.
                    const float cost = 1.5f * std::abs(x - home.x) + (y < home.y ? 1.2f : 1.f) * std::abs(y - home.y);
                    if (cost >= best_cost) continue;
                    const Rect moved{box.min + Vec2(x, y), box.max + Vec2(x, y)};
                    // A move too small to tell apart at its place leaves it crossed.
                    if (!on_screen(moved) ||
                        std::ranges::any_of(near, [&](const Rect* other) { return Crowds(moved, *other); }))
                        continue;
                    best_cost = cost;
                    best = Vec2(x, y);
                }
            }
        }
        // Where its place is taken, it keeps to where it went before while that is still clear.
        const bool place_clear = best && *best == home;
        if (unit.held && unit.members.size() == 1 && (!place_clear || unit.keeps_held)) {
            const Vec2 held = *unit.held;
            const Rect moved{box.min + held, box.max + held};
            if (held.x >= most_low.x && held.x <= most_high.x && held.y >= most_low.y && held.y <= most_high.y &&
                on_screen(moved) &&
                std::ranges::none_of(near, [&](const Rect* other) { return Crowds(moved, *other); }))
                best = held;
        }
        for (size_t k = 0; k < unit.members.size(); ++k)
            placements[unit.members[k]] = {(best ? *best : home) + unit.offsets[k], best.has_value(), place_clear};
        if (best) taken.push_back({box.min + *best, box.max + *best});
    }
    return placements;
}

void LabelClearance::OnEnable() {
    Start(KeepClear());
}

// After every late hook, so that the labels have followed their figures for this frame.
Routine LabelClearance::KeepClear() {
    while (true) {
        co_await EndOfFrame();
        Update();
    }
}

float LabelClearance::DistanceOf(const UIFollowTarget* follow) {
    const Camera* camera = Camera::Main();
    if (!camera || !follow || !follow->target) return 0;
    return glm::distance(camera->object().WorldPosition(), follow->target->WorldPosition());
}

void LabelClearance::Update() {
    // The tree is walked again only when its shape has changed; where things stand is read every frame.
    const bool changed =
        _generation != Object::TreeGeneration() || _walked != screen.get() || _walked_above != above.get();
    // What has just come has not been measured yet; what was there has its size from the last layout.
    if (changed) Canvas::LayOut();
    // Each label's parts go back to where their owner put them, unless the owner has moved them since.
    for (const Lifted& lifted : _lifted) {
        if (lifted.part && lifted.part->position == lifted.left_at) lifted.part->position -= Vec3(lifted.shift, 0);
    }
    _lifted.clear();
    if (changed) {
        _generation = Object::TreeGeneration();
        _walked = screen.get();
        _walked_above = above.get();
        for (auto [root, parts] : {std::pair{screen.get(), &_parts}, std::pair{above.get(), &_parts_above}}) {
            parts->clear();
            if (root && root->active_in_scene()) Walk::Collect(*root, -1, *parts);
            Walk::Prune(*parts);
        }
        _labels.clear();
        for (Object* label : object().children()) {
            if (!label->active()) continue;
            const LabelRow* row = label->Get<LabelRow>();
            _labels.push_back({label,
                               label->Get<UIFollowTarget>(),
                               row ? row->_row : -1,
                               false,
                               false,
                               label->Get<LabelYields>() != nullptr,
                               label->Get<LabelLeadsOn>(),
                               {}});
            Walk::CollectLabel(*label, _labels.back().parts, true);
            _labels.back().touchable = std::ranges::any_of(
                _labels.back().parts, [](const Part& part) { return part.widget && part.widget->touch_target(); });
            // A tip over a figure is a label of its own, which rises over the figure's plate.
            for (Object* tip : label->children()) {
                if (!tip->active() || tip->name != kTipName) continue;
                _labels.push_back({tip, nullptr, -1, true, false, false, nullptr, {}});
                Walk::CollectLabel(*tip, _labels.back().parts);
            }
        }
    }
    _obstacles.clear();
    _captions.clear();
    for (auto [root, parts] : {std::pair{screen.get(), &_parts}, std::pair{above.get(), &_parts_above}}) {
        if (root == above.get()) _lasting = _obstacles.size();
        if (!root) continue;
        Walk::Obstacles(*root, *parts, _placed, _boxes, root == screen.get() ? &_captions : nullptr);
        _obstacles.insert(_obstacles.end(), _boxes.begin(), _boxes.end());
    }
    // Those that come and go over the screen from elsewhere, walked only while they show.
    std::erase_if(KeptClearOf(), [](const Ref<Object>& holder) { return !holder; });
    for (const Ref<Object>& holder : KeptClearOf()) {
        if (!holder->active_in_scene()) continue;
        for (const Rect& box : Obstacles(*holder)) _obstacles.push_back(box);
    }

    std::vector<Spot> spots;
    spots.reserve(_labels.size());
    const Placed layer = Walk::PlacedOf(object());
    const Rect canvas = Canvas::Bounds();
    for (const Shown& shown : _labels) {
        const bool faded = !shown.label || shown.label->alpha <= 0.01f;
        const Object* base = shown.label ? shown.label->parent() : nullptr;
        const Rect extent =
            faded || !base ? Rect() : Walk::Extent(shown.tip ? Walk::PlacedOf(*base) : layer, shown.parts, _placed);
        // One off the screen takes no room on it, unless it is an exit's label and the exit shows. The tips are
        // placed first, over the plates.
        const bool off =
            extent.Intersection(canvas).empty() && !(shown.leads && shown.leads->exit && !extent.empty() &&
                                                     !FigureBox(*shown.leads->exit).Intersection(canvas).empty());
        // A tip is bare text: side by side with another at its height, it keeps a word's gap from it, or the two
        // read as one line.
        const Vec2 aside(shown.tip ? kTipGap * 0.5f : 0, 0);
        spots.push_back({.box = off ? Rect() : Rect{extent.min - aside, extent.max + aside},
                         .distance = shown.tip ? -1.f : 0,
                         .row = shown.row,
                         .touchable = shown.touchable,
                         .yields = shown.yields,
                         .leads = shown.leads != nullptr});
    }
    // Only those that would cross another need to know how far off they are.
    std::vector<bool> crowded(spots.size());
    for (size_t i = 0; i < spots.size(); ++i) {
        for (size_t j = i + 1; j < spots.size(); ++j) {
            if (spots[i].box.empty() || spots[j].box.empty() || !Crowds(spots[i].box, spots[j].box)) continue;
            crowded[i] = crowded[j] = true;
        }
        if (crowded[i] && !_labels[i].tip) spots[i].distance = DistanceOf(_labels[i].follow);
    }
    _figures.clear();
    if (team && Camera::Main() && std::ranges::any_of(_labels, &Shown::yields)) {
        for (const Object* figure : team->children()) {
            const Rect box = FigureBox(*figure);
            if (!box.Intersection(canvas).empty()) _figures.push_back(box);
        }
    }
    const std::vector<Placement> placements =
        Arrange(spots, _obstacles, canvas, _lasting, _figures, InterfaceGap(), _captions);

    const float step = timing::RealDelta() / kFadeTime, most = kRiseSpeed * timing::RealDelta();
    std::vector<Rise> rises;
    // A label that moves glides to its new place; one that has just come is put there at once.
    std::vector<Vec2> shifts(_labels.size());
    std::vector<Rect> extents(_labels.size());
    for (size_t i = 0; i < _labels.size(); ++i) {
        if (!_labels[i].label) continue;
        Object& label = *_labels[i].label;
        const Vec2 target = placements[i].shift;
        // One that was off the screen has just come too.
        const auto before = std::ranges::find(_rises, &label, [](const Rise& rise) { return rise.label.get(); });
        shifts[i] = before == _rises.end() ? target : before->shift + glm::clamp(target - before->shift, -most, most);
        // An exit's label would be hidden on its way across a button, however short a time: it goes to its place at
        // once instead, which is clear of them all.
        if (_labels[i].leads && placements[i].shown && shifts[i] != target && !spots[i].box.empty()) {
            const Rect on_its_way = Moved(spots[i].box, shifts[i]);
            const auto kept_clear_of =
                std::span(_obstacles)
                    .first(_labels[i].touchable ? std::min(_lasting, _obstacles.size()) : _obstacles.size());
            if (std::ranges::any_of(kept_clear_of,
                                    [&](const Rect& box) { return !box.Intersection(on_its_way).empty(); }))
                shifts[i] = target;
        }
        if (!spots[i].box.empty()) rises.push_back({&label, shifts[i]});
        extents[i] = spots[i].box.empty() ? Rect() : Moved(spots[i].box, shifts[i]);
    }
    for (size_t i = 0; i < _labels.size(); ++i) {
        if (!_labels[i].label) continue;
        Object& label = *_labels[i].label;
        const Vec2 shift = shifts[i];
        const Rect& extent = extents[i];
        const auto kept_clear_of =
            std::span(_obstacles)
                .first(_labels[i].touchable ? std::min(_lasting, _obstacles.size()) : _obstacles.size());
        // One on its way to its place across another label that shows is hidden at once until it is there or clear:
        // the names of a heap glide past one another, and a hero's plate past them, not through. Nor does one left
        // without a place fade out over another that shows: it goes at once.
        const bool gliding = shift != placements[i].shift || !placements[i].shown;
        const auto over_another = [&] {
            for (size_t j = 0; j < _labels.size(); ++j) {
                if (j != i && !extents[j].empty() && placements[j].shown && !extents[j].Intersection(extent).empty())
                    return true;
            }
            return false;
        };
        const bool crosses =
            !extent.empty() &&
            (std::ranges::any_of(kept_clear_of, [&](const Rect& box) { return !box.Intersection(extent).empty(); }) ||
             (gliding && over_another()));
        // Hidden at once where it crosses the interface, so that no text is ever read through a button; back in
        // gently. Its parts fade and move, not the label itself, whose own alpha and place belong to its owner.
        for (Object* part : label.children()) {
            if (!_labels[i].tip && RisesFromIt(*part)) continue;
            if (crosses)
                part->alpha = 0;
            else if (!placements[i].shown)
                part->alpha = std::max(0.f, part->alpha - step);
            else
                part->alpha = std::min(1.f, part->alpha + step);
            if (shift == Vec2(0)) continue;
            part->position += Vec3(shift, 0);
            _lifted.push_back({part, shift, part->position});
        }
    }
    _rises = std::move(rises);
}
