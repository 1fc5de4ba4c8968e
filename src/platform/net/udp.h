#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace udp {

// Sends one datagram to the host's first IPv4 address, and returns the first that comes back from that address and
// port. Nothing when the name is unknown or no answer comes in time. It blocks: see background.h.
std::optional<std::string> Exchange(const std::string& host, int port, std::string_view request, int timeout_ms);

}  // namespace udp
