/*
 * Checks how a mail-format archive is put together: the encoding of its text, the type given to
 * each part and the failure path when a part cannot be read.
 */
#include "client/ui/browser/mime_message.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(HtmlUtils, QuotedPrintableKeepsLinesShortAndBytesSafe) {
    EXPECT_EQ(EncodeQuotedPrintable("a=b\n\xE8"), "a=3Db\r\n=E8");
    // A blank at the end of a line is encoded, as mail transport may strip it.
    EXPECT_EQ(EncodeQuotedPrintable("end \nx"), "end=20\r\nx");
    const std::string longLine(200, 'x');
    const std::string encoded = EncodeQuotedPrintable(longLine);
    size_t start = 0;
    // Measures each line between breaks; the limit of 76 includes the equals sign that marks a
    // soft break.
    while (start < encoded.size()) {
        size_t end = encoded.find("\r\n", start);
        if (end == std::string::npos) end = encoded.size();
        EXPECT_LE(end - start, 76u);
        start = end + 2;
    }
}

TEST(HtmlUtils, PartTypesComeFromTheNameExtension) {
    EXPECT_EQ(MimeTypeOfName("img/a.PNG"), "image/png");
    // The query is cut off first, and a dot in a folder name is no extension.
    EXPECT_EQ(MimeTypeOfName("style.css?v=2"), "text/css");
    EXPECT_EQ(MimeTypeOfName("http://h/x.jpeg"), "image/jpeg");
    EXPECT_EQ(MimeTypeOfName("noext"), "application/octet-stream");
    EXPECT_EQ(MimeTypeOfName("dir.d/noext"), "application/octet-stream");
}

TEST(HtmlUtils, AnArchiveThatCannotBeBuiltLeavesTheTargetUntouched) {
    test::TempDir dir;
    const auto target = dir / "page.mht";
    test::WriteFile(target, "old archive");
    TMimeMessage message;
    message.Html = "<html></html>";
    message.Parts.push_back({(dir / "missing.tmp").string(), "a.png"});
    EXPECT_FALSE(SaveMimeMessageToFile(message, target.string()));
    EXPECT_EQ(test::ReadFile(target), "old archive");
    // Just the target remains, so no half-written file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace kx
