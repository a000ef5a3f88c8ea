// What confirming the options changes in the running program, offscreen:
// values as OK takes them, the copies kept outside the option set, Cancel
// and a failure on the way leaving every option as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/core/options/kartex_conf.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/main_form_tray.h"
#include "client/ui/options/options_command.h"
#include "client/ui/options/options_dialog.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/xml/xml_utils.h"
#include "support/folder_roots.h"
#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// Runs the Options command on a main window in temporary folders and compares the running program
// before and after the dialog closes. RunOptions plants a handler that edits the dialog and
// presses a button, then starts the command. The option set is shared by the whole process, so the
// fixture copies it first and puts it back last; the XML encoding lives outside it and is reset by
// the tests that change it. Options and files are compared as whole texts, so one check covers
// everything written there.
std::string OptionsText(const TKartexConf& conf) {
    TIniDocument ini;
    WriteSetupOptions(ini, conf, {});
    return ini.ToText();
}

// Reads in binary mode so that line ends count too. A file that cannot be opened gives an empty
// string, so a caller must make sure it exists before comparing.
std::string FileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class OptionsChanges : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        // Copied before the main window is built, so the copy holds nothing its constructor may
        // change.
        saved = KartexConf();
        main = std::make_unique<TfrmMain>(std::vector<std::string>{});
        main->ExceptionBox = [this](const std::string& text, const std::string& detail) {
            errors.push_back(text + ": " + detail);
        };
        // Counts only the calls without a connection.
        main->Hooks.CloseReminderWindows = [this](TConnectionRec* connection) {
            if (!connection) ++reminderClosings;
        };
    }
    void TearDown() override {
        // The window goes first: whatever its destruction does to the options is then overwritten
        // by the saved copy.
        main.reset();
        KartexConf() = saved;
    }

    // Runs the Options command; act gets the dialog, then the button is pressed.
    bool RunOptions(std::function<void(TfrmOptions&)> act, bool ok = true) {
        // The handler must be in place before the command starts, because the command returns only
        // after the dialog has closed.
        test::OnModal([act, ok](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmOptions*>(modal);
            ASSERT_NE(dialog, nullptr);
            if (act) act(*dialog);
            (ok ? dialog->sbOK : dialog->sbCancel)->click();
        });
        return acOptionsExecute(*main);
    }

    // Order matters: xdg takes its value from config, and members are destroyed in reverse, so the
    // variable is restored before its folder goes.
    test::TestFolderRoots roots;
    test::TempDir config;
    test::ScopedEnv xdg{"XDG_CONFIG_HOME", config.str()};
    TKartexConf saved;
    std::unique_ptr<TfrmMain> main;
    std::vector<std::string> errors;
    int reminderClosings = 0;
};

TEST_F(OptionsChanges, TheRefreshIntervalShowsWholeMinutesAndTheTimerRunsAtTheTakenOne) {
    // 90000 ms is one and a half minutes. The dialog shows 1, and OK stores 1 * 60000 = 60000
    // although nobody touched the field.
    KartexConf().AutoRefreshInterval = 90000;
    KartexConf().AutoRefresh = true;
    int shown = 0;
    ASSERT_TRUE(RunOptions([&](TfrmOptions& d) { shown = d.udAutoRefreshInterval->value(); }));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(KartexConf().AutoRefreshInterval, 60000);
    EXPECT_TRUE(main->AutoRefreshTimer.isActive());
    EXPECT_EQ(main->AutoRefreshTimer.interval(), 60000);
}

