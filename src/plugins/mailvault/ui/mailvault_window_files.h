#pragma once
// The files of the data box window: its INI (size, state and the filter
// boxes of the message lists) in the per-user plug-in folder, and in the
// per-user Logs folder the log every closed window appends to and the
// temporary log that keeps the window's own lines while the log view shows
// the log file.
#include <array>
#include <string>
#include <vector>

namespace mailvault {

std::string MailvaultIniFileName();
std::string MailvaultLogFileName();
std::string MailvaultTempLogFileName();

inline constexpr int kMailvaultMinWidth = 530;
inline constexpr int kMailvaultMinHeight = 580;

// The six filter boxes in this order.
inline constexpr std::array<const char*, 6> kFilterBoxKeys = {"ShowMarkReceive",      "ShowSavedReceive",
                                                               "ShowDeliveryOutbox",   "ShowAcceptanceOutbox",
                                                               "ShowMarkOutbox",       "ShowSavedOutbox"};

struct TMailvaultWindowState {
    int Width = kMailvaultMinWidth;
    int Height = kMailvaultMinHeight;
    int WindowState = 0;  // 0 normal, 1 minimised, 2 maximised
    std::array<bool, 6> Filters = {false, false, true, true, false, false};
};

// Defaults for a missing file or key; a file that cannot be read raises.
TMailvaultWindowState ReadWindowState(const std::string& fileName);
void WriteWindowState(const std::string& fileName, const TMailvaultWindowState& state);

// The lines of a text file (CR LF or LF ends); none when it does not exist.
std::vector<std::string> ReadLogLines(const std::string& fileName);
// Replaces the file by the lines, each ended by CR LF (the folder is made).
void WriteLogLines(const std::string& fileName, const std::vector<std::string>& lines);
// Adds the lines at the end of the file, as the window does when it closes.
void AppendLogLines(const std::string& fileName, const std::vector<std::string>& lines);

}  // namespace mailvault
