// The main window offscreen: the desktop's class table, saving a desktop
// under a typed name, the start desktop of the command line and the options
// read after the first show.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>

#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <filesystem>

#include "client/core/connections/connection_data.h"
#include "client/core/records/client_records.h"
#include "client/core/session/progress_manager.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/plugins/script_cache.h"
#include "client/core/caches/user_record_lists.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/scripting/script_catalogue.h"
#include "client/ui/scripting/glue/script_host_glue.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/actions/action_panels.h"
#include "client/ui/designer/upload/ufd_upload_files.h"
#include "client/ui/framework/owned_window.h"
#include "main_form_boxes.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_utils.h"
#include "support/folder_roots.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// A client window registered in place of one that is not built yet.
class TStandIn : public TQVC_Form {
public:
    TStandIn(QWidget* owner, std::string name, std::string detail)
        : TQVC_Form(owner), name_(std::move(name)), Detail(std::move(detail)) {
        setWindowFlag(Qt::Window);
    }
    // Returns the name given at construction, so this one C++ class can pose as TfrmObjects4,
    // TfrmSearch4 or another class wherever the main window tells its windows apart by class name.
    std::string ClassName() const override { return name_; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    std::string name_;
    // The text the class table hands to the factory next to the owner, kept so that a test can
    // compare it, as with "A.B|C" for a tree view.
    std::string Detail;
};

// Googletest builds a new fixture object for each test, so the folder roots and the recorded
// messages start afresh, while globals such as KartexConf(), InterfaceStyle and the record lists
// carry over and are put back by the tests that need it.
class MainFormTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the client folders are set up while the test roots are
    // already in place.
    void SetUp() override { InitClientFolders(); }

    // Builds a main window with the given command line but does not show it or read its options; a
    // test calls FormShow, AfterStart or ReadSetup itself, depending on how much of the start it
    // needs.
    std::unique_ptr<TfrmMain> MakeMain(std::vector<std::string> args = {}) {
        auto main = std::make_unique<TfrmMain>(std::move(args));
        // The recorder gets the fixture's vector, so the window must go before the fixture does; a
        // local in the test body meets that. Messages pile up until a test clears them.
        test::RecordMainFormBoxes(*main, boxes);
        for (const char* name : {"TfrmView_Tree", "TfrmPlugInMDI"})
            main->FormClasses.Register(name, [name](QWidget* owner, const std::string& detail) {
                // The name is captured by value: it points to a string literal, so the factory can
                // run long after this loop has ended. The new window belongs to its owner.
                return new TStandIn(owner, name, detail);
            });
        return main;
    }

    test::TestFolderRoots roots;
    // The texts of the messages in the order they came, in place of dialogs that would block the
    // test.
    std::vector<std::string> boxes;
};

// Template files dragged over the main window show the upload panel only while a database is
// open; the panel follows the database the main window opens and closes.
TEST_F(MainFormTest, TheUploadPanelWaitsHiddenAndFollowsTheOpenDatabase) {
    // The panel and the upload frame inside it are looked up as children, since the test needs
    // both: the holder for its visibility and the frame for its connection.
    auto main = MakeMain();
    auto* holder = main->findChild<QWidget*>("pnlDropFiles");
    ASSERT_NE(holder, nullptr);
    auto* upload = holder->findChild<TfrmUploadFiles*>();
    ASSERT_NE(upload, nullptr);
    EXPECT_TRUE(holder->isHidden());
    // Qt hands drag events only to widgets that accept drops, so without this flag the events sent
    // below would not reach the window.
    EXPECT_TRUE(main->acceptDrops());

    test::TempDir dir;
    const std::string file = (dir / "a.flt").string();
    // The drag event keeps only a pointer to this data, so it has to outlive each dragOver call.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    auto dragOver = [&] {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the panel's visibility can be checked right after the
        // call without running the event loop.
        QCoreApplication::sendEvent(main.get(), &enter);
    };
    dragOver();
    EXPECT_TRUE(holder->isHidden()) << "no database: no panel";

    TConnectionRec rec;
    // The main window sets this hook itself while it is built; an empty one ends the test here
    // instead of failing inside the call.
    ASSERT_TRUE(main->Hooks.DatabaseOpenChanged);
    main->Hooks.DatabaseOpenChanged(rec, true);
    // The panel holds the address of the record that was passed in, so rec has to stay alive until
    // its close is reported below.
    EXPECT_EQ(upload->GetConnection(), &rec);
    dragOver();
    EXPECT_FALSE(holder->isHidden());
    upload->HidePanel();
    TConnectionRec other;
    // Both records are default-constructed, so the close has to be matched by the record's
    // address; closing this one must not drop the connection to rec.
    main->Hooks.DatabaseOpenChanged(other, false);
    EXPECT_EQ(upload->GetConnection(), &rec) << "another connection's close leaves it";
    main->Hooks.DatabaseOpenChanged(rec, false);
    EXPECT_EQ(upload->GetConnection(), nullptr);
    ASSERT_TRUE(main->Hooks.LanguageChanged);
}

