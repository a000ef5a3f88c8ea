#pragma once
// Answers the dialogs the data box window shows while a test drives it: the
// wait dialog of a data box call goes to OnWait (once per dialog), a
// message box is read (its text and details) and closed with its last
// button. It looks on the event loop, also inside the dialogs' own loops,
// so a box nobody expected is recorded instead of blocking the test.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/dialogs/wait_dialog.h"

namespace mailvault::test {

class TDialogWatch {
public:
    struct TBox {
        std::string Text, Detail;
    };

    TDialogWatch() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }

    std::function<void(kx::TfrmWaitDialog&)> OnWait;
    std::vector<TBox> Boxes;
    int Waits = 0;

private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* wait = qobject_cast<kx::TfrmWaitDialog*>(modal)) {
            if (!wait->isVisible() || wait->property("watched").toBool()) return;
            wait->setProperty("watched", true);
            ++Waits;
            if (OnWait) OnWait(*wait);
        } else if (auto* box = qobject_cast<kx::TfrmMessageDlg2*>(modal)) {
            Boxes.push_back({box->lbText->text().toStdString(), box->lbDetail->text().toStdString()});
            QTest::mouseClick(box->sbThird, Qt::LeftButton);
        }
    }

    QTimer timer_;
};

}  // namespace mailvault::test
