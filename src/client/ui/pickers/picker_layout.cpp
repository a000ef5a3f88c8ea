/*
 * Builds and maintains the parts pickers have in common: the window layout, the busy indicator,
 * hot tracking, the text over an empty list and the cutting of signals on teardown. The functions
 * keep no state of their own; the empty-list label is found again by its object name among the
 * viewport's children.
 */
#include "client/ui/pickers/picker_layout.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QLabel>
#include <QTreeView>
#include <QProgressBar>
#include <QPushButton>

#include "client/core/options/kartex_conf.h"
#include "common/language/language_manager.h"

namespace kx {

void LayOutPicker(QWidget* form, QWidget* search, QWidget* body, QPushButton* ok, QPushButton* cancel,
                  std::initializer_list<QWidget*> bottomLeft) {
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(search);
    // The stretch factor of 1 gives the body the spare height when the window grows.
    layout->addWidget(body, 1);
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : bottomLeft) buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    ok->setDefault(true);
    form->setMinimumSize(400, 320);
}

QProgressBar* NewPickerProgress(QWidget* parent) {
    auto* progress = new QProgressBar(parent);
    progress->setObjectName("anProgress");
    // Equal limits of 0 put a QProgressBar into its busy mode, without a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(16, 16);
    progress->hide();
    return progress;
}

void SetPickerHotTrack(std::initializer_list<QWidget*> lists) {
    const bool on = KartexConf().useHotTrack;
    for (QWidget* list : lists)
        if (auto* view = qobject_cast<QAbstractItemView*>(list)) {
            view->setMouseTracking(on);
            // Hover is set on the viewport because that is the widget an item view paints its rows
            // on.
            view->viewport()->setAttribute(Qt::WA_Hover, on);
        }
}

void ShowEmptyListText(QTreeView* list, const std::string& text) {
    QWidget* viewport = list->viewport();
    auto* label = viewport->findChild<QLabel*>("lbEmptyList", Qt::FindDirectChildrenOnly);
    bool shown = false;
    // Looks at top-level rows and stops at the first visible one; a list whose rows are all hidden
    // by a filter counts as empty.
    for (int row = 0; list->model() && row < list->model()->rowCount() && !shown; ++row)
        shown = !list->isRowHidden(row, QModelIndex());
    if (text.empty() || shown) {
        if (label) label->hide();
        return;
    }
    if (!label) {
        label = new QLabel(viewport);
        label->setObjectName("lbEmptyList");
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        // Lets clicks and wheel events through to the list beneath the label.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    label->setText(QString::fromStdString(text));
    // The label is in no layout, so its size is taken from the viewport anew on each call.
    label->setGeometry(viewport->rect());
    label->show();
}

// The order of the tests matters: a missing connection wins over loading, and loading over the
// empty text. An unknown emptyKey falls back to LS_EMPTY.
std::string EmptyListText(bool loading, bool connected, const char* emptyKey) {
    if (!connected) return LangConst("STR_NODBSELECTED", "Není vybrána databáze");
    if (loading) return LangConst("PG_LOADINGDATA", "Načítání dat...");
    if (std::string_view(emptyKey) == "LS_EMPTY_MS") return LangConst("LS_EMPTY_MS", "Žádné položky");
    if (std::string_view(emptyKey) == "PG_SEARCHING") return LangConst("PG_SEARCHING", "Hledám...");
    return LangConst("LS_EMPTY", "Žádné položky");
}

void DetachPickerLists(QWidget* form, std::initializer_list<QWidget*> lists) {
    for (QWidget* list : lists) {
        list->disconnect(form);
        // The selection model is a separate sender, so disconnecting the view doesn't cut its
        // signals.
        if (auto* view = qobject_cast<QAbstractItemView*>(list); view && view->selectionModel())
            view->selectionModel()->disconnect(form);
    }
}

}  // namespace kx
