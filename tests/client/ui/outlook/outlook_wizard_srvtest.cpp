// The synchronisation wizard offscreen against the real KxSrv4 and a store
// folder: the start sequence (setting, range, current user) leads to the
// ranges page, Next saves the range and loads the records page; without
// exactly one matching person the wizard warns and closes.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <utility>

#include "client/core/outlook/outlook_display_texts.h"
#include "client/core/records/client_records.h"
#include "client/ui/outlook/outlook_records_page.h"
#include "client/ui/outlook/outlook_ranges_page.h"
#include "client/ui/outlook/outlook_run_view.h"
#include "client/ui/outlook/outlook_settings_page.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "outlook_wizard_server.h"

namespace kx {
namespace {

using test::OutlookWizardOnServer;
using test::WaitUntil;

// The header names the page shown, with its hint below.
void ExpectHeader(const TfrmOutlookSync& form, const std::string& page) {
    SCOPED_TRACE(page);
    const std::string caption = LangConst("OSYNC_PAGE_" + page), hint = LangConst("OSYNC_HINT_" + page);
    EXPECT_NE(caption, "OSYNC_PAGE_" + page);
    EXPECT_NE(hint, "OSYNC_HINT_" + page);
    EXPECT_EQ(form.lbPage->text().toStdString(), caption);
    EXPECT_EQ(form.lbPageHint->text().toStdString(), hint);
    EXPECT_TRUE(form.lbPage->font().bold());
}

TEST_F(OutlookWizardOnServer, WalksToTheRecordsPage) {
    Login(10);
    auto form = Wizard();
    form->show();
    const std::vector<int> start = WalkUntil(*form, [&] { return form->ActivePage() == form->tsRange; });
    EXPECT_EQ(start.back(), kOutlSyncStateUser);
    EXPECT_EQ(form->CurrentUser().Key, (TRPL_KEY{1, 10}));
    EXPECT_TRUE(form->sbOptions->isVisible());
    EXPECT_FALSE(form->sbBack->isEnabled());
    EXPECT_TRUE(boxes.empty());
    ExpectHeader(*form, "RANGE");

    form->sbNext->click();
    const std::vector<int> load = WalkUntil(*form, [&] { return form->ActivePage() == form->tsRecords; });
    EXPECT_EQ(load.back(), kOutlSyncStateRange);
    EXPECT_EQ(form->Compare()->DatabaseRows.size(), 2u) << form->Compare()->Report;
    EXPECT_EQ(form->vstDatabase->TotalCount(), 2u);
    ExpectHeader(*form, "RECORDS");
    EXPECT_FALSE(form->sbOptions->isVisible());
    EXPECT_EQ(form->ModalResult(), 0);
    // Escape is Back: to the ranges page, where Back and so Escape do nothing.
    QTest::keyClick(form->vstDatabase, Qt::Key_Escape);
    EXPECT_EQ(form->ActivePage(), form->tsRange);
    QTest::keyClick(form->rangesPage->vstRanges, Qt::Key_Escape);
    EXPECT_EQ(form->ActivePage(), form->tsRange);
    EXPECT_EQ(form->ModalResult(), 0);
}

TEST_F(OutlookWizardOnServer, OptionsShowTheSettingsUnderTheirHeader) {
    Login(10);
    auto form = Wizard();
    form->show();
    WalkUntil(*form, [&] { return form->ActivePage() == form->tsRange; });
    form->sbOptions->click();
    ASSERT_EQ(form->ActivePage(), form->tsSettings);
    ExpectHeader(*form, "SETTINGS");
}

TEST_F(OutlookWizardOnServer, ClosesUnlessOnePersonMatches) {
    struct Case {
        const char* name;
        std::vector<int> logins;
        const char* box;
    };
    const Case cases[] = {{"nobody", {}, "MT_OSYNC_NOUSER"}, {"two persons", {10, 11}, "MT_OSYNC_MOREUSERS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int object : c.logins) Login(object);
        boxes.clear();
        auto form = Wizard();
        form->show();
        WalkUntil(*form, [&] { return form->ModalResult() != 0; });
        EXPECT_EQ(form->ModalResult(), mrCancel);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], LangConst(c.box));
        EXPECT_NE(form->ActivePage(), form->tsRange);
    }
}

// Next on the records page carries out the pairs: both objects go to the
// store, the store's new contact becomes an object; with no pair left Back
// returns to the ranges page.
TEST_F(OutlookWizardOnServer, NextRunsThePairsAndFinishes) {
    Login(10);
    StoreContact("Eva", "Malá");
    auto form = Wizard();
    WalkToRecords(*form);
    ASSERT_EQ(form->Compare()->DatabaseRows.size(), 3u) << form->Compare()->Report;

    form->sbNext->click();
    EXPECT_EQ(form->ActivePage(), form->tsProgress);
    ExpectHeader(*form, "PROGRESS");
    EXPECT_FALSE(form->sbCancel->isEnabled());
    const std::vector<int> run = WalkUntil(*form, [&] { return form->ActivePage() == form->tsFinish; });
    ExpectHeader(*form, "FINISH");
    EXPECT_EQ(run.front(), kOutlSyncStateRun);
    EXPECT_EQ(form->reReport->toPlainText().toStdString(), LangFormat("OSYNC_RES_DONE", {3}, "Synchronised: %d."));
    EXPECT_EQ(form->pbProgress->value(), form->pbProgress->maximum());
    EXPECT_EQ(form->sbNext->text().toStdString(), LangConst("MB_BFINISH"));
    EXPECT_EQ(Value("select count(*) from objects where name='Malá Eva'"), "1");
    EXPECT_EQ(StoreFiles().size(), 3u);
    // Nothing is left: Back leads to the ranges page.
    EXPECT_EQ(form->vstDatabase->TotalCount(), 0u);
    form->sbBack->click();
    EXPECT_EQ(form->ActivePage(), form->tsRange);
    EXPECT_EQ(form->ModalResult(), 0);
}

// A conflict keeps the run from starting: the records page returns with
// that pair focused and nothing is written.
TEST_F(OutlookWizardOnServer, ConflictStopsTheRunBeforeAnything) {
    Login(10);
    auto form = Wizard();
    WalkToRecords(*form);
    TOutlookSyncCompare* compare = form->Compare();
    ASSERT_EQ(compare->DatabaseRows.size(), 2u);
    compare->DatabaseRows[1].Action = compare->OutlookRows[1].Action = saConflict;
    form->sbNext->click();
    EXPECT_EQ(form->ActivePage(), form->tsRecords);
    EXPECT_TRUE(form->sbNext->isEnabled());
    EXPECT_EQ(form->RecordsPage()->FocusedRow(false), 1);
    EXPECT_EQ(form->RecordsPage()->FocusedRow(true), 1);
    EXPECT_TRUE(StoreFiles().empty());
}

// A store contact dragged onto its object is joined with it: the run
// updates that contact instead of inserting a second object and item.
TEST_F(OutlookWizardOnServer, DroppedContactIsUpdatedNotInsertedTwice) {
    Login(10);
    checks->Run("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (10, 102, 'Jan');\ncommit;\n");
    StoreContact("Jan", "Novák");
    auto form = Wizard();
    WalkToRecords(*form);
    TOutlookRecordsPage* records = form->RecordsPage();
    TOutlookSyncCompare* compare = form->Compare();
    ASSERT_EQ(compare->DatabaseRows.size(), 3u);
    int object = -1, item = -1;
    for (size_t i = 0; i < 3; ++i) {
        if (compare->DatabaseRows[i].Action == saInsOutlook && SyncItemKey(compare->DatabaseRows[i].Item).ID == 10)
            object = static_cast<int>(i);
        if (compare->OutlookRows[i].Action == saInsDB) item = static_cast<int>(i);
    }
    ASSERT_GE(object, 0);
    ASSERT_GE(item, 0);
    EXPECT_TRUE(compare->DatabaseRows[static_cast<size_t>(object)].Candidate);

    records->FocusPair(item, true);
    std::unique_ptr<QMimeData> data(records->DragData(form->vstOutlook));
    QPoint at;
    // The page's lists get their places once the page shows.
    ASSERT_TRUE(WaitUntil([&] {
        at = form->vstDatabase->visualRect(form->vstDatabase->model()->index(object, 0)).center();
        PVirtualNode node = form->vstDatabase->NodeAt(at);
        return node && node->Data == object;
    }));
    // Qt hands a drop to the widget that took the drag's entering.
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(form->vstDatabase->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(form->vstDatabase->viewport(), &drop);
    ASSERT_TRUE(drop.isAccepted());
    ASSERT_EQ(compare->DatabaseRows.size(), 2u);
    ASSERT_EQ(compare->OutlookRows.size(), 2u);

    form->sbNext->click();
    WalkUntil(*form, [&] { return form->ActivePage() == form->tsFinish; });
    EXPECT_EQ(form->reReport->toPlainText().toStdString(), LangFormat("OSYNC_RES_DONE", {2}, "Synchronised: %d."));
    EXPECT_EQ(Value("select count(*) from objects where name like 'Nov%'"), "1");
    const std::vector<std::string> files = StoreFiles();
    ASSERT_EQ(files.size(), 2u);
    int keyed10 = 0;
    for (const std::string& file : files) keyed10 += file.find("X-KX-ITEMKEYID:10\r\n") != std::string::npos;
    EXPECT_EQ(keyed10, 1);
    form->sbNext->click();
    EXPECT_EQ(form->ModalResult(), mrOk);
}

// Given objects: only those of a synchronised class take part; the user
// check leads straight to their loading, no range is read or stored, and
// Back on the records page closes the wizard. Objects without a class each
// make the wizard work by the range.
TEST_F(OutlookWizardOnServer, GivenObjectsAreLoadedWithoutTheRangesPage) {
    Login(10);
    // The session holds the setting the lists ask, read while the mail client is there.
    TKartexOpenDatabase* session = sessions.GetSession(&rec);
    const bool available = std::exchange(OutlookAvailable, true);
    session->ReloadOutlookSettings();
    OutlookAvailable = available;
    ASSERT_TRUE(WaitUntil([&] { return session->OutlookSetting && session->OutlookSetting->ContactClassCount() == 1; }))
        << ui.AllConsole();
    {
        auto form = Wizard();
        form->AddGivenObjects({{1, 10}, {1, 11}, {1, 12}}, {{1, 1}, {1, 1}});
        EXPECT_TRUE(form->RangeMode());
        EXPECT_TRUE(form->Compare()->DatabaseRows.empty());
    }
    auto form = Wizard();
    form->AddGivenObjects({{1, 10}, {1, 11}}, {{1, 1}, {1, 2}});
    EXPECT_FALSE(form->RangeMode());
    ASSERT_EQ(form->Compare()->DatabaseRows.size(), 1u);
    form->show();
    const std::vector<int> states = WalkUntil(*form, [&] {
        return form->ActivePage() == form->tsRecords || form->ActivePage() == form->tsFinish;
    });
    ASSERT_EQ(form->ActivePage(), form->tsRecords) << form->Compare()->Report;
    EXPECT_EQ(states.back(), kOutlSyncStateGiven);
    EXPECT_EQ(std::count(states.begin(), states.end(), kOutlSyncStateSaveRange), 0);
    EXPECT_EQ(form->vstDatabase->TotalCount(), 1u);
    EXPECT_EQ(SyncItemKey(form->Compare()->DatabaseRows[0].Item), (TRPL_KEY{1, 10}));
    EXPECT_EQ(SyncItemDisplayText(form->Compare()->DatabaseRows[0].Item), "Novák") << form->Compare()->Report;
    EXPECT_TRUE(boxes.empty());
    form->sbBack->click();
    EXPECT_EQ(form->ModalResult(), mrCancel);
}

}  // namespace
}  // namespace kx
