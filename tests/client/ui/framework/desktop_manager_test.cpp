/*
 * Exercises saving open windows to a desktop file and building them again from it. The file lists
 * windows as class and number under one section and keeps each one's placement and declared
 * properties in a section of its own. Loading asks a callback to create each missing window, so
 * the fixture supplies a factory and records which classes were requested. The first load opens
 * only a few start-up windows, so tests of other windows spend that load on an absent file
 * beforehand. Windows are made on the heap and removed after each test, because the manager looks
 * at all windows on the screen.
 */
#include "client/ui/framework/desktop_manager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>

#include <filesystem>
#include <map>

#include "client/core/net/oms_request.h"
#include "client/ui/framework/desktop_form.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {

// Stored windows as the client's windows are: a contents panel, a toggle
// action and a filter text, named as the desktop paths address them.
class TfrmTestList : public QWidget, public IDesktopForm {
public:
    // A stored path is an object name, a dot and a property, so "acTemplates.Checked" finds its
    // target only through the names set here. The children belong to the window and are deleted
    // with it.
    TfrmTestList() {
        contents = new QWidget(this);
        contents->setObjectName("pcContents");
        contents->resize(120, 50);
        templates = new QAction(this);
        templates->setObjectName("acTemplates");
        templates->setCheckable(true);
        filter = new QLineEdit(this);
        filter->setObjectName("edFilter");
    }
    // Can only turn visibility off: a window reported as not visible stays so even when listed is
    // true.
    void GetDesktopProperties(StringList& paths, bool& isVisible) override {
        paths = declared;
        isVisible = isVisible && listed;
    }
    // Keeps the order in which properties were applied, so a test can compare it with the declared
    // list.
    void DesktopPropertyLoaded(const std::string& path) override { loaded.push_back(path); }
    // Counts the command and accepts it, and leaves the request with the caller.
    bool AssignCommand(std::unique_ptr<TOMS_Request>&, TConnectionData*) override { return ++commands, true; }

    // Tests change this list to show that only declared paths are loaded, whatever else the file
    // holds.
    StringList declared = {"pcContents.Width", "acTemplates.Checked", "edFilter.Text"};
    bool listed = true;
    StringList loaded;
    int commands = 0;
    QWidget* contents;
    QAction* templates;
    QLineEdit* filter;
};

// A type of its own, so that it gets its own name and numbering in the file. A dynamic_cast to the
// base list still matches it.
class TfrmHomePage : public TfrmTestList {};
// A plain window: stored with its placement only.
class TfrmPlain : public QWidget {};

namespace {

// File-local: the client's real TfrmConns and TfrmMain live in the same library.
class TfrmConns : public TfrmTestList {};
class TfrmMain : public TfrmTestList {};

namespace fs = std::filesystem;

std::string Text(const fs::path& file) { return test::ReadFile(file); }

class DesktopManagerTest : public ::testing::Test {
protected:
    // Each test gets an empty directory, so the desktops found there are only those it writes. The
    // factory also logs the class, which tells a created window from one that was reused.
    void SetUp() override {
        manager.SetDirectory(dir.str());
        manager.BeforeLoadForm = [this](TDesktopManager&, const std::string& cls, QWidget*& form, int) {
            created.push_back(cls);
            form = Make(cls);
        };
    }
    void TearDown() override {
        // Collected as QPointers first, because deleting one window may take another with it; its
        // pointer is then null and the delete does nothing. The manager is a member and still
        // exists while the windows go.
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows.emplace_back(w);
        for (const QPointer<QWidget>& w : windows) delete w.data();
    }

    // Returns null for a class it doesn't know, so no window is made for it.
    QWidget* Make(const std::string& cls) {
        if (cls == "TfrmTestList") return new TfrmTestList;
        if (cls == "TfrmHomePage") return new TfrmHomePage;
        if (cls == "TfrmMain") return new TfrmMain;
        if (cls == "TfrmConns") return new TfrmConns;
        if (cls == "TfrmPlain") return new TfrmPlain;
        return nullptr;
    }
    // The window has no parent and is left to TearDown, unless the test deletes it. The geometry
    // is set before showing, so it opens in its place.
    template <class T>
    T* Show(QRect rect) {
        auto* w = new T;
        w->setGeometry(rect);
        w->show();
        return w;
    }
    // Counts only visible windows, since a closed one may still exist. Subclasses of T are
    // included.
    template <class T>
    std::vector<T*> Open() {
        std::vector<T*> found;
        for (QWidget* w : TDesktopManager::ScreenForms())
            if (auto* t = dynamic_cast<T*>(w); t && t->isVisible()) found.push_back(t);
        return found;
    }
    // Makes later loads open every listed window, not only the start-up ones.
    void PassFirstLoad() {
        // The temporary name is a file no test writes, so this load opens nothing and still uses
        // up the first load. The real name is put back for the load under test.
        const std::string file = manager.FileName();
        manager.SetFileName((dir / "none.dsk").string());
        manager.Load();
        manager.SetFileName(file);
    }
    fs::path File(const std::string& name) const { return dir / (name + ".dsk"); }

