// The actions on property values offscreen: the parameter texts, what an
// entered text stores, the Next rules of the pages, the confirmation and
// the value grids' editors.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "client/core/records/typed_values.h"
#include "client/ui/filters/calculator.h"
#include "common/language/language_manager.h"
#include "common/ui/virtual_tree/vt_button_links.h"
#include "group_actions_fixture.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

// Checks the property pages without a server: the tests read the sent commands and play the
// answers themselves. The first tests call the functions that build parameter texts and store
// entered text; the later ones walk the wizard from its action page over the confirmation to the
// command. Value builds a property value for the former, while Pick chooses a property for the
// latter from a list it feeds to the chooser. The last test announces focus changes by hand to see
// when a grid starts editing.
class GroupPropertyActions : public test::GroupActionsFixture {
protected:
    // Takes plain ints so that the cases can mix constants and numbers, and narrows them to the
    // record's 16-bit fields.
    static TObjPropData Value(int kind, int special, const std::string& data, const std::string& dataTo = {},
                              const std::string& extension = {}) {
        TObjPropData v;
        v.Kind = static_cast<int16_t>(kind);
        v.SpecialKind = static_cast<int16_t>(special);
        v.Data = data;
        v.DataTo = dataTo;
        v.Extension = extension;
        return v;
    }
    // Picks the property of that name in the chooser the field opens.
    static void Pick(TGroupChooserField& field, const std::string& name) {
        // Registered before the click below, which opens the chooser modally. The name is captured
        // by value because the function runs later, from inside that click.
        test::OnChooser([name](TListBox& b) {
            TPrcResponse r;
            r.StreamName = "properties";
            r.Stream = "<DATASET><R><PROPERTY_ID>-2</PROPERTY_ID><NAME>Mail</NAME><KIND>0</KIND></R>"
                       "<R><PROPERTY_ID>-7</PROPERTY_ID><NAME>Range</NAME><KIND>1</KIND><SPECIAL_KIND>2</SPECIAL_KIND>"
                       "</R></DATASET>";
            // Stands in for the server's answer. It must come before the row is looked up, as the
            // list has no Mail or Range until then.
            b.ProcessStream(r);
            b.vstList->SetFocusedNode(test::ChooserRow(b, name));
            b.Choose();
        });
        field.Button->click();
    }
};

TEST_F(GroupPropertyActions, TheAddParametersFollowTheValueKind) {
    struct Case {
        const char* what;
        TObjPropData value;
        int condition;
        const char* params;
    };
    // The cases pin down which parts are left out: DataTo without a range even if the record holds
    // 5, the extension of a date, and Data when the text is only blanks. Condition is sent in
    // every case, also as 0.
    const Case cases[] = {
        {"condition 2", Value(vkString, 0, "Ab"), 2, "PropDB=0,PropID=-2,Data=Ab,Condition=2"},
        {"no range, no DataTo", Value(vkInteger, 0, "3", "5"), 0, "PropDB=0,PropID=-2,Data=3,Condition=0"},
        {"a range", Value(vkInteger, skInterval, "1", "5"), 1, "PropDB=0,PropID=-2,Data=1,DataTo=5,Condition=1"},
        {"quoted", Value(vkString, 0, "a, \"b\"", {}, "kg"), 2,
         "PropDB=0,PropID=-2,\"Data=a, \"\"b\"\"\",Extension=kg,Condition=2"},
        {"a date", Value(vkDate, 0, "2026-12-29", {}, "ignored"), 0, "PropDB=0,PropID=-2,Data=2026-12-29,Condition=0"},
        {"empty", Value(vkString, 0, "  "), 0, "PropDB=0,PropID=-2,Condition=0"},
    };
    for (const Case& c : cases) EXPECT_EQ(AddPropertyParams({0, -2}, c.value, c.condition), c.params) << c.what;
}

