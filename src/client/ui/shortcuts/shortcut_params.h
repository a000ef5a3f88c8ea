#pragma once
// The parameters of the shortcut being edited: values and aliases by name,
// what the shortcut held when it was loaded, the switch to another
// command's parameters that keeps what still applies, and the aliases the
// editor writes by itself for some values.
#include <string>

#include "common/text/param_list.h"

namespace kx {

struct TShortCutParams {
    StringList Values, Aliases;              // name=value and name=alias lines, same order
    StringList LoadedValues, LoadedAliases;  // as the shortcut held them

    // paramsText: comma text; resultsText: one name=alias a line.
    void Load(const std::string& paramsText, const std::string& resultsText);
    // Takes the parameters of a command (comma text, a name without "=" an
    // empty value): names not among them go, values the user typed stay, a
    // loaded value comes back, the rest take the default.
    void SelectDefaults(const std::string& defaults);
    // Clears both lists (no command).
    void Clear();
    int Count() const { return static_cast<int>(Values.size()); }
    std::string Name(int row) const;
    std::string Value(int row) const;
    std::string Alias(int row) const;
    // An edited value (empty stored as one blank) and its automatic alias.
    void EditValue(int row, const std::string& text);
    void EditAlias(int row, const std::string& text);
    // server (with ":port" unless 4050), dbalias and sol, where present.
    void FillConnection(const std::string& server, const std::string& port, const std::string& alias,
                        const std::string& solId);
    std::string ParamsText() const;
    std::string ResultsText() const;
};

// The alias the editor gives a value of that parameter; nullopt: none.
std::optional<std::string> AutomaticAlias(const std::string& name, const std::string& value);

}  // namespace kx
