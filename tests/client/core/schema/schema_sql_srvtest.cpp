// The solution filters of the property and relation lists against the real
// server on an installer-made 4.x database: a property used directly, one
// through a relation, one through a class mapped into the solution, one unused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/core/schema/class_save_document.h"
#include "client/core/schema/property_document.h"
#include "client/core/schema/relation_document.h"
#include "client/core/schema/schema_sql.h"
#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

const char* kFixture = R"(
insert into SOLUTIONS (SOL_ID, NAME) values (901, 'Hlavní');
insert into SOLUTIONS (SOL_ID, NAME) values (902, 'Jiné');
insert into CLASSES (SOL_ID, CLASS_ID, NAME, STATE_FLAG) values (901, 9101, 'Vlastní', 0);
insert into CLASSES (SOL_ID, CLASS_ID, NAME, STATE_FLAG) values (902, 9201, 'Cizí', 0);
insert into CLASSES (SOL_ID, CLASS_ID, NAME, STATE_FLAG) values (902, 9202, 'Mapovaná', 0);
insert into CLASSES (SOL_ID, CLASS_ID, NAME, STATE_FLAG) values (901, 9102, 'Zdroj mapy', 0);
insert into CLASS_MAP (SOURCE_SOL_ID, SOURCE_ID, DEST_SOL_ID, DEST_ID) values (901, 9102, 902, 9202);
insert into PROPERTIES (PROPERTY_ID, NAME, KIND, STATE_FLAG) values (9301, 'Přímá', 0, 0);
insert into PROPERTIES (PROPERTY_ID, NAME, KIND, STATE_FLAG) values (9302, 'Přes vazbu', 0, 0);
insert into PROPERTIES (PROPERTY_ID, NAME, KIND, STATE_FLAG) values (9303, 'Přes mapu', 0, 0);
insert into PROPERTIES (PROPERTY_ID, NAME, KIND, STATE_FLAG) values (9304, 'Nepoužitá', 0, 0);
insert into RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL, STATE_FLAG) values (9401, 'Vlastní vazba', 1, 0);
insert into RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL, STATE_FLAG) values (9402, 'Mapovaná vazba', 1, 0);
insert into RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL, STATE_FLAG) values (9403, 'Cizí vazba', 1, 0);
insert into CLASS_PROPS (CPROP_ID, CSOL_ID, CLASS_ID, PROPERTY_ID, SC_FLAG) values (9501, 901, 9101, 9301, 0);
insert into CLASS_PROPS (CPROP_ID, CSOL_ID, CLASS_ID, PROPERTY_ID, SC_FLAG) values (9502, 902, 9202, 9303, 0);
insert into CLASS_PROPS (CPROP_ID, CSOL_ID, CLASS_ID, PROPERTY_ID, SC_FLAG) values (9503, 902, 9201, 9304, 0);
insert into CLASS_RELS (CREL_ID, CSOL_ID, CLASS_ID, RELATION_ID) values (9601, 901, 9101, 9401);
insert into CLASS_RELS (CREL_ID, CSOL_ID, CLASS_ID, RELATION_ID) values (9602, 902, 9202, 9402);
insert into CLASS_RELS (CREL_ID, CSOL_ID, CLASS_ID, RELATION_ID) values (9603, 902, 9201, 9403);
insert into RELATION_PROPS (RPROP_ID, RELATION_ID, PROPERTY_ID, SC_FLAG) values (9701, 9401, 9302, 0);
commit;
)";

class PropertyListSolutionFilter : public ::testing::Test {
protected:
    void SetUp() override {
        database = test::CreateSchemaDatabase(server.Root());
        test::FbTestDb(test::FbTestDb::ExistingFile{}, database).Run(kFixture);
        test::ListServerDatabase(server, "main", database, test::kListedPassword);
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());
        ASSERT_EQ(test::Ask(client, "login password=" + test::kListedPassword + ",database=main,username=SYSDBA")
                      .substr(0, 8),
                  "loggedIn");
        // As the client does: select answers come as DATASET documents.
        ASSERT_EQ(test::Ask(client, "setGui active").substr(0, 3), "gui");
    }

    // The fixture's ids among the answer's first column, sorted.
    std::vector<int64_t> Select(const std::string& id, const std::string& sql) {
        const std::string header = test::Ask(client, id + " sqlSelect " + sql);
        const std::string payload = test::FramePayload(client, header);
        if (payload.find('<') == std::string::npos) ADD_FAILURE() << header << "\n" << payload.substr(0, 300);
        std::vector<int64_t> ids = payload.find('<') == std::string::npos ? std::vector<int64_t>{}
                                                                          : FirstColumnIds(payload);
        ids.erase(std::remove_if(ids.begin(), ids.end(), [](int64_t v) { return v < 9000 || v > 9999; }), ids.end());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    test::TServerProcess server;
    std::string database;
    test::TLineClient client;
};

