#pragma once
// The main window's tools: template upload, the desktop link, the
// language report, the version information and the companion programs of
// the program folder. InstallMainTools creates their actions on the main
// window (found by name, as every action is) and connects them.
#include <string>
#include <vector>

namespace kx {

class TfrmMain;
struct TConnectionRec;

void InstallMainTools(TfrmMain& main);
// The actions that open a window of the current session or send a command
// request (acFilters, acTimeSheet, acEditShortCuts, acJoinClasses, ...).
void InstallMainWindowActions(TfrmMain& main);

// Uploads each template file in order (uploadTemplate, answered in place);
// a refusal or a broken header is one line of the message console. True
// when every file was stored: the completion box has been shown.
bool UploadTemplateFiles(TfrmMain& main, TConnectionRec& connection, const std::vector<std::string>& files);
// The upload's parameter text of a template file: "SOL_ID=<id>," then the
// location and an empty user, each quoted, then "attr=". Raises EKxError
// "Error in template definition." for a file without a template header.
std::string TemplateUploadParams(const std::string& fileName, int solutionId, std::string& bytes);

// The link named after the current desktop on the user's desktop, starting
// this program with that desktop; false when it could not be written.
bool CreateDesktopShellLink(TfrmMain& main, const std::string& iconFile);

// The companion program of the program folder (name without ".exe" first);
// empty when it is not there.
std::string CompanionProgramFile(const std::string& exeName);

// The language report: caption, a line break, the warnings (messages that
// do not begin "Lokalizace "), the message and missing-constant counts; the
// detail lists the messages, 40 asterisks and the missing constants.
struct TLanguageReport {
    std::string Text, Detail;
};
TLanguageReport LanguageReport(const std::string& caption);

}  // namespace kx
