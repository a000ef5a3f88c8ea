// Posted user forms through the real KxSrv4: postObjectForm on the session
// platform and postObjectForm2 by the worker write only the entries marked
// modified (the object's name, property values, a relation target) and run
// the form's UPDATE_SQL with bound values, as isql-fb then reads them; the
// newer command answers the change records, with which a second post
// updates instead of inserting. A post the user may not make, or one that
// names another object's value, writes nothing.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "common/files/file_utils.h"
#include "common/xml/xml_document.h"
#include "records_server_fixture.h"
#include "support/fb_test_db.h"

namespace kx::test {
namespace {

// Posts filled forms and compares the replies, the change records and the stored rows. TPostValues
// holds what varies between posts and PostDoc turns it into the form document, leaving out
// elements whose value is empty; a missing row id is what makes the server insert instead of
// update. Values gives the usual post for the object made in SetUp, Post2 sends one and condenses
// the answer, and State sums up the database in one text. A refusal is proved by comparing State
// with Untouched, so tests that expect one may not post successfully before it.
struct TPostValues {
    std::string name = "Jan Novak";
    std::string phoneRow;       // OPROP_ID of the first phone value, or empty
    std::string phone = "222";
    std::string secondRow;      // OPROP_ID of the second one, or empty
    std::string second = "333";
    std::string link;           // OREL_ID, or empty
    // Left empty, the document has no TARGET_ID; together with a given link this ends the link.
    std::string target;         // TARGET_ID
    std::string phoneRight;     // the right the filled form marked
    // The apostrophe would break a statement that had the text pasted in, so storing it unchanged
    // shows that the value is bound.
    std::string note = "it's noted";
    std::string recVersion;     // "oid,lump" the form was filled with, or empty
};

// An empty value gives no element at all, not an empty one. The value is not escaped and must
// already be fit for XML.
std::string Child(const char* name, const std::string& value) {
    return value.empty() ? std::string() : "<" + std::string(name) + ">" + value + "</" + name + ">";
}

// Splits at the first comma: 12,1.5 becomes oid 12 and lump 1.5. The comma has to be there, as
// otherwise both attributes would get the whole text.
std::string RecVersion(const std::string& version) {
    if (version.empty()) return {};
    const size_t comma = version.find(',');
    return "<REC_VERSION oid=\"" + version.substr(0, comma) + "\" lump=\"" + version.substr(comma + 1) + "\"/>";
}

// Mixes entries that must be written with ones that must not. EDSAME and EDOTHER lack the modified
// mark, so 999 and the second name may never reach the database.
std::string PostDoc(const TPostValues& v) {
    // The first statement has no condition and runs with each post. The second depends on the
    // modified EDNAME and appends a mark to the rows of the object, including the one just
    // inserted. The third depends on the unmodified EDOTHER; if it ran, T_POST would be empty.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Osoba\" packet_ver=\"3\">" +
           RecVersion(v.recVersion) +
           "<UPDATE_SQL><![CDATA[insert into T_POST (OBJECT_ID, TXT) values (:OBJECT_ID, :EDNOTE)]]></UPDATE_SQL>"
           "<UPDATE_SQL on=\"EDNAME\"><![CDATA[update T_POST set TXT = TXT || '!' where OBJECT_ID = :OBJECT_ID]]>"
           "</UPDATE_SQL>"
           "<UPDATE_SQL on=\"EDOTHER\"><![CDATA[delete from T_POST]]></UPDATE_SQL>"
           "<MAPPING><EDNAME source=\"OBJECT.NAME\" modified=\"1\"><VALUE_DATA>" + v.name + "</VALUE_DATA></EDNAME>"
           "<EDPHONE source=\"PROPERTY.VALUE\" key_id=\"-1\" modified=\"1\"" +
           (v.phoneRight.empty() ? "" : " right=\"" + v.phoneRight + "\"") + ">" + Child("OPROP_ID", v.phoneRow) +
           "<VALUE_DATA type=\"string\">" + v.phone + "</VALUE_DATA></EDPHONE>"
           "<EDPHONE2 source=\"PROPERTY.VALUE\" key_id=\"-1\" index=\"2\" modified=\"1\">" +
           Child("OPROP_ID", v.secondRow) + "<VALUE_DATA>" + v.second + "</VALUE_DATA></EDPHONE2>"
           "<EDSAME source=\"PROPERTY.VALUE\" key_id=\"-1\" index=\"3\"><VALUE_DATA>999</VALUE_DATA></EDSAME>"
           "<EDFIRM source=\"RELATION.TARGET\" key_id=\"-7\" modified=\"1\">" + Child("OREL_ID", v.link) +
           Child("TARGET_ID", v.target) + "</EDFIRM>"
           "<EDOTHER source=\"OBJECT.NAME\"><VALUE_DATA>not this</VALUE_DATA></EDOTHER></MAPPING>"
           "<EXTRADATA><EDNOTE type=\"string\">" + v.note + "</EDNOTE></EXTRADATA></FORM>";
}

class PostFormCommands : public RecordsServer {
protected:
    void SetUp() override {
        RecordsServer::SetUp();
        // On the older generation nothing more is prepared, and the ids and params stay empty. A
        // test must therefore check v4 before it uses them.
        if (HasFatalFailure() || !v4) return;
        // The relation is not given to the class, so the object starts without a link and the
        // first post has to insert one.
        Sql("INSERT INTO RELATIONS (RELATION_ID, NAME) VALUES (-7, 'Firm')");
        Sql("CREATE TABLE T_POST (OBJECT_ID INTEGER, TXT VARCHAR(60))");
        jan = NewObject("Jan");
        firm = NewObject("Acme");
        // A second phone beside the class's default, so that a post shows whether it hits the row
        // it names or just the first one.
        Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + jan + ", -1, '111')");
        // The highest id is the row just inserted; another insert in between would make it point
        // elsewhere.
        phoneRow = Value("select max(OPROP_ID) from OBJECT_PROPS");
        params = "SOL_ID=1,OBJECT_ID=" + jan;
    }
    // What isql-fb reads of the object: name, phone values, link targets, T_POST texts.
    std::string State() {
        // Reads through a connection of its own, so it sees committed data and not what an open
        // transaction of the server still holds.
        const FbTestDb db(FbTestDb::ExistingFile{}, database);
        std::string text = db.Query("select NAME from OBJECTS where OBJECT_ID = " + jan + ";").at(0).at("NAME") + "|";
        // Sorted by row id: updated values keep their place and inserted ones come last.
        for (const auto& row : db.Query("select DATA from OBJECT_PROPS where OBJECT_ID = " + jan +
                                        " and STATE_FLAG = 0 order by OPROP_ID;"))
            text += row.at("DATA") + ";";
        text += "|";
        for (const auto& row : db.Query("select OBJECT_ID_TO from OBJECT_RELS where OBJECT_ID_FROM = " + jan +
                                        " and STATE_FLAG = 0;"))
            text += row.at("OBJECT_ID_TO") + ";";
        text += "|";
        for (const auto& row : db.Query("select TXT from T_POST;")) text += row.at("TXT") + ";";
        return text;
    }
    // The object as the fixture made it (its class gives the phone a default value).
    std::string Untouched() { return "Jan|none;111;||"; }
    // The first phone names its row and is updated; the second phone and the link name none and
    // are inserted.
    TPostValues Values() {
        TPostValues v;
        v.phoneRow = phoneRow;
        v.target = firm;
        return v;
    }
    // The change records of a postObjectForm2 answer, "source:state:id" each
    // (the row id), and the record version's oid.
    std::string Post2(const TPostValues& v, std::map<std::string, std::string>* ids = nullptr,
                      std::string* oid = nullptr) {
        const std::string header = AskWithData(admin, "2 postObjectForm2", params, PostDoc(v));
        // Any other reply is returned as it is, so a failed comparison shows the server's own
        // message.
        if (!std::regex_match(header, std::regex("2 stream \\d+ objectFormPosted2 " + params))) return header;
        const XmlDocument doc = XmlDocument::LoadMemory(FramePayload(admin, header));
        std::string records;
        for (const XmlNode& r : doc.root().children()) {
            // Hands out the version's oid but keeps it out of the records, which list changes
            // only.
            if (r.name() == "REC_VERSION") {
                if (oid) *oid = r.attr("oid");
                continue;
            }
            // Property and relation records carry their row id under different attributes.
            const std::string id = r.attr("source") == "PROPERTY" ? r.attr("oprop_id") : r.attr("orel_id");
            records += r.attr("source") + ":" + r.attr("state") + ";";
            // The number is the count of ids held before this one, across both sources. From an
            // empty map the usual post gives PROPERTY0, PROPERTY1 and RELATION2.
            if (ids) (*ids)[r.attr("source") + std::to_string(ids->size())] = id;
        }
        return records;
    }
    std::string Journal() {
        std::string text;
        LoadFileToString(text, JournalFile(server, "SYSDBA").string());
        return text;
    }

