#pragma once
// The compiled language file (.LNB): everything one project needs for one
// language, loadable without XML parsing. Layout (little-endian):
//   31 bytes  "LNB Nordwell systems s.r.o v1.0" (no length, no terminator)
//   tokens    1 type byte, then the token's fields:
//     short text = 1 length byte + bytes; long text = 2 length bytes + bytes;
//     texts are windows-1250 in the file, UTF-8 in memory.
// The writer emits: LANGUAGE, PROJECT, every CONST, then FORM/COMP/PROP blocks
// with the property keys sorted, so a reader builds the form tree in one pass.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/logging/errors.h"

namespace kx {

// A damaged or foreign compiled file.
class ELangFileError : public EKxError {
public:
    using EKxError::EKxError;
};

inline constexpr std::string_view kLnbHeader = "LNB Nordwell systems s.r.o v1.0";
// Raised (as ELangFileError) when a file does not start with kLnbHeader.
inline constexpr std::string_view kLnbHeaderMismatch = "neodpovida verze binarniho formatu Langsu";

inline constexpr size_t kShortTextMax = 255;
inline constexpr size_t kLongTextMax = 65535;

// ---- the language's form tree, built from a compiled file ----

struct TLT_PROP {
    std::string Name;
    std::string Value;
};

struct TLT_COMP {
    std::string Name;
    std::map<std::string, TLT_PROP> Properties;
};

struct TLT_FORM {
    std::string Name;
    std::map<std::string, TLT_COMP> Components;
};

struct TLT_LANGUAGE {
    static constexpr uint8_t kType = 3;
    std::string Name;
    std::string LangID;
    std::string ProductID;
    // Lines "full path<TAB>size in bytes", sorted ignoring case.
    std::vector<std::string> SourceFiles;
    std::map<std::string, TLT_FORM> Forms;
};

// ---- the other tokens ----

struct TLT_CONST {
    static constexpr uint8_t kType = 0;
    std::string Name;
    std::string Value;
};

struct TLT_PROPERTY {  // read for compatibility, never written
    static constexpr uint8_t kType = 1;
    std::string Form, Component, Name, Value;
};

struct TLT_PROJECT {
    static constexpr uint8_t kType = 2;
    std::string Name;
    int32_t First = -1;
    int32_t Second = -1;
};

inline constexpr uint8_t kTokenProp = 4;   // short name, long value
inline constexpr uint8_t kTokenComp = 5;   // short component path
inline constexpr uint8_t kTokenForm = 6;   // short form name
inline constexpr uint8_t kTokenNone = 7;   // no fields

// Reads tokens from the bytes of a whole file; never reads past them.
class LnbReader {
public:
    explicit LnbReader(std::string_view bytes) : bytes_(bytes) {}

    // Checks and skips the header; ELangFileError(kLnbHeaderMismatch) otherwise.
    void readHeader();
    bool atEnd() const { return pos_ >= bytes_.size(); }
    uint8_t readType();

    std::string readShort();
    std::string readLong();
    int32_t readInt32();

    TLT_LANGUAGE readLanguage();  // fields after the type byte
    TLT_CONST readConst();
    TLT_PROPERTY readProperty();
    TLT_PROJECT readProject();

private:
    std::string_view take(size_t n);

    std::string_view bytes_;
    size_t pos_ = 0;
};

// Builds a compiled file in memory. Texts that do not fit their field are
// refused with ELangFileError (the caller decides whether to skip the entry);
// short texts of the LANGUAGE token are cut, as they only label the file.
class LnbWriter {
public:
    LnbWriter();

    void writeLanguage(const TLT_LANGUAGE& language);  // SourceFiles as given
    void writeProject(const TLT_PROJECT& project);
    void writeConst(std::string_view name, std::string_view value);
    void writeForm(std::string_view name);
    void writeComp(std::string_view path);
    void writeProp(std::string_view name, std::string_view value);

    // True when a name and value fit their fields (in windows-1250 bytes).
    static bool FitsShort(std::string_view utf8);
    static bool FitsLong(std::string_view utf8);

    const std::string& bytes() const { return out_; }

private:
    void type(uint8_t t) { out_ += static_cast<char>(t); }
    void shortText(std::string_view utf8, bool cut = false);
    void longText(std::string_view utf8);
    void int32(int32_t v);

    std::string out_;
};

// The compiled name for a language file name: "*_*.LNB" unchanged; czech.xml
// -> PROJECT_CZ.LNB, english.xml -> PROJECT_EN.LNB, NAME.CZ -> NAME_CZ.LNB,
// NAME.EN -> NAME_EN.LNB (upper case); anything else gives "".
std::string GetBinaryFileName(std::string_view projectName, std::string_view fileName);

// The built-in records of the languages known by name; any other identifier
// gets the "CZ" record.
struct TLangDefExt {
    std::string_view LangID;
    std::string_view MainSource;      // "czech.xml"
    std::string_view CompiledSuffix;  // "_CZ.LNB"
    std::string_view ExtraExtension;  // ".CZ"
};
const TLangDefExt& LangDefExt(std::string_view langID);

}  // namespace kx
