/*
 * Feeds the dialog lists of zero, one and twenty entries and checks the OK button, the note and
 * the index it reports, then drives the refresh button. Forms builds the input. Each test makes
 * its own dialog, so no state carries over between them.
 */
#include "client/ui/framework/form_chooser.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace kx {
namespace {

// The default of -1 matches no index, so no entry is flagged; Forms(20, 7) flags form7.ifm alone.
TUserObjectForms Forms(int count, int defaultIndex = -1) {
    TUserObjectForms forms(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        forms[static_cast<size_t>(i)].Location = "form" + std::to_string(i) + ".ifm";
        forms[static_cast<size_t>(i)].Default = i == defaultIndex;
    }
    // Forms(0) gives an empty list, which has no first element to name.
    if (count > 0) forms[0].Name = "Karta";
    return forms;
}

TEST(FormChooser, OneFormIsCheckedAndChosen) {
    TfrmUFDFormSel dialog;
    dialog.FillChoices(Forms(1));
    EXPECT_TRUE(dialog.sbOK->isEnabled());
    EXPECT_TRUE(dialog.lbNoForm->isHidden());
    EXPECT_EQ(dialog.ChosenIndex(), 0);
}

TEST(FormChooser, NoFormsDisableOkAndShowTheNote) {
    TfrmUFDFormSel dialog;
    dialog.FillChoices({});
    EXPECT_FALSE(dialog.sbOK->isEnabled());
    EXPECT_FALSE(dialog.lbNoForm->isHidden());
    EXPECT_TRUE(dialog.sbContainer->isHidden());
    EXPECT_EQ(dialog.ChosenIndex(), -1);
}

TEST(FormChooser, TwentyFormsKeepTheDialogSizeAndScroll) {
    TfrmUFDFormSel dialog;
    const QSize before = dialog.size();
    dialog.FillChoices(Forms(20, 7));
    EXPECT_EQ(dialog.size(), before);
    // The content passes 400 pixels while the dialog keeps its size, so the surplus has to be
    // scrolled.
    EXPECT_GT(dialog.choices->height(), 400);
    EXPECT_EQ(dialog.ChosenIndex(), 7);
}

TEST(FormChooser, RefreshIsOfferedOnlyWithAHandler) {
    TfrmUFDFormSel dialog;
    EXPECT_FALSE(dialog.sbRefresh->isEnabled());
    dialog.SetRefresh([](TObjectFormSelect& d) { d.FillChoices(Forms(2, 1)); });
    ASSERT_TRUE(dialog.sbRefresh->isEnabled());
    dialog.sbRefresh->click();
    EXPECT_EQ(dialog.ChosenIndex(), 1);
    // Starts non-null, so the nullptr check below proves that the hook wrote to it.
    const QMetaObject* formClass = &QObject::staticMetaObject;
    EXPECT_FALSE(ObjectFormHook({}, formClass));
    EXPECT_EQ(formClass, nullptr);
}

}  // namespace
}  // namespace kx
