// The object tree commands of the real KxSrv4 on a loopback port, on
// installer-made databases of both generations, as an administrator and as
// an ordinary user: the server refuses deletes and moves that the user's
// rights do not allow, reads every column of the property values, copies
// whole subtrees and writes its reply pairs quoted.
#include <gtest/gtest.h>

#include <regex>

#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"
#include "server/runtime/commands/records_server_fixture.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::TLineClient;
using test::TServerProcess;

// Sends tree commands to the server through the fixture's admin and clerk connections and checks
// each result twice where the database changes: by the reply text and by what SQL then reads. A
// test builds its objects with NewObject, takes single rights from the clerk with Restrict and
// only then sends commands, since the refusals depend on those rows. Place reads where an object
// stands in the tree, so that a refused move can be shown to have changed nothing. The suite runs
// for both schema generations; tests or parts that need the newer one skip or return early.
class ObjectTreeCommands : public test::RecordsServer {
protected:
    // Joins parent and position into one text, so a single comparison covers both: an object at
    // position 4 below parent 12 reads as 12/4.
    std::string Place(const std::string& id) {
        return Value("select parent_id || '/' || order_id from object_tree where object_id=" + id);
    }
};

TEST_P(ObjectTreeCommands, DeletesOfAnOrdinaryUserNeedHisDeleteRight) {
    const std::string company = NewObject("Company");
    const std::string noDelete = NewObject("NoDelete", company), unseen = NewObject("Unseen", company);
    const std::string free = NewObject("Free", company);
    Restrict(noDelete, "delete");
    Restrict(unseen, "select");
    // Both objects sit below an unrestricted company, so each refusal comes from the one right
    // taken from the object itself.
    for (const std::string& id : {noDelete, unseen}) {
        SCOPED_TRACE(id == noDelete ? "no delete right" : "unseen");
        // The quotes keep the comma inside the two-part key apart from the commas between
        // parameters.
        const std::string key = "\"key=1," + id + "\"";
        EXPECT_EQ(test::Ask(clerk, "2 deleteObject " + key), "2 commandFail Access denied");
        EXPECT_EQ(test::Ask(clerk, "3 removeObject " + key), "3 commandFail Access denied");
        // The list form also reports its count: 0/1 means that none of the one row sent was
        // deleted.
        EXPECT_EQ(test::AskWithData(clerk, "4 deleteObjects", "", "<DATASET>" + KeyRow(id) + "</DATASET>"),
                  "4 commandFail rowsAffected 0/1, Access denied");
        EXPECT_EQ(Value("select state_flag from objects where " + Where(id)), "0");
    }
    // The same clerk may delete a sibling without a restriction. Without this check a server that
    // refused him everything would pass the loop above.
    EXPECT_EQ(test::Ask(clerk, "5 deleteObject \"key=1," + free + "\""), "5 objectDeleted \"key=1," + free + "\"");
    // A delete keeps the row and sets its state_flag to 1, which is why the refused objects are
    // checked for 0 and not for mere existence.
    EXPECT_EQ(Value("select state_flag from objects where " + Where(free)), "1");
    // The administrator is not held by the rows of an ordinary user.
    EXPECT_EQ(test::Ask(admin, "6 deleteObject \"key=1," + noDelete + "\""),
              "6 objectDeleted \"key=1," + noDelete + "\"");
}

