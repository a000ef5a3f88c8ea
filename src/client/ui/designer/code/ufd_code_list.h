#pragma once
// What the design buffer's code list does to the buffer: new script items,
// the simple script of a control, numbering the calculated hint scripts in
// dependency order, converting hint scripts into template scripts and the
// conditions of update items, and selects renamed in place: the name is what
// mappings and the running form look a select up by, so a name that could
// not be found again is refused, and mappings follow the new name. The code
// tree of the frame shows the result.
#include <string>
#include <vector>

namespace kx {

class TBuffer;
class TControlScript;
class TScript;
class TSQLUpdate;
class TSQLSelect;
struct TComponentText;

// "Script " and the number of all script items plus one; an item of that
// name already there is the one given.
TScript* AddPassScript(TBuffer& buffer);
// True when the upper-cased name names a control script's control or a script item.
bool NamesCodeItem(const TBuffer& buffer, const std::string& upperName);
// The simple (txt) script item named by the upper-cased control name; null
// for a control that is not calculable or whose name names a code item.
TScript* AddSimpleScriptFor(TBuffer& buffer, const TComponentText* control);

// Numbers the PascalScript control scripts (given in tree order; others are
// skipped): ordered ones first by order, then each moved behind the scripts
// it depends on, then renumbered 1, 2, ... and posted into their hints. The
// scripts renumbered are given back.
std::vector<TControlScript*> NumberCalculatedScripts(const std::vector<TControlScript*>& inTreeOrder);
std::vector<TControlScript*> PascalControlScripts(const TBuffer& buffer);

// One line of the conversion dialog: a hint script not in PascalScript,
// checked when it holds a calculation ("$").
struct THintConversion {
    TControlScript* Script = nullptr;
    std::string Text;  // the first 200 characters, " ..." when longer
    bool Checked = false;
};
std::vector<THintConversion> HintConversions(const TBuffer& buffer);
struct TConversionCount {
    int Pas = 0;
    int Simple = 0;
};
// Every PascalScript hint and every checked entry become script items; their
// hints are cleared and their control scripts go. The template gets its
// SCRIPTS part.
TConversionCount ConvertHintScripts(TBuffer& buffer, const std::vector<THintConversion>& entries);
std::string ConversionMessage(const TConversionCount& count);

// Update conditions: "<NAME>" when a control was modified, "[UPDATE_n]"
// when an earlier update ran, a quoted XPath.
std::vector<std::string> ModifiedConditionNames(const TComponentText& form);
std::string ModifiedCondition(const std::string& caption);
std::string ExistsCondition(const std::string& caption);
// The XPath of a condition for its editor: without its quotes when it
// starts with one (a missing closing quote tolerated), else empty.
std::string XPathOfCondition(const std::string& condition);
std::string XPathCondition(const std::string& xpath);


enum class TSelectNameCheck { Accepted, Unchanged, Empty, HasDot, Taken };

// The name trimmed of surrounding blanks, judged against the other selects:
// an empty name, one holding "." (a mapping's source is the select's name,
// a dot and the field) and one another select has are refused.
TSelectNameCheck CheckSelectName(const TBuffer& buffer, const TSQLSelect& select, const std::string& name);

// Renames the select when the name passes the check; the SQL mappings and
// selection sources that named it name it anew. The check's verdict.
TSelectNameCheck RenameSelect(TBuffer& buffer, TSQLSelect& select, const std::string& name);

// The message for a refused name; empty for Accepted and Unchanged.
std::string SelectNameRefusal(TSelectNameCheck check, const std::string& name);

}  // namespace kx
