/*
 * Keeps the client's start with the desktop session in one desktop entry file. Writer and check
 * build the Exec text with the same quoting function, so an entry written for another program path
 * counts as not started.
 */
#include "client/ui/options/autostart_entry.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

#include <filesystem>

#include "common/files/ini_file.h"

namespace kx {

std::string AutostartEntryFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation))
        .filePath("autostart/Kartex4.desktop")
        .toStdString();
}

std::string DesktopExecQuoted(const std::string& programFile) {
    std::string quoted = "\"";
    for (const char c : programFile) {
        // A program at /opt/a$b becomes "/opt/a\$b", quotes included.
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

bool IsStartedWithSession(const std::string& programFile) {
    try {
        const TIniDocument entry = TIniDocument::Load(AutostartEntryFile());
        return entry.ReadString("Desktop Entry", "Exec", "") == DesktopExecQuoted(programFile);
    } catch (const std::exception&) {
        return false;
    }
}

bool SetStartedWithSession(const std::string& programFile, bool start) {
    const std::string file = AutostartEntryFile();
    std::error_code ec;
    if (!start) {
        // Deleting an entry that is not there sets no error and counts as success.
        std::filesystem::remove(file, ec);
        return !ec;
    }
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    QSaveFile out(QString::fromStdString(file));
    if (!out.open(QIODevice::WriteOnly)) return false;
    const std::string text = "[Desktop Entry]\nType=Application\nName=Kartex4\nExec=" + DesktopExecQuoted(programFile) +
                             "\nX-GNOME-Autostart-enabled=true\n";
    out.write(text.data(), static_cast<qint64>(text.size()));
    // QSaveFile puts the new text in place only here, so a failed write keeps the former entry.
    return out.commit();
}

}  // namespace kx
