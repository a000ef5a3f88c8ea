/*
 * Copies values between record chains or XML rows and the Qt controls of a form, with helpers that
 * classify field names and convert dates. The fill functions walk a TObjPropData chain through
 * Next, starting at the record passed in, and turn its links into items, cells or lines. Memo and
 * code-list controls also carry a list of ids in a dynamic property. The fill or mark step must
 * therefore run before MemoLineIds or ChosenCodeIds can return anything for a control.
 */
#include "client/ui/userforms/ufd_binding_rules.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVariant>

#include <algorithm>

#include "client/core/records/record_readers.h"
#include "client/core/records/typed_values.h"
#include "common/records/dataset_fields.h"
#include "common/records/object_records.h"
#include "common/text/base64.h"
#include "common/text/str_utils.h"
#include "client/ui/userforms/ufd_controls.h"

namespace kx {

namespace {

QString QR(const std::string& text) { return QString::fromStdString(text); }

// One key serves both memos and code lists; each new fill replaces the ids the control held.
constexpr const char* kItemIdsProperty = "kxUfdItemIds";

// Grows the columns on demand but not the rows, so the caller must set the row count first.
void SetGridText(QTableWidget& grid, int row, int column, const std::string& text) {
    if (column >= grid.columnCount()) grid.setColumnCount(column + 1);
    auto* item = grid.item(row, column);
    // A cell that was never set has no item. The grid owns the one created here, and later calls
    // reuse it.
    if (!item) {
        item = new QTableWidgetItem;
        grid.setItem(row, column, item);
    }
    item->setText(QR(text));
}

}  // namespace

bool IsSystemField(std::string_view field) {
    static const std::string kList =
        ",GUID,FULL_NAME,CLASS,ICON,SYSTEM_FLAG,STATE_FLAG,KIND,SPECIAL_KIND,TARGET,PROPERTY.NAME,RELATION.NAME,"
        "BIDIRECTIONAL,";
    // The commas around the name force a whole-name match: "NAME" becomes ",NAME,", which does not
    // hit FULL_NAME or PROPERTY.NAME. Case matters.
    return !field.empty() && kList.find("," + std::string(field) + ",") != std::string::npos;
}

bool IsFlagField(std::string_view field) {
    return field == "STATE_FLAG" || field == "SYSTEM_FLAG" || field == "BIDIRECTIONAL";
}

// Tries the field as a path below the entry; an empty field, a failed lookup or no match falls
// back to entry.child().
XmlNode SelectValueElement(const XmlNode& entry, const std::string& field) {
    XmlNode value;
    if (!field.empty()) {
        try {
            value = entry.selectOne(field);
        } catch (const std::exception&) {
            value = XmlNode();  // a field that is no path
        }
    }
    return value ? value : entry.child();
}

std::string MappedObjectText(const XmlNode& entry, const char* child) {
    if (!entry) return {};
    // An own child wins even when its text is empty; VALUE_DATA counts only if that child is
    // absent.
    if (const XmlNode own = entry.child(child)) return own.text();
    return entry.child("VALUE_DATA").text();
}

XmlNode FindSelectStatementRows(const XmlDocument& doc, const std::string& name) {
    if (!doc.root()) return {};
    for (const XmlNode& statement : doc.root().children("SELECT_SQL"))
        if (statement.attr("name") == name) return statement.child("R");
    return {};
}

// Appends to whatever the view already shows. Parts 1, 2 and 3 pick Data, DataTo and Extension;
// other numbers give the whole range.
void FillListViewFromValues(QTreeWidget& view, const TObjPropData& record, int part) {
    for (const TObjPropData* at = &record; at; at = at->Next.get()) {
        std::string caption;
        if (part == 1) caption = FormatValueText(at->Data, at->Kind, at->SpecialKind, false);
        else if (part == 2) caption = FormatValueText(at->DataTo, at->Kind, at->SpecialKind, false);
        else if (part == 3) caption = at->Extension;
        else caption = FormatValueRange(at->Data, at->DataTo, at->Extension, at->Kind, at->SpecialKind);
        // Links without text get no item, so item positions need not match chain positions.
        if (caption.empty()) continue;
        new QTreeWidgetItem(&view, QStringList{QR(caption)});
    }
}

// Unlike the list view, parts 1 and 2 show the raw data unformatted, and empty texts keep their
// row, so row n stays link n of the chain.
void FillGridFromValues(QTableWidget& grid, const TObjPropData& record, int part, const std::string& display) {
    int row = 0;
    grid.setRowCount(static_cast<int>(record.ChainLength()));
    for (const TObjPropData* at = &record; at; at = at->Next.get(), ++row) {
        std::string text = part == 1 ? at->Data : part == 2 ? at->DataTo : part == 3 ? at->Extension
                                                                              : FormatValueRange(at->Data, at->DataTo, at->Extension, at->Kind, at->SpecialKind);
        SetGridText(grid, row, 0, text);
    }
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.item(r, 0) && grid.item(r, 0)->text() == QR(display)) return grid.setCurrentCell(r, 0);
    if (display.empty()) return;
    // A display text that matches no row gets its own: with three values it lands in row 3 and
    // becomes current.
    grid.setRowCount(grid.rowCount() + 1);
    SetGridText(grid, grid.rowCount() - 1, 0, display);
    grid.setCurrentCell(grid.rowCount() - 1, 0);
}