    // Filled by SetUp on the newer generation: the ids of the posted object, of the link target
    // and of the phone row, and the parameters that name the object.
    std::string jan, firm, phoneRow, params;
};

TEST_P(PostFormCommands, ThePostWritesTheModifiedEntries) {
    if (!v4) {
        // On the older generation both commands refuse before the form matters, so default values
        // and a made-up object id are enough.
        EXPECT_EQ(AskWithData(admin, "1 postObjectForm", "SOL_ID=0,OBJECT_ID=1", PostDoc({})),
                  "1 objectFormPostFailed Unsupported database version");
        EXPECT_EQ(AskWithData(admin, "2 postObjectForm2", "SOL_ID=0,OBJECT_ID=1", PostDoc({})),
                  "2 objectFormPostFailed Unsupported database version");
        return;
    }
    EXPECT_EQ(AskWithData(admin, "1 postObjectForm", params, PostDoc(Values())), "1 objectFormPosted");
    // The default value none stays, 111 became 222 in place and 333 was added. The mark after the
    // note shows that the statement tied to EDNAME ran after the insert.
    EXPECT_EQ(State(), "Jan Novak|none;222;333;|" + firm + ";|it's noted!;");
    EXPECT_NE(Journal().find(";3;4;postObjectForm " + params), std::string::npos) << Journal();
}

TEST_P(PostFormCommands, TheNewerPostAnswersTheChangesAndASecondPostUpdates) {
    if (!v4) GTEST_SKIP();
    std::map<std::string, std::string> ids;
    std::string oid;
    EXPECT_EQ(Post2(Values(), &ids, &oid), "PROPERTY:updated;PROPERTY:inserted;RELATION:inserted;");
    EXPECT_EQ(oid, jan);
    EXPECT_EQ(State(), "Jan Novak|none;222;333;|" + firm + ";|it's noted!;");
    // The client writes the new ids back into its form; the same window posts again.
    TPostValues again = Values();
    // With the row ids from the first answer, the entries that were inserted before must now be
    // updates.
    again.secondRow = ids["PROPERTY1"];
    again.link = ids["RELATION2"];
    again.second = "444";
    again.target = jan;
    again.note = "twice";
    EXPECT_EQ(Post2(again), "PROPERTY:updated;PROPERTY:updated;RELATION:updated;");
    // The second post added its own note and then marked all rows of the object, so the older note
    // carries two marks and the new one a single mark.
    EXPECT_EQ(State(), "Jan Novak|none;222;444;|" + jan + ";|it's noted!!;twice!;");
    // Emptying the target ends the link.
    again.target.clear();
    EXPECT_EQ(Post2(again), "PROPERTY:updated;PROPERTY:updated;RELATION:deleted;");
    // An empty link part puts two bars next to each other right after the phone values. Comparing
    // that position checks the name, the phones' length and the missing link without regard to the
    // notes.
    EXPECT_EQ(State().find("||"), std::string("Jan Novak|none;222;444;").size()) << State();
}

TEST_P(PostFormCommands, ACodeListEntryHoldsExactlyTheChosenCodes) {
    if (!v4) GTEST_SKIP();
    Sql("INSERT INTO REG_TYPES (TYPE_ID, NAME) VALUES (31, 'Sizes')");
    // The ids come from a generator in this order, so Small, Medium and Large ascend; the sorted
    // texts below depend on it.
    for (const char* name : {"Small", "Medium", "Large"})
        Sql("INSERT INTO REG_LIST (LIST_ID, TYPE_ID, NAME_SHORT, NAME) VALUES (GEN_ID(RPL_REG_LIST_ID, 1), 31, 'x', '" +
            std::string(name) + "')");
    const std::string small = Value("select LIST_ID from REG_LIST where NAME='Small'");
    const std::string medium = Value("select LIST_ID from REG_LIST where NAME='Medium'");
    const std::string large = Value("select LIST_ID from REG_LIST where NAME='Large'");
    Sql("INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, REG_TYPE_ID) VALUES (-12, 'Size', 0, 31)");
    // Given to the class only after the object was made, so the object holds no size yet.
    Sql("INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -12)");
    // Posts the complete set of chosen codes and returns one state:code pair for each property
    // record. An unexpected header is returned unchanged.
    const auto post = [&](const std::string& id, std::initializer_list<std::string> codes) {
        std::string rows;
        for (const std::string& code : codes)
            rows += "<R><LIST_ID type=\"integer\">" + code + "</LIST_ID><NAME>n</NAME></R>";
        const std::string doc = "<?xml version=\"1.0\"?><FORM name=\"Osoba\"><MAPPING><EDSIZE "
                                "source=\"PROPERTY.REG_LIST\" key_id=\"-12\" modified=\"1\">" +
                                rows + "</EDSIZE></MAPPING></FORM>";
        const std::string header = AskWithData(admin, id + " postObjectForm2", params, doc);
        if (!std::regex_match(header, std::regex(id + " stream \\d+ objectFormPosted2 .*"))) return header;
        std::string records;
        const XmlDocument answer = XmlDocument::LoadMemory(FramePayload(admin, header));
        for (const XmlNode& r : answer.root().children("PROPERTY"))
            records += r.attr("state") + ":" + r.attr("reg_list_id") + ";";
        return records;
    };
    // Lists the live codes only, so a deleted one disappears although its row may remain.
    const auto held = [&] {
        const FbTestDb db(FbTestDb::ExistingFile{}, database);
        std::string text;
        for (const auto& row : db.Query("select REG_LIST_ID from OBJECT_PROPS where OBJECT_ID = " + jan +
                                        " and PROPERTY_ID = -12 and STATE_FLAG = 0 order by REG_LIST_ID;"))
            text += row.at("REG_LIST_ID") + ";";
        return text;
    };
    // Nothing was held before, so each code is an insert, in the order posted.
    EXPECT_EQ(post("1", {small, large}), "inserted:" + small + ";inserted:" + large + ";");
    EXPECT_EQ(held(), small + ";" + large + ";");
    // Large is in both sets and gives no record; only the difference is written, deletes before
    // inserts.
    EXPECT_EQ(post("2", {large, medium}), "deleted:" + small + ";inserted:" + medium + ";");
    EXPECT_EQ(held(), medium + ";" + large + ";");
    EXPECT_EQ(post("3", {}), "deleted:" + large + ";deleted:" + medium + ";");  // in the order they were made
    EXPECT_EQ(held(), "");
    // A row without its code writes nothing.
    EXPECT_EQ(AskWithData(admin, "4 postObjectForm", params,
                          "<FORM><MAPPING><EDSIZE source=\"PROPERTY.REG_LIST\" key_id=\"-12\" modified=\"1\"><R>"
                          "<LIST_ID>" + small + "</LIST_ID></R><R><NAME>n</NAME></R></EDSIZE></MAPPING></FORM>"),
              "4 objectFormPostFailed Code value of a row not given");
    // The first row of that form was complete, yet it was not written either: one bad row stops
    // the whole entry.
    EXPECT_EQ(held(), "");
}

TEST_P(PostFormCommands, APostOfAnOlderVersionWritesNothing) {
    if (!v4) GTEST_SKIP();
    // Returns the current version in the form that RecVersion splits, or an empty text if the
    // reply does not match.
    const auto version = [&] {
        const std::string reply = Ask(admin, "7 getRecVer oid=" + jan);
        std::smatch m;
        EXPECT_TRUE(std::regex_match(reply, m, std::regex("7 RecVer oid=(\\d+),lump=([0-9.]+)"))) << reply;
        return m.size() > 2 ? m[1].str() + "," + m[2].str() : std::string();
    };
    TPostValues current = Values();
    current.recVersion = version();
    // An empty version would leave REC_VERSION out of the document, and the posts below would then
    // succeed for want of anything to compare.
    ASSERT_FALSE(current.recVersion.empty());
    // Another user changes the object after the form was filled.
    TPostValues stale = current;
    // Shifting the time by a whole day makes sure that the version differs, however quickly the
    // test runs.
    Sql("UPDATE OBJECTS SET LAST_UPDATE = dateadd(-1 day to LAST_UPDATE) WHERE OBJECT_ID = " + jan);
    EXPECT_EQ(AskWithData(admin, "1 postObjectForm", params, PostDoc(stale)),
              "1 objectFormPostFailed Record was changed by another user.");
    EXPECT_EQ(AskWithData(admin, "2 postObjectForm2", params, PostDoc(stale)),
              "2 objectFormPostFailed Record was changed by another user.");
    // The failed posts also carried a valid name and phones; none of them may have been stored.
    EXPECT_EQ(State(), Untouched());
    // A form filled again posts; a version of another object is not compared.
    current.recVersion = version();
    // Uses the version read after the foreign change, so the same values that were refused before
    // now pass.
    EXPECT_EQ(AskWithData(admin, "3 postObjectForm", params, PostDoc(current)), "3 objectFormPosted");
    EXPECT_EQ(State(), "Jan Novak|none;222;333;|" + firm + ";|it's noted!;");
    TPostValues other = Values();
    // The oid is that of the firm while the params name Jan, so its lump, which fits neither, must
    // not block the post.
    other.recVersion = firm + ",1.5";
    EXPECT_EQ(AskWithData(admin, "4 postObjectForm", params, PostDoc(other)), "4 objectFormPosted");
}

TEST_P(PostFormCommands, APostTheUserMayNotMakeWritesNothing) {
    if (!v4) GTEST_SKIP();
    Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + firm + ", -1, 'other')");
    // Belongs to the firm, so a post for Jan must not be able to write through it.
    const std::string foreignRow = Value("select max(OPROP_ID) from OBJECT_PROPS");
    TPostValues marked = Values(), foreign = Values(), badTarget = Values();
    // The mark travels in the document itself, so it binds the administrator too, whom no rights
    // row restricts here.
    marked.phoneRight = "n-upd";
    foreign.phoneRow = foreignRow;
    badTarget.target = "999999";
    // Each reply is given without its id, because both commands must refuse with the same text and
    // differ only in the number in front.
    const struct {
        TLineClient* client;
        std::string params, doc, reply;
    } cases[] = {
        {&admin, params, PostDoc(marked), "objectFormPostFailed Access denied"},
        {&admin, params, PostDoc(foreign), "objectFormPostFailed Property value " + foreignRow + " of the object not found"},
        {&admin, params, PostDoc(badTarget), "objectFormPostFailed Target object 999999 not found"},
        {&admin, params, "<FORM", "objectFormPostFailed Invalid XML"},
        {&admin, "SOL_ID=1", PostDoc(Values()), "objectFormPostFailed Invalid parameter list"},
        {&admin, "SOL_ID=1,OBJECT_ID=999999", PostDoc(Values()), "objectFormPostFailed Object not found"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AskWithData(*c.client, "3 postObjectForm", c.params, c.doc), "3 " + c.reply) << c.doc;
        EXPECT_EQ(AskWithData(*c.client, "4 postObjectForm2", c.params, c.doc), "4 " + c.reply) << c.doc;
        // Checked after every case, as the name and some phones of these forms are valid on their
        // own and could have been written before the refusal.
        EXPECT_EQ(State(), Untouched());
    }
    // A changed entry the form showed read only is refused, even one the post never writes.
    std::string parentChanged = PostDoc(Values());
    // Put inside MAPPING, just before its end, so the server reads it as one more changed entry
    // after all the valid ones.
    parentChanged.insert(parentChanged.find("</MAPPING>"),
                         "<EDPARENT source=\"PARENT.NAME\" right=\"n-upd\" modified=\"1\"><VALUE_DATA>x</VALUE_DATA>"
                         "</EDPARENT>");
    EXPECT_EQ(AskWithData(admin, "7 postObjectForm", params, parentChanged), "7 objectFormPostFailed Access denied");
    EXPECT_EQ(State(), Untouched());
    // BOB may not change the phone values, then not the object at all.
    Sql("INSERT INTO SECURITY_PROPERTIES (USER_NAME, PROPERTY_ID, R_UPDATE) VALUES ('BOB', -1, 0)");
    EXPECT_EQ(AskWithData(clerk, "5 postObjectForm2", params, PostDoc(Values())), "5 objectFormPostFailed Access denied");
    // Lifts the right on the property, so that the next refusal can come only from the right on
    // the object.
    Sql("DELETE FROM SECURITY_PROPERTIES");
    Restrict(jan, "update");
    EXPECT_EQ(AskWithData(clerk, "6 postObjectForm", params, PostDoc(Values())), "6 objectFormPostFailed Access denied");
    EXPECT_EQ(State(), Untouched());
}

// On the older generation only the first test checks anything, the refusal of both commands; the
// others skip.
INSTANTIATE_TEST_SUITE_P(Generations, PostFormCommands,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3), GenerationName);

}  // namespace
}  // namespace kx::test
