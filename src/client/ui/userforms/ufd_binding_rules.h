#pragma once
// The rules of binding that do not need the window: which source fields are
// system and flag fields, where an entry's value element and a statement's
// rows are, and how value chains fill list views, grids and memos.
#include <QDateTime>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/rpl_key.h"
#include "common/text/date_time.h"
#include "common/text/param_list.h"
#include "common/xml/xml_document.h"

class QObject;
class QTableWidget;
class QTreeWidget;

namespace kx {

struct TObjPropData;

// ",GUID,FULL_NAME,CLASS,ICON,SYSTEM_FLAG,STATE_FLAG,KIND,SPECIAL_KIND,
// TARGET,PROPERTY.NAME,RELATION.NAME,BIDIRECTIONAL,"
bool IsSystemField(std::string_view field);
// STATE_FLAG, SYSTEM_FLAG, BIDIRECTIONAL.
bool IsFlagField(std::string_view field);

// The entry's child the source field selects, else its first child.
XmlNode SelectValueElement(const XmlNode& entry, const std::string& field);
// The object's name or class of an OBJECT.NAME or OBJECT.CLASS entry: its
// child of that name (NAME, CLASS_NAME), else the value the server fills
// for the control (VALUE_DATA); empty for a null entry.
std::string MappedObjectText(const XmlNode& entry, const char* child);
// The first row of the statement of that name (null when it has none).
XmlNode FindSelectStatementRows(const XmlDocument& doc, const std::string& name);

void FillListViewFromValues(QTreeWidget& view, const TObjPropData& record, int part);
void FillGridFromValues(QTableWidget& grid, const TObjPropData& record, int part, const std::string& display);
void SelectListViewCaption(QTreeWidget& view, const std::string& caption);
// Memo lines, one per value of the chain; each line's value id kept for posting.
void FillMemoFromArrayValue(QObject* memo, const TObjPropData& record);
std::vector<int64_t> MemoLineIds(const QObject* memo);
// The code values of a chain, sorted, without 0.
std::vector<int64_t> ChainRegListIds(const TObjPropData& record);
// The items whose value id is chosen are selected (list box) or checked.
void MarkChosenCodes(QObject* control, const std::vector<int64_t>& itemIds, const std::vector<int64_t>& chosen);
std::vector<int64_t> ChosenCodeIds(const QObject* control);

struct TRelationTargetRow {
    std::string Text;
    TRPL_KEY Key;
};
TRelationTargetRow ReadRelationTargetRow(const XmlNode& row);

QDateTime DateTimeToQDateTime(TDateTime value);
TDateTime QDateTimeToDateTime(const QDateTime& value);

}  // namespace kx
