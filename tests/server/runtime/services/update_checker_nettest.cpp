/*
 * Tests the steps of an update check one after another on the calling thread, against a loopback
 * HTTP server. The fixture publishes a version list and a setup file, and RunCheck fetches the
 * list, collects the downloads from it and saves each setup that is needed. Results are read from
 * the DATA and Updates/Server folders, from the entries of the list and from the log. The cases
 * cover a new, an unchanged and a failed answer, setups that must not be saved, and which address
 * a fetch goes to.
 */
#include "server/runtime/services/update_checker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/streams/crc32.h"
#include "server/runtime/services/update_log.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"
#include "server/runtime/fixtures/loopback_http.h"

namespace kx::test {
namespace {

// Two products: the first has the given address, checksum and version, the second has a version
// without a URL. The checksum is passed as text so that a case can give a wrong one.
std::string VersionsXml(const std::string& setupUrl, const std::string& crc, const std::string& version = "4.1.2.30") {
    return "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<VERSIONS created=\"2024-03-01 10:00:00\">"
           "<PRODUCT id=\"KARTEX\" pid=\"5\"><VERSION id=\"" +
           version + "\"><URL crc32=\"" + crc + "\">" + setupUrl +
           "</URL></VERSION></PRODUCT>"
           "<PRODUCT id=\"NOURL\" pid=\"6\"><VERSION id=\"1.0.0.0\"/></PRODUCT></VERSIONS>\n";
}

// Each test gets a new fixture with its own folders, HTTP server and log, so nothing carries over
// between tests.
class UpdateCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // server.
        ASSERT_GT(http_.Port(), 0);
        folders_ = {(dir_ / "DATA").string() + "/", (dir_ / "Updates/Server").string() + "/"};
        // The tests list these folders directly, and std::filesystem throws when asked to list a
        // folder that does not exist.
        folders_.Create();
        settings_.WWW = http_.Url("data");
        WriteFile(site_ / "data" / "setup.exe", setup_);
    }
    void Publish(const std::string& versions) { WriteFile(site_ / "data" / "versions.xml", versions); }
    std::string Crc() const { return std::to_string(Crc32(setup_)); }
    // One whole check as the check thread runs it.
    int RunCheck(TDPVList& list) {
        // The result is 1 for a new document, 0 for the same answer as before and -1 for a failed
        // fetch. Downloads are collected for 0 as well, which is how a setup that has gone missing
        // is fetched again.
        const int checked = CheckVersions(settings_, "4.1.0.0", folders_, log_);
        if (checked >= 0 && CollectDownloads(list, folders_, log_) == 1) {
            for (size_t i = 0; i < list.Count(); ++i) {
                auto entry = list.Entry(i);
                bool needed;
                {
                    // The lock covers only the decision; it is released before the download
                    // starts.
                    std::lock_guard guard(entry->lock);
                    needed = NeedsDownload(*entry, folders_.download);
                }
                if (needed) DownloadSetup(*entry, folders_.download, settings_.MaxDownload, log_);
            }
            list.SaveToXML(folders_.data + "downloads.xml");  // as each finished download does
        }
        return checked;
    }
    std::string Log() const { return ReadFile(log_.FileName()); }

    // Members are initialized in the order they are declared: site_ needs siteDir_, http_ needs
    // site_ and log_ needs dir_, so these lines cannot be reordered freely.
    TempDir dir_;
    TempDir siteDir_;
    std::filesystem::path site_ = siteDir_.path();
    LoopbackHttp http_{site_};
    TUpdateFolders folders_;
    TUpdateSettings settings_;
    TUpdateLog log_{(dir_ / "Logs").string()};
    // The length is explicit because of the zero byte after the third character, where a plain C
    // string would end. The 16 bytes are the 15 written ones and the literal's own terminator.
    std::string setup_ = std::string("MZ\x90\0setup bytes", 16);
};

TEST_F(UpdateCheckerTest, MatchingCrcSavesTheSetupAndAnUnchangedAnswerWritesNothing) {
    Publish(VersionsXml(http_.Url("data/setup.exe"), Crc()));
    TDPVList list;
    EXPECT_EQ(RunCheck(list), 1);
    EXPECT_EQ(ReadFile(dir_ / "DATA/versions.xml"), ReadFile(site_ / "data/versions.xml"));
    const std::filesystem::path setup = dir_ / "Updates/Server/Setup_5_4-1-2-30.exe";
    EXPECT_EQ(ReadFile(setup), setup_);
    ASSERT_EQ(list.Count(), 1u);  // the product without a URL gets no entry
    // After a successful download the response holds the file name, made of the pid 5 and the
    // version with dashes for dots; after a failed one it holds an error code.
    EXPECT_EQ(list.Snapshot()[0].response, "Setup_5_4-1-2-30.exe");
    EXPECT_NE(ReadFile(dir_ / "DATA/downloads.xml").find("Setup_5_4-1-2-30.exe"), std::string::npos);

    // The same answer again: no new file, but a missing setup is fetched again.
    std::filesystem::remove(setup);
    // A fresh list, so that nothing remembered from the first check can stand in for the second.
    TDPVList next;
    EXPECT_EQ(RunCheck(next), 0);
    EXPECT_EQ(ReadFile(setup), setup_);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_ / "DATA")) files += e.path().filename() != "";
    EXPECT_EQ(files, 2);  // versions.xml and downloads.xml, no archive
    EXPECT_NE(Log().find("Download OK ["), std::string::npos) << Log();
}

