// The module windows of the main window against the real KxSrv4: where a
// record is shown, single windows per connection, classes not built, and a
// cancelled new object's form (the server removes the object or keeps it).
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QPointer>

#include "client/ui/admin/classes/class_tree3.h"
#include "client/ui/admin/classes/classes_manager.h"
#include "client/ui/admin/schema/property_editor.h"

#include "client/core/options/kartex_conf.h"
#include "client/ui/objects/objects_window.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/records/object_records.h"
#include "common/ui/dialogs/message_dialog.h"
#include <QLineEdit>

#include "client/core/forms/object_form_select.h"
#include "client/ui/userforms/ufd_form.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "client/ui/main/main_form_server.h"
#include "support/fb_test_db.h"
#include "support/hex_text.h"
#include "client/core/caches/picture_list.h"
#include <QLabel>
#include <QLineEdit>

namespace kx {
namespace {

class ModuleWindowsServer : public MainFormServer {
protected:
    std::unique_ptr<TfrmMain> MakeLoggedIn() {
        auto main = MakeMainWithA();
        session = OpenDatabases()->FindByConnection(Db(*main, "A"), true);
        // The login finishes in the background, and security level 3 is taken as the sign that the
        // session is ready. EXPECT is used because an ASSERT cannot return from a function that
        // has a return value.
        EXPECT_TRUE(session && WaitUntil([&] { return session->DbInfo.SecurityLevel == 3; }, 15000));
        return main;
    }
    // Counts the windows the factory makes.
    void Register(TfrmMain& main, const std::string& className) {
        // The factory captures the fixture, so the main window it is registered in must not
        // outlive the test. The class name is captured by value, because the factory runs long
        // after Register has returned.
        main.FormClasses.Register(className, [this, className](QWidget* owner, const std::string&) {
            ++made[className];
            return new TWaiting(owner, className);
        });
    }
    // Counts the windows that are open now, by the name they report; made counts the ones ever
    // created by a registered factory, including those closed since.
    int Windows(TfrmMain& main, const std::string& className) {
        int count = 0;
        for (TQVC_Form* form : main.ChildForms()) count += form->ClassName() == className;
        return count;
    }
    // The class (1, 77) with a blue icon, its pictures as the icon library
    // writes them: icon files.
    void AddBlueClass() {
        // The class refers to icon 30, so the icon goes in first. The commit makes both rows
        // visible to the server, which reads them over its own connection.
        test::FbTestDb(test::FbTestDb::ExistingFile{}, a)
            .Run("INSERT INTO ICONS (ICON_ID, NAME, ICON_SMALL, ICON_LARGE) VALUES (30, 'Modra', x'" +
                 test::HexText(MakeIcoPicture(16, 0x0000FF)) + "', x'" +
                 test::HexText(MakeIcoPicture(32, 0x0000FF)) +
                 "');\nINSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, ICON_ID) VALUES (1, 77, 'Modrá', 30);\ncommit;\n");
    }
    // Gives an invalid colour when the node has no icon, which the tests use as their check for
    // "no picture yet". Pixel (8, 8) lies in the middle of the 16 by 16 image, away from its
    // edges.
    static QColor NodeColour(TVirtualStringTree& tree, PVirtualNode node) {
        const QVariant image = tree.OnGetCellData(node, -1, Qt::DecorationRole);
        if (image.typeId() != QMetaType::QIcon) return {};
        return image.value<QIcon>().pixmap(16, 16).toImage().pixelColor(8, 8);
    }
    // Opens the database anew at each call, so that polling sees what the server has committed in
    // the meantime. The count comes back as text and is compared with "0" or "1".
    std::string ObjectCount(int id) {
        test::FbTestDb db(test::FbTestDb::ExistingFile{}, a);
        return db.Query("select count(*) as N from objects where object_id=" + std::to_string(id) + ";")[0]["N"];
    }

