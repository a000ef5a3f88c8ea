// Statement rows in the list views and grids of a user form.
#include "client/ui/userforms/functions/ufd_bound_rows.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

#include "client/core/records/record_readers.h"
#include "client/ui/controls/list_item_roles.h"
#include "common/records/dataset_fields.h"
#include "common/text/base64.h"

namespace kx {

namespace {

// AssignListImages stores the TUfdListImages value here as an int and UfdListImagesOf reads it
// back.
constexpr const char* kListImagesProperty = "kxUfdListImages";

QString RowQText(const std::string& text) { return QString::fromStdString(text); }

// A listed column of the row as text; a missing or null column reads empty.
std::string ColumnText(const XmlNode& row, const std::string& name) {
    const XmlNode cell = row.child(name);
    if (!cell) return {};
    // NOTE holds Base64 of windows-1250 text and is picked by name, before the field type is
    // looked at. Text that does not decode reads empty instead of showing its encoded form.
    if (name == "NOTE") {
        std::string note;
        return TryDecodeCp1250Base64(cell.text(), note) ? note : std::string();
    }
    // A text blob comes in a binary column as its windows-1250 bytes.
    if (FieldType(cell) == TDataSetFieldType::Binary && !IsFieldNull(cell)) return ColumnBinaryText(cell);
    return GetFieldAsString(cell);
}

bool ColumnIsOne(const XmlNode& row, const std::string& name) {
    const XmlNode cell = row.child(name);
    return cell && GetFieldAsString(cell) == "1";
}

// The first column is the caption and never chooses images, so the search starts at the second.
// The size check comes first because begin() + 1 is not valid on an empty list.
bool ListedAfterFirst(const StringList& columns, const char* name) {
    return columns.size() > 1 && std::find(columns.begin() + 1, columns.end(), name) != columns.end();
}

// The icon key a row's columns give: ICONS_DB its database part, ICONS_ID
// or ICON_ID its id.
void TakeIconColumn(const XmlNode& row, const std::string& name, TRPL_KEY& key) {
    // Called once per listed column with the same key, so the two parts may come in either order.
    // If both ICONS_ID and ICON_ID are listed, the later one wins.
    if (name == "ICONS_DB") key.DbID = GetFieldAsInteger(row.child(name));
    else if (name == "ICONS_ID" || name == "ICON_ID") key.ID = GetFieldAsInteger(row.child(name));
}

// Pictures need both an icon lookup and a control already marked Icons, so AssignListImages must
// run before the rows are filled.
bool ShowsDatabaseIcons(const QObject& control, const TUfdRowIcons* icons) {
    return icons && icons->IndexOf && UfdListImagesOf(&control) == TUfdListImages::Icons;
}

}  // namespace

TUfdListImages ListImagesOfColumns(const StringList& columns, int generation) {
    // With generation 4, the list NAME, ICON_ID, THEMES_ID gives Icons. With generation 3 ICON_ID
    // is not looked for, so the same list gives Themes.
    if (ListedAfterFirst(columns, generation >= 4 ? "ICON_ID" : "ICONS_ID")) return TUfdListImages::Icons;
    if (ListedAfterFirst(columns, "THEMES_ID")) return TUfdListImages::Themes;
    if (ListedAfterFirst(columns, "SPECIAL_KIND")) return TUfdListImages::PropertyKinds;
    return TUfdListImages::None;
}

void AssignListImages(QObject* control, const StringList& columns, int generation) {
    if (!control || columns.empty()) return;
    const TUfdListImages images = ListImagesOfColumns(columns, generation);
    // None is not stored, so a control keeps the lists it had when a later column list asks for no
    // images.
    if (images != TUfdListImages::None) control->setProperty(kListImagesProperty, static_cast<int>(images));
}

TUfdListImages UfdListImagesOf(const QObject* control) {
    // A control never assigned has no such property; it reads as 0, which is None.
    return control ? static_cast<TUfdListImages>(control->property(kListImagesProperty).toInt()) : TUfdListImages::None;
}

bool ListItemCut(const QTreeWidgetItem& item) { return item.data(0, kItemCutRole).toBool(); }

int ListItemImageIndex(const QTreeWidgetItem& item) {
    const QVariant index = item.data(0, kItemImageIndexRole);
    // An item whose role was never set answers -1, the same as one that was reset.
    return index.isValid() ? index.toInt() : -1;
}

void FillListItemFromRow(QTreeWidgetItem& item, const XmlNode& row, bool reset, const StringList& columns,
                         const TUfdRowIcons* icons) {
    if (!row) return;
    if (reset) {
        item.setData(0, kItemImageIndexRole, -1);
        item.setData(0, kItemStateIndexRole, 0);
        item.setData(0, kItemCutRole, false);
        item.setIcon(0, {});
    }
    // Sub-items are emptied even without reset, so no text of an earlier row stays behind a
    // shorter column list.
    for (int c = item.columnCount() - 1; c >= 1; --c) item.setText(c, {});
    // The next view column to write; column 0 is the caption.
    int count = 1;
    if (columns.empty()) {
        if (const XmlNode first = row.child()) item.setText(0, RowQText(GetFieldAsString(first)));
    } else {
        TRPL_KEY iconKey;
        item.setText(0, RowQText(ColumnText(row, columns.front())));
        for (size_t i = 1; i < columns.size(); ++i) {
            const std::string& name = columns[i];
            item.setText(count++, RowQText(ColumnText(row, name)));
            // The mark is only ever set here; taking it away needs reset.
            if (name == "STATE_FLAG" && ColumnIsOne(row, name)) item.setData(0, kItemCutRole, true);
            if (name == "ITEM_CHECKED") item.setCheckState(0, ColumnIsOne(row, name) ? Qt::Checked : Qt::Unchecked);
            TakeIconColumn(row, name, iconKey);
        }
        // Looked up after the loop, since the key is complete only when all the columns have been
        // read.
        if (!iconKey.IsEmpty() && item.treeWidget() && ShowsDatabaseIcons(*item.treeWidget(), icons)) {
            const int index = icons->IndexOf(iconKey);
            item.setData(0, kItemImageIndexRole, index);
            // An index below zero also sets an empty icon, which removes the picture of an earlier
            // row.
            item.setIcon(0, index >= 0 && icons->Small ? icons->Small(index) : QIcon());
        }
    }
    // One sub-item per column of the view after the first.
    const int columnsShown = item.treeWidget() ? item.treeWidget()->columnCount() : 1;
    // With five view columns and three listed ones, count is 3 here and columns 3 and 4 are
    // emptied. An item outside a view counts as one column wide and is not padded.
    for (; count < columnsShown; ++count) item.setText(count, {});
}

void FillListItemFromRow(QTreeWidget& view, const XmlNode& row, const StringList& columns,
                         const TUfdRowIcons* icons) {
    if (!row) return;
    // The constructor appends the item to the view, which then owns it. The null check above has
    // to come first, or a missing row would add a blank item.
    FillListItemFromRow(*new QTreeWidgetItem(&view), row, true, columns, icons);
}

void FillGridRowFromRow(QTableWidget& grid, int rowIndex, bool reset, const StringList& columns, const XmlNode& row,
                        const TUfdRowIcons* icons) {
    if (!row || rowIndex < 0 || rowIndex >= grid.rowCount()) return;
    // Creates a cell on first use; setItem hands it to the grid.
    const auto cell = [&grid, rowIndex](int column) {
        QTableWidgetItem* item = grid.item(rowIndex, column);
        if (!item) grid.setItem(rowIndex, column, item = new QTableWidgetItem);
        return item;
    };
    {
        // Clearing a cell would otherwise raise the grid's change signals. The block ends with
        // this scope, so the writes further down do signal.
        const QSignalBlocker quiet(grid);
        for (int c = 0; c < grid.columnCount(); ++c)
            if (QTableWidgetItem* item = grid.item(rowIndex, c)) {
                item->setText({});
                item->setData(Qt::DecorationRole, QVariant());
                item->setData(Qt::CheckStateRole, QVariant());
            }
    }
    if (reset)
        for (int c = 0; c < grid.columnCount(); ++c)
            if (QTableWidgetItem* item = grid.item(rowIndex, c)) item->setSelected(false);
    if (grid.columnCount() == 0) return;
    if (columns.empty()) {
        if (const XmlNode first = row.child()) cell(0)->setText(RowQText(GetFieldAsString(first)));
        return;
    }
    TRPL_KEY iconKey;
    int column = 0;
    for (const std::string& name : columns) {
        cell(column)->setText(RowQText(ColumnText(row, name)));
        // Only "1" gives the first cell a check box; for another value it has none, because the
        // check state was cleared above. A list item shows an unticked box instead.
        if (name == "ITEM_CHECKED" && ColumnIsOne(row, name)) cell(0)->setCheckState(Qt::Checked);
        TakeIconColumn(row, name, iconKey);
        // Names past the grid's last column are not read at all, so an icon column out there gives
        // no picture.
        if (++column >= grid.columnCount()) break;
    }
    if (iconKey.IsEmpty() || !ShowsDatabaseIcons(grid, icons)) return;
    const int index = icons->IndexOf(iconKey);
    // An unknown icon leaves the cell without picture, index or alignment.
    if (index < 0 || !icons->Small) return;
    QTableWidgetItem* first = cell(0);
    first->setData(Qt::DecorationRole, icons->Small(index));
    first->setData(kItemImageIndexRole, index);
    // A row that holds the icon with room to spare centres it, a tight one keeps it at the top.
    const bool roomy = icons->SmallHeight + 3 < grid.verticalHeader()->defaultSectionSize();
    // With a SmallHeight of 16 the limit is 19: a default row height of 20 centres the icon, 19
    // keeps it at the top.
    first->setData(Qt::TextAlignmentRole, static_cast<int>(Qt::AlignLeft | (roomy ? Qt::AlignVCenter : Qt::AlignTop)));
}

void FillGridFromRows(QTableWidget& grid, const XmlNode& firstRow, const StringList& columns,
                      const TUfdRowIcons* icons) {
    int rows = 0;
    // The rows are counted first because FillGridRowFromRow ignores an index at or beyond the
    // grid's row count.
    for (XmlNode row = firstRow; row; row = row.nextSibling("R")) ++rows;
    // Columns are only added; a grid wider than the list keeps its extra ones, emptied in each
    // row.
    if (grid.columnCount() < static_cast<int>(columns.size())) grid.setColumnCount(static_cast<int>(columns.size()));
    grid.setRowCount(rows);
    int r = 0;
    for (XmlNode row = firstRow; row; row = row.nextSibling("R"), ++r) FillGridRowFromRow(grid, r, true, columns, row, icons);
    if (rows > 0) grid.setCurrentCell(0, 0);
}

}  // namespace kx
