#pragma once
// Desktop links: freedesktop desktop entries (".desktop" files) that start a
// program with arguments, as a file manager or desktop shows them.
#include <string>

namespace kx {

// Writes the link file: Name its title, Exec the target with the arguments
// (a command-line text: blanks separate, double quotes group), Icon the
// icon file, Path the working folder; executable for its owner, so that
// desktops trust it. False when the file cannot be written.
bool CreateShellLink(const std::string& linkFile, const std::string& name, const std::string& target,
                     const std::string& description, const std::string& iconFile, const std::string& arguments,
                     const std::string& workingFolder);
// folder/name.desktop, working in the target's folder.
bool CreateLink(const std::string& name, const std::string& folder, const std::string& target,
                const std::string& description, const std::string& iconFile, const std::string& arguments);
// The user's desktop folder (XDG_DESKTOP_DIR of user-dirs.dirs, else
// ~/Desktop), with a trailing '/'; empty when there is no home.
std::string GetDesktopFolderPath();

// The Exec value of a program and its argument texts: each quoted by the
// desktop entry rules unless it is a plain word or switch.
std::string DesktopExecLine(const std::string& program, const std::string& arguments);

}  // namespace kx
