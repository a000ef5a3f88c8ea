#pragma once
// The action table of Handcom32 and its file Handcom32.dfn: one action per
// line, nine fields separated by ';'.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kx::handcom {

inline constexpr size_t kMaxActions = 32;
inline constexpr int kMaxBlock = 2048;

struct TCommAction {
    int32_t Identity = 0;
    std::string Name;      // at most 64 characters
    std::string File;      // strftime pattern relative to the data folder, at most 260
    char Type = 0;         // one of "IOioDdX"
    char StartByte = 0;
    int32_t Length = 0;    // 2 to 2048
    char Conversion = 'N'; // one of "NWLK"
    int32_t Resume = 0;    // bit 0: automatic resumption
    std::string StartText; // auto-start text, at most 8 characters
    int Error = 0;         // 0 valid, else the last failing field check (1 to 7)

    bool IsReceive() const { return Type == 'I' || Type == 'i' || Type == 'd'; }
};

using TActionTable = std::vector<TCommAction>;

// n + n div 7 + (1 when n mod 7 is not 0): a block packed to 7 bits.
int PackedLength(int n);

// One line of the action file, checked as the reader checks it.
TCommAction ParseActionLine(std::string_view line);
// The line written for an action, without its CR LF.
std::string FormatActionLine(const TCommAction& action);

// The table of the file (at most 32 actions); empty when it cannot be read.
TActionTable LoadActions(const std::string& fileName);
// Every action with an identity above 0. The file is replaced whole, so a
// failed write keeps the old one; false when it could not be written.
bool SaveActions(const std::string& fileName, const TActionTable& actions);

// The entry of the action list: its name, or "! {Error n} name".
std::string ActionListText(const TCommAction& action);
// The smallest identity from 1 to 9999 that no action uses; 0 when none is free.
int32_t NextFreeIdentity(const TActionTable& actions);

// Reads lines up to CR, skipping the byte after it, keeping at most
// maxLength characters of each (the action file and the send files).
class TCrLineReader {
public:
    explicit TCrLineReader(std::FILE* file) : file_(file) {}
    // False at the end of the file (nothing left to read).
    bool ReadLine(std::string& line, size_t maxLength);

private:
    std::FILE* file_;
};

}  // namespace kx::handcom
