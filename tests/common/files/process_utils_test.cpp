#include "common/files/process_utils.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "support/argv_record.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

const std::string kRecorder = KX_ARGV_RECORDER;

// Every case runs the argument recorder with its record file in a
// temporary folder.
class ProcessRun : public ::testing::Test {
protected:
    std::filesystem::path recordFile() const { return dir / "argv.txt"; }
    std::vector<std::string> recordedArgs() {
        auto record = test::WaitForArgvRecord(recordFile());
        EXPECT_TRUE(record) << "the recorder wrote nothing";
        return record ? record->argv : std::vector<std::string>{};
    }

    test::TempDir dir;
    test::ScopedEnv file{"KX_ARGV_FILE", recordFile().string()};
};

TEST(CommandLineCall, PlaceholdersDropAndTheDocumentComesLast) {
    const struct {
        const char* commandLine;
        const char* program;
        std::vector<std::string> args;
    } cases[] = {
        {"", "", {}},
        {"   ", "", {}},
        {"\"/opt/My Programs/run\" \"%1\" /r", "/opt/My Programs/run", {"/r", "/d/a b.txt"}},
        {"prog -x %1 -y", "prog", {"-x", "-y", "/d/a b.txt"}},
        // Arguments are tokens: a switch that also occurs inside the program
        // path leaves the path alone.
        {"/usr/bin/run /r %1", "/usr/bin/run", {"/r", "/d/a b.txt"}},
        {"msohtmed.exe %1", "msohtmed.exe", {"/d/a b.txt"}},
    };
    for (const auto& c : cases) {
        const TCommandLineCall call = BuildCommandLineCall("/d/a b.txt", c.commandLine);
        EXPECT_EQ(call.Program, c.program) << c.commandLine;
        EXPECT_EQ(call.Args, c.args) << c.commandLine;
    }
}

TEST(CommandLineCall, EnvironmentStrings) {
    test::ScopedEnv env("KX_TEST_VALUE", std::string("v"));
    test::ScopedEnv none("KX_TEST_MISSING", std::nullopt);
    EXPECT_EQ(ExpandEnvironmentStrings("a%KX_TEST_VALUE%b"), "avb");
    EXPECT_EQ(ExpandEnvironmentStrings("%KX_TEST_MISSING%/%KX_TEST_VALUE%"), "%KX_TEST_MISSING%/v");
    EXPECT_EQ(ExpandEnvironmentStrings("100% sure"), "100% sure");
    EXPECT_EQ(ExpandEnvironmentStrings("%%"), "%%");
}

TEST_F(ProcessRun, CommandLineSplitsIntoArgumentsWithoutAShell) {
    test::ScopedEnv exit("KX_ARGV_EXIT", std::string("7"));
    uint32_t code = 99;
    const std::string line = "\"" + kRecorder + "\" \"two words\" plain 'single' $HOME;echo `x` \"a|b\"";
    ASSERT_EQ(WinExecAndWait32(line, -1, code, dir.str()), 0u);
    EXPECT_EQ(code, 7u);
    const auto record = test::ReadArgvRecord(recordFile());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->currentDir, std::filesystem::canonical(dir.path()).string());
    EXPECT_EQ(record->argv,
              (std::vector<std::string>{kRecorder, "two words", "plain", "'single'", "$HOME;echo", "`x`", "a|b"}));
}

