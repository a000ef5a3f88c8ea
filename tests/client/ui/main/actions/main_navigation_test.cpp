// The navigation panel offscreen: the solutions button's short caption and
// texts, compact mode, and which actions, pages and settings-panel items the
// rights leave visible for each database generation and security level.
#include <gtest/gtest.h>

#include <set>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>

#include "client/core/options/kartex_conf.h"
#include "client/ui/framework/action_panel.h"
#include "client/ui/controls/glow_button.h"
#include "client/ui/main/actions/location_condition.h"
#include "client/ui/main/actions/action_panels.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/actions/main_rights.h"
#include "client/ui/main/actions/navigation_texts.h"
#include "common/files/folders.h"
#include "client/ui/main/main_form_boxes.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// Checks the navigation of the main window on two levels. Free functions such as ShortCaption,
// SolutionsButtonTexts, LocationCondition and NewObjectRequest are called directly with hand-made
// values and compared with tables of expected results. The MainNavigationRights tests build a
// whole TfrmMain, push rights into it through ApplyRights or setSecurity2, or extended information
// through FillActionPanels, and then read back tabs, actions, menus and buttons. Sessions are made
// with a null connection, so no server answers here. Those put into the shared OpenDatabases list
// are removed again by the test that added them.
TEST(MainNavigationTest, ShortCaptionOfAliases) {
    // The expected texts show the rules together. "SKLAD" and "1234567" stay whole, while the long
    // "ABCDEFGHIJKL" is cut to eight characters. "Moje_data sklad" is split at the underscore and
    // the space and gives the initials "Mds", and "SkladMaterialu" gives its capitals. The
    // underscore at the end of "trailing_" adds no letter, and "Úf" shows that an accented first
    // letter is taken as a whole character, not as one byte of it.
    const std::pair<std::string, std::string> cases[] = {
        {"SKLAD", "SKLAD"},
        {"abcdefghij", "a"},
        {"Moje_data sklad", "Mds"},
        {"1234567", "1234567"},
        {"SkladMaterialu", "SM"},
        {"ABCDEFGHIJKL", "ABCDEFGH"},
        {"trailing_", "t"},
        {"Účetnictví firmy", "Úf"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ShortCaption(text), expected) << text;
}

TEST(MainNavigationTest, SolutionsButtonTextsByState) {
    // A default state has neither a session nor a solution, so the button invites the user to
    // connect.
    TSolutionsButtonState none;
    TSolutionsButtonTexts t = SolutionsButtonTexts(none);
    EXPECT_EQ(t.Caption, "Připojit");
    EXPECT_EQ(t.ToolCaption, "Připojit");
    EXPECT_EQ(t.Image, 0);
    EXPECT_EQ(t.Notes, std::vector<std::string>{"Klepnutím vyberte řešení s kterým chcete pracovat"});
    // Compact mode drops the invitation, so here the list of notes may be empty and its first
    // element must not be read.
    none.Compact = true;
    EXPECT_TRUE(SolutionsButtonTexts(none).Notes.empty());

    TSolutionsButtonState solution;
    // Both flags are needed to get the texts of a solution; the cases further down set only
    // HasSession and fall back to the alias.
    solution.HasSession = solution.HasSolution = true;
    solution.ShortName = "SKL";
    solution.Name = "Sklad";
    solution.Note = "Poznámka";
    solution.SolutionImage = 7;
    t = SolutionsButtonTexts(solution);
    EXPECT_EQ(t.Caption, "SKL, Sklad");
    EXPECT_EQ(t.ToolCaption, "SKL, Sklad");
    EXPECT_EQ(t.Image, 7);
    EXPECT_EQ(t.Notes, std::vector<std::string>{"Poznámka"});
    // In compact mode only "SKL" fits on the button, so the full name moves into the title of the
    // hint.
    solution.Compact = true;
    t = SolutionsButtonTexts(solution);
    EXPECT_EQ(t.Caption, "SKL");
    EXPECT_EQ(t.HintTitle, "SKL - Sklad");
    // The solution's own note comes first and the button's general notes follow it. The size is
    // asserted because Notes[2] is read two lines below.
    ASSERT_GE(t.Notes.size(), 3u);
    EXPECT_EQ(t.Notes[0], "Poznámka");
    EXPECT_EQ(t.Notes[2].rfind("Tlačítko přepíná", 0), 0u) << t.Notes[2];
    // With an empty short name the compact caption is a loading text, not an empty button, even
    // though Name is still filled.
    solution.ShortName.clear();
    EXPECT_EQ(SolutionsButtonTexts(solution).Caption, "Načítání jména");

    struct TCase {
        bool Active, Compact;
        int Generation;
        std::string Caption, FirstNote;
    };
    // HasSolution stays false in all of these, so the alias supplies the caption. For the inactive
    // compact row "Moje_data sklad" is shortened to "Mds" and " (x)" is appended, while the wide
    // inactive row keeps the plain alias and tells the state in its note only. Generation 0 stands
    // for a version that is not known.
    const TCase cases[] = {
        {true, false, 4, "Moje_data sklad", "Nemáte přístup k žádnému řešení"},
        {true, false, 3, "Moje_data sklad", "Databáze verze 3.x"},
        {true, false, 0, "Moje_data sklad", "Neznámá verze databáze"},
        {false, false, 4, "Moje_data sklad", "Databáze není aktivní"},
        {false, true, 4, "Mds (x)", "Databáze není aktivní"},
        {true, true, 3, "Mds", "Databáze verze 3.x"},
        // Compact 4.x adds nothing to the button's own notes.
        {true, true, 4, "Mds", "přepíná na úvodní stránku,"},
    };
    for (const TCase& c : cases) {
        // A fresh state for each row, so no flag of the previous row leaks into the next one.
        TSolutionsButtonState s;
        s.HasSession = true;
        s.Active = c.Active;
        s.Compact = c.Compact;
        s.Generation = c.Generation;
        s.Alias = "Moje_data sklad";
        t = SolutionsButtonTexts(s);
        EXPECT_EQ(t.Caption, c.Caption);
        EXPECT_EQ(t.Image, 3);
        // The tool bar's caption is the full alias in compact mode too; only the button itself is
        // shortened.
        EXPECT_EQ(t.ToolCaption, "Moje_data sklad");
        // Stops the test before front() is called on an empty vector.
        ASSERT_FALSE(t.Notes.empty());
        EXPECT_EQ(t.Notes.front(), c.FirstNote) << c.Caption << " " << c.Generation;
    }
}

TEST(MainNavigationTest, LocationConditionTakesTheMergedRightsOfTheConnection) {
    // The arguments are the solution and the class of the new object, in this order: 7 ends up in
    // cn.SOL_ID and 12 in cn.CHILD_ID.
    const std::string condition = LocationCondition(7, 12);
    EXPECT_NE(condition.find("USER_SECURITY_CLASSES sc"), std::string::npos) << condition;
    // No user name may be spliced into the SQL. The rights have to come from USER_SECURITY_CLASSES
    // alone, so the same text serves any login.
    EXPECT_EQ(condition.find("USER_NAME"), std::string::npos) << condition;
    EXPECT_NE(condition.find("cn.SOL_ID=7 and cn.CHILD_ID=12"), std::string::npos);
    // The SQL comments inside the condition are matched literally here and in the server test of
    // the action panels, so rewording them in LocationCondition breaks both.
    EXPECT_NE(condition.find("/*vstupni nemapovana class*/"), std::string::npos);
    EXPECT_NE(condition.find("/*2 x exists*/"), std::string::npos);
    // Each quote is doubled and the whole is put in quotes: the two quotes after "a" become four,
    // so the rest of the text stays inside the literal and cannot end it early.
    EXPECT_EQ(SqlStringLiteral("a'') or 1=1 --"), "'a'''') or 1=1 --'");
}

class MainNavigationRights : public ::testing::Test {
protected:
    // The order matters: the folder roots are a member and exist already, the client folders are
    // set up on them, and only then is the window made. The message boxes are redirected into the
    // boxes vector last, so a test can require that none came up.
    void SetUp() override {
        InitClientFolders();
        main = std::make_unique<TfrmMain>();
        test::RecordMainFormBoxes(*main, boxes);
    }
    // InterfaceStyle is not part of the fixture and outlives the window. A test that ends in the
    // menu interface, as the tool bar test does, would otherwise hand style 1 to the next one.
    void TearDown() override { InterfaceStyle = 0; }

    // Asks whether the page's tab is offered, not whether it is the current page. A page that is
    // not in the tab widget has index -1 and counts as not shown.
    bool TabShown(QWidget* page) const {
        const QTabWidget& pages = main->ActionPanels().Pages();
        return pages.isTabVisible(pages.indexOf(page));
    }
    // A missing action and a hidden one both give false. An EXPECT_FALSE on this therefore does
    // not prove that the action exists.
    bool ActionShown(const char* name) const {
        QAction* action = main->findChild<QAction*>(name);
        return action && action->isVisible();
    }
    // Returns object names in the order of the panel; entries without an action are left out. The
    // panel is read anew on each call, so the result follows the last rights applied.
    std::vector<std::string> SettingsItems() const {
        std::vector<std::string> names;
        for (const auto& entry : main->ActionPanels().Settings().Actions())
            if (entry->Action) names.push_back(entry->Action->objectName().toStdString());
        return names;
    }
    bool InSettings(const std::string& name) const {
        const std::vector<std::string> items = SettingsItems();
        return std::find(items.begin(), items.end(), name) != items.end();
    }

    test::TestFolderRoots roots;
    std::vector<std::string> boxes;
    std::unique_ptr<TfrmMain> main;
};

TEST_F(MainNavigationRights, GenerationFourByLevel) {
    struct TCase {
        int Level;
        bool Design, Admin, ClassesN2, Classes, Security, SchedTasks2InSettings, SchedTasks2;
    };
    // Levels are not simply cumulative. Level 1 has the acClassesN2 entry that level 2 loses
    // again, and at level 2 acSchedTasks2 is visible although the settings panel does not list it,
    // which is why the two have separate columns.
    const TCase cases[] = {
        {0, false, false, false, false, false, false, false},
        {1, false, false, true, true, false, true, true},
        {2, true, false, false, true, false, false, true},
        {3, true, true, false, true, true, false, false},
    };
    // One window goes through all the levels in turn, so ApplyRights must also take back what the
    // previous level showed, such as acClassesN2 on the step from 1 to 2.
    for (const TCase& c : cases) {
        TMainRightsContext context;
        context.Generation = 4;
        context.Level = c.Level;
        main->ApplyRights(context);
        EXPECT_EQ(TabShown(&main->ActionPanels().DesignPage()), c.Design) << c.Level;
        EXPECT_EQ(TabShown(&main->ActionPanels().AdminPage()), c.Admin) << c.Level;
        EXPECT_EQ(InSettings("acClassesN2"), c.ClassesN2) << c.Level;
        EXPECT_EQ(ActionShown("acClassesN2"), c.ClassesN2) << c.Level;
        // The panel's scheduled tasks item runs only while its action shows.
        EXPECT_EQ(InSettings("acSchedTasks2"), c.SchedTasks2InSettings) << c.Level;
        EXPECT_EQ(ActionShown("acSchedTasks2"), c.SchedTasks2) << c.Level;
        EXPECT_EQ(ActionShown("acClasses"), c.Classes) << c.Level;
        EXPECT_EQ(ActionShown("acSecurity"), c.Security) << c.Level;
        EXPECT_FALSE(ActionShown("acThemes"));
        EXPECT_FALSE(ActionShown("acSaveDesktop"));
        EXPECT_TRUE(ActionShown("acReports"));
        EXPECT_TRUE(InSettings("acShowMDITabs"));
        EXPECT_TRUE(InSettings("acEditHomePage"));
    }
}

// Every action the rights of a 4.x database name is on the main menu, which
// both interfaces have, and shows there exactly at the levels the rights give.
// The time sheet, filters, selections and locks had no menu entry: a user
// reached them only by a start command.
TEST_F(MainNavigationRights, EveryActionOfTheRightsIsOnTheMenuAtItsLevels) {
    // Searches a menu and its submenus to any depth. It is a std::function because the lambda
    // calls itself by name.
    std::function<bool(const QMenu&, const QAction*)> onMenu = [&](const QMenu& menu, const QAction* action) {
        for (QAction* item : menu.actions())
            if (item == action || (item->menu() && onMenu(*item->menu(), action))) return true;
        return false;
    };
    // Starts from the menu bar; entries of the bar that have no menu are passed over.
    const auto onMainMenu = [&](const QAction* action) {
        for (QAction* top : main->findChild<QMenuBar*>("MainMenu")->actions())
            if (top->menu() && onMenu(*top->menu(), action)) return true;
        return false;
    };
    // Made by the program's services, which this test does not install.
    const std::set<std::string> services = {"acCrossRoad", "acHelpInline", "acScriptEditor", "acOptions"};
    // Four levels in both interfaces give eight passes over the same window, so each pass also
    // checks that nothing of the previous one remains.
    for (const int level : {0, 1, 2, 3}) {
        for (const int style : {0, 1}) {
            SCOPED_TRACE("level " + std::to_string(level) + ", interface " + std::to_string(style));
            main->ApplyInterfaceStyle(style);
            TMainRightsContext context;
            context.Generation = 4;
            context.Level = level;
            main->ApplyRights(context);
            // Set only after ApplyRights has run, so it shapes just the expected list below. The
            // window itself was told its interface by ApplyInterfaceStyle.
            context.PanelInterface = style == 0;
            for (const auto& [name, visible] : MainRightsVisibility(context)) {
                // rfind with position 0 is a "starts with" test. Names such as mi_RTM_Style are in
                // the rights list too but are not looked up here.
                if (name.rfind("ac", 0) != 0 || services.count(name)) continue;
                QAction* action = main->findChild<QAction*>(QString::fromStdString(name));
                // Only what the rights hide may be missing.
                if (!action) {
                    EXPECT_FALSE(visible) << name << " is missing";
                    continue;
                }
                // Visibility is compared for the three copies as well; they are exempt only from
                // the menu check that follows.
                EXPECT_EQ(action->isVisible(), visible) << name;
                // The settings panel's copies, and the take-over that only follows its setting.
                if (name == "acSchedTasks2" || name == "acClassesN2" || name == "acTakeOverSetting") continue;
                if (visible) EXPECT_TRUE(onMainMenu(action)) << name << " is on no menu";
            }
        }
    }
    main->ApplyInterfaceStyle(0);
    // The windows that only a start command opened: each on Zobrazit.
    for (const char* name : {"acTimeSheet", "acFilters", "acSelections", "acLocks"}) {
        QAction* action = main->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(main->ViewMenu()->actions().contains(action)) << name;
    }
}

// The menu interface has no navigation panel: its tool bar's combo button is the
// solutions button there (its caption, its menu, its click), and only there.
TEST_F(MainNavigationRights, MenuInterfaceOffersTheSolutionsButtonOnItsToolBar) {
    // isVisible of a widget is true only when its parents are shown too, so without this the
    // checks of the button and the tool bar could never succeed.
    main->show();
    // The tool button is found through its default action, since it takes its text, its menu and
    // its click from tbSOLs.
    const auto button = [&]() -> QToolButton* {
        for (QToolButton* b : main->findChildren<QToolButton*>())
            if (b->defaultAction() == main->tbSOLs) return b;
        return nullptr;
    };
    // The menu interface comes twice, to see that the button also returns after a change to the
    // panel interface. The loop ends in style 1, which the click below relies on.
    for (const int style : {1, 0, 1}) {
        SCOPED_TRACE("interface " + std::to_string(style));
        main->ApplyInterfaceStyle(style);
        QToolButton* b = button();
        ASSERT_NE(b, nullptr) << "tbSOLs is on no tool bar";
        EXPECT_EQ(b->isVisible(), style == 1);
        EXPECT_EQ(main->tbMainFncs->isVisible(), style == 0);
        EXPECT_EQ(b->text().toStdString(), "Připojit");
        EXPECT_EQ(b->defaultAction()->menu(), main->pumSolutions);
        // In this mode a press on the arrow opens the menu while a press on the rest triggers the
        // action, so the choice of a solution and the plain click stay separate.
        EXPECT_EQ(b->popupMode(), QToolButton::MenuButtonPopup);
    }
    // A click is the solutions button's: with no database chosen it opens the connections.
    int opened = 0;
    QObject::connect(main->acConnections, &QAction::triggered, [&] { ++opened; });
    button()->click();
    EXPECT_EQ(opened, 1);
}

TEST_F(MainNavigationRights, ButtonOrderNeedsASessionWithASolution) {
    ASSERT_NE(main->acBtnOrder, nullptr);
    EXPECT_EQ(main->findChild<QAction*>("acBtnOrder"), main->acBtnOrder);
    // The update handler is called directly, as nothing in this test waits for it to run by
    // itself.
    main->acBtnOrderUpdate();
    EXPECT_FALSE(main->acBtnOrder->isEnabled());
    // Neither the action nor the panel's button opens a window without one.
    const int before = static_cast<int>(main->findChildren<TQVC_Form*>().size());
    main->acBtnOrder->trigger();
    main->bnActionSetting->trigger();
    EXPECT_EQ(static_cast<int>(main->findChildren<TQVC_Form*>().size()), before);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainNavigationRights, AHiddenPageGivesWayToTheNewPage) {
    TMainRightsContext context;
    context.Generation = 4;
    context.Level = 3;
    main->ApplyRights(context);
    // The page that is about to disappear has to be the current one. Level 2 still shows the
    // design page, so the last check tells a deliberate move to the new page from a mere step to a
    // neighbouring tab.
    main->ActionPanels().Pages().setCurrentWidget(&main->ActionPanels().AdminPage());
    context.Level = 2;
    main->ApplyRights(context);
    EXPECT_EQ(main->ActionPanels().Pages().currentWidget(), &main->ActionPanels().NewPage());
}

TEST_F(MainNavigationRights, OlderDatabasesFollowTheWindowRights) {
    struct TCase {
        int Level;
        std::vector<int> Hidden;
        bool Classes, Security, FormDesigner, Outlook;
    };
    // At level 1 the hidden entries 10 and 18 take acClasses and acSecurity away. At level 3 the
    // same entries are listed and both actions still show, so the administrator's level overrides
    // the list. At level 2 hiding entry 20 removes acOutlookSync although OutlookOption is set.
    // The form designer appears at level 3 only.
    const TCase cases[] = {
        {0, {}, true, true, false, true},
        {1, {10, 18}, false, false, false, true},
        {3, {10, 18, 20}, true, true, true, true},
        {2, {20}, true, true, false, false},
    };
    for (const TCase& c : cases) {
        TMainRightsContext context;
        context.Generation = 3;
        context.Level = c.Level;
        context.OutlookOption = true;
        // Stands in for the window rights a database would supply: ApplyRights asks by entry
        // number and gets true when the row lists that number.
        context.EntryHidden = [&c](int entry) {
            return std::find(c.Hidden.begin(), c.Hidden.end(), entry) != c.Hidden.end();
        };
        main->ApplyRights(context);
        EXPECT_EQ(ActionShown("acClasses"), c.Classes) << c.Level;
        EXPECT_EQ(ActionShown("acSecurity"), c.Security) << c.Level;
        EXPECT_EQ(ActionShown("acFormDesigner"), c.FormDesigner) << c.Level;
        EXPECT_EQ(ActionShown("acOutlookSync"), c.Outlook) << c.Level;
        EXPECT_TRUE(ActionShown("mi_RTM_Style"));
    }
}

TEST_F(MainNavigationRights, CompactModeNarrowsTheSolutionsButton) {
    // Starts from the full size, whatever the window was created with, so that the first trigger
    // narrows the panel and the second widens it again.
    main->setProperty("naviSize", 0);
    main->mi_NaviSize->trigger();
    EXPECT_TRUE(main->NaviCompact());
    // The text names what the next click will do, not the present state: "Zvětšit" while compact,
    // "Zmenšit" while full.
    EXPECT_EQ(main->mi_NaviSize->text().toStdString(), "Zvětšit");
    const int compact = main->bSolutionsButton->width();
    EXPECT_EQ(main->bSolutionsButton->Layout, blGlyphTop);
    main->mi_NaviSize->trigger();
    EXPECT_FALSE(main->NaviCompact());
    EXPECT_EQ(main->mi_NaviSize->text().toStdString(), "Zmenšit");
    // Compares the proportion 70 to 210 by cross multiplication, so no division rounds and no
    // absolute width is assumed. A compact width of 70 needs a full width of 210, and 105 would
    // need 315.
    EXPECT_EQ(main->bSolutionsButton->width() * 70, compact * 210);
    EXPECT_EQ(main->bSolutionsButton->Caption(), "Připojit");
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

TEST(MainNavigationTest, ActionPanelOrder) {
    struct TCase {
        int Order1, Order2;
        std::string Caption1, Caption2;
        int Result;
    };
    // A result of -1 places the first argument ahead. An order of 0 or more goes ahead of -1, and
    // the larger order goes ahead of the smaller: 5 against 2 gives -1, 0 against 4 gives 1.
    // Captions count only when both orders are -1, and then without regard to case, so "alfa"
    // equals "ALFA". Equal orders of 0 give 0 even for "z" and "a", and so do -2 and -3.
    const TCase cases[] = {
        {-1, -1, "beta", "Alfa", 1},    {-1, -1, "alfa", "ALFA", 0},  {-1, 3, "a", "z", 1},
        {2, -1, "z", "a", -1},          {-1, 0, "a", "z", 1},         {5, 2, "a", "b", -1},
        {0, 4, "a", "b", 1},            {4, 0, "z", "a", -1},         {0, 0, "z", "a", 0},
        {-2, -3, "a", "b", 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ButtonsCompare(c.Order1, c.Order2, c.Caption1, c.Caption2), c.Result)
            << c.Order1 << " " << c.Order2 << " " << c.Caption1 << " " << c.Caption2;
}

}  // namespace
}  // namespace kx

#include "client/core/net/oms_request.h"
#include "client/core/session/ex_info_list.h"
#include "client/ui/main/actions/action_panel_items.h"

namespace kx {
namespace {

TEST(MainNavigationTest, NewObjectEntryAsksForThePlaceWithoutAParent) {
    // SolId2 and ClassId form the ckey "7,12". CnCount decides whether a place is asked for at
    // all: it is 2 here and is set to 0 at the end.
    TKX_ExInfo entry;
    entry.Kind = eikIFM;
    entry.SolId2 = 7;
    entry.ClassId = 12;
    entry.CnCount = 2;
    entry.Location = "forms/karta";
    const std::string condition = LocationCondition(7, 12);
    // The null pointer means that no parent is known, so the request carries the title of the
    // question and the SQL that lists the places, and leaves ukey empty.
    auto asked = NewObjectRequest(entry, nullptr, condition, "Nový objekt");
    EXPECT_EQ(asked->GetName(), "system.newObject");
    EXPECT_EQ(asked->GetParam("ckey"), "7,12");
    EXPECT_EQ(asked->GetParam("selunder"), "Vyberte umístění");
    EXPECT_EQ(asked->GetParam("locationSelect"), condition);
    EXPECT_EQ(asked->GetParam("location"), "forms/karta");
    EXPECT_EQ(asked->GetParam("ukey"), "");
    // The condition travels whole through the request text.
    TOMS_Request copy("newObject");
    // Only the parameter text is carried over. The condition contains commas, equals signs and SQL
    // comments, so it would come back changed if the text did not protect them.
    copy.SetParamsText(asked->GetParamsText());
    EXPECT_EQ(copy.GetParam("locationSelect"), condition);

    const TRPL_KEY parent{1, 99};
    // A known parent replaces the question: ukey is set, and both selunder and locationSelect must
    // be empty even though the condition was passed in.
    auto under = NewObjectRequest(entry, &parent, condition, "Nový objekt");
    EXPECT_EQ(under->GetParam("ukey"), "1,99");
    EXPECT_EQ(under->GetParam("asFirst"), "0");
    EXPECT_EQ(under->GetParam("selunder"), "");
    EXPECT_EQ(under->GetParam("locationSelect"), "");
    entry.CnCount = 0;
    // With a CnCount of 0 there is no parent and still no question about the place.
    EXPECT_EQ(NewObjectRequest(entry, nullptr, condition, "x")->GetParam("locationSelect"), "");
}

TEST(MainNavigationTest, FilterAndReportEntriesShowTheirTemplateSimply) {
    TKX_ExInfo entry;
    entry.Kind = eikRPT;
    // The comma, the space and the quotes are deliberate: they are characters that the request's
    // parameter text could confuse with its own punctuation.
    entry.Location = "sestavy/faktury, \"rok\"";
    for (const char* command : {"showFilter", "showReport"}) {
        auto request = TemplateShowRequest(entry, command);
        EXPECT_EQ(request->GetName(), std::string("system.") + command);
        // The location survives the request text whole.
        TOMS_Request copy(command);
        copy.SetParamsText(request->GetParamsText());
        EXPECT_EQ(copy.GetParam("tmplLocation"), entry.Location) << command;
        EXPECT_EQ(copy.GetParam("show"), "simple") << command;
    }
}

TEST(MainNavigationTest, PanelItemPropertiesOfEntries) {
    // A null entry is allowed and gives neutral properties, order 0 and state 1, so callers need
    // not check first.
    EXPECT_EQ(ExInfoItemProperties(nullptr).Order, 0);
    EXPECT_EQ(ExInfoItemProperties(nullptr).State, 1);
    struct TCase {
        int Kind;
        bool Visible;
        int State;
        bool HasLocation;
    };
    // The flag Visible alone does not decide the state. An invisible report or action gets 2,
    // while an invisible eikSML or eikPLG entry gets 0.
    const TCase cases[] = {{eikRPT, true, 1, true}, {eikRPT, false, 2, true}, {eikSML, false, 0, false},
                           {eikPLG, false, 0, false}, {eikACT, false, 2, true}};
    for (const TCase& c : cases) {
        TKX_ExInfo entry;
        entry.Kind = c.Kind;
        entry.Visible = c.Visible;
        entry.Order = 3;
        entry.Name = "Sestava";
        entry.Location = "rep/a";
        entry.Description = "Nápověda";
        const TPanelItemProperties p = ExInfoItemProperties(&entry);
        EXPECT_EQ(p.State, c.State) << c.Kind;
        // Each entry is given the location "rep/a", so an empty result means that it was dropped
        // because of the kind.
        EXPECT_EQ(p.Location.empty(), !c.HasLocation) << c.Kind;
        EXPECT_EQ(p.Caption, "Sestava");
        EXPECT_EQ(p.Hint, "Nápověda");
        EXPECT_EQ(p.Order, 3);
    }
}

}  // namespace
}  // namespace kx

#include <QGuiApplication>
#include <QScreen>

#include "common/files/folders.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST_F(MainNavigationRights, CompactModeComesFromProductIni) {
    // The window was made in SetUp, before this file was written, so ReadSetup has to be called
    // explicitly to pick the values up.
    test::WriteFile(GetProductIniFileName(), "[LAST]\r\nRTM_STYLE_NAVISIZE=1\r\nSCR_WIDTH=1920\r\n");
    main->ReadSetup();
    EXPECT_TRUE(main->NaviCompact());
    EXPECT_EQ(main->mi_NaviSize->text().toStdString(), "Zvětšit");
    EXPECT_EQ(main->bSolutionsButton->Layout, blGlyphTop);
    // The same screen as last time and full mode stored: full mode.
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The width is taken from the screen the test really runs on, so the stored value matches it
    // on any platform.
    test::WriteFile(GetProductIniFileName(), "[LAST]\r\nRTM_STYLE_NAVISIZE=0\r\nSCR_WIDTH=" +
                                                 std::to_string(screen->geometry().width()) + "\r\n");
    main->ReadSetup();
    EXPECT_FALSE(main->NaviCompact());
    EXPECT_EQ(main->mi_NaviSize->text().toStdString(), "Zmenšit");
    EXPECT_EQ(main->bSolutionsButton->Layout, blGlyphLeft);
}

}  // namespace
}  // namespace kx

