// KxSrv4, the application server.
#include "server/runtime/server_host.h"

int main(int argc, char** argv) { return kx::RunServerProgram(argc, argv); }
