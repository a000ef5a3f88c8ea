#pragma once
// The browser control of the client's windows: a WebEngine view on the
// program's own profile that tells its ready state, plus the synchronous
// page-script call the toolkit is built on. Script calls wait in a local
// event loop with a time limit, so a hung page never hangs the window.
#include <QVariant>
#include <QWebEngineView>

#include "client/ui/app_link_navigation.h"
#include "client/ui/web_browser_ready.h"

class QWebEngineHttpRequest;
class QWebEngineProfile;

namespace kx {

// How long a single page-script call may take.
inline constexpr int kScriptTimeoutMs = 10000;

// The profile every browser of the program uses (in memory, nothing shared
// with other programs); settings such as active content apply to it alone.
// Pages that declare no charset read as windows-1250.
QWebEngineProfile* BrowserProfile();

class TKxWebBrowser : public QWebEngineView, public IBrowserReadyState, public IBrowserNavigate {
    Q_OBJECT
public:
    explicit TKxWebBrowser(QWidget* parent = nullptr);

    // 1 while a page loads, 4 when it has finished (also after a failed
    // load: the engine then shows its own page), 0 before the first page.
    int ReadyState() const override { return readyState_; }
    bool LastLoadOk() const { return lastLoadOk_; }

    // Starts loading; the state drops to loading at once so a waiter never
    // sees the previous page's state.
    void Navigate(const QWebEngineHttpRequest& request);
    // Stops the load under way. A load stopped before the engine started it
    // announces neither its start nor its end, so the page counts as
    // finished here rather than loading for ever.
    void Stop();
    void LoadHtml(const QString& html, const QUrl& baseUrl = QUrl());
    void LoadContent(const QByteArray& bytes, const QString& mimeType);
    // "about:" followed by HTML shows that text; an address without a scheme
    // is a local file.
    void NavigateTo(const std::string& address) override;

    // Runs the script in the page and waits for its value; false when the
    // page gives no answer within the time limit or the browser goes away.
    bool RunScript(const QString& script, QVariant& result, int timeoutMs = kScriptTimeoutMs);

private:
    int readyState_ = 0;
    bool lastLoadOk_ = false;
};

// The text as a JavaScript string literal, for putting values into scripts.
QString JsString(const QString& text);
QString JsString(const std::string& utf8);

}  // namespace kx