TEST_F(PropertyListSolutionFilter, PropertyListAndRelationListGetExactlyTheUsedIds) {
    EXPECT_EQ(Select("1", PropertiesOfSolutionSql(901)), (std::vector<int64_t>{9301, 9302, 9303}));
    EXPECT_EQ(Select("2", RelationsOfSolutionSql(901)), (std::vector<int64_t>{9401, 9402}));
}

// The same fixture, saving through the schema commands.
class ClassSaveDocumentServer : public PropertyListSolutionFilter {
protected:
    std::string Isql(const std::string& select) const {
        return test::FbTestDb(test::FbTestDb::ExistingFile{}, database).Run("set list on;\n" + select + ";\n");
    }
};

TEST_F(ClassSaveDocumentServer, EditedClassLandsInTheDatabase) {
    TClassEditState s;
    s.Mode = 1;
    s.ClassKey = {901, 9101};
    s.Name = "Vlastní";
    TPropertyData link;
    link.LinkId = 9501;
    link.Key = {901, 9301};
    s.Props.Load({link});
    s.Props.Remove(0);
    ChooseTreeSingle(s);
    RecomputeListFlags(s);
    const std::string reply = test::AskWithData(client, "3 updateClasses", "", ClassSaveDocument(s));
    EXPECT_EQ(reply.rfind("3 rowsAffected", 0), 0u) << reply;
    EXPECT_NE(Isql("select count(*) as N from CLASS_PROPS where CPROP_ID=9501").find("N                               0"),
              std::string::npos)
        << Isql("select count(*) as N from CLASS_PROPS where CPROP_ID=9501");
    EXPECT_NE(Isql("select FLAG_TREE from CLASSES where CLASS_ID=9101").find("FLAG_TREE                       2"),
              std::string::npos)
        << Isql("select FLAG_TREE from CLASSES where CLASS_ID=9101");
}

TEST_F(ClassSaveDocumentServer, NewPropertyWithValuesLands) {
    TPropertyEditState s;
    s.Name = "Barva";
    AddValue(s.Values, {}, "", -1);
    s.Values[0].Data.Data = "modrá";
    s.ValuesChanged = true;
    const std::string reply = test::AskWithData(client, "4 insertProperties", "", PropertyDocument(s));
    EXPECT_EQ(reply.rfind("4 ", 0), 0u) << reply;
    EXPECT_EQ(reply.find("commandFail"), std::string::npos) << reply;
    const std::string rows = Isql(
        "select v.ORDER_ID from PROPERTY_VALUES v join PROPERTIES p on p.PROPERTY_ID=v.PROPERTY_ID "
        "where p.NAME='Barva'");
    EXPECT_NE(rows.find("ORDER_ID                        2"), std::string::npos) << rows;
}

class RelationEditorServer : public ClassSaveDocumentServer {};

TEST_F(RelationEditorServer, RequiredArrayRelationWithALinkLands) {
    TRelationEditState s;
    s.Name = "Nová vazba";
    s.FlagArray = 1;
    s.FlagEmpty = true;
    TPropertyData link;
    link.Key = {901, 9304};
    link.Data = "výchozí";
    s.Props.Add(link);
    const std::string reply = test::AskWithData(client, "5 insertRelations", "", RelationDocument(s));
    EXPECT_EQ(reply.find("commandFail"), std::string::npos) << reply;
    const std::string rows = Isql(
        "select r.FLAG_ARRAY, r.FLAG_EMPTY, rp.DATA from RELATIONS r join RELATION_PROPS rp on "
        "rp.RELATION_ID=r.RELATION_ID where r.NAME='Nová vazba' and rp.PROPERTY_ID=9304");
    EXPECT_NE(rows.find("FLAG_ARRAY                      1"), std::string::npos) << rows;
    EXPECT_NE(rows.find("FLAG_EMPTY                      1"), std::string::npos) << rows;
    EXPECT_NE(rows.find("výchozí"), std::string::npos) << rows;
}

}  // namespace
}  // namespace kx
