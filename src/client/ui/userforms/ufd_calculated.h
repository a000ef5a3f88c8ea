#pragma once
// Calculated controls of a user form: the control a script or a hint
// expression computes, the controls it depends on and its order; sorting
// so that a control is computed after those it depends on; and the cell
// references of grid expressions.
#include <QObject>
#include <QPointer>

#include <string>
#include <string_view>
#include <vector>

namespace kx {

class TScriptEngine;

struct TCalculatedComponent {
    QPointer<QObject> Control;
    std::vector<QObject*> Dependencies;
    bool Calculated = false;  // recomputed in the current cascade
    int Order = -1;
    TScriptEngine* Script = nullptr;  // the entry's own engine, owned by the form's script host
    bool Compiled = false;
    std::string ScriptText;
    uint8_t ScriptKind = 0;  // 1 Pascal script, 2 num, 3 expr, 4 txt; 0 a hint expression
};

// Entries with an order first (ascending), then by dependency.
void SortCalculatedControls(std::vector<TCalculatedComponent>& entries);

struct TCellReference {
    std::string Reference;
    int Row = -1;
    int Column = 0;
};
// The first "name[...]" in the text: "name[r,c]" or "name[c]".
TCellReference ParseCellReference(std::string_view text, std::string_view name);

}  // namespace kx
