#pragma once
// Import schemes: one INI file "<name>.imp" per scheme in the per-user
// plug-in folder, holding the source, the reading options of the source's
// kind, the row kind and the mapping items (or a DBSETUP script); and
// "uimp.ini" beside them with the last scheme and source.
#include <filesystem>
#include <string>
#include <vector>

#include "client/core/import/import_column.h"
#include "common/files/ini_file.h"
#include "common/logging/errors.h"

namespace kx {

class EImportSchemeError : public EKxError {
public:
    using EKxError::EKxError;
};

// Everything a scheme stores; values a file lacks stay as they are when it
// is read (the wizard's current values).
struct TImportScheme {
    std::string source;
    // Text sources.
    bool fixed = false;
    std::string separator = ";";
    std::string quote = "\"";
    unsigned textCodePage = 1250;
    std::vector<int> fixedCols;
    // Text and spreadsheet sources.
    int firstRec = 1;
    int headerRow = 0;
    int sheet = 1;
    unsigned dbfCodePage = 1;
    // XML sources.
    std::string xpath;
    std::string valChildAttr;
    bool cdataB64 = false;
    bool trim = true;
    bool valIsChild = true;
    // Mapping.
    int rowKind = rkObjects;
    bool dbs = false;  // the script, not the mapping items, is imported
    std::string dbsText;
    TImportColumns columns;
};

inline constexpr const char* kImportSchemeExt = "imp";
inline constexpr const char* kImportPrivateSettings = "uimp.ini";
inline constexpr int kImportRowKindCount = 3;

// The scheme name a list text stands for: "<...>" (the new-scheme entry) is
// "Default".
std::string ImportSchemeName(const std::string& listText);
// The scheme's file in folder. Raises EImportSchemeError for a blank name or
// one holding "/", "\" or "..", which would leave the folder.
std::filesystem::path ImportSchemeFile(const std::filesystem::path& folder, const std::string& name);
// The names of the "*.imp" files directly in folder.
std::vector<std::string> ImportSchemeNames(const std::filesystem::path& folder);

// Only [Options] Source.
std::string ReadImportSchemeSource(const TIniDocument& ini);
// The options of the source kind (a file-format index), the script, the
// mapping page choice, the items and the row kind; not the source.
void ReadImportScheme(const TIniDocument& ini, int kind, int generation, TImportScheme& scheme);
// Writes what ReadImportScheme reads, and the source and its format. Keys
// and sections it does not write stay. Raises EImportSchemeError for a
// script too long for the four-digit line keys (nothing is changed then).
void WriteImportScheme(TIniDocument& ini, int kind, int generation, const TImportScheme& scheme);
// Loads and saves the named scheme's file in folder (created when missing).
void SaveImportSchemeFile(const std::filesystem::path& folder, const std::string& name, int kind, int generation,
                          const TImportScheme& scheme);

// The script as [DBS] lines (Base64, 76 characters a line); raises
// EImportSchemeError beyond 9,999 lines.
std::vector<std::string> EncodeImportScript(const std::string& script);
std::string DecodeImportScript(const std::vector<std::string>& lines);

struct TImportReadOptions;
// The reading options a scheme gives its source.
TImportReadOptions ImportReadOptionsOf(const TImportScheme& scheme);

struct TImportPrivateSettings {
    std::string lastScheme;
    std::string lastSource;
};
TImportPrivateSettings ReadImportPrivateSettings(const std::filesystem::path& folder);
void SaveImportPrivateSettings(const std::filesystem::path& folder, const TImportPrivateSettings& settings);

}  // namespace kx
