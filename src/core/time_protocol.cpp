/*
 * Asks a time server for the time over UDP and turns its reply into civil time, or into nothing on
 * failure.
 */
#include "core/time_protocol.h"

#include <bit>
#include <cstring>

#include "platform/net/udp.h"

namespace time_protocol {
namespace {

constexpr size_t kPacketSize = 48;
constexpr char kVersion3Client = 0x1b;
// The fraction that follows is less than a second, and the clock counts whole ones.
constexpr size_t kTransmitSecondsAt = 40;
constexpr int kTimeoutMs = 3000;
constexpr DateTime kEpoch{.year = 1900, .hour = 8};

}  // namespace

std::optional<DateTime> GetNTPNetworkTime(const std::string& host, int port) {
    std::string request(kPacketSize, '\0');
    request[0] = kVersion3Client;
    // A failed exchange becomes an empty reply, which ReadReply turns down by its length.
    return ReadReply(udp::Exchange(host, port, request, kTimeoutMs).value_or(""));
}

std::optional<DateTime> ReadReply(std::string_view reply) {
    if (reply.size() < kPacketSize) return std::nullopt;
    uint32_t seconds = 0;
    std::memcpy(&seconds, &reply[kTransmitSecondsAt], sizeof seconds);
    // The count arrives with its highest byte first, so a little-endian machine has to reverse it.
    if constexpr (std::endian::native == std::endian::little) seconds = SwapEndianness(seconds);
    // The epoch's hour of 8 carries the shift to UTC+8: a count of 3600 gives 09:00 on the first
    // day of 1900.
    return DateTime::FromSeconds(kEpoch.ToSeconds() + seconds);
}

}  // namespace time_protocol
