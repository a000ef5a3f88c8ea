// The class detail requester with canned answers: the first batch in every
// order, the chain of constraint and template queries, the database without
// constraint tables, failures and late answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "client/core/session/class_detail_cmm.h"
#include "requester_harness.h"

namespace kx {
namespace {

const char* const kFirstBatch[] = {"getClass", "getClassProperties", "getClassRelations", "getClassThemes"};

std::string Dataset(const std::string& rows) { return "<DATASET>" + rows + "</DATASET>"; }

// The canned answer of a first-batch command: its name and rows.
std::pair<std::string, std::string> FirstAnswer(const std::string& command) {
    if (command == "getClass")
        return {"class key=1,7", Dataset("<R><SOL_ID>1</SOL_ID><CLASS_ID>7</CLASS_ID><NAME>Osoba</NAME>"
                                         "<FLAG_TYPE>1</FLAG_TYPE><FLAG_USAGE>2</FLAG_USAGE><FLAG_TREE>x</FLAG_TREE>"
                                         "</R>")};
    if (command == "getClassProperties")
        return {"classProperties key=1,7",
                Dataset("<R><CPROP_ID>5</CPROP_ID><PROPERTY_ID>-1</PROPERTY_ID><NAME>Telefon</NAME></R>")};
    if (command == "getClassRelations")
        return {"classRelations key=1,7",
                Dataset("<R><CREL_ID>6</CREL_ID><RELATION_ID>-3</RELATION_ID><NAME>Kolega</NAME></R>")};
    return {"classThemes key=1,7", Dataset("<R><RPL_GUID_DB>0</RPL_GUID_DB><RPL_GUID_ID>0</RPL_GUID_ID></R>"
                                           "<R><RPL_GUID_DB>2</RPL_GUID_DB><RPL_GUID_ID>9</RPL_GUID_ID></R><R/>")};
}

class ClassDetailRequesterTest : public ::testing::Test {
protected:
    explicit ClassDetailRequesterTest(uint8_t generation = 4) : h(generation) {}
    void SetUp() override {
        cmm.SetConnection(&h.rec);
        cmm.OnResponse = [this](TBaseDataCMM&) {
            if (steps.empty() || steps.back() != cmm.Step) steps.push_back(cmm.Step);
        };
        cmm.OnFinished = [this](TBaseDataCMM&) { ++finished; };
        cmm.SetClassKey({1, 7});
    }
    void TearDown() override { cmm.SetConnection(nullptr); }

    void Stream(const std::string& name, const std::string& bytes, const std::string& id) {
        TPrcResponse r;
        r.Event = "stream";
        r.StreamName = name;
        r.StreamRequesterId = id;
        r.Stream = bytes;
        h.rec.Socket->DispatchStreamResponse(r, id);
    }
    void AnswerFirst(const std::string& command) {
        const auto [name, bytes] = FirstAnswer(command);
        Stream(name, bytes, cmm.RequesterId);
    }
    void AnswerFirstBatch() {
        for (const char* c : kFirstBatch) AnswerFirst(c);
    }
    // Answers the outstanding select with rows.
    void AnswerSelect(const std::string& rows = {}) { Stream("", Dataset(rows), cmm.RequesterId); }
    std::string LastSql() const { return h.sent.back().Command == "sqlSelect" ? h.sent.back().Params : ""; }