#include <QCoreApplication>
#include <QMenu>

#include "client/core/session/open_databases.h"

namespace kx {
namespace {

TEST_F(MainNavigationRights, ViewsMenuListsTheQueryTemplatesByCaptionAboveObjects) {
    QAction* objects = main->findChild<QAction*>("acObjects");
    ASSERT_NE(objects, nullptr);
    QMenu* menu = nullptr;
    // The menu has no name to look it up by here; it is recognised by holding acObjects, the entry
    // above which the views are inserted.
    for (QMenu* m : main->findChildren<QMenu*>())
            if (m->actions().contains(objects)) menu = m;
    ASSERT_NE(menu, nullptr);
    // The menu's own entries above the objects one stay through every rebuild.
    std::vector<QAction*> own;
    // Recorded before the first rebuild, so whatever appears above acObjects later and is not in
    // this list must come from RebuildViewsMenu.
    for (QAction* a : menu->actions()) {
        if (a == objects) break;
        own.push_back(a);
    }
    ASSERT_FALSE(own.empty());
    const auto above = [&] {
        std::vector<std::string> rows;
        for (QAction* a : menu->actions()) {
            if (a == objects) break;
            if (std::find(own.begin(), own.end(), a) != own.end()) continue;
            // One row holds the object name, the caption, the number stored in the action and the
            // image index, joined by "|"; a separator becomes "-".
            rows.push_back(a->isSeparator() ? "-" : a->objectName().toStdString() + "|" + a->text().toStdString() + "|" +
                                                        std::to_string(a->data().toInt()) + "|" +
                                                        std::to_string(a->property("imageIndex").toInt()));
        }
        return rows;
    };
    // This session is never added to OpenDatabases; the menu is built from the pointer alone.
    TKartexOpenDatabase session(nullptr);
    const auto view = [](const char* name, TTemplateKind kind, int image) {
        TTemplateItem item;
        item.Header.Name = name;
        item.Header.Kind = kind;
        item.ImageIndex = image;
        return item;
    };
    // The positions matter, since an entry stores the index of its template. "Jiné" is not a query
    // and gets no entry, but it still occupies index 2.
    session.TemplateItems = {view("zásoby skladu", tkQuery, 4), view("Faktury", tkQuery, -1),
                             view("Jiné", tkNone, 3), view("Zásoby skladu", tkQuery, -1)};
    main->RebuildViewsMenu(&session);
    // The entries are sorted by caption, so index 1 comes first. In object names the space is
    // dropped and "á" becomes "_". The two captions that differ only in case share one count and
    // end in 1 and 2. A template without an image, -1, shows image 56, while the 4 of the first
    // template is kept.
    EXPECT_EQ(above(), (std::vector<std::string>{"-", "miFaktury1|Faktury|1|56", "miZ_sobyskladu1|Zásoby skladu|3|56",
                                                 "miz_sobyskladu2|zásoby skladu|0|4"}));
    // A rebuild replaces the entries; without a session none stay.
    main->RebuildViewsMenu(&session);
    // One separator and three views; more rows would mean that the second rebuild added to the
    // first instead of replacing it.
    EXPECT_EQ(above().size(), 4u);
    main->RebuildViewsMenu(nullptr);
    EXPECT_TRUE(above().empty());
    // Runs deletions that were only scheduled with deleteLater, so the lists compared below are
    // final and not merely waiting to change.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<QAction*> kept;
    for (QAction* a : menu->actions()) {
        if (a == objects) break;
        kept.push_back(a);
    }
    // The same pointers in the same order: the menu's own entries were neither recreated nor
    // moved.
    EXPECT_EQ(kept, own);
    EXPECT_NE(main->findChild<QAction*>("acSaveDesktop"), nullptr);
}

}  // namespace
}  // namespace kx

