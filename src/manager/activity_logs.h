#pragma once
// The lines of the server's text logs as the activity page lists them: the
// short form of the server, scheduler, full-text and update logs
// ("time;type;text"), and the form of the per-user client journals
// ("time;type;subtype;..."), with the user of a journal file, the order of
// log files and the start of a journal period.
#include <string>
#include <string_view>
#include <vector>

#include "common/text/date_time.h"

namespace kx::mngr {

struct TLogEntry {
    TDateTime Time = 0;
    int Type = 0;
    bool Database = false;  // a scheduler, full-text or update line about one database ("... ")
    std::string Text;
};

struct TJournalEntry {
    TDateTime Time = 0;
    int Type = 0;     // 0..4
    int SubType = 0;  // 0..9
    std::string Text;
    std::string User;
    int Extra[6] = {};
};

// The lines of a log's bytes: CR ends a line, LF is dropped.
std::vector<std::string> SplitLogLines(std::string_view bytes);
// False for a line without ";" (it is not listed). databaseMark: the
// scheduler, full-text and update logs.
bool ParseShortLine(std::string_view line, bool databaseMark, TLogEntry& entry);
// False when the type or subtype field is not an integer (the journal pass
// ends there).
bool ParseJournalLine(std::string_view line, TJournalEntry& entry);
// "yyyy-mm-dd hh:nn:ss" by character positions; 0 when it forms no date.
TDateTime JournalTimeStamp(std::string_view field);
// The file name without folder and extension, cut before its last "_".
std::string JournalUser(const std::string& fileName);
// 0 today, 1 last week (from Monday), 2 last month: the start at 00:00;
// 3 all: 0 (no start).
TDateTime JournalPeriodStart(int period, TDateTime now);
// Log files by the part of their name before the first "_" (as text), then
// by the number after it.
bool LogFileBefore(const std::string& a, const std::string& b);

}  // namespace kx::mngr