    test::TempDir dir;
    TDesktopManager manager;
    std::vector<std::string> created;
};

// The two lists are numbered 1 and 2 within their class, and the home page starts its own count.
// The file is compared whole, so a change in the order of sections or keys fails as well.
TEST_F(DesktopManagerTest, SavingTwoWindowsOfOneClassWritesTheGoldenFile) {
    auto* first = Show<TfrmTestList>({10, 20, 300, 200});
    first->templates->setChecked(true);
    first->filter->setText("Praha");
    auto* second = Show<TfrmTestList>({50, 60, 400, 300});
    second->contents->resize(80, 10);
    // A maximized window still has its normal rectangle, which is what has to be stored as its
    // place.
    second->showMaximized();
    Show<TfrmHomePage>({20, 30, 200, 100});

    manager.SetFileName(File("Two").string());
    manager.SaveDesktop();

    const std::string golden = Text(fs::path(KX_SOURCE_DIR) / "tests/client/ui/data/two_windows.dsk");
    EXPECT_EQ(Text(File("Two")), golden);
}

TEST_F(DesktopManagerTest, LoadingRestoresBothWindowsOfOneClass) {
    auto* first = Show<TfrmTestList>({10, 20, 300, 200});
    first->templates->setChecked(true);
    first->filter->setText("Praha");
    auto* second = Show<TfrmTestList>({50, 60, 400, 300});
    second->contents->resize(80, 10);
    second->showMaximized();
    manager.SetFileName(File("Two").string());
    manager.SaveDesktop();
    // Both windows are removed so that the load has to create them; windows still open would be
    // reused and would prove nothing about the file.
    delete first;
    delete second;
    PassFirstLoad();

    manager.Load();

    const auto windows = Open<TfrmTestList>();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(created, (StringList{"TfrmTestList", "TfrmTestList"}));
    // Numbers start at 1 and follow the order of saving, which is how each stored state finds its
    // own window again.
    auto* one = manager.FindDesktopForm("TfrmTestList", 1);
    auto* two = manager.FindDesktopForm("TfrmTestList", 2);
    ASSERT_TRUE(one && two);
    // normalGeometry is compared because for the maximized window the current geometry is that of
    // the screen, not the stored one.
    EXPECT_EQ(one->normalGeometry(), QRect(10, 20, 300, 200));
    EXPECT_FALSE(one->isMaximized());
    EXPECT_TRUE(static_cast<TfrmTestList*>(one)->templates->isChecked());
    EXPECT_EQ(static_cast<TfrmTestList*>(one)->filter->text(), "Praha");
    // Each declared path was applied, once and in the declared order.
    EXPECT_EQ(static_cast<TfrmTestList*>(one)->loaded, static_cast<TfrmTestList*>(one)->declared);
    EXPECT_TRUE(two->isMaximized());
    EXPECT_EQ(two->normalGeometry(), QRect(50, 60, 400, 300));
    EXPECT_EQ(static_cast<TfrmTestList*>(two)->contents->width(), 80);
    EXPECT_EQ(static_cast<TfrmTestList*>(two)->filter->text(), "");
}

// The list names five windows, but the first load creates three. TfrmTestList and TfrmPlain are
// skipped until the next load, which finds the other three open and doesn't create them again.
TEST_F(DesktopManagerTest, TheFirstLoadOpensOnlyMainConnectionsAndHomePage) {
    test::WriteFile(File("Start"),
                    "[Kartex4.VisibleForms]\r\nTfrmMain.1=1\r\nTfrmTestList.1=1\r\nTfrmConns.1=1\r\n"
                    "TfrmHomePage.1=1\r\nTfrmPlain.1=1\r\n"
                    "[Special.HomePage]\r\nfile=Home.xml\r\nfirstshow=1\r\n");
    manager.SetFileName(File("Start").string());

    manager.Load();
    EXPECT_EQ(created, (StringList{"TfrmMain", "TfrmConns", "TfrmHomePage"}));
    EXPECT_EQ(manager.HomePageTemplate(), "Home.xml");
    EXPECT_TRUE(manager.FirstShow());
    // The first-show mark works once: it is read into FirstShow() and taken out of the file by the
    // same load.
    EXPECT_EQ(Text(File("Start")).find("firstshow"), std::string::npos);

    created.clear();
    manager.Load();
    EXPECT_EQ(created, (StringList{"TfrmTestList", "TfrmPlain"}));
}

TEST_F(DesktopManagerTest, AKeyTheWindowDoesNotDeclareSetsNothing) {
    test::WriteFile(File("Keys"),
                    "[Kartex4.VisibleForms]\r\nTfrmTestList.1=1\r\n[Kartex4.TfrmTestList.1]\r\nState=0\r\n"
                    "Left=5\r\nTop=6\r\nRight=305\r\nBottom=206\r\nacTemplates.Checked=True\r\n"
                    "edFilter.Text=Brno\r\nwindowTitle=Cizí\r\n");
    PassFirstLoad();
    manager.SetFileName(File("Keys").string());
    // Replaces the fixture's factory for this test, so the window declares just one path before
    // any stored value is applied to it.
    manager.BeforeLoadForm = [](TDesktopManager&, const std::string&, QWidget*& form, int) {
        auto* w = new TfrmTestList;
        w->declared = {"edFilter.Text"};
        form = w;
    };

    manager.Load();

    auto windows = Open<TfrmTestList>();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->filter->text(), "Brno");
    EXPECT_FALSE(windows[0]->templates->isChecked());
    // windowTitle is a real property of each widget, yet the stored value is not applied because
    // the window did not declare it.
    EXPECT_NE(windows[0]->windowTitle(), "Cizí");
    EXPECT_EQ(windows[0]->loaded, StringList{"edFilter.Text"});
    // The file stores edges, so the size is a difference: 305 - 5 = 300 wide and 206 - 6 = 200
    // high. The placement is applied without being declared.
    EXPECT_EQ(windows[0]->geometry(), QRect(5, 6, 300, 200));
}

