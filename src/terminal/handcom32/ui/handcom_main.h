#pragma once
// The start of Handcom32: the command line, the three windows, the loop.
namespace kx::handcom {

// The exit code: 2 for a command line over its limit, else 0.
int HandcomMain(int argc, char** argv);

}  // namespace kx::handcom
