#include "plugins/mailvault/core/attachment_content.h"

#include <QDir>

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/language/language_manager.h"
#include "common/text/format_text.h"

namespace mailvault {

bool SaveAttachmentContent(const TVXFileData& file, const std::string& path, std::string& error, std::string& detail) {
    const std::string& content = file.EncodedContent.empty() ? file.XMLContent : file.EncodedContent;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out && out.write(content.data(), static_cast<std::streamsize>(content.size())) && out.flush()) return true;
    error = kx::FormatText(kx::LangConst("ERR_ATTACHSAVE", "Přílohu nelze uložit do souboru %s."), {path});
    detail = std::string("EFCreateError ") + std::strerror(errno);
    return false;
}

std::string MakePrivateTempFolder() {
    // mkdtemp makes it 0700: the copies are the user's alone.
    std::string pattern = (std::filesystem::path(QDir::tempPath().toStdString()) / "mailvault-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace mailvault