TEST_F(GroupPropertyActions, TheChangeAndDeleteParametersQuoteTheirValues) {
    // The blanks around x are there to be dropped: the parameter carries "x" alone.
    TObjPropData old = Value(vkString, 0, " x ", "", "g");
    TObjPropData fresh = Value(vkString, 0, "y\"z");
    TChangePropertyRequest r;
    // The request keeps pointers, so both values must outlive it.
    r.OldValue = &old;
    r.NewValue = &fresh;
    // Values are set but neither flag is, so just the keys go out; a key of 0 and 0 means no
    // particular property.
    EXPECT_EQ(ChangePropertyParams(r), "OldPropDB=0,OldPropID=0,NewPropDB=0,NewPropID=0");
    r.OldProperty = {0, -2};
    r.FindByValue = true;
    r.OldTicks = {true, true, true};  // no range: no DataTo
    r.SetNewValue = true;
    r.NewTicks.Data = true;
    r.CreateIfNeed = true;
    // Values are quoted twice here. y"z becomes "y""z" as a value, and then the whole parameter is
    // quoted with each of those quotes doubled: "NewData=""y""""z""".
    EXPECT_EQ(ChangePropertyParams(r), "OldPropDB=0,OldPropID=-2,\"OldData=\"\"x\"\"\",\"OldExtension=\"\"g\"\"\","
                                       "NewPropDB=0,NewPropID=0,\"NewData=\"\"y\"\"\"\"z\"\"\",CreateIfNeed=1");
    // The data part is ticked, but without the by-value flag the ticks have no effect.
    EXPECT_EQ(DeletePropertyParams({}, old, false, {true, false, false}), "PropDB=0,PropID=0");
    EXPECT_EQ(DeletePropertyParams({0, -2}, old, true, {true, false, false}), "PropDB=0,PropID=-2,\"Data=\"\"x\"\"\"");
}

TEST_F(GroupPropertyActions, AnEnteredTextIsStoredAndARestrictedOneTakesAnAllowedValue) {
    TObjPropData date = Value(vkDate, 0, {});
    // Entered in display format, kept in the storage format the server gets.
    StoreEnteredValueText(date, gvpData, FormatValueText("2026-12-29", vkDate, 0, false));
    EXPECT_EQ(date.Data, "2026-12-29");

    TObjPropData restricted = Value(vkString, 0, {});
    restricted.FixedValues = 1;
    // The second entry also has an upper value and an extension, to show that a match brings the
    // whole entry along.
    restricted.Values = {{0, 1, 0, "A", "", "", 0, 0, {}, {}}, {0, 2, 0, "B", "b2", "kg", 0, 0, {}, {}}};
    // A restricted property never keeps a text outside its list; here it falls back to the first
    // entry, A.
    StoreEnteredValueText(restricted, gvpData, "zzz");
    EXPECT_EQ(restricted.Data, "A");
    // Matching ignores case and takes the spelling of the list: b becomes B, with b2 and kg.
    StoreEnteredValueText(restricted, gvpData, "b");
    EXPECT_EQ(restricted.Data, "B");
    EXPECT_EQ(restricted.DataTo, "b2");
    EXPECT_EQ(restricted.Extension, "kg");

    // The same list without the fixed flag is only an offer: zzz stays as typed, yet a text that
    // matches still fills the other parts.
    TObjPropData free = Value(vkString, 0, {});
    free.Values = restricted.Values;
    StoreEnteredValueText(free, gvpData, "zzz");
    EXPECT_EQ(free.Data, "zzz");
    StoreEnteredValueText(free, gvpData, "B");
    EXPECT_EQ(free.DataTo, "b2");
    EXPECT_EQ(free.Extension, "kg");
    // Overwrites the extension the match has just filled in.
    StoreEnteredValueText(free, gvpExtension, "t");
    EXPECT_EQ(free.Extension, "t");
}

