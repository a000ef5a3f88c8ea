/*
 * Picks the editor for a value by its special kind and kind, and turns the editor's changes into
 * writes to that value. CreateValueFrame builds the code-list and barcode frames itself and leaves
 * dates and times to DateFrame. Each frame's callback wraps its write in a function and passes it
 * to Report. These functions hold references to the value and the frame, so both must still exist
 * when a write runs.
 */
#include "client/ui/documents/values/doc_value_frames.h"

#include "client/core/records/reg_lists.h"
#include "client/ui/documents/values/doc_barcode.h"
#include "client/ui/documents/values/doc_date.h"
#include "client/ui/documents/values/doc_reg_list.h"
#include "common/records/object_records.h"
#include "common/text/time_utils.h"

namespace kx {

namespace {

constexpr int kDate = 3, kTime = 4, kDateTime = 5, kBarCode = 13;
constexpr int kSpecialRange = 2, kSpecialCodeList = 4;

std::string WireDate(TDateTime value) { return DateTimeToIsoStr("yyyy-mm-dd hh:nn:ss", value); }

// A text of 300 chars comes back as its first 255; one of 255 is unchanged.
std::string Cut255(const std::string& text) { return text.size() > 255 ? text.substr(0, 255) : text; }

// Without an owner's hook the write runs at once.
void Report(const TValueChange& changed, const std::function<void()>& write) {
    if (changed) changed(write);
    else write();
}

QWidget* DateFrame(QWidget* parent, TObjPropData& p, int column, const TValueChange& changed) {
    const bool range = p.SpecialKind == kSpecialRange;
    if (p.Kind == kTime && column == 3) return nullptr;
    // A time range is edited one end at a time: column 1 edits Data, column 2 DataTo. A date range
    // shows both ends in one frame, so toEnd stays false for it.
    const bool toEnd = p.Kind == kTime && range && column >= 2;
    const TDateTime shown = IsoStrToDateTime(toEnd ? p.DataTo : p.Data);
    const bool showDate = p.Kind != kTime, showTime = p.Kind != kDate;
    const bool dateRange = range && p.Kind != kTime;
    auto onChange = [&p, changed, range, toEnd](TfrmDocDate& frame) {
        // The frame is read when the write runs, not when the change is reported, so a delayed
        // write stores the frame's latest state.
        Report(changed, [&p, &frame, range, toEnd] {
            if (!range) {
                p.Data = WireDate(frame.GetDateTime());
            } else if (p.Kind == kTime) {
                (toEnd ? p.DataTo : p.Data) = WireDate(frame.GetDateTime());
            } else {
                p.Data = WireDate(frame.GetDateTime());
                p.DataTo = WireDate(frame.GetEndDate());
            }
        });
    };
    auto* frame = new TfrmDocDate(parent, shown, showDate, showTime, dateRange,
                                  dateRange ? IsoStrToDateTime(p.DataTo) : 0, true, onChange);
    frame->FrameResize();
    return frame;
}

}  // namespace

// True does not promise a frame: CreateValueFrame still returns null for a time in column 3.
bool HasValueFrame(const TObjPropData& p) {
    return p.SpecialKind == kSpecialCodeList || (p.Kind >= kDate && p.Kind <= kDateTime) || p.Kind == kBarCode;
}

QWidget* CreateValueFrame(QWidget* parent, TObjPropData& p, int column, TValueChange changed) {
    // Tested before the kind, so a code-list value of kind 3 gets the list and not the calendar.
    if (p.SpecialKind == kSpecialCodeList) {
        return new TfrmDocRegList(parent,
                                  [&p, changed](TfrmDocRegList& frame) {
                                      Report(changed, [&p, &frame] {
                                          p.RegListId = static_cast<int32_t>(frame.GetSelectedValue());
                                          // Without a chosen value only the id is written, and
                                          // both texts keep their old content.
                                          if (const TRegListValue* v = frame.SelectedValue()) {
                                              p.Data = Cut255(v->NAME_LONG);
                                              p.DataTo = Cut255(v->NAME_SHORT);
                                          }
                                      });
                                  },
                                  p.RegList, p.RegListId);
    }
    if (p.Kind >= kDate && p.Kind <= kDateTime) return DateFrame(parent, p, column, changed);
    if (p.Kind == kBarCode) {
        // Column 2 edits DataTo, any other column Data; the code type goes to Extension either
        // way, so both ends share it.
        const bool toEnd = column == 2;
        return new TfrmDocBarcode(parent,
                                  [&p, changed, toEnd](TfrmDocBarcode& frame) {
                                      Report(changed, [&p, &frame, toEnd] {
                                          (toEnd ? p.DataTo : p.Data) = frame.GetValue();
                                          p.Extension = frame.GetCodeType();
                                      });
                                  },
                                  p.Extension, toEnd ? p.DataTo : p.Data);
    }
    return nullptr;
}

}  // namespace kx
