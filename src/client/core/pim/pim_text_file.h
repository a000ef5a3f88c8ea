#pragma once
// The content lines of vCard and iCalendar files (RFC 6350, RFC 5545): a
// tree of BEGIN/END components holding properties with parameters. The
// reader never reads past its input, limits size and nesting and raises
// EPimFormatError with the reason for a file it cannot read. Values are kept
// as they stand in the file (escaped); the text helpers below convert.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/logging/errors.h"

namespace kx {

class EPimFormatError : public EKxError {
public:
    using EKxError::EKxError;
};

struct TPimProperty {
    TPimProperty() = default;
    TPimProperty(std::string name, std::string params, std::string value)
        : Name(std::move(name)), Params(std::move(params)), Value(std::move(value)) {}

    std::string Name;    // upper case
    std::string Params;  // the raw parameter text after the name, without the leading ';'
    std::string Value;   // raw (escaped) value
    // The line as the file held it (folds, group and case kept), empty for
    // a new property; written again as long as it still reads as the three
    // fields above, so that what nobody changed stays byte for byte.
    std::string Line;

    // A parameter's value (upper-cased name, quotes removed), empty when absent.
    std::string Param(std::string_view name) const;
};

struct TPimComponent {
    std::string Name;  // upper case: VCARD, VCALENDAR, VTODO, VEVENT, VALARM…
    // Each list keeps the file's order; properties are written before
    // subcomponents, as both formats put them.
    std::vector<TPimProperty> Props;
    std::vector<TPimComponent> Children;

    const TPimProperty* Find(std::string_view name) const;
    TPimProperty* Find(std::string_view name);
    // The first child of that name (searched depth first), or nullptr.
    const TPimComponent* FindChild(std::string_view name) const;
    TPimComponent* FindChild(std::string_view name);
    // Replaces the first property of that name (keeping its place and
    // parameters unless params is given) or appends one.
    void Set(std::string_view name, std::string_view value);
    void Set(std::string_view name, std::string_view params, std::string_view value);
    // Removes every property of that name.
    void Remove(std::string_view name);
};

inline constexpr size_t kPimMaxFileSize = 4 * 1024 * 1024;
inline constexpr int kPimMaxDepth = 8;

// The top-level components of a file. Raises EPimFormatError.
std::vector<TPimComponent> ReadPimText(std::string_view bytes);
// The components as content lines (CRLF, folded at 75 octets without
// splitting a UTF-8 sequence).
std::string WritePimText(const std::vector<TPimComponent>& components);

// TEXT values: "\\", "\n", "\," and "\;" escapes.
std::string PimUnescape(std::string_view value);
std::string PimEscape(std::string_view text);
// A structured value's fields (split at unescaped ';'), each unescaped, and back.
std::vector<std::string> PimSplitFields(std::string_view value);
std::string PimJoinFields(const std::vector<std::string>& fields);

}  // namespace kx
