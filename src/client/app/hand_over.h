#pragma once
// The program block's first step: a start that finds a client of the same
// user running hands its command line to it (or only wakes it up) and ends
// without a window of its own.
#include <optional>
#include <string>
#include <vector>

namespace kx {

class TCommandChannel;
class TMainTray;
class TfrmMain;

// The warning of a hand-over the running client did not accept.
inline constexpr const char* kHandOverFailed = "Předání příkazu se nezdařilo.";

// Reads CloseToTray, looks for a running client and hands over. The exit
// code when this process is done (0 handed over, 1 refused), nothing when
// it starts a client of its own.
std::optional<int> HandOverToRunningClient(const std::vector<std::string>& args);

// The running client's side: a restore request brings the window back from
// the tray, a command text runs through the main window's start command;
// both are refused while the main window closes.
void ServeHandOver(TCommandChannel& channel, TfrmMain& main, TMainTray& tray);

}  // namespace kx
