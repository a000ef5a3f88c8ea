#include "client/ui/documents/media/media_player.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include "common/language/language_manager.h"

namespace kx {

namespace {

QStyle::StandardPixmap IconOf(TMediaPlayer2::TButton button) {
    switch (button) {
        case TMediaPlayer2::btPlay: return QStyle::SP_MediaPlay;
        case TMediaPlayer2::btPause: return QStyle::SP_MediaPause;
        case TMediaPlayer2::btStop: return QStyle::SP_MediaStop;
        case TMediaPlayer2::btNext: return QStyle::SP_MediaSkipForward;
        case TMediaPlayer2::btPrev: return QStyle::SP_MediaSkipBackward;
        case TMediaPlayer2::btStep: return QStyle::SP_MediaSeekForward;
        case TMediaPlayer2::btBack: return QStyle::SP_MediaSeekBackward;
        case TMediaPlayer2::btEject: return QStyle::SP_ArrowUp;
        default: return QStyle::SP_DialogNoButton;
    }
}

const char* const kButtonNames[] = {"btPlay", "btPause", "btStop", "btNext", "btPrev",
                                    "btStep", "btBack", "btRecord", "btEject"};

constexpr int64_t kStepMs = 5000;

QMediaPlayer* MakePlayer(QObject* owner) {
    ChooseMediaBackend();
    return new QMediaPlayer(owner);
}

}  // namespace

// Qt's GStreamer back end lacks pieces on a plain desktop and stops the
// program; the FFmpeg one plays from the library alone. A choice made in the
// environment stays.
void ChooseMediaBackend() {
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

TMediaPlayer2::TMediaPlayer2(QWidget* parent)
    : QWidget(parent), Player(MakePlayer(this)), Audio(new QAudioOutput(this)), Sink(new QVideoSink(this)) {
    setObjectName("MediaPlayer");
    Player->setAudioOutput(Audio);
    Player->setVideoSink(Sink);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int i = 0; i < kButtonCount; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(kButtonNames[i]);
        button->setAutoRaise(true);  // flat, highlighted under the mouse
        button->setIcon(style()->standardIcon(IconOf(static_cast<TButton>(i))));
        button->setEnabled(false);
        // The player records nothing.
        button->setVisible(i != btRecord);
        connect(button, &QToolButton::clicked, this, [this, i] { Click(static_cast<TButton>(i)); });
        layout->addWidget(button);
        Buttons[i] = button;
    }
    LanguageChanged();
    connect(Sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (frame.isValid() && VideoSize_.isEmpty()) VideoSize_ = frame.size();
        if (OnVideoFrame) OnVideoFrame(frame);
    });
    connect(Player, &QMediaPlayer::playbackStateChanged, this, [this] {
        if (OnNotify) OnNotify();
    });
}

TMediaPlayer2::~TMediaPlayer2() {
    OnNotify = nullptr;
    OnVideoFrame = nullptr;
    OnPostClick = nullptr;
}

bool TMediaPlayer2::Open(const QString& fileName, int waitMs) {
    Close();
    QEventLoop wait;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &wait, &QEventLoop::quit);
    const auto settled = [this] {
        const QMediaPlayer::MediaStatus s = Player->mediaStatus();
        return s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia || s == QMediaPlayer::BufferedMedia ||
               Player->error() != QMediaPlayer::NoError;
    };
    const QMetaObject::Connection status =
        connect(Player, &QMediaPlayer::mediaStatusChanged, &wait, [&] { if (settled()) wait.quit(); });
    const QMetaObject::Connection error = connect(Player, &QMediaPlayer::errorOccurred, &wait, &QEventLoop::quit);
    Player->setSource(QUrl::fromLocalFile(fileName));
    if (!settled()) {
        timeout.start(waitMs);
        wait.exec();
    }
    disconnect(status);
    disconnect(error);
    Opened = Player->error() == QMediaPlayer::NoError &&
             (Player->mediaStatus() == QMediaPlayer::LoadedMedia || Player->mediaStatus() == QMediaPlayer::BufferedMedia);
    if (!Opened) {
        Player->setSource({});
        return false;
    }
    const QSize resolution = Player->metaData().value(QMediaMetaData::Resolution).toSize();
    if (Player->hasVideo() && resolution.isValid()) VideoSize_ = resolution;
    for (int i = 0; i < kButtonCount; ++i) Buttons[i]->setEnabled(i != btRecord);
    return true;
}

void TMediaPlayer2::Close() {
    Player->stop();
    Player->setSource({});
    Opened = false;
    VideoSize_ = {};
    for (QToolButton* button : Buttons) button->setEnabled(false);
}

void TMediaPlayer2::Play() { Player->play(); }
void TMediaPlayer2::Pause() { Player->pause(); }
void TMediaPlayer2::Stop() { Player->stop(); }
void TMediaPlayer2::Rewind() { Player->setPosition(0); }
int64_t TMediaPlayer2::Position() const { return Player->position(); }
void TMediaPlayer2::SetPosition(int64_t ms) { Player->setPosition(ms); }
int64_t TMediaPlayer2::Length() const { return Player->duration(); }
bool TMediaPlayer2::HasVideo() const { return Player->hasVideo(); }

TMediaPlayer2::TMode TMediaPlayer2::Mode() const {
    if (!Opened) return mpNotReady;
    switch (Player->playbackState()) {
        case QMediaPlayer::PlayingState: return mpPlaying;
        case QMediaPlayer::PausedState: return mpPaused;
        default: return mpStopped;
    }
}

void TMediaPlayer2::LanguageChanged() {
    // In the button order; each is the button's name for assistive tools and its tip.
    const std::string texts[kButtonCount] = {
        LangConst("MP_PLAY", "Přehrát"),     LangConst("MP_PAUSE", "Pozastavit"),
        LangConst("MP_STOP", "Zastavit"),    LangConst("MP_NEXT", "Další stopa"),
        LangConst("MP_PREV", "Předchozí stopa"), LangConst("MP_STEP", "Krok vpřed"),
        LangConst("MP_BACK", "Krok zpět"),   LangConst("MP_RECORD", "Nahrávat"),
        LangConst("MP_EJECT", "Vysunout")};
    for (int i = 0; i < kButtonCount; ++i) {
        Buttons[i]->setAccessibleName(QString::fromStdString(texts[i]));
        Buttons[i]->setToolTip(QString::fromStdString(texts[i]));
    }
}

void TMediaPlayer2::Click(TButton button) {
    switch (button) {
        case btPlay: Play(); break;
        case btPause:
            if (Player->playbackState() == QMediaPlayer::PausedState) Play();
            else Pause();
            break;
        case btStop: Stop(); break;
        case btPrev: Rewind(); break;
        case btNext: SetPosition(Length()); break;
        case btStep: SetPosition(std::min(Length(), Position() + kStepMs)); break;
        case btBack: SetPosition(std::max<int64_t>(0, Position() - kStepMs)); break;
        case btEject: Close(); break;
        default: break;
    }
    if (OnPostClick) OnPostClick(button);
}

}  // namespace kx
