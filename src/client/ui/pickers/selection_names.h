#pragma once
// Names of stored selections: folders separated by "\" before the name the
// tree shows, how a drag between folders renames a selection, and the
// checks a name must pass before it is stored.
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// The part after the last "\" (the whole name without one).
std::string SelectionCaptionOf(std::string_view name);
// The folder parts before the caption, top first.
std::vector<std::string> SelectionFolderParts(std::string_view name);
// The name of a selection moved with its folder: targetFolder is the full
// path of the folder dropped on (empty: the top level), formerFolder the
// full path of the folder the dragged row lay in (empty: the top level).
std::string MovedSelectionName(std::string_view targetFolder, std::string_view formerFolder, std::string_view name);
// The language key of what is wrong with a name ("STR_EMPTYSELECTIONNAME",
// "STR_INVALIDSELECTIONNAME", "STR_DUPLICATESELECTIONNAME"), empty when it
// may be stored; others are the names of the other selections.
std::string SelectionNameErrorKey(std::string_view name, const std::vector<std::string>& others);
// The message of such a key.
std::string SelectionNameErrorText(const std::string& key);

}  // namespace kx
