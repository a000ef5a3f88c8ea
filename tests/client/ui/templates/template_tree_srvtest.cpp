// The template tree against the real KxSrv4 on a schemer database: the
// headers request and its folders, uploads of streams and files (an invalid
// file is skipped, the next still goes), a refused upload reaching the
// handler, delete, and the picker.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTemporaryDir>
#include <QUrl>

#include <fstream>
#include <string>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/templates/template_popup.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/language/language_manager.h"
#include "support/fb_test_db.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::WaitUntil;

// Runs the template tree frame and the picker against a live server and compares three views of
// the result: the frame's nodes, the rows isql reads from the database, and the server's log.
// SetUp builds the chain of database, server, login, session and frame, in which each link needs
// the one before. Requests are answered asynchronously, so the tests wait on HeadersLoaded, Busy
// or a callback before they check anything. ReportDoc makes the smallest report the tests upload.
std::string ReportDoc(const std::string& name, const std::string& category) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"" + name + "\" cathegory=\"" + category +
           "\" for=\"GENERAL\"><MAIN kind=\"html\"><![CDATA[x]]></MAIN></REPORT>";
}

class TemplateTreeOnServer : public ::testing::Test {
protected:
    TemplateTreeOnServer() : manager(&ui) {}

    // The solution row is inserted and the database listed before the server starts, and the login
    // needs the running server. The session is then taken from the list for that login, and its
    // solution is set before the frame gets the connection. A failed ASSERT here makes gtest skip
    // the test body.
    void SetUp() override {
        test::QtApp();
        const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
        UseCompiledFiles = false;
        LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
        ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
        database = test::CreateSchemaDatabase(server.Root());
        checks = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        checks->Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\ncommit;\n");
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        SetOpenDatabases(&list);
        TKartexOpenDatabase* session = list.GetSession(&rec);
        ASSERT_NE(session, nullptr);
        session->Solutions->ForceActiveSolution(1);
        TTemplTreeSettings settings;
        settings.Kinds = TemplateKindBit(tkReport);
        frame = std::make_unique<TfrmTemplTree>(nullptr, settings, nullptr);
        frame->OnUploadFailure = [this](const std::string& text) { failures.push_back(text); };
        // Answers the delete confirmation straight away, so triggering the action does not stop at
        // a question.
        frame->ConfirmDelete = [] { return true; };
        frame->SetConnection(&rec);
    }
    // Also runs when SetUp stopped early or a test released the frame itself; reset on a null
    // pointer does nothing. The frame goes first, while the session list and the connection it was
    // given still exist.
    void TearDown() override {
        frame.reset();
        SetOpenDatabases(nullptr);
        LanguageManager().ClearTexts();
    }

    void Refresh() {
        // Cleared first, because a true left from an earlier load would end the wait before the
        // new headers arrive.
        frame->HeadersLoaded = false;
        frame->RefreshTemplates();
        ASSERT_TRUE(WaitUntil([&] { return frame->HeadersLoaded; })) << server.ReadLog();
    }
    // Upload waits for the answer only, so tests call this before they start the next request. A
    // failed ASSERT leaves just this helper, and the calling test goes on.
    void Idle() { ASSERT_TRUE(WaitUntil([&] { return !frame->Busy(); })) << server.ReadLog(); }
    // Stores the template through the frame and waits for the answer.
    bool Upload(const std::string& location, const std::string& doc, std::string* error = nullptr) {
        TTemplateStorage storage;
        storage.Location = location;
        storage.Key.DbID = 1;
        int answers = 0;
        bool ok = false;
        const bool sent = frame->UploadTemplate(storage, doc,
                                                [&](TfrmTemplTree&, const TTemplateStorage&, const std::string& text,
                                                    bool success) {
                                                    ++answers;
                                                    ok = success;
                                                    if (error) *error = text;
                                                });
        // False can mean that the upload was not sent, that no answer came in time, or that the
        // server refused it. Only an answer fills in error, so its text tells a refusal from the
        // other two.
        if (!sent || !WaitUntil([&] { return answers == 1; })) return false;
        frame->OnTemplateUploaded = nullptr;
        return ok;
    }
    std::vector<std::string> Names(PVirtualNode parent) {
        std::vector<std::string> names;
        for (const auto& child : (parent ? parent : frame->vstTemplates->RootNode())->Children)
            names.push_back(frame->Nodes.NodeText(child.get()));
        return names;
    }
    // Reads past the server, so it shows what is really committed. NAME holds the template's
    // location and not the name in its document: look for "Inner", not "Vnitřní".
    std::string TemplateRows() {
        return checks->Run("SELECT NAME FROM TEMPLATES ORDER BY NAME;\n");
    }

    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> checks;
    // Must stay declared before manager, whose constructor receives its address. Members are
    // destroyed in reverse order, so ui also outlives manager.
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    std::unique_ptr<TfrmTemplTree> frame;
    std::vector<std::string> failures;
};

