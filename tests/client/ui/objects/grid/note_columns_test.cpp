// Notes in the binary columns of the documents the client writes and reads:
// the documents are windows-1250, so a note is Base64 of its windows-1250
// bytes (á is e1) whichever window writes it or reads it back, and a letter
// the code page lacks is refused with a line naming it.
#include <gtest/gtest.h>

#include <functional>

#include "client/core/caches/solutions_file.h"
#include "client/core/records/record_readers.h"
#include "client/core/records/reg_lists.h"
#include "client/core/schema/class_save_document.h"
#include "client/core/schema/property_document.h"
#include "client/core/schema/relation_document.h"
#include "client/ui/groupactions/group_documents.h"
#include "client/ui/objects/grid/sys_edit_post_document.h"
#include "common/logging/errors.h"
#include "common/text/base64.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// The š, ž and ť in here sit at 9a, 9e and 9d in windows-1250 but at b9, be and bb in ISO 8859-2,
// so a mix-up of the two code pages changes the bytes. In kNoteBytes the literal is split after
// \xE1 and \xF3 because a hex escape takes in every hex digit that follows, and "be" and "d" are
// such digits.
const std::string kNote = "Příliš žluťoučký kůň úpěl ďábelské ódy";
// The windows-1250 bytes of kNote, and their Base64, as a peer writes them.
const std::string kNoteBytes =
    "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1" "belsk\xE9 \xF3" "dy";
// The first three bytes, 50 f8 ed, give "UPjt"; the UTF-8 bytes of "Př", 50 c5 99, would give
// "UMWZ". The 38 bytes make twelve full groups and one of two bytes, hence the single "=" at the
// end.
const std::string kNoteBase64 = "UPjtbGmaIJ5sdZ1vdehr/SBr+fIg+nDsbCDv4WJlbHNr6SDzZHk=";

// XPath's string() of a path that matches nothing is empty, so a note written in the wrong place
// shows up as an unequal value against kNoteBase64.
std::string NoteText(const std::string& document, const std::string& xpath) {
    return XmlDocument::LoadMemory(document).evalString("string(" + xpath + ")");
}

// One row of the table both writer tests run through, so a further writer is covered by adding a
// function and its row.
struct Writer {
    const char* what;
    // The document holding the note, and where the note is in it.
    std::function<std::string(const std::string& note)> write;
    const char* xpath;
};

// The input refers to the object by pointer, so the object has to live until the document is
// built; the document is returned as a string of its own.
std::string ObjectsWindowPost(const std::string& note) {
    TObjectData object;
    object.Key = {1, 5};
    object.Note = note;
    TSysEditPostInput in;
    in.Object = &object;
    in.SolId = 1;
    in.ModifiedCodes = {3};
    return SysEditPostDocument(in, {});
}

// The note travels as an argument and the object's own Note stays unset, so the text found in the
// row can come from the argument alone.
std::string GroupActionNote(const std::string& note) {
    TObjectData object;
    object.Key = {1, 5};
    return WriteObjectNotes({&object}, 4, 1, note);
}

std::string TypeEditorNote(const std::string& note) {
    TPropertyEditState s;
    s.Name = "Hmotnost";
    s.Note = note;
    return PropertyDocument(s, {});
}

// The note belongs to a value of the code list, not to the property, whose own Note is left unset.
// The value is flagged as inserted, and its path in kWriters therefore goes through
// REG_LIST_INSERTED. The state points at the list, so lists must outlive the call.
std::string CodeListValueNote(const std::string& note) {
    TRegLists lists;
    TRegList* list = lists.addRegTypeID(7);
    TRegListValue value;
    value.LIST_ID = "N1";
    value.NOTE = note;
    list->AppendValue(value)->insert = true;
    TPropertyEditState s;
    s.Mode = 1;
    s.Key = {1, 9};
    s.SpecialKind = 4;
    s.RegTypeId = 7;
    s.RegList = list;
    s.RegListChanged = true;
    return PropertyDocument(s, {});
}

std::string RelationEditorNote(const std::string& note) {
    TRelationEditState s;
    s.Name = "Kolega";
    s.Note = note;
    return RelationDocument(s, {});
}

// Unlike the type and relation editors' states, this one gets a modified flag set beside each
// value it fills.
std::string ClassEditorNote(const std::string& note) {
    TClassEditState s;
    s.Name = "Osoba";
    s.NameModified = true;
    s.Note = note;
    s.NoteModified = true;
    return ClassSaveDocument(s, {});
}

