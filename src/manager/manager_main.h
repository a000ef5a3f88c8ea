#pragma once
// The server manager program: its language, its one window, and SIGTERM or
// SIGINT closing that window as its close button does.
namespace kx::mngr {

int ManagerMain(int argc, char** argv);

}  // namespace kx::mngr
