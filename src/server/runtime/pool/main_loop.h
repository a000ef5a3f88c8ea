#pragma once
// The daemon's main loop: the io_context run on the main thread.
#include <asio/io_context.hpp>

namespace kx {

// Runs the io_context until it stops or runs out of work, as io.run() does.
// The workers' reports do not come here (they go to the sessions' own
// threads), so the main thread sleeps between its events.
void RunMainLoop(asio::io_context& io);

}  // namespace kx
