#pragma once
// "OMS_command": the local socket through which a later start of the client
// hands its command line to the running one. It lies in the user's data
// folder, so instances with folders of their own never meet.
#include <QLocalServer>

#include <functional>
#include <string>
#include <vector>

namespace kx {

class TCommandChannel : public QObject {
public:
    // The socket's path in the user's data folder.
    static std::string SocketPath();
    // Hands the arguments to a running instance; false when none listens.
    static bool HandOver(const std::vector<std::string>& args);
    // Starts listening; each command line that arrives goes to onCommand.
    bool Listen(std::function<void(const std::vector<std::string>&)> onCommand);

private:
    QLocalServer server_;
    std::function<void(const std::vector<std::string>&)> onCommand_;
};

}  // namespace kx
