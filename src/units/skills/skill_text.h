#pragma once

#include <fmt/core.h>

#include <string>

// What the descriptions of skills and of runes share.
namespace skill_text {

inline constexpr char kPlain[] = "[888888]";
inline constexpr char kBright[] = "[ffff00]";
inline constexpr char kDim[] = "[444444]";

// Up to seven significant digits, which hides the noise of float arithmetic.
inline std::string Number(float value) {
    return fmt::format("{:.7g}", value);
}

}  // namespace skill_text
