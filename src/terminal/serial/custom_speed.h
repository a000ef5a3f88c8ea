#pragma once
// Speeds without a termios constant (28800, 48000 bit/s) through the
// kernel's termios2 interface. Its header clashes with <termios.h>, so it
// lives in a file of its own, outside the unity batches.
namespace kx::serial {

bool SetCustomSpeed(int fd, int baud);

}  // namespace kx::serial
