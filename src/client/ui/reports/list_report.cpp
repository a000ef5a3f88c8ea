/*
 * Turns a tree into an XML report on disk. The paths are worked out first, with empty fields of
 * the report falling back to the client's folders and a name made from the titles. The tree is
 * then exported into memory, and only a complete export reaches the file, so a failed one leaves
 * an earlier report of that name untouched.
 */
#include "client/ui/reports/list_report.h"

#include <QBuffer>

#include <filesystem>
#include <fstream>

#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"

namespace kx {

std::string ListReportFileName(const std::string& title, const std::string& subtitle) {
    return RemoveInvalidFileNameChars(title + " - " + subtitle) + ".xml";
}

std::string WriteListReport(TVirtualStringTree* tree, const TListReport& report, std::string& error) {
    namespace fs = std::filesystem;
    const TClientFolders& folders = ClientFolders();
    const fs::path reports(report.Folder.empty() ? folders.ReportsFolder : report.Folder);
    const fs::path templates(folders.InstallTemplatesFolder);
    const std::string name =
        report.FileName.empty() ? ListReportFileName(report.Title, report.Subtitle) : report.FileName;
    const fs::path file = reports / name;
    // The icon folder takes its name from the file's stem, made a valid identifier. The same text
    // serves as the relative URL in the report, so the two must stay equal.
    const std::string imagesName = MakeValidIdent(fs::path(name).stem().string());
    const fs::path images = reports / imagesName;
    std::error_code ec;
    fs::create_directories(images, ec);
    TTreeGridExport options;
    options.Range = report.Range;
    options.VisibleOnly = report.VisibleOnly;
    options.ImagesFolder = images.string();
    options.ImagesURL = imagesName;  // the cells name their icons beside the file
    options.Images = report.Images;
    options.OnGetImageIndex = report.OnGetImageIndex;
    // A title image of the caller's own is passed on exactly as given, whereas the template image
    // gets its path built and its slashes turned.
    options.TitleImage = report.TitleImageFile.empty()
                             ? BackslashToSlash((templates / "Images" / report.TitleImage).string())
                             : report.TitleImageFile;
    if (!report.SpecialImage.empty())
        options.SpecialImage = BackslashToSlash((templates / "Images" / report.SpecialImage).string());
    options.FixedTree = report.FixedTree;
    options.ForceHorzGrid = options.ForceVertGrid = report.GridLines;
    options.Subtitle = report.Subtitle;
    options.Title = report.Title;
    options.StyleSheet = BackslashToSlash((templates / "TreeGrid.xsl").string());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!ExportTreeGridToXML(tree, &buffer, options)) {
        error = LangFormat("MC_FILEWRITEERROR", {file.string()});
        return {};
    }
    fs::create_directories(reports, ec);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.constData(), bytes.size());
    out.close();
    // Tested after close because buffered bytes may reach the disk only then. A file that could
    // not be opened ends here as well, since the stream stays in its failed state.
    if (!out) {
        error = LangFormat("MC_FILEWRITEERROR", {file.string()});
        return {};
    }
    return file.string();
}

}  // namespace kx
