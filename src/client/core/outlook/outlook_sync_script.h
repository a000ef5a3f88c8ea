#pragma once
// The DBSETUP script that writes one mail-client item into the records
// system: creates the object (or names the existing one), writes its name,
// note and mapped properties with the run's time stamp and, for mails, ties
// sender and recipients. Item values travel only as DATA values (escaped or
// Base64), never inside SQL text.
#include <optional>
#include <string>
#include <string_view>

#include "client/core/outlook/outlook_compare.h"
#include "client/core/outlook/outlook_mapping.h"

namespace kx {

// Database codes written for code-list fields.
std::string GenderToCode(int gender);        // "" for no value
std::string TaskStatusToCode(int status);
std::string ImportanceToCode(int importance);
std::string BusyStatusToCode(int busyStatus);
std::string UnReadToCode(bool unread);

// The parameter text of executeDbsScript; the reply is RESULT,SOL_ID,RID.
inline constexpr std::string_view kSyncScriptDoneParams = "\"done=$RESULT,$SOL_ID,$RID\"";

struct TSyncScriptInput {
    int Kind = oskNone;
    const TClassDB* Class = nullptr;  // the kind's class mapping
    TSyncItem Item;                   // the mail-client item
    bool NewObject = true;
    TRPL_KEY ObjectKey;  // existing object
    TRPL_KEY ParentKey;  // empty: the solution's top object
    TRPL_KEY ClassKey;
    TRPL_KEY UserKey;  // the current user's person object, for new tasks and appointments
    int SolId = 0;
    TDateTime Stamp = 0;
    std::optional<std::string> Message;  // a mail's saved copy
};

// Appends one UPDATE element; false when nothing was appended (no own
// column and no mapped property).
bool AppendUpdateElement(std::string& script, const TPropertyDB* property, std::string_view value, bool codeList,
                         bool binary, bool endValue, bool ownColumn, std::string_view timeText);

// The whole script, UTF-8 (EncodeSyncScript gives the bytes to send).
std::string BuildObjectScript(const TSyncScriptInput& input);
// The script in the declared XML encoding.
std::string EncodeSyncScript(const std::string& utf8Script);

// The object name a person's contact is written under: "Novák Jan, Ing.".
std::string ContactObjectName(const TContactItem& c);

// The class mapping's property for a field name; nullptr when the class has
// no such field.
const TPropertyDB* MappedProperty(const TClassDB* cls, std::string_view field);

}  // namespace kx