    TKartexOpenDatabase* session = nullptr;
    std::map<std::string, int> made;
};

TEST_F(ModuleWindowsServer, ShowObjectOpensTheEditFormForALevelZeroUserAndElseAnObjectsWindow) {
    auto main = MakeLoggedIn();
    TConnectionRec* a = Db(*main, "A");
    // The result tells the cases apart: 1 without a connection, 2 when the window cannot be
    // created, 0 when the object is being shown.
    EXPECT_EQ(main->ShowObject(nullptr, {1, 2}, false), 1);
    // Without its factory the objects window is not created.
    main->FormClasses.Register("TfrmObjects4", nullptr);
    EXPECT_EQ(main->ShowObject(a, {1, 2}, false), 2);
    // The factory is still missing here, so a result of 0 proves that level 0 does not go through
    // the objects window. The call leaves a request in the session instead.
    session->DbInfo.SecurityLevel = 0;
    EXPECT_EQ(main->ShowObject(a, {1, 2}, false), 0);
    EXPECT_NE(session->ObjectRequest, nullptr);
    EXPECT_EQ(Windows(*main, "TfrmObjects4"), 0);
    session->DbInfo.SecurityLevel = 3;
    Register(*main, "TfrmObjects4");
    EXPECT_EQ(main->ShowObject(a, {1, 2}, false), 0);
    EXPECT_EQ(main->ShowObject(a, {1, 3}, false), 0);
    // Two different objects were shown, but the second reused the window the first had opened.
    EXPECT_EQ(made["TfrmObjects4"], 1);
    ASSERT_NE(main->FindChildWindow("TfrmObjects4", a), nullptr);
    // The command goes the same way.
    std::string errMess;
    EXPECT_EQ(main->ExecuteCommand(nullptr, "showObject", "\"key=1,4\"", {}, {}, errMess, false), 0) << errMess;
    EXPECT_EQ(made["TfrmObjects4"], 1);
}

TEST_F(ModuleWindowsServer, EditPropertyByKeyOpensAnEditorOnceAndBringsItBack) {
    auto main = MakeLoggedIn();
    // Named conn rather than a, because the fixture's own a is needed in the SQL calls of this
    // test and a local of that name would hide it.
    TConnectionRec* conn = Db(*main, "A");
    test::FbTestDb(test::FbTestDb::ExistingFile{}, a)
        .Run("insert into SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) values (1, 'One', 'h1');\n"
             "insert into PROPERTIES (PROPERTY_ID, NAME, KIND) values (-77, 'Klíč', 0);\ncommit;\n");
    // Windows of a 4.x database work in a solution.
    session->Solutions->SetActiveSolution(1);
    const auto edit = [&] {
        std::string errMess;
        // The key in the command, 0 and -77, is the one FindPropertyEditor looks for below; the
        // -77 is the PROPERTY_ID inserted above.
        const int result = main->ExecuteCommand(nullptr, "editProperty", "\"pkey=0,-77\"", {}, {}, errMess, false);
        EXPECT_TRUE(errMess.empty()) << errMess;
        return result;
    };
    EXPECT_EQ(edit(), 0);
    QPointer<TfrmProperty> editor = FindPropertyEditor(conn, {0, -77});
    ASSERT_TRUE(editor);
    // The editor is open before its data has come from the server, so the name has to be waited
    // for.
    ASSERT_TRUE(WaitUntil([&] { return editor->edName->text() == QString::fromUtf8("Klíč"); }));
    EXPECT_EQ(edit(), 0);
    EXPECT_EQ(Windows(*main, "TfrmProperty"), 1) << "the open editor comes to the front";
    editor->Closing = true;
    editor->Close();
    // Deleted here so that the editor is gone before the main window. If Close has already freed
    // it, the QPointer is null and the delete does nothing.
    delete editor.data();
}

TEST_F(ModuleWindowsServer, AdministrationWindowsOpenOncePerConnection) {
    auto main = MakeLoggedIn();
    TConnectionRec* a = Db(*main, "A");
    struct TCase {
        std::string ClassName;
        std::function<int(TConnectionRec*)> Show;
        int First;
    } cases[] = {
        {"TfrmSecurityMng4", [&](TConnectionRec* c) { return main->ShowSecurityManager(c); }, 1},
        {"TfrmRecycleBin", [&](TConnectionRec* c) { return main->ShowRecycleBin(c); }, 0},
    };
    // Each row goes through the results in turn: 1 without a connection, 2 without a factory, then
    // the first opening and a repeat. First is separate because the security manager answers 1
    // when its window is made and the recycle bin 0; both answer 0 once the window exists.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ClassName);
        EXPECT_EQ(c.Show(nullptr), 1);
        main->FormClasses.Register(c.ClassName, nullptr);
        EXPECT_EQ(c.Show(a), 2);  // no factory
        Register(*main, c.ClassName);
        EXPECT_EQ(c.Show(a), c.First);
        EXPECT_EQ(c.Show(a), 0);
        EXPECT_EQ(made[c.ClassName], 1);
        EXPECT_EQ(main->FindChildWindow(c.ClassName, a)->GetConnection(), a);
    }
    // The rights of a record: the dialog of the database's generation, 1
    // when cancelled, 2 without a connection.
    EXPECT_EQ(main->ShowRecordRights(nullptr, {1, 2}, "objects"), 2);
    std::string shown;
    // ShowRecordRights does not return while its dialog is open, so the closing must be scheduled
    // beforehand and runs inside the dialog's own event loop. The inner wait covers the timer
    // firing before the dialog is up.
    QTimer::singleShot(0, [&] {
        WaitUntil([&] { return QApplication::activeModalWidget() != nullptr; });
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            // The name is copied while the dialog exists; it is checked only after the call has
            // returned.
            shown = dialog->objectName().toStdString();
            dialog->close();
        }
    });
    EXPECT_EQ(main->ShowRecordRights(a, {1, 2}, "Objects"), 1);
    EXPECT_EQ(shown, "frmSecurityRightsDlg4");
    // A window of a class not built: 2, or the command's -2 on the table commands that have none.
    main->FormClasses.Register("TfrmObjects4", nullptr);
    main->FormClasses.Register("TfrmClasses", nullptr);
    EXPECT_EQ(main->OpenObjectsByValue(a, {1, 2}, "x"), 2);
    EXPECT_EQ(main->ShowClassesFromClass(a, {1, 2}), 1);
    EXPECT_EQ(main->ShowObjectsFromObject(a, {1, 2}), 2);
    // The actions of the main window open them for the active connection.
    Register(*main, "TfrmIcons4");
    main->findChild<QAction*>("acIcons")->trigger();
    main->findChild<QAction*>("acIcons")->trigger();
    EXPECT_EQ(made["TfrmIcons4"], 1);
}

