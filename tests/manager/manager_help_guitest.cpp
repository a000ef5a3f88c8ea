// The help button opens the manager's help file of the current language
// through the desktop's opener (here a program that records its arguments);
// a missing help file is named in an error message and nothing is started.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "manager_window_fixture.h"
#include "support/argv_record.h"
#include "support/folder_roots.h"
#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// The base fixture is constructed before the members here, so Record() can already use its folder
// when record_ is initialised.
class ManagerHelp : public ManagerWindow {
protected:
    fs::path HelpFile(const char* language) const {
        return folder.Root() / "Common" / "Help" / (std::string("KXMNGR_") + language + ".chm");
    }
    fs::path Record() const { return folder.Root() / "opened.txt"; }
    ScopedEnv opener_{"KX_DESKTOP_OPEN", std::string(KX_ARGV_RECORDER)};
    ScopedEnv record_{"KX_ARGV_FILE", Record().string()};
};

TEST_F(ManagerHelp, TheButtonOpensTheHelpFileOfTheLanguage) {
    WriteFile(HelpFile("EN"), "help");
    EXPECT_EQ(window->HelpButton()->text().toStdString(), "Help");
    EXPECT_EQ(window->HelpFile(), HelpFile("EN").string());
    window->HelpButton()->click();
    // The opener is a process of its own, so its record may appear only after click() has
    // returned.
    const auto opened = WaitForArgvRecord(Record());
    ASSERT_TRUE(opened);
    // The path must arrive as one whole argument after the program's own name.
    EXPECT_EQ(opened->argv, (std::vector<std::string>{KX_ARGV_RECORDER, HelpFile("EN").string()}));

    auto* language = window->findChild<QComboBox*>("cbLanguage");
    const int czech = LanguageManager().IndexOfLanguage("CZ");  // the box lists the languages in their order
    ASSERT_GE(czech, 0);
    language->setCurrentIndex(czech);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it itself.
    emit language->activated(czech);
    EXPECT_EQ(window->HelpButton()->text().toStdString(), "Nápověda");
    // No Czech help file was written: the name follows the language whether or not the file
    // exists.
    EXPECT_EQ(window->HelpFile(), HelpFile("CZ").string());
}

TEST_F(ManagerHelp, AMissingHelpFileIsNamedAndNothingStarts) {
    struct Case {
        bool helpFolder;
        const char* detail;
    };
    // The order matters, because the folder made for the second case stays. Without the folder the
    // error is 3, path not found; with the folder but no file it is 2, file not found.
    for (const Case& c : {Case{false, "Windows error 3\nThe specified path was not found."},
                          Case{true, "Windows error 2\nThe specified file was not found."}}) {
        SCOPED_TRACE(c.detail);
        if (c.helpFolder) fs::create_directories(HelpFile("EN").parent_path());
        std::string shown;
        // Set up before the click, which does not return until the message box is closed. The
        // texts of all labels are joined, so the checks do not depend on which label holds what.
        OnModal([&](QWidget* box) {
            for (const QLabel* label : box->findChildren<QLabel*>()) shown += label->text().toStdString() + "\n";
            box->close();
        });
        window->HelpButton()->click();
        EXPECT_NE(shown.find("Cannot open the file \"Help\"."), std::string::npos) << shown;
        EXPECT_NE(shown.find(std::string(c.detail) + "\n" + HelpFile("EN").string()), std::string::npos) << shown;
        EXPECT_FALSE(fs::exists(Record()));
    }
}

}  // namespace
}  // namespace kx::test
