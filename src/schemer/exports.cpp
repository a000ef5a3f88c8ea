// The library's C surface. The wizard, the unattended setup and the
// connection-list exports are not part of this build yet: each one says so
// in the library's global log and answers its "nothing done" result.
#include "schemer/schemer_exports.h"

#include <string>

#include "schemer/global_log.h"
#include "schemer/setup_runner.h"

namespace {

void NotAvailable(const char* entry) {
    try {
        kx::schemer::LogMsg(std::string(entry) + ": není v této verzi knihovny k dispozici.");
    } catch (...) {
        // Nothing may leave an entry point.
    }
}

}  // namespace

extern "C" {

int32_t dbSetup(void*, const char*, const char*, const char*, const char*, int32_t) {
    NotAvailable("dbSetup");
    return kx::schemer::srNothingDone;
}

int32_t dbsSetup(void*, const char*, const char*, const char*, const char*, const char*) {
    NotAvailable("dbsSetup");
    return kx::schemer::srNothingDone;
}

bool insSetup(int32_t, const char*, const char*, const char*, const char*, const char*, const char*) {
    NotAvailable("insSetup");
    return false;
}

bool EditConnStr(int32_t, char*, int32_t* size) {
    NotAvailable("EditConnStr");
    if (size) *size = 0;
    return false;
}

bool getConnList(const char*, char*, int32_t* size) {
    NotAvailable("getConnList");
    if (size) *size = 0;
    return false;
}

bool updateConnList(const char*, const char*) {
    NotAvailable("updateConnList");
    return false;
}

}  // extern "C"
