/*
 * Chooses which clip of a model plays and works out its pose. Changes of clip go through `FadeTo`,
 * which freezes the pose on show, and `CurrentPose` blends from that into the new clip.
 * `_triggered` marks a clip that was asked for by name; until it is cleared, a change of speed is
 * only noted in `_moving`, for `Resume` to act on.
 */
#include "platform/render/animator.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/base/random.h"
#include "platform/render/model/model_data.h"
#include "platform/scene/timing.h"

namespace {

constexpr float kFadeSeconds = 0.12f;
constexpr std::string_view kIdle = "Idle", kRun = "Run";

}  // namespace

Animator::Animator(const ModelData& model) : _model(model), _clip(model.FindClip(kIdle)), _clip_name(kIdle) {
    // So that a crowd does not breathe in step.
    _time = Random::Cosmetic().Range(0.f, LengthOf(kIdle));
}

void Animator::SetFloat(std::string_view name, float value) {
    if (name != "Speed") return LogError("an animator has no float '{}'", name);
    _moving = value > 0;
    if (!_triggered) Resume();
}

void Animator::SetBool(std::string_view name, bool value) {
    if (name != "Closed") return LogError("an animator has no bool '{}'", name);
    if (value != _closed) SetTrigger(value ? "closed" : "opened");
}

void Animator::SetTrigger(std::string_view name) {
    if (!_model.FindClip(name)) return;
    if (name == "closed" || name == "opened") _closed = name == "closed";
    _triggered = true;
    FadeTo(name);
}

void Animator::Jump(std::string_view name, float at_seconds) {
    if (!_model.FindClip(name)) return;
    SetTrigger(name);
    // These lines undo parts of `SetTrigger` and so must follow it. Idle and run are not left as
    // triggered, or `SetFloat` could no longer switch between them.
    _triggered = name != kIdle && name != kRun;
    _time = std::max(at_seconds, 0.f);
    _fade_left = 0;
}

void Animator::Resume() {
    _triggered = false;
    const std::string_view wanted = _moving && _model.FindClip(kRun) ? kRun : kIdle;
    if (wanted != _clip_name) FadeTo(wanted);
}

float Animator::LengthOf(std::string_view name) const {
    const Clip* clip = _model.FindClip(name);
    return clip ? clip->seconds : 0;
}

Pose Animator::CurrentPose() const {
    Pose pose = _model.Sample(_clip, _time);
    if (_fade_left <= 0) return pose;
    // Falls from 1 at the start of the fade through 0.5 at 0.06 seconds left to 0.
    const float old_share = glm::smoothstep(0.f, kFadeSeconds, _fade_left);
    for (size_t bone = 0; bone < pose.size(); ++bone) {
        for (int channel = 0; channel < BonePose::kChannels; ++channel) {
            float& value = pose[bone].values[channel];
            const float old = _fading_from[bone].values[channel];
            // A whole turn must not unwind.
            value += (channel <= BonePose::kZ ? AngleBetween(value, old) : old - value) * old_share;
        }
    }
    return pose;
}

void Animator::FadeTo(std::string_view name) {
    // Taken before anything else changes, so a fade that interrupts another starts from the blend
    // on show.
    _fading_from = CurrentPose();
    _fade_left = kFadeSeconds;
    _clip = _model.FindClip(name);
    _clip_name = name;
    _time = 0;
}

void Animator::OnFrame() {
    const float elapsed = timing::Delta() * speed;
    _time += elapsed;
    // The fade follows `speed` as well: at 2 it lasts 0.06 seconds.
    _fade_left -= elapsed;
    if (!_clip || _time < _clip->seconds || _clip->hold) return;
    if (_clip->loop || !_triggered) {
        // Keeps the overshoot so that the rhythm holds: 1.3 in a clip of 1 second becomes 0.3.
        _time = std::fmod(_time, _clip->seconds);
    } else {
        Resume();
    }
}
