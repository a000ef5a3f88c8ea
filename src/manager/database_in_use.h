#pragma once
// Whether a database file is open in a Firebird engine: every engine that
// opens the file (ours in SuperClassic mode takes a shared lock, a Super
// server an exclusive one) holds a flock on it, so an exclusive lock that
// cannot be had means someone works in it. A restore must not put a new
// file in its place then: the engine would go on writing into the old,
// unlinked one and every answered write would be lost.
#include <string>

namespace kx::mngr {

class TDatabaseFileHold {
public:
    enum class TState { Free, InUse, Failed };

    // Tries the exclusive lock; a missing file is free (nothing to replace).
    explicit TDatabaseFileHold(const std::string& database);
    // Releases the lock; engines may then open the file again.
    ~TDatabaseFileHold();
    TDatabaseFileHold(const TDatabaseFileHold&) = delete;
    TDatabaseFileHold& operator=(const TDatabaseFileHold&) = delete;

    TState State() const { return state_; }
    // The system's text when the file could not be opened.
    const std::string& ErrorText() const { return error_; }

private:
    int fd_ = -1;
    TState state_ = TState::Free;
    std::string error_;
};

// True while an engine holds the database file open.
bool IsDatabaseFileInUse(const std::string& database);

}  // namespace kx::mngr
