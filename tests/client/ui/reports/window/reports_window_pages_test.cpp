// The reports window's commands beside the report, with the real web engine
// offscreen: the browser's save-as in its four forms (and a save that
// outlives its browser, which tells nobody), the page properties
// shown as plain text, the browser options, Enter reaching the page as
// Ctrl+M, the documents list's menu and icons, and the Favorites menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <filesystem>
#include <fstream>

#include "client/ui/browser/active_content.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/browser/page_dialogs.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/reports/window/reports_window.h"
#include "common/files/file_utils.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// Written in binary so that the size on disk and the UTF-8 titles are just what the test gave.
void WritePageFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The result of the load is not reported; a caller waiting for a file to be written polls for its
// content instead.
std::string ReadPageFile(const fs::path& file) {
    std::string text;
    LoadFileToString(text, file.string());
    return text;
}

// Runs action on the menu that pops up next (menus are popups, not modal).
void OnPopupMenu(std::function<void(QMenu*)> action) {
    // Shared because OnPopupMenu has returned long before the timer calls the function; the
    // function holds itself so that it can schedule its next try.
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [poll, action](int left) {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            action(menu);
            // Closed after the action so that the code showing the menu can go on; the tests read
            // the results right after that call.
            menu->close();
            return;
        }
        // Limits the wait: 1000 tries with 10 ms between them, so roughly ten seconds before the
        // test fails instead of polling on.
        if (left == 0) return ADD_FAILURE() << "no menu popped up";
        QTimer::singleShot(10, [poll, left] { (*poll)(left - 1); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(1000); });
}

// Looks actions up by object name, which does not depend on the caption's wording. Gives nullptr
// when the menu has no such action.
QAction* NamedAction(QMenu* menu, const char* name) {
    for (QAction* action : menu->actions())
        if (action->objectName() == name) return action;
    return nullptr;
}

// Each test gets a window of its own whose reports folder is a temporary directory. Pages are
// written there and opened through the window, as a finished report would be, and warnings are
// collected in a vector instead of being shown.
class ReportsWindowPages : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TfrmReportsUI>();
        window->ReportsFolder = dir.path().string();
        window->ShowWarning = [this](const std::string& text, const std::string&) { warnings.push_back(text); };
        window->resize(800, 600);
        window->show();
    }
    // Both conditions are needed: the ready state alone could still be that of the page shown
    // before, and the address alone does not say that loading has finished.
    bool Shows(const fs::path& file) {
        return WaitUntil([&] {
            return window->WebBrowser->url().toLocalFile().toStdString() == file.string() &&
                   window->WebBrowser->ReadyState() == 4;
        });
    }
    // Uses EXPECT because gtest's ASSERT macros can only return from a void function, and this one
    // gives back the page's path.
    fs::path ShowPage(const std::string& name, const std::string& html) {
        const fs::path page = dir.path() / name;
        WritePageFile(page, html);
        window->OpenReportsDocument(page.string());
        EXPECT_TRUE(Shows(page));
        return page;
    }
    test::TempDir dir;
    std::unique_ptr<TfrmReportsUI> window;
    std::vector<std::string> warnings;
};

// One page is saved four times, and each case names a text that its form must contain: the archive
// is known by its MIME header, the HTML form by the paragraph's tags being kept.
TEST_F(ReportsWindowPages, TheBrowserSavesThePageInEachOfItsFormats) {
    ShowPage("p.htm", "<html><head><title>Tržby</title></head><body><p>Obrat 42</p></body></html>");
    test::TempDir out;
    struct TCase {
        TPageSaveFormat format;
        const char* name;
        const char* holds;
    } cases[] = {
        {TPageSaveFormat::Complete, "complete.htm", "Obrat 42"},
        {TPageSaveFormat::Archive, "archive.mht", "MIME-Version"},
        {TPageSaveFormat::HtmlOnly, "only.htm", "<p>Obrat 42</p>"},
        {TPageSaveFormat::Text, "text.txt", "Obrat 42"},
    };
    for (const TCase& c : cases) {
        bool done = false;
        // Starts as "none" so that an empty text afterwards proves that the handler ran and
        // reported success.
        std::string error = "none";
        SaveWebPage(window->WebBrowser, (out.path() / c.name).string(), c.format, [&](const std::string& e) {
            done = true;
            error = e;
        });
        // The save finishes later, and its handler writes to this round's locals, so the loop must
        // not go on before it has been called.
        ASSERT_TRUE(WaitUntil([&] { return done; })) << c.name;
        EXPECT_EQ(error, "") << c.name;
        EXPECT_NE(ReadPageFile(out.path() / c.name).find(c.holds), std::string::npos) << c.name;
    }
    // The text form contains the words, as checked in the loop, but must have lost the markup.
    EXPECT_EQ(ReadPageFile(out.path() / "text.txt").find("<p>"), std::string::npos);
}

