// The History page against the real KxSrv4: the server's rows listed, the
// kind buttons, deletion by an administrator (the eight sections sent, the
// rows gone on 3.x, refused on 4.x, the list asked for again either way),
// a lower level without the action, and the report rendered by xsltproc.
#include <gtest/gtest.h>

#include <QToolButton>

#include <filesystem>

#include "client/core/records/record_keys.h"
#include "client/core/session/session_info.h"
#include "client/ui/reports/list_report.h"
#include "client/ui/objects/objects_server.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"
#include "support/xmllint_xpath.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Opens the objects window on the history of one object. Commands sent are read from sent,
// documents from streams and message boxes from boxes; the helpers clear or fill these, so their
// order within a test matters.
class ObjectHistoryServer : public test::ObjectsServer {
protected:
    // On 4.x the key is known from the seeded data; on 3.x both halves are read from the row with
    // that name.
    TRPL_KEY Fifth() {
        if (v4) return {1, 5};
        return {std::stoll(IsqlValue("select rpl_guid_db from objects where name='Pátý'")),
                std::stoll(IsqlValue("select rpl_guid_id from objects where name='Pátý'"))};
    }
    // The window on the History page of the object, its rows read.
    std::unique_ptr<TfrmObjects4> OpenHistory() {
        auto window = OpenWindow();
        // Each box is answered with Yes at once, and its text and detail are kept so that tests
        // can count and read them.
        window->MessageBox = [this](uint8_t, const std::string& text, const std::string& detail) {
            boxes.push_back(text + detail);
            return IDYES;
        };
        EXPECT_TRUE(Settled(*window));
        // The history page is chosen before the object is focused, so that focusing it loads its
        // history. Clearing sent in between leaves only the commands caused by that focus.
        window->SetDetailIndex(2);
        EXPECT_TRUE(Settled(*window));
        sent.clear();
        window->vstTree->SetFocusedNode(window->FindNode(Fifth()));
        // The key is checked together with the loaded flag, because the flag alone could still
        // belong to the object shown before.
        EXPECT_TRUE(WaitUntil([&] { return window->DetailKey == Fifth() && window->HistoryLoaded; }));
        EXPECT_TRUE(Settled(*window));
        EXPECT_TRUE(WaitUntil([&] { return window->vstHistory->TotalCount() > 0; }));
        return window;
    }
    // Walks the top-level rows and counts those marked visible, so rows hidden by the kind buttons
    // are passed over.
    size_t Shown(TfrmObjects4& w) {
        size_t n = 0;
        for (PVirtualNode r = w.vstHistory->GetFirst(); r; r = w.vstHistory->GetNextSibling(r)) n += r->Visible ? 1 : 0;
        return n;
    }
    // Searching backwards from position 0 can only match at the start of the line, so this counts
    // commands by name whatever their arguments are.
    size_t Count(const std::string& prefix) const {
        return std::count_if(sent.begin(), sent.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    void SelectAll(TfrmObjects4& w) {
        for (PVirtualNode r = w.vstHistory->GetFirst(); r; r = w.vstHistory->GetNextSibling(r))
            w.vstHistory->SetSelected(r, true);
        // The selection is made in code, so the actions are brought up to date here explicitly.
        w.UpdateHistoryActions();
    }
    test::TempDir dir;
};

TEST_P(ObjectHistoryServer, TheServersRowsAreListedAndFiltered) {
    auto window = OpenHistory();
    TfrmObjects4& w = *window;
    EXPECT_EQ(Count("getHistoryForObject"), 1u);
    EXPECT_EQ(sent.front().rfind("getHistoryForObject ,\"key=" + KeyToStr(Fifth()) + "\"", 0), 0u) << sent.front();
    // The present place is among them, and it names the parent.
    bool present = false;
    // The place of the current row in the list is not assumed, so all rows are walked. Column 1
    // holds the event text and column 2 the parent's name.
    for (PVirtualNode r = w.vstHistory->GetFirst(); r; r = w.vstHistory->GetNextSibling(r)) {
        const TObjHistRow* row = w.HistoryRow(r);
        if (row->IsCurrent) {
            present = true;
            EXPECT_EQ(w.vstHistory->Text(r, 1), LangConst("STR_OBJHISTEVENT_0", ""));
            EXPECT_EQ(w.vstHistory->Text(r, 2), "Alfa");
        }
    }
    EXPECT_TRUE(present);
    EXPECT_EQ(Shown(w), w.vstHistory->TotalCount());
    // All rows are selected first, to show that hiding rows also takes them out of the selection
    // and turns both actions off.
    SelectAll(w);
    for (QToolButton* button : w.HistoryButtons) button->setChecked(false);
    EXPECT_EQ(Shown(w), 0u);
    EXPECT_TRUE(w.vstHistory->SelectedNodes().empty());
    EXPECT_FALSE(w.acHistoryToReport->isEnabled());
    EXPECT_FALSE(w.acDelObjHist->isEnabled());
    w.HistoryButtons[0]->setChecked(true);
    // How many rows come back depends on the database, so only more than none is required.
    EXPECT_GT(Shown(w), 0u);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_P(ObjectHistoryServer, AnAdministratorDeletesTheSelectedRowsAndTheListComesAgain) {
    if (!v4) {
        // Moved away and back: places of the past to list.
        const std::string fifth = "where name='Pátý'";
        Isql({"UPDATE OBJECTS SET PARENT_OBJECTS_DB=(SELECT RPL_GUID_DB FROM OBJECTS WHERE NAME='Beta'), "
              "PARENT_OBJECTS_ID=(SELECT RPL_GUID_ID FROM OBJECTS WHERE NAME='Beta') " + fifth});
        Isql({"UPDATE OBJECTS SET PARENT_OBJECTS_DB=(SELECT RPL_GUID_DB FROM OBJECTS WHERE NAME='Alfa'), "
              "PARENT_OBJECTS_ID=(SELECT RPL_GUID_ID FROM OBJECTS WHERE NAME='Alfa') " + fifth});
    }
    auto window = OpenHistory();
    TfrmObjects4& w = *window;
    // The count of stored places is used on 3.x only; on 4.x both strings stay empty and no query
    // is run.
    const std::string stored = v4 ? std::string()
                                  : "select count(*) from location_history where objects_db=" +
                                        std::to_string(Fifth().DbID) + " and objects_id=" + std::to_string(Fifth().ID);
    const std::string before = v4 ? std::string() : IsqlValue(stored);
    // The security level comes with the database info, which arrives later, hence the wait before
    // the delete action is checked.
    session->LoadDBInfo();
    ASSERT_TRUE(WaitUntil([&] { return session->GetSecurityLevel() == kSecurityAdmins; }));
    SelectAll(w);
    ASSERT_TRUE(w.acDelObjHist->isEnabled());
    // Below the administrators' level the action is not there.
    session->DbInfo.SecurityLevel = 1;
    // Assigning the level does not touch the action by itself; it is recomputed here, and again
    // once the administrators' level is back for the deletion.
    w.UpdateHistoryActions();
    EXPECT_FALSE(w.acDelObjHist->isEnabled());
    session->DbInfo.SecurityLevel = kSecurityAdmins;
    w.UpdateHistoryActions();
    // From here on, sent and streams hold only what the deletion causes.
    sent.clear();
    streams.clear();
    w.acDelObjHist->trigger();
    ASSERT_EQ(Count("deleteObjectHistory"), 1u);
    const auto file = dir / "deleted.xml";
    test::WriteFile(file, streams.back());
    const char* sections[] = {"LOCATION",   "CONTENT",   "CONTENT_RECYCLED", "PROPERTIES", "PROPERTIES_RECYCLED",
                              "RELATIONS", "REL_PROPS", "REL_PROPS_RECYCLED"};
    // XPath counts from 1 and the loop from 0, so i = 2 asks for the third element,
    // CONTENT_RECYCLED. A section must be there even when it has no rows.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(test::XmllintXPath(file, "name(/DATASET/*[" + std::to_string(i + 1) + "])"), sections[i]);
    ASSERT_TRUE(WaitUntil([&] { return Count("getHistoryForObject") == 1; }));
    ASSERT_TRUE(Settled(w));
    if (v4) {
        ASSERT_EQ(boxes.size(), 2u);  // the question, then the refusal
        EXPECT_NE(boxes[1].find("UNSAFE"), std::string::npos) << boxes[1];
    } else {
        EXPECT_EQ(boxes.size(), 1u) << boxes.back();
        // The records listed go; those the list folds into the present place stay.
        const int listed = std::stoi(test::XmllintXPath(file, "count(/DATASET/LOCATION/R)"));
        // Without a listed place, the next check would also pass for a deletion that did nothing.
        // With 3 stored and 2 listed, 1 must remain.
        ASSERT_GT(listed, 0);
        EXPECT_EQ(std::stoi(IsqlValue(stored)), std::stoi(before) - listed);
    }
}

TEST_P(ObjectHistoryServer, TheReportIsWrittenAndRendered) {
    auto window = OpenHistory();
    TfrmObjects4& w = *window;
    const std::filesystem::path templates = ClientFolders().InstallTemplatesFolder;
    std::filesystem::create_directories(templates);
    // The test runs once for each generation, so the stylesheet may already be there from the run
    // before; overwriting keeps the copy from failing.
    std::filesystem::copy_file(std::filesystem::path(KX_SOURCE_DIR) / "data/Templates/TreeGrid.xsl",
                               templates / "TreeGrid.xsl", std::filesystem::copy_options::overwrite_existing);
    std::string shown;
    // Takes the place of showing the report and keeps its path; a path still empty after the
    // trigger means no report was made.
    w.OnShowReport = [&](const std::string& file) { shown = file; };
    w.HistoryButtons[1]->setChecked(false);
    ASSERT_TRUE(w.acHistoryToReport->isEnabled());
    w.acHistoryToReport->trigger();
    ASSERT_FALSE(shown.empty()) << (boxes.empty() ? "" : boxes.back());
    EXPECT_EQ(std::filesystem::path(shown).filename().string(), ListReportFileName(w.HistoryReportTitle(),
                                                                                  ConnectionDisplayName(&rec, "localhost")));
    EXPECT_NE(std::filesystem::path(shown).filename().string().find(w.NodeData(w.FindNode(Fifth()))->Name),
              std::string::npos);
    // Taking parent_path of the folder as well drops the separator it ends with: "a/b/" becomes
    // "a/b", the same form as the parent of "a/b/file".
    EXPECT_EQ(std::filesystem::path(shown).parent_path(), std::filesystem::path(ClientFolders().ReportsFolder).parent_path());
    EXPECT_EQ(test::XmllintXPath(shown, "count(/TREE_GRID//NODE) > 0"), "true");
    // Only the report is passed, so xsltproc takes the stylesheet from the report's own
    // xml-stylesheet instruction; --nonet keeps it off the network.
    const test::ProcessResult html = test::RunProcess({"xsltproc", "--nonet", shown});
    EXPECT_EQ(html.exitCode, 0) << html.output;
    EXPECT_NE(html.output.find("Alfa"), std::string::npos) << html.output.substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(Generations, ObjectHistoryServer,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3), test::GenerationName);

}  // namespace
}  // namespace kx