TEST_F(OptionsChanges, OkTakesTheValuesAsTheProgramUsesThem) {
    // Starts false and stays unchecked in the dialog, yet OK must leave it true.
    KartexConf().OneConnection = false;
    KartexConf().CloseToTray = false;
    // Built before the dialog opens, so its menu action has to follow the option when OK is
    // pressed.
    auto* tray = new TMainTray(*main);
    ASSERT_TRUE(RunOptions([](TfrmOptions& d) {
        d.findChild<QCheckBox*>("cbOneConnection")->setChecked(false);
        d.findChild<QCheckBox*>("cbCloseToTray")->setChecked(true);
        d.cbMDIAuto->setChecked(false);
        // A width of 450 ends as 200, and a combo box with nothing selected (index -1) ends as 1.
        d.udMDIWidth->setValue(450);
        d.findChild<QComboBox*>("cbMDIPos")->setCurrentIndex(-1);
        d.findChild<QComboBox*>("cbMDIStyle")->setCurrentIndex(-1);
        d.cbEncoding->setCurrentText("utf-8");
    }));
    const TKartexConf& conf = KartexConf();
    EXPECT_TRUE(conf.OneConnection);
    EXPECT_EQ(conf.MDITabWidth, 200);
    EXPECT_EQ(conf.MDITabPos, 1);
    EXPECT_EQ(conf.MDITabStyle, 1);
    EXPECT_TRUE(conf.CloseToTray);
    EXPECT_TRUE(tray->acCloseToTrayOption->isChecked());
    EXPECT_EQ(XmlEncoding(), conf.DocumentCharset);
    // The reminder windows close as the dialog opens and again after OK.
    EXPECT_EQ(reminderClosings, 2);
    // With the automatic width checked, the stored width is 0 whatever the width field holds.
    ASSERT_TRUE(RunOptions([](TfrmOptions& d) { d.cbMDIAuto->setChecked(true); }));
    EXPECT_EQ(KartexConf().MDITabWidth, 0);
    SetXmlEncoding({});
}

TEST_F(OptionsChanges, CancelChangesNoOptionAndNoFile) {
    // A first OK writes the file and settles the values, giving Cancel a real baseline to be
    // compared with.
    ASSERT_TRUE(RunOptions({}));
    const std::string file = GetProductIniFileName();
    const std::string bytes = FileBytes(file);
    const std::string options = OptionsText(KartexConf());
    reminderClosings = 0;
    EXPECT_FALSE(RunOptions(
        [](TfrmOptions& d) {
            d.udAutoRefreshInterval->setValue(7);
            d.udMDIWidth->setValue(300);
            d.findChild<QCheckBox*>("cbCloseToTray")->setChecked(true);
        },
        false));
    EXPECT_EQ(FileBytes(file), bytes);
    EXPECT_EQ(OptionsText(KartexConf()), options);
    EXPECT_EQ(reminderClosings, 1);
}

// Product.ini cannot be written (a folder stands in its place): the options
// stay as before the dialog and the failure shows.
TEST_F(OptionsChanges, AFailureOnTheWayLeavesEveryOptionAsItWas) {
    const std::string options = OptionsText(KartexConf());
    const int interval = main->AutoRefreshTimer.interval();
    const std::string encoding = XmlEncoding();
    fs::create_directories(GetProductIniFileName());
    EXPECT_FALSE(RunOptions([](TfrmOptions& d) {
        d.cbAutoRefresh->setChecked(true);
        d.udAutoRefreshInterval->setValue(9);
        d.cbMDIAuto->setChecked(false);
        d.udMDIWidth->setValue(120);
        // Negated from the current value, so this edit is a change whatever the option was.
        d.findChild<QCheckBox*>("cbCloseToTray")->setChecked(!KartexConf().CloseToTray);
        d.cbEncoding->setCurrentText("utf-8");
    }));
    EXPECT_EQ(OptionsText(KartexConf()), options);
    EXPECT_EQ(main->AutoRefreshTimer.interval(), interval);
    EXPECT_EQ(XmlEncoding(), encoding);
    ASSERT_EQ(errors.size(), 1u);
    fs::remove_all(GetProductIniFileName());
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// At start the options read from Product.ini set what lives outside the
// option set: the writer's encoding among them (the script formats too).
TEST_F(OptionsChanges, TheStartTakesTheWritersEncodingFromTheOptionsRead) {
    for (const char* charset : {"utf-8", "windows-1250"}) {
        // The charset goes into a copy and the file only; the live options can get it through
        // ReadSetup alone.
        TKartexConf written = KartexConf();
        written.DocumentCharset = charset;
        TIniDocument ini;
        WriteSetupOptions(ini, written, {});
        fs::create_directories(fs::path(GetProductIniFileName()).parent_path());
        ini.Save(GetProductIniFileName());
        // A third encoding, different from both cases, so the check fails if ReadSetup leaves the
        // writer untouched.
        SetXmlEncoding("iso-8859-2");
        main->ReadSetup();
        EXPECT_EQ(KartexConf().DocumentCharset, charset);
        EXPECT_EQ(XmlEncoding(), charset);
    }
    SetXmlEncoding({});
}

}  // namespace
}  // namespace kx
