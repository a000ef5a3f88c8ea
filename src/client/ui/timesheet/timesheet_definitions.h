#pragma once
// The data definitions of an open time sheet as the window keeps them: a
// tree whose two roots hold the group statements (kind 1, with their kinds
// 2, 3, 5) and group creations (kind 4), and the item statements (kind 7,
// with 8 to 11 and 13) and item creations (kind 12); kinds as the template
// numbers them. The style properties are a short list of their own.
//
//   TTSDataTree tree;
//   TTSDefinitionRoots roots = CreateDefinitionRoots(tree);
//   FillDefinitionTree(tree, roots, sheetTemplate);   // as LoadTemplate does
//   for (PTreeNode n = tree.FirstChild(roots.Items); n; n = tree.NextSibling(n)) ...
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/records/node_tree.h"
#include "common/templates/schedules/timesheet_template.h"

namespace kx {

// One node of the data-definition tree: its kind and, at index Kind, its
// own text.
struct TTSDataItem {
    uint8_t Kind = 0;
    std::array<std::string, kTimeSheetDefinitionKinds> Texts;
    const std::string& Text() const { return Texts.at(Kind); }
    std::string& Text() { return Texts.at(Kind); }
};
using TTSDataTree = TNodeTree<TTSDataItem>;

// The definition kinds of the template.
enum TTSDefinitionKind : uint8_t {
    dkGroups = 0, dkGroupSelect = 1, dkGroupUpdText = 2, dkGroupDel = 3, dkGroupInsert = 4, dkGroupForm = 5,
    dkItems = 6, dkItemSelect = 7, dkItemUpdText = 8, dkItemUpdTime = 9, dkItemChngGroup = 10, dkItemDel = 11,
    dkItemInsert = 12, dkItemForm = 13
};

struct TTSDefinitionRoots {
    PTreeNode Groups = nullptr;  // kind 0
    PTreeNode Items = nullptr;   // kind 6
};

// The two roots at the top of an emptied tree.
TTSDefinitionRoots CreateDefinitionRoots(TTSDataTree& tree);
// A new child of that kind and text.
PTreeNode AddDefinitionNode(TTSDataTree& tree, PTreeNode parent, uint8_t kind, const std::string& text = {});
// The kinds under a group statement (2, 3, 5) and under an item statement
// (8, 9, 10, 11, 13).
const std::vector<uint8_t>& DefinitionChildKinds(uint8_t statementKind);
// The template's statements, their parts and creations under the roots.
void FillDefinitionTree(TTSDataTree& tree, const TTSDefinitionRoots& roots, const TTimeSheetTemplate& sheet);
// The children of a root that are of that kind, in tree order.
std::vector<PTreeNode> DefinitionNodes(TTSDataTree& tree, PTreeNode root, uint8_t kind);
// The text of the child of that kind under a statement node; empty when none.
std::string DefinitionPartText(TTSDataTree& tree, PTreeNode statement, uint8_t kind);

// One style property: 0 view, 1 initial date, 2 hint, 3 range mode.
struct TTSStyleProp {
    uint8_t Kind = 0;
    std::string Value;
};
enum TTSStyleKind : uint8_t { skView = 0, skInitDate = 1, skHint = 2, skRangeMode = 3 };
inline constexpr int kTimeSheetStyleProps = 4;
using TTSStyleProps = std::array<TTSStyleProp, kTimeSheetStyleProps>;
// The style of a new template: week, "$TODAY", "$DATETIME" CR LF "$TITLE", "0".
TTSStyleProps DefaultStyle();

}  // namespace kx
