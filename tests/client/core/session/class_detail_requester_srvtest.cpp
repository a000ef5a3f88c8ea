// The class detail requester against the real KxSrv4 on installer-made
// databases: every part of a 4.x class (constraints, both juncture variants,
// class map, default parent object, templates of the class and of its
// parents), a database whose constraint table is gone, a 3.x class, and
// what an ordinary user in a group may read of them.
// Each select it sends also runs through isql-fb, which must give as many
// rows as the requester kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/class_detail_cmm.h"
#include "client/core/client_test_helpers.h"
#include "common/files/password_form.h"
#include "support/fb_test_db.h"
#include "support/no_constraints_db.h"
#include "support/protocol_exchange.h"
#include "support/qt/qt_wait.h"
#include "support/schema_defs_session.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

class ClassDetailRequesterServer : public test::SchemaDefsSession {
protected:
    ClassDetailRequesterServer() : manager(&ui) {}

    // Person (1,1) and a class of solution 20 mapped to the juncture type
    // (0,50); Person's map names Eva as the default parent. Templates of
    // Person, of Employee, general ones and one of a foreign solution.
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = SchemaDefsSession::SeedStatements();
        if (!v4) return s;
        for (const char* row : {
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME) VALUES (0, 50, 'Spoj')",
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME) VALUES (20, 60, 'Cizí')",
                 "INSERT INTO CLASS_MAP (SOURCE_SOL_ID, SOURCE_ID, DEST_SOL_ID, DEST_ID, FLAG_PARENT, "
                 "DEST_DEF_PARENT_ID) VALUES (1, 1, 0, 50, 1, -5)",
                 "INSERT INTO CLASS_MAP (SOURCE_SOL_ID, SOURCE_ID, DEST_SOL_ID, DEST_ID) VALUES (20, 60, 0, 50)",
                 "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL, CAPTION) VALUES "
                 "(1, 901, 'nahled', 'rpt', 'OBJPREVIEW_CZ_1_1', 'Náhled')",
                 "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL) VALUES "
                 "(0, 902, 'obecny', 'qry', 'OBJPREVIEW_CZ')",
                 "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL) VALUES "
                 "(20, 903, 'cizi', 'rpt', 'OBJPREVIEW_CZ_1_1')",
                 "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL) VALUES "
                 "(1, 904, 'formular', 'ifm', 'OBJFORM_CZ_1_1')",
                 "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL) VALUES "
                 "(1, 905, 'akce', 'ifm', 'OBJACT_CZ_1_2')",
             })
            s.push_back(row);
        return s;
    }
    void PrepareDatabase() override {
        if (v4) return;
        const std::string person3 = std::to_string(db3) + "_" + std::to_string(person);
        Isql({"INSERT INTO TEMPLATES (NAME, EXTENSION, SPECIAL, USER_NAME) VALUES ('nahled3', 'rpt', "
              "'OBJPREVIEW_CZ_" + person3 + "', 'ANNA')",
              "INSERT INTO TEMPLATES (NAME, EXTENSION, SPECIAL) VALUES ('formular3', 'ifm', 'OBJFORM_CZ_" +
                  person3 + "')"});
    }

    void SetUp() override {
        test::QtApp();
        SchemaDefsSession::SetUp();
        if (HasFatalFailure()) return;
        manager.CheckDBList = false;
        manager.InitRecord(rec);
        rec.Server = "127.0.0.1";
        rec.Port = std::to_string(server.Port());
        rec.Options = kOptionCompressedStreams;
        ASSERT_EQ(manager.ConnectDatabase(rec), 0);
        ASSERT_TRUE(WaitUntil([&] { return IsConnected(rec.Socket.get()); })) << ui.AllConsole();
        rec.Alias = AsClerk() ? "main_clerk" : "main";
        rec.UserName = AsClerk() ? "CLERK" : "SYSDBA";
        rec.Password = ScrambleText(test::kListedPassword);
        manager.Login(rec, false);
        ASSERT_TRUE(WaitUntil([&] { return rec.LoginState == lsLoggedIn || rec.LoginState == lsLoginFailed; }))
            << ui.AllConsole();
        ASSERT_EQ(rec.LoginState, lsLoggedIn) << ui.AllConsole();
        const auto send = rec.OnSendCommand;
        rec.OnSendCommand = [this, send](TConnectionData* c, const std::string& command, const std::string& params,
                                         const std::string& id) {
            if (command == "sqlSelect") statements.push_back(params);
            return send(c, command, params, id);
        };
        cmm.SetConnection(&rec);
        cmm.OnFinished = [this](TBaseDataCMM&) { ++finished; };
    }
    void TearDown() override { cmm.SetConnection(nullptr); }
    // Who the client logs in as.
    virtual bool AsClerk() const { return false; }

    bool Load(const TRPL_KEY& key) {
        finished = 0;
        statements.clear();
        cmm.SetClassKey(key);
        cmm.Execute();
        return WaitUntil([&] { return finished > 0; });
    }
    size_t IsqlRows(const std::string& select) {
        return test::FbTestDb(test::FbTestDb::ExistingFile{}, database).Query(select + ";").size();
    }
    static std::vector<TRPL_KEY> Keys(const std::vector<TClassData>& classes) {
        std::vector<TRPL_KEY> keys;
        for (const TClassData& c : classes) keys.push_back(c.Key);
        std::sort(keys.begin(), keys.end(), [](const TRPL_KEY& a, const TRPL_KEY& b) {
            return std::tie(a.DbID, a.ID) < std::tie(b.DbID, b.ID);
        });
        return keys;
    }
    static std::vector<int64_t> Ids(const std::vector<TTemplateInfo>& templates) {
        std::vector<int64_t> ids;
        for (const TTemplateInfo& t : templates) ids.push_back(t.Key.ID);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The rows isql-fb gives for each statement sent, against the parts kept.
    void ExpectSameRowsAsIsql(const std::vector<size_t>& kept) {
        ASSERT_EQ(statements.size(), kept.size());
        for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(IsqlRows(statements[i]), kept[i]) << statements[i];
    }

    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TClassDetailCMM cmm;
    std::vector<std::string> statements;
    int finished = 0;
};

