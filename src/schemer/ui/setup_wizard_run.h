#pragma once
// The wizard and the unattended setup as the library's plain code calls
// them (no Qt in this header). Each makes a QApplication for the call when
// the host has none.
#include <cstdint>
#include <string>

namespace kx::schemer {

// dbSetup: the wizard in install mode; the result code of the last test or
// run, -1 when none completed.
int32_t RunInstallWizard(const std::string& connListFile, const std::string& serverFolder,
                         const std::string& solutionFolder, const std::string& schemaFolder);
// dbsSetup: the wizard in update-script mode (comma lists of solutions and templates).
int32_t RunUpdateWizard(const std::string& connListFile, const std::string& serverFolder, const std::string& logFolder,
                        const std::string& solutions, const std::string& templates);
// insSetup: every database of the lines set up in turn; true when all succeeded.
bool RunListSetup(const std::string& serverFolder, const std::string& solutionsBaseFolder,
                  const std::string& schemaFolder, const std::string& logFolder, const std::string& solutions,
                  const std::string& databases);

}  // namespace kx::schemer
