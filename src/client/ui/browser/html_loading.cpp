/*
 * Starts page loads, waits for them to end and asks the resulting document about its state. Each
 * load first goes through a TKxWebBrowser method that drops the ready state to 1, and only then is
 * WaitForBrowser called, so the wait cannot mistake the previous page for the new one.
 * HasHtmlDocument is the check made before design mode is read or set.
 */
#include "client/ui/browser/html_loading.h"

#include <QUrl>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>

#include <iterator>

#include "client/ui/browser/kx_web_browser.h"

namespace kx {

std::string EmptyHtmlPage(std::string_view charset) {
    return "<html><head><META http-equiv=Content-Type content=\"text/html; charset=" + std::string(charset) +
           "\" /></head><body style=\"border:none; font-family:Tahoma, Arial; font-size:0.66em;overflow:auto;"
           "margin:8px;\">&nbsp;</body></html>";
}

bool WaitForBrowser(TKxWebBrowser* browser, int timeoutMs) {
    if (!browser) return false;
    return TWebBrowserReady(browser, timeoutMs).WaitFor() == TBrowserWaitEnd::Ready;
}

// States 0 and 1 (no page yet, still loading) answer false without running a script. The script
// then rules out documents that are not HTML.
bool HasHtmlDocument(TKxWebBrowser* browser) {
    if (!browser || browser->ReadyState() < 3) return false;
    QVariant answer;
    return browser->RunScript(QStringLiteral("document instanceof HTMLDocument && !!document.documentElement"),
                              answer) &&
           answer.toBool();
}

bool NavigateAndWait(TKxWebBrowser* browser, const std::string& url, int timeoutMs) {
    if (!browser) return false;
    // Cache-free as the stored pages change under the same address.
    QWebEngineHttpRequest request{QUrl(QString::fromStdString(url))};
    request.setHeader("Cache-Control", "no-cache");
    browser->Navigate(request);
    // The order matters: the browser may go away during the wait, and it is then not touched
    // again. Ready also follows a failed load, so true says that a document stands, while
    // LastLoadOk tells how the load ended.
    return WaitForBrowser(browser, timeoutMs) && HasHtmlDocument(browser);
}

bool NavigateToBlank(TKxWebBrowser* browser, int timeoutMs) {
    return NavigateAndWait(browser, "about:blank", timeoutMs);
}

bool LoadHtmlFromStream(TKxWebBrowser* browser, std::istream& stream, int timeoutMs) {
    if (!browser) return false;
    // A stream already read to its end may carry the fail state, in which seekg does nothing, so
    // the state is cleared before rewinding.
    stream.clear();
    stream.seekg(0);
    const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad()) return false;
    // Raw bytes so the page's own meta charset decides how they read.
    browser->LoadContent(QByteArray::fromStdString(bytes), QStringLiteral("text/html"));
    return WaitForBrowser(browser, timeoutMs);
}

bool LoadBlankHtmlPage(TKxWebBrowser* browser, int timeoutMs) {
    if (!browser) return false;
    browser->LoadHtml(QString::fromStdString(EmptyHtmlPage()));
    return WaitForBrowser(browser, timeoutMs);
}

bool IsDesignMode(TKxWebBrowser* browser) {
    if (!HasHtmlDocument(browser)) return false;
    QVariant mode;
    return browser->RunScript(QStringLiteral("document.designMode"), mode) &&
           mode.toString().compare(QLatin1String("on"), Qt::CaseInsensitive) == 0;
}

// The mode belongs to the document, so it has to be set again after each load.
bool SetDesignMode(TKxWebBrowser* browser, bool on) {
    if (!HasHtmlDocument(browser)) return false;
    QVariant ignored;
    return browser->RunScript(
        on ? QStringLiteral("document.designMode = 'on'") : QStringLiteral("document.designMode = 'off'"), ignored);
}

}  // namespace kx
