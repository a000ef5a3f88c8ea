/*
 * Finds a free loopback port and tells whether a given process listens on one. The check takes two
 * steps: ListeningSockets collects the inodes of the sockets listening on the port, by netlink or,
 * failing that, from the proc tables, and ProcessListensOn then looks for one of them among the
 * open descriptors of the process. Inodes are kept as decimal text, the form that /proc shows.
 */
#include "support/listening_port.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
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
// Reading /proc/net/tcp walks every connection of the machine (thousands
// while the suite runs, and the whole hash table besides); kept for kernels
// without socket diagnostics.
std::set<std::string> ListeningSocketsFromTables(uint16_t port) {
    std::set<std::string> inodes;
    char wanted[16];
    // The tables show the port as four upper-case hex digits behind the address: 3050 becomes
    // :0BEA, and the last five characters of the local field are compared with it.
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    for (const char* name : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream table(name);
        std::string line;
        std::getline(table, line);  // the heading
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            // 0A is 10, the number of TCP_LISTEN.
            const bool listening = state == "0A";
            if (listening && local.size() >= 5 && local.compare(local.size() - 5, 5, wanted) == 0)
                inodes.insert(inode);
        }
    }
    return inodes;
}

// Asks the kernel for its listening TCP sockets of one address family only
// (sock_diag, as ss does); false when the kernel does not answer.
bool AddListeningSockets(uint8_t family, uint16_t port, std::set<std::string>& inodes) {
    const int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0) return false;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.request.sdiag_family = family;
    message.request.sdiag_protocol = IPPROTO_TCP;
    // A bit mask by state number: TCP_LISTEN is 10, so only bit 10 is set and the kernel leaves
    // out the established connections.
    message.request.idiag_states = 1u << TCP_LISTEN;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    bool answered = false;
    if (sendto(fd, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
        static_cast<ssize_t>(sizeof message)) {
        alignas(nlmsghdr) char buffer[16384];
        for (bool done = false; !done;) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            int left = static_cast<int>(n);
            for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
                if (h->nlmsg_type == NLMSG_DONE) {
                    // Only the closing message shows that the list is complete; an error message
                    // or a failed recv leaves answered false.
                    answered = done = true;
                    break;
                }
                if (h->nlmsg_type == NLMSG_ERROR) {
                    done = true;
                    break;
                }
                const auto* socket = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
                if (ntohs(socket->id.idiag_sport) == port) inodes.insert(std::to_string(socket->idiag_inode));
            }
        }
    }
    close(fd);
    return answered;
}

std::set<std::string> ListeningSockets(uint16_t port) {
    std::set<std::string> inodes;
    // Both families must answer. If either fails, the inodes gathered so far are dropped and the
    // tables are read afresh, so that half a list does not pass for a whole one.
    if (AddListeningSockets(AF_INET, port, inodes) && AddListeningSockets(AF_INET6, port, inodes)) return inodes;
    return ListeningSocketsFromTables(port);
}

}  // namespace

int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is still 0, which lets the kernel choose a free port; getsockname reads back its
    // choice.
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
        // In socket:[12345] 8 characters stand before the number and 1 after it, so substr(8, 14 -
        // 9) yields 12345. An unreadable link gives an empty text, which fails the first test
        // before back() is reached.
        if (target.rfind("socket:[", 0) == 0 && target.back() == ']' &&
            inodes.count(target.substr(8, target.size() - 9)))
            return true;
    }
    return false;
}

}  // namespace kx::test
