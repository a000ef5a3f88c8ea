#pragma once
// Whether xmllint reads a reply document as well-formed XML.
#include <fstream>
#include <string>

#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {

inline bool WellFormed(const std::string& bytes) {
    TempDir dir;
    const std::filesystem::path file = dir / "reply.xml";
    {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    return RunProcess({"xmllint", "--noout", file.string()}).exitCode == 0;
}

}  // namespace kx::test
