#pragma once
// What the object actions of any object list send, whichever list holds the
// rows: the duplicate commands, the number of copies the user typed, the
// rights request of a row and the name a row is shown by.
#include <memory>
#include <string>

#include "client/core/records/client_records.h"
#include "common/records/rpl_key.h"

namespace kx {

class TKartexOpenDatabase;
class TQVC_Form;
class TOMS_Request;
struct TConnectionRec;

// duplicateObject for one key (sol: the solution tail of the session),
// duplicateObjects with the keys as Data for several.
struct TDuplicateCommand {
    std::string Command, Params, Data;
};
TDuplicateCommand MakeDuplicateCommand(const TRPL_KEYS& keys, const TRPL_KEY& parentKey, int copies, int levelIndex,
                                       const std::string& sol);

// Sends MakeDuplicateCommand's command through the window, with its solution.
void SendDuplicateCommand(TQVC_Form& window, const TRPL_KEYS& keys, const TRPL_KEY& parentKey, int copies,
                          int levelIndex);

// The number of copies typed into the question; 1 for what is no number
// or below 1.
int CopiesFromText(const std::string& text);

// The in-program request securityObject for a row with its title.
std::unique_ptr<TOMS_Request> SecurityObjectRequest(const TRPL_KEY& key, const std::string& title);

// The rights of source go to the rows that are objects other than source;
// false when none is left.
bool CopySecurityToRows(TKartexOpenDatabase& session, const TRPL_KEY& source, const TRPL_KEYS& rows);

// 4.x: the name; 3.x: class name and name.
std::string ObjectDisplayName(const TObjectData& data, bool v4);

// Outlook synchronisation is offered (Outlook being on the computer) for
// the focused object's class, or with several selected for the class of
// any of them.
bool OffersOutlookSync(const TKartexOpenDatabase* session, const TRPL_KEY& focusedClass,
                       const TRPL_KEYS& selectedClasses);

// Server "_" database: what the user's lists of add-copy sources and
// default previews are kept by; empty without a connection.
std::string DatabaseIdentity(const TConnectionRec* connection);

}  // namespace kx
