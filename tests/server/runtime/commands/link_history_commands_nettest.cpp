// Relation link, object history and object details commands through the
// real KxSrv4 on a loopback port, on databases of both generations.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "common/protocol/server_db_list.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::SchemaGeneration;
using test::TLineClient;
using test::TServerProcess;
using test::kListedPassword;

// Links, unlinks and describes three seeded objects over a line protocol, on either schema
// generation. SetUp fills the database through its own connection, then hands the file to the
// server and logs in, and the tests use the keys that Seed left in the fixture. Requests go out
// through Ask or AskWithData, which read one reply line each. When that line announces a stream,
// Payload must fetch its bytes before the next request. Keys travel as "database,id" text, so {0,
// -1} becomes "0,-1".
std::string KeyText(const TRPL_KEY& key) {
    return std::to_string(key.DbID) + "," + std::to_string(key.ID);
}

// Three objects A, B, C of a class "Person" and a relation "Colleague",
// written before the server holds the file.
class LinkHistoryCommands : public ::testing::TestWithParam<SchemaGeneration> {
protected:
    // The order matters: v4 has to be set before Seed chooses its statements, and the seeding
    // connection is closed before the server starts.
    void SetUp() override {
        test::SchemaDbOptions options;
        options.generation = GetParam();
        database = test::CreateSchemaDatabase(server.Root(), options);
        v4 = GetParam() == SchemaGeneration::V4;
        Seed();
        test::ListServerDatabase(server, "main", database, kListedPassword);
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(client.Connect(server.Port()));
        // Takes the line the server sends on connecting. Left unread, it would be taken for the
        // reply to the login, and every later reply would be one behind.
        ASSERT_TRUE(client.ReadLine());
        ASSERT_EQ(Ask("login database=main,username=sysdba,password=" + kListedPassword + ",GUI=1").substr(0, 6), "logged")
            << "login";
    }

