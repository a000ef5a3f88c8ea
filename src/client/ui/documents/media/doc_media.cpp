#include "client/ui/documents/media/doc_media.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QVideoFrame>

#include <cmath>

#include "client/ui/documents/media/media_player.h"
#include "client/ui/documents/media/mci_time.h"
#include "common/files/file_formats.h"
#include "common/files/file_utils.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

constexpr uint32_t kMediaKinds = fk::Video | fk::Audio;
constexpr int kMaxVideoSide = 3200;

QString Lang(const char* key, const char* czech) { return QString::fromStdString(LangConst(key, czech)); }

}  // namespace

TfrmDocMedia::TfrmDocMedia(QWidget* parent) : QFrame(parent) {
    setObjectName("frmDocMedia");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* tools = new QToolBar(this);
    tools->setObjectName("ToolBarTools");
    MediaPlayer = new TMediaPlayer2(tools);
    tools->addWidget(MediaPlayer);
    tools->addSeparator();
    tbZoomFit = tools->addAction(QString());
    tbZoomFit->setObjectName("tbZoomFit");
    tbZoomFit->setCheckable(true);
    tbZoomFit->setChecked(true);
    layout->addWidget(tools);
    pDocument = new QWidget(this);
    pDocument->setObjectName("pDocument");
    pDocument->setAutoFillBackground(true);
    pDocument->setBackgroundRole(QPalette::Base);
    pDocument->setFocusPolicy(Qt::TabFocus);
    pDocument->installEventFilter(this);
    lbFileInfo = new QLabel(pDocument);
    lbFileInfo->setObjectName("lbFileInfo");
    lbFileInfo->move(8, 8);
    lbFileInfo->hide();
    layout->addWidget(pDocument, 1);
    tbPosition = new QSlider(Qt::Horizontal, this);
    tbPosition->setObjectName("tbPosition");
    tbPosition->setPageStep(10);
    tbPosition->setEnabled(false);
    layout->addWidget(tbPosition);
    TimerPosition = new QTimer(this);
    TimerPosition->setInterval(200);

    pumContext = new QMenu(this);
    pumContext->setObjectName("pumContext");
    QMenu* zoom = pumContext->addMenu(QString());
    zoom->setObjectName("miZoom");
    auto* group = new QActionGroup(this);
    const auto item = [&](const char* name, int tag) {
        QAction* a = zoom->addAction(QString("%1%").arg(tag));
        a->setObjectName(name);
        a->setCheckable(true);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, tag] {
            tbZoomFit->setChecked(false);
            SetScale(tag);
        });
        return a;
    };
    miZoom50 = item("miZoom50", 50);
    miZoom100 = item("miZoom100", 100);
    miZoom200 = item("miZoom200", 200);
    zoom->addSeparator();
    miZoomFit = zoom->addAction(QString());
    miZoomFit->setObjectName("miZoomFit");
    miZoomFit->setCheckable(true);
    miZoomFit->setChecked(true);
    group->addAction(miZoomFit);
    pDocument->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pDocument, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pumContext->popup(pDocument->mapToGlobal(at)); });
    connect(miZoomFit, &QAction::triggered, this, [this] {
        tbZoomFit->setChecked(true);
        Fit();
    });
    connect(tbZoomFit, &QAction::triggered, this, [this](bool down) {
        if (down) {
            miZoomFit->setChecked(true);
            Fit();
        } else {
            miZoom100->trigger();
        }
    });
    connect(tbPosition, &QSlider::valueChanged, this, [this](int value) {
        if (!Loaded_ || !tbPosition->isSliderDown()) return;
        Dragging = true;
        MediaPlayer->SetPosition(value);
        Dragging = false;
    });
    connect(TimerPosition, &QTimer::timeout, this, [this] { FollowPosition(); });
    MediaPlayer->OnNotify = [this] { FollowPosition(); };
    MediaPlayer->OnPostClick = [this](TMediaPlayer2::TButton button) {
        if (button == TMediaPlayer2::btStop) MediaPlayer->Rewind();
        if (button != TMediaPlayer2::btPlay && button != TMediaPlayer2::btPause) return;
        // After play, and after a pause that resumed, the position follows.
        if (MediaPlayer->Mode() == TMediaPlayer2::mpPlaying) TimerPosition->start();
        else TimerPosition->stop();
    };
    MediaPlayer->OnVideoFrame = [this](const QVideoFrame& frame) {
        if (!Loaded_) return;
        Frame = frame.toImage();
        if (VideoRect_.isEmpty() && !MediaPlayer->VideoSize().isEmpty()) {
            VideoRect_ = QRect(QPoint(), MediaPlayer->VideoSize());
            tbZoomFit->setEnabled(true);
            Relayout();
            UpdateStatus();
        }
        pDocument->update();
    };
    LanguageChanged();
    ClearDocument();
    SetSelfModified(false);
}

