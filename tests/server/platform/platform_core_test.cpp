// Version numbers, history database names and database names of the platform.
#include <gtest/gtest.h>

#include "common/xml/xml_document.h"
#include "server/platform/platform.h"

namespace kx {
namespace {

// Checks the parts of the platform that work without an open database: version parsing and
// comparison, the rewriting of database names, the refusal of incomplete logins and the reading of
// keys from XML. The cases are mostly tables of inputs with expected results. Platform objects are
// created without a successful login, so the version fields are filled directly by the parser
// before they are compared.
TEST(PlatformVersion, ParseAndCompare) {
    uint8_t a, b, c, d;
    TPlatform::ParseDBVersion("4.0.0.6", a, b, c, d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({4, 0, 0, 6}));
    // A part that is no number becomes 0 and does not stop the parsing: "x" gives 0, the 1 after
    // it is still read, and the absent fourth part is 0 too.
    TPlatform::ParseDBVersion("3.x.1", a, b, c, d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({3, 0, 1, 0}));
    TPlatform::ParseDBVersion("?", a, b, c, d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({0, 0, 0, 0}));

    struct Case { const char* version; bool atLeast4003; } cases[] = {
        {"4.0.0.3", true}, {"4.0.1.0", true}, {"4.0.0.6", true}, {"4.0.0.2", false},
        {"3.0.1.9", false}, {"5.0.0.0", true},
    };
    for (const auto& c : cases) {
        TPlatform p;
        TPlatform::ParseDBVersion(c.version, p.DBVersionMajor, p.DBVersionMinor,
                                  p.DBVersionRelease, p.DBVersionBuild);
        EXPECT_EQ(p.IsDBVersionAtLeast(4, 0, 0, 3), c.atLeast4003) << c.version;
    }
}

TEST(PlatformNames, HistoryDatabaseAndDriveLetters) {
    // The suffix goes before the extension, which matches in any letter case and keeps its
    // spelling. A name without that extension gives an empty result.
    EXPECT_EQ(GetHistoryDatabaseName("/data/kartex.fdb"), "/data/kartex_HIST.fdb");
    EXPECT_EQ(GetHistoryDatabaseName("/data/KARTEX.FDB"), "/data/KARTEX_HIST.FDB");
    EXPECT_EQ(GetHistoryDatabaseName("server:/data/k.Fdb"), "server:/data/k_HIST.Fdb");
    EXPECT_EQ(GetHistoryDatabaseName("/data/kartex.gdb"), "");
    EXPECT_EQ(GetHistoryDatabaseName("kartex"), "");

    // A single letter before the colon is a drive, not a host, so localhost is put in front. Names
    // that already have a host, and plain paths, stay unchanged.
    EXPECT_EQ(PlatformDatabaseName("C:\\data\\k.fdb"), "localhost:C:\\data\\k.fdb");
    EXPECT_EQ(PlatformDatabaseName("server:C:\\data\\k.fdb"), "server:C:\\data\\k.fdb");
    EXPECT_EQ(PlatformDatabaseName("/var/lib/k.fdb"), "/var/lib/k.fdb");
    EXPECT_EQ(PlatformDatabaseName("server:/var/lib/k.fdb"), "server:/var/lib/k.fdb");
    EXPECT_EQ(PlatformDatabaseName("server/3051:kartex"), "server/3051:kartex");
    EXPECT_EQ(PlatformDatabaseName("server:kartex"), "server:kartex");
}

TEST(PlatformLogin, EmptyParametersOpenNothing) {
    // An alias alone is enough to pass the database check: the second case has no database name,
    // yet the complaint is about the user.
    struct Case { const char* alias; const char* db; const char* user; const char* pw; const char* error; } cases[] = {
        {"", "", "SYSDBA", "pw", "Login - Empty database"},
        {"a", "", "", "pw", "Login - Empty username"},
        {"", "/x.fdb", "SYSDBA", "", "Login - Empty password"},
    };
    for (const auto& c : cases) {
        TPlatform p;
        std::string error, version, type;
        EXPECT_FALSE(p.Login(c.alias, c.db, c.user, c.pw, "", "", error, version, type));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(p.Database->IsOpen());
    }
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

TEST(PlatformXml, ReadKeyElementTakesIntegersOrZero) {
    XmlDocument doc = XmlDocument::LoadMemory(
        "<R><SOL_ID>12</SOL_ID><CLASS_ID> 5000000000 </CLASS_ID><BAD>7x</BAD></R>");
    // The key starts non-zero, and the second call finds the values of the first, so zeros can
    // only come from a real write. "7x" counts as 0, not 7, and the large id needs 64 bits.
    TRPL_KEY key{1, 1};
    TBasePlatform::ReadKeyElement("SOL_ID", "CLASS_ID", doc.root(), key);
    EXPECT_EQ(key, (TRPL_KEY{12, 5000000000LL}));
    TBasePlatform::ReadKeyElement("BAD", "MISSING", doc.root(), key);
    EXPECT_EQ(key, (TRPL_KEY{0, 0}));
}

}  // namespace
}  // namespace kx
