/*
 * Reads and writes the settings as a few ini keys, several of which pack values into one comma
 * list. LoadSettings and SaveSettings have to agree on the order within each list, since a value
 * is known only by its place. A settings file that cannot be loaded is not an error: loading goes
 * on with the default texts.
 */
#include "terminal/handcom32/handcom_settings.h"

#include <cstdlib>
#include <vector>

#include "common/files/folders.h"
#include "common/files/ini_file.h"

namespace kx::handcom {

namespace {

constexpr const char* kSection = "Handcom32";

std::vector<std::string> SplitAtCommas(const std::string& value) {
    std::vector<std::string> parts;
    size_t from = 0;
    // The list has at least one part, even for an empty value, so LoadSettings may use comm[0]
    // without a check. "a,,b" gives three parts, the middle one empty.
    for (;;) {
        size_t comma = value.find(',', from);
        parts.push_back(value.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return parts;
}

// A missing value or one that is no number reads as 0.
int NumberAt(const std::vector<std::string>& parts, size_t index) {
    return index < parts.size() ? int(std::strtol(parts[index].c_str(), nullptr, 10)) : 0;
}

// The default text replaces a missing key as a whole; a key with only one number, such as "50",
// gives 50 and 0.
TWindowPlace ReadPlace(const TIniDocument& ini, const char* key, const char* def) {
    auto parts = SplitAtCommas(ini.ReadString(kSection, key, def));
    return {NumberAt(parts, 0), NumberAt(parts, 1)};
}

std::string PlaceText(const TWindowPlace& place) {
    return std::to_string(place.Left) + "," + std::to_string(place.Top);
}

}  // namespace

std::string DefaultHandcomSettingsFile() { return GetUserDataFolder(TSpecialFolder::AppData) + "Handcom32.ini"; }

THandcomSettings LoadSettings(const std::string& fileName) {
    THandcomSettings s;
    TIniDocument ini;
    // A failed load leaves ini as it was constructed, and the reads below fall back to their
    // defaults.
    try {
        ini = TIniDocument::Load(fileName);
    } catch (const EKxError&) {
    }
    auto comm = SplitAtCommas(ini.ReadString(kSection, "Communication", "COM1,19200,20,0"));
    s.Port = comm[0].substr(0, 9);
    s.Baud = NumberAt(comm, 1);
    // A shortened value such as "COM1,19200" reads 0 here and is raised to 1, not to the default
    // 20, because defaults apply to the whole key.
    s.WaitLimit = std::max(1, NumberAt(comm, 2));
    s.Infrared = NumberAt(comm, 3);
    auto flags = SplitAtCommas(ini.ReadString(kSection, "Autoport", "0,0,0,1"));
    s.AutoStart = NumberAt(flags, 0) != 0;
    s.ShowProgress = NumberAt(flags, 1) != 0;
    s.ShowErrors = NumberAt(flags, 2) != 0;
    s.SaveOnExit = NumberAt(flags, 3) != 0;
    // The default text has four values, so this fifth one reads as 0, as it does in any file whose
    // list ends earlier.
    s.HideWindows = NumberAt(flags, 4) != 0;
    s.Base = ReadPlace(ini, "WindowBase", "50,50");
    s.Edit = ReadPlace(ini, "WindowEdit", "70,70");
    s.Progress = ReadPlace(ini, "WindowKomunikace", "90,90");
    s.DataFolder = ini.ReadString(kSection, "PathData", "").substr(0, 512);
    s.SystemFolder = ini.ReadString(kSection, "PathSystem", "").substr(0, 512);
    return s;
}

bool SaveSettings(const std::string& fileName, const THandcomSettings& s) {
    try {
        IniUpdate(fileName, [&](TIniDocument& ini) {
            // The order port, speed, wait limit, infrared is the one LoadSettings reads by index.
            ini.WriteString(kSection, "Communication",
                            s.Port + "," + std::to_string(s.Baud) + "," + std::to_string(s.WaitLimit) + "," +
                                std::to_string(s.Infrared));
            ini.WriteString(kSection, "Autoport",
                            std::to_string(int(s.AutoStart)) + "," + std::to_string(int(s.ShowProgress)) + "," +
                                std::to_string(int(s.ShowErrors)) + "," + std::to_string(int(s.SaveOnExit)) + "," +
                                std::to_string(int(s.HideWindows)));
            ini.WriteString(kSection, "WindowBase", PlaceText(s.Base));
            ini.WriteString(kSection, "WindowEdit", PlaceText(s.Edit));
            ini.WriteString(kSection, "WindowKomunikace", PlaceText(s.Progress));
            ini.WriteString(kSection, "PathData", s.DataFolder);
            ini.WriteString(kSection, "PathSystem", s.SystemFolder);
        });
        return true;
    } catch (const EKxError&) {
        return false;
    }
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace kx::handcom
