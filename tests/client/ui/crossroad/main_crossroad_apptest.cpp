// The crossroad in the running client's main window: the panel at the right
// of the work area shows it, the View menu's action shows and hides it, its
// settings live in Product.ini, its links run through the command executor,
// help requests and a new current database queue its pages.
#include <QSplitter>
#include <QTest>

#include <algorithm>
#include <filesystem>

#include "client/app/main_crossroad.h"
#include "client/core/connections/connection_data.h"
#include "client/core/session/open_databases.h"
#include "client/ui/browser/browser_fixture.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/crossroad/crossroad_fixture.h"
#include "client/ui/crossroad/crossroad_page.h"
#include "client/ui/crossroad/crossroad_embedded.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/main_form_boxes.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx::test {
namespace {

class CrossRoadMainWindow : public CrossRoadFolders {
protected:
    void SetUp() override {
        CrossRoadFolders::SetUp();
        main = std::make_unique<TfrmMain>();
        test::RecordMainFormBoxes(*main, boxes);
        crossRoad = new TMainCrossRoad(*main);
    }
    void TearDown() override {
        main.reset();
        RegisterCrossRoadAdapter(0, nullptr);
        RegisterCrossRoadAdapter(1, nullptr);
    }

    TCrossRoadInfo& Controller() const { return crossRoad->Controller(); }
    TEmbededFrameCR* Display() const { return dynamic_cast<TEmbededFrameCR*>(Controller().Adapter(0)); }
    static TIniDocument ProductIni() { return TIniDocument::Load(GetProductIniFileName()); }

