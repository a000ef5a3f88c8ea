/*
 * Passes browser navigations to one shared handler and answers two questions about them: which
 * window or frame owns the browser, and whether a page is the client's own. The page check turns a
 * file address into a normalised path and compares it with the client's folders.
 */
#include "client/ui/app_link_navigation.h"

#include <QUrl>

#include <filesystem>

#include "client/ui/app_link.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/framework/qvc_frame.h"
#include "common/files/folders.h"

namespace kx {
namespace {

TBrowserNavigateHandler& NavigateHandler() {
    // Created at the first call, so it does not depend on the initialisation order of other static
    // objects.
    static TBrowserNavigateHandler handler;
    return handler;
}

std::filesystem::path Normalised(const std::string& path) {
    std::error_code ec;
    // weakly_canonical resolves links and also takes a path whose last parts do not exist; on an
    // error the path is only tidied as text.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    return (ec ? std::filesystem::path(path) : canonical).lexically_normal();
}

bool IsInside(const std::filesystem::path& file, const std::string& folder) {
    if (folder.empty()) return false;
    const std::filesystem::path base = Normalised(folder);
    const std::filesystem::path relative = file.lexically_relative(base);
    // Compared by whole path parts: for the folder /a/b the file /a/b/c.htm gives "c.htm", but
    // /a/bc/x.htm gives "../bc/x.htm" and is outside. An empty result means there is no relative
    // path, as between two drives.
    return !relative.empty() && *relative.begin() != ".." && relative.is_relative();
}

bool IsOwnFile(const std::string& localFile) {
    const std::filesystem::path file = Normalised(localFile);
    for (const std::string& folder :
         {GetUserDataFolder(TSpecialFolder::AppData), GetUserDataFolder(TSpecialFolder::LocalAppData),
          GetUserDataFolder(TSpecialFolder::CommonAppData), ClientFolders().InstallTemplatesFolder,
          ClientFolders().ReportsFolder, ClientFolders().TemplatesFolder, ClientFolders().CacheFolder})
        if (IsInside(file, folder)) return true;
    return false;
}

}  // namespace

void SetBrowserNavigateHandler(TBrowserNavigateHandler handler) { NavigateHandler() = std::move(handler); }

void BrowserNavigate(TNavigationRecord& record, bool& cancel) {
    if (NavigateHandler()) {
        // The handler alone decides; the default rule below is not applied as well.
        NavigateHandler()(record, cancel);
        return;
    }
    cancel = IsAppLink(record.URL);
}

QObject* NavigationOwner(QObject* browser) {
    for (QObject* object = browser; object; object = object->parent())
        if (qobject_cast<TQVC_Form*>(object) || dynamic_cast<TQVC_Frame*>(object)) return object;
    return nullptr;
}

bool IsClientOwnPage(const std::string& pageUrl) {
    const QUrl url(QString::fromStdString(pageUrl));
    const QString scheme = url.scheme().toLower();
    if (scheme == "about" || scheme == "data") return true;
    return scheme == "file" && IsOwnFile(url.toLocalFile().toStdString());
}

}  // namespace kx
