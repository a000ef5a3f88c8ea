// The time sheet's parameter dialog offscreen: identifiers that keep OK
// disabled, the kinds an entry stores, the pages and controls each kind
// shows, and what OK writes back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "client/ui/timesheet/dialogs/query_param_dialog.h"
#include "client/ui/timesheet/dialogs/query_param_kinds.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// Exercises TfrmQryPrmDlg by sending a TQueryParam in through Fill, changing the public controls
// and comparing what WriteBack puts into a parameter. One test goes through EditQueryParam
// instead. That call blocks while the dialog is open, so its test::OnModal handler has to be
// registered beforehand. Elsewhere the dialog is never shown, which is why the checks ask a tab or
// a control whether it is hidden and not whether it is visible: isVisible() is false for every
// child of an unshown window.
bool AdvancedShown(const TfrmQryPrmDlg& dialog) {
    return dialog.pcMain->isTabVisible(dialog.pcMain->indexOf(dialog.tsAdvanced));
}

// SqlExpr gets a recognisable text that the tests never edit, so a WriteBack that rebuilt the
// parameter from scratch would be noticed by its loss.
TQueryParam Param(uint8_t type, const std::string& special = {}) {
    TQueryParam param;
    param.Name = "P";
    param.Type = type;
    param.Special = special;
    param.SqlExpr = "X IN (%s)";
    return param;
}

TEST(QueryParamDialog, IdentifiersMustStartWithAnAsciiLetter) {
    test::QtApp();
    TfrmQryPrmDlg dialog;
    // Blanks are not trimmed before the check, so " a" fails although a letter follows. "Číslo"
    // fails on its accented first letter while "Cislo" passes, and "Z9_" shows that digits and
    // underscores are fine after the first character.
    const std::pair<const char*, bool> cases[] = {
        {"1a", false}, {"_x", false}, {"Číslo", false}, {" a", false}, {"", false}, {"   ", false},
        {"a", true},   {"Cislo", true}, {"Z9_", true},
    };
    // One dialog serves all the cases, so the step from "   " to "a" also shows that a disabled OK
    // comes back.
    for (const auto& [text, enabled] : cases) {
        dialog.edID->setText(QString::fromUtf8(text));
        EXPECT_EQ(dialog.sbOK->isEnabled(), enabled) << text;
    }
    // Leaving the identifier names an empty caption after it.
    dialog.edID->setText("Datum");
    // Called directly because the dialog is not shown and no focus moves that would trigger it.
    dialog.edIDExit();
    EXPECT_EQ(dialog.edName->text(), "Datum");
    // The caption already holds "Datum" by now, so a second identifier must not overwrite it.
    dialog.edID->setText("Jine");
    dialog.edIDExit();
    EXPECT_EQ(dialog.edName->text(), "Datum");
}

TEST(QueryParamDialog, StringSetAndSqlKeepTheirKindWhenNoEntryIsChosen) {
    test::QtApp();
    // Entry is the index expected in cbKind, with -1 for no entry. Type and Special are the values
    // expected after WriteBack, which may differ from the input: an integer with "MULTI" selects
    // entry 0 and is stored as "OBJECT".
    struct TCase {
        TQueryParam In;
        int Entry;
        bool Advanced, Formats;
        uint8_t Type;
        std::string Special;
    } const cases[] = {
        {Param(qptStringSet), -1, true, false, qptStringSet, ""},
        {Param(qptSql), -1, true, false, qptSql, ""},
        {Param(qptInteger, "CLASS"), 1, false, false, qptInteger, "CLASS"},
        {Param(qptInteger, "MULTI"), 0, false, false, qptInteger, "OBJECT"},
        {Param(qptString), 6, true, false, qptString, ""},
        {Param(qptText), 7, false, false, qptText, ""},
        {Param(qptFloat), 9, true, true, qptFloat, ""},
        {Param(qptDateTime), 10, true, true, qptDateTime, ""},
        {Param(qptDate), 11, true, true, qptDate, ""},
        {Param(qptTime), 12, true, true, qptTime, ""},
    };
    for (const TCase& c : cases) {
        TfrmQryPrmDlg dialog;
        dialog.Fill(c.In);
        EXPECT_EQ(dialog.cbKind->currentIndex(), c.Entry) << int(c.In.Type) << c.In.Special;
        EXPECT_EQ(AdvancedShown(dialog), c.Advanced) << int(c.In.Type);
        EXPECT_EQ(!dialog.edDTFormat->isHidden(), c.Formats) << int(c.In.Type);
        // Starts as a copy of the input because WriteBack changes a parameter in place; fields it
        // does not touch keep what the copy brought along.
        TQueryParam out = c.In;
        dialog.WriteBack(out);
        EXPECT_EQ(out.Type, c.Type) << int(c.In.Type);
        EXPECT_EQ(out.Special, c.Special) << int(c.In.Type);
        // The fields the dialog does not show stay.
        EXPECT_EQ(out.SqlExpr, "X IN (%s)");
    }
    // Choosing an entry stores it.
    TQueryParam set = Param(qptStringSet);
    TfrmQryPrmDlg dialog;
    dialog.Fill(set);
    // Entry 3 replaces both halves of the kind: the string set with an empty Special becomes
    // qptInteger with "RELATION".
    dialog.cbKind->setCurrentIndex(3);
    dialog.WriteBack(set);
    EXPECT_EQ(set.Type, qptInteger);
    EXPECT_EQ(set.Special, "RELATION");
}

