#pragma once
// Messages to the database's users about new versions on the vendor's site,
// or about a failed check of the site (the scheduler's version check sends
// them after each fetch).
#include <optional>
#include <string>

namespace kx {

class TPlatform;

inline constexpr const char* kUpdateNoticeSubject = "Nové aktualizace na WWW";

// The body of the message, or none when there is nothing to say. A non-empty
// error is the message (and is cleared); a new document carrying WWW_ERROR
// tells that error; else every product of the new document whose latest
// version is not the latest of the old one. Raises EXmlError for a document
// that does not parse.
std::optional<std::string> UpdateNoticeBody(const std::string& oldDocument, const std::string& newDocument,
                                            std::string& error);

// Sends the notice to the user called name (any case), to the members of the
// group called name, or, for an empty name, to every user that is not a
// group; one MESSAGES row each, in a transaction of its own that is committed
// whatever happens. False with error set when a step failed.
bool NotifyUsers(TPlatform& platform, const std::string& oldDocument, const std::string& newDocument,
                 std::string& error, const std::string& name);

}  // namespace kx
