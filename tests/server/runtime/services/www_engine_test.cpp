#include "server/runtime/services/www_engine.h"

#include <gtest/gtest.h>

#include "common/xml/xml_document.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

class Answers : public TVersionInfoDb {
public:
    bool fail = false;
    std::optional<std::string> DbVersion() override {
        if (fail) throw EKxError("Table unknown DBVERSION");
        return "4.1.0.7";
    }
    std::vector<Solution> Solutions() override {
        if (fail) throw EKxError("no solutions");
        return {{"1", "2.0", "Sklad & <sklad> ]]> konec", std::nullopt}, {"2", "1.0", "Účetnictví", "pozn."}};
    }
};

std::string Lint(const std::filesystem::path& file) {
    return RunProcess({"xmllint", "--noout", file.string()}).output;
}

TEST(WwwEngine, VersionInfoReplyParsesAndKeepsItsOrder) {
    TempDir dir;
    const std::string data = dir.str() + "/";
    WriteFile(dir / "downloads.xml",
              "<?xml version=\"1.0\"?><DOWNLOAD><VERSION pid=\"5\" version=\"4.1.2.30\"><URL crc32=\"1\">http://a/s?x=1&amp;y=2</URL>"
              "<RESPONSE>Setup_5_4-1-2-30.exe</RESPONSE></VERSION></DOWNLOAD>");
    WriteFile(dir / "versions.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?><VERSIONS><PRODUCT id=\"K\" pid=\"5\"/></VERSIONS>");
    Answers db;
    TWWWEngine4 engine({});
    engine.SetContext("4.1.0.0 ]]> test", &db);
    std::string reply, error;
    ASSERT_TRUE(engine.WriteVersionInfo(data, reply, error)) << error;
    WriteFile(dir / "reply.xml", reply);
    EXPECT_EQ(Lint(dir / "reply.xml"), "");
    XmlDocument doc = XmlDocument::LoadMemory(reply);
    EXPECT_EQ(doc.encoding(), "windows-1250");
    std::vector<std::string> names;
    for (const XmlNode& c : doc.root().children()) names.push_back(c.name());
    EXPECT_EQ(names, (std::vector<std::string>{"UPDATES", "WWW_LAST_UPDATE", "VERSIONS", "DB_VERSION", "SOLUTIONS",
                                               "SRV_VERSION"}));
    EXPECT_EQ(doc.root().child("UPDATES").child("UPDATE").child("FILE").text(), "Setup_5_4-1-2-30.exe");
    EXPECT_EQ(doc.root().child("UPDATES").child("UPDATE").child("URL").text(), "http://a/s?x=1&y=2");
    EXPECT_EQ(doc.root().child("SOLUTIONS").child("SOLUTION").child("NAME").text(), "Sklad & <sklad> ]]> konec");
    EXPECT_EQ(doc.root().child("SRV_VERSION").text(), "4.1.0.0 ]]> test");
    EXPECT_EQ(doc.root().child("VERSIONS").child("PRODUCT").attr("pid"), "5");
}

TEST(WwwEngine, UnusableVersionDocumentsAndDatabaseErrorsStillGiveAReply) {
    struct Case {
        const char* versions;  // nullptr: no file
        bool embedded, lastUpdate, wwwError;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\"?><OTHER/>", false, true, false},
        {"<?xml version=\"1.0\"?><VERSIONS><broken>", false, true, true},
        {"<VERSIONS/>", false, true, false},
        {nullptr, false, false, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (c.versions) WriteFile(dir / "versions.xml", c.versions);
        Answers db;
        db.fail = true;
        TWWWEngine4 engine({});
        engine.SetContext("4.1", &db);
        std::string reply, error;
        ASSERT_TRUE(engine.WriteVersionInfo(dir.str() + "/", reply, error)) << error;
        XmlDocument doc = XmlDocument::LoadMemory(reply);
        const XmlNode root = doc.root();
        EXPECT_EQ(bool(root.child("VERSIONS")), c.embedded) << reply;
        EXPECT_EQ(bool(root.child("WWW_LAST_UPDATE")), c.lastUpdate) << reply;
        EXPECT_EQ(bool(root.child("WWW_ERROR")), c.wwwError) << reply;
        EXPECT_EQ(root.child("DB_VERSION_ERROR").text(), "Table unknown DBVERSION");
        EXPECT_EQ(root.child("SOLUTIONS_ERROR").text(), "no solutions");
        EXPECT_TRUE(root.child("UPDATES"));
    }
}

TEST(WwwEngine, ErrorDocumentCarriesAnyText) {
    const std::string doc = VersionsErrorDocument("ERROR: a ]]> b & <c>");
    EXPECT_EQ(XmlDocument::LoadMemory(doc).root().child("WWW_ERROR").text(), "ERROR: a ]]> b & <c>");
}

}  // namespace
}  // namespace kx::test
