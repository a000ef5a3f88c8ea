#pragma once
// Real SOCKS proxies on free loopback ports for connection tests: the Dante
// server (danted, SOCKS 4 and 5, with the "none" or the "username" method;
// the latter checks system accounts) and, as Dante has no SOCKS 4A, a small
// relay over Perl's IO::Socket::Socks for 4A. Each runs with its own files
// in a temporary folder and stops with the object.
#include <memory>
#include <string>

#include "common/files/process_utils.h"
#include "support/temp_dir.h"

namespace kx::test {

class SocksProxy {
public:
    ~SocksProxy();
    SocksProxy(const SocksProxy&) = delete;
    SocksProxy& operator=(const SocksProxy&) = delete;

    // Dante with the given SOCKS method ("none" or "username"). nullptr with
    // error set when it cannot run here.
    static std::unique_ptr<SocksProxy> StartDante(const std::string& socksMethod, std::string& error);
    // The SOCKS 4/4A relay.
    static std::unique_ptr<SocksProxy> StartSocks4A(std::string& error);

    int Port() const { return port_; }
    std::string PortText() const { return std::to_string(port_); }
    // The proxy's log (Dante), for messages of failed tests.
    std::string Log() const;

private:
    SocksProxy() = default;
    bool StartAndWait(const TProcessStart& start, std::string& error);

    TempDir dir_;
    TChildProcess process_;
    int port_ = 0;
};

// A system account for the proxy's user/password method: made once when we
// run as root. False (with the reason) when it cannot be made.
bool EnsureSocksTestUser(const std::string& user, const std::string& password, std::string& reason);

}  // namespace kx::test
