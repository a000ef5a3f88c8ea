// The main window's import action and command: the chooser over the active
// database, its script answers routed to it only while it runs.
#include "main_form_server.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include "client/ui/import/impwiz.h"
#include "client/ui/import/outlook_sync.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

TEST_F(MainFormServer, TheImportActionOpensTheChooserForTheActiveDatabase) {
    auto main = MakeMainWithA();
    TConnectionRec* a = Db(*main, "A");
    ASSERT_EQ(main->GetActiveConnection(), a);
    TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(a, true);
    ASSERT_NE(session, nullptr);
    int done = 0;
    session->OnSqlTxtDone = [&](TKartexOpenDatabase&, const std::string&) { ++done; };
    std::string database;
    bool routed = false;
    test::OnModal([&](QWidget* modal) {
        auto* chooser = qobject_cast<TfrmImpWiz*>(modal);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser, ImportWizard);
        database = chooser->lbDatabase->text().toStdString();
        // Both built-in imports are offered.
        EXPECT_EQ(chooser->lvPlugins->topLevelItemCount(), 2);
        session->OnSqlTxtDone(*session, "");  // reaches the chooser, not the handler before
        routed = chooser->pcImp->currentWidget() == chooser->tsFinish && chooser->ImportSucceeded;
        chooser->sbCancel->click();
    });
    main->acImport->trigger();
    EXPECT_EQ(database, ConnectionDisplayName(a));
    EXPECT_TRUE(routed);
    EXPECT_EQ(ImportWizard, nullptr);
    EXPECT_EQ(done, 0);
    session->OnSqlTxtDone(*session, "");
    EXPECT_EQ(done, 1);
}

TEST_F(MainFormServer, TheImportCommandWithAPlugInRunsTheChooserUnattended) {
    auto main = MakeMainWithA();
    // No such module: the chooser closes by itself without running anything.
    main->RunImportChooser("Missing.so", "plugin=Missing.so");
    EXPECT_EQ(ImportWizard, nullptr);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

// The Outlook action opens the wizard by the range on the active database;
// only a synchronisation that changed data reloads the database.
TEST_F(MainFormServer, TheOutlookActionOpensTheWizardByTheRangeAndReloadsAfterAChange) {
    auto main = MakeMainWithA();
    TConnectionRec* a = Db(*main, "A");
    ASSERT_TRUE(main->acOutlookSync->isEnabled());
    const TOutlookSyncWizard installed = OutlookSyncWizard();
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        std::vector<TConnectionRec*> opened;
        OutlookSyncWizard() = [&](TConnectionRec* connection, const std::vector<TRPL_KEY>& objects,
                                  const std::vector<TRPL_KEY>& classes, const QRect& rect) {
            EXPECT_TRUE(objects.empty() && classes.empty() && rect.isEmpty());
            opened.push_back(connection);
            return changed;
        };
        main->TimerWait.stop();
        main->ReloadConnectionTarget = nullptr;
        main->acOutlookSync->trigger();
        EXPECT_EQ(opened, std::vector<TConnectionRec*>{a});
        EXPECT_EQ(main->ReloadConnectionTarget, changed ? a : nullptr);
        EXPECT_EQ(main->TimerWait.isActive(), changed);
    }
    main->TimerWait.stop();
    OutlookSyncWizard() = installed;
}

}  // namespace
}  // namespace kx