// The order ignores case, so "alfa" comes before "Beta", and _Last_ is not offered among the
// three. A name without a file falls back to the first of these and loads it.
TEST_F(DesktopManagerTest, AMissingDesktopLoadsTheFirstOtherByName) {
    const std::string list = "[Kartex4.VisibleForms]\r\nTfrmMain.1=1\r\n";
    for (const char* name : {"_Last_", "Zeta", "alfa", "Beta"}) test::WriteFile(File(name), list);
    QComboBox combo;
    QMenu menu;
    manager.SetAssociatedComboBox(&combo);
    manager.SetAssociatedMenu(&menu);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "alfa");
    EXPECT_EQ(combo.itemText(2), "Zeta");

    manager.SetDesktopName("Gone");

    EXPECT_EQ(manager.DesktopName(), "alfa");
    EXPECT_EQ(manager.FileName(), File("alfa").string());
    EXPECT_EQ(created, StringList{"TfrmMain"});
    EXPECT_EQ(combo.currentText(), "alfa");
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_TRUE(menu.actions()[0]->isChecked());

    // Choosing in the menu and choosing in the combo box do the same switch, and each must bring
    // the other up to date.
    menu.actions()[1]->trigger();
    EXPECT_EQ(manager.DesktopName(), "Beta");
    EXPECT_EQ(combo.currentText(), "Beta");
    EXPECT_TRUE(menu.actions()[1]->isChecked());

    combo.setCurrentIndex(2);
    // Setting the index from code doesn't emit textActivated, which Qt sends only for a user's
    // choice, so the signal is emitted by hand.
    emit combo.textActivated(combo.currentText());
    EXPECT_EQ(manager.DesktopName(), "Zeta");
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_TRUE(menu.actions()[2]->isChecked());
}

