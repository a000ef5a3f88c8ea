// The crossroad's pages frame in its panel: three pages, one zoom for all,
// and the help page's choice between the program's help and the solution's.
#include <QAction>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "client/core/caches/solution_list.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/connections/connection_data.h"
#include "client/core/session/open_databases.h"
#include "client/ui/browser/browser_fixture.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/common_help_folder.h"
#include "client/ui/crossroad/crossroad_embedded.h"
#include "client/ui/crossroad/crossroad_fixture.h"
#include "client/ui/crossroad/crossroad_info.h"
#include "common/language/language_manager.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

constexpr const char* kHelpFile = "/opt/kx/Kartex.chm";

// Works on the frame of a visible embedded display and sends help topics straight to it, past the
// controller's queue, so their effect can be checked right after the call.
class CrossRoadPanel : public CrossRoadFolders {
protected:
    void SetUp() override {
        CrossRoadFolders::SetUp();
        RegisterEmbeddedCrossRoad();
        CrossRoadHelpFile() = [] { return std::string(kHelpFile); };
        // The simplified help has its own area in the help file. Switching it off fixes the area
        // to KARTEX, which the expected address in program relies on; the old value is put back in
        // TearDown.
        simplified = std::exchange(KartexConf().HelpUseSimplified, false);
        program = std::string("ms-its:") + kHelpFile + "::/KARTEX/" + LanguageManager().GetLangID() + "/";
        info.SetVisible(true);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use Frame(),
        // which doesn't check for null.
        ASSERT_NE(Display(), nullptr);
    }
    void TearDown() override {
        // The display is closed while its adapter is still registered, then the program-wide
        // settings are undone.
        info.CloseDisplays();
        RegisterCrossRoadAdapter(0, nullptr);
        CrossRoadHelpFile() = nullptr;
        KartexConf().HelpUseSimplified = simplified;
    }
    TEmbededFrameCR* Display() const { return dynamic_cast<TEmbededFrameCR*>(info.Adapter(0)); }
    TfrmCrossRoad4& Frame() const { return *Display()->Frame(); }
    void ShowHelp(const std::string& topic, TKartexOpenDatabase* session) {
        Display()->ShowTopic(crkHelp, TCrossRoadTopic(topic), session);
    }
    // An offline session whose active solution keeps its help in the folder txtDb.
    void MakeSession(const std::string& txtDb) {
        rec.Server = "srv";
        rec.Alias = "A";
        // A second call replaces the session, and the old one is destroyed only after the new one
        // exists. Both point to the same rec, so its values also change for whoever still looks at
        // the old session.
        session = std::make_unique<TKartexOpenDatabase>(&rec);
        session->Connection = &rec;
        // AddSolution returns a reference to the new entry, so it is filled in place, and before
        // the solution is made active by its number 5.
        TKX_Solution& s = session->Solutions->AddSolution();
        s.SolId = 5;
        s.Name = "Obchod";
        s.ShortName = "OBCH";
        s.TxtDb = txtDb;
        session->Solutions->ForceActiveSolution(5);
    }

    TCrossRoadInfo info;
    bool simplified = false;
    std::string program;  // the program help's address of the current language, before the topic
    // The session keeps a pointer to this record. Members are destroyed in reverse order, so it
    // has to stay declared before session to outlive it.
    TConnectionRec rec;
    std::unique_ptr<TKartexOpenDatabase> session;
};

TEST_F(CrossRoadPanel, ThreePagesFollowTheFunction) {
    QTabWidget* pages = Frame().pgMainCrossroad;
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0), "Info");
    EXPECT_EQ(pages->tabText(1), "Help");
    EXPECT_EQ(pages->tabText(2), "Rozcestník");
    // The kinds serve as tab indexes too: 0 is Info, 1 is Help and 2 is the crossroad. Reordering
    // the tabs would break this.
    for (uint8_t function : {crkHelp, crkInfoPage, crkCrossRoad}) {
        info.SetFunction(function);
        EXPECT_EQ(pages->currentIndex(), function);
    }
    // Choosing a page sets the crossroad's function.
    pages->setCurrentIndex(crkHelp);
    // The link works both ways: the function selects the tab, and a tab chosen by the user goes
    // back into the controller.
    EXPECT_EQ(info.Function(), crkHelp);
    // Back, forward and home start disabled; the switch leads to the floating window.
    for (QAction* a : {Frame().acInfoBack, Frame().acHelpForward, Frame().acCRHome}) EXPECT_FALSE(a->isEnabled());
    EXPECT_EQ(Frame().btnSwitch->property("imageIndex").toInt(), 30);
    EXPECT_TRUE(Frame().btnTopicRTM->isChecked());
    EXPECT_TRUE(Frame().btnAutomaticNavigate->isChecked());
}

TEST_F(CrossRoadPanel, ZoomStepsByAQuarterAndStopsAt25) {
    struct Step {
        QAction* action;
        int zoom;
    };
    // From 100 three steps down lead to 25, where two more change nothing. The next step up gives
    // 50, so the extra presses at the limit are not counted up anywhere.
    const std::vector<Step> steps = {{Frame().acZoomOut, 75}, {Frame().acZoomOut, 50}, {Frame().acZoomOut, 25},
                                     {Frame().acZoomOut, 25}, {Frame().acZoomOut, 25}, {Frame().acZoomIn, 50},
                                     {Frame().acZoomIn, 75},  {Frame().acZoomIn, 100}, {Frame().acZoomIn, 125}};
    // After every step each of the three browsers must have the same zoom, also those on tabs that
    // are not in front. Dividing by 100.0 keeps the fraction, so 75 gives 0.75.
    for (const Step& step : steps) {
        step.action->trigger();
        EXPECT_EQ(Frame().Zoom(), step.zoom);
        for (uint8_t kind = 0; kind < kCrossRoadKindCount; ++kind)
            EXPECT_DOUBLE_EQ(Frame().Browser(kind)->zoomFactor(), step.zoom / 100.0);
    }
    // Settings carry it into the controller, and a nonsense value changes nothing.
    Display()->StoreSettings();
    EXPECT_EQ(info.Zoom, 125);
    // A negative value is ignored and not raised to the minimum: the zoom stays 125 and doesn't
    // become 25.
    Frame().SetZoom(-50);
    EXPECT_EQ(Frame().Zoom(), 125);
}

