#pragma once
// The infrared adapter on a Handcom32 port: switched to the transfer speed
// by a control byte sent at 9600 bit/s between modem-line pulses.
#include <cstdint>

namespace kx::serial {
class TSerialPort;
}

namespace kx::handcom {

// ((115200 div baud) shifted right by 1) OR 0x10.
uint8_t IrControlByte(int baud);
// False when any step fails.
bool InitIrAdapter(serial::TSerialPort& port, int baud);

}  // namespace kx::handcom
