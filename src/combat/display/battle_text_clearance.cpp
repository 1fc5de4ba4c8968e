#include "combat/display/battle_text_clearance.h"

#include <algorithm>

#include "combat/display/damage_show.h"
#include "combat/display/unit_hud_info_control.h"
#include "platform/scene/timing.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widget.h"
#include "platform/ui/widgets/label.h"
#include "world/label_clearance.h"

namespace {

constexpr float kTipGlideSpeed = 900;  // canvas units a second, as a tip moves to its new place
constexpr float kTipSpot = 60;         // how high over its display's point the newest tip is made
// How long a plate moved aside waits, with its own place clear, before it goes back: a figure passing by, or one
// that leaps to strike and comes back, does not send it to and fro.
constexpr float kSettleTime = 0.3f;

// Whether two texts lie over each other or come nearer than `gap` up or down.
bool TextsCross(const Rect& a, const Rect& b, float gap = BattleTextClearance::kGap) {
    return !a.empty() && !b.empty() && a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y + gap &&
           b.min.y < a.max.y + gap;
}

Rect Shifted(Rect box, Vec2 shift) {
    return {box.min + shift, box.max + shift};
}

}  // namespace

float BattleTextClearance::DisplayGap() {
    return std::max(kGap, kDisplayGapPixels / Canvas::PixelsPerUnit());
}

Vec2 BattleTextClearance::SpringOf(Vec2 size, float scale, float top, float drift) {
    return {(drift < 0 ? -1.f : 1.f) * (size.x * 0.5f + kGap / scale), (top + kGap) / scale + size.y * 0.5f};
}

void BattleTextClearance::OnEnable() {
    Start(KeepApart());
}

// After every late hook, so that the displays have followed their units for this frame.
Routine BattleTextClearance::KeepApart() {
    while (true) {
        co_await EndOfFrame();
        Update();
    }
}

size_t BattleTextClearance::Find(std::vector<Seen>& seen, Object& text) {
    const auto found = std::ranges::find(seen, &text, [](const Seen& one) { return one.text.get(); });
    if (found != seen.end()) return static_cast<size_t>(found - seen.begin());
    seen.push_back({&text, _next++});
    return seen.size() - 1;
}