TEST_F(GroupPropertyActions, AddingWithConditionTwoAppendsNothingAndSendsTheCondition) {
    struct Case {
        int condition;
        std::string appended;
    };
    // Condition 0 adds a sentence to the confirmation and condition 2 adds none. The text is read
    // through LangConst, so the test does not depend on its wording.
    for (const Case& c : {Case{2, ""}, Case{0, LangConst("STR_ADDPROPIFNOTEMPTY")}}) {
        sent.clear();
        auto w = Open(gaAddProperty);
        EXPECT_EQ(w->CurrentPage(), gaAddProperty);
        EXPECT_FALSE(w->btnNext->isEnabled());
        // Asks for visibility relative to the wizard, which also works when the wizard itself is
        // not on screen.
        EXPECT_TRUE(w->lblAddPropWarning->isVisibleTo(w.get()));
        Pick(w->AddPropField, "Mail");
        ASSERT_TRUE(w->btnNext->isEnabled());
        EXPECT_EQ(w->AddPropField.Text->text(), "Mail");
        EXPECT_EQ(w->KeyA, (TRPL_KEY{0, -2}));
        test::EnterValue(w->vstAddPropValue, 0, "a, \"b\"");
        w->rgbAddPropCondition->button(c.condition)->click();
        w->btnNext->click();
        ASSERT_EQ(w->CurrentPage(), gpConfirm);
        EXPECT_EQ(w->lblResultInfo2->text().toStdString(), "3 objektům" + c.appended);
        EXPECT_EQ(w->lblResultRP->text(), "\"Mail\" ");
        // The confirmation shows the text as typed; the quoting belongs to the command alone.
        EXPECT_EQ(w->lblTarget->text(), "a, \"b\"");
        w->btnNext->click();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), "AddObjectsProperty PropDB=0,PropID=-2,\"Data=a, \"\"b\"\"\",Condition=" +
                                   std::to_string(c.condition));
        // Plays the server's success: an answer that carries the event name of the command takes
        // the wizard from the confirmation to its last page.
        TPrcResponse done;
        done.Event = "AddObjectsProperty";
        w->ProcessCommand(done);
        EXPECT_EQ(w->CurrentPage(), gpFinished);
        EXPECT_EQ(w->lblHint->text().toStdString(), LangConst("GA_PROPERIESADDED"));
    }
}

TEST_F(GroupPropertyActions, AValueGridShowsAndEditsOnlyTheParts) {
    auto w = Open(gaAddProperty);
    // Range is an integer with an interval, so both the value and its upper end can be edited.
    Pick(w->AddPropField, "Range");
    TVirtualStringTree* grid = w->vstAddPropValue;
    test::EnterValue(grid, 0, "3");
    test::EnterValue(grid, 1, "9");
    // The add page keeps the entered value in OldValue, the same member the other pages use for
    // the value to look for.
    EXPECT_EQ(w->OldValue.Data, "3");
    EXPECT_EQ(w->OldValue.DataTo, "9");
    // An integer's cells get the calculator behind their button.
    grid->CancelEditNode();
    ASSERT_TRUE(grid->EditNode(grid->GetFirst(), 0));
    // The cast gives null for another kind of editor, and the assertion below stops the test
    // before the link is used.
    auto link = std::dynamic_pointer_cast<TButtonEditLinkEx>(grid->EditLink());
    ASSERT_NE(link, nullptr);
    // The calculator is modal, so what to do in it must be arranged before the button is pressed.
    test::OnModal([](QWidget* modal) {
        auto* calculator = qobject_cast<TfrmCalculator*>(modal);
        ASSERT_NE(calculator, nullptr);
        // Clears what the calculator shows first, so that the result is 4 and not 4 added to older
        // digits.
        calculator->findChild<QPushButton*>("btnC")->click();
        calculator->findChild<QPushButton*>("btn4")->click();
        QTest::keyClick(calculator, Qt::Key_Return);
    });
    link->ButtonClick();
    // The calculator's result sits in the cell editor; ending the edit is what writes it to the
    // record, where 4 replaces 3.
    grid->EndEditNode();
    EXPECT_EQ(w->OldValue.Data, "4");
    // A date has no extension: its cell shows nothing and opens no editor.
    SetValueKind(w->OldValue, vkDate);
    grid->CancelEditNode();
    EXPECT_FALSE(grid->EditNode(grid->GetFirst(), 2));
    EXPECT_FALSE(grid->EditNode(grid->GetFirst(), 1));  // no range any more
    // The 9 entered earlier must no longer show, because the changed kind has no range.
    EXPECT_TRUE(ValuePartText(w->OldValue, gvpDataTo).empty());
}

