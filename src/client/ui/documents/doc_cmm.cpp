#include "client/ui/documents/doc_cmm.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kx {

TfrmDocCmm::TfrmDocCmm(QWidget* parent) : QFrame(parent) {
    setObjectName("frmDocCmm");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    wbHtml = new QTextBrowser(this);
    wbHtml->setObjectName("wbHtml");
    // No border around the page; links are not followed from a preview.
    wbHtml->setFrameShape(QFrame::NoFrame);
    wbHtml->setOpenLinks(false);
    wbHtml->setOpenExternalLinks(false);
    layout->addWidget(wbHtml);
    ClearDocument();
    SetSelfModified(false);
}

void TfrmDocCmm::ClearDocument() {
    if (wbHtml->source().isEmpty() && wbHtml->document()->isEmpty()) return;
    wbHtml->setSource({});
    wbHtml->clear();
}

bool TfrmDocCmm::LoadFromFile(const std::string& fileName) {
    ClearDocument();
    const QString name = QString::fromStdString(fileName);
    const QFileInfo info(name);
    if (!info.exists()) return true;
    if (!info.isReadable()) return false;
    wbHtml->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    return true;
}

void TfrmDocCmm::UpdateStatus() {
    if (!StatusText) return;
    for (int panel : {2, 3, 4}) StatusText(panel, {});
}

}  // namespace kx