TEST_F(UpdateCheckerTest, NewAnswerArchivesTheOldDocumentUnderItsDate) {
    WriteFile(dir_ / "DATA/versions.xml", "<?xml version=\"1.0\"?><VERSIONS/>");
    // Moves the stored document 400 days back, so its date is clearly not that of the new answer.
    std::filesystem::last_write_time(dir_ / "DATA/versions.xml",
                                     std::filesystem::last_write_time(dir_ / "DATA/versions.xml") -
                                         std::chrono::hours(24 * 400));
    Publish(VersionsXml(http_.Url("data/setup.exe"), Crc()));
    TDPVList list;
    EXPECT_EQ(RunCheck(list), 1);
    // Counts names that begin with "versions_", which the current versions.xml does not.
    int archived = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_ / "DATA"))
        archived += e.path().filename().string().rfind("versions_", 0) == 0;
    EXPECT_EQ(archived, 1);
}

TEST_F(UpdateCheckerTest, WrongCrcOrMissingSetupIsRecordedAndNothingSaved) {
    struct Case {
        std::string url, crc, response;
    };
    // In the first case the setup exists but its checksum is not 1. In the second the server has
    // no such file, so the HTTP status is recorded instead.
    const Case cases[] = {
        {"data/setup.exe", "1", "crc_error"},
        {"data/none.exe", "1", "http_error_404"},
    };
    for (const Case& c : cases) {
        Publish(VersionsXml(http_.Url(c.url), c.crc));
        // Without this the file of the previous case could satisfy the last check of the loop.
        // Removing a file that is not there, as in the first pass, is no error.
        std::filesystem::remove(dir_ / "DATA/downloads.xml");
        TDPVList list;
        RunCheck(list);
        ASSERT_EQ(list.Count(), 1u);
        EXPECT_EQ(list.Snapshot()[0].response, c.response);
        // A setup that arrived whole but failed its checksum leaves no file behind either.
        EXPECT_TRUE(std::filesystem::is_empty(dir_ / "Updates/Server"));
        EXPECT_NE(ReadFile(dir_ / "DATA/downloads.xml").find(c.response), std::string::npos);
    }
}

TEST_F(UpdateCheckerTest, VersionThatCannotNameAFileIsSkippedAndLogged) {
    // The version becomes part of the setup's file name, so slashes and dots in it could lead to
    // another folder. The product is dropped while downloads are collected, so the list stays
    // empty and no download is tried.
    Publish(VersionsXml(http_.Url("data/setup.exe"), Crc(), "1/../x"));
    TDPVList list;
    RunCheck(list);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "Updates/Server"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Updates/x"));
    EXPECT_NE(Log().find("Skipped update of product KARTEX"), std::string::npos) << Log();
}

TEST_F(UpdateCheckerTest, DownloadsAreBoundedBySize) {
    settings_.MaxDownload = 8;
    Publish(VersionsXml(http_.Url("data/setup.exe"), Crc()));
    // The first check runs under a limit that the 16 byte setup fits, because the list needs an
    // entry to work with.
    settings_.MaxDownload = 4096;
    TDPVList list;
    RunCheck(list);
    // Now the limit is half the size of the setup, and the saved copy is removed so that any file
    // found later would come from the second download.
    settings_.MaxDownload = 8;
    std::filesystem::remove(dir_ / "Updates/Server/Setup_5_4-1-2-30.exe");
    auto entry = list.Entry(0);
    // The entry still carries the file name from the first download; clearing it makes the entry
    // look not yet downloaded.
    entry->response.clear();
    DownloadSetup(*entry, folders_.download, settings_.MaxDownload, log_);
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "Updates/Server"));
    EXPECT_NE(Log().find("larger than 8 bytes"), std::string::npos) << Log();
}

TEST_F(UpdateCheckerTest, FailedFetchKeepsTheStoredDocument) {
    WriteFile(dir_ / "DATA/versions.xml", "<?xml version=\"1.0\"?><VERSIONS/>");
    // The site has no file of this name, so the request is answered with 404.
    settings_.service = "missing.xml";
    TDPVList list;
    // A failed fetch returns -1, and RunCheck then skips the downloads altogether.
    EXPECT_EQ(RunCheck(list), -1);
    EXPECT_EQ(ReadFile(dir_ / "DATA/versions.xml"), "<?xml version=\"1.0\"?><VERSIONS/>");
    EXPECT_NE(Log().find("Check versions error: HTTP STATUS 404"), std::string::npos) << Log();

    TWWWEngine4 engine(settings_);
    std::string document, error;
    EXPECT_FALSE(engine.GetWWWVersions("cfg=1", document, error));
    EXPECT_EQ(error, "HTTP STATUS 404");
    // On failure the document is filled too: it carries the error text in an element of its own.
    EXPECT_NE(document.find("<WWW_ERROR><![CDATA[HTTP STATUS 404]]></WWW_ERROR>"), std::string::npos) << document;
}

TEST_F(UpdateCheckerTest, ConfiguredAddressWinsOverTheParameters) {
    Publish(VersionsXml(http_.Url("data/setup.exe"), Crc()));
    TWWWEngine4 engine(settings_);
    std::string document, error;
    // The test serves nothing on port 1, so success here means that the address from the settings
    // was used.
    EXPECT_TRUE(engine.GetWWWVersions("cfg=1,WWW=http://127.0.0.1:1/", document, error)) << error;
    EXPECT_EQ(document, ReadFile(site_ / "data/versions.xml"));
    // Without settings the parameter's address is used with the default service.
    TWWWEngine4 bare(TUpdateSettings{});
    // The address already has a query of its own, and the fetch must still succeed.
    EXPECT_TRUE(bare.GetWWWVersions("cfg=1,WWW=" + http_.Url("data?x=1"), document, error)) << error;
}

}  // namespace
}  // namespace kx::test
