// The object commands through the real KxSrv4 on a loopback port, on
// installer-made databases of both generations: creation, reads, binary
// values with the stream packing by document kind, value updates, deletes
// and places among siblings.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <regex>

#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/direct_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::TLineClient;
using test::TServerProcess;
using test::kListedPassword;

// Each test gets a server, a database and a logged-in client of its own, because the test
// framework builds a new fixture object per test. Tests may therefore count rows and reuse object
// names without seeing each other's data.
class ObjectCommands : public ::testing::TestWithParam<SchemaGeneration> {
protected:
    // The order matters: the database is made and filled, then listed for the server, then the
    // server starts and the client logs in. A failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        test::SchemaDbOptions options;
        options.generation = GetParam();
        v4 = GetParam() == SchemaGeneration::V4;
        database = test::CreateSchemaDatabase(server.Root(), options);
        // A class with two properties, written before the server holds the file.
        if (v4) {
            // The 4.x rows carry fixed keys, written so that a row comes after the ones it refers
            // to: the solution, then its class, then each property followed by its link to the
            // class.
            for (const char* sql :
                 {"INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')",
                  "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2)",
                  "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, EXTENSION) VALUES (-1, 'Photo', 0, 'jpg')",
                  "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -1)",
                  "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, EXTENSION) VALUES (-2, 'Memo', 0, 'txt')",
                  "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -2)"})
                Sql(sql);
            classKey = "1,1";
            properties = {{"Photo", "-1"}, {"Memo", "-2"}};
        } else {
            // The 3.x rows are inserted without a key and the id is read back as the highest one.
            // That works only while nothing else writes to these tables, which holds here because
            // the server has not started yet.
            Sql("INSERT INTO CLASSES (NAME, FIXED_NAME) VALUES ('Person', 2)");
            classKey = "1," + Value("select max(rpl_guid_id) from classes");
            for (const auto& [name, extension] : {std::pair{"Photo", "jpg"}, std::pair{"Memo", "txt"}}) {
                Sql(std::string("INSERT INTO PROPERTIES (NAME, KIND, EXTENSION) VALUES ('") + name + "', 0, '" +
                    extension + "')");
                const std::string id = Value("select max(rpl_guid_id) from properties");
                // The class key is pasted in as two column values: with "1,5" the list becomes
                // 1,5, 1 and the property id, which fills the four columns in order.
                Sql("INSERT INTO CLASS_PROPS (CLASSES_DB, CLASSES_ID, PROPERTIES_DB, PROPERTIES_ID) VALUES (" +
                    classKey + ", 1, " + id + ")");
                properties[name] = id;
            }
        }
        test::ListServerDatabase(server, "main", database, kListedPassword);
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(client.Connect(server.Port()));
        // Takes the line the server sends on connecting; left unread, it would be mistaken for the
        // answer to the login.
        ASSERT_TRUE(client.ReadLine());
        // The login is sent without a leading id, so its answer starts with the word itself and
        // only those six letters are compared.
        ASSERT_EQ(Ask("login database=main,username=sysdba,password=" + kListedPassword + ",GUI=1").substr(0, 6), "logged")
            << "login";
    }

    // A statement or a value on a connection of the test's own, beside the
    // server's (committed when it returns).
    void Sql(const std::string& sql) { test::DirectSql(database, sql); }
    std::string Value(const std::string& sql) { return test::DirectValue(database, sql); }

    std::string Ask(const std::string& line) { return test::Ask(client, line); }
    // Sends a command with a data stream.
    std::string AskWithData(const std::string& id, const std::string& command, const std::string& params,
                            const std::string& data) {
        return test::AskWithData(client, id + " " + command, params, data);
    }
    // The payload of a stream frame whose header line was read already.
    std::string Payload(const std::string& header) { return test::FramePayload(client, header); }

    // The generation's names.
    std::string Sol() const { return v4 ? "1" : "0"; }
    std::string ObjectWhere(const std::string& id) const {
        // A 3.x key is a pair of numbers whose first part is 1 throughout these tests, while 4.x
        // finds the row by its single id.
        return v4 ? "object_id=" + id : "rpl_guid_db=1 and rpl_guid_id=" + id;
    }
    std::string ValueWhere(const std::string& id) const {
        return (v4 ? "oprop_id=" : "rpl_guid_db=1 and rpl_guid_id=") + id;
    }
    // The key elements of a value row in an update document.
    std::string ValueKeyElements(const std::string& id) const {
        return v4 ? "<OPROP_ID type=\"integer\">" + id + "</OPROP_ID>"
                  : "<RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" + id +
                        "</RPL_GUID_ID>";
    }
    // The 4.x object key needs the solution beside the id. In 3.x the elements are the same as for
    // a value row, so there only the command decides which table is meant.
    std::string ObjectKeyElements(const std::string& id) const {
        return v4 ? "<SOL_ID type=\"integer\">1</SOL_ID><OBJECT_ID type=\"integer\">" + id + "</OBJECT_ID>"
                  : "<RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" + id +
                        "</RPL_GUID_ID>";
    }

    // A new object through the protocol; its id (the key is "1,id").
    std::string NewObject(const std::string& name, const std::string& parent = {}) {
        // Keys are quoted because they contain a comma. On 4.x the name A under parent 12 is sent
        // as: 1 newObject "classesKey=1,1",name=A,"parentKey=1,12",SOL_ID=1. With no parent the
        // parentKey part is left out altogether.
        const std::string created =
            Ask("1 newObject \"classesKey=" + classKey + "\",name=" + name +
                (parent.empty() ? "" : ",\"parentKey=1," + parent + "\"") + ",SOL_ID=" + Sol());
        std::smatch m;
        // The parent key and the level index may be negative, but the new id may not. ADD_FAILURE
        // is used because the fatal assertions need a function that returns void.
        if (!std::regex_match(created, m,
                              std::regex("1 newObject \"key=1,(\\d+)\",\"parentKey=[-0-9]+,[-0-9]+\","
                                         "\"levelIndex=-?\\d+\"")))
            ADD_FAILURE() << created;
        // After a failed match the result has no groups, so "0" is returned and the test runs on
        // with its failure already recorded.
        return m.size() > 1 ? m[1].str() : "0";
    }
    // The id of the object's value row of a property (made when the object has none).
    std::string ValueRow(const std::string& object, const std::string& propertyName) {
        // The name must be one SetUp has stored, Photo or Memo. The index operator would add any
        // other name with an empty id, and the SQL built from it would be broken.
        const std::string property = properties[propertyName];
        const std::string where =
            v4 ? "object_id=" + object + " and property_id=" + property
               : "objects_db=1 and objects_id=" + object + " and properties_db=1 and properties_id=" + property;
        // The max makes the query return one row even when the object has no such value; that null
        // is expected to arrive as an empty string, which the test below takes as "no row yet".
        const std::string select = std::string("select max(") + (v4 ? "oprop_id" : "rpl_guid_id") +
                                   ") from object_props where " + where;
        std::string id = Value(select);
        if (!id.empty()) return id;
        // The insert leaves the row's own id to the database, so the same select is run again to
        // learn it.
        Sql(v4 ? "insert into object_props(object_id, property_id) values(" + object + "," + property + ")"
               : "insert into object_props(objects_db, objects_id, properties_db, properties_id) values(1," + object +
                     ",1," + property + ")");
        return Value(select);
    }

    // Declared before the client and therefore destroyed after it, so the connection is closed
    // while the server object still exists.
    TServerProcess server;
    TLineClient client;
    // The class key holds both parts, as in "1,1", ready to be sent in a command or pasted into
    // SQL.
    std::string database, classKey;
    std::map<std::string, std::string> properties;  // name -> id
    // Set from the test parameter at the start of SetUp; the helpers that build names, keys and
    // SQL depend on it.
    bool v4 = true;
};

