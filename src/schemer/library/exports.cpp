// The library's C surface: the setup wizard in its two modes, the
// unattended setup of a list, and the connection-list helpers.
#include "schemer/schemer_exports.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "schemer/conn_list.h"
#include "schemer/global_log.h"
#include "schemer/setup_runner.h"
#include "schemer/ui/edit_conn_line.h"
#include "schemer/ui/setup_wizard_run.h"

namespace {

// The texts the two-call exports keep between their calls.
std::mutex g_keptLock;
// Filled by the call with *size 0 and copied out by the call with a positive *size, both under
// g_keptLock. One text serves the whole process, so a copying call receives what the latest
// filling call left.
std::string g_connList;
std::string g_editedLine;

// A null pointer from the caller becomes an empty string, since building a std::string from null
// is undefined.
std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

// Second call: at most *size characters and a zero; false when cut.
bool CopyKept(const std::string& kept, char* buffer, int32_t* size) {
    // The cast needs a positive *size, which both callers check first. The buffer needs room for
    // *size + 1 bytes: with *size 5 and a kept text of 8 bytes, 5 are copied, the zero goes to
    // index 5 and the result is false.
    const size_t n = std::min(kept.size(), static_cast<size_t>(*size));
    if (!buffer) return false;
    std::memcpy(buffer, kept.data(), n);
    buffer[n] = '\0';
    return n == kept.size();
}

// An error that would leave an entry point goes to the library's global log.
void LogFailure(const char* entry, const char* what) {
    // Building the message can itself throw, for example when memory runs out, so it is done
    // inside the try.
    try {
        kx::schemer::LogMsg(std::string(entry) + ": " + what);
    } catch (...) {
        // Nothing may leave an entry point.
    }
}

}  // namespace

extern "C" {

// C callers cannot handle C++ exceptions, so both kinds are caught, logged and turned into
// srNothingDone. The two unnamed parameters are ignored.
int32_t dbSetup(void*, const char* connListFile, const char* serverFolder, const char* solutionFolder,
                const char* schemaFolder, int32_t) {
    try {
        return kx::schemer::RunInstallWizard(Text(connListFile), Text(serverFolder), Text(solutionFolder),
                                             Text(schemaFolder));
    } catch (const std::exception& e) {
        LogFailure("dbSetup", e.what());
    } catch (...) {
        LogFailure("dbSetup", "unknown error");
    }
    return kx::schemer::srNothingDone;
}

int32_t dbsSetup(void*, const char* connListFile, const char* serverFolder, const char* logFolder,
                 const char* solutions, const char* templates) {
    try {
        return kx::schemer::RunUpdateWizard(Text(connListFile), Text(serverFolder), Text(logFolder), Text(solutions),
                                            Text(templates));
    } catch (const std::exception& e) {
        LogFailure("dbsSetup", e.what());
    } catch (...) {
        LogFailure("dbsSetup", "unknown error");
    }
    return kx::schemer::srNothingDone;
}

// Has the same barrier as the wizards, but a failure is reported as false.
bool insSetup(int32_t, const char* serverFolder, const char* solutionsBaseFolder, const char* schemaFolder,
              const char* logFolder, const char* solutions, const char* databases) {
    try {
        return kx::schemer::RunListSetup(Text(serverFolder), Text(solutionsBaseFolder), Text(schemaFolder),
                                         Text(logFolder), Text(solutions), Text(databases));
    } catch (const std::exception& e) {
        LogFailure("insSetup", e.what());
    } catch (...) {
        LogFailure("insSetup", "unknown error");
    }
    return false;
}

// The buffer has two roles: with *size 0 it brings in the line to edit, with a positive *size it
// receives the result.
bool EditConnStr(int32_t, char* buffer, int32_t* size) {
    if (!size) return false;
    try {
        std::lock_guard<std::mutex> guard(g_keptLock);
        if (*size > 0) return CopyKept(g_editedLine, buffer, size);
        const std::string line = Text(buffer);
        // Cleared before the edit, so a cancelled or failed edit leaves neither an older text nor
        // a length behind.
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
        // The length is reported even when the result is false, so the caller should check both.
        const bool ok = kx::schemer::GetConnList(Text(connListFile), g_connList);
        *size = static_cast<int32_t>(g_connList.size());
        return ok;
    } catch (...) {
        *size = 0;
        return false;
    }
}

// A single call with no kept text, so it takes no lock; an exception is reported as false and is
// not logged.
bool updateConnList(const char* connListFile, const char* lines) {
    try {
        return kx::schemer::UpdateConnList(Text(connListFile), Text(lines));
    } catch (...) {
        return false;
    }
}

}  // extern "C"
