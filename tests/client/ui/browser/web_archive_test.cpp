#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <filesystem>
#include <memory>
#include <sstream>

#include "browser_fixture.h"
#include "client/ui/browser/html_loading.h"
#include "client/ui/browser/web_archive.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// One line for the message, then one per part: type, location, size.
const char kReadArchive[] = R"PY(
import email, sys
m = email.message_from_binary_file(open(sys.argv[1], 'rb'))
print(m.get_content_type(), m.is_multipart())
for p in m.get_payload():
    body = p.get_payload(decode=True)
    print(p.get_content_type(), p.get('Content-Location', '-'), len(body), p.get_content_charset('-'))
)PY";

std::string PngBytes() {
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A page with one image used twice and one style sheet, plus what else the
// body should hold.
void WriteSite(const test::TempDir& dir, const std::string& picture, const std::string& more = {}) {
    test::WriteFile(dir / "site" / "pic.png", picture);
    test::WriteFile(dir / "site" / "style.css", "p { color: rgb(0, 128, 0); }\n");
    // windows-1250 without a declaration, as the system's own pages are.
    test::WriteFile(dir / "site" / "index.html",
                    "<html><head><link rel=stylesheet href=\"style.css\"></head><body>"
                    "<p>Tisk \x8Elu\x9Dou\xE8k\xFD <img src=\"pic.png\"> a znovu <img src=\"pic.png\"></p>" +
                        more + "</body></html>");
}

// The archive as Python's mail parser reads it: multipart/related, the HTML
// first (windows-1250, at the page's address), then the picture once and
// the style sheet, each at the address the page finds it under.
void CheckArchive(const std::string& archive, size_t pictureSize, const std::string& pageUrl,
                  const std::string& folderUrl) {
    const std::string parts = test::RunPython(kReadArchive, {QString::fromStdString(archive)});
    std::istringstream lines(parts);
    std::string line;
    std::vector<std::string> got;
    while (std::getline(lines, line)) got.push_back(line);
    ASSERT_EQ(got.size(), 4u) << parts;
    EXPECT_EQ(got[0], "multipart/related True");
    EXPECT_EQ(got[1].rfind("text/html " + pageUrl + " ", 0), 0u) << got[1];
    EXPECT_NE(got[1].find(" windows-1250"), std::string::npos) << got[1];
    EXPECT_EQ(got[2], "image/png " + folderUrl + "pic.png " + std::to_string(pictureSize) + " -");
    EXPECT_EQ(got[3].rfind("text/css " + folderUrl + "style.css ", 0), 0u) << got[3];
}

TEST(HtmlUtils, WebArchiveOfAServedPage) {
    test::TempDir dir;
    const std::string picture = PngBytes();
    // An inline picture needs no part; a page from the net gets no local file.
    test::WriteFile(dir / "secret.png", picture);
    WriteSite(dir, picture,
              "<img src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\"><img src=\"file://" +
                  (dir / "secret.png").string() + "\">");
    auto server = std::make_unique<test::HttpFolderServer>((dir / "site").string());
    ASSERT_NE(server->Port(), 0);
    auto browser = test::NewBrowser();
    ASSERT_TRUE(NavigateAndWait(browser.get(), server->Url("index.html")));
    EXPECT_TRUE(HasStyleSheetsOrImages(browser.get()));
    const std::string archive = (dir / "saved.mht").string();
    ASSERT_TRUE(SaveWebDocumentAsMht(browser.get(), archive));
    CheckArchive(archive, picture.size(), server->Url("index.html"), server->Url(""));
    // The engine opens the archive (the server gone) and finds text, picture
    // and style in its parts.
    server.reset();
    auto reader = test::NewBrowser();
    ASSERT_TRUE(NavigateAndWait(reader.get(), "file://" + archive));
    QVariant shown;
    EXPECT_TRUE(test::WaitUntil([&] {
        return reader->RunScript(
                   QStringLiteral("document.body.innerText.startsWith('Tisk Žluťoučký') &&"
                                  " document.images[0].complete && document.images[0].naturalWidth === 7 &&"
                                  " getComputedStyle(document.querySelector('p')).color === 'rgb(0, 128, 0)'"),
                   shown) &&
               shown.toBool();
    }));
    // Only the archive is left beside it: the work folder is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

TEST(HtmlUtils, WebArchiveOfALocalPageCopiesItsFiles) {
    test::TempDir dir;
    const std::string picture = PngBytes();
    WriteSite(dir, picture);
    auto browser = test::NewBrowser();
    const std::string folderUrl = "file://" + (dir / "site").string() + "/";
    ASSERT_TRUE(NavigateAndWait(browser.get(), folderUrl + "index.html"));
    const std::string archive = (dir / "local.mht").string();
    ASSERT_TRUE(SaveWebDocumentAsMht(browser.get(), archive));
    CheckArchive(archive, picture.size(), folderUrl + "index.html", folderUrl);
}

TEST(HtmlUtils, AFailedArchiveLeavesTheTargetUntouched) {
    test::TempDir dir;
    WriteSite(dir, PngBytes());
    std::filesystem::remove(dir / "site" / "pic.png");  // the server answers 404
    test::HttpFolderServer server((dir / "site").string());
    ASSERT_NE(server.Port(), 0);
    auto browser = test::NewBrowser();
    ASSERT_TRUE(NavigateAndWait(browser.get(), server.Url("index.html")));
    const auto archive = dir / "saved.mht";
    test::WriteFile(archive, "the previous archive");
    EXPECT_FALSE(SaveWebDocumentAsMht(browser.get(), archive.string()));
    EXPECT_EQ(test::ReadFile(archive), "the previous archive");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
}  // namespace kx
