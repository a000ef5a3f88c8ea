// The batch edits of the real KxSrv4 on installer-made databases of both
// generations: renaming by a counted pattern, class changes of many objects,
// rows that fail while others change, and users without the update right.
#include <regex>

#include "records_server_fixture.h"

namespace kx {
namespace {

using test::Ask;
using test::AskWithData;
using test::SchemaGeneration;

class BatchEditCommands : public test::RecordsServer {
protected:
    std::string Keys(const std::vector<std::string>& ids) {
        std::string rows;
        for (const std::string& id : ids) rows += KeyRow(id);
        return "<OBJECTS>" + rows + "</OBJECTS>";
    }
    std::string Name(const std::string& id) { return Value("select name from objects where " + Where(id)); }
    std::string ClassOf(const std::string& id) {
        return Value((v4 ? "select class_id" : "select classes_id") + std::string(" from objects where ") + Where(id));
    }
    std::string ClassParams() const {
        return "ClassDB=" + otherClassKey.substr(0, 1) + ",ClassID=" + otherClassKey.substr(2) + ",SOL_ID=" + Sol();
    }
    // The stream reply's header matches; its payload.
    std::string Stream(test::TLineClient& client, const std::string& reply, const std::string& pattern) {
        EXPECT_TRUE(std::regex_match(reply, std::regex(pattern))) << reply;
        return reply.find(" stream ") == std::string::npos ? std::string() : test::FramePayload(client, reply);
    }
};

TEST_P(BatchEditCommands, RenamingCountsUpInDocumentOrderPaddedToTheRun) {
    const std::vector<std::string> ids = {NewObject("A"), NewObject("B"), NewObject("C")};
    Stream(admin, AskWithData(admin, "2 RenameObjects", "\"Name=Item ##\",Counter=7", Keys(ids)),
           "2 stream \\d+ RenameObjects");
    EXPECT_EQ(Name(ids[0]), "Item 07");
    EXPECT_EQ(Name(ids[1]), "Item 08");
    EXPECT_EQ(Name(ids[2]), "Item 09");
    Stream(admin, AskWithData(admin, "3 RenameObjects", "Name=No,Counter=1", Keys({ids[0], ids[1]})),
           "3 stream \\d+ RenameObjects");
    EXPECT_EQ(Name(ids[1]), "No2");
    Stream(admin, AskWithData(admin, "4 RenameObjects", "Name=Plain#", Keys({ids[2]})), "4 stream \\d+ RenameObjects");
    EXPECT_EQ(Name(ids[2]), "Plain#");
}

TEST_P(BatchEditCommands, AClassChangeOfManyObjectsAnswersThemAllWithTheirClassKeys) {
    std::vector<std::string> ids;
    for (int i = 0; i < 250; ++i) ids.push_back(NewObject("O" + std::to_string(i)));
    const std::string doc = Stream(admin, AskWithData(admin, "2 ChangeObjectsClass", ClassParams(), Keys(ids)),
                                   "2 stream \\d+ ChangeObjectsClass");
    size_t rows = 0;
    for (size_t at = doc.find("<R>"); at != std::string::npos; at = doc.find("<R>", at + 1)) ++rows;
    EXPECT_EQ(rows, 250u);
    EXPECT_NE(doc.find(">" + otherClassKey.substr(2) + "</CLASS"), std::string::npos) << doc.substr(0, 600);
    EXPECT_EQ(ClassOf(ids.front()), otherClassKey.substr(2));
    EXPECT_EQ(ClassOf(ids.back()), otherClassKey.substr(2));
    EXPECT_EQ(AskWithData(admin, "3 ChangeObjectsClass", ClassParams(), "no xml at all"),
              "3 ChangeObjectsClass Invalid XML");
}

TEST_P(BatchEditCommands, RowsThatFailStayAsTheyWereWhileTheOthersChange) {
    const std::vector<std::string> ids = {NewObject("One"), NewObject("Two"), NewObject("Three")};
    Restrict(ids[1], "update");
    const std::string before = ClassOf(ids[1]);
    Stream(clerk, AskWithData(clerk, "2 ChangeObjectsClass", ClassParams(), Keys(ids)),
           "2 stream \\d+ ChangeObjectsClass");
    const std::string warning = clerk.ReadLine().value_or("<nothing>");
    EXPECT_EQ(warning, "2 commandWarning rowsAffected 2/3\\nkey=1," + ids[1] + ": Access denied");
    EXPECT_EQ(ClassOf(ids[0]), otherClassKey.substr(2));
    EXPECT_EQ(ClassOf(ids[1]), before);
    EXPECT_EQ(ClassOf(ids[2]), otherClassKey.substr(2));

    EXPECT_EQ(AskWithData(clerk, "3 RenameObjects", "Name=Taken", Keys({ids[1]})), "3 RenameObjects Access denied");
    EXPECT_EQ(Name(ids[1]), "Two");
    EXPECT_EQ(AskWithData(clerk, "4 ChangeObjectsClass", ClassParams(), Keys({ids[1]})),
              "4 ChangeObjectsClass Access denied");
}

TEST_P(BatchEditCommands, AddingAPropertyFollowsTheConditionPerObject) {
    const std::string owner = v4 ? "object_id=" : "objects_db=1 and objects_id=";
    const auto rows = [&](const std::string& id) {
        return Value("select count(*) from object_props where state_flag=0 and " + owner + id);
    };
    // Rows after the edit of an object with a value, one without any and one with an empty value.
    struct Case { int condition; std::string full, missing, empty; };
    for (const Case& c : {Case{0, "2", "1", "1"}, Case{1, "1", "1", "1"}, Case{2, "2", "1", "2"}}) {
        SCOPED_TRACE(c.condition);
        const std::string full = NewObject("Full"), missing = NewObject("Missing"), empty = NewObject("Empty");
        ASSERT_EQ(rows(full), "1");
        Sql("delete from object_props where " + owner + missing);
        Sql("update object_props set data=null where " + owner + empty);
        const std::string params = std::string(v4 ? "PropDB=0,PropID=-1" : "PropDB=1,PropID=" + propertyID) +
                                   ",Data=555,Condition=" + std::to_string(c.condition);
        EXPECT_EQ(AskWithData(admin, "2 AddObjectsProperty", params, Keys({full, missing, empty})),
                  "2 AddObjectsProperty");
        EXPECT_EQ(rows(full), c.full);
        EXPECT_EQ(rows(missing), c.missing);
        EXPECT_EQ(rows(empty), c.empty);
        EXPECT_EQ(Value("select count(*) from object_props where data='555' and " + owner + empty),
                  c.condition == 1 ? "0" : "1");
    }
    EXPECT_EQ(AskWithData(admin, "3 AddObjectsProperty", "PropID=0", Keys({NewObject("X")})),
              "3 AddObjectsProperty Invalid parameter list");
}

TEST_P(BatchEditCommands, DeletingAPropertyMarksTheMatchingValuesOfEachObject) {
    const std::string owner = v4 ? "object_id=" : "objects_db=1 and objects_id=";
    const auto live = [&](const std::string& id) {
        return Value("select count(*) from object_props where state_flag=0 and " + owner + id);
    };
    const std::string a = NewObject("A"), b = NewObject("B"), guarded = NewObject("G");
    Sql("update object_props set data='keep' where " + owner + b);
    const std::string property = v4 ? "PropDB=0,PropID=-1" : "PropDB=1,PropID=" + propertyID;
    EXPECT_EQ(AskWithData(admin, "2 DeleteObjectsProperty", property + ",Data=none", Keys({a, b})),
              "2 DeleteObjectsProperty rowsAffected 1");
    EXPECT_EQ(live(a), "0");
    EXPECT_EQ(live(b), "1");
    Restrict(guarded, "update");
    EXPECT_EQ(AskWithData(clerk, "3 DeleteObjectsProperty", property, Keys({guarded})),
              "3 DeleteObjectsProperty Access denied");
    EXPECT_EQ(live(guarded), "1");
    EXPECT_EQ(AskWithData(admin, "4 DeleteObjectsRelation", "ObjToDB=-1,ObjToID=0", Keys({a})),
              "4 DeleteObjectsRelation rowsAffected 0");
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, BatchEditCommands,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3), test::GenerationName);

}  // namespace
}  // namespace kx
