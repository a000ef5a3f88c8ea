#pragma once
// The host's paste step: the per-kind frame takes the clipboard's content
// and saves it as the working file under the extension that now fits.
#include <filesystem>
#include <string>
#include <vector>

#include "client/ui/documents/doc_kind_frame.h"

namespace kx {

// workingFile and extension describe the value before the paste. On
// success the new working file is returned, extension holds the new one and
// the old working file is on deleteList when its name changed; empty when
// the frame refused or saving failed.
std::filesystem::path PasteIntoWorkingFile(TDocKindFrame& frame, const std::filesystem::path& workingFile,
                                           std::string& extension, std::vector<std::filesystem::path>& deleteList);

}  // namespace kx
