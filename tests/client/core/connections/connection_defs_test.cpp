// Names, versions and server texts of connection records.
#include <gtest/gtest.h>

#include "client/core/connections/connection_defs.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

TEST(ConnectionDefs, VersionAtLeastComparesPartByPart) {
    struct Case {
        unsigned v1[4], v2[4];
        bool expected;
    };
    const Case cases[] = {
        {{4, 0, 3, 0}, {4, 0, 2, 9}, true},  {{4, 0, 2, 9}, {4, 0, 3, 0}, false},
        {{4, 0, 3, 0}, {4, 0, 3, 0}, true},  {{3, 9, 9, 9}, {4, 0, 0, 0}, false},
        {{4, 1, 0, 0}, {4, 0, 9, 9}, true},  {{4, 0, 3, 1}, {4, 0, 3, 2}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionAtLeast(c.v1[0], c.v1[1], c.v1[2], c.v1[3], c.v2[0], c.v2[1], c.v2[2], c.v2[3]), c.expected)
            << c.v1[0] << "." << c.v1[1] << "." << c.v1[2] << "." << c.v1[3];
}

TEST(ConnectionDefs, PlatformNamesAndFileTypes) {
    EXPECT_EQ(PlatformName(3), "MS SQL");
    EXPECT_EQ(PlatformName(9), "");
    // The extension is matched without regard to case, outer spaces or a leading dot, so " .FDB "
    // and "gdb" are both known. An unknown one gives 0.
    EXPECT_EQ(DbFileTypeFromExtension(" .FDB "), 2);
    EXPECT_EQ(DbFileTypeFromExtension("gdb"), 1);
    EXPECT_EQ(DbFileTypeFromExtension("txt"), 0);
}

TEST(ConnectionDefs, ServerAndConnectionPaths) {
    std::string server, port, alias;
    // The three output strings are reused through the whole test, so each call has to set them
    // anew. Without a port in the text, 4050 is filled in.
    SplitServerPort("srv", server, port);
    EXPECT_EQ(server, "srv");
    EXPECT_EQ(port, "4050");
    SplitServerPort("srv:3050", server, port);
    EXPECT_EQ(port, "3050");
    SplitConnectionPath("srv/db", server, port, alias);
    EXPECT_EQ(server, "srv");
    EXPECT_EQ(port, "4050");
    EXPECT_EQ(alias, "db");
    // The first slash ends the server part and later ones belong to the alias, so "/a/b" leaves
    // "a/b".
    SplitConnectionPath("srv:4051/a/b", server, port, alias);
    EXPECT_EQ(server, "srv");
    EXPECT_EQ(port, "4051");
    EXPECT_EQ(alias, "a/b");
    // Text without a slash is all alias. The server must come back empty here, not as the "srv"
    // left by the call before.
    SplitConnectionPath("justalias", server, port, alias);
    EXPECT_EQ(server, "");
    EXPECT_EQ(port, "4050");
    EXPECT_EQ(alias, "justalias");
    EXPECT_EQ(JoinServerPort("srv", "1"), "srv:1");
}

TEST(ConnectionDefs, SplitVersionReadsFromTheLeft) {
    struct Case {
        const char* text;
        int a, b, c, d;
    };
    // A part is cut off at each dot from the left, and what remains after the last dot goes to d:
    // "4.1" gives a=4 and d=1, with b and c at 0. A part that is no number counts as 0, and 999 is
    // limited to 255.
    for (const Case& c : {Case{"4.0.3.12", 4, 0, 3, 12}, Case{"4.1", 4, 0, 0, 1}, Case{"4", 0, 0, 0, 4},
                          Case{"x.2.3.4", 0, 2, 3, 4}, Case{"", 0, 0, 0, 0}, Case{"4.0.3.999", 4, 0, 3, 255}}) {
        const TFourPartVersion v = SplitVersion(c.text);
        EXPECT_EQ(v.a, c.a) << c.text;
        EXPECT_EQ(v.b, c.b) << c.text;
        EXPECT_EQ(v.c, c.c) << c.text;
        EXPECT_EQ(v.d, c.d) << c.text;
    }
}

TEST(ConnectionRecord, NamesForCaptionsAndFiles) {
    TConnectionRec rec;
    rec.Server = "Srv:1";
    rec.Alias = "A,B";
    // Both names are lowered and lose their colon and comma, then an underscore joins them.
    EXPECT_EQ(ConnectionFileName(&rec), "srv1_ab");
    EXPECT_EQ(ConnectionFileName(&rec, 2), "srv1_ab");  // numbered on 4.x databases only
    rec.DbVersion.a = 4;
    EXPECT_EQ(ConnectionFileName(&rec, 2), "srv1_ab 2");
    EXPECT_EQ(ConnectionFileName(nullptr), "");

    rec.Server = "LOCALHOST";
    // The given text replaces the local server's name. Before login the alias is added only on
    // request through the last argument; after login it is added without it.
    EXPECT_EQ(ConnectionDisplayName(&rec, "Tento počítač"), "Tento počítač");
    EXPECT_EQ(ConnectionDisplayName(&rec, "here", true), "here\\A,B");
    rec.LoginState = lsLoggedIn;
    EXPECT_EQ(ConnectionDisplayName(&rec, "here"), "here\\A,B");
    EXPECT_EQ(ConnectionCaptionSuffix(&rec, "here"), " - [here\\A,B]");  // logged in: with alias
    EXPECT_EQ(ConnectionCaptionSuffix(nullptr), "");
}

TEST(ConnectionRecord, TextsKeepTheirCapacityInCharacters) {
    TConnectionRec rec;
    rec.SocksLevel = "4A5";
    EXPECT_EQ(rec.SocksLevel.str(), "4A");
    // A cut by bytes would keep only five of these letters.
    rec.Port = "čččččččččččč";  // 12 two-byte characters into 10
    EXPECT_EQ(rec.Port.str(), "čččččččččč");
}

TEST(ConnectionRecord, InitGivesStartValuesAndLinksTheSocket) {
    test::QtApp();
    TConnectionRec rec;
    // The callback counts its own calls, so the 1 returned further down shows that the record
    // really holds this callback.
    int sent = 0;
    InitConnectionRec(
        rec, &sent,
        [&](TConnectionData*, const std::string&, const std::string&, const std::string&) { return ++sent; },
        nullptr);
    ASSERT_TRUE(rec.Socket);
    // The socket points back to the record by address, so the record must stay where it is while
    // the socket exists.
    EXPECT_EQ(rec.Socket->ConnectionRec, &rec);
    EXPECT_EQ(rec.Encoding.str(), "windows-1250");
    EXPECT_EQ(rec.SocksLevel.str(), "4");
    EXPECT_EQ(rec.ProxyPort.str(), "3123");
    EXPECT_EQ(rec.Charset.str(), "WIN1250");
    EXPECT_EQ(rec.OnSendCommand(rec.Socket.get(), "x", "", ""), 1);
    // Freeing drops the socket and also blanks the start values.
    FreeConnectionRec(rec);
    EXPECT_FALSE(rec.Socket);
    EXPECT_EQ(rec.Encoding.str(), "");
}

}  // namespace
}  // namespace kx
