#pragma once
// TfrmDM: what many client windows share; here the last-used values kept in
// the user's desktop file: the last class used per database and the last
// form style.
#include <string>

#include "common/records/rpl_key.h"

namespace kx {

struct TConnectionRec;

class TfrmDM {
public:
    // The desktop file to write to; empty: the "_Last_.dsk" of the user's desktops folder.
    std::string DesktopFileName;

    void SetLastUsedClass(const TConnectionRec& rec, const TRPL_KEY& classKey) const;
    TRPL_KEY GetLastUsedClass(const TConnectionRec& rec) const;
    void SetLastUsedFormStyle(int styleId, bool addSysInfo) const;
    int GetLastUsedFormStyle(bool& addSysInfo) const;

    static std::string GetLastDesktopFileName();

private:
    std::string FileName() const;
};

// "Special.LastUsedClass." + server + "_" + alias, cut to 123 characters.
std::string LastUsedClassSection(const TConnectionRec& rec);

}  // namespace kx