const Writer kWriters[] = {
    {"objects window post", ObjectsWindowPost, "/DATASET/R/NOTE"},
    {"objects window group note", GroupActionNote, "/OBJECTS/R/NOTE"},
    {"type editor", TypeEditorNote, "/DATASET/R/NOTE"},
    {"code-list value", CodeListValueNote, "/DATASET/R/REG_LIST_INSERTED/R/NOTE"},
    {"relation editor", RelationEditorNote, "/DATASET/R/NOTE"},
    {"class editor", ClassEditorNote, "/DATASET/R/NOTE"},
};

TEST(NoteColumns, WritersPutTheWindows1250BytesInBase64) {
    // Checks the two constants against each other first, so a typing mistake in them is not taken
    // for a fault of six writers.
    ASSERT_EQ(DecodeBase64(kNoteBase64), kNoteBytes);
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.what);
        EXPECT_EQ(NoteText(w.write(kNote), w.xpath), kNoteBase64);
    }
}

// The text holds two letters outside the code page, 中 and 央, and the message names the first. The
// same sentence is expected whichever writer refuses it.
TEST(NoteColumns, ALetterTheCodePageLacksIsRefusedByName) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.what);
        try {
            // The next line is reached when nothing was thrown. An exception of another type is
            // not caught here and fails the test through gtest.
            w.write("Sklad 中央");
            ADD_FAILURE() << "written";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), "Poznámka obsahuje znak „中“, který databáze neuloží.");
        }
    }
}

// A row as the server writes it: the note in a binary column.
XmlNode ServerRow(XmlDocument& doc, const std::string& noteBase64) {
    // The caller passes the document in so that it stays alive while the returned row is read. One
    // row serves all the readers: it has the key, name and note, and the LIST_ID of a code-list
    // value. Base64 is plain ASCII, so the declared encoding does not alter it.
    doc = XmlDocument::LoadMemory("<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET><R>"
                                  "<RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">5"
                                  "</RPL_GUID_ID><NAME type=\"string\">Sklad</NAME><NOTE type=\"binary\"><![CDATA[" +
                                  noteBase64 + "]]></NOTE><LIST_ID>N1</LIST_ID></R></DATASET>");
    return doc.root().child("R");
}

TEST(NoteColumns, ReadersTakeTheLettersFromTheWindows1250Bytes) {
    // Each lambda fills a fresh record and hands back its note, which gives readers with different
    // signatures one shape and lets no note carry over between rows.
    const std::pair<const char*, std::function<std::string(const XmlNode&)>> readers[] = {
        {"object", [](const XmlNode& row) {
             TObjectData o;
             ReadObjectData(3, row, &o);
             return o.Note;
         }},
        {"security group", [](const XmlNode& row) {
             TSecurityGroupData g;
             ReadSecurityGroupData(row, &g);
             return g.Note;
         }},
        {"security group of a record's rights", [](const XmlNode& row) {
             TSecurityRightsData r;
             ReadSecurityRightsData(row, &r, false);
             return r.Note;
         }},
        {"theme", [](const XmlNode& row) {
             TThemeData t;
             ReadThemeData(row, &t);
             return t.Note;
         }},
        {"code-list value", [](const XmlNode& row) {
             TRegListValue v;
             v.LoadFromXMLRow(row);
             return v.NOTE;
         }},
    };
    // The second note's windows-1250 bytes (c3 a1) would also read as UTF-8 "á".
    const std::pair<std::string, std::string> notes[] = {{kNote, kNoteBase64}, {"Ăˇ", "w6E="}};
    for (const auto& [what, read] : readers)
        for (const auto& [note, base64] : notes) {
            SCOPED_TRACE(std::string(what) + ": " + note);
            XmlDocument doc;
            // For the second pair "w6E=" decodes to c3 a1, which must come back as the two letters
            // Ă and ˇ.
            EXPECT_EQ(read(ServerRow(doc, base64)), note);
        }
    // The solutions file keeps the server's element as it came.
    TKX_SolutionInfo s;
    const XmlDocument solution = XmlDocument::LoadMemory("<SOLUTION sol=\"1\"><NOTE>" + kNoteBase64 + "</NOTE></SOLUTION>");
    ASSERT_TRUE(ReadSolutionElement(solution.root(), s));
    EXPECT_EQ(s.Note, kNote);
    // Writes the record just read into an empty document: the letters held in memory have to turn
    // back into the very Base64 they were read from.
    XmlDocument written = XmlDocument::Create("SOLUTION");
    WriteSolutionElement(written.root(), s);
    EXPECT_EQ(written.root().child("NOTE").text(), kNoteBase64);
}

}  // namespace
}  // namespace kx
