/*
 * Sends keystrokes to a browser page and waits until the page's text contains them. Waiting for
 * focus and waiting for the text draw on one clock, so timeoutMs limits both together.
 */
#include "page_typing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include "client/ui/browser/html_commands.h"
#include "client/ui/browser/html_saving.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/core/net/event_wait.h"

namespace kx::test {

namespace {

// The condition is tested before the clock, so it gets one try even when the time is already
// spent.
bool PumpUntil(const QElapsedTimer& clock, int timeoutMs, const std::function<bool()>& done) {
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        WaitForEvents(20);
    }
    return true;
}

}  // namespace

bool TypeIntoPage(TKxWebBrowser* browser, const std::string& text, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // Focus is requested anew on each round, and both the Qt widget and the page's script must
    // report it.
    const auto focused = [browser] {
        FocusWebDocument(browser);
        QVariant has;
        return browser->focusProxy() && browser->focusProxy()->hasFocus() &&
               browser->RunScript(QStringLiteral("document.hasFocus()"), has, 2000) && has.toBool();
    };
    if (!PumpUntil(clock, timeoutMs, focused)) return false;
    QTest::keyClicks(browser->focusProxy(), QString::fromStdString(text));
    return PumpUntil(clock, timeoutMs,
                     [&] { return GetWebDocumentText(browser).find(text) != std::string::npos; });
}

}  // namespace kx::test
