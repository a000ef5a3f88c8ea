#pragma once
// The client's application object, the last handler of every event and of
// every slot a signal runs: an exception that leaves one is shown in the
// program's error box and the client goes on, its windows and their unsaved
// edits as they were, instead of ending.
#include <QApplication>

namespace kx {

class TKartexApplication : public QApplication {
public:
    TKartexApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void ShowLeftException(const QObject* receiver);

    // An event that fails again while its box is open (a paint under the
    // box) is not shown a second time, so boxes do not pile up.
    bool showing_ = false;
};

}  // namespace kx
