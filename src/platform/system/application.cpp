/*
 * Holds the switches that the frame loop reads, and answers questions about the installation and
 * the device from settings, environment variables and a file. Begin comes first: it starts the
 * shared state afresh and reads the platform and language settings. Engine::Run then checks
 * Quitting and the frame rate cap as it goes round.
 */
#include "platform/system/application.h"

#include <SDL.h>

#include <algorithm>
#include <random>

#include "platform/base/log.h"
#include "platform/store/files.h"
#include "platform/system/settings.h"

namespace application {
namespace {

struct State {
    bool windowed = false;
    bool quitting = false;
    int frame_rate_cap = 60;
} state;

}  // namespace

void Begin(bool windowed) {
    // The fields not named here go back to their defaults, so an earlier Quit or frame rate cap
    // does not carry over into a new engine.
    state = {windowed};
    Platform();  // a bad setting is refused now, not in the middle of play
    text::SetLanguage(PreferredLanguage());
}

void Quit() {
    state.quitting = true;
}

bool Quitting() {
    return state.quitting;
}

void SetFrameRateCap(int frames_per_second) {
    state.frame_rate_cap = frames_per_second;
}

int FrameRateCap() {
    return state.frame_rate_cap;
}

void KeepScreenAwake(bool awake) {
    if (state.windowed) awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

RunningPlatform Platform() {
    const auto platform = ParseEnum<RunningPlatform>(settings::Get("platform"));
    if (!platform) settings::Refuse("platform", "Android, IPhone or Editor");
    return *platform;
}

std::string Identifier() {
    return settings::Get("application_id");
}

std::string SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable that is set but empty counts as unset, and the next name is tried.
        const char* locale = std::getenv(name);
        if (locale && *locale) return locale;
    }
    return {};
}

Language SystemLanguage() {
    return SystemLocale().starts_with("zh") ? Language::Chinese : Language::English;
}

Language PreferredLanguage() {
    const std::string language = settings::Get("language");
    if (language == "system") return SystemLanguage();
    if (language != "zh" && language != "en") settings::Refuse("language", "en, zh or system");
    return language == "zh" ? Language::Chinese : Language::English;
}

std::string DeviceIdentifier() {
    const std::string path = files::DataFolder() + "/device-id";
    // Four 32-bit numbers, padded to eight hex digits each, make 32 characters. A file of another
    // length is replaced by a new identifier.
    if (auto known = files::Read(path); known && known->size() == 32) return *known;
    std::random_device random;
    const std::string made = fmt::format("{:08x}{:08x}{:08x}{:08x}", random(), random(), random(), random());
    files::Write(path, made);
    return made;
}

bool OpenUrl(std::string_view url) {
    const bool web = url.starts_with("http://") || url.starts_with("https://");
    // The bytes are compared as unsigned, or those of UTF-8 text would be negative where char is
    // signed and be refused as blanks.
    if (!web || std::ranges::any_of(url, [](unsigned char c) { return c <= ' '; })) {
        LogWarning("not opening '{}': it is not a web address", url);
        return false;
    }
    const std::string address(url);
    UrlOpened().Emit(address);
    // Without a window the signal is the whole effect, and the answer is true.
    return !state.windowed || SDL_OpenURL(address.c_str()) == 0;
}

Signal<const std::string&>& UrlOpened() {
    static Signal<const std::string&> opened;
    return opened;
}

}  // namespace application
