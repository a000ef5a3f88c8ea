/*
 * Runs beamget as a child process while the test plays the adapter and the terminal on a
 * pseudo-terminal. A receiving test starts the program, answers its handshake in order, sends
 * records and OVER, and then waits for the exit code before it looks at the files. The fixture
 * passes the port and the program folder in environment variables, which the child inherits, so
 * they must be set before Start.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "support/argv_record.h"
#include "support/temp_dir.h"
#include "terminal/program_run.h"
#include "terminal/pty_terminal.h"

namespace {

using kx::test::PtyTerminal;
using kx::test::RunningProgram;

// The reader on COM2 of a pseudo-terminal, its settings file absent.
class BeamgetProgram : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KX_COM2", terminal_.SlavePath().c_str(), 1);
        setenv("KX_PROGRAM_DIR", dir_.str().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    void TearDown() override {
        unsetenv("KX_COM2");
        unsetenv("KX_PROGRAM_DIR");
    }
    std::unique_ptr<RunningProgram> Start(const std::string& mode) {
        // After the file come port 2, speed 5 and the mode, all counted from 1: mode "1"
        // overwrites and "2" appends. The two 1s after the mode add CR and LF to each stored
        // record.
        return std::make_unique<RunningProgram>(
            std::vector<std::string>{KX_BEAMGET, (dir_ / "INV.TXT").string() + ",2," + "5," + mode + ",1,1,0,0,0,0,10"},
            dir_.str());
    }
    // The adapter answers the first probe; the reader then sets 9600 bit/s
    // and asks for the records.
    void AdapterAndHandshake() {
        EXPECT_EQ(terminal_.Receive(1), "\x0f");
        terminal_.Send("\x0f");
        // The literal is split because the hex escape would otherwise take the 2 as one more
        // digit.
        EXPECT_EQ(terminal_.Receive(3), "\x07" "2Q");
        EXPECT_EQ(terminal_.ReceiveLine(), "READ\r");
        terminal_.Send("ACK\r");
    }
    void Record(const std::string& line, const std::string& reply) {
        terminal_.Send(line);
        EXPECT_EQ(terminal_.ReceiveLine(), reply) << "record " << testing::PrintToString(line);
    }

    kx::test::TempDir dir_;
    PtyTerminal terminal_;
};

TEST_F(BeamgetProgram, RecordsAckedStoredOnce) {
    auto program = Start("2");  // append
    AdapterAndHandshake();
    // The length is given because the record begins with a zero byte. That byte is the record's
    // number, then come the text and the checksum: 0x00 + 0x41 + 0x42 = 0x83, sent low byte first
    // as 83 00.
    Record(std::string("\x00" "AB\x83\x00\r", 6), "ACK\r");
    // The sum 0x01 + 0x0C is 0x0D, the carriage return that ends a record, so 0x0E is sent in its
    // place.
    Record(std::string("\x01\x0C\x0E\x00\r", 5), "ACK\r");
    Record(std::string("\x01\x0C\x0E\x00\r", 5), "ACK\r");  // a repeat: acknowledged, not stored
    // The right sum would be 0x02 + 0x58 = 0x5A, so two zero bytes must be refused.
    Record(std::string("\x02X\x00\x00\r", 5), "NAK\r");      // a bad checksum
    terminal_.Send("OVER\r");
    auto code = program->Wait();
    ASSERT_TRUE(code.has_value()) << "beamget did not end";
    // Exit code 1 is the good result, also when no record came; 2 is what a refused command line
    // gives.
    EXPECT_EQ(*code, 1) << program->Output();
    // Number and checksum are stripped before storing, and the single 0x0C shows that the repeat
    // was left out.
    EXPECT_EQ(kx::test::ReadFile(dir_ / "INV.TXT"), "AB\r\n\x0C\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "beamget.ini"));  // the command line never writes it
}

TEST_F(BeamgetProgram, NothingReceivedLeavesNoFile) {
    auto program = Start("1");  // overwrite
    AdapterAndHandshake();
    terminal_.Send("OVER\r");
    ASSERT_EQ(program->Wait(), std::optional<int>(1));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "INV.TXT"));
}

TEST_F(BeamgetProgram, NothingReceivedKeepsAnAppendedFile) {
    auto program = Start("2");
    AdapterAndHandshake();
    terminal_.Send("OVER\r");
    ASSERT_EQ(program->Wait(), std::optional<int>(1));
    // Appending creates the file even without a record, whereas overwriting leaves none behind.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "INV.TXT"));
    EXPECT_EQ(kx::test::ReadFile(dir_ / "INV.TXT"), "");
}

TEST_F(BeamgetProgram, AfterReadingProgramStartsWithoutAShell) {
    // The program of the settings file, a name with a blank and a quote.
    auto after = dir_ / "po čtení 'x'";
    std::filesystem::copy_file(KX_ARGV_RECORDER, after);
    std::filesystem::permissions(after, std::filesystem::perms::owner_all);
    // The thirteen lines begin with folder, file and program. The command line's INV.TXT wins over
    // A.TXT, but it has no place for a program, so that one still comes from here.
    kx::test::WriteFile(dir_ / "beamget.ini", dir_.str() + "/\r\nA.TXT\r\n" + after.string() +
                                                  "\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n2");
    setenv("KX_ARGV_FILE", (dir_ / "argv.txt").c_str(), 1);
    auto program = Start("1");
    AdapterAndHandshake();
    Record(std::string("\x00" "AB\x83\x00\r", 6), "ACK\r");
    terminal_.Send("OVER\r");
    ASSERT_EQ(program->Wait(), std::optional<int>(1));
    // The started program may still be at work when beamget has ended, so its record is waited
    // for.
    auto record = kx::test::WaitForArgvRecord(dir_ / "argv.txt");
    unsetenv("KX_ARGV_FILE");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->argv, std::vector<std::string>{after.string()});
    EXPECT_EQ(kx::test::ReadFile(dir_ / "INV.TXT"), "AB\r\n");
}

TEST_F(BeamgetProgram, ACommandLineOverItsLimitStartsNothing) {
    // The path has 261 characters and the whole argument 282, so it is over the limit of 254 that
    // the message must name.
    RunningProgram program({KX_BEAMGET, "/" + std::string(260, 'a') + ",2,5,2,1,1,0,0,0,0,10"}, dir_.str());
    ASSERT_EQ(program.Wait(), std::optional<int>(2));
    EXPECT_NE(program.Output().find("254"), std::string::npos);
}

}  // namespace
