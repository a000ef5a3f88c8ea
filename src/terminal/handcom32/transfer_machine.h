#pragma once
// One Handcom32 transfer at a time, advanced one step per Tick() (the
// window's 10 ms timer). Reads never block: waiting is staying in a state
// across ticks. The same tick watches the port for auto-start texts and
// starts a pending direct start. What the windows do is reached through
// THandcomEvents.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "terminal/handcom32/comm_action.h"
#include "terminal/handcom32/handcom_settings.h"
#include "terminal/handcom32/result_files.h"
#include "terminal/serial/serial_port.h"

namespace kx::handcom {

struct THandcomEvents {
    std::function<void(const std::string&)> Progress;          // replaces the progress text
    std::function<void(const std::string&)> ProgressLine2;     // its second line
    std::function<void()> TransferStarted;                     // show the progress window
    std::function<void()> TransferEnded;                       // hide it, refresh the controls
    std::function<void(const std::string&)> ErrorBox;          // message box, caption message 2
    std::function<void()> CloseProgram;                        // a direct start has ended
    std::function<void(bool started)> AutoPortOpened;          // minimise (unless focus says no)
    std::function<void()> AutoStartSwitchedOff;                // clear its check box
};

enum class THandcomState { Idle = 0, Open, Connect, Handshake, Transfer, Finish, Close, Recover, Resync, Resume };

class TTransferMachine {
public:
    TTransferMachine(THandcomSettings& settings, TActionTable& actions, THandcomEvents events);
    ~TTransferMachine();
    TTransferMachine(const TTransferMachine&) = delete;
    TTransferMachine& operator=(const TTransferMachine&) = delete;

    void Tick();
    // Starts the action (a copy; its file field is the pattern to use).
    void Start(const TCommAction& action);
    // The progress window's interrupt: error 34, the transfer closes.
    void Interrupt();
    // Identity from the command line, started on the next tick.
    void SetDirectStart(int32_t identity) { directStart_ = identity; }
    // The main window closes during a transfer: message 34 goes to the log
    // and the message file, without a box.
    void LogInterrupted();

    bool Running() const { return state_ != THandcomState::Idle; }
    THandcomState State() const { return state_; }
    int Error() const { return error_; }
    long Records() const { return records_; }
    const serial::TSerialPort& Port() const { return port_; }
    const TCommAction& Current() const { return action_; }
    // The interval of the next tick in ms: 1000 once after an auto-start.
    int NextInterval() {
        int n = nextInterval_;
        nextInterval_ = 10;
        return n;
    }

private:
    void step();
    void watchAutoStart();
    void runDirectStart();
    void open();
    void connect();
    void handshake();
    void transfer();
    void finish();
    void close();
    void recover();
    void resync();
    void resume();
    void fail(int error);
    bool countTimeout();
    std::string errorText(int error) const;
    void report(const std::string& text, bool box);

    void receiveFixed();
    void receiveCounted(char header, bool lineEnds);
    void sendFixed();
    void sendVariable();
    void sendBlock(bool packed);
    bool storeRecord(const std::string& bytes, bool lineEnds);
    void sendRecord(char header, int count, const std::string& bytes, int total);

    THandcomSettings& settings_;
    TActionTable& actions_;
    THandcomEvents events_;
    THandcomResults results_;
    serial::TSerialPort port_;
    std::FILE* file_ = nullptr;
    TCommAction action_;
    std::string target_;
    THandcomState state_ = THandcomState::Idle;
    THandcomState previous_ = THandcomState::Idle;
    int error_ = 0;
    int timeouts_ = 0;
    long records_ = 0, total_ = 0, shown_ = 0;
    long confirmed_ = -1;
    int announced_ = -1;
    std::string received_;
    std::string resend_;
    int resendCount_ = -1;
    int32_t directStart_ = 0;
    bool wasDirectStart_ = false;
    int nextInterval_ = 10;
};

}  // namespace kx::handcom
