/*
 * Changes an object's properties, or a free value, over time. The calls that make a tween only add
 * an entry to one shared list, which the returned handle then adjusts; nothing moves until Advance
 * runs. Advance adds the frame's time, lets each tween whose delay is over read its starting value
 * through `begin`, and then sets the eased value through `apply`. Entries left without an object
 * are dropped at its end.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/scene/scene_runner.h"

namespace {

// Falls below 0 before it rises: with an overshoot of 1.70158 it is negative until t is about
// 0.63.
float InBack(float t, float overshoot) {
    return t * t * ((overshoot + 1) * t - overshoot);
}

float OutBounce(float t) {
    // Parabolas that meet at 1: at t = 1 / 2.75 the first gives 1, and the second 0.25 + 0.75.
    // Between the joints they sink to `top`, less deeply each time.
    auto arc = [t](float centre, float top) { return 7.5625f * (t - centre / 2.75f) * (t - centre / 2.75f) + top; };
    if (t < 1 / 2.75f) return arc(0, 0);
    if (t < 2 / 2.75f) return arc(1.5f, 0.75f);
    return t < 2.5f / 2.75f ? arc(2.25f, 0.9375f) : arc(2.625f, 0.984375f);
}

}  // namespace

float Eased(Ease ease, float t) {
    constexpr float kPi = std::numbers::pi_v<float>, kBack = 1.70158f;
    // The ends are exact for every curve; by its formula OutExpo would stop at about 0.999.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(t * kPi)) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::OutExpo:
            return 1 - std::exp2(-10 * t);
        case Ease::InBack:
            return InBack(t, kBack);
        case Ease::OutBack:
            return 1 - InBack(1 - t, kBack);
        case Ease::InOutBack:
            return t < 0.5f ? InBack(2 * t, kBack * 1.525f) / 2 : 1 - InBack(2 - 2 * t, kBack * 1.525f) / 2;
        case Ease::OutBounce:
            return OutBounce(t);
    }
    return t;
}

namespace tween {
namespace {

enum class Channel { Position, Rotation, Scale, Color, Alpha, Value };
enum class Repeat { Once, Loop, PingPong };

// Sets the object for an eased progress.
using Apply = std::function<void(float)>;
// Reads the starting value, when the delay ends.
using Begin = std::function<Apply(Object&, bool in_world)>;

struct Active : Tween {
    // Null once the tween is finished, stopped or taken over, or its object is gone.
    Ref<Object> object;
    Channel channel;
    float seconds;
    Ease ease;
    Begin begin;
    Apply apply;
    std::function<void()> done;
    float elapsed = 0;  // negative during the delay
    Repeat repeat = Repeat::Once;
    bool in_world = false, real_time = false;
};

// Held by pointer, so that a tween stays where it is in memory when a callback adds more.
std::vector<std::unique_ptr<Active>> tweens;

Active& Self(Tween* tween) {
    return *static_cast<Active*>(tween);
}

Tween& Add(Object& object, Channel channel, float seconds, Ease ease, Begin begin) {
    Active& added = *tweens.emplace_back(std::make_unique<Active>());
    added.object = &object;
    added.channel = channel;
    added.seconds = seconds;
    added.ease = ease;
    added.begin = std::move(begin);
    return added;
}

template <class T>
T Between(T from, T to, float t) {
    // Exactly the target at the end, free of rounding. The Back eases also pass a t outside 0 to
    // 1, which goes beyond the ends.
    return t == 1 ? to : from + (to - from) * t;
}

template <class T>
Apply Towards(T& value, T to) {
    return [&value, from = value, to](float t) { value = Between(from, to, t); };
}

// `path` gives the point for a starting point and a progress.
Tween& Move(Object& object, float seconds, Ease ease, std::function<Vec3(Vec3, float)> path) {
    return Add(object, Channel::Position, seconds, ease, [path](Object& moved, bool in_world) -> Apply {
        if (in_world)
            return [&moved, path, from = moved.WorldPosition()](float t) { moved.SetWorldPosition(path(from, t)); };
        return [&moved, path, from = moved.position](float t) { moved.position = path(from, t); };
    });
}

// A Catmull-Rom curve, with an equal share of the time for each stretch.
Vec3 AlongCurve(Vec3 start, const std::vector<Vec3>& points, float t) {
    const int last = static_cast<int>(points.size());
    // The start counts as point 0, and both ends repeat, so that the first and last stretch have
    // neighbours. Without points, the object stays where it is.
    auto at = [&](int i) { return i <= 0 || last == 0 ? start : points[std::min(i, last) - 1]; };
    // With three points, t = 0.5 gives 1.5: halfway through the stretch from the first point to
    // the second. At t = 1, u is 0 and the result is the last point itself.
    const float position = std::clamp(t, 0.f, 1.f) * last;
    const int i = static_cast<int>(position);
    const float u = position - i;
    const Vec3 a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
    return b + 0.5f * u * (c - a + u * (2.f * a - 5.f * b + 4.f * c - d + u * (3.f * (b - c) + d - a)));
}

void TakeOver(Active& tween) {
    for (const auto& other : tweens) {
        const bool same = other->object.get() == tween.object.get() && other->channel == tween.channel;
        // The tween itself has no `apply` yet and so is not ended here, nor are others still in
        // their delay; those take over in turn when they begin.
        if (same && other->apply && tween.channel != Channel::Value) other->object = nullptr;
    }
    tween.apply = tween.begin(*tween.object, tween.in_world);
}

void Show(Active& tween) {
    float t = tween.seconds > 0 ? tween.elapsed / tween.seconds : 1;
    // The tolerance ends a tween whose summed frame times fall just short: one of 0.5 s ends from
    // about 0.499995 s on.
    if (tween.repeat == Repeat::Once && t >= 1 - 1e-5f) {
        // Cleared first, so that IsRunning called from `done` no longer counts this tween.
        tween.object = nullptr;
        tween.apply(1);
        if (tween.done) tween.done();
        return;
    }
    if (tween.repeat == Repeat::Loop) t = std::fmod(t, 1.f);
    // Up and back down: 0.25 stays 0.25, and 1.75 also gives 0.25.
    if (tween.repeat == Repeat::PingPong) t = 1 - std::abs(std::fmod(t, 2.f) - 1);
    tween.apply(Eased(tween.ease, t));
}

}  // namespace

Tween& Tween::Delay(float seconds) {
    // Counts up to 0, so time beyond the delay already belongs to the movement: with a delay of
    // 0.2 s, a frame that ends at 0.21 s shows it at 0.01 s.
    Self(this).elapsed = -std::max(seconds, 0.f);
    return *this;
}

Tween& Tween::Loop() {
    Self(this).repeat = Repeat::Loop;
    return *this;
}

Tween& Tween::PingPong() {
    Self(this).repeat = Repeat::PingPong;
    return *this;
}

Tween& Tween::InWorld() {
    Self(this).in_world = true;
    return *this;
}

Tween& Tween::OnRealTime() {
    Self(this).real_time = true;
    return *this;
}

Tween& Tween::Then(std::function<void()> done) {
    Self(this).done = std::move(done);
    return *this;
}

Tween& MoveTo(Object& object, Vec3 to, float seconds, Ease ease) {
    return Move(object, seconds, ease, [to](Vec3 from, float t) { return Between(from, to, t); });
}

Tween& MoveBy(Object& object, Vec3 offset, float seconds, Ease ease) {
    return Move(object, seconds, ease, [offset](Vec3 from, float t) { return from + offset * t; });
}

Tween& MoveAxisTo(Object& object, Axis axis, float to, float seconds, Ease ease) {
    // The whole position is written each time, with the other two axes at their starting values,
    // and it counts as Channel::Position. A move on a second axis therefore takes over from the
    // first instead of joining it.
    return Move(object, seconds, ease, [index = ToInt(axis), to](Vec3 from, float t) {
        from[index] = Between(from[index], to, t);
        return from;
    });
}

Tween& MoveThrough(Object& object, std::vector<Vec3> points, float seconds, Ease ease) {
    return Move(object, seconds, ease, [points](Vec3 from, float t) { return AlongCurve(from, points, t); });
}

Tween& RotateTo(Object& object, Vec3 to, float seconds, Ease ease) {
    return Add(object, Channel::Rotation, seconds, ease, [to](Object& turned, bool) {
        // Restates the present angle as an equal one within half a turn of the target, so that the
        // plain blend goes the shorter way: 350 heading for 10 becomes -10.
        for (int i = 0; i < 3; ++i) turned.rotation[i] = to[i] - AngleBetween(turned.rotation[i], to[i]);
        return Towards(turned.rotation, to);
    });
}

Tween& RotateBy(Object& object, Vec3 degrees, float seconds, Ease ease) {
    return Add(object, Channel::Rotation, seconds, ease,
               [degrees](Object& turned, bool) { return Towards(turned.rotation, turned.rotation + degrees); });
}

Tween& ScaleTo(Object& object, Vec3 to, float seconds, Ease ease) {
    return Add(object, Channel::Scale, seconds, ease, [to](Object& scaled, bool) { return Towards(scaled.scale, to); });
}

Tween& ColorTo(Object& object, Color to, float seconds, Ease ease) {
    Tintable* target = object.Get<Tintable>();
    if (!target) throw std::logic_error("'" + object.name + "' has no colour to tween");
    return Add(object, Channel::Color, seconds, ease, [target, to](Object&, bool) -> Apply {
        return [target, from = target->color(), to](float t) { target->SetColor(t == 1 ? to : Mix(from, to, t)); };
    });
}

Tween& FadeTo(Object& object, float alpha, float seconds, Ease ease) {
    auto begin = [alpha](Object& faded, bool) { return Towards(faded.alpha, alpha); };
    return Add(object, Channel::Alpha, seconds, ease, begin).OnRealTime();
}

Tween& Value(Object& owner, float from, float to, float seconds, std::function<void(float)> update, Ease ease) {
    return Add(owner, Channel::Value, seconds, ease,
               [=](Object&, bool) -> Apply { return [=](float t) { update(Between(from, to, t)); }; });
}

void Stop(Object& object) {
    for (const auto& tween : tweens) {
        // Erasing here would shift the list under Advance when a callback calls Stop, so entries
        // are only marked.
        if (tween->object == &object) tween->object = nullptr;
    }
}

bool IsRunning(const Object& object) {
    return std::ranges::any_of(tweens, [&](const auto& tween) { return tween->object.get() == &object; });
}

void Advance() {
    // Newcomers take over first, so that an old tween never undoes a starting value that was set for a new one.
    const size_t count = tweens.size();
    for (const auto& tween : tweens) {
        tween->elapsed += tween->real_time ? timing::RealDelta() : timing::Delta();
        if (tween->object && !tween->apply && tween->elapsed >= 0) TakeOver(*tween);
    }
    // By index and up to the earlier count: a callback may add tweens, which can reallocate the
    // list, and those wait for the next Advance.
    for (size_t i = 0; i < count; ++i) {
        Active& tween = *tweens[i];
        if (tween.object && tween.apply) RunGuarded([&] { Show(tween); });
    }
    std::erase_if(tweens, [](const auto& tween) { return !tween->object; });
}

void StopAll() {
    tweens.clear();
}

}  // namespace tween
