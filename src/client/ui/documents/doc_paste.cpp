#include "client/ui/documents/doc_paste.h"

#include "client/ui/documents/doc_cache_files.h"

namespace kx {

std::filesystem::path PasteIntoWorkingFile(TDocKindFrame& frame, const std::filesystem::path& workingFile,
                                           std::string& extension, std::vector<std::filesystem::path>& deleteList) {
    std::string ext = extension;
    if (!frame.PasteFromClipboard(workingFile.string(), ext)) return {};
    const std::string safe = SafeFileExtension(ext);
    std::filesystem::path target = workingFile;
    target.replace_extension(safe.empty() ? "" : "." + safe);
    if (!frame.SaveToFile(target.string())) return {};
    if (safe != extension) {
        if (target != workingFile) deleteList.push_back(workingFile);
        extension = safe;
    }
    return target;
}

}  // namespace kx
