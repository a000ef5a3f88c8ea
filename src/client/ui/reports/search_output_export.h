#pragma once
// The search window's report and export actions: the list as a TREE_GRID
// page in the reports folder (handed to the window's data-report handler,
// which shows it) or as an XML, text or dBase file.
#include <filesystem>
#include <string>

namespace kx {

class TfrmSearch4;
class XmlDocument;

// csv: semicolon text, dbf: dBase table, anything else indented XML.
void SaveExportDocument(const XmlDocument& doc, const std::filesystem::path& file, const std::string& columns = {});
// The window's list (its selected rows when more than one is selected).
void ExportSearchList(TfrmSearch4& window, const std::filesystem::path& file);
// Writes the list as a TREE_GRID page into folder; its file name.
std::filesystem::path WriteSearchReport(TfrmSearch4& window, const std::filesystem::path& folder);
// Installs the actions into every search window.
void InstallSearchOutputExport();

}  // namespace kx
