#pragma once
// Pieces the dictionary and class operations share: key lists written into
// their selects, the deleted-keys document and the tests of optional
// columns and tables.
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

#include "common/records/dataset_writer.h"
#include "common/records/rpl_key.h"
#include "common/xml/xml_document.h"

namespace kx {

class TPlatform;

inline constexpr const char* kFirst256 = "Returning set supports only first 256 records";
inline constexpr size_t kMaxListedKeys = 256;
inline constexpr const char* kInvalidParameterList = "Invalid parameter list";

// "(RPL_GUID_DB=1 and RPL_GUID_ID=2) or ..." over the first 256 keys;
// more keys leave the warning in message.
std::string KeyConditions3(const TRPL_KEYS& keys, std::string& message);
// "<column>=1 or <column>=2 ..." with the second halves of the first 256
// keys; more keys leave the warning in message.
std::string IdConditions4(const TRPL_KEYS& keys, std::string_view column, std::string& message);

// One row of the deleted-keys document: RPL_GUID_DB, RPL_GUID_ID on 3.x;
// SOL_ID 0 and the id column on 4.x.
void WriteDeletedKey(TDataSetWriter* writer, bool v4, const char* idColumn, const TRPL_KEY& key);

// The writer of an optional deleted-keys document, begun on out when given.
class TDeletedKeysDocument {
public:
    explicit TDeletedKeysDocument(std::ostream* out);
    ~TDeletedKeysDocument();
    TDataSetWriter* Writer() { return writer_ ? &*writer_ : nullptr; }

private:
    std::optional<TDataSetWriter> writer_;
};

// A key value of a parameter text: "db,id", or "id" alone with db 0;
// false when it is not integers.
bool ParseKeyText(std::string_view text, TRPL_KEY& key);

// The change lists of a row (child elements holding rows of their own),
// taken out of the row so that only its columns stay in it; they go back
// into the row when this ends (their document owns them).
class TRowLists {
public:
    TRowLists(const XmlNode& row, std::initializer_list<const char*> names);
    ~TRowLists();
    TRowLists(const TRowLists&) = delete;
    TRowLists& operator=(const TRowLists&) = delete;
    // The rows of a list; none when the row had no such list.
    std::vector<XmlNode> Rows(std::string_view name) const;
    // The list element itself, or a null handle.
    XmlNode List(std::string_view name) const;

private:
    XmlNode row_;
    std::map<std::string, XmlNode, std::less<>> lists_;
};

// The key of a row that names its record only by its change lists: the
// RPL_GUID_DB, RPL_GUID_ID pair when the row has it, else (on 4.x, where
// clients send their own key columns) dbColumn and idColumn.
TRPL_KEY ListOnlyRowKey(const XmlNode& row, bool v4, const char* dbColumn, const char* idColumn);

// The text of a row's child element; empty when the row has none.
std::string ChildText(const XmlNode& row, std::string_view name);

// Whether a table has a column of that name (both upper case).
bool TableHasColumn(TPlatform& platform, const std::string& table, const std::string& column);
// Whether CLASS_PROPS has its own EXTENSION column.
inline bool ClassPropsHaveExtension(TPlatform& platform) {
    return TableHasColumn(platform, "CLASS_PROPS", "EXTENSION");
}

}  // namespace kx