// A window closed while its page is still being written, or the program
// ending then (the profile cancels what still runs), must not hear the
// outcome: its handler would run on a freed window.
TEST_F(ReportsWindowPages, ASaveThatOutlivesItsBrowserTellsNobody) {
    // Held by a plain pointer because the test itself deletes the browser in the middle of the
    // save.
    auto* browser = new TKxWebBrowser;
    browser->resize(400, 300);
    browser->show();
    const fs::path page = dir.path() / "big.htm";
    // 1 << 18 is 262144 characters, which gives the archive enough to write that the request is
    // still unfinished when the browser is deleted.
    WritePageFile(page, "<html><body><p>" + std::string(1 << 18, 'x') + "</p></body></html>");
    browser->NavigateTo(page.string());
    ASSERT_TRUE(WaitUntil([&] { return browser->ReadyState() == 4; }));
    // A QPointer turns null if the request is destroyed, so it never dangles while the browser
    // goes away.
    QPointer<QWebEngineDownloadRequest> request;
    QObject::connect(browser->page()->profile(), &QWebEngineProfile::downloadRequested, browser,
                     [&request](QWebEngineDownloadRequest* r) { request = r; });
    // Shared with the handler, so the counter stays valid however long the handler is kept.
    auto told = std::make_shared<int>(0);
    SaveWebPage(browser, (dir.path() / "big.mht").string(), TPageSaveFormat::Archive,
                [told](const std::string&) { ++*told; });
    ASSERT_TRUE(WaitUntil([&] { return !request.isNull(); }));
    // Without this the test would prove nothing: a save already finished could not outlive its
    // browser.
    ASSERT_FALSE(request->isFinished());
    delete browser;
    // Cancelling gives the request an outcome after the browser has gone, and the events are then
    // drained so that a queued report would arrive. The request being finished and the count still
    // 0 together show that the outcome came and nobody was told.
    request->cancel();
    test::DrainEvents();
    EXPECT_TRUE(request->isFinished());
    EXPECT_EQ(*told, 0);
}

TEST_F(ReportsWindowPages, SaveAsTakesTheFormatOfTheChosenFilter) {
    ShowPage("p.htm", "<html><head><title>Tržby</title></head><body><p>Obrat 42</p></body></html>");
    ASSERT_TRUE(window->acSaveAs->isEnabled());
    const fs::path target = dir.path() / "saved.mht";
    std::string proposed;
    // Set up before the action is triggered, because the modal dialog holds up trigger() until it
    // is closed.
    test::OnModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Read first, since selectFile below replaces the proposed name.
        proposed = dialog->selectedFiles().value(0).toStdString();
        const QStringList filters = dialog->nameFilters();
        ASSERT_EQ(filters.size(), 4);
        // The second filter stands for the web archive, which the MIME header in the saved file
        // confirms.
        dialog->selectNameFilter(filters[1]);
        dialog->selectFile(QString::fromStdString(target.string()));
        // Goes through QDialog because accept() is protected in QFileDialog and public in its
        // base.
        static_cast<QDialog*>(dialog)->accept();
    });
    window->acSaveAs->trigger();
    EXPECT_NE(proposed.find("Tržby"), std::string::npos) << proposed;
    // The dialog closes before the page is written, so the file's content is polled instead of
    // being read once.
    ASSERT_TRUE(WaitUntil([&] { return ReadPageFile(target).find("MIME-Version") != std::string::npos; }));
    EXPECT_TRUE(warnings.empty());
}

