/*
 * Builds the tree of a time sheet's data definitions and reads it back by kind.
 * CreateDefinitionRoots empties the tree and makes the two roots; FillDefinitionTree then adds the
 * template's select statements, their parts one level deeper, and its insert statements.
 * DefinitionNodes and DefinitionPartText search the direct children of a node only. Clearing the
 * tree ends the use of earlier roots, so they have to be made anew before the next filling.
 */
#include "client/ui/timesheet/timesheet_definitions.h"

#include "common/xml/xml_document.h"

namespace kx {

TTSDefinitionRoots CreateDefinitionRoots(TTSDataTree& tree) {
    tree.Clear();
    TTSDefinitionRoots roots;
    roots.Groups = AddDefinitionNode(tree, nullptr, dkGroups);
    roots.Items = AddDefinitionNode(tree, nullptr, dkItems);
    return roots;
}

PTreeNode AddDefinitionNode(TTSDataTree& tree, PTreeNode parent, uint8_t kind, const std::string& text) {
    PTreeNode node = tree.AddChild(parent);
    TTSDataItem& data = tree.Data(node);
    // Text() picks the string at index Kind, so the kind has to be set first; otherwise the text
    // would land in slot 0. A kind beyond the array makes at() throw.
    data.Kind = kind;
    data.Text() = text;
    return node;
}

// The lists are static, so the returned reference stays valid. Kinds other than the two select
// statements get the empty list.
const std::vector<uint8_t>& DefinitionChildKinds(uint8_t statementKind) {
    static const std::vector<uint8_t> group{dkGroupUpdText, dkGroupDel, dkGroupForm};
    static const std::vector<uint8_t> item{dkItemUpdText, dkItemUpdTime, dkItemChngGroup, dkItemDel, dkItemForm};
    static const std::vector<uint8_t> none;
    return statementKind == dkGroupSelect ? group : statementKind == dkItemSelect ? item : none;
}

namespace {

// A part gets its node even when its text is empty, so a group statement has three children and an
// item statement five.
void AddTimeSheetStatement(TTSDataTree& tree, PTreeNode root, uint8_t kind, const TTimeSheetTemplate& sheet,
                  const std::string& text, const XmlNode& element) {
    PTreeNode node = AddDefinitionNode(tree, root, kind, text);
    for (uint8_t part : DefinitionChildKinds(kind))
        AddDefinitionNode(tree, node, part, sheet.GetDefinitionPart(element, part));
}

}  // namespace

// Only adds: a second call without new roots would double the statements. Selects go in by
// template index, so entry i of DefinitionNodes for a select kind is the template's select i.
void FillDefinitionTree(TTSDataTree& tree, const TTSDefinitionRoots& roots, const TTimeSheetTemplate& sheet) {
    TTreeUpdate<TTSDataItem> update(tree);
    for (int i = 0; i < sheet.GetGroupSelectCount(); ++i) {
        XmlNode element;
        const std::string text = sheet.GetGroupSelect(i, &element);
        AddTimeSheetStatement(tree, roots.Groups, dkGroupSelect, sheet, text, element);
    }
    for (int i = 0; i < sheet.GetGroupInsertCount(); ++i)
        AddDefinitionNode(tree, roots.Groups, dkGroupInsert, sheet.GetGroupInsert(i));
    for (int i = 0; i < sheet.GetItemSelectCount(); ++i) {
        XmlNode element;
        const std::string text = sheet.GetItemSelect(i, &element);
        AddTimeSheetStatement(tree, roots.Items, dkItemSelect, sheet, text, element);
    }
    for (int i = 0; i < sheet.GetItemInsertCount(); ++i)
        AddDefinitionNode(tree, roots.Items, dkItemInsert, sheet.GetItemInsert(i));
    for (PTreeNode n = tree.GetFirst(); n; n = tree.GetNext(n)) tree.SetExpanded(n, true);
}

std::vector<PTreeNode> DefinitionNodes(TTSDataTree& tree, PTreeNode root, uint8_t kind) {
    std::vector<PTreeNode> nodes;
    if (!root) return nodes;
    for (PTreeNode n = tree.FirstChild(root); n; n = tree.NextSibling(n))
        if (tree.Data(n).Kind == kind) nodes.push_back(n);
    return nodes;
}

// A missing part and a part with empty text give the same result.
std::string DefinitionPartText(TTSDataTree& tree, PTreeNode statement, uint8_t kind) {
    if (!statement) return {};
    for (PTreeNode n = tree.FirstChild(statement); n; n = tree.NextSibling(n))
        if (tree.Data(n).Kind == kind) return tree.Data(n).Text();
    return {};
}

TTSStyleProps DefaultStyle() {
    return {TTSStyleProp{skView, "week"}, TTSStyleProp{skInitDate, "$TODAY"},
            TTSStyleProp{skHint, "$DATETIME\r\n$TITLE"}, TTSStyleProp{skRangeMode, "0"}};
}

}  // namespace kx