TEST_F(ModuleWindowsServer, TheObjectsActionOpensTheObjectsWindowOnTheActiveDatabase) {
    auto main = MakeLoggedIn();
    TConnectionRec* a = Db(*main, "A");
    session->Solutions->SetActiveSolution(1);  // a 4.x window needs the session's solution
    const std::string file = ClientFolders().DesktopsFolder + "Objects.dsk";
    // The file is set before the window opens, so that the entry written on closing goes to the
    // file read back below.
    main->DesktopManager()->SetFileName(file);
    main->findChild<QAction*>("acObjects")->trigger();
    auto* objects = qobject_cast<TfrmObjects4*>(main->FindChildWindow("TfrmObjects4", a));
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->GetConnection(), a);
    EXPECT_TRUE(static_cast<bool>(objects->OnNewWindow));
    // The tree fills from the server, so its first node appears some time after the window does.
    EXPECT_TRUE(WaitUntil([&] { return objects->vstTree->GetFirst() != nullptr; }));
    main->findChild<QAction*>("acObjects")->trigger();
    EXPECT_EQ(Windows(*main, "TfrmObjects4"), 1);
    // Closing writes the window's entry into the desktop, its properties in their order.
    objects->Close();
    // Pending events are worked off before the file is read, so that whatever the close has posted
    // is done by then.
    test::DrainEvents();
    const TIniDocument desktop = TIniDocument::Load(file);
    std::vector<std::string> keys;
    // Only the start of the section name is compared, because more may follow the class name. The
    // window's state and its four edges are left out, so the list covers the window's own
    // properties only.
    for (const std::string& section : desktop.ReadSections())
        if (section.rfind("Kartex4.TfrmObjects4", 0) == 0)
            for (const auto& [key, value] : desktop.ReadSectionValues(section))
                if (key != "State" && key != "Left" && key != "Top" && key != "Right" && key != "Bottom")
                    keys.push_back(key);
    const std::vector<std::string> golden = {
        "DetailVisible", "nbDetail.Width", "DetailIndex", "vstSysEdit.Header.Columns[0].Width",
        "vstSysEdit.Header.Columns[1].Width", "vstSysEdit.Header.Columns[2].Width", "SE_Expanded_Properties",
        "SE_Expanded_Relations", "SE_Expanded_Times", "SE_Expanded_System", "DocPreviewVisible", "pDocPreview.width",
        "pDocPreview.height", "HistDocPreviewVisible", "pHistDocPreview.width", "pHistDocPreview.height",
        "vstHistory.Header.Columns[0].Width", "vstHistory.Header.Columns[1].Width",
        "vstHistory.Header.Columns[2].Width", "vstHistory.Header.Columns[3].Width",
        "vstHistory.Header.Columns[4].Width", "tbHistLocation.Down", "tbHistContent.Down", "tbHistProperties.Down",
        "tbHistRelations.Down", "tbHistRelProps.Down"};
    // Vectors are compared, so the order counts as well as the names: a property added to the
    // window's entry needs its place in this list too.
    EXPECT_EQ(keys, golden);
}

