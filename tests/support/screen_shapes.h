#pragma once

#include <string>

#include <fmt/format.h>

#include "platform/input/input.h"
#include "platform/text/text.h"

// The shapes of screen that the map screen's layouts are tried at, 4:3, 16:9 and 21:9, each in both languages.
struct ScreenShape {
    Vec2 size;
    Language language;

    // The screen and the game take this shape and language.
    void Take() const {
        input::SetScreenSize(size);
        text::SetLanguage(language);
    }
    // "1280x960 en", for a failure's message.
    std::string Name() const {
        return fmt::format("{}x{} {}", size.x, size.y, language == Language::English ? "en" : "zh");
    }
};

inline constexpr ScreenShape kScreenShapes[] = {
    {{1280, 960}, Language::English},  {{1280, 960}, Language::Chinese},  {{1920, 1080}, Language::English},
    {{1920, 1080}, Language::Chinese}, {{2520, 1080}, Language::English}, {{2520, 1080}, Language::Chinese},
};