TEST_F(GroupPropertyActions, ChangingAllPropertiesWaitsForAPropertyOrAFilter) {
    auto w = Open(gaChangeProperty);
    EXPECT_EQ(w->CurrentPage(), gaChangeProperty);
    // With no property picked the page means all of them, which is why Next needs a filter before
    // it lets the user go on.
    EXPECT_EQ(w->EditPropOldField.Text->text().toStdString(), LangConst("STR_ALL_PROPERTIES"));
    EXPECT_FALSE(w->btnNext->isEnabled());
    EXPECT_FALSE(w->chkEditPropAddIfNotExist->isEnabled());
    w->chkEditPropOldFindByValue->click();
    EXPECT_FALSE(w->btnNext->isEnabled());  // no part ticked yet
    // No property sets the kind here, so the user must be able to.
    EXPECT_TRUE(w->cmbEditPropOldKind->isEnabled());
    EXPECT_FALSE(w->EditPropOld.DataTo.Check->isEnabled());
    w->EditPropOld.Data.Check->setChecked(true);
    EXPECT_TRUE(w->btnNext->isEnabled());
    // Switching the filter off disables Next again although the data part was ticked: a tick
    // counts only together with the filter.
    w->chkEditPropOldFindByValue->click();
    EXPECT_FALSE(w->btnNext->isEnabled());
    w->chkEditPropOldFindByValue->click();
    test::EnterValue(w->EditPropOld.Data.Grid, 0, "x");
    w->btnNext->click();
    ASSERT_EQ(w->CurrentPage(), gpChangeProp2);
    // The second page has its own rule. The old side is complete, but nothing new has been given
    // yet.
    EXPECT_FALSE(w->btnNext->isEnabled());
    EXPECT_TRUE(w->lblEditPropNewWarning->isVisibleTo(w.get()));
    w->rbtEditPropNewValue->click();
    // Neither property chosen: the kind is chosen first, no part ticked yet.
    EXPECT_TRUE(w->cmbEditPropNewKind->isEnabled());
    EXPECT_FALSE(w->btnNext->isEnabled());
    w->EditPropNew.Data.Check->setChecked(true);
    EXPECT_TRUE(w->btnNext->isEnabled());
    test::EnterValue(w->EditPropNew.Data.Grid, 0, "y");
    w->btnNext->click();
    ASSERT_EQ(w->CurrentPage(), gpConfirm);
    // Old value and new data kept, the new property and the other parts gone.
    EXPECT_EQ(w->lblTarget->text(), "\"x\"\n\"y\"");
    // The label names a property, and none was picked on either page.
    EXPECT_FALSE(w->lblResultRP->isVisibleTo(w.get()));
    w->btnNext->click();
    // Both keys go out as 0, so the command reads: wherever the data is x, under any property,
    // make it y.
    EXPECT_EQ(sent.back(), "ChangeObjectsProperty OldPropDB=0,OldPropID=0,\"OldData=\"\"x\"\"\",NewPropDB=0,"
                           "NewPropID=0,\"NewData=\"\"y\"\"\"");
}

