#pragma once
// Mails as RFC 5322 message files: the header fields the mail records need,
// and the tie headers X-KX-ITEMKEYSOL / X-KX-ITEMKEYID. Bodies are taken as
// they stand (no MIME decoding).
#include <string>
#include <string_view>

#include "client/core/pim/pim_records.h"

namespace kx {

// Fills the record (EntryID excepted) from a message. Raises EPimFormatError
// for a message without a header section.
void ReadMailText(std::string_view bytes, TMailItem& item);
// The message with its tie headers replaced (the empty key removes them).
std::string SetMailTextKey(std::string_view bytes, const TRPL_KEY& key);

}  // namespace kx
