#pragma once
// How the rights windows change rights: the toggle rules of each kind, the
// defaults a missing rights row stands for, and the parameter texts of
// getSecurity and updateSecurity.
#include <array>
#include <string>
#include <string_view>

#include "client/core/security/security_document.h"
#include "common/records/rpl_key.h"

namespace kx {

using TSecRights = std::array<int, 4>;

// Rights of a missing row: all 1, for solutions access 0.
TSecRights DefaultRights(TSecurityTableType kind);
bool IsDefaultRights(TSecurityTableType kind, const TSecRights& rights);
// Before writing: an item back at the defaults is dropped when new (state
// 0) and deleted when stored (state 3).
void NormaliseRightsItem(TSecRightsItem& item);

// Toggles right n of the kind with its companions (S off clears the rest, I
// on sets the rest, ...). A letter marked in locked (on objects, denied by
// the class) is never changed, and a toggle of a locked letter does nothing.
void ToggleRights(TSecurityTableType kind, TSecRights& rights, int n, const std::array<bool, 4>& locked = {});

// The values a cell shows: the item's rights or the defaults; on objects a
// letter denied by the group's class right (absent counts as allowed) is 2.
TSecRights RightsCellValues(TSecurityTableType kind, const TSecRightsItem* item, const TSecRightsItem* classRight);

// The rights frame's toggle of right n of owner on a record: the item is
// found or created (state 2) in the table; a new item back at the defaults
// leaves the table, a stored one becomes a deletion. True when a right
// changed.
bool ToggleRightInTable(TSecRightsTable& rights, TSecurityTableType kind, int solId, int id,
                        std::string_view owner, int n, const TSecRightsItem* classRight = nullptr);
// The manager's form: the cell's rights go into the item (created new when
// missing); items at the defaults stay for the writer to normalise.
void StoreCellRights(TSecRightsTable& rights, TSecurityTableType kind, int solId, int id, std::string_view owner,
                     const TSecRights& values);

// The frame's parameter text: SOL_ID=%d,"scope=key","<table>=<db>,<id>".
std::string RightsParams(int solId, TSecurityTableType kind, const TRPL_KEY& key);

// What the manager asks for next.
struct TSecReloadRequest {
    enum class Scope { Full, Page, Row } scope = Scope::Full;
    TSecurityTableType kind = TSecurityTableType::Class;
    int rowSolId = 0, rowId = 0;  // the focused row's entry (a solution's SolId in rowSolId)
};
std::string RequestParams(int solId, const TSecReloadRequest& request = {});

}  // namespace kx
