// The filtered object tree: pages of matches, ancestors level by level,
// the recycle bin, failures and the statements it sends.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "client/core/session/filtered_tree_cmm.h"
#include "requester_harness.h"

namespace kx {
namespace {

// Parent 0 means a top object, state 1 an object in the recycle bin and rSelect 0 a row the user
// may not read. The defaults describe a live, readable object.
struct ObjectRow {
    int64_t id, parent;
    std::string name;
    int state = 0;
    int rSelect = 1;
};

// A DATASET of 4.x object rows of solution 17 (3.x: RPL_GUID_* columns).
std::string Page(const std::vector<ObjectRow>& rows, int gen = 4, bool withRight = true) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATASET>";
    for (const ObjectRow& r : rows) {
        out << "<R>";
        // A 4.x key is a solution and an id, a 3.x key a database and an id. In 3.x the row {4, 3}
        // gets the key 5, 4 and the parent 5, 3, while parent 0 becomes the pair 0, 0.
        if (gen == 4)
            out << "<OBJECT_ID>" << r.id << "</OBJECT_ID><SOL_ID>17</SOL_ID><PARENT_ID>" << r.parent << "</PARENT_ID>";
        else
            out << "<RPL_GUID_DB>5</RPL_GUID_DB><RPL_GUID_ID>" << r.id << "</RPL_GUID_ID><PARENT_OBJECTS_DB>"
                << (r.parent ? 5 : 0) << "</PARENT_OBJECTS_DB><PARENT_OBJECTS_ID>" << r.parent
                << "</PARENT_OBJECTS_ID>";
        out << "<NAME>" << r.name << "</NAME><STATE_FLAG>" << r.state << "</STATE_FLAG>";
        // Without the flag the column is left out altogether, which is a different case from a
        // column holding 0.
        if (withRight) out << "<R_SELECT>" << r.rSelect << "</R_SELECT>";
        out << "</R>";
    }
    out << "</DATASET>";
    return out.str();
}

// The harness keeps the sent commands in a list, and the test plays the server by calling Answer.
// The effects are checked right after each answer, with no waiting.
class FilteredTreeTest : public ::testing::Test {
protected:
    explicit FilteredTreeTest(uint8_t gen = 4) : harness(gen) {}
    void SetUp() override {
        loader.SetConnection(&harness.rec);
        // This is the default target; a test that needs another condition sets it again before
        // Execute.
        loader.SetTarget(17, &tree, "obj.NAME starting 'A'");
        loader.OnFinished = [this](TBaseDataCMM&) { ++finished; };
    }
    void Answer(const std::vector<ObjectRow>& rows, bool withRight = true) {
        // The row format follows the version of the harness connection, so answers fit the
        // generation the fixture was built for.
        harness.AnswerStream(Page(rows, harness.rec.DbVersion.a, withRight));
    }
    // "name(child,child)" of a node, hidden nodes marked by "~".
    std::string Shape(PTreeNode parent = nullptr) {
        // A null parent starts at the top level. A "*" after the name marks a node that is there
        // as an ancestor and not as a match: "c*(A-d)" is the match A-d under the ancestor c.
        std::string out;
        for (PTreeNode n = tree.FirstChild(parent); n; n = tree.NextSibling(n)) {
            if (!out.empty()) out += ",";
            const TSelObjectData& d = tree.Data(n);
            out += (tree.Visible(n) ? "" : "~") + d.Name + (d.Matches ? "" : "*");
            if (tree.FirstChild(n)) out += "(" + Shape(n) + ")";
        }
        return out;
    }
    // Pages start with "select first" and ancestor requests with "select distinct", so the prefix
    // is enough to tell them apart.
    bool LastIsAncestorRequest() const {
        return harness.Last().Params.rfind("select distinct", 0) == 0;
    }
    test::RequesterHarness harness;
    TMemoryNodeTree<TSelObjectData> tree;
    TFilteredTreeCMM loader{100};
    int finished = 0;
};

TEST_F(FilteredTreeTest, AConditionIsRequired) {
    loader.SetTarget(17, &tree, "");
    // The exception must come before anything is sent, as the next line checks.
    EXPECT_THROW(loader.Execute(), ERequesterError);
    EXPECT_TRUE(harness.sent.empty());
}

TEST_F(FilteredTreeTest, AnEmptyFirstPageFinishesOnce) {
    loader.Execute();
    ASSERT_EQ(harness.sent.size(), 1u);
    EXPECT_EQ(harness.Last().Command, "sqlSelect");
    Answer({});
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(harness.sent.size(), 1u);
    EXPECT_EQ(loader.LoadState, ftsFinished);
    EXPECT_EQ(tree.TotalCount(), 0u);
    EXPECT_EQ(loader.State, rsIdle);
}

TEST_F(FilteredTreeTest, ThreeLevelsOfAncestorsThenTheNextPage) {
    loader.Execute();
    // Match 4 names parent 3, which is not in the tree, so the next request is for ancestor 3 and
    // not for another page.
    Answer({{4, 3, "A-d"}});
    ASSERT_TRUE(LastIsAncestorRequest());
    EXPECT_NE(harness.Last().Params.find("and ((ot.OBJECT_ID=3)) "), std::string::npos);
    // The step is noted after each answer. It is 1 for the first ancestor request of a page and 2
    // for the further levels.
    std::vector<int> steps{loader.AncestorStep};
    Answer({{3, 2, "c"}});
    steps.push_back(loader.AncestorStep);
    EXPECT_NE(harness.Last().Params.find("(ot.OBJECT_ID=2)"), std::string::npos);
    Answer({{2, 1, "b"}});
    steps.push_back(loader.AncestorStep);
    EXPECT_NE(harness.Last().Params.find("(ot.OBJECT_ID=1)"), std::string::npos);
    // Parent 0 ends the climb: the step becomes asDone and the next page goes out without another
    // call of Execute.
    Answer({{1, 0, "a"}});
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(loader.AncestorStep, asDone);
    ASSERT_EQ(harness.sent.size(), 5u);
    // The skip value grows by the page size of 100, not by the one row that was received.
    EXPECT_NE(harness.Last().Params.find("select first 100 skip 100  obj.OBJECT_ID"), std::string::npos);
    EXPECT_EQ(Shape(), "a*(b*(c*(A-d)))");
    Answer({});
    EXPECT_EQ(finished, 1);
    // One update bracket for each answer that had rows.
    EXPECT_EQ(tree.UpdateBrackets(), 4);
}

TEST_F(FilteredTreeTest, MatchesWithOneMissingParentShareOneRequest) {
    loader.Execute();
    // Objects 21 and 22 lack the same parent 9. The search below includes the closing brackets, so
    // it fails if 9 is listed twice.
    Answer({{10, 0, "root"}, {21, 9, "A1"}, {22, 9, "A2"}});
    ASSERT_TRUE(LastIsAncestorRequest());
    const std::string& params = harness.Last().Params;
    EXPECT_NE(params.find("and ((ot.OBJECT_ID=9)) "), std::string::npos) << params;
    // Matches that wait for a parent are already in the tree, at the top level and hidden.
    EXPECT_EQ(Shape(), "root,~A1,~A2");
    // Parent 10 is already loaded, so this one answer completes the chain: nine goes under root,
    // and both waiting nodes move under it and become visible.
    Answer({{9, 10, "nine"}});
    EXPECT_EQ(Shape(), "root(nine*(A1,A2))");
}

TEST_F(FilteredTreeTest, TheRecycleBinGivesNoNodeAndRemovesOne) {
    loader.Execute();
    // Object 2 has state 1 and never becomes a node. Object 1 is at the top, so the next request
    // is a page.
    Answer({{1, 0, "A1"}, {2, 0, "A2", 1}});
    EXPECT_EQ(Shape(), "A1");
    // The second page reports object 1 again, now in the recycle bin, so its node goes. The index
    // must lose the key too, or it would still refer to a removed node.
    Answer({{1, 0, "A1", 1}});
    EXPECT_EQ(Shape(), "");
    EXPECT_TRUE(loader.KeyIndex.empty());
}

TEST_F(FilteredTreeTest, AnAncestorThatMatchesLaterBecomesSelectable) {
    loader.Execute();
    Answer({{4, 3, "A-d"}});
    // Object 3 comes first as an ancestor and then, in the next page, as a match. The node that
    // exists is marked as matching, and no second one is added.
    Answer({{3, 0, "Ac"}});
    EXPECT_EQ(Shape(), "Ac*(A-d)");
    Answer({{3, 0, "Ac"}});
    EXPECT_EQ(Shape(), "Ac(A-d)");
}

TEST_F(FilteredTreeTest, AParentThatNeverArrivesStopsTheLoad) {
    loader.Execute();
    Answer({{1, 0, "A1"}, {4, 3, "A-d"}});
    // Asking for 3 again would bring the same empty answer, so the load ends here with no third
    // statement. The waiting match stays in the tree, hidden, and is reported as left out.
    Answer({});  // no right on 3
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(harness.sent.size(), 2u);
    EXPECT_EQ(loader.LoadState, ftsIdle);
    EXPECT_TRUE(loader.MatchesLeftOut());
    EXPECT_EQ(Shape(), "A1,~A-d");
}

TEST_F(FilteredTreeTest, AnAncestorWithoutTheRightIsDroppedWithItsWaiters) {
    loader.Execute();
    Answer({{4, 3, "A-d"}});
    // Here the row of 3 does arrive, but with rSelect 0. Node 4, which waited for it, is removed
    // as well, and unlike with a missing parent the load goes on.
    Answer({{3, 0, "c", 0, 0}});
    EXPECT_EQ(Shape(), "");
    EXPECT_TRUE(loader.MatchesLeftOut());
    EXPECT_EQ(loader.LoadState, ftsPages);  // the next page is out
    EXPECT_EQ(finished, 0);
}

// The field what names the case in failure messages, and text chooses between a text reply and a
// data stream.
struct FailureCase {
    const char* what;
    bool text;
    const char* answer;
};

TEST_F(FilteredTreeTest, FailedAnswersEndTheLoadOnceAndKeepTheTree) {
    const FailureCase cases[] = {
        {"text reply", true, "Dynamic SQL Error"},
        {"damaged page", false, "<DATASET><R><OBJECT_ID>7"},
    };
    for (const FailureCase& c : cases) {
        // Loader and tree are shared by the cases, so the second round also shows that a load can
        // start after a failed one and that A1 is not doubled.
        finished = 0;
        loader.Execute();
        // The first page succeeds and needs no ancestors, so the failure hits the request for the
        // second page while the tree already has a node.
        Answer({{1, 0, "A1"}});
        if (c.text)
            harness.AnswerText("commandFail", c.answer);
        else
            harness.AnswerStream(c.answer);
        EXPECT_EQ(finished, 1) << c.what;
        EXPECT_EQ(loader.State, rsIdle) << c.what;
        EXPECT_EQ(loader.LoadState, ftsIdle) << c.what;
        EXPECT_FALSE(loader.ErrorText.empty()) << c.what;
        // The text is the reply's command, a space and its parameters.
        if (c.text) EXPECT_EQ(loader.ErrorText, "commandFail Dynamic SQL Error");
        EXPECT_EQ(Shape(), "A1") << c.what;
    }
}

TEST_F(FilteredTreeTest, CancelForgetsTheLoadButKeepsTheNodes) {
    loader.Execute();
    // Object 4 waits for 3, so an ancestor request is still open when Cancel is called.
    Answer({{1, 0, "A1"}, {4, 3, "A-d"}});
    loader.Cancel();
    EXPECT_EQ(loader.LoadState, ftsIdle);
    EXPECT_TRUE(loader.KeyIndex.empty());
    EXPECT_TRUE(loader.WaitingNodes.empty());
    // The count includes the hidden node 4.
    EXPECT_EQ(tree.TotalCount(), 2u);
}

class FilteredTree3xTest : public FilteredTreeTest {
protected:
    FilteredTree3xTest() : FilteredTreeTest(3) {}
};

TEST_F(FilteredTree3xTest, AncestorsWithoutARightColumnKeepTheirMatches) {
    loader.Execute();
    EXPECT_EQ(harness.Last().Params,
              "select first 100 skip 0 * from OBJECTS obj where obj.NAME starting 'A' order by obj.parent_objects_db, "
              "obj.parent_objects_id");
    // These rows have no R_SELECT column. It must count as granted, or ancestor c would be dropped
    // together with its match.
    Answer({{4, 3, "A-d"}}, false);
    // The missing parent is asked for by both parts of its key, database 5 and id 3.
    EXPECT_EQ(harness.Last().Params,
              "select distinct * from OBJECTS obj where ((obj.RPL_GUID_DB=5 and obj.RPL_GUID_ID=3)) order by "
              "obj.PARENT_OBJECTS_ID desc, obj.PARENT_OBJECTS_DB desc");
    Answer({{3, 0, "c"}}, false);
    EXPECT_EQ(Shape(), "c*(A-d)");
}

bool EndsWith(const std::string& text, const std::string& end) { return text.ends_with(end); }

TEST(FilteredTreeSqlTest, TheStatementsOf4x) {
    // The last two arguments are the page size and the number of rows to skip, here the third
    // page.
    const std::string page = FilteredPageStatement(4, 17, "obj.NAME starting 'A'", 100, 200);
    EXPECT_EQ(page.rfind("select first 100 skip 200  obj.OBJECT_ID, obj.LAST_UPDATE,   (select count(parent_id) "
                         "from object_parents(ot.sol_id, obj.object_id))as P_COUNT,   oc.SOL_ID as CSOL_ID",
                         0),
              0u);
    // The objects, tree rows and merged rights the user may read, not the tables.
    EXPECT_NE(page.find("from V_OBJECTS obj join V_OBJECT_TREE ot on ot.OBJECT_ID = obj.OBJECT_ID and ot.SOL_ID =17 "
                        "left outer join CLASS_MAP"),
              std::string::npos);
    EXPECT_NE(page.find("left outer join USER_SECURITY_OBJECTS so on so.OBJECT_ID=obj.OBJECT_ID left outer join "
                        "USER_SECURITY_CLASSES sc on sc.SOL_ID=obj.CSOL_ID and sc.CLASS_ID=obj.CLASS_ID "),
              std::string::npos);
    EXPECT_NE(page.find("ot.LOCATED, ot.LOCATED_UN  ,   1 as r_select, "), std::string::npos);
    // The rights come from outer joins, so coalesce makes an object without a security row
    // readable. "order by 3" sorts by the third selected column, P_COUNT, so objects with fewer
    // parents come first.
    EXPECT_PRED2(EndsWith, page,
              "where   coalesce(so.R_SELECT,1)=1 and coalesce(sc.R_SELECT,1)=1   and obj.NAME starting 'A' order "
              "by 3");
    const std::string up = FilteredAncestorStatement(4, 17, "(ot.OBJECT_ID=3)");
    EXPECT_EQ(up.rfind("select distinct   obj.OBJECT_ID, obj.LAST_UPDATE,   oc.SOL_ID as CSOL_ID, oc.CLASS_ID,   "
                       "obj.ICON_ID,",
                       0),
              0u);
    EXPECT_NE(up.find("from V_OBJECTS obj join V_OBJECT_TREE ot on ot.OBJECT_ID = obj.OBJECT_ID and ot.SOL_ID =17  "
                      "left outer join CLASS_MAP"),
              std::string::npos);
    // The keyword belongs to each searched text: OBJECTS alone would also be found within
    // V_OBJECTS, and SECURITY_ within USER_SECURITY_OBJECTS.
    for (const std::string& text : {page, up})
        for (const char* table : {"from OBJECTS ", "join OBJECT_TREE ", "join SECURITY_"})
            EXPECT_EQ(text.find(table), std::string::npos) << table;
    // The key condition gets brackets of its own, so an "or" inside it could not bypass the
    // conditions before it.
    EXPECT_PRED2(EndsWith, up, "=1   and oc.FLAG_TREE<>2   and ((ot.OBJECT_ID=3)) ");
}

}  // namespace
}  // namespace kx
