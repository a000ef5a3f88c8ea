#pragma once
// The library's process-wide installer log: start-up messages and the
// provider loads of every run, saved once a second by a low-priority backup
// thread while it grows. Runs log into their own TQV_Logger instead.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "schemer/installer_log.h"

namespace kx::schemer {

// Saves one logger to "<folder>bkp<name part>.xml" whenever its line count
// changed. The logger is read under the lock it is given.
class TTHRLogBackup {
public:
    TTHRLogBackup(TQV_Logger& logger, std::mutex& lock, std::string folder, std::string namePart);
    ~TTHRLogBackup();
    TTHRLogBackup(const TTHRLogBackup&) = delete;
    TTHRLogBackup& operator=(const TTHRLogBackup&) = delete;

    void Start();
    void Terminate();
    // One round of the loop: returns false when the thread has to end.
    bool SaveOnce();
    std::string FileName() const;

private:
    void Run();

    TQV_Logger& logger_;
    std::mutex& lock_;
    std::string folder_;
    std::string namePart_;
    long lastCount_ = -1;
    std::mutex stateLock_;
    std::condition_variable wake_;
    bool terminated_ = false;
    std::thread thread_;
};

// Library load and unload. Start takes the folder for the backup file (with
// a trailing '/') and the name part of its file name.
void StartGlobalLog(const std::string& backupFolder, const std::string& namePart);
void StopGlobalLog();
bool GlobalLogRunning();

// A plain line in the global log's current block; nothing without a log.
void LogMsg(const std::string& text);

// The global log as XML lines (without time attributes), taken under its lock.
std::vector<std::string> GlobalLogLines();

}  // namespace kx::schemer
