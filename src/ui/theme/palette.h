/*
 * Holds the colours, font sizes and spacings that the theme's widgets draw on, as compile-time
 * constants, so a change here reaches each widget that names one.
 */
#pragma once

#include "platform/base/color.h"

// Lacquer and gold on ink.
namespace theme {

inline constexpr Color kInk = Color::Hex(0x1d1719);
inline constexpr Color kPanel = Color::Hex(0x3a2d2b);
inline constexpr Color kLacquer = Color::Hex(0xb23a2e);
inline constexpr Color kGold = Color::Hex(0xd9a441);
inline constexpr Color kPaper = Color::Hex(0xf4ead2);
inline constexpr Color kMuted = Color::Hex(0xcdbfa6);
inline constexpr Color kFaint = Color::Hex(0x85766a);

inline constexpr Color kGood = Color::Hex(0x6fd06f);
inline constexpr Color kBad = Color::Hex(0xff6a5a);
inline constexpr Color kLife = Color::Hex(0xd8483a);
inline constexpr Color kMana = Color::Hex(0x4a8cff);

inline constexpr float kTitleSize = 56, kHeadingSize = 46, kBodySize = 42, kCaptionSize = 34;

inline constexpr float kGap = 24;
inline constexpr float kSmallGap = 12;
// The height of push buttons, text inputs and the main dialog's tabs, and the least height of a
// card.
inline constexpr float kTouchSize = 96;
inline constexpr float kTileSize = 156;

}  // namespace theme
