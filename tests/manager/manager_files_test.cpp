// What the manager writes and reads without its window: the exchanged
// connection list (xmllint reads it), the server's downloaded installers
// newer than the server, and starting one only when its publisher's
// signature checks (the signature made by openssl cms -sign); the database
// text and the copy of a database from its template.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <tuple>

#include "manager/database_row_tip.h"
#include "manager/database_template.h"
#include "manager/server_updates.h"
#include "manager/tdml_export.h"
#include "common/files/atomic_file.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"
#include "support/xmllint_xpath.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;
using namespace kx::mngr;

// Parts that are empty are handled by their place. An empty description drops its brackets, and
// empty parts at the end leave no lines. An empty role before the common mark keeps its line,
// which is why the third tip reads "u", a blank line, then "(Common)". Where the database text
// equals the alias, as with sklad, the name appears once.
TEST(DatabaseRowTip, AliasDescriptionDatabaseUserRoleAndTheCommonMark) {
    const auto entry = [](std::string alias, std::string database, std::string description, std::string user,
                          std::string role, std::string common) {
        TSrvDatabaseEntry e;
        e.Alias = std::move(alias);
        e.Database = std::move(database);
        e.Description = std::move(description);
        e.UserName = std::move(user);
        e.Role = std::move(role);
        e.IsCommon = std::move(common);
        return e;
    };
    const struct {
        TSrvDatabaseEntry Entry;
        const char* Tip;
    } cases[] = {
        {entry("firma", "/data/firma.fdb", "Firma s.r.o.", "SYSDBA", "DBADMIN", "0"),
         "firma (Firma s.r.o.)\n/data/firma.fdb\nSYSDBA\nDBADMIN"},
        {entry("sklad", "sklad", "", "", "", "0"), "sklad"},
        {entry("spol", "/data/spol.fdb", "", "u", "", "1"), "spol\n/data/spol.fdb\nu\n\n(Common)"},
    };
    for (const auto& c : cases) EXPECT_EQ(DatabaseRowTip(c.Entry, "Common"), c.Tip) << c.Entry.Alias;
}

// The host and service prefix needs both servers installed and a platform that has a service name.
// Platform 2 with both gives "Dbhost/fb_db:/data/new.fdb", but with InterBase absent just
// "/data/new.fdb". Platform 3 stays a plain path even with both.
TEST(DatabaseTemplate, TheDatabaseTextNamesTheServiceOnlyWithBothServersInstalled) {
    const struct {
        int Platform;
        bool Firebird, InterBase;
        const char* Text;
    } cases[] = {
        {2, true, true, "Dbhost/fb_db:/data/new.fdb"},
        {1, true, true, "Dbhost/gds_db:/data/new.fdb"},
        {2, true, false, "/data/new.fdb"},
        {2, false, true, "/data/new.fdb"},
        {3, true, true, "/data/new.fdb"},
    };
    // The lookup result is dereferenced unchecked here, so every case must use a platform number
    // that FindTemplatePlatform knows.
    for (const auto& c : cases)
        EXPECT_EQ(TemplateDatabaseText(*FindTemplatePlatform(c.Platform), "/data/new.fdb", "Dbhost", c.Firebird,
                                       c.InterBase),
                  c.Text)
            << c.Platform << c.Firebird << c.InterBase;
    // An unknown number gives a null pointer, so a caller has to test the result before using it.
    EXPECT_EQ(FindTemplatePlatform(4), nullptr);
    EXPECT_EQ(fs::path(TemplateDatabaseFile(*FindTemplatePlatform(1))).filename(), "Kartex_IB6.gdb");
    EXPECT_EQ(fs::path(TemplateDatabaseFile(*FindTemplatePlatform(3))).filename(), "Kartex_FB2.fdb");
}

