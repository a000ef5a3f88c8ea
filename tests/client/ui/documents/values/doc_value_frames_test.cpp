/*
 * Checks how a property's stored data and its editing frame are tied together. CreateValueFrame
 * picks the frame for the property's kind and table column, fills it from Data or DataTo, and
 * connects its changes so that an edit ends up back in the same property. The tests edit through
 * the frame's own widgets and then look at the property's fields. Since the frame writes into the
 * property, each test declares the property first, so that it outlives the frame.
 */
#include "client/ui/documents/values/doc_value_frames.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLineEdit>

#include <memory>

#include "client/core/records/reg_lists.h"
#include "client/ui/documents/values/doc_barcode.h"
#include "client/ui/documents/values/doc_date.h"
#include "client/ui/documents/values/doc_reg_list.h"
#include "client/ui/documents/values/month_calendar.h"
#include "common/records/object_records.h"

namespace kx {
namespace {

TObjPropData Value(int kind, int special, const std::string& data, const std::string& dataTo = {}) {
    TObjPropData p;
    p.Kind = static_cast<int16_t>(kind);
    p.SpecialKind = static_cast<int16_t>(special);
    p.Data = data;
    p.DataTo = dataTo;
    return p;
}

// Emits the signal of the first month's calendar in place of a real click. The signal carries the
// day itself, so the day need not lie in the month on show.
void ClickDay(TfrmDocDate& frame, const QDate& day) { emit frame.mcDate->MonthWidgets().front()->clicked(day); }

TEST(DocDate, ADateValueTakesTheClickedDayInTheWireForm) {
    // With kind 5 the click replaces the day and the time of 08:30:00 stays. In the range of the
    // third case DataTo starts empty, and the click on the start fills the end with the same day,
    // so the range does not end before it starts.
    const std::tuple<int, int, std::string, std::string, std::string> cases[] = {
        // kind, special kind, value -> Data, DataTo after a click on 2024-05-20
        {3, 0, "2024-03-15", "2024-05-20", ""},
        {5, 0, "2024-03-15 08:30:00", "2024-05-20 08:30:00", ""},
        {3, 2, "2024-03-15", "2024-05-20", "2024-05-20"},
    };
    for (const auto& [kind, special, data, wantData, wantTo] : cases) {
        TObjPropData p = Value(kind, special, data);
        int reports = 0;
        // The host is handed a function instead of a finished change: the property is written when
        // the host calls it, which lets it do its own work before or after.
        std::unique_ptr<QWidget> frame(CreateValueFrame(nullptr, p, 1, [&](const std::function<void()>& write) {
            ++reports;
            write();
        }));
        auto* date = dynamic_cast<TfrmDocDate*>(frame.get());
        // The cast gives null for a missing frame as well as for one of another type, and the
        // assertion stops the test before it is used.
        ASSERT_TRUE(date) << data;
        ClickDay(*date, QDate(2024, 5, 20));
        EXPECT_EQ(p.Data, wantData) << data;
        EXPECT_EQ(p.DataTo, wantTo) << data;
        EXPECT_EQ(reports, 1);
    }
}

TEST(DocDate, ATimeRangeShowsTheColumnsValueAndNothingForTheFourth) {
    TObjPropData p = Value(4, 2, "08:00:00", "16:45:00");
    // Columns count from zero: 1 shows Data, 2 shows DataTo, and 3, the fourth, has no frame.
    std::unique_ptr<QWidget> end(CreateValueFrame(nullptr, p, 2, nullptr));
    auto* frame = dynamic_cast<TfrmDocDate*>(end.get());
    ASSERT_TRUE(frame);
    // The frame itself is not on screen, so isVisible would be false for any child. isVisibleTo
    // asks whether the calendar would show if the frame did.
    EXPECT_FALSE(frame->mcDate->isVisibleTo(frame));
    EXPECT_NEAR(frame->GetDateTime(), EncodeTime(16, 45, 0, 0), 1e-7);
    EXPECT_EQ(CreateValueFrame(nullptr, p, 3, nullptr), nullptr);
}

TEST(DocBarcode, TheEditedCodeGoesToTheColumnsValue) {
    const std::pair<int, bool> cases[] = {{1, false}, {2, true}};
    for (const auto& [column, toEnd] : cases) {
        TObjPropData p = Value(13, 0, "12345670", "ABC");
        p.Extension = "EAN_8";
        // Without a host callback the edit is written straight to the property.
        std::unique_ptr<QWidget> frame(CreateValueFrame(nullptr, p, column, nullptr));
        auto* barcode = dynamic_cast<TfrmDocBarcode*>(frame.get());
        ASSERT_TRUE(barcode);
        EXPECT_EQ(barcode->GetValue(), toEnd ? "ABC" : "12345670");
        barcode->edValue1->setText("7654321");
        // The same edit lands in Data for column 1 and in DataTo for column 2, while the code type
        // stays as it was.
        EXPECT_EQ(toEnd ? p.DataTo : p.Data, "7654321");
        EXPECT_EQ(p.Extension, "EAN_8");
    }
}

TEST(DocRegList, TheCheckedValueBecomesTheIdAndTheNames) {
    TRegLists lists;
    TRegList& list = *lists.addRegTypeID(3);
    for (const char* key : {"1", "2"}) {
        TRegListValue v;
        v.LIST_ID = key;
        v.NAME_LONG = std::string("long ") + key;
        v.NAME_SHORT = std::string("s") + key;
        list.AppendValue(v);
    }
    TObjPropData p = Value(0, 4, "long 1", "s1");
    // The frame needs the list to offer choices and the id to check the current one; the texts in
    // Data and DataTo are the names of that id.
    p.RegList = &list;
    p.RegListId = 1;
    std::unique_ptr<QWidget> frame(CreateValueFrame(nullptr, p, 1, nullptr));
    auto* codes = dynamic_cast<TfrmDocRegList*>(frame.get());
    ASSERT_TRUE(codes);
    PVirtualNode second = codes->vstValues->GetNext(codes->vstValues->GetFirst());
    codes->vstValues->SetCheckState(second, csCheckedNormal);
    codes->vstValues->OnChecked(codes->vstValues, second);
    // One check updates three fields together: the id, the long name in Data and the short name in
    // DataTo. If one lagged behind, the property would show a name that does not belong to its id.
    EXPECT_EQ(p.RegListId, 2);
    EXPECT_EQ(p.Data, "long 2");
    EXPECT_EQ(p.DataTo, "s2");
    EXPECT_FALSE(HasValueFrame(Value(10, 0, "")));
    EXPECT_TRUE(HasValueFrame(Value(13, 0, "")));
}

}  // namespace
}  // namespace kx
