#pragma once
// The one modeless progress window of long operations: a caption, a status
// text and a bar, or an animated strip that moves on a timer while the
// amount of work is unknown.
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include <string>

namespace kx {

class TfrmProgress : public QWidget {
    Q_OBJECT
public:
    explicit TfrmProgress(bool stayOnTop);

    // One timer step: the hidden bar grows by the step (0 again from 100),
    // the strip image moves 13 pixels right (back to -39 past the strip).
    void Tick();
    void StartAnimation(int intervalMs, int step);
    void StopAnimation();

    QLabel* lbStatus;
    QProgressBar* ProgressBar;
    QWidget* pProgress;
    QLabel* imgBack;
    QLabel* imProgress;
    QTimer* TimerRepeat;

private:
    int step_ = 0;
    bool stayOnTop_ = false;
    bool raised_ = false;
};

// Shows the window (created on first use; stay-on-top when stayOnTop is set
// then), centred over control or else the screen. With a step other than -1
// and an interval above 0 the strip animates every interval milliseconds.
void ShowProgressForm(const std::string& caption, const std::string& status, QWidget* control, bool stayOnTop,
                      int intervalMs, int step);
// Stops the timer and releases the window.
void CloseProgressForm();
// The window while it is shown, else nullptr.
TfrmProgress* ProgressFormWindow();

}  // namespace kx
