#pragma once
// A window's list written as a report: a TREE_GRID file named after the
// title and the connection's display name in the user's reports folder,
// rendered by the templates' TreeGrid.xsl, its icons in a folder beside it.
#include <QIcon>

#include <string>
#include <vector>

#include "client/ui/reports/tree_grid_export.h"

namespace kx {

struct TListReport {
    std::string Title, Subtitle;
    // File names in the templates' Images folder ("History32.ico").
    std::string TitleImage, SpecialImage;
    // A title image file of the caller's own instead of TitleImage.
    std::string TitleImageFile;
    TTreeGridImageIndex OnGetImageIndex;
    const std::vector<QIcon>* Images = nullptr;
    bool VisibleOnly = false;
    int Range = 0;  // 0 every row, 1 the rows of expanded branches
    // Where the file goes; the user's reports folder when empty.
    std::string Folder;
    // The file's name in the folder; ListReportFileName when empty.
    std::string FileName;
    // A sheet's row header tree, written as the frozen left part, and the
    // grid lines drawn in both directions.
    TVirtualStringTree* FixedTree = nullptr;
    bool GridLines = false;
};

// "<title> - <subtitle>" without the characters a file name cannot hold, ".xml".
std::string ListReportFileName(const std::string& title, const std::string& subtitle);

// Writes the report; its file, or empty when nothing could be written (the
// reason in error, a text of the user's language).
std::string WriteListReport(TVirtualStringTree* tree, const TListReport& report, std::string& error);

}  // namespace kx
