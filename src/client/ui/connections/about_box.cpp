#include "client/ui/connections/about_box.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include "common/files/version_info.h"
#include "common/text/time_utils.h"

namespace kx {

namespace {

// The program's logo, drawn here so that the box needs no picture file.
QPixmap LogoPicture() {
    QPixmap picture(400, 150);
    QPainter painter(&picture);
    QLinearGradient background(0, 0, 0, picture.height());
    background.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    background.setColorAt(1, QColor(0x0b, 0x23, 0x45));
    painter.fillRect(picture.rect(), background);
    QFont font = painter.font();
    font.setPixelSize(56);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, "Kartex");
    return picture;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("frmAbout");
    setWindowTitle("O aplikaci");
    auto* layout = new QVBoxLayout(this);
    imLogo_ = new QLabel;
    imLogo_->setObjectName("imLogo");
    imLogo_->setPixmap(LogoPicture());
    imLogo_->setFixedSize(imLogo_->pixmap().size());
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
    // The logo gives the width; the box is centred on the screen.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QLabel* label : {lbBuildCap_, lbBuild_, lbMessage_, lbLegal_}) {
        label->setWordWrap(true);
        label->setContentsMargins(8, 0, 8, 0);
    }
}

void TfrmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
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
