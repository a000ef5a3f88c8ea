/*
 * Refills the plug-in cache from a list of files: libraries are added one by one, then loaded
 * together, and failures of both steps end as lines in the caller's error list.
 */
#include "plugin_loading.h"

#include "client/core/plugins/plugin_cache.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// The cache's report: one line per library that stayed unloaded.
void AddLines(const std::string& text, std::vector<std::string>& lines) {
    // "a\r\n\nb" gives "a" and "b": adjacent line ends make empty pieces, which are skipped.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

// The extension must be given in lower case with its dot; a path that is nothing but the extension
// does not match.
bool HasExtension(const std::string& path, std::string_view extension) {
    return path.size() > extension.size() &&
           AsciiLowerCase(path.substr(path.size() - extension.size())) == extension;
}

void LoadPlugIns(TPlugInCache& cache, const std::vector<std::string>& files, std::vector<std::string>& errors) {
    cache.Clear();
    for (const std::string& file : files) {
        if (!HasExtension(file, ".so")) continue;
        try {
            cache.AddPlugIn(file);
        } catch (const std::exception& e) {
            errors.push_back(file + ": " + e.what());
        }
    }
    std::string report;
    if (!cache.LoadAll(report)) AddLines(report, errors);
}

}  // namespace kx
