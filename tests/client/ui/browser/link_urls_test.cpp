/*
 * Checks the functions that work on address text: telling the kind of a link, turning addresses
 * into paths, naming archive parts and converting image sources and colours. No browser is needed;
 * only the link kinds depend on the disk, where a real folder and file are set up first.
 */
#include "client/ui/browser/link_urls.h"

#include <gtest/gtest.h>

#include "client/ui/browser/html_commands.h"
#include "client/ui/browser/web_archive.h"
#include "common/logging/errors.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(BrowserSettings, LinkKindAndNormalizedUrl) {
    test::TempDir dir;
    const std::string folder = dir.str();
    // The file has to exist, since a path counts as local only when something is there; a missing
    // name is taken for a web host.
    test::WriteFile(dir / "page.htm", "<html></html>");
    const std::string file = (dir / "page.htm").string();
    struct Case {
        std::string text;
        int kind;
        std::string url;
    } cases[] = {
        {"", 3, "http://"},
        {"   HTTPS://example.org/a", 4, "HTTPS://example.org/a"},
        {"ftp://host/f", 1, "ftp://host/f"},
        {"mailto:a@b.cz", 6, "mailto:a@b.cz"},
        {"view-source:x", 10, "view-source:x"},
        {"  jan@example.org", 6, "mailto:  jan@example.org"},
        {folder, 0, "file://" + folder},
        {"  " + file, 0, "file://" + file},
        {"  www.example.org", 3, "http://www.example.org"},
        {"no-such-file-here.htm", 3, "http://no-such-file-here.htm"},
        {"relative/dir", 3, "http://relative/dir"},
    };
    // Blanks in front do not affect the kind. They are dropped from file and web addresses, but an
    // address recognised by its @ keeps them after "mailto:".
    for (const Case& c : cases) {
        EXPECT_EQ(GetLinkKind(c.text), c.kind) << c.text;
        EXPECT_EQ(NormalizeLinkUrl(c.text), c.url) << c.text;
    }
    EXPECT_TRUE(IsDirectory(folder));
    EXPECT_FALSE(IsDirectory(file));
    EXPECT_FALSE(IsDirectory(""));
}

TEST(HtmlUtils, UrlToLocalPathGivesLinuxPaths) {
    // A plus becomes a blank, %41 becomes A and a doubled percent sign becomes one, so "a+b%41%%"
    // gives "a bA%". Web addresses are decoded too but keep their scheme.
    const std::pair<std::string, std::string> cases[] = {
        {"file:///home/a%20b/c.htm", "/home/a b/c.htm"},
        {"FILE:///tmp/x+y.gif", "/tmp/x y.gif"},
        {"::x", "x"},
        {"!:/tmp/a", "/tmp/a"},
        {"file://", "file://"},  // nothing after the scheme: not a file URL
        {"http://host/a%41", "http://host/aA"},
        {"a+b%41%%", "a bA%"},
    };
    for (const auto& [url, path] : cases) EXPECT_EQ(UrlToLocalPath(url), path) << url;
    // A percent sign must be followed by two hex digits or another percent sign; a cut-off or
    // wrong code throws instead of being passed through.
    EXPECT_THROW(UrlToLocalPath("file:///tmp/100%"), EConvertError);
    EXPECT_THROW(UrlToLocalPath("file:///tmp/%zz"), EConvertError);
}

TEST(HtmlUtils, ArchivePartNamesAreRelativeToThePageFolder) {
    // The base is the decoded address up to its last slash, without the fragment. A saved archive
    // is its own base and stays whole.
    EXPECT_EQ(ArchiveBase("http://h:8/dir/page.html#top"), "http://h:8/dir/");
    EXPECT_EQ(ArchiveBase("file:///tmp/a%20b/page.htm"), "file:///tmp/a b/");
    EXPECT_EQ(ArchiveBase("file:///tmp/saved.mht"), "file:///tmp/saved.mht");
    EXPECT_EQ(ArchiveBase("http://h/dir/"), "http://h/dir/");
    const std::string base = ArchiveBase("http://h/dir/page.html");
    // The address is decoded before the base is taken off its front.
    EXPECT_EQ(ArchivePartName("http://h/dir/img/a%20b.png", base), "img/a b.png");
    // Outside the page's folder: the full decoded address.
    EXPECT_EQ(ArchivePartName("http://other/x%41.gif", base), "http://other/xA.gif");
    EXPECT_EQ(ArchivePartName("file:///tmp/y.png", "file:///tmp/"), "y.png");
}

TEST(HtmlUtils, ImageSourcesAndColourNumbers) {
    EXPECT_EQ(ImageSourceUrl("file:///C:/x.gif"), "file:///C:/x.gif");
    // A bare path gets the scheme and has its blanks encoded; an address that already has a scheme
    // is left as it is.
    EXPECT_EQ(ImageSourceUrl("/tmp/x.gif"), "file:///tmp/x.gif");
    EXPECT_EQ(ImageSourceUrl("/tmp/a b.gif"), "file:///tmp/a%20b.gif");
    EXPECT_EQ(CssColorToNumber("rgb(255, 0, 0)", -1), 0x0000FF);
    // Red goes to the lowest byte: 1, 2, 3 gives 0x030201.
    EXPECT_EQ(CssColorToNumber("rgb(1, 2, 3)", -1), 0x030201);
    // A fully transparent colour, like an empty text, gives the fallback passed as the second
    // argument.
    EXPECT_EQ(CssColorToNumber("rgba(0, 0, 0, 0)", 0xFFFFFF), 0xFFFFFF);
    EXPECT_EQ(CssColorToNumber("#102030", -1), 0x302010);
    EXPECT_EQ(CssColorToNumber("", 7), 7);
    EXPECT_EQ(NumberToCssColor(0x302010), "#102030");
}

}  // namespace
}  // namespace kx
