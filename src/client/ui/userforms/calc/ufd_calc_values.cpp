#include "client/ui/userforms/calc/ufd_calc_values.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "client/ui/documents/values/barcode_component.h"
#include "client/ui/userforms/ufd_controls.h"
#include "common/text/date_format.h"
#include "common/text/float_format.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/ui/components/component_factory_widgets.h"
#include "common/ui/controls/date_time_picker_ex.h"

namespace kx {

namespace {

std::string Std(const QString& s) { return s.toStdString(); }

bool ReadIndex(const std::string& text, int& index) {
    const std::string t = TrimWhiteSpace(text);
    if (t.empty()) return false;
    try {
        size_t used = 0;
        index = std::stoi(t, &used);
        return used == t.size();
    } catch (const std::exception&) {
        return false;
    }
}

int IndexOf(const std::string& value) {
    int index = -1;
    return ReadIndex(value, index) ? index : -1;
}

// The cell of a list view: row -1 the selected item; column 0 the caption.
std::string ListCell(const QTreeWidget& view, int row, int column) {
    const QTreeWidgetItem* item = row < 0 ? view.currentItem() : view.topLevelItem(row);
    if (!item || column < 0 || column >= view.columnCount()) return {};
    return Std(item->text(column));
}

// The cell of a grid: -1 the current row or column; the fixed ones are headers.
std::string GridCell(const QTableWidget& grid, int row, int column) {
    if (row < 0) row = grid.currentRow();
    if (column < 0) column = grid.currentColumn();
    if (row < 0 || column < 0 || row >= grid.rowCount() || column >= grid.columnCount()) return {};
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? Std(item->text()) : std::string();
}

// "r,c" or "c"; a row that is no number reads as -1, a column as 0.
void ReadCell(const std::string& inside, int& row, int& column) {
    const size_t comma = inside.find(',');
    row = -1;
    column = 0;
    if (comma == std::string::npos) {
        ReadIndex(inside, column) || (column = 0);
        return;
    }
    if (!ReadIndex(inside.substr(0, comma), row)) row = -1;
    if (!ReadIndex(inside.substr(comma + 1), column)) column = 0;
}

bool Quoted(const std::string& text, const std::string& placeholder) {
    return text.find("'" + placeholder + "'") != std::string::npos ||
           text.find("\"" + placeholder + "\"") != std::string::npos;
}

}  // namespace

bool HasCalcCells(const QObject* control) {
    return qobject_cast<const QTableWidget*>(control) ||
           (qobject_cast<const QTreeWidget*>(control) && ControlClass(control) == "TLISTVIEW");
}

bool HasCalcIndex(const QObject* control) {
    return qobject_cast<const QComboBox*>(control) || qobject_cast<const QListWidget*>(control) ||
           qobject_cast<const TVclRadioGroup*>(control);
}

std::string NormalizedNumber(const std::string& value, const FormatSettings& settings) {
    if (value.empty() || !IsNumberText(value, settings)) return value;
    const double number = StrToFloatGeneral(value, -1, settings);
    if (number == -1) return value;
    if (number == static_cast<double>(static_cast<long long>(number))) return std::to_string(static_cast<long long>(number));
    return FloatToStrGeneral(number, settings.decimalSeparator);
}

std::string CalcValueOf(QObject* control, bool asIndex, const FormatSettings& settings) {
    if (auto* picker = qobject_cast<TDateTimePickerEx*>(control)) return Std(picker->text());
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) return TrimWhiteSpace(Std(memo->toPlainText()));
    if (auto* rich = qobject_cast<QTextEdit*>(control)) return TrimWhiteSpace(Std(rich->toPlainText()));
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (asIndex) return std::to_string(combo->currentIndex());
        if (!combo->isEditable()) return combo->currentIndex() < 0 ? std::string() : Std(combo->currentText());
        return Std(combo->currentText());
    }
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        if (asIndex) return std::to_string(list->currentRow());
        return list->currentItem() ? Std(list->currentItem()->text()) : std::string();
    }
    if (auto* view = qobject_cast<QTreeWidget*>(control)) return ListCell(*view, -1, 0);
    if (auto* grid = qobject_cast<QTableWidget*>(control)) return grid->currentRow() < 0 ? std::string() : GridCell(*grid, -1, 0);
    if (auto* group = qobject_cast<TVclRadioGroup*>(control)) {
        if (asIndex) return std::to_string(group->ItemIndex());
        const int i = group->ItemIndex();
        return i >= 0 && i < group->Items().size() ? Std(group->Items()[i]) : std::string();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->isChecked() ? "1" : "0";
    if (auto* calendar = qobject_cast<QCalendarWidget*>(control)) {
        const QDate d = calendar->selectedDate();
        return FormatDateTime(settings.shortDateFormat, EncodeDate(d.year(), d.month(), d.day()), settings);
    }
    if (auto* barcode = qobject_cast<TBarcode*>(control)) return barcode->Text();
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QLabel*>(control) || IsControlClass(control, {"TPANEL"}))
        return ControlText(control);
    return {};
}

