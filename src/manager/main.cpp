/*
 * Passes the command line to ManagerMain and returns its exit code.
 */
#include "manager/manager_main.h"

int main(int argc, char** argv) { return kx::mngr::ManagerMain(argc, argv); }