using ClassDetailRequesterServer4 = ClassDetailRequesterServer;

TEST_P(ClassDetailRequesterServer4, PersonWithItsMapChildrenAndTemplates) {
    ASSERT_TRUE(Load({1, 1})) << ui.AllConsole();
    EXPECT_FALSE(cmm.Failed);
    EXPECT_FALSE(cmm.ConstraintsUnavailable);
    EXPECT_EQ(cmm.ClassData.Name, "Person");
    EXPECT_TRUE(cmm.FlagsRead);
    ASSERT_EQ(cmm.Properties.size(), 1u);
    EXPECT_EQ(cmm.Properties[0].Name, "Phone");
    ASSERT_EQ(cmm.Relations.size(), 1u);
    EXPECT_EQ(cmm.Relations[0].Name, "Colleague");
    EXPECT_TRUE(cmm.ValidParents.empty());
    EXPECT_EQ(Keys(cmm.ValidChildren), (std::vector<TRPL_KEY>{{1, 2}}));
    // Every class sharing the juncture, itself included.
    EXPECT_EQ(Keys(cmm.JunctureClasses), (std::vector<TRPL_KEY>{{1, 1}, {20, 60}}));
    EXPECT_EQ(cmm.DefaultParent.JunctureClass->Key, (TRPL_KEY{0, 50}));
    EXPECT_EQ(cmm.DefaultParent.JunctureClass->Name, "Spoj");
    EXPECT_TRUE(cmm.DefaultParent.UseJuncturedParent);
    EXPECT_EQ(cmm.DefaultParent.ParentObject->Key.ID, -5);
    EXPECT_EQ(cmm.DefaultParent.ParentObject->Name, "Eva");
    EXPECT_EQ(Ids(cmm.Previews), (std::vector<int64_t>{901, 902}));  // not the foreign solution's
    EXPECT_EQ(Ids(cmm.Forms), (std::vector<int64_t>{904}));
    ExpectSameRowsAsIsql({0, 1, 2, 1, 1, 2, 1});
}

