// What the document host sends: command names by value kind, the key
// parameter and the posted DATASET rows of both database generations.
#include <gtest/gtest.h>

#include "client/ui/documents/doc_frame_rows.h"

namespace kx {
namespace {

// Checks the texts the host sends, without a host or a server. DocCommandsOf picks the command
// names from two flags, DocKeyParam writes the key, and the two DATASET builders write the value
// row and the row that clears the binary. The rows are searched for fragments, so the order of the
// columns is left open.
TEST(DocFrame, CommandNamesFollowRelationAndHistory) {
    struct Case {
        bool relation, history;
        const char *property, *binary, *empty, *update, *updated, *binaryUpdate;
    };
    // History changes only the three names used for reading; both history rows repeat the update
    // names of the row before them.
    const Case cases[] = {
        {false, false, "getObjectProperty", "getObjPropBinary", "objPropBinaryEmpty", "updateObjProperty",
         "objPropertyUpdated", "updateObjDataBinary"},
        {false, true, "getObjectPropertyHist", "getObjPropBinaryHist", "objPropBinaryHistEmpty", "updateObjProperty",
         "objPropertyUpdated", "updateObjDataBinary"},
        {true, false, "getRelationProperty", "getRelPropBinary", "relPropBinaryEmpty", "updateRelProperty",
         "relPropertyUpdated", "updateRelDataBinary"},
        {true, true, "getRelationPropertyHist", "getRelPropBinaryHist", "relPropBinaryHistEmpty", "updateRelProperty",
         "relPropertyUpdated", "updateRelDataBinary"},
    };
    for (const Case& c : cases) {
        const TDocCommands commands = DocCommandsOf(c.relation, c.history);
        EXPECT_EQ(commands.GetProperty, c.property);
        EXPECT_EQ(commands.GetBinary, c.binary);
        EXPECT_EQ(commands.BinaryEmptyReply, c.empty);
        EXPECT_EQ(commands.UpdateProperty, c.update);
        EXPECT_EQ(commands.PropertyUpdated, c.updated);
        EXPECT_EQ(commands.UpdateBinary, c.binaryUpdate);
    }
    // The quotes are part of the parameter, and the key's two numbers are joined by a comma.
    EXPECT_EQ(DocKeyParam({0, 1234}), "\"key=0,1234\"");
}

TEST(DocFrame, PostedRowsCarryTheKeyColumnsOfTheGeneration) {
    struct Case {
        int gen;
        bool relation;
        const char *first, *second;
    };
    // The key {0, 12} puts 0 in the first column and 12 in the second. In generation 4 a relation
    // changes only the second column's name, OPROP_ID to ORPROP_ID; generation 3 uses the RPL_GUID
    // pair.
    for (const Case& c : {Case{4, false, "<SOL_ID type=\"integer\">0</SOL_ID>", "<OPROP_ID type=\"integer\">12</OPROP_ID>"},
                          Case{4, true, "<SOL_ID type=\"integer\">0</SOL_ID>", "<ORPROP_ID type=\"integer\">12</ORPROP_ID>"},
                          Case{3, false, "<RPL_GUID_DB type=\"integer\">0</RPL_GUID_DB>",
                               "<RPL_GUID_ID type=\"integer\">12</RPL_GUID_ID>"}}) {
        const std::string row = DocValueRowDataSet(c.gen, {0, 12}, c.relation, "Smlouva", "pdf");
        EXPECT_NE(row.find(c.first), std::string::npos) << row;
        EXPECT_NE(row.find(c.second), std::string::npos) << row;
        EXPECT_NE(row.find("<DATA type=\"string\">"), std::string::npos) << row;
        EXPECT_NE(row.find("Smlouva"), std::string::npos) << row;
        EXPECT_NE(row.find("pdf"), std::string::npos) << row;
        const std::string cleared = DocBinaryNullDataSet(c.gen, {0, 12}, c.relation);
        EXPECT_NE(cleared.find(c.second), std::string::npos) << cleared;
        // The fragment stops before the end of the tag, so it matches whether the element is
        // self-closing or not.
        EXPECT_NE(cleared.find("<DATA_BINARY type=\"binary\" isNull=\"1\""), std::string::npos) << cleared;
    }
    // Empty texts go as nulls.
    const std::string empty = DocValueRowDataSet(4, {0, 12}, false, "", "");
    EXPECT_NE(empty.find("<DATA type=\"string\" isNull=\"1\""), std::string::npos) << empty;
    EXPECT_NE(empty.find("<EXTENSION type=\"string\" isNull=\"1\""), std::string::npos) << empty;
}

}  // namespace
}  // namespace kx
