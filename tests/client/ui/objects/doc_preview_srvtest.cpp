// The document preview panels of the objects window against the real
// KxSrv4: the focused value decides whether the panel shows, a stored
// document opens in the host frame, a date in the calendar that writes the
// row, clearing frees the frame, and a document that cannot close yet holds
// the grid's focus.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "client/ui/documents/doc_frame.h"
#include "client/ui/documents/values/doc_date.h"
#include "client/ui/documents/values/month_calendar.h"
#include "client/ui/objects/doc_preview_panel.h"
#include "client/ui/objects/objects_server.h"
#include "common/language/language_manager.h"
#include "common/text/time_utils.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/virtual_tree/vt_button_links.h"
#include "common/ui/virtual_tree/vt_memo_date_links.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

class DocPreviewPanels : public test::ObjectsServer {
protected:
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = ObjectsServer::SeedStatements();
        for (const char* more :
             {"INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-6, 'Datum', 3)",
              "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-7, 'Smlouva', 10)",
              "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 2, -1)",
              "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 2, -6)",
              "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 2, -7)",
              "INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) VALUES (900, 5, -1, 'text')",
              "INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) VALUES (905, 5, -6, '2024-05-01')",
              "INSERT INTO OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA, EXTENSION) "
              "VALUES (906, 5, -7, 'smlouva', 'txt')"})
            s.push_back(more);
        return s;
    }
    PVirtualNode ValueRow(TfrmObjects4& w, int id) {
        PVirtualNode group = w.FindSysEditGroup(secProperties);
        for (PVirtualNode n = group ? w.vstSysEdit->GetFirstChild(group) : nullptr; n; n = w.vstSysEdit->GetNextSibling(n))
            if (const TSysEditRow* row = w.SysEditRow(n); row && row->Property && row->Property->Key.ID == id) return n;
        return nullptr;
    }
    // Focuses the row and lets the preview follow it.
    bool FocusAndPreview(TfrmObjects4& w, PVirtualNode node) {
        w.vstSysEdit->SetFocusedNode(node);
        if (!WaitUntil([&] { return !w.TimerDocPreview.isActive(); })) return false;
        test::DrainEvents();
        return true;
    }
};

TEST_P(DocPreviewPanels, TheFocusedValueDecidesThePreview) {
    auto window = OpenWindow();
    TfrmObjects4& w = *window;
    ASSERT_TRUE(Settled(w));
    w.SetDetailIndex(1);
    ASSERT_TRUE(Settled(w));
    w.vstTree->SetFocusedNode(w.FindNode({1, 5}));
    ASSERT_TRUE(WaitUntil([&] { return w.SysEditLoaded && ValueRow(w, 906) && ValueRow(w, 905) && ValueRow(w, 900); }));
    ASSERT_TRUE(Settled(w));

    // A stored document: the host frame, on the value's key.
    ASSERT_TRUE(FocusAndPreview(w, ValueRow(w, 906)));
    EXPECT_TRUE(w.DocPreviewVisible);
    EXPECT_FALSE(w.pDocPreview->isHidden());
    ASSERT_NE(w.pDocPreview->Frame, nullptr);
    EXPECT_EQ(w.pDocPreview->Row, ValueRow(w, 906));
    EXPECT_EQ(w.pDocPreview->Frame->Key().ID, 906);
    EXPECT_EQ(w.pDocPreview->Frame->parentWidget(), w.pDocPreview->Container);
    EXPECT_EQ(w.pDocPreview->Title->text().toStdString(), "Smlouva");

    // A date: the calendar, whose click writes the row's value.
    ASSERT_TRUE(FocusAndPreview(w, ValueRow(w, 905)));
    EXPECT_EQ(w.pDocPreview->Frame, nullptr);
    EXPECT_TRUE(w.DocPreviewVisible);
    EXPECT_TRUE(w.pDocPreview->NotAvailable->isHidden());
    auto* calendar = dynamic_cast<TfrmDocDate*>(w.pDocPreview->ValueFrame);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->parentWidget(), w.pDocPreview->Container);
    EXPECT_EQ(calendar->GetDateTime(), EncodeDate(2024, 5, 1));
    EXPECT_EQ(w.pDocPreview->Title->text().toStdString(), "Datum");
    emit calendar->mcDate->MonthWidgets().front()->clicked(QDate(2024, 5, 17));
    EXPECT_EQ(w.SysEditRow(ValueRow(w, 905))->Property->Data, "2024-05-17");
    EXPECT_EQ(w.SysEditRow(ValueRow(w, 905))->State, rsModified);

    // A text value has no preview: the panel hides by itself.
    ASSERT_TRUE(FocusAndPreview(w, ValueRow(w, 906)));
    ASSERT_NE(w.pDocPreview->Frame, nullptr);
    ASSERT_TRUE(FocusAndPreview(w, ValueRow(w, 900)));
    EXPECT_EQ(w.pDocPreview->Frame, nullptr);
    EXPECT_FALSE(w.DocPreviewVisible);
    EXPECT_TRUE(w.pDocPreview->isHidden());

    // Clearing the detail closes the preview for good.
    ASSERT_TRUE(FocusAndPreview(w, ValueRow(w, 906)));
    w.ClearCurrentDetail();
    EXPECT_EQ(w.pDocPreview->Frame, nullptr);
    EXPECT_EQ(w.pDocPreview->Row, nullptr);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The editors of these rows: a picker for the date that stores what it
