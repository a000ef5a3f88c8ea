/*
 * Runs one transfer over the serial port as a state machine in which a Tick runs one state. A
 * transfer goes through Open and Connect, then alternates between Transfer and Handshake once per
 * record until Finish and Close lead back to Idle. Lost contact leads through Recover, Resync and
 * Resume back into that loop, if the action allows it. A failing step stores a message number in
 * error_ and goes to Close, which frees the port and file and reports the outcome. While idle,
 * Tick handles the direct start or watches the port for a start text.
 */
#include "terminal/handcom32/transfer_machine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "terminal/handcom32/char_conversion.h"
#include "terminal/handcom32/handcom_messages.h"
#include "terminal/handcom32/ir_adapter.h"

namespace kx::handcom {

namespace {

constexpr const char* kTempFile = "Handcom32.tmp";

// A count of 80 with 'L' gives "L  80", five bytes for counts up to 9999. receiveCounted reads the
// same form.
std::string CountedHeader(char letter, int count) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%4d", letter, count);
    return buf;
}

// 300 is sent as the bytes 2c 01 00 00 (hex).
std::string LittleEndian32(long value) {
    std::string out(4, '\0');
    auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[size_t(i)] = char((v >> (8 * i)) & 0xff);
    return out;
}

long FromLittleEndian32(const unsigned char* bytes) {
    return long(int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                        uint32_t(bytes[3]) << 24));
}

// The temporary file replaces the target; across file systems it is copied.
bool ReplaceWithTemp(const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing target is no error; one that cannot be removed ends the attempt with the temporary
    // file still in place.
    if (fs::exists(target, ec) && !fs::remove(target, ec)) return false;
    fs::rename(kTempFile, target, ec);
    if (!ec) return true;
    ec.clear();
    if (!fs::copy_file(kTempFile, target, ec)) return false;
    fs::remove(kTempFile, ec);
    return true;
}

void Notify(const std::function<void()>& f) {
    // Calling an empty std::function throws, so events without a handler are skipped here.
    if (f) f();
}

template <typename F, typename T>
void Notify(const F& f, const T& value) {
    if (f) f(value);
}

}  // namespace

TTransferMachine::TTransferMachine(THandcomSettings& settings, TActionTable& actions, THandcomEvents events)
    : settings_(settings), actions_(actions), events_(std::move(events)) {}

TTransferMachine::~TTransferMachine() {
    if (file_) std::fclose(file_);
}

void TTransferMachine::Start(const TCommAction& action) {
    // The port may still be open from watching for a start text; open() opens it anew.
    port_.Close();
    // A copy, because open() replaces File with the expanded path and the table must keep the
    // pattern.
    action_ = action;
    state_ = THandcomState::Open;
    Notify(events_.TransferStarted);
}

void TTransferMachine::Interrupt() {
    if (!Running()) return;
    // Only the state changes here; the port and file are closed by close() in the next Tick.
    error_ = 34;
    state_ = THandcomState::Close;
}

void TTransferMachine::LogInterrupted() {
    results_.SetFolder(settings_.SystemFolder);
    results_.Report(FormatHandcom(34, int(action_.Identity), settings_.Port.c_str()));
}

void TTransferMachine::Tick() {
    if (state_ == THandcomState::Idle) {
        // Above 0 a direct start is waiting, 0 means none was asked for, and -1 means it has been
        // used, after which the port is not watched.
        if (directStart_ > 0) runDirectStart();
        else if (directStart_ == 0) watchAutoStart();
    } else {
        step();
    }
    // This runs only on entering the state. Ticks that stay in Transfer keep the partly received
    // record, while a new entry drops it together with the copy kept for resending.
    if (state_ == THandcomState::Transfer && previous_ != THandcomState::Transfer) {
        timeouts_ = 0;
        resendCount_ = -1;
        resend_.clear();
        announced_ = -1;
        received_.clear();
    }
    if (state_ == THandcomState::Handshake && previous_ != THandcomState::Handshake) timeouts_ = 0;
    // A resumption counts its own waits; its request and resync alternate.
    if (state_ == THandcomState::Recover && previous_ != THandcomState::Recover &&
        previous_ != THandcomState::Resync)
        timeouts_ = 0;
    previous_ = state_;
}

