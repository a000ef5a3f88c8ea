#pragma once
// A private Firebird 3 server for tests that reach databases over TCP: its
// own root folder (the system's installation linked in, a firebird.conf with
// ServerMode = Super, a free loopback port and a security database of its
// own whose SYSDBA password is made for the run), started as a plain child
// process and stopped at the end. The machine's own Firebird configuration
// and service are never touched.
//
//   TFirebirdServer server;
//   ASSERT_TRUE(server.Start()) << server.Error();
//   std::string db = server.DatabaseText(dir / "a.fdb");  // localhost/<port>:<file>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {

class TFirebirdServer {
public:
    static constexpr std::chrono::milliseconds kStartWait{30000};
    // How long a SIGTERM gets before the server is killed: now and then the
    // engine's listener takes no notice of SIGTERM at all and polls on.
    static constexpr std::chrono::milliseconds kStopGrace{5000};

    // Prepares the root folder and the security database (no server yet).
    TFirebirdServer();
    // A running server is stopped.
    ~TFirebirdServer();
    TFirebirdServer(const TFirebirdServer&) = delete;
    TFirebirdServer& operator=(const TFirebirdServer&) = delete;

    // Starts the server (again) and waits until its port accepts; false with
    // Error() when it ended or did not listen in time.
    bool Start(std::chrono::milliseconds wait = kStartWait);
    // SIGTERM, SIGKILL after kStopGrace; true when the server is gone.
    bool Stop();
    bool Running();

    uint16_t Port() const { return port_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    const std::string& Error() const { return error_; }
    // "localhost/<port>:" and a database file behind it.
    std::string Prefix() const;
    std::string DatabaseText(const std::filesystem::path& file) const;
    // A folder for database files (the server runs as the test's user).
    std::filesystem::path DataDir() const { return temp_ / "data"; }

    // Runs isql-fb over TCP as SYSDBA with the script (UTF-8, stopping at the
    // first failed statement); its output, or std::runtime_error with it.
    std::string Isql(const std::string& database, const std::string& script) const;
    // One SELECT in list mode: its rows.
    std::vector<IsqlRow> Query(const std::string& database, const std::string& select) const;
    // Runs a Firebird tool (gbak, gfix) with the SYSDBA login added.
    ProcessResult Tool(std::vector<std::string> argv) const;

private:
    std::string Config() const;
    void Launch();
    bool Listen(std::chrono::steady_clock::time_point deadline);

    TempDir temp_;
    std::filesystem::path root_;
    std::string user_ = "SYSDBA";
    std::string password_;
    uint16_t port_ = 0;
    int pid_ = -1;
    bool started_ = false;
    std::string error_;
};

}  // namespace kx::test