TEST_F(ModuleWindowsServer, ClassesManagerOpensFromItsActionAndByItsOlderName) {
    auto main = MakeLoggedIn();
    TConnectionRec* a = Db(*main, "A");
    session->Solutions->SetActiveSolution(1);  // a 4.x window needs the session's solution
    main->findChild<QAction*>("acClassesN")->trigger();
    auto* manager = qobject_cast<TfrmKxcClasses*>(main->FindChildWindow("TfrmKxcClasses", a));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetConnection(), a);
    EXPECT_TRUE(WaitUntil([&] { return manager->vstTree->GetFirst() != nullptr; }));
    main->findChild<QAction*>("acClassesN")->trigger();
    EXPECT_EQ(Windows(*main, "TfrmKxcClasses"), 1);
    // The desktop table's name makes the same window.
    const TFormClass* older = main->FormClasses.Find("TfrmEvcClasses");
    ASSERT_TRUE(older && older->Create);
    // Made without an owner, so the unique_ptr has to free it. This local hides the fixture's map
    // of the same name until the end of the test.
    std::unique_ptr<QWidget> made(older->Create(nullptr, {}));
    EXPECT_NE(qobject_cast<TfrmKxcClasses*>(made.get()), nullptr);
}

TEST_F(ModuleWindowsServer, LoadedIconsShowInTheClassesManagersDetail) {
    // Done before the login, so that the icon and its class are already there when the session
    // first loads them.
    AddBlueClass();
    auto main = MakeLoggedIn();
    TConnectionRec* a = Db(*main, "A");
    // The icon flag must be clear and the connection idle, otherwise the first load could still be
    // running and be mistaken for the reload that follows.
    ASSERT_TRUE(WaitUntil([&] { return !(session->LoadFlags & slIcons) && !ConnectionBusy(a->Socket.get()); }));
    session->Solutions->SetActiveSolution(1);
    main->findChild<QAction*>("acClassesN")->trigger();
    auto* manager = qobject_cast<TfrmKxcClasses*>(main->FindChildWindow("TfrmKxcClasses", a));
    ASSERT_NE(manager, nullptr) << ::testing::PrintToString(boxes);
    ASSERT_TRUE(WaitUntil([&] { return manager->FindNode({1, 77}) != nullptr; }));
    manager->vstTree->SetFocusedNode(manager->FindNode({1, 77}));
    // Called directly instead of waiting for the delay between focusing a node and loading its
    // detail.
    manager->DetailTimerFired();
    ASSERT_TRUE(WaitUntil([&] { return !manager->DetailLoading() && !ConnectionBusy(a->Socket.get()); }));
    ASSERT_EQ(manager->edName->text().toStdString(), "Modrá");
    // The header shows the icon again each time the session's icons have loaded.
    manager->imgIconSmall->setVisible(false);
    session->LoadIcons();
    // The label was hidden by hand just before, so only the reload can bring it back. isHidden
    // looks at the label's own state and does not depend on whether its parents are shown.
    ASSERT_TRUE(WaitUntil([&] { return !manager->imgIconSmall->isHidden(); })) << "the main window shows the icons";
    EXPECT_EQ(manager->imgIconSmall->pixmap().toImage().pixelColor(8, 8), QColor(0, 0, 0xFF));
}

