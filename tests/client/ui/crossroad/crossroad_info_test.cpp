// The crossroad controller: its queue collapses to the newest page of each
// kind, the browser display shows them, and its settings.
#include <QTest>

#include <filesystem>

#include "client/core/options/kartex_conf.h"
#include "client/ui/app_link_navigation.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/app_link.h"
#include "client/ui/crossroad/crossroad_fixture.h"
#include "client/ui/crossroad/crossroad_info.h"
#include "client/ui/crossroad/crossroad_page.h"
#include "client/ui/crossroad/crossroad_embedded.h"
#include "client/ui/browser/browser_fixture.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"

namespace kx::test {
namespace {

// Runs the controller with the embedded display only. Navigate just queues a request, and the
// tests call ProcessQueue themselves, so the outcome doesn't depend on when the timer fires.
class CrossRoadInfoTest : public CrossRoadFolders {
protected:
    void SetUp() override {
        CrossRoadFolders::SetUp();
        RegisterEmbeddedCrossRoad();
        CrossRoadHelpFile() = [] { return std::string("/opt/kx/Kartex.chm"); };
        // App links are cancelled and recorded in links, while other addresses load as usual. The
        // tests can thus see which link was followed without running it.
        SetBrowserNavigateHandler([this](TNavigationRecord& record, bool& cancel) {
            cancel = IsAppLink(record.URL);
            if (cancel) links.push_back(record.URL);
        });
    }
    // The help file and the navigation handler are set for the whole program, and the handler
    // captures this fixture, so both must be cleared before the fixture is destroyed.
    void TearDown() override {
        RegisterCrossRoadAdapter(0, nullptr);
        CrossRoadHelpFile() = nullptr;
        SetBrowserNavigateHandler({});
    }

    static std::unique_ptr<TCrossRoadTopic> Topic(const std::string& name) {
        return std::make_unique<TCrossRoadTopic>(name);
    }
    TEmbededFrameCR* Display() const { return dynamic_cast<TEmbededFrameCR*>(info.Adapter(0)); }

