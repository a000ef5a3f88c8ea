// The wizard's ranges page offscreen against the real KxSrv4: the rows
// bound to the stored range, their enabled state following the parents'
// check boxes, period cells editable only while the period is on, and Next
// storing the edited range before the loading starts.
#include <gtest/gtest.h>

#include <QPalette>
#include <QPushButton>
#include <QTest>

#include "client/ui/outlook/outlook_ranges_page.h"
#include "common/records/object_records.h"
#include "common/text/date_time.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "outlook_wizard_server.h"

namespace kx {
namespace {

using test::WaitUntil;

// Rows of the page, in the tree's order.
enum : int {
    // The values go to RowAt as positions, so they must follow the page's own order: contacts take
    // 0 to 3, tasks 4 to 8, appointments 9 to 13, the mail rows 14 to 17. A row added to the page
    // shifts the numbers after it, and the 18 in Disabled has to change too.
    rContacts = 0, rInContacts, rOutlookContacts, rOutContacts,
    rTasks, rInTasks, rTaskPeriod, rOutlookTasks, rOutTasks,
    rAppointments, rInAppointments, rAppPeriod, rOutlookApps, rOutApps,
    rInbox, rInboxLocation, rSentMail, rSentLocation
};

class OutlookRangesPageOnServer : public test::OutlookWizardPagesOnServer {
protected:
    // Checks or unchecks a row's box as a click on it does.
    static void SetChecked(TVirtualStringTree* tree, PVirtualNode node, bool checked) {
        // A model index is reached from the top down, but a node knows its parent. The walk up to
        // the root node is therefore turned round by inserting at the front, and the loop below
        // descends level by level.
        std::vector<PVirtualNode> path;
        for (PVirtualNode n = node; n && n != tree->RootNode(); n = n->Parent) path.insert(path.begin(), n);
        QModelIndex index;
        for (PVirtualNode n : path) index = tree->model()->index(int(n->Index), 0, index);
        // setData is called directly, past the mouse handling, so the flags are checked first: a
        // row that a user could not click must fail here. A failed ASSERT leaves this helper, not
        // the test that called it.
        ASSERT_TRUE(tree->model()->flags(index) & Qt::ItemIsUserCheckable);
        ASSERT_TRUE(tree->model()->flags(index) & Qt::ItemIsEnabled);
        tree->model()->setData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    // Picks the date in the cell's editor, as the user does.
    static void EditDate(TVirtualStringTree* tree, PVirtualNode node, int column, TDateTime date) {
        // The editor has to be open before the picker is looked up, because it is found as a child
        // of the tree. EndEditNode then commits the date.
        ASSERT_TRUE(tree->EditNode(node, column));
        auto* picker = tree->findChild<TDateTimePickerEx*>();
        ASSERT_NE(picker, nullptr);
        picker->SetDateTime(date);
        EXPECT_TRUE(tree->EndEditNode());
    }

    // The row numbers come out in ascending order, and the tests compare whole vectors, so an
    // expected list must be ascending as well.
    static std::vector<int> Disabled(TOutlookRangesPage* page) {
        std::vector<int> rows;
        for (int i = 0; i < 18; ++i)
            if (page->RowAt(i)->Disabled) rows.push_back(i);
        return rows;
    }
};

TEST_F(OutlookRangesPageOnServer, UncheckingARowDisablesTheRowsBelowIt) {
    auto form = WizardOnRanges();
    TOutlookRangesPage* page = form->rangesPage;
    TVirtualStringTree* tree = page->vstRanges;
    // The stored range: contacts with the whole folder; nothing else.
    const std::vector<int> others = {rInTasks, rTaskPeriod, rOutlookTasks, rOutTasks, rInAppointments, rAppPeriod,
                                     rOutlookApps, rOutApps, rInboxLocation, rSentLocation};
    // The top rows of the switched-off groups (rTasks, rAppointments, rInbox, rSentMail) are
    // missing from the list: they stay enabled, or nobody could switch them on.
    EXPECT_EQ(Disabled(page), others);
    EXPECT_EQ(tree->Text(page->RowAt(rContacts), 0), LangConst("OTL_RANGE_BOOLEAN_SYNCCONTACT"));
    EXPECT_EQ(tree->Text(page->RowAt(rOutContacts), 0), LangConst("OTL_RANGE_LOCATION_OUT_CONTACTS"));

    SetChecked(tree, page->RowAt(rContacts), false);
    EXPECT_FALSE(page->Row(page->RowAt(rContacts))->Boolean->GetValue());
    // Rows 1 to 3 go in front of the others, which start at 5, to keep the ascending order that
    // Disabled returns.
    std::vector<int> expected = {rInContacts, rOutlookContacts, rOutContacts};
    expected.insert(expected.end(), others.begin(), others.end());
    EXPECT_EQ(Disabled(page), expected);
    EXPECT_FALSE(page->Editable(page->RowAt(rInContacts), 1));

    SetChecked(tree, page->RowAt(rContacts), true);
    EXPECT_EQ(Disabled(page), others);
    // Dependence has a second level: unchecking row 2 disables row 3 below it, while row 1, its
    // sibling, stays editable.
    SetChecked(tree, page->RowAt(rOutlookContacts), false);
    expected = {rOutContacts};
    expected.insert(expected.end(), others.begin(), others.end());
    EXPECT_EQ(Disabled(page), expected);
    EXPECT_TRUE(page->Editable(page->RowAt(rInContacts), 1));
}

TEST_F(OutlookRangesPageOnServer, PeriodCellsAreEditableOnlyWhileThePeriodIsOn) {
    auto form = WizardOnRanges();
    TOutlookRangesPage* page = form->rangesPage;
    TVirtualStringTree* tree = page->vstRanges;
    PVirtualNode period = page->RowAt(rTaskPeriod);
    SetChecked(tree, page->RowAt(rTasks), true);
    // Two conditions are told apart here. With tasks on, the period row is enabled, but its date
    // cells stay closed until its own box is checked.
    EXPECT_FALSE(period->Disabled);
    EXPECT_EQ(tree->Text(period, 1), "");  // no start stored
    for (int column : {1, 2}) {
        EXPECT_FALSE(page->Editable(period, column));
        EXPECT_FALSE(tree->EditNode(period, column));
        // The period row is a child of the tasks row, so its index needs that row's index as the
        // parent. The closed cell is also drawn in the palette's disabled text colour.
        const QModelIndex cell = tree->model()->index(int(period->Index), column,
                                                      tree->model()->index(int(page->RowAt(rTasks)->Index), 0));
        EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), page->palette().color(QPalette::Disabled, QPalette::Text));
    }

