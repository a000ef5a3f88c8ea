#pragma once
// The tests that create, change or list the accounts of the Firebird
// installation share its one security database. Run side by side, a test's
// isql-fb waiting on another test's server and that test waiting on the
// first can hold each other for ever; such a fixture holds this lock (an
// exclusive lock on one file for every test process of the machine) from
// its construction to its destruction, so those tests run one at a time.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kx::test {

class TFirebirdAccountsLock {
public:
    TFirebirdAccountsLock() {
        fd_ = ::open("/tmp/kx-test-firebird-accounts.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0) {
            }
    }
    ~TFirebirdAccountsLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    TFirebirdAccountsLock(const TFirebirdAccountsLock&) = delete;
    TFirebirdAccountsLock& operator=(const TFirebirdAccountsLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace kx::test