    void Seed() {
        TPlatform p;
        std::string error, version, type;
        ASSERT_TRUE(p.Login("seed", database, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
        TRPL_KEY classKey;
        {
            // The block ends the transaction before the objects are created, so the class is
            // already committed when NewObject refers to it.
            TOwnTransaction tr(p);
            if (v4) {
                // On 4.x the statements set the ids themselves, so the keys below can be written
                // as constants.
                for (const char* sql :
                     {"INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')",
                      "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2)",
                      "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-1, 'Phone', 0)",
                      "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -1)",
                      "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Colleague', 1)"})
                    ExecCount(p, sql);
                classKey = {1, 1};
                relation = {0, -1};
            } else {
                ExecCount(p, "INSERT INTO CLASSES (NAME) VALUES ('Person')");
                ExecCount(p, "INSERT INTO PROPERTIES (NAME, KIND) VALUES ('Phone', 0)");
                ExecCount(p, "INSERT INTO RELATIONS (NAME, BIDIRECTIONAL) VALUES ('Colleague', 1)");
                // Here the insert gives no id, so the key is read back as the highest one. The
                // query runs in the same transaction and therefore sees the row that is not yet
                // committed.
                classKey = {1, std::stoll(SelectText(p, "select max(rpl_guid_id) from classes"))};
                relation = {1, std::stoll(SelectText(p, "select max(rpl_guid_id) from relations"))};
                phone = {1, std::stoll(SelectText(p, "select max(rpl_guid_id) from properties"))};
            }
            ASSERT_TRUE(tr.Finish(true, error)) << error;
        }
        // Pairs each name with the address of a fixture field, so NewObject writes the new key
        // straight into a, b or c.
        for (auto [name, key] : {std::pair{"Alpha", &a}, std::pair{"Beta", &b}, std::pair{"Gamma", &c}}) {
            int64_t place = -1;
            const std::string text = name;
            ASSERT_TRUE(p.NewObject(v4 ? 1 : 0, {}, &text, error, place, *key, classKey)) << error;
        }
        p.Disconnect();
    }

    // A missing reply turns into "<nothing>", so the caller's comparison fails with readable text.
    std::string Ask(const std::string& line) {
        EXPECT_TRUE(client.SendLine(line));
        return client.ReadLine().value_or("<nothing>");
    }
    // The size counts the bytes after the line end, and nothing follows the data. With empty
    // parameters the space after the size stays: "8 unlinkObjectsRelations 10 " and then the ten
    // bytes of <DATASET/>.
    std::string AskWithData(const std::string& id, const std::string& command, const std::string& params,
                            const std::string& data) {
        EXPECT_TRUE(client.Send(id + " " + command + " " + std::to_string(data.size()) + " " + params + "\r\n" + data));
        return client.ReadLine().value_or("<nothing>");
    }
    // Reads exactly the number of bytes the header gives. Call it right after the header, or the
    // payload would be read as the next reply line. A header without a stream comes back inside
    // the returned text.
    std::string Payload(const std::string& header) {
        std::smatch m;
        if (!std::regex_search(header, m, std::regex("stream (\\d+)"))) return "<no frame: " + header + ">";
        return client.ReadBytes(std::stoul(m[1])).value_or("<short>");
    }
    // Each parameter is quoted as a whole because a key contains a comma, which also separates the
    // parameters.
    std::string LinkParams(const TRPL_KEY& from, const TRPL_KEY& to, const TRPL_KEY& rel) const {
        return "\"ObjectKeyFrom=" + KeyText(from) + "\",\"ObjectKeyTo=" + KeyText(to) + "\",\"RelationKey=" +
               KeyText(rel) + "\"";
    }

    TServerProcess server;
    TLineClient client;
    std::string database;
    bool v4 = false;
    TRPL_KEY a, b, c, relation, phone;
};

TEST_P(LinkHistoryCommands, LinkAndUnlinkEchoTheirPairsWithTheKey) {
    const std::string params = LinkParams(a, b, relation);
    const std::string linked = Ask("1 linkObjectsRelation " + params);
    std::smatch m;
    // The request's parameters are expected back literally, so characters with a meaning in a
    // pattern are escaped first. The two groups then catch the key of the new link.
    ASSERT_TRUE(std::regex_match(linked, m, std::regex("1 objectsRelationLinked " + std::regex_replace(params, std::regex("[\\\\^$.|?*+()\\[\\]{}]"), "\\$&") +
                                                        ",\"key=(-?\\d+),(-?\\d+)\"")))
        << linked;
    const std::string key = m[1].str() + "," + m[2].str();
    ASSERT_NE(m[2].str(), "0");
    // The reply holds the key twice: once as the echoed parameter and once as the result.
    EXPECT_EQ(Ask("2 unlinkObjectsRelation \"key=" + key + "\""),
              "2 objectsRelationUnlinked \"key=" + key + "\",\"key=" + key + "\"");
    // The emptied link is filled again: the reply's key is then 0,0.
    EXPECT_EQ(Ask("3 linkObjectsRelation " + params), "3 objectsRelationLinked " + params + ",\"key=0,0\"");
    // Without RelationKey the request is refused before any link is looked at, while an unknown
    // key gives a different error.
    EXPECT_EQ(Ask("4 linkObjectsRelation \"ObjectKeyFrom=" + KeyText(a) + "\",\"ObjectKeyTo=" + KeyText(b) + "\""),
              "4 commandFail Invalid parameter list");
    EXPECT_EQ(Ask("5 unlinkObjectsRelation \"key=1,999999\""), "5 commandFail No matching record found.");
}

TEST_P(LinkHistoryCommands, ListsLinkAndUnlinkWithPartialResults) {
    auto el = [](const char* name, int64_t v) {
        return std::string("<") + name + " type=\"integer\">" + std::to_string(v) + "</" + name + ">";
    };
    // A 4.x row has one SOL_ID for all its keys, while the other generation gives a database and
    // id pair for each key.
    auto row = [&](const TRPL_KEY& from, const TRPL_KEY& to, const TRPL_KEY& rel) {
        if (v4)
            return "<R>" + el("SOL_ID", 1) + el("OBJECT_ID_FROM", from.ID) + el("OBJECT_ID_TO", to.ID) +
                   el("RELATION_ID", rel.ID) + "</R>";
        return "<R>" + el("OBJECTS_DB_FROM", from.DbID) + el("OBJECTS_ID_FROM", from.ID) + el("OBJECTS_DB_TO", to.DbID) +
               el("OBJECTS_ID_TO", to.ID) + el("RELATIONS_DB", rel.DbID) + el("RELATIONS_ID", rel.ID) + "</R>";
    };
    // A relation id of 0 matches no seeded relation. On 4.x only the id enters the row, so the 1
    // is not sent.
    const TRPL_KEY none{v4 ? 1 : 0, 0};
    const std::string reply = AskWithData("6", "linkObjectsRelations", "",
                                          "<DATASET>" + row(a, c, relation) + row(a, b, none) + "</DATASET>");
    const std::string sol = "1,";
    std::smatch m;
    // The reply must name the first row only, A to C, though two rows were sent. RelationKey is
    // matched loosely because its value differs between the generations.
    ASSERT_TRUE(std::regex_match(reply, m,
                                 std::regex("6 objectsRelationLinked \"ObjectKeyFrom=" + sol + std::to_string(a.ID) +
                                            "\",\"ObjectKeyTo=" + sol + std::to_string(c.ID) +
                                            "\",\"RelationKey=[-0-9,]+\",\"Key=(-?\\d+),(-?\\d+)\"")))
        << reply;
    // The second group is the id part of the key, which the unlink rows need without its database
    // part.
    const std::string linkID = m[2];
    auto unlinkRow = [&](const std::string& id) {
        return v4 ? "<R>" + el("SOL_ID", 1) + "<OREL_ID>" + id + "</OREL_ID></R>"
                  : "<R>" + el("RPL_GUID_DB", 1) + "<RPL_GUID_ID>" + id + "</RPL_GUID_ID></R>";
    };
    // A partial list answers the first row's key alone, as a full one does.
    const std::string partial = "<DATASET>" + unlinkRow(linkID) + unlinkRow("999999") + "</DATASET>";
    // Letter case counts here: the list command answers UnLinked and Key, where the single command
    // answers Unlinked and key.
    EXPECT_EQ(AskWithData("7", "unlinkObjectsRelations", "", partial),
              "7 objectsRelationUnLinked \"Key=1," + linkID + "\"");
    // A list without rows is an error, not an empty success.
    EXPECT_EQ(AskWithData("8", "unlinkObjectsRelations", "", "<DATASET/>"), "8 commandFail Invalid or empty record list");
}

TEST_P(LinkHistoryCommands, HistoryOfAnObjectEchoesTheRequest) {
    // Position 2 is right behind the "1 " of the echoed request id. The link has to exist first,
    // since the history is searched for Beta and Colleague below.
    ASSERT_EQ(Ask("1 linkObjectsRelation " + LinkParams(a, b, relation)).find("objectsRelationLinked"), 2u);
    // The client's history request: a leading comma, the key, the solution on 4.x.
    const std::string params = ",\"key=" + KeyText(a) + "\"" + (v4 ? ",SOL_ID=1" : "");
    const std::string header = Ask("2 getHistoryForObject " + params);
    // The header repeats the parameters as sent, with the leading comma, for example
    // ",\"key=1,5\",SOL_ID=1" on 4.x for an object with id 5.
    ASSERT_TRUE(std::regex_match(header, std::regex("2 stream \\d+ HistoryForObject " +
                                                    std::regex_replace(params, std::regex("[\\^$.|?*+()\\[\\]{}]"),
                                                                       "\\$&"))))
        << header;
    const std::string doc = Payload(header);
    // Position 0 means that nothing may come before the XML declaration.
    EXPECT_EQ(doc.find("<?xml version=\"1.0\" encoding=\"windows-1250\"?>"), 0u) << doc;
    for (const char* part : {"<LOCATION>", "<CONTENT>", "<PROPERTIES>", "<RELATIONS>", "Alpha", "Beta", "Colleague"})
        EXPECT_NE(doc.find(part), std::string::npos) << part << " in " << doc;
    EXPECT_EQ(Ask("3 getHistoryForObject \"key=1,999999\""), "3 commandFail No matching record found.");
}

TEST_P(LinkHistoryCommands, DetailsOfObjectsAnswerUnderTheirOwnName) {
    auto row = [&](const TRPL_KEY& key) {
        // The values carry no type attribute here, unlike the rows of the link lists, and are
        // accepted all the same.
        return v4 ? "<R><SOL_ID>1</SOL_ID><OBJECT_ID>" + std::to_string(key.ID) + "</OBJECT_ID></R>"
                  : "<R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>" + std::to_string(key.ID) + "</RPL_GUID_ID></R>";
    };
    const std::string header = AskWithData("4", "getObjectsDetails", "", "<DATASET>" + row(a) + row(c) + "</DATASET>");
    ASSERT_TRUE(std::regex_match(header, std::regex("4 stream \\d+ ObjectsDetails"))) << header;
    const std::string doc = Payload(header);
    // On 4.x the class id is the 1 that Seed inserted. Otherwise the database assigned it, so any
    // number is accepted. The pattern needs a named variable because the iterator keeps a pointer
    // to it.
    const std::regex classKey(std::string("<CLASSES_DB type=\"integer\">1</CLASSES_DB><CLASSES_ID type=\"integer\">") +
                              (v4 ? "1" : "\\d+") + "</CLASSES_ID>");
    // Counts the matches: two objects were asked for, so the class key must appear exactly twice.
    EXPECT_EQ(std::distance(std::sregex_iterator(doc.begin(), doc.end(), classKey), std::sregex_iterator()), 2) << doc;
    // Bad input is answered under the command's own reply name here, not with commandFail as in
    // the other tests.
    EXPECT_EQ(AskWithData("5", "getObjectsDetails", "", "not a document"), "5 ObjectsDetails Invalid XML");
}

// The lambda gives each run the suffix V4 or V3, so a failure shows which generation it belongs
// to.
INSTANTIATE_TEST_SUITE_P(BothGenerations, LinkHistoryCommands,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         [](const auto& info) { return info.param == SchemaGeneration::V4 ? "V4" : "V3"; });

}  // namespace
}  // namespace kx