TEST_P(ClassDetailRequesterServer4, EmployeeGetsItsParentsTemplatesAndNoMap) {
    ASSERT_TRUE(Load({1, 2})) << ui.AllConsole();
    EXPECT_FALSE(cmm.Failed);
    EXPECT_EQ(Keys(cmm.ValidParents), (std::vector<TRPL_KEY>{{1, 1}}));
    EXPECT_TRUE(cmm.ValidChildren.empty());
    EXPECT_TRUE(cmm.JunctureClasses.empty());
    EXPECT_TRUE(IsEmptyKey(cmm.DefaultParent.JunctureClass->Key));
    EXPECT_EQ(Ids(cmm.Previews), (std::vector<int64_t>{901, 902}));
    EXPECT_EQ(Ids(cmm.Forms), (std::vector<int64_t>{904, 905}));
    // Without a map no default parent object is asked for (object 0 is the root).
    ExpectSameRowsAsIsql({1, 0, 0, 0, 2, 2});
    EXPECT_EQ(cmm.DefaultParent.ParentObject->Name, "");
}

TEST_P(ClassDetailRequesterServer4, AMapWithoutParentObjectAsksForNone) {
    ASSERT_TRUE(Load({20, 60})) << ui.AllConsole();
    EXPECT_FALSE(cmm.Failed);
    EXPECT_EQ(cmm.DefaultParent.JunctureClass->Key, (TRPL_KEY{0, 50}));
    EXPECT_FALSE(cmm.DefaultParent.UseJuncturedParent);
    EXPECT_EQ(cmm.DefaultParent.ParentObject->Key.ID, 0);
    EXPECT_EQ(Keys(cmm.JunctureClasses), (std::vector<TRPL_KEY>{{1, 1}, {20, 60}}));
    ExpectSameRowsAsIsql({0, 0, 2, 1, 1, 0});  // the general preview only
}

TEST_P(ClassDetailRequesterServer4, JunctureTypeListsTheClassesMappedToIt) {
    ASSERT_TRUE(Load({0, 50})) << ui.AllConsole();
    EXPECT_FALSE(cmm.Failed);
    EXPECT_EQ(Keys(cmm.JunctureClasses), (std::vector<TRPL_KEY>{{1, 1}, {20, 60}}));
    ASSERT_GE(statements.size(), 3u);
    EXPECT_NE(statements[2].find("where cm0.DEST_SOL_ID=0 and cm0.DEST_ID=50"), std::string::npos) << statements[2];
}