TEST_P(ObjectCommands, CreateReadAndDelete) {
    const std::string id = NewObject("Net");
    const std::string key = "1," + id;
    const std::string header = Ask("2 getObject \"key=" + key + "\",SOL_ID=" + Sol());
    const std::string doc = Payload(header);
    EXPECT_NE(doc.find("Net"), std::string::npos) << header << doc;
    // A plain client's text table: the row begins with the key's two columns.
    EXPECT_TRUE(std::regex_search(doc, std::regex("\n1 +" + id + " "))) << doc;
    EXPECT_EQ(Ask("3 deleteObject \"key=" + key + "\""), "3 objectDeleted \"key=" + key + "\"");
    // deleteObject keeps the row and only sets its flag to 1. removeObject, next, takes the row
    // away, which is why a second removal finds no record.
    EXPECT_EQ(Value("select state_flag from objects where " + ObjectWhere(id)), "1");
    EXPECT_EQ(Ask("4 removeObject \"key=" + key + "\""), "4 objectDeleted \"key=" + key + "\"");
    EXPECT_EQ(Value("select count(*) from objects where " + ObjectWhere(id)), "0");
    EXPECT_EQ(Ask("5 removeObject \"key=" + key + "\""), "5 commandFail No matching record found.");
}

TEST_P(ObjectCommands, ListRemoveWithAMissingKeyAnswersWhatItDid) {
    const std::string id = NewObject("Listed");
    // One existing key and one that no object has, to see whether the missing one stops the
    // removal of the other.
    const std::string document = "<DATASET><R>" + ObjectKeyElements(id) + "</R><R>" + ObjectKeyElements("999999") +
                                 "</R></DATASET>";
    const std::string header = AskWithData("6", "removeObjects", "", document);
    EXPECT_NE(header.find("deletedObjects"), std::string::npos) << header;
    // One of two rows was removed: the missing key lowers the count and adds its message, but the
    // command still answers with a stream.
    EXPECT_NE(header.find("rowsAffected 1/2, No matching record found."), std::string::npos) << header;
    const std::string written = Payload(header);
    // The returned document names the object that was really removed; the angle brackets around
    // the id keep a longer number from matching.
    EXPECT_NE(written.find(">" + id + "<"), std::string::npos) << written;
    EXPECT_EQ(Value("select count(*) from objects where " + ObjectWhere(id)), "0");
}

