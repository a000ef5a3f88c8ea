#pragma once
// Waiting for a blocking call (a web service that answers slowly) without
// freezing the program: the call runs on a thread of its own while the GUI
// thread goes on with its timers, repaints and replies. After a moment a
// modal wait dialog shows what is awaited, with a busy bar and "Storno".
#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kx {

struct TWaitTexts {
    std::string Caption;
    std::string Text;
    // Shown after Storno while the call comes to its end.
    std::string Cancelling;
};

class TfrmWaitDialog : public QDialog {
    Q_OBJECT
public:
    TfrmWaitDialog(const TWaitTexts& texts, std::function<void()> cancel, QWidget* parent = nullptr);

    bool Cancelled() const { return cancelled_; }

    QLabel* lbText;
    QProgressBar* pbBusy;
    QPushButton* btnCancel;

public slots:
    // Storno, Escape and the close button: the call is asked to end; the
    // dialog stays until it has.
    void reject() override;

private:
    std::function<void()> cancel_;
    std::string cancelling_;
    bool cancelled_ = false;
};

// Runs call beside the GUI thread and returns when it has ended; whether
// the user pressed Storno meanwhile (cancel, which must make the call end
// soon, was then run on the GUI thread). An exception of call is raised
// here again. One call waits at a time: a second one while the first runs
// raises EKxError, since both would reach the same library.
bool RunBesideWithWait(const std::function<void()>& call, const TWaitTexts& texts,
                       const std::function<void()>& cancel);

}  // namespace kx
