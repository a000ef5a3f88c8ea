#include "common/logging/message_report.h"

#include "common/text/date_format.h"
#include "common/text/date_time.h"
#include "common/text/str_utils.h"
#include "common/text/utf8_iter.h"
#include "common/files/version_info.h"

namespace kx {

namespace {

const std::string kRule(60, '-');

}  // namespace

std::string PrepareMessageText(std::string_view text) {
    std::string out = ReplaceAll(text, "&#13;&#10;", "\n");
    out = ReplaceAll(out, "&#9;", "\t");
    out = ReplaceAll(out, "\\n", "\n");
    return ReplaceAll(out, "\r\n", "\n");
}

std::string MessageReportHeader() {
    const TVersionInfo& info = ProgramVersionInfo();
    const FormatSettings& settings = *RegionalSettings();
    return "Zpráva ze " + FormatDateTime("c", Now(), settings) + ", " + info.GetProductName() + " " +
           info.GetFileVersion() + ", " + FormatDateTime("ddddd", info.GetFileDate(), settings);
}

std::string BuildMessageReport(std::string_view header, std::string_view text, std::string_view detail) {
    std::string report = std::string(header) + "\n" + kRule + "\n" + std::string(text);
    if (!detail.empty()) report += "\n\n" + kRule + "\n\n" + std::string(detail);
    return report;
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string BuildMailLink(std::string_view subject, std::string_view body, size_t maxLength) {
    const std::string head = "mailto:?subject=" + PercentEncode(subject) + "&body=";
    const std::string whole = head + PercentEncode(body);
    if (whole.size() <= maxLength) return whole;
    const std::string ellipsis = PercentEncode("...");
    std::string link = head;
    for (size_t pos = 0; pos < body.size();) {
        const size_t len = NextUtf8Char(body, pos).len;
        const std::string piece = PercentEncode(body.substr(pos, len));
        if (link.size() + piece.size() + ellipsis.size() > maxLength) break;
        link += piece;
        pos += len;
    }
    return link.size() + ellipsis.size() <= maxLength ? link + ellipsis : link;
}

bool MailLinkEnabled(std::string_view text, std::string_view detail) {
    return Utf8Length(text) + Utf8Length(detail) + 300 < 2048;
}

}  // namespace kx