TEST_F(CrossRoadPanel, HelpAddressFollowsTheTopicAndTheChoice) {
    WriteFile(Help() / "sales/Orders.htm", "<p>orders</p>");
    WriteFile(Help() / "sales/index.htm", "<p>index</p>");
    // The solution's help lies in the folder below the common Help folder that TxtDb names, here
    // sales.
    const std::string folder = CommonHelpFolder() + "sales/";
    // Builds the expected address through QUrl, so that it is written in the same form as a local
    // file's URL, escaping included.
    const auto file = [](const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString(); };
    // The solution's help folder, which of the two buttons is down, the topic asked for and the
    // address that must be shown.
    struct Case {
        std::string txtDb;
        bool solution;
        std::string topic;
        std::string address;
    };
    // With RTM down a plain topic goes to the program's help. With the solution's button down its
    // own page comes first, then its index.htm, and last the program's help, as for the folder
    // empty, which has no pages. A full file address is taken unchanged with either button. A
    // topic that climbs out of the folder ends at the index, while a TxtDb that does so rules out
    // the solution's help altogether.
    const std::vector<Case> cases = {
        {"sales", false, "Orders.htm", program + "Orders.htm"},
        {"sales", true, "Orders.htm", file(folder + "Orders.htm")},
        {"sales", true, "Missing.htm", file(folder + "index.htm")},
        {"sales", true, "file:///srv/page.htm", "file:///srv/page.htm"},
        {"sales", false, "file:///srv/page.htm", "file:///srv/page.htm"},
        // Names that would leave the help folder are no solution pages.
        {"sales", true, "../../Orders.htm", file(folder + "index.htm")},
        {"../sales", true, "Orders.htm", program + "Orders.htm"},
        {"empty", true, "Orders.htm", program + "Orders.htm"},
    };
    for (const Case& c : cases) {
        MakeSession(c.txtDb);
        ShowHelp("x.htm", session.get());  // the solution button is enabled with a database
        (c.solution ? Frame().btnTopicSOL : Frame().btnTopicRTM)->setChecked(true);
        // The topic is shown again now that the button is set, so the address checked is the one
        // for this choice and not for x.htm.
        ShowHelp(c.topic, session.get());
        EXPECT_EQ(Display()->ShownText(crkHelp), c.address) << c.txtDb << " " << c.topic;
        EXPECT_EQ(Frame().btnTopicSOL->text(), "OBCH");
        EXPECT_EQ(Frame().btnTopicSOL->toolTip(), "Obchod");
    }
    // Home: the program's index with RTM down, else the solution's.
    Frame().btnTopicRTM->setChecked(true);
    // The last case leaves a session whose folder has no pages, but with RTM down the home address
    // doesn't depend on the solution.
    EXPECT_EQ(Display()->HelpHomeAddress(), program + "index.htm");
}

TEST_F(CrossRoadPanel, WithoutADatabaseTheSolutionButtonIsOffAndRtmDown) {
    MakeSession("sales");
    ShowHelp("a.htm", session.get());
    Frame().btnTopicSOL->setChecked(true);
    // Makes sure that RTM is really up at this point; otherwise the check below would pass without
    // anything having changed.
    ASSERT_FALSE(Frame().btnTopicRTM->isChecked());
    // Without a session there is no solution to show, so the frame must fall back to the program's
    // help even though the solution's button was down.
    ShowHelp("b.htm", nullptr);
    EXPECT_FALSE(Frame().btnTopicSOL->isEnabled());
    EXPECT_TRUE(Frame().btnTopicRTM->isChecked());
    EXPECT_TRUE(Frame().btnTopicSOL->text().isEmpty());
    EXPECT_EQ(Display()->ShownText(crkHelp), program + "b.htm");
}

TEST_F(CrossRoadPanel, WithAutoUpHelpRequestsDoNotNavigate) {
    TKxWebBrowser* help = Frame().wbHelp;
    const std::string page = (Help() / "start.htm").string();
    WriteFile(page, "<p>start</p>");
    ShowHelp("file://" + page, nullptr);
    // The first page has to be loaded completely, or its own late change of address could be taken
    // for a navigation caused by the second request.
    ASSERT_TRUE(WaitUntil([&] { return help->ReadyState() == 4 && help->url().isLocalFile(); }));
    const QUrl shown = help->url();
    // With this button up the frame ignores the addresses of help requests but still takes in the
    // session they bring.
    Frame().btnAutomaticNavigate->setChecked(false);
    MakeSession("sales");
    ShowHelp("other.htm", session.get());
    // The solution button follows the database; the page stays.
    EXPECT_TRUE(Frame().btnTopicSOL->isEnabled());
    EXPECT_EQ(Frame().btnTopicSOL->text(), "OBCH");
    // Handles the events that are pending, so a navigation wrongly started by the request has a
    // chance to show before the address is compared.
    QTest::qWait(0);
    EXPECT_EQ(help->url(), shown);
    // The text must also remain that of the first page, so a request that isn't followed may not
    // be noted as shown.
    EXPECT_EQ(Display()->ShownText(crkHelp), "file://" + page);
}

}  // namespace
}  // namespace kx::test
