#pragma once
// What xmllint, an outside reader, finds at an XPath in a written file.
#include <filesystem>
#include <string>

#include "support/fb_test_db.h"

namespace kx::test {

// The value without its trailing line ends; "<none>" and xmllint's message
// when it finds nothing there or cannot read the file.
inline std::string XmllintXPath(const std::filesystem::path& file, const std::string& xpath) {
    const ProcessResult r = RunProcess({"xmllint", "--xpath", xpath, file.string()});
    std::string out = r.output;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return r.exitCode == 0 ? out : "<none> (" + out + ")";
}

}  // namespace kx::test