    test::RequesterHarness h;
    TClassDetailCMM cmm;
    std::vector<int> steps;
    int finished = 0;
};

TEST_F(ClassDetailRequesterTest, FirstBatchInEveryOrderReachesValidParentsOnlyAfterTheFourth) {
    std::array<int, 4> order{0, 1, 2, 3};
    int orders = 0;
    do {
        SCOPED_TRACE(orders);
        h.sent.clear();
        steps.clear();
        cmm.Execute();
        ASSERT_EQ(h.sent.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(h.sent[i].Command, kFirstBatch[i]);
            EXPECT_EQ(h.sent[i].Params, "\"key=1,7\"");
        }
        for (int i = 0; i < 4; ++i) {
            AnswerFirst(kFirstBatch[order[i]]);
            EXPECT_EQ(h.sent.size(), i < 3 ? 4u : 5u) << i;
            EXPECT_EQ(cmm.Step, i < 3 ? cdsFirstBatch : cdsValidParents) << i;
        }
        EXPECT_EQ(cmm.PendingFirst, 0);
        cmm.Cancel();
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(orders, 24);
}

TEST_F(ClassDetailRequesterTest, ChainRunsThroughEveryStepAndReadsTheRows) {
    cmm.Execute();
    AnswerFirstBatch();
    EXPECT_EQ(LastSql().rfind("select c.*   from CLASS_CN_CHILDREN ch", 0), 0u) << LastSql();
    EXPECT_NE(LastSql().find("ch.CHILD_ID=7"), std::string::npos);
    AnswerSelect("<R><SOL_ID>1</SOL_ID><CLASS_ID>3</CLASS_ID><NAME>Firma</NAME></R>");
    EXPECT_NE(LastSql().find("ch.CLASS_ID=7"), std::string::npos);
    AnswerSelect();
    EXPECT_NE(LastSql().find("join CLASS_MAP cm1"), std::string::npos);  // a class outside solution 0
    AnswerSelect("<R><SOL_ID>1</SOL_ID><CLASS_ID>7</CLASS_ID></R><R><SOL_ID>5</SOL_ID><CLASS_ID>8</CLASS_ID></R>");
    EXPECT_NE(LastSql().find("cm.FLAG_PARENT, cm.DEST_DEF_PARENT_ID"), std::string::npos);
    AnswerSelect("<R><SOL_ID>0</SOL_ID><CLASS_ID>50</CLASS_ID><NAME>Spoj</NAME><FLAG_PARENT>1</FLAG_PARENT>"
                 "<DEST_DEF_PARENT_ID>-5</DEST_DEF_PARENT_ID></R>");
    EXPECT_EQ(LastSql(), "select o.*   from V_OBJECTS o   where o.OBJECT_ID=-5");
    AnswerSelect("<R><OBJECT_ID>-5</OBJECT_ID><CSOL_ID>1</CSOL_ID><CLASS_ID>7</CLASS_ID><NAME>Eva</NAME></R>");
    EXPECT_NE(LastSql().find("OBJPREVIEW_CZ_1_7"), std::string::npos);
    // The templates the user may read, not the table.
    EXPECT_NE(LastSql().find("   from V_TEMPLATES T   where "), std::string::npos) << LastSql();
    EXPECT_NE(LastSql().find("left join V_TEMPLATES T on "), std::string::npos) << LastSql();
    EXPECT_EQ(LastSql().find(" TEMPLATES T"), std::string::npos) << LastSql();
    AnswerSelect("<R><SOL_ID>1</SOL_ID><TEMPLATE_ID>4</TEMPLATE_ID><NAME>nahled</NAME><EXTENSION>rpt</EXTENSION></R>");
    EXPECT_NE(LastSql().find("OBJACT_CZ_1_7"), std::string::npos);
    EXPECT_NE(LastSql().find("   from V_TEMPLATES T   where "), std::string::npos) << LastSql();
    EXPECT_EQ(LastSql().find(" TEMPLATES T"), std::string::npos) << LastSql();
    EXPECT_EQ(finished, 0);
    AnswerSelect("<R><SOL_ID>0</SOL_ID><TEMPLATE_ID>6</TEMPLATE_ID><NAME>formular</NAME></R>");

    EXPECT_EQ(steps, (std::vector<int>{1, 12, 1, 11, 1, 10, 1, 9, 2, 13, 3, 14, 4, 15, 5, 16, 6, 17, 7, 18, 8, 19}));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(cmm.State, rsIdle);
    EXPECT_EQ(cmm.Step, cdsIdle);
    EXPECT_FALSE(cmm.Failed);
    EXPECT_FALSE(cmm.ConstraintsUnavailable);
    EXPECT_EQ(cmm.ClassData.Name, "Osoba");
    EXPECT_EQ(cmm.ClassType, 1);
    EXPECT_EQ(cmm.ClassUsage, 2);
    EXPECT_EQ(cmm.TreeDisplay, 0);  // not a number
    EXPECT_TRUE(cmm.FlagsRead);
    ASSERT_EQ(cmm.Themes.size(), 1u);  // empty keys are skipped
    EXPECT_EQ(cmm.Themes[0], (TRPL_KEY{2, 9}));
    EXPECT_EQ(cmm.ValidParents.size(), 1u);
    EXPECT_TRUE(cmm.ValidChildren.empty());
    EXPECT_EQ(cmm.JunctureClasses.size(), 2u);
    EXPECT_EQ(cmm.DefaultParent.JunctureClass->Key, (TRPL_KEY{0, 50}));
    EXPECT_TRUE(cmm.DefaultParent.UseJuncturedParent);
    EXPECT_EQ(cmm.DefaultParent.ParentObject->Name, "Eva");
    ASSERT_EQ(cmm.Previews.size(), 1u);
    EXPECT_EQ(cmm.Previews[0].Key, (TRPL_KEY{1, 4}));
    ASSERT_EQ(cmm.Forms.size(), 1u);
    EXPECT_EQ(cmm.Forms[0].Name, "formular");
}

TEST_F(ClassDetailRequesterTest, WithoutAClassMapNoParentObjectIsAskedFor) {
    cmm.Execute();
    AnswerFirstBatch();
    for (int i = 0; i < 4; ++i) AnswerSelect();
    EXPECT_NE(LastSql().find("OBJPREVIEW_CZ"), std::string::npos) << LastSql();
    EXPECT_EQ(std::vector<int>(steps.end() - 4, steps.end()), (std::vector<int>{5, 16, 17, 7}));
    EXPECT_EQ(cmm.DefaultParent.ParentObject->Key.ID, 0);
}

TEST_F(ClassDetailRequesterTest, MissingConstraintTablesSkipToTheTemplates) {
    cmm.Execute();
    AnswerFirstBatch();
    const size_t sent = h.sent.size();
    h.AnswerText("commandFail", "Table unknown CLASS_CN_CHILDREN");
    EXPECT_TRUE(cmm.ConstraintsUnavailable);
    EXPECT_FALSE(cmm.Failed);
    ASSERT_EQ(h.sent.size(), sent + 1);  // no further constraint query
    EXPECT_NE(LastSql().find("OBJPREVIEW_CZ"), std::string::npos);
    AnswerSelect("<R><SOL_ID>1</SOL_ID><TEMPLATE_ID>4</TEMPLATE_ID></R>");
    AnswerSelect("<R><SOL_ID>1</SOL_ID><TEMPLATE_ID>5</TEMPLATE_ID></R>");
    EXPECT_EQ(steps, (std::vector<int>{1, 12, 1, 11, 1, 10, 1, 9, 2, 13, 14, 15, 16, 17, 7, 18, 8, 19}));
    EXPECT_EQ(cmm.Previews.size(), 1u);
    EXPECT_EQ(cmm.Forms.size(), 1u);
    EXPECT_EQ(finished, 1);
}

TEST_F(ClassDetailRequesterTest, ALaterConstraintFailureReportsTheRemainingPartsEmpty) {
    cmm.Execute();
    AnswerFirstBatch();
    AnswerSelect();
    AnswerSelect();
    h.AnswerText("commandFail", "Table unknown CLASS_MAP");
    EXPECT_TRUE(cmm.ConstraintsUnavailable);
    EXPECT_EQ(cmm.Step, cdsPreviews);
    EXPECT_EQ(std::vector<int>(steps.end() - 4, steps.end()), (std::vector<int>{4, 15, 16, 17}));
}

// Answers the request cannot take end it failed, once, and leave no trace
// for the answers still on their way.
TEST_F(ClassDetailRequesterTest, UnexpectedAnswersEndTheRequestFailed) {
    struct Case {
        const char* what;
        int selectsBefore;  // selects answered with no rows before the bad answer
        std::function<void()> bad;
    };
    const std::vector<Case> cases = {
        {"first batch fails", -2, [this] { h.AnswerText("commandFail", "no class"); }},
        {"an unnamed first answer", -1, [this] { AnswerSelect(); }},
        {"an unknown name", -1,
         [this] { Stream("classWhatever", Dataset(""), cmm.RequesterId); }},
        {"a text where data was due", 1, [this] { h.AnswerText("rowsAffected", "1"); }},
        {"a class map of two rows", 3,
         [this] {
             AnswerSelect("<R><FLAG_PARENT>0</FLAG_PARENT><DEST_DEF_PARENT_ID/></R>"
                            "<R><FLAG_PARENT>0</FLAG_PARENT><DEST_DEF_PARENT_ID/></R>");
         }},
        {"a class map without its columns", 3,
         [this] { AnswerSelect("<R><SOL_ID>0</SOL_ID><CLASS_ID>5</CLASS_ID></R>"); }},
        {"no document", 0, [this] { Stream("", "not xml", cmm.RequesterId); }},
        {"preview query fails", 5, [this] { h.AnswerText("commandFail", "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        finished = 0;
        cmm.Execute();
        const std::string oldId = cmm.RequesterId;
        if (c.selectsBefore >= 0) {
            AnswerFirstBatch();
            for (int i = 0; i < c.selectsBefore; ++i)
                AnswerSelect(i == 3 ? "<R><FLAG_PARENT>0</FLAG_PARENT><DEST_DEF_PARENT_ID>0</DEST_DEF_PARENT_ID></R>"
                                    : "");
        } else if (c.selectsBefore == -2) {
            AnswerFirst("getClassThemes");
        }
        c.bad();
        EXPECT_TRUE(cmm.Failed);
        EXPECT_EQ(cmm.Step, cdsIdle);
        EXPECT_EQ(cmm.State, rsIdle);
        EXPECT_EQ(finished, 1);
        // The rest of the first batch arrives late: nothing changes.
        const size_t sent = h.sent.size();
        const auto [name, bytes] = FirstAnswer("getClass");
        Stream(name, bytes, oldId);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(h.sent.size(), sent);
        EXPECT_TRUE(cmm.Failed);
    }
}

TEST_F(ClassDetailRequesterTest, CancelTakesAFreshIdAndLateAnswersChangeNothing) {
    cmm.Execute();
    AnswerFirst("getClassThemes");
    const std::string oldId = cmm.RequesterId;
    cmm.Cancel();
    EXPECT_NE(cmm.RequesterId, oldId);
    EXPECT_EQ(cmm.Step, cdsIdle);
    EXPECT_TRUE(cmm.Themes.empty());
    const size_t sent = h.sent.size();
    for (const char* c : {"getClass", "getClassProperties", "getClassRelations"}) {
        const auto [name, bytes] = FirstAnswer(c);
        Stream(name, bytes, oldId);
    }
    EXPECT_EQ(h.sent.size(), sent);
    EXPECT_TRUE(cmm.Properties.empty());
    EXPECT_EQ(cmm.ClassData.Name, "");
    // A new request goes on as usual.
    cmm.SetClassKey({1, 7});
    cmm.Execute();
    AnswerFirstBatch();
    EXPECT_EQ(cmm.Step, cdsValidParents);
}

TEST_F(ClassDetailRequesterTest, BusyRequesterRefusesANewKeyAndAnotherExecute) {
    cmm.Execute();
    EXPECT_THROW(cmm.SetClassKey({1, 8}), ERequesterError);
    EXPECT_THROW(cmm.Execute(), ERequesterError);
    EXPECT_EQ(cmm.AddProperty(), 0);
    EXPECT_EQ(cmm.AddRelation(), 0);
    EXPECT_EQ(cmm.AddProperty(), 1);
}

TEST_F(ClassDetailRequesterTest, AClassRowWithoutAFlagLeavesFlagsUnread) {
    cmm.Execute();
    Stream("class key=1,7", Dataset("<R><SOL_ID>1</SOL_ID><CLASS_ID>7</CLASS_ID><FLAG_TYPE>1</FLAG_TYPE>"
                                    "<FLAG_USAGE>1</FLAG_USAGE></R>"),
           cmm.RequesterId);
    EXPECT_FALSE(cmm.FlagsRead);
    EXPECT_EQ(cmm.ClassType, 1);
}

class ClassDetailRequester3Test : public ClassDetailRequesterTest {
protected:
    ClassDetailRequester3Test() : ClassDetailRequesterTest(3) {}
};

TEST_F(ClassDetailRequester3Test, OlderDatabaseAsksForTemplatesByReplicationKeys) {
    cmm.Execute();
    AnswerFirstBatch();
    h.AnswerText("commandFail", "Table unknown");
    EXPECT_EQ(LastSql().rfind("select T.rpl_guid_db,t.rpl_guid_id,t.rpl_LAST_UPDATE", 0), 0u) << LastSql();
    EXPECT_EQ(LastSql().find("SOL_ID"), std::string::npos);
    // 3.x databases keep the table.
    EXPECT_NE(LastSql().find("   from TEMPLATES T   where "), std::string::npos) << LastSql();
    AnswerSelect("<R><RPL_GUID_DB>3</RPL_GUID_DB><RPL_GUID_ID>4</RPL_GUID_ID><USER_NAME>ANNA</USER_NAME></R>");
    EXPECT_EQ(LastSql().find("OBJACT_CZ"), std::string::npos);
    ASSERT_EQ(cmm.Previews.size(), 1u);
    EXPECT_EQ(cmm.Previews[0].Key, (TRPL_KEY{3, 4}));
    EXPECT_EQ(cmm.Previews[0].UserName, "ANNA");
}

class ClassDetailRequester5Test : public ClassDetailRequesterTest {
protected:
    ClassDetailRequester5Test() : ClassDetailRequesterTest(5) {}
};

TEST_F(ClassDetailRequester5Test, UnknownGenerationEndsFailedAtTheTemplates) {
    cmm.Execute();
    AnswerFirstBatch();
    h.AnswerText("commandFail", "Table unknown");
    EXPECT_TRUE(cmm.Failed);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(cmm.State, rsIdle);
}

}  // namespace
}  // namespace kx