void BattleTextClearance::Update() {
    std::erase_if(_numbers, [](const Seen& seen) { return !seen.text; });
    std::erase_if(_tips, [](const Seen& seen) { return !seen.text; });
    std::erase_if(_overheads, [](const Seen& seen) { return !seen.text; });
    if (!object().active_in_scene()) return;

    struct Number {
        DamageShow* show;
        Object* lift;
        Rect box;
        uint64_t order;
    };
    struct Tip {
        size_t seen;  // in `_tips`
        Object* place;
        Rect box;  // where it stands now
        Vec2 at, home;
        bool fresh;
        size_t column = 0;  // that of its display, in `columns`
        size_t rank = 0;    // in its column, from the newest
    };
    // The tips of one display, newest first: they stand as one column over it, the newest lowest, and step aside
    // together, so that crowding never changes their order. Where the whole column finds no place, its oldest tips
    // wait, hidden, until the rest of it does.
    struct Column {
        std::vector<size_t> tips;  // in `tips`
        size_t shown;              // how many of them, from the newest, have a place
    };
    struct Display {
        Object* display;
        const UnitHudInfoControl* hud;
        Rect box;
    };
    std::vector<Display> displays;
    std::vector<Number> numbers;
    std::vector<Tip> tips;
    std::vector<Column> columns;
    // What has just come (a number's words, a state's icon, a tip) is measured before it is first drawn.
    bool laid_out = false;
    const auto lay_out = [&] {
        if (!std::exchange(laid_out, true)) Canvas::LayOut();
    };
    if (_generation != Object::TreeGeneration()) {
        _generation = Object::TreeGeneration();
        lay_out();
    }

    // Each display's parts go back to where the display holds them before they are measured.
    for (const Rise& rise : _rises) {
        if (rise.parts) rise.parts->position -= rise.applied;
    }
    for (Object* display : object().children()) {
        const auto* hud = display->active() ? display->Get<UnitHudInfoControl>() : nullptr;
        if (!hud || !hud->_sub_all) continue;
        const Rect parts = LabelClearance::Extent(*hud->_sub_all);
        if (!parts.empty()) displays.push_back({display, hud, parts});
    }

    // Of two displays that cross, as when a unit leaps at another or two bosses stand side by side, the one further
    // back on the screen (higher up) rises clear of the nearer or steps beside it, whichever is shorter, as where the
    // screen's top leaves no room over it; where it finds no room either way, it is hidden while they cross.
    const float step = timing::RealDelta() / LabelClearance::kFadeTime, most = kTipGlideSpeed * timing::RealDelta();
    // Two plates keep a gap between them that reads as one on any screen, as those of the arena's champions, side by
    // side, do on a narrow one.
    const float apart = DisplayGap();
    const auto spaced = [apart](const Rect& box) { return Rect{box.min - apart * 0.5f, box.max + apart * 0.5f}; };
    std::vector<Rect> controls;
    for (const Ref<Object>& control : _controls) {
        const Rect box = control && control->active_in_scene() ? LabelClearance::Extent(*control) : Rect();
        if (!box.empty()) controls.push_back(box);
    }
    // One already moved aside keeps its place while it is clear, and gives way to those that stand in theirs, so
    // that two plates never trade places as their figures move.
    const auto before_of = [&](const Display& display) {
        return std::ranges::find(_rises, display.hud->_sub_all.get(),
                                 [](const Rise& rise) { return rise.parts.get(); });
    };
    constexpr float kMovedLater = 1e6f;
    std::vector<LabelClearance::Spot> display_spots;
    for (const Display& display : displays) {
        const auto before = before_of(display);
        const bool moved = before != _rises.end() && before->target != Vec2(0);
        display_spots.push_back({.box = spaced(display.box),
                                 .distance = display.box.min.y + (moved ? kMovedLater : 0),
                                 .steps_aside = true,
                                 .held = moved ? std::optional(before->target) : std::nullopt,
                                 .keeps_held = moved && before->clear < kSettleTime});
    }
    // Nor does one rise under the buttons, nor past the top of the screen.
    const auto display_places = LabelClearance::Arrange(display_spots, controls, Canvas::Bounds());
    // Each glides to its place, a little a frame, where on its way it would cross no other plate nor a control; one
    // that would jumps there at once, so that a plate with a place to go never fades on its way, and no two plates
    // ever lie over each other. Their places are clear of one another, so that once each has jumped at most once,
    // every plate stands clear, on its way or in its place.
    struct Move {
        Vec2 target, rise;
        bool shown;
    };
    std::vector<Move> moves;
    for (const Display& display : displays) {
        const size_t i = moves.size();
        const bool shown = display_places[i].shown;
        const Vec2 target = shown ? display_places[i].shift : Vec2(0);
        const auto before = before_of(display);
        const Vec2 rise =
            before == _rises.end() ? target : before->rise + glm::clamp(target - before->rise, -most, most);
        moves.push_back({target, rise, shown});
    }
    const auto crossing = [&](size_t i) {
        const Rect box = Shifted(displays[i].box, moves[i].rise), plate = spaced(box);
        for (size_t j = 0; j < displays.size(); ++j) {
            if (j != i && moves[j].shown && TextsCross(plate, spaced(Shifted(displays[j].box, moves[j].rise)), 0))
                return true;
        }
        return std::ranges::any_of(controls, [&](const Rect& other) { return TextsCross(box, other, 0); });
    };
    for (bool jumped = true; jumped;) {
        jumped = false;
        for (size_t i = 0; i < moves.size(); ++i) {
            if (!moves[i].shown || moves[i].rise == moves[i].target || !crossing(i)) continue;
            moves[i].rise = moves[i].target;
            jumped = true;
        }
    }
    // A cast's total floats over the field for a moment and is read whole. Where it comes, a plate in its way (a
    // foe's in a close-up, or a hero's row of states) would be sent aside and back for too short a time: the total
    // comes a row or a few lower instead, clear of every plate and control, and stays there. A plate that passes under
    // it after, or where no row is clear, is hidden while it does.
    std::vector<Rect> overhead;
    if (_overhead && _overhead->active_in_scene()) {
        std::vector<Rect> in_the_way = controls;
        for (size_t i = 0; i < displays.size(); ++i) {
            if (moves[i].shown) in_the_way.push_back(spaced(Shifted(displays[i].box, moves[i].rise)));
        }
        const float lowest = Canvas::Bounds().centre().y;
        for (Object* text : _overhead->children()) {
            Rect box = text->active() ? LabelClearance::Extent(*text) : Rect();
            if (box.empty()) continue;
            // As large as it will grow.
            if (text->scale.x > 0 && text->scale.x < 1) box = Rect::Around(box.centre(), box.size() / text->scale.x);
            Seen& seen = _overheads[Find(_overheads, *text)];
            if (!std::exchange(seen.placed, true)) {
                const float row = box.size().y + kGap;
                for (float drop = 0; box.min.y - drop >= lowest; drop += row) {
                    const Rect there = Shifted(box, {0, -drop});
                    const auto blocks = [&](const Rect& other) { return TextsCross(there, other, 0); };
                    if (std::ranges::none_of(in_the_way, blocks)) {
                        seen.offset = {0, -drop};
                        break;
                    }
                }
                const float holder_scale = text->parent() ? glm::length(Vec3(text->parent()->WorldMatrix()[0])) : 1.f;
                text->position += Vec3(seen.offset / (holder_scale > 0 ? holder_scale : 1.f), 0);
                box = Shifted(box, seen.offset);
            }
            overhead.push_back(box);
        }
    }
    std::vector<Rise> rises;
    std::vector<Rect> taken, plates;
    for (size_t i = 0; i < displays.size(); ++i) {
        Display& display = displays[i];
        Object& parts = *display.hud->_sub_all;
        const Vec2 rise = moves[i].rise;
        // The rise is measured on the canvas; the parts move in their holder's units, which its scale (as that of
        // a hero who has grown to act) makes larger or smaller.
        const float holder_scale = parts.parent() ? glm::length(Vec3(parts.parent()->WorldMatrix()[0])) : 1.f;
        const Vec3 applied = Vec3(rise, 0) / (holder_scale > 0 ? holder_scale : 1.f);
        parts.position += applied;
        const auto before = before_of(display);
        const float clear =
            display_places[i].place_clear ? (before != _rises.end() ? before->clear : 0) + timing::RealDelta() : 0;
        rises.push_back({&parts, rise, moves[i].target, clear, applied});
        display.box = Shifted(display.box, rise);
        // Still hidden where it has no place, or crosses one placed before it, as where it cannot keep clear.
        const Rect plate = spaced(display.box);
        const bool crosses =
            !moves[i].shown ||
            std::ranges::any_of(plates, [&](const Rect& other) { return TextsCross(plate, other, 0); }) ||
            std::ranges::any_of(controls, [&](const Rect& other) { return TextsCross(display.box, other, 0); }) ||
            std::ranges::any_of(overhead, [&](const Rect& other) { return TextsCross(display.box, other, 0); });
        parts.alpha = crosses ? 0 : std::min(1.f, parts.alpha + step);
        if (!crosses) {
            taken.push_back(display.box);
            plates.push_back(plate);
        }
    }
    _rises = std::move(rises);
    taken.insert(taken.end(), overhead.begin(), overhead.end());
    taken.insert(taken.end(), controls.begin(), controls.end());

    for (const Display& shown : displays) {
        Object* display = shown.display;
        const Vec2 point(display->WorldPosition());
        const float top = shown.box.max.y - point.y;
        const auto* tip_side = display->Get<TipSide>();
        const float side = tip_side ? tip_side->_side : -1;
        const size_t column = columns.size();
        columns.emplace_back();  // left empty where the display has no tips
        for (Object* child : display->children()) {
            if (!child->active()) continue;
            if (auto* show = child->Get<DamageShow>()) {
                if (!show->_lift || !show->_leaper || !show->_damage_value) continue;
                Seen& seen = _numbers[Find(_numbers, *child)];
                if (show->_damage_value->text().empty()) continue;
                if (seen.offset == Vec2(0)) {
                    // First seen with its words: it springs from above the display, on its side.
                    lay_out();
                    const Widget* row = show->_leaper->Get<Widget>();
                    const Vec2 spring = SpringOf(row ? row->size() : Vec2(0), child->scale.x, top, show->_init_v.x);
                    show->_lift->position = Vec3(spring, 0);
                    seen.offset = spring;
                }
                if (show->_leaper->alpha <= 0.01f) continue;
                numbers.push_back({show, show->_lift.get(), LabelClearance::Extent(*show->_lift), seen.order});
            } else if (child->name == LabelClearance::kTipName && !child->children().empty()) {
                Object* place = child->children().front();
                const size_t index = Find(_tips, *child);
                const Seen& seen = _tips[index];
                const bool fresh = seen.offset == Vec2(0) && place->position == Vec3(0);
                if (fresh) lay_out();
                const Rect box = LabelClearance::Extent(*place);
                if (box.empty()) continue;
                const Vec2 size = box.size(), at(place->position);
                // Above the display, on the side away from the numbers.
                const Vec2 home{side * (size.x * 0.5f + kGap), std::max(0.f, top + kGap + size.y * 0.5f - kTipSpot)};
                columns[column].tips.push_back(tips.size());
                tips.push_back({index, place, box, at, home, fresh});
            }
        }
    }

    // A number that crosses a display, or a newer number, is hidden while it does.
    std::ranges::sort(numbers, std::ranges::greater{}, &Number::order);
    for (const Number& number : numbers) {
        const bool crosses =
            std::ranges::any_of(taken, [&](const Rect& other) { return TextsCross(number.box, other); });
        number.lift->alpha = crosses ? 0 : 1;
        if (!crosses) taken.push_back(number.box);
    }

    // The columns of tips, that of the newest first, step aside from all of those. In a column each older tip stands
    // over the newer one below it, however tall that one is.
    const auto order_of = [&](size_t tip) { return _tips[tips[tip].seen].order; };
    std::erase_if(columns, [](const Column& column) { return column.tips.empty(); });
    for (size_t c = 0; c < columns.size(); ++c) {
        Column& column = columns[c];
        std::ranges::sort(column.tips, std::ranges::greater{}, order_of);
        column.shown = column.tips.size();
        for (size_t k = 0; k < column.tips.size(); ++k) {
            Tip& tip = tips[column.tips[k]];
            tip.column = c;
            tip.rank = k;
            if (k == 0) continue;
            const Tip& below = tips[column.tips[k - 1]];
            const float floor = below.box.max.y + (below.home - below.at).y + kGap;
            tip.home.y += std::max(0.f, floor - (tip.box.min.y + (tip.home - tip.at).y));
        }
    }
    std::vector<LabelClearance::Placement> placements;
    while (true) {
        std::vector<LabelClearance::Spot> spots;
        for (const Column& column : columns) {
            Rect box;
            for (size_t k = 0; k < column.shown; ++k) {
                const Tip& tip = tips[column.tips[k]];
                const Rect home = Shifted(tip.box, tip.home - tip.at);
                box = box.empty() ? home : Rect{glm::min(box.min, home.min), glm::max(box.max, home.max)};
            }
            // It moves up and down no further than its newest tip alone would.
            const Tip& newest = tips[column.tips.front()];
            spots.push_back({.box = box,
                             .distance = -static_cast<float>(order_of(column.tips.front())),
                             .step = newest.box.size().y});
        }
        placements = LabelClearance::Arrange(spots, taken, Canvas::Bounds());
        bool fewer = false;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (placements[c].shown || columns[c].shown <= 1) continue;
            --columns[c].shown;
            fewer = true;
        }
        if (!fewer) break;
    }
    // Newest first, so that an older tip on its way is the one hidden where two cross.
    std::vector<size_t> newest_first(tips.size());
    for (size_t i = 0; i < tips.size(); ++i) newest_first[i] = i;
    std::ranges::sort(newest_first, std::ranges::greater{}, order_of);
    for (const size_t i : newest_first) {
        const Tip& tip = tips[i];
        const LabelClearance::Placement& placed = placements[tip.column];
        const bool has_place = placed.shown && tip.rank < columns[tip.column].shown;
        // It glides to its new place; one that has just come is put there at once.
        const Vec2 target = tip.home + placed.shift;
        const Vec2 offset = tip.fresh ? target : tip.at + glm::clamp(target - tip.at, -most, most);
        tip.place->position = Vec3(offset, tip.place->position.z);
        _tips[tip.seen].offset = offset;
        // Hidden at once where it has no place or still crosses a text on its way there, a newer tip among them;
        // back in gently.
        const Rect now = Shifted(tip.box, offset - tip.at);
        const bool crosses =
            !has_place || std::ranges::any_of(taken, [&](const Rect& other) { return TextsCross(now, other, 0); });
        tip.place->alpha = crosses ? 0 : std::min(1.f, tip.place->alpha + step);
        if (!crosses) taken.push_back(now);
    }
}
