// The object selector edit offscreen: its named properties reach the
// picker, its clear button empties the choice and tells the form, and a
// stored form makes it in place of its placeholder.
#include <gtest/gtest.h>

#include <QWidget>

#include "client/ui/client_component_classes.h"
#include "client/ui/pickers/object_select_edit.h"
#include "common/files/component_text.h"
#include "common/ui/kx_form_base.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/model/component_model.h"

namespace kx {
namespace {

TEST(ObjectSelectEdit, NamedPropertiesAreThePickersSettings) {
    QWidget form;
    auto* edit = new TSelectObjectEdit(&form);
    edit->setProperty("DefaultPlace", "#recent");
    edit->setProperty("FilterPlaces", "#data,#favorites");
    edit->setProperty("DataCondition", "obj.NAME='x'");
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
    edit->Picker()->Selection.Key = {17, -20};
    edit->Picker()->Selection.Name = "Top";
    edit->setText("Top");
    int cleared = 0;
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
    EXPECT_EQ(edit->SelectedData().object_id, 0);
}

TEST(ObjectSelectEdit, AStoredFormMakesTheLiveEdit) {
    const char* text = R"(object frmDoc: TfrmUFDForm
  ClientWidth = 300
  ClientHeight = 100
  object soeCustomer: TSelectObjectEdit
    Left = 8
    Top = 8
    Width = 200
    Height = 21
    TabOrder = 0
  end
end
)";
    RegisterClientComponentClasses();
    QWidget root;
    LoadComponentText(&root, text);
    EXPECT_NE(qobject_cast<TSelectObjectEdit*>(FindComponent(&root, "soeCustomer")), nullptr);
}

}  // namespace
}  // namespace kx