TEST_F(TemplateTreeOnServer, UploadedTemplatesAreRowsAndListUnderTheirFolders) {
    ASSERT_TRUE(Upload("Inner", ReportDoc("Vnitřní", "a\\b"))) << server.ReadLog();
    Idle();
    ASSERT_TRUE(Upload("Top", ReportDoc("Nahoře", ""))) << server.ReadLog();
    Idle();
    const std::string rows = TemplateRows();
    EXPECT_NE(rows.find("Inner"), std::string::npos) << rows;
    EXPECT_NE(rows.find("Top"), std::string::npos) << rows;

    Refresh();
    ASSERT_EQ(Names(nullptr), (std::vector<std::string>{"a", "Nahoře"}));
    PVirtualNode a = frame->vstTemplates->RootNode()->Children[0].get();
    ASSERT_EQ(Names(a), (std::vector<std::string>{"b"}));
    EXPECT_EQ(Names(a->Children[0].get()), (std::vector<std::string>{"Vnitřní"}));
    // SOL_ID=1 is the solution that SetUp made active.
    EXPECT_NE(ui.AllConsole().find(" getTemplateHeaders \"extensions=rpt\",langid=CZ,\"for=GENERAL,KARTEX\",\"SOL_ID=1\""),
              std::string::npos)
        << ui.AllConsole();

    // Deleting the inner folder's only template takes both folders along,
    // and the server's row goes too.
    Idle();
    frame->SelectTemplate("Inner");
    ASSERT_NE(frame->GetFocusedItem(), nullptr);
    int deleted = 0;
    frame->OnTemplateDeleted = [&](TfrmTemplTree&) { ++deleted; };
    // QAction::trigger does nothing while the action is disabled, so the enabled state must first
    // catch up with the new selection.
    frame->UpdateActions();
    frame->acDelTemplate->trigger();
    // Checked without waiting: the node and its emptied folders b and a leave the tree as soon as
    // the trigger returns. The row is checked only after the server has answered.
    EXPECT_EQ(Names(nullptr), (std::vector<std::string>{"Nahoře"}));
    ASSERT_TRUE(WaitUntil([&] { return deleted == 1; })) << server.ReadLog();
    EXPECT_EQ(TemplateRows().find("Inner"), std::string::npos);
}

TEST_F(TemplateTreeOnServer, AnInvalidFileIsSkippedAndTheNextUploads) {
    QTemporaryDir dir;
    const QString bad = dir.filePath("broken.rpt"), good = dir.filePath("Dobra.rpt");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the upload reads it.
    std::ofstream(bad.toStdString()) << "no template here";
    std::ofstream(good.toStdString()) << ReportDoc("Dobrá", "");
    // The test never asks for a refresh, so the flag can only turn true again through the reload
    // that follows the uploads.
    frame->HeadersLoaded = false;
    frame->UploadFiles({bad, good});
    ASSERT_TRUE(WaitUntil([&] { return frame->HeadersLoaded; })) << server.ReadLog();
    ASSERT_EQ(failures.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(failures[0].rfind("Error in template definition.", 0), 0u) << failures[0];
    EXPECT_EQ(Names(nullptr), (std::vector<std::string>{"Dobrá"}));
    const std::string rows = TemplateRows();
    EXPECT_NE(rows.find("Dobra"), std::string::npos) << rows;
    // The skipped file must be counted off as well, or the count would stay at 1.
    EXPECT_EQ(frame->UploadsExpected, 0);
}

// Files pasted from the file manager go as dropped ones do.
TEST_F(TemplateTreeOnServer, PastedFilesAreUploaded) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Dropped.rpt");
    std::ofstream(file.toStdString()) << ReportDoc("Upuštěná", "");
    // Allocated without a matching delete because the clipboard takes ownership in setMimeData.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile("/" + QString(300, 'x') + ".rpt")});
    QApplication::clipboard()->setMimeData(mime);
    frame->HeadersLoaded = false;
    QTest::keyClick(frame->vstTemplates, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return frame->HeadersLoaded; })) << server.ReadLog();
    EXPECT_EQ(Names(nullptr), (std::vector<std::string>{"Upuštěná"}));
    EXPECT_TRUE(failures.empty());  // the over-long name was never tried
    EXPECT_NE(TemplateRows().find("Dropped"), std::string::npos);
}

