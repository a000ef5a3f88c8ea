/*
 * Checks that the browser hooks pass mouse and key input to the window hosting a browser, and that
 * a browser without such a host keeps its own context menu. The tests install the hooks first,
 * load a page, send input to the browser's inner widget and remove the hooks at the end. A
 * recording host collects what it is told, and since input and page changes arrive through the
 * event loop, the tests wait for results before comparing them.
 */
#include "client/ui/browser/browser_hooks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include "browser_fixture.h"
#include "client/ui/browser/html_loading.h"

namespace kx {
namespace {

// Being both a widget and an IBrowserHost is what lets FindBrowserHostWindow find it above the
// browser. It keeps the events in order of arrival, a press as true and a release as false for
// keys.
class RecordingHost : public QWidget, public IBrowserHost {
public:
    void BrowserMouseEvent(QEvent::Type type, Qt::MouseButton button, QWebEngineView*) override {
        mouse.emplace_back(type, button);
    }
    void BrowserKeyEvent(int key, Qt::KeyboardModifiers, bool press, bool, QWebEngineView*) override {
        keys.emplace_back(key, press);
    }
    std::vector<std::pair<QEvent::Type, Qt::MouseButton>> mouse;
    std::vector<std::pair<int, bool>> keys;
};

// Menus are top-level widgets and may linger while hidden, so visibility is tested as well.
bool MenuShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(w) && w->isVisible()) return true;
    return false;
}

void CloseMenus() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(w)) w->close();
}

// The browser's inner widget, which receives the input, once a page stands.
QWidget* InputWidget(TKxWebBrowser& browser) {
    QWidget* input = nullptr;
    // The focus proxy may appear late, hence the wait. After a timeout the result is null, which
    // callers assert against.
    test::WaitUntil([&] { return (input = browser.focusProxy()) != nullptr; });
    return input;
}

const char kRightClickPage[] = "<html><body style='height:400px'><p id=p>right-click here</p></body></html>";

// Counts div as well as p, since an editor may start a new paragraph with either. -1 marks a
// script that failed and cannot be mistaken for a count.
int ParagraphCount(TKxWebBrowser& browser) {
    QVariant count;
    return browser.RunScript(QStringLiteral("document.querySelectorAll('p, div').length"), count) ? count.toInt() : -1;
}

TEST(BrowserSettings, RightClickInAHostedBrowserReachesTheHostNotTheEngine) {
    InstallBrowserHooks();
    RecordingHost host;
    auto* layout = new QVBoxLayout(&host);
    // The host owns the browser as its child, so the browser is destroyed together with the host.
    auto* browser = new TKxWebBrowser(&host);
    layout->addWidget(browser);
    host.resize(640, 480);
    host.show();
    ASSERT_TRUE(test::LoadPage(*browser, kRightClickPage));
    EXPECT_EQ(FindBrowserHostWindow(browser), &host);
    QWidget* input = InputWidget(*browser);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(FindBrowserView(input), browser);

    QTest::mouseClick(input, Qt::RightButton, {}, QPoint(50, 50));
    ASSERT_TRUE(test::WaitUntil([&] { return host.mouse.size() >= 2; }));
    EXPECT_EQ(host.mouse[0], std::make_pair(QEvent::MouseButtonPress, Qt::RightButton));
    EXPECT_EQ(host.mouse[1], std::make_pair(QEvent::MouseButtonRelease, Qt::RightButton));
    // Give the engine every chance to answer with a menu: it must not.
    test::WaitUntil([] { return MenuShown(); }, 1500);
    // The wait above is expected to run out its 1500 ms; the verdict is made here.
    EXPECT_FALSE(MenuShown());

    QTest::keyClick(input, Qt::Key_A);
    ASSERT_TRUE(test::WaitUntil([&] { return host.keys.size() >= 2; }));
    EXPECT_EQ(host.keys[0], std::make_pair(int(Qt::Key_A), true));
    EXPECT_EQ(host.keys[1], std::make_pair(int(Qt::Key_A), false));

    // Enter reaches the host and, once, the page's editor.
    ASSERT_TRUE(SetDesignMode(browser, true));
    // Puts the selection inside the paragraph, so that Enter has a place to act in the page.
    ASSERT_TRUE(test::SelectElement(*browser, "p"));
    // Drops the two entries left by the A key, so that indexes and sizes below refer to Enter
    // alone.
    host.keys.clear();
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_TRUE(test::WaitUntil([&] { return host.keys.size() >= 2; }));
    EXPECT_EQ(host.keys[0], std::make_pair(int(Qt::Key_Return), true));
    // The page starts with one paragraph, so a single Enter makes two. The editor works in its own
    // time, hence the wait.
    EXPECT_TRUE(test::WaitUntil([&] { return ParagraphCount(*browser) == 2; }));
    RemoveBrowserHooks();
}

TEST(BrowserSettings, ABrowserWithoutAHostKeepsItsOwnMenu) {
    InstallBrowserHooks();
    auto browser = test::NewBrowser();
    ASSERT_TRUE(test::LoadPage(*browser, kRightClickPage));
    // NewBrowser gives the browser no parent, so there is no host to be found.
    EXPECT_EQ(FindBrowserHostWindow(browser.get()), nullptr);
    QWidget* input = InputWidget(*browser);
    ASSERT_NE(input, nullptr);
    QTest::mouseClick(input, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_TRUE(test::WaitUntil([] { return MenuShown(); }));
    // Closes the menu before the browser that opened it goes out of scope.
    CloseMenus();
    RemoveBrowserHooks();
}

}  // namespace
}  // namespace kx
