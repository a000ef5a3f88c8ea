/*
 * Hands the process arguments to BeamgetMain and returns its exit code.
 */
#include "terminal/beamget/ui/beamget_main.h"

int main(int argc, char** argv) { return kx::beamget::BeamgetMain(argc, argv); }
