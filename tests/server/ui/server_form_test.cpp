// The status window of program mode on its own: texts, the client count,
// the pool figures, the tray menu and closing. The offscreen platform has
// no system tray, so the tray is driven by its menu actions and signal.
#include "server/ui/server_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/model/component_model.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::TempDir;
using test::WaitUntil;
using test::WriteFile;

std::string Text(const QLabel* label) { return FromQString(label->text()); }

// The caption of a component of the form as the language files name it.
std::string Caption(TKxServer4& form, std::string_view component) {
    // A missing component or property becomes a readable text, so the comparison fails with the
    // reason instead of dereferencing null.
    QObject* object = FindComponent(&form, component);
    if (!object) return "(no component " + std::string(component) + ")";
    const auto caption = FindProperty(object, "Caption");
    return caption ? PropertyText(*caption) : "(no caption)";
}

// The captions the window shows, by component.
const std::vector<std::pair<std::string, std::string>> kCaptions = {
    {"lblClientCount", "Client count"},  {"lblConnecting", "Connecting"}, {"lblConnected", "Connected"},
    {"lblRequest", "Request"},           {"lblRunning", "Running"},       {"lblResult", "Result"},
    {"tsVersion", "Version"},            {"lblSrvVersion", "Server version:"},
    {"lblDriverVersion", "Db. version:"}, {"tsOptions", "Options"},       {"miShowHide", "Show/Hide"},
    {"miClose", "Close"},
};

// The form is built without a server and without a language loaded, so these are its built-in
// texts. The count reads "--" until the first ChangeClientCount, which sets it apart from a
// counted "0".
TEST(ServerForm, ShowsTheServerTextsAndNoClientCountYet) {
    TKxServer4 form;
    for (const auto& [component, caption] : kCaptions) EXPECT_EQ(Caption(form, component), caption) << component;
    EXPECT_EQ(FromQString(form.windowTitle()), "Kartex4 - Server");
    EXPECT_EQ(Text(form.lbClientCount), "--");
    EXPECT_EQ(form.size(), QSize(323, 186));
    EXPECT_EQ(form.pTop->height(), TKxServer4::kTopHeight);
    EXPECT_EQ(FromQString(form.lbResult->toolTip()), "buffer pro odeslání/odesílá se");
    EXPECT_EQ(FromQString(form.lbConnectingMax->toolTip()), "nebyla nalezena volná connection (dummy objekty)");
    EXPECT_EQ(form.pgInfo->tabPosition(), QTabWidget::West);
    EXPECT_EQ(form.TrayMenu()->defaultAction(), form.miShowHide);
    EXPECT_EQ(form.TrayIcon()->contextMenu(), form.TrayMenu());
    // The order counts too: Show/Hide comes before Close.
    EXPECT_EQ(form.TrayMenu()->actions(), (QList<QAction*>{form.miShowHide, form.miClose}));
}

TEST(ServerForm, CountsClientsUpAndDown) {
    TKxServer4 form;
    for (int delta : {+1, +1, +1, -1}) form.ChangeClientCount(delta);
    // Three up and one down leave 2. The first change counts from zero although the label showed
    // "--" before.
    EXPECT_EQ(Text(form.lbClientCount), "2");
    form.ChangeClientCount(-1);
    form.ChangeClientCount(-1);
    EXPECT_EQ(Text(form.lbClientCount), "0");
}

// The server masks the passwords before it hands the lines over
// (ServerWindowTest.ShowsOptionsVersionsAndThePoolOfTheDaemon).
TEST(ServerForm, OptionsListShowsALineEach) {
    TKxServer4 form;
    form.SetOptions({"Server.Port=4050", "SMTP.Password=***", "SMTP.UserName=mail"});
    // Line breaks stand only between the entries; the last one has none after it.
    EXPECT_EQ(Text(form.lbOptions), "Server.Port=4050\nSMTP.Password=***\nSMTP.UserName=mail");
}

TEST(ServerForm, VersionTexts) {
    TKxServer4 form;
    form.SetVersionTexts("Kartex4 4.1.0.0", "sqlgate_firebird.dll - 4.1.0.0\n");
    EXPECT_EQ(Text(form.lbSrvVersion), "Kartex4 4.1.0.0");
    EXPECT_EQ(Text(form.lbDriverVersion), "sqlgate_firebird.dll - 4.1.0.0\n");
}

