// The object commands through the real KxSrv4 on a loopback port: creation,
// reads, binary values with the stream packing by document kind, deletes.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "common/server_db_list.h"
#include "server/platform/object_sql.h"
#include "server/platform/platform.h"
#include "support/line_client.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::TLineClient;
using test::TServerProcess;

// The same value goes into the server's database entry and into the login line, so the two cannot
// drift apart. The seeding connection does not use it.
const std::string kPassword = "s3cret!";

// GoogleTest builds a new fixture object for each test, so each one gets its own server, client
// and database. That is why SetUp can insert fixed ids without meeting rows of another test.
class ObjectCommands : public ::testing::Test {
protected:
    void SetUp() override {
        database = test::CreateSchemaDatabase(server.Root());
        {
            // A class with one property, written before the server holds the file.
            TPlatform p;
            std::string error, version, type;
            ASSERT_TRUE(p.Login("seed", database, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
            TOwnTransaction tr(p);
            // Order matters to the reader of this list: a class and a property are inserted before
            // the CLASS_PROPS row that joins them. The two properties differ in EXTENSION, which
            // gives the tests one picture value and one text value.
            for (const char* sql :
                 {"INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')",
                  "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2)",
                  "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, EXTENSION) VALUES (-1, 'Photo', 0, 'jpg')",
                  "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -1)",
                  "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, EXTENSION) VALUES (-2, 'Memo', 0, 'txt')",
                  "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -2)"})
                ExecCount(p, sql);
            // The transaction is finished and the connection dropped before the server starts, so
            // the rows are there for its first read. A fatal failure here leaves SetUp, and
            // GoogleTest then skips the test body.
            ASSERT_TRUE(tr.Finish(true, error)) << error;
            p.Disconnect();
        }
        TSrvDatabaseEntry entry;
        // The login line below picks this entry by its alias, as database=main.
        entry.Alias = "main";
        entry.Database = database;
        entry.Platform = "Firebird";
        entry.UserName = "SYSDBA";
        entry.CharSet = "WIN1250";
        entry.SetPassword(kPassword);
        fs::create_directories(server.ProgramDir());
        SaveServerDatabaseToFile((server.ProgramDir() / "conn_srv.xml").string(), entry, "", "4050");
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(client.Connect(server.Port()));
        // The server speaks first. Its opening line is consumed here, otherwise Ask would take it
        // for the login reply and each later answer would be one line behind.
        ASSERT_TRUE(client.ReadLine());
        ASSERT_EQ(Ask("login database=main,username=sysdba,password=" + kPassword + ",GUI=1").substr(0, 6), "logged")
            << "login";
    }

    // Reads exactly one line per request. When that line announces a stream, the caller must fetch
    // the bytes with Payload before asking again, or the next reply would be read out of the data.
    // A missing reply becomes a marker text, so it shows up in the caller's comparison.
    std::string Ask(const std::string& line) {
        EXPECT_TRUE(client.SendLine(line));
        return client.ReadLine().value_or("<nothing>");
    }
    // Sends a command with a data stream.
    std::string AskWithData(const std::string& id, const std::string& command, const std::string& params,
                            const std::string& data) {
        // The size counts the raw bytes after the line end, and nothing terminates them. Three
        // bytes "abc" under id 9 travel as "9 command 3 params", CR LF, "abc". Zero bytes in the
        // data are therefore no problem.
        EXPECT_TRUE(client.Send(id + " " + command + " " + std::to_string(data.size()) + " " + params + "\r\n" + data));
        return client.ReadLine().value_or("<nothing>");
    }
    // The payload of a stream frame whose header line was read already.
    std::string Payload(const std::string& header) {
        // Takes the byte count from the first "stream N" in the header: "stream 120" makes it read
        // 120 bytes, whatever they contain.
        std::smatch m;
        if (!std::regex_search(header, m, std::regex("stream (\\d+)"))) return "<no frame: " + header + ">";
        return client.ReadBytes(std::stoul(m[1])).value_or("<short>");
    }
    // OPROP_ID of the object's value row of a property, from the standard read.
    std::string ValueRow(const std::string& key, const std::string& propertyName) {
        const std::string doc = Payload(Ask("7 getObjectPropertiesByThemes \"key=" + key + "\",SOL_ID=1,standard"));
        std::smatch m;
        // The id must stand directly before the NAME element, which ties it to the row of that
        // property. The name may come wrapped in CDATA or plain, so both forms are tried. It
        // enters the pattern unescaped, so it must hold no regex characters.
        const std::regex row("<OPROP_ID[^>]*>(-?\\d+)</OPROP_ID><NAME[^>]*><!\\[CDATA\\[" + propertyName + "\\]\\]>");
        if (!std::regex_search(doc, m, row)) {
            const std::regex plain("<OPROP_ID[^>]*>(-?\\d+)</OPROP_ID><NAME[^>]*>" + propertyName + "<");
            // Each failure text contains '<', which a numeric id cannot, and callers tell the two
            // apart by that character.
            if (!std::regex_search(doc, m, plain)) return "<none in " + doc + ">";
        }
        return m[1];
    }

    TServerProcess server;
    TLineClient client;
    std::string database;
};

TEST_F(ObjectCommands, CreateReadAndDelete) {
    const std::string created = Ask("1 newObject \"classesKey=1,1\",name=Net,SOL_ID=1");
    std::smatch m;
    // The whole reply has to match. The captured number completes the object's key: a reply with
    // key=1,12 gives "1,12" for the commands that follow.
    ASSERT_TRUE(std::regex_match(created, m, std::regex("1 newObject \"key=1,(\\d+)\",\"parentKey=0,0\",levelIndex=-?\\d+")))
        << created;
    const std::string key = "1," + m[1].str();
    const std::string header = Ask("2 getObject \"key=" + key + "\",SOL_ID=1");
    const std::string doc = Payload(header);
    EXPECT_NE(doc.find("Net"), std::string::npos) << header << doc;
    // The order of these three is the point: after deleteObject there is still a record for
    // removeObject to find, and only after removeObject does a repeat fail.
    EXPECT_EQ(Ask("3 deleteObject \"key=" + key + "\""), "3 objectDeleted \"key=" + key + "\"");
    EXPECT_EQ(Ask("4 removeObject \"key=" + key + "\""), "4 objectDeleted \"key=" + key + "\"");
    EXPECT_EQ(Ask("5 removeObject \"key=" + key + "\""), "5 commandFail No matching record found.");
}

TEST_F(ObjectCommands, JpegTravelsUnpackedAndTextPackedWithCompressedStreams) {
    const std::string created = Ask("1 newObject \"classesKey=1,1\",name=Docs,SOL_ID=1");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(created, m, std::regex("key=1,(\\d+)"))) << created;
    const std::string key = "1," + m[1].str();
    const std::string photo = ValueRow(key, "Photo"), memo = ValueRow(key, "Memo");
    ASSERT_EQ(photo.find('<'), std::string::npos) << photo;
    ASSERT_EQ(memo.find('<'), std::string::npos) << memo;
    // The length is given because the literal holds zero bytes; without it the string would end
    // after the first four.
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    // A long run of one letter would shrink greatly if packed, so getting the same 3022 bytes back
    // shows that no packing took place.
    jpeg += std::string(3000, 'J') + "\xFF\xD9";
    const std::string text = std::string(4000, 'a') + " text document ";
    for (auto [row, ext, data] : {std::tuple{photo, "jpg", jpeg}, std::tuple{memo, "txt", text}}) {
        EXPECT_EQ(AskWithData("8", "updateObjProperty", "",
                              "<DATASET><R><OPROP_ID type=\"integer\">" + row + "</OPROP_ID><EXTENSION type=\"string\">" +
                                  ext + "</EXTENSION></R></DATASET>"),
                  "8 objPropertyUpdated");
        EXPECT_EQ(AskWithData("9", "updateObjDataBinary", "\"key=1," + row + "\"", data),
                  "9 objDataBinaryUpdated \"key=1," + row + "\"");
    }
    // Switched on only after both uploads, so those are sent plain and just the reads below are
    // affected. The command carries no request id, and neither does its reply.
    ASSERT_EQ(Ask("setCompressedStreams active"), "compressedStreams active");
    const std::string jpegHeader = Ask("10 getObjPropBinary \"key=1," + photo + "\"");
    EXPECT_EQ(Payload(jpegHeader), jpeg) << jpegHeader;
    const std::string textHeader = Ask("11 getObjPropBinary \"key=1," + memo + "\"");
    const std::string packed = Payload(textHeader);
    EXPECT_NE(packed, text) << textHeader;
    // The header announces the size as sent, so Payload returns the packed bytes, which must be
    // fewer than the 4015 of the text.
    EXPECT_LT(packed.size(), text.size());
    const std::string crc = Ask("12 getDataBinaryCrc \"key=1," + photo + "\"");
    EXPECT_TRUE(std::regex_match(crc, std::regex("12 dataBinaryCrc \"key=1," + photo + "\",\"crc=[0-9A-F]{8}\""))) << crc;
}

}  // namespace
}  // namespace kx
