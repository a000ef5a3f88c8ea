#pragma once
// The saved commands of the server console, grouped as its side bar shows
// them, and their group file (one per language, "<lang>.srv" in the user's
// desktops folder): section "Groups" names the user groups 1, 2, ...; item
// sections "0", "1", ... follow over all groups in bar order, each with its
// group index, caption, image, command text (Base64) and Wait flag.
#include <string>
#include <vector>

namespace kx {

class TIniDocument;

struct TSrvConsoleItem {
    std::string Title;
    int Image = -1;
    std::string Text;
    // 0: the command runs when the item is clicked; 1: it only fills the editor.
    int Wait = 0;
};

struct TSrvConsoleGroup {
    std::string Caption;
    std::vector<TSrvConsoleItem> Items;
};

// Bar 0 is the general group (its built-in items are the window's and are
// not kept here). Groups of the document are found in bars by caption or added;
// their items are appended. An item naming a bar the document does not
// define is skipped. A damaged part ends the reading, keeping what was read.
void ReadSrvConsoleGroups(const TIniDocument& doc, std::vector<TSrvConsoleGroup>& bars);
TIniDocument WriteSrvConsoleGroups(const std::vector<TSrvConsoleGroup>& bars);

// "<desktops folder><lang id>.srv".
std::string SrvConsoleGroupFile(const std::string& desktopsFolder, const std::string& langId);

}  // namespace kx
