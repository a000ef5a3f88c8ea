#pragma once
// Rows of a statement in the list views and grids of a user form: one row
// fills one list item or one grid row in the order of the column list, and
// the column list decides which image lists the control shows.
#include <QIcon>

#include <cstdint>
#include <functional>

#include "common/records/rpl_key.h"
#include "common/text/param_list.h"
#include "common/xml/xml_document.h"

class QObject;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

// The image lists of a bound list view or grid.
enum class TUfdListImages : uint8_t { None, Icons, Themes, PropertyKinds };

// The lists the column list asks for: the icon column (ICON_ID on a 4.x
// database, ICONS_ID on 3.x), else THEMES_ID, else SPECIAL_KIND, each only
// after the first column; None changes nothing.
TUfdListImages ListImagesOfColumns(const StringList& columns, int generation);
// Chooses the control's image lists by its column list (none without one).
void AssignListImages(QObject* control, const StringList& columns, int generation);
TUfdListImages UfdListImagesOf(const QObject* control);

// What the rows need of the open database: an icon's index in its small
// icon list (negative when unknown) and the small picture at an index.
struct TUfdRowIcons {
    std::function<int(const TRPL_KEY&)> IndexOf;
    std::function<QIcon(int)> Small;
    int SmallHeight = 16;
};

// One row into a list item: the first column its caption, the others its
// sub-items, padded to the view's columns; reset first clears its image,
// state and cut marks. icons: null without an open database.
void FillListItemFromRow(QTreeWidgetItem& item, const XmlNode& row, bool reset, const StringList& columns,
                         const TUfdRowIcons* icons);
// A new item of the view from the row, reset.
void FillListItemFromRow(QTreeWidget& view, const XmlNode& row, const StringList& columns,
                         const TUfdRowIcons* icons = nullptr);
// One row into grid row rowIndex: cells cleared first, then one cell per
// listed column up to the grid's last column.
void FillGridRowFromRow(QTableWidget& grid, int rowIndex, bool reset, const StringList& columns, const XmlNode& row,
                        const TUfdRowIcons* icons);
// Every row from firstRow on; the columns grow to hold the list.
void FillGridFromRows(QTableWidget& grid, const XmlNode& firstRow, const StringList& columns,
                      const TUfdRowIcons* icons = nullptr);

bool ListItemCut(const QTreeWidgetItem& item);
int ListItemImageIndex(const QTreeWidgetItem& item);

}  // namespace kx
