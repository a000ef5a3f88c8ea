// The actions on property values and the property chooser against the real
// KxSrv4: the chooser loads the database's properties and the allowed values
// of a fixed-values property; what the wizard sends is applied (isql-fb).
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "client/core/records/typed_values.h"
#include "common/language/language_manager.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "group_actions_fixture.h"
#include "group_actions_server.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Drives the wizard end to end: a test seeds rows through isql, opens one action, fills its fields
// through the choosers and the value grids, proceeds, and reads the table back. The set-up adds
// two properties, a date and an integer range, so that each kind of stored value has a case. Both
// the last entry of the sent commands and the stored rows are checked, so a right command with a
// wrong effect still fails. The chooser must be given its answer before the button that opens it
// is clicked.
class GroupPropertyActionsServer : public test::GroupActionsServerFixture {
protected:
    void SetUp() override {
        GroupActionsServerFixture::SetUp();
        // A fatal failure in the base set-up only leaves that function, so without this check the
        // inserts would run although the server or its database is not ready.
        if (HasFatalFailure()) return;
        Isql({"INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-3, 'Born', 3)",
              "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, SPECIAL_KIND) VALUES (-4, 'Range', 1, 2)"});
    }
    // The column text is pasted into the SELECT, so it may be an expression. Rows come ordered by
    // object, which lets a test compare them by position: 10, 11, 13.
    std::vector<std::string> Values(int property, const char* columns = "DATA") {
        return IsqlValues(std::string("SELECT ") + columns + " FROM OBJECT_PROPS WHERE PROPERTY_ID = " +
                          std::to_string(property) + " AND OBJECT_ID IN (10, 11, 13) AND STATE_FLAG = 0 ORDER BY OBJECT_ID");
    }
};

TEST_P(GroupPropertyActionsServer, AddedValuesAreStoredAsTheirParametersSay) {
    struct Case {
        const char* property;
        int id;
        std::string data, dataTo;
        const char* params;
        const char* stored;
    };
    // The grid takes a date as the user would type it, so the stored form is first turned into
    // display text. The server must end up with 2026-12-29 again.
    const std::string born = FormatValueText("2026-12-29", vkDate, 0, false);
    // The Mail text holds a comma and quotes, so the whole parameter is quoted and its inner
    // quotes are doubled: a, "b" travels as "Data=a, ""b""" and must be stored as a, "b" again.
    const Case cases[] = {
        {"Mail", -2, "a, \"b\"", "", "PropDB=0,PropID=-2,\"Data=a, \"\"b\"\"\",Condition=2", "a, \"b\""},
        {"Born", -3, born, "", "PropDB=0,PropID=-3,Data=2026-12-29,Condition=2", "2026-12-29"},
        {"Range", -4, "1", "5", "PropDB=0,PropID=-4,Data=1,DataTo=5,Condition=2", "1|5"},
    };
    for (const Case& c : cases) {
        sent.clear();
        auto w = Open(gaAddProperty);
        // Arranged before the click, because the click opens the chooser modally and comes back
        // only when the choice is made.
        test::ChooseOnChooser(c.property);
        w->AddPropField.Button->click();
        ASSERT_EQ(w->KeyA.ID, c.id) << c.property << ::testing::PrintToString(boxes);
        test::EnterValue(w->vstAddPropValue, 0, c.data);
        // Cell 1 is the upper end of the range. Only Range has one, and a plain property must send
        // no DataTo.
        if (!c.dataTo.empty()) test::EnterValue(w->vstAddPropValue, 1, c.dataTo);
        // The button's id in the group is the number sent as Condition.
        w->rgbAddPropCondition->button(2)->click();
        ASSERT_TRUE(Proceed(*w)) << c.property << ::testing::PrintToString(boxes);
        EXPECT_EQ(sent.back(), std::string("AddObjectsProperty ") + c.params);
        EXPECT_EQ(w->lblHint->text().toStdString(), LangConst("GA_PROPERIESADDED")) << ::testing::PrintToString(boxes);
        // Joining a NULL gives NULL in SQL, so COALESCE keeps the data of values without an upper
        // end. Range reads as 1|5, Mail as its data alone.
        const std::vector<std::string> stored = Values(c.id, "DATA || COALESCE('|' || DATA_TO, '')");
        EXPECT_EQ(stored, std::vector<std::string>(3, c.stored)) << c.property;
    }
}

