#pragma once
// A loopback web server (python3 -m http.server) over a folder, for tests
// that load pages over http.
#include <QProcess>

#include <string>

namespace kx::test {

class HttpFolderServer {
public:
    explicit HttpFolderServer(const std::string& folder);
    ~HttpFolderServer();
    // 0 when the server did not start.
    int Port() const { return port_; }
    std::string Url(const std::string& path) const;

private:
    QProcess process_;
    int port_ = 0;
};

}  // namespace kx::test
