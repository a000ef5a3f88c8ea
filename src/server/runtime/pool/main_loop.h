#pragma once
// The daemon's main loop: the io_context run on the main thread.
#include <asio/io_context.hpp>

namespace kx {

// Runs the io_context until it stops or runs out of work, as io.run() does.
// While a pool worker computes a request, the loop polls instead of
// sleeping for a short while: the worker's report then runs at once instead
// of after a wake-up of the main thread.
void RunMainLoop(asio::io_context& io);

}  // namespace kx
