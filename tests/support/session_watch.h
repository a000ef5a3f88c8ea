#pragma once
// The sessions a server lists as logged in (getClients), asked through one
// session of the test's own for as long as the watch lives. A test that
// waits for another program's login asks many times: a new session for each
// ask left the earlier ones behind, closed but not yet gone from the
// server's list, and they counted as the program's.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/line_client.h"

namespace kx::test {

class TSessionWatch {
public:
    // login: the parameters of the watch's own login ("database=A,username=...").
    TSessionWatch(uint16_t port, std::string login);

    // The rows of the logged-in sessions, this watch's among them; nothing
    // when the server does not answer (the next ask connects again).
    std::optional<std::vector<std::string>> LoggedIn();
    // How many there are; -1 without an answer.
    int Count();
    // How many of them end with the text (a database file's name).
    int CountEndingWith(std::string_view end);

private:
    bool LogIn();

    uint16_t port_;
    std::string login_;
    std::unique_ptr<TLineClient> client_;
    int request_ = 0;
};

}  // namespace kx::test
