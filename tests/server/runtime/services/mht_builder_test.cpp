// MHT documents: the message parses as multipart/related with the HTML part
// and the embedded parts (read by Python's email package), header texts stay
// on one line, and a missing file is a failure apart from its text.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "server/runtime/services/mht_builder.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

// "content type|location" lines of the message's parts, by Python's parser.
std::string PythonParts(const std::filesystem::path& file) {
    const char* script =
        "import email,sys\n"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
        "print(m.get_content_type(), m['Subject'], m['To'], sep='|')\n"
        "for p in m.walk():\n"
        "  if not p.is_multipart(): print(p.get_content_type(), p['Content-Location'], len(p.get_payload(decode=True)), sep='|')\n";
    return RunProcess({"python3", "-c", script, file.string()}).output;
}

TEST(MhtBuilder, ParsesAsRelatedHtmlWithItsParts) {
    TempDir dir;
    const std::filesystem::path picture = dir.path() / "logo.png";
    std::ofstream(picture, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8);
    TMHTInput input;
    input.html = "<html><body>Dobrý den<img src=\"logo.png\"></body></html>";
    input.attachments = {{"logo.png", std::nullopt}, {"style.css", std::string("body{}")}};
    input.nameResolver = [&](int i) { return i == 0 ? picture.string() : std::string(); };
    input.subject = "Report\r\nBcc: evil@example.test";
    input.recipient = "eva@example.test";
    input.senderName = "Server";
    input.senderAddress = "srv@example.test";
    std::string message;
    ASSERT_TRUE(BuildMHT(input, message)) << message;
    EXPECT_EQ(message.find("\r\nBcc:"), std::string::npos);
    const std::filesystem::path file = dir.path() / "report.mht";
    std::ofstream(file, std::ios::binary) << message;
    const std::string parts = PythonParts(file);
    EXPECT_NE(parts.find("multipart/related|Report  Bcc: evil@example.test|eva@example.test"), std::string::npos)
        << parts;
    EXPECT_NE(parts.find("text/html|None|"), std::string::npos) << parts;
    EXPECT_NE(parts.find("image/png|logo.png|8"), std::string::npos) << parts;
    EXPECT_NE(parts.find("text/css|style.css|6"), std::string::npos) << parts;
}

// The HTML part's declared character set and its page's meta declaration,
// each line after the first, read by Python's email package: decoding fails
// when the bytes do not follow the declared set.
std::string PythonHtmlPart(const std::string& message) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "page.mht";
    std::ofstream(file, std::ios::binary) << message;
    const char* script =
        "import email,sys\n"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
        "for p in m.walk():\n"
        "  if p.get_content_type()=='text/html':\n"
        "    c=p.get_content_charset(); print(c); print(p.get_payload(decode=True).decode(c))\n";
    return RunProcess({"python3", "-c", script, file.string()}).output;
}

// The HTML goes in the server's encoding ([Server] Encoding, windows-1250
// unless set) or the one asked for, and says so; a character the set lacks
// becomes a character reference.
TEST(MhtBuilder, HtmlPartFollowsTheServersEncoding) {
    struct Case {
        std::string charset, declared, text;
    } cases[] = {
        {"", "windows-1250", "Žluťoučký kůň &#937;"},
        {"iso-8859-2", "iso-8859-2", "Žluťoučký kůň &#937;"},
        {"utf-8", "utf-8", "Žluťoučký kůň Ω"},
    };
    for (const Case& c : cases) {
        TMHTInput input;
        input.charset = c.charset;
        input.html = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"></head>"
                     "<body>Žluťoučký kůň Ω</body></html>";
        std::string message;
        ASSERT_TRUE(BuildMHT(input, message)) << message;
        EXPECT_EQ(PythonHtmlPart(message), c.declared + "\n<html><head><meta http-equiv=\"Content-Type\" "
                                                        "content=\"text/html; charset=" +
                                               c.declared + "\"></head><body>" + c.text + "</body></html>\n");
    }
}

TEST(MhtBuilder, MissingFileFailsWithItsText) {
    TMHTInput input;
    input.html = "<p>x</p>";
    input.attachments = {{"/nonexistent/kx/picture.png", std::nullopt}};
    std::string message;
    EXPECT_FALSE(BuildMHT(input, message));
    EXPECT_NE(message.find("/nonexistent/kx/picture.png"), std::string::npos) << message;
}

}  // namespace
}  // namespace kx::test
