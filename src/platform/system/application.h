#pragma once

#include <string>
#include <string_view>

#include "platform/base/named_enum.h"
#include "platform/text/text.h"

// The platform whose rules the game follows; a setting.
NAMED_ENUM(RunningPlatform, Android, IPhone, Editor);

namespace application {

// The game ends after this frame.
void Quit();
bool Quitting();

void SetFrameRateCap(int frames_per_second);
int FrameRateCap();
void KeepScreenAwake(bool awake);

RunningPlatform Platform();
std::string Identifier();
Language SystemLanguage();
// The system's locale as it names it, such as "zh_TW.UTF-8"; empty when none is set.
std::string SystemLocale();
// The "language" setting, or the system's language when that is left open.
Language PreferredLanguage();
// The same at every start with this data folder.
std::string DeviceIdentifier();

// Shows an http or https address in the browser, and refuses any other. Only a game in a window really opens it.
bool OpenUrl(std::string_view url);
Signal<const std::string&>& UrlOpened();

// For the engine.
void Begin(bool windowed);

}  // namespace application
