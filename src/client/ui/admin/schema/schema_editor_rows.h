#pragma once
// What the schema editors' lists share: rows of a change-mark list shown in
// a tree widget in the order of their names, the row an item stands for,
// the rows a removal may take, typing to find a row and the default-value
// text of a property.
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"
#include "client/core/schema/change_marks.h"

namespace kx {

inline constexpr int kSchemaRowRole = Qt::UserRole + 1;

// The row of the edit state the item stands for; -1 for none.
inline int SchemaRowOf(const QTreeWidgetItem* item) { return item ? item->data(0, kSchemaRowRole).toInt() : -1; }

// The rows' indexes in the order of their names (case-insensitive).
std::vector<size_t> SchemaRowsByName(const std::vector<std::string>& names);

template <class Rows>
std::vector<size_t> SchemaRowsByName(const Rows& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.Data.Name);
    return SchemaRowsByName(names);
}

// The selected rows a removal takes (system rows never go), last first so
// that dropping an added row moves none of those still to come.
template <class List>
std::vector<int> RemovableSchemaRows(const QTreeWidget* tree, const List& rows) {
    std::vector<int> out;
    for (QTreeWidgetItem* item : tree->selectedItems()) {
        const int row = SchemaRowOf(item);
        if (row >= 0 && rows[row].Data.SystemFlag == 0) out.push_back(row);
    }
    std::sort(out.rbegin(), out.rend());
    return out;
}

// Removal is offered for several selected rows, or one that is no system row.
template <class List>
bool CanRemoveSchemaRows(const QTreeWidget* tree, const List& rows) {
    const auto selected = tree->selectedItems();
    if (selected.size() > 1) return true;
    return selected.size() == 1 && rows[SchemaRowOf(selected.front())].Data.SystemFlag == 0;
}

// The selected rows a removal takes go from the list; false when removal
// is not offered for the selection.
template <class List>
bool RemoveSelectedSchemaRows(const QTreeWidget* tree, List& rows) {
    if (!CanRemoveSchemaRows(tree, rows)) return false;
    for (int row : RemovableSchemaRows(tree, rows)) rows.Remove(row);
    return true;
}

// The records of the selected rows.
template <class List>
auto SelectedSchemaRows(const QTreeWidget* tree, const List& rows) {
    std::vector<std::decay_t<decltype(rows[0].Data)>> out;
    for (QTreeWidgetItem* item : tree->selectedItems()) out.push_back(rows[SchemaRowOf(item)].Data);
    return out;
}

// The item (when there is one) becomes the only selected and the current
// row, and the tree takes the focus.
void FocusSchemaItem(QTreeWidget* tree, QTreeWidgetItem* item);

// Dropped property definitions join the list as added rows; keepDefaults
// keeps the values they bring.
void AddDroppedProperties(TChangeMarkList<TPropertyData>& list, const std::vector<TPropertyData>& rows,
                          bool keepDefaults);

// Type-to-search: what a row is found by (one key of several tried in turn).
using TRowSearchKey = std::function<QString(const QTreeWidgetItem*)>;
// The text of a column as the key.
TRowSearchKey ColumnSearchKey(int column);

// The first shown row whose key begins with text (case-insensitive), from
// the row `from` on (the first row when null) and once round the list; the
// first key is tried on every row before the second. Null when none fits.
QTreeWidgetItem* FindRowByTyping(const QTreeWidget* tree, const QTreeWidgetItem* from, const QString& text,
                                 const std::vector<TRowSearchKey>& keys);

// Letters typed into the tree in quick succession gather into one text; the
// row found by it becomes the only selected and current one. Owned by the
// tree it watches; takes the place of the view's own search of one column.
class TListTypeSearch : public QObject {
public:
    TListTypeSearch(QTreeWidget* tree, std::vector<TRowSearchKey> keys);
    // Adds letters to the search text (a new text after a pause); false
    // when no row fits, which leaves the current row where it is.
    bool Type(const QString& letters);
    // Told the search text after each letter, and an empty text when the
    // search ends (a pause as long as the keyboard's input interval, another
    // key, or the tree losing focus).
    std::function<void(const QString&)> OnSearchText;
    void EndSearch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Searching() const;
    QTreeWidget* tree_;
    std::vector<TRowSearchKey> keys_;
    QString typed_;
    QElapsedTimer lastKey_;
    QTimer endTimer_;
};

// The default value as the lists show it; a bare extension in parentheses.
std::string PropertyDefaultText(const TPropertyData& p);

class TThemeCache;
// The theme rows against the session's themes: rows of vanished themes go,
// every other cached theme gets an unchecked row; checks and marks stay.
void SyncThemeRows(std::vector<TThemeCheckRow>& rows, TThemeCache& themes);
// Fills a check list of theme rows (names from the cache, sorted).
void FillThemeList(QTreeWidget* list, const std::vector<TThemeCheckRow>& rows, TThemeCache* themes);

// The question before closing a window with changes, followed by the
// window's caption when one is given: IDYES, IDNO or IDCANCEL.
int AskSaveChanges(const std::string& caption);

}  // namespace kx
