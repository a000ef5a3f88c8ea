/*
 * Passes the process arguments on and returns HandcomMain's exit code.
 */
#include "terminal/handcom32/ui/handcom_main.h"

int main(int argc, char** argv) { return kx::handcom::HandcomMain(argc, argv); }
