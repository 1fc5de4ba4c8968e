#pragma once

#include <string_view>

#include "platform/base/signal.h"

// Sounds go by resource path ("sounds/GoldGet", "sounds/background/Map0"); the build renders them from content/sounds/.
// Without an audio device everything here still answers the same, in silence.
namespace audio {

inline constexpr int kChannels = 16;

bool Exists(std::string_view path);

// Replaces what the channel was playing. A missing sound logs an error.
void Play(int channel, std::string_view path, float volume = 1, float pitch = 1);
// The channel and path of each effect played.
Signal<int, std::string_view>& Played();
void Stop(int channel);
void SetEffectsMuted(bool muted);

// Loops until it is stopped or replaced. A missing tune answers false and leaves the one before it playing.
bool PlayMusic(std::string_view path);
void StopMusic();
// Empty when none is playing.
std::string_view Music();
void SetMusicVolume(float volume);
void SetMusicMuted(bool muted);

// For the engine.
void Open(bool use_device);
void Close();

}  // namespace audio
