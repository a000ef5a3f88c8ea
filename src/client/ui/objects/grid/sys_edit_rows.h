#pragma once
// The rows of the system edit grid of the objects window: one record per
// row (group headers, the object's own values, property values, relation
// links and their properties), the memory of the focused row that finds it
// again after a reload, and the texts the rows show.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/object_records.h"

namespace kx {

enum TSysEditCategory : uint8_t { secObject = 0, secTimes = 1, secSystem = 2, secProperties = 3, secRelations = 4 };
enum TSysEditRowState : uint8_t { rsUnchanged = 0, rsModified = 1, rsInserted = 2 };
// Load marks of the lazily loaded groups.
enum TSysEditLoadMark : uint8_t { slmLoaded = 0, slmNotLoaded = 1, slmDue = 2 };

struct TSysEditRow {
    bool IsGroup = false;
    uint8_t Category = secObject;
    // Categories 0 to 2: the tree's record of the object (not owned).
    TObjectData* Object = nullptr;
    std::unique_ptr<TObjPropData> Property;  // category 3
    std::unique_ptr<TObjRelData> Relation;   // category 4
    uint8_t Code = 0;
    uint8_t State = rsUnchanged;
    uint8_t LoadMark = slmLoaded;  // group rows of properties, relations and times
    TRPL_KEY LoadedTargetKey;      // relation rows: the target as loaded
    bool Disabled = false;         // relation property rows of a re-targeted link
};

struct TSysEditLocator {
    bool IsGroup = false;
    uint8_t Category = secObject;
    uint8_t Code = 2;  // the name row
    TRPL_KEY DefKey, SubDefKey;
};

// Property rows whose value a preview frame shows: value kinds above 2 but
// logic, and code-list values.
bool SysEditRowHasPreview(const TSysEditRow& row);

// The open dialog's filter for a file value: the format of its extension
// (or that extension's own files) first, all files second.
std::string SysEditFileFilter(const std::string& data);

// The object value codes the System group shows, in order, by generation.
std::vector<uint8_t> SystemGroupCodes(int dbVersion);
// The codes of the Times group.
inline std::vector<uint8_t> TimesGroupCodes() { return {4, 5, 6, 7}; }
// The captions of an object value code and of a group.
std::string SysEditCodeCaption(uint8_t code);
std::string SysEditCategoryCaption(uint8_t category);
// A time as the grids show it: the date format given (the system's short
// one when empty), a blank and the long time format; empty for 0.
std::string SysEditTimeText(TDateTime value, const std::string& dateFormat);
// The value text of an object value row (code 1, the icon, has none).
// Times use the date format given, a blank and the long time format.
std::string SysEditObjectValue(const TObjectData& object, uint8_t code, const std::string& classPath,
                               const std::string& dateFormat);

// Details of a malformed answer: the parser's reason, the position, the code
// of the byte there and up to 100 bytes from 20 before it, always inside
// the stream (an empty stream, a position at or past the end).
std::string FormatErrorDetails(std::string_view stream, const std::string& reason, int64_t position);

}  // namespace kx
