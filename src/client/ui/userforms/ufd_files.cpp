#include "client/ui/userforms/ufd_files.h"

#include <QString>

namespace kx {

namespace {

bool SafeNamePart(std::string_view part) {
    return part.find('/') == std::string_view::npos && part.find('\\') == std::string_view::npos &&
           part.find("..") == std::string_view::npos && part.find('\0') == std::string_view::npos;
}

std::string HtmlEscaped(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped().toStdString();
}

}  // namespace

std::optional<std::filesystem::path> FormFilePath(const std::filesystem::path& folder, std::string_view source,
                                                  std::string_view tail, std::string_view extension) {
    if (!SafeNamePart(source) || !SafeNamePart(tail) || !SafeNamePart(extension)) return std::nullopt;
    std::string name = std::string(source) + std::string(tail);
    if (!extension.empty()) name += "." + std::string(extension);
    if (name.empty() || name == ".") return std::nullopt;
    return folder / name;
}

std::string AboutLinkPage(std::string_view url, std::string_view text) {
    return "about:<a href=\"" + HtmlEscaped(url) + "\">" + HtmlEscaped(text) + "</a>";
}

}  // namespace kx