TEST_F(TemplateTreeOnServer, ARefusedUploadReachesTheHandler) {
    std::string error;
    // A location longer than the server stores.
    const std::string location(80, 'L');
    EXPECT_FALSE(Upload(location, ReportDoc("Dlouhá", ""), &error)) << server.ReadLog();
    EXPECT_NE(error.find("location=" + location), std::string::npos) << error;
    EXPECT_NE(error.find("err="), std::string::npos) << error;
    EXPECT_FALSE(frame->RefreshAfterUpload);
    // The refusal went to the handler passed with the upload, so it must not be reported a second
    // time through OnUploadFailure.
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(TemplateRows().find("LLL"), std::string::npos);
}

// Storing a template whose location another user's focused template holds
// deletes nothing: the upload alone stores it.
TEST_F(TemplateTreeOnServer, UploadBesideAnotherUsersTemplateDeletesNothing) {
    // ID 900 marks this row, so it can be told from one the upload creates under the same NAME.
    checks->Run("INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, CAPTION, PRODUCTID, TEMPLATE) "
                "VALUES (1, 900, 'Shared', 'rpt', 'Evina', 'GENERAL', '" + ReportDoc("Evina", "") + "');\ncommit;\n");
    Refresh();
    frame->SelectTemplate("Shared");
    TTemplateItem* focused = frame->Nodes.TemplateOf(frame->FindTemplateNode("Shared", {}));
    ASSERT_NE(focused, nullptr) << server.ReadLog();
    // Only the client's copy gets an owner; the row has none. To the frame, the focused template
    // now belongs to someone else while its location equals the one about to be stored.
    focused->Storage.User = "EVA";
    int deleted = 0;
    frame->OnTemplateDeleted = [&](TfrmTemplTree&) { ++deleted; };
    Idle();
    ASSERT_TRUE(Upload("Shared", ReportDoc("Moje", ""))) << server.ReadLog();
    EXPECT_EQ(deleted, 0);
    // The log is searched too, since the counter shows only deletions that were reported back to
    // the frame.
    EXPECT_EQ(server.ReadLog().find("deleteTemplate"), std::string::npos);
    const std::string rows = checks->Run("SELECT TEMPLATE_ID || ':' || NAME AS R FROM TEMPLATES;\n");
    EXPECT_NE(rows.find("900:Shared"), std::string::npos) << rows;
}

TEST_F(TemplateTreeOnServer, PickerSelectsTheGivenTemplateAndOkTakesIt) {
    ASSERT_TRUE(Upload("First", ReportDoc("První", ""))) << server.ReadLog();
    Idle();
    ASSERT_TRUE(Upload("Second", ReportDoc("Druhá", "x"))) << server.ReadLog();
    Idle();
    frame.reset();
    TTemplateStorage storage;
    storage.Location = "Second";
    TTemplateHeader header;
    // Registered before the picker opens, because SelectTemplateFromPopup does not return until
    // the dialog is closed.
    test::OnModal([](QWidget* modal) {
        auto* popup = qobject_cast<TfrmTmplPopup*>(modal);
        ASSERT_NE(popup, nullptr);
        // OK takes the selected template, and nothing can be selected until the headers have been
        // loaded.
        ASSERT_TRUE(WaitUntil([&] { return popup->Tree->HeadersLoaded; }));
        EXPECT_FALSE(popup->Tree->acDelTemplate->isVisible());
        popup->sbOK->click();
    });
    ASSERT_TRUE(SelectTemplateFromPopup(&rec, QRect(), TemplateKindBit(tkReport), {}, {}, storage, header, false));
    // storage carries the preselection in and the choice out. header went in empty, so its name
    // shows that the picker found the template, here inside folder x, and filled it in.
    EXPECT_EQ(storage.Location, "Second");
    EXPECT_EQ(header.Name, "Druhá");
    // Without a connection the call returns false, and no modal handler is registered for it.
    EXPECT_FALSE(SelectTemplateFromPopup(nullptr, QRect(), TemplateKindBit(tkReport), {}, {}, storage, header, false));
}

}  // namespace
}  // namespace kx
