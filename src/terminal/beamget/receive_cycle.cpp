/*
 * Runs one transfer from the terminal through the infrared adapter into a text file. ReceiveOnce
 * opens the port, finds the adapter's current speed and switches it; receiveRecords then shakes
 * hands, opens the output and runs recordLoop; last, the file is closed, removed if the transfer
 * gave nothing usable, or offered for viewing. The steps share port_ and output_, so the port has
 * to be open and set up before the handshake. Results travel up as one number: above 0 the records
 * stored, 0 nothing received, -1 a failure after the handshake.
 */
#include "terminal/beamget/receive_cycle.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace kx::beamget {

namespace {

constexpr const char* kOpenFailed = "Otevření/vytvoření souboru se nezdařilo!";

// tm_mon counts from 0, so 0 gives '1', 8 gives '9', 9 (October) gives 'A' and 11 gives 'C': a
// month takes one character.
char MonthChar(int month) { return month < 9 ? char('1' + month) : char('A' + month - 9); }

// The next last character of an automatic name: digits, then A to Z; 0 past Z.
char NextNameChar(char c) {
    if (c == '9') return 'A';
    if (c == 'Z') return 0;
    return char(c + 1);
}

// A new file that must not exist, locked for this process.
std::FILE* CreateNew(const std::string& path, bool& existed) {
    // O_EXCL makes the existence test and the creation one step, so two processes cannot both
    // create the name. EEXIST is reported apart from other errors because the automatic naming
    // goes on to another name just in that case.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    existed = fd < 0 && errno == EEXIST;
    if (fd < 0) return nullptr;
    flock(fd, LOCK_EX | LOCK_NB);
    return fdopen(fd, "wb");
}

std::FILE* OpenLocked(const std::string& path, const char* mode) {
    std::FILE* f = std::fopen(path.c_str(), mode);
    // The lock does not wait: a file locked elsewhere gives null, just like one that cannot be
    // opened.
    if (f && flock(fileno(f), LOCK_EX | LOCK_NB) != 0) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

TReaderClock TReaderClock::System() {
    TReaderClock c;
    c.NowMs = [] {
        using namespace std::chrono;
        // The steady clock does not jump when the wall time is set. The 32-bit tick wraps after
        // about 49 days, and unsigned differences (now minus start) still come out right across
        // the wrap.
        return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    c.LocalTime = [] {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
    };
    return c;
}

std::string RecordChecksum(std::string_view bytes) {
    uint16_t sum = 0;
    // The cast matters where char is signed: a byte of 0x80 or more would otherwise be subtracted.
    // The bytes 00 41 42 sum to 0x0083 and give 83 00, low byte first.
    for (char c : bytes) sum = uint16_t(sum + static_cast<unsigned char>(c));
    char low = char(sum & 0xff), high = char(sum >> 8);
    // A CR inside the checksum would end the line early in readLine. A sum of 0x010D therefore
    // becomes 0E 01.
    if (low == '\r') low = 0x0E;
    if (high == '\r') high = 0x0E;
    return {low, high};
}

std::string AutoFileName(const std::tm& when, char last) {
    char buf[32];
    // 5 October 2024, 14:07 gives "4A051407.TXT": last digit of the year, month character, day,
    // hour, minute. Index 7 is the last digit of the minute, the one that a given last character
    // replaces.
    std::snprintf(buf, sizeof buf, "%d%c%02d%02d%02d.TXT", (when.tm_year + 1900) % 10, MonthChar(when.tm_mon),
                  when.tm_mday, when.tm_hour, when.tm_min);
    if (last) buf[7] = last;
    return buf;
}

TOutputFile OpenOutputFile(const TBeamgetSettings& s, const std::tm& now, const TReaderEvents& events) {
    auto fail = [&](const char* text) {
        if (s.ShowErrors && events.Error) events.Error(text, false);
        return TOutputFile{};
    };
    TOutputFile out;
    switch (EffectiveFileMode(s)) {
    case TFileMode::Append:
        // A failure shows up when the first record cannot be written.
        out.Path = ConfiguredFile(s);
        out.File = OpenLocked(out.Path, "ab");
        out.Opened = true;
        return out;
    case TFileMode::Overwrite:
        out.Path = ConfiguredFile(s);
        out.File = OpenLocked(out.Path, "wb");
        if (!out.File) return fail(kOpenFailed);
        out.Opened = true;
        return out;
    case TFileMode::NewName: {
        out.Path = ConfiguredFile(s);
        bool existed = false;
        out.File = CreateNew(out.Path, existed);
        if (!out.File) return fail(existed ? "Otevření souboru se nezdařilo!\n\nSoubor již existuje!" : kOpenFailed);
        out.Opened = true;
        return out;
    }
    case TFileMode::AutoName: {
        std::string name = AutoFileName(now);
        // Starts at the minute's own last digit and moves up: at 14:07 it tries 7, 8, 9, then A to
        // Z, 29 names at most.
        for (char last = name[7]; last; last = NextNameChar(last)) {
            out.Path = JoinFolder(s.OutputFolder, AutoFileName(now, last));
            bool existed = false;
            out.File = CreateNew(out.Path, existed);
            if (out.File) {
                out.Opened = true;
                return out;
            }
            // Any error other than an existing file would meet the next name too, so the search
            // ends.
            if (!existed) break;
        }
        // No free name up to "Z", or the folder cannot be written.
        return fail(kOpenFailed);
    }
    }
    return out;
}

TReceiveCycle::TReceiveCycle(const TBeamgetSettings& settings, TReaderClock clock, TReaderEvents events)
    : settings_(settings), clock_(std::move(clock)), events_(std::move(events)) {}

void TReceiveCycle::error(const std::string& text, bool warning) {
    if (settings_.ShowErrors && events_.Error) events_.Error(text, warning);
}

void TReceiveCycle::pause(uint32_t ms) {
    uint32_t start = clock_.NowMs();
    while (clock_.NowMs() - start < ms) ::poll(nullptr, 0, 1);
}

void TReceiveCycle::send(std::string_view bytes) { port_.Write(bytes); }

// RTS is low while bytes meant for the adapter itself are sent and high otherwise. The 100 ms
// pause follows every change, even a failed one.
bool TReceiveCycle::setSpeed(int baud, bool rts) {
    bool ok = port_.Setup(baud) && port_.SetDtr(true) && port_.SetRts(rts);
    pause(100);
    return ok;
}

bool TReceiveCycle::probeAdapterSpeed(int baud) {
    if (!setSpeed(baud, false)) return false;
    port_.WriteByte(0x0F);
    // The adapter answers at its own speed; what arrives within 100 ms counts.
    bool answered = false;
    uint32_t start = clock_.NowMs();
    while (!answered && clock_.NowMs() - start < 100) {
        unsigned char buf[16];
        int got = port_.Read(buf, sizeof buf);
        // Other bytes may surround the answer, so the whole buffer is searched for the echoed
        // 0x0F.
        for (int i = 0; i < got; ++i) answered = answered || buf[i] == 0x0F;
        if (got <= 0) ::poll(nullptr, 0, 1);
    }
    // RTS goes back up whether or not the adapter answered, which ends its command state before
    // the next speed is tried.
    setSpeed(baud, true);
    return answered;
}

bool TReceiveCycle::setUpIrAdapter() {
    if (!setSpeed(38400, true)) return false;
    int found = 0;
    // The adapter's present speed is unknown, since an earlier cycle may have left it at any of
    // these, so each is probed until one answers.
    for (int baud : {9600, 115200, 38400, 57600, 19200}) {
        if (probeAdapterSpeed(baud)) {
            found = baud;
            break;
        }
    }
    if (!found) return false;
    static const char codes[] = {'6', '5', '4', '3', '2'};
    setSpeed(found, false);
    // The middle byte is the code of the chosen speed, indexed like Speed: 0 (115200) sends '6', 4
    // (9600) sends '2'. An index outside 0 to 4 takes entry 0 instead of reading past the array.
    for (char byte : {char(0x07), codes[settings_.Speed >= 0 && settings_.Speed <= 4 ? settings_.Speed : 0], 'Q'}) {
        port_.WriteByte(uint8_t(byte));
        pause(100);
    }
    // The adapter was addressed at its old speed up to here; now the port follows it to the new
    // one.
    return setSpeed(SpeedBaud(settings_.Speed), true);
}

bool TReceiveCycle::openReaderPort() {
    if (!port_.Open(PortName(settings_.Port))) {
        error("Nelze otevřít COM port!");
        return false;
    }
    if (!setUpIrAdapter()) {
        port_.Close();
        error("Nelze nastavit IrDA zařízení!", true);
        return false;
    }
    return port_.Setup(SpeedBaud(settings_.Speed)) && port_.SetDtr(true) && port_.SetRts(true);
}

bool TReceiveCycle::readLine(std::string& line, uint32_t ms, size_t limit, bool& overflow) {
    line.clear();
    overflow = false;
    uint32_t start = clock_.NowMs();
    for (;;) {
        unsigned char byte = 0;
        int got = port_.Read(&byte, 1);
        if (got == 1) {
            // Past the limit bytes are read but dropped, so the line is still consumed up to its
            // CR and the next call starts on a fresh line.
            if (line.size() < limit) line.push_back(char(byte));
            else overflow = true;
            if (byte == '\r') return true;
            continue;
        }
        // The time is looked at when no byte is waiting, so input that has already arrived is
        // taken first. ms covers the whole line, not the gap between bytes.
        if (clock_.NowMs() - start >= ms) return false;
        pollfd p{port_.Fd(), POLLIN, 0};
        ::poll(&p, 1, 1);
    }
}

int TReceiveCycle::handshake() {
    int failed = 0;
    uint32_t wait = settings_.Online ? 500 : 2000;
    send("READ\r");
    for (;;) {
        std::string reply;
        bool overflow = false;
        bool complete = readLine(reply, wait, 10, overflow);
        if (complete && !overflow && reply == "ACK\r") return 1;
        // An overlong reply counts like silence. Offline the fourth such failure ends the attempt
        // after about 8 s with a message; online the fifth ends it after about 2.5 s without one,
        // as an absent terminal is normal there. Wrong but complete replies share the counter and
        // may go on to the sixth.
        if (!complete || overflow) {
            if (!settings_.Online && failed >= 3) {
                error("Čas pro spojení uplynul!");
                return 0;
            }
            if (settings_.Online && failed >= 4) return 0;
        } else if (failed >= 5) {
            error("Nelze navázat spojení!");
            return 0;
        }
        ++failed;
        send("READ\r");
    }
}

int TReceiveCycle::recordLoop() {
    int records = 0;
    int expected = 0;
    int naks = 0;
    for (;;) {
        std::string line;
        bool overflow = false;
        if (!readLine(line, 300, 255, overflow)) {
            // Counts time-outs in a row; a complete line, even a bad one, resets it. Ten are
            // answered with NAK and the eleventh gives up, after about 3.3 s of silence.
            if (naks >= 10) {
                error("Čas pro spojení uplynul!");
                return -1;
            }
            ++naks;
            send("NAK\r");
            continue;
        }
        naks = 0;
        // Bytes beyond 255 were dropped; the line still ends with its CR.
        if (overflow) line.back() = '\r';
        // Tested before the sequence byte: 'O' is 0x4F and cannot be a sequence, which runs from 0
        // to 9 as a raw byte, not a digit character.
        if (line == "OVER\r") return records;
        int sequence = static_cast<unsigned char>(line[0]);
        if (sequence != expected) {
            // The previous number again (2 when 3 is expected, 9 when 0 is) means the terminal
            // repeated a record already stored, so it is acknowledged without storing it twice.
            // Other numbers are refused.
            send(sequence == (expected + 9) % 10 ? "ACK\r" : "NAK\r");
            continue;
        }
        // Sequence, two checksum bytes and CR are the least a record can have; a shorter line
        // would make size() - 3 wrap around or leave no sequence byte.
        if (line.size() < 4) {
            send("NAK\r");
            continue;
        }
        // The checksum covers the sequence byte as well as the data. In 00 41 42 83 00 0D the body
        // is the first three bytes and the checksum the next two.
        std::string_view body(line.data(), line.size() - 3);
        if (RecordChecksum(body) != line.substr(line.size() - 3, 2)) {
            send("NAK\r");
            continue;
        }
        std::string data(body.substr(1));
        if (settings_.AddCr) data += '\r';
        if (settings_.AddLf) data += '\n';
        // The flush comes before the ACK, so a record is acknowledged after it has left the
        // program's buffer. A null File from a failed append open is caught here.
        if (!output_.File || std::fwrite(data.data(), 1, data.size(), output_.File) != data.size() ||
            std::fflush(output_.File) != 0) {
            error("Nelze zapsat do souboru!");
            return -1;
        }
        ++records;
        expected = (expected + 1) % 10;
        if (events_.BannerUpdate) events_.BannerUpdate(records);
        send("ACK\r");
    }
}

int TReceiveCycle::receiveRecords() {
    if (handshake() == 0) return 0;
    if (events_.BannerStart) events_.BannerStart();
    int result = -1;
    // Opened after the handshake, so a terminal that does not answer leaves an existing file
    // untouched.
    output_ = OpenOutputFile(settings_, clock_.LocalTime(), events_);
    if (output_.Opened) result = recordLoop();
    if (events_.BannerEnd) events_.BannerEnd();
    return result;
}

int TReceiveCycle::ReceiveOnce() {
    output_ = {};
    if (!openReaderPort()) return 0;
    int result = receiveRecords();
    port_.Close();
    if (output_.File) std::fclose(output_.File);
    output_.File = nullptr;
    // With no records or a broken transfer the file goes, including records already written. An
    // append file stays because it may hold older data, and Opened is false when NewName met an
    // existing file, which keeps that file from being deleted.
    if (output_.Opened && result <= 0 && EffectiveFileMode(settings_) != TFileMode::Append) {
        std::error_code ec;
        std::filesystem::remove(output_.Path, ec);
    }
    // A result of -1 brings no message here, as the failing step has already reported it through
    // error().
    if (settings_.ViewData) {
        if (result > 0) {
            char text[128];
            std::snprintf(text, sizeof text, "Hotovo : přijato %d záznamů.\nProhlédnout přijatá data?", result);
            if (events_.AskView && events_.AskView(text) && events_.OpenFile) events_.OpenFile(output_.Path);
        } else if (result == 0 && events_.Info) {
            events_.Info("Žádná data nebyla přijata!");
        }
    }
    return result;
}

}  // namespace kx::beamget
