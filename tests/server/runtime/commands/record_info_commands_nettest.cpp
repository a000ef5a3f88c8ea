// The daemon's record information commands through the real KxSrv4 on both
// database generations: object keys by path (names bound, also with an
// apostrophe), class details, the keys of deleted objects as 8-byte
// records, the wizard's store-card values and the database information.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "records_server_fixture.h"
#include "support/fb_test_db.h"

namespace kx {
namespace {

using test::Ask;
using test::FramePayload;

class RecordInfoCommands : public test::RecordsServer {
protected:
    // The request text of a path by generation.
    std::string PathParams(const std::string& path) const {
        // For a\b the 4.x request is SOL_ID=1,"path=a\b", quoted as one parameter, while on 3.x
        // the whole request text is the path itself.
        return v4 ? "SOL_ID=1,\"path=" + path + "\"" : path;
    }
    // The verdict is xmllint's exit code, so the tests need that program. The file is overwritten
    // by each call, and binary mode keeps the bytes as they were received.
    bool WellFormed(const std::string& bytes) {
        const auto file = server.Root() / "reply.xml";
        FILE* f = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return test::RunProcess({"xmllint", "--noout", file.string()}).exitCode == 0;
    }
    // A value of a new property of special kind 1 on the object.
    void StoreCard(const std::string& object, const std::string& name, const std::string& data) {
        // On 4.x the property's id is the object's id negated: object 12 gets property -12. An
        // object can therefore have one store card per test, and its id must not be 1, because -1
        // is the seeded Phone.
        if (v4) {
            Sql("INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, SPECIAL_KIND) VALUES (-" + object + ", '" + name +
                "', 1, 1)");
            Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + object + ", -" + object + ", '" +
                data + "')");
            return;
        }
        Sql("INSERT INTO PROPERTIES (NAME, KIND, SPECIAL_KIND) VALUES ('" + name + "', 1, 1)");
        // On 3.x the database gives out the id, so the largest one is taken right after the
        // insert. This holds as long as nothing else adds properties in between.
        const std::string property = Value("select max(rpl_guid_id) from properties");
        Sql("INSERT INTO OBJECT_PROPS (OBJECTS_DB, OBJECTS_ID, PROPERTIES_DB, PROPERTIES_ID, DATA) VALUES (1, " +
            object + ", 1, " + property + ", '" + data + "')");
    }
    // The payload follows its header on the connection, so call this before asking anything else.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value; the bytes are
    // returned even if the check fails.
    std::string Payload(const std::string& header) {
        const std::string bytes = FramePayload(admin, header);
        EXPECT_TRUE(WellFormed(bytes)) << bytes;
        return bytes;
    }
    // Two 32-bit numbers, the database first, each with its lowest byte first: Key32(1, 258) is 01
    // 00 00 00 02 01 00 00. The unsigned cast comes before the shift, so a negative id yields its
    // two's complement bytes, -1 being four times FF.
    static std::string Key32(int64_t db, int64_t id) {
        std::string bytes;
        for (int64_t v : {db, id})
            for (int shift = 0; shift < 32; shift += 8)
                bytes += static_cast<char>((static_cast<uint32_t>(static_cast<int32_t>(v)) >> shift) & 0xFF);
        return bytes;
    }
};

TEST_P(RecordInfoCommands, AnObjectIsFoundByThePathOfItsNames) {
    const std::string a = NewObject("a");
    const std::string b = NewObject("b", a);
    const std::string c = NewObject("c", b);
    const std::string quoted = NewObject("O'Brien", a);
    const std::string gone = NewObject("gone", a);
    // Deleted before the lookups, so that a\gone names an object that did exist.
    ASSERT_EQ(Ask(admin, "1 deleteObject \"key=1," + gone + "\""), "1 objectDeleted \"key=1," + gone + "\"");
    const struct {
        std::string path, key;
    } cases[] = {
        {"a\\b\\c", "1," + c},       {"a\\b", "1," + b},      {"a", "1," + a},
        {"a\\O'Brien", "1," + quoted}, {"a\\x", "NULL,NULL"}, {"b", "NULL,NULL"},
        {"a\\gone", "NULL,NULL"},      {"c", "NULL,NULL"},
    };
    // A path is followed from the top level: b and c exist, but only below a, so their bare names
    // find nothing. A path without a match is answered with NULL,NULL and not with commandFail.
    for (const auto& one : cases)
        EXPECT_EQ(Ask(admin, "2 getObjectKeyByPath " + PathParams(one.path)), "2 objectKeyByPath " + one.key)
            << one.path;
    // These two requests apply to 4.x only, since 3.x reads the whole text as a path and has no
    // SOL_ID to miss or misread.
    if (v4) {
        EXPECT_EQ(Ask(admin, "3 getObjectKeyByPath \"path=a\\b\\c\""), "3 commandFail Undefined SOL_ID");
        EXPECT_EQ(Ask(admin, "4 getObjectKeyByPath SOL_ID=x,path=a"),
                  "4 commandFail 'x' is not a valid integer value");
    }
}

TEST_P(RecordInfoCommands, AClassIsDescribedByItsNameAndIcon) {
    // Person is seeded without an icon: 4.x reports its database part as 0, 3.x as empty, and the
    // id part is empty on both. The class key is cut at its comma, so "1,7" would be sent as
    // ClassDB=1,ClassID=7.
    const std::string icon = v4 ? "IconDB=0,IconID=" : "IconDB=,IconID=";
    EXPECT_EQ(Ask(admin, "1 GetClassDetail ClassDB=" + classKey.substr(0, classKey.find(',')) +
                             ",ClassID=" + classKey.substr(classKey.find(',') + 1)),
              "1 ClassDetail ClassDB=1,ClassID=" + classKey.substr(classKey.find(',') + 1) +
                  ",ClassName=Person," + icon);
    EXPECT_EQ(Ask(admin, "2 GetClassDetail ClassDB=1,ClassID=99999"), "2 commandFail Class not found");
    // A missing ClassID is read as an empty text and fails as a number, not as a missing
    // parameter.
    EXPECT_EQ(Ask(admin, "3 GetClassDetail ClassDB=1"), "3 commandFail '' is not a valid integer value");
}

TEST_P(RecordInfoCommands, DeletedObjectsComeAsEightBytesEach) {
    const std::string params = v4 ? " SOL_ID=1" : "";
    // With nothing deleted the reply is a single line and no payload follows, so none may be read.
    EXPECT_EQ(Ask(admin, "1 getDeletedObjectsBinary" + params), "1 deletedObjectsBinary none");
    const std::string kept = NewObject("kept");
    std::vector<std::string> deleted = {NewObject("one"), NewObject("two")};
    for (const std::string& id : deleted)
        ASSERT_EQ(Ask(admin, "2 deleteObject \"key=1," + id + "\""), "2 objectDeleted \"key=1," + id + "\"");
    const std::string header = Ask(admin, "3 getDeletedObjectsBinary" + params);
    ASSERT_NE(header.find(" deletedObjectsBinary"), std::string::npos) << header;
    const std::string payload = FramePayload(admin, header);
    // Two keys of 8 bytes each; a third record, such as the kept object, would make 24.
    ASSERT_EQ(payload.size(), 16u);
    const std::string first = Key32(1, std::stoll(deleted[0])), second = Key32(1, std::stoll(deleted[1]));
    // The order of the records is not fixed, so both are accepted.
    EXPECT_TRUE(payload == first + second || payload == second + first);
    EXPECT_EQ(payload.find(Key32(1, std::stoll(kept))), std::string::npos);
    // Both deletions belong to solution 1, so solution 20 has none to report.
    if (v4) EXPECT_EQ(Ask(admin, "4 getDeletedObjectsBinary SOL_ID=20"), "4 deletedObjectsBinary none");
}

TEST_P(RecordInfoCommands, TheWizardSeesTheStoreCardsOfSourceTargetAndItsChildren) {
    const std::string source = NewObject("Source"), target = NewObject("Target");
    const std::string child = NewObject("Child", target);
    // Each object gets a card with a name of its own, so a name found in a section tells which
    // object it came from.
    StoreCard(source, "Onsource", "10");
    StoreCard(target, "Ontarget", "5");
    StoreCard(child, "Onchild", "2");
    const std::string params = "\"srcKey=1," + source + "\",\"dstKey=1," + target + "\"";
    const std::string header = Ask(admin, "1 getBOInfo " + params);
    ASSERT_NE(header.find(" BOInfo " + params), std::string::npos) << header;
    const std::string doc = Payload(header);
    // Cuts the text from the opening tag to the closing one and gives an empty string if either is
    // missing. An empty string also passes a check that something is absent, so the check for
    // Onsource is what proves that the source section is there at all.
    const auto section = [&](const std::string& name) {
        const size_t from = doc.find("<" + name + ">"), to = doc.find("</" + name + ">");
        return from == std::string::npos || to == std::string::npos ? std::string() : doc.substr(from, to - from);
    };
    EXPECT_NE(section("SOURCE_PROPERTIES").find("Onsource"), std::string::npos) << doc;
    EXPECT_EQ(section("SOURCE_PROPERTIES").find("Ontarget"), std::string::npos) << doc;
    EXPECT_NE(section("DEST_PROPERTIES").find("Ontarget"), std::string::npos) << doc;
    EXPECT_NE(section("DEST_CHILDREN_PROPS").find("Onchild"), std::string::npos) << doc;
    // The pattern allows attributes on the element and any text before Child, so a name preceded
    // by its parents' names matches too.
    EXPECT_TRUE(std::regex_search(section("DEST_CHILDREN_PROPS"), std::regex("<FULL_NAME[^>]*>[^<]*Child")))
        << doc;
}

TEST_P(RecordInfoCommands, TheDatabaseInformationNamesItsUsersAndVersion) {
    const std::string header = Ask(admin, "1 getDatabaseInfo");
    ASSERT_NE(header.find(" DatabaseInfo"), std::string::npos) << header;
    const std::string doc = Payload(header);
    EXPECT_TRUE(std::regex_search(doc, std::regex("<USER_NAME[^>]*>SYSDBA<"))) << doc;
    EXPECT_NE(doc.find("<DBVERSION>"), std::string::npos) << doc;
    // Only the leading digit is compared, so any 4.x or 3.x version fits its generation.
    EXPECT_NE(doc.find(v4 ? ">4" : ">3"), std::string::npos) << doc;
}

// A class key alone names its class and a record key alone stands for the record's class. An empty
// ckey counts as not given, so the record decides again. With both present the class key wins:
// Somebody is a Person, yet the form describes Firm.
TEST_P(RecordInfoCommands, ANewFormDescribesTheClassAClassKeyWins) {
    const std::string person = NewObject("Somebody");
    const struct {
        std::string params, className;
    } cases[] = {
        {"\"ckey=" + classKey + "\"", "Person"},
        {"\"key=1," + person + "\"", "Person"},
        {"ckey=,\"key=1," + person + "\"", "Person"},
        {"\"ckey=" + otherClassKey + "\",\"key=1," + person + "\"", "Firm"},
    };
    for (const auto& c : cases) {
        const std::string header = Ask(admin, "1 getNewFormInfo " + c.params);
        ASSERT_NE(header.find(" newFormInfo " + c.params), std::string::npos) << header;
        const std::string doc = Payload(header);
        // The dot does not match a line break, so the class name has to stand on the same line as
        // the start of its row.
        EXPECT_TRUE(std::regex_search(doc, std::regex("<CLASS>\\s*<R>.*<NAME[^>]*>" + c.className + "<")))
            << c.params << doc;
        // The seed gives Phone to Person only, so the property must be present for Person and
        // absent for Firm; comparing two booleans covers both.
        EXPECT_EQ(doc.find(">Phone<") != std::string::npos, c.className == "Person") << doc;
        EXPECT_NE(doc.find("<RELATIONS"), std::string::npos) << doc;
    }
    // A record's value of a property its class lacks: on 3.x its own property
    // list joins the class's for a record key; a class key lists the class's only.
    StoreCard(person, "Ownvalue", "3");
    const std::string byRecord = Payload(Ask(admin, "4 getNewFormInfo \"key=1," + person + "\""));
    EXPECT_EQ(byRecord.find(">Ownvalue<") != std::string::npos, !v4) << byRecord;
    EXPECT_NE(byRecord.find(">Phone<"), std::string::npos) << byRecord;
    const std::string byClass = Payload(Ask(admin, "5 getNewFormInfo \"ckey=" + classKey + "\""));
    EXPECT_EQ(byClass.find(">Ownvalue<"), std::string::npos) << byClass;
    EXPECT_EQ(Ask(admin, "2 getNewFormInfo \"ckey=1,99999\""), "2 commandFail Class not found");
    EXPECT_EQ(Ask(admin, "3 getNewFormInfo \"key=1,99999\""), "3 commandFail Object not found");
}

TEST_P(RecordInfoCommands, TheComplexDataFileTakesOnlyKnownTables) {
    const std::string object = NewObject("Filed");
    StoreCard(object, "Onfile", "7");
    // The table name is sent with a comma inside it, obj,ects; the request must still run, and the
    // header must repeat the parameters unchanged.
    const std::string params = "\"key=1," + object + "\",table=obj,ects";
    const std::string header = Ask(admin, "1 getComplexDataFile " + params);
    ASSERT_NE(header.find(" complex_data_file " + params), std::string::npos) << header;
    const std::string doc = Payload(header);
    EXPECT_NE(doc.find("<COMPLEX_DATA_FILE"), std::string::npos) << doc;
    EXPECT_NE(doc.find(">Filed<"), std::string::npos) << doc;
    EXPECT_NE(doc.find(">Onfile<"), std::string::npos) << doc;
    // In turn: no table, an empty table, no key, a table that is not among the accepted ones, and
    // an accepted name with a condition added, which no longer counts as that name. All five get
    // the same message.
    const std::string refused[] = {"\"key=1," + object + "\"", "\"key=1," + object + "\",table=",
                                   "table=objects", "\"key=1," + object + "\",table=security_users",
                                   "\"key=1," + object + "\",\"table=objects where 1=1\""};
    for (const std::string& bad : refused)
        EXPECT_EQ(Ask(admin, "2 getComplexDataFile " + bad), "2 commandFail Invalid parameter list") << bad;
    // The parameters are valid here and only the object is unknown, hence another message than for
    // the refused lists.
    EXPECT_EQ(Ask(admin, "3 getComplexDataFile table=objects,\"key=1,99999\""), "3 commandFail Object not found");
}

INSTANTIATE_TEST_SUITE_P(Generations, RecordInfoCommands,
                         ::testing::Values(test::SchemaGeneration::V4, test::SchemaGeneration::V3),
                         test::GenerationName);

}  // namespace
}  // namespace kx
