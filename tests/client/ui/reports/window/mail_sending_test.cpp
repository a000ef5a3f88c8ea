// Mailing the shown page with a recording xdg-email on PATH: the page goes
// as one MailSend file with its style sheets inline, which still exists
// while the mail client runs; a web archive goes as itself; mode 2 does
// nothing; a failing mail client gives an error text.
#include <gtest/gtest.h>

#include <QDir>
#include <QTcpServer>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/reports/window/mail_sending.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/text/text_case.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// Binary mode keeps each byte as given, which the CRLF header lines of the web archive and the LF
// lines of the shell script both rely on. The stream is a temporary, so the file is closed when
// the statement ends and the next line of a test can already use it.
void WriteMailFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Whether the load succeeded is not passed on, so tests that want a file to be absent ask
// fs::exists instead.
std::string ReadText(const fs::path& file) {
    std::string text;
    LoadFileToString(text, file.string());
    return text;
}

// Puts a shell script named xdg-email first on PATH and reads back what it wrote into bin: record
// lists the arguments, attached is a copy of the attachment. PATH, HOME and KX_MAIL_STATUS belong
// to the whole process, so what a test changes there must be undone in TearDown.
class MailSendingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stand-in notes its arguments and, for each attachment, whether
        // it exists while it runs and what it holds.
        WriteMailFile(bin.path() / "xdg-email",
                  "#!/bin/sh\n"
                  "out=\"" + bin.path().string() + "/record\"\n"
                  ": > \"$out\"\n"
                  "prev=\"\"\n"
                  "for a in \"$@\"; do\n"
                  "  echo \"arg $a\" >> \"$out\"\n"
                  "  if [ \"$prev\" = \"--attach\" ] && [ -f \"$a\" ]; then echo \"exists $a\" >> \"$out\"; "
                  "cp \"$a\" \"" + bin.path().string() + "/attached\"; fi\n"
                  "  prev=\"$a\"\n"
                  "done\n"
                  "exit ${KX_MAIL_STATUS:-0}\n");
        // A file written through ofstream has no execute permission, and without it the PATH
        // lookup would pass over the script.
        fs::permissions(bin.path() / "xdg-email", fs::perms::owner_all);
        oldPath = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(bin.path().string()) + ":" + oldPath);
        // The mail files go to the reports folder of a home of the test's own.
        oldHome = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(home.path().string()));
        InitClientFolders();
        browser.resize(640, 480);
        browser.show();
    }
    // Runs after a failed ASSERT too, so a KX_MAIL_STATUS set by one test cannot make the script
    // fail in the next.
    void TearDown() override {
        qputenv("PATH", oldPath);
        qputenv("HOME", oldHome);
        qunsetenv("KX_MAIL_STATUS");
    }
    // Waits for ready state 4, the finished state, and gives false if it is not reached in time.
    bool Show(const fs::path& file) {
        browser.NavigateTo(file.string());
        return WaitUntil([&] { return browser.ReadyState() == 4; });
    }
    std::string Record() { return ReadText(bin.path() / "record"); }

    // Declared before the browser, so these folders are destroyed after it and its page files
    // exist for as long as it does.
    test::TempDir bin, pages, home;
    QByteArray oldPath, oldHome;
    TKxWebBrowser browser;
};

// The two sheets hold different rules, so a sheet that is lost or put in twice shows up in the
// checks on the attachment.
TEST_F(MailSendingTest, ThePageGoesAsOneMailFileWithItsStyleSheetsInline) {
    WriteMailFile(pages.path() / "a.css", "p { color: red; }");
    WriteMailFile(pages.path() / "b.css", "h1 { color: blue; }");
    const fs::path page = pages.path() / "report.htm";
    WriteMailFile(page,
              "<html><head><title>Prodej</title><link rel=\"stylesheet\" href=\"a.css\">"
              "<link rel=\"stylesheet\" href=\"b.css\"></head><body><h1>H</h1><p>x</p></body></html>");
    ASSERT_TRUE(Show(page));
    EXPECT_EQ(PrepareWebDocumentForMail(&browser, 0), "");
    const std::string record = Record();
    // The script writes one "arg" line per argument, so this match needs the option and the page
    // title to be neighbours in that order.
    EXPECT_NE(record.find("arg --subject\narg Prodej\n"), std::string::npos) << record;
    const size_t exists = record.find("exists ");
    ASSERT_NE(exists, std::string::npos) << record;
    // Cuts the path out of its line: "exists " has 7 characters, so with the word at 40 and the
    // line end at 70 the path starts at 47 and is 70 - 40 - 7 = 23 long.
    const std::string file = record.substr(exists + 7, record.find('\n', exists) - exists - 7);
    // With start position 0, rfind can match only at the very beginning, so this is a prefix test.
    EXPECT_EQ(fs::path(file).filename().string().rfind("MailSend", 0), 0u) << file;
    EXPECT_EQ(fs::path(file).extension(), ".htm");
    // A second "exists" line would mean a second attachment, such as a style sheet sent as a file
    // of its own.
    EXPECT_EQ(record.find("exists ", exists + 1), std::string::npos);
    // Kept for a mail client that reads it later.
    EXPECT_TRUE(fs::exists(file));
    // Reads the copy taken while the script ran, not the mail file as it is now. Upper case makes
    // the searches below independent of how tags and rules are spelled.
    const std::string sent = AsciiUpperCase(ReadText(bin.path() / "attached"));
    EXPECT_EQ(sent.find("<LINK"), std::string::npos) << sent;
    EXPECT_NE(sent.find("COLOR: RED"), std::string::npos) << sent;
    EXPECT_NE(sent.find("COLOR: BLUE"), std::string::npos) << sent;
    size_t styles = 0;
    // Continues one character after the last hit so that the same tag is not counted again; two
    // linked sheets must give exactly two.
    for (size_t at = sent.find("<STYLE>"); at != std::string::npos; at = sent.find("<STYLE>", at + 1)) ++styles;
    EXPECT_EQ(styles, 2u);
}