TEST_P(ObjectCommands, UpdateDocumentWritesItsRowAndAMissingKeyIsReported) {
    const std::string row = ValueRow(NewObject("Valued"), "Memo");
    EXPECT_EQ(AskWithData("7", "updateObjProperty", "",
                          "<DATASET><R>" + ValueKeyElements(row) +
                              "<DATA type=\"string\">555</DATA><EXTENSION type=\"string\">txt</EXTENSION></R></DATASET>"),
              "7 objPropertyUpdated");
    EXPECT_EQ(Value("select data from object_props where " + ValueWhere(row)), "555");
    EXPECT_EQ(Value("select extension from object_props where " + ValueWhere(row)), "txt");
    // Reads the value back through the server as well, after the direct look into the table.
    const std::string header = Ask("8 getObjectProperty \"key=1," + row + "\",simple");
    EXPECT_NE(Payload(header).find("555"), std::string::npos) << header;
    // With its single row missing the update fails as a whole, unlike the list removal, which
    // reports a partial count.
    EXPECT_EQ(AskWithData("9", "updateObjProperty", "",
                          "<DATASET><R>" + ValueKeyElements("999999") + "<DATA type=\"string\">z</DATA></R></DATASET>"),
              "9 commandFail No matching record found.");
}

TEST_P(ObjectCommands, BinaryDocumentKeepsItsLastBytesAndItsChecksum) {
    const std::string row = ValueRow(NewObject("Bytes"), "Memo");
    const std::string key = "\"key=1," + row + "\"";
    // A value without data answers FFFFFFFF, not the 0 that zlib's crc32 gives for no bytes, so
    // the formula used further down does not cover this case.
    EXPECT_EQ(Ask("10 getDataBinaryCrc " + key), "10 dataBinaryCrc " + key + ",\"crc=FFFFFFFF\"");
    EXPECT_EQ(Ask("11 getObjPropBinary " + key), "11 objPropBinaryEmpty " + key);
    // The length is given because the data contains zero bytes, where the constructor taking only
    // a character pointer would stop. The 19 counted bytes end in a zero byte, so a server that
    // cut the data at a zero or trimmed its end would fail the comparison.
    const std::string document("%PDF-1.4\n\x00\xff binary\x00\x20", 19);
    EXPECT_EQ(AskWithData("12", "updateObjDataBinary", key, document), "12 objDataBinaryUpdated " + key);
    const std::string header = Ask("13 getObjPropBinary " + key);
    // Compressed streams were not switched on in this session, so the payload has to equal the
    // stored bytes exactly.
    EXPECT_EQ(Payload(header), document) << header;
    const uLong z = crc32(0L, reinterpret_cast<const Bytef*>(document.data()), document.size());
    char expected[9];
    // The server writes the checksum with its lowest byte first: a zlib value of 0x12345678 is
    // expected as 78563412. The masks keep each part to two digits, so the eight digits and the
    // closing zero fit the nine characters.
    std::snprintf(expected, sizeof expected, "%02lX%02lX%02lX%02lX", z & 0xFF, (z >> 8) & 0xFF, (z >> 16) & 0xFF,
                  (z >> 24) & 0xFF);
    EXPECT_EQ(Ask("14 getDataBinaryCrc " + key), "14 dataBinaryCrc " + key + ",\"crc=" + expected + "\"");
    // A missing row is an error, while the existing row without data above got its own
    // objPropBinaryEmpty answer.
    EXPECT_EQ(Ask("15 getObjPropBinary \"key=1,999999\""), "15 commandFail No matching record found.");
    EXPECT_EQ(AskWithData("16", "updateObjDataBinary", "\"key=1,999999\"", document),
              "16 commandFail No matching record found.");
}

