#pragma once
// Settings files in the Windows INI form: "[Section]" lines, then one
// "key=value" per line. As with the Windows private-profile routines, section
// and key names compare without regard to ASCII case and blanks around them,
// the first of two equal sections or keys wins, blanks around a value are
// dropped on reading, lines starting with ';' are comments, and a write keeps
// every other line of the file as it was. Values are taken as stored: no
// quotes are removed and nothing is unescaped. A value holding a NUL byte,
// which no write accepts, reads as empty.
//
// Files are UTF-8; a file that is not (one copied from Windows) is read as
// windows-1250 and written back in it as long as its texts fit. A UTF-8 byte
// order mark and CR LF line ends are kept.
//
// Writes replace the file atomically under a folder lock, so a crash never
// leaves half a file and two processes do not lose each other's changes.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/files/atomic_file.h"
#include "common/logging/errors.h"

namespace kx {

class EIniError : public EKxError {
public:
    using EKxError::EKxError;
};

// One INI file in memory, kept line by line.
class TIniDocument {
public:
    static TIniDocument FromText(std::string_view bytes);
    // An empty document when the file does not exist; EIniError when it
    // exists but cannot be read.
    static TIniDocument Load(const std::string& fileName);
    std::string ToText() const;
    // The line ends a new document is written with; a loaded file keeps its own.
    void SetCrLf(bool crlf) { crlf_ = crlf; }
    // Atomic replacement; EIniError on failure. See TFileAccess for the mode.
    void Save(const std::string& fileName, TFileAccess access = TFileAccess::Shared) const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;
    std::optional<std::string> Find(std::string_view section, std::string_view ident) const;
    std::string ReadString(std::string_view section, std::string_view ident, std::string_view def) const;
    // Decimal, or hexadecimal after "0x" or "$"; def when missing or not a
    // 32-bit number.
    int32_t ReadInteger(std::string_view section, std::string_view ident, int32_t def) const;
    // "true"/"false" in any case, else ReadInteger(def ? 1 : 0) != 0.
    bool ReadBool(std::string_view section, std::string_view ident, bool def) const;
    // Section names in file order, each once.
    std::vector<std::string> ReadSections() const;
    // The keys of a section with their values, in file order, each key once.
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;

    // Replaces the key's value in place, or adds the key at the end of its
    // section, or adds the section at the end of the file. EIniError for a
    // name or value that the file form cannot hold (line breaks, '=' or ']'
    // in names, an empty name, broken UTF-8).
    void WriteString(std::string_view section, std::string_view ident, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view ident, int32_t value);
    void WriteBool(std::string_view section, std::string_view ident, bool value);  // "1" / "0"
    bool DeleteKey(std::string_view section, std::string_view ident);
    bool EraseSection(std::string_view section);

private:
    struct TLocation {
        size_t header = 0;   // index of the section's header line
        size_t end = 0;      // one past the section's last line
        size_t lastKey = 0;  // index after the section's last key line
    };
    std::optional<TLocation> Locate(std::string_view section) const;
    std::optional<size_t> KeyLine(const TLocation& where, std::string_view ident) const;

    std::vector<std::string> lines_;
    bool crlf_ = false;
    bool bom_ = false;
    bool cp1250_ = false;
};

// One-call access: each call opens the file, performs one access and closes
// it. Reads give the default when the file or key is missing or unreadable.
std::string IniReadString(const std::string& fileName, std::string_view section, std::string_view ident,
                          std::string_view def);
int32_t IniReadInteger(const std::string& fileName, std::string_view section, std::string_view ident, int32_t def);
bool IniReadBool(const std::string& fileName, std::string_view section, std::string_view ident, bool def);

// Writes return true and raise EIniError on failure. Pass TFileAccess::Private
// for files that hold passwords, so that a new file is created with mode 0600.
bool IniWriteString(const std::string& fileName, std::string_view section, std::string_view ident,
                    std::string_view value, TFileAccess access = TFileAccess::Shared);
bool IniWriteInteger(const std::string& fileName, std::string_view section, std::string_view ident, int32_t value,
                     TFileAccess access = TFileAccess::Shared);
bool IniWriteBool(const std::string& fileName, std::string_view section, std::string_view ident, bool value,
                  TFileAccess access = TFileAccess::Shared);
// Read-modify-write of several keys at once, under the folder lock. The file
// is only rewritten when its text changes.
void IniUpdate(const std::string& fileName, const std::function<void(TIniDocument&)>& edit,
               TFileAccess access = TFileAccess::Shared);

}  // namespace kx
