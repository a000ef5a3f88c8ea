/*
 * Starts downloaded and imported setups after a signature check and looks after the files and the
 * date stamp that belong to them. InstallConfirmedUpdates and TakeImportedAddOns both go through
 * StartSignedSetup, which reports through the callbacks of the services and calls Start only after
 * the signature has checked. A download refused there is passed on to RefuseUpdate. Names of
 * downloaded items are reduced to their last part by UpdateFileInFolder before they are used for
 * starting or deleting.
 */
#include "client/ui/main/client_update_install.h"

#include <QProcess>
#include <QStringList>

#include <filesystem>

#include "client/core/updates/refused_updates.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/files/signed_file.h"
#include "common/language/language_manager.h"

namespace kx {
namespace client_update_detail {

namespace fs = std::filesystem;

// Refused means the signature did not check, NotStarted that it did but Start was not set or
// returned false. Only Refused makes StartDownloadedSetup call RefuseUpdate.
enum class TSetupRun { Started, Refused, NotStarted };

// Starts the setup only when its publisher signed it; removed: a refused
// setup is deleted from the user's folder.
TSetupRun StartSignedSetup(const std::string& file, const std::string& params, const std::string& event,
                           const TClientUpdateServices& s, bool removed) {
    std::string why;
    const std::string cert = s.PublisherCertificate.empty() ? PublisherCertificateFile() : s.PublisherCertificate;
    const std::string name = fs::path(file).filename().string();
    if (!VerifyDetachedSignature(file, cert, why)) {
        if (s.Log) s.Log("refused", file + ": " + why);
        if (s.Error) s.Error(RefusedSetupText(name, removed));
        return TSetupRun::Refused;
    }
    if (s.Log) s.Log(event, file);
    if (s.Start && s.Start(file, params)) return TSetupRun::Started;
    if (s.Error) s.Error(name + ": " + LangConst("STR_UPD_NOTSTARTED", "Aktualizaci nelze spustit."));
    return TSetupRun::NotStarted;
}

// A downloaded setup that failed its check is refused.
bool StartDownloadedSetup(const TClientUpdateItem& item, const std::string& folder, const std::string& params,
                          const std::string& event, const TClientUpdateServices& s) {
    const std::string file = UpdateFileInFolder(folder, item.File);
    // A name without a file part ends here with no log line or message.
    if (file.empty()) return false;
    const TSetupRun run = StartSignedSetup(file, params, event, s, true);
    if (run == TSetupRun::Refused) RefuseUpdate(folder, item.File, item.Version);
    return run == TSetupRun::Started;
}

bool IsShortcutFile(const std::string& name) {
    const std::string extension = fs::path(name).extension().string();
    return extension.size() == 4 && (extension == ".sml" || extension == ".SML");
}

// A shortcut add-on joins the user's updates folder; the common one keeps its file.
bool CopyShortcutAddOn(const std::string& from, const std::string& userFolder) {
    std::error_code error;
    fs::create_directories(userFolder, error);
    // The error of creating the folder is not looked at on its own: without the folder the copy
    // fails too and the result is false.
    return fs::copy_file(from, fs::path(userFolder) / fs::path(from).filename(), fs::copy_options::overwrite_existing,
                         error);
}

}  // namespace client_update_detail

namespace cud = client_update_detail;

std::string RefusedSetupText(const std::string& name, bool removed) {
    std::string text = name + ": " +
                       LangConst("STR_UPD_NOTSIGNED", "Aktualizace nebyla nainstalována, nemá platný podpis vydavatele.");
    if (removed)
        text += " " + LangConst("STR_UPD_REFUSEDGONE",
                                "Stažený soubor byl odstraněn a tato verze se už nebude nabízet.");
    return text + " " + LangConst("STR_UPD_ASKADMIN",
                                  "Obraťte se na správce aplikačního serveru, aby na server dal instalaci podepsanou "
                                  "vydavatelem programu.");
}

// "sub\setup.exe" and "../setup.exe" both give setup.exe inside the folder; "sub/" leaves nothing
// and gives an empty string.
std::string UpdateFileInFolder(const std::string& folder, const std::string& name) {
    std::string part = name;
    if (const size_t cut = part.find_last_of("/\\"); cut != std::string::npos) part = part.substr(cut + 1);
    if (part.empty() || part == "." || part == "..") return {};
    return (cud::fs::path(folder) / part).string();
}

TClientUpdateResult InstallConfirmedUpdates(const std::vector<TClientUpdateItem>& items, const std::string& folder,
                                            const TClientUpdateServices& services) {
    TClientUpdateResult result;
    const std::string lang = "/LANG=" + services.LangId;
    // Installers start in reverse list order. Client setups are left for the second loop, after
    // the other starts and the date stamp.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->Checked) continue;
        if (it->Kind == cukShortcuts) {
            // Comparing as text gives the order in time, because the form "yyyy-mm-dd hh:nn:ss"
            // has a fixed width and its largest unit first: month "10" sorts after "09".
            if (it->Date > result.NewestPackage) result.NewestPackage = it->Date;
        } else if (it->Kind == cukInstaller) {
            cud::StartDownloadedSetup(*it, folder, lang, "update", services);
        }
    }
    if (!result.NewestPackage.empty()) WriteShortcutsCheck(folder, result.NewestPackage);
    for (const TClientUpdateItem& item : items) {
        if (!item.Checked || item.Kind != cukClient) continue;
        result.ClientStarted =
            cud::StartDownloadedSetup(item, folder, lang + " /COMPONENTS=\"kxclient\"", "updateclient", services);
        // One client setup at most is tried, even when it was refused or did not start;
        // ClientStarted then stays false.
        break;
    }
    return result;
}

