/*
 * Keeps one process-wide logger and a background thread that saves it to a backup file. A static
 * object at the end of the file starts both when the library loads and stops them when it unloads.
 * Callers and the backup thread meet at g_lock: a message is appended under it, and the thread
 * copies the log to lines under it, then writes the file with the lock free. Shutdown has a fixed
 * order: the thread is joined first, without g_lock held, and the logger is destroyed after that.
 */
#include "schemer/global_log.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "schemer/module_paths.h"
#include "schemer/schemer_errors.h"

namespace kx::schemer {

TTHRLogBackup::TTHRLogBackup(TQV_Logger& logger, std::mutex& lock, std::string folder, std::string namePart)
    : logger_(logger), lock_(lock), folder_(std::move(folder)), namePart_(std::move(namePart)) {}

// A std::thread destroyed while joinable ends the process, so the join in Terminate has to happen
// before the members go.
TTHRLogBackup::~TTHRLogBackup() { Terminate(); }

void TTHRLogBackup::Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

// Can be called repeatedly, since a joined thread is no longer joinable. It must not run on the
// backup thread itself, which would then be joining itself.
void TTHRLogBackup::Terminate() {
    {
        // Set under the lock, so the change cannot fall between Run's check of the flag and its
        // wait, where the notification would be lost.
        std::lock_guard<std::mutex> guard(stateLock_);
        terminated_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::string TTHRLogBackup::FileName() const { return folder_ + "bkp" + namePart_ + ".xml"; }

namespace {
std::string TimeStampName() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d_%H-%M-%S", &tm);
    return buf;
}
}  // namespace

bool TTHRLogBackup::SaveOnce() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> guard(lock_);
        lines = SaveToLines(logger_, TLogSaveOptions{});
    }
    // Even an empty log gives three lines, so the initial -1 never matches and the first round
    // writes a file.
    if (static_cast<long>(lines.size()) == lastCount_) return true;
    try {
        // The error code keeps this call from throwing; a folder that is really missing shows up
        // as a failed save below.
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        SaveLogFile(lines, FileName());
        // Remembered after the write succeeded, so a failed save is tried again in the next round
        // even if the log has not grown.
        lastCount_ = static_cast<long>(lines.size());
    } catch (const ESchemerError&) {
        // The file cannot be created under this name: the next save goes to
        // a new file named by the time.
        namePart_ = TimeStampName();
    } catch (...) {
        return false;
    }
    return true;
}

void TTHRLogBackup::Run() {
    // Linux accepts a thread id here, so just this thread drops to the lowest priority, not the
    // host program.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
    std::unique_lock<std::mutex> state(stateLock_);
    while (!terminated_) {
        // Released during the save, so Terminate can set the flag without waiting for the disk.
        state.unlock();
        bool goOn = SaveOnce();
        state.lock();
        if (!goOn) break;
        wake_.wait_for(state, std::chrono::milliseconds(1000), [this] { return terminated_; });
    }
}

// ---------------------------------------------------------------- global log

namespace {
std::mutex g_lock;
std::unique_ptr<TQV_Logger> g_logger;
std::unique_ptr<TTHRLogBackup> g_backup;
}  // namespace

void StartGlobalLog(const std::string& backupFolder, const std::string& namePart) {
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_logger) return;
    g_logger = std::make_unique<TQV_Logger>();
    // Created after the logger it refers to. The new thread's first round waits for g_lock until
    // this function returns.
    g_backup = std::make_unique<TTHRLogBackup>(*g_logger, g_lock, backupFolder, namePart);
    g_backup->Start();
}

void StopGlobalLog() {
    std::unique_ptr<TTHRLogBackup> backup;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        backup = std::move(g_backup);
    }
    backup.reset();  // joins the thread outside the lock it takes itself
    std::lock_guard<std::mutex> guard(g_lock);
    g_logger.reset();
}

bool GlobalLogRunning() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_logger != nullptr;
}

void LogMsg(const std::string& text) {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_logger || !g_logger->Current()) return;
    g_logger->Log(text);
}

std::vector<std::string> GlobalLogLines() {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_logger) return {};
    return SaveToLines(*g_logger, TLogSaveOptions{});
}

}  // namespace kx::schemer

// ---------------------------------------------------------------- library load

namespace kx::schemer {
namespace {

// "<program>_<library>", the name part of the backup file.
std::string BackupNamePart() {
    namespace fs = std::filesystem;
    std::string name = fs::path(ProgramFileName()).stem().string();
    std::string library = fs::path(LibraryFileName()).stem().string();
    // A prefix test: program "setup" with library "libschemer.so" gives "setup_schemer".
    if (library.rfind("lib", 0) == 0) library = library.substr(3);
    if (!library.empty() && library != name) name += "_" + library;
    return name;
}

// Lives in this unit, after the state it uses, so that it is destroyed first.
struct LibraryLifetime {
    LibraryLifetime() {
        StartGlobalLog(LogBackupFolder(), BackupNamePart());
        LogMsg("start Schemer");
    }
    ~LibraryLifetime() { StopGlobalLog(); }
} g_lifetime;

}  // namespace
}  // namespace kx::schemer
