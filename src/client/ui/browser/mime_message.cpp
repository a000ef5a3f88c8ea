/*
 * Builds a multipart/related message in memory and then writes it to a file as a whole.
 * BuildMimeMessageText draws one boundary, announces it in the headers and repeats the same text
 * before each part, so it must not change on the way. The HTML goes out as quoted-printable, each
 * part's file as base64 with a content type taken from its name. An unreadable part file raises
 * out of the build, and SaveMimeMessageToFile turns that into false.
 */
#include "client/ui/browser/mime_message.h"

#include <QDateTime>

#include <random>

#include "client/ui/browser/html_saving.h"
#include "common/files/atomic_file.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"

namespace kx {
namespace {

constexpr std::string_view kCharset = "windows-1250";
constexpr std::string_view kCrLf = "\r\n";

// A line break counts as not plain, so a text that holds one is encoded rather than written raw.
bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\r' || c == '\n') return false;
    return true;
}

// A header word in the charset: ASCII stays, anything else becomes encoded
// words short enough for one line each.
std::string EncodeHeaderText(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    const std::string bytes = Utf8ToCp1250Lenient(utf8);
    std::string out;
    // The charset has one byte per character, so a cut after 45 bytes never splits one. 45 is a
    // multiple of 3, so a full piece gives 60 base64 characters without padding. 100 bytes become
    // words of 45, 45 and 10 bytes, each after the first on a continuation line that starts with a
    // blank.
    for (size_t i = 0; i < bytes.size(); i += 45) {
        if (!out.empty()) out += "\r\n ";
        out += "=?" + std::string(kCharset) + "?B?" + EncodeBase64(std::string_view(bytes).substr(i, 45)) + "?=";
    }
    return out;
}

// The "=_" keeps the boundary apart from encoded content: quoted-printable follows "=" with hex
// digits or a line end, and base64 has no "_".
std::string NewBoundary() {
    std::random_device random;
    static const char kHex[] = "0123456789ABCDEF";
    std::string boundary = "----=_KxPart_";
    for (int i = 0; i < 24; ++i) boundary += kHex[random() % 16];
    return boundary;
}

std::string MailDate() { return QDateTime::currentDateTime().toString(Qt::RFC2822Date).toStdString(); }

// Header values from the program never carry line breaks into the header.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// OneLine must run before EncodeHeaderText, not after it: the encoder's own folds contain CR LF
// and would be flattened. The empty line after Content-Type ends the headers; the sentence behind
// it is a preamble that MIME readers skip.
void AppendHeaders(std::string& out, const TMimeMessage& message, const std::string& boundary) {
    out += "From: \"" + EncodeHeaderText(OneLine(message.FromName)) + "\" <" + OneLine(message.FromAddress) + ">\r\n";
    out += "Subject: " + EncodeHeaderText(OneLine(message.Subject)) + "\r\n";
    out += "Date: " + MailDate() + "\r\n";
    out += "X-Priority: 3\r\n";
    out += "Mime-Version: 1.0\r\n";
    out += "X-Mailer: Kartex4\r\n";
    // Parameters on one line: some readers do not unfold headers.
    out += "Content-Type: multipart/related; boundary=\"" + boundary + "\"; type=\"text/html\"\r\n\r\n";
    out += "This is a multipart message in mime format.\r\n";
}

}  // namespace

std::string MimeTypeOfName(std::string_view partName) {
    static const std::pair<std::string_view, std::string_view> kTypes[] = {
        {".gif", "image/gif"},   {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},           {".jpe", "image/jpeg"},
        {".png", "image/png"},   {".bmp", "image/bmp"},  {".ico", "image/x-icon"},          {".svg", "image/svg+xml"},
        {".webp", "image/webp"}, {".tif", "image/tiff"}, {".tiff", "image/tiff"},           {".css", "text/css"},
        {".htm", "text/html"},   {".html", "text/html"}, {".js", "application/javascript"}, {".xml", "text/xml"},
        {".txt", "text/plain"},
    };
    // The query goes first, as it may hold dots and slashes of its own: "img/a.PNG?v=1.2" becomes
    // "a.PNG", then ".png". Dropping the folders keeps "v1.2/logo" from getting the extension
    // ".2/logo".
    std::string_view name = partName.substr(0, partName.find_first_of("?#"));
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        std::string ext(name.substr(dot));
        for (char& c : ext)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        for (const auto& [known, type] : kTypes)
            if (ext == known) return std::string(type);
    }
    return "application/octet-stream";
}

std::string EncodeQuotedPrintable(std::string_view bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::string line;
    // Ends the collected line. A hard break is a line end of the text, so "a " becomes "a=20"; a
    // soft break ends in "=", which already protects a blank before it.
    auto flushLine = [&](bool hardBreak) {
        // Blanks at a line end would be lost in transport.
        if (hardBreak && !line.empty() && (line.back() == ' ' || line.back() == '\t')) {
            const char last = line.back();
            line.pop_back();
            line += '=';
            line += kHex[(last >> 4) & 0xF];
            line += kHex[last & 0xF];
        }
        out += line;
        out += hardBreak ? "\r\n" : "=\r\n";
        line.clear();
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // The CR of a CR LF pair is dropped because the LF alone makes the hard break. A CR on its
        // own falls through and becomes "=0D".
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        if (c == '\n') {
            flushLine(true);
            continue;
        }
        std::string piece;
        if ((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t') {
            piece = static_cast<char>(c);
        } else {
            piece = {'=', kHex[c >> 4], kHex[c & 0xF]};
        }
        // The piece is measured whole, so an escape such as "=E1" is never split over two lines.
        // The limit of 75 leaves room for the "=" of a soft break.
        if (line.size() + piece.size() > 75) flushLine(false);
        line += piece;
    }
    if (!line.empty()) {
        if (line.back() == ' ' || line.back() == '\t') {
            line += '=';  // a soft break keeps the trailing blank
            out += line;
        } else {
            out += line;
        }
    }
    return out;
}

std::string BuildMimeMessageText(const TMimeMessage& message) {
    const std::string boundary = NewBoundary();
    std::string out;
    AppendHeaders(out, message, boundary);
    out += "\r\n--" + boundary + "\r\n";
    out += "Content-Type: text/html; charset=\"" + std::string(kCharset) + "\"\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\nContent-Disposition: inline\r\n";
    if (!message.HtmlLocation.empty()) out += "Content-Location: " + OneLine(message.HtmlLocation) + "\r\n";
    out += "\r\n";
    out += EncodeQuotedPrintable(Utf8ToCp1250Html(message.Html));
    for (const TMimePart& part : message.Parts) {
        // Read before the part's own lines are added; a failure here leaves the function by
        // exception and no partial text reaches the caller.
        const std::string bytes = ReadFileBytes(part.File);
        out += "\r\n--" + boundary + "\r\n";
        out += "Content-Type: " + MimeTypeOfName(part.PartName) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\nContent-Disposition: inline\r\n";
        out += "Content-Location: " + OneLine(part.Location.empty() ? part.PartName : part.Location) + "\r\n\r\n";
        out += EncodeBase64Lines(bytes);
    }
    out += "\r\n--" + boundary + "--\r\n";
    return out;
}

bool SaveMimeMessageToFile(const TMimeMessage& message, const std::string& fileName) {
    try {
        // The text is built completely before WriteFileAtomic is entered, so a missing part file
        // fails while the target is still untouched.
        WriteFileAtomic(fileName, BuildMimeMessageText(message));
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace kx
