// The library's C surface. The wizard and the unattended setup are not
// part of this build yet: each one says so in the library's global log and
// answers its "nothing done" result.
#include "schemer/schemer_exports.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "schemer/conn_list.h"
#include "schemer/global_log.h"
#include "schemer/setup_runner.h"
#include "schemer/ui/edit_conn_line.h"

namespace {

// The texts the two-call exports keep between their calls.
std::mutex g_keptLock;
std::string g_connList;
std::string g_editedLine;

std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

// Second call: at most *size characters and a zero; false when cut.
bool CopyKept(const std::string& kept, char* buffer, int32_t* size) {
    const size_t n = std::min(kept.size(), static_cast<size_t>(*size));
    if (!buffer) return false;
    std::memcpy(buffer, kept.data(), n);
    buffer[n] = '\0';
    return n == kept.size();
}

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

bool EditConnStr(int32_t, char* buffer, int32_t* size) {
    if (!size) return false;
    try {
        std::lock_guard<std::mutex> guard(g_keptLock);
        if (*size > 0) return CopyKept(g_editedLine, buffer, size);
        const std::string line = Text(buffer);
        g_editedLine.clear();
        *size = 0;
        std::string edited;
        if (!kx::schemer::EditConnectionLine(line, edited)) return false;
        g_editedLine = edited;
        *size = static_cast<int32_t>(edited.size());
        return true;
    } catch (...) {
        *size = 0;
        return false;
    }
}

bool getConnList(const char* connListFile, char* buffer, int32_t* size) {
    if (!size) return false;
    try {
        std::lock_guard<std::mutex> guard(g_keptLock);
        if (*size > 0) return CopyKept(g_connList, buffer, size);
        const bool ok = kx::schemer::GetConnList(Text(connListFile), g_connList);
        *size = static_cast<int32_t>(g_connList.size());
        return ok;
    } catch (...) {
        *size = 0;
        return false;
    }
}

bool updateConnList(const char* connListFile, const char* lines) {
    try {
        return kx::schemer::UpdateConnList(Text(connListFile), Text(lines));
    } catch (...) {
        return false;
    }
}

}  // extern "C"
