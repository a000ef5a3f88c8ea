// The shortcut editor's icons: from an icon file or from the icon library.
#include <QFileDialog>
#include <QLabel>
#include <QToolButton>

#include <fstream>
#include <sstream>

#include "client/core/caches/picture_list.h"
#include "client/core/caches/shortcut_list.h"
#include "client/core/session/open_databases.h"
#include "client/ui/picture_icons.h"
#include "client/ui/shortcuts/db_icon_popup.h"
#include "client/ui/shortcuts/shortcut_editor_frame.h"
#include "client/ui/shortcuts/shortcut_icon_files.h"

namespace kx {

// An empty LargeIcon gives a null pixmap, which blanks the preview instead of keeping the previous
// picture.
void TfrmShortCutEd::ShowLargeIcon() {
    imgLargeIcon->setPixmap(LargeIcon.empty() ? QPixmap() : IcoPixmap(LargeIcon));
}

// Both images are extracted before either field changes, so an unopenable file or one that is no
// icon leaves the old pair whole. A size the file lacks is no failure: IcoImageOfSize falls back
// to the first image, so a file holding just a 48 pixel image supplies it for both fields.
void TfrmShortCutEd::TakeIconFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::optional<std::string> large = IcoImageOfSize(bytes.str(), 32);
    const std::optional<std::string> small = IcoImageOfSize(bytes.str(), 16);
    if (!large || !small) return;
    LargeIcon = *large;
    SmallIcon = *small;
    ShowLargeIcon();
    doModified(imgLargeIcon);
}

void TfrmShortCutEd::sbIconClick() {
    const std::string path = AskIconFile ? AskIconFile() : std::string();
    if (!path.empty()) TakeIconFile(path);
}

void TfrmShortCutEd::sbDbIconClick() {
    if (!Connection || !OpenDatabases()) return;
    TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(Connection, true);
    if (!session) return;
    TfrmDbIconPopup picker(session, this);
    // The popup opens with its top left at the preview's lower left corner, in screen coordinates.
    const QPoint corner = imgLargeIcon->mapToGlobal(QPoint(0, imgLargeIcon->height()));
    TRPL_KEY chosen;
    if (!picker.Show(QRect(corner, QSize(192, 225)), TRPL_KEY{}, true, chosen) || chosen.IsEmpty()) return;
    const int index = session->IconImageIndex(chosen);
    // One index addresses both image lists, so a key without an image must stop here, before
    // either icon is replaced.
    if (index < 0) return;
    LargeIcon = session->GetLargeImages().Picture(index);
    SmallIcon = session->GetSmallImages().Picture(index);
    IconChosen = true;
    ShowLargeIcon();
    doModified(imgLargeIcon);
}

}  // namespace kx
