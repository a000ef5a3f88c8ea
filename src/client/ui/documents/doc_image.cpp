#include "client/ui/documents/doc_image.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "common/files/file_formats.h"

namespace kx {

double ZoomInScale(double scale) {
    if (scale >= 1) return scale + 0.5 > 20 ? scale : scale + 0.5;
    return std::min(1.0, 1 / (1 / scale - 1));
}

double ZoomOutScale(double scale) {
    if (scale > 1) return std::max(1.0, scale - 0.5);
    const double smaller = 1 / (1 / scale + 1);
    return smaller < 0.001 ? scale : smaller;
}

TfrmDocImage::TfrmDocImage(QWidget* parent) : QFrame(parent) {
    setObjectName("frmDocImage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar(this);
    tools->setObjectName("ToolBarTools");
    auto* group = new QActionGroup(this);
    tbPickUp = tools->addAction(tr("Pick up"));
    tbZoom = tools->addAction(tr("Zoom"));
    for (QAction* a : {tbPickUp, tbZoom}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    tbPickUp->setChecked(true);
    tools->addSeparator();
    tbZoomFit = tools->addAction(tr("Fit"));
    tbZoomFit->setCheckable(true);
    tbZoomFit->setChecked(true);
    connect(tbZoom, &QAction::triggered, this, [this] { SetZoomMode(); });
    connect(tbPickUp, &QAction::triggered, this, [this] {
        tbPickUp->setChecked(true);
        unsetCursor();
    });
    connect(tbZoomFit, &QAction::triggered, this, [this] {
        tbZoomFit->setChecked(true);
        if (tbZoom->isChecked()) tbPickUp->setChecked(true);
        unsetCursor();
        Fit();
    });
    layout->addWidget(tools);
    pumContext = new QMenu(this);
    pumContext->setObjectName("pumContext");
    pumContext->addActions({tbPickUp, tbZoom});
    pumContext->addSeparator();
    pumContext->addAction(tbZoomFit);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setBackgroundRole(QPalette::Base);
    Image = new QLabel;
    Image->setScaledContents(true);
    Image->installEventFilter(this);
    ScrollBox->setWidget(Image);
    ScrollBox->viewport()->installEventFilter(this);
    layout->addWidget(ScrollBox);
    ClearDocument();
}

void TfrmDocImage::SetZoomMode() {
    tbZoom->setChecked(true);
    tbZoomFit->setChecked(false);
    setCursor(Qt::CrossCursor);
}

bool TfrmDocImage::ZoomFitOn() const { return tbZoomFit->isChecked(); }

void TfrmDocImage::ClearDocument() {
    Picture = QImage();
    Original.clear();
    PastedFormat.clear();
    ShowPicture();
    SetScale(1);
}

bool TfrmDocImage::LoadFromFile(const std::string& fileName) {
    const QString name = QString::fromStdString(fileName);
    QFile file(name);
    if (!file.exists()) {
        ClearDocument();
        return true;
    }
    ClearDocument();
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull()) return false;
    Picture = std::move(picture);
    Original = bytes;
    ShowPicture();
    if (ZoomFitOn()) Fit();
    else SetScale(1);
    return true;
}

bool TfrmDocImage::SaveToFile(const std::string& fileName) {
    if (!HasPicture()) return false;
    const QString name = QString::fromStdString(fileName);
    bool saved = false;
    if (PastedFormat.isEmpty() && !Original.isEmpty()) {
        QFile file(name);
        saved = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(Original) == Original.size();
    } else {
        QImageWriter writer(name, PastedFormat);
        saved = writer.write(Picture);
    }
    if (saved) SetSelfModified(false);
    return saved;
}

std::string TfrmDocImage::OpenDialogFilter() const {
    return GetFileFormatsFilter(fk::Picture, true, 0, true) + "|" + GetFileFormatsFilter(fk::Picture, false, 0, true);
}

void TfrmDocImage::Print(const std::string& title, bool direct) {
    QPrinter printer;
    if (!direct) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) return;
    }
    PrintTo(printer, title);
}