TfrmDocMedia::~TfrmDocMedia() {
    MediaPlayer->OnNotify = nullptr;
    MediaPlayer->OnVideoFrame = nullptr;
    ClearDocument();
}

void TfrmDocMedia::LanguageChanged() {
    tbZoomFit->setText(QString::fromStdString(LangProperty("TfrmDocMedia.tbZoomFit.Caption", "Přizpůsobit")));
    miZoomFit->setText(tbZoomFit->text());
    pumContext->actions().front()->setText(
        QString::fromStdString(LangProperty("TfrmDocMedia.miZoom.Caption", "Zvětšení")));
    MediaPlayer->LanguageChanged();
    UpdateStatus();
}

void TfrmDocMedia::ClearDocument() {
    MediaPlayer->Close();
    TimerPosition->stop();
    Loaded_ = false;
    Length = 0;
    VideoRect_ = {};
    Frame = {};
    tbPosition->setValue(0);
    tbPosition->setEnabled(false);
    tbZoomFit->setEnabled(false);
    pDocument->update();
}

bool TfrmDocMedia::LoadFromFile(const std::string& fileName) {
    ClearDocument();
    const QString name = QString::fromStdString(fileName);
    if (!QFileInfo::exists(name)) return true;
    if (!MediaPlayer->Open(name)) {
        ClearDocument();
        return false;
    }
    FileName = fileName;
    const QSize size = MediaPlayer->HasVideo() ? MediaPlayer->VideoSize() : QSize();
    if (size.isValid() && size.width() <= kMaxVideoSide && size.height() <= kMaxVideoSide)
        VideoRect_ = QRect(QPoint(), size);
    tbZoomFit->setEnabled(!VideoRect_.isEmpty());
    Length = MediaPlayer->Length();
    Loaded_ = true;
    tbPosition->setMaximum(static_cast<int>(Length));
    tbPosition->setEnabled(true);
    Relayout();
    UpdateStatus();
    return true;
}

std::string TfrmDocMedia::OpenDialogFilter() const {
    return LangConst("FF_ALL_SUPPORTED", "Všechny podporované soubory") + "|" +
           GetFileFormatsFilter(kMediaKinds, true, 0, true) + "|" + GetFileFormatsFilter(kMediaKinds, false, 0, true) +
           "|" + LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*");
}

int TfrmDocMedia::Scale() const {
    if (!Loaded_ || VideoRect_.isEmpty()) return 100;
    return static_cast<int>(std::min(std::lround(Display.width() * 100.0 / VideoRect_.width()),
                                     std::lround(Display.height() * 100.0 / VideoRect_.height())));
}

void TfrmDocMedia::SetScale(int percent) {
    if (!Loaded_ || VideoRect_.isEmpty()) return;
    const QSize size(static_cast<int>(std::lround(VideoRect_.width() * percent / 100.0)),
                     static_cast<int>(std::lround(VideoRect_.height() * percent / 100.0)));
    Display = QRect(QPoint((pDocument->width() - size.width()) / 2, (pDocument->height() - size.height()) / 2), size);
    pDocument->update();
    UpdateZoomPanel();
}

