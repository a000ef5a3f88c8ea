#pragma once
// What the main window does with a session's report views, SQL result texts
// and rights copies (installed on every session it opens).
#include <functional>
#include <string>

namespace kx {

class TfrmMain;
class TKartexOpenDatabase;

void InstallSessionToolHandlers(TfrmMain& main, TKartexOpenDatabase& session);

// The next free "SqlRes_" + three digits + ".txt" of the folder, written
// with the text; empty when it cannot be written.
std::string WriteSqlResultFile(const std::string& folder, const std::string& text);
// Where a received report view goes: a web archive a new unique ".mht"
// file of the folder, any other stream unpacked as a report package; the
// file to show, empty when there is none.
std::string StoreReportView(const std::string& folder, bool webArchive, const std::string& stream);

// Shows a text file (the user's text viewer unless replaced).
extern std::function<void(const std::string& file)> ShowTextFileHook;

}  // namespace kx
