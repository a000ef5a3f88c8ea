#pragma once
// What a tree or list grid shows, as a TREE_GRID document: columns, nested
// rows, cell texts and icons, and the grid's look, with a stylesheet
// reference so that a browser renders it as a printable page.
#include <QIODevice>
#include <QIcon>

#include <functional>
#include <string>
#include <vector>

#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

// The normal icon index of a cell; below 0: no icon.
using TTreeGridImageIndex = std::function<int(TVirtualStringTree*, PVirtualNode, int column)>;

struct TTreeGridExport {
    int Range = 0;  // 0: all nodes; 1: only the children of expanded nodes
    TTreeGridImageIndex OnGetImageIndex;
    std::string StyleSheet;  // empty: no stylesheet instruction
    std::string Title, Subtitle, TitleImage, SpecialImage;
    std::string ImagesFolder;  // empty: no cell icons
    std::string ImagesURL;
    const std::vector<QIcon>* Images = nullptr;  // the icons of the cell icon indexes
    bool VisibleOnly = false;
    int MaxTextLength = -1;
    bool ForceHorzGrid = false, ForceVertGrid = false;
    // The frozen left part of a sheet: same node structure, columns first.
    TVirtualStringTree* FixedTree = nullptr;
    TTreeGridImageIndex FixedOnGetImageIndex;
    const std::vector<QIcon>* FixedImages = nullptr;
};

// Writes the document into stream; false when anything failed (what was
// written so far stays). Icons go to ImagesFolder, each index once.
bool ExportTreeGridToXML(TVirtualStringTree* tree, QIODevice* stream, const TTreeGridExport& options);

// "text/css" for a ".css" stylesheet (any case), else "text/xsl".
std::string TreeGridStyleSheetType(const std::string& styleSheet);

}  // namespace kx
