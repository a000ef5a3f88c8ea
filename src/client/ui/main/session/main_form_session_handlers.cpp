#include "client/ui/main/session/main_form_session_handlers.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTemporaryFile>
#include <QUrl>

#include <cstdio>
#include <filesystem>

#include "client/core/session/open_databases.h"
#include "client/ui/app_link_navigation.h"
#include "client/ui/main/main_form.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/templates/reports/report_streams.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

std::function<void(const std::string& file)> ShowTextFileHook = [](const std::string& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
};

namespace session_handlers_detail {

namespace fs = std::filesystem;

// The crossroad's browser, where report views show.
IBrowserNavigate* CrossRoadBrowser(TfrmMain& main) {
    for (QWidget* widget : main.findChildren<QWidget*>())
        if (widget->property("tag").toInt() == kCrossRoadBrowserTag)
            if (auto* browser = dynamic_cast<IBrowserNavigate*>(widget)) return browser;
    return nullptr;
}

void ShowReportView(TfrmMain& main, bool webArchive, const std::string& stream) {
    IBrowserNavigate* browser = CrossRoadBrowser(main);
    if (!browser) return;
    const std::string folder = ClientFolders().TempFolder;
    const std::string file = ForceFolder(folder) ? StoreReportView(folder, webArchive, stream) : std::string();
    if (!file.empty()) browser->NavigateTo(QUrl::fromLocalFile(QString::fromStdString(file)).toString().toStdString());
    else browser->NavigateTo("about:<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                             "</head><body>Template not found.</body></html>");
}

}  // namespace session_handlers_detail

namespace shd = session_handlers_detail;

std::string WriteSqlResultFile(const std::string& folder, const std::string& text) {
    for (int i = 0; i < 1000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "SqlRes_%03d.txt", i);
        const std::string file = (shd::fs::path(folder) / name).string();
        std::error_code error;
        if (shd::fs::exists(file, error)) continue;
        return SaveStringToFile(text, file) ? file : std::string();
    }
    return {};
}

std::string StoreReportView(const std::string& folder, bool webArchive, const std::string& stream) {
    if (webArchive) {
        QTemporaryFile file(QString::fromStdString((shd::fs::path(folder) / "ReportXXXXXX.mht").string()));
        file.setAutoRemove(false);
        if (!file.open() || file.write(stream.data(), static_cast<qint64>(stream.size())) !=
                                static_cast<qint64>(stream.size()))
            return {};
        return file.fileName().toStdString();
    }
    std::string mainFile;
    try {
        ExtractReportStreams(stream, folder, mainFile);
    } catch (const std::exception&) {
        return {};
    }
    return mainFile;
}

void InstallSessionToolHandlers(TfrmMain& main, TKartexOpenDatabase& session) {
    session.OnSqlTxtResult = [](TKartexOpenDatabase&, const std::string& text) {
        const std::string folder = ClientFolders().TempFolder;
        if (!ForceFolder(folder)) return;
        const std::string file = WriteSqlResultFile(folder, text);
        if (!file.empty() && ShowTextFileHook) ShowTextFileHook(file);
    };
    session.OnInlineDocument = [&main](TKartexOpenDatabase&, bool named, const std::string& stream) {
        shd::ShowReportView(main, named, stream);
    };
    session.OnCopySecurityDone = [&main](TKartexOpenDatabase&, const std::string&) {
        QApplication::processEvents();
        if (main.Stopping()) return;
        main.MessageBox(LangConst("MT_SEC_RIGHTS_COPIED", "Práva byla zkopírována."),
                        LangConst("MT_INFORMATION", "Informace"), MB_ICONINFORMATION, {});
    };
}

}  // namespace kx
