#pragma once
// The daemon's main loop: the io_context run on the main thread.
#include <asio/io_context.hpp>

namespace kx {

// Runs the io_context until it stops or runs out of work, as io.run() does.
// The workers' reports no longer come here (they go to the sessions' own
// threads, which poll for them), so the main thread simply sleeps between
// its events.
void RunMainLoop(asio::io_context& io);

}  // namespace kx