void WriteShortcutsCheck(const std::string& folder, const std::string& stamp) {
    const std::string ini = (cud::fs::path(folder) / "updates.ini").string();
    TIniDocument doc = TIniDocument::Load(ini);
    doc.WriteString("Shortcuts", "last_check", stamp);
    doc.Save(ini);
}

std::string ClientUpdatesDir() {
    // The folder's text is joined without a delimiter, so GetUserDataFolder must return it with
    // one at the end.
    return cud::fs::absolute(GetUserDataFolder(TSpecialFolder::LocalAppData) + "Updates/Client/").string();
}

bool TakeImportedAddOns(const std::vector<std::string>& locations, const std::string& commonFolder,
                        const std::string& userFolder, const TClientUpdateServices& services) {
    bool shortcuts = false;
    for (auto it = locations.rbegin(); it != locations.rend(); ++it) {
        const std::string& location = *it;
        if (location.empty()) continue;
        // A colon is refused as well, since on Windows it can name a drive without any slash, as
        // in "C:setup.exe".
        if (location.find_first_of("/\\:") != std::string::npos || location.find("..") != std::string::npos) {
            if (services.Error)
                services.Error(location + ": " +
                               LangConst("STR_UPD_ADDONREFUSED", "Doplněk mimo adresář aktualizací nebyl spuštěn."));
            continue;
        }
        if (cud::IsShortcutFile(location)) {
            // The copy stands first, since || would skip it once shortcuts is true and a second
            // shortcut file would not be copied. commonFolder is joined as plain text and so must
            // end with a delimiter.
            shortcuts = cud::CopyShortcutAddOn(commonFolder + "Shortcuts/" + location, userFolder) || shortcuts;
            continue;
        }
        const std::string file = commonFolder + location;
        std::error_code error;
        if (cud::fs::is_regular_file(file, error))
            cud::StartSignedSetup(file, "/LANG=" + services.LangId, "open", services, false);
    }
    return shortcuts;
}

bool StartUpdateProgram(const std::string& file, const std::string& params) {
    std::error_code error;
    // A downloaded file carries no execute bit; only its owner gets one.
    cud::fs::permissions(file, cud::fs::perms::owner_exec, cud::fs::perm_options::add, error);
    // Also the way out for a file that does not exist.
    if (error) return false;
    QStringList args;
    // The split is at blanks only: "/LANG=x /A" gives two arguments, and a value holding a blank
    // would be cut apart.
    for (const QString& part : QString::fromStdString(params).split(' ', Qt::SkipEmptyParts)) args << part;
    const QString program = QString::fromStdString(file);
    return QProcess::startDetached(program, args, QString::fromStdString(cud::fs::path(file).parent_path().string()));
}

void DeleteCancelledUpdates(const std::vector<TClientUpdateItem>& items, const std::string& folder) {
    for (const TClientUpdateItem& item : items) {
        if (!item.Checked) continue;
        const std::string file = UpdateFileInFolder(folder, item.File);
        if (file.empty()) continue;
        std::error_code error;
        // Errors go into the error code and are not looked at, so one file that cannot be deleted
        // does not keep the others from being deleted.
        if (cud::fs::is_regular_file(file, error)) cud::fs::remove(file, error);
        // a setup's signature came with it
        if (item.Kind != cukShortcuts && cud::fs::is_regular_file(file + ".p7s", error)) cud::fs::remove(file + ".p7s", error);
    }
}

}  // namespace kx
