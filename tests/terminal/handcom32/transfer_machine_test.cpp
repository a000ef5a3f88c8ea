/*
 * Steps a TTransferMachine through transfers by calling Tick and plays the terminal on the other
 * end of a pseudo-terminal. In a normal run the machine sends the start byte "S", records pass in
 * the Transfer state and are confirmed with "O" around Handshake, and "E" ends the transfer.
 * Start, TickUntil and Answer carry a test along that path, and the wire, the counters, the files
 * and the collected boxes show the result. Further tests cover silence, resumption, interruption,
 * direct and automatic start, and the last one checks the IR adapter alone.
 */
#include "terminal/handcom32/transfer_machine.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "common/text/code_pages.h"
#include "support/temp_dir.h"
#include "terminal/handcom32/handcom_messages.h"
#include "terminal/handcom32/ir_adapter.h"
#include "terminal/pty_terminal.h"

namespace {

using namespace kx::handcom;
using kx::test::PtyTerminal;

// One transfer driven tick by tick in the test's own thread; the terminal
// is the master of a pseudo-terminal pair.
class Handcom32Transfer : public ::testing::Test {
protected:
    void SetUp() override {
        oldDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());  // Handcom32.tmp lies in the current folder
        setenv("KX_COM3", terminal_.SlavePath().c_str(), 1);
        settings_.Port = "COM3";
        // A small limit keeps the tests of a silent terminal down to a few ticks.
        settings_.WaitLimit = 5;
        settings_.DataFolder = dir_.str();
        settings_.SystemFolder = dir_.str();
        THandcomEvents events;
        // Texts are collected instead of shown, since a real box would wait for an answer.
        events.ErrorBox = [this](const std::string& text) { boxes_.push_back(text); };
        events.CloseProgram = [this] { closed_ = true; };
        // Some tests add actions or switch AutoStart on after this point, so the machine has to
        // work on these very objects and not on copies. They are declared before machine_ and
        // outlive it.
        machine_ = std::make_unique<TTransferMachine>(settings_, actions_, events);
    }
    void TearDown() override {
        // The machine goes while its folder is still the current one; the process then leaves that
        // folder before dir_ is destroyed.
        machine_.reset();
        std::filesystem::current_path(oldDir_);
        unsetenv("KX_COM3");
    }

    void Start(const std::string& line) {
        TCommAction a = ParseActionLine(line);
        ASSERT_EQ(a.Error, 0) << line;
        machine_->Start(a);
    }
    // Ticks until the state is reached (at most max ticks).
    bool TickUntil(THandcomState state, int max = 200) {
        // The state is checked before the tick, so a state already reached costs no tick, and on
        // return the work of that state may still be to come.
        for (int i = 0; i < max; ++i) {
            if (machine_->State() == state) return true;
            machine_->Tick();
        }
        return machine_->State() == state;
    }
    // The terminal sends; the next tick finds the bytes waiting.
    void Answer(const std::string& bytes) {
        terminal_.Send(bytes);
        // poll only looks, so the bytes stay for the machine. The port must be open by now, which
        // is why tests tick to a waiting state first.
        pollfd p{machine_->Port().Fd(), POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 5000), 1);
    }
    std::string LogText() { return kx::Cp1250ToUtf8(kx::test::ReadFile(dir_ / "Handcom32.log")); }
    std::string MessageText() { return kx::Cp1250ToUtf8(kx::test::ReadFile(dir_ / "Handcom32.msg")); }
    // The 1 is the identity in the message, so tests that compare with this text start an action
    // 1.
    std::string Error(int n) { return FormatHandcom(n, 1, "COM3"); }
    bool EndsWith(const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }

    kx::test::TempDir dir_;
    std::filesystem::path oldDir_;
    PtyTerminal terminal_;
    THandcomSettings settings_;
    TActionTable actions_;
    std::unique_ptr<TTransferMachine> machine_;
    std::vector<std::string> boxes_;
    bool closed_ = false;
};

