#pragma once
// The table readers and the writer of scripts: whole tables between files
// and the script type TArrayOfArrayOfString (rows of texts, each padded to
// the widest). DBF tables through our own DBF code, delimited and fixed
// text files as their bytes say, spreadsheets through the import's xls and
// xlsx books. One set for every host that declares them.
//
// Each function clears its error text first and answers true on success;
// an error inside is caught: its text in err, false returned.
#include <string>
#include <vector>

#include "common/script/script_nodes.h"

namespace kx {

using TScriptTable = std::vector<std::vector<std::string>>;

// The code page the name stands for in the list of code pages (charset
// names; "ascii ANSI", "OEM" and "MAC" by their display names), compared
// exactly; false for an empty name or one not in the list.
bool ScriptCodePageByName(const std::string& name, unsigned& codePage);

bool ReadDbfTableIntoArray(const std::string& tableName, TScriptTable& rows, std::string& err,
                           const std::string& codePage);
bool WriteDbfTableFromArray(const std::string& tableName, const TScriptTable& rows, std::string& err,
                            const std::string& codePage);
bool ReadTxtFileIntoArray(const std::string& fileName, TScriptTable& rows, std::string& err, bool isFixed,
                          const std::string& quote, const std::string& separator, const std::string& codePage);
// The same over bytes already read.
TScriptTable SplitTextTable(const std::string& bytes, bool isFixed, const std::string& quote,
                            const std::string& separator, const std::string& codePage);
bool ReadXlsFileIntoArray(const std::string& fileName, TScriptTable& rows, std::string& err, int sheetIndex,
                          const std::string& codePage);

// Between the script's array of arrays of strings and rows.
TScriptValue ScriptTableValue(const TScriptTable& rows);
TScriptTable ScriptTableOf(const TScriptValue& value);

// The four script functions in the order of their declarations:
// ReadDbfTableIntoArray, WriteDbfTableFromArray, ReadTxtFileIntoArray,
// ReadXlsFileIntoArray.
std::vector<TScriptHostFunction> ScriptTableFunctions();

}  // namespace kx
