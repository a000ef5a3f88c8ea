/*
 * Serves the contents of compiled help files to the engine under a URL scheme of their own.
 * RegisterChmScheme describes the scheme, InstallChmSchemeHandler then ties a handler to a
 * profile, and the handler answers each request by reading one entry of the archive. ChmPageUrl
 * and ProgramHelpUrl build addresses in the form that the handler takes apart.
 */
#include "client/ui/browser/chm_scheme.h"

#include <QBuffer>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include "client/core/options/kartex_conf.h"
#include "common/files/chm_archive.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

class TChmSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QString whole = QUrl::fromPercentEncoding(job->requestUrl().path(QUrl::FullyEncoded).toUtf8());
        // "/help/a.chm::/KARTEX/x.htm" gives the file "/help/a.chm" and the path "/KARTEX/x.htm".
        // A missing "::" (-1) and an empty file name (0) are both refused.
        const qsizetype split = whole.indexOf("::");
        if (split <= 0) {
            job->fail(QWebEngineUrlRequestJob::UrlInvalid);
            return;
        }
        const std::string file = whole.left(split).toStdString();
        const std::string path = whole.mid(split + 2).toStdString();
        std::string content, error;
        if (!ReadChmFile(file, path, content, error)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The job owns the buffer, which must outlive this function because the engine reads it
        // after reply.
        auto* buffer = new QBuffer(job);
        buffer->setData(QByteArray::fromStdString(content));
        buffer->open(QIODevice::ReadOnly);
        // The type comes from the extension alone; the content is not looked at.
        const QString mime = QMimeDatabase().mimeTypeForFile(QFileInfo(QString::fromStdString(path)),
                                                             QMimeDatabase::MatchExtension)
                                 .name();
        job->reply(mime.toUtf8(), buffer);
    }
};

}  // namespace

void RegisterChmScheme() {
    // An unknown scheme comes back with an empty name, so a second call does nothing.
    if (!QWebEngineUrlScheme::schemeByName(kChmScheme).name().isEmpty()) return;
    QWebEngineUrlScheme scheme(kChmScheme);
    // With this syntax the address has no host or port: all that follows "ms-its:" is path, as
    // requestStarted expects.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void InstallChmSchemeHandler(QWebEngineProfile* profile) {
    // The profile becomes the handler's parent and deletes it.
    profile->installUrlSchemeHandler(kChmScheme, new TChmSchemeHandler(profile));
}

std::string ChmPageUrl(const std::string& helpFile, const std::string& path) {
    return std::string(kChmScheme) + ":" + helpFile + "::" + path;
}

std::string ProgramHelpUrl(const std::string& helpFile, const std::string& topic) {
    const std::string area = KartexConf().HelpUseSimplified ? "INPLACE" : "KARTEX";
    return ChmPageUrl(helpFile, "/" + area + "/" + LanguageManager().GetLangID() + "/" + topic);
}

}  // namespace kx
