// The object selector edit offscreen: its named properties reach the
// picker, and its clear button empties the choice and tells the form.
#include <gtest/gtest.h>

#include <QWidget>

#include "client/ui/pickers/object_select_edit.h"
#include "common/ui/kx_form_base.h"

namespace kx {
namespace {

// Qt accepts setProperty for an undeclared name and merely stores the value. The checks therefore
// read the picker's own members, which change only if the edit really passes the value on.
TEST(ObjectSelectEdit, NamedPropertiesAreThePickersSettings) {
    QWidget form;
    auto* edit = new TSelectObjectEdit(&form);
    edit->setProperty("DefaultPlace", "#recent");
    edit->setProperty("FilterPlaces", "#data,#favorites");
    edit->setProperty("DataCondition", "obj.NAME='x'");
    // The two integers are set one by one and end up as the halves of one key, EditKey {17, -20}.
    edit->setProperty("InitKey_DB", 17);
    edit->setProperty("InitKey_ID", -20);
    edit->setProperty("DlgTitle", "Zákazník");
    TfrmObjectPopup2* picker = edit->Picker();
    EXPECT_EQ(picker->DefaultPlace, "#recent");
    EXPECT_EQ(picker->GetFilterPlaces(), "#data,#favorites");
    EXPECT_EQ(picker->DataCondition, "obj.NAME='x'");
    EXPECT_EQ(picker->EditKey.DbID, 17);
    EXPECT_EQ(picker->EditKey.ID, -20);
    EXPECT_EQ(picker->windowTitle().toStdString(), "Zákazník");
    EXPECT_EQ(edit->property("FilterPlaces").toString().toStdString(), "#data,#favorites");
}

TEST(ObjectSelectEdit, TheClearButtonEmptiesTheChoiceSetsClearedAndTellsTheForm) {
    TKxFormBase form;
    auto* edit = new TSelectObjectEdit(&form);
    // The selection is filled directly, which gives the button something to clear without opening
    // the picker.
    edit->Picker()->Selection.Key = {17, -20};
    edit->Picker()->Selection.Name = "Top";
    edit->setText("Top");
    int cleared = 0;
    // The counter catches a missing call as well as a doubled one, and the sender must be the
    // edit, not its inner button.
    edit->OnClearObject = [&](QObject* sender) {
        EXPECT_EQ(sender, edit);
        ++cleared;
    };
    ASSERT_NE(edit->ClearButton(), nullptr);
    edit->ClearButton()->Button()->click();
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(edit->GetCleared());
    EXPECT_TRUE(edit->property("Cleared").toBool());
    EXPECT_EQ(edit->text(), "");
    EXPECT_FALSE(edit->ValueSet());
    // An id of 0 stands for no object, so the data must be emptied together with the text.
    EXPECT_EQ(edit->SelectedData().object_id, 0);
}

}  // namespace
}  // namespace kx
