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
