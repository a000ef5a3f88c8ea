#pragma once
// The server's own files as the tests of their readers and writers find them
// (conn_srv.xml, ProductSrv.ini and their expected rewrites).
#include <filesystem>

namespace kx::test {

inline const std::filesystem::path kServerFiles = std::filesystem::path(KX_SOURCE_DIR) / "tests/common/protocol/server_files";

}  // namespace kx::test
