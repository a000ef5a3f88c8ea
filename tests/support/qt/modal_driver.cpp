#include "support/qt/modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kx::test {

namespace {

// Looks again every few milliseconds: a zero timer would keep the event loop
// spinning, taking the processor from the server the dialog waits on.
constexpr int kRetryMs = 5;

void Retry(std::function<void(QWidget*)> action, QDeadlineTimer deadline) {
    QTimer::singleShot(kRetryMs, [action = std::move(action), deadline]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) return action(modal);
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "no modal dialog appeared";
            return;
        }
        Retry(std::move(action), deadline);
    });
}

}  // namespace

void OnModal(std::function<void(QWidget*)> action) { Retry(std::move(action), QDeadlineTimer(10000)); }

void ClickOnModal(const char* buttonName) {
    OnModal([name = QString(buttonName)](QWidget* modal) {
        auto* button = modal->findChild<QAbstractButton*>(name);
        if (!button || !button->isVisible()) {
            ADD_FAILURE() << "no visible button " << name.toStdString();
            modal->close();
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    });
}

void KeyOnModal(Qt::Key key) {
    OnModal([key](QWidget* modal) { QTest::keyClick(modal, key); });
}

}  // namespace kx::test
