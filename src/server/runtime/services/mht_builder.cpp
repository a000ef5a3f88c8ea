/*
 * Assembles an HTML page and its attachments into one MIME message held in a string. BuildMHT
 * first collects the bytes of every attachment, so that an unreadable file fails before any
 * message text exists, then writes the headers, the HTML part, one part per attachment and the
 * closing boundary. One output string carries either the message or the error text, and the return
 * value tells which. The helpers take line breaks out of header values and bring the page's own
 * charset declaration in line with that of its part.
 */
#include "server/runtime/services/mht_builder.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/text/text_case.h"
#include "server/runtime/server_settings.h"

namespace kx {

namespace {

// One header line: line breaks become blanks; a non-ASCII text becomes an
// RFC 2047 encoded word.
std::string HeaderText(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    // A single byte of 0x80 or more puts the whole text into one encoded word; by then the line
    // breaks are blanks already.
    for (unsigned char c : text)
        if (c >= 0x80) return "=?utf-8?B?" + EncodeBase64(text) + "?=";
    return text;
}

// An address goes inside angle brackets: nothing that could close them or
// break the line.
std::string AddressText(const std::string& address) {
    // Dropped characters leave no blank behind: "a<b>c" gives "abc".
    std::string out;
    for (char c : address)
        if (c != '\r' && c != '\n' && c != '<' && c != '>' && c != '"') out += c;
    return out;
}

std::string MailDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The re-entrant form fills our own struct, so concurrent calls do not share a result buffer.
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S %z", &local);
    return text;
}

// The parts are Base64, whose alphabet has no '-', so the leading dashes keep a boundary line
// apart from the content.
std::string Boundary() {
    std::random_device rd;
    std::ostringstream out;
    out << "----=_KxMHT_" << std::hex << rd() << rd();
    return out.str();
}

std::string ContentType(const std::string& name) {
    // Only the text behind the last dot counts, in any case: "Logo.PNG" gives image/png. A name
    // without a dot gets the general type at the end.
    const size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "png") return "image/png";
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    if (ext == "gif") return "image/gif";
    if (ext == "css") return "text/css";
    if (ext == "htm" || ext == "html") return "text/html";
    if (ext == "svg") return "image/svg+xml";
    return "application/octet-stream";
}

// The charset of the page's first meta declaration that names one set to
// charset, so that the page and its part say the same.
std::string WithMetaCharset(std::string html, const std::string& charset) {
    // The search runs in the lower-case copy and the replacement in the original: changing the
    // case of ASCII letters moves no byte, so a position fits both.
    const std::string lower = AsciiLowerCase(html);
    for (size_t meta = lower.find("<meta"); meta != std::string::npos; meta = lower.find("<meta", meta + 1)) {
        const size_t end = lower.find('>', meta);
        size_t at = lower.find("charset=", meta);
        // A "charset=" behind the tag's '>' belongs to something else, so this meta is passed
        // over.
        if (end == std::string::npos || at == std::string::npos || at > end) continue;
        // Skips the 8 characters of "charset=". In content="text/html; charset=iso-8859-2" the
        // replaced piece then runs from the 'i' to the closing quote.
        at += 8;
        if (html[at] == '"' || html[at] == '\'') ++at;
        const size_t stop = std::min(lower.find_first_of("\"'; \t\r\n/>", at), end);
        html.replace(at, stop - at, charset);
        // Once the new name differs in length, positions in lower no longer fit html, so the loop
        // must end here.
        break;
    }
    return html;
}

// The page in the character set its part declares. A page that is no UTF-8
// text was written in a code page of its own (a style sheet's output
// encoding) and goes as it is; a set the converters do not know gives way
// to UTF-8.
std::string HtmlInCharset(const std::string& html, std::string& charset) {
    if (!IsValidUtf8(html)) return html;
    std::optional<std::string> bytes = Utf8ToCharsetWithCharRefs(html, charset);
    if (!bytes) {
        charset = "utf-8";
        bytes = html;
    }
    return WithMetaCharset(std::move(*bytes), charset);
}