void TTransferMachine::step() {
    switch (state_) {
    case THandcomState::Idle: break;
    case THandcomState::Open: open(); break;
    case THandcomState::Connect: connect(); break;
    case THandcomState::Handshake: handshake(); break;
    case THandcomState::Transfer: transfer(); break;
    case THandcomState::Finish: finish(); break;
    case THandcomState::Close: close(); break;
    case THandcomState::Recover: recover(); break;
    case THandcomState::Resync: resync(); break;
    case THandcomState::Resume: resume(); break;
    }
}

void TTransferMachine::fail(int error) {
    error_ = error;
    state_ = THandcomState::Close;
}

bool TTransferMachine::countTimeout() {
    ++timeouts_;
    Notify(events_.ProgressLine2, FormatHandcom(30, long(timeouts_)));
    // With a limit of 20 the twentieth fruitless read in a row of waits returns true.
    return timeouts_ >= settings_.WaitLimit;
}

void TTransferMachine::open() {
    results_.SetFolder(settings_.SystemFolder);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    target_ = JoinPath(settings_.DataFolder, ExpandFilePattern(action_.File, local)).substr(0, 260);
    action_.File = target_;
    const char* port = settings_.Port.c_str();
    Notify(events_.Progress, FormatHandcom(17, port));
    if (!port_.Open(settings_.Port)) return fail(18);
    Notify(events_.Progress, FormatHandcom(19, port));
    if (!port_.Setup(settings_.Baud)) return fail(20);
    if (settings_.Infrared && !InitIrAdapter(port_, settings_.Baud)) return fail(47);
    if (action_.IsReceive()) {
        Notify(events_.Progress, FormatHandcom(22, kTempFile));
        std::error_code ec;
        std::filesystem::remove(kTempFile, ec);
        if (ec || !(file_ = std::fopen(kTempFile, "wb"))) return fail(23);
    } else if (action_.Type && std::strchr("OoDX", action_.Type)) {
        // The test above rules out type 0 first, because strchr would find the zero that ends its
        // string.
        Notify(events_.Progress, FormatHandcom(24, target_.c_str()));
        if (!(file_ = std::fopen(target_.c_str(), "rb"))) return fail(25);
    } else {
        return fail(26);
    }
    // From here until close() writes the result there is no message file, so an old result cannot
    // be taken for this transfer's.
    results_.DeleteMessage();
    records_ = total_ = shown_ = 0;
    confirmed_ = -1;
    error_ = 0;
    state_ = THandcomState::Connect;
}

void TTransferMachine::connect() {
    Notify(events_.Progress, std::string(HandcomMessage(28)));
    port_.WriteByte(uint8_t(action_.StartByte));
    // A receiver expects data right after the start byte, whereas a sender must first get an 'O'.
    state_ = action_.IsReceive() ? THandcomState::Transfer : THandcomState::Handshake;
}

void TTransferMachine::handshake() {
    // The count from a resumption applies only to the first record after it; left in place, it
    // would make storeRecord drop later new records.
    confirmed_ = -1;
    if (action_.IsReceive()) {
        port_.WriteByte('O');
        state_ = THandcomState::Transfer;
        return;
    }
    char byte = 0;
    int got = port_.Read(&byte, 1);
    // Any byte other than 'O' counts as lost contact at once, without waiting for the limit.
    if (got == 1) state_ = byte == 'O' ? THandcomState::Transfer : THandcomState::Recover;
    else if (countTimeout()) state_ = THandcomState::Recover;
}

