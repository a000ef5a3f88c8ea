/*
 * Reads the port's settings, replaces only the speed in both directions, and writes them back.
 */
#include "terminal/serial/custom_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace kx::serial {

bool SetCustomSpeed(int fd, int baud) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) return false;
    tio.c_cflag &= ~CBAUD;
    tio.c_cflag |= BOTHER;
    tio.c_cflag &= ~(CBAUD << IBSHIFT);
    // BOTHER makes the kernel take the number in c_ispeed; the input bits lie IBSHIFT higher.
    tio.c_cflag |= BOTHER << IBSHIFT;
    tio.c_ispeed = unsigned(baud);
    tio.c_ospeed = unsigned(baud);
    return ioctl(fd, TCSETS2, &tio) == 0;
}

}  // namespace kx::serial
