/*
 * Builds a desktop entry as one string in memory and writes it out in a single pass. Text passes
 * through two layers of escaping: each program or argument word is first quoted for the Exec line,
 * then the whole line is escaped again like the other text values of the entry. CreateLink only
 * derives the file path and working folder and hands over to CreateShellLink. The desktop folder
 * lookup stands apart and gives a place to put such links.
 */
#include "common/files/shell_link.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/files/folders.h"
#include "common/text/str_utils.h"

namespace kx {
namespace shell_link_detail {

// A value of the entry file: blanks at the ends, line breaks and
// backslashes written as escapes.
std::string EntryValue(const std::string& text) {
    std::string out;
    // Of a run of blanks at an end only the outermost becomes "\s"; the inner ones then no longer
    // stand at the edge, so a reader keeps them.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c == ' ' && (i == 0 || i + 1 == text.size())) out += "\\s";
        else out += c;
    }
    return out;
}

bool PlainExecWord(const std::string& word) {
    // An empty word needs its quotes, or the argument would vanish from the line.
    if (word.empty()) return false;
    for (const char c : word)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '-' && c != '_') return false;
    return true;
}

// Double quotes around it, with " ` $ \ escaped; "%" is no field code.
std::string ExecArgument(const std::string& word) {
    if (PlainExecWord(word)) return word;
    std::string out = "\"";
    for (const char c : word) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        // A doubled percent sign stands for a literal one: 50% becomes "50%%" in quotes.
        if (c == '%') out += '%';
        out += c;
    }
    return out + "\"";
}

}  // namespace shell_link_detail

namespace sld = shell_link_detail;

std::string DesktopExecLine(const std::string& program, const std::string& arguments) {
    std::string line = sld::ExecArgument(program);
    // Index 0 of a command line is its program: the arguments follow it.
    const std::string text = "x " + arguments;
    for (int i = 1; i <= CmdLineParamCount(text); ++i) line += " " + sld::ExecArgument(CmdLineParamStr(text, i));
    return line;
}

bool CreateShellLink(const std::string& linkFile, const std::string& name, const std::string& target,
                     const std::string& description, const std::string& iconFile, const std::string& arguments,
                     const std::string& workingFolder) {
    std::string entry = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + sld::EntryValue(name) + "\n";
    if (!description.empty()) entry += "Comment=" + sld::EntryValue(description) + "\n";
    // The quoting must come before the entry escaping. The argument a"b is quoted as "a\"b", and
    // EntryValue then doubles the backslash, which the reader of the entry undoes first.
    entry += "Exec=" + sld::EntryValue(DesktopExecLine(target, arguments)) + "\n";
    if (!iconFile.empty()) entry += "Icon=" + sld::EntryValue(iconFile) + "\n";
    if (!workingFolder.empty()) entry += "Path=" + sld::EntryValue(workingFolder) + "\n";
    entry += "Terminal=false\n";
    {
        std::ofstream out(linkFile, std::ios::binary | std::ios::trunc);
        // Flushing here brings out write errors, such as a full disk, that would otherwise show up
        // only when the stream closes.
        if (!out || !(out << entry) || !out.flush()) return false;
    }
    std::error_code error;
    namespace fs = std::filesystem;
    // The stream is closed by now. A failure to set the bits is ignored, since the link file
    // itself is already written.
    fs::permissions(linkFile, fs::perms::owner_exec | fs::perms::group_exec, fs::perm_options::add, error);
    return true;
}

bool CreateLink(const std::string& name, const std::string& folder, const std::string& target,
                const std::string& description, const std::string& iconFile, const std::string& arguments) {
    const std::filesystem::path link = std::filesystem::path(folder) / (name + ".desktop");
    // A target without a folder part has an empty parent path, which leaves the Path line out.
    return CreateShellLink(link.string(), name, target, description, iconFile, arguments,
                           std::filesystem::path(target).parent_path().string());
}

std::string GetDesktopFolderPath() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return GetSpecialFolderPath(TSpecialFolder::Desktop);
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dirs = std::string(config && *config ? config : std::string(home) + "/.config") + "/user-dirs.dirs";
    std::ifstream in(dirs);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_DESKTOP_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string value = DequoteStr(TrimWhiteSpace(line.substr(key.size())));
        // Drops the five characters of "$HOME", so "$HOME/Desktop" with home /home/u becomes
        // /home/u/Desktop.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // A relative or empty value is passed over and the search goes on; with no usable line the
        // function falls through to the special folder.
        if (!value.empty() && value.front() == '/') return IncludeTrailingSlash(value);
    }
    return GetSpecialFolderPath(TSpecialFolder::Desktop);
}

}  // namespace kx
