#pragma once
// The contents of a template tree: the headers request of a set of kinds,
// template nodes under their category folders ("a\b" is folder b inside
// folder a), the sort order, and removal that takes emptied folders along.
// A node's Data is the index of its item in the list this object keeps.
#include <deque>
#include <string>

#include "common/templates/template_header.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

struct TTemplateHeadersRequest {
    TTemplateKinds Kinds = 0;
    std::string Special;
    bool AnySpecial = false;
    bool AnySecurity = false;
    std::string ExtraParams;
    std::string LangId;
    std::string Project;  // upper-case project name, "KARTEX"
    int SolutionId = 0;
};

// The parameter text of getTemplateHeaders.
std::string TemplateHeadersParams(const TTemplateHeadersRequest& request);

class TTemplateTreeNodes {
public:
    explicit TTemplateTreeNodes(TVirtualStringTree* tree) : tree_(tree) {}

    void Clear();
    // The template's node under its category folders (created as needed,
    // matched case-insensitively); an empty category puts it at the root.
    PVirtualNode AddTemplate(const TTemplateItem& item);
    // Fills the tree from a TEMPLATE_HEADERS document with the templates of
    // kinds; another root leaves the tree empty. Sorted afterwards.
    void LoadHeaders(const std::string& xml, TTemplateKinds kinds);
    // Folders before templates, folders by name and templates by Name,
    // case-insensitively, on every level.
    void Sort();
    // Removes the node and every folder above it that became empty.
    void RemoveNode(PVirtualNode node);

    bool IsFolder(PVirtualNode node) const;
    // The item of a template node; nullptr for folders and no node.
    const TTemplateItem* TemplateOf(PVirtualNode node) const;
    TTemplateItem* TemplateOf(PVirtualNode node);
    // The text a node shows: a folder's name; a template's Name, else its
    // Description, else its Location.
    std::string NodeText(PVirtualNode node) const;
    // The first template of location and user; with an empty user and no
    // template of an empty user, the first of that location.
    PVirtualNode FindTemplateNode(const std::string& location, const std::string& user) const;
    // The folder path of the node ("a\b"); a template counts as its folder.
    std::string CategoryOf(PVirtualNode node) const;

private:
    PVirtualNode FolderNode(PVirtualNode parent, const std::string& name);
    PVirtualNode AddNode(PVirtualNode parent, TTemplateItem item, bool folder);
    void SortLevel(PVirtualNode parent);

    struct TEntry {
        TTemplateItem Item;
        bool Folder = false;
    };
    TVirtualStringTree* tree_;
    std::deque<TEntry> entries_;
};

}  // namespace kx