void TTransferMachine::transfer() {
    switch (action_.Type) {
    case 'I': receiveFixed(); break;
    case 'i': receiveCounted('L', true); break;
    case 'd': receiveCounted('D', false); break;
    case 'O': sendFixed(); break;
    case 'o': sendVariable(); break;
    case 'D': sendBlock(false); break;
    case 'X': sendBlock(true); break;
    default: fail(26); return;
    }
    // Ticks that only wait leave the count unchanged and send no progress text.
    if (records_ != shown_) {
        Notify(events_.Progress, FormatHandcom(33, records_, total_));
        shown_ = records_;
    }
}

void TTransferMachine::finish() {
    error_ = 0;
    Notify(events_.Progress, FormatHandcom(38, records_, total_));
    // The file must be closed before it replaces the target, and a failed close means that
    // buffered data did not reach it.
    bool closed = !file_ || std::fclose(file_) == 0;
    file_ = nullptr;
    if (action_.IsReceive()) {
        if (!closed || !ReplaceWithTemp(target_)) error_ = 37;
    } else {
        // 'E' tells the other side that no more records follow.
        port_.WriteByte('E');
    }
    state_ = THandcomState::Close;
}

std::string TTransferMachine::errorText(int error) const {
    // Message 26 takes the type character where the other errors take the port name.
    if (error == 26) return FormatHandcom(26, int(action_.Identity), action_.Type ? action_.Type : ' ');
    return FormatHandcom(error, int(action_.Identity), settings_.Port.c_str());
}

void TTransferMachine::report(const std::string& text, bool box) {
    results_.Report(text);
    if (box) Notify(events_.ErrorBox, text);
}

void TTransferMachine::close() {
    port_.Close();
    if (file_) std::fclose(file_);
    file_ = nullptr;
    // The state is Idle before the event goes out, so a handler already finds the transfer ended.
    state_ = THandcomState::Idle;
    Notify(events_.TransferEnded);
    if (error_ == 0) {
        results_.AppendLog(FormatHandcom(39, int(action_.Identity), records_, total_, settings_.Port.c_str()));
        results_.WriteMessage("");
    } else {
        // The box is held back only when auto-start is on and showing errors is off; the log and
        // message file are written either way.
        report(errorText(error_), !settings_.AutoStart || settings_.ShowErrors);
    }
    if (wasDirectStart_) Notify(events_.CloseProgram);
}

void TTransferMachine::recover() {
    // Without a record there is nothing to resume from, and bit 0 of Resume must be set: 1 and 3
    // allow it, 2 does not.
    if (records_ < 1 || !(action_.Resume & 1)) return fail(32);
    if (action_.IsReceive()) {
        Notify(events_.Progress, FormatHandcom(31, records_));
    } else {
        Notify(events_.Progress, FormatHandcom(35, records_));
        std::string request = "A" + LittleEndian32(records_);
        // 'X' transfers pack the request as well, so its 5 bytes become 6.
        port_.Write(action_.Type == 'X' ? Pack7Bit(request) : request);
    }
    state_ = THandcomState::Resync;
}

void TTransferMachine::resync() {
    unsigned char buf[5];
    // The receiver waits for 'A' and four count bytes, the sender for a single answer byte.
    int want = action_.IsReceive() ? 5 : 1;
    int got = port_.Read(buf, size_t(want));
    // Waiting for an answer has the same limit as every other wait.
    if (got <= 0) {
        if (countTimeout()) fail(32);
        else if (!action_.IsReceive()) state_ = THandcomState::Recover;
        return;
    }
    if (action_.IsReceive()) {
        // Anything else is dropped, and the receiver goes on listening.
        if (got == 5 && buf[0] == 'A') {
            confirmed_ = FromLittleEndian32(buf + 1);
            state_ = THandcomState::Resume;
        }
        return;
    }
    state_ = buf[0] == 'Y' ? THandcomState::Resume : THandcomState::Recover;
}

