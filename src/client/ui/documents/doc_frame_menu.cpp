// The document host's read-only switch, and what it does for a window of its
// own: the per-kind frame's popup menu in the window's Edit menu and the
// focus on the shown document.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "client/ui/documents/doc_frame.h"
#include "client/ui/documents/doc_kind_frame.h"
#include "client/ui/documents/open_with_menu.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

// The Edit menu's own items: cut, copy, paste and a separator.
constexpr int kEditMenuOwnItems = 4;

// The second top-level menu of the window's menu bar, or null.
QMenu* EditMenuOf(QWidget* window) {
    const auto* bar = window ? window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!bar || bar->actions().size() < 2) return nullptr;
    return bar->actions()[1]->menu();
}

}  // namespace

void TfrmDocFrame::FocusKindFrame() {
    if (!KindWidget) return;
    for (QWidget* child : KindWidget->findChildren<QWidget*>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && child->isVisibleTo(KindWidget)) {
            child->setFocus();
            return;
        }
    }
}

void TfrmDocFrame::SetReadOnly(bool value) {
    ReadOnly_ = value;
    edData->setReadOnly(value);
    if (KindFrame) KindFrame->SetReadOnly(value);
    UpdateStatusBar();
    UpdateActions();
}

void TfrmDocFrame::MergeContextMenu() {
    delete MergedMenu.data();
    QMenu* edit = EditMenuOf(window());
    if (!edit) return;
    const QList<QAction*> items = edit->actions();
    for (qsizetype i = kEditMenuOwnItems; i < items.size(); ++i) edit->removeAction(items[i]);
    QMenu* popup = KindFrame ? KindFrame->ContextMenu() : nullptr;
    if (Destroying || !popup) return;
    auto* more = new QMenu(QString::fromStdString(LangConst("MI_MOREITEMS")), edit);
    more->setObjectName("miMoreItems");
    // Copied afresh whenever it opens, so check marks follow the frame's.
    const QPointer<QMenu> source(popup);
    const auto copy = [more, source] {
        if (source) CopyMenuItems(more, *source, *more, true);
    };
    copy();
    connect(more, &QMenu::aboutToShow, more, copy);
    edit->addMenu(more);
    MergedMenu = more;
}

}  // namespace kx