TEST_P(ObjectCommands, JpegTravelsUnpackedAndTextPackedWithCompressedStreams) {
    const std::string id = NewObject("Docs");
    const std::string photo = ValueRow(id, "Photo"), memo = ValueRow(id, "Memo");
    // The header contains zero bytes, so its length of 20 is given explicitly. The 3000 equal
    // letters added next would shrink a lot if packed, so a packed JPEG could not pass for the
    // original.
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    jpeg += std::string(3000, 'J') + "\xFF\xD9";
    const std::string text = std::string(4000, 'a') + " text document ";
    // Each row gets its extension first and its bytes second, so the kind of document is known by
    // the time the data is stored and read.
    for (auto [row, ext, data] : {std::tuple{photo, "jpg", jpeg}, std::tuple{memo, "txt", text}}) {
        EXPECT_EQ(AskWithData("8", "updateObjProperty", "",
                              "<DATASET><R>" + ValueKeyElements(row) + "<EXTENSION type=\"string\">" + ext +
                                  "</EXTENSION></R></DATASET>"),
                  "8 objPropertyUpdated");
        EXPECT_EQ(AskWithData("9", "updateObjDataBinary", "\"key=1," + row + "\"", data),
                  "9 objDataBinaryUpdated \"key=1," + row + "\"");
    }
    // Switched on after both uploads, so it bears only on the reads below. The command has no id,
    // and neither has its answer.
    ASSERT_EQ(Ask("setCompressedStreams active"), "compressedStreams active");
    const std::string jpegHeader = Ask("10 getObjPropBinary \"key=1," + photo + "\"");
    EXPECT_EQ(Payload(jpegHeader), jpeg) << jpegHeader;
    const std::string textHeader = Ask("11 getObjPropBinary \"key=1," + memo + "\"");
    const std::string packed = Payload(textHeader);
    // Only a difference and a smaller size are required, not a particular packed form; 4000 equal
    // letters leave no doubt that packing makes the text shorter.
    EXPECT_NE(packed, text) << textHeader;
    EXPECT_LT(packed.size(), text.size());
    // Checks the form of the answer only, eight upper-case hex digits, in a session that has
    // compressed streams on.
    const std::string crc = Ask("12 getDataBinaryCrc \"key=1," + photo + "\"");
    EXPECT_TRUE(std::regex_match(crc, std::regex("12 dataBinaryCrc \"key=1," + photo + "\",\"crc=[0-9A-F]{8}\""))) << crc;
}

