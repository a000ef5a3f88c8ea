/*
 * Implements the helpers the browser tests share: waiting, creating and filling a browser,
 * selecting an element and running Python. Failures come back as false or an empty string, so
 * callers have to check the results.
 */
#include "browser_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sstream>

#include "client/ui/browser/html_loading.h"
#include "client/core/net/event_wait.h"

namespace kx::test {

// The condition is tested before the clock, so one that already holds succeeds without waiting,
// even with a timeout of 0.
bool WaitUntil(const std::function<bool()>& check, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!check()) {
        if (clock.elapsed() > timeoutMs) return false;
        WaitForEvents(20);
    }
    return true;
}

std::unique_ptr<TKxWebBrowser> NewBrowser() {
    auto browser = std::make_unique<TKxWebBrowser>();
    browser->resize(640, 480);
    browser->show();
    return browser;
}

bool LoadPage(TKxWebBrowser& browser, const std::string& html) {
    std::istringstream stream(html);
    return LoadHtmlFromStream(&browser, stream);
}

// True needs both a script that ran and an element that was found; an unknown id makes the script
// return false.
bool SelectElement(TKxWebBrowser& browser, const std::string& id) {
    QVariant done;
    return browser.RunScript(
               QStringLiteral("(function(){const e=document.getElementById(%1); if(!e) return false;"
                              " const r=document.createRange(); r.selectNodeContents(e);"
                              " const s=window.getSelection(); s.removeAllRanges(); s.addRange(r); return true;})()")
                   .arg(JsString(id)),
               done) &&
           done.toBool();
}

// An empty result can also mean that the script succeeded but printed nothing.
std::string RunPython(const std::string& script, const QStringList& args) {
    QProcess python;
    python.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), QString::fromStdString(script)} + args);
    if (!python.waitForFinished(30000) || python.exitCode() != 0) return {};
    return python.readAllStandardOutput().toStdString();
}

}  // namespace kx::test
