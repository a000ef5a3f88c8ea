#pragma once
// The painting of the system edit grid's rows (a delegate of the grid) and
// the colours it paints with, which the preview captions share.
#include <QColor>
#include <QPalette>

namespace kx {

class TfrmObjects4;

// The grid's colour roles: its own, its grid lines, its tree lines (group
// rows and captions close with them) and the focused cell.
struct TSysEditColours {
    QColor Grid, GridLine, TreeLine, Focus;
};
TSysEditColours SysEditColours(const QPalette& palette);

void InstallSysEditPainting(TfrmObjects4& window);

}  // namespace kx
