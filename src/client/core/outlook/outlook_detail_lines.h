#pragma once
// The lines of the records page's detail panes: the label of each field of
// the pair's item (from the display-text tables) and its value as the page
// shows it, dates in the client's display formats.
#include <string>
#include <vector>

#include "client/core/outlook/outlook_compare.h"

namespace kx {

struct TSyncDetailLine {
    std::string Label;
    std::string Value;
    bool Visible = true;
};

// Whether a side of a pair has anything to show: the database side an
// object (never for mails), the mail-client side an item of its folder.
bool SyncRowHasDetail(const TSyncRow& row, bool outlookSide);
// The lines of the row's item; a company contact hides the person's lines,
// any other contact the organisation's number.
std::vector<TSyncDetailLine> SyncDetailLines(const TSyncRow& row, bool isCompany);

// Dates as the page shows them; nothing for no date.
std::string SyncDateText(TDateTime value);
std::string SyncDateTimeText(TDateTime value);
std::string SyncLastSyncText(TDateTime value);

}  // namespace kx
