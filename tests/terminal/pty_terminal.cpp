/*
 * Plays a serial terminal on the master side of a pseudo-terminal whose slave the tested program
 * opens as its port. The master does not block, so the waiting is done with poll: readByte waits
 * for one byte, and Receive, ReceiveLine and Silent build on it. Drain takes just what is already
 * there.
 */
#include "terminal/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace kx::test {

PtyTerminal::PtyTerminal() {
    int slave = -1;
    char name[256] = {};
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    // Raw mode keeps the line from echoing bytes back, translating CR and LF or treating control
    // bytes as signals, any of which would spoil the protocol.
    termios tio{};
    tcgetattr(master_, &tio);
    cfmakeraw(&tio);
    tcsetattr(master_, TCSANOW, &tio);
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
    slavePath_ = name;
    // Closing our slave descriptor now lets the program open it exclusively;
    // the master's reads see EIO while no one holds the slave, which
    // readByte treats as "nothing yet".
    ::close(slave);
    // The flags are read first so that the others stay set. Without O_NONBLOCK a read could hang
    // past its deadline and Drain would not return.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyTerminal::~PtyTerminal() {
    if (master_ >= 0) ::close(master_);
    if (slaveKeep_ >= 0) ::close(slaveKeep_);
}

void PtyTerminal::Send(std::string_view bytes) {
    size_t done = 0;
    // A write may take just part of the bytes; the rest follows once there is room.
    while (done < bytes.size()) {
        ssize_t put = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (put > 0) done += size_t(put);
        else {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 100);
        }
    }
}

int PtyTerminal::readByte(int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Unsigned, so that 0xFF comes back as 255 and not as the -1 of a timeout.
        unsigned char byte = 0;
        ssize_t got = ::read(master_, &byte, 1);
        if (got == 1) return byte;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return -1;
        pollfd p{master_, POLLIN, 0};
        int wait = int(std::min<long>(left.count(), 20));
        // Without a slave holder poll reports POLLHUP at once; the short
        // bound keeps that from spinning.
        if (::poll(&p, 1, wait) > 0 && (p.revents & POLLHUP) && !(p.revents & POLLIN)) ::poll(nullptr, 0, 5);
    }
}

std::string PtyTerminal::Receive(size_t count, int timeoutMs) {
    std::string out;
    // One deadline covers the whole string: with 1000 ms, a first byte after 900 leaves 100 for
    // the rest. On a timeout the shorter string is returned.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < count) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        int byte = readByte(int(std::max<long>(left.count(), 0)));
        if (byte < 0) break;
        out.push_back(char(byte));
    }
    return out;
}

std::string PtyTerminal::ReceiveLine(int timeoutMs) {
    std::string out;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        int byte = readByte(int(std::max<long>(left.count(), 0)));
        if (byte < 0) break;
        out.push_back(char(byte));
        // The CR stays in the result, so a line without it shows that time ran out.
        if (byte == '\r') break;
    }
    return out;
}

std::string PtyTerminal::Drain() {
    std::string out;
    unsigned char buf[256];
    ssize_t got;
    while ((got = ::read(master_, buf, sizeof buf)) > 0) out.append(reinterpret_cast<char*>(buf), size_t(got));
    return out;
}

// A byte that does arrive is consumed and missing from later reads.
bool PtyTerminal::Silent(int ms) { return readByte(ms) < 0; }

}  // namespace kx::test
