#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/date_time.h"

// The client's side of SNTP (RFC 4330). Times are the game's civil time, UTC+8.
namespace time_protocol {

// Blocks for up to three seconds after the name is found. Nothing when no whole reply comes from that server.
std::optional<DateTime> GetNTPNetworkTime(const std::string& host, int port);
std::optional<DateTime> ReadReply(std::string_view reply);

// The low 32 bits, with their bytes reversed.
constexpr uint32_t SwapEndianness(uint64_t x) {
    return (x & 0xff) << 24 | (x & 0xff00) << 8 | (x >> 8 & 0xff00) | (x >> 24 & 0xff);
}

}  // namespace time_protocol
