#pragma once
// TMediaPlayer2: the media frame's player, a row of flat buttons (play,
// pause, stop, previous, back, step, next, eject) over Qt's media player.
// Video frames go to the owner, which draws them in its display.
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QToolButton;
class QVideoFrame;
class QVideoSink;

namespace kx {

// The back end of every media player of the program (the media frame's, the
// reminders' sound): chosen before the first player exists.
void ChooseMediaBackend();

class TMediaPlayer2 : public QWidget {
    Q_OBJECT
public:
    enum TButton { btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject, kButtonCount };
    enum TMode { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };

    explicit TMediaPlayer2(QWidget* parent = nullptr);
    ~TMediaPlayer2() override;

    // Opens the file and waits until the player knows it; false when it
    // cannot play it (or does not answer within the wait).
    bool Open(const QString& fileName, int waitMs = 15000);
    void Close();
    bool IsOpen() const { return Opened; }
    void Play();
    void Pause();
    void Stop();
    void Rewind();
    int64_t Position() const;
    void SetPosition(int64_t ms);
    int64_t Length() const;
    TMode Mode() const;
    bool HasVideo() const;
    // The video's own size (empty for sound).
    QSize VideoSize() const { return VideoSize_; }
    QToolButton* Button(TButton button) const { return Buttons[button]; }
    // The buttons' names and tips in the user's language.
    void LanguageChanged();

    std::function<void(TButton)> OnPostClick;
    std::function<void()> OnNotify;
    std::function<void(const QVideoFrame&)> OnVideoFrame;

private:
    void Click(TButton button);

    QMediaPlayer* Player;
    QAudioOutput* Audio;
    QVideoSink* Sink;
    QToolButton* Buttons[kButtonCount] = {};
    QSize VideoSize_;
    bool Opened = false;
};

}  // namespace kx
