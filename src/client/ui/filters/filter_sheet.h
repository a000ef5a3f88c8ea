#pragma once
// The objects sheet of the filters window apart from its widget: the text,
// alignment and sort order of a cell by its column kind, the group value of
// a row, the figures of a run's console line and the desktop section of a
// filter's column widths.
#include <cstdint>
#include <string>

#include "common/templates/filters/filter_dataset.h"

namespace kx {

// The shown text of row's cell in column (plain list: the name in column 0).
std::string SheetCellText(const TFilterDataSet& data, const TSheetRowData& row, int column, bool plainList);
// Numbers and times stand right.
bool SheetColumnRightAligned(const TSheetColumnDef& def);
// The tree's comparison of two object rows by column before a descending
// sort reverses it: equal values compare by class and name so that they
// stay ascending in a descending sort.
int CompareSheetRows(const TFilterDataSet& data, const TSheetRowData& a, const TSheetRowData& b, int column,
                     bool descending, bool plainList);

// "0.2" for 209715 bytes, with the regional decimal separator.
std::string SheetSizeMb(size_t bytes);
// Tenths of seconds of a duration in milliseconds.
std::string SheetSeconds(int64_t milliseconds);
// "<location>: %d řádků, velikost %s Mb, server %s sec, klient %s sec."
std::string SheetConsoleLine(const std::string& location, size_t rows, size_t bytes, int64_t serverMs,
                             int64_t clientMs);

// The dump of a diagnostic run: "FLT/<location>.xml" in the logs folder;
// the location comes from the server, so it loses what a file name cannot
// hold and never leaves the folder.
std::string SheetDumpFile(const std::string& logsFolder, const std::string& location);

// "Special.FLT.<solution>.<location>" and its keys "COL[i]".
std::string SheetWidthSection(int solId, const std::string& location);
std::string SheetWidthKey(int column);
// Milliseconds of a steady clock.
int64_t SheetTickCount();
// A width at the screen's dpi as at 96 dpi, and back.
int WidthTo96(int width, int dpi);
int WidthFrom96(int width, int dpi);

}  // namespace kx
