/*
 * Plays effects and one music tune through SDL_mixer, all from a single shared state. Play finds
 * or builds a cached chunk, repitched where needed, and starts it on a channel. The music path,
 * volume and mute flags are kept even without a device, so Open can apply them once it has one.
 * Close must free chunks and tune before the mixer shuts.
 */
#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/base/log.h"
#include "platform/store/files.h"

namespace audio {
namespace {

using Chunk = std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)>;
using Tune = std::unique_ptr<Mix_Music, decltype(&Mix_FreeMusic)>;

struct Clip {
    // The mixer chunk points into these samples without owning them. Declared first, they are
    // destroyed last, so the chunk never outlives them.
    std::vector<uint32_t> pitched;  // what the chunk plays, when that is not the file as it is
    Chunk chunk{nullptr, Mix_FreeChunk};
};

struct State {
    bool device = false;
    std::map<std::pair<std::string, int>, Clip> clips;  // by path and pitch in twentieths
    Tune tune{nullptr, Mix_FreeMusic};
    std::string music;
    float music_volume = 1;
    bool music_muted = false, effects_muted = false;
} state;

std::string FileOf(std::string_view path) {
    return fmt::format("{}/{}.ogg", files::AssetsFolder(), path);
}

int Level(float volume) {
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME);
}

// The device is opened as 16-bit stereo, so a sample frame is four bytes.
void Repitch(Clip& clip, int twentieths) {
    const auto* frames = reinterpret_cast<const uint32_t*>(clip.chunk->abuf);
    // `at` counts twentieths of a source frame: at pitch 1.5 the step is 30 and frames 0, 1, 3, 4
    // are taken; at 0.5 the step is 10 and each frame is taken twice.
    for (size_t at = 0; at / 20 < clip.chunk->alen / 4; at += twentieths) clip.pitched.push_back(frames[at / 20]);
    clip.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.pitched.data()), clip.pitched.size() * 4));
}

Mix_Chunk* ChunkOf(std::string_view path, float pitch) {
    // The clamp keeps the step between 5 and 80, never zero, which would loop forever in Repitch.
    // Rounding lets near pitches share a clip: 1.01 becomes 20, the plain file.
    const int twentieths = static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.f) * 20));
    Clip& clip = state.clips[{std::string(path), twentieths}];
    // A failed load leaves the entry empty, so the next call tries the file again.
    if (!clip.chunk) {
        clip.chunk.reset(Mix_LoadWAV(FileOf(path).c_str()));
        if (clip.chunk && twentieths != 20) Repitch(clip, twentieths);
    }
    return clip.chunk.get();
}

void ApplyMusicVolume() {
    if (state.device) Mix_VolumeMusic(state.music_muted ? 0 : Level(state.music_volume));
}

}  // namespace

bool Exists(std::string_view path) {
    return files::Exists(FileOf(path));
}

void Play(int channel, std::string_view path, float volume, float pitch) {
    if (!Exists(path)) return LogError("there is no sound '{}'", path);
    // Listeners hear of the effect even when it is muted, has no device or names a channel out of
    // range.
    Played().Emit(channel, path);
    if (!state.device || state.effects_muted || channel < 0 || channel >= kChannels) return;
    Mix_Chunk* chunk = ChunkOf(path, pitch);
    if (!chunk) return LogError("cannot read the sound '{}': {}", path, Mix_GetError());
    Mix_Volume(channel, Level(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

Signal<int, std::string_view>& Played() {
    static Signal<int, std::string_view> signal;
    return signal;
}

void Stop(int channel) {
    if (state.device && channel >= 0 && channel < kChannels) Mix_HaltChannel(channel);
}

void SetEffectsMuted(bool muted) {
    state.effects_muted = muted;
    if (muted && state.device) Mix_HaltChannel(-1);
}

bool PlayMusic(std::string_view path) {
    if (!Exists(path)) return false;
    state.music = path;
    if (!state.device) return true;
    Mix_HaltMusic();
    state.tune.reset(Mix_LoadMUS(FileOf(path).c_str()));
    // Loops endlessly after a 600 ms fade-in. A failure here is only logged: the answer stays true
    // and Music still gives the path.
    if (!state.tune || Mix_FadeInMusic(state.tune.get(), -1, 600) != 0) {
        LogError("cannot play the tune '{}': {}", path, Mix_GetError());
    }
    return true;
}

void StopMusic() {
    state.music.clear();
    if (state.device) Mix_HaltMusic();
}

std::string_view Music() {
    return state.music;
}

void SetMusicVolume(float volume) {
    state.music_volume = volume;
    ApplyMusicVolume();
}

void SetMusicMuted(bool muted) {
    state.music_muted = muted;
    ApplyMusicVolume();
}

void Open(bool use_device) {
    if (!use_device) return;
    state.device = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                   Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) == 0;
    if (!state.device) return LogWarning("playing without sound: {}", SDL_GetError());
    Mix_AllocateChannels(kChannels);
    ApplyMusicVolume();
    // Starts the tune asked for before the device was there. The copy keeps the argument apart
    // from the string PlayMusic assigns.
    if (!state.music.empty()) PlayMusic(std::string(state.music));
}

void Close() {
    StopMusic();
    const bool device = state.device;
    if (device) Mix_HaltChannel(-1);
    // Also resets volumes and mutes, hence the saved `device`.
    state = {};
    if (!device) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace audio