TEST_F(ModuleWindowsServer, IconsLoadedAfterTheNodesShowInBothClassTrees) {
    AddBlueClass();
    auto main = MakeLoggedIn();
    TConnectionRec* a = Db(*main, "A");
    ASSERT_TRUE(WaitUntil([&] { return !(session->LoadFlags & slIcons) && !ConnectionBusy(a->Socket.get()); }));
    session->Solutions->SetActiveSolution(1);
    main->findChild<QAction*>("acClassesN")->trigger();
    main->findChild<QAction*>("acClasses")->trigger();
    auto* manager = qobject_cast<TfrmKxcClasses*>(main->FindChildWindow("TfrmKxcClasses", a));
    auto* tree = qobject_cast<TfrmClasses*>(main->FindChildWindow("TfrmClasses", a));
    ASSERT_TRUE(manager && tree);
    // Both trees must have the node before the pointers are taken, as these are used for the rest
    // of the test.
    ASSERT_TRUE(WaitUntil([&] { return manager->FindNode({1, 77}) && tree->FindNode({1, 77}); }));
    PVirtualNode managerNode = manager->FindNode({1, 77});
    PVirtualNode treeNode = tree->FindNode({1, 77});
    // The nodes loaded before their icon was known.
    manager->NodeData(managerNode)->Data.ImageIndex = -1;
    // The index is cleared by hand to get the state of a node that arrived before its icon. The
    // two checks below make sure that no picture shows, so the later wait cannot succeed at once.
    tree->NodeData(treeNode)->ImageIndex = -1;
    ASSERT_FALSE(NodeColour(*manager->vstTree, managerNode).isValid());
    ASSERT_FALSE(NodeColour(*tree->vstTree, treeNode).isValid());
    session->LoadIcons();
    ASSERT_TRUE(WaitUntil([&] {
        return NodeColour(*manager->vstTree, managerNode).isValid() && NodeColour(*tree->vstTree, treeNode).isValid();
    })) << "the main window shows the icons in the trees";
    EXPECT_EQ(NodeColour(*manager->vstTree, managerNode), QColor(0, 0, 0xFF));
    EXPECT_EQ(NodeColour(*tree->vstTree, treeNode), QColor(0, 0, 0xFF));
    // The same nodes, repainted, not loaded again.
    EXPECT_EQ(manager->FindNode({1, 77}), managerNode);
    EXPECT_EQ(tree->FindNode({1, 77}), treeNode);
}

TEST_F(ModuleWindowsServer, ClassTreeOpensFromTheModuleMenuAtTheDatabase) {
    auto main = MakeLoggedIn();
    TConnectionRec* a = Db(*main, "A");
    session->Solutions->SetActiveSolution(1);
    main->findChild<QAction*>("acClasses")->trigger();
    auto* tree = qobject_cast<TfrmClasses*>(main->FindChildWindow("TfrmClasses", a));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetConnection(), a);
    // The first node exists before its children are there, so the wait also asks that it is no
    // longer loading.
    ASSERT_TRUE(WaitUntil([&] { return tree->vstTree->GetFirst() && !tree->Loading(tree->vstTree->GetFirst()); }));
    // An empty key marks the first node as the database itself rather than one of its classes.
    EXPECT_TRUE(tree->NodeData(tree->vstTree->GetFirst())->Key.IsEmpty());
    // The window does not set this up on its own account here; the handler has to be in place once
    // the main window has opened it.
    EXPECT_TRUE(tree->OnClassMoved != nullptr);
}