bool TryReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream data;
    data << in.rdbuf();
    bytes = data.str();
    return true;
}

}  // namespace

bool BuildMHT(const TMHTInput& input, std::string& messageText) {
    messageText.clear();
    std::vector<std::pair<std::string, std::string>> parts;  // name, bytes
    for (size_t i = 0; i < input.attachments.size(); ++i) {
        const TMHTAttachment& a = input.attachments[i];
        if (a.bytes) {
            parts.emplace_back(a.name, *a.bytes);
            continue;
        }
        // The resolver gets the index in input.attachments, counted from 0 and including the
        // entries that bring their own bytes.
        const std::string file = input.nameResolver ? input.nameResolver(static_cast<int>(i)) : a.name;
        std::string bytes;
        if (!TryReadFile(file, bytes)) {
            messageText = "Cannot open file \"" + file + "\".";
            return false;
        }
        parts.emplace_back(a.name, bytes);
    }
    const std::string boundary = Boundary();
    std::string m;
    // An address that is empty after this filter leaves out the whole From line, even when a
    // sender name is given.
    const std::string address = AddressText(input.senderAddress);
    if (!input.senderName.empty() && !address.empty())
        m += "From: \"" + HeaderText(AddressText(input.senderName)) + "\" <" + address + ">\r\n";
    else if (!address.empty())
        m += "From: <" + address + ">\r\n";
    if (!input.recipient.empty()) m += "To: " + AddressText(input.recipient) + "\r\n";
    if (!input.subject.empty()) m += "Subject: " + HeaderText(input.subject) + "\r\n";
    m += "Date: " + MailDate() + "\r\n";
    m += "MIME-Version: 1.0\r\nX-Priority: 3\r\n";
    m += "Content-Type: multipart/related; type=\"text/html\"; boundary=\"" + boundary + "\"\r\n";
    if (!input.baseLocation.empty()) m += "Content-Location: " + HeaderText(input.baseLocation) + "\r\n";
    m += "\r\nThis is a multi-part message in MIME format.\r\n";
    // The CR LF before the dashes belongs to the boundary, not to the part before it; the empty
    // line after the headers starts the content.
    auto part = [&](const std::string& type, const std::string& location, const std::string& bytes) {
        m += "\r\n--" + boundary + "\r\nContent-Type: " + type + "\r\nContent-Transfer-Encoding: base64\r\n";
        if (!location.empty()) m += "Content-Location: " + HeaderText(location) + "\r\n";
        m += "\r\n" + EncodeBase64Lines(bytes) + "\r\n";
    };
    // An empty page gets no part of its own; the message then begins with the attachments.
    if (!input.html.empty()) {
        std::string charset = input.charset.empty() ? ServerSettings().Ini.Encoding : input.charset;
        // Last resort when neither the input nor the settings name a set: the default of a freshly
        // built TServerIniSettings.
        if (charset.empty()) charset = TServerIniSettings{}.Encoding;
        // Has to run before the part is written: it may change charset to utf-8, and the part's
        // header quotes the result.
        const std::string html = HtmlInCharset(input.html, charset);
        part("text/html; charset=\"" + charset + "\"", input.baseLocation, html);
    }
    for (const auto& [name, bytes] : parts) part(ContentType(name), name, bytes);
    m += "\r\n--" + boundary + "--\r\n";
    messageText = std::move(m);
    return true;
}

// The page, its location, the attachments, the resolver and the charset of the target stay as they
// are.
void CopyMailHeaders(const TMHTInput& from, TMHTInput& to) {
    to.subject = from.subject;
    to.recipient = from.recipient;
    to.senderName = from.senderName;
    to.senderAddress = from.senderAddress;
}

}  // namespace kx
