#include "client/ui/browser/kx_web_browser.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <memory>

#include "client/ui/browser/active_content.h"
#include "client/ui/browser/app_link_page.h"
#include "client/ui/browser/chm_scheme.h"

namespace kx {

namespace {

// The program's own "app:" links are a scheme the engine knows, so that a
// click on one reaches the page's navigation check (where the window runs
// it) instead of the engine's handling of unknown schemes. The engine takes
// schemes only before its first object is made, which is the profile.
void RegisterAppLinkScheme() {
    if (!QWebEngineUrlScheme::schemeByName(QByteArrayLiteral("app")).name().isEmpty()) return;
    QWebEngineUrlScheme scheme(QByteArrayLiteral("app"));
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// An "app:" link never loads: the program's navigation handler runs it
// from the page's navigation check.
class TAppLinkRefusal : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

}  // namespace

QWebEngineProfile* BrowserProfile() {
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        RegisterAppLinkScheme();
        RegisterChmScheme();
        profile = new QWebEngineProfile(QCoreApplication::instance());
        // Undeclared pages are the system's own documents, in its code page.
        profile->settings()->setDefaultTextEncoding(QStringLiteral("windows-1250"));
        profile->installUrlSchemeHandler(QByteArrayLiteral("app"), new TAppLinkRefusal(profile));
        InstallChmSchemeHandler(profile);
        ApplyStoredActiveContent(profile);
    }
    return profile;
}

TKxWebBrowser::TKxWebBrowser(QWidget* parent) : QWebEngineView(parent) {
    setPage(new TAppLinkPage(this));
    connect(this, &QWebEngineView::loadStarted, this, [this] { readyState_ = 1; });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        lastLoadOk_ = ok;
        readyState_ = 4;
    });
}

void TKxWebBrowser::Navigate(const QWebEngineHttpRequest& request) {
    readyState_ = 1;
    load(request);
}

void TKxWebBrowser::Stop() {
    stop();
    readyState_ = 4;
}

void TKxWebBrowser::LoadHtml(const QString& html, const QUrl& baseUrl) {
    readyState_ = 1;
    setHtml(html, baseUrl);
}

void TKxWebBrowser::LoadContent(const QByteArray& bytes, const QString& mimeType) {
    readyState_ = 1;
    setContent(bytes, mimeType);
}

void TKxWebBrowser::NavigateTo(const std::string& address) {
    constexpr std::string_view kAbout = "about:";
    if (address.starts_with(kAbout) && address != "about:blank") {
        LoadHtml(QString::fromStdString(address.substr(kAbout.size())));
        return;
    }
    const QUrl url(QString::fromStdString(address));
    readyState_ = 1;
    setUrl(url.isValid() && url.scheme().size() > 1 ? url : QUrl::fromLocalFile(QString::fromStdString(address)));
}

bool TKxWebBrowser::RunScript(const QString& script, QVariant& result, int timeoutMs) {
    // The answer may come after we gave up; it then writes into shared state
    // that outlives this call instead of into a dead stack frame.
    struct Answer {
        bool done = false;
        QVariant value;
        QPointer<QEventLoop> loop;
    };
    auto answer = std::make_shared<Answer>();
    QPointer<TKxWebBrowser> self(this);
    // Our own world: the page's scripts cannot see or replace what we call,
    // and we still run when page scripts are switched off.
    page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [answer](const QVariant& value) {
        answer->done = true;
        answer->value = value;
        if (answer->loop) answer->loop->quit();
    });
    if (!answer->done) {
        QEventLoop loop;
        answer->loop = &loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!answer->done || !self) return false;
    result = answer->value;
    return true;
}

QString JsString(const QString& text) {
    // A one-element JSON array is a valid script literal; strip the brackets.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    QString literal = QString::fromUtf8(json.mid(1, json.size() - 2));
    // JSON allows these two line separators raw, older script grammars do not.
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028")).replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return literal;
}

QString JsString(const std::string& utf8) { return JsString(QString::fromStdString(utf8)); }

}  // namespace kx
