// The tree view window on a real KxSrv4 over a 4.x database: the window of
// a desktop section asks for its query template, then for the rows with the
// template's parameters as a QUERY_PARAMS document, and shows the rows the
// query gives; deleting a row removes it from the database and the tree.
#include <gtest/gtest.h>

#include <QLabel>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/core/options/kartex_conf.h"
#include "client/ui/solution_session.h"
#include "client/ui/views/view_tree_window.h"
#include "common/files/folders.h"
#include "support/fb_test_db.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"
#include "support/xmllint_xpath.h"

namespace kx {
namespace {

// The same query text is the template's SQL and the test's yardstick: the server runs it for the
// window, isql runs it for QueryRows, and the two row lists must agree. ViewSeed puts the template
// and three invoices into the database before the session starts. The fixture then waits for the
// security level, sets the window's location and only after that gives it the connection, which
// sets off the requests. TRecordingView notes what is sent on the way through, so the tests can
// check the protocol and the tree side by side. Answers come asynchronously, so each step that
// depends on one waits for the tree's state.
constexpr const char* kQuery =
    "select o.OBJECT_ID, ot.SOL_ID, o.NAME, o.CSOL_ID, o.CLASS_ID from OBJECTS o join OBJECT_TREE ot on "
    "ot.OBJECT_ID = o.OBJECT_ID where o.CSOL_ID = 101 and o.CLASS_ID = 5 and o.STATE_FLAG = 0 order by o.NAME";

// The template, query included, is pasted into a single-quoted SQL literal, so neither may contain
// an apostrophe. The CDATA section keeps the query's own characters from being read as XML.
std::string ViewSeed() {
    const std::string tmpl =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERY name=\"Faktury\" description=\"Všechny faktury\">"
        "<PARAMETER special=\"ADD_OBJECT\" alias=\"Nová faktura\" formatted=\"icon:5;action-after:InsertNode;"
        "class-default:101,5\"/><PARAMETER name=\"LIMIT\" kind=\"integer\" value=\"10\" hidden=\"1\"/>"
        "<SQL name=\"OBJECTS\"><![CDATA[" + std::string(kQuery) + "]]></SQL></QUERY>";
    std::string seed = "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (101, 5, 'Faktura', 2);\n"
                       "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL, CAPTION, TEMPLATE) "
                       "VALUES (101, 9101, 'V', 'qry', '_VIEW_TREE', 'Faktury', '" + tmpl + "');\n";
    // Gives objects 6001 to 6003, named Faktura 1 to Faktura 3. Each needs its OBJECT_TREE row as
    // well, because the query joins that table and would drop an object without one.
    for (int i = 1; i <= 3; ++i)
        seed += "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (" + std::to_string(6000 + i) +
                ", 101, 5, 'Faktura " + std::to_string(i) + "');\nINSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, "
                "PARENT_ID) VALUES (101, " + std::to_string(6000 + i) + ", 0);\n";
    return seed;
}

// The window as the main window makes it, with what it sends recorded.
class TRecordingView : public TfrmView_Tree {
public:
    // The command is noted before it is passed on, so it is in the list whatever the base method
    // returns.
    int SendCommand(const std::string& command, const std::string& params, const std::string& id = {}) override {
        sent.push_back(command + " " + params);
        return TfrmView_Tree::SendCommand(command, params, id);
    }
    // Adds to both lists, while SendCommand adds to sent alone; the same index in sent and streams
    // therefore need not mean the same request.
    int SendStream(std::string_view stream, const std::string& command, const std::string& params,
                   const std::string& id = {}, int kind = 0) override {
        sent.push_back(command + " " + params);
        streams.emplace_back(stream);
        return TfrmView_Tree::SendStream(stream, command, params, id, kind);
    }
    std::vector<std::string> sent, streams;
};

class TreeViewWindowServer : public ::testing::Test, protected test::TSolutionSession {
protected:
    void SetUp() override {
        Start(ViewSeed(), 101, "Fakturace");
        // A fatal assertion inside Start leaves only Start, so SetUp has to stop by itself before
        // it uses the session.
        if (HasFatalFailure()) return;
        session->LoadDBInfo();
        ASSERT_TRUE(test::WaitUntil([&] { return session->GetSecurityLevel() >= 3; }));
        session->Solutions->ForceActiveSolution(101);
        KartexConf().ConfirmDelete = false;
        InitClientFolders();
        window = std::make_unique<TRecordingView>();
        // Set before the connection, since the first commands already carry it as location=V.
        window->Storage.Location = "V";
        // Messages are collected instead of shown, so no dialog waits for an answer.
        window->Inform = [this](const std::string& text, const std::string&) { boxes.push_back(text); };
        window->show();
        window->SetConnection(&rec);
        // The row count alone could be right while a load is still running, and no pending load
        // alone says nothing of the rows, so both are waited for.
        ASSERT_TRUE(test::WaitUntil([&] { return window->vstList->TotalCount() == 3 && window->PendingLoads == 0; }))
            << window->vstList->TotalCount() << " " << window->StatusText(2);
    }
    // The window goes first, while the connection it points to still exists.
    void TearDown() override { window.reset(); }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (PVirtualNode n = window->vstList->GetFirst(); n; n = window->vstList->GetNext(n))
            rows.push_back(window->vstList->Text(n, 0));
        return rows;
    }
    // Keeps the order isql returns, so comparing with Rows checks the query's sorting by NAME too.
    std::vector<std::string> QueryRows() {
        std::vector<std::string> rows;
        for (const auto& row : isql->Query(std::string(kQuery) + ";")) rows.push_back(row.at("NAME"));
        return rows;
    }

