#pragma once
// The applications that open a MIME type, as the freedesktop.org data says:
// desktop entries (.desktop files) in the applications folders and the
// mimeapps.list files with their default, added and removed associations.
// Folders come from XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_DATA_HOME and
// XDG_DATA_DIRS with the standard defaults.
#include <string>
#include <string_view>
#include <vector>

namespace kx {

struct TXdgApplication {
    std::string DesktopId;  // e.g. "org.gnome.Evince.desktop"
    std::string Name;
    std::string Command;  // Exec without field codes
    bool IsDefault = false;
};

// The MIME type a file extension (with or without its dot) is known by;
// empty when there is none.
std::string MimeTypeOfExtension(std::string_view ext);
// The applications of a MIME type: the default one first, then the others
// in the order of the association files and folders.
std::vector<TXdgApplication> ApplicationsForMimeType(std::string_view mimeType);
// Exec of a desktop entry without its field codes (%f, %U, ...), "%%" as
// "%", trimmed.
std::string StripExecFieldCodes(std::string_view exec);

}  // namespace kx
