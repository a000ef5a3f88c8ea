// The navigation pages and their action panels built without the main
// window: their names, the entry panels filled from a session's extended
// information, which entry a click stands for after the information is read
// anew or the session closes, the window's own actions with their order,
// check buttons, pictures and captions after a language switch.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include <string>
#include <vector>

#include "client/core/session/ex_info_list.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/data_module_images.h"
#include "client/ui/ex_info_panel.h"
#include "client/ui/framework/action_panel.h"
#include "client/ui/main/actions/action_panels.h"

namespace kx {
namespace {

// Prodej stands first in the text but has order 2, while Nákup has order 1, so a panel that kept
// the order of the text would be noticed. The form under OBJECT_CLASSES has a class name as well,
// which becomes part of its caption.
constexpr char kInfo[] =
    "<EXTENDED_INFO sol_id=\"1\">"
    "<REPORTS><REPORT location=\"Sestavy/Prodej\" name=\"Prodej\" template_id=\"7\" order=\"2\"/>"
    "<REPORT location=\"Sestavy/Nákup\" name=\"Nákup\" template_id=\"9\" order=\"1\"/></REPORTS>"
    "<FILTERS><FILTER location=\"Filtry/Dlužníci\" name=\"Dlužníci\" template_id=\"10\"/></FILTERS>"
    "<OBJECT_CLASSES><FORM location=\"frm\" name=\"Karta\" template_id=\"15\" class_id=\"7\" "
    "class_name=\"Firma\"/></OBJECT_CLASSES>"
    "<ACTIONS><FORM location=\"Invoice\" name=\"Faktura\" template_id=\"5\"/></ACTIONS></EXTENDED_INFO>";

// Reads the captions in the order of the buttons, so comparing the result checks the order as well
// as the texts.
std::vector<std::string> Captions(const TActionPanel& panel) {
    std::vector<std::string> captions;
    for (const TActionObject* entry : panel.Buttons()) captions.push_back(entry->Caption);
    return captions;
}

// Stands in for the main window: the callbacks write a line to runs where the window would open
// something. The members are initialised in the order of declaration, so owner must stay before
// panels, which is built on it.
struct ActionPanelsTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(session.ExInfo->LoadFromStream(kInfo));
        // The session counts as open only while its address equals open. Setting open to null
        // plays the closing of the session, while the object itself lives on and can still be
        // compared.
        panels->FindSession = [this](const TKartexOpenDatabase* s) { return s == open ? open : nullptr; };
        // The suffix is added only when the very session of the fixture is passed, compared by
        // address, so the expected text also proves which session the new object belongs to.
        panels->OnNewObject = [this](TKartexOpenDatabase& s, const TKX_ExInfo& entry) {
            runs.push_back("new " + entry.Name + (&s == &session ? " of the session" : ""));
        };
        panels->OnFilter = [this](const TKX_ExInfo& entry) { runs.push_back("filter " + entry.Name); };
        panels->OnReport = [this](const TKX_ExInfo& entry) { runs.push_back("report " + entry.Name); };
        panels->OnAction = [this](QAction* action) { runs.push_back("action " + action->text().toStdString()); };
    }
    // The index follows the sorted order of the buttons, not that of the XML. at() throws when the
    // button is missing, so the test fails there and does not read past the end.
    static void Click(const TActionPanel& panel, size_t index) { panel.Buttons().at(index)->Button->click(); }

    QWidget owner;
    TActionPanels* panels = new TActionPanels(owner);
    TKartexOpenDatabase session{nullptr};
    TKartexOpenDatabase* open = &session;
    std::vector<std::string> runs;
};

