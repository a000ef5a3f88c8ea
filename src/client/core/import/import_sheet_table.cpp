/*
 * Turns spreadsheet cells into texts and a sheet into the import's source table. TSheetGrid stores
 * the non-empty cells under one packed key, and ReadSheetTable reads it cell by cell, because the
 * grid keeps no extent of its own. The table's width grows as rows show cells further right, and
 * shorter rows are padded at the end. SheetDateText and SheetNumberText give a cell's text without
 * using the locale.
 */
#include <charconv>
#include <cmath>

#include "client/core/import/import_sheet_book.h"

namespace kx {

namespace import_sheet {

constexpr int kEmptyProbes = 4;  // empty cells that end a row's columns, empty rows that end the sheet

const std::string kNoCell;

std::string TwoDigits(int64_t value) {
    return std::string(1, char('0' + value / 10 % 10)) + char('0' + value % 10);
}

// Days since 1970-01-01 to a civil date.
void CivilFromDays(int64_t days, int64_t& year, int& month, int& day) {
    // Counts from 1 March of year 0, so a leap day is the last day of its year. Day 0 becomes era
    // 4, year of era 369, day 306 of that year, which is 1970-01-01.
    days += 719468;
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    int64_t doe = days - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace import_sheet

const std::string& TSheetGrid::at(int row, int column) const {
    if (row < 1 || column < 1) return import_sheet::kNoCell;
    auto it = cells.find((uint64_t(uint32_t(row)) << 32) | uint32_t(column));
    return it == cells.end() ? import_sheet::kNoCell : it->second;
}

void TSheetGrid::set(int row, int column, std::string text) {
    // An empty text is ignored, so it does not clear a cell set before.
    if (row < 1 || column < 1 || text.empty()) return;
    cells[(uint64_t(uint32_t(row)) << 32) | uint32_t(column)] = std::move(text);
}

std::string SheetNumberText(double value) {
    if (std::isnan(value) || std::isinf(value)) return std::string();
    // Also catches negative zero, which to_chars would write as "-0".
    if (value == 0) return "0";
    char buffer[40];
    auto done = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, done.ptr);
}

std::string SheetDateText(double serial) {
    using namespace import_sheet;
    if (std::isnan(serial) || std::isinf(serial) || std::fabs(serial) > 3e6) return SheetNumberText(serial);
    auto seconds = int64_t(std::llround(serial * 86400.0));
    // Rounds down, so the time of day stays positive: -0.25 is day -1 with 64800 seconds left,
    // 18:00:00.
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rest = seconds - days * 86400;
    int64_t year;
    int month, day;
    CivilFromDays(days - 25569, year, month, day);  // 1899-12-30 is 25569 days before 1970-01-01
    return std::to_string(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day) + " " + TwoDigits(rest / 3600) + ":" +
           TwoDigits(rest / 60 % 60) + ":" + TwoDigits(rest % 60);
}

TImportSourceTable ReadSheetTable(TSheetBook& book, int sheetNumber) {
    using namespace import_sheet;
    TImportSourceTable table;
    if (sheetNumber < 1 || sheetNumber > book.sheetCount()) return table;
    TSheetGrid grid = book.readSheet(sheetNumber - 1);
    table.rows.emplace_back();
    int known = 0;
    int emptyRows = 0;
    for (int r = 1; emptyRows < kEmptyProbes; ++r) {
        TImportRow row;
        bool empty = true;
        for (int c = 1; c <= known; ++c) {
            row.push_back(grid.at(r, c));
            empty = empty && row.back().empty();
        }
        int last = known;
        // With two known columns, a first new cell in column 6 is still found, one in column 7 is
        // not.
        for (int c = known + 1, run = 0; run < kEmptyProbes; ++c) {
            if (grid.at(r, c).empty()) {
                ++run;
            } else {
                run = 0;
                last = c;
            }
        }
        for (int c = known + 1; c <= last; ++c) row.push_back(grid.at(r, c));
        if (last > known) {
            known = last;
            empty = false;
        }
        emptyRows = empty ? emptyRows + 1 : 0;
        table.rows.push_back(std::move(row));
    }
    // The loop ends right after the empty rows that stopped it, so these go; shorter gaps stay as
    // empty records.
    table.rows.resize(table.rows.size() - size_t(kEmptyProbes));
    table.padTo(known);
    return table;
}

}  // namespace kx
