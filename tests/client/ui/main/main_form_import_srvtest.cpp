// The main window's import action and command: the chooser over the active
// database, its script answers routed to it only while it runs.
#include "main_form_server.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include "client/ui/import/impwiz.h"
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

}  // namespace
}  // namespace kx
