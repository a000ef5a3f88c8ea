// Files dragged onto the host from a file manager.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include "client/ui/documents/doc_frame.h"

namespace kx {

namespace {
QString FirstLocalFile(const QList<QUrl>& urls) {
    for (const QUrl& url : urls)
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}
}  // namespace

bool TfrmDocFrame::OpenDroppedFiles(const QList<QUrl>& urls) {
    const QString file = FirstLocalFile(urls);
    if (file.isEmpty() || !acOpen->isEnabled()) return false;
    LoadExternalFile(file.toStdString());
    return true;
}

void TfrmDocFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (acOpen->isEnabled() && event->mimeData()->hasUrls() && !FirstLocalFile(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
}

void TfrmDocFrame::dropEvent(QDropEvent* event) {
    if (event->mimeData()->hasUrls() && OpenDroppedFiles(event->mimeData()->urls())) event->acceptProposedAction();
}

}  // namespace kx
