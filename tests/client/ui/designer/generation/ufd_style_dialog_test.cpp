// The form style dialog: the stored choice preselected, a confirmed one
// stored, a cancelled one not.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include "client/ui/connections/client_data_module.h"
#include "client/ui/designer/generation/ufd_style_dialog.h"
#include "common/files/ini_file.h"
#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Opens the modal style dialog through ShowFormStyleDialog and answers it from a handler armed
// beforehand. Show copies what the dialog displays into the seen fields before the given action
// changes or closes it, so preselection and result can be checked separately. The choice lives in
// the desktop file, which SetUp places in a temporary folder, and it passes from one Show to the
// next within a test.
class FormDesignerStyleDialog : public ::testing::Test {
protected:
    void SetUp() override { frmDM().DesktopFileName = (dir / "user.dsk").string(); }
    void TearDown() override { frmDM().DesktopFileName.clear(); }
    // Shows the dialog; seen gets the preselection, then act answers it.
    int Show(std::function<void(TfrmUFDStyleDlg&)> act, bool& sysInfo) {
        // The handler must be armed first, since ShowFormStyleDialog does not return until the
        // dialog is answered.
        test::OnModal([&, act](QWidget* w) {
            auto* dialog = qobject_cast<TfrmUFDStyleDlg*>(w);
            ASSERT_TRUE(dialog);
            seenRow = dialog->Styles()->currentRow();
            seenSysInfo = dialog->AddSysInfo()->isChecked();
            seenCaption = dialog->windowTitle().toStdString();
            act(*dialog);
        });
        return ShowFormStyleDialog("Faktura", sysInfo);
    }
    test::TempDir dir;
    // Starts at -2 because a Qt list without a current row reports -1; a handler that never ran
    // can thus be told from an empty selection.
    int seenRow = -2;
    bool seenSysInfo = false;
    std::string seenCaption;
};

void Confirm(TfrmUFDStyleDlg& d) { d.findChild<QPushButton*>("sbOK")->click(); }

TEST_F(FormDesignerStyleDialog, AStoredPositionPastTheListSelectsTheFirst) {
    IniWriteInteger(frmDM().DesktopFileName, "Special.LastUsedFormStyle", "StyleID", 7);
    bool sysInfo = true;
    EXPECT_EQ(Show(Confirm, sysInfo), 0);
    EXPECT_EQ(seenRow, 0);
    // Passed in as true and returned as false: the value comes from the dialog's unticked box, not
    // from the caller's variable.
    EXPECT_FALSE(sysInfo);
    EXPECT_TRUE(seenCaption.ends_with(" - Faktura"));
}

TEST_F(FormDesignerStyleDialog, AConfirmedChoiceIsStoredAndPreselectedNextTime) {
    bool sysInfo = false;
    EXPECT_EQ(Show(
                  [](TfrmUFDStyleDlg& d) {
                      d.Styles()->setCurrentRow(1);
                      d.AddSysInfo()->setChecked(true);
                      Confirm(d);
                  },
                  sysInfo),
              1);
    EXPECT_TRUE(sysInfo);
    EXPECT_EQ(IniReadInteger(frmDM().DesktopFileName, "Special.LastUsedFormStyle", "StyleID", -1), 1);
    EXPECT_EQ(Show([](TfrmUFDStyleDlg& d) { d.findChild<QPushButton*>("sbCancel")->click(); }, sysInfo), -1);
    EXPECT_EQ(seenRow, 1);
    EXPECT_TRUE(seenSysInfo);
    // The variable still held true from the confirmed call, so this shows that a cancelled dialog
    // resets it, although the box was preselected.
    EXPECT_FALSE(sysInfo);
    EXPECT_EQ(IniReadInteger(frmDM().DesktopFileName, "Special.LastUsedFormStyle", "StyleID", -1), 1);
}

}  // namespace
}  // namespace kx
