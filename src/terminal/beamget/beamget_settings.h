#pragma once
// The settings of beamget: beamget.ini in the program folder (13 lines),
// the command line, and the defaults of both.
#include <string>
#include <string_view>

namespace kx::beamget {

inline constexpr size_t kMaxBeamgetCommandLine = 254;

struct TBeamgetSettings {
    std::string OutputFolder;  // at most 254 characters
    std::string OutputFile;    // at most 61
    std::string Program;       // the after-reading program, at most 255
    int Port = 0;              // 0 to 8: COM1 to COM9
    int Speed = 0;             // 0 115200, 1 57600, 2 38400, 3 19200, 4 9600
    int Mode = 0;              // index into the file mode list
    bool AddCr = true;
    bool AddLf = true;
    bool ShowErrors = true;
    bool ViewData = true;
    bool AlwaysDialog = true;
    bool Online = false;
    int Interval = 2;          // seconds, 1 to 9999
};

enum class TFileMode { Overwrite, Append, NewName, AutoName };

// What the mode index means with the online flag.
TFileMode EffectiveFileMode(const TBeamgetSettings& s);
int SpeedBaud(int speed);
std::string PortName(int port);

// The defaults without a settings file: output folder and program are the
// program folder.
TBeamgetSettings DefaultBeamgetSettings(const std::string& programFolder);
// beamget.ini of the program folder.
std::string BeamgetIniFile();
// Reads the file into s; false (s unchanged) when it is missing or its
// first line has no line break.
bool ReadBeamgetIni(const std::string& file, TBeamgetSettings& s);
bool WriteBeamgetIni(const std::string& file, const TBeamgetSettings& s);
std::string BeamgetIniText(const TBeamgetSettings& s);

// The command line's defaults, then its values:
// output path,port,speed,mode,CR,LF,errors,view,dialog,online,interval
void ApplyBeamgetCommandLine(std::string_view line, TBeamgetSettings& s);

// The configured file: the folder, a "/" unless it ends with one, the name.
std::string ConfiguredFile(const TBeamgetSettings& s);

}  // namespace kx::beamget
