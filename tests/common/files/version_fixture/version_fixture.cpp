// Entry point of the version fixture library: where the library finds itself.
#include <string>

#include "common/files/folders.h"

extern "C" const char* KxVersionFixtureModulePath() {
    static const std::string path = kx::GetModulePath();
    return path.c_str();
}