// The details show the pool's figures and the largest seen, while the
// button is down and the window visible.
TEST(ServerForm, DetailsShowThePoolFiguresAndTheirMaxima) {
    TKxServer4 form;
    TPoolFigures now{1, 2, 3, 4, 5};
    // The lambda reads now by reference, so assigning new figures below changes what the next
    // refresh sees.
    form.ReadPoolFigures = [&] { return now; };
    form.show();
    form.btnDetails->setChecked(true);
    EXPECT_EQ(form.pTop->height(), TKxServer4::kTopDetailsHeight);
    EXPECT_TRUE(form.TimerRefresh->isActive());
    // The first figures must have reached the labels before now changes. Otherwise the maxima 3, 4
    // and 5 would not have been seen and the rows below would fail.
    ASSERT_TRUE(WaitUntil([&] { return Text(form.lbResult) == "5"; }));
    now = {0, 7, 0, 1, 0};
    ASSERT_TRUE(WaitUntil([&] { return Text(form.lbConnected) == "7"; }));
    // Each maximum is kept for its own figure. From {1, 2, 3, 4, 5} and then {0, 7, 0, 1, 0} come
    // the maxima 1, 7, 3, 4 and 5, so only Connected rises in the second round.
    const std::vector<std::tuple<QLabel*, QLabel*, std::string, std::string>> rows = {
        {form.lbConnecting, form.lbConnectingMax, "0", "1"}, {form.lbConnected, form.lbConnectedMax, "7", "7"},
        {form.lbRequest, form.lbRequestMax, "0", "3"},       {form.lbRunning, form.lbRunningMax, "1", "4"},
        {form.lbResult, form.lbResultMax, "0", "5"},
    };
    for (const auto& [current, max, nowText, maxText] : rows) {
        EXPECT_EQ(Text(current), nowText) << FromQString(current->objectName());
        EXPECT_EQ(Text(max), maxText) << FromQString(max->objectName());
    }
    EXPECT_EQ(form.MaxFigures().Running, 4);

    // Releasing the button undoes all it did: the top panel shrinks back, the details vanish and
    // the timer rests.
    form.btnDetails->setChecked(false);
    EXPECT_EQ(form.pTop->height(), TKxServer4::kTopHeight);
    EXPECT_FALSE(form.pDetails->isVisible());
    EXPECT_FALSE(form.TimerRefresh->isActive());
}

TEST(ServerForm, RefreshStopsWhileTheWindowIsHidden) {
    TKxServer4 form;
    int reads = 0;
    // The comma operator counts the read and then returns zeroed figures.
    form.ReadPoolFigures = [&] { return ++reads, TPoolFigures{}; };
    form.show();
    form.btnDetails->setChecked(true);
    ASSERT_TRUE(WaitUntil([&] { return reads > 0; }));
    form.hide();
    // Waited for rather than checked at once, so the timer may stop on hiding or at a later tick.
    ASSERT_TRUE(WaitUntil([&] { return !form.TimerRefresh->isActive(); }));
    form.show();  // showing starts it again
    EXPECT_TRUE(form.TimerRefresh->isActive());
    // Taken after the second show, so the wait below needs a read that the restarted timer caused.
    const int before = reads;
    ASSERT_TRUE(WaitUntil([&] { return reads > before; }));
}

// Show/Hide of the tray menu and a click on the tray icon toggle the
// window; other clicks leave it.
TEST(ServerForm, ShowHideAndTrayClicksToggleTheWindow) {
    TKxServer4 form;
    form.show();
    // Each step pairs an action with the visibility expected after it, and the state carries over
    // to the next step. Context comes while the window is hidden and MiddleClick while it is
    // shown, so between them they show that other clicks neither open nor hide it.
    const std::vector<std::pair<std::function<void()>, bool>> steps = {
        {[&] { form.miShowHide->trigger(); }, false},
        {[&] { form.miShowHide->trigger(); }, true},
        {[&] { emit form.TrayIcon()->activated(QSystemTrayIcon::Trigger); }, false},
        {[&] { emit form.TrayIcon()->activated(QSystemTrayIcon::Context); }, false},
        {[&] { emit form.TrayIcon()->activated(QSystemTrayIcon::Trigger); }, true},
        {[&] { emit form.TrayIcon()->activated(QSystemTrayIcon::MiddleClick); }, true},
    };
    int step = 0;
    for (const auto& [act, visible] : steps) {
        act();
        EXPECT_EQ(form.isVisible(), visible) << "step " << step++;
    }
}

TEST(ServerForm, GoesToTheTrayShortlyAfterTheServerListens) {
    TKxServer4 form;
    form.show();
    // StartTray only arms the timer. The window is still visible right after the call and hides
    // once the event loop has let the timer fire.
    form.StartTray();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.TimerStartTray->isActive());
    ASSERT_TRUE(WaitUntil([&] { return !form.isVisible(); }));
    EXPECT_FALSE(form.TimerStartTray->isActive());
}

// "Close" stops the server once and closes the window, whether it is shown
// or sits in the tray; a failing stop does not keep the window open.
TEST(ServerForm, CloseStopsTheServerAndClosesTheWindow) {
    // Runs all four combinations, each with a new form and a new counter.
    for (const bool shown : {true, false}) {
        for (const bool stopFails : {false, true}) {
            SCOPED_TRACE(testing::Message() << "shown " << shown << ", stop fails " << stopFails);
            TKxServer4 form;
            int stops = 0;
            // Counts before it throws, so a failing stop is still seen as one call.
            form.StopServer = [&] {
                ++stops;
                if (stopFails) throw std::runtime_error("stop failed");
            };
            QSignalSpy closed(&form, &TKxServer4::Closed);
            if (shown) form.show();
            // While the window is shown this starts TimerRefresh, which gives the later check that
            // closing stops the timer something to prove.
            form.btnDetails->setChecked(true);
            form.miClose->trigger();
            EXPECT_EQ(stops, 1);
            EXPECT_EQ(closed.count(), 1);
            EXPECT_FALSE(form.isVisible());
            EXPECT_FALSE(form.TimerRefresh->isActive());
            // A second close must not reach StopServer again; the count stays at 1.
            form.close();
            EXPECT_EQ(stops, 1);
        }
    }
}