TEST_F(MainFormTest, DesktopNamesMakeWindowsOrReportUnknownClasses) {
    auto main = MakeMain();
    struct TCase {
        std::string Name;
        std::string Class;   // empty: no window
        std::string Detail;
        std::string Box;     // empty: no message
    };
    // The tree view's name loses its prefix and the last dot becomes a bar: "_VIEW_TREE.A.B.C"
    // gives the detail "A.B|C". "TfrmPlugInMDIStock" splits after the class name and leaves
    // "Stock". The grid view and the user form give no window and no message, unlike a class
    // missing from the table, which is reported.
    const TCase cases[] = {
        {"_VIEW_TREE.A.B.C", "TfrmView_Tree", "A.B|C", ""},
        {"_VIEW_GRID.X", "", "", ""},
        {"TfrmPlugInMDIStock", "TfrmPlugInMDI", "Stock", ""},
        {"TfrmUFDForm", "", "", ""},
        {"TfrmNope", "", "", "Vyjímka při alokaci formuláře TfrmNope"},
        {"TfrmTimeSheet", "", "", "Vyjímka při alokaci formuláře TfrmTimeSheet"},  // not built yet
    };
    for (const TCase& c : cases) {
        // One main window serves all the cases, so the messages of the case before have to go
        // first.
        boxes.clear();
        // A value that is neither null nor a real window: a null afterwards shows that the call
        // itself cleared the pointer.
        QWidget* form = reinterpret_cast<QWidget*>(1);
        main->DskBeforeLoadForm(c.Name, form);
        if (c.Class.empty()) {
            EXPECT_EQ(form, nullptr) << c.Name;
        } else {
            auto* standIn = dynamic_cast<TStandIn*>(form);
            ASSERT_NE(standIn, nullptr) << c.Name;
            EXPECT_EQ(standIn->ClassName(), c.Class);
            EXPECT_EQ(standIn->Detail, c.Detail);
            EXPECT_EQ(standIn->parent(), main.get());
            // The desktop stores the window under the name it came from.
            std::string section = standIn->ClassName();
            // The section goes in as the bare class name and comes back as the full desktop name,
            // so "TfrmPlugInMDI" has to turn into "TfrmPlugInMDIStock" again; otherwise the next
            // load would not find the window's detail.
            main->DskGetFormSaveSection(standIn, section);
            EXPECT_EQ(section, c.Name);
        }
        // The whole list is compared, so a second message for the same name fails as well as a
        // missing one.
        EXPECT_EQ(boxes, c.Box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Box}) << c.Name;
    }
    QWidget* self = nullptr;
    // The main window's own name gives the existing window and does not go through the class
    // table.
    main->DskBeforeLoadForm("TfrmMain", self);
    EXPECT_EQ(self, main.get());
}

TEST_F(MainFormTest, ADesktopLoadGoesOnPastAnUnknownClass) {
    auto main = MakeMain();
    main->FormClasses.Register("TfrmObjects4", [](QWidget* owner, const std::string& detail) {
        return new TStandIn(owner, "TfrmObjects4", detail);
    });
    const std::string file = ClientFolders().DesktopsFolder + "Mixed.dsk";
    // The unknown class stands first, so the known window can open only if the load carries on
    // after the failure.
    test::WriteFile(file, "[Kartex4.VisibleForms]\r\nTfrmNope.1=1\r\nTfrmObjects4.1=1\r\n");
    main->DesktopManager()->SetFileName(file);
    main->DesktopManager()->Load();  // the first load opens only the main windows
    // Drops whatever the first load reported, so that the check below counts the messages of the
    // second load alone.
    boxes.clear();
    main->DesktopManager()->Load();
    EXPECT_EQ(boxes, std::vector<std::string>{"Vyjímka při alokaci formuláře TfrmNope"});
    int objects = 0;
    // Each comparison adds 0 or 1, so the sum is the number of open windows of that class.
    for (TQVC_Form* form : main->ChildForms()) objects += form->ClassName() == "TfrmObjects4";
    EXPECT_EQ(objects, 1);
}

