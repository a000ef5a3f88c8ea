#pragma once
// The terminal's end of a pseudo-terminal pair: the program under test opens
// the slave as its serial port (through KX_COM<n>), the test reads and
// writes the master. Reads wait on poll() with a deadline, never a sleep.
#include <string>
#include <string_view>

namespace kx::test {

class PtyTerminal {
public:
    PtyTerminal();
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    int MasterFd() const { return master_; }

    void Send(std::string_view bytes);
    // Exactly count bytes, or fewer when the deadline passes first.
    std::string Receive(size_t count, int timeoutMs = 10000);
    // Bytes up to and including the first CR (or what came by the deadline).
    std::string ReceiveLine(int timeoutMs = 10000);
    // Whatever is waiting now, without waiting.
    std::string Drain();
    // True when nothing arrives within ms (for "nothing else was sent").
    bool Silent(int ms);

private:
    int readByte(int timeoutMs);

    int master_ = -1;
    int slaveKeep_ = -1;
    std::string slavePath_;
};

}  // namespace kx::test
