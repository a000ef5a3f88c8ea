#pragma once
// The list of object writes (the server's writeObjects) that writes one
// mail-client item into the records system as one unit: creates the object
// (or names the existing one), writes its name, note and mapped properties
// with the run's time stamp and, for mails, ties sender and recipients. The
// server checks the user's rights on each write; item values travel only as
// element text (escaped or Base64).
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client/core/outlook/outlook_compare.h"
#include "client/core/outlook/outlook_mapping.h"

namespace kx {

// Database codes written for code-list fields.
std::string GenderToCode(int gender);        // "" for no value
std::string TaskStatusToCode(int status);
std::string ImportanceToCode(int importance);
std::string BusyStatusToCode(int busyStatus);
std::string UnReadToCode(bool unread);

// The command the writes go with, and its parameter text (none).
inline constexpr std::string_view kSyncWritesCommand = "writeObjects";
inline constexpr std::string_view kSyncScriptDoneParams = "";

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

// The whole list, UTF-8 (EncodeSyncScript gives the bytes to send).
std::string BuildObjectScript(const TSyncScriptInput& input);
// The server's reply to the writes as the run takes a pair's outcome:
// objectsWritten is "sqlTxtDone" with "1,<solId>,<new object id or 0>", a
// refusal (commandFail) is "sqlTxtFailed" with its text; others as they are.
std::pair<std::string, std::string> SyncWritesReply(const std::string& event, const std::string& text, int solId);
// The list in the declared XML encoding.
std::string EncodeSyncScript(const std::string& utf8Script);

// The object name a person's contact is written under: "Novák Jan, Ing.".
std::string ContactObjectName(const TContactItem& c);

// The class mapping's property for a field name; nullptr when the class has
// no such field.
const TPropertyDB* MappedProperty(const TClassDB* cls, std::string_view field);

}  // namespace kx
