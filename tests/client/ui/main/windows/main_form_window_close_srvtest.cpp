// Windows of the main window closed by the window system's close request
// (the title bar), against the real KxSrv4: the window goes from the Windows
// menu and the window tabs, and its menu entry opens one window again.
#include <QAction>
#include <QMenu>
#include <QPointer>

#include "client/ui/framework/window_list.h"
#include "client/ui/main/main_form_server.h"
#include "support/fb_test_db.h"

namespace kx {
namespace {

class WindowCloseServer : public MainFormServer {
protected:
    // The captions the Windows menu lists, as it shows them.
    static QStringList WindowsMenu(TfrmMain& main) {
        emit main.miWindows->aboutToShow();
        QStringList captions;
        bool listed = false;
        for (QAction* item : main.miWindows->actions()) {
            if (item->objectName() == "miWindowListSep") listed = true;
            else if (listed) captions << item->text();
        }
        return captions;
    }
    static std::vector<TQVC_Form*> Shown(TfrmMain& main, const std::string& className) {
        std::vector<TQVC_Form*> forms;
        for (TQVC_Form* form : main.ChildForms())
            if (form->ClassName() == className && !form->isHidden()) forms.push_back(form);
        return forms;
    }
    static int Listed(const TQVC_Form* form) {
        TWindowList& list = WindowListInstance();
        int count = 0;
        for (int i = 0; i < list.GetCount(); ++i) count += list.GetItem(i).Form == form;
        return count;
    }
};

TEST_F(WindowCloseServer, AWindowClosedByItsTitleBarLeavesTheListsAndItsEntryOpensOneAgain) {
    test::FbTestDb(test::FbTestDb::ExistingFile{}, a)
        .Run("insert into SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) values (1, 'One', 'h1');\ncommit;\n");
    auto main = MakeMainWithA();
    TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(Db(*main, "A"), true);
    ASSERT_TRUE(session && WaitUntil([&] { return session->DbInfo.SecurityLevel == 3; }, 15000));
    session->Solutions->SetActiveSolution(1);  // the 4.x windows work in a solution
    struct TCase {
        const char* Action;
        std::string ClassName;
    } cases[] = {  // the bookmarks window is the program's own: the journey closes it
        {"acSelections", "TfrmSelections4"}, {"acLocks", "TfrmLocks4"},     {"acRecycleBin", "TfrmRecycleBin"},
        {"acSearch", "TfrmSearch4"},         {"acLibrary", "TfrmLibrary"},     {"acReminders", "TfrmReminders4"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ClassName);
        QAction* entry = main->findChild<QAction*>(c.Action);
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        ASSERT_TRUE(WaitUntil([&] { return Shown(*main, c.ClassName).size() == 1; }));
        QPointer<TQVC_Form> window = Shown(*main, c.ClassName).front();
        const QString caption = window->windowTitle();
        ASSERT_TRUE(WindowsMenu(*main).contains(caption)) << caption.toStdString();
        // The title bar's close button: the window system's close request.
        window->close();
        test::DrainEvents();
        EXPECT_FALSE(WindowsMenu(*main).contains(caption)) << "closed, it is still under Windows";
        EXPECT_EQ(window ? Listed(window) : 0, 0);
        entry->trigger();
        EXPECT_TRUE(WaitUntil([&] { return Shown(*main, c.ClassName).size() == 1; }));
        int windows = 0;
        for (TQVC_Form* form : main->ChildForms()) windows += form->ClassName() == c.ClassName && !form->Destroying();
        EXPECT_EQ(windows, 1) << "one window of its kind";
        EXPECT_EQ(WindowsMenu(*main).count(caption), 1);
        for (TQVC_Form* form : Shown(*main, c.ClassName)) form->close();
        test::DrainEvents();
    }
}

}  // namespace
}  // namespace kx
