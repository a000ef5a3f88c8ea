#pragma once
// The picture frame of the document host: shows a picture file through Qt's
// image readers (a format they lack counts as unknown) with zoom, fit to the
// window and scrolling; prints it and exchanges it with the clipboard.
#include <QFrame>
#include <QImage>
#include <QByteArray>

#include "client/ui/documents/doc_kind_frame.h"

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QScrollArea;

namespace kx {

// The zoom steps of a click: in grows by halves above 1 (at most 20) and by
// whole fractions below it; out the other way round, not below 0.001.
double ZoomInScale(double scale);
double ZoomOutScale(double scale);

class TfrmDocImage : public QFrame, public TDocKindFrame {
    Q_OBJECT
public:
    explicit TfrmDocImage(QWidget* parent = nullptr);

    void ClearDocument() override;
    bool LoadFromFile(const std::string& fileName) override;
    bool SaveToFile(const std::string& fileName) override;
    std::string OpenDialogFilter() const override;
    bool CanPrint() const override { return HasPicture(); }
    void Print(const std::string& title, bool direct) override;
    bool CanCopy() const override { return HasPicture(); }
    void CopyToClipboard() override;
    bool CanPaste() const override;
    bool ReadOnly() const override { return ReadOnly_; }
    void SetReadOnly(bool value) override { ReadOnly_ = value; }
    QMenu* ContextMenu() const override { return pumContext; }
    bool PasteFromClipboard(const std::string& fileName, std::string& ext) override;
    void UpdateStatus() override;

    bool HasPicture() const { return !Picture.isNull(); }
    const QImage& GetPicture() const { return Picture; }
    // The shown size relative to the picture's own.
    double Scale() const;
    void SetScale(double scale);
    void Fit();
    void ZoomIn() { SetScale(ZoomInScale(Scale())); }
    void ZoomOut() { SetScale(ZoomOutScale(Scale())); }
    bool ZoomFitOn() const;
    // Zoom mode: clicks zoom, fit is off.
    void SetZoomMode();
    // Draws the picture on a printer that is set up already.
    bool PrintTo(QPrinter& printer, const std::string& title);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPicture();
    void Place();

    QImage Picture;
    QByteArray Original;  // the file as loaded; written back unless pasted over
    QByteArray PastedFormat;
    double CurrentScale = 1;
    QAction* tbPickUp = nullptr;
    QAction* tbZoom = nullptr;
    QAction* tbZoomFit = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QLabel* Image = nullptr;
    QMenu* pumContext = nullptr;  // the tool buttons' actions
    bool ReadOnly_ = false;
};

}  // namespace kx
