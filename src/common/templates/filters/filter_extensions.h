#pragma once
// Filter extension files (*.fle): INI files anywhere in the tree of a
// Templates folder whose sections add conditions, columns and schemes to
// filters. The server reads their SQL fragments; the filter designer their
// display texts in the current language.
#include <string>
#include <string_view>
#include <vector>

#include "common/text/param_list.h"

namespace kx {

// The server's reading: condition SQL, column SQL, column captions and
// dependencies from the sections CONDITION.<name>.SQL, COLUMN.<name>.SQL,
// COLUMN.<name> (key CZ) and COLUMN.<name>.Depend. All lists are cleared
// first (extra only cleared); on a failure error holds its text and the
// lists keep what was read before it.
void LoadFilterExtensions(StringList& condSql, StringList& colSql, StringList& colCaptions, std::string& error,
                          const std::string& folder, StringList& extra, StringList& depends);

// One extension condition, column or scheme of the designer.
struct TFilterExtensionItem {
    std::string Name;     // as the section names it
    std::string Tag;      // the XML tag: the name upper-cased
    std::string Text;     // the value of the language's key
    int MenuSection = 0;  // conditions: 2 further conditions, 3 system attributes, else the main menu
};

struct TFilterDesignerExtensions {
    std::vector<TFilterExtensionItem> Conditions, Columns, Schemes;
    std::string Error;  // the first file that could not be read
};

// The designer's reading: sections with exactly one "." (CONDITION.<name>,
// COLUMN.<name>, SCHEME.<name>), the key of the language id, and the menu
// group from CONDITION.<name>.Menu, key section.
TFilterDesignerExtensions LoadFilterDesignerExtensions(const std::string& folder, std::string_view langId);

}  // namespace kx
