#include "terminal/beamget/beamget_settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/files/atomic_file.h"
#include "common/files/folders.h"

namespace kx::beamget {

namespace {

int ClampInterval(long n) {
    if (n < 1) return 2;
    return n > 9999 ? 9999 : int(n);
}

// A digit from first to last gives its distance from first, else def.
int DigitIndex(char c, char first, char last, int def) { return (c >= first && c <= last) ? c - first : def; }

bool Switch(char c, bool def) { return c == '1' ? true : c == '0' ? false : def; }

std::string SliceText(const std::string& text, size_t& pos, size_t limit) {
    size_t end = text.find("\r\n", pos);
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() : end + 2;
    return line.substr(0, limit);
}

char CharAt(const std::string& text, size_t pos) { return pos < text.size() ? text[pos] : '\0'; }

}  // namespace

TFileMode EffectiveFileMode(const TBeamgetSettings& s) {
    if (s.Online) {
        static const TFileMode online[] = {TFileMode::AutoName, TFileMode::Append, TFileMode::Overwrite};
        return online[(s.Mode >= 0 && s.Mode <= 2) ? s.Mode : 0];
    }
    static const TFileMode oneShot[] = {TFileMode::Overwrite, TFileMode::Append, TFileMode::NewName,
                                        TFileMode::AutoName};
    return oneShot[(s.Mode >= 0 && s.Mode <= 3) ? s.Mode : 0];
}

int SpeedBaud(int speed) {
    static const int bauds[] = {115200, 57600, 38400, 19200, 9600};
    return bauds[(speed >= 0 && speed <= 4) ? speed : 0];
}

std::string PortName(int port) { return "COM" + std::to_string((port >= 0 && port <= 8) ? port + 1 : 1); }

TBeamgetSettings DefaultBeamgetSettings(const std::string& programFolder) {
    TBeamgetSettings s;
    s.OutputFolder = programFolder;
    s.Program = programFolder;
    return s;
}

std::string BeamgetIniFile() { return GetModuleFolder() + "beamget.ini"; }

bool ReadBeamgetIni(const std::string& file, TBeamgetSettings& s) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    if (text.find("\r\n") == std::string::npos) return false;
    size_t pos = 0;
    s.OutputFolder = SliceText(text, pos, 254);
    s.OutputFile = SliceText(text, pos, 61);
    s.Program = SliceText(text, pos, 255);
    // Lines 4 to 12 hold one character each, three bytes apart.
    s.Port = DigitIndex(CharAt(text, pos), '1', '9', s.Port);
    s.Speed = DigitIndex(CharAt(text, pos + 3), '1', '5', s.Speed);
    s.Mode = DigitIndex(CharAt(text, pos + 6), '1', '4', s.Mode);
    bool* switches[] = {&s.AddCr, &s.AddLf, &s.ShowErrors, &s.ViewData, &s.AlwaysDialog, &s.Online};
    for (size_t i = 0; i < 6; ++i) *switches[i] = Switch(CharAt(text, pos + 9 + 3 * i), *switches[i]);
    if (pos + 27 < text.size()) s.Interval = ClampInterval(std::strtol(text.c_str() + pos + 27, nullptr, 10));
    else s.Interval = 2;
    return true;
}

std::string BeamgetIniText(const TBeamgetSettings& s) {
    auto bit = [](bool on) { return std::string(on ? "1" : "0"); };
    return s.OutputFolder + "\r\n" + s.OutputFile + "\r\n" + s.Program + "\r\n" + std::to_string(s.Port + 1) +
           "\r\n" + std::to_string(s.Speed + 1) + "\r\n" + std::to_string(s.Mode + 1) + "\r\n" + bit(s.AddCr) +
           "\r\n" + bit(s.AddLf) + "\r\n" + bit(s.ShowErrors) + "\r\n" + bit(s.ViewData) + "\r\n" +
           bit(s.AlwaysDialog) + "\r\n" + bit(s.Online) + "\r\n" + std::to_string(s.Interval);
}

bool WriteBeamgetIni(const std::string& file, const TBeamgetSettings& s) {
    try {
        WriteFileAtomic(file, BeamgetIniText(s));
        return true;
    } catch (const EFileError&) {
        return false;
    }
}

void ApplyBeamgetCommandLine(std::string_view line, TBeamgetSettings& s) {
    s.Port = 0;
    s.Speed = 0;
    s.Mode = 0;
    s.AddCr = s.AddLf = s.ShowErrors = s.ViewData = s.AlwaysDialog = true;
    s.Online = false;
    s.Interval = 2;
    size_t comma = line.find(',');
    std::string path(line.substr(0, comma));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) s.OutputFile = path.substr(0, 61);
    else {
        s.OutputFolder = path.substr(0, slash + 1).substr(0, 254);
        s.OutputFile = path.substr(slash + 1, 61);
    }
    if (comma == std::string_view::npos) return;
    std::string rest(line.substr(comma + 1));
    s.Port = DigitIndex(CharAt(rest, 0), '1', '9', s.Port);
    s.Speed = DigitIndex(CharAt(rest, 2), '1', '5', s.Speed);
    s.Mode = DigitIndex(CharAt(rest, 4), '1', '4', s.Mode);
    bool* switches[] = {&s.AddCr, &s.AddLf, &s.ShowErrors, &s.ViewData, &s.AlwaysDialog, &s.Online};
    for (size_t i = 0; i < 6; ++i) *switches[i] = Switch(CharAt(rest, 6 + 2 * i), *switches[i]);
    if (rest.size() > 18) s.Interval = ClampInterval(std::strtol(rest.c_str() + 18, nullptr, 10));
}

std::string ConfiguredFile(const TBeamgetSettings& s) {
    if (s.OutputFolder.empty() || s.OutputFolder.back() == '/') return s.OutputFolder + s.OutputFile;
    return s.OutputFolder + "/" + s.OutputFile;
}

}  // namespace kx::beamget
