#include "client/ui/connections/client_data_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>

#include "client/core/connections/connection_rec.h"
#include "client/ui/connections/data_module_images.h"
#include "client/ui/connections/prop_kind_images.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"

namespace kx {

namespace {
constexpr const char* kFormStyleSection = "Special.LastUsedFormStyle";
// The action image the template lists show for their own kind.
constexpr int kTemplateActionImage = 120;
}  // namespace

TfrmDM::TfrmDM() {
    FillActionImages(ilActions, ilActionsGr);
    FillStateImages(ilStates);
    FillCheckImages(ilChecks);
    FillCheckImages(ilXPChecks);
    FillJournalImages(ilJournal);
    FillTemplateImages(ilTemplates16);
    for (TImageList* list : {&ilPropKinds16, &ilPropKinds32, &ilPropKinds12}) FillPropKindImages(*list);
}

void TfrmDM::DataModuleCreate() {
    const QString favorites = FavoritesFolder.empty() ? QDir::home().filePath("Favorites")
                                                      : QString::fromStdString(FavoritesFolder);
    const QString program = QCoreApplication::applicationDirPath();
    if (QFileInfo(program).isDir() && QFileInfo(favorites).isDir()) {
        ProgramFolderImage = ShellImageIndex(program.toStdString());
        FavoritesImage = ShellImageIndex(favorites.toStdString());
    } else {
        ProgramFolderImage = FavoritesImage = 0;
    }
    if (ilActions.Count() > kTemplateActionImage) ilTemplates16.Add(ilActions.Image(kTemplateActionImage));
    ilPlaces16.Tag = ilPlaces16.Count();
    ilPlaces32.Tag = ilPlaces32.Count();
}

int TfrmDM::ShellImageIndex(const std::string& path) {
    if (const auto known = shellImages_.find(path); known != shellImages_.end()) return known->second;
    const QIcon icon = QFileIconProvider().icon(QFileInfo(QString::fromStdString(path)));
    const int index = ilShell16.Add(icon);
    ilShell32.Add(icon);
    shellImages_.emplace(path, index);
    return index;
}

std::string LastUsedClassSection(const TConnectionRec& rec) {
    return ("Special.LastUsedClass." + rec.Server.str() + "_" + rec.Alias.str()).substr(0, 123);
}

std::string TfrmDM::GetLastDesktopFileName() { return ClientFolders().DesktopsFolder + "_Last_" + ".dsk"; }

std::string TfrmDM::FileName() const { return DesktopFileName.empty() ? GetLastDesktopFileName() : DesktopFileName; }

void TfrmDM::SetLastUsedClass(const TConnectionRec& rec, const TRPL_KEY& classKey) const {
    if (classKey.DbID == 0 && classKey.ID == 0) return;
    const std::string section = LastUsedClassSection(rec);
    IniWriteInteger(FileName(), section, "RPL_GUID_DB", static_cast<int32_t>(classKey.DbID));
    IniWriteInteger(FileName(), section, "RPL_GUID_ID", static_cast<int32_t>(classKey.ID));
}

TRPL_KEY TfrmDM::GetLastUsedClass(const TConnectionRec& rec) const {
    const std::string section = LastUsedClassSection(rec);
    TRPL_KEY key;
    key.DbID = IniReadInteger(FileName(), section, "RPL_GUID_DB", 0);
    key.ID = IniReadInteger(FileName(), section, "RPL_GUID_ID", 0);
    return key;
}

void TfrmDM::SetLastUsedFormStyle(int styleId, bool addSysInfo) const {
    if (styleId < 0) return;
    IniWriteInteger(FileName(), kFormStyleSection, "StyleID", styleId);
    IniWriteBool(FileName(), kFormStyleSection, "AddSysInfo", addSysInfo);
}

int TfrmDM::GetLastUsedFormStyle(bool& addSysInfo) const {
    addSysInfo = IniReadBool(FileName(), kFormStyleSection, "AddSysInfo", false);
    return IniReadInteger(FileName(), kFormStyleSection, "StyleID", 0);
}

}  // namespace kx