// A positive value opens the window, with 3 treated like 1. A negative one opens it with defaults,
// -1 normal and -2 minimized. Zero and text that is not a number, such as "ano", leave it closed.
TEST_F(DesktopManagerTest, ListedValuesChooseHowAWindowOpens) {
    struct Case {
        const char* value;
        bool created;
        bool defaulted;
        int state;
    };
    for (const Case c : {Case{"1", true, false, dsNormal}, Case{"-1", true, true, dsNormal},
                         Case{"-2", true, true, dsMinimized}, Case{"0", false, false, 0},
                         Case{"ano", false, false, 0}, Case{"3", true, false, dsNormal}}) {
        SCOPED_TRACE(c.value);
        test::WriteFile(File("Flags"), std::string("[Kartex4.VisibleForms]\r\nTfrmPlain.1=") + c.value + "\r\n");
        // TfrmPlain is no start-up window, so the first load must be behind. It runs before the
        // log is cleared and the counting handlers are set, so it adds nothing to the results.
        PassFirstLoad();
        manager.SetFileName(File("Flags").string());
        created.clear();
        int defaulted = 0;
        int loaded = 0;
        manager.OnDefaultLoadForm = [&](TDesktopManager&, QWidget*) { ++defaulted; };
        manager.AfterLoadForm = [&](TDesktopManager&, QWidget*) { ++loaded; };

        manager.Load();

        EXPECT_EQ(created.size(), c.created ? 1u : 0u);
        EXPECT_EQ(defaulted, c.defaulted ? 1 : 0);
        EXPECT_EQ(loaded, c.created ? 1 : 0);
        if (QWidget* form = manager.FindDesktopForm("TfrmPlain", 1); form && c.created) {
            EXPECT_EQ(StoredWindowState(form), c.state);
            // The next case would otherwise find this window open and reuse it, and its created
            // count would be 0.
            delete form;
        }
    }
}

// Refusing in BeforeLoadDesktop postpones the load and the question is asked again; here the third
// answer allows it.
TEST_F(DesktopManagerTest, AWholeLoadWaitsForTheMainWindowAndTellsItWhenDone) {
    test::WriteFile(File("Wait"), "[Kartex4.VisibleForms]\r\nTfrmMain.1=1\r\n");
    manager.SetFileName(File("Wait").string());
    int asked = 0;
    bool done = false;
    manager.BeforeLoadDesktop = [&](TDesktopManager&, bool& canContinue) { canContinue = ++asked == 3; };
    // At this moment the window has been created but the manager is still inactive; it becomes
    // active only once the handler has returned.
    manager.AfterLoadDesktop = [&](TDesktopManager& m) { done = m.Active() == false && created.size() == 1; };

    manager.Load();

    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(done);
    EXPECT_TRUE(manager.Active());
}

TEST_F(DesktopManagerTest, OtherSectionsOfTheFileStayAndSpecialOnesAreAdded) {
    test::WriteFile(File("Mixed"), "[Special.MDITabs]\r\nPos=1\r\n[Kartex4.VisibleForms]\r\nTfrmGone.1=1\r\n");
    Show<TfrmPlain>({10, 20, 300, 200});
    manager.SetFileName(File("Mixed").string());
    // A marker that is not null and is not dereferenced. Finding null in it later proves that the
    // handler ran and that a whole save passes no single window.
    QWidget* special = reinterpret_cast<QWidget*>(1);
    manager.OnSaveSpecial = [&](TDesktopManager&, TIniDocument& ini, QWidget* onlyForm) {
        special = onlyForm;
        ini.WriteString("Special.Misc", "Zoom", "100");
    };

    // The list of windows is rebuilt from what is open, so TfrmGone drops out, while sections the
    // manager doesn't write, such as the tabs, are kept.
    manager.SaveDesktop();

    TIniDocument ini = TIniDocument::Load(File("Mixed").string());
    EXPECT_EQ(special, nullptr);
    EXPECT_EQ(ini.ReadString("Special.MDITabs", "Pos", ""), "1");
    EXPECT_EQ(ini.ReadString("Special.Misc", "Zoom", ""), "100");
    EXPECT_FALSE(ini.ValueExists(kVisibleForms, "TfrmGone.1")) << "a window closed since is no longer listed";
    EXPECT_EQ(ini.ReadString(kVisibleForms, "TfrmPlain.1", ""), "1");

    manager.SetHomePageTemplate("Domů.xml");
    // The template is in the file right after the setter, without another save.
    EXPECT_EQ(IniReadString(File("Mixed").string(), "Special.HomePage", "file", ""), "Domů.xml");
}

