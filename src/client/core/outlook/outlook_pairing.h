#pragma once
// Manual pairing on the wizard's records page: the join candidates the
// action menu offers, the join of a database-only object with a mail-client
// -only item (from the menu or by drag and drop), and clearing every action.
// Row i of the database rows and row i of the Outlook rows form one pair;
// every operation here keeps the two lists equal in length.
#include <string>
#include <vector>

#include "client/core/outlook/outlook_compare.h"
#include "client/core/outlook/outlook_sync_actions.h"

namespace kx {

struct TJoinCandidate {
    int Row = -1;  // in the list the candidates come from
    int Grade = 0;
    std::string Caption;
    int ImageIndex = -1;
};

struct TJoinMenu {
    // True: the candidates are database rows (the pair holds an Outlook-only
    // item); false: Outlook rows (the pair holds a database-only object).
    bool DatabaseSide = false;
    std::vector<TJoinCandidate> Items;  // grade 1 at the top, grade 2 below
};

// The candidates of the pair at row, given the menu items the pair enables.
TJoinMenu JoinCandidates(const TOutlookSyncCompare& compare, int row, const TSyncActionMenuState& state);
// A candidate's menu caption; shown is the candidate's item, other the
// item of the pair the menu opened on.
std::string JoinCandidateCaption(const TSyncItem& shown, const TSyncItem& other);

// Joins the database row dRow (its Outlook partner empty) with the Outlook
// row oRow (its database partner empty): both empty partners go, the two
// become one pair, the object is to update the item. The index of the
// joined pair; -1 and nothing changed when a row is missing or a partner
// is not empty.
int JoinSyncRows(TOutlookSyncCompare& compare, int dRow, int oRow);

// Dropping the Outlook row dragged onto the pair at target: same kind, an
// item to insert into the database onto an object to insert into Outlook.
bool JoinDropAllowed(const TOutlookSyncCompare& compare, int dragged, int target);

// Every action of both lists to none.
void ClearAllSyncActions(TOutlookSyncCompare& compare);

}  // namespace kx