    SetChecked(tree, period, true);
    EXPECT_TRUE(page->Row(period)->Period->GetEnabled());
    EXPECT_EQ(tree->Text(period, 1), "");  // switching it on changes no date
    EXPECT_TRUE(page->Editable(period, 1));
    EditDate(tree, period, 1, EncodeDate(2024, 5, 1));
    EXPECT_EQ(tree->Text(period, 1), "01.05.2024");
    // A text that is no date is refused and the date stays.
    std::vector<std::string> errors;
    // The lambda writes to a local vector, so it may be called during this test only. One refused
    // text must give exactly one message.
    page->OnDateError = [&](const std::string& message) { errors.push_back(message); };
    tree->SetText(period, 1, "nikdy");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(tree->Text(period, 1), "01.05.2024");

    // A click on the focused cell opens its editor.
    tree->CancelEditNode();
    tree->SetFocusedNode(period);
    // Column 2 is focused before the click, since it is a click on an already focused cell that is
    // tested. The wait allows the editor to open some time after the click has been handled.
    tree->SetFocusedColumn(2);
    const QRect cell = tree->CellRect(period, 2);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(WaitUntil([&] { return tree->IsEditing(); }));
    EXPECT_EQ(tree->EditedColumn(), 2);
    tree->CancelEditNode();

    // Switching the period off closes the cell but keeps the date, so switching it on again would
    // not lose the entry.
    SetChecked(tree, period, false);
    EXPECT_FALSE(page->Editable(period, 1));
    EXPECT_EQ(tree->Text(period, 1), "01.05.2024");
}

TEST_F(OutlookRangesPageOnServer, NextStoresTheRangeAndStartsLoading) {
    auto form = WizardOnRanges();
    TOutlookRangesPage* page = form->rangesPage;
    TVirtualStringTree* tree = page->vstRanges;
    SetChecked(tree, page->RowAt(rTasks), true);
    SetChecked(tree, page->RowAt(rTaskPeriod), true);
    EditDate(tree, page->RowAt(rTaskPeriod), 2, EncodeDate(2024, 6, 30));
    page->PickObject = [](QPoint, TObjectData& data) {
        data.Key = {1, 10};
        data.Name = "Novák Jan";
        data.ClassKey = {1, 1};
        return true;
    };
    // The callback stands in for the picker dialog; returning true is its OK.
    page->PickRangeLocation(page->RowAt(rOutContacts));
    EXPECT_EQ(tree->Text(page->RowAt(rOutContacts), 1), "Novák Jan");
    // A cancelled picker changes nothing.
    page->PickObject = [](QPoint, TObjectData& data) {
        data.Key = {1, 11};
        return false;
    };
    page->PickRangeLocation(page->RowAt(rOutContacts));
    // The cancelled picker had already written key 1;11 into its data. The row still holds object
    // 10, so a result is taken over only after true.
    EXPECT_EQ(page->Row(page->RowAt(rOutContacts))->Location->ObjectID, 10);

    form->sbNext->click();
    EXPECT_EQ(form->RequestState(), kOutlSyncStateSaveRange);
    // The range is stored before loading starts, so reaching either page proves that the save is
    // over. Which of the two comes depends on whether there are records to show.
    ASSERT_TRUE(WaitUntil([&] { return form->ActivePage() == form->tsRecords || form->ActivePage() == form->tsFinish; }))
        << ui.AllConsole();
    const auto rows = StoredRows("OutlSync.Range");
    EXPECT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows.at("Contacts"), "1");
    EXPECT_EQ(rows.at("Tasks"), "1");
    EXPECT_EQ(rows.at("TasksRange"), "1");
    // rfind with position 0 tests for a prefix, so the time part that may follow the date doesn't
    // matter.
    EXPECT_EQ(rows.at("TasksTo").rfind("2024-06-30", 0), 0u) << rows.at("TasksTo");
    EXPECT_EQ(rows.at("OutContacts"), "Novák Jan");
    EXPECT_EQ(rows.at("OutContactsKey"), "1;10");
    EXPECT_EQ(rows.at("Appointments"), "0");
}

}  // namespace
}  // namespace kx