// _Last_ exists here but doesn't serve as a replacement for a missing desktop, so the name stays
// empty and no window is created.
TEST_F(DesktopManagerTest, OnlyTheLastDesktopLoadsNothing) {
    test::WriteFile(File("_Last_"), "[Kartex4.VisibleForms]\r\nTfrmMain.1=1\r\n");
    manager.SetDesktopName("Gone");
    EXPECT_TRUE(manager.DesktopName().empty());
    EXPECT_TRUE(created.empty());
}

TEST_F(DesktopManagerTest, ASaveThatFailsLeavesThePreviousFileWhole) {
    const std::string previous = "[Kartex4.VisibleForms]\r\nTfrmMain.1=1\r\n[Special.Misc]\r\nA=1\r\n";
    test::WriteFile(File("Kept"), previous);
    Show<TfrmTestList>({10, 20, 300, 200});
    manager.SetFileName(File("Kept").string());
    // Fails after the document in memory has already been changed, so the old text can survive
    // only if nothing was written to the real file before the handlers finished.
    manager.OnSaveSpecial = [](TDesktopManager&, TIniDocument& ini, QWidget*) {
        ini.WriteString("Special.Misc", "A", "2");
        throw EKxError("disk full");
    };

    // The exception must not leave the save, or the test would fail here.
    manager.SaveDesktop();

    EXPECT_EQ(Text(File("Kept")), previous);
    EXPECT_FALSE(fs::exists(dir / "Kept.dsk.tmp"));
    // Exactly one entry in the directory: neither a temporary file nor a second desktop was left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Both windows move after the full save, but only the second is saved again. The file therefore
// has 70 for the second and still 10, not 1, for the first, which also stays listed.
TEST_F(DesktopManagerTest, SavingOneWindowKeepsTheOthers) {
    auto* first = Show<TfrmTestList>({10, 20, 300, 200});
    auto* second = Show<TfrmTestList>({50, 60, 400, 300});
    manager.SetFileName(File("One").string());
    manager.SaveDesktop();
    second->setGeometry(70, 80, 400, 300);
    first->setGeometry(1, 2, 300, 200);

    manager.SaveDesktop(second);

    TIniDocument ini = TIniDocument::Load(File("One").string());
    EXPECT_EQ(ini.ReadInteger("Kartex4.TfrmTestList.1", "Left", 0), 10);
    EXPECT_EQ(ini.ReadInteger("Kartex4.TfrmTestList.2", "Left", 0), 70);
    EXPECT_EQ(ini.ReadString(kVisibleForms, "TfrmTestList.1", ""), "1");
}

// The window is on the screen, yet it is listed with 0 because it turned its visibility off. Its
// placement is written all the same: the right edge is 10 + 300 = 310.
TEST_F(DesktopManagerTest, AWindowThatDeclaresNoPropertiesIsStoredClosed) {
    auto* form = Show<TfrmTestList>({10, 20, 300, 200});
    form->listed = false;
    form->declared.clear();
    Show<TfrmPlain>({30, 40, 100, 100});
    manager.SetFileName(File("Flags").string());
    manager.SaveDesktop();

    TIniDocument ini = TIniDocument::Load(File("Flags").string());
    EXPECT_EQ(ini.ReadString(kVisibleForms, "TfrmTestList.1", ""), "0");
    EXPECT_EQ(ini.ReadString(kVisibleForms, "TfrmPlain.1", ""), "1");
    EXPECT_EQ(ini.ReadInteger("Kartex4.TfrmTestList.1", "Right", 0), 310);
}

// Three outcomes in one load: a listed window that is open is reused, one listed with 0 is closed,
// and one not listed stays because the handler refused to close it.
TEST_F(DesktopManagerTest, LoadingClosesWindowsTheDesktopDoesNotList) {
    test::WriteFile(File("Few"), "[Kartex4.VisibleForms]\r\nTfrmTestList.1=1\r\nTfrmPlain.1=0\r\n");
    PassFirstLoad();
    auto* kept = Show<TfrmTestList>({10, 20, 300, 200});
    auto* closed = Show<TfrmPlain>({10, 20, 300, 200});
    auto* refusing = Show<TfrmConns>({10, 20, 300, 200});
    manager.BeforeCloseForm = [refusing](TDesktopManager&, QWidget* form, bool& canClose) {
        canClose = form != refusing;
    };
    manager.SetFileName(File("Few").string());

    manager.Load();

    EXPECT_TRUE(kept->isVisible());
    EXPECT_FALSE(closed->isVisible());
    EXPECT_TRUE(refusing->isVisible());
    EXPECT_TRUE(created.empty());
}

// Loading by class opens one more window even when others are open, and works without a first load
// before it. Number 1 is taken, so the new window is number 2 and gets that section's place;
// number 3 has no section and is reported as opened with defaults.
TEST_F(DesktopManagerTest, ASingleWindowLoadOpensOneMoreInTheNextPlace) {
    test::WriteFile(File("Single"),
                    "[Kartex4.TfrmTestList.2]\r\nState=0\r\nLeft=5\r\nTop=6\r\nRight=105\r\nBottom=56\r\n");
    Show<TfrmTestList>({10, 20, 300, 200});
    manager.SetFileName(File("Single").string());
    bool defaulted = false;
    manager.OnDefaultLoadForm = [&](TDesktopManager&, QWidget*) { defaulted = true; };

    QWidget* second = manager.Load("TfrmTestList");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->geometry(), QRect(5, 6, 100, 50));
    EXPECT_FALSE(defaulted);
    EXPECT_FALSE(manager.LoadingOneForm());

    QWidget* third = manager.Load("TfrmTestList");
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(defaulted);
    EXPECT_EQ(Open<TfrmTestList>().size(), 3u);
}

