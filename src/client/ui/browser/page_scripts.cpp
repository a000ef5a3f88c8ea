/*
 * Runs scripts for callers that want a plain answer; the two typed helpers go through PageScript,
 * so a failed run reads as false or empty text.
 */
#include "client/ui/browser/page_scripts.h"

#include "client/ui/browser/html_loading.h"
#include "client/ui/browser/kx_web_browser.h"

namespace kx {

bool PageScript(TKxWebBrowser* browser, const QString& script, QVariant& result) {
    return HasHtmlDocument(browser) && browser->RunScript(script, result);
}

bool PageScriptBool(TKxWebBrowser* browser, const QString& script) {
    QVariant result;
    return PageScript(browser, script, result) && result.toBool();
}

// An empty result can also be the script's real answer.
QString PageScriptText(TKxWebBrowser* browser, const QString& script) {
    QVariant result;
    return PageScript(browser, script, result) ? result.toString() : QString();
}

}  // namespace kx
