// The class joins window on a real KxSrv4 over a 4.x database with the
// solutions 101 and 102: the side trees list the classes of each solution
// under their groups, a new join with an added member and converted data is
// saved in two batches, a class is copied into the other solution, and a
// join the database refuses leaves its dependents unsent and says so.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

#include "client/ui/joins/join_classes_window.h"
#include "client/ui/solution_session.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// Solution 101 is not inserted here, since SetUp names it to Start. Class number 8 exists in both
// 101 and 102, so a class is identified by the pair of solution and class number. Objects 5001 and
// 5002 are the two records of class 101/5 that the counting test expects, while class 102/7 has
// none. A solution's row comes before the rows of its classes.
std::string Seed() {
    return "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (102, 'Sklad', 'h102');\n"
           "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (101, 5, 'Faktura', 2);\n"
           "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (101, 8, 'Dodací list', 2);\n"
           "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (102, 7, 'Doklad', 2);\n"
           "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (102, 8, 'Příjemka', 2);\n"
           "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (103, 'Zakázky', 'h103');\n"
           "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (103, 3, 'Zákazník', 2);\n"
           "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (5001, 101, 5, 'F1');\n"
           "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (101, 5001, 0);\n"
           "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (5002, 101, 5, 'F2');\n"
           "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (101, 5002, 0);\n";
}

