#include "client/ui/objects/doc_preview_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/ui/documents/doc_frame.h"
#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"

namespace kx {

TDocPreviewPanel::TDocPreviewPanel(QWidget* parent, const QString& prefix) : QWidget(parent) {
    setObjectName("p" + prefix + "DocPreview");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Caption = new QWidget(this);
    Caption->setObjectName("p" + prefix + "DocPreviewCaption");
    Caption->setFixedHeight(16);
    auto* bar = new QHBoxLayout(Caption);
    bar->setContentsMargins(4, 1, 1, 1);
    Title = new QLabel(Caption);
    Title->setObjectName("lb" + prefix + "DocTitle");
    Title->setTextFormat(Qt::PlainText);
    CloseButton = new QToolButton(Caption);
    CloseButton->setObjectName("sbClose" + prefix + "DocPreview");
    CloseButton->setAutoRaise(true);
    CloseButton->setFixedSize(14, 14);
    CloseButton->setText("×");
    bar->addWidget(Title, 1);
    bar->addWidget(CloseButton);
    layout->addWidget(Caption);
    Container = new QWidget(this);
    Container->setObjectName("p" + prefix + "DocContainer");
    auto* inner = new QVBoxLayout(Container);
    inner->setContentsMargins(0, 0, 0, 0);
    NotAvailable = new QLabel(Container);
    NotAvailable->setAlignment(Qt::AlignCenter);
    NotAvailable->setTextFormat(Qt::PlainText);
    inner->addWidget(NotAvailable);
    layout->addWidget(Container, 1);
    setMinimumHeight(60);
    resize(width(), 100);
    LanguageChanged();
}

std::string TDocPreviewPanel::DefaultTitle() const {
    return LangProperty("TfrmObjects4." + FromQString(Title->objectName()) + ".Hint", "Náhled dokumentu");
}

void TDocPreviewPanel::LanguageChanged() {
    NotAvailable->setText(ToQString(LangConst("STR_NOTAVAILABLE", "Není k dispozici")));
    if (!Row) Title->setText(ToQString(DefaultTitle()));
}

void TDocPreviewPanel::Clear() {
    if (Frame) {
        Frame->hide();
        Frame->deleteLater();
        Frame = nullptr;
    }
    Row = nullptr;
    Title->setText(ToQString(DefaultTitle()));
    NotAvailable->show();
}

void TDocPreviewPanel::SetFrame(TfrmDocFrame* frame) {
    Frame = frame;
    if (!frame) return;
    NotAvailable->hide();
    frame->setParent(Container);
    Container->layout()->addWidget(frame);
    frame->show();
}

void TDocPreviewPanel::SetTitle(const std::string& title) { Title->setText(ToQString(title)); }

}  // namespace kx