bool TfrmDocImage::PrintTo(QPrinter& printer, const std::string& title) {
    if (!HasPicture()) return false;
    printer.setDocName(QString::fromStdString(title));
    const double screenDpiX = logicalDpiX(), screenDpiY = logicalDpiY();
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect target(0, 0, static_cast<int>(std::lround(Picture.width() * printer.logicalDpiX() / screenDpiX)),
                       static_cast<int>(std::lround(Picture.height() * printer.logicalDpiY() / screenDpiY)));
    painter.drawImage(target, Picture);
    return painter.end();
}

void TfrmDocImage::CopyToClipboard() {
    if (HasPicture()) QApplication::clipboard()->setImage(Picture);
}

bool TfrmDocImage::CanPaste() const {
    if (ReadOnly_) return false;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

bool TfrmDocImage::PasteFromClipboard(const std::string&, std::string& ext) {
    if (ReadOnly_) return false;
    const QImage pasted = QApplication::clipboard()->image();
    if (pasted.isNull()) return true;
    // A clipboard picture is a bitmap; it is kept as one.
    Picture = pasted;
    Original.clear();
    PastedFormat = "bmp";
    ext = "bmp";
    ShowPicture();
    if (ZoomFitOn()) Fit();
    else SetScale(1);
    return true;
}

void TfrmDocImage::UpdateStatus() {
    if (!StatusText) return;
    if (!HasPicture()) {
        for (int panel : {2, 3, 4}) StatusText(panel, {});
        return;
    }
    StatusText(2, std::to_string(Picture.width()) + " x " + std::to_string(Picture.height()) + " px");
    StatusText(3, std::to_string(Picture.depth()) + " bit");
    StatusText(4, std::to_string(std::lround(Scale() * 100)) + "%");
}

double TfrmDocImage::Scale() const { return HasPicture() ? CurrentScale : 1; }

void TfrmDocImage::SetScale(double scale) {
    if (!(scale > 0)) return;
    CurrentScale = scale;
    Place();
    if (StatusText && HasPicture()) StatusText(4, std::to_string(std::lround(Scale() * 100)) + "%");
}

void TfrmDocImage::Fit() {
    if (!HasPicture()) return;
    const QSize room = ScrollBox->viewport()->size();
    SetScale(std::min(static_cast<double>(room.width()) / Picture.width(),
                      static_cast<double>(room.height()) / Picture.height()));
}

void TfrmDocImage::ShowPicture() {
    Image->setPixmap(HasPicture() ? QPixmap::fromImage(Picture) : QPixmap());
    UpdateStatus();
}

void TfrmDocImage::Place() {
    if (!HasPicture()) {
        Image->resize(0, 0);
        return;
    }
    // Keep the view where it was, as fractions of the ranges.
    auto fraction = [](const QScrollBar* bar) {
        return bar->maximum() > 0 ? static_cast<double>(bar->value()) / bar->maximum() : 0.0;
    };
    const double fx = fraction(ScrollBox->horizontalScrollBar()), fy = fraction(ScrollBox->verticalScrollBar());
    Image->resize(static_cast<int>(std::lround(CurrentScale * Picture.width())),
                  static_cast<int>(std::lround(CurrentScale * Picture.height())));
    ScrollBox->setAlignment(Qt::AlignCenter);
    ScrollBox->horizontalScrollBar()->setValue(static_cast<int>(fx * ScrollBox->horizontalScrollBar()->maximum()));
    ScrollBox->verticalScrollBar()->setValue(static_cast<int>(fy * ScrollBox->verticalScrollBar()->maximum()));
}

void TfrmDocImage::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    if (ZoomFitOn()) Fit();
    else Place();
}

bool TfrmDocImage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image && event->type() == QEvent::MouseButtonPress && tbZoom->isChecked()) {
        ScrollBox->setFocus();
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) ZoomIn();
        else if (mouse->button() == Qt::RightButton) ZoomOut();
        return true;
    }
    if (watched == ScrollBox->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        QScrollBar* bar = ScrollBox->verticalScrollBar()->isVisible() ? ScrollBox->verticalScrollBar()
                                                                       : ScrollBox->horizontalScrollBar();
        bar->setValue(bar->value() - wheel->angleDelta().y() / 5);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace kx
