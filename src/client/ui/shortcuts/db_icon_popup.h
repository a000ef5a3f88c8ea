#pragma once
// The drop-down picker of a database's icon library: one row per icon with
// its name and picture, small or large; Enter or a double-click chooses,
// Escape closes without a choice. Its menu adds icons made from picture
// files to the library.
#include <QRect>

#include <string>
#include <vector>

#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "common/ui/controls/dd_form.h"

class QAction;
class QListWidget;
class QMenu;

namespace kx {

class TFileDialog;

class TfrmDbIconPopup : public TQVC_DDForm {
    Q_OBJECT
public:
    explicit TfrmDbIconPopup(TKartexOpenDatabase* session, QWidget* owner = nullptr);

    // rect: only left and top set takes the picker's size, an empty one
    // centres it on the screen. True with the chosen icon's key; false with
    // the current key when nothing was chosen.
    bool Show(const QRect& rect, const TRPL_KEY& currentKey, bool dropDown, TRPL_KEY& chosenKey);
    // Tag 0 large icons, any other small icons.
    void SetViewStyle(int tag);
    // Adds icons made from the files to the library (one record a file).
    void AddIconsFromFiles(const std::vector<std::string>& fileNames);

    // The shared picture dialog (the data module's); a dialog of its own when none.
    TFileDialog* PictureDialog = nullptr;
    QListWidget* lvList;
    QMenu* pumIcons;
    QAction *miLargeIcons, *miList, *miNew;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FillRows(const TRPL_KEY& currentKey);
    void Choose();
    void miNewClick();

    TKartexOpenDatabase* session_;
};

// The icon record of one picture file: its name and the icon files that
// could be made from it (either may be empty).
TIconUpdate IconRecordFromFile(const std::string& fileName);
// The open-dialog filter of the pictures an icon can be made of.
std::string IconFileFilter();

}  // namespace kx
