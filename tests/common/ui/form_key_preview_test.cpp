// A form's key preview: every key reaches OnKeyDown once, whether a control
// of the form or the form itself has it.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <vector>

#include "common/ui/kx_form_base.h"

namespace kx {
namespace {

struct PreviewedForm {
    PreviewedForm() {
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(edit);
        form.KeyPreview = true;
        form.OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { keys.push_back(key); };
    }
    // One key event, built where every call builds it: a key handled by a
    // control and a later one sent to the form share their address.
    static void Press(QWidget* to, int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(to, &e);
    }
    TKxFormBase form;
    QLineEdit* edit = new QLineEdit;
    std::vector<int> keys;
};

TEST(FormKeyPreview, EveryKeyReachesThePreviewOnce) {
    PreviewedForm f;
    PreviewedForm::Press(f.edit, Qt::Key_A);  // the edit takes it: it never comes up to the form
    PreviewedForm::Press(&f.form, Qt::Key_B);  // the form's own key at the same address
    PreviewedForm::Press(f.edit, Qt::Key_Escape);  // the edit leaves it: it comes up to the form
    PreviewedForm::Press(&f.form, Qt::Key_C);
    EXPECT_EQ(f.keys, (std::vector<int>{Qt::Key_A, Qt::Key_B, Qt::Key_Escape, Qt::Key_C}));
}

}  // namespace
}  // namespace kx
