// The records page of the synchronisation wizard offscreen: what the two
// lists show, the detail panes, the focus and scrolling that one list passes
// to the other, double click and the action menu, and joins from the join
// submenu and by dragging an Outlook row onto an object.
#include <gtest/gtest.h>

#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "client/core/outlook/outlook_display_texts.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/pim/pim_folder_store.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/outlook/outlook_images.h"
#include "client/ui/outlook/outlook_records_page.h"
#include "common/language/language_manager.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"
#include "client/core/outlook/outlook_person.h"

namespace kx {
namespace {

using test::Person;

// Fixture for the records page without a server: the tests fill the two row vectors of the
// comparison by hand, call Fill and then look at the lists. Row i of one vector and row i of the
// other form a pair, and both lists show it at the same position.
class OutlookWizardRecordsPage : public ::testing::Test {
protected:
    OutlookWizardRecordsPage() : outlook(std::make_unique<TPimFolderStore>(dir.path())), compare(setting, outlook) {
        // The display texts are shared by the whole program. Replacing them with the identifier in
        // angle brackets makes the expected strings independent of the language, and the brackets
        // also show whether hints are escaped.
        FillOutlookDisplayTexts([](const std::string& id) { return "<" + id + ">"; });
        TClassContactDB* company = setting.AddContactClass();
        // Two classes are known to the setting: 1;6 for companies and 1;5 for persons. The class
        // key of a database row decides through them which detail lines are shown.
        company->LoadFromStrings({"ClassKey=1;6", "IsCompany=1"});
        TClassContactDB* person = setting.AddContactClass();
        person->LoadFromStrings({"ClassKey=1;5", "IsCompany=0"});
        page.resize(600, 400);
        // The page gets functions that return the comparison and the setting, and these capture
        // the fixture, so both must outlive the page object.
        records = std::make_unique<TOutlookRecordsPage>(&page, [this] { return &compare; },
                                                        [this] { return &setting; });
        FillOutlookImages(ilOutlook, frmDM().ilActions);
        FillSyncActionImages(actions);
        records->OutlookImages = &ilOutlook;
        records->ActionImages = &actions;
    }
    // Puts the language texts back, as a later test in the same program would otherwise still see
    // the bracketed identifiers.
    ~OutlookWizardRecordsPage() override { FillOutlookDisplayTexts([](const std::string& id) { return LangConst(id); }); }

    // An object without an item (to insert into Outlook).
    void DatabaseOnly(TContactItem item, TRPL_KEY cls = {1, 5}) {
        // The Outlook side gets an empty contact of the same kind, not a missing row, so that the
        // pair keeps its place in both vectors.
        TSyncRow d, o;
        d.Kind = o.Kind = oskContact;
        d.ClassKey = cls;
        d.Item = std::move(item);
        d.Action = saInsOutlook;
        o.Item = TContactItem{};
        Add(std::move(d), std::move(o));
    }
    // An item without an object (to insert into the database).
    void OutlookOnly(TContactItem item, int index) {
        // The mirror of DatabaseOnly: here the database side is the empty one, and the action to
        // insert sits on the side that has the item.
        TSyncRow d, o;
        d.Kind = o.Kind = oskContact;
        d.Item = TContactItem{};
        o.Item = std::move(item);
        o.OutlookIndex = index;
        o.Action = saInsDB;
        Add(std::move(d), std::move(o));
    }
    // Both vectors grow together. Pairs and the lists rely on equal lengths, so rows should be
    // added through this method.
    void Add(TSyncRow d, TSyncRow o) {
        compare.DatabaseRows.push_back(std::move(d));
        compare.OutlookRows.push_back(std::move(o));
    }
    // A page of two objects and two items, the first of each alike.
    void FourPairs() {
        // Gives rows 0 Jan Novák and 1 Petr Dvořák with an object, then 2 Eva Malá and 3 Jan Novák
        // with an item. Rows 0 and 3 are the alike ones. The rows are appended, so a test that
        // calls this twice has to clear both vectors in between.
        DatabaseOnly(Person("Jan", "Novák", {1, 10}));
        DatabaseOnly(Person("Petr", "Dvořák", {1, 11}));
        OutlookOnly(Person("Eva", "Malá"), 1);
        OutlookOnly(Person("Jan", "Novák"), 2);
        compare.UpdateCandidateFlags();
        records->Fill();
    }
    QVariant Cell(TVirtualStringTree* list, int row, int column, int role) const {
        return list->model()->index(row, column).data(role);
    }
    // The point is in the viewport's coordinates, so events that use it must be sent to the
    // viewport and not to the list itself.
    QPoint RowCentre(TVirtualStringTree* list, int row) const {
        return list->visualRect(list->model()->index(row, 0)).center();
    }
    // Lines that do not apply to the kind of contact are hidden, not removed. Passing false counts
    // these too, which lets a test tell hiding from a missing line.
    std::vector<std::string> PaneLines(TVirtualStringTree* pane, bool visibleOnly = true) const {
        std::vector<std::string> lines;
        for (PVirtualNode n = pane->GetFirst(); n; n = pane->GetNextSibling(n))
            if (!visibleOnly || pane->IsVisible(n)) lines.push_back(pane->Text(n, 0) + "=" + pane->Text(n, 1));
        return lines;
    }
    // An empty side gives an empty text: a lone object reads "Petr Dvořák|" and a lone item "|Eva
    // Malá".
    std::vector<std::string> Pairs() const {
        std::vector<std::string> pairs;
        for (size_t i = 0; i < compare.DatabaseRows.size(); ++i)
            pairs.push_back(SyncItemDisplayText(compare.DatabaseRows[i].Item) + "|" +
                            SyncItemDisplayText(compare.OutlookRows[i].Item));
        return pairs;
    }

