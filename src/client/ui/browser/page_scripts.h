#pragma once
// Scripts run in the shown HTML document and waited for.
#include <QString>
#include <QVariant>

namespace kx {

class TKxWebBrowser;

// Runs a script that needs a document; false without one or without answer.
bool PageScript(TKxWebBrowser* browser, const QString& script, QVariant& result);
bool PageScriptBool(TKxWebBrowser* browser, const QString& script);
QString PageScriptText(TKxWebBrowser* browser, const QString& script);

}  // namespace kx
