#pragma once
// The settings section "Handcom32": in Handcom32.ini of the per-user folder,
// or in the file the command line names after "#".
#include <string>

namespace kx::handcom {

struct TWindowPlace {
    int Left = 0;
    int Top = 0;
};

struct THandcomSettings {
    std::string Port = "COM1";  // at most 9 characters
    int Baud = 19200;
    int WaitLimit = 20;         // never below 1
    int Infrared = 0;
    bool AutoStart = false;
    bool ShowProgress = false;
    bool ShowErrors = false;
    bool SaveOnExit = true;
    bool HideWindows = false;
    TWindowPlace Base{50, 50};
    TWindowPlace Edit{70, 70};
    TWindowPlace Progress{90, 90};
    std::string DataFolder;    // empty: the current folder; at most 512
    std::string SystemFolder;  // the same, for Handcom32.log and .msg
};

// Handcom32.ini in the per-user folder.
std::string DefaultHandcomSettingsFile();
THandcomSettings LoadSettings(const std::string& fileName);
// False when the file could not be written.
bool SaveSettings(const std::string& fileName, const THandcomSettings& settings);

// folder + name, with "/" between them unless the folder ends with one; an
// empty folder is the current one.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace kx::handcom