// Picks the first top-level item with exactly this caption, and adds one if a non-empty caption is
// not found.
void SelectListViewCaption(QTreeWidget& view, const std::string& caption) {
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        if (view.topLevelItem(i)->text(0) == QR(caption)) return view.setCurrentItem(view.topLevelItem(i));
    if (caption.empty()) return;
    view.setCurrentItem(new QTreeWidgetItem(&view, QStringList{QR(caption)}));
}

void FillMemoFromArrayValue(QObject* memo, const TObjPropData& record) {
    QStringList lines;
    QVariantList ids;
    for (const TObjPropData* at = &record; at; at = at->Next.get()) {
        // Only a lone record with no key and no data leaves the memo empty; in a longer chain an
        // empty value still takes a line and an id.
        if (at->Key.ID == 0 && at->Data.empty() && at == &record && !at->Next) break;  // no value at all
        lines << QR(FormatValueText(at->Data, at->Kind, at->SpecialKind, false));
        ids << QVariant::fromValue<qlonglong>(at->Key.ID);
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(memo)) edit->setPlainText(lines.join('\n'));
    memo->setProperty(kItemIdsProperty, ids);
}

// Gives the ids as of the last fill, in chain order; typing in the memo does not change them.
std::vector<int64_t> MemoLineIds(const QObject* memo) {
    std::vector<int64_t> ids;
    for (const QVariant& id : memo->property(kItemIdsProperty).toList()) ids.push_back(id.toLongLong());
    return ids;
}

std::vector<int64_t> ChainRegListIds(const TObjPropData& record) {
    std::vector<int64_t> ids;
    for (const TObjPropData* at = &record; at; at = at->Next.get())
        if (at->RegListId != 0) ids.push_back(at->RegListId);
    // unique drops only adjacent duplicates, hence the sort first: 7, 0, 3, 7 yields 3, 7. The
    // ascending order also suits MarkChosenCodes.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// itemIds must follow the row order of the list, and chosen must be sorted ascending because it is
// searched by bisection.
void MarkChosenCodes(QObject* control, const std::vector<int64_t>& itemIds, const std::vector<int64_t>& chosen) {
    auto* list = qobject_cast<QListWidget*>(control);
    if (!list) return;
    QVariantList ids;
    for (int64_t id : itemIds) ids << QVariant::fromValue<qlonglong>(id);
    control->setProperty(kItemIdsProperty, ids);
    const bool checks = ControlClass(control) == "TCHECKLISTBOX";
    // Must precede the loop: in single selection mode, each setSelected(true) would clear the row
    // selected before it.
    if (!checks) list->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int i = 0; i < list->count() && i < static_cast<int>(itemIds.size()); ++i) {
        const bool on = std::binary_search(chosen.begin(), chosen.end(), itemIds[static_cast<size_t>(i)]);
        if (checks) {
            list->item(i)->setFlags(list->item(i)->flags() | Qt::ItemIsUserCheckable);
            list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
        else list->item(i)->setSelected(on);
    }
}

// Reads back what MarkChosenCodes stored, pairing row i with id i. The result is in row order, so
// sort it before passing it on as chosen.
std::vector<int64_t> ChosenCodeIds(const QObject* control) {
    std::vector<int64_t> chosen;
    const auto* list = qobject_cast<const QListWidget*>(control);
    if (!list) return chosen;
    const QVariantList ids = control->property(kItemIdsProperty).toList();
    const bool checks = ControlClass(control) == "TCHECKLISTBOX";
    for (int i = 0; i < list->count() && i < ids.size(); ++i)
        if (checks ? list->item(i)->checkState() == Qt::Checked : list->item(i)->isSelected())
            chosen.push_back(ids[i].toLongLong());
    return chosen;
}

// The caption comes from the first non-empty source: TARGET_NAME, FULL_NAME, then class and name,
// so "Pump" and "P1" give "Pump P1".
TRelationTargetRow ReadRelationTargetRow(const XmlNode& row) {
    TRelationTargetRow target;
    const std::string name = GetColumnText(row, "NAME"), className = GetColumnText(row, "CLASS_NAME");
    if (!GetColumnText(row, "TARGET_NAME").empty()) target.Text = GetColumnText(row, "TARGET_NAME");
    else if (!GetColumnText(row, "FULL_NAME").empty()) target.Text = GetColumnText(row, "FULL_NAME");
    else if (!name.empty()) target.Text = TrimWhiteSpace(className.empty() ? name : className + " " + name);
    else {
        const std::vector<XmlNode> cells = row.children();
        // Without any named column the third cell serves as caption, or "?" if the row has fewer
        // than three.
        target.Text = cells.size() >= 3 ? cells[2].text() : "?";
    }
    ReadRplKeyByColumns("RPL_GUID_DB", "RPL_GUID_ID", row, target.Key);
    // Each further key source is tried only while the key is still empty, so the RPL_GUID columns
    // take precedence.
    if (target.Key.IsEmpty()) ReadRplKeyByColumns("TARGET_DB", "TARGET_ID", row, target.Key);
    if (target.Key.IsEmpty()) ReadRplKeyPair(row, target.Key);
    return target;
}

// Carries the calendar and clock parts over unchanged, down to milliseconds, with no time zone
// conversion.
QDateTime DateTimeToQDateTime(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
}

// Takes date and time as the value itself shows them, so a UTC value keeps its UTC clock reading.
TDateTime QDateTimeToDateTime(const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    return CombineDateTime(EncodeDate(d.year(), d.month(), d.day()), EncodeTime(t.hour(), t.minute(), t.second(), t.msec()));
}

}  // namespace kx
