// The report engine's plain functions: a template run into a container, and
// a container's entries into a folder.
#include <exception>
#include <filesystem>

#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/templates/reports/report_engine.h"
#include "common/templates/reports/report_files.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// Names without the prefix come back unchanged.
std::string WithoutInlinePrefix(const std::string& name) {
    return name.starts_with(kInlineReportPrefix) ? name.substr(kInlineReportPrefix.size()) : name;
}

}  // namespace

bool RunReportTemplateToContainer(std::string_view templateStream, std::string& result, std::string_view paramText,
                                  std::string& errorText) {
    TReportEngine engine;
    engine.SetUpContainerRun(paramText, false);
    // Loaded before Run because no OnLoadTemplate is set, so Start keeps this template.
    // OnExecuteQuery and OnLoadGraphTemplate are not set either: a template with a query or a
    // graph ends with an error text.
    engine.Template.LoadFromStream(templateStream);
    engine.Run();
    // Saved after a failed run too, so result can then hold the entries made up to the failure.
    engine.Results.SaveToStream(result);
    errorText = engine.OneLineErrorText();
    return errorText.empty();
}

void ExtractReportStreams(std::string_view container, const std::string& folder, std::string& mainFile) {
    mainFile.clear();
    try {
        THKStreams entries;
        entries.LoadFromStream(container);
        if (entries.Count() == 0) return;
        // The first entry is the main document unless one carries the inline prefix. The entries
        // "sales/a.svg" and "INLINEREPORT_sales.htm" with the folder "out" give "out/sales.htm" as
        // mainFile.
        std::string mainName = entries.Name(0);
        for (int i = 0; i < entries.Count(); ++i) {
            if (!entries.Name(i).starts_with(kInlineReportPrefix)) continue;
            mainName = WithoutInlinePrefix(entries.Name(i));
            break;
        }
        mainName = WithoutInlinePrefix(mainName);
        for (int i = 0; i < entries.Count(); ++i)
            WriteEntryFile(folder, WithoutInlinePrefix(entries.Name(i)), entries.Data(i));
        // WriteEntryFile has skipped a name that leaves the folder, so mainFile stays empty for
        // it.
        if (IsContainedEntryName(mainName)) mainFile = IncludeTrailingSlash(folder) + mainName;
    } catch (const std::exception&) {
        mainFile.clear();
    }
}

void RunReportTemplateStream(std::string_view templateStream, const std::string& outputFolder,
                             std::string_view paramText, std::string& mainFile, std::string& errorText) {
    std::string container;
    mainFile.clear();
    if (RunReportTemplateToContainer(templateStream, container, paramText, errorText))
        ExtractReportStreams(container, outputFolder, mainFile);
}

std::string GetPrintTemplateFileName(std::string_view document, std::string_view styleName,
                                     std::string_view langId) {
    std::string path(document);
    if (path.size() >= 7 && SameTextAscii(std::string_view(path).substr(0, 7), "file://")) path.erase(0, 7);
    const size_t slash = path.find_last_of('/'), dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "/a.b/sales" keeps its full path and
    // becomes "/a.b/sales.pt".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    path += ".pt";
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
    // The fallback path is returned without a check that the file exists.
    return ClientFolders().InstallTemplatesFolder + std::string(styleName) + " " + std::string(langId) + ".pt";
}

void RunReportTemplateFile(const std::string& fileName, const std::string& outputFolder, std::string_view paramText,
                           std::string& mainFile, std::string& errorText) {
    mainFile.clear();
    try {
        std::string stream;
        // Caught below, so an unreadable file reaches the caller as errorText with mainFile empty.
        if (!LoadStreamFromFile(stream, fileName)) throw EReportError("Cannot read " + fileName);
        RunReportTemplateStream(stream, outputFolder, paramText, mainFile, errorText);
    } catch (const std::exception& e) {
        errorText = e.what();
    }
}

}  // namespace kx
