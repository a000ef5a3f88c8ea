#include "client/ui/connections/about_box.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "common/files/version_info.h"
#include "common/text/time_utils.h"

namespace kx {

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("frmAbout");
    setWindowTitle("O aplikaci");
    auto* layout = new QVBoxLayout(this);
    imLogo_ = new QLabel("Kartex");
    imLogo_->setObjectName("imLogo");
    imLogo_->setAlignment(Qt::AlignCenter);
    imLogo_->setMinimumSize(320, 120);
    QFont logoFont = imLogo_->font();
    logoFont.setPointSize(logoFont.pointSize() * 3);
    logoFont.setBold(true);
    imLogo_->setFont(logoFont);
    lbBuildCap_ = new QLabel;
    lbBuildCap_->setObjectName("lbBuildCap");
    lbBuild_ = new QLabel;
    lbBuild_->setObjectName("lbBuild");
    lbBuild_->hide();
    lbMessage_ = new QLabel;
    lbMessage_->setObjectName("lbMessage");
    lbLegal_ = new QLabel;
    lbLegal_->setObjectName("lbLegal");
    const TVersionInfo& version = ProgramVersionInfo();
    lbBuild_->setText(QString::fromStdString(version.GetFileVersion() + ", " +
                                             DateTimeToIsoStr("dd.mm.yyyy", version.GetFileDate())));
    lbLegal_->setText(QString::fromStdString(version.GetLegalCopyright()));
    for (QLabel* label : {imLogo_, lbBuildCap_, lbBuild_, lbMessage_, lbLegal_}) {
        layout->addWidget(label);
        label->installEventFilter(this);
    }
}

void TfrmAbout::UpdateMessage(const std::string& text) {
    lbMessage_->setText(QString::fromStdString(text));
    lbMessage_->repaint();
}

void TfrmAbout::UpdateCaptions(const std::string& buildCaption) {
    if (buildCaption.empty()) return;
    lbBuildCap_->setText(QString::fromStdString(buildCaption));
    lbBuild_->show();
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched != lbMessage_ && watched != lbLegal_ && !splash_) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::keyPressEvent(QKeyEvent* event) {
    if (!splash_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape)) {
        accept();
        return;
    }
    if (splash_) return;
    QDialog::keyPressEvent(event);
}

void TfrmAbout::reject() {
    if (!splash_) QDialog::reject();
}

TfrmAbout* ShowAbout(bool splash, QWidget* parent) {
    auto* box = new TfrmAbout(parent);
    box->SetSplash(splash);
    if (splash) {
        box->show();
        box->repaint();
        QCoreApplication::processEvents();
        return box;
    }
    box->exec();
    delete box;
    return nullptr;
}

}  // namespace kx
