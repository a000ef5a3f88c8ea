/*
 * Checks how COM names and baud rates resolve, then runs a TSerialPort on the slave of a
 * pseudo-terminal while the test plays the far end on the master. The port reaches its device
 * either by COM name, through a KX_COM variable, or directly by path. Opening comes first, then
 * the speed, then the exchange of bytes.
 */
#include "terminal/serial/serial_port.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "terminal/pty_terminal.h"

namespace {

using kx::serial::TSerialPort;

TEST(TerminalSerialNames, ComNamesMapToTheirDevices) {
    // COM4 must have no override for its default to show: the number less one, so 4 gives ttyS3.
    unsetenv("KX_COM4");
    setenv("KX_COM3", "/tmp/my-port", 1);
    EXPECT_EQ(kx::serial::ComDevicePath(3), "/tmp/my-port");
    EXPECT_EQ(kx::serial::ComDevicePath(4), "/dev/ttyS3");
    EXPECT_EQ(kx::serial::ComDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(kx::serial::ComDevicePath(0), "");
    EXPECT_EQ(kx::serial::ComDevicePath(10), "");
    EXPECT_EQ(kx::serial::ComPortNumber("com9"), 9);
    EXPECT_EQ(kx::serial::ComPortNumber("COM0"), 0);
    EXPECT_EQ(kx::serial::ComPortNumber("COM10"), 0);
    EXPECT_EQ(kx::serial::ComPortNumber("LPT1"), 0);
    unsetenv("KX_COM3");
}

TEST(TerminalSerialNames, SpeedsFrom9600To115200) {
    for (int baud : {9600, 19200, 28800, 38400, 48000, 57600, 115200})
        EXPECT_TRUE(kx::serial::IsSupportedBaud(baud)) << baud;
    for (int baud : {0, 4800, 230400}) EXPECT_FALSE(kx::serial::IsSupportedBaud(baud)) << baud;
}

TEST(TerminalSerialPort, RawExchangeOverAPseudoTerminal) {
    kx::test::PtyTerminal terminal;
    setenv("KX_COM5", terminal.SlavePath().c_str(), 1);
    TSerialPort port;
    ASSERT_TRUE(port.Open("COM5"));
    // The variable matters only while the name is resolved; the open port goes on without it.
    unsetenv("KX_COM5");
    ASSERT_TRUE(port.Setup(9600));
    // A refused speed leaves the port open and usable, as the next calls show.
    EXPECT_FALSE(port.Setup(4800));
    EXPECT_TRUE(port.Setup(28800));  // no termios constant: set through termios2
    EXPECT_TRUE(port.Setup(48000));
    ASSERT_TRUE(port.Setup(9600));
    // No modem lines on a pseudo-terminal: the calls are skipped and succeed.
    EXPECT_FALSE(port.HasModemLines());
    EXPECT_TRUE(port.SetDtr(true));
    EXPECT_TRUE(port.SetRts(false));

    char buf[16];
    EXPECT_EQ(port.Read(buf, sizeof buf), 0);  // returns at once
    // Raw: CR, LF, Ctrl-Z and 8-bit bytes pass unchanged both ways.
    std::string bytes("\r\n\x1a\x11\x13\xff\x00A", 8);
    ASSERT_TRUE(port.Write(bytes));
    EXPECT_EQ(terminal.Receive(bytes.size()), bytes);
    terminal.Send(bytes);
    std::string got;
    // Read does not wait, so up to 1000 tries gather the pieces, with Silent(2) as a pause of at
    // most 2 ms.
    for (int i = 0; i < 1000 && got.size() < bytes.size(); ++i) {
        int n = port.Read(buf, sizeof buf);
        if (n > 0) got.append(buf, size_t(n));
        else terminal.Silent(2);
    }
    EXPECT_EQ(got, bytes);
}

TEST(TerminalSerialPort, OpenIsExclusive) {
    kx::test::PtyTerminal terminal;
    TSerialPort first, second;
    ASSERT_TRUE(first.OpenDevice(terminal.SlavePath()));
    EXPECT_FALSE(second.OpenDevice(terminal.SlavePath()));
    first.Close();
    EXPECT_TRUE(second.OpenDevice(terminal.SlavePath()));
    EXPECT_FALSE(TSerialPort().OpenDevice("/nonexistent/tty"));
    // COM0 maps to an empty path, so there is no device to open.
    EXPECT_FALSE(TSerialPort().Open("COM0"));
}

}  // namespace
