#pragma once
// The text of a MIME web archive: a multipart/related message whose first
// part is the page's HTML (windows-1250, quoted-printable) and whose further
// parts are the files the page refers to (base64), each with the
// Content-Location under which the page finds it. Readers that resolve only
// absolute locations (as our engine does) need the page's own address on
// the HTML part and absolute addresses on the others.
#include <string>
#include <string_view>
#include <vector>

namespace kx {

struct TMimePart {
    std::string File;      // the file that holds the part's bytes
    std::string PartName;  // its name as collected; one part per name
    std::string Location;  // its Content-Location; the part name when empty
};

struct TMimeMessage {
    std::string Html;          // UTF-8
    std::string HtmlLocation;  // the page's address; no Content-Location when empty
    std::vector<TMimePart> Parts;
    std::string Subject;
    std::string FromName;
    std::string FromAddress;
};

// The message text. Raises EFileError when a part's file cannot be read.
std::string BuildMimeMessageText(const TMimeMessage& message);

// Writes the message to fileName only when it could be built completely
// (temporary file, then rename); false otherwise, the target untouched.
bool SaveMimeMessageToFile(const TMimeMessage& message, const std::string& fileName);

// The content type a part gets from its name's extension.
std::string MimeTypeOfName(std::string_view partName);

// Quoted-printable of bytes with CR LF line ends, lines of at most 76.
std::string EncodeQuotedPrintable(std::string_view bytes);

}  // namespace kx
