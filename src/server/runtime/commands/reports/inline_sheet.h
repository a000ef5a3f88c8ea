#pragma once
// The page of inlineObjectsSheet: the tree grid of a stored filter turned
// into HTML by the style sheet TreeGrid.xsl and packed as one MHT message,
// with the optional condition over the sheet's values.
#include <string>

#include "common/text/param_list.h"

namespace kx {

// "$name" of every value replaced, the longest names first (the sorted list
// walked from its end).
std::string SubstituteSheetValues(std::string condition, const StringList& values);

// The MHT page of a TREE_GRID document with the style sheet file; false with
// the error text.
struct TMHTInput;
bool TreeGridPage(const std::string& treeGrid, const std::string& styleSheetFile, std::string& mht,
                  std::string& error, const TMHTInput* headers = nullptr);

}  // namespace kx