TEST_F(Handcom32Transfer, PackedBlockOnTheWire) {
    // The first byte is 'A' with its top bit set. Packing sends the low 7 bits of the seven bytes
    // and then one byte with the top bits, where the first one lands at 0x40.
    kx::test::WriteFile(dir_ / "blk.bin", std::string("\xC1\x41\x41\x41\x41\x41\x41", 7));
    Start("1;Blok;blk.bin;X;S;7;N;0;");
    ASSERT_TRUE(TickUntil(THandcomState::Handshake));
    EXPECT_EQ(terminal_.Receive(1), "S");
    Answer("O");
    ASSERT_TRUE(TickUntil(THandcomState::Transfer));
    // Reaching Transfer has not sent the block yet; this tick does.
    machine_->Tick();
    // 13 bytes: the letter, the length 7 in four places, seven data bytes and the byte of top
    // bits. The log counts the last 8 and leaves out the header of 5.
    EXPECT_EQ(terminal_.Receive(13), "X   7" + std::string(7, 'A') + "\x40");
    Answer("O");
    ASSERT_TRUE(TickUntil(THandcomState::Idle));
    EXPECT_EQ(terminal_.Receive(1), "E");
    EXPECT_EQ(machine_->Error(), 0);
    EXPECT_TRUE(EndsWith(LogText(), "OK - Akce '1'. Přeneseno 1 vět/bloků (8 bytes) přes port 'COM3'.\r\n"));
    EXPECT_EQ(MessageText(), "\r\n");
}

TEST_F(Handcom32Transfer, WindowsLettersSentPlain) {
    // Nine CP1250 bytes, four of them accented letters. With conversion W they go out as nine
    // plain letters, so the line keeps the length 9 of the action.
    kx::test::WriteFile(dir_ / "out.txt", "\x8el\x75\x9dou\xe8k\xfd\r\n\r\nnot sent\r\n");
    Start("1;Ven;out.txt;O;S;9;W;0;");
    ASSERT_TRUE(TickUntil(THandcomState::Handshake));
    EXPECT_EQ(terminal_.Receive(1), "S");
    Answer("O");
    ASSERT_TRUE(TickUntil(THandcomState::Transfer));
    machine_->Tick();
    EXPECT_EQ(terminal_.Receive(9), "Zlutoucky");
    Answer("O");
    ASSERT_TRUE(TickUntil(THandcomState::Idle));  // the empty line ends the file
    EXPECT_EQ(terminal_.Receive(1), "E");
    EXPECT_EQ(machine_->Records(), 1);
}

TEST_F(Handcom32Transfer, EmptyLineOfAVariableSend) {
    kx::test::WriteFile(dir_ / "v.txt", "\r\n");
    Start("1;Var;v.txt;o;S;10;N;0;");
    ASSERT_TRUE(TickUntil(THandcomState::Handshake));
    EXPECT_EQ(terminal_.Receive(1), "S");
    Answer("O");
    ASSERT_TRUE(TickUntil(THandcomState::Transfer));
    machine_->Tick();
    // For type o an empty line is a record of length 0 with its own header, whereas for type O it
    // ends the file.
    EXPECT_EQ(terminal_.Drain(), "L   0");
    Answer("O");
    ASSERT_TRUE(TickUntil(THandcomState::Idle));
    EXPECT_EQ(terminal_.Receive(1), "E");
    EXPECT_EQ(machine_->Records(), 1);
}

TEST_F(Handcom32Transfer, CountedRecordsAndBlocksReceived) {
    struct Case {
        const char* line;
        const char* header;
        const char* file;
        long records;
    };
    // Type i puts CR LF after a record, so the empty one leaves an empty line and counts. Type d
    // writes its blocks one after another, where an empty block leaves no trace.
    const Case cases[] = {
        {"1;Var;v.txt;i;S;10;N;0;", "L", "abc\r\n\r\n0123456789\r\n", 3},
        {"1;Blk;v.txt;d;S;10;N;0;", "D", "abc0123456789", 2},  // an empty block is not counted
    };
    for (const auto& c : cases) {
        Start(c.line);
        ASSERT_TRUE(TickUntil(THandcomState::Transfer));
        std::string h = c.header;
        for (const std::string& record : {h + "   3abc", h + "   0", h + "  120123456789"}) {
            Answer(record);  // the announced 12 is limited to the action's 10
            ASSERT_TRUE(TickUntil(THandcomState::Handshake, 5)) << record;
            ASSERT_TRUE(TickUntil(THandcomState::Transfer, 5));
        }
        Answer("E");
        ASSERT_TRUE(TickUntil(THandcomState::Idle, 5));
        EXPECT_EQ(machine_->Error(), 0);
        EXPECT_EQ(machine_->Records(), c.records);
        // Both cases use one machine and one file name. The second finds just its own data, so a
        // new transfer replaces the old content.
        EXPECT_EQ(kx::test::ReadFile(dir_ / "v.txt"), c.file);
        // One start byte, then one "O" for each of the three records, the empty one included.
        EXPECT_EQ(terminal_.Drain(), "SOOO");
    }
}