// Puts a newline after every line, so an empty list gives an empty string. SetUp uses it to print
// the sent commands when the trees do not fill.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The base brings up the server and supplies the session, rec, server, isql and Value used below.
// The fixture adds the window and turns its questions, warnings and errors into lists of strings
// that a test can compare.
class ClassJoinsWindowServer : public ::testing::Test, protected test::TSolutionSession {
protected:
    void SetUp() override {
        Start(Seed(), 101, "Fakturace");
        // A fatal failure inside Start returns from Start alone, so SetUp has to look for it
        // before it uses the session.
        if (HasFatalFailure()) return;
        session->LoadDBInfo();
        // Replies arrive while the event loop runs, so each load is followed by a wait for a state
        // that shows it is done: first the security level, then solution 102 in the list.
        ASSERT_TRUE(test::WaitUntil([&] { return session->GetSecurityLevel() >= 3; }));
        session->LoadSolutionList();
        ASSERT_TRUE(test::WaitUntil([&] { return session->Solutions->FindBySolID(102) != nullptr; }));
        session->Solutions->ForceActiveSolution(101);
        // Everything the window and its operations send.
        auto send = rec.OnSendCommand;
        // The earlier handler was copied to a local first and is captured by value, because this
        // lambda outlives SetUp. It is installed after the session's own loading, so the list
        // starts with what the window sends.
        rec.OnSendCommand = [this, send](TConnectionData* socket, const std::string& command, const std::string& params,
                                         const std::string& id) {
            // A recorded line is the command, a space and its parameters. The id is left out, so
            // lines can be compared as plain text, such as "copyClass ..." or "sqlSelect select *
            // from ...".
            sent.push_back(command + " " + params);
            return send(socket, command, params, id);
        };
        window = std::make_unique<TfrmJoinClasses>();
        // The callbacks are replaced before the window gets its connection, so whatever loading
        // reports ends up in the lists. Ask answers yes unless a test sets its own answer.
        window->Warn = [this](const std::string& text) { warnings.push_back(text); };
        window->Ask = [this](const std::string& text) {
            questions.push_back(text);
            return true;
        };
        window->ShowSummary = [this](bool ok, const std::string& text, const std::string& detail) {
            summaries.push_back((ok ? "ok " : "fail ") + text + "|" + detail);
        };
        window->ShowError = [this](const std::string& text, const std::string& detail) {
            errors.push_back(text + "|" + detail);
        };
        window->show();
        window->SetConnection(&rec);
        // Both trees hold the classes of all solutions and hide those not chosen, so Faktura of
        // 101 is awaited on the right side as well. This search ignores visibility.
        ASSERT_TRUE(test::WaitUntil([&] { return Find(window->vstTree1, "Faktura") && Find(window->vstTree2, "Faktura"); }))
            << Texts(window->vstTree1) << " | " << Texts(window->vstTree2) << " | " << Joined(sent) << " | "
            << (errors.empty() ? "" : errors.front());
        // The right side shows solution 102.
        window->cmbSol2->setCurrentIndex(window->cmbSol2->findData(102));
        ASSERT_TRUE(test::WaitUntil([&] { return Find(window->vstTree2, "Doklad") != nullptr; }));
    }
    void TearDown() override {
        // The window is missing when SetUp stopped early, hence the check. Operations a test left
        // pending are dropped before the window goes, and the window is destroyed while rec, which
        // it is connected to, still exists.
        if (window) window->Buffer().Clear();
        window.reset();
    }
    TJoinNode* Data(TVirtualStringTree* tree, PVirtualNode node) const { return window->Node(tree, node); }
    // Walks all levels of the tree, hidden nodes included, and returns the first match by stored
    // name, or null. With visibleOnly it tells equal names apart: once Faktura has been copied,
    // the right tree holds one under 101, hidden, and one under 102.
    PVirtualNode Find(TVirtualStringTree* tree, const std::string& name, bool visibleOnly = false) const {
        for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
            if (const TJoinNode* d = Data(tree, n); d && d->Data.Name == name && (!visibleOnly || tree->IsVisible(n)))
                return n;
        return nullptr;
    }
    // Groups carry a key too, with the solution number in DbID, so they are skipped and a match is
    // a class.
    PVirtualNode FindKey(TVirtualStringTree* tree, const TRPL_KEY& key) const {
        for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
            if (const TJoinNode* d = Data(tree, n); d && d->Kind != jnkGroup && d->Data.Key == key) return n;
        return nullptr;
    }
    // The left side shows another solution.
    void ShowLeft(int solId, const std::string& name) {
        window->cmbSol1->setCurrentIndex(window->cmbSol1->findData(solId));
        ASSERT_TRUE(test::WaitUntil([&] { return Find(window->vstTree1, name, true) != nullptr; })) << Texts(window->vstTree1);
    }
    // For failure messages: the first column of all nodes in tree order, hidden ones marked "(h)".
    std::string Texts(TVirtualStringTree* tree) const {
        std::string text;
        for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n)) text += tree->Text(n, 0) + (tree->IsVisible(n) ? ";" : "(h);");
        return text;
    }
    // Leaves the given node as both the focused and the sole selected one, then makes its tree the
    // active one. The order in which a test selects on several trees therefore matters: the last
    // tree is the active one when an action is triggered.
    void Select(TVirtualStringTree* tree, PVirtualNode node) {
        ASSERT_NE(node, nullptr);
        tree->clearSelection();
        tree->SetFocusedNode(node);
        tree->SetSelected(node, true);
        window->SetActiveTree(tree);
    }
    // rfind with position 0 can match at the start only, so this is a prefix test. The lines keep
    // the order in which they were sent.
    std::vector<std::string> SentStarting(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const std::string& line : sent)
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }
    // Gives npos when nothing matches. As npos is larger than any index, a comparison of positions
    // has meaning only after a check that both lines were sent.
    size_t IndexOf(const std::string& prefix) const {
        for (size_t i = 0; i < sent.size(); ++i)
            if (sent[i].rfind(prefix, 0) == 0) return i;
        return std::string::npos;
    }
    // The old summaries are cleared first, so the wait ends with the summary of this save and the
    // caller finds it at index 0.
    void Save() {
        summaries.clear();
        ASSERT_TRUE(window->acPostAll->isEnabled());
        window->acPostAll->trigger();
        ASSERT_TRUE(test::WaitUntil([&] { return !summaries.empty(); })) << server.ReadLog();
    }
    // A row reads source>destination, for example "101/5>0/" and the number of the join. Sorting
    // by source makes the result independent of the order in which the rows were inserted.
    std::vector<std::string> ClassMap() {
        std::vector<std::string> rows;
        for (const auto& row : isql->Query("select SOURCE_SOL_ID || '/' || SOURCE_ID || '>' || DEST_SOL_ID || '/' || "
                                           "DEST_ID as V from CLASS_MAP order by SOURCE_SOL_ID, SOURCE_ID;"))
            rows.push_back(row.at("V"));
        return rows;
    }

    std::unique_ptr<TfrmJoinClasses> window;
    // A summary is kept as "ok " or "fail ", the text, "|" and the detail; an error as the text,
    // "|" and the detail.
    std::vector<std::string> sent, warnings, questions, summaries, errors;
};