    test::TestFolderRoots roots;
    std::unique_ptr<TRecordingView> window;
    std::vector<std::string> boxes;
};

TEST_F(TreeViewWindowServer, TheTemplateAndTheRowsAreAskedForAndTheQuerysRowsShown) {
    ASSERT_GE(window->sent.size(), 2u);
    EXPECT_EQ(window->sent[0], "getTemplate \"location=V\",extension=qry,\"user=\",\"SOL_ID=101\"");
    EXPECT_EQ(window->sent[1], "uniViewRequest \"location=V\",extension=qry,\"user=\",\"SOL_ID=101\"");
    // Just one request carried a document, though at least two commands were sent.
    ASSERT_EQ(window->streams.size(), 1u);
    const std::filesystem::path file = roots.root() / "params.xml";
    {
        // Binary mode keeps the sent bytes unchanged for xmllint.
        std::ofstream out(file, std::ios::binary);
        out << window->streams[0];
    }
    EXPECT_EQ(test::XmllintXPath(file.string(), "name(/*)"), "QUERY_PARAMS");
    // LIMIT is marked hidden in the template, yet its value 10 still has to go to the server.
    EXPECT_EQ(test::XmllintXPath(file.string(), "string(/QUERY_PARAMS/PARAMETER[@name='LIMIT']/@value)"), "10");
    EXPECT_EQ(Rows(), QueryRows());
    EXPECT_EQ(window->lbCurrentName->text().toStdString(), "Faktury");
    EXPECT_TRUE(window->AddAvailable);
    EXPECT_EQ(window->StatusText(1), "Počet záznamů: 3");
    // Nothing was focused by the test, so this is the window's own choice after a load: the first
    // row.
    EXPECT_EQ(window->vstList->Text(window->vstList->FocusedNode(), 0), "Faktura 1");
}

TEST_F(TreeViewWindowServer, ARefreshKeepsTheFocusedRowAndADeletedRowLeaves) {
    PVirtualNode second = window->vstList->GetNextSibling(window->vstList->GetFirst());
    window->vstList->SetFocusedNode(second);
    // Faktura 0 sorts to the front and pushes Faktura 2 from second place to third, so a refresh
    // that kept the position and not the row would end on Faktura 1. The commit makes the row
    // visible to the server's connection.
    isql->Run("INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (6000, 101, 5, 'Faktura 0');\n"
              "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (101, 6000, 0);\ncommit;\n");
    window->acRefresh->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return window->vstList->TotalCount() == 4 && window->PendingLoads == 0; }));
    EXPECT_EQ(Rows(), QueryRows());
    EXPECT_EQ(window->vstList->Text(window->vstList->FocusedNode(), 0), "Faktura 2");
    // Leaves the focused row as the only selected one, so a single object is deleted.
    window->vstList->clearSelection();
    window->vstList->SetSelected(window->vstList->FocusedNode(), true);
    // Drops the commands of the loads, so that sent[0] is the first one of the deletion.
    window->sent.clear();
    window->DeleteSelected();
    ASSERT_FALSE(window->sent.empty());
    EXPECT_EQ(window->sent[0].rfind("deleteObject ", 0), 0u) << window->sent[0];
    ASSERT_TRUE(test::WaitUntil([&] { return window->vstList->TotalCount() == 3; })) << window->StatusText(2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Faktura 0", "Faktura 1", "Faktura 3"}));
    // The record stays in OBJECTS with its flag raised from 0 to 1, which is enough for the
    // query's STATE_FLAG = 0 condition to leave it out.
    EXPECT_EQ(Value("select STATE_FLAG as V from OBJECTS where OBJECT_ID = 6002"), "1");
}

}  // namespace
}  // namespace kx
