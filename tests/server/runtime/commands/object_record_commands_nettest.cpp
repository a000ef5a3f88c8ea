// The commands on single object records of the real KxSrv4, on installer-
// made databases of both generations: version stamps, class changes,
// updates that change nothing, history deletion and the records of the
// recycle bin, restored and removed with the rights of their single writes.
#include <regex>

#include "records_server_fixture.h"

namespace kx {
namespace {

using test::Ask;
using test::AskWithData;
using test::SchemaGeneration;

// Works with two sessions, admin and clerk: admin prepares and checks the records, and clerk tries
// the same commands with fewer rights.
class ObjectRecordCommands : public test::RecordsServer {
protected:
    // Builds a record list with one object row and, when a second kind is given, another row with
    // the same key under that kind. The key elements are the same pair for both generations here,
    // unlike the object documents, which use the generation's own names.
    std::string RecordRows(const std::string& id, const std::string& extraKind = {}) {
        std::string rows = "<R><KIND>object</KIND><RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB>"
                           "<RPL_GUID_ID type=\"integer\">" + id + "</RPL_GUID_ID></R>";
        if (!extraKind.empty())
            rows += "<R><KIND>" + extraKind + "</KIND><RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB>"
                    "<RPL_GUID_ID type=\"integer\">" + id + "</RPL_GUID_ID></R>";
        return "<DATASET>" + rows + "</DATASET>";
    }
    std::string StateFlag(const std::string& id) { return Value("select state_flag from objects where " + Where(id)); }
    // Counts the value rows that belong to the object, so a test can tell whether a removal took
    // them along with the object row.
    std::string ValueRows(const std::string& id) {
        return Value(v4 ? "select count(*) from object_props where object_id=" + id
                        : "select count(*) from object_props where objects_db=1 and objects_id=" + id);
    }
};

TEST_P(ObjectRecordCommands, TheVersionStampHasADecimalPointOrTheRecordIsMissing) {
    const std::string id = NewObject("Stamped");
    // The point is required between two groups of digits, so a stamp written with a decimal comma
    // would fail.
    const std::string reply = Ask(admin, "2 getRecVer oid=" + id);
    EXPECT_TRUE(std::regex_match(reply, std::regex("2 RecVer oid=" + id + ",lump=\\d+\\.\\d+"))) << reply;
    EXPECT_EQ(Ask(admin, "3 getRecVer oid=999999"), "3 commandFail Record was not found.");
    // An id that is not a number gets its own message and is not treated as a missing record.
    EXPECT_EQ(Ask(admin, "4 getRecVer oid=x1"), "4 commandFail 'x1' is not a valid integer value");
}

TEST_P(ObjectRecordCommands, RestoreAndRemoveWorkOnTheListedRecordsAndDropUnknownKinds) {
    const std::string id = NewObject("Binned");
    // The new object must already have values, or the zero counted after the removal would prove
    // nothing.
    ASSERT_NE(ValueRows(id), "0");
    ASSERT_EQ(Ask(admin, "2 deleteObject \"key=1," + id + "\",SOL_ID=" + Sol()), "2 objectDeleted \"key=1," + id + "\"");
    ASSERT_EQ(StateFlag(id), "1");

    // The extra row has the same key but an unknown kind, so a restore that ignored the kind would
    // handle the object twice.
    const std::string header = AskWithData(admin, "3 restoreRecords", "", RecordRows(id, "gadget"));
    ASSERT_TRUE(std::regex_match(header, std::regex("3 stream \\d+ restoredRecords"))) << header;
    const std::string doc = test::FramePayload(admin, header);
    EXPECT_NE(doc.find("<KIND type=\"string\">object</KIND>"), std::string::npos) << doc;
    EXPECT_EQ(doc.find("gadget"), std::string::npos) << doc;
    // The command sends two answers under one id: first the stream with the restored rows, then a
    // warning about the row it dropped. The payload has to be read before this line, since both
    // come over the same connection.
    EXPECT_EQ(admin.ReadLine().value_or("<nothing>"), "3 commandWarning Invalid parameter list");
    EXPECT_EQ(StateFlag(id), "0");

    // The restore has just set the flag back to 0, so this also shows that removeRecords does not
    // need the object to be in the bin.
    const std::string removed = AskWithData(admin, "4 removeRecords", "", RecordRows(id));
    ASSERT_TRUE(std::regex_match(removed, std::regex("4 stream \\d+ removedRecords"))) << removed;
    // The payload is read although nothing looks at it; otherwise its bytes would be taken for the
    // next answer.
    test::FramePayload(admin, removed);
    EXPECT_EQ(Value("select count(*) from objects where " + Where(id)), "0");
    EXPECT_EQ(ValueRows(id), "0");
    EXPECT_EQ(AskWithData(admin, "5 removeRecords", "", "not xml"), "5 commandFail Invalid or empty record list");
}

TEST_P(ObjectRecordCommands, AUserWithoutTheRightsOfTheSingleWriteChangesNothing) {
    const std::string id = NewObject("Guarded");
    // Both rights are taken away because the test covers restoring, removing and changing the
    // class. The administrator can still delete the object afterwards.
    Restrict(id, "delete");
    Restrict(id, "update");
    ASSERT_EQ(Ask(admin, "2 deleteObject \"key=1," + id + "\",SOL_ID=" + Sol()).substr(0, 15), "2 objectDeleted");
    EXPECT_EQ(AskWithData(clerk, "3 restoreRecords", "", RecordRows(id)), "3 commandFail Access denied");
    EXPECT_EQ(AskWithData(clerk, "4 removeRecords", "", RecordRows(id)), "4 commandFail Access denied");
    // The object stays deleted: neither the restore nor the removal had any effect before it was
    // refused.
    EXPECT_EQ(StateFlag(id), "1");
    // The class column is named differently in the two generations. It is read before the refused
    // change so that the two values can be compared.
    const std::string classBefore = Value(v4 ? "select class_id from objects where object_id=" + id
                                             : "select classes_id from objects where " + Where(id));
    EXPECT_EQ(Ask(clerk, "5 changeObjectClass \"key=1," + id + "\",\"classesKey=" + otherClassKey + "\",SOL_ID=" +
                             Sol()),
              "5 commandFail Access denied");
    EXPECT_EQ(Value(v4 ? "select class_id from objects where object_id=" + id
                       : "select classes_id from objects where " + Where(id)),
              classBefore);
}

TEST_P(ObjectRecordCommands, AClassChangeAnswersTheObjectReadBack) {
    const std::string id = NewObject("Changed");
    const std::string header = Ask(admin, "2 changeObjectClass \"key=1," + id + "\",\"classesKey=" + otherClassKey +
                                              "\",SOL_ID=" + Sol());
    // Success is answered with the object's own document rather than a short confirmation, so the
    // payload must be read as well.
    ASSERT_TRUE(std::regex_match(header, std::regex("2 stream \\d+ object \"key=1," + id + "\"(,.*)?"))) << header;
    const std::string doc = test::FramePayload(admin, header);
    EXPECT_NE(doc.find("Changed"), std::string::npos) << doc;
    // The table holds only the second part of the class key, so the first two characters are cut
    // off: "1,7" becomes "7". This works as long as the first part has a single digit.
    EXPECT_EQ(Value(v4 ? "select class_id from objects where object_id=" + id
                       : "select classes_id from objects where " + Where(id)),
              otherClassKey.substr(2));
}

TEST_P(ObjectRecordCommands, UpdatesWithoutRowsPathsAndHistoryDeletion) {
    const std::string parent = NewObject("Top");
    const std::string child = NewObject("Leaf", parent);
    // A well-formed document without rows is no error; it answers with a count of zero.
    EXPECT_EQ(AskWithData(admin, "2 updateObjects", "", "<DATASET/>"), "2 rowsAffected 0");
    const std::string path = Ask(admin, "3 getObjectPath \"key=1," + child + "\",SOL_ID=" + Sol());
    EXPECT_EQ(path.rfind("3 objectPath ", 0), 0u) << path;
    EXPECT_NE(path.find("Top"), std::string::npos) << path;
    const std::string history = AskWithData(admin, "4 deleteObjectHistory", "SOL_ID=" + Sol(),
                                            "<DATASET>" + KeyRow(child) + "</DATASET>");
    // 4.x refuses to delete history whatever the rights, while 3.x accepts this document even
    // though it holds a plain key row instead of the history sections.
    EXPECT_EQ(history, v4 ? "4 commandFail UNSAFE" : "4 objectHistoryDeleted") << history;
}

TEST_P(ObjectRecordCommands, TheBinListsDeletedObjectsAndAUserEmptiesOnlyWhatHeMayDelete) {
    // Three objects for three outcomes: one never deleted, one the clerk may remove, and one the
    // clerk may not.
    const std::string kept = NewObject("Kept"), mine = NewObject("Mine"), guarded = NewObject("NotMine");
    Restrict(guarded, "delete");
    for (const std::string& id : {mine, guarded})
        ASSERT_EQ(Ask(admin, "2 deleteObject \"key=1," + id + "\",SOL_ID=" + Sol()).substr(0, 15), "2 objectDeleted");
    // The kind is named only on 4.x, where an unknown kind also gets an error of its own, tested
    // below.
    const std::string header = Ask(admin, "3 getRecycleBin SOL_ID=" + Sol() + (v4 ? ",kind=object" : ""));
    ASSERT_TRUE(std::regex_match(header, std::regex("3 stream \\d+ recycleBin SOL_ID=.*"))) << header;
    const std::string doc = test::FramePayload(admin, header);
    // A session without a GUI reads the text table: one line per row, led by its kind and key.
    EXPECT_TRUE(std::regex_search(doc, std::regex("\nobject +1 +" + mine + " .*Mine"))) << doc;
    EXPECT_EQ(doc.find("Kept"), std::string::npos) << doc;
    if (v4) EXPECT_EQ(Ask(admin, "4 getRecycleBin SOL_ID=1,kind=gadget"),
                      "4 commandFail getRecycleBinSQL: unknown kind 'gadget'.");

    // Emptying skips what the user may not delete instead of failing as a whole: the clerk's run
    // removes one object and leaves the guarded one in the bin with its flag still 1.
    const std::string emptied = Ask(clerk, "5 emptyRecycleBin SOL_ID=" + Sol());
    ASSERT_TRUE(std::regex_match(emptied, std::regex("5 stream \\d+ recycleBin"))) << emptied;
    test::FramePayload(clerk, emptied);
    EXPECT_EQ(Value("select count(*) from objects where " + Where(mine)), "0");
    EXPECT_EQ(StateFlag(guarded), "1");
    // The administrator's run clears what the clerk's left over, and must not touch the object
    // that was never deleted.
    const std::string all = Ask(admin, "6 emptyRecycleBin SOL_ID=" + Sol());
    test::FramePayload(admin, all);
    EXPECT_EQ(Value("select count(*) from objects where " + Where(guarded)), "0");
    EXPECT_EQ(StateFlag(kept), "0");
}

TEST_P(ObjectRecordCommands, UndoWritesBackTheLoggedStateOfAChangedObject) {
    const std::string id = NewObject("Before");
    const std::string key = "\"key=1," + id + "\"";
    // 4.x logs the object's own row; 3.x logs its places and values only.
    const std::string read = v4 ? "select name from objects where object_id=" + id
                                : "select data from object_props where objects_db=1 and objects_id=" + id;
    // Read before the change, so the undo can be checked against the real old value without fixing
    // what a new object starts with.
    const std::string before = Value(read);
    // The change is made with plain SQL and not with a protocol command, and the undo list still
    // has to contain it.
    Sql(v4 ? "update objects set name='After' where object_id=" + id
           : "update object_props set data='After' where objects_db=1 and objects_id=" + id);
    const std::string header = Ask(admin, "3 getUndoList type=object," + key);
    const std::string list = test::FramePayload(admin, header);
    std::smatch m;
    const std::string row =
        v4 ? "\nOH +(\\d+) +1 +" + id + " .*After +Before" : "\nOPH +(\\d+) +1 +" + id + " .*Phone +none";
    // The first number of the matching row is captured; the undo commands below use it to name the
    // change they start from.
    ASSERT_TRUE(std::regex_search(list, m, std::regex(row))) << list;
    const std::string dhid = m[1].str();
    EXPECT_EQ(Ask(admin, "4 getUndoList type=weekly"), "4 undoListFailed INVALID PARAM type");

    Restrict(id, "update");
    // Comes before the successful undo, while the value is still "After", so a refusal that had
    // already written something would show in the next check.
    EXPECT_EQ(Ask(clerk, "5 undo type=object,from=" + dhid + ",to=," + key), "5 undoFailed Access denied");
    EXPECT_EQ(Value(read), "After");

    const std::string undone = Ask(admin, "6 undo type=object,from=" + dhid + ",to=," + key);
    const std::string steps = test::FramePayload(admin, undone);
    EXPECT_NE(steps.find(">" + dhid + "</DHID>"), std::string::npos) << steps;
    EXPECT_EQ(Value(read), before);
    // Leaving out both from and to makes the parameter list invalid, whereas an empty to, as sent
    // above, is accepted.
    EXPECT_EQ(Ask(admin, "7 undo type=object," + key), "7 undoFailed Invalid parameter list");
    // The form of this request is right but no logged change has the number, so the answer is
    // about the record and not about the parameters.
    EXPECT_EQ(Ask(admin, "8 undo type=object,from=999999,to=," + key), "8 undoFailed No matching record found.");
}

// The eight sections of the client's history document, only LOCATION filled.
std::string HistoryDocument(const std::string& locationRows) {
    std::string doc = "<DATASET>";
    for (const char* section : {"LOCATION", "CONTENT", "CONTENT_RECYCLED", "PROPERTIES", "PROPERTIES_RECYCLED",
                                "RELATIONS", "REL_PROPS", "REL_PROPS_RECYCLED"})
        doc += std::string("<") + section + ">" + (std::string(section) == "LOCATION" ? locationRows : "") + "</" +
               section + ">";
    return doc + "</DATASET>";
}

TEST_P(ObjectRecordCommands, HistoryIsDeletedByAdministratorsOnlyRecordByRecord) {
    const std::string id = NewObject("Traced");
    const std::string places = v4 ? std::string() : "select count(*) from location_history where objects_db=1 and objects_id=" + id;
    // On 3.x this is the key of a real history row of the object. On 4.x a fixed 1 is enough,
    // because the command is refused there before any row matters.
    const std::string historyKey = v4 ? "1" : Value("select first 1 rpl_guid_id from location_history where objects_db=1 "
                                                   "and objects_id=" + id);
    const std::string rows = "<R><RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" +
                             historyKey + "</RPL_GUID_ID></R>";
    // There must be at least one history row, or the count could not go down by one at the end.
    if (!v4) ASSERT_NE(Value(places), "0");
    const std::string before = v4 ? std::string() : Value(places);
    // The clerk gets "Access denied" on 4.x too, where the administrator gets UNSAFE, so the
    // rights are checked first.
    EXPECT_EQ(AskWithData(clerk, "2 deleteObjectHistory", "SOL_ID=" + Sol(), HistoryDocument(rows)),
              "2 commandFail Access denied");
    if (!v4) EXPECT_EQ(Value(places), before);
    const std::string reply = AskWithData(admin, "3 deleteObjectHistory", "SOL_ID=" + Sol(), HistoryDocument(rows));
    EXPECT_EQ(reply, v4 ? "3 commandFail UNSAFE" : "3 objectHistoryDeleted") << reply;
    // Exactly the one listed row may go: with 3 rows before, 2 must remain, so clearing the
    // object's whole history would fail here.
    if (!v4) EXPECT_EQ(Value(places), std::to_string(std::stoi(before) - 1));
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ObjectRecordCommands,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3), test::GenerationName);

}  // namespace
}  // namespace kx