TEST_F(ActionPanelsTest, PagesPanelsAndMenusCarryTheWindowsNames) {
    EXPECT_EQ(owner.findChild<QTabWidget*>("pgNaviPages"), &panels->Pages());
    const std::pair<const char*, QWidget*> pages[] = {
        {"tsNew", &panels->NewPage()}, {"tsDesign", &panels->DesignPage()}, {"tsAdmin", &panels->AdminPage()}};
    // The position of each page is checked along with its name: New, Design, Admin at 0, 1 and 2.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(owner.findChild<QWidget*>(pages[i].first), pages[i].second);
        EXPECT_EQ(panels->Pages().widget(i), pages[i].second);
    }
    EXPECT_EQ(panels->Pages().tabText(0).toStdString(), "Nový");
    const std::pair<const char*, TActionPanel*> named[] = {
        {"NewObjects", &panels->NewObjects()}, {"Filters", &panels->Filters()}, {"Reports", &panels->Reports()},
        {"Actions", &panels->Actions()},       {"Settings", &panels->Settings()}, {"Design", &panels->Design()},
        {"Admin", &panels->Admin()},
    };
    // The panel and its menu share one stem: for "Reports" the names are paReports and pumReports.
    for (const auto& [name, panel] : named) {
        SCOPED_TRACE(name);
        EXPECT_EQ(owner.findChild<TActionPanel*>(QString("pa") + name), panel);
        ASSERT_NE(panel->Menu(), nullptr);
        EXPECT_EQ(panel->Menu()->objectName(), QString("pum") + name);
    }
    // Settings has no page of its own; it sits on the page of new objects.
    EXPECT_EQ(panels->Settings().parentWidget(), &panels->NewPage());
    EXPECT_EQ(panels->Admin().parentWidget(), &panels->AdminPage());
    EXPECT_EQ(panels->MenuFixImages().Count(), kMenuFixImageCount);
}

TEST_F(ActionPanelsTest, TheEntryPanelsFollowTheSessionAndEmptyWithoutOne) {
    panels->Fill(&session);
    EXPECT_EQ(panels->Session(), &session);
    EXPECT_EQ(panels->OpenSession(), &session);
    // Sorted by the order attribute, 1 before 2.
    EXPECT_EQ(Captions(panels->Reports()), (std::vector<std::string>{"Nákup", "Prodej"}));
    EXPECT_EQ(Captions(panels->Filters()), std::vector<std::string>{"Dlužníci"});
    // An entry of an object class shows the class name before the form's name: "Firma" and
    // "Karta".
    EXPECT_EQ(Captions(panels->NewObjects()), std::vector<std::string>{"Firma Karta"});
    EXPECT_EQ(Captions(panels->Actions()), std::vector<std::string>{"Faktura"});
    // A template's place is its category in the panel's menu.
    for (const auto& entry : panels->Reports().Actions())
        EXPECT_EQ(entry->Category, ExInfoOfAction(entry->Action)->Location);
    // Only the lookup changes here, the panels are not filled again. Session still gives the
    // pointer from the last Fill, whereas OpenSession asks FindSession and gets null, so code that
    // needs a live session has to use the latter.
    open = nullptr;
    EXPECT_EQ(panels->Session(), &session);
    EXPECT_EQ(panels->OpenSession(), nullptr);
    // Filling without a session is allowed and empties all four entry panels.
    panels->Fill(nullptr);
    for (const TActionPanel* panel : {&panels->NewObjects(), &panels->Filters(), &panels->Reports(), &panels->Actions()})
        EXPECT_TRUE(panel->Actions().empty()) << panel->objectName().toStdString();
}

TEST_F(ActionPanelsTest, AClickRunsOnlyAnEntryTheOpenSessionStillHolds) {
    panels->Fill(&session);
    // Button 0 of the reports is Nákup because of its order, although the XML names it second.
    Click(panels->Reports(), 0);
    Click(panels->Filters(), 0);
    Click(panels->NewObjects(), 0);
    Click(panels->Actions(), 0);
    EXPECT_EQ(runs, (std::vector<std::string>{"report Nákup", "filter Dlužníci", "new Firma Karta of the session",
                                              "action Faktura"}));
    // Read anew (another report may take the old one's place in memory): the old buttons stand for nothing.
    QAction* old = panels->Reports().Buttons().front()->Action;
    // Shows that the action did stand for an entry before, so the null after the reload is a real
    // change.
    ASSERT_NE(panels->Entry(old), nullptr);
    std::string other = kInfo;
    const std::string bought = "Sestavy/Nákup\" name=\"Nákup";
    // The searched text spans the end of location and the start of name, so one replacement
    // changes both. It has to match kInfo exactly: if it were not found, replace would throw.
    other.replace(other.find(bought), bought.size(), "Sestavy/Jiný\" name=\"Jiný");
    // The information is read anew without a Fill, so the panel keeps buttons made for the entries
    // that are gone.
    ASSERT_TRUE(session.ExInfo->LoadFromStream(other));
    EXPECT_EQ(panels->Entry(old), nullptr);
    runs.clear();
    // The old button can still be clicked, but its entry is looked up at the click and no longer
    // found, so no callback runs.
    Click(panels->Reports(), 0);
    EXPECT_TRUE(runs.empty());
    // A closed session's entries run nothing either.
    panels->Fill(&session);
    // The panels have just been filled again, so their entries are valid and the closed session is
    // the only reason left for a click to do nothing.
    open = nullptr;
    Click(panels->Filters(), 0);
    Click(panels->NewObjects(), 0);
    EXPECT_TRUE(runs.empty()) << runs.front();
}

