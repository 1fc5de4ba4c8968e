#include "world/notice_clearance.h"

#include <algorithm>
#include <glm/common.hpp>
#include <limits>

#include "combat/battle_control.h"
#include "combat/display/unit_hud_info_control.h"
#include "core/utils.h"
#include "core/widgets/tip_control.h"
#include "platform/scene/timing.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets/label.h"
#include "story/talk_manager.h"
#include "ui/inventory/global_show_get_item_tip.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "world/avatar/player_control.h"
#include "world/label_clearance.h"
#include "world/map/map_control.h"

namespace {

Rect NoticeJoined(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

Rect NoticeMoved(const Rect& box, Vec2 shift) {
    return {box.min + shift, box.max + shift};
}

Rect NoticeGrown(const Rect& box, float by) {
    return {box.min - Vec2(by), box.max + Vec2(by)};
}

bool NoticeCrosses(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

std::vector<Rect> NoticeClearance::TeamBoxes(const Object& team) {
    std::vector<Rect> boxes;
    for (const Object* figure : team.children()) {
        if (!figure->active_in_scene()) continue;
        Rect box = LabelClearance::FigureBox(*figure);
        if (box.empty()) continue;
        for (const CharControl* hero : MapControl::Instance()->_map_heros) {
            const PlayerControl* avatar = hero ? hero->GetMapHero() : nullptr;
            const UnitHudInfoControl* plate = hero ? hero->GetMapHud() : nullptr;
            if (avatar && plate && &avatar->object() == figure)
                box = NoticeJoined(box, LabelClearance::Extent(plate->object()));
        }
        boxes.push_back(box);
    }
    return boxes;
}

std::optional<Vec2> NoticeClearance::ClearShift(const Rect& box, std::span<const Rect> obstacles, const Rect& bounds,
                                                float gap, float rise_cost, std::span<const Rect> rather_not) {
    if (box.empty()) return Vec2(0);
    // The least moves are found among those that bring an edge of the box against an edge of an obstacle or of the
    // bounds, across and up, or that leave it where it is.
    std::vector<float> across{0, bounds.min.x - box.min.x, bounds.max.x - box.max.x};
    std::vector<float> up{0, bounds.min.y - box.min.y, bounds.max.y - box.max.y};
    for (const Rect& obstacle : obstacles) {
        across.push_back(obstacle.min.x - gap - box.max.x);
        across.push_back(obstacle.max.x + gap - box.min.x);
        up.push_back(obstacle.min.y - gap - box.max.y);
        up.push_back(obstacle.max.y + gap - box.min.y);
    }
    struct Move {
        float cost;
        Vec2 shift;
    };
    std::vector<Move> moves;
    moves.reserve(across.size() * up.size());
    for (const float x : across) {
        for (const float y : up) moves.push_back({std::abs(x) + rise_cost * std::abs(y), {x, y}});
    }
    std::ranges::sort(moves, {}, &Move::cost);
    constexpr float kSlack = 0.5f;  // what an edge set against another may cross by, in rounding
    std::optional<Vec2> best;
    float least_covered = std::numeric_limits<float>::max();
    for (const auto& [cost, shift] : moves) {
        const Rect moved = NoticeMoved(box, shift);
        if (moved.min.x < bounds.min.x - kSlack || moved.max.x > bounds.max.x + kSlack ||
            moved.min.y < bounds.min.y - kSlack || moved.max.y > bounds.max.y + kSlack)
            continue;
        const Rect kept = NoticeGrown(moved, gap - kSlack);
        if (std::ranges::any_of(obstacles, [&](const Rect& obstacle) { return NoticeCrosses(kept, obstacle); }))
            continue;
        if (rather_not.empty()) return shift;
        // Of those, the one that covers the least of what it would rather not, the nearest among equals.
        float covered = 0;
        for (const Rect& other : rather_not) {
            const Rect under = kept.Intersection(other);
            if (!under.empty()) covered += under.size().x * under.size().y;
        }
        if (covered < least_covered) {
            least_covered = covered;
            best = shift;
        }
    }
    return best;
}

namespace {

// The dialogs that stand and show something, the one in front last.
std::vector<const Object*> StandingDialogs() {
    std::vector<const Object*> dialogs;
    for (const CanvasLayer layer : {CanvasLayer::Dialogs, CanvasLayer::Popups}) {
        for (const Object* dialog : Canvas::Layer(layer).children()) {
            if (dialog->active_in_scene()) dialogs.push_back(dialog);
        }
    }
    return dialogs;
}

// What each standing dialog shows, walked once: the one in front last, those that show nothing left out.
std::vector<std::vector<Rect>> ShowingDialogs() {
    std::vector<std::vector<Rect>> shown;
    for (const Object* dialog : StandingDialogs()) {
        std::vector<Rect> boxes = LabelClearance::Obstacles(*dialog);
        if (!boxes.empty()) shown.push_back(std::move(boxes));
    }
    return shown;
}

Rect JoinedBoxes(std::span<const Rect> boxes) {
    Rect whole;
    for (const Rect& box : boxes) whole = NoticeJoined(whole, box);
    return whole;
}

std::vector<Rect> WholeDialogs(std::span<const std::vector<Rect>> shown) {
    std::vector<Rect> boxes;
    for (const std::vector<Rect>& dialog : shown) boxes.push_back(JoinedBoxes(dialog));
    return boxes;
}

// The parts of a dialog's boxes that hold no other, and those small beside the whole.
std::vector<Rect> PartsOf(std::span<const Rect> boxes) {
    const Rect whole = JoinedBoxes(boxes);
    // A panel holds others and is large; a small box that holds its words, as a title's ribbon does, is kept.
    const float panel = whole.size().x * whole.size().y / 8;
    std::vector<Rect> parts;
    for (const Rect& box : boxes) {
        const auto holds = [&](const Rect& other) {
            return &other != &box && box.Intersection(other) == other && !(other == box);
        };
        if (box.size().x * box.size().y <= panel || std::ranges::none_of(boxes, holds)) parts.push_back(box);
    }
    return parts;
}

}  // namespace

std::vector<Rect> NoticeClearance::ScreenWords() {
    std::vector<Rect> words;
    for (const Object* screen : Canvas::Layer(CanvasLayer::Screen).children()) {
        if (!screen->active_in_scene()) continue;
        for (const Label* label : screen->GetAllBelow<Label>()) {
            const Object& object = label->object();
            if (!object.active_in_scene() || label->text().empty() || object.alpha <= 0) continue;
            const Rect box = Rect::Around(Vec2(object.WorldPosition()), label->size() * Vec2(object.scale));
            if (!box.empty()) words.push_back(box);
        }
    }
    return words;
}

std::vector<Rect> NoticeClearance::DialogHeads() {
    std::vector<Rect> heads;
    for (const Object* dialog : StandingDialogs()) {
        const std::vector<theme::DialogHead*> marks = dialog->GetAllBelow<theme::DialogHead>();
        if (marks.empty()) continue;
        const Rect whole = JoinedBoxes(LabelClearance::Obstacles(*dialog));
        if (whole.empty()) continue;
        for (const theme::DialogHead* mark : marks) {
            Object& object = mark->object();
            if (!object.active_in_scene()) continue;
            const Rect box = Rect::Around(Vec2(object.WorldPosition()), Widget::Of(object).size());
            heads.push_back(mark->across ? Rect{{whole.min.x, box.min.y}, {whole.max.x, box.max.y}} : box);
        }
    }
    return heads;
}

std::vector<Rect> NoticeClearance::DialogBoxes() {
    return WholeDialogs(ShowingDialogs());
}

std::vector<Rect> NoticeClearance::DialogParts(const Object& dialog) {
    return PartsOf(LabelClearance::Obstacles(dialog));
}

bool NoticeClearance::PlaceByDialogs(std::span<const std::vector<Rect>> shown, std::span<const Rect> heads,
                                     std::span<const Rect> words, const Rect& toast_column, const Rect& tip_column) {
    const Rect bounds = NoticeGrown(Canvas::Bounds(), -kGap);
    const std::vector<Rect> dialogs = WholeDialogs(shown);
    // What the dialog in front shows, and what those behind it show.
    std::vector<Rect> parts, behind;
    for (size_t i = 0; i < shown.size(); ++i) {
        std::vector<Rect> dialog_parts = PartsOf(shown[i]);
        if (i + 1 == shown.size())
            parts = std::move(dialog_parts);
        else
            behind.insert(behind.end(), dialog_parts.begin(), dialog_parts.end());
    }
    std::vector<Rect> front(dialogs.end() - 1, dialogs.end()), front_and_behind(front), parts_and_behind(parts);
    front_and_behind.insert(front_and_behind.end(), behind.begin(), behind.end());
    parts_and_behind.insert(parts_and_behind.end(), behind.begin(), behind.end());
    // Where it stands now if that is clear, else the least move that clears it: of every dialog, else of the front
    // and of what those behind it show, else of the front alone, else of what the front shows.
    // A toast goes no further into the dialog in front than its rim: over the body of it, though between its words,
    // it would hide half of what the player reads there, as a reward's dialog tells what the toasts do.
    const Rect body = NoticeGrown(front.back(), -kRim);
    std::vector<Rect> rim_parts(parts), rim_parts_and_behind(parts_and_behind);
    if (!body.empty()) rim_parts.push_back(body), rim_parts_and_behind.push_back(body);
    // The first three ways of keeping clear keep clear of the whole of the dialog in front, the last two only of what
    // it shows; `whole_only` tries the first three alone.
    const auto place = [&](const Rect& column, Vec2 now, std::span<const Rect> also, float rise_cost,
                           bool over_the_body, bool whole_only, const Rect& room) -> std::optional<Vec2> {
        if (column.empty()) return Vec2(0);
        const std::vector<Rect>&last = over_the_body ? parts : rim_parts,
              &last_and_behind = over_the_body ? parts_and_behind : rim_parts_and_behind;
        const std::span<const Rect> ways[] = {dialogs, front_and_behind, front, last_and_behind, last};
        for (const std::span<const Rect> kept_clear : std::span(ways).first(whole_only ? 3 : 5)) {
            std::vector<Rect> every(kept_clear.begin(), kept_clear.end());
            every.insert(every.end(), also.begin(), also.end());
            // Clear of the front alone, it covers as little as it can of what those behind show.
            const bool front_alone = kept_clear.data() == front.data();
            if (!front_alone && ClearShift(NoticeMoved(column, now), every, room, kGap, rise_cost) == Vec2(0))
                return now;
            if (const auto shift = ClearShift(column, every, room, kGap, rise_cost,
                                              front_alone ? std::span<const Rect>(behind) : std::span<const Rect>()))
                return shift;
        }
        return std::nullopt;
    };
    // Whatever else they cover, they never cover a title's row or a tab; and where there is room beside the whole of
    // the dialog, they keep off the words of the screen behind too, which the shade dims but does not hide.
    const auto place_off_words = [&](const Rect& column, Vec2 now, std::span<const Rect> also, float rise_cost,
                                     bool over_the_body, const Rect& room) {
        std::vector<Rect> and_words(also.begin(), also.end());
        and_words.insert(and_words.end(), words.begin(), words.end());
        if (const auto clear = place(column, now, and_words, rise_cost, over_the_body, true, room)) return clear;
        return place(column, now, also, rise_cost, over_the_body, false, room);
    };
    const auto toasts = place_off_words(toast_column, _toasts, heads, 2, false, bounds);
    _toasts = toasts.value_or(Vec2(0));
    const Rect toasts_placed = NoticeMoved(toast_column, _toasts);
    const bool toasts_shown = toasts && !toast_column.empty();
    std::vector<Rect> after_toasts(heads.begin(), heads.end());
    if (toasts_shown) after_toasts.push_back(toasts_placed);
    // A tip keeps to the middle of the screen, where it comes over the map and where the player looks for it: over
    // the edge of a dialog behind rather than off in a corner. Only when the middle has no room does it go aside.
    const Rect middle{{std::max(bounds.min.x, tip_column.min.x), bounds.min.y},
                      {std::min(bounds.max.x, tip_column.max.x), bounds.max.y}};
    auto tips =
        tip_column.empty() ? std::optional<Vec2>() : place_off_words(tip_column, _tips, after_toasts, 1, true, middle);
    if (!tips) tips = place_off_words(tip_column, _tips, after_toasts, 1, true, bounds);
    if (tips) {
        _tips = *tips;
    } else if (const auto least = ClearShift(tip_column, after_toasts, bounds, kGap, 1, parts)) {
        _tips = *least;
    } else {
        const std::span<const Rect> toast_only = toasts_shown ? std::span(&toasts_placed, 1) : std::span<const Rect>();
        _tips = ClearShift(tip_column, toast_only, bounds, kGap, 1, parts).value_or(Vec2(0));
    }
    return toasts.has_value();
}

bool NoticeClearance::OnTheMap() const {
    return screen && screen->active_in_scene() && team && team->active_in_scene() &&
           !TalkManager::Instance()->IsShowingUI() && !BattleControl::Instance()->InBattle();
}

void NoticeClearance::OnLateFrame() {
    TipStack* tips = Utils::Instance()->_tip_dlg ? Utils::Instance()->_tip_dlg->Get<TipStack>() : nullptr;
    GlobalShowGetItemTip* toasts = GlobalShowGetItemTip::Instance();
    if (!tips || !toasts || !toasts->_show_getitem_tip_p) return;
    const Rect toast_column = toasts->Extent(), tip_column = tips->Extent();
    // A column that has only just begun goes straight to its place; one that moves slides there.
    const bool notices = !(toast_column.empty() && tip_column.empty());
    const std::vector<std::vector<Rect>> dialogs = notices ? ShowingDialogs() : std::vector<std::vector<Rect>>();
    bool toasts_seen = true;
    if (!dialogs.empty()) {
        ByDialogs now{dialogs, DialogHeads(), ScreenWords(), toast_column, tip_column, _toasts, _tips};
        if (_by_dialogs && *_by_dialogs == now) {
            toasts_seen = _by_dialogs_seen;
        } else {
            toasts_seen = _by_dialogs_seen =
                PlaceByDialogs(now.dialogs, now.heads, now.words, toast_column, tip_column);
            // Placed again from where it went, each column stays: the same boxes find it clear where it stands.
            now.toasts = _toasts, now.tips = _tips;
            _by_dialogs = std::move(now);
        }
    } else if (OnTheMap() && notices) {
        const Rect bounds = NoticeGrown(Canvas::Bounds(), -kGap);
        const std::vector<Rect> team_boxes = TeamBoxes(*team);
        const std::vector<Rect> screen_boxes = LabelClearance::Obstacles(*screen);
        std::vector<Rect> all = screen_boxes;
        all.insert(all.end(), team_boxes.begin(), team_boxes.end());
        // Clear of everything if it can be, else clear of the team at least; where neither can be, it stays put. A
        // column that stands clear stays where it is as long as it is clear there, though one of it goes or comes.
        const auto place = [&](const Rect& column, Vec2 now, std::span<const Rect> also, float rise_cost) {
            if (column.empty()) return Vec2(0);
            std::vector<Rect> every(all), only_team(team_boxes);
            every.insert(every.end(), also.begin(), also.end());
            only_team.insert(only_team.end(), also.begin(), also.end());
            if (ClearShift(NoticeMoved(column, now), every, bounds, kGap, rise_cost) == Vec2(0)) return now;
            if (const auto shift = ClearShift(column, every, bounds, kGap, rise_cost)) return *shift;
            // Off the team, covering as little of the map screen as it can.
            if (ClearShift(NoticeMoved(column, now), only_team, bounds, kGap, rise_cost) == Vec2(0)) return now;
            return ClearShift(column, only_team, bounds, kGap, rise_cost, screen_boxes).value_or(Vec2(0));
        };
        // The toasts would rather stand aside than come down over the middle; a tip goes either way.
        _toasts = place(toast_column, _toasts, {}, 2);
        const Rect toasts_placed = NoticeMoved(toast_column, _toasts);
        _tips =
            place(tip_column, _tips, toast_column.empty() ? std::span<const Rect>() : std::span(&toasts_placed, 1), 1);
    } else {
        _toasts = _tips = Vec2(0);
    }
    Object& column = *toasts->_show_getitem_tip_p;
    const float pace = std::min(1.f, kPace * timing::RealDelta());
    const bool toasts_fresh = column.children().size() == 1 && column.children().front()->alpha < 0.05f;
    const Vec2 toast_at = toasts_fresh ? _toasts : glm::mix(Vec2(column.position), _toasts, pace);
    column.position = {toast_at.x, toast_at.y, column.position.z};
    column.alpha = toasts_seen ? 1.f : 0.f;
    tips->shift = _tips;  // the tips slide there by themselves
}
