/*
 * Maps COM names to devices and runs one serial device through a descriptor that the object owns.
 * Open turns the name into a path for OpenDevice, which stores fd_ only once the device is locked;
 * Setup then sets the line mode and speed before data is exchanged. An fd_ of -1 means closed, and
 * the other calls test for it.
 */
#include "terminal/serial/serial_port.h"

#include "terminal/serial/custom_speed.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kx::serial {

namespace {

// 0 stands for a speed without a constant, which Setup leaves to SetCustomSpeed.
speed_t SerialSpeedCode(int baud) {
    switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
    }
}

}  // namespace

// "com3" gives 3, while "COM0" and "COM10" give 0.
int ComPortNumber(std::string_view portName) {
    if (portName.size() != 4) return 0;
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
    if (upper(portName[0]) != 'C' || upper(portName[1]) != 'O' || upper(portName[2]) != 'M') return 0;
    char digit = portName[3];
    return (digit >= '1' && digit <= '9') ? digit - '0' : 0;
}

std::string ComDevicePath(int number) {
    if (number < 1 || number > 9) return {};
    std::string var = "KX_COM" + std::to_string(number);
    // A variable that is set but empty counts as not set.
    if (const char* device = std::getenv(var.c_str()); device && *device) return device;
    return "/dev/ttyS" + std::to_string(number - 1);
}

bool IsSupportedBaud(int baud) { return baud >= 9600 && baud <= 115200; }

TSerialPort::~TSerialPort() { Close(); }

bool TSerialPort::Open(std::string_view portName) {
    // An unknown name becomes number 0 and then an empty path, so a port already open stays open.
    std::string path = ComDevicePath(ComPortNumber(portName));
    return !path.empty() && OpenDevice(path);
}

bool TSerialPort::OpenDevice(const std::string& path) {
    // The previous port goes first, so a failed open leaves the object closed.
    Close();
    // Non-blocking for the open itself, so a missing carrier does not hang it.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // TIOCEXCL keeps other users out; root passes it, so an advisory lock
    // keeps a second program of ours out as well.
    if (!isatty(fd) || ioctl(fd, TIOCEXCL) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // Back to blocking, so that Write waits for room instead of failing with EAGAIN. Reads still
    // return at once through VMIN and VTIME in Setup.
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    return true;
}

void TSerialPort::Close() {
    if (fd_ < 0) return;
    // The exclusive mode belongs to the terminal, so it is lifted while the descriptor is still
    // valid.
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

bool TSerialPort::Setup(int baud) {
    termios tio{};
    if (fd_ < 0 || !IsSupportedBaud(baud) || tcgetattr(fd_, &tio) != 0) return false;
    speed_t speed = SerialSpeedCode(baud);
    cfmakeraw(&tio);
    // cfmakeraw does not touch the stop bits or the hardware flow control, so they are cleared
    // here.
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    // A speed between the standard ones is set afterwards through termios2.
    cfsetispeed(&tio, speed ? speed : B9600);
    // The code 0 equals B0, which would mean hanging up, so B9600 fills in until the real speed is
    // set.
    cfsetospeed(&tio, speed ? speed : B9600);
    if (tcsetattr(fd_, TCSANOW, &tio) != 0) return false;
    // Must follow tcsetattr, which would overwrite the speed: for 28800 the port is at 9600 first,
    // then at 28800.
    return speed != 0 || SetCustomSpeed(fd_, baud);
}

bool TSerialPort::HasModemLines() const {
    int lines = 0;
    return fd_ >= 0 && ioctl(fd_, TIOCMGET, &lines) == 0;
}

bool TSerialPort::setModemLine(int line, bool on) {
    if (fd_ < 0) return false;
    if (!HasModemLines()) return true;
    // Sets or clears this one line and leaves the others as they are.
    return ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) == 0;
}

bool TSerialPort::SetDtr(bool on) { return setModemLine(TIOCM_DTR, on); }
bool TSerialPort::SetRts(bool on) { return setModemLine(TIOCM_RTS, on); }

int TSerialPort::Read(void* buffer, size_t size) {
    if (fd_ < 0) return -1;
    if (size == 0) return 0;
    for (;;) {
        ssize_t got = ::read(fd_, buffer, size);
        if (got >= 0) return int(got);
        // A signal broke the call off before any data came, so it is repeated.
        if (errno == EINTR) continue;
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    }
}

bool TSerialPort::Write(const void* data, size_t size) {
    if (fd_ < 0) return false;
    auto* bytes = static_cast<const unsigned char*>(data);
    // One write may take only a part: if 4 of 10 bytes go out, the next round sends 6 from the
    // fifth on.
    while (size > 0) {
        ssize_t put = ::write(fd_, bytes, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += put;
        size -= size_t(put);
    }
    return true;
}

}  // namespace kx::serial