TEST(DatabaseTemplate, TheCopyMakesItsFolderAndNeverOverwrites) {
    TempDir dir;
    WriteFile(dir / "Kartex_FB.fdb", "template");
    // Neither "a" nor "b" exists yet, so the copy has to create two levels of folders.
    const fs::path target = dir / "a" / "b" / "new.fdb";
    CopyTemplateDatabase((dir / "Kartex_FB.fdb").string(), target.string());
    EXPECT_EQ(ReadFile(target), "template");
    WriteFile(target, "live data");
    // The target now differs from the template. The throw alone would not show that the file
    // survived, so its text is read back afterwards.
    EXPECT_THROW(CopyTemplateDatabase((dir / "Kartex_FB.fdb").string(), target.string()), EFileError);
    EXPECT_EQ(ReadFile(target), "live data");
}

TEST(ConnectionListFile, AnExportHoldsTheChosenEntriesWithoutCredentials) {
    std::vector<TSrvDatabaseEntry> all;
    for (const char* alias : {"A", "B", "C", "D", "E"}) {
        TSrvDatabaseEntry e;
        e.Alias = alias;
        e.Database = std::string("/data/") + alias + ".fdb";
        e.Platform = "Firebird";
        e.CharSet = "WIN1250";
        e.UserName = "SYSDBA";
        e.SetPassword("masterkey");
        e.Role = "DBADMIN";
        e.Utility = "/usr/bin/";
        all.push_back(e);
    }
    // The choice skips A and D, so an export that took the first three entries would fail: the
    // third written alias must be E, not C.
    const std::vector<TSrvDatabaseEntry> chosen = {all[1], all[2], all[4]};
    TempDir dir;
    const fs::path plain = dir / "Srv.tdml", mailed = dir / "mail.tdml";
    // The last argument decides whether the database text is written: with true the first entry
    // has the name "/data/B.fdb", with false no element carries a name attribute.
    ExportDBListToFile(plain.string(), chosen, "Srv", "4050", "windows-1250", true);
    ExportDBListToFile(mailed.string(), chosen, "Srv", "4050", "windows-1250", false);
    EXPECT_EQ(XmllintXPath(plain, "count(/CONNECTIONS/CONNECTION/DATABASE)"), "3");
    EXPECT_EQ(XmllintXPath(plain, "count(//DATABASE/DESCRIPTION)"), "3");
    EXPECT_EQ(XmllintXPath(plain, "string(//DATABASE[3]/@alias)"), "E");
    EXPECT_EQ(XmllintXPath(plain, "string(//DATABASE[1]/@name)"), "/data/B.fdb");
    EXPECT_EQ(XmllintXPath(plain, "string(/CONNECTIONS/CONNECTION/OPTIONS/@encoding)"), "windows-1250");
    // These attributes must be missing from both kinds of export, although each entry was given a
    // user, a password, a role and a utility path above.
    for (const fs::path& file : {plain, mailed})
        for (const char* secret : {"user_name", "password", "role", "utility", "checktasks"})
            EXPECT_EQ(XmllintXPath(file, std::string("count(//@") + secret + ")"), "0") << secret;
    EXPECT_EQ(XmllintXPath(mailed, "count(//@name)"), "0");
}

// Plays the server's download store: Download() adds to the XML index and the installer folder,
// and Listed() returns the file names that FindServerUpdates finds in them for a given server
// version.
class ServerInstallers : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(data);
        fs::create_directories(installers);
    }
    // Each call appends to the list and rewrites the whole index, so earlier downloads stay in it.
    // With present set to false only the index entry is made, as for an installer deleted since.
    void Download(int pid, const std::string& version, const std::string& file, bool present = true) {
        list += "<VERSION pid=\"" + std::to_string(pid) + "\" version=\"" + version + "\"><RESPONSE>" + file +
                "</RESPONSE></VERSION>";
        WriteFile(data / "downloads.xml", "<?xml version=\"1.0\"?><DOWNLOAD>" + list + "</DOWNLOAD>");
        // The installer is a script that creates the file "started", so a test can tell from
        // outside whether it ran.
        if (present) WriteFile(installers / file, "#!/bin/sh\ntouch '" + (dir / "started").string() + "'\n");
        if (present) fs::permissions(installers / file, fs::perms::owner_all);
    }
    std::vector<std::string> Listed(const std::string& server) {
        std::vector<std::string> names;
        for (const TServerUpdate& u : FindServerUpdates(server, data.string(), installers.string()))
            names.push_back(u.FileName);
        return names;
    }
    // Must stay declared before data and installers: members are initialised in declaration order,
    // and both paths are built from it.
    TempDir dir;
    const fs::path data = dir / "DATA", installers = dir / "Updates";
    std::string list;
};

