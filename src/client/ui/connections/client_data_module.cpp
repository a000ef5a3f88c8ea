#include "client/ui/connections/client_data_module.h"

#include "client/core/connection_rec.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"

namespace kx {

namespace {
constexpr const char* kFormStyleSection = "Special.LastUsedFormStyle";
}  // namespace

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
