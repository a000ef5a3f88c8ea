/*
 * Builds the parameter text of a headers request and turns the XML answer into a sorted tree of
 * folders and templates. Loading empties the tree, sends each wanted template through the folder
 * lookup, which reuses or creates one node per category part, and sorts at the end. Entries are
 * only appended until the next Clear, so the index in a node's Data still finds its own item after
 * other nodes are removed. Folders are entries too: their name sits in the category field and a
 * flag tells them from templates.
 */
#include "client/ui/templates/template_tree_nodes.h"

#include "common/text/quoted_pair.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

std::vector<std::string> CategoryFolders(const std::string& category) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= category.size()) {
        size_t end = category.find('\\', start);
        if (end == std::string::npos) end = category.size();
        if (end > start) names.push_back(category.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace

std::string TemplateHeadersParams(const TTemplateHeadersRequest& request) {
    std::string extensions;
    for (int kind = 0; kind < kTemplateKindCount; ++kind) {
        if (!(request.Kinds & (1u << kind))) continue;
        std::string_view extension = TemplateKindDescs(kind).extension;
        // A kind without an extension is skipped so that the list gets no empty element between
        // its commas.
        if (extension.empty()) continue;
        if (!extensions.empty()) extensions += ",";
        extensions += extension;
    }
    std::string text = QuotedPair("extensions=" + extensions);
    // AnySpecial wins over a given Special; with neither set no special parameter is written.
    if (request.AnySpecial)
        text += ",special=any";
    else if (!request.Special.empty())
        text += "," + QuotedPair("special=" + request.Special);
    if (request.AnySecurity) text += ",anysecurity=1";
    text += ",langid=" + request.LangId;
    std::string forList = "GENERAL," + request.Project;
    if (!request.ExtraParams.empty()) forList += "," + request.ExtraParams;
    text += "," + QuotedPair("for=" + forList);
    text += "," + QuotedPair("SOL_ID=" + std::to_string(request.SolutionId));
    return text;
}

void TTemplateTreeNodes::Clear() {
    tree_->Clear();
    entries_.clear();
}

PVirtualNode TTemplateTreeNodes::AddNode(PVirtualNode parent, TTemplateItem item, bool folder) {
    // The order matters: the entry must be in the list before its index goes into Data, and Data
    // must be set before NodeText, which finds the entry through it.
    entries_.push_back({std::move(item), folder});
    PVirtualNode node = tree_->AddChild(parent);
    node->Data = intptr_t(entries_.size() - 1);
    node->Texts = {NodeText(node)};
    return node;
}

PVirtualNode TTemplateTreeNodes::FolderNode(PVirtualNode parent, const std::string& name) {
    PVirtualNode level = parent ? parent : tree_->RootNode();
    // Only the direct children of this level are compared, so equal names under different parents
    // stay separate folders. The folder made first keeps its spelling.
    for (const auto& child : level->Children)
        if (IsFolder(child.get()) && SameTextUser(entries_[size_t(child->Data)].Item.Header.Cathegory, name))
            return child.get();
    TTemplateItem folder;
    folder.Header.Cathegory = name;
    return AddNode(parent, std::move(folder), true);
}

PVirtualNode TTemplateTreeNodes::AddTemplate(const TTemplateItem& item) {
    PVirtualNode parent = nullptr;
    // For a\b this finds or makes a at the top level, then b inside it. Without category parts
    // parent stays null.
    for (const std::string& name : CategoryFolders(item.Header.Cathegory)) parent = FolderNode(parent, name);
    return AddNode(parent, item, false);
}

void TTemplateTreeNodes::LoadHeaders(const std::string& xml, TTemplateKinds kinds) {
    Clear();
    XmlDocument doc = XmlDocument::LoadMemory(xml, "templateHeaders");
    if (!doc.root() || doc.root().name() != "TEMPLATE_HEADERS") return;
    tree_->BeginUpdate();
    for (const XmlNode& element : doc.root().children()) {
        TTemplateItem item;
        item.Header = ReadTemplateHeader(element);
        item.Storage = ReadTemplateStorage(element);
        // Filtered before AddTemplate, so a template that is not wanted leaves no empty folders
        // behind.
        if (item.Header.Kind != tkNone && (kinds & (1u << item.Header.Kind))) AddTemplate(item);
    }
    Sort();
    tree_->EndUpdate();
}

void TTemplateTreeNodes::SortLevel(PVirtualNode parent) {
    tree_->SortChildren(parent, [this](PVirtualNode a, PVirtualNode b) {
        bool folderA = IsFolder(a), folderB = IsFolder(b);
        if (folderA != folderB) return folderA;
        const TTemplateHeader& ha = entries_[size_t(a->Data)].Item.Header;
        const TTemplateHeader& hb = entries_[size_t(b->Data)].Item.Header;
        return folderA ? CompareTextUser(ha.Cathegory, hb.Cathegory) < 0 : CompareTextUser(ha.Name, hb.Name) < 0;
    });
    // A null parent stands for the top level, but its children are reached through the root node.
    PVirtualNode level = parent ? parent : tree_->RootNode();
    for (const auto& child : level->Children)
        if (IsFolder(child.get())) SortLevel(child.get());
}

void TTemplateTreeNodes::Sort() { SortLevel(nullptr); }

// Removing the only template of a\b also removes b, and then a if nothing else is in it. The
// parent has to be read before DeleteNode, as the node is gone afterwards. The entry itself stays
// in the list, otherwise the indexes of later nodes would shift.
void TTemplateTreeNodes::RemoveNode(PVirtualNode node) {
    while (node && node != tree_->RootNode()) {
        PVirtualNode parent = node->Parent;
        tree_->DeleteNode(node);
        if (!parent || parent == tree_->RootNode() || parent->ChildCount() > 0) break;
        node = parent;
    }
}

bool TTemplateTreeNodes::IsFolder(PVirtualNode node) const {
    // The cast turns a negative Data into a very large number, so one comparison checks both ends
    // of the range.
    return node && node != tree_->RootNode() && size_t(node->Data) < entries_.size() &&
           entries_[size_t(node->Data)].Folder;
}

const TTemplateItem* TTemplateTreeNodes::TemplateOf(PVirtualNode node) const {
    if (!node || node == tree_->RootNode() || IsFolder(node) || size_t(node->Data) >= entries_.size()) return nullptr;
    return &entries_[size_t(node->Data)].Item;
}

TTemplateItem* TTemplateTreeNodes::TemplateOf(PVirtualNode node) {
    return const_cast<TTemplateItem*>(static_cast<const TTemplateTreeNodes*>(this)->TemplateOf(node));
}

std::string TTemplateTreeNodes::NodeText(PVirtualNode node) const {
    if (!node || size_t(node->Data) >= entries_.size()) return {};
    const TEntry& entry = entries_[size_t(node->Data)];
    if (entry.Folder) return entry.Item.Header.Cathegory;
    if (!entry.Item.Header.Name.empty()) return entry.Item.Header.Name;
    if (!entry.Item.Header.Description.empty()) return entry.Item.Header.Description;
    return entry.Item.Storage.Location;
}

PVirtualNode TTemplateTreeNodes::FindTemplateNode(const std::string& location, const std::string& user) const {
    PVirtualNode sameLocation = nullptr;
    for (PVirtualNode node = tree_->GetFirst(); node; node = tree_->GetNext(node)) {
        const TTemplateItem* item = TemplateOf(node);
        if (!item || item->Storage.Location != location) continue;
        // An exact match of location and user ends the search at once. The first node of the
        // location is kept only as the fallback for an empty user; a named user without a template
        // there gets nullptr.
        if (item->Storage.User == user) return node;
        if (!sameLocation) sameLocation = node;
    }
    return user.empty() ? sameLocation : nullptr;
}

std::string TTemplateTreeNodes::CategoryOf(PVirtualNode node) const {
    if (node && !IsFolder(node)) node = node->Parent;
    std::string path;
    // Climbs to the root and puts each name in front: from b the path is first b, then a\b. A
    // template at the top level gives an empty path.
    for (; node && node != tree_->RootNode(); node = node->Parent)
        path = entries_[size_t(node->Data)].Item.Header.Cathegory + (path.empty() ? "" : "\\" + path);
    return path;
}

}  // namespace kx
