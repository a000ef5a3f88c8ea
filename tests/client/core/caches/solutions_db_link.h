#pragma once
// A database link of the solutions file: server, port, alias and user.
#include <string>
#include <utility>

#include "client/core/caches/solutions_file.h"

namespace kx::test {

inline TSolutionsDbLink DbLink(std::string server, std::string port, std::string alias, std::string user) {
    TSolutionsDbLink link;
    link.Server = std::move(server);
    link.Port = std::move(port);
    link.Alias = std::move(alias);
    link.User = std::move(user);
    return link;
}

}  // namespace kx::test
