// Notes in binary columns through the real KxSrv4: the DATASET documents are
// windows-1250, so a note travels as Base64 of its windows-1250 bytes both
// ways, and the database (read by isql-fb) holds its letters.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "support/schema_defs_session.h"

namespace kx::test {
namespace {

// The letters as isql-fb has to return them. Each accented one takes one byte in windows-1250 and
// two in UTF-8, so a note stored without conversion fails the comparison.
const std::string kNote = "Příliš žluťoučký kůň úpěl ďábelské ódy";
// Base64 of the windows-1250 bytes of kNote (á is e1, ř f8), as a peer writes i
const std::string kNoteBase64 = "UPjtbGmaIJ5sdZ1vdehr/SBr+fIg+nDsbCDv4WJlbHNr6SDzZHk=";

// The type attribute tells Base64 from plain letters: the security group case sends the same
// element with type "text" and kNote itself.
std::string BinaryNote() { return "<NOTE type=\"binary\"><![CDATA[" + kNoteBase64 + "]]></NOTE>"; }

// The rows passed in are plain ASCII, as Base64 hides the accents, so the text really is valid
// windows-1250 although this source is not.
std::string Doc(const std::string& rows) {
    return "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET>" + rows + "</DATASET>";
}

// Adds the rows the note cases need and hides how the two generations name them: 4.x by fixed ids,
// 3.x by keys looked up by name.
class TextNotes : public SchemaDefsSession {
protected:
    // Extends the base rows instead of replacing them, since the insert for Eva reads the Person
    // class.
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = SchemaDefsSession::SeedStatements();
        if (!v4) {
            // An INSERT from a SELECT adds no row and reports no error when no class is named
            // Person; Eva's key could then not be looked up.
            s.push_back("INSERT INTO OBJECTS (CLASSES_DB, CLASSES_ID, NAME) SELECT RPL_GUID_DB, RPL_GUID_ID, 'Eva' "
                        "FROM CLASSES WHERE NAME='Person'");
            s.push_back("INSERT INTO SECURITY_GROUPS (NAME) VALUES ('Sklad')");
        }
        return s;
    }
    std::string Sol() const { return v4 ? "1" : "0"; }
    // On 3.x the key is queried at each call, and stoll throws when the answer is not a number.
    long long ObjectId() { return v4 ? -5 : std::stoll(IsqlValue("select rpl_guid_id from objects where name='Eva'")); }
    std::string ObjectWhere() { return v4 ? "object_id=-5" : "rpl_guid_id=" + std::to_string(ObjectId()); }
    long long PhoneId() { return v4 ? phone : std::stoll(IsqlValue("select rpl_guid_id from properties where name='Phone'")); }
    // Has no 4.x branch because the group is seeded on 3.x alone; the one case calling it is off
    // for 4.x, and its lambdas then never run.
    long long GroupId() { return std::stoll(IsqlValue("select rpl_guid_id from security_groups where name='Sklad'")); }

