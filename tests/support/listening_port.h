#pragma once
// Loopback ports for servers that tests start. A free port is only free
// when asked: two tests running at once can be handed the same one, and
// then one server binds it and the other fails. So a test waits until its
// own server process holds the listening socket, never merely until the
// port accepts (that may be the other test's server).
#include <cstdint>

namespace kx::test {

// A loopback port that nobody has bound at the moment of asking.
int FreeLoopbackPort();

// True when the process holds a socket listening on the port (IPv4 or IPv6).
bool ProcessListensOn(int pid, uint16_t port);

}  // namespace kx::test
