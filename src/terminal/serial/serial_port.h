#pragma once
// Serial ports for the terminal utilities, over termios. COM1 to COM9 name
// the device of the environment variable KX_COM<n>, else /dev/ttyS<n-1>.
// A port is opened exclusively (TIOCEXCL and a lock), raw 8N1 without flow control, and reads
// return at once with what has arrived. DTR and RTS are set only where the
// device has modem lines; a pseudo-terminal has none, and the calls succeed
// without doing anything, so the same code runs over openpty pairs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kx::serial {

// 1 to 9 for "COM1" to "COM9" (any case), else 0.
int ComPortNumber(std::string_view portName);
// The device of COM<number>; empty for a number outside 1 to 9.
std::string ComDevicePath(int number);

// True for the speeds a port can be set to: 9600 to 115200 bit/s.
bool IsSupportedBaud(int baud);

class TSerialPort {
public:
    TSerialPort() = default;
    ~TSerialPort();
    TSerialPort(const TSerialPort&) = delete;
    TSerialPort& operator=(const TSerialPort&) = delete;

    // "COM1" to "COM9"; false when the name is not one of them or the
    // device cannot be opened or is in use.
    bool Open(std::string_view portName);
    // A device by its path (what Open uses after mapping the name).
    bool OpenDevice(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    // Raw 8N1 at baud, no flow control, reads that return at once.
    bool Setup(int baud);
    bool SetDtr(bool on);
    bool SetRts(bool on);
    // Whether DTR and RTS reach a device (false for a pseudo-terminal).
    bool HasModemLines() const;

    // What has arrived, up to size bytes: 0 when nothing, -1 on failure.
    int Read(void* buffer, size_t size);
    // All bytes; false when not all could be written.
    bool Write(const void* data, size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    bool WriteByte(uint8_t byte) { return Write(&byte, 1); }

private:
    bool setModemLine(int line, bool on);

    int fd_ = -1;
};

}  // namespace kx::serial