void TfrmDocMedia::Fit() {
    if (!Loaded_ || VideoRect_.isEmpty()) return;
    const QRect bounds = pDocument->rect().adjusted(1, 1, -1, -1);
    SetScale(static_cast<int>(std::min(std::lround(bounds.width() * 100.0 / VideoRect_.width()),
                                       std::lround(bounds.height() * 100.0 / VideoRect_.height()))));
}

void TfrmDocMedia::Relayout() {
    if (!Loaded_) return;
    if (tbZoomFit->isChecked()) Fit();
    else SetScale(Scale());
}

void TfrmDocMedia::FollowPosition() {
    if (!Loaded_) return;
    if (!Dragging && !tbPosition->isSliderDown()) {
        const QSignalBlocker quiet(tbPosition);
        tbPosition->setValue(static_cast<int>(MediaPlayer->Position()));
    }
    UpdatePositionPanel();
    const bool playing = MediaPlayer->Mode() == TMediaPlayer2::mpPlaying;
    if (playing && tbPosition->value() >= tbPosition->maximum() && tbPosition->maximum() > 0) {
        MediaPlayer->Stop();
        MediaPlayer->Rewind();
    }
    if (playing) TimerPosition->start();
    else TimerPosition->stop();
}

QString TfrmDocMedia::FileInfo() const {
    const std::string ext = QFileInfo(QString::fromStdString(FileName)).suffix().toStdString();
    const int format = FindFileFormat(ext);
    if (!format) return {};
    const std::string_view description = FileFormatInfo(format).Description;
    return Lang("FF_FILEKIND", "Druh souboru:") + " " +
           QString::fromUtf8(description.data(), static_cast<qsizetype>(description.size())) + "\r\n" +
           Lang("FF_FILESIZE", "Velikost:") + " " +
           QString::fromStdString(FileSizeToStr(static_cast<double>(QFileInfo(QString::fromStdString(FileName)).size()))) +
           "\r\n" + Lang("STR_LENGTH", "Délka:") + " " +
           QString::fromStdString(MciTimeText(kMciFormatMilliseconds, Length, true));
}

void TfrmDocMedia::UpdateStatus() {
    if (!Loaded_) {
        lbFileInfo->hide();
        pDocument->setMinimumHeight(0);
        if (StatusText)
            for (int panel : {2, 3, 4}) StatusText(panel, {});
        return;
    }
    const QString info = FileInfo();
    lbFileInfo->setText(info);
    lbFileInfo->adjustSize();
    lbFileInfo->setVisible(VideoRect_.isEmpty() && !info.isEmpty());
    // A sound's panel holds its kind, size and length whole.
    pDocument->setMinimumHeight(lbFileInfo->isHidden() ? 0 : lbFileInfo->y() + lbFileInfo->height() + lbFileInfo->y());
    if (!StatusText) return;
    StatusText(2, VideoRect_.isEmpty()
                      ? std::string()
                      : QString("%1 x %2 px").arg(VideoRect_.width()).arg(VideoRect_.height()).toStdString());
    UpdatePositionPanel();
    UpdateZoomPanel();
}

void TfrmDocMedia::UpdatePositionPanel() {
    if (!StatusText) return;
    StatusText(3, Loaded_ ? MciTimeText(kMciFormatMilliseconds, MediaPlayer->Position(), false) + " / " +
                                MciTimeText(kMciFormatMilliseconds, Length, true)
                          : std::string());
}

void TfrmDocMedia::UpdateZoomPanel() {
    if (!StatusText) return;
    StatusText(4, VideoRect_.isEmpty() ? std::string() : QString("%1%").arg(Scale()).toStdString());
}

bool TfrmDocMedia::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pDocument) {
        if (event->type() == QEvent::Resize) Relayout();
        if (event->type() == QEvent::Paint && !Frame.isNull() && !Display.isEmpty()) {
            QPainter painter(pDocument);
            painter.drawImage(Display, Frame);
        }
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace kx