// The title is written with entities, so its real text is <b>Tučně</b>. A label that guessed the
// format would take this for markup and show bold text without the tags; a plain one shows each
// character.
TEST_F(ReportsWindowPages, PropertiesShowTheTitleAsPlainTextWithTheFileSize) {
    const fs::path page = ShowPage("p.htm", "<html><head><meta charset=\"utf-8\"><title>&lt;b&gt;Tučně&lt;/b&gt;</title></head></html>");
    std::map<std::string, std::string> shown;
    // Begins with a value other than the expected one, so a missing title label cannot pass the
    // format check.
    Qt::TextFormat titleFormat = Qt::AutoText;
    test::OnModal([&](QWidget* modal) {
        // A label that is not found leaves no entry, and reading it later gives an empty string,
        // which fails the checks.
        for (const char* name : {"lbTitle", "lbAddress", "lbSize", "lbModified"})
            if (auto* label = modal->findChild<QLabel*>(name)) shown[name] = label->text().toStdString();
        if (auto* title = modal->findChild<QLabel*>("lbTitle")) titleFormat = title->textFormat();
        qobject_cast<QDialog*>(modal)->accept();
    });
    window->acProperties->trigger();
    EXPECT_EQ(shown["lbTitle"], "<b>Tučně</b>");
    EXPECT_EQ(titleFormat, Qt::PlainText);
    EXPECT_EQ(shown["lbAddress"], page.string());
    // Formatted with the same locale as the window, so digit grouping does not depend on the
    // machine running the test.
    EXPECT_EQ(shown["lbSize"], QLocale().toString(qint64(fs::file_size(page))).toStdString());
    EXPECT_FALSE(shown["lbModified"].empty());
}

TEST_F(ReportsWindowPages, OptionsStoreTheActiveContentChoiceOnlyOnOk) {
    ShowPage("p.htm", "<html><body>x</body></html>");
    const bool before = IsLocalActiveContentAllowed(kBrowserProgramName);
    // Flips the check box and closes the dialog with OK or Cancel. The handler must be in place
    // before the dialog opens.
    const auto toggle = [&](bool ok) {
        test::OnModal([ok](QWidget* modal) {
            auto* box = modal->findChild<QCheckBox*>("cbActiveContent");
            ASSERT_NE(box, nullptr);
            box->toggle();
            auto* dialog = qobject_cast<QDialog*>(modal);
            ok ? dialog->accept() : dialog->reject();
        });
            window->acOptions->trigger();
    };
    toggle(false);
    EXPECT_EQ(IsLocalActiveContentAllowed(kBrowserProgramName), before);
    toggle(true);
    EXPECT_EQ(IsLocalActiveContentAllowed(kBrowserProgramName), !before);
    // Toggled a second time to put the stored choice back. If it was off at the start, the three
    // rounds give off after Cancel, on after OK and off after OK.
    toggle(true);
    EXPECT_EQ(IsLocalActiveContentAllowed(kBrowserProgramName), before);
}

TEST_F(ReportsWindowPages, EnterInThePageReachesItAsCtrlM) {
    ShowPage("p.htm", "<html><body contenteditable=\"true\">x</body></html>");
    QVariant ignored;
    // The listener notes each keydown as its key code, with a C in front when Ctrl is held, so a
    // plain Enter would be noted as 13.
    ASSERT_TRUE(window->WebBrowser->RunScript(
        "window.keys = []; document.addEventListener('keydown', e => keys.push((e.ctrlKey ? 'C' : '') + e.keyCode));",
        ignored));
    window->WebBrowser->setFocus();
    // The web view passes keyboard focus to an inner widget, and a key sent to the view itself
    // might not reach the page.
    QWidget* page = window->WebBrowser->focusProxy() ? window->WebBrowser->focusProxy() : window->WebBrowser;
    ASSERT_TRUE(WaitUntil([&] { return page->hasFocus(); }));
    QTest::keyClick(page, Qt::Key_Return);
    QVariant keys;
    // The key travels to the page's own process, so the list is asked for repeatedly until
    // something is in it.
    ASSERT_TRUE(WaitUntil([&] {
        return window->WebBrowser->RunScript("keys.join(',')", keys) && !keys.toString().isEmpty();
    }));
    // 77 is the key code of M. Comparing the whole list also rules out a second keydown for the
    // Enter itself.
    EXPECT_EQ(keys.toString().toStdString(), "C77");
}

