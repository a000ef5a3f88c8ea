// The search window against the real KxSrv4 on solution 17: the boxes the
// options name and the line they send, a failed search, restoring a row
// from the recycle bin, the saved result file and printing through the
// report template picker.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

#include "client/core/connections/connection_data.h"
#include "client/ui/pickers/object_picker_server.h"
#include "client/core/net/oms_request.h"
#include "client/ui/search/search_window.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/templates/template_popup.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/files/ini_file.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

using test::ObjectPickerServer;
using test::SchemaGeneration;
using test::WaitUntil;

// The window as the main window sees it: the requests it hands over.
class TRecordingSearch : public TfrmSearch4 {
public:
    // The texts are taken before reset, which destroys the request. The pointer is passed by
    // reference, so the caller is left with an empty one, as after a real hand-over.
    int ExecuteRequest(std::unique_ptr<TOMS_Request>& request) override {
        handed.push_back(request->GetName() + " " + request->GetParamsText());
        request.reset();
        return 0;
    }
    std::vector<std::string> handed;
};

class SearchWindowServer : public ObjectPickerServer {
protected:
    // Both templates have the caption Seznam, so the caption cannot tell them apart: the list
    // template is named SeznamMULTI and the other one Seznam. The base class's statements stay in
    // front, as the searches need its objects too.
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = ObjectPickerServer::SeedStatements();
        // A report template for lists of records, and one for single records.
        for (const char* special : {"MULTI", ""})
            s.push_back(std::string("INSERT INTO TEMPLATES (SOL_ID, NAME, EXTENSION, CAPTION, PRODUCTID, SPECIAL, "
                                    "TEMPLATE) VALUES (17, 'Seznam") +
                        special + "', 'rpt', 'Seznam', 'GENERAL', '" + special + "', '<REPORT/>')");
        return s;
    }
    // Waiting until idle lets the requests that connecting sends finish before a test looks at the
    // window. A failed ASSERT here leaves just this helper, and the calling test goes on.
    void Open(TfrmSearch4& window) {
        window.AfterOptionsChange();
        window.SetConnection(&rec);
        ASSERT_TRUE(Idle());
    }
    // The search is answered later, through the event loop, so the results may be read once the
    // state is back at rsIdle. The action must have left that state when trigger returns, as the
    // wait ends at the first idle state it sees.
    void SearchFor(TfrmSearch4& window, const std::string& text) {
        window.cbText->setEditText(QString::fromStdString(text));
        window.acSearch->trigger();
        ASSERT_TRUE(WaitUntil([&] { return window.Search.State == rsIdle; }));
    }
    // The names come in the order of this list and not in the order the options were given, so
    // expected values must follow it.
    std::vector<std::string> Checked(TfrmSearch4& w) {
        std::vector<std::string> names;
        for (QCheckBox* b : {w.cbName, w.cbLabel, w.cbNote, w.cbRelations, w.cbProperties, w.cbRecycleBin,
                             w.cbDetailed, w.cbGUID})
            if (b->isChecked()) names.push_back(b->objectName().toStdString());
        return names;
    }
};

// The option word props checks cbProperties and goes to the server as properties. Match 2 is sent
// as match=all; it is set after CheckOptions, so the line shows the later choice.
TEST_P(SearchWindowServer, SearchWindowOptionsCheckExactlyTheNamedBoxesAndSendOneLine) {
    TfrmSearch4 window;
    Open(window);
    window.SetMatch(0);
    window.SetAdvancedVisible(true);
    window.CheckOptions("name,props");
    EXPECT_TRUE(window.AdvancedVisible());
    EXPECT_EQ(Checked(window), (std::vector<std::string>{"cbName", "cbProperties"}));
    window.SetMatch(2);
    // Drops what opening the window sent, so that the check below sees this search alone.
    sent.clear();
    SearchFor(window, "abc");
    EXPECT_EQ(Sent("search "), std::vector<std::string>{
                                   "search \"maxrecs=100\",\"text=abc\",match=all,\"scope=name,properties\",SOL_ID=17,Case=0"});
}

TEST_P(SearchWindowServer, SearchWindowFailedSearchShowsTheServersText) {
    TfrmSearch4 window;
    Open(window);
    // Name and label together: the server refuses the search.
    window.CheckOptions("name,label");
    SearchFor(window, "Top");
    EXPECT_NE(window.StatusText, "");
    // The window is not shown here, so isVisible would be false in any case; isHidden tells
    // whether the label itself was hidden.
    EXPECT_FALSE(window.lbStatus->isHidden());
    EXPECT_EQ(window.vstList->GetFirst(), nullptr);
}

