#pragma once
// TIBScript: runs a script of SQL statements separated by ";".
#include <functional>
#include <string>
#include <vector>

#include "server/db/ib_database.h"

namespace kx {

class TIBScript {
public:
    TIBScript(TIBDatabase* database = nullptr, TIBTransaction* transaction = nullptr)
        : Database(database), Transaction(transaction) {}

    std::vector<std::string> Script;  // the lines
    TIBDatabase* Database;
    TIBTransaction* Transaction;
    std::string Terminator = ";";     // statements are always split at ";"

    // (sender, error text, statement text, line index)
    std::function<void(TIBScript&, const std::string&, const std::string&, int)> OnParseError;
    // (sender, error text, statement text, line index, ignore)
    std::function<void(TIBScript&, const std::string&, const std::string&, int, bool&)>
        OnExecuteError;

    void SetText(const std::string& text);
    std::string Text() const;
    // Removes /* */ and (* *) blocks, // and -- line comments and blank lines.
    void RemoveComments();
    // The next statement (its lines, each followed by CR LF); false when no
    // line is left. Starts at the line after the last one read.
    bool NextStatement(std::string& statement);
    // Runs every statement; the first failure raises EDatabaseError "Script error!...".
    void ExecuteScript();
    // True when every statement is non-empty and the script has at least one.
    bool Validate();
    void Rewind() { next_ = 0; }

private:
    size_t next_ = 0;
};

}  // namespace kx
