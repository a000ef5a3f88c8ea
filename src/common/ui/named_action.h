#pragma once
// Actions of a window or frame: each carries its name, by which scripts,
// settings, tests and assistive tools find it, is owned by the widget and
// added to it, so its keys work while the widget holds the focus.
#include <QAction>
#include <QKeySequence>
#include <QString>

namespace kx {

QAction* AddNamedAction(QWidget* owner, const char* name, const QString& text = {}, const QKeySequence& key = {},
                        Qt::ShortcutContext context = Qt::WindowShortcut);

}  // namespace kx
