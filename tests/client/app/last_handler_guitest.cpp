// The client's last handler: an exception that leaves a slot of a click or
// a timer's slot shows the program's error box with its class and text, and
// the event loop goes on with the window and its unsaved edit as they were.
// The program's own application object runs these tests.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <string>

#include "client/app/kartex_application.h"
#include "common/logging/errors.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/gui_hooks.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

[[noreturn]] void ThrowConvertError() { throw EConvertError("Invalid date-time value 2958468"); }

TEST(LastHandler, AnExceptionFromASlotOrATimerIsShownAndTheClientGoesOn) {
    struct TCase {
        const char* name;
        // Makes the slot run that throws; the button is the window's.
        std::function<void(QPushButton&)> start;
        const char* sender;
    } cases[] = {
        {"slot",
         [](QPushButton& button) {
             QObject::connect(&button, &QPushButton::clicked, &button, [] { ThrowConvertError(); });
             QTest::mouseClick(&button, Qt::LeftButton);
         },
         "QPushButton"},
        {"timer",
         [](QPushButton& button) {
             auto* timer = new QTimer(&button);
             timer->setSingleShot(true);
             QObject::connect(timer, &QTimer::timeout, &button, [] { ThrowConvertError(); });
             timer->start(0);
         },
         "QTimer"},
    };
    for (const TCase& c : cases) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new QLineEdit;
        auto* button = new QPushButton("Jdi");
        layout->addWidget(edit);
        layout->addWidget(button);
        window.show();
        edit->setText("neuložená změna");
        std::string text, detail;
        bool shown = false;
        test::OnModal([&](QWidget* modal) {
            auto* box = qobject_cast<TfrmMessageDlg2*>(modal);
            ASSERT_NE(box, nullptr) << c.name;
            shown = true;
            text = box->lbText->text().toStdString();
            detail = box->lbDetail->text().toStdString();
            box->reject();
        });
        c.start(*button);
        ASSERT_TRUE(test::WaitUntil([&] { return shown && !MsgDlgShowing(); })) << c.name;
        EXPECT_NE(text.find("EConvertError"), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(text.find("Invalid date-time value 2958468"), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(detail.find(c.sender), std::string::npos) << c.name << ": " << detail;
        // The loop goes on: the window keeps its edit and answers later events.
        bool later = false;
        QTimer::singleShot(0, [&] { later = true; });
        EXPECT_TRUE(test::WaitUntil([&] { return later; })) << c.name;
        EXPECT_TRUE(window.isVisible()) << c.name;
        EXPECT_EQ(edit->text().toStdString(), "neuložená změna") << c.name;
    }
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) {
    // Test discovery runs the program outside CTest's environment too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    kx::TKartexApplication app(argc, argv);
    kx::InstallGuiHooks();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
