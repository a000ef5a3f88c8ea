// A test waits for its own server by asking whether that process holds the
// listening socket: only a socket in the listening state on that very port
// counts, over IPv4 and IPv6 alike.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/listening_port.h"

namespace kx::test {
namespace {

struct TSocketCase {
    const char* name;
    int family;
    bool listen;
    bool expected;
};

// A socket of this process bound to a free loopback port; -1 when the
// machine has no such address family.
int BoundSocket(int family, uint16_t& port) {
    const int fd = socket(family, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_storage address{};
    socklen_t size;
    if (family == AF_INET6) {
        auto& a = reinterpret_cast<sockaddr_in6&>(address);
        a.sin6_family = AF_INET6;
        a.sin6_addr = in6addr_loopback;
        size = sizeof a;
    } else {
        auto& a = reinterpret_cast<sockaddr_in&>(address);
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        size = sizeof a;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                    : reinterpret_cast<sockaddr_in&>(address).sin_port);
    return fd;
}

TEST(ListeningPort, OnlyAListeningSocketOfTheProcessOnThatPortCounts) {
    const TSocketCase cases[] = {
        {"IPv4 listening", AF_INET, true, true},
        {"IPv6 listening", AF_INET6, true, true},
        {"IPv4 bound only", AF_INET, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t port = 0;
        const int fd = BoundSocket(c.family, port);
        if (fd < 0) continue;  // no IPv6 loopback on this machine
        if (c.listen) ASSERT_EQ(listen(fd, 1), 0);
        EXPECT_EQ(ProcessListensOn(getpid(), port), c.expected);
        EXPECT_FALSE(ProcessListensOn(getpid(), static_cast<uint16_t>(port == 65535 ? 1 : port + 1)));
        // Another process does not hold this socket.
        EXPECT_FALSE(ProcessListensOn(getppid(), port));
        close(fd);
        EXPECT_FALSE(ProcessListensOn(getpid(), port));
    }
}

}  // namespace
}  // namespace kx::test
