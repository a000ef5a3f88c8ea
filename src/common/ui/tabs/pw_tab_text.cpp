/*
 * Breaks a tab caption into lines and finds the character marked by "&" in them:
 * CaptionAccelerator passes what CaptionLines returns to SplitAccelerator line by line, and
 * MeasuredLineText joins the split parts again without the marker.
 */
#include "common/ui/tabs/pw_tab_text.h"

#include <QString>

namespace kx::pwtab {
namespace {
// The byte length of the UTF-8 character at i.
size_t CharLength(const std::string& s, size_t i) {
    // The lead byte gives the length; a stray or invalid byte counts as one, and a character cut
    // short ends with the string.
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, s.size() - i);
}
}  // namespace

std::vector<std::string> CaptionLines(const std::string& caption) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = caption.find("\r\n", start);
        std::string line = caption.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const QString text = QString::fromStdString(line);
        // The limit counts UTF-16 units, not UTF-8 bytes, so the cut is made on the QString.
        if (text.size() > 254) line = text.left(254).toStdString();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

TCaptionParts SplitAccelerator(const std::string& line) {
    TCaptionParts parts;
    const size_t amp = line.find('&');
    if (amp == std::string::npos || amp + 1 >= line.size()) {
        parts.Before = line;
        return parts;
    }
    parts.Before = line.substr(0, amp);
    const size_t n = CharLength(line, amp + 1);
    parts.Accelerator = line.substr(amp + 1, n);
    // "A&&B" gives "A", "&" and "B" with no underline, and is measured as "A&B".
    parts.Underlined = parts.Accelerator != "&";
    parts.After = line.substr(amp + 1 + n);
    return parts;
}

std::string MeasuredLineText(const std::string& line) {
    const TCaptionParts parts = SplitAccelerator(line);
    return parts.Before + parts.Accelerator + parts.After;
}

char32_t CaptionAccelerator(const std::string& caption) {
    for (const std::string& line : CaptionLines(caption)) {
        const TCaptionParts parts = SplitAccelerator(line);
        if (parts.Underlined) {
            const QString c = QString::fromStdString(parts.Accelerator).toUpper();
            return c.isEmpty() ? 0 : c.toUcs4().value(0);
        }
    }
    return 0;
}

}  // namespace kx::pwtab