TEST_P(GroupPropertyActionsServer, ChangingAndDeletingByValueReachOnlyTheMatchingValues) {
    // Two objects hold the value searched for and the third holds another one, which shows that
    // the filter spares what does not match.
    Isql({"INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) VALUES (900, 10, -2, 'x')",
          "INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) VALUES (901, 11, -2, 'x')",
          "INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) VALUES (902, 13, -2, 'keep')"});
    auto w = Open(gaChangeProperty);
    test::ChooseOnChooser("Mail");
    w->EditPropOldField.Button->click();
    ASSERT_EQ(w->KeyA.ID, -2) << ::testing::PrintToString(boxes);
    w->chkEditPropOldFindByValue->click();
    test::EnterValue(w->EditPropOld.Data.Grid, 0, "x");
    // On this page the filter box ticks no part by itself; entering a value ticks its part.
    ASSERT_TRUE(w->EditPropOld.Data.Check->isChecked());
    w->btnNext->click();
    ASSERT_EQ(w->CurrentPage(), gpChangeProp2);
    // No new property is chosen, so the values stay under Mail and only their data changes.
    w->rbtEditPropNewValue->click();
    test::EnterValue(w->EditPropNew.Data.Grid, 0, "y");
    ASSERT_TRUE(Proceed(*w)) << ::testing::PrintToString(boxes);
    EXPECT_EQ(w->lblHint->text().toStdString(), LangConst("GA_PROPERTIESCHANGED")) << ::testing::PrintToString(boxes);
    EXPECT_EQ(Values(-2), (std::vector<std::string>{"y", "y", "keep"}));

    // Builds on the first half: y exists only because the change above was applied.
    auto d = Open(gaDeleteProperty);
    test::ChooseOnChooser("Mail");
    d->DelPropField.Button->click();
    d->chkDelPropByValue->click();
    test::EnterValue(d->DelProp.Data.Grid, 0, "y");
    ASSERT_TRUE(Proceed(*d)) << ::testing::PrintToString(boxes);
    EXPECT_EQ(d->lblHint->text().toStdString(), LangConst("GA_PROPERTIESDELETED")) << ::testing::PrintToString(boxes);
    // The query takes rows with STATE_FLAG 0, so a deleted value counts as gone whether its row
    // was removed or merely flagged.
    EXPECT_EQ(Values(-2), (std::vector<std::string>{"keep"}));
}

INSTANTIATE_TEST_SUITE_P(Generations, GroupPropertyActionsServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

// Runs the chooser on its own, without a wizard around it.
class PropertyChooserServer : public test::GroupActionsServerFixture {};

TEST_P(PropertyChooserServer, AFixedValuesPropertyComesWithItsAllowedValues) {
    // Makes Phone a property with fixed values, so that choosing it needs a second request for
    // them.
    Isql({"UPDATE PROPERTIES SET FIXED_VALUES = 1 WHERE PROPERTY_ID = -1"});
    QFrame panel;
    panel.resize(200, 22);
    panel.show();
    TListBox box;
    box.Setup(&rec, lbmProperties, true, {});
    // Setting up the box already asks for the list; the command has no parameters, hence the bare
    // trailing space.
    EXPECT_EQ(sent.back(), "getProperties ");
    bool openWhileFetching = false;
    // The second function is the condition to wait for: the list comes from the server later, and
    // the Phone row can be focused only once it is there.
    test::OnChooser(
        [&](TListBox& b) {
            b.vstList->SetFocusedNode(test::ChooserRow(b, "Phone"));
            b.Choose();
            // Noted while the box is open, since after ShowAt returns the state is gone. The
            // choice must keep the box open until the allowed values arrive.
            openWhileFetching = b.IsModal() && b.AwaitingValues;
        },
        [](TListBox& b) { return !b.Busy && test::ChooserRow(b, "Phone"); });
    ASSERT_TRUE(box.ShowAt(&panel, {}, {})) << ::testing::PrintToString(boxes);
    EXPECT_TRUE(openWhileFetching);
    EXPECT_EQ(sent.back(), "getPropertyValues \"key=0,-1\"");
    const TObjPropData* chosen = box.SelectedProperty();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->PropertyKey.ID, -1);
    // Must stop the test on a wrong count, because the lines below index the list.
    ASSERT_EQ(chosen->Values.size(), 3u);
    EXPECT_EQ(chosen->Values[0].Data, "A");
    EXPECT_EQ(chosen->Values[2].Data, "C");
}

INSTANTIATE_TEST_SUITE_P(Generations, PropertyChooserServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
