#pragma once
// One receive cycle of beamget: the infrared adapter is switched to the
// chosen speed, the terminal is asked for its records ("READ"), each record
// line (sequence byte, data, 16-bit checksum, CR) is checked, stored and
// acknowledged, until "OVER". Reads never wait: the cycle polls the port
// against its clock, which tests replace.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include "terminal/beamget/beamget_settings.h"
#include "terminal/serial/serial_port.h"

namespace kx::beamget {

struct TReaderClock {
    std::function<uint32_t()> NowMs;   // a millisecond tick
    std::function<std::tm()> LocalTime;
    static TReaderClock System();
};

// What the windows do; any of them may be left empty.
struct TReaderEvents {
    std::function<void(const std::string& text, bool warning)> Error;  // title "Error"
    std::function<bool(const std::string& text)> AskView;              // Yes: open the file
    std::function<void(const std::string& text)> Info;                 // title "Přijatá data"
    std::function<void(const std::string& file)> OpenFile;
    std::function<void()> BannerStart;
    std::function<void(int records)> BannerUpdate;
    std::function<void()> BannerEnd;
};

// The 16-bit sum of the bytes, each checksum byte 0x0D sent as 0x0E.
std::string RecordChecksum(std::string_view bytes);
// "%d%c%02d%02d%02d.TXT" of the time, with the last character replaced.
std::string AutoFileName(const std::tm& when, char last = 0);

// An output file opened by mode; File null when it could not be opened
// (an append file that failed still counts as opened).
struct TOutputFile {
    std::FILE* File = nullptr;
    std::string Path;
    bool Opened = false;
};
TOutputFile OpenOutputFile(const TBeamgetSettings& s, const std::tm& now, const TReaderEvents& events);

class TReceiveCycle {
public:
    TReceiveCycle(const TBeamgetSettings& settings, TReaderClock clock = TReaderClock::System(),
                  TReaderEvents events = {});
    // Records stored (above 0), 0 when nothing was received or the port
    // could not be set up, -1 after a failure during the transfer.
    int ReceiveOnce();
    const std::string& OutputPath() const { return output_.Path; }

private:
    bool openReaderPort();
    bool setUpIrAdapter();
    bool probeAdapterSpeed(int baud);
    int receiveRecords();
    int handshake();
    int recordLoop();
    bool setSpeed(int baud, bool rts);
    void pause(uint32_t ms);
    void send(std::string_view bytes);
    // A line up to its CR within ms; false on time-out. At most limit bytes are kept.
    bool readLine(std::string& line, uint32_t ms, size_t limit, bool& overflow);
    void error(const std::string& text, bool warning = false);

    TBeamgetSettings settings_;
    TReaderClock clock_;
    TReaderEvents events_;
    serial::TSerialPort port_;
    TOutputFile output_;
};

}  // namespace kx::beamget
