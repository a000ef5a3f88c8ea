/*
 * Blocks the calling thread in io.run() and discards its handler count.
 */
#include "server/runtime/pool/main_loop.h"

namespace kx {

void RunMainLoop(asio::io_context& io) { io.run(); }

}  // namespace kx
