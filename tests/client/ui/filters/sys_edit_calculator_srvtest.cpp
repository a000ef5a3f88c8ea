// The system edit grid of the objects window against the real KxSrv4: a
// whole-number value's editor has the "..." button that opens the
// calculator in integer mode, and its result becomes the value.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "client/ui/filters/calculator.h"
#include "client/ui/objects/objects_server.h"
#include "common/ui/controls/thin_speed_button.h"
#include "common/ui/virtual_tree/vt_button_links.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

class SysEditCalculator : public test::ObjectsServer {
protected:
    // Adds to the base class's data a property, its link to class 2 and the value '12' on object
    // 5. The property goes in first because the other two rows refer to its ID -8.
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = ObjectsServer::SeedStatements();
        for (const char* more : {"INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-8, 'Počet', 1)",
                                 "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 2, -8)",
                                 "INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) VALUES (908, 5, -8, '12')"})
            s.push_back(more);
        return s;
    }
    // The system edit grid of object 5 with its integer row.
    void ShowCountRow(TfrmObjects4& w, PVirtualNode& count) {
        // The row comes back through the reference parameter because ASSERT macros need a function
        // returning void. Each step waits for the window to settle before the next one changes the
        // selection or the detail page.
        ASSERT_TRUE(Settled(w));
        w.SetDetailIndex(1);
        ASSERT_TRUE(Settled(w));
        w.vstTree->SetFocusedNode(w.FindNode({1, 5}));
        // The grid fills after the focus change, so both the loaded flag and the row itself are
        // waited for.
        ASSERT_TRUE(WaitUntil([&] { return w.SysEditLoaded && ValueRow(w, 908); }));
        ASSERT_TRUE(Settled(w));
        count = ValueRow(w, 908);
    }
    // Finds a row by the ID of the stored value, 908 here, not by the property's -8. It returns
    // null while the group or the row is absent, which lets the caller poll it during loading.
    PVirtualNode ValueRow(TfrmObjects4& w, int id) {
        PVirtualNode group = w.FindSysEditGroup(secProperties);
        for (PVirtualNode n = group ? w.vstSysEdit->GetFirstChild(group) : nullptr; n; n = w.vstSysEdit->GetNextSibling(n))
            if (const TSysEditRow* row = w.SysEditRow(n); row && row->Property && row->Property->Key.ID == id) return n;
        return nullptr;
    }
};

// Drives the editor link directly, without the grid's own edit mode, and checks the result in the
// line edit before anything is committed to the row.
TEST_P(SysEditCalculator, AnIntegerCellOpensTheCalculatorAndTakesItsResult) {
    auto window = OpenWindow();
    TfrmObjects4& w = *window;
    PVirtualNode count = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowCountRow(w, count));
    auto link = w.CreateSysEditEditor(count, 1);
    auto* button = dynamic_cast<TButtonEditLinkEx*>(link.get());
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->PrepareEdit(w.vstSysEdit, count, 1));
    // Starts false and is set only inside the modal handler, so the check after the click also
    // proves that the calculator opened.
    bool integer = false;
    // The handler has to be in place before the click, because the click opens a modal dialog and
    // the test can't go on until that dialog is closed.
    test::OnModal([&](QWidget* modal) {
        auto* calc = qobject_cast<TfrmCalculator*>(modal);
        ASSERT_NE(calc, nullptr);
        integer = calc->State.IntegerMode;
        EXPECT_EQ(calc->stDisplay->text().toStdString(), "12");
        // The calculator starts with the cell's 12, so typing +3= shows 15, and Return then closes
        // it with that result.
        QTest::keyClicks(calc, "+3=");
        EXPECT_EQ(calc->stDisplay->text().toStdString(), "15");
        QTest::keyClick(calc, Qt::Key_Return);
    });
    button->ButtonClick();
    EXPECT_TRUE(integer);
    auto* edit = w.vstSysEdit->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text().toStdString(), "15");
    button->CancelEdit();
}
// Here the grid itself opens the editor, and the edit is over before the calculator returns. The
// result can no longer go through the line edit and has to reach the row.
TEST_P(SysEditCalculator, TheResultReachesTheRowWhenTheCalculatorEndedTheEdit) {
    auto window = OpenWindow();
    TfrmObjects4& w = *window;
    PVirtualNode count = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowCountRow(w, count));
    ASSERT_TRUE(w.vstSysEdit->EditNode(count, 1));
    // Looked up before the dialog opens, while the editor and its button still exist.
    auto* button = w.vstSysEdit->findChild<TThinSpeedButton*>();
    ASSERT_NE(button, nullptr);
    test::OnModal([&](QWidget* modal) {
        // The calculator takes the focus, which ends the grid's edit.
        w.vstSysEdit->EndEditNode();
        QTest::keyClicks(modal, "+3=");
        QTest::keyClick(modal, Qt::Key_Return);
    });
    button->click();
    EXPECT_FALSE(w.vstSysEdit->IsEditing());
    EXPECT_EQ(w.SysEditText(count, 1), "15");
}
// The parameterised tests above run only for the generations listed here, which is V4.
INSTANTIATE_TEST_SUITE_P(Generations, SysEditCalculator, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
