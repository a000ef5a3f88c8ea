#pragma once
// SIGTERM and SIGINT close a GUI program as the user would close it. The
// signal arrives as a byte on a socket pair and is handled on the GUI thread.
// A modal box would keep the closing waiting for an answer no one gives: the
// boxes open at the signal, and those that open later while the program
// closes, are dismissed as cancel.
#include <QObject>

#include <functional>

class QSocketNotifier;

namespace kx {

class TCloseOnSignals : public QObject {
public:
    // One at a time: the handlers of the two signals are the process's.
    explicit TCloseOnSignals(std::function<void()> close, QObject* parent = nullptr);
    ~TCloseOnSignals() override;

    // A signal came: the program is closing.
    bool Closing() const { return closing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SignalArrived();
    void CloseWhenUnwound();

    std::function<void()> close_;
    QSocketNotifier* notifier_ = nullptr;
    bool closing_ = false;
    // The loop level where the object was made: the program's own loop runs
    // one above it.
    int baseLoopLevel_ = 0;
};

// Dismisses every open modal window as cancel, the innermost first.
void DismissModalWindows();

}  // namespace kx