TEST_F(DesktopManagerTest, ACommandWindowTakesTheRequestInItsStoredPlace) {
    test::WriteFile(File("Cmd"),
                    "[Kartex4.TfrmTestList.1]\r\nState=0\r\nLeft=5\r\nTop=6\r\nRight=105\r\nBottom=56\r\n");
    manager.SetFileName(File("Cmd").string());
    std::unique_ptr<TOMS_Request> request;

    // The window comes from the factory passed in, not from BeforeLoadForm, and takes the place
    // stored for number 1. The command is handed over exactly once.
    QWidget* form = manager.LoadCommandForm([](QWidget*) { return new TfrmTestList; }, nullptr, request);

    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->geometry(), QRect(5, 6, 100, 50));
    EXPECT_EQ(static_cast<TfrmTestList*>(form)->commands, 1);
}

// No desktop was chosen, so saving a placement selects _Last_ by itself. A section that was not
// stored gives false.
TEST_F(DesktopManagerTest, PlacementSavedAloneGoesToTheLastDesktop) {
    auto* form = Show<TfrmPlain>({10, 20, 300, 200});
    manager.SaveFormPlacement(form, "Special.Picker");
    EXPECT_EQ(manager.FileName(), File("_Last_").string());
    form->setGeometry(0, 0, 10, 10);

    EXPECT_TRUE(manager.LoadFormPlacement(form, "Special.Picker", 0, false, false));
    EXPECT_EQ(form->geometry(), QRect(10, 20, 300, 200));
    EXPECT_FALSE(manager.LoadFormPlacement(form, "Special.Other", 0, false, false));
    // The first 35 characters are the section line and State=0 with their line ends (24 + 2 + 7 +
    // 2), so the section stands at the very start of the file.
    EXPECT_EQ(Text(File("_Last_")).substr(0, 35), "[Kartex4.Special.Picker]\r\nState=0\r\n");
}

TEST_F(DesktopManagerTest, ScrollBarsCountWhenTheContentIsLargerThanThePage) {
    auto* area = new QScrollArea;
    auto* content = new QWidget;
    // Content 500 wide and 50 high in an area of 200 by 200 overflows sideways only.
    content->resize(500, 50);
    area->setWidget(content);
    area->resize(200, 200);
    area->show();
    // Both start as the opposite of the expected result, so the call has to write each of them.
    bool horizontal = false;
    bool vertical = true;
    HasScrollBars(area, horizontal, vertical);
    EXPECT_TRUE(horizontal);
    EXPECT_FALSE(vertical);
    // The content is not a scroll area itself. Both answers must be false, which also overwrites
    // the true left by the first call.
    HasScrollBars(content, horizontal, vertical);
    EXPECT_FALSE(horizontal || vertical);
}

}  // namespace
}  // namespace kx