TEST_F(Handcom32Transfer, LineOfTheWrongLength) {
    // Seven characters against the length 8 of the action. The error has to reach the box, the log
    // and the message file with the same text.
    kx::test::WriteFile(dir_ / "out.txt", "1234567\r\n");
    Start("1;Ven;out.txt;O;S;8;N;0;");
    ASSERT_TRUE(TickUntil(THandcomState::Handshake));
    Answer("O");
    ASSERT_TRUE(TickUntil(THandcomState::Idle));
    EXPECT_EQ(machine_->Error(), 36);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], Error(36));
    EXPECT_TRUE(EndsWith(LogText(), Error(36) + "\r\n"));
    EXPECT_EQ(MessageText(), Error(36) + "\r\n");
}

TEST_F(Handcom32Transfer, TimeoutWithoutResumption) {
    kx::test::WriteFile(dir_ / "inv.txt", "old");
    Start("1;Inv;inv.txt;I;S;10;N;0;");
    ASSERT_TRUE(TickUntil(THandcomState::Transfer));
    // One good record arrives before the silence, so the failed transfer has something that must
    // not reach the target.
    Answer("0123456789");
    ASSERT_TRUE(TickUntil(THandcomState::Handshake));
    ASSERT_TRUE(TickUntil(THandcomState::Transfer));
    EXPECT_EQ(terminal_.Receive(2), "SO");
    ASSERT_TRUE(TickUntil(THandcomState::Idle, 20));  // five empty reads, then the end
    EXPECT_EQ(machine_->Error(), 32);
    EXPECT_EQ(kx::test::ReadFile(dir_ / "inv.txt"), "old");  // target untouched
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], Error(32));
}

TEST_F(Handcom32Transfer, ResumptionStoresARepeatedRecordOnce) {
    // The 1 in the eighth field switches resumption on; with 0, as in the test before, silence
    // leads to the end and not to Resync.
    Start("1;Inv;inv.txt;I;S;4;N;1;");
    ASSERT_TRUE(TickUntil(THandcomState::Transfer));
    for (int i = 1; i <= 5; ++i) {
        Answer("rec" + std::to_string(i));
        ASSERT_TRUE(TickUntil(THandcomState::Handshake));
        ASSERT_TRUE(TickUntil(THandcomState::Transfer));
    }
    EXPECT_EQ(terminal_.Receive(6), "SOOOOO");
    ASSERT_TRUE(TickUntil(THandcomState::Resync, 20));  // the terminal went quiet
    // After "A" the terminal names record 5 in four bytes, lowest first. The explicit size 5 keeps
    // the zero bytes, at which a plain C string would end.
    Answer(std::string("A\x05\0\0\0", 5));
    ASSERT_TRUE(TickUntil(THandcomState::Transfer, 5));
    EXPECT_EQ(terminal_.Receive(1), "Y");
    Answer("rec5");  // the fifth again: not stored twice
    ASSERT_TRUE(TickUntil(THandcomState::Handshake, 5));
    ASSERT_TRUE(TickUntil(THandcomState::Transfer, 5));
    // The count stands at five after the repeated record, so this one is new and is stored as the
    // sixth.
    Answer("rec6");
    ASSERT_TRUE(TickUntil(THandcomState::Handshake, 5));
    ASSERT_TRUE(TickUntil(THandcomState::Transfer, 5));
    Answer("E");
    ASSERT_TRUE(TickUntil(THandcomState::Idle, 5));
    EXPECT_EQ(machine_->Error(), 0);
    EXPECT_EQ(kx::test::ReadFile(dir_ / "inv.txt"), "rec1\r\nrec2\r\nrec3\r\nrec4\r\nrec5\r\nrec6\r\n");
}

TEST_F(Handcom32Transfer, ResyncNobodyAnswers) {
    Start("1;Inv;inv.txt;I;S;4;N;1;");
    ASSERT_TRUE(TickUntil(THandcomState::Transfer));
    Answer("rec1");
    // The silence is waited out twice: first it leads from Transfer to Resync, then the wait there
    // ends with error 32.
    ASSERT_TRUE(TickUntil(THandcomState::Resync, 30));
    ASSERT_TRUE(TickUntil(THandcomState::Idle, 20));  // the limit of waits ends the wait
    EXPECT_EQ(machine_->Error(), 32);
    // rec1 did arrive, yet a failed transfer creates no target file.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "inv.txt"));
}

