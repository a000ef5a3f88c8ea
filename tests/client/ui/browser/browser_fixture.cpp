#include "browser_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <sstream>

#include "client/ui/browser/html_loading.h"

namespace kx::test {

bool WaitUntil(const std::function<bool()>& check, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!check()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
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

HttpFolderServer::HttpFolderServer(const std::string& folder) {
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(QStringLiteral("python3"),
                   {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                    QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                    QString::fromStdString(folder)});
    if (!process_.waitForStarted(10000)) return;
    // "Serving HTTP on 127.0.0.1 port 40123 (http://127.0.0.1:40123/) ..."
    static const QRegularExpression kPort(QStringLiteral("port (\\d+)"));
    QByteArray out;
    WaitUntil([&] {
        out += process_.readAllStandardOutput();
        return kPort.match(QString::fromUtf8(out)).hasMatch() || process_.state() == QProcess::NotRunning;
    });
    if (const auto m = kPort.match(QString::fromUtf8(out)); m.hasMatch()) port_ = m.captured(1).toInt();
}

HttpFolderServer::~HttpFolderServer() {
    process_.kill();
    process_.waitForFinished(5000);
}

std::string HttpFolderServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

std::string RunPython(const std::string& script, const QStringList& args) {
    QProcess python;
    python.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), QString::fromStdString(script)} + args);
    if (!python.waitForFinished(30000) || python.exitCode() != 0) return {};
    return python.readAllStandardOutput().toStdString();
}

}  // namespace kx::test