void TTransferMachine::resume() {
    if (action_.IsReceive()) {
        port_.WriteByte('Y');
        state_ = THandcomState::Transfer;
        return;
    }
    // -1 means that no record has been sent since Transfer was entered, so there is nothing to
    // repeat.
    if (resendCount_ >= 0) {
        if (action_.Type == 'o') port_.Write(CountedHeader('L', int(resend_.size())));
        else if (action_.Type == 'D') port_.Write(CountedHeader('D', int(resend_.size())));
        else if (action_.Type == 'X') port_.Write(CountedHeader('X', resendCount_));
        if (!resend_.empty()) port_.Write(resend_);
    }
    state_ = THandcomState::Handshake;
}

bool TTransferMachine::storeRecord(const std::string& bytes, bool lineEnds) {
    // If the sender reports 7 records and 7 are stored here, the repeat is dropped; with 6 stored
    // it is written as the seventh.
    if (confirmed_ != -1 && records_ >= confirmed_) return true;  // a repeat of a confirmed record
    std::string out = lineEnds ? bytes + "\r\n" : bytes;
    if (std::fwrite(out.data(), 1, out.size(), file_) != out.size()) {
        fail(23);
        return false;
    }
    ++records_;
    // The added CR LF is not part of the byte total.
    total_ += long(bytes.size());
    return true;
}

void TTransferMachine::receiveFixed() {
    char buf[kMaxBlock];
    // Asking only for the missing bytes leaves any that follow in the port for the next read.
    size_t missing = size_t(action_.Length) - received_.size();
    int got = port_.Read(buf, missing);
    if (got > 0) received_.append(buf, size_t(got));
    if (got == 1 && received_ == "E") {
        state_ = THandcomState::Finish;
        return;
    }
    if (received_.size() == size_t(action_.Length)) {
        std::string record;
        record.swap(received_);
        // After a write error fail() has already chosen Close, which must not be overwritten.
        if (storeRecord(record, true)) state_ = THandcomState::Handshake;
        return;
    }
    // Reads that bring only part of a record count too, so the whole record shares one limit.
    if (countTimeout()) state_ = THandcomState::Recover;
}

void TTransferMachine::receiveCounted(char header, bool lineEnds) {
    char buf[kMaxBlock];
    // -1 means the header is still being collected; afterwards announced_ holds the number of data
    // bytes to come.
    if (announced_ == -1) {
        int got = port_.Read(buf, 5 - received_.size());
        if (got > 0) received_.append(buf, size_t(got));
        if (received_ == "E") {
            state_ = THandcomState::Finish;
            return;
        }
        if (!received_.empty() && received_[0] != header) {
            state_ = THandcomState::Recover;
            return;
        }
        if (received_.size() < 5) {
            if (countTimeout()) state_ = THandcomState::Recover;
            return;
        }
        long n = std::strtol(received_.substr(1, 4).c_str(), nullptr, 10);
        // "L  80" with a Length of 64 gives 64, and a header without a number gives 0.
        announced_ = int(std::clamp<long>(n, 0, action_.Length));
        received_.clear();
    }
    if (announced_ == 0) {
        announced_ = -1;
        // An empty 'i' record is stored as an empty line; an empty 'd' block writes nothing.
        if (lineEnds && !storeRecord("", true)) return;
        state_ = THandcomState::Handshake;
        return;
    }
    int got = port_.Read(buf, size_t(announced_) - received_.size());
    if (got > 0) received_.append(buf, size_t(got));
    if (received_.size() == size_t(announced_)) {
        std::string record;
        record.swap(received_);
        announced_ = -1;
        if (storeRecord(record, lineEnds)) state_ = THandcomState::Handshake;
        return;
    }
    if (countTimeout()) state_ = THandcomState::Recover;
}

void TTransferMachine::sendRecord(char header, int count, const std::string& bytes, int total) {
    if (header) port_.Write(CountedHeader(header, count));
    if (!bytes.empty()) port_.Write(bytes);
    // The converted bytes are kept as sent, so resume() can repeat them without reading the file
    // again. The record is counted now, before the other side confirms it.
    resend_ = bytes;
    resendCount_ = count;
    ++records_;
    total_ += total;
    state_ = THandcomState::Handshake;
}