#include "client/core/caches/picture_list.h"
#include "client/ui/framework/desktop_manager.h"

namespace kx {
namespace {

// The view window in place of the universal tree view, with the identifiers it was made with.
class TViewStandIn : public TQVC_Form {
public:
    // The form has an owner, and a Qt widget with a parent is normally embedded in it. The window
    // flag makes it a separate window.
    TViewStandIn(QWidget* owner, std::string detail) : TQVC_Form(owner), Detail(std::move(detail)) {
        setWindowFlag(Qt::Window);
    }
    // Must equal the name the factory is registered under below; it is also the section name
    // handed to DskGetFormSaveSection.
    std::string ClassName() const override { return "TfrmView_Tree"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    // The text the factory received, location and user joined by "|", kept so that the test can
    // compare it.
    std::string Detail;
};

TEST_F(MainNavigationRights, ViewsMenuEntryOpensItsViewWindowWithItsIcon) {
    std::vector<TViewStandIn*> made;
    // Replaces the creation of the real view window. Each window made is remembered, so the test
    // can count them and look at what they were given.
    main->FormClasses.Register("TfrmView_Tree", [&](QWidget* owner, const std::string& detail) {
        made.push_back(new TViewStandIn(owner, detail));
        return made.back();
    });
    main->DesktopManager()->SetActive(true);
    // The list takes ownership and returns a plain pointer, which must not be used after Remove.
    TKartexOpenDatabase* session = OpenDatabases()->Add(std::make_unique<TKartexOpenDatabase>(nullptr));
    // Add returns the index of the new picture, and the first template refers to it, so its menu
    // entry and its window can be expected to have an icon.
    const int image = session->GetSmallImages().Add(MakeIcoPicture(16, 0x336699));
    const auto view = [](const char* name, const char* location, const char* user, int imageIndex) {
        TTemplateItem item;
        item.Header.Kind = tkQuery;
        item.Header.Name = name;
        item.Header.Special = "_VIEW_TREE";
        item.Storage.Location = location;
        item.Storage.User = user;
        item.ImageIndex = imageIndex;
        return item;
    };
    // A location may hold points: the user is what follows the last one.
    session->TemplateItems = {view("Sklad", "pohledy.v2/sklad", "KAREL", image), view("Adresy", "pohledy/adresy", "", -1)};
    // Special, location and user are joined by points. As the location contains a point itself,
    // only the last point separates the user, here KAREL.
    EXPECT_EQ(UniversalViewFormName(session->TemplateItems[0]), "_VIEW_TREE.pohledy.v2/sklad.KAREL");
    main->RebuildViewsMenu(session);
    QAction* sklad = main->findChild<QAction*>("miSklad1");
    QAction* adresy = main->findChild<QAction*>("miAdresy1");
    ASSERT_NE(sklad, nullptr);
    ASSERT_NE(adresy, nullptr);
    EXPECT_FALSE(sklad->icon().isNull());

    sklad->trigger();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->Detail, "pohledy.v2/sklad|KAREL");
    EXPECT_FALSE(made[0]->windowIcon().isNull());
    std::string section = made[0]->ClassName();
    // The section goes in as the class name and comes back as the name of the view, so two views
    // of the same window class keep separate desktop settings.
    main->DskGetFormSaveSection(made[0], section);
    EXPECT_EQ(section, "_VIEW_TREE.pohledy.v2/sklad.KAREL");
    adresy->trigger();
    ASSERT_EQ(made.size(), 2u);
    // The separator stays when the template has no user, so the receiver can split the text in the
    // same way.
    EXPECT_EQ(made[1]->Detail, "pohledy/adresy|");

