// The object list's clipboard: copy and cut put the selected objects into
// the program's own clipboard (and their texts into the system one); paste
// hands them to the window's drop operations, onto the focused object or
// before it.
#include <QApplication>
#include <QClipboard>

#include "client/core/options/internal_clipboard.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/objects/objects_window.h"

namespace kx {
namespace {

// The texts of the rows, one line each, the columns separated by tabs.
QString ClipboardRowsText(const TVirtualStringTree& tree, const std::vector<PVirtualNode>& rows) {
    QStringList lines;
    const int columns = std::max(1, tree.ColumnCount());
    for (PVirtualNode row : rows) {
        QStringList cells;
        for (int column = 0; column < columns; ++column)
            cells << QString::fromStdString(tree.Text(row, tree.ColumnCount() == 0 ? -1 : column));
        lines << cells.join('\t');
    }
    return lines.join('\n');
}

}  // namespace

void TfrmObjects4::CopyToClipboard(bool cut) {
    if (!cut && vstSysEdit->hasFocus()) {
        // The grid's rows go to the system clipboard alone.
        QApplication::clipboard()->setText(ClipboardRowsText(*vstSysEdit, vstSysEdit->SelectedNodes()));
        return;
    }
    if (!vstTree->hasFocus()) return;
    TInternalClipboard& clipboard = InternalClipboard();
    clipboard.Clear();
    clipboard.SetFilled(OpenDatabase, cut);
    const std::vector<PVirtualNode> selected = SelectedObjectNodes();
    QStringList texts;
    for (PVirtualNode node : selected) {
        const TObjectData& data = *NodeData(node);
        clipboard.Add(data.Key, &data.ClassKey, data.ImageIndex, ObjectCaption(data));
        texts << QString::fromStdString(RecordText(data));
    }
    QApplication::clipboard()->setText(texts.join('\n'));
}

void TfrmObjects4::Paste(bool before) {
    PVirtualNode target = vstTree->FocusedNode();
    if (!target || !Nodes->Contains(target) || InternalClipboard().IsEmpty()) return;
    const QRect cell = vstTree->CellRect(target, 0);
    const QPoint point = vstTree->viewport()->mapToGlobal(QPoint(cell.left(), cell.bottom() + 2));
    const bool menu = !vstTree->hasFocus() || KartexConf().optBetweenObjectsMenu;
    // Without the menu: a cut moves (2), a copy duplicates (5).
    const int operation = menu ? 0 : InternalClipboard().IsCut() ? 2 : 5;
    if (PasteDrop) PasteDrop(operation, target, before, menu, point);
}

}  // namespace kx
