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

INSTANTIATE_TEST_SUITE_P(BothGenerations, BatchEditCommands,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3), test::GenerationName);

}  // namespace
}  // namespace kx
