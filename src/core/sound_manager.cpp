/*
 * Plays effects and footsteps on numbered audio channels, and one background tune beside them.
 * PlaySound and PlayWalk both ask Silent first, and OnFixedStep counts down, in real time, the
 * start delay and the burst window. The last tune found is remembered even while music is off, so
 * that ResumeBackGround can start it later.
 */
#include "core/sound_manager.h"

#include <algorithm>

#include "core/data_control.h"
#include "core/utils.h"
#include "platform/audio/audio.h"

namespace {

constexpr float kBurstSeconds = 0.1f;
constexpr float kFootstepSeconds = 0.3f;
constexpr float kFootstepVolume = 0.6f;
constexpr const char* kFootsteps[] = {"sounds/Step0", "sounds/Step1"};

// The clip is held by value because the routine can outlive the caller's text. A delayed effect
// silences its channel at once, not when it starts.
Routine PlayAsyc(int channel, std::string clip, float delay) {
    if (delay > 0) {
        audio::Stop(channel);
        co_await RealSeconds(delay);
    }
    audio::Play(channel, clip);
}

}  // namespace

void SoundManager::PlaySound(const std::string& sound_name, float delay) {
    SoundAsked().Emit(sound_name);
    if (Silent() || std::ranges::count(_sametime_sound_list, sound_name)) return;
    _sametime_sound_list.push_back(sound_name);
    // Each new name restarts the window for the whole list, so names stay blocked until 0.1
    // seconds pass without a new one.
    _sametime_cd = kBurstSeconds;

    const std::string clip = "sounds/" + sound_name;
    if (!audio::Exists(clip)) return;
    // Without this, a delayed effect could still start on a channel that has since gone to
    // another.
    _audio_sources[_use_index].Stop();
    _audio_sources[_use_index] = Start(PlayAsyc(_use_index, clip, delay));
    if (++_use_index == kEffectChannels) _use_index = 1;
}

Signal<const std::string&>& SoundManager::SoundAsked() {
    static Signal<const std::string&> signal;
    return signal;
}

void SoundManager::PlayBackGround(const std::string& sound_name) {
    const std::string clip = "sounds/background/" + sound_name;
    if (!audio::Exists(clip)) return;
    _backSource = clip;
    DataControl::IsMusicOn() ? ResumeBackGround() : StopBackGround();
}

void SoundManager::StopBackGround() {
    audio::StopMusic();
}

void SoundManager::ResumeBackGround() {
    if (!_backSource.empty()) audio::PlayMusic(_backSource);
}

void SoundManager::PlayWalk(float) {
    static_assert(std::size(kFootsteps) == kWalkChannels && kEffectChannels + kWalkChannels <= audio::kChannels);
    if (Utils::Instance()->_showing_title() || Silent()) return;
    for (int foot = 0; foot < kWalkChannels; ++foot) {
        // A foot still sounding is passed over, so a call starts at most one step, and none while
        // both sound.
        if (_walk[foot] > timing::RealNow()) continue;
        _walk[foot] = timing::RealNow() + kFootstepSeconds;
        return audio::Play(kEffectChannels + foot, kFootsteps[foot], kFootstepVolume);
    }
}

void SoundManager::StopWalk() {
    _walk = {};
    for (int foot = 0; foot < kWalkChannels; ++foot) audio::Stop(kEffectChannels + foot);
}

void SoundManager::OnFixedStep() {
    if (_start_delay > 0) _start_delay -= timing::RealDelta();
    if (_sametime_cd <= 0) return;
    _sametime_cd -= timing::RealDelta();
    if (_sametime_cd <= 0) _sametime_sound_list.clear();
}

bool SoundManager::Silent() const {
    return !DataControl::IsSoundOn() || _start_delay > 0;
}