// shows, a button for the stored document that opens its window.
TEST_P(DocPreviewPanels, DatesGetAPickerAndDocumentsTheirWindow) {
    auto window = OpenWindow();
    TfrmObjects4& w = *window;
    ASSERT_TRUE(Settled(w));
    w.SetDetailIndex(1);
    ASSERT_TRUE(Settled(w));
    w.vstTree->SetFocusedNode(w.FindNode({1, 5}));
    ASSERT_TRUE(WaitUntil([&] { return w.SysEditLoaded && ValueRow(w, 906) && ValueRow(w, 905); }));
    ASSERT_TRUE(Settled(w));
    PVirtualNode date = ValueRow(w, 905);
    auto editor = w.CreateSysEditEditor(date, 1);
    auto* picker = dynamic_cast<TDateTimeLinkEx*>(editor.get());
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(w.vstSysEdit->EditNode(date, 1));
    auto* edit = w.vstSysEdit->findChild<TDateTimePickerEx*>();
    ASSERT_NE(edit, nullptr);
    edit->SetDateTime(IsoStrToDateTime("2025-02-03"));
    EXPECT_TRUE(w.vstSysEdit->EndEditNode());
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(w.SysEditRow(date)->Property->Data.substr(0, 10), "2025-02-03");
    EXPECT_EQ(w.SysEditRow(date)->State, rsModified);

    std::vector<TRPL_KEY> opened;
    bool readOnly = true, relation = true;
    w.OnOpenDocument = [&](TConnectionRec*, const TRPL_KEY& key, const std::string&, const TObjPropData* record,
                           bool ro, bool, bool rel) {
        opened.push_back(key);
        readOnly = ro;
        relation = rel;
        EXPECT_NE(record, nullptr);
    };
    PVirtualNode document = ValueRow(w, 906);
    auto button = w.CreateSysEditEditor(document, 1);
    ASSERT_NE(dynamic_cast<TButtonEditLinkEx*>(button.get()), nullptr);
    w.DocPreviewBtnClick(document);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].ID, 906);
    EXPECT_FALSE(readOnly);
    EXPECT_FALSE(relation);
}

// A stored document that is still loading, or whose user cancels its save
// question, keeps the grid's focus on its row against the keyboard and the
// mouse; once it may close, the focus moves and the preview closes.
TEST_P(DocPreviewPanels, ADocumentThatCannotCloseKeepsTheFocusOnItsRow) {
    auto window = OpenWindow();
    TfrmObjects4& w = *window;
    ASSERT_TRUE(Settled(w));
    w.SetDetailIndex(1);
    ASSERT_TRUE(Settled(w));
    w.vstTree->SetFocusedNode(w.FindNode({1, 5}));
    ASSERT_TRUE(WaitUntil([&] { return w.SysEditLoaded && ValueRow(w, 906) && ValueRow(w, 900); }));
    ASSERT_TRUE(Settled(w));
    PVirtualNode document = ValueRow(w, 906);
    ASSERT_TRUE(FocusAndPreview(w, document));
    TfrmDocFrame* frame = w.pDocPreview->Frame;
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !frame->IsLoading(); }));
    w.vstSysEdit->SetFocusedColumn(0);
    const QPoint other = w.vstSysEdit->CellRect(ValueRow(w, 900), 0).center();
    const auto staysOnTheDocument = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(w.vstSysEdit->FocusedNode(), document);
        EXPECT_EQ(w.pDocPreview->Frame, frame);
        EXPECT_EQ(w.pDocPreview->Row, document);
    };

    frame->BeginLoad();  // a second load runs
    ASSERT_TRUE(frame->IsLoading());
    QTest::keyClick(w.vstSysEdit, Qt::Key_Down);
    staysOnTheDocument("arrow while loading");
    QTest::mouseClick(w.vstSysEdit->viewport(), Qt::LeftButton, {}, other);
    staysOnTheDocument("click while loading");

    ASSERT_TRUE(WaitUntil([&] { return !frame->IsLoading(); }));
    frame->edData->setModified(true);
    test::KeyOnModal(Qt::Key_Escape);  // the save question: Cancel
    QTest::keyClick(w.vstSysEdit, Qt::Key_Down);
    staysOnTheDocument("arrow, save question cancelled");

    frame->edData->setModified(false);
    QTest::mouseClick(w.vstSysEdit->viewport(), Qt::LeftButton, {}, other);
    EXPECT_EQ(w.vstSysEdit->FocusedNode(), ValueRow(w, 900));
    EXPECT_EQ(w.pDocPreview->Frame, nullptr);
    EXPECT_EQ(w.pDocPreview->Row, nullptr);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

INSTANTIATE_TEST_SUITE_P(Generations, DocPreviewPanels, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
