#pragma once
// What the browser tests share: a shown browser, event-loop waits with a
// deadline, a loopback web server (python3 -m http.server) over a folder,
// and running Python over a produced file.
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "client/ui/browser/kx_web_browser.h"
#include "http_folder_server.h"

namespace kx::test {

// Processes events until check() holds or the deadline passes.
bool WaitUntil(const std::function<bool()>& check, int timeoutMs = 20000);

// A browser window of its own, shown offscreen.
std::unique_ptr<TKxWebBrowser> NewBrowser();

// Loads the HTML text (UTF-8) and waits.
bool LoadPage(TKxWebBrowser& browser, const std::string& html);

// Selects the contents of the element with the id.
bool SelectElement(TKxWebBrowser& browser, const std::string& id);


// Runs python3 with the script and arguments; its standard output, or
// empty when it failed.
std::string RunPython(const std::string& script, const QStringList& args);

}  // namespace kx::test