    TCrossRoadInfo info;
    std::vector<std::string> links;
};

TEST_F(CrossRoadInfoTest, CrossRoadShowsTheNewestOfThreeHelpRequests) {
    info.SetVisible(true);
    ASSERT_NE(Display(), nullptr);
    // Three requests of one kind are queued before any is processed, so only the last may be
    // shown.
    for (const char* name : {"first.htm", "second.htm", "third.htm"}) info.Navigate(crkHelp, Topic(name), nullptr);
    EXPECT_TRUE(info.TimerActive());
    info.ProcessQueue();
    EXPECT_TRUE(info.Queue().empty());
    EXPECT_FALSE(info.TimerActive());
    EXPECT_EQ(info.HelpPages.LastTopicName, "third.htm");
    // A program topic: the page of the help file's area and language.
    const std::string area = KartexConf().HelpUseSimplified ? "INPLACE" : "KARTEX";
    // The address is put together from the help file, the area, the language and the topic, in
    // that order.
    EXPECT_EQ(Display()->ShownText(crkHelp),
              "ms-its:" + CrossRoadHelpFile()() + "::/" + area + "/" + LanguageManager().GetLangID() + "/third.htm");
    // The history holds pages that were shown. The first two requests were dropped from the queue
    // and leave no entry.
    ASSERT_EQ(info.History(crkHelp).size(), 1u);
    EXPECT_EQ(info.History(crkHelp)[0]->Name, "third.htm");
}

TEST_F(CrossRoadInfoTest, CrossRoadHiddenQueuePrunesToOnePerKind) {
    // Runs from 0 up to and including the limit, so one request more than the limit is queued. The
    // crossroad is never made visible in this test.
    for (int i = 0; i <= static_cast<int>(kCrossRoadHiddenQueueLimit); ++i) {
        // The comparison is false for every i of this loop, so the timer must be off before each
        // request. Only the last one, which takes the queue past the limit, starts it.
        EXPECT_EQ(info.TimerActive(), i > static_cast<int>(kCrossRoadHiddenQueueLimit)) << i;
        info.Navigate(static_cast<uint8_t>(i % kCrossRoadKindCount), Topic("page" + std::to_string(i)), nullptr);
    }
    EXPECT_TRUE(info.TimerActive());
    info.ProcessQueue();
    // A hidden crossroad has nowhere to show pages, so processing only prunes: the three requests
    // stay queued for a later showing, no display is created and the histories stay empty.
    ASSERT_EQ(info.Queue().size(), 3u);
    // The newest of each kind stays, oldest first: 998 (kind 2), 999 (kind 0), 1000 (kind 1).
    const std::vector<std::pair<uint8_t, std::string>> expected = {
        {crkCrossRoad, "page998"}, {crkInfoPage, "page999"}, {crkHelp, "page1000"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(info.Queue()[i]->Kind, expected[i].first);
        EXPECT_EQ(info.Queue()[i]->Topic->Name, expected[i].second);
    }
    EXPECT_EQ(info.Adapter(0), nullptr);
    for (uint8_t kind = 0; kind < kCrossRoadKindCount; ++kind) EXPECT_TRUE(info.History(kind).empty());
    EXPECT_FALSE(info.TimerActive());
}

TEST_F(CrossRoadInfoTest, CrossRoadShowingReplaysTheBuiltPage) {
    AddSources({"0_common.crr", "7_sales.crr"});
    // Queued while the crossroad is still hidden; the page is built once it is visible and the
    // queue is processed.
    info.Navigate(crkCrossRoad, Topic(""), nullptr);
    info.SetVisible(true);
    info.ProcessQueue();
    const std::string page = CommonHelpFolder() + "CrossRoad.htm";
    EXPECT_EQ(Display()->ShownText(crkCrossRoad), page);
    ASSERT_EQ(info.History(crkCrossRoad).size(), 1u);

    // Hidden and shown again: the last page of the kind is queued again and
    // built anew.
    info.SetVisible(false);
    EXPECT_EQ(info.Adapter(0), nullptr);
    info.SetVisible(true);
    ASSERT_EQ(info.Queue().size(), 1u);
    info.ProcessQueue();
    // The number in the name proves a fresh build: CrossRoad.htm still exists from the first one,
    // so the second takes the next free name.
    EXPECT_EQ(Display()->ShownText(crkCrossRoad), CommonHelpFolder() + "CrossRoad1.htm");
}

TEST_F(CrossRoadInfoTest, CrossRoadPageLinksRunInTheProgram) {
    AddSource("0_common.crr");
    info.SetFunction(crkCrossRoad);
    info.SetVisible(true);
    info.Navigate(crkCrossRoad, Topic(""), nullptr);
    info.ProcessQueue();
    TKxWebBrowser* browser = Display()->Browser(crkCrossRoad);
    const QUrl page = QUrl::fromLocalFile(QString::fromStdString(CommonHelpFolder() + "CrossRoad.htm"));
    // The address is awaited together with the ready state, so that another page being ready does
    // not end the wait too early.
    ASSERT_TRUE(WaitUntil([&] { return browser->ReadyState() == 4 && browser->url() == page; }));
    QVariant result;
    // The click starts a navigation that the handler of SetUp cancels. The closing true gives the
    // script a plain value to return.
    ASSERT_TRUE(browser->RunScript("document.querySelector('a').click(); true", result));
    ASSERT_TRUE(WaitUntil([&] { return !links.empty(); }));
    EXPECT_EQ(links, (std::vector<std::string>{"app:click.system.0_common"}));
    // The cancelled navigation must leave the crossroad page in place.
    EXPECT_EQ(browser->url(), page);
}

// One settings text and what loading it must give. The stored setting and the page kind are
// numbered differently: setting 0 is crkCrossRoad, 1 is crkInfoPage and 2 is crkHelp, although the
// kinds themselves run info page 0, help 1, crossroad 2.
struct SettingsCase {
    std::string ini;
    bool visible;
    uint8_t function;
    int setting;
};

TEST_F(CrossRoadInfoTest, CrossRoadSettingsChooseVisibilityAndFunction) {
    // Without any settings the crossroad is visible, and so it is when only Visible is missing.
    // The function 5 is out of range and falls back to 0, both in the controller and in the
    // configuration.
    const std::vector<SettingsCase> cases = {
        {"", true, crkCrossRoad, 0},
        {"[Kartex]\nVeryFirstCrossRoadStart=0\n[CrossRoad]\nVisible=0\nCrossRoadFunction=5\n", false, crkCrossRoad, 0},
        {"[Kartex]\nVeryFirstCrossRoadStart=0\n[CrossRoad]\nCrossRoadFunction=1\n", true, crkInfoPage, 1},
        {"[Kartex]\nVeryFirstCrossRoadStart=0\n[CrossRoad]\nVisible=0\nCrossRoadFunction=2\n", false, crkHelp, 2},
    };
    for (const SettingsCase& c : cases) {
        TCrossRoadInfo controller;
        TIniDocument ini = TIniDocument::FromText(c.ini);
        controller.LoadFromIni(ini, false);
        EXPECT_EQ(controller.Visible(), c.visible) << c.ini;
        EXPECT_EQ(controller.Function(), c.function) << c.ini;
        EXPECT_EQ(KartexConf().CrossRoadFunction, c.setting) << c.ini;
        // Loading writes the flag back as false, even into the empty document. With true as the
        // default, a missing key fails here.
        EXPECT_FALSE(ini.ReadBool("Kartex", "VeryFirstCrossRoadStart", true));

        TIniDocument saved;
        controller.SaveToIni(saved, false);
        // The defaults, the opposite of the expected visibility here and -1 below, make a key that
        // was not saved fail instead of passing by chance.
        EXPECT_EQ(saved.ReadBool("CrossRoad", "Visible", !c.visible), c.visible);
        EXPECT_EQ(saved.ReadInteger("CrossRoad", "CrossRoadFunction", -1), c.setting);
        controller.CloseDisplays();
    }
}

TEST_F(CrossRoadInfoTest, CrossRoadDesktopKeepsSizesAndZoom) {
    TIniDocument desktop = TIniDocument::FromText("[Special.CrossRoad]\nWidth=300\nZoom=150\n");
    // With true the controller reads its desktop layout from Special.CrossRoad; the settings test
    // passes false and works with the CrossRoad section.
    info.LoadFromIni(desktop, true);
    EXPECT_EQ(info.Width, 300);
    EXPECT_EQ(info.Zoom, 150);
    // The text holds no bounds, so the controller has to come up with a rectangle that is not
    // empty by itself.
    EXPECT_GT(info.bRight, info.bLeft);
    EXPECT_GT(info.bBottom, info.bTop);
    info.SetVisible(true);
    // The zoom is kept in percent and the browser takes a factor, so 150 becomes 1.5.
    EXPECT_DOUBLE_EQ(Display()->Browser(crkHelp)->zoomFactor(), 1.5);

    // Only the frame learns of this zoom. Saving has to fetch it from the open display, or the
    // loaded 150 would be written.
    Display()->Frame()->SetZoom(125);
    TIniDocument saved;
    info.SaveToIni(saved, true);
    EXPECT_EQ(saved.ReadInteger("Special.CrossRoad", "Zoom", 0), 125);
    EXPECT_EQ(saved.ReadInteger("Special.CrossRoad", "Width", 0), Display()->Host()->width());
    // The exact count makes a key that is added to or dropped from the section show up here.
    EXPECT_EQ(saved.ReadSectionValues("Special.CrossRoad").size(), 6u);
}

}  // namespace
}  // namespace kx::test