    std::unique_ptr<TfrmMain> main;
    TMainCrossRoad* crossRoad = nullptr;
    std::vector<std::string> boxes;
};

TEST_F(CrossRoadMainWindow, CrossRoadFirstStartShowsItsPageInThePanelAndTheActionHidesIt) {
    AddSource("0_common.crr");
    main->show();
    main->AfterStart();
    main->TimerWait.stop();

    // The very first start shows the crossroad page in the panel, once.
    EXPECT_TRUE(Controller().Visible());
    EXPECT_EQ(Controller().Function(), crkCrossRoad);
    EXPECT_TRUE(crossRoad->acCrossRoad->isChecked());
    EXPECT_FALSE(main->CrossRoadPanel()->isHidden());
    ASSERT_NE(Display(), nullptr);
    EXPECT_EQ(Display()->Host()->parentWidget(), main->CrossRoadPanel());
    EXPECT_FALSE(ProductIni().ReadBool("Kartex", "VeryFirstCrossRoadStart", true));
    // Child windows are placed left of the panel.
    EXPECT_LT(main->RealClientArea().width(), main->width());

    Controller().Navigate(crkCrossRoad, std::make_unique<TCrossRoadTopic>(std::string()), nullptr);
    Controller().ProcessQueue();
    EXPECT_EQ(Display()->ShownText(crkCrossRoad), CommonHelpFolder() + "CrossRoad.htm");

    crossRoad->acCrossRoad->trigger();
    EXPECT_FALSE(Controller().Visible());
    EXPECT_FALSE(crossRoad->acCrossRoad->isChecked());
    EXPECT_TRUE(main->CrossRoadPanel()->isHidden());
    EXPECT_EQ(Controller().Adapter(0), nullptr);
    EXPECT_EQ(main->RealClientArea().width(), main->width());

    // Closing keeps the choice for the next start.
    main->close();
    EXPECT_FALSE(ProductIni().ReadBool("CrossRoad", "Visible", true));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The shortcut column stands left of the free room in the same splitter: the
// panel, shown after the start, takes its width out of the free room alone.
TEST_F(CrossRoadMainWindow, ThePanelTakesItsWidthFromTheFreeRoomNotFromTheShortcutColumn) {
    main->resize(1280, 900);
    main->show();
    QSplitter* splitter = main->CrossRoadSplitter();
    auto* column = new QWidget;
    splitter->insertWidget(0, column);
    QList<int> sizes = splitter->sizes();
    sizes[1] += sizes[0] - 150;
    sizes[0] = 150;
    splitter->setSizes(sizes);
    ASSERT_FALSE(Controller().Visible());
    ASSERT_EQ(column->width(), 150);

    crossRoad->acCrossRoad->trigger();
    ASSERT_FALSE(main->CrossRoadPanel()->isHidden());
    EXPECT_EQ(column->width(), 150);
    EXPECT_NEAR(main->CrossRoadPanel()->width(), splitter->width() / 4, 2);
    EXPECT_GT(main->RealClientArea().width(), splitter->width() / 2);
}

TEST_F(CrossRoadMainWindow, CrossRoadLinksRunThroughTheCommandExecutor) {
    std::vector<std::vector<std::string>> ran;
    // A link that runs a script asks first.
    std::vector<std::string> asked;
    main->MessageBox = [&](const std::string& text, const std::string&, int, const std::string&) {
        asked.push_back(text);
        return IDYES;
    };
    main->Executor().Services.ExecuteScriptMethod = [&](const std::string& script, const std::string& method,
                                                        const StringList&) { ran.push_back({script, method}); };
    WriteFile(Help() / "0_scripts.crr",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<crossroad><group caption=\"Skripty\"><item "
              "caption=\"Spustit\" link=\"app:OMSCommand_Execute script.Unit.Run\" hint=\"Skript\"/></group></crossroad>\n");
    main->show();
    Controller().SetVisible(true);
    Controller().SetFunction(crkCrossRoad);
    Controller().Navigate(crkCrossRoad, std::make_unique<TCrossRoadTopic>(std::string()), nullptr);
    Controller().ProcessQueue();
    TKxWebBrowser* browser = Display()->Browser(crkCrossRoad);
    const QUrl page = QUrl::fromLocalFile(QString::fromStdString(CommonHelpFolder() + "CrossRoad.htm"));
    ASSERT_TRUE(WaitUntil([&] { return browser->ReadyState() == 4 && browser->url() == page; }));
    QVariant result;
    ASSERT_TRUE(browser->RunScript("document.querySelector('a').click(); true", result));
    ASSERT_TRUE(WaitUntil([&] { return !ran.empty(); }));
    EXPECT_EQ(ran[0], (std::vector<std::string>{"unit", "Run"}));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(browser->url(), page);
}

TEST_F(CrossRoadMainWindow, CrossRoadQueuesHelpAndTheNewCurrentDatabasesPages) {
    main->ShowHelp("topic.htm");
    ASSERT_EQ(Controller().Queue().size(), 1u);
    EXPECT_EQ(Controller().Queue()[0]->Kind, crkHelp);
    EXPECT_EQ(Controller().Queue()[0]->Topic->Name, "topic.htm");

    TConnectionRec connection;
    TKartexOpenDatabase session(&connection);
    main->Hooks.CurrentDatabaseChanged(&session);
    ASSERT_EQ(Controller().Queue().size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(Controller().Queue()[i]->Session, &session);
        EXPECT_TRUE(Controller().Queue()[i]->Topic->Name.empty());
    }
    EXPECT_EQ(Controller().Queue()[1]->Kind, crkInfoPage);
    EXPECT_EQ(Controller().Queue()[2]->Kind, crkCrossRoad);
}

// The database home page entry and the help in the crossroad each show
// their own page of the crossroad, whichever page it showed.
TEST_F(CrossRoadMainWindow, TheDatabaseHomePageAndTheHelpEntriesShowTheirPages) {
    main->show();
    struct TCase {
        const char* Action;
        uint8_t Function;
    };
    for (const TCase& c : {TCase{"acHelpInline", crkHelp}, TCase{"acCRDBHome", crkInfoPage},
                           TCase{"acHelpInline", crkHelp}}) {
        SCOPED_TRACE(c.Action);
        QAction* action = main->findChild<QAction*>(c.Action);
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_TRUE(Controller().Visible());
        EXPECT_EQ(Controller().Function(), c.Function);
        EXPECT_FALSE(main->CrossRoadPanel()->isHidden());
    }
    ASSERT_FALSE(Controller().Queue().empty());
    EXPECT_TRUE(std::any_of(Controller().Queue().begin(), Controller().Queue().end(),
                            [](const auto& item) { return item->Kind == crkInfoPage; }));
}

}  // namespace
}  // namespace kx::test