TEST_P(ObjectTreeCommands, MovesOfAnOrdinaryUserNeedHisMoveRightAndALiveVisibleParent) {
    if (!v4) GTEST_SKIP() << "the older generation changes its tree through update documents only";
    const std::string company = NewObject("Company"), other = NewObject("Other");
    const std::string binned = NewObject("Binned"), hiddenParent = NewObject("HiddenParent");
    const std::string noMove = NewObject("NoMove", company), unseen = NewObject("Unseen", company);
    const std::string free = NewObject("Free", company);
    // The parent has to be in the recycle bin before the clerk tries to move anything below it.
    EXPECT_EQ(test::Ask(admin, "7 deleteObject \"key=1," + binned + "\""), "7 objectDeleted \"key=1," + binned + "\"");
    Restrict(hiddenParent, "select");
    Restrict(noMove, "move");
    Restrict(unseen, "select");
    struct Case {
        const char* what;
        std::string object, parent;
    };
    // The last two cases move the unrestricted object, so only the state or the visibility of the
    // new parent can cause their refusal.
    for (const Case& c : {Case{"no move right", noMove, other}, Case{"unseen object", unseen, other},
                          Case{"parent in the recycle bin", free, binned},
                          Case{"unseen parent", free, hiddenParent}}) {
        SCOPED_TRACE(c.what);
        // Read before the first command, because the place is compared once after all the commands
        // of the case.
        const std::string before = Place(c.object);
        EXPECT_EQ(test::Ask(clerk, "8 moveObject \"key=1," + c.object + "\",\"parentKey=1," + c.parent +
                                       "\",levelIndex=1"),
                  "8 commandFail Access denied");
        EXPECT_EQ(test::AskWithData(clerk, "9 moveObjects", "",
                                    "<DATASET><R><SOL_ID>1</SOL_ID><OBJECT_ID>" + c.object + "</OBJECT_ID><PARENT_ID>" +
                                        c.parent + "</PARENT_ID><ORDER_ID>1</ORDER_ID></R></DATASET>"),
                  "9 commandFail rowsAffected 0/1, Access denied\\n");
        // A change of index names no parent. For the unrestricted object nothing would forbid it,
        // the command would succeed and the place would no longer equal the one read before.
        if (c.object != free) {
            EXPECT_EQ(test::Ask(clerk, "10 changeObjectIndex \"key=1," + c.object + "\",levelIndex=5"),
                      "10 commandFail Access denied");
            EXPECT_EQ(test::AskWithData(clerk, "11 changeObjectsIndex", "",
                                        "<DATASET><R><SOL_ID>1</SOL_ID><OBJECT_ID>" + c.object +
                                            "</OBJECT_ID><ORDER_ID>5</ORDER_ID></R></DATASET>"),
                      "11 commandFail rowsAffected 0/1, Access denied\\n");
        }
        EXPECT_EQ(Place(c.object), before);
    }
    // The object that was refused twice for its parents now moves below a live, visible one, which
    // shows that the earlier refusals were not about the object.
    EXPECT_EQ(test::Ask(clerk, "12 moveObject \"key=1," + free + "\",\"parentKey=1," + other + "\",levelIndex=1"),
              "12 objectMoved \"key=1," + free + "\",\"parentKey=1," + other + "\",\"levelIndex=1\"");
    EXPECT_EQ(test::Ask(clerk, "13 changeObjectIndex \"key=1," + free + "\",levelIndex=4"),
              "13 objectIndexChanged \"key=1," + free + "\",\"levelIndex=4\"");
    // The parent comes from the move and the 4 from the later index change, which replaced the
    // move's index 1.
    EXPECT_EQ(Place(free), other + "/4");
}

TEST_P(ObjectTreeCommands, APlaceDocumentValueThatIsNoNumberFailsWithTheConversionText) {
    if (!v4) GTEST_SKIP() << "the older generation changes its tree through update documents only";
    const std::string parent = NewObject("Parent"), a = NewObject("A", parent);
    const std::string before = Place(a);
    for (const char* command : {"moveObjects", "changeObjectsIndex"}) {
        SCOPED_TRACE(command);
        // One document serves both commands, though the index change needs no PARENT_ID. The
        // failure carries only the conversion text, without the rowsAffected count that an access
        // refusal of a list has.
        EXPECT_EQ(test::AskWithData(admin, std::string("14 ") + command, "",
                                    "<DATASET><R><SOL_ID>1</SOL_ID><OBJECT_ID>" + a + "</OBJECT_ID><PARENT_ID>" +
                                        parent + "</PARENT_ID><ORDER_ID>abc</ORDER_ID></R></DATASET>"),
                  "14 commandFail 'abc' is not a valid integer value");
        EXPECT_EQ(Place(a), before);
    }
}

