/*
 * Derives what the sheet shows and how it sorts from the type number of a column, and formats the
 * figures, names and widths kept beside it. Text, alignment and comparison each switch over the
 * same type numbers, so a new type has to be considered in all three. Formats come from the user's
 * options first and the regional settings otherwise. The functions keep no state of their own
 * between calls.
 */
#include "client/ui/filters/filter_sheet.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "client/core/options/kartex_conf.h"
#include "common/files/file_utils.h"
#include "client/core/records/typed_values.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/float_format.h"
#include "common/text/format_settings.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// A value of 0 means no time and gives an empty text. The date format of the options replaces only
// the date part; the time part is always the regional long format.
std::string SheetTimeText(TDateTime value) {
    if (value == 0) return {};
    const FormatSettings& fs = *RegionalSettings();
    const std::string date = KartexConf().DateFormat.empty() ? fs.shortDateFormat : KartexConf().DateFormat;
    return FormatDateTime(date + " " + fs.longTimeFormat, value, fs);
}

std::string SheetClassAndName(const TObjectData& o) { return o.ClassName + " " + o.Name; }

// Reduces a difference to -1, 0 or 1. Times differ by fractions of a day, so a plain cast to int
// would turn 0.25, six hours, into "equal".
int SheetSign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

// Null for a negative column or one beyond the row's cells; rows may hold fewer cells than the
// sheet has columns, so callers test the result.
const TSheetCell* SheetCellOf(const TSheetRowData& row, int column) {
    return column >= 0 && size_t(column) < row.Cells.size() ? &row.Cells[size_t(column)] : nullptr;
}

std::string SheetNumberText(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Only a text that is a number as a whole and has a fraction is reformatted: "12" and "12 ks"
    // stay as they are, "3.14159" goes on to the float format.
    if (text.empty() || !end || *end != '\0' || std::floor(v) == v) return text;
    const std::string format = KartexConf().FloatFormat.empty() ? "#0.00" : KartexConf().FloatFormat;
    return FormatFloat(format, v, *RegionalSettings());
}

}  // namespace

std::string SheetCellText(const TFilterDataSet&, const TSheetRowData& row, int column, bool plainList) {
    const TObjectData& o = row.Object;
    if (plainList) return column == 0 ? o.Name : std::string();
    const TSheetCell* cell = SheetCellOf(row, column);
    // A row without a cell in column 0 still shows its object's name, so it does not appear blank.
    if (!cell) return column == 0 ? o.Name : std::string();
    switch (cell->Type) {
    case 1: case 3: return o.Name;
    case 2: return o.ClassName;
    case 4: return SheetTimeText(o.Located);
    case 5: return o.LocatedBy;
    case 6: return SheetTimeText(o.LastUpdate);
    case 7: return o.UpdatedBy;
    case 8: return o.LockedBy;
    case 9: return SheetTimeText(o.Created);
    case 10: return o.CreatedBy;
    // The typed value is formatted when it is there; the cell's own text is the fallback.
    case 12: case 13: return cell->PropValue ? FormatObjPropValue(*cell->PropValue) : cell->Text;
    case 14: return cell->RelValue ? cell->RelValue->TargetName : cell->Text;
    case 15: return SheetNumberText(cell->Text);
    default: return cell->Text;
    }
}

bool SheetColumnRightAligned(const TSheetColumnDef& def) {
    switch (def.Type) {
    case 4: case 6: case 9: case 15: return true;
    // For property columns the kind of the property decides: 1 to 5 stand right, unless the
    // special kind is 3.
    case 12: case 13: return def.PropertyKind >= 1 && def.PropertyKind <= 5 && def.PropertySpecialKind != 3;
    default: return false;
    }
}