    // Members are built in this order and destroyed in reverse. The store folder must exist before
    // outlook, setting and outlook before compare, and records comes last so that it goes before
    // the page and the images it points to.
    test::TempDir dir;
    TOutlSyncSetting setting;
    TOutlookOLEApplication outlook;
    TOutlookSyncCompare compare;
    QWidget page;
    TImageList ilOutlook, actions;
    std::unique_ptr<TOutlookRecordsPage> records;
};

TEST_F(OutlookWizardRecordsPage, ListsShowTextActionsHintsAndCandidates) {
    FourPairs();
    TVirtualStringTree* db = records->vstDatabase;
    TVirtualStringTree* ol = records->vstOutlook;
    ASSERT_EQ(db->TotalCount(), 4u);
    ASSERT_EQ(ol->TotalCount(), 4u);
    // Database: text then action; Outlook: action then text.
    EXPECT_EQ(Cell(db, 0, 0, Qt::DisplayRole).toString().toStdString(), "Jan Novák");
    // Icons are compared by cache key, which is equal when both are copies of the same icon, so
    // the image must come from this very list.
    EXPECT_EQ(Cell(db, 0, 1, Qt::DecorationRole).value<QIcon>().cacheKey(), actions.Image(saInsOutlook).cacheKey());
    EXPECT_EQ(Cell(ol, 3, 1, Qt::DisplayRole).toString().toStdString(), "Jan Novák");
    EXPECT_EQ(Cell(ol, 3, 0, Qt::DecorationRole).value<QIcon>().cacheKey(), actions.Image(saInsDB).cacheKey());
    // The kind's image of the wizard's one Outlook list.
    EXPECT_EQ(Cell(ol, 3, 1, Qt::DecorationRole).value<QIcon>().cacheKey(), ilOutlook.Image(oskContact).cacheKey());
    // A side without item shows nothing.
    EXPECT_EQ(Cell(ol, 0, 1, Qt::DisplayRole).toString(), "");
    // On the empty side the icon must be null and the hint an invalid value; an empty string as
    // the hint would fail the second check.
    EXPECT_TRUE(Cell(ol, 0, 1, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(Cell(ol, 0, 1, Qt::ToolTipRole).isValid());
    // Hints: the action over its column, the text and the action over the text.
    EXPECT_NE(Cell(db, 0, 1, Qt::ToolTipRole).toString().indexOf("&lt;STR_OSYNCA_1&gt;"), -1);
    // The hint is escaped for rich text, so the angle brackets of the test texts arrive as &lt;
    // and &gt;.
    EXPECT_NE(Cell(db, 0, 0, Qt::ToolTipRole).toString().indexOf("Jan Novák [&lt;STR_OSYNCA_1&gt;]"), -1);
    // The alike pair's rows are bold, the others not.
    EXPECT_TRUE(Cell(db, 0, 0, Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(Cell(ol, 3, 1, Qt::FontRole).value<QFont>().bold());
    // A row without a candidate gives no font at all, which leaves the list's own font in use, and
    // is not the same as a font that is not bold.
    EXPECT_FALSE(Cell(db, 1, 0, Qt::FontRole).isValid());
}

TEST_F(OutlookWizardRecordsPage, TheOtherListFollowsTheFocusAndTheDetailsFill) {
    TContactItem firm;
    firm.CompanyName = "Acme";
    firm.Key = {1, 12};
    // The company gets a birthday on purpose: the line must be hidden because of the class, even
    // though there is a value to show.
    firm.Birthday = 40000;
    DatabaseOnly(firm, {1, 6});
    DatabaseOnly(Person("Jan", "Novák", {1, 10}));
    OutlookOnly(Person("Eva", "Malá"), 1);
    records->Fill();
    struct Case {
        int row;
        bool outlookSide;
        size_t databaseLines, outlookLines;
        const char* firstDatabaseLine;
    };
    // A pane has 15 lines. A company hides four of them, which leaves 11, and a person hides one,
    // which leaves 14. The side without an item shows none. In the second case the focus is set
    // from the Outlook side, and the database pane still fills.
    const Case cases[] = {{0, false, 11, 0, "<OTL_CONTACTPROP_1>=Acme"},
                          {1, true, 14, 0, "<OTL_CONTACTPROP_0>=Jan Novák"},
                          {2, true, 0, 14, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        records->FocusPair(c.row, c.outlookSide);
        EXPECT_EQ(records->FocusedRow(false), c.row);
        EXPECT_EQ(records->FocusedRow(true), c.row);
        const std::vector<std::string> dLines = PaneLines(records->vstTDetail);
        EXPECT_EQ(dLines.size(), c.databaseLines);
        EXPECT_EQ(PaneLines(records->vstODetail).size(), c.outlookLines);
        // The third case has no database lines, and at(0) on the empty vector would throw.
        if (c.firstDatabaseLine) {
            EXPECT_EQ(dLines.at(0), c.firstDatabaseLine);
        }
    }
    // A company hides the name, the personal number, the gender and the
    // birthday; a person the organisation's number.
    records->FocusPair(0, false);
    EXPECT_EQ(PaneLines(records->vstTDetail, false).size(), 15u);
    for (const std::string& line : PaneLines(records->vstTDetail))
        EXPECT_EQ(line.find("<OTL_CONTACTPROP_13>"), std::string::npos) << line;
}

TEST_F(OutlookWizardRecordsPage, ScrollingOneListScrollsTheOther) {
    // Sixty rows are more than a page 400 pixels high can show, so there is something to scroll.
    for (int i = 0; i < 60; ++i) DatabaseOnly(Person("Jan", std::to_string(i), {1, 100 + i}));
    records->Fill();
    page.show();
    QScrollBar* left = records->vstDatabase->verticalScrollBar();
    QScrollBar* right = records->vstOutlook->verticalScrollBar();
    // A scroll bar limits its value to its maximum. With a shorter range the 5 below would be cut
    // down and the comparison would say little.
    ASSERT_GT(left->maximum(), 5);
    left->setValue(5);
    EXPECT_EQ(right->value(), 5);
    // The second move starts from the other list, so the link is proved in both directions.
    right->setValue(3);
    EXPECT_EQ(left->value(), 3);
}

// The pairs line up whichever side has an icon in its first row.
TEST_F(OutlookWizardRecordsPage, TheRowsOfAPairStandSideBySide) {
    // Only the database side gets this icon, and rows 0, 1 and 2 have their item on alternating
    // sides, so a list that sized rows by its own contents would drift from the other.
    QPixmap object(16, 16);
    object.fill(Qt::red);
    records->DatabaseIcon = [&](const TSyncRow&) { return QIcon(object); };
    DatabaseOnly(Person("Jan", "Novák", {1, 10}));
    OutlookOnly(Person("Eva", "Malá"), 1);
    DatabaseOnly(Person("Petr", "Dvořák", {1, 11}));
    records->Fill();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QRect left = records->vstDatabase->visualRect(records->vstDatabase->model()->index(row, 0));
        // The text is in column 0 of the database list but in column 1 of the Outlook list, after
        // the action column.
        const QRect right = records->vstOutlook->visualRect(records->vstOutlook->model()->index(row, 1));
        EXPECT_EQ(left.top(), right.top());
        EXPECT_EQ(left.height(), right.height());
        EXPECT_GE(left.height(), 18);
    }
}

TEST_F(OutlookWizardRecordsPage, HalvesKeepTheirShareWhenThePageResizes) {
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The left half's share in percent, for example 33.3 for sizes 200 and 400. The divisor is at
    // least 1, since both sizes can be zero before the first layout.
    const auto leftShare = [&] {
        const QList<int> sizes = records->spHalves->sizes();
        return 100.0 * sizes.value(0) / std::max(1, sizes.value(0) + sizes.value(1));
    };
    EXPECT_TRUE(test::WaitUntil([&] { return std::abs(leftShare() - 50) < 2; })) << leftShare();
    // The user moves the splitter to about a third.
    QSplitterHandle* handle = records->spHalves->handle(1);
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from - QPoint(100, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(100, 0));
    // The page is 600 wide, so moving the handle 100 pixels from the middle leaves about 200 of
    // 600, a third. The limits 25 and 40 leave room for the handle's width and the frames.
    const int share = records->LeftPercent();
    EXPECT_LT(share, 40);
    EXPECT_GT(share, 25);
    // The share is kept, not the width in pixels: at 900 the left half should grow to about 300.
    page.resize(900, 400);
    EXPECT_TRUE(test::WaitUntil([&] { return std::abs(leftShare() - share) < 2; })) << leftShare() << " " << share;
}

TEST_F(OutlookWizardRecordsPage, DoubleClickChangesTheFocusedPair) {
    TSyncRow d, o;
    d.Kind = o.Kind = oskContact;
    d.Item = Person("Jan", "Novák", {1, 10});
    o.Item = Person("Jan", "Novák", {1, 10});
    o.OutlookIndex = 1;
    d.Action = o.Action = saConflict;
    Add(d, o);
    records->Fill();
    page.show();
    TVirtualStringTree* db = records->vstDatabase;
    records->FocusPair(0, false);
    // The expected actions after each double click, database side first. The conflict becomes an
    // update of Outlook, and the next double click turns that into no action.
    const std::pair<int, int> steps[] = {{saUpdOutlook, saNone}, {saNone, saNone}};
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    db->setFocus();
    // The row is clicked first, as the user does before the second click.
    QTest::mouseClick(db->viewport(), Qt::LeftButton, {}, RowCentre(db, 0));
    for (const auto& [dAction, oAction] : steps) {
        QTest::mouseDClick(db->viewport(), Qt::LeftButton, {}, RowCentre(db, 0));
        EXPECT_EQ(compare.DatabaseRows[0].Action, dAction);
        EXPECT_EQ(compare.OutlookRows[0].Action, oAction);
    }
}

TEST_F(OutlookWizardRecordsPage, MenuEnablesTheItemsOfThePairAndSetsOneAction) {
    TSyncRow d, o;  // a keyed pair whose item is to be deleted
    d.Kind = o.Kind = oskContact;
    d.Item = Person("Jan", "Novák", {1, 10});
    o.Item = Person("Jan", "Novák", {1, 10});
    o.OutlookIndex = 1;
    // The action sits on the Outlook side alone. That matters below, where an action on the
    // database side has to clear it.
    o.Action = saDelOutlook;
    Add(d, o);
    OutlookOnly(Person("Eva", "Malá"), 2);
    records->Fill();
    records->FocusPair(0, true);
    // PreparePopup works from the focused pair, so the focus must be set before it. With an item
    // on both sides there is nothing to insert, and the join submenu is hidden because the pair is
    // already joined.
    records->PreparePopup();
    EXPECT_FALSE(records->miInsOutlook->isEnabled());
    EXPECT_TRUE(records->miUpdOutlook->isEnabled());
    EXPECT_TRUE(records->miDelOutlook->isEnabled());
    EXPECT_FALSE(records->miInsDB->isEnabled());
    EXPECT_TRUE(records->miUpdDB->isEnabled());
    EXPECT_TRUE(records->miNone->isEnabled());
    EXPECT_TRUE(records->miAllNone->isEnabled());
    EXPECT_FALSE(records->miJoin->menuAction()->isVisible());
    records->miUpdOutlook->trigger();
    EXPECT_EQ(compare.DatabaseRows[0].Action, saUpdOutlook);
    EXPECT_EQ(compare.OutlookRows[0].Action, saNone);  // one action per pair
    EXPECT_EQ(records->miUpdOutlook->text().toStdString(), "<STR_OSYNCA_3>");

    // This entry acts on every pair, not on the focused one: row 1, which was to be inserted into
    // the database, loses its action as well.
    records->miAllNone->trigger();
    EXPECT_EQ(compare.DatabaseRows[0].Action, saNone);
    EXPECT_EQ(compare.OutlookRows[1].Action, saNone);
}

TEST_F(OutlookWizardRecordsPage, RightClickFocusesThePairAndOpensTheMenu) {
    FourPairs();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    TVirtualStringTree* ol = records->vstOutlook;
    // The signal is emitted by hand with a position in the list's own coordinates, so the viewport
    // point is mapped first.
    const QPoint at = ol->viewport()->mapTo(ol, RowCentre(ol, 3));
    emit ol->customContextMenuRequested(at);
    EXPECT_TRUE(records->pumChangeAction->isVisible());
    EXPECT_EQ(records->FocusedRow(true), 3);
    EXPECT_EQ(records->FocusedRow(false), 3);
    EXPECT_TRUE(records->miInsDB->isEnabled());
    EXPECT_TRUE(records->miJoin->menuAction()->isVisible());
    // The menu is open without blocking the test, so it has to be closed here before the page is
    // destroyed.
    records->pumChangeAction->hide();
}

TEST_F(OutlookWizardRecordsPage, JoinSubmenuJoinsWithTheChosenCandidate) {
    FourPairs();
    struct Case {
        const char* name;
        int focused;
        bool outlookSide;
        bool databaseCandidates;
    };
    // The candidates come from the opposite list: an object at row 0 is offered items, and the
    // item at row 3 is offered objects. Both ways must end in the same pairs.
    for (const Case c : {Case{"from the object", 0, false, false}, Case{"from the item", 3, true, true}}) {
        SCOPED_TRACE(c.name);
        // The pairs of the first call and of the previous round would otherwise stay, and give
        // more than one candidate.
        compare.DatabaseRows.clear();
        compare.OutlookRows.clear();
        FourPairs();
        records->FocusPair(c.focused, c.outlookSide);
        records->PreparePopup();
        ASSERT_TRUE(records->miJoin->menuAction()->isVisible());
        EXPECT_EQ(records->JoinFromDatabaseList(), c.databaseCandidates);
        ASSERT_EQ(records->miJoin->actions().size(), 1);
        QAction* entry = records->miJoin->actions()[0];
        EXPECT_EQ(entry->text().toStdString(), "Jan Novák");
        // Outlook candidates show their kind's image of the one Outlook list.
        if (!c.databaseCandidates) {
            EXPECT_EQ(entry->icon().cacheKey(), ilOutlook.Image(oskContact).cacheKey());
        }
        entry->trigger();
        // Row 3 has moved into row 0 and its own row is gone, so four pairs become three. The
        // object's side asks for an update of Outlook.
        EXPECT_EQ(Pairs(), (std::vector<std::string>{"Jan Novák|Jan Novák", "Petr Dvořák|", "|Eva Malá"}));
        EXPECT_EQ(records->vstDatabase->TotalCount(), 3u);
        EXPECT_EQ(records->vstOutlook->TotalCount(), 3u);
        EXPECT_EQ(compare.DatabaseRows[0].Action, saUpdOutlook);
        EXPECT_EQ(records->FocusedRow(c.outlookSide), 0);
        EXPECT_EQ(records->FocusedRow(!c.outlookSide), 0);
        // With the only candidate used up, the row must lose its bold font.
        EXPECT_FALSE(Cell(records->vstDatabase, 0, 0, Qt::FontRole).isValid());
    }
}

TEST_F(OutlookWizardRecordsPage, JoinEntriesShowItemTextsAsTheyAre) {
    DatabaseOnly(Person("Jan", "Novák & <b>syn</b>", {1, 10}));
    OutlookOnly(Person("Jan", "Novák & <b>syn</b>"), 1);
    records->Fill();
    records->FocusPair(0, false);
    records->PreparePopup();
    ASSERT_EQ(records->miJoin->actions().size(), 1);
    // In a menu text a single & marks the shortcut letter, so it is doubled to be shown. The tags
    // stay as they are, because menu text is plain; the hint is rich text and must escape them.
    EXPECT_EQ(records->miJoin->actions()[0]->text().toStdString(), "Jan Novák && <b>syn</b>");
    EXPECT_NE(Cell(records->vstDatabase, 0, 0, Qt::ToolTipRole).toString().indexOf("&lt;b&gt;syn"), -1);
}

// Drag and drop: an Outlook row dropped on an object joins the two.
class OutlookPairingDragDrop : public OutlookWizardRecordsPage {
protected:
    // The answer of the list to a drag of the data over the row.
    bool DragOver(TVirtualStringTree* target, const QMimeData* data, int row) {
        // The enter event comes first, as in a real drag. The answer is read from the move event,
        // which is the one that carries the row's position to be judged.
        const QPoint at = RowCentre(target, row);
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, {});
        // The flag is cleared beforehand, so a true result can only have been set by the list.
        move.setAccepted(false);
        QCoreApplication::sendEvent(target->viewport(), &move);
        return move.isAccepted();
    }
    bool DropOn(TVirtualStringTree* target, const QMimeData* data, int row) {
        QDropEvent drop(QPointF(RowCentre(target, row)), Qt::MoveAction, data, Qt::LeftButton, {});
        drop.setAccepted(false);
        QCoreApplication::sendEvent(target->viewport(), &drop);
        return drop.isAccepted();
    }
    std::unique_ptr<QMimeData> Dragging(TVirtualStringTree* source, int row) {
        // DragData takes the list and no row, so the row to drag has to be focused first. The
        // returned object is owned by the caller.
        records->FocusPair(row, source == records->vstOutlook);
        return std::unique_ptr<QMimeData>(records->DragData(source));
    }
};

TEST_F(OutlookPairingDragDrop, DropOnAnObjectJoinsKeepingTheListsEqual) {
    FourPairs();
    page.show();
    // Row 0 is a valid target in both lists. In the Outlook list that row is empty, but the pair
    // it belongs to has the object.
    for (TVirtualStringTree* target : {records->vstDatabase, records->vstOutlook}) {
        SCOPED_TRACE(target->objectName().toStdString());
        compare.DatabaseRows.clear();
        compare.OutlookRows.clear();
        FourPairs();
        auto data = Dragging(records->vstOutlook, 3);
        ASSERT_TRUE(DragOver(target, data.get(), 0));
        ASSERT_TRUE(DropOn(target, data.get(), 0));
        EXPECT_EQ(Pairs(), (std::vector<std::string>{"Jan Novák|Jan Novák", "Petr Dvořák|", "|Eva Malá"}));
        EXPECT_EQ(compare.DatabaseRows.size(), compare.OutlookRows.size());
        EXPECT_EQ(records->vstDatabase->TotalCount(), 3u);
        EXPECT_EQ(records->vstOutlook->TotalCount(), 3u);
        EXPECT_EQ(compare.DatabaseRows[0].Action, saUpdOutlook);
        EXPECT_EQ(compare.OutlookRows[0].Action, saNone);
        // The item had no class of its own and takes over the class key of the object it was
        // joined with.
        EXPECT_EQ(compare.OutlookRows[0].ClassKey, (TRPL_KEY{1, 5}));
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FALSE(compare.DatabaseRows[i].Candidate) << i;
            EXPECT_FALSE(compare.OutlookRows[i].Candidate) << i;
        }
        EXPECT_EQ(records->FocusedRow(false), 0);
    }
}

TEST_F(OutlookPairingDragDrop, RefusesDragsFromTheDatabaseAndWrongTargets) {
    FourPairs();
    compare.DatabaseRows[1].Action = saNone;  // an object not to insert
    page.show();
    TVirtualStringTree* db = records->vstDatabase;
    {
        auto fromDatabase = Dragging(db, 0);
        EXPECT_FALSE(DragOver(db, fromDatabase.get(), 0));
        EXPECT_FALSE(DropOn(db, fromDatabase.get(), 0));
    }
    auto item = Dragging(records->vstOutlook, 3);
    EXPECT_FALSE(DragOver(db, item.get(), 1));  // its action is not 1
    EXPECT_FALSE(DragOver(db, item.get(), 2));  // no object there
    EXPECT_FALSE(DropOn(db, item.get(), 2));
    // The text equals the name of a real candidate. It must still be refused, since it was not
    // dragged from the Outlook list.
    QMimeData foreign;
    foreign.setText("Jan Novák");
    EXPECT_FALSE(DragOver(db, &foreign, 0));
    // Refused drops must leave both the rows and the list as they were.
    EXPECT_EQ(compare.DatabaseRows.size(), 4u);
    EXPECT_EQ(db->TotalCount(), 4u);
}

}  // namespace
}  // namespace kx