bool SubstituteCellReferences(const QObject* control, std::string& text, const FormatSettings& settings) {
    const std::string open = "$" + AsciiUpperCase(control->objectName().toStdString()) + "[";
    bool found = false;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open)) {
        const size_t close = text.find(']', at + open.size());
        if (close == std::string::npos) break;
        const std::string reference = text.substr(at, close - at + 1);
        int row = -1, column = 0;
        ReadCell(text.substr(at + open.size(), close - at - open.size()), row, column);
        std::string value;
        if (auto* grid = qobject_cast<const QTableWidget*>(control)) value = GridCell(*grid, row, column);
        else if (auto* view = qobject_cast<const QTreeWidget*>(control)) value = ListCell(*view, row, column);
        if (!Quoted(text, reference)) value = NormalizedNumber(value, settings);
        text = ReplaceAll(text, reference, value);
        found = true;
    }
    return found;
}

void WriteCalcValue(QObject* control, bool asIndex, const std::string& value, const std::string& yesText,
                    const FormatSettings& settings) {
    if (auto* picker = qobject_cast<TDateTimePickerEx*>(control)) {
        TDateTime d = StrToDateTimeLoose(value, 0);
        if (d == 0) d = IsoStrToDateTime(value);
        picker->SetDateTime(d);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        rich->setPlainText(QString::fromStdString(value));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (asIndex) combo->setCurrentIndex(IndexOf(value));
        else if (!combo->isEditable()) combo->setCurrentIndex(combo->findText(QString::fromStdString(value)));
        else combo->setEditText(QString::fromStdString(value));
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        if (asIndex) {
            list->setCurrentRow(IndexOf(value));
        } else {
            const auto items = list->findItems(QString::fromStdString(value), Qt::MatchExactly);
            list->setCurrentItem(items.isEmpty() ? nullptr : items.first());
        }
    } else if (auto* view = qobject_cast<QTreeWidget*>(control)) {
        const auto items = view->findItems(QString::fromStdString(value), Qt::MatchExactly, 0);
        view->setCurrentItem(items.isEmpty() ? nullptr : items.first());
    } else if (auto* grid = qobject_cast<QTableWidget*>(control)) {
        const auto items = grid->findItems(QString::fromStdString(value), Qt::MatchExactly);
        if (!items.isEmpty()) grid->setCurrentItem(items.first());
    } else if (auto* group = qobject_cast<TVclRadioGroup*>(control)) {
        group->SetItemIndex(asIndex ? IndexOf(value) : static_cast<int>(group->Items().indexOf(QString::fromStdString(value))));
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setChecked(value == "1" || value == "True" || value == yesText);
    } else if (auto* calendar = qobject_cast<QCalendarWidget*>(control)) {
        const DateTimeParts p = DecodeDateTime(StrToDateTimeLoose(value, 0));
        calendar->setSelectedDate(QDate(p.year, p.month, p.day));
    } else if (auto* barcode = qobject_cast<TBarcode*>(control)) {
        barcode->SetText(value);
    } else {
        SetControlText(control, value);
    }
    (void)settings;
    FireCalcChange(control);
}

void FireCalcChange(QObject* control) {
    if (auto* picker = qobject_cast<TDateTimePickerEx*>(control)) emit picker->dateTimeChanged(picker->dateTime());
    else if (auto* combo = qobject_cast<QComboBox*>(control)) emit combo->currentIndexChanged(combo->currentIndex());
    else if (auto* list = qobject_cast<QListWidget*>(control)) {
        if (list->currentItem()) emit list->itemClicked(list->currentItem());
    } else if (auto* view = qobject_cast<QTreeWidget*>(control)) {
        if (view->currentItem()) emit view->itemSelectionChanged();
    } else if (auto* grid = qobject_cast<QTableWidget*>(control)) {
        emit grid->itemSelectionChanged();
    }
}

}  // namespace kx