TEST(QueryParamDialog, ValuesAreKeptOnlyWhereTheKindListsThem) {
    test::QtApp();
    TQueryParam param = Param(qptInteger);
    param.EnumItems = {{"1", "Jedna", true, {}}, {"2", "Dva", false, {}}};
    // The height is tied to this style: its edit is shown here, and the 80 comes back from
    // WriteBack as long as the style is qesSet.
    param.EnumStyle = qesSet;
    param.EnumSetHeight = 80;
    TfrmQryPrmDlg dialog;
    dialog.Fill(param);
    EXPECT_EQ(dialog.cbEnums->currentIndex(), 1);
    EXPECT_TRUE(!dialog.edEnumSetHeight->isHidden());
    TQueryParam out = param;
    dialog.WriteBack(out);
    ASSERT_EQ(out.EnumItems.size(), 2u);
    EXPECT_EQ(out.EnumItems[0].Text, "Jedna");
    EXPECT_TRUE(out.EnumItems[0].Selected);
    EXPECT_FALSE(out.EnumItems[1].Selected);
    EXPECT_EQ(out.EnumSetHeight, 80);
    // The simple style stores no height.
    dialog.cbEnumStyle->setCurrentIndex(qesSimple);
    // The same out is written again and still holds 80 from the first pass, so the 0 below proves
    // that the height is actively cleared and not just skipped.
    dialog.WriteBack(out);
    EXPECT_EQ(out.EnumSetHeight, 0);
    EXPECT_EQ(out.EnumItems.size(), 2u);
    // The kind text hides the enumeration page and drops the values.
    dialog.cbKind->setCurrentIndex(7);
    EXPECT_FALSE(AdvancedShown(dialog));
    dialog.WriteBack(out);
    EXPECT_EQ(out.Type, qptText);
    EXPECT_TRUE(out.EnumItems.empty());
    // Values are added and deleted through the list's actions.
    dialog.cbKind->setCurrentIndex(8);
    // The rows are still in the list although the text kind emptied EnumItems in the parameter.
    // The list starts from two values, so one deletion leaves 1.
    dialog.lvValues->setCurrentItem(dialog.lvValues->topLevelItem(0));
    // Refreshes the enabled state by hand after the current row has changed, before the action is
    // checked.
    dialog.acDelValueUpdate();
    EXPECT_TRUE(dialog.acDelValue->isEnabled());
    dialog.acDelValueExecute();
    EXPECT_EQ(dialog.lvValues->topLevelItemCount(), 1);
}

TEST(QueryParamDialog, OkWritesTheDialogBackAndCancelLeavesTheParameter) {
    test::QtApp();
    TQueryParam param = Param(qptString);
    // An empty name makes the dialog open with OK disabled; the handler has to enter an identifier
    // before its click can have an effect.
    param.Name.clear();
    test::OnModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmQryPrmDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->sbOK->isEnabled());
        dialog->edID->setText("Osoba");
        dialog->edDescr->setText("Kdo");
        // Entry 0 turns the string parameter into qptInteger with "OBJECT", so type and Special
        // are both seen to travel through OK.
        dialog->cbKind->setCurrentIndex(0);
        dialog->sbOK->click();
    });
    ASSERT_TRUE(EditQueryParam(param, QPoint(600, 300)));
    EXPECT_EQ(param.Name, "Osoba");
    EXPECT_EQ(param.Description, "Kdo");
    EXPECT_EQ(param.Special, "OBJECT");
    EXPECT_EQ(param.Type, qptInteger);

    // A handler is registered anew for the second dialog, again ahead of the blocking call.
    test::OnModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmQryPrmDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->edID->setText("Jiny");
        dialog->sbCancel->click();
    });
    EXPECT_FALSE(EditQueryParam(param, QPoint(600, 300)));
    EXPECT_EQ(param.Name, "Osoba");
}

TEST(QueryParamDialog, TheDialogStandsLeftOfItsPointInsideTheScreen) {
    test::QtApp();
    TfrmQryPrmDlg dialog;
    // With the right edge at 10 the dialog would begin left of the screen, and 100000 lies far
    // below it, so both coordinates have to be corrected.
    dialog.PlaceAt(QPoint(10, 100000));
    EXPECT_GE(dialog.x(), 0);
    EXPECT_GE(dialog.y(), 0);
    dialog.PlaceAt(QPoint(700, 50));
    // The point gives the right edge, frame included: a dialog 300 wide would stand at x = 400.
    // Its y is taken over unchanged because 50 needs no correction.
    EXPECT_EQ(dialog.x() + dialog.frameGeometry().width(), 700);
    EXPECT_EQ(dialog.y(), 50);
}

}  // namespace
}  // namespace kx