TEST_F(ModuleWindowsServer, BookmarksGoToTheSessionAndBringTheBookmarksWindowUp) {
    auto main = MakeLoggedIn();
    TConnectionRec* a = Db(*main, "A");
    TObjectData record;
    record.Key = {1, 42};
    record.Name = "Smith";
    // Without a session there is nowhere to keep a bookmark, and both calls answer 1 instead of 0.
    EXPECT_EQ(main->AddBookmark(nullptr, record), 1);
    EXPECT_EQ(main->RemoveBookmark(nullptr, record.Key), 1);
    Register(*main, "TfrmBookmarks");
    EXPECT_EQ(main->AddBookmark(a, record), 0);
    // IndexOf gives a position from 0 when the key is present and a negative number when it is
    // not.
    EXPECT_GE(session->Bookmarks.IndexOf(record.Key), 0);
    EXPECT_EQ(main->RemoveBookmark(a, record.Key), 0);
    EXPECT_LT(session->Bookmarks.IndexOf(record.Key), 0);
    // One bookmarks window for the program.
    EXPECT_EQ(made["TfrmBookmarks"], 1);
}

TEST_F(ModuleWindowsServer, TheSearchActionOpensTheSearchWindowOfTheConnectionOnce) {
    auto main = MakeLoggedIn();
    // A 4.x window needs a current solution.
    session->Solutions->SetActiveSolution(1);
    // Messages from the login are dropped, so that an empty list speaks for the search action
    // alone.
    boxes.clear();
    main->findChild<QAction*>("acSearch")->trigger();
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
    EXPECT_EQ(Windows(*main, "TfrmSearch4"), 1);
    main->findChild<QAction*>("acSearch")->trigger();
    EXPECT_EQ(Windows(*main, "TfrmSearch4"), 1);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

TEST_F(ModuleWindowsServer, AUserFormsHintDecidesHowTheWindowsRefresh) {
    auto main = MakeLoggedIn();
    TConnectionRec* a = Db(*main, "A");
    struct TCase {
        std::string ClassName, Hint;
        bool RefreshAll, NoRefresh, CancelRefreshAll, RefreshChildren;
    } cases[] = {
        {"TfrmUFDForm", "$NoRefresh", false, true, false, false},
        {"TfrmUFDForm", "x,$refreshall,$refreshchildren,", true, false, false, true},
        {"TfrmUFDForm", "$cancelrefreshall", false, false, true, false},
        {"TfrmUFDForm", "$refreshallx", false, false, false, false},
        {"TfrmObjects4", "$norefresh", false, false, false, false},
    };
    // The user form window, or another window of the class.
    const auto make = [&](const std::string& className) -> std::unique_ptr<TQVC_Form> {
        if (className == "TfrmUFDForm") return std::make_unique<TfrmUFDForm>(main.get());
        return std::make_unique<TWaiting>(main.get(), className);
    };
    // The hint is split at commas and compared without regard to case, as whole words:
    // "$NoRefresh" counts, while "$refreshallx" sets nothing although it begins with a known word.
    // The "x" in the second row is passed over. The last row has a valid word but the wrong kind
    // of window, so no flag is set.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ClassName + " " + c.Hint);
        const std::unique_ptr<TQVC_Form> form = make(c.ClassName);
        form->SetConnection(a);
        form->setToolTip(QString::fromStdString(c.Hint));
        const TUserFormRefreshFlags flags = ReadUserFormRefreshFlags(form.get());
        EXPECT_EQ(flags.RefreshAll, c.RefreshAll);
        EXPECT_EQ(flags.NoRefresh, c.NoRefresh);
        EXPECT_EQ(flags.CancelRefreshAll, c.CancelRefreshAll);
        EXPECT_EQ(flags.RefreshChildren, c.RefreshChildren);
        // Both kinds of window are given the connection, but only a user form hands it on in its
        // flags.
        EXPECT_EQ(flags.Connection, c.ClassName == "TfrmUFDForm" ? a : nullptr);
    }
    // "$refreshall," reloads the form's connection from the wait timer.
    TfrmUFDForm form(main.get());
    form.SetConnection(a);
    form.setToolTip("$refreshall");
    // Stopped first, so that a running timer afterwards can only have been started by
    // UserFormObjectSaved.
    main->TimerWait.stop();
    main->UserFormObjectSaved(&form, {1, 2});
    EXPECT_EQ(main->ReloadConnectionTarget, a);
    EXPECT_EQ(main->TimerWaitTag, 5);
    EXPECT_TRUE(main->TimerWait.isActive());
    // The reload itself is not wanted here, so the timer is stopped before it can fire.
    main->TimerWait.stop();
}