TEST_F(Handcom32Transfer, SendResyncNobodyAnswers) {
    kx::test::WriteFile(dir_ / "d.bin", "abcdef");
    Start("1;Blk;d.bin;D;S;3;N;1;");
    ASSERT_TRUE(TickUntil(THandcomState::Handshake));
    // Confirms the start byte only; the first block is left without an answer.
    Answer("O");
    ASSERT_TRUE(TickUntil(THandcomState::Recover, 30));  // no "O" for the first block
    ASSERT_TRUE(TickUntil(THandcomState::Idle, 30));
    EXPECT_EQ(machine_->Error(), 32);
    std::string wire = terminal_.Drain();
    // Nine bytes: "S", the header "D   3" and "abc". The next five name block 1, the unconfirmed
    // one, lowest byte first. What follows them is not checked.
    EXPECT_EQ(wire.substr(0, 9), "SD   3abc");
    EXPECT_EQ(wire.substr(9, 5), std::string("A\x01\0\0\0", 5));
}

TEST_F(Handcom32Transfer, InterruptLogsMessage34) {
    kx::test::WriteFile(dir_ / "out.txt", "12345678\r\n");
    Start("1;Ven;out.txt;O;S;8;N;0;");
    ASSERT_TRUE(TickUntil(THandcomState::Handshake));
    machine_->Interrupt();
    // The end may take up to two ticks and is reported like an error: number, box, log and message
    // file.
    ASSERT_TRUE(TickUntil(THandcomState::Idle, 2));
    EXPECT_EQ(machine_->Error(), 34);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], Error(34));
    EXPECT_TRUE(EndsWith(LogText(), Error(34) + "\r\n"));
    EXPECT_EQ(MessageText(), Error(34) + "\r\n");
}

TEST_F(Handcom32Transfer, DirectStartOfAnUnknownIdentity) {
    actions_.push_back(ParseActionLine("1;Ven;out.txt;O;S;8;N;0;"));
    // The empty name makes this action faulty, so it can be found but not started.
    actions_.push_back(ParseActionLine("2;;out.txt;O;S;8;N;0;"));
    machine_->SetDirectStart(99);
    // A single tick has to look up the identity, report the failure and ask for the end of the
    // program.
    machine_->Tick();
    EXPECT_TRUE(closed_);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "ERROR - Akce '99'. Komunikační akce nenalezena.");
    EXPECT_EQ(MessageText(), boxes_[0] + "\r\n");
    EXPECT_FALSE(machine_->Running());

    // This machine gets no callbacks, so the outcome is read from Handcom32.msg, which must hold
    // the new message alone and not the one before.
    TTransferMachine second(settings_, actions_, {});
    second.SetDirectStart(2);
    second.Tick();
    EXPECT_EQ(MessageText(), "ERROR - Akce '2'. Komunikační akce obsahuje chybné údaje.\r\n");
}

TEST_F(Handcom32Transfer, AutoStartText) {
    actions_.push_back(ParseActionLine("4;Inv;auto.txt;I;S;4;N;0;INV"));
    settings_.AutoStart = true;
    machine_->Tick();  // opens the watched port
    ASSERT_TRUE(machine_->Port().IsOpen());
    Answer("IN");
    machine_->Tick();  // part of the text does not match
    EXPECT_FALSE(machine_->Running());
    // The whole text comes again here, not just the missing "V".
    Answer("INV");
    machine_->Tick();
    EXPECT_TRUE(machine_->Running());
    EXPECT_EQ(machine_->Current().Identity, 4);
    // The order of the two calls matters: the first after the start gives the long interval, the
    // next one the short.
    EXPECT_EQ(machine_->NextInterval(), 1000);
    EXPECT_EQ(machine_->NextInterval(), 10);
}

TEST(Handcom32IrAdapter, ControlBytes) {
    const std::pair<int, int> cases[] = {{9600, 0x16}, {19200, 0x13}, {38400, 0x11}, {57600, 0x11}, {115200, 0x10}};
    for (auto [baud, byte] : cases) {
        // A new pair for each speed, so a byte left over from one case cannot pass for the next.
        PtyTerminal terminal;
        kx::serial::TSerialPort port;
        ASSERT_TRUE(port.OpenDevice(terminal.SlavePath()));
        ASSERT_TRUE(InitIrAdapter(port, baud));
        EXPECT_EQ(terminal.Receive(1), std::string(1, char(byte))) << baud;
    }
}

}  // namespace
