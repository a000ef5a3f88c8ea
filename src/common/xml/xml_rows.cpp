/*
 * Parses a stream reply and reads typed column values from its rows. Parse failures become an
 * empty result and unusable values become the caller's fallback, so a caller that must tell a bad
 * reply from an empty one cannot do it here.
 */
#include "common/xml/xml_rows.h"

#include <locale>
#include <sstream>

#include "common/text/str_utils.h"
#include "common/text/whole_number.h"

namespace kx {

TXmlRows XmlStreamFirstNode(std::string_view stream) {
    TXmlRows rows;
    if (stream.empty()) return rows;
    try {
        rows.Document = XmlDocument::LoadMemory(stream, "stream reply");
    } catch (const EXmlError&) {
        return rows;  // no rows
    }
    if (const XmlNode root = rows.Document.root()) rows.First = root.child();
    return rows;
}

namespace {
XmlNode ColumnOf(const XmlNode& row, std::string_view name) { return row ? row.child(name) : XmlNode(); }
}  // namespace

std::string GetChildNodeText(const XmlNode& row, std::string_view name, std::string_view fallback) {
    const XmlNode column = ColumnOf(row, name);
    return column ? column.text() : std::string(fallback);
}

int32_t GetChildNodeInt(const XmlNode& row, std::string_view name, int32_t fallback) {
    const XmlNode column = ColumnOf(row, name);
    if (!column) return fallback;
    const std::string text = column.text();
    return WholeNumberOr(TrimWhiteSpaceView(text), fallback);
}

long double GetChildNodeFloat(const XmlNode& row, std::string_view name, long double fallback) {
    const XmlNode column = ColumnOf(row, name);
    if (!column) return fallback;
    const std::string raw = column.text();
    std::string text(TrimWhiteSpaceView(raw));
    for (char& c : text)
        if (c == ',') c = '.';
    // Keeps out words, hex and inner blanks. "1.234,5" passes as "1.234.5" but is refused below,
    // because the number does not use up the text.
    if (text.empty() || text.find_first_not_of("+-0123456789.eE") != std::string::npos) return fallback;
    // Read in the classic locale: numbers travel with "." whatever the
    // program's own locale says.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    long double value = 0;
    in >> value;
    // The stream is tested before peek(), since peek() sets failbit on a stream that has already
    // reached its end.
    return in && in.peek() == std::char_traits<char>::eof() ? value : fallback;
}

}  // namespace kx
