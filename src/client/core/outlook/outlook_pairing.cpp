#include "client/core/outlook/outlook_pairing.h"

#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

bool InRange(const std::vector<TSyncRow>& rows, int index) {
    return index >= 0 && static_cast<size_t>(index) < rows.size();
}

std::string SystemDateTimeText(TDateTime value) {
    const auto settings = RegionalSettings();
    return FormatDateTime(settings->shortDateFormat + " " + settings->longTimeFormat, value, *settings);
}

void AddCandidate(TJoinMenu& menu, const TSyncRow& candidate, int row, int grade, const TSyncItem& other) {
    TJoinCandidate item{row, grade, JoinCandidateCaption(candidate.Item, other), candidate.ImageIndex};
    // Likely partners at the top, possible ones below.
    if (grade == 1) menu.Items.insert(menu.Items.begin(), std::move(item));
    else menu.Items.push_back(std::move(item));
}

}  // namespace

std::string JoinCandidateCaption(const TSyncItem& shown, const TSyncItem& other) {
    if (const auto* c = std::get_if<TContactItem>(&shown)) {
        const auto* o = std::get_if<TContactItem>(&other);
        if (o && IsCompanyOnlyContact(*c) && IsCompanyOnlyContact(*o)) {
            if (c->MailingAddressStreet.empty() && c->MailingAddressCity.empty()) return c->CompanyName;
            return c->CompanyName + " (" +
                   TrimWhiteSpace(c->MailingAddressStreet + ", " + c->MailingAddressPostalCode + " " +
                                  c->MailingAddressCity) +
                   ")";
        }
        return TrimWhiteSpace(c->Title + " " + c->FirstName + " " + c->LastName + " " + c->Suffix);
    }
    if (const auto* t = std::get_if<TTaskItem>(&shown)) return t->Subject + " (" + SystemDateTimeText(t->StartDate) + ")";
    if (const auto* a = std::get_if<TAppointmentItem>(&shown)) return a->Subject + " (" + SystemDateTimeText(a->Start) + ")";
    return SyncItemDisplayText(shown);
}

TJoinMenu JoinCandidates(const TOutlookSyncCompare& compare, int row, const TSyncActionMenuState& state) {
    TJoinMenu menu;
    if (!InRange(compare.DatabaseRows, row) || !InRange(compare.OutlookRows, row)) return menu;
    const TSyncRow& d = compare.DatabaseRows[static_cast<size_t>(row)];
    const TSyncRow& o = compare.OutlookRows[static_cast<size_t>(row)];
    if (state.InsOutlook && (d.Action == saNone || d.Action == saInsOutlook || d.Action == saConflict)) {
        for (size_t i = 0; i < compare.OutlookRows.size(); ++i) {
            const TSyncRow& c = compare.OutlookRows[i];
            if (c.Kind != d.Kind || c.Action != saInsDB || c.OutlookIndex <= 0) continue;
            if (const int grade = JoinMatchGrade(d.Item, c.Item); grade > 0)
                AddCandidate(menu, c, static_cast<int>(i), grade, d.Item);
        }
    } else if (state.InsDB && o.OutlookIndex > 0 && !IsMailSyncKind(o.Kind) &&
               (o.Action == saNone || o.Action == saInsDB || o.Action == saConflict)) {
        menu.DatabaseSide = true;
        for (size_t i = 0; i < compare.DatabaseRows.size(); ++i) {
            const TSyncRow& c = compare.DatabaseRows[i];
            if (c.Kind != o.Kind || c.Action != saInsOutlook || IsEmptyItemKey(SyncItemKey(c.Item))) continue;
            if (const int grade = JoinMatchGrade(o.Item, c.Item); grade > 0)
                AddCandidate(menu, c, static_cast<int>(i), grade, o.Item);
        }
    }
    return menu;
}

int JoinSyncRows(TOutlookSyncCompare& compare, int dRow, int oRow) {
    auto& dbs = compare.DatabaseRows;
    auto& outs = compare.OutlookRows;
    if (dRow == oRow || !InRange(dbs, dRow) || !InRange(outs, dRow) || !InRange(dbs, oRow) || !InRange(outs, oRow))
        return -1;
    // The partners go: they must hold nothing, or a real object or item
    // would vanish from the page.
    const TSyncRow& dPartner = outs[static_cast<size_t>(dRow)];
    const TSyncRow& oPartner = dbs[static_cast<size_t>(oRow)];
    if (dPartner.OutlookIndex > 0 || !IsEmptyItemKey(SyncItemKey(oPartner.Item))) return -1;
    // O takes the place of D's partner; then O's old place and its partner go.
    outs[static_cast<size_t>(dRow)] = std::move(outs[static_cast<size_t>(oRow)]);
    outs.erase(outs.begin() + oRow);
    dbs.erase(dbs.begin() + oRow);
    const int joined = oRow < dRow ? dRow - 1 : dRow;
    TSyncRow& d = dbs[static_cast<size_t>(joined)];
    TSyncRow& o = outs[static_cast<size_t>(joined)];
    d.Action = saUpdOutlook;
    o.Action = saNone;
    o.ClassKey = d.ClassKey;
    compare.UpdateCandidateFlags();
    return joined;
}

bool JoinDropAllowed(const TOutlookSyncCompare& compare, int dragged, int target) {
    if (!InRange(compare.OutlookRows, dragged) || !InRange(compare.DatabaseRows, target)) return false;
    const TSyncRow& o = compare.OutlookRows[static_cast<size_t>(dragged)];
    const TSyncRow& d = compare.DatabaseRows[static_cast<size_t>(target)];
    return d.Kind == o.Kind && o.OutlookIndex > 0 && o.Action == saInsDB && d.Action == saInsOutlook;
}

void ClearAllSyncActions(TOutlookSyncCompare& compare) {
    for (TSyncRow& row : compare.DatabaseRows) row.Action = saNone;
    for (TSyncRow& row : compare.OutlookRows) row.Action = saNone;
}

}  // namespace kx
