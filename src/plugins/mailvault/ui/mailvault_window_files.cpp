#include "plugins/mailvault/ui/mailvault_window_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/logging/errors.h"

namespace mailvault {
namespace {

std::string UserDataFolder() { return kx::ExpandEnvStr(kx::GetUserDataFolder(kx::TSpecialFolder::AppData)); }

void MakeParentFolder(const std::string& fileName) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path(), ec);
    if (ec) throw kx::EKxError("Nelze vytvořit složku " + std::filesystem::path(fileName).parent_path().string());
}

}  // namespace

std::string MailvaultIniFileName() { return UserDataFolder() + "PlugIns/MAILVAULT.ini"; }
std::string MailvaultLogFileName() { return UserDataFolder() + "Logs/MAILVAULT.log"; }
std::string MailvaultTempLogFileName() { return UserDataFolder() + "Logs/MailvaultTemp.log"; }

TMailvaultWindowState ReadWindowState(const std::string& fileName) {
    const kx::TIniDocument ini = kx::TIniDocument::Load(fileName);
    TMailvaultWindowState state;
    state.Width = ini.ReadInteger("Window", "Width", state.Width);
    state.Height = ini.ReadInteger("Window", "Height", state.Height);
    state.WindowState = ini.ReadInteger("Window", "WindowState", state.WindowState);
    for (size_t i = 0; i < kFilterBoxKeys.size(); ++i)
        state.Filters[i] = ini.ReadBool("Mailvault", kFilterBoxKeys[i], state.Filters[i]);
    return state;
}

void WriteWindowState(const std::string& fileName, const TMailvaultWindowState& state) {
    MakeParentFolder(fileName);
    // Other sections of the file (the signing certificates) stay as they are.
    kx::TIniDocument ini = kx::TIniDocument::Load(fileName);
    ini.WriteInteger("Window", "Width", state.Width);
    ini.WriteInteger("Window", "Height", state.Height);
    ini.WriteInteger("Window", "WindowState", state.WindowState);
    for (size_t i = 0; i < kFilterBoxKeys.size(); ++i) ini.WriteBool("Mailvault", kFilterBoxKeys[i], state.Filters[i]);
    ini.Save(fileName);
}

std::vector<std::string> ReadLogLines(const std::string& fileName) {
    std::vector<std::string> lines;
    std::error_code ec;
    if (!std::filesystem::exists(fileName, ec)) return lines;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw kx::EKxError("Nelze číst soubor " + fileName);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void WriteLogLines(const std::string& fileName, const std::vector<std::string>& lines) {
    MakeParentFolder(fileName);
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << "\r\n";
    if (!out) throw kx::EKxError("Nelze zapsat soubor " + fileName);
}

void AppendLogLines(const std::string& fileName, const std::vector<std::string>& lines) {
    std::vector<std::string> all = ReadLogLines(fileName);
    all.insert(all.end(), lines.begin(), lines.end());
    WriteLogLines(fileName, all);
}

}  // namespace mailvault