// Each download but newer.sh fails one condition: same.sh equals the server's version, gone.sh has
// no file, and client.sh has a pid that is not a server's, however high its version.
TEST_F(ServerInstallers, OnlyNewerServerInstallersThatExistAreListed) {
    Download(371, "4.0.12.3", "same.sh");
    Download(371, "4.0.13.0", "newer.sh");
    Download(371, "4.0.14.0", "gone.sh", false);
    Download(500, "9.0.0.0", "client.sh");
    EXPECT_EQ(Listed("4.0.12.3"), std::vector<std::string>{"newer.sh"});
    Download(374, "4.0.12.9", "other.sh");
    EXPECT_EQ(Listed("4.0.12.3"), (std::vector<std::string>{"other.sh", "newer.sh"}));
}

// Goes through the refusals first (no signature, another signer, changed content) and only then
// the accepted case, all on the same installer path.
TEST_F(ServerInstallers, OnlyAnInstallerSignedByThePublisherStarts) {
    Download(371, "4.0.13.0", "setup.sh");
    const fs::path key = dir / "key.pem", cert = dir / "publisher.pem", other = dir / "other.pem",
                   otherKey = dir / "other_key.pem";
    // Makes two self-signed certificates with their keys. Only cert is ever passed as the
    // publisher's; other belongs to a signer whose signatures are valid but must not count.
    for (const auto& [k, c, cn] : {std::tuple{key, cert, "Publisher"}, std::tuple{otherKey, other, "Somebody"}}) {
        const ProcessResult made = RunProcess({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                                               std::string("/CN=") + cn, "-days", "2", "-keyout", k.string(), "-out",
                                               c.string()});
        ASSERT_EQ(made.exitCode, 0) << made.output;
    }
    const std::string setup = (installers / "setup.sh").string();
    // Writes the signature beside the installer as setup.sh.p7s, replacing the one from the
    // previous call.
    auto sign = [&](const fs::path& signer, const fs::path& signerKey) {
        const ProcessResult signed_ = RunProcess({"openssl", "cms", "-sign", "-binary", "-in", setup, "-signer",
                                                  signer.string(), "-inkey", signerKey.string(), "-outform", "DER",
                                                  "-out", setup + ".p7s"});
        ASSERT_EQ(signed_.exitCode, 0) << signed_.output;
    };
    std::string error;
    EXPECT_FALSE(StartSignedInstaller(setup, cert.string(), error));  // no signature yet
    sign(other, otherKey);
    EXPECT_FALSE(StartSignedInstaller(setup, cert.string(), error));
    sign(cert, key);
    // The content changes after signing, so the signer is right and only the content no longer
    // fits. The new script leaves a different mark, "tampered", which would give away a run.
    WriteFile(setup, "#!/bin/sh\ntouch '" + (dir / "tampered").string() + "'\n");
    EXPECT_FALSE(StartSignedInstaller(setup, cert.string(), error));
    EXPECT_NE(error.find("does not match"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "tampered"));

    // Writes the first script back under the same name; the index merely gains a second, equal
    // entry.
    Download(371, "4.0.13.0", "setup.sh");  // the original again
    sign(cert, key);
    ASSERT_TRUE(StartSignedInstaller(setup, cert.string(), error)) << error;
    // Detached: it runs on its own; the test waits for its mark.
    for (int i = 0; i < 500 && !fs::exists(dir / "started"); ++i) ::usleep(10000);
    // The loop above allows 500 waits of 10 ms, about five seconds, before this check fails.
    EXPECT_TRUE(fs::exists(dir / "started"));
}

}  // namespace
}  // namespace kx::test
