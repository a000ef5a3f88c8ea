// The schemer command line without the setup library beside it (a server
// installed without the desktop client): its windows are refused with a
// message that names what is missing, and nothing else is touched.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::schemer {
namespace {

namespace fs = std::filesystem;

TEST(SchemerWindows, WithoutTheSetupLibraryEachWindowIsRefusedWithAClearMessage) {
    test::TempDir root;
    fs::create_directories(root / "bin");
    const fs::path program = root / "bin" / "schemer";
    fs::copy_file(fs::path(KX_BINARY_DIR) / "bin" / "schemer", program);
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
    test::WriteFile(root / "list.txt", "");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--wizard"}, {"--dbs-wizard"}, {"--list", (root / "list.txt").string()}}) {
        std::vector<std::string> argv{program.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--log", root.str()});
        const test::ProcessResult run =
            test::RunProcess(argv, {"KX_PROGRAM_DIR=" + root.str(), "DISPLAY=", "WAYLAND_DISPLAY="});
        EXPECT_EQ(run.exitCode, 64) << args[0] << ": " << run.output;
        EXPECT_NE(run.output.find("the setup windows are not available (" + (root / "bin" / "libSchemer.so").string() +
                                  ", installed with the desktop client)"),
                  std::string::npos)
            << args[0] << ": " << run.output;
    }
    EXPECT_FALSE(fs::exists(root / "conn_srv.xml"));
}

}  // namespace
}  // namespace kx::schemer
