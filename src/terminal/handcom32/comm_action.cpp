/*
 * Turns lines of the action file into checked records and back, and loads and saves the whole
 * table. A faulty line is not dropped: it becomes an action with an Error number, which the list
 * text shows and which stays until the line is corrected. TCrLineReader does the line splitting
 * for LoadActions.
 */
#include "terminal/handcom32/comm_action.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "common/files/atomic_file.h"
#include "terminal/handcom32/handcom_messages.h"

namespace kx::handcom {

namespace {

constexpr size_t kActionLineMax = 1024;

std::string TrimBlanks(std::string_view text) {
    size_t from = text.find_first_not_of(' ');
    if (from == std::string_view::npos) return {};
    size_t to = text.find_last_not_of(' ');
    return std::string(text.substr(from, to - from + 1));
}

// The nine fields by their place among the separators; missing ones empty.
std::vector<std::string> ActionFields(std::string_view line) {
    std::vector<std::string> fields;
    size_t from = 0;
    while (fields.size() < 9) {
        // After the last field from stands one past the end, so the remaining fields are filled
        // with empty strings. For "a;b" it is 4 with a line size of 3.
        if (from > line.size()) {
            fields.emplace_back();
            continue;
        }
        size_t end = line.find(';', from);
        if (end == std::string_view::npos) end = line.size();
        fields.push_back(TrimBlanks(line.substr(from, end - from)));
        from = end + 1;
    }
    return fields;
}

bool OneOf(const std::string& field, std::string_view allowed) {
    return field.size() == 1 && allowed.find(field[0]) != std::string_view::npos;
}

}  // namespace

// 15 bytes make two full groups and a rest of one, so 15 + 2 + 1 = 18.
int PackedLength(int n) { return n + n / 7 + (n % 7 != 0 ? 1 : 0); }

TCommAction ParseActionLine(std::string_view line) {
    auto f = ActionFields(line);
    TCommAction a;
    a.Identity = int32_t(std::strtol(f[0].c_str(), nullptr, 10));
    // The checks run in field order and each overwrites Error, so with a bad identity and an empty
    // file name the result is 3.
    if (a.Identity < 1 || a.Identity > 9999) a.Error = 1;
    a.Name = f[1].substr(0, 64);
    if (a.Name.empty()) a.Error = 2;
    a.File = f[2].substr(0, 260);
    if (a.File.empty()) a.Error = 3;
    if (OneOf(f[3], "IOioDdX")) a.Type = f[3][0];
    else a.Error = 4;
    if (f[4].size() == 1) a.StartByte = f[4][0];
    else a.Error = 5;
    a.Length = int32_t(std::strtol(f[5].c_str(), nullptr, 10));
    // For 'X' the packed size must fit the block limit too: 1792 packs to exactly 2048 and is the
    // largest length allowed, while 1793 packs to 2050.
    if (a.Length < 2 || a.Length > kMaxBlock || (a.Type == 'X' && PackedLength(a.Length) > kMaxBlock)) a.Error = 6;
    if (f[6].empty()) a.Conversion = 'N';
    else if (OneOf(f[6], "NWLK")) a.Conversion = f[6][0];
    else {
        a.Conversion = 0;
        a.Error = 7;
    }
    a.Resume = int32_t(std::strtol(f[7].c_str(), nullptr, 10));
    a.StartText = f[8].substr(0, 8);
    return a;
}

std::string FormatActionLine(const TCommAction& a) {
    // A character field that failed its check is written back empty.
    auto ch = [](char c) { return c ? std::string(1, c) : std::string(); };
    return std::to_string(a.Identity) + ";" + a.Name + ";" + a.File + ";" + ch(a.Type) + ";" + ch(a.StartByte) + ";" +
           std::to_string(a.Length) + ";" + ch(a.Conversion) + ";" + std::to_string(a.Resume) + ";" + a.StartText;
}

bool TCrLineReader::ReadLine(std::string& line, size_t maxLength) {
    line.clear();
    int c = std::fgetc(file_);
    if (c == EOF) return false;
    // A last line without CR ends at the end of the file and is still returned.
    while (c != EOF && c != '\r') {
        // Characters beyond the limit are read and dropped, so the next call starts at the next
        // line and not in the middle of this one.
        if (line.size() < maxLength) line.push_back(char(c));
        c = std::fgetc(file_);
    }
    if (c == '\r') std::fgetc(file_);
    return true;
}

TActionTable LoadActions(const std::string& fileName) {
    TActionTable table;
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) return table;
    TCrLineReader reader(file);
    std::string line;
    while (table.size() < kMaxActions && reader.ReadLine(line, kActionLineMax)) {
        if (line.empty()) continue;
        // Lines with errors take a place among the 32 actions as well.
        table.push_back(ParseActionLine(line));
    }
    std::fclose(file);
    return table;
}

bool SaveActions(const std::string& fileName, const TActionTable& actions) {
    std::string text;
    for (const auto& a : actions)
        if (a.Identity > 0) text += FormatActionLine(a) + "\r\n";
    try {
        WriteFileAtomic(fileName, text);
        return true;
    } catch (const EFileError&) {
        return false;
    }
}

std::string ActionListText(const TCommAction& action) {
    if (action.Error == 0) return action.Name;
    return FormatHandcom(1, action.Error, action.Name.c_str());
}

int32_t NextFreeIdentity(const TActionTable& actions) {
    std::set<int32_t> used;
    for (const auto& a : actions) used.insert(a.Identity);
    // Gaps are filled first: with 1, 2 and 4 in use the result is 3.
    for (int32_t id = 1; id <= 9999; ++id)
        if (!used.count(id)) return id;
    return 0;
}

}  // namespace kx::handcom