// Deleting is tested last, as copying needs the file to be there. The list is compared before and
// after, so it must have been read again from the folder.
TEST_F(ReportsWindowPages, TheDocumentsMenuDeletesCopiesAndTheListIsReadAgain) {
    WritePageFile(dir.path() / "a.htm", "<html><head><title>Alfa</title></head></html>");
    WritePageFile(dir.path() / "b.htm", "<html><head><title>Beta</title></head></html>");
    window->pcContents->setCurrentWidget(window->tsDocuments);
    ASSERT_EQ(window->vtDocuments->RootNode()->Children.size(), 2u);
    const QVariant icon = window->vtDocuments->model()->data(window->vtDocuments->model()->index(0, 0),
                                                             Qt::DecorationRole);
    EXPECT_FALSE(icon.value<QIcon>().isNull());
    std::vector<std::string> asked;
    // Answers yes in place of a question box and keeps the text, so the test can check that the
    // file to be deleted was named.
    window->AskQuestion = [&](const std::string& text) {
        asked.push_back(text);
        return true;
    };
    std::vector<std::string> items;
    OnPopupMenu([&](QMenu* menu) {
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) items.push_back(action->objectName().toStdString());
        NamedAction(menu, "miDocCopy")->trigger();
    });
    window->ShowDocumentMenu((dir.path() / "a.htm").string(), window->mapToGlobal(QPoint(10, 10)));
    // Separators were left out, so this fixes the commands and their order only.
    EXPECT_EQ(items, (std::vector<std::string>{"miDocOpen", "miDocOpenWith", "miDocCopy", "miDocDelete"}));
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // The clipboard holds the file as a URL, the form in which file managers take a copied file.
    ASSERT_EQ(copied->urls().size(), 1);
    EXPECT_EQ(copied->urls()[0].toLocalFile().toStdString(), (dir.path() / "a.htm").string());

    OnPopupMenu([&](QMenu* menu) { NamedAction(menu, "miDocDelete")->trigger(); });
    window->ShowDocumentMenu((dir.path() / "a.htm").string(), window->mapToGlobal(QPoint(10, 10)));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("a.htm"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "a.htm"));
    ASSERT_EQ(window->vtDocuments->RootNode()->Children.size(), 1u);
    // The row shows the page's title, Beta, and not its file name.
    EXPECT_EQ(window->vtDocuments->RootNode()->Children[0]->Texts.at(0), "Beta");
}

TEST_F(ReportsWindowPages, FavoritesListFoldersAndShortcutsWithIconsAndFillFoldersWhenOpened) {
    test::TempDir favorites;
    const fs::path site = dir.path() / "site.htm";
    WritePageFile(site, "<html><body>site</body></html>");
    fs::create_directory(favorites.path() / "Práce");
    WritePageFile(favorites.path() / "Práce" / "Inner.url", "[InternetShortcut]\nURL=about:blank\n");
    // The extension is in capitals here and in small letters in the subfolder; both must be
    // recognised and cut from the caption.
    WritePageFile(favorites.path() / "Site.URL", "[InternetShortcut]\nURL=" + site.string() + "\n");
    // Neither a folder nor a shortcut, so it must not appear: the menu is expected to have exactly
    // two items.
    WritePageFile(favorites.path() / "note.txt", "x");
    window->FavoritesPath = favorites.path().string();
    // The window was already shown in SetUp, so it is hidden and shown again for the new path to
    // take effect; the tooltip checked next must carry it.
    window->hide();
    window->show();
    EXPECT_EQ(window->miFavorites->menuAction()->toolTip().toStdString(), favorites.path().string());
    // Emitted by hand to fill the menu without popping it up; the subfolder's menu is filled the
    // same way below.
    emit window->miFavorites->aboutToShow();
    std::map<std::string, QAction*> items;
    for (QAction* action : window->miFavorites->actions()) items[action->text().toStdString()] = action;
    ASSERT_EQ(items.size(), 2u);
    ASSERT_TRUE(items.count("Práce") && items.count("Site"));
    EXPECT_FALSE(items["Site"]->icon().isNull());
    EXPECT_FALSE(items["Práce"]->icon().isNull());
    QMenu* folder = items["Práce"]->menu();
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->actions().isEmpty());  // filled only when opened
    emit folder->aboutToShow();
    ASSERT_EQ(folder->actions().size(), 1);
    EXPECT_EQ(folder->actions()[0]->text().toStdString(), "Inner");
    items["Site"]->trigger();
    EXPECT_TRUE(Shows(site));
}

}  // namespace
}  // namespace kx