TEST_P(ObjectTreeCommands, EveryColumnPropertyReadAnswersTheRows) {
    const std::string id = NewObject("Read");
    // Each word brings its own leading comma, as it is appended directly to the SOL_ID parameter;
    // the empty one asks without any word.
    for (const std::string& words : {std::string(), std::string(",standard"), std::string(",all")}) {
        SCOPED_TRACE(words);
        const std::string header =
            test::Ask(admin, "15 getObjectPropertiesByThemes \"key=1," + id + "\",SOL_ID=" + Sol() + words);
        // Must stop the test on a mismatch: the payload is read from the connection by this
        // header, and an error reply announces none.
        ASSERT_TRUE(std::regex_match(header, std::regex("15 stream \\d+ objectProperties"))) << header;
        const std::string doc = test::FramePayload(admin, header);
        // A new object's default property value is the text none, so finding it between tags shows
        // that values arrived and not just column descriptions.
        EXPECT_NE(doc.find(">none<"), std::string::npos) << doc;
        EXPECT_NE(doc.find("<DATA "), std::string::npos) << doc;
    }
}

TEST_P(ObjectTreeCommands, ACopyWithChildrenCopiesTheSubtreeAndQuotesItsPairs) {
    const std::string company = NewObject("Company"), jan = NewObject("Jan", company);
    NewObject("Eva", jan);
    const std::string copy = test::Ask(admin, "16 duplicateObject \"Key=1," + company +
                                                  "\",properties=1,children=1,copies=1,SOL_ID=" + Sol());
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        copy, m, std::regex("16 newObject \"key=1,(\\d+)\",\"parentKey=0,0\",\"levelIndex=-1\",\"hasChildren=1\"")))
        << copy;
    // Two of each name means the original and exactly one copy, down to the grandchild.
    for (const char* name : {"Company", "Jan", "Eva"})
        EXPECT_EQ(Value(std::string("select count(*) from objects where name='") + name + "'"), "2") << name;
    // Without children=1 only Jan himself is copied, although he has a child; the reply therefore
    // says hasChildren=0.
    const std::string alone =
        test::Ask(admin, "17 duplicateObject \"Key=1," + jan + "\",properties=1,copies=1,SOL_ID=" + Sol());
    EXPECT_TRUE(std::regex_match(
        alone, std::regex("17 newObject \"key=1,\\d+\",\"parentKey=0,0\",\"levelIndex=-1\",\"hasChildren=0\"")))
        << alone;
    // Still the original and the copy made with the company. A third Eva would mean that the
    // second command had copied children unasked.
    EXPECT_EQ(Value("select count(*) from objects where name='Eva'"), "2");
}

TEST_P(ObjectTreeCommands, TheErrorTextOfAProcedureExceptionStartsAtTheMessage) {
    // The creating procedure refuses a class that does not exist.
    const std::string refused = test::Ask(admin, "19 newObject \"classesKey=1,999999\",name=X,SOL_ID=" + Sol());
    // Has to hold before the cut below, which drops exactly these 15 characters.
    ASSERT_EQ(refused.rfind("19 commandFail ", 0), 0u) << refused;
    const std::string text = refused.substr(15);
    EXPECT_NE(text.find("exception"), std::string::npos) << refused;
    // Line breaks travel in replies as a backslash followed by n, so the checks look for these two
    // characters at the start and at the end of the text.
    EXPECT_EQ(text.rfind("\\n", 0), std::string::npos) << refused;
    EXPECT_NE(text.substr(text.size() - 2), "\\n") << refused;
    if (!v4) return;  // copies of the older generation run no procedure
    const std::string reply = test::Ask(admin, "18 duplicateObject \"Key=1,999999\",copies=1,SOL_ID=1");
    EXPECT_EQ(reply.rfind("18 commandFail \"err=", 0), 0u) << reply;
    EXPECT_NE(reply.find("Unknown object 999999"), std::string::npos) << reply;
    EXPECT_EQ(reply.find("err=\\n"), std::string::npos) << reply;
    // Here the text stands inside quotes, so a trailing line break would show just before the
    // closing quote.
    EXPECT_EQ(reply.find("\\n\""), std::string::npos) << reply;
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ObjectTreeCommands,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         [](const auto& info) { return info.param == SchemaGeneration::V4 ? "V4" : "V3"; });

}  // namespace
}  // namespace kx
