// kxdesign run as a user runs it: a stored form in, commands through the
// designer's operations, the written form out and read back by the factory.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/ui/designer/design_fixture.h"

namespace kx {
namespace {

using namespace design_test;

// ExitCode stays -1 for a process that did not exit normally, so a crash can't pass for the tool's
// own code 0 or 1. WroteOut tells a missing OUT from an empty one, which Written alone can't.
struct TDesignRun {
    int ExitCode = -1;
    std::string Out, Err, Written;
    bool WroteOut = false;
};

TDesignRun RunKxDesign(const std::vector<std::string>& commands, const std::string& form = kPlainForm) {
    // The directory is deleted when this function returns, so everything a test wants from OUT has
    // to be copied into the result first.
    QTemporaryDir dir;
    const QString in = dir.filePath("in.dfm"), out = dir.filePath("out.dfm");
    QFile inFile(in);
    inFile.open(QIODevice::WriteOnly);
    inFile.write(form.data(), static_cast<qint64>(form.size()));
    // Closing flushes the form to disk. Without it the tool could open an empty or partly written
    // IN.
    inFile.close();
    QStringList args{in, out};
    // Each command is one argument with its spaces kept, as no shell splits it: "move 4 8" arrives
    // whole.
    for (const auto& c : commands) args << ToQString(c);
    QProcess process;
    process.start(KX_KXDESIGN, args);
    process.waitForFinished(30000);
    TDesignRun run;
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = process.readAllStandardOutput().toStdString();
    run.Err = process.readAllStandardError().toStdString();
    QFile outFile(out);
    // Opening for reading doesn't create the file, so a failure here means that the tool left no
    // OUT behind.
    run.WroteOut = outFile.open(QIODevice::ReadOnly);
    if (run.WroteOut) run.Written = outFile.readAll().toStdString();
    return run;
}

TEST(DesignSurfaceCommandLine, InsertedControlReadsBackFromTheWrittenForm) {
    const TDesignRun run = RunKxDesign({"insert TButton frmTest 13 13 77 27", "insert TEdit pnlBox 9 9 50 20"});
    ASSERT_EQ(0, run.ExitCode) << run.Err;
    TDesigned back(run.Written);
    QWidget* button = back.W("Button");
    ASSERT_TRUE(button) << run.Written;
    // The edges snap to a grid of 4, not the size. Left 13 goes to 12 and right 13 + 77 = 90 to
    // 92, so the width is 80, where rounding 77 alone would give 76. Bottom 13 + 27 = 40 stays, so
    // the height is 28.
    EXPECT_EQ(QRect(12, 12, 80, 28), button->geometry());
    QWidget* edit = back.W("Edit");
    ASSERT_TRUE(edit);
    EXPECT_EQ(back.W("pnlBox"), edit->parentWidget());
    // Relative to the panel: left 9 goes to 8 and right 9 + 50 = 59 to 60, which makes 52. Bottom
    // 9 + 20 = 29 goes to 28, which makes 20.
    EXPECT_EQ(QRect(8, 8, 52, 20), edit->geometry());
}

TEST(DesignSurfaceCommandLine, CommandsChangeTheFormAsTheSurfaceDoes) {
    struct Case {
        std::vector<std::string> commands;
        std::vector<std::string> written;  // in this order in OUT
        std::vector<std::string> absent;
    };
    // Alignment in numbers: btnOK starts at 16, 200. With snap off, "move 1 1" puts it at 17, 201
    // and align brings it back to 16, 200. With a grid of 8, a move by 1 5 aims at 17, 205 and
    // ends at 16, 208. Deleting pnlBox takes its child edtInner along.
    const Case cases[] = {
        {{"select btnOK", "move 4 8", "resize 5 -1"}, {"object btnOK", "Left = 20", "Top = 208", "Width = 80", "Height = 24"}, {}},
        {{"select btnOK", "front"}, {"object edtName", "object pnlBox", "object btnOK"}, {}},
        {{"select pnlBox", "back"}, {"object pnlBox", "object btnOK", "object edtName"}, {}},
        {{"select edtName btnOK", "taborder"}, {"object btnOK", "TabOrder = 1", "object edtName", "TabOrder = 0",
                                                "object pnlBox", "TabOrder = 2"}, {}},
        {{"select edtInner", "copy", "paste frmTest"}, {"object edtInner", "Tag = 7", "object Edit: TEdit", "Tag = 7"}, {}},
        {{"select pnlBox", "cut", "paste"}, {"object btnOK", "object edtName", "object pnlBox", "object edtInner", "Tag = 7"}, {}},
        {{"select pnlBox", "delete"}, {"object edtName"}, {"pnlBox", "edtInner"}},
        {{"snap off", "select btnOK", "move 1 1", "snap on", "align"}, {"object btnOK", "Left = 16", "Top = 200"}, {}},
        {{"grid 8", "select btnOK", "move 1 5", "align"}, {"object btnOK", "Left = 16", "Top = 208"}, {}},
        {{"select edtName", "set Text Jan Novák", "set Color $00FF0000", "set Align alTop"},
         {"object edtName", "Text = 'Jan Nov'#225'k'", "Color = clBlue", "Align = alTop"}, {}},
    };
    for (const Case& c : cases) {
        const TDesignRun run = RunKxDesign(c.commands);
        ASSERT_EQ(0, run.ExitCode) << c.commands[0] << ": " << run.Err;
        size_t at = 0;
        for (const std::string& part : c.written) {
            // The next search starts where this match starts, not after it. A part listed twice
            // therefore needs another part between, as "object Edit: TEdit" stands between the two
            // "Tag = 7".
            at = run.Written.find(part, at);
            ASSERT_NE(std::string::npos, at) << c.commands.back() << ": " << part << "\n" << run.Written;
        }
        for (const std::string& part : c.absent) EXPECT_EQ(std::string::npos, run.Written.find(part)) << part;
        TDesigned back(run.Written);  // reads back
        // Writing what was read must give the same text again, so nothing the tool writes is lost
        // or reformatted by the factory.
        EXPECT_EQ(run.Written, back.Text());
    }
}

TEST(DesignSurfaceCommandLine, InspectPrintsTheRowsOfTheSelection) {
    const TDesignRun run = RunKxDesign({"select edtName", "inspect", "select edtName edtInner", "inspect"});
    ASSERT_EQ(0, run.ExitCode) << run.Err;
    // Both listings come in one stream. "Width = 121" belongs to the first, so the next "Align = "
    // opens the second. If either is missing, the search gives npos and the assertion below stops
    // the test before substr.
    const size_t second = run.Out.find("Align = ", run.Out.find("Width = 121"));
    ASSERT_NE(std::string::npos, second) << run.Out;
    const std::string one = run.Out.substr(0, second), both = run.Out.substr(second);
    EXPECT_NE(std::string::npos, one.find("Name = edtName\n"));
    EXPECT_NE(std::string::npos, one.find("Left = 16\n"));
    EXPECT_NE(std::string::npos, both.find("Height = 21\n"));
    // The two edits differ in Left, so the row is there with nothing after the sign.
    EXPECT_NE(std::string::npos, both.find("Left = \n"));
    // The leading line break keeps "Font.Name = " from matching. Name itself has no row for two
    // components.
    EXPECT_EQ(std::string::npos, both.find("\nName = "));
}

TEST(DesignSurfaceCommandLine, ErrorsStopWithoutWriting) {
    struct Case {
        std::vector<std::string> commands;
        std::string says;
    };
    // Several rows fail only after a select that works, so they also show that earlier good
    // commands leave no partial OUT. The second string is the word the message has to repeat.
    const Case cases[] = {
        {{"select edtName", "set Left abc"}, "abc"},
        {{"select edtName", "set Name btnOK"}, "btnOK"},
        {{"select nobody"}, "nobody"},
        {{"jump 3"}, "jump"},
        {{"insert TNoSuch frmTest 0 0 10 10"}, "TNoSuch"},
        {{"insert TButton btnOK 0 0 10 10"}, "btnOK"},
        {{"select btnOK", "move x 1"}, "x"},
    };
    for (const Case& c : cases) {
        const TDesignRun run = RunKxDesign(c.commands);
        EXPECT_EQ(1, run.ExitCode) << c.commands.back();
        const size_t error = run.Err.find("error: ");
        ASSERT_NE(std::string::npos, error) << run.Err;
        // The message must begin a line, though other output may come before it.
        EXPECT_TRUE(error == 0 || run.Err[error - 1] == '\n') << run.Err;
        EXPECT_NE(std::string::npos, run.Err.find(c.says)) << run.Err;
        EXPECT_FALSE(run.WroteOut) << c.commands.back();
    }
}

}  // namespace
}  // namespace kx
