#pragma once
// The edits of the filter designer on condition items, apart from any
// widget: new conditions from their display templates, operator changes,
// input values (ranges and lists), the clean-up before saving and the
// captions of the add-condition menu.
#include <string>
#include <string_view>
#include <vector>

#include "client/ui/filters/filter_condition_view.h"
#include "common/templates/filters/filter_template.h"

namespace kx {

// The item a menu key makes ("FLO_OR", "FI_OBJECT_NAME", "FEI_<NAME>"): the
// tag after the first "_", the kind from it, and for a condition one field
// per "$" placeholder of its display template.
TConditionItem NewConditionItem(const std::string& key, const StringList& extensions, const TLangLookup& lang);
// Appends the item and, for row >= 0, moves it to index row (after the
// selected condition; row 0, the root row, puts it first).
void AddConditionByKey(TFilterTemplate& filter, const std::string& key, int row, const StringList& extensions,
                       const TLangLookup& lang);

// The operator field j takes code: a range loses its second input, a list
// all inputs after its first, a new range gets a copy of the last field.
// False when the code is the field's already.
bool ChangeOperator(TConditionItem& item, int j, const std::string& code, const TLangLookup& lang);

// Whether input j is a value of an IN or NOT_IN list.
bool IsListInput(const TConditionItem& item, int j);
// The value of input j; in a list a new text adds a value and an empty one
// removes it (the only value is emptied instead).
void SetInputValue(TConditionItem& item, int j, const std::string& text, uint8_t storedAs);
// Every other condition whose inputs hold oldText gets newText; true when
// anything changed.
bool UpdateAllSameInputs(TFilterTemplate& filter, int condition, const std::string& oldText,
                         const std::string& newText, uint8_t storedAs);

// Drops connectives at both ends, a connective after AND or OR and a UNION
// after a UNION; true when anything was removed.
bool NormalizeConditions(TFilterTemplate& filter);

// The name without ".", "/" and "\".
std::string CleanFilterName(std::string_view name);

// The caption of an add-condition menu entry from its display template:
// the operator and input shown as equals (equalMarked) or containing, other
// placeholders removed with " ..." to tell that something follows.
std::string ConditionMenuCaption(const std::string& key, const std::string& text, bool equalMarked,
                                 const TLangLookup& lang);

// The operator codes by group, in menu order.
const std::vector<std::vector<std::string>>& OperatorGroups();
// Which groups (or codes) a condition tag offers: an empty list is all.
std::vector<std::string> OperatorsOfTag(const std::string& tag);

}  // namespace kx
