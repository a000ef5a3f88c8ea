// A search window's list sent to a report reaches the reports window
// through the main window: the window is opened the first time and reused
// after, and shows the file.
#include <gtest/gtest.h>

#include <QPointer>

#include <filesystem>
#include <fstream>

#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/main/main_form.h"
#include "client/ui/reports/window/reports_window.h"
#include "client/ui/search/search_window.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// Starts a real main window on test folders, lets it create a search window through its form
// registry, and calls that window's report callback twice with different pages. The callback leads
// through the main window to the reports window, which ReportsWindows finds among the child forms.
// One such window must exist after both calls, with its browser showing the latest file.
class ReportsWindowDataReport : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders are set up before the main window is created, and the reports window is
        // installed into it afterwards.
        InitClientFolders();
        main = std::make_unique<TfrmMain>();
        InstallReportsWindow(*main);
    }
    std::vector<TfrmReportsUI*> ReportsWindows() const {
        std::vector<TfrmReportsUI*> windows;
        for (TQVC_Form* form : main->ChildForms())
            if (auto* reports = qobject_cast<TfrmReportsUI*>(form)) windows.push_back(reports);
        return windows;
    }
    test::TestFolderRoots roots;
    test::TempDir dir;
    // Declared last and so destroyed first: the main window is gone before the temporary folders
    // are removed.
    std::unique_ptr<TfrmMain> main;
};

TEST_F(ReportsWindowDataReport, TheSearchListOpensInOneReportsWindow) {
    const TFormClass* search = main->FormClasses.Find("TfrmSearch4");
    ASSERT_TRUE(search && search->Create);
    // The guarded pointer turns null if the window is destroyed elsewhere, which makes the delete
    // at the end harmless in that case.
    QPointer<QWidget> created = search->Create(main.get(), {});
    auto* window = qobject_cast<TfrmSearch4*>(created.data());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->OnDataReport);
    for (const char* name : {"first.htm", "second.htm"}) {
        const fs::path file = dir.path() / name;
        // The stream is a temporary and closes at the end of this statement, so the page is
        // complete on disk before the browser gets its path.
        std::ofstream(file) << "<html><body>" << name << "</body></html>";
        window->OnDataReport(file.string(), nullptr);
        const std::vector<TfrmReportsUI*> reports = ReportsWindows();
        ASSERT_EQ(reports.size(), 1u) << name;
        // The browser loads the page asynchronously, so its address is polled instead of being
        // compared at once.
        EXPECT_TRUE(test::WaitUntil(
            [&] { return reports[0]->WebBrowser->url().toLocalFile().toStdString() == file.string(); }))
            << name;
    }
    delete created.data();
}

}  // namespace
}  // namespace kx