TEST_F(ActionPanelsTest, TheWindowsActionsKeepTheirOrderChecksPicturesAndNewCaptions) {
    QAction tabs("Záložky oken"), own("Vlastní"), plain("Prosté");
    tabs.setObjectName("acShowMDITabs");
    tabs.setCheckable(true);
    // The picture's index travels with the action as a property; plain gets none and so shows how
    // an action without an index is treated.
    own.setProperty("imageIndex", static_cast<int>(aiUser));
    TImageList actionImages{16}, greyed{16};
    FillActionImages(actionImages, greyed);
    // The lambda hands out the address of a local list, so it may be called only while this test
    // runs; it is reset further down.
    panels->ActionImages = [&]() -> const TImageList* { return &actionImages; };
    // The null action makes no button, so buttons 0, 1 and 2 are tabs, own and plain.
    TActionPanels::SetActions(panels->Design(), {{&tabs, true}, {nullptr, false}, {&own, false}, {&plain, false}});
    EXPECT_EQ(Captions(panels->Design()), (std::vector<std::string>{"Záložky oken", "Vlastní", "Prosté"}));
    const std::vector<TActionObject*>& buttons = panels->Design().Buttons();
    EXPECT_TRUE(buttons[0]->Button->isCheckable());
    EXPECT_FALSE(buttons[1]->Button->isCheckable());
    EXPECT_EQ(buttons[0]->Order, -1);
    // A named action of the window shows its panel picture, another its own of the action images.
    EXPECT_EQ(buttons[0]->Button->icon().cacheKey(),
              panels->MenuFixImages().Image(NaviMenuFixImage("acShowMDITabs")).cacheKey());
    // Copies of one icon share the cache key, so equal keys mean the same picture from the same
    // list, not just a similar one.
    EXPECT_EQ(buttons[1]->Button->icon().cacheKey(), actionImages.Image(aiUser).cacheKey());
    // With neither a panel picture nor an index, the action's own icon is used. None was set here,
    // so both sides are the empty icon.
    EXPECT_EQ(panels->ActionImage(&plain).cacheKey(), plain.icon().cacheKey());
    // Without a source of action images the index cannot be resolved, and the action's own icon is
    // the fallback even for the one that has the property.
    panels->ActionImages = nullptr;
    EXPECT_EQ(panels->ActionImage(&own).cacheKey(), own.icon().cacheKey());

    tabs.setText("Window tabs");
    // The captions are taken from the actions' texts again: only tabs was changed, so the other
    // two stay as they were, in the same order.
    panels->Retranslate();
    EXPECT_EQ(Captions(panels->Design()), (std::vector<std::string>{"Window tabs", "Vlastní", "Prosté"}));
    // The button is fetched from the panel again and not through the earlier reference, so the
    // check holds for whatever button the panel has after the switch.
    EXPECT_TRUE(panels->Design().Buttons()[0]->Button->isCheckable());
    // Still the third button after the switch, and its click still reaches OnAction with the right
    // action.
    Click(panels->Design(), 2);
    EXPECT_EQ(runs, std::vector<std::string>{"action Prosté"});
}

}  // namespace
}  // namespace kx