    // Entries of a session that has gone open nothing.
    OpenDatabases()->Remove(session);
    // The menu is not rebuilt after Remove, so this entry still exists although its session does
    // not. The click has to notice that and leave the number of windows at 2.
    sklad->trigger();
    EXPECT_EQ(made.size(), 2u);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

}  // namespace
}  // namespace kx

#include <QToolButton>

#include "client/core/session/ex_info_list.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/data_module_images.h"
#include "client/ui/ex_info_panel.h"

namespace kx {
namespace {

// The reports have the orders 2, -1 and 1, so the order in the file, the order of the buttons and
// the hidden one can be told apart. "Dobropis" is hidden by the separate BTN_ACT_ORDER setting
// instead. Tests below cut out or replace pieces by searching for their exact text, such as the
// ACTIONS element and the "Nákup" report, so a change here has to keep those pieces findable.
constexpr char kPanelsInfo[] =
    "<EXTENDED_INFO sol_id=\"1\">"
    "<REPORTS><REPORT location=\"Sestavy/Prodej\" name=\"Prodej\" template_id=\"7\" order=\"2\"/>"
    "<REPORT location=\"Sestavy/Archiv\" name=\"Archiv\" template_id=\"8\" order=\"-1\"/>"
    "<REPORT location=\"Sestavy/Nákup\" name=\"Nákup\" template_id=\"9\" order=\"1\"/></REPORTS>"
    "<FILTERS><FILTER location=\"Filtry/Dlužníci\" name=\"Dlužníci\" template_id=\"10\"/></FILTERS>"
    "<OBJECT_CLASSES><FORM location=\"frm\" name=\"Karta\" template_id=\"15\" class_id=\"7\" "
    "class_name=\"Firma\"/></OBJECT_CLASSES>"
    "<ACTIONS><FORM location=\"Invoice\" name=\"Faktura\" template_id=\"5\"/>"
    "<FORM location=\"Dobropis\" name=\"Dobropis\" template_id=\"6\"/></ACTIONS>"
    "<BTN_ACT_ORDER><SETTING>ACT.Dobropis=0</SETTING></BTN_ACT_ORDER></EXTENDED_INFO>";

// Lists what has a button, in the order of the buttons; entries offered in the menu only do not
// appear.
std::vector<std::string> ButtonCaptions(const TActionPanel& panel) {
    std::vector<std::string> captions;
    for (const TActionObject* entry : panel.Buttons()) captions.push_back(entry->Caption);
    return captions;
}

// Flattens the menu into paths: the caption of each submenu is put before its items with "/". A
// submenu without items leaves no trace in the result.
std::vector<std::string> MenuCaptions(const QMenu* menu) {
    std::vector<std::string> captions;
    for (const QAction* item : menu->actions()) {
        if (item->menu()) {
            for (const std::string& inner : MenuCaptions(item->menu()))
                captions.push_back(item->text().toStdString() + "/" + inner);
        } else {
            captions.push_back(item->text().toStdString());
        }
    }
    return captions;
}

TEST_F(MainNavigationRights, ActionPanelsFillFromTheActiveSessionsExtendedInformation) {
    TKartexOpenDatabase* session = OpenDatabases()->Add(std::make_unique<TKartexOpenDatabase>(nullptr));
    ASSERT_NE(session->ExInfo, nullptr);
    ASSERT_TRUE(session->ExInfo->LoadFromStream(kPanelsInfo));
    main->FillActionPanels(session);
    // Entries with an order come first by caption; one the server's order
    // hides is offered in the menu only; a template's location is its place there.
    EXPECT_EQ(ButtonCaptions(main->ActionPanels().Reports()), (std::vector<std::string>{"Nákup", "Prodej"}));
    // The menu keeps the order of the document, not that of the buttons, and includes "Archiv",
    // whose order of -1 keeps it off the panel.
    EXPECT_EQ(MenuCaptions(main->ActionPanels().Reports().Menu()),
              (std::vector<std::string>{"Sestavy/Prodej/Prodej", "Sestavy/Archiv/Archiv", "Sestavy/Nákup/Nákup"}));
    EXPECT_EQ(ButtonCaptions(main->ActionPanels().Filters()), std::vector<std::string>{"Dlužníci"});
    // The button of a new object joins the name of the class and the name of the form.
    EXPECT_EQ(ButtonCaptions(main->ActionPanels().NewObjects()), std::vector<std::string>{"Firma Karta"});
    EXPECT_EQ(ButtonCaptions(main->ActionPanels().Actions()), std::vector<std::string>{"Faktura"});
    // Both actions are entries of the panel, although only "Faktura" has a button.
    EXPECT_EQ(main->ActionPanels().Actions().Actions().size(), 2u);
    for (const auto& entry : main->ActionPanels().Reports().Actions())
        if (const TKX_ExInfo* item = ExInfoOfAction(entry->Action)) EXPECT_EQ(entry->Category, item->Location);

    // A new reading of the extended information: clicks on the old entries run nothing.
    QToolButton* old = main->ActionPanels().Reports().Buttons().front()->Button;
    ASSERT_NE(old, nullptr);
    // The first button belongs to "Nákup", which is the very report exchanged in the next reading.
    QAction* oldAction = main->ActionPanels().Reports().Buttons().front()->Action;
    EXPECT_NE(main->PanelEntry(oldAction), nullptr);
    // (Another report may take the old one's place in memory.)
    std::string other = kPanelsInfo;
    const std::string bought = "Sestavy/Nákup\" name=\"Nákup";
    // If the searched text were no longer in kPanelsInfo, find would return npos and replace would
    // throw, so the test cannot go on with unchanged data.
    other.replace(other.find(bought), bought.size(), "Sestavy/Jiný\" name=\"Jiný");
    ASSERT_TRUE(session->ExInfo->LoadFromStream(other));
    // The panels have not been filled again yet, so the old action is still there. PanelEntry must
    // nevertheless find that its entry is gone and return null.
    EXPECT_EQ(main->PanelEntry(oldAction), nullptr);
    ASSERT_TRUE(session->ExInfo->LoadFromStream(kPanelsInfo));
    main->FillActionPanels(session);
    EXPECT_EQ(ButtonCaptions(main->ActionPanels().Reports()), (std::vector<std::string>{"Nákup", "Prodej"}));

    // Without a session the panels are empty.
    main->FillActionPanels(nullptr);
    const TActionPanels& panels = main->ActionPanels();
    for (const TActionPanel* panel : {&panels.NewObjects(), &panels.Filters(), &panels.Reports(), &panels.Actions()})
        EXPECT_TRUE(panel->Actions().empty()) << panel->objectName().toStdString();
    OpenDatabases()->Remove(session);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

// The design and administration panels offer every action they name: some
// of those actions are made after the navigation (the tools, the windows of
// a session), and the panels missed them.
TEST_F(MainNavigationRights, TheDesignAndAdministrationPanelsOfferAllTheirActions) {
    const auto names = [](const TActionPanel& panel) {
        std::set<std::string> found;
        for (const TActionObject* entry : panel.Buttons())
            if (entry->Action) found.insert(entry->Action->objectName().toStdString());
        return found;
    };
    // The program's services (the script editor's action) are not installed here.
    const auto offered = [&](const TActionPanel& panel, std::initializer_list<const char*> expected) {
        const std::set<std::string> found = names(panel);
        // A name without an action in this window is skipped silently. The two assertions at the
        // end make sure that at least acJoinClasses and acSchedTasks are really there and were
        // checked.
        for (const char* name : expected)
            if (main->findChild<QAction*>(name)) EXPECT_EQ(found.count(name), 1u) << name;
    };
    offered(main->ActionPanels().Design(),
            {"acJoinClasses", "acScriptEditor", "acFormDesigner", "acRelations", "acProperties", "acClasses", "acIcons"});
    offered(main->ActionPanels().Admin(), {"acSecurity", "acSrvConsole", "acSchedTasks", "acServerManager", "acImport"});
    ASSERT_NE(main->findChild<QAction*>("acJoinClasses"), nullptr);
    ASSERT_NE(main->findChild<QAction*>("acSchedTasks"), nullptr);
}

TEST_F(MainNavigationRights, SettingsPanelShowsTheWindowsActionsWithTheirMenuImages) {
    ASSERT_EQ(main->ActionPanels().MenuFixImages().Count(), kMenuFixImageCount);
    EXPECT_EQ(main->ActionPanels().MenuFixImages().Size(), QSize(24, 24));
    QAction* options = main->findChild<QAction*>("acOptions");
    // Read before setSecurity2 fills the panel, to show later that the panel's picture was not
    // written into the action.
    const QVariant ownImage = options ? options->property("imageIndex") : QVariant();
    main->setSecurity2(nullptr, 3);
    // The map points to the panel's own entries, so it is valid only until the settings panel is
    // filled again.
    std::map<std::string, const TActionObject*> byName;
    for (const TActionObject* entry : main->ActionPanels().Settings().Buttons())
        if (entry->Action) byName[entry->Action->objectName().toStdString()] = entry;
    // Every item of the settings panel has a button with its caption and its image.
    for (const char* name : {"acCrossRoad", "acShowMDITabs", "acOptions", "acEditHomePage", "acPlugInMng"}) {
        SCOPED_TRACE(name);
        if (!main->findChild<QAction*>(name)) continue;  // not built in this program
        ASSERT_EQ(byName.count(name), 1u);
        const TActionObject& entry = *byName[name];
        EXPECT_EQ(entry.Caption, entry.Action->text().toStdString());
        // Settings entries carry no order of their own.
        EXPECT_EQ(entry.Order, -1);
        const int image = NaviMenuFixImage(name);
        ASSERT_GE(image, 0);
        // Icons that share their data have the same cache key, so this proves that the button
        // shows the very picture of the list, not one that only looks similar.
        EXPECT_EQ(entry.Button->icon().cacheKey(), main->ActionPanels().MenuFixImages().Image(image).cacheKey());
    }
    // The panel's image leaves the action's own image alone.
    if (options) EXPECT_EQ(options->property("imageIndex"), ownImage);

    // A click runs an action of the window only while it is visible and enabled.
    QAction own("Vlastní");
    int runs = 0;
    QObject::connect(&own, &QAction::triggered, [&] { ++runs; });
    // Any other action shows its own image of the action images.
    own.setProperty("imageIndex", static_cast<int>(aiUser));
    const size_t fixed = main->ActionPanels().Design().Buttons().size();
    main->ActionPanels().Design().AddAction(&own);
    ASSERT_EQ(main->ActionPanels().Design().Buttons().size(), fixed + 1);
    ASSERT_NE(main->DataModule(), nullptr);
    EXPECT_EQ(main->ActionPanels().Design().Buttons().back()->Button->icon().cacheKey(),
              main->DataModule()->ilActions.Image(aiUser).cacheKey());
    main->ActionPanels().Design().Buttons().back()->Button->click();
    EXPECT_EQ(runs, 1);
    own.setEnabled(false);
    // The handler is called directly because a disabled button would swallow the click itself.
    // Each condition is tried alone: the action is enabled again before it is hidden, and the
    // count stays at 1.
    main->paActionsActionClick(&own);
    own.setEnabled(true);
    own.setVisible(false);
    main->paActionsActionClick(&own);
    EXPECT_EQ(runs, 1);
    main->ActionPanels().Design().ClearActions();
}


// The captions of the buttons a person sees whole: each shown button lies
// inside the panel's inner part, and its right end is its own (no arrow of
// the panel covers it). A shown button that is cut fails the test.
std::set<std::string> WholeCaptions(const TActionPanel& panel) {
    std::set<std::string> whole;
    for (const TActionObject* entry : panel.Buttons()) {
        const QToolButton* button = entry->Button;
        // Hidden buttons are no failure here; callers compare the returned set with what they
        // expect to see.
        if (!button->isVisible()) continue;
        SCOPED_TRACE(entry->Caption);
        EXPECT_TRUE(panel.InnerPanel()->rect().contains(button->geometry()))
            << button->x() << "+" << button->width() << " in " << panel.InnerPanel()->width();
        // Takes a point three pixels inside the right edge at half height and converts it to the
        // panel's coordinates. childAt returns the topmost child there, so a scroll arrow lying
        // over the button would be returned instead.
        const QPoint right = panel.mapFromGlobal(button->mapToGlobal(QPoint(button->width() - 3, button->height() / 2)));
        EXPECT_EQ(panel.childAt(right), button) << panel.childAt(right);
        whole.insert(entry->Caption);
    }
    return whole;
}

// On the page of the main window at its default size every entry of the
// panels shows whole while they have the room, and a click on any part of it
// runs the entry (before, five panels of equal width cut each button and the
// scroll arrows took its right part); panels with no entries take no room.
TEST_F(MainNavigationRights, TheNewPagesEntriesShowWholeAtTheWindowsDefaultSize) {
    std::string noActions = kPanelsInfo;
    // Cuts from the opening tag through the closing one; the 10 is the length of "</ACTIONS>". The
    // actions panel then has no entries and must take no room.
    noActions.erase(noActions.find("<ACTIONS>"), noActions.find("</ACTIONS>") + 10 - noActions.find("<ACTIONS>"));
    const std::string infos[] = {
        noActions,
        "<EXTENDED_INFO sol_id=\"1\"><FILTERS><FILTER location=\"Filtry/Novákovi\" name=\"Novákovi\" "
        "template_id=\"10\"/></FILTERS></EXTENDED_INFO>",
    };
    main->setSecurity2(nullptr, 3);
    main->resize(1280, 1024);
    main->show();
    // The layout gives the widgets their final places only when the events have run, so geometry
    // is read after this call.
    test::DrainEvents();
    const TActionPanels& panels = main->ActionPanels();
    TKartexOpenDatabase* session = OpenDatabases()->Add(std::make_unique<TKartexOpenDatabase>(nullptr));
    // The second document has a single filter, so panels that held buttons in the first pass must
    // empty and disappear in the second.
    for (const std::string& info : infos) {
        ASSERT_TRUE(session->ExInfo->LoadFromStream(info));
        main->FillActionPanels(session);
        test::DrainEvents();
        for (const TActionPanel* panel : {&panels.NewObjects(), &panels.Filters(), &panels.Reports(), &panels.Actions(),
                                          &panels.Settings()}) {
            SCOPED_TRACE(panel->objectName().toStdString());
            EXPECT_EQ(panel->isVisible(), !panel->Buttons().empty()) << panel->Buttons().size();
            // WholeCaptions skips invisible buttons, so each one is required to be visible first.
            // The sizes compared next agree only if the captions within a panel are distinct.
            for (const TActionObject* entry : panel->Buttons()) ASSERT_TRUE(entry->Button->isVisible()) << entry->Caption;
            EXPECT_EQ(WholeCaptions(*panel).size(), panel->Buttons().size());
        }
    }
    main->FillActionPanels(nullptr);
    OpenDatabases()->Remove(session);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

// A clerk (level 1) at his first login: the settings panel alone on the
// page holds more columns than the page has room for at many a width of the
// window. Every button it shows is whole (before, a third column showed cut,
// "Správa doplňl"), and ">" brings each of the others into sight whole.
TEST_F(MainNavigationRights, AClerksSettingsShowWholeOrScrollIntoSight) {
    // The program's services add these actions; the panel shows them with the window's own.
    const std::pair<const char*, const char*> services[] = {
        {"acCrossRoad", "Rozcestník"}, {"acOptions", "Možnosti..."},
        {"acCloseToTrayOption", "Zavírat do oznamovací oblasti"}};
    // Only actions that do not exist yet are added, and this has to happen before ApplyRights
    // fills the settings panel from the window's actions.
    for (const auto& [name, caption] : services) {
        if (main->findChild<QAction*>(name)) continue;
        auto* action = new QAction(QString::fromUtf8(caption), main.get());
        action->setObjectName(name);
    }
    TMainRightsContext clerk;
    clerk.Generation = 4;
    clerk.Level = 1;
    main->ApplyRights(clerk);
    main->show();
    TActionPanel& settings = main->ActionPanels().Settings();
    std::set<std::string> all;
    for (const TActionObject* entry : settings.Buttons()) all.insert(entry->Caption);
    // The set merges equal captions, so eight also means eight different ones. The number has to
    // change with the items a clerk is offered.
    ASSERT_EQ(all.size(), 8u) << ::testing::PrintToString(all);
    bool scrolled = false;
    // Nine widths, from 1280 down to 960, so the panel is seen both with different numbers of
    // whole columns and with different remainders at its edge.
    for (int width = 1280; width >= 960; width -= 40) {
        SCOPED_TRACE(width);
        main->resize(width, 1024);
        test::DrainEvents();
        std::set<std::string> seen = WholeCaptions(settings);
        EXPECT_FALSE(seen.empty());
        // Scrolls until the arrow is hidden or disabled; the limit of 20 steps ends the loop if
        // that never happens. WholeCaptions runs after each step, so a button that is cut halfway
        // through the scrolling fails as well.
        for (int step = 0; step < 20 && settings.ScrollRightButton()->isVisible() &&
                           settings.ScrollRightButton()->isEnabled(); ++step) {
            scrolled = true;
            settings.ScrollRight();
            test::DrainEvents();
            const std::set<std::string> now = WholeCaptions(settings);
            seen.insert(now.begin(), now.end());
        }
        // What was whole at the start and after each step must together cover all the captions.
        // The loop after it returns to the left end, so the next width starts from offset 0.
        EXPECT_EQ(seen, all);
        while (settings.ScrollOffset() > 0) settings.ScrollLeft();
    }
    // Some of these widths are too narrow for all the columns.
    EXPECT_TRUE(scrolled);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

}  // namespace
}  // namespace kx
