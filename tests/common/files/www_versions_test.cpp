/*
 * Checks how version numbers compare and how XML becomes the model of products, versions and
 * downloads. The comparison tests use bare versions made by Version, while the document tests load
 * XML text into TVersionsInfo and look up products and their latest version. The last test takes a
 * TDPVList through adding, merging a file, saving and loading again; its steps build on one
 * another, so their order matters.
 */
#include "common/files/www_versions.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kx::test {
namespace {

TProductVersion Version(std::string id) {
    TProductVersion v;
    v.id = std::move(id);
    return v;
}

TEST(WwwVersions, VersionNumbersCompare) {
    struct Case {
        const char* a;
        const char* b;
        int full;     // sign of the full comparison
        int partial;  // sign without the fourth number
    };
    const Case cases[] = {
        {"4.1.2.30", "4.1.2.31", -1, 0},
        {"4.1.10.0", "4.1.9.99", 1, 1},
        {"22.0.0.0", "21.99.99.9999", 1, 1},
        {"22.0.0.0", "22.0.0.0", 0, 0},
        {"4.1", "4.1.0.0", 0, 0},
        {"", "0.0.0.0", 0, 0},
    };
    for (const Case& c : cases) {
        const int64_t full = CompareProductVersion(Version(c.a), c.b, true);
        const int64_t partial = CompareProductVersion(Version(c.a), c.b, false);
        // Only the sign matters, so the difference is reduced to -1, 0 or 1.
        EXPECT_EQ((full > 0) - (full < 0), c.full) << c.a << " vs " << c.b;
        EXPECT_EQ((partial > 0) - (partial < 0), c.partial) << c.a << " vs " << c.b;
    }
    // This value is beyond int32_t, so the result needs 64 bits.
    EXPECT_EQ(VersionStrToInt64("22.0.0.0"), 2200000000LL);
    EXPECT_EQ(VersionStrToInt64("99.99.99.9999"), 9999999999LL);
}

TEST(WwwVersions, OnlyPlainVersionNumbersNameFiles) {
    for (const char* good : {"4.1.2.30", "22", "1.0"}) EXPECT_TRUE(IsVersionNumberText(good)) << good;
    // The text becomes part of a file name, so path separators, empty parts between dots and stray
    // characters must be refused.
    for (const char* bad : {"", "1/../x", "1..2", ".1", "1.", "4.1 ", "..", "1\\x", "1.2.3.4a"})
        EXPECT_FALSE(IsVersionNumberText(bad)) << bad;
    EXPECT_EQ(SetupFileName(7, "4.1.2.30"), "Setup_7_4-1-2-30.exe");
}

// In this raw string \n is a backslash and an n, which loading turns into CR LF, while the real
// line break inside UPDATE_NOTE is dropped. The highest version stands in the middle, so picking
// the first or the last would be noticed.
constexpr const char* kDocument = R"(<?xml version="1.0" encoding="windows-1250"?>
<VERSIONS created="2024-03-01 10:00:00">
  <ERROR>first\nsecond</ERROR>
  <PRODUCT id="KARTEX" pid="1">
    <VERSION id="4.1.2.30" update="1"><URL crc32="11">http://a/old</URL></VERSION>
    <VERSION id="4.1.10.0" patch="1">
      <URL crc32="22">http://a/u</URL><DOWNLOAD_URL>http://a/d</DOWNLOAD_URL>
      <UPDATE_NOTE>one
two\nthree</UPDATE_NOTE>
      <DEPEND><ITEM id="SRV" pid="2" version="4.1.0.0"/></DEPEND>
      <UNKNOWN/>
    </VERSION>
    <VERSION id="4.1.9.99"><DOWNLOAD_URL>http://a/d2</DOWNLOAD_URL><URL crc32="33">http://a/u2</URL></VERSION>
  </PRODUCT>
  <PRODUCT id="SECOND" pid="1"><VERSION id="9.0.0.0"/></PRODUCT>
  <PRODUCT id="EMPTY" pid="3"/>
</VERSIONS>)";