TEST_F(ModuleWindowsServer, AnObjectShownOpensInItsUserFormWindowOncePerFormAndUser) {
    test::FbTestDb(test::FbTestDb::ExistingFile{}, a)
        .Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
             "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2);\n"
             "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (900, 1, 1, 'Novak');\n"
             "COMMIT;\n");
    test::TLineClient peer;
    // The server speaks first; its opening line is read here so that it is not taken for the
    // answer to the login.
    ASSERT_TRUE(peer.Connect(server.Port()) && peer.ReadLine());
    ASSERT_EQ(test::Ask(peer, "login database=A,username=sysdba,password=masterkey,GUI=1").substr(0, 6), "logged");
    // A form of the class in the program's language.
    const std::string lang = LanguageManager().GetLangID();
    // The special attribute ties the form to a language and a class: the trailing 1_1 is the key
    // of the class Person inserted above. The mapping fills EDNAME from the object's name, which
    // is why "Novak" is expected in it later.
    const std::string form =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Osoba\" special=\"OBJFORM_" + lang +
        "_1_1\" langid=\"" + lang + "\">"
        "<MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[object F: TForm\n  Caption = 'Osoba'\n  object EDNAME: TEdit\n"
        "    Left = 8\n    Top = 8\n  end\nend\n]]></MAIN><MAPPING><EDNAME source=\"OBJECT.NAME\"/></MAPPING></FORM>";
    // The leading 9 is the request's own number, which the server repeats in its answer.
    ASSERT_EQ(test::AskWithData(peer, "9 uploadTemplate", "location=Osoba,SOL_ID=1", form),
              "9 templateUploaded location=Osoba,SOL_ID=1");
    auto main = MakeLoggedIn();
    TConnectionRec* conn = Db(*main, "A");
    session->Solutions->ForceActiveSolution(1);
    session->DbInfo.SecurityLevel = 0;  // without the objects window the object opens in its form
    session->OnErrorBox = [this](const std::string& text, const std::string& detail) { boxes.push_back(text + "|" + detail); };
    // Replaced by a function that answers 0 at once, so that no dialog can hold up the test. The
    // setting belongs to the program, not to this main window, and is therefore cleared again
    // after the form has opened.
    SetChooseObjectFormProc([](const TRPL_KEY&, const TRPL_KEY&, TUserObjectForms&, const TFormsReloadProc&,
                               const std::string&, const std::string&) { return 0; });
    EXPECT_EQ(main->ShowObject(conn, {1, 900}, false), 0);
    // Looks through the child windows at each call, because the form appears only while the test
    // is already waiting for it.
    const auto userForm = [&]() -> TfrmUFDForm* {
        for (TQVC_Form* child : main->ChildForms())
            if (auto* f = qobject_cast<TfrmUFDForm*>(child)) return f;
        return nullptr;
    };
    // The window is there before its template has been loaded, so the wait is for the control. On
    // a timeout the message shows the boxes, the request and the form's error lines.
    ASSERT_TRUE(WaitUntil([&] { return userForm() && userForm()->FindControl("EDNAME"); }, 30000))
        << ::testing::PrintToString(boxes) << (userForm() ? userForm()->RequestText : std::string("no window"))
        << (userForm() ? ::testing::PrintToString(userForm()->ErrorLines) : std::string());
    SetChooseObjectFormProc({});
    TfrmUFDForm* opened = userForm();
    EXPECT_EQ(opened->findChild<QLineEdit*>("EDNAME")->text(), "Novak");
    EXPECT_EQ(opened->TemplateLocation, "Osoba");
    // The same object, form and user bring the open window up; its parameters are updated on request.
    EXPECT_EQ(main->OpenUserForm(session, {1, 900}, "updateparams=1,EDNAME=Jan", "", 0, true, opened->TemplateUserName,
                                 "Osoba", lang),
              opened);
    // The name was "Novak" before; the new text shows that the parameters reached the window
    // already open instead of being lost with the repeated call.
    EXPECT_EQ(opened->findChild<QLineEdit*>("EDNAME")->text(), "Jan");
    int forms = 0;
    for (TQVC_Form* child : main->ChildForms()) forms += qobject_cast<TfrmUFDForm*>(child) != nullptr;
    EXPECT_EQ(forms, 1);
}