    // The NOTE text of the first row carrying one in a reply documen
    std::string NoteOf(const XmlDocument& doc) {
        // Rows without a note may come first, so empty elements are passed over. The comparison
        // holds as long as the case's own note is the first one filled.
        for (const XmlNode& note : doc.root().select("//NOTE"))
            if (!note.text().empty()) return note.text();
        // Cannot equal the Base64 text, so a reply without notes fails with a readable value.
        return "<no note>";
    }
};

// One place where a note can be stored. The lambdas put off all work until the loop has checked
// the generation flags.
struct Case {
    const char* what;
    bool v3, v4;
    // Writes the note; the reply line.
    std::function<std::string()> write;
    // The FROM and WHERE of the stored note.
    std::function<std::string()> storedSelect;
    // Reads the note back from the server: the Base64 text it sen
    std::function<std::string()> readBack;
};

// Each case is checked at both ends: the database must hold the letters and the server must answer
// the Base64, so two conversion errors that cancel out are still caught.
TEST_P(TextNotes, NotesTravelAsBase64OfTheirWindows1250Bytes) {
    const Case cases[] = {
        {"object note of the objects window", true, true,
         [this] {
             const std::string key = v4 ? IntRow({{"SOL_ID", 1}, {"OBJECT_ID", -5}}, BinaryNote())
                                          : IntRow({{"RPL_GUID_DB", 1}, {"RPL_GUID_ID", ObjectId()}}, BinaryNote());
             return AskWithData("1", "updateObjects", Doc(key));
         },
         [this] { return "from objects where " + ObjectWhere(); },
         [this] {
             const std::string key = "\"key=1," + std::to_string(ObjectId()) + "\",SOL_ID=" + Sol();
             return NoteOf(Frame(Ask("2 getObject " + key), "2", "object"));
         }},
        {"property note of the type editor", true, true,
         [this] {
             // Key gives a whole row; cutting its last four characters, "</R>", leaves it open for
             // the name and the note, and the tag is put back after them.
             const std::string row = Key("PROPERTY_ID", v4 ? 0 : db3, PhoneId());
             return AskWithData("1", "updateProperties",
                                  Doc(row.substr(0, row.size() - 4) + "<NAME type=\"string\">Phone</NAME>" +
                                      BinaryNote() + "</R>"));
         },
         [this] {
             return std::string("from properties where ") +
                    (v4 ? "property_id=-1" : "rpl_guid_id=" + std::to_string(PhoneId()));
         },
         [this] { return NoteOf(Frame(Ask("2 getProperties"), "2", "properties")); }},
        {"code-list value note", false, true,
         [this] {
             // The code-list value goes in as a nested row of a new property. Its TYPE_ID 3
             // returns in the "key=0,3" of the read.
             return AskWithData("1", "insertProperties",
                                  Doc("<R><NAME type=\"string\">Weight</NAME><KIND type=\"integer\">1</KIND>"
                                      "<REG_LIST_INSERTED><R><LIST_ID type=\"string\">N1</LIST_ID><TYPE_ID "
                                      "type=\"integer\">3</TYPE_ID><NAME type=\"string\">Kilo</NAME>" +
                                      BinaryNote() + "</R></REG_LIST_INSERTED></R>"));
         },
         [] { return std::string("from reg_list where name='Kilo'"); },
         [this] { return NoteOf(Frame(Ask("2 getRegList \"key=0,3\""), "2", "regList")); }},
        {"selection note", true, true,
         [this] {
             // Here the note is a request parameter, not XML. Its Base64 holds no comma, so it
             // needs no quotes in the comma-separated list.
             return AskWithData("1", "uploadSelection", "DEF",
                                  "name=Customers,note=" + kNoteBase64 + (v4 ? ",db=1" : ""));
         },
         [] { return std::string("from selections where name='Customers'"); },
         [this] {
             return NoteOf(Frame(Ask("2 getSelectionList" + std::string(v4 ? " SOL_ID=1" : "")), "2",
                                     "SelectionList"));
         }},
        {"security group note", true, false,
         [this] {
             // Built without Doc: with no encoding declared, XML is read as UTF-8, which is how
             // kNote is written here. The read still answers Base64.
             return AskWithData("1", "updateSecurityGroup",
                                  "<DATASET>" +
                                      IntRow({{"RPL_GUID_DB", 1}, {"RPL_GUID_ID", GroupId()}},
                                               "<NAME type=\"string\">Sklad</NAME><NOTE type=\"text\"><![CDATA[" +
                                                   kNote + "]]></NOTE>") +
                                      "</DATASET>");
         },
         [] { return std::string("from security_groups where name='Sklad'"); },
         [this] { return NoteOf(Frame(Ask("2 getSecurityGroups"), "2", "securityGroups")); }},
    };
    for (const Case& c : cases) {
        if (!(v4 ? c.v4 : c.v3)) continue;
        SCOPED_TRACE(c.what);
        const std::string reply = WithFramePayload(client, c.write());
        // Gives an early message on a general refusal; the two comparisons below are what prove
        // the write.
        EXPECT_EQ(reply.find("commandFail"), std::string::npos) << reply;
        // The cast makes isql-fb print the binary column as text; 200 characters leave ample room
        // for the 38 of kNote.
        EXPECT_EQ(IsqlValue("select cast(note as varchar(200)) " + c.storedSelect()), kNote);
        EXPECT_EQ(c.readBack(), kNoteBase64);
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, TextNotes, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         GenerationName);

}  // namespace
}  // namespace kx::test
