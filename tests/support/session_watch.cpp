/*
 * Keeps one connection to the server and asks over it which sessions are logged in. Each count
 * runs a fresh query through LoggedIn, which connects and logs in first when no client is held. A
 * failed answer drops the client, so the next ask starts again from the connection.
 */
#include "support/session_watch.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

namespace kx::test {

TSessionWatch::TSessionWatch(uint16_t port, std::string login) : port_(port), login_(std::move(login)) {}

bool TSessionWatch::LogIn() {
    if (client_) return true;
    auto client = std::make_unique<TLineClient>();
    if (!client->Connect(port_) || !client->ReadLine()) return false;
    client->SendLine("login " + login_);
    if (client->ReadLine().value_or("").find("loggedIn") == std::string::npos) return false;
    // Kept only after the login reply was accepted; on an earlier return the new client is
    // destroyed and client_ stays empty.
    client_ = std::move(client);
    return true;
}

std::optional<std::vector<std::string>> TSessionWatch::LoggedIn() {
    if (!LogIn()) return std::nullopt;
    client_->SendLine(std::to_string(++request_) + " getClients");
    const std::string head = client_->ReadLine().value_or("");
    std::smatch m;
    std::optional<std::string> list;
    // The header tells how many bytes the list has: "stream 120" asks for 120. A header without
    // that number leaves list empty, which is then handled like a failed read.
    if (std::regex_search(head, m, std::regex("stream (\\d+)"))) list = client_->ReadBytes(std::stoul(m[1]));
    if (!list) {
        client_.reset();
        return std::nullopt;
    }
    // One line per session after the header; a session that is only
    // connected has no database yet and ends with its port number.
    std::istringstream lines(*list);
    std::string line;
    std::getline(lines, line);
    std::vector<std::string> rows;
    while (std::getline(lines, line)) {
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        if (!line.empty() && !std::isdigit(static_cast<unsigned char>(line.back()))) rows.push_back(line);
    }
    return rows;
}

int TSessionWatch::Count() {
    const auto rows = LoggedIn();
    return rows ? static_cast<int>(rows->size()) : -1;
}

int TSessionWatch::CountEndingWith(std::string_view end) {
    const auto rows = LoggedIn();
    if (!rows) return -1;
    return static_cast<int>(std::count_if(rows->begin(), rows->end(), [&](const std::string& row) { return row.ends_with(end); }));
}

}  // namespace kx::test
