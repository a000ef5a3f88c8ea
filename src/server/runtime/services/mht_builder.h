#pragma once
// BuildMHT: an HTML text, with the files or streams it refers to, as one
// MIME HTML message (multipart/related, the HTML part first) with optional
// mail headers. Written by our own writer: every part Base64-encoded, header
// texts kept to one line (non-ASCII texts as encoded words), the HTML in the
// character set its part declares.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kx {

struct TMHTAttachment {
    std::string name;                  // the name the HTML refers to
    std::optional<std::string> bytes;  // the content; else a file is read
};

struct TMHTInput {
    std::string html, baseLocation;
    std::vector<TMHTAttachment> attachments;
    // The file of the attachment at an index (when bytes are not given);
    // without it the attachment's name is the file name.
    std::function<std::string(int)> nameResolver;
    std::string subject, recipient, senderName, senderAddress;
    // The character set of the HTML part; empty: the server's encoding
    // ([Server] Encoding).
    std::string charset;
};

// false with the error text in messageText when the message could not be
// built (an attachment file that cannot be read).
bool BuildMHT(const TMHTInput& input, std::string& messageText);
// The subject, recipient and sender of one input into another.
void CopyMailHeaders(const TMHTInput& from, TMHTInput& to);

}  // namespace kx
