#include "support/listening_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// The inodes of the sockets listening on the port, from the kernel's tables.
std::set<std::string> ListeningSockets(uint16_t port) {
    std::set<std::string> inodes;
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    for (const char* name : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream table(name);
        std::string line;
        std::getline(table, line);  // the heading
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            const bool listening = state == "0A";
            if (listening && local.size() >= 5 && local.compare(local.size() - 5, 5, wanted) == 0)
                inodes.insert(inode);
        }
    }
    return inodes;
}

}  // namespace

int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t size = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    close(fd);
    return ntohs(addr.sin_port);
}

bool ProcessListensOn(int pid, uint16_t port) {
    if (pid <= 0) return false;
    const std::set<std::string> inodes = ListeningSockets(port);
    if (inodes.empty()) return false;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string target = fs::read_symlink(fd.path(), ec).string();
        if (target.rfind("socket:[", 0) == 0 && target.back() == ']' &&
            inodes.count(target.substr(8, target.size() - 9)))
            return true;
    }
    return false;
}

}  // namespace kx::test
