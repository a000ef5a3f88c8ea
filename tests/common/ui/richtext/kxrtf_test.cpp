// The kxrtf command line: its dump, its conversions and its errors.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <string>

#include "common/ui/richtext/rich_text_fixture.h"

namespace kx {
namespace {

// The exit code starts at -1, which none of the tests expects.
struct TKxRtfRun {
    int exitCode = -1;
    std::string out;
};

// Runs the tool to its end, for at most a minute. A crash gives -1, so it can't pass for a success
// or for a reported error. The error messages are expected on standard output too, so that is the
// stream returned.
TKxRtfRun RunKxRtf(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(KX_KXRTF), args);
    process.waitForFinished(60000);
    TKxRtfRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    return run;
}

QString KxRtfFixture(const char* name) { return QString::fromStdString(test::RichTextFixturePath(name)); }

TEST(KxRtf, DumpsConvertsAndDumpsAgain) {
    QTemporaryDir dir;
    for (const char* name : {"richedit", "word", "objects"}) {
        SCOPED_TRACE(name);
        const std::string golden = test::FixtureBytes(std::string(name) + ".dump");
        // The dump is compared with the stored one byte by byte, so a change in the dump's format
        // needs new golden files.
        const TKxRtfRun dump = RunKxRtf({"dump", KxRtfFixture((std::string(name) + ".rtf").c_str())});
        EXPECT_EQ(dump.exitCode, 0);
        EXPECT_EQ(dump.out, golden);
        const QString out = dir.filePath(QString::fromLatin1(name) + ".rtf");
        EXPECT_EQ(RunKxRtf({"convert", KxRtfFixture((std::string(name) + ".rtf").c_str()), out}).exitCode, 0);
        // The converted file must give the same dump as its original: whatever the dump shows has
        // to survive both writing and reading.
        EXPECT_EQ(RunKxRtf({"dump", out}).out, golden);
    }
}

TEST(KxRtf, TextOfRtfAndOfPlainFiles) {
    QTemporaryDir dir;
    const QString txt = dir.filePath(QStringLiteral("richedit.txt"));
    ASSERT_EQ(RunKxRtf({"convert", KxRtfFixture("richedit.rtf"), txt}).exitCode, 0);
    const std::string text = test::ReadBytes(txt.toStdString());
    // Compares the first line alone, which is enough to show that the accented letters came
    // through as UTF-8.
    EXPECT_EQ(text.substr(0, text.find('\n')), "Příliš žluťoučký kůň úpel á");
    // Plain files: UTF-8 after a byte-order mark, else windows-1250.
    const QString utf8 = dir.filePath(QStringLiteral("utf8.txt")), cp1250 = dir.filePath(QStringLiteral("cp1250.txt"));
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the tool reads it.
    std::ofstream(utf8.toStdString(), std::ios::binary) << "\xef\xbb\xbf" << text;
    // Bytes e8 and e1 are č and á in windows-1250. The e is written as \x65 because a plain e
    // after \xe8 would be read as another hex digit.
    std::ofstream(cp1250.toStdString(), std::ios::binary) << "\xe8\x65rven\xe1";
    // The tool drops the byte-order mark and ends its output with a newline of its own.
    EXPECT_EQ(RunKxRtf({"text", utf8}).out, text + "\n");
    EXPECT_EQ(RunKxRtf({"text", cp1250}).out, "červená\n");
}

TEST(KxRtf, ErrorsSayWhy) {
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.rtf"));
    {
        // The inner block closes the file before the tool opens it. Its 5000 open braces go well
        // past the limit of 1000 nested groups.
        std::ofstream out(bad.toStdString(), std::ios::binary);
        out << "{\\rtf1 " << std::string(5000, '{');
    }
    struct TCase {
        QStringList args;
        const char* out;
    };
    const TCase cases[] = {
        {{"dump", bad}, "error: groups nested deeper than 1000\n"},
        {{"dump", dir.filePath(QStringLiteral("missing.rtf"))}, "error: cannot read "},
        {{"convert", KxRtfFixture("richedit.rtf"), dir.filePath(QStringLiteral("x.doc"))},
         "error: the output must end in .rtf or .txt\n"},
        {{"list"}, "error: usage: "},
    };
    for (const TCase& c : cases) {
        const TKxRtfRun run = RunKxRtf(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.out;
        // rfind from position 0 tests whether the output starts with the message. The rest, such
        // as the temporary path or the usage text, isn't compared.
        EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << run.out;
    }
}

}  // namespace
}  // namespace kx