TEST_F(ProcessRun, ExitCodeOfAProgramAndOfAMissingOne) {
    test::ScopedEnv exit("KX_ARGV_EXIT", std::string("3"));
    uint32_t code = 99;
    EXPECT_TRUE(ShellExecAndWaitWithExitCode(kRecorder, "-a \"b c\"", "open", 1, code));
    EXPECT_EQ(code, 3u);
    EXPECT_EQ(recordedArgs(), (std::vector<std::string>{kRecorder, "-a", "b c"}));

    code = 99;
    EXPECT_FALSE(ShellExecAndWaitWithExitCode((dir / "no such program").string(), "", "", 1, code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(WinExecAndWait32("\"" + (dir / "missing").string() + "\"", -1, code), static_cast<uint32_t>(ENOENT));
    EXPECT_EQ(code, 0u);
}

TEST_F(ProcessRun, WaitSleepsUntilTheProcessEndsAndCanBeCancelled) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    test::ScopedEnv block("KX_ARGV_BLOCK", std::string("1"));
    TChildProcess child;
    ASSERT_EQ(child.Start({{kRecorder, "blocked"}, {}, fds[0]}), 0);
    close(fds[0]);
    EXPECT_FALSE(child.TryReap());

    TCancelToken cancel;
    cancel.Cancel();
    EXPECT_TRUE(cancel.IsCancelled());
    EXPECT_FALSE(WaitForProcess(child, &cancel));
    EXPECT_FALSE(child.Ended());

    // Closing the pipe lets the program end; the wait wakes up for it.
    std::thread closer([&] { close(fds[1]); });
    TCancelToken never;
    EXPECT_TRUE(child.Wait(&never));
    closer.join();
    EXPECT_TRUE(child.Ended());
    EXPECT_EQ(child.ExitCode(), 0u);
    EXPECT_EQ(recordedArgs(), (std::vector<std::string>{kRecorder, "blocked"}));
}

TEST_F(ProcessRun, CancelledWaitLeavesTheProgramRunning) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    test::ScopedEnv block("KX_ARGV_BLOCK", std::string("1"));
    TCancelToken cancel;
    cancel.Cancel();
    uint32_t code = 99;
    EXPECT_EQ(WinExecAndWait32("\"" + kRecorder + "\" still", fds[0], code, {}, &cancel),
              static_cast<uint32_t>(ECANCELED));
    EXPECT_EQ(code, 0u);
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(recordedArgs(), (std::vector<std::string>{kRecorder, "still"}));
}

TEST_F(ProcessRun, RegisteredCommandLineRunsWithTheDocument) {
    const std::string doc = (dir / "it's \"odd\" $x;.txt").string();
    EXPECT_GT(ExecuteCommandLine(doc, "\"" + kRecorder + "\" \"%1\" /r", "open"), 32);
    EXPECT_EQ(recordedArgs(), (std::vector<std::string>{kRecorder, "/r", doc}));
}

TEST_F(ProcessRun, DocumentsGoToTheDesktopOpener) {
    test::ScopedEnv opener("KX_DESKTOP_OPEN", kRecorder);
    const std::string doc = (dir / "report one.txt").string();
    test::WriteFile(doc, "x");
    EXPECT_TRUE(ShellExecAndWait(doc, "", "open"));
    EXPECT_EQ(recordedArgs(), (std::vector<std::string>{kRecorder, doc}));

    std::filesystem::remove(recordFile());
    EXPECT_EQ(ExecuteCommandLine(doc, "", "open"), kShellOk);
    EXPECT_EQ(recordedArgs(), (std::vector<std::string>{kRecorder, doc}));

    std::filesystem::remove(recordFile());
    EXPECT_TRUE(ShellExecAndWait("mailto:?subject=a%20b", "", "open"));
    EXPECT_EQ(recordedArgs(), (std::vector<std::string>{kRecorder, "mailto:?subject=a%20b"}));
}

TEST_F(ProcessRun, ShellResultsOfFailures) {
    test::ScopedEnv opener("KX_DESKTOP_OPEN", (dir / "no opener").string());
    const std::string doc = (dir / "doc.txt").string();
    EXPECT_EQ(ShellExecute("open", (dir / "missing.txt").string(), ""), 2);
    EXPECT_EQ(ShellExecute("open", (dir / "no folder" / "missing.txt").string(), ""), 3);
    test::WriteFile(doc, "x");
    EXPECT_EQ(ShellExecute("open", doc, ""), 31);
    bool offered = false;
    SetOpenWithHandler([&](const std::string& file) {
        offered = file == doc;
        return false;
    });
    EXPECT_EQ(ExecuteCommandLine(doc, "", "open"), 31);
    EXPECT_TRUE(offered);
    SetOpenWithHandler(nullptr);
    EXPECT_FALSE(ShellExec(doc, "", "open"));
}

}  // namespace
}  // namespace kx