int CompareSheetRows(const TFilterDataSet&, const TSheetRowData& a, const TSheetRowData& b, int column,
                     bool descending, bool plainList) {
    if (plainList) {
        // Rows without cells come before rows with cells, whatever the column. In a plain list
        // other columns than 0 hold no text, so they compare equal.
        if (a.Cells.empty() != b.Cells.empty()) return a.Cells.empty() ? -1 : 1;
        if (column != 0) return 0;
        return CompareTextUser(a.Object.Name, b.Object.Name);
    }
    const TSheetCell* ca = SheetCellOf(a, column);
    const TSheetCell* cb = SheetCellOf(b, column);
    // The cell of row a alone picks the comparison, which assumes that both rows have the same
    // type in this column. Without a cell in a the type is 0 and the texts are compared, a missing
    // one as empty.
    const int kind = ca ? ca->Type : 0;
    int r = 0;
    switch (kind) {
    // This type shows only the name but sorts by class first, so objects of one class stay
    // together.
    case 1: r = CompareTextUser(SheetClassAndName(a.Object), SheetClassAndName(b.Object)); break;
    case 2: r = CompareTextUser(a.Object.ClassName, b.Object.ClassName); break;
    case 3: r = CompareTextUser(a.Object.Name, b.Object.Name); break;
    case 4: r = SheetSign(a.Object.Located - b.Object.Located); break;
    case 5: r = CompareTextUser(a.Object.LocatedBy, b.Object.LocatedBy); break;
    case 6: r = SheetSign(a.Object.LastUpdate - b.Object.LastUpdate); break;
    case 7: r = CompareTextUser(a.Object.UpdatedBy, b.Object.UpdatedBy); break;
    case 8: r = CompareTextUser(a.Object.LockedBy, b.Object.LockedBy); break;
    case 9: r = SheetSign(a.Object.Created - b.Object.Created); break;
    case 10: r = CompareTextUser(a.Object.CreatedBy, b.Object.CreatedBy); break;
    case 12: case 13:
        // Typed values are compared only when both sides have one; otherwise the cell texts decide
        // for the pair.
        if (ca && cb && ca->PropValue && cb->PropValue)
            r = CompareValues(ca->PropValue->Data, ca->PropValue->DataTo, cb->PropValue->Data, cb->PropValue->DataTo,
                              ca->PropValue->Kind, ca->PropValue->SpecialKind);
        else
            r = CompareTextUser(ca ? ca->Text : "", cb ? cb->Text : "");
        break;
    case 14:
        r = CompareTextUser(ca && ca->RelValue ? ca->RelValue->TargetName : "",
                            cb && cb->RelValue ? cb->RelValue->TargetName : "");
        break;
    case 15: r = SheetSign(std::strtod(ca->Text.c_str(), nullptr) - (cb ? std::strtod(cb->Text.c_str(), nullptr) : 0)); break;
    default: r = CompareTextUser(ca ? ca->Text : "", cb ? cb->Text : ""); break;
    }
    // The sign is turned because the caller reverses the result of a descending sort. For equal
    // cells of "A x" and "B y" the negative comparison becomes positive here and negative again
    // after the reversal, so "A x" stays first. Type 1 has already compared these very texts.
    if (r == 0 && kind != 1 && descending) r = -CompareTextUser(SheetClassAndName(a.Object), SheetClassAndName(b.Object));
    return r;
}

std::string SheetSizeMb(size_t bytes) {
    // 104857.6 bytes are a tenth of 1048576, so the rounding is to one decimal: 1572864 bytes give
    // 15 tenths, shown as 1.5.
    const double tenths = std::round(double(bytes) / 104857.6);
    return FloatToStrGeneral(tenths / 10, RegionalSettings()->decimalSeparator);
}

std::string SheetSeconds(int64_t milliseconds) {
    // 1250 ms are 12.5 tenths, rounded to 13 and shown as 1.3.
    const double tenths = std::round(double(milliseconds) / 100);
    return FloatToStrGeneral(tenths / 10, RegionalSettings()->decimalSeparator);
}

std::string SheetConsoleLine(const std::string& location, size_t rows, size_t bytes, int64_t serverMs,
                             int64_t clientMs) {
    return location + ": " + std::to_string(rows) + " řádků, velikost " + SheetSizeMb(bytes) + " Mb, server " +
           SheetSeconds(serverMs) + " sec, klient " + SheetSeconds(clientMs) + " sec.";
}

std::string SheetDumpFile(const std::string& logsFolder, const std::string& location) {
    std::string name = RemoveInvalidFileNameChars(location);
    // A name that is empty or made only of dots gets a leading "_", so ".." ends up as "_.."
    // before the extension.
    if (name.empty() || name.find_first_not_of('.') == std::string::npos) name = "_" + name;
    return (std::filesystem::path(logsFolder) / "FLT" / (name + ".xml")).string();
}

std::string SheetWidthSection(int solId, const std::string& location) {
    return "Special.FLT." + std::to_string(solId) + "." + location;
}

std::string SheetWidthKey(int column) { return "COL[" + std::to_string(column) + "]"; }

int64_t SheetTickCount() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Both directions cut off the fraction, so a round trip can lose a little: 101 at 120 dpi becomes
// 80, and 80 becomes 100 again. A dpi of 0 or less leaves the width unchanged.
int WidthTo96(int width, int dpi) { return dpi > 0 ? width * 96 / dpi : width; }
int WidthFrom96(int width, int dpi) { return dpi > 0 ? width * dpi / 96 : width; }

}  // namespace kx
