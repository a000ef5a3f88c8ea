/*
 * Starts the built Handcom32 program as a separate process and plays the terminal on a
 * pseudo-terminal that KX_COM3 names as the port. The environment and the ini and dfn files have
 * to be in place before the process starts, since the child gets its copy of the environment at
 * that moment. The outcome is then judged by the exit code, the output and the files left in the
 * folder.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>

#include "common/text/code_pages.h"
#include "support/temp_dir.h"
#include "terminal/program_run.h"
#include "terminal/pty_terminal.h"

namespace {

using kx::test::PtyTerminal;
using kx::test::RunningProgram;

TEST(Handcom32Program, DirectStartReceivesAndEnds) {
    kx::test::TempDir dir;
    PtyTerminal terminal;
    setenv("KX_COM3", terminal.SlavePath().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("KX_USER_DIR", dir.str().c_str(), 1);
    std::string ini = (dir / "link.ini").string();
    // A limit of waits of 500 ticks: the terminal here answers at its own pace.
    kx::test::WriteFile(ini, "[Handcom32]\r\nCommunication=COM3,19200,500,0\r\nPathData=" + dir.str() +
                                 "\r\nPathSystem=" + dir.str() + "\r\n");
    kx::test::WriteFile(dir / "Handcom32.dfn", "7;Inventura;inv%d%m.txt;I;S;10;N;1;INV\r\n");
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char target[64];
    std::strftime(target, sizeof target, "inv%d%m.txt", &local);

    // The path as one token: "_" doubled, blanks as "_".
    std::string token;
    // A path such as /tmp/a_b c becomes /tmp/a__b_c.
    for (char c : ini) token += c == '_' ? std::string("__") : c == ' ' ? std::string("_") : std::string(1, c);
    RunningProgram program({KX_HANDCOM32, "7", "#" + token}, dir.str());
    EXPECT_EQ(terminal.Receive(1), "S");
    terminal.Send("0123456789");
    EXPECT_EQ(terminal.Receive(1), "O");
    terminal.Send("abcdefghij");
    EXPECT_EQ(terminal.Receive(1), "O");
    terminal.Send("E");
    auto code = program.Wait();
    ASSERT_TRUE(code.has_value()) << "Handcom32 did not end";
    EXPECT_EQ(*code, 0) << program.Output();
    // A record gains CR LF in the file, which the log does not count: 2 records of 10 make the 20
    // bytes expected below.
    EXPECT_EQ(kx::test::ReadFile(dir / target), "0123456789\r\nabcdefghij\r\n");
    EXPECT_EQ(kx::test::ReadFile(dir / "Handcom32.msg"), "\r\n");
    std::string log = kx::Cp1250ToUtf8(kx::test::ReadFile(dir / "Handcom32.log"));
    std::string tail = "OK - Akce '7'. Přeneseno 2 vět/bloků (20 bytes) přes port 'COM3'.\r\n";
    // With a shorter log the subtraction below would wrap around and substr would throw.
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
    unsetenv("KX_COM3");
}

TEST(Handcom32Program, ACommandLineOverItsLimitStartsNothing) {
    kx::test::TempDir dir;
    // 1100 characters exceed the 1024 that the output has to mention.
    RunningProgram program({KX_HANDCOM32, "7", std::string(1100, 'a')}, dir.str());
    auto code = program.Wait();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 2);
    EXPECT_NE(program.Output().find("1024"), std::string::npos);
}

}  // namespace