TEST_F(ClassJoinsWindowServer, TheSideTreesListTheClassesOfEachSolutionUnderItsGroup) {
    EXPECT_EQ(window->cmbSol1->itemText(window->cmbSol1->currentIndex()).toStdString(), "101 - Fakturace");
    ASSERT_GE(window->cmbSol2->count(), 2);
    // The groups are children of the tree's first node, one level below the top.
    PVirtualNode group = window->vstTree2->GetFirstChild(window->vstTree2->GetFirst());
    ASSERT_NE(group, nullptr);
    // Only the group of the chosen solution shows.
    for (PVirtualNode g = group; g; g = window->vstTree2->GetNextSibling(g)) {
        const TJoinNode* d = Data(window->vstTree2, g);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Kind, jnkGroup);
        EXPECT_EQ(window->vstTree2->IsVisible(g), d->Data.Key.DbID == 102) << d->Data.Name;
    }
    EXPECT_TRUE(Find(window->vstTree2, "Doklad", true));
    EXPECT_FALSE(Find(window->vstTree2, "Faktura", true));
    EXPECT_TRUE(Find(window->vstTree1, "Faktura", true));
    EXPECT_EQ(window->vstTree2->Text(Find(window->vstTree2, "Skupina typů 102"), 0), "Skupina typů 102");
    // The streamed errors.front() is evaluated only when the check fails, so it is not reached
    // with an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ClassJoinsWindowServer, ANewJoinWithAMemberAndItsDataIsSavedInTwoBatches) {
    Select(window->vstTree1, Find(window->vstTree1, "Faktura", true));
    Select(window->vstTree2, Find(window->vstTree2, "Doklad", true));
    ASSERT_TRUE(window->acNewJoin->isEnabled());
    window->acNewJoin->trigger();
    PVirtualNode join = window->vstJoined->GetFirst();
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(window->vstJoined->Text(join, 0), "Nové spojení");
    // The same class once more is refused.
    window->acNewJoin->trigger();
    // The repeated attempt warns about Faktura and stops there. The later count of three
    // operations shows that it put nothing into the buffer.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Třída Faktura je již spojena.");
    // A join holds one class of a solution: the member comes from a third one.
    ShowLeft(103, "Zákazník");
    Select(window->vstTree1, Find(window->vstTree1, "Zákazník", true));
    Select(window->vstJoined, join);
    ASSERT_TRUE(window->acAddClass->isEnabled());
    window->acAddClass->trigger();
    Select(window->vstJoined, Find(window->vstJoined, "Zákazník"));
    window->acConnData->trigger();
    // The join, the added member and the data conversion are one operation each. The two founding
    // classes travel inside the join's operation.
    EXPECT_EQ(window->Buffer().Count(), 3u);
    // Drops the traffic of loading and editing, so the checks below see the save alone.
    sent.clear();
    Save();
    EXPECT_EQ(summaries[0], "ok Operace byly provedeny.|");
    // The join goes first because its number is made by the database. The member and the data
    // commands both carry that number, so they cannot be written until this reply has come.
    const size_t make = IndexOf("sqlSelect select * from MAKE_JUNCTURE(101,5,102,7,null,null)");
    ASSERT_NE(make, std::string::npos);
    const std::vector<std::string> member = SentStarting("sqlSelect select * from SRV_JUNCTURE_CLASS(103,3,0,");
    const std::vector<std::string> data = SentStarting("sqlSelect select * from MAKE_JUNCTURE_DATA(0,");
    ASSERT_EQ(member.size(), 1u);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_GT(IndexOf(member[0]), make);
    // The number is read back from the database and not assumed. It is the same in the member's
    // command, the data command and all three rows of CLASS_MAP.
    const std::string juncture = Value("select max(DEST_ID) as V from CLASS_MAP where SOURCE_SOL_ID = 101 and SOURCE_ID = 5");
    EXPECT_NE(member[0].find("(103,3,0," + juncture + ", null)"), std::string::npos) << member[0];
    EXPECT_EQ(data[0], "sqlSelect select * from MAKE_JUNCTURE_DATA(0," + juncture + ")");
    EXPECT_EQ(ClassMap(), (std::vector<std::string>{"101/5>0/" + juncture, "102/7>0/" + juncture,
                                                    "103/3>0/" + juncture}));
    // The reload shows the saved join with its members.
    ASSERT_TRUE(test::WaitUntil([&] { return FindKey(window->vstJoined, {103, 3}) != nullptr; }));
    EXPECT_EQ(window->Buffer().Count(), 0u);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(ClassJoinsWindowServer, AClassIsCopiedIntoTheOtherSolution) {
    // The target group is selected first and the source class second, which leaves the left tree
    // active for the copy to the right.
    Select(window->vstTree2, Find(window->vstTree2, "Skupina typů 102", true));
    Select(window->vstTree1, Find(window->vstTree1, "Faktura", true));
    ASSERT_TRUE(window->acCopyClassR->isEnabled());
    window->acCopyClassR->trigger();
    PVirtualNode copy = Find(window->vstTree2, "Faktura", true);
    ASSERT_NE(copy, nullptr);
    // The copy stands in the tree before anything is saved, and its kind marks it as pending.
    EXPECT_EQ(Data(window->vstTree2, copy)->Kind, jnkCopied);
    sent.clear();
    Save();
    EXPECT_EQ(summaries[0], "ok Operace byly provedeny.|");
    // The source is 101/5 and the parent key 102/0 belongs to the group that was selected. The
    // destination key keeps class number 5 and changes the solution.
    EXPECT_EQ(SentStarting("copyClass"),
              std::vector<std::string>{"copyClass \"sKey=101,5\",\"dKey=102,5\",\"pKey=102,0\",genDKey=1,synchro=1,"
                                       "rights=1,children=0"});
    EXPECT_EQ(Value("select count(*) as V from CLASSES where SOL_ID = 102 and NAME = 'Faktura'"), "1");
}