INSTANTIATE_TEST_SUITE_P(ClassDetailRequester, ClassDetailRequesterServer4, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

// CLERK, no administrator, in the group CLERKS that may not use the general
// preview; CLERK himself may not read Eva, the map's default parent.
class ClassDetailRequesterClerk : public ClassDetailRequesterServer {
protected:
    bool AsClerk() const override { return true; }
    void PrepareDatabase() override {
        Isql({"INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('CLERKS', 1, 'Clerks')",
              "UPDATE OR INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) VALUES ('CLERK', "
              "'CLERKS', 0, 'Clerk') MATCHING (USER_NAME)",
              "INSERT INTO SECURITY_TEMPLATES (USER_NAME, SOL_ID, TEMPLATE_ID, R_ACCESS) VALUES ('CLERKS', 0, 902, 0)",
              "INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) VALUES ('CLERK', -5, 0)"});
    }
};

TEST_P(ClassDetailRequesterClerk, TheTemplatesAndTheDefaultParentAreOnlyWhatTheUserMayRead) {
    ASSERT_TRUE(Load({1, 1})) << ui.AllConsole();
    EXPECT_FALSE(cmm.Failed);
    EXPECT_EQ(Keys(cmm.JunctureClasses), (std::vector<TRPL_KEY>{{1, 1}, {20, 60}}));
    EXPECT_EQ(cmm.DefaultParent.JunctureClass->Name, "Spoj");
    EXPECT_EQ(cmm.DefaultParent.ParentObject->Name, "");
    EXPECT_EQ(Ids(cmm.Previews), (std::vector<int64_t>{901}));
    EXPECT_EQ(Ids(cmm.Forms), (std::vector<int64_t>{904}));
}

INSTANTIATE_TEST_SUITE_P(ClassDetailRequester, ClassDetailRequesterClerk, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

// The same database without the constraint table of valid children.
class ClassDetailRequesterServerNoConstraints : public ClassDetailRequesterServer {
protected:
    void PrepareDatabase() override {
        std::string error;
        ASSERT_TRUE(test::DropValidChildrenTable(database, error)) << error;
        ASSERT_EQ(IsqlValue("select count(*) from rdb$relations where rdb$relation_name='CLASS_CN_CHILDREN'"), "0");
    }
};

TEST_P(ClassDetailRequesterServerNoConstraints, TemplatesStillLoadAndNoFurtherConstraintQueryGoesOut) {
    ASSERT_TRUE(Load({1, 1})) << ui.AllConsole();
    EXPECT_TRUE(cmm.ConstraintsUnavailable);
    EXPECT_FALSE(cmm.Failed);
    EXPECT_EQ(cmm.ClassData.Name, "Person");
    ASSERT_EQ(statements.size(), 3u);
    EXPECT_NE(statements[0].find("CLASS_CN_CHILDREN"), std::string::npos);
    EXPECT_NE(statements[1].find("OBJPREVIEW_CZ"), std::string::npos);
    EXPECT_NE(statements[2].find("OBJFORM_CZ"), std::string::npos);
    EXPECT_EQ(Ids(cmm.Previews), (std::vector<int64_t>{901, 902}));
    EXPECT_EQ(Ids(cmm.Forms), (std::vector<int64_t>{904}));
    EXPECT_TRUE(cmm.JunctureClasses.empty());
}

INSTANTIATE_TEST_SUITE_P(ClassDetailRequester, ClassDetailRequesterServerNoConstraints, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

using ClassDetailRequesterServer3 = ClassDetailRequesterServer;

TEST_P(ClassDetailRequesterServer3, OlderClassLoadsItsTemplatesWithoutConstraints) {
    ASSERT_TRUE(Load({db3, person})) << ui.AllConsole();
    EXPECT_FALSE(cmm.Failed);
    EXPECT_TRUE(cmm.ConstraintsUnavailable);
    EXPECT_EQ(cmm.ClassData.Name, "Person");
    ASSERT_EQ(cmm.Previews.size(), 1u);
    EXPECT_EQ(cmm.Previews[0].Name, "nahled3");
    EXPECT_EQ(cmm.Previews[0].UserName, "ANNA");
    EXPECT_EQ(cmm.Previews[0].Key.DbID, db3);
    ASSERT_EQ(cmm.Forms.size(), 1u);
    EXPECT_EQ(cmm.Forms[0].Name, "formular3");
    ASSERT_EQ(statements.size(), 3u);
    EXPECT_EQ(IsqlRows(statements[1]), 1u) << statements[1];
    EXPECT_EQ(IsqlRows(statements[2]), 1u) << statements[2];
}

INSTANTIATE_TEST_SUITE_P(ClassDetailRequester, ClassDetailRequesterServer3, ::testing::Values(SchemaGeneration::V3),
                         test::GenerationName);

}  // namespace
}  // namespace kx
