// The corpus of scripts: each corpus/NAME.pas run through kxscript prints
// exactly corpus/NAME.out and exits 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/fb_test_db.h"

namespace kx::test {
namespace {

// Binary mode keeps line ends as stored, so the comparison with a script's output is exact to the
// byte. A file that does not open reads as an empty text.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ScriptCorpus, EachScriptPrintsItsGoldenOutput) {
    std::vector<std::filesystem::path> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(KX_SCRIPT_CORPUS)) {
        if (entry.path().extension() == ".pas") scripts.push_back(entry.path());
    }
    // Without a lower bound, an emptied corpus directory would pass with no script run.
    ASSERT_GE(scripts.size(), 10u);
    for (const std::filesystem::path& script : scripts) {
        std::filesystem::path golden = script;
        golden.replace_extension(".out");
        // A missing golden file ends the whole test, while the checks below let the remaining
        // scripts run.
        ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
        const ProcessResult r = RunProcess({KX_KXSCRIPT, "run", script.string()});
        EXPECT_EQ(r.exitCode, 0) << script.filename() << ": " << r.output;
        EXPECT_EQ(r.output, ReadText(golden)) << script.filename();
    }
}

}  // namespace
}  // namespace kx::test
