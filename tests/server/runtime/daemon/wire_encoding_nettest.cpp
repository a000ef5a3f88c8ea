// The text encoding of the line protocol through the real KxSrv4, over a
// plain socket: lines travel in windows-1250 both ways, names are stored as
// text, stream payloads keep their own encoding, and no byte of a line
// stops the server.
#include <gtest/gtest.h>

#include <regex>

#include "common/files/password_form.h"
#include "common/text/code_pages.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/runtime/routing/server_commands.h"
#include "support/direct_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::kListedPassword;

const std::string kCzechName = "Příliš žluťoučký";

// The bytes a windows-1250 peer puts on the wire for a text.
std::string Wire(const std::string& utf8) { return Utf8ToCp1250(utf8); }

class WireEncoding : public ::testing::Test {
protected:
    void SetUp() override {
        database = test::CreateSchemaDatabase(server.Root());
        Sql("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')");
        Sql("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2)");
        test::ListServerDatabase(server, "main", database, kListedPassword);
        // An entry whose password form a windows-1250 peer wrote.
        TSrvDatabaseEntry peerMade = test::FirebirdEntry("czech", database);
        peerMade.Password = ScrambleBytes("heslo-\xE8");
        test::ListDatabase(server, peerMade);
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());
    }

    void LogIn() {
        ASSERT_EQ(Ask("login database=main,username=sysdba,password=" + kListedPassword).substr(0, 6), "logged");
    }

    // A statement or a value on a connection of the test's own.
    void Sql(const std::string& sql) { test::DirectSql(database, sql); }
    std::string Value(const std::string& sql) { return test::DirectValue(database, sql); }

    std::string Ask(const std::string& line) { return test::Ask(client, line); }

    // Creates an object whose name is these wire bytes; its id, or "" with
    // the reply when the server refused it.
    std::string NewObject(const std::string& wireName, std::string* reply = nullptr) {
        const std::string created = Ask("1 newObject \"classesKey=1,1\",name=" + wireName + ",SOL_ID=1");
        if (reply) *reply = created;
        std::smatch m;
        if (!std::regex_match(created, m, std::regex("1 newObject \"key=1,(\\d+)\",.*"))) return {};
        return m[1].str();
    }

    // The server still answers.
    void ExpectServing() {
        EXPECT_TRUE(std::regex_match(Ask("9 getDateTime"), std::regex("9 dateTime \\d{4}-.*")));
    }

    test::TServerProcess server;
    test::TLineClient client;
    std::string database;
};

TEST_F(WireEncoding, ACzechNameSentInWindows1250IsStoredAsTextAndComesBackInWindows1250) {
    LogIn();
    std::string reply;
    const std::string id = NewObject(Wire(kCzechName), &reply);
    ASSERT_FALSE(id.empty()) << reply;
    EXPECT_EQ(Value("select name from objects where object_id=" + id), kCzechName);
    // The line reply carries the name in the same bytes it was sent in.
    EXPECT_EQ(Ask("2 getObjectFullName \"key=1," + id + "\",SOL_ID=1"), "2 objectFullName " + Wire(kCzechName));
    // So does the object's text table, a stream payload of windows-1250.
    const std::string header = Ask("3 getObject \"key=1," + id + "\",SOL_ID=1");
    const std::string table = test::FramePayload(client, header);
    EXPECT_NE(table.find(Wire(kCzechName)), std::string::npos) << header << table;
    EXPECT_EQ(table.find(kCzechName), std::string::npos) << "UTF-8 in the text table";
}

TEST_F(WireEncoding, CzechReplyTextsArriveInWindows1250) {
    EXPECT_EQ(Ask("3 getObject key=1"), "3 commandFail " + Wire("Nejprve je nutné se přihlásit."));
    LogIn();
    // A text of the server's own languages inside a reply line.
    const std::string refused = Ask("4 sqlSelect select * from nosuchtable");
    EXPECT_EQ(refused.rfind("4 commandFail ", 0), 0u) << refused;
    EXPECT_TRUE(IsValidUtf8(Cp1250ToUtf8(refused)));
}

// The stored password form scrambles the windows-1250 bytes of a password,
// so a form a peer made matches the password given here, as a stored form
// (a GUI client) or typed (a plain one); another password does not.
TEST_F(WireEncoding, APasswordWithCzechLettersMatchesAFormAPeerMade) {
    const std::string refused = "loginFail " + std::string(kBadLoginText);
    auto login = [&](bool gui, const std::string& password) {
        test::TLineClient other;
        if (!other.Connect(server.Port()) || !other.ReadLine()) return std::string("<no connection>");
        if (gui && test::Ask(other, "setGui active") != "gui active") return std::string("<no gui>");
        return test::Ask(other, "login database=czech,username=sysdba,password=" +
                                    (gui ? ScrambleText(password) : Wire(password)));
    };
    for (const bool gui : {true, false}) {
        EXPECT_EQ(login(gui, "heslo-ř"), refused) << gui;
        // Past the password check; whether the engine then opens the file
        // with a password it never checks is the provider's matter.
        const std::string reply = login(gui, "heslo-č");
        EXPECT_NE(reply, refused) << gui;
        EXPECT_EQ(reply.rfind("loginFail Invalid", 0), std::string::npos) << reply;
    }
}

// Bytes that windows-1250 leaves unassigned, and a NUL, inside a name: the
// line is read as the conversion says (U+FFFD), the name stored as such or
// refused with a clear text and nothing stored, and the server goes on.
TEST_F(WireEncoding, UnusualBytesInALineNeverStopTheServer) {
    LogIn();
    struct Case {
        std::string wire;    // the name's bytes on the wire
        std::string stored;  // the name as the database would hold it (UTF-8)
        std::string back;    // the name's bytes in a reply line
    };
    const Case cases[] = {
        {"a\x81" "b", "a\xEF\xBF\xBD" "b", "a?b"},
        {"\x98" "c", "\xEF\xBF\xBD" "c", "?c"},
        {"x\x83\x88\x90y", "x\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDy", "x???y"},
        {std::string("n\0m", 3), std::string("n\0m", 3), std::string("n\0m", 3)},
    };
    for (const Case& c : cases) {
        const std::string before = Value("select count(*) from objects");
        std::string reply;
        const std::string id = NewObject(c.wire, &reply);
        if (id.empty()) {
            EXPECT_EQ(reply.rfind("1 commandFail ", 0), 0u) << reply;
            EXPECT_GT(reply.size(), std::string("1 commandFail x").size()) << reply;
            EXPECT_EQ(Value("select count(*) from objects"), before);
        } else {
            EXPECT_EQ(Value("select name from objects where object_id=" + id), c.stored);
            EXPECT_EQ(Ask("2 getObjectFullName \"key=1," + id + "\",SOL_ID=1"), "2 objectFullName " + c.back);
        }
        ExpectServing();
    }
}

}  // namespace
}  // namespace kx