TEST_P(ObjectCommands, MovesAmongSiblings) {
    const std::string parent = NewObject("Parent");
    const std::string a = NewObject("A", parent), b = NewObject("B", parent), c = NewObject("C", parent);
    if (!v4) {
        // The tree of the older generation changes through update documents
        // only: moves are refused and change nothing.
        const std::string place = Value("select level_index from objects where " + ObjectWhere(c));
        // Both commands must be refused, and the place read before them must still be there
        // afterwards.
        EXPECT_EQ(Ask("20 changeObjectIndex \"key=1," + c + "\",levelIndex=1"), "20 commandFail");
        EXPECT_EQ(Ask("21 moveObject \"key=1," + c + "\",\"parentKey=1," + parent + "\",levelIndex=1"),
                  "21 commandFail");
        EXPECT_EQ(Value("select level_index from objects where " + ObjectWhere(c)), place);
        return;
    }
    // In 4.x the place that the protocol calls levelIndex is read from order_id in object_tree.
    auto order = [&](const std::string& id) { return Value("select order_id from object_tree where object_id=" + id); };
    // Read before the move, since A has a different place afterwards.
    const std::string placeOfA = order(a);
    // C takes A's place; A and the chain behind it move one up.
    EXPECT_EQ(Ask("20 changeObjectIndex \"key=1," + c + "\",levelIndex=" + placeOfA),
              "20 objectIndexChanged \"key=1," + c + "\",\"levelIndex=" + placeOfA + "\"");
    EXPECT_EQ(order(c), placeOfA);
    // Compared as numbers, because as text "10" would sort before "9".
    EXPECT_GT(std::stoll(order(a)), std::stoll(placeOfA));
    // B has to make room as well; if only A moved up, the two could end on the same place.
    EXPECT_NE(order(a), order(b));
    // A move under another parent.
    const std::string other = NewObject("Other");
    // The new parent has no children yet, so A can take place 1 there without pushing anything
    // aside.
    const std::string moved = Ask("21 moveObject \"key=1," + a + "\",\"parentKey=1," + other + "\",levelIndex=1");
    EXPECT_EQ(moved, "21 objectMoved \"key=1," + a + "\",\"parentKey=1," + other + "\",\"levelIndex=1\"");
    EXPECT_EQ(Value("select parent_id from object_tree where object_id=" + a), other);
}

TEST_P(ObjectCommands, DuplicatesAnswerOneNewObjectOrTheFirstOfSeveral) {
    const std::string id = NewObject("Twin");
    // The id and the number of copies are added by each request, so the two calls differ in
    // nothing else.
    const std::string copy = "duplicateObject \"Key=1," + id + "\",properties=1,SOL_ID=" + Sol();
    const std::string one = Ask("9 " + copy + ",copies=1");
    std::smatch m;
    // A single copy answers with its full key. The parent is 0,0 because the source object was
    // made without a parent.
    ASSERT_TRUE(std::regex_match(
        one, m, std::regex("9 newObject \"key=1,(\\d+)\",\"parentKey=0,0\",\"levelIndex=-1\",\"hasChildren=0\"")))
        << one;
    EXPECT_NE(m[1].str(), id);
    EXPECT_EQ(Value("select count(*) from objects where name='Twin'"), "2");
    const std::string three = Ask("10 " + copy + ",copies=3");
    // Several copies answer with the first new key only, under the plural reply word. The match
    // results point into the reply string, which is why each reply is kept in a named variable.
    ASSERT_TRUE(std::regex_match(three, m, std::regex("10 newObjects \"parentKey=0,0\",\"firstNewKey=1,(\\d+)\"")))
        << three;
    EXPECT_EQ(Value("select count(*) from objects where name='Twin' and " + ObjectWhere(m[1].str())), "1");
    // The original and the first copy make two, and three more make five.
    EXPECT_EQ(Value("select count(*) from objects where name='Twin'"), "5");
    // Only the 14 characters of the id and the reply word are compared, which leaves the message
    // text open.
    EXPECT_EQ(Ask("11 duplicateObject \"Key=1,999999\",copies=1").substr(0, 14), "11 commandFail");
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ObjectCommands,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         [](const auto& info) { return info.param == SchemaGeneration::V4 ? "V4" : "V3"; });

}  // namespace
}  // namespace kx
