/*
 * Drives TWebBrowserReady with a scripted browser and checks which end WaitFor reports. The wait
 * asks ReadyState again and again: 3 or 4 ends it as Ready, an ordinary exception counts as not
 * ready yet, and EAbort stops it. The number of checks shows that it did not end before the script
 * got that far.
 */
#include "client/ui/web_browser_ready.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>

#include <stdexcept>

#include "common/ui/kx_form_base.h"

namespace kx {
namespace {

// A browser whose ready state the test scripts: each check takes the next
// entry of the script, the last one repeating; -1 raises an error, -2 the
// silent abort.
class ScriptedBrowser : public QObject, public IBrowserReadyState {
public:
    explicit ScriptedBrowser(std::vector<int> script) : script_(std::move(script)) {}
    int ReadyState() const override {
        // The script needs at least one entry. The index stays on the last one while the count
        // goes on, so {1} answers 1 until the time-out.
        const int state = script_[std::min(checks_++, script_.size() - 1)];
        if (state == -1) throw std::runtime_error("no document yet");
        if (state == -2) throw EAbort();
        return state;
    }
    size_t Checks() const { return checks_; }

private:
    std::vector<int> script_;
    mutable size_t checks_ = 0;
};

TEST(BaseFormBrowserReady, EndsAsTheBrowserTellsOrAtTheTimeOut) {
    struct Case {
        std::vector<int> script;
        TBrowserWaitEnd end;
        size_t minChecks;
    } cases[] = {
        {{4}, TBrowserWaitEnd::Ready, 1},
        {{1, 1, 2, 3}, TBrowserWaitEnd::Ready, 4},
        {{-1, -1, 4}, TBrowserWaitEnd::Ready, 3},  // errors are ignored
        {{1, -2, 4}, TBrowserWaitEnd::Aborted, 2},
        {{1}, TBrowserWaitEnd::TimedOut, 2},
    };
    for (const Case& c : cases) {
        ScriptedBrowser browser(c.script);
        TWebBrowserReady wait(&browser, 50);
        EXPECT_EQ(wait.WaitFor(), c.end);
        EXPECT_GE(browser.Checks(), c.minChecks);
    }
}

TEST(BaseFormBrowserReady, AMissingOrForeignOrVanishingBrowserEndsTheWait) {
    EXPECT_EQ(TWebBrowserReady(nullptr, 60000).WaitFor(), TBrowserWaitEnd::Gone);
    QObject notABrowser;
    EXPECT_EQ(TWebBrowserReady(&notABrowser, 60000).WaitFor(), TBrowserWaitEnd::Gone);

    auto* browser = new ScriptedBrowser({1});
    // The deletion runs only if the wait lets events through. With a time-out of 60000, Gone here
    // means the loss itself was noticed.
    QTimer::singleShot(20, browser, [browser] { browser->deleteLater(); });
    EXPECT_EQ(TWebBrowserReady(browser, 60000).WaitFor(), TBrowserWaitEnd::Gone);
}

}  // namespace
}  // namespace kx
