#pragma once
// The signed form of a data box message: a PKCS #7 SignedData whose signed
// content is the XML answer of the message download. The reader checks the
// outer structure and the signature against the signer certificate it
// carries (no chain: that is the signature library's), takes out the
// content, reads it as XML and gives the message its envelope, times,
// status, size and files. Whatever fails to read delivers nothing.
#include <string>
#include <string_view>

#include "plugins/mailvault/core/mailvault_records.h"

namespace mailvault {

// The namespace of the service's messages (the one libVX speaks).
inline constexpr const char* kMessageNs = "https://ws1.mailvault.example/v20";

// True when the message received the record.
bool ReadSignedMessage(std::string_view bytes, TVXMessage& target);
// The download answer's XML into the message (nothing for another root);
// false when the text is no XML of the answer.
bool ReadMessageXml(std::string_view xml, TVXMessage& target);
// "TRUE" in any case or "1".
bool XmlBool(std::string_view text);

}  // namespace mailvault
