#pragma once
// The time sheet window's requests: statements written by the template's
// author, run on the session's own connection (so as its database user)
// with every value bound from the request document, never pasted into the
// text.
#include <iosfwd>
#include <string>
#include <string_view>

namespace kx {

class TPlatform;

// TS_GROUPS_REQUEST: every query among the GROUP statements; one row element
// per result row with the attribute sid (the statement's position). False
// with the error text when the document is missing or a statement fails.
bool TimeSheetGroups(TPlatform& platform, std::string_view request, std::ostream& out, std::string& errorText);

// TS_ITEMS_REQUEST: every query among the ITEM statements, once per GROUP of
// the request (once when there is none); rows carry group and sid, and lump,
// the change stamp of the object a row names (item_stamps.h).
bool TimeSheetItems(TPlatform& platform, std::string_view request, std::ostream& out, std::string& errorText);

// TS_ITEM_UPDATE / TS_ITEM_INSERT: the UPDATE text split at "///" into
// statements run in order in one transaction (all or nothing). results gets
// name=value pairs: ROWSAFFECTED after each non-select, the first row's
// columns after each select. mode is the command's parameter text; with
// "showform" a last step reads the new object's key and class key. A
// request with a REC_VERSION whose object has changed since fails with
// kStaleRecord before any statement runs; the results of one that passes
// end with the object's new stamp (oid, lump).
bool TimeSheetItemUpdate(TPlatform& platform, std::string_view mode, std::string_view request,
                         std::string& results, std::string& errorText);

}  // namespace kx