TEST_F(GroupPropertyActions, DeletingByValueTicksTheDataAndWaitsForTheBox) {
    auto w = Open(gaDeleteProperty);
    EXPECT_EQ(w->CurrentPage(), gaDeleteProperty);
    EXPECT_FALSE(w->btnNext->isEnabled());
    // Unlike on the change page, this box ticks the data part at once, so Next is free even before
    // a property is picked or a text entered.
    w->chkDelPropByValue->click();
    EXPECT_TRUE(w->DelProp.Data.Check->isChecked());
    EXPECT_TRUE(w->btnNext->isEnabled());
    Pick(w->DelPropField, "Mail");
    test::EnterValue(w->DelProp.Data.Grid, 0, "old");
    EXPECT_FALSE(w->cmbDelPropKind->isEnabled());  // the property gives the kind
    w->btnNext->click();
    ASSERT_EQ(w->CurrentPage(), gpConfirm);
    EXPECT_EQ(w->lblResultRP->text(), "\"Mail\" ");
    // A deletion needs a second consent: the confirmation page holds Next back until its box is
    // ticked.
    EXPECT_FALSE(w->btnNext->isEnabled());
    w->chkDeleteConfirm->setChecked(true);
    w->btnNext->click();
    EXPECT_EQ(sent.back(), "DeleteObjectsProperty PropDB=0,PropID=-2,\"Data=\"\"old\"\"\"");
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// The application's focus moves as the platform would announce them.
void GpFocus(QWidget* from, QWidget* to) {
    // focusChanged is a signal of QApplication, raised here by name so that no real focus is
    // needed. The direct connection runs the receivers before the call returns; the next line then
    // handles what they have queued.
    QMetaObject::invokeMethod(qApp, "focusChanged", Qt::DirectConnection, Q_ARG(QWidget*, from), Q_ARG(QWidget*, to));
    QApplication::processEvents();
}

TEST_F(GroupPropertyActions, AGridEnteredAgainFromOutsideTheWindowDoesNotStartEditingAnew) {
    auto w = Open(gaChangeProperty);
    // Switches the filter on, which also enables the kind selector that the Up key needs further
    // down.
    w->chkEditPropOldFindByValue->click();
    TVirtualStringTree* grid = w->EditPropOld.Data.Grid;
    GpFocus(w->chkEditPropOldFindByValue, grid);
    // Entering the grid does two things: it is remembered as the last control entered, and its
    // editor opens.
    EXPECT_EQ(w->LastEnteredControl, grid);
    EXPECT_TRUE(grid->IsEditing());
    // Up goes to the kind selector, which may be chosen while no property is.
    grid->CancelEditNode();
    // Sent straight to the grid, as no window needs to be active for that. The edit is cancelled
    // first so that the grid is not editing when the key arrives.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &up);
    // The window's own focus widget is compared, since it is kept even while the window is
    // inactive.
    EXPECT_EQ(w->focusWidget(), w->cmbEditPropOldKind);
    // Another control of the window records itself: the grid edits again.
    GpFocus(grid, w->cmbEditPropOldKind);
    // What is recorded for the selector is its tab page, not the selector itself. That is enough
    // to make the next entry to the grid count as new.
    EXPECT_EQ(w->LastEnteredControl, w->tabChangeProp);
    GpFocus(w->cmbEditPropOldKind, grid);
    EXPECT_TRUE(grid->IsEditing());
    // A window of its own (the calculator, a chooser) takes the focus and gives it back: no new edit.
    grid->CancelEditNode();
    // Has no parent, so it is a window of its own and does not belong to the wizard.
    QLineEdit other;
    GpFocus(grid, &other);
    GpFocus(&other, grid);
    // The foreign window left the record untouched. The grid was therefore still the last control
    // entered when the focus came back, and no editor opened.
    EXPECT_EQ(w->LastEnteredControl, grid);
    EXPECT_FALSE(grid->IsEditing());
}

}  // namespace
}  // namespace kx
