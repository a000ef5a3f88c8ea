// The library wizard on a logged-in connection to the real KxSrv4: a user
// who is no administrator is refused before anything goes out; an
// administrator's scheme reaches the server under its name, quotes and
// commas included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "client/ui/library/library_window.h"
#include "client/ui/objects/objects_server.h"
#include "library_fixture.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

// Gives the shared server fixture a name of its own, so that the suite can be instantiated with
// its own set of schema generations.
class SolutionLibraryServer : public test::ObjectsServer {};

TEST_P(SolutionLibraryServer, SolutionLibraryRefusesAUserWhoIsNoAdministrator) {
    // The level is lowered before the window gets the connection, so the wizard meets a user
    // without the administrator's rights from the start.
    session->DbInfo.SecurityLevel = 1;
    TfrmLibrary window;
    window.SetConnection(&rec);
    // Drops what was sent while connecting; whatever is in the list afterwards comes from Next
    // alone.
    sent.clear();
    window.Next();
    EXPECT_EQ(window.Page(), TLibPage::Finish);
    EXPECT_EQ(window.reReport->toPlainText().toStdString(), "Knihovnu řešení může používat jen správce databáze.");
    // The streamed front() is evaluated only when the expectation fails, and then the list has an
    // element.
    EXPECT_TRUE(sent.empty()) << sent.front();
}

TEST_P(SolutionLibraryServer, SolutionLibraryTheSchemeKeepsItsNameOnTheServer) {
    TfrmLibrary window;
    window.SetAdminMode();
    window.SetConnection(&rec);
    window.LoadCompInfo(test::GoldenLibrary());
    window.CheckEntry(TLibView::Classes, 0, true);
    // The handler is set up before the click because the name dialog is modal. The ASSERT inside
    // it leaves only the handler, not the test.
    test::OnModal([](QWidget* dialog) {
        ASSERT_EQ(dialog->objectName(), "frmInputNameNote");
        dialog->findChild<QLineEdit*>("edInput")->setText("a \"b\", c");
        dialog->findChild<QPushButton*>("sbOK")->click();
    });
    window.sbSaveScheme->click();
    EXPECT_FALSE(window.sbSaveScheme->isEnabled());
    // The button stays disabled while the scheme is on its way and is enabled again at the end,
    // which serves as the sign that the server's row can be read.
    ASSERT_TRUE(test::WaitUntil([&] { return window.sbSaveScheme->isEnabled(); }, 30000));
    ASSERT_FALSE(sent.empty());
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(sent.back().rfind("uploadTypeLibScheme ", 0), 0u) << sent.back();
    const std::string stored =
        IsqlValue("SELECT CAST(DEFINITION AS VARCHAR(8000)) FROM SELECTIONS WHERE NAME = '_tlscheme'");
    // The quotes come back as entities inside the attribute, and the comma has not cut the name
    // short.
    EXPECT_NE(stored.find("name=\"a &quot;b&quot;, c\""), std::string::npos) << stored;
}

INSTANTIATE_TEST_SUITE_P(Generations, SolutionLibraryServer, ::testing::Values(test::SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