// The same node is used before and after the restore, so the row must be updated in place and not
// rebuilt.
TEST_P(SearchWindowServer, SearchWindowRestoreClearsTheRowsRecycleBinFlag) {
    TfrmSearch4 window;
    Open(window);
    window.CheckOptions("name,recycle");
    SearchFor(window, "Gone");
    ASSERT_EQ(window.StatusText, "");
    PVirtualNode gone = window.vstList->GetFirst();
    ASSERT_NE(gone, nullptr);
    ASSERT_EQ(window.RowData(gone)->Data.StateFlag, 1);
    window.vstList->SetFocusedNode(gone);
    // Whether Restore is enabled depends on the focused row, so the focus is set first and the
    // actions are then refreshed by hand.
    window.UpdateActions();
    ASSERT_TRUE(window.acRestore->isEnabled());
    window.acRestore->trigger();
    ASSERT_TRUE(WaitUntil([&] { return window.RowData(gone)->Data.StateFlag == 0; }));
    // The row's flag is the window's own copy. The database is asked separately to show that the
    // server stored the change.
    EXPECT_EQ(IsqlValue("select STATE_FLAG from OBJECTS where OBJECT_ID=-24"), "0");
}

TEST_P(SearchWindowServer, SearchWindowWritesAtMostAThousandRowsAndRestoresThemSimply) {
    {
        // The inner block destroys the first window before the second opens, so the rows can pass
        // between them through the saved file alone.
        TfrmSearch4 window;
        Open(window);
        for (int i = 0; i < 1200; ++i) {
            TSearchRow row;
            row.Data.Key = {0, i + 1};
            row.Data.Name = "Row " + std::to_string(i);
            row.DetailText = "detail";
            window.AddRow(row);
        }
        window.SaveSettings(true);
        const TIniDocument ini = TIniDocument::Load(window.ResultFileName());
        EXPECT_EQ(ini.ReadSections().size(), 1000u);
        // Sections are numbered from 0, so 999 is the last of the thousand. It holds Row 999,
        // which shows that the first thousand of the 1200 rows are kept and the rest dropped.
        EXPECT_EQ(ini.ReadString("999", "Name", ""), "Row 999");
    }
    TfrmSearch4 again;
    Open(again);
    size_t rows = 0;
    for (PVirtualNode n = again.vstList->GetFirst(); n; n = again.vstList->GetNextSibling(n)) {
        ++rows;
        // Each row was added with a detail text, but it does not come back from the file.
        EXPECT_EQ(again.RowData(n)->DetailText, "");
    }
    EXPECT_EQ(rows, 1000u);
}

TEST_P(SearchWindowServer, SearchWindowPrintHandsShowReportForEveryRowOnlyWhenATemplateIsChosen) {
    TRecordingSearch window;
    Open(window);
    // No rows: nothing to print.
    window.UpdateActions();
    EXPECT_FALSE(window.acPrint->isEnabled());
    for (int id : {-20, -23}) {
        TSearchRow row;
        row.Data.Key = {17, id};
        row.Data.Name = "Row";
        window.AddRow(row);
    }
    // One row selected: the print still takes every row.
    window.vstList->SetFocusedNode(window.vstList->GetFirst());
    window.UpdateActions();
    ASSERT_TRUE(window.acPrint->isEnabled());
    // The real picker, which asks for list templates; cancelled, nothing goes.
    sent.clear();
    // The handler must be set before the action is triggered, because trigger does not return
    // until the dialog closes. It waits for the headers before cancelling, so the request for them
    // has certainly been sent when it is checked below.
    test::OnModal([](QWidget* modal) {
        auto* popup = qobject_cast<TfrmTmplPopup*>(modal);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return popup->Tree->HeadersLoaded; }));
        popup->sbCancel->click();
    });
    window.acPrint->trigger();
    EXPECT_TRUE(window.handed.empty());
    ASSERT_EQ(Sent("getTemplateHeaders ").size(), 1u);
    EXPECT_NE(Sent("getTemplateHeaders ")[0].find("\"special=MULTI\""), std::string::npos)
        << Sent("getTemplateHeaders ")[0];
    // Chosen: one request over both rows' keys and the template's location.
    std::string picked;
    // The reference to picked is valid because the handler runs inside the trigger call below.
    test::OnModal([&picked](QWidget* modal) {
        auto* popup = qobject_cast<TfrmTmplPopup*>(modal);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return popup->Tree->HeadersLoaded; }));
        PVirtualNode node = popup->Tree->vstTemplates->GetFirst();
        // The top node may be a group, so the walk goes down through first children to a node
        // without any, which is the template itself.
        while (node && popup->Tree->vstTemplates->GetFirstChild(node))
            node = popup->Tree->vstTemplates->GetFirstChild(node);
        ASSERT_NE(node, nullptr);
        popup->Tree->vstTemplates->SetFocusedNode(node);
        picked = popup->Tree->vstTemplates->Text(node, 0);
        popup->sbOK->click();
    });
    window.acPrint->trigger();
    EXPECT_EQ(picked, "Seznam");
    // Each key is quoted because it contains a comma, and those quotes are doubled inside the
    // quoted enum_obj value. The location carries the template's name SeznamMULTI, while the
    // picker showed its caption Seznam.
    EXPECT_EQ(window.handed,
              std::vector<std::string>{"system.showReport \"enum_obj=\"\"17,-20\"\",\"\"17,-23\"\"\",tmplLocation=SeznamMULTI"});
}

// A TEST_P suite runs just for the values listed here, so without this line none of the tests
// above would run.
INSTANTIATE_TEST_SUITE_P(Gen, SearchWindowServer, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
