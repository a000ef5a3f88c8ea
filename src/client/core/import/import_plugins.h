#pragma once
// Import plug-ins: shared libraries (*.so) in the all-users plug-ins folder
// or below it, known by the values of their version section
// (IMPORT_PLUGIN=yes, LANGID of the current language). Each exports
//   uint16_t ImportPlugInExecute(void* app, void* form, char** data, char** report)
//   uint16_t ImportPlugInExecuteAuto(void* app, void* form, const char* params,
//                                    char** data, char** report)
// Result 0: data holds a database setup script, report a summary; 2: the
// user cancelled; any other: failure, report the error or null. The texts
// are UTF-8 and stay the plug-in's until it is unloaded: they are copied
// before that and never freed here.
#include <cstdint>
#include <string>
#include <vector>

#include "common/logging/errors.h"

namespace kx {

// A failure of an import plug-in call, reported with its text.
class EImportPlugInError : public EKxError {
public:
    using EKxError::EKxError;
};

using TImportPlugInExecute = uint16_t (*)(void* app, void* form, char** data, char** report);
using TImportPlugInExecuteAuto = uint16_t (*)(void* app, void* form, const char* params, char** data, char** report);

struct TImportPlugInEntry {
    std::string Path;
    std::string Caption;
    std::string Description;
};

// The import plug-ins of the folder tree for the language (compared in upper
// case); description texts take dbPlatformFormat (one %s) for the platform.
// Only files that, with every folder from the root folder down to them,
// belong to root or the user and that no one else may write are taken;
// refusals and unreadable folders are left out silently.
std::vector<TImportPlugInEntry> ListImportPlugIns(const std::string& folder, const std::string& langId,
                                                  const std::string& dbPlatformFormat);

// Empty when the library was built for this program's version, else the
// message why it may not run.
std::string ImportPlugInVersionError(const std::string& path);

struct TImportPlugInResult {
    int Result = 1;
    bool HasData = false;
    std::string Data;
    std::string Report;
};

// Loads the library, calls its interactive or automatic export and unloads
// it. Raises EImportPlugInError when it cannot be loaded or lacks the export;
// whatever the plug-in raises is passed on after the unload.
TImportPlugInResult CallImportPlugIn(const std::string& path, bool autoMode, const std::string& params, void* app,
                                     void* form);

// Writes the report (and, after an empty line, the automatic-mode parameters
// one a line, values of names holding "password" as ***) as the next free
// Import_NNN.log of the folder, created when missing. Empty report: nothing.
// The written file's name, empty when nothing was written.
std::string WriteImportLog(const std::string& logsFolder, const std::string& report, const std::string& autoParams);

}  // namespace kx