TEST_F(ModuleWindowsServer, ACancelledNewObjectIsRemovedByTheOption) {
    test::FbTestDb(test::FbTestDb::ExistingFile{}, a)
        .Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
             "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2);\n"
             "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (900, 1, 1, 'Kept');\n"
             "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (901, 1, 1, 'Gone');\n"
             "COMMIT;\n");
    auto main = MakeLoggedIn();
    // Without a session nothing can be removed, and the answer is false.
    EXPECT_FALSE(main->NewObjectFormCancelled(nullptr, {1, 900}, "x"));
    struct TCase {
        int Option, Answer, Id;
        bool Result;
    } cases[] = {
        {2, IDNO, 900, false},
        {3, IDYES, 900, true},
        {0, IDYES, 900, false},
        {1, IDNO, 901, true},
    };
    // Option 2 asks, and a No keeps the object; the other three act without a box, whatever the
    // prepared answer is. Option 0 keeps it and returns false, option 1 removes it. Option 3
    // returns true although object 900 is still there at the end, so a true result does not by
    // itself mean a removal.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Option);
        KartexConf().NewObjectCancel = c.Option;
        answer = c.Answer;
        boxes.clear();
        // Set in each row, so that an empty key afterwards shows that the call has cleared it,
        // also when the object is kept.
        session->FormObjectKey = {1, c.Id};
        EXPECT_EQ(main->NewObjectFormCancelled(session, {1, c.Id}, "Nový"), c.Result);
        EXPECT_TRUE(session->FormObjectKey.IsEmpty());
        EXPECT_EQ(boxes.size(), c.Option == 2 ? 1u : 0u);
        if (c.Option == 2) EXPECT_NE(boxes[0].find("Nový"), std::string::npos) << boxes[0];
    }
    // The removal reaches the server after the refusals: only the object of option 1 is gone.
    ASSERT_TRUE(WaitUntil([&] { return ObjectCount(901) == "0"; }, 15000));
    EXPECT_EQ(ObjectCount(900), "1");
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// The property list of the main window's action works in the session's
// solution: without one on a 4.x database it may not use the connection and
// goes (freed, not left hidden); with one it lists on the connection.
TEST_F(ModuleWindowsServer, PropertyListOfTheMainWindowNeedsASolutionAndGoesWithoutOne) {
    auto main = MakeLoggedIn();
    TConnectionRec* conn = Db(*main, "A");
    // The window is made and returned even though it is refused the connection. It is held in a
    // QPointer because it will be freed without the test deleting it.
    QPointer<TQVC_Form> refused = main->ShowConnectionWindow("TfrmProperties", conn, false);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->GetConnection(), nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        // Qt holds back a deferred delete until control is back in the right event loop, which a
        // wait inside a test may not reach. Sending these events by hand lets the window really
        // go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return refused.isNull();
    })) << "a refused list is freed";

    // Added only after the refusal, so that the first half runs on a database without any solution
    // from this test.
    test::FbTestDb(test::FbTestDb::ExistingFile{}, a)
        .Run("insert into SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) values (1, 'One', 'h1');\ncommit;\n");
    session->Solutions->SetActiveSolution(1);
    main->findChild<QAction*>("acProperties")->trigger();
    QPointer<TQVC_Form> list = main->FindChildWindow("TfrmProperties", conn);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetConnection(), conn);
    // Asking again gives back the same window, not a second one.
    EXPECT_EQ(main->ShowConnectionWindow("TfrmProperties", conn, false), list.data()) << "one per connection";
    list->Close();
    EXPECT_TRUE(WaitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return list.isNull();
    }));
}

}  // namespace
}  // namespace kx