TEST(ServerForm, DestroyingTheWindowStopsTheServerWhenItWasNotClosed) {
    // Declared outside the inner block because the form's destructor still calls StopServer, and
    // the count is read after the form is gone.
    int stops = 0;
    {
        TKxServer4 form;
        form.StopServer = [&] { ++stops; };
    }
    EXPECT_EQ(stops, 1);
}

// The language files of the build translate the window by its components.
class ServerFormLanguage : public testing::TestWithParam<const char*> {
protected:
    // The language has to be chosen before a test builds its form, since the form takes its
    // captions while it is constructed. UseCompiledFiles is switched off so that the XML files of
    // the source tree are read.
    void SetUp() override {
        const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
        UseCompiledFiles = false;
        LanguageManager().Initialize("KxSrv4", langs, "*.xml", langs, "");
        ASSERT_TRUE(LanguageManager().SetLanguage(GetParam()));
    }
    // The language manager is shared by the whole process; without clearing it, later tests would
    // see these texts instead of the built-in ones.
    void TearDown() override { LanguageManager().ClearTexts(); }
};

TEST_P(ServerFormLanguage, EveryEntryNamesAComponentAndGivesTheServerTexts) {
    TKxServer4 form;
    int entries = 0;
    for (int i = 0; i < LanguageManager().GetPropertyCount(); ++i) {
        const std::string key = LanguageManager().GetPropertyKey(i);
        // Keys of other forms are skipped. The prefix is compared in upper case, so the spelling
        // of the form name in the file does not matter.
        if (AsciiUpperCase(key).rfind("TKXSERVER4.", 0) != 0) continue;
        ++entries;
        // The prefix "TKxServer4." has 11 characters. In "TKxServer4.lblResult.Caption" the next
        // dot is at 20, so 20 - 11 = 9 characters are cut out: "lblResult".
        const std::string component = key.substr(11, key.find('.', 11) - 11);
        EXPECT_NE(FindComponent(&form, component), nullptr) << key;
    }
    // The number of entries must match as well, so adding or removing a caption in a language file
    // means changing kCaptions too.
    EXPECT_EQ(entries, static_cast<int>(kCaptions.size()));
    for (const auto& [component, caption] : kCaptions) EXPECT_EQ(Caption(form, component), caption) << component;
}

// A language with texts of its own shows them.
TEST(ServerFormTranslation, TheLanguageTextsReplaceTheDefaults) {
    // The last entry belongs to the project Kartex4 while the manager is initialized for KxSrv4.
    // It must be ignored, which is why miShowHide keeps "Show/Hide" at the end.
    TempDir langs;
    WriteFile(langs / "czech.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<LANGS>
<LANGUAGE name="Čeština" LanguageID="CZ" ProductID="KARTEX"/>
<PROPERTY form="TKxServer4" component="lblClientCount" name="Caption" value="Počet klientů" project="KxSrv4"/>
<PROPERTY form="TKxServer4" component="miClose" name="Caption" value="Ukončit" project="KxSrv4"/>
<PROPERTY form="TKxServer4" component="tsOptions" name="Caption" value="Nastavení" project="KxSrv4"/>
<PROPERTY form="TKxServer4" component="miShowHide" name="Caption" value="jiný program" project="Kartex4"/>
</LANGS>
)");
    UseCompiledFiles = false;
    const std::string folder = langs.path().string() + "/";
    LanguageManager().Initialize("KxSrv4", folder, "*.xml", folder, "");
    ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
    TKxServer4 form;
    // Cleared only after the form was built. The checks below thus show that the form holds its
    // own captions, and later tests start without these texts.
    LanguageManager().ClearTexts();
    EXPECT_EQ(Text(form.lblClientCount), "Počet klientů");
    EXPECT_EQ(FromQString(form.miClose->text()), "Ukončit");
    // The caption of the page tsOptions appears as the text of the second tab, index 1.
    EXPECT_EQ(FromQString(form.pgInfo->tabText(1)), "Nastavení");
    EXPECT_EQ(FromQString(form.miShowHide->text()), "Show/Hide");
}

// Test names may hold only letters, digits and underscores, so the dot has to go. Five characters
// give "czech" and "engli"; a further file must differ within its first five.
INSTANTIATE_TEST_SUITE_P(Files, ServerFormLanguage, testing::Values("czech.xml", "english.xml"),
                         [](const auto& info) { return std::string(info.param).substr(0, 5); });

}  // namespace
}  // namespace kx
