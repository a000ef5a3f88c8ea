#pragma once
// The audio and video frame of the document host: the player's buttons, the
// video drawn in the document panel at a chosen or fitted zoom, a position
// bar and the status panels; a sound shows its kind, size and length.
#include <QFrame>
#include <QImage>
#include <QRect>

#include <cstdint>

#include "client/ui/documents/doc_kind_frame.h"

class QAction;
class QLabel;
class QMenu;
class QSlider;
class QTimer;

namespace kx {

class TMediaPlayer2;

class TfrmDocMedia : public QFrame, public TDocKindFrame {
    Q_OBJECT
public:
    explicit TfrmDocMedia(QWidget* parent = nullptr);
    ~TfrmDocMedia() override;

    void LanguageChanged() override;
    QMenu* ContextMenu() const override { return pumContext; }
    void ClearDocument() override;
    bool LoadFromFile(const std::string& fileName) override;
    bool SaveToFile(const std::string&) override { return false; }
    std::string OpenDialogFilter() const override;
    void UpdateStatus() override;

    bool Loaded() const { return Loaded_; }
    // The video's own rectangle; empty for sound.
    QRect VideoRect() const { return VideoRect_; }
    int Scale() const;
    void SetScale(int percent);
    void Fit();
    // The rectangle of pDocument the video is drawn in.
    QRect DisplayRect() const { return Display; }

    TMediaPlayer2* MediaPlayer;
    QAction* tbZoomFit;
    QWidget* pDocument;
    QLabel* lbFileInfo;
    QSlider* tbPosition;
    QTimer* TimerPosition;
    QMenu* pumContext;
    QAction *miZoom50, *miZoom100, *miZoom200, *miZoomFit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowPosition();
    void UpdatePositionPanel();
    void UpdateZoomPanel();
    void Relayout();
    QString FileInfo() const;

    std::string FileName;
    int64_t Length = 0;
    QRect VideoRect_, Display;
    QImage Frame;
    bool Loaded_ = false, Dragging = false;
};

}  // namespace kx
