#include "terminal/handcom32/ir_adapter.h"

#include <chrono>
#include <thread>

#include "terminal/serial/serial_port.h"

namespace kx::handcom {

namespace {

// The adapter needs its pauses between the steps; they are a few
// milliseconds at the start of a transfer.
bool IrStep(bool ok, int pauseMs) {
    if (ok) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    return ok;
}

}  // namespace

uint8_t IrControlByte(int baud) {
    if (baud <= 0) return 0x10;
    return uint8_t(((115200 / baud) >> 1) | 0x10);
}

bool InitIrAdapter(serial::TSerialPort& port, int baud) {
    return IrStep(port.Setup(9600), 1) && IrStep(port.SetRts(true), 10) && IrStep(port.SetDtr(true), 10) &&
           IrStep(port.SetDtr(false), 1) && IrStep(port.SetRts(false), 10) &&
           IrStep(port.WriteByte(IrControlByte(baud)), 1) && IrStep(port.Setup(baud) && port.SetRts(true), 1);
}

}  // namespace kx::handcom