TEST(WwwVersions, DocumentReadsAsTheModel) {
    TVersionsInfo info;
    info.LoadFromXML(XmlDocument::LoadMemory(kDocument).root());
    EXPECT_EQ(info.error, "first\r\nsecond");
    ASSERT_EQ(info.products.size(), 2u);  // the repeated pid is dropped
    const TProductInfo* kartex = info.FindProduct(1);
    ASSERT_NE(kartex, nullptr);
    EXPECT_EQ(kartex->id, "KARTEX");
    const TProductVersion* latest = kartex->GetLatestVersion();
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(latest->id, "4.1.10.0");
    EXPECT_EQ(latest->url, "http://a/d");  // the later element wins
    // DOWNLOAD_URL replaced the address but carries no checksum, so the one from URL stays.
    EXPECT_EQ(latest->crc32, "22");
    EXPECT_TRUE(latest->patch);
    EXPECT_FALSE(latest->update);
    EXPECT_EQ(latest->updateNote, "onetwo\r\nthree");
    ASSERT_EQ(latest->dependencies.size(), 1u);
    EXPECT_EQ(latest->dependencies[0].pid, 2);
    // Here URL comes second and wins: the order of the elements decides, not their names.
    EXPECT_EQ(kartex->versions[2].url, "http://a/u2");
    EXPECT_EQ(info.FindProduct(3)->GetLatestVersion(), nullptr);
    EXPECT_EQ(info.FindProduct(4), nullptr);
}

TEST(WwwVersions, UrlWithoutCrcFailsTheDocument) {
    TVersionsInfo info;
    // A DOWNLOAD_URL may lack crc32, as in the document above, but a URL without it makes the load
    // throw.
    const char* doc = "<VERSIONS><PRODUCT pid=\"1\"><VERSION id=\"1.0\"><URL>x</URL></VERSION></PRODUCT></VERSIONS>";
    EXPECT_THROW(info.LoadFromXML(XmlDocument::LoadMemory(doc).root()), EXmlError);
}

TEST(WwwVersions, LatestOfEqualVersionsIsTheLastListed) {
    TProductInfo p;
    p.versions = {Version("1.0.0.0"), Version("1.0.0.0")};
    p.versions[1].url = "second";
    EXPECT_EQ(p.GetLatestVersion()->url, "second");
}

TEST(WwwVersions, DownloadListMergesItsFile) {
    TempDir dir;
    TDPVList list;
    EXPECT_EQ(list.AddVersion(1, "4.1.0.0", "5", "http://x/1"), 0u);
    // Gives the merge below a response in memory that it has to keep.
    list.Entry(0)->response = "Setup_1_4-1-0-0.exe";
    EXPECT_EQ(list.AddVersion(1, "4.1.0.0", "6", "http://x/1b"), 0u);  // same pair: updated
    EXPECT_EQ(list.Entry(0)->crc32, "6");
    WriteFile(dir / "downloads.xml", R"(<?xml version="1.0"?><DOWNLOAD>
      <VERSION pid="1" version="4.1.0.0"><URL crc32="7">http://f/1</URL><RESPONSE>crc_error</RESPONSE></VERSION>
      <VERSION pid="0" version="1.0"><URL crc32="1">http://f/0</URL></VERSION>
      <VERSION pid="2" version="2.0"><URL crc32="8">http://f/2</URL><RESPONSE>http_error_404</RESPONSE></VERSION>
      <VERSION pid="3"><URL crc32="9">http://f/3</URL></VERSION>
      <VERSION pid="4" version="4.0"><URL crc32="9">http://f/4</URL></VERSION>
    </DOWNLOAD>)");
    // The entry for pid 1 takes its address from the file. The entry for pid 3 has no version and
    // stops the reading, so pid 4 is not added, but pid 2, read before it, stays.
    list.LoadFromXML((dir / "downloads.xml").string());
    const auto entries = list.Snapshot();
    ASSERT_EQ(entries.size(), 2u);  // pid 0 ignored, the entry without version ends the merge
    EXPECT_EQ(entries[0].response, "Setup_1_4-1-0-0.exe");  // memory wins
    EXPECT_EQ(entries[0].url, "http://f/1");
    EXPECT_EQ(entries[1].response, "http_error_404");

    list.SaveToXML((dir / "saved.xml").string());
    TDPVList again;
    again.LoadFromXML((dir / "saved.xml").string());
    ASSERT_EQ(again.Count(), 2u);
    EXPECT_EQ(again.Snapshot()[1].crc32, "8");
    again.LoadFromXML((dir / "missing.xml").string());
    // A missing file is not an error and leaves the list as it was.
    EXPECT_EQ(again.Count(), 2u);
}

}  // namespace
}  // namespace kx::test
