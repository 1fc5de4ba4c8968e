/*
 * Makes one blocking UDP exchange on a socket of its own, which is closed on every way out; each
 * failure, from the name look-up to the receive, comes back as nothing.
 */
#include "platform/net/udp.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace udp {
namespace {

constexpr size_t kMaxDatagram = 65536;

struct Socket {
    const int handle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ~Socket() {
        if (handle >= 0) close(handle);
    }
};

bool Connect(const Socket& socket, const std::string& host, int port) {
    const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_DGRAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &found) != 0) return false;
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
    return connect(socket.handle, found->ai_addr, found->ai_addrlen) == 0;
}

}  // namespace

std::optional<std::string> Exchange(const std::string& host, int port, std::string_view request, int timeout_ms) {
    // The system gives a connected socket only what its peer sends.
    const Socket socket;
    if (!Connect(socket, host, port) || send(socket.handle, request.data(), request.size(), 0) < 0) return std::nullopt;

    pollfd waiting{.fd = socket.handle, .events = POLLIN};
    // The time-out covers this wait alone, not the name look-up before it.
    if (poll(&waiting, 1, timeout_ms) <= 0) return std::nullopt;
    std::string reply(kMaxDatagram, '\0');
    // Readiness is no promise of a datagram, so the receive must not block in its turn.
    const ssize_t size = recv(socket.handle, reply.data(), reply.size(), MSG_DONTWAIT);
    // Size 0 is an empty datagram, which counts as an answer and gives an empty string.
    if (size < 0) return std::nullopt;
    return reply.substr(0, size);
}

}  // namespace udp