void TTransferMachine::sendFixed() {
    std::string line;
    TCrLineReader reader(file_);
    // The reader holds nothing but the file pointer, so a new one per call continues at the file's
    // position. An empty line ends a fixed-length transfer.
    if (!reader.ReadLine(line, kMaxBlock) || line.empty() || line == "\x1a") {
        state_ = THandcomState::Finish;
        return;
    }
    if (line.size() != size_t(action_.Length)) return fail(36);
    sendRecord(0, int(line.size()), ConvertForTerminal(line, action_.Conversion), int(line.size()));
}

void TTransferMachine::sendVariable() {
    std::string line;
    TCrLineReader reader(file_);
    // Here an empty line is a record of its own, sent as the header "L   0"; only the end of the
    // file or a lone 0x1a ends the transfer.
    if (!reader.ReadLine(line, kMaxBlock) || line == "\x1a") {
        state_ = THandcomState::Finish;
        return;
    }
    if (line.size() > size_t(action_.Length)) return fail(36);
    sendRecord('L', int(line.size()), ConvertForTerminal(line, action_.Conversion), int(line.size()));
}

void TTransferMachine::sendBlock(bool packed) {
    char buf[kMaxBlock];
    size_t got = std::fread(buf, 1, size_t(action_.Length), file_);
    if (got == 0) {
        state_ = THandcomState::Finish;
        return;
    }
    std::string bytes = ConvertForTerminal(std::string_view(buf, got), action_.Conversion);
    if (packed) bytes = Pack7Bit(bytes);
    // The header announces the unpacked count: 100 bytes go out as "X 100" followed by 115 packed
    // bytes, and the byte total grows by 115.
    sendRecord(packed ? 'X' : 'D', int(got), bytes, int(bytes.size()));
}

void TTransferMachine::watchAutoStart() {
    if (!settings_.AutoStart) {
        port_.Close();
        return;
    }
    if (!port_.IsOpen()) {
        results_.SetFolder(settings_.SystemFolder);
        bool opened = port_.Open(settings_.Port);
        if (opened && port_.Setup(settings_.Baud)) {
            Notify(events_.AutoPortOpened, true);
            return;
        }
        port_.Close();
        // Switching auto-start off keeps the same failure from being reported again on every idle
        // Tick.
        settings_.AutoStart = false;
        Notify(events_.AutoStartSwitchedOff);
        report(FormatHandcom(opened ? 44 : 43, settings_.Port.c_str()), true);
        return;
    }
    char buf[8];
    int got = port_.Read(buf, sizeof buf);
    if (got <= 0) return;
    std::string text(buf, size_t(got));
    for (const auto& a : actions_) {
        // What one read brings must equal the start text exactly. It holds at least one byte, so
        // actions without a start text do not match.
        if (a.Error != 0 || a.StartText != text) continue;
        Start(a);
        Notify(events_.Progress, std::string(HandcomMessage(45)));
        nextInterval_ = 1000;
        return;
    }
}

void TTransferMachine::runDirectStart() {
    int32_t id = directStart_;
    // Cleared before the search so that the direct start runs once, whatever its outcome.
    directStart_ = -1;
    wasDirectStart_ = true;
    results_.SetFolder(settings_.SystemFolder);
    for (const auto& a : actions_) {
        if (a.Identity != id) continue;
        if (a.Error != 0) break;
        Start(a);
        return;
    }
    bool found = false;
    // The search above stops at a faulty action too, so this second pass tells an action with
    // errors (42) from a missing one (41).
    for (const auto& a : actions_) found = found || a.Identity == id;
    action_ = TCommAction{};
    action_.Identity = id;
    report(FormatHandcom(found ? 42 : 41, int(id)), true);
    Notify(events_.CloseProgram);
}

}  // namespace kx::handcom
