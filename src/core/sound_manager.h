#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/base/signal.h"

// All sound of the game: effects by name on channels used in turn, music and footsteps.
class SoundManager : public Singleton<SoundManager> {
public:
    // Plays "sounds/" + `sound_name`, once however often a burst of effects asks for it.
    void PlaySound(const std::string& sound_name, float delay = 0);
    // Every effect asked for, whether or not it is heard.
    static Signal<const std::string&>& SoundAsked();

    // Plays "sounds/background/" + `sound_name`. A missing tune leaves the one before it playing.
    void PlayBackGround(const std::string& sound_name);
    void StopBackGround();
    void ResumeBackGround();

    void PlayWalk(float pitch = 1);
    void StopWalk();

private:
    static constexpr int kEffectChannels = 8;  // the first is not used
    static constexpr int kWalkChannels = 2;

    void OnFixedStep() override;
    bool Silent() const;

    std::array<RoutineHandle, kEffectChannels> _audio_sources;  // what each channel waits to play
    int _use_index = 1;
    std::string _backSource;                    // the tune, playing or not
    std::array<double, kWalkChannels> _walk{};  // the real time at which each footstep ends
    float _start_delay = 3;                     // real seconds of silence, which hide the noise of loading
    float _sametime_cd = 0;
    std::vector<std::string> _sametime_sound_list;
};