TEST_F(MainFormTest, ADesktopSavedUnderATypedNameStaysInTheFolder) {
    auto main = MakeMain();
    // The slash is dropped and the dots stay: "a/b" becomes "ab" and "../up" becomes "..up", an
    // ordinary file name inside the folder. The blank name changes nothing, so "..up" is still the
    // current desktop afterwards.
    main->SaveDesktopAs("a/b");
    main->SaveDesktopAs("../up");
    main->SaveDesktopAs("   ");
    const std::string folder = ClientFolders().DesktopsFolder;
    EXPECT_TRUE(std::filesystem::exists(folder + "ab.dsk"));
    EXPECT_TRUE(std::filesystem::exists(folder + "..up.dsk"));
    // The folder text ends with a separator, so the first parent_path only strips that and the
    // second goes up a level: "x/Desktops/" gives "x/Desktops" and then "x", where an unchanged
    // "../up" would have landed.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder).parent_path().parent_path() / "up.dsk"));
    EXPECT_EQ(main->DesktopManager()->DesktopName(), "..up");

    // The action asks for the name in the one-line dialog.
    test::OnModal([](QWidget* dialog) {
        ASSERT_EQ(dialog->objectName(), "frmInputLine");
        dialog->findChild<QLineEdit*>("edInput")->setText("c:d");
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    // The trigger blocks in the dialog's own event loop until btnOK is clicked, so the handler
    // above has to be in place before it.
    main->acSaveDesktop->trigger();
    EXPECT_TRUE(std::filesystem::exists(folder + "cd.dsk"));
    EXPECT_EQ(main->DesktopManager()->DesktopName(), "cd");
}

TEST_F(MainFormTest, StartDesktopOfTheCommandLine) {
    // The only desktop file written here, so "Work" is the one name from the command line that can
    // be found.
    test::WriteFile(ClientFolders().DesktopsFolder + "Work.dsk", "[Kartex4.VisibleForms]\r\n");
    struct TCase {
        std::vector<std::string> Args;
        std::string Start, Box;
    };
    // "/C" and "-c" both work. A desktop without a file falls back to the stored "Desktop" with a
    // message, and so does "../Work", whose message quotes the name as typed. "Desktop.Work" with
    // a capital letter does not count as a desktop parameter, so it falls back without a message.
    const TCase cases[] = {
        {{"/C", "desktop.Work"}, "Work", ""},
        {{"-c", "desktop.X"}, "Desktop", "Plocha \"X\" parametru spuštění /C nebyla nalezena."},
        {{"/C", "desktop.../Work"}, "Desktop", "Plocha \"../Work\" parametru spuštění /C nebyla nalezena."},
        {{"/C", "Desktop.Work"}, "Desktop", ""},
        {{}, "Desktop", ""},
    };
    for (const TCase& c : cases) {
        boxes.clear();
        // Each closing writes the file again, so the stored desktop is set every time.
        test::WriteFile(GetProductIniFileName(), "[Kartex]\r\nDesktop=Desktop\r\n");
        auto main = MakeMain(c.Args);
        // The command line is weighed against the stored desktop here, so the result and its
        // message exist only after this call.
        main->ReadSetup();
        EXPECT_EQ(main->StartDesktopName, c.Start);
        EXPECT_EQ(boxes, c.Box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Box});
    }
}

TEST_F(MainFormTest, InterfaceStyleAndOneConnectionFromProductIni) {
    struct TCase {
        int Stored, Before, After;
    };
    // The stored style counts from one: 2 gives style 1 and 1 gives style 0. The values 0 and 7
    // lie outside that and leave the style set before. In the two middle rows the style before
    // differs from the one expected, so a value that was not read would show.
    const TCase cases[] = {{0, 0, 0}, {2, 0, 1}, {1, 1, 0}, {7, 1, 1}};
    for (const TCase& c : cases) {
        test::WriteFile(GetProductIniFileName(),
                        "[LAST]\r\nRTM_STYLE=" + std::to_string(c.Stored) + "\r\n[Kartex]\r\nOneConnection=0\r\n");
        auto main = MakeMain();
        // The style has to be set before ReadSetup, which either replaces it or leaves it alone.
        main->ApplyInterfaceStyle(c.Before);
        main->ReadSetup();
        EXPECT_EQ(InterfaceStyle, c.After) << c.Stored;
        // The action's text names the interface a click would switch to, not the current one:
        // style 0 offers the menu interface.
        EXPECT_EQ(main->mi_RTM_Style->text().toStdString(), c.After == 0 ? "Rozhraní nabídky" : "Rozhraní záložky");
        // The file says OneConnection=0, yet the option is on after reading.
        EXPECT_TRUE(KartexConf().OneConnection);
    }
    // The style is a global that outlives the window, so it goes back to 0 for the tests that
    // follow.
    InterfaceStyle = 0;
}

TEST_F(MainFormTest, ScriptsTakeTheStoredDateTimeAndNumberFormats) {
    test::WriteFile(GetProductIniFileName(),
                    "[Kartex]\r\nDateFormat=d.M.yyyy\r\nTimeFormat=HH:mm:ss\r\nFloatFormat=#,##0.0\r\n");
    auto main = MakeMain();
    main->ReadSetup();
    // A reference to the shared texts that scripts read; ReadSetup has to come first to fill them.
    const TScriptFormatTexts& texts = ScriptFormatTexts();
    EXPECT_EQ(texts.optDateFormat, "d.M.yyyy");
    EXPECT_EQ(texts.optTimeFormat, "HH:mm:ss");
    // No key stores this one: it is the date format, a space and the time format put together.
    EXPECT_EQ(texts.optDateTimeFormat, "d.M.yyyy HH:mm:ss");
    EXPECT_EQ(texts.optFloatFormat, "#,##0.0");
}

TEST_F(MainFormTest, WindowTabsOfADesktopAreChecked) {
    test::WriteFile(ClientFolders().DesktopsFolder + "Tabs.dsk",
                    "[Kartex4.VisibleForms]\r\n[Special.MDITabs]\r\nTabWidth=401\r\nTabPos=2\r\nTabStyle=5\r\n");
    auto main = MakeMain();
    main->DesktopManager()->SetFileName(ClientFolders().DesktopsFolder + "Tabs.dsk");
    // Called directly, without a load: the hook takes the tab settings from the file the desktop
    // manager currently names, so SetFileName has to come first.
    main->DskAfterLoadDesktop();
    // The stored 401, 2 and 5 do not reach the options as they stand; they end up as 200, 1 and 1.
    EXPECT_EQ(KartexConf().MDITabWidth, 200);
    EXPECT_EQ(KartexConf().MDITabPos, 1);
    EXPECT_EQ(KartexConf().MDITabStyle, 1);
}

TEST_F(MainFormTest, CommonCodeLoadsOnlyFromTrustedFiles) {
    const std::string plugins = ClientFolders().CommonPlugInsFolder;
    test::WriteFile(plugins + "good.so", "x");
    test::WriteFile(plugins + "bad.so", "x");
    // Adds the one permission bit and keeps the rest, so the two files differ only in being
    // writable by other users.
    std::filesystem::permissions(plugins + "bad.so", std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
    auto main = MakeMain();
    std::vector<std::string> given;
    // Takes the place of the real loading and just notes the list of files; the files hold a
    // single letter and could not be loaded as libraries.
    main->Hooks.LoadPlugIns = [&](const std::string&, const std::vector<std::string>& files,
                                  std::vector<std::string>&) { given = files; };
    // The hook has to be set before this call, since showing the form is what passes the files on.
    main->FormShow();
    EXPECT_EQ(given, std::vector<std::string>{plugins + "good.so"});
    // Stopped before the event loop runs below, so that its timeout does not fire during the wait.
    main->TimerWait.stop();
    // The message waits for this timer and not for FormShow; one millisecond brings it almost at
    // once.
    main->TimerMsg.setInterval(1);
    // An assertion and not an expectation, because the next line reads the first message and needs
    // one to be there.
    ASSERT_TRUE(test::WaitUntil([&] { return !boxes.empty(); }, 5000));
    EXPECT_NE(boxes[0].find(plugins + "bad.so: writable by other users"), std::string::npos) << boxes[0];
}

TEST_F(MainFormTest, AStartLeavesTheUsersProductIniAlone) {
    const std::string user = GetProductIniFileName();
    // The common file carries a different marker, so copying it over the user's file would show in
    // the text.
    test::WriteFile(roots.common() / "Bin/Product.ini", "[Misc]\r\nMarker=common\r\n");
    test::WriteFile(user, "[Misc]\r\nMarker=user\r\n");
    auto main = MakeMain();
    main->FormShow();
    main->TimerWait.stop();
    main->ReadSetup();
    // The whole text is compared, so even an added key fails. It is read while the main window
    // still lives, since closing writes the file.
    EXPECT_EQ(test::ReadFile(user), "[Misc]\r\nMarker=user\r\n");
}

TEST_F(MainFormTest, WindowsWithoutAStoredPlace) {
    auto main = MakeMain();
    main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    const QRect area = main->RealClientArea();
    // The platform may move a shown window by its frame: positions within a few pixels.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 4; };
    TStandIn search(main.get(), "TfrmSearch4", "");
    search.setMinimumWidth(300);
    // The search window takes the full height at the right edge, as wide as its minimum width of
    // 300. The size is compared exactly, the position only within the tolerance.
    main->DskDefaultLoadForm(&search);
    EXPECT_EQ(search.geometry().size(), QSize(300, area.height()));
    EXPECT_TRUE(near(search.geometry().right(), area.right())) << search.geometry().right();
    TStandIn list(main.get(), "TfrmObjects4", "");
    // The object list fills the whole client area.
    main->DskDefaultLoadForm(&list);
    EXPECT_EQ(list.geometry().size(), area.size());
    TStandIn editor(main.get(), "TfrmClass", "");
    editor.setMinimumSize(200, 100);
    // A class without a place of its own gets its minimum size, here 200 by 100, in the middle of
    // the area.
    main->DskDefaultLoadForm(&editor);
    EXPECT_EQ(editor.geometry().size(), QSize(200, 100));
    EXPECT_TRUE(near(editor.geometry().center().x(), area.center().x()));
    EXPECT_TRUE(near(editor.geometry().center().y(), area.center().y()));
}

TEST_F(MainFormTest, ScriptSearchSettingsComeFromProductIniAndGoBackAtClosing) {
    // The options are shared by the whole program, so a full copy is taken here and put back at
    // the end.
    const TKartexConf saved = KartexConf();
    test::WriteFile(GetProductIniFileName(),
                    "[ScrFuncDM]\r\ngsSearchText=needle\r\ngsSearchTextHistory=needle,hay\r\ngbSearchWholeWords=1\r\n"
                    "fSearchFromCaret=1\r\n");
    // Building the window is enough to read the search settings; ReadSetup is not called in this
    // test.
    auto main = MakeMain();
    ASSERT_NE(main->ScrFuncDM(), nullptr);
    EXPECT_EQ(main->ScrFuncDM()->parent(), main.get());
    EXPECT_EQ(KartexConf().gsSearchText, "needle");
    EXPECT_EQ(KartexConf().gsSearchTextHistory, "needle,hay");
    EXPECT_TRUE(KartexConf().gbSearchWholeWords);
    EXPECT_TRUE(KartexConf().fSearchFromCaret);
    // This key is missing from the file above and reads as false.
    EXPECT_FALSE(KartexConf().gbSearchRegex);

    // Changed after the reading, so closing has to write the current values and not the ones it
    // once loaded.
    KartexConf().gsReplaceText = "pin";
    KartexConf().gbSearchBackwards = true;
    // Closing also empties the script cache.
    ASSERT_NE(ScriptCache().AddText("procedure Main; begin end;", "closing.pas"), nullptr);
    EXPECT_TRUE(main->DoClosing());
    EXPECT_EQ(ScriptCache().Count(), 0);
    // Read again from disk after the closing, so the checks see what was really written.
    const TIniDocument ini = TIniDocument::Load(GetProductIniFileName());
    EXPECT_EQ(ini.ReadString("ScrFuncDM", "gsReplaceText", ""), "pin");
    EXPECT_EQ(ini.ReadString("ScrFuncDM", "gsSearchText", ""), "needle");
    EXPECT_TRUE(ini.ReadBool("ScrFuncDM", "gbSearchBackwards", false));
    // The default is the opposite of the expected value here and in the line above, so a key that
    // was not written would fail instead of passing by its default.
    EXPECT_FALSE(ini.ReadBool("ScrFuncDM", "gbSearchRegex", true));
    KartexConf() = saved;
}

TEST_F(MainFormTest, OnlyAVeryFirstStartShowsTheActiveContent) {
    struct TCase {
        std::string Ini;
        bool Active;
    };
    // A missing key counts as a first start, just like 1; only a stored 0 keeps the active content
    // away.
    const TCase cases[] = {{"", true}, {"[Kartex]\r\nVeryFirstStart=1\r\n", true}, {"[Kartex]\r\nVeryFirstStart=0\r\n", false}};
    for (const TCase& c : cases) {
        test::WriteFile(GetProductIniFileName(), c.Ini);
        auto main = MakeMain();
        std::string updates;
        bool crossRoad = false;
        // Both hooks have to be in place before AfterStart, which calls them.
        main->Hooks.ImportShortCutUpdates = [&](const std::string& folder) { updates = folder; };
        main->Hooks.LoadCrossRoad = [&](TIniDocument&) { crossRoad = true; };
        main->AfterStart();
        main->TimerWait.stop();
        EXPECT_EQ(main->TimerActiveContent.isActive(), c.Active) << c.Ini;
        EXPECT_TRUE(crossRoad);
        EXPECT_EQ(updates, GetUserDataFolder(TSpecialFolder::CommonAppData) + "Updates/Client/");
        // The interval is five seconds even in the case where the timer is not started.
        EXPECT_EQ(main->TimerActiveContent.interval(), 5000);
    }
}

TEST_F(MainFormTest, WithoutADesktopTheMainWindowTakesTheWorkArea) {
    auto main = MakeMain();
    // Starts small and off the corner, so that the move to the full work area is visible.
    main->setGeometry(10, 10, 200, 150);
    main->LoadDefaultDesktop();
    EXPECT_EQ(main->geometry(), QGuiApplication::primaryScreen()->availableGeometry());
}

TEST_F(MainFormTest, AMaximisedChildWindowFillsTheWorkAreaAndKeepsItsNormalPlace) {
    auto main = MakeMain();
    main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main->show();
    const QRect area = main->RealClientArea();
    // The work area leaves the menu, tool bars and window tabs free.
    EXPECT_GT(area.top(), main->geometry().top());
    TStandIn child(main.get(), "TfrmObjects4", "");
    child.setGeometry(area.left() + 10, area.top() + 10, 300, 200);
    child.show();
    // Taken after the window is shown, because the platform may place it differently from what was
    // asked; the way back has to lead to this place.
    const QRect normal = child.geometry();
    child.showMaximized();
    // The main window swaps Qt's maximised state for an ordinary window laid over the work area,
    // and this happens in the event loop, so the test waits for the state to go.
    test::WaitUntil([&] { return !child.isMaximized(); }, 5000);
    EXPECT_FALSE(child.isMaximized());
    // Qt no longer calls the window maximised, so this question has to be asked of the framework's
    // own record.
    EXPECT_TRUE(IsShownMaximized(child));
    // The frame counts too: the window with its title bar and borders has to match the area
    // exactly.
    EXPECT_EQ(child.frameGeometry(), area);
    // A desktop saved now has to store the window as maximised, although isMaximized() is false.
    EXPECT_EQ(StoredWindowState(&child), dsMaximized);
    EXPECT_TRUE(RestoreFromArea(child));
    EXPECT_EQ(child.geometry(), normal);
    EXPECT_FALSE(IsShownMaximized(child));
    // The first call used up the remembered place, so a second one has nothing to restore and
    // returns false.
    EXPECT_FALSE(RestoreFromArea(child));
}

TEST_F(MainFormTest, ADockedSearchWindowMakesRoomAndGivesItBack) {
    auto main = MakeMain();
    main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    const QRect area = main->RealClientArea();
    // QRect::right() is the last column inside the rectangle, hence the plus one: an area from 0
    // to 999 puts the 300 wide search window at 700 to 999.
    const int searchLeft = area.right() + 1 - 300;
    TStandIn search(main.get(), "TfrmSearch4", "");
    search.setGeometry(searchLeft, area.top(), 300, area.height());
    // A window up to the right edge, one that starts too near the search
    // window, and one that ends elsewhere.
    TStandIn wide(main.get(), "TfrmObjects4", "");
    TStandIn narrow(main.get(), "TfrmClasses", "");
    TStandIn apart(main.get(), "TfrmIcons4", "");
    wide.setGeometry(area.left(), area.top(), area.width(), 300);
    // Starts 20 pixels left of the search window and reaches the right edge, so it is 320 wide;
    // making room would leave it only a sliver, and it has to stay as it is.
    narrow.setGeometry(searchLeft - 20, area.top(), area.right() + 1 - (searchLeft - 20), 200);
    apart.setGeometry(area.left(), area.top(), 200, 200);
    for (QWidget* w : std::initializer_list<QWidget*>{&wide, &narrow, &apart}) w->show();
    // Read back after showing, so the comparison uses the places the platform really gave.
    const QRect narrowBefore = narrow.geometry(), apartBefore = apart.geometry();
    main->DockSearchWindow(&search);
    // One column stays free between the two: with the search window at 700, the wide window ends
    // at 698.
    EXPECT_EQ(wide.geometry().right(), searchLeft - 2);
    EXPECT_EQ(narrow.geometry(), narrowBefore);
    EXPECT_EQ(apart.geometry(), apartBefore);

    search.hide();
    // The search window is only hidden and not really closed, so the step that follows a closing
    // is called by hand.
    main->AfterFormClose(&search);
    // The window that was narrowed gets its full width back, and the one that was not touched
    // stays where it was.
    EXPECT_EQ(wide.geometry().right(), area.right());
    EXPECT_EQ(apart.geometry(), apartBefore);
}

TEST_F(MainFormTest, SavingOneWindowNeedsAnActiveChildThatIsNoUserForm) {
    auto main = MakeMain();
    const std::string file = ClientFolders().DesktopsFolder + "One.dsk";
    // This only names the file; it does not exist yet, so its presence later shows that the action
    // saved something.
    main->DesktopManager()->SetFileName(file);
    main->UpdateActions();
    EXPECT_FALSE(main->acWindowSaveDsk->isEnabled());
    struct TCase {
        std::string Class;
        bool Enabled;
    };
    // The order matters: the user form comes first, while the file must still be missing, because
    // the second case leaves it on disk.
    for (const TCase& c : {TCase{"TfrmUFDForm", false}, TCase{"TfrmObjects4", true}}) {
        auto* window = new TStandIn(main.get(), c.Class, "");
        window->setObjectName(QString::fromStdString(c.Class) + "_1");
        window->show();
        window->activateWindow();
        // Activation arrives through the event loop, and the action depends on the active window,
        // so the update has to wait for it.
        ASSERT_TRUE(test::WaitUntil([&] { return QApplication::activeWindow() == window; }));
        main->UpdateActions();
        EXPECT_EQ(main->acWindowSaveDsk->isEnabled(), c.Enabled) << c.Class;
        // Triggering a disabled QAction does nothing, so for the user form no file may appear.
        main->acWindowSaveDsk->trigger();
        EXPECT_EQ(std::filesystem::exists(file), c.Enabled) << c.Class;
        // Deleting the window takes it out of the main window's children, so it is not freed twice
        // and the next case starts without it.
        delete window;
    }
    // Only that window's placement: no list of visible windows.
    const std::string saved = test::ReadFile(file);
    EXPECT_NE(saved.find("Left="), std::string::npos) << saved;
    EXPECT_EQ(saved.find("VisibleForms"), std::string::npos) << saved;
}

TEST_F(MainFormTest, ACommonDatabaseAloneEnablesNoDatabaseActions) {
    auto main = MakeMain();
    main->acOutlookSync->setVisible(true);  // as when the start found Outlook
    struct TCase {
        bool Common;
        bool Enabled;  // the library, import, export, Outlook and home-page actions after it
    };
    // A common database keeps what a database opened before it enabled.
    const TCase cases[] = {{true, false}, {false, true}, {true, true}};
    // The three cases share one main window and build on each other: a common database enables
    // nothing, an ordinary one enables the actions, and a common one after it leaves them enabled.
    for (const TCase& c : cases) {
        TConnectionRec rec;
        rec.IsCommon = c.Common;
        main->EnableDatabaseActions(rec);
        for (QAction* action : {main->acLibrary, main->acImport, main->acExport, main->acOutlookSync,
                                main->tbCRDBHome, main->miCRDBHome})
            EXPECT_EQ(action->isEnabled(), c.Enabled) << action->objectName().toStdString() << " common " << c.Common;
        // The home-page action shows its state by its picture as well: 3 when enabled and 7 when
        // not.
        EXPECT_EQ(TfrmMain::ImageIndex(main->acCRDBHome), c.Enabled ? 3 : 7);
        // Loading templates is open in all three cases, also with nothing but a common database.
        EXPECT_TRUE(main->acLoadTemplates->isEnabled());
    }
}

TEST_F(MainFormTest, TheOutlookActionShowsOnlyWhenTheStartFoundOutlook) {
    const TKartexConf saved = KartexConf();
    struct TCase {
        bool NoCheck;
        bool Found;
        bool Visible;
    };
    // In the last row the check would find Outlook, but NoOutlookCheck=1 outweighs it and the
    // action stays hidden.
    const TCase cases[] = {{false, true, true}, {false, false, false}, {true, true, false}};
    for (const TCase& c : cases) {
        test::WriteFile(GetProductIniFileName(), std::string("[Kartex]\r\nNoOutlookCheck=") + (c.NoCheck ? "1" : "0") + "\r\n");
        // The flag is global and outlives the window, so a find in the case before must not carry
        // over.
        OutlookAvailable = false;
        auto main = MakeMain();
        main->Hooks.CheckOutlook = [&c] { return c.Found; };
        main->AfterStart();
        main->TimerWait.stop();
        EXPECT_EQ(main->acOutlookSync->isVisible(), c.Visible) << c.NoCheck << c.Found;
    }
    KartexConf() = saved;
}

// On the first start (no desktop yet) the connections window takes the top
// left of the main window's client area: the main menu stays reachable.
TEST_F(MainFormTest, TheConnectionsWindowLeavesTheMainMenuReachable) {
    auto main = MakeMain();
    // Inside the screen with its frame, so that showing does not move it.
    main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(20, 20, -20, -20));
    // Showing is enough to bring up the connections window; FormShow is not called by hand here.
    main->show();
    main->TimerWait.stop();
    ASSERT_NE(main->Connections(), nullptr);
    QWidget* conns = main->Connections()->window();
    ASSERT_TRUE(conns->isVisible());
    const auto* menu = main->findChild<QMenuBar*>();
    ASSERT_NE(menu, nullptr);
    // The menu's position is relative to its parent, while a window's frame is in screen
    // coordinates, so the menu is mapped to the screen before the two are compared.
    const QRect menuArea(menu->mapToGlobal(QPoint(0, 0)), menu->size());
    EXPECT_FALSE(conns->frameGeometry().intersects(menuArea)) << "menu " << menuArea.top() << ".." << menuArea.bottom()
                                                             << ", window from " << conns->frameGeometry().top();
    const QRect area = main->RealClientArea();
    EXPECT_EQ(conns->frameGeometry().topLeft(), area.topLeft());
    // The window is as high as the client area but at least 400, even when that reaches below the
    // area.
    EXPECT_EQ(conns->frameGeometry().height(), std::max(400, area.height()));
}

// Closing keeps the picked and favourite records per database, in files of
// those databases that have entries only.
TEST_F(MainFormTest, ClosingWritesRecordListsOnlyForDatabasesWithEntries) {
    test::WriteFile(roots.user() / "Bin/Connections.xml",
                    "<?xml version=\"1.0\" encoding=\"windows-1250\"?><CONNECTIONS><CONNECTION server=\"srv\" "
                    "port=\"4050\"><DATABASE alias=\"A\"/><DATABASE alias=\"B\"/></CONNECTION></CONNECTIONS>");
    // The two lists are shared by the whole program; these copies put them back at the end.
    const TRecentRecords history = RecordHistory(), favourites = FavouriteRecords();
    auto main = MakeMain();
    main->FormShow();
    main->TimerWait.stop();
    // Emptied after the start, so that the two entries added below are the only ones the closing
    // can write.
    RecordHistory().clear();
    FavouriteRecords().clear();
    // The key joins the server and the alias in lower case, so alias A on server srv is "srv_a";
    // the same key names the file.
    AppendRecordHistory(RecordHistory(), "srv_a", rrkObject, {1, 7}, "seen");
    AddRecentRecord(FavouriteRecords(), "srv_b", rrkClass, {1, 5}, "liked");
    EXPECT_TRUE(main->DoClosing());
    std::vector<std::string> files;
    // Other files may lie in this folder as well, so only the two list extensions are gathered.
    for (const auto& entry : std::filesystem::directory_iterator(ClientFolders().DesktopsFolder))
        if (entry.path().extension() == ".rcn" || entry.path().extension() == ".fvt")
            files.push_back(entry.path().filename().string());
    // A directory listing comes in no fixed order, so the names are sorted before they are
    // compared.
    std::sort(files.begin(), files.end());
    // History goes to .rcn and favourites to .fvt. Neither srv_a.fvt nor srv_b.rcn may appear,
    // because those lists are empty for their database.
    EXPECT_EQ(files, (std::vector<std::string>{"srv_a.rcn", "srv_b.fvt"}));
    RecordHistory() = history;
    FavouriteRecords() = favourites;
}

// A Connections.xml that does not parse is reported after the start in a
// warning box that names the place and shows the exception with the
// parser's whole message as its detail.
TEST_F(MainFormTest, ADamagedConnectionsFileIsReportedInAWarningBox) {
    const std::string file = (roots.user() / "Bin/Connections.xml").string();
    // The inner CONNECTION element is left open, so the closing tag of the root does not match and
    // the parser has to fail.
    test::WriteFile(file, "<?xml version=\"1.0\"?><CONNECTIONS><CONNECTION server=\"a\"></CONNECTIONS>");
    std::string parserText;
    // The test parses the file once itself to get the parser's own words, so the expected detail
    // does not depend on their wording.
    LoadXMLDocumentFromFileEx(file, parserText);
    ASSERT_FALSE(parserText.empty());
    auto main = MakeMain();
    // Replaces the recorder with the real message box, so this message opens a dialog that the
    // handler below can look into.
    main->MessageBox = [](const std::string& text, const std::string& caption, int flags, const std::string& detail) {
        return MsgBox(text, caption, flags, detail);
    };
    std::string caption, text, detail;
    bool detailShown = false;
    test::OnModal([&](QWidget* box) {
        // The texts are copied out while the box is open, because its labels may be gone after it
        // closes.
        caption = box->windowTitle().toStdString();
        text = box->findChild<QLabel*>("lbText")->text().toStdString();
        detail = box->findChild<QLabel*>("lbDetail")->text().toStdString();
        detailShown = box->findChild<QWidget*>("DetailPanel")->isVisible();
        box->close();
    });
    main->FormShow();
    main->TimerWait.stop();
    main->TimerMsg.setInterval(1);
    ASSERT_TRUE(test::WaitUntil([&] { return !caption.empty(); }, 5000));
    EXPECT_EQ(caption, LangConst("MT_WARNING", "Varování"));
    EXPECT_EQ(text, "Connections.Refresh_Connections");
    EXPECT_TRUE(detailShown);
    // rfind with position 0 matches only at the start, so this asks whether the detail begins with
    // the exception's name and the file; the parser's text may follow anywhere after it.
    EXPECT_EQ(detail.rfind("EConnectionsFileError>Chyba v \"" + file + "\"", 0), 0u) << detail;
    EXPECT_NE(detail.find(parserText), std::string::npos) << detail;
}

// Deleting the current desktop: the next one of the list is chosen (the
// previous one for the last), its file goes, the list follows.
TEST_F(MainFormTest, ModuleWindowsDeletingTheCurrentDesktopChoosesTheNextOne) {
    struct TCase {
        std::string Current, Next;
    };
    // With the list One, Two, deleting One moves on to Two, while Two is the last and falls back
    // to One.
    for (const TCase& c : {TCase{"One", "Two"}, TCase{"Two", "One"}}) {
        // Both files are written again in each round, since the round before has deleted one of
        // them.
        for (const char* name : {"One", "Two"})
            test::WriteFile(ClientFolders().DesktopsFolder + name + ".dsk", "[Kartex4.VisibleForms]\r\n");
        auto main = MakeMain();
        QComboBox box;
        main->DesktopManager()->SetAssociatedComboBox(&box);
        main->DesktopManager()->UpdateDesktopList();
        main->DesktopManager()->SetDesktopName(c.Current);
        ASSERT_EQ(main->DesktopManager()->DesktopName(), c.Current);
        QAction* del = main->findChild<QAction*>("acDelDesktop");
        ASSERT_NE(del, nullptr);
        del->trigger();
        EXPECT_FALSE(std::filesystem::exists(ClientFolders().DesktopsFolder + c.Current + ".dsk")) << c.Current;
        EXPECT_TRUE(std::filesystem::exists(ClientFolders().DesktopsFolder + c.Next + ".dsk")) << c.Current;
        EXPECT_EQ(main->DesktopManager()->DesktopName(), c.Next);
        EXPECT_EQ(box.findText(QString::fromStdString(c.Current)), -1);
        // The combo box is declared after the main window and is destroyed before it, so the
        // manager has to let go of it first.
        main->DesktopManager()->SetAssociatedComboBox(nullptr);
    }
    // The text after the check is only evaluated when it fails, that is when there is a first
    // message to show.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The main window's progress manager is the main one while it lives: a
// window opened after it hangs its manager under it, so the main status bar
// merges that window's work.
TEST_F(MainFormTest, ProgressOfLaterWindowsIsMergedIntoTheMainWindowsManager) {
    auto main = MakeMain();
    EXPECT_EQ(MainProgressManager(), main->ProgressManager.get());
    auto* window = new TStandIn(main.get(), "TfrmStandIn", "");  // the main window frees it
    EXPECT_EQ(window->ProgressManager->Parent(), main->ProgressManager.get());
    main.reset();
    // The global pointer has to be cleared with the window; otherwise a window opened later would
    // hang its manager under a freed one.
    EXPECT_EQ(MainProgressManager(), nullptr);
}

// Zobrazit → Rozhraní nabídky and back: the navigation bar, its pages and
// the work area below them come back without a restart.
TEST_F(MainFormTest, TheMenuInterfaceAndBackRestoreTheNavigationAndPanels) {
    auto main = MakeMain();
    main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    QWidget* bar = main->findChild<QWidget*>("tbMainFncs");
    ASSERT_NE(bar, nullptr);
    // The work area of the tab interface, kept as the measure for the way back at the end.
    const QRect shownArea = main->RealClientArea();
    ASSERT_TRUE(bar->isVisible());
    // A maximised window fills the work area in either interface.
    TStandIn child(main.get(), "TfrmHomePage", "");
    child.show();
    child.showMaximized();
    // The window is laid over the area in the event loop, so the switch waits until it really
    // fills it.
    ASSERT_TRUE(test::WaitUntil([&] { return child.frameGeometry() == shownArea; }, 5000));
    main->mi_RTM_Style->trigger();
    EXPECT_EQ(InterfaceStyle, 1);
    EXPECT_FALSE(bar->isVisible());
    const QRect menuArea = main->RealClientArea();
    // Without the navigation bar the work area begins higher up, and the maximised window has to
    // grow into the new space.
    EXPECT_LT(menuArea.top(), shownArea.top());
    EXPECT_TRUE(test::WaitUntil([&] { return child.frameGeometry() == menuArea; }, 5000)) << child.frameGeometry().top();
    EXPECT_EQ(main->mi_RTM_Style->text().toStdString(), "Rozhraní záložky");
    main->mi_RTM_Style->trigger();
    EXPECT_EQ(InterfaceStyle, 0);
    EXPECT_EQ(main->mi_RTM_Style->text().toStdString(), "Rozhraní nabídky");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(main->ActionPanels().Pages().isVisible());
    // The layout settles in the event loop. The result of the wait is not checked because the
    // comparison below reports both rectangles when it fails.
    test::WaitUntil([&] { return main->RealClientArea() == shownArea; }, 5000);
    EXPECT_EQ(main->RealClientArea(), shownArea);
    // The bar that came back is not covered by the maximised window.
    EXPECT_TRUE(test::WaitUntil([&] { return child.frameGeometry() == shownArea; }, 5000)) << child.frameGeometry().top();
    // Following the area through both switches must not cost the window its maximised state.
    EXPECT_TRUE(IsShownMaximized(child));
}

}  // namespace
}  // namespace kx
