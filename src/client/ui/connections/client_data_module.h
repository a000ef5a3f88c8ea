#pragma once
// TfrmDM: what many client windows share: the image lists, the shell's file
// icons, and the last-used values kept in the user's desktop file (the last
// class used per database and the last form style).
#include <map>
#include <string>

#include "client/ui/connections/file_dialog.h"
#include "client/ui/connections/image_list.h"
#include "common/records/rpl_key.h"

namespace kx {

struct TConnectionRec;

class TfrmDM {
public:
    // Draws the fixed images of the action, state, check and journal lists.
    TfrmDM();

    // The desktop file to write to; empty: the "_Last_.dsk" of the user's desktops folder.
    std::string DesktopFileName;

    // Fills the shell lists and the two folder icon indexes, takes the
    // templates' extra action image and counts the fixed places images.
    void DataModuleCreate();
    // The index of the shell's icon for the file or folder in ilShell16 and
    // ilShell32 (the same in both), added on first use.
    int ShellImageIndex(const std::string& path);

    TImageList ilShell16{16}, ilShell32{32};
    TImageList ilActions{16}, ilActionsGr{16}, ilStates{16}, ilChecks{16}, ilXPChecks{16}, ilJournal{16};
    TImageList ilPropKinds16{16}, ilPropKinds32{32}, ilPropKinds12{12};
    TImageList ilHistory{14}, ilHistoryGr{14}, ilDefShort16{16}, ilDefShort32{32};
    TImageList ilTemplates16{16}, ilPlaces16{16}, ilPlaces32{32}, ilNavPanes16{16}, ilScripts16{16};
    // The shared dialogs: open and save a picture, open and save a file. The
    // callers set title, filter, file name and folder before each use.
    TFileDialog OPD{TFileDialog::fdOpen}, SPD{TFileDialog::fdSave};
    TFileDialog OSD{TFileDialog::fdOpen}, SSD{TFileDialog::fdSave, "xml", true};
    // Shell icon indexes of the program's folder and the user's Favorites
    // folder; both 0 when either cannot be read.
    int ProgramFolderImage = 0;
    int FavoritesImage = 0;
    // Where the Favorites folder is looked for; the home folder's "Favorites" when empty.
    std::string FavoritesFolder;

    void SetLastUsedClass(const TConnectionRec& rec, const TRPL_KEY& classKey) const;
    TRPL_KEY GetLastUsedClass(const TConnectionRec& rec) const;
    void SetLastUsedFormStyle(int styleId, bool addSysInfo) const;
    int GetLastUsedFormStyle(bool& addSysInfo) const;

    static std::string GetLastDesktopFileName();

private:
    std::string FileName() const;
    std::map<std::string, int> shellImages_;
};

// The data module of the running client: the main window's, or one of the
// process when there is no main window (windows used on their own).
TfrmDM& frmDM();

// "Special.LastUsedClass." + server + "_" + alias, cut to 123 characters.
std::string LastUsedClassSection(const TConnectionRec& rec);

}  // namespace kx
