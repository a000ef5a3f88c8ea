// The home page editor is reached from the main window: its action opens
// the editor of the active connection, once per connection, where the
// connection's home page window stands.
#include <QAction>

#include "client/ui/homepage/hp_editor.h"
#include "main_form_server.h"
#include "support/fb_test_db.h"

namespace kx {
namespace {

class HomePageEditorMainWindow : public MainFormServer {};

TEST_F(HomePageEditorMainWindow, TheActionOpensTheEditorOfTheActiveConnection) {
    // Windows of a 4.x database work in its current solution.
    test::FbTestDb(test::FbTestDb::ExistingFile{}, this->a)
        .Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n");
    auto main = MakeMainWithA();
    TConnectionRec* a = Db(*main, "A");
    TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(a, true);
    ASSERT_TRUE(session && WaitUntil([&] { return session->DbInfo.SecurityLevel == 3; }, 15000));
    session->Solutions->SetActiveSolution(1);
    // The home page window of the connection tells the editor where to start.
    main->FormClasses.Register("TfrmHomePage", [](QWidget* owner, const std::string&) {
        return new TWaiting(owner, "TfrmHomePage");
    });
    TQVC_Form* home = main->ShowConnectionWindow("TfrmHomePage", a, false);
    ASSERT_NE(home, nullptr);
    home->setProperty("TemplateLocation", "Domov");
    QAction* action = main->findChild<QAction*>("acEditHomePage");
    ASSERT_NE(action, nullptr);
    action->trigger();
    auto* editor = qobject_cast<TfrmHPEditor*>(main->FindChildWindow("TfrmHPEditor", a));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetConnection(), a);
    EXPECT_TRUE(editor->AdministratorMode());
    EXPECT_EQ(editor->InitialLocation, "Domov");
    action->trigger();
    int editors = 0;
    for (TQVC_Form* form : main->ChildForms()) editors += form->ClassName() == "TfrmHPEditor";
    EXPECT_EQ(editors, 1);
}

}  // namespace
}  // namespace kx