// Calls InlineStyleSheets directly, without the browser. The first "a.css" stands in the comment,
// so its link is left as it was; the first "b.css" is inside its own link, and that tag gives way
// to a STYLE element with the text B.
TEST_F(MailSendingTest, AnHrefFirstMetOutsideALinkStaysLinked) {
    const std::string html =
        "<html><head><!-- a.css --><link rel=\"stylesheet\" href=\"a.css\"><link href=\"b.css\"></head></html>";
    const std::string out = InlineStyleSheets(html, {{"a.css", "A"}, {"b.css", "B"}});
    EXPECT_NE(out.find("<link rel=\"stylesheet\" href=\"a.css\">"), std::string::npos) << out;
    EXPECT_NE(out.find("<STYLE>B</STYLE>"), std::string::npos) << out;
}

TEST_F(MailSendingTest, AWebArchiveGoesAsItselfAndModeTwoDoesNothing) {
    const fs::path archive = pages.path() / "page.mht";
    WriteMailFile(archive,
              "From: <Saved by Kartex>\r\nSubject: P\r\nMIME-Version: 1.0\r\nContent-Type: multipart/related; "
              "boundary=\"b\"; type=\"text/html\"\r\n\r\n--b\r\nContent-Type: text/html\r\nContent-Location: "
              "file:///p.htm\r\n\r\n<html><body>m</body></html>\r\n--b--\r\n");
    Show(archive);
    EXPECT_EQ(PrepareWebDocumentForMail(&browser, 0), "");
    // The attached path is the archive's own, with no MailSend file in between.
    EXPECT_NE(Record().find("exists " + archive.string()), std::string::npos) << Record();
    // Removed so that a record found after the next call could come only from that call.
    fs::remove(bin.path() / "record");
    EXPECT_EQ(PrepareWebDocumentForMail(&browser, 2), "");
    EXPECT_FALSE(fs::exists(bin.path() / "record"));
    EXPECT_EQ(PrepareWebDocumentForMail(nullptr, 0), "empty document");
}

// The script notes its arguments before it exits with KX_MAIL_STATUS, so the attachment can be
// checked although the client fails. Mode 1 attaches the page's own file here, where mode 0 made a
// MailSend copy.
TEST_F(MailSendingTest, AFailingMailClientGivesTheErrorText) {
    const fs::path page = pages.path() / "p.htm";
    WriteMailFile(page, "<html><head><title>T</title></head><body>x</body></html>");
    ASSERT_TRUE(Show(page));
    qputenv("KX_MAIL_STATUS", "1");
    const std::string error = PrepareWebDocumentForMail(&browser, 1);
    // Only the beginning is compared, since further text may follow the line break.
    EXPECT_EQ(error.rfind("Error while trying to send email.\r\n", 0), 0u) << error;
    EXPECT_NE(Record().find("exists " + page.string()), std::string::npos);
}

TEST_F(MailSendingTest, APageThatNeverFinishesLoadingIsNotSent) {
    // A server that takes the request and never answers.
    QTcpServer silent;
    // No port is given, so the system picks a free one and serverPort tells which.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::vector<QTcpSocket*> held;
    // Accepted sockets remain children of the server, which keeps them open and unanswered until
    // it is destroyed at the end of the test.
    QObject::connect(&silent, &QTcpServer::newConnection, [&] { held.push_back(silent.nextPendingConnection()); });
    browser.NavigateTo("http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/slow.htm");
    // Once the connection is held, the page is known to be loading when the mail is asked for.
    ASSERT_TRUE(WaitUntil([&] { return !held.empty(); }));
    const std::string error = PrepareWebDocumentForMail(&browser, 0, {}, 200);
    EXPECT_EQ(error, "Error while trying to send email.\r\nThe page did not finish loading.");
    EXPECT_FALSE(fs::exists(bin.path() / "record"));
    // Ends the load while the server still exists; the browser belongs to the fixture and outlives
    // it.
    browser.stop();
}

}  // namespace
}  // namespace kx