TEST_F(ClassJoinsWindowServer, ARefusedJoinLeavesItsDependentsUnsentAndTheSummaryListsThem) {
    Select(window->vstTree1, Find(window->vstTree1, "Faktura", true));
    Select(window->vstTree2, Find(window->vstTree2, "Doklad", true));
    window->acNewJoin->trigger();
    ShowLeft(103, "Zákazník");
    Select(window->vstTree1, Find(window->vstTree1, "Zákazník", true));
    Select(window->vstJoined, window->vstJoined->GetFirst());
    window->acAddClass->trigger();
    // The second class goes before the save: the database refuses the join.
    isql->Run("DELETE FROM CLASSES WHERE SOL_ID = 102 AND CLASS_ID = 7;\ncommit;\n");
    sent.clear();
    Save();
    EXPECT_EQ(summaries[0].rfind("fail Některé operace selhaly.|", 0), 0u) << summaries[0];
    // The skipped operation gets its own line with the name of the operation it waited for. The
    // failed join comes first in the detail, right after the "|".
    EXPECT_NE(summaries[0].find("\nTOpAddClass: neodesláno, protože operace TOpNewJoin selhala"), std::string::npos)
        << summaries[0];
    EXPECT_NE(summaries[0].find("|TOpNewJoin: "), std::string::npos) << summaries[0];
    EXPECT_TRUE(SentStarting("sqlSelect select * from SRV_JUNCTURE_CLASS").empty());
    // The refusal leaves no half of the join behind: class 101/5, which still exists, has no row
    // either.
    EXPECT_TRUE(ClassMap().empty());
}

TEST_F(ClassJoinsWindowServer, CountingWritesTheRecordsPerSolution) {
    Select(window->vstTree1, Find(window->vstTree1, "Faktura", true));
    Select(window->vstTree2, Find(window->vstTree2, "Doklad", true));
    window->acNewJoin->trigger();
    Save();
    ASSERT_TRUE(test::WaitUntil([&] { return FindKey(window->vstJoined, {101, 5}) != nullptr; }));
    Select(window->vstJoined, FindKey(window->vstJoined, {101, 5}));
    ASSERT_TRUE(window->acShowCount->isEnabled());
    window->acShowCount->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return window->lbInfo->text().startsWith("pro typ"); }));
    // The two records are the objects 5001 and 5002 of the seed, both in solution 101.
    EXPECT_EQ(window->lbInfo->text().toStdString(), "pro typ objektu 101/5 Faktura:\nřešení 101 2 záznamů\n");
    Select(window->vstJoined, FindKey(window->vstJoined, {102, 7}));
    window->acShowCount->trigger();
    // The label still holds the first answer, which also starts with "pro typ", so waiting for the
    // start would end at once. The first text ends in "záznamů" and a newline, the second in
    // "záznam.".
    ASSERT_TRUE(test::WaitUntil([&] { return window->lbInfo->text().endsWith("záznam."); }));
    EXPECT_EQ(window->lbInfo->text().toStdString(), "pro typ objektu 102/7 Doklad nebyl nalezen žádný datový záznam.");
}

TEST_F(ClassJoinsWindowServer, RefreshingAsksBeforeUnsavedEditsAreThrownAway) {
    Select(window->vstTree1, Find(window->vstTree1, "Faktura", true));
    Select(window->vstTree2, Find(window->vstTree2, "Doklad", true));
    window->acNewJoin->trigger();
    // Replaces the consenting answer from SetUp with a refusal but goes on recording the
    // questions.
    window->Ask = [this](const std::string& text) {
        questions.push_back(text);
        return false;
    };
    window->acRefresh->trigger();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(window->Buffer().Count(), 1u);
    // close() returns false when the window declines the close event. The count below shows that
    // this was a second question, not the one asked by the refresh.
    EXPECT_FALSE(window->close()) << "a refused question keeps the window";
    EXPECT_EQ(questions.size(), 2u);
    window->Ask = [](const std::string&) { return true; };
    window->acRefresh->trigger();
    EXPECT_EQ(window->Buffer().Count(), 0u);
}

}  // namespace
}  // namespace kx
