/*
 * Finds the applications for a MIME type, and the MIME type for an extension, from the desktop
 * data on disk. ReadKeyFile parses both .desktop and mimeapps.list files into groups; DataFolders
 * and ListFolders give the folders, whose order decides which entry or default wins.
 * ApplicationsForMimeType joins the two sources: InstalledEntries tells what exists and can be
 * started, the list files tell what is preferred or removed. The code keeps no results between
 * calls, so each call reads the files again.
 */
#include "client/ui/documents/xdg_applications.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

namespace kx {
namespace {

// Key/value pairs of one group of a desktop or list file.
using TGroup = std::map<std::string, std::string>;
using TGroups = std::map<std::string, TGroup>;

// The carriage return goes too, so files with CRLF line ends parse the same.
std::string Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

// A file that cannot be opened gives no groups, just like an empty one. Lines before the first
// group header are dropped.
TGroups ReadKeyFile(const std::string& path) {
    TGroups groups;
    std::ifstream in(path);
    std::string line, group;
    while (std::getline(in, line)) {
        const std::string text = Trimmed(line);
        if (text.empty() || text[0] == '#') continue;
        if (text.front() == '[' && text.back() == ']') {
            group = text.substr(1, text.size() - 2);
            continue;
        }
        // Only the first "=" splits, so "Exec=env A=1 app" keeps "env A=1 app" as its value.
        const auto eq = text.find('=');
        if (eq == std::string::npos || group.empty()) continue;
        // emplace keeps the first of several equal keys in a group.
        groups[group].emplace(Trimmed(text.substr(0, eq)), Trimmed(text.substr(eq + 1)));
    }
    return groups;
}

// "a;b;;" gives a and b: empty items are skipped, and the closing semicolon is optional.
std::vector<std::string> SplitList(std::string_view value) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start < value.size()) {
        size_t end = value.find(';', start);
        if (end == std::string_view::npos) end = value.size();
        std::string item = Trimmed(value.substr(start, end - start));
        if (!item.empty()) items.push_back(std::move(item));
        start = end + 1;
    }
    return items;
}

// A variable that is set but empty counts as unset.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

std::string HomeFolder(const char* sub) { return EnvOr("HOME", "") + sub; }

std::vector<std::string> PathList(const char* name, const std::string& fallback) {
    std::vector<std::string> out;
    const std::string value = EnvOr(name, fallback);
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find(':', start);
        if (end == std::string::npos) end = value.size();
        // Empty parts are left out: ":/a::/b" gives /a and /b.
        if (end > start) out.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Data folders, most important first.
std::vector<std::string> DataFolders() {
    std::vector<std::string> folders{EnvOr("XDG_DATA_HOME", HomeFolder("/.local/share"))};
    for (auto& dir : PathList("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) folders.push_back(dir);
    return folders;
}

// Folders holding mimeapps.list, most important first.
std::vector<std::string> ListFolders() {
    std::vector<std::string> folders{EnvOr("XDG_CONFIG_HOME", HomeFolder("/.config"))};
    for (auto& dir : PathList("XDG_CONFIG_DIRS", "/etc/xdg")) folders.push_back(dir);
    for (auto& dir : DataFolders()) folders.push_back(dir + "/applications");
    return folders;
}

struct TDesktopEntry {
    std::string Name, Command;
    std::vector<std::string> MimeTypes;
};

// Every installed application entry by desktop id; an id found in a more
// important folder hides the same id further on.
std::map<std::string, TDesktopEntry> InstalledEntries(std::vector<std::string>& order) {
    std::map<std::string, TDesktopEntry> entries;
    for (const auto& folder : DataFolders()) {
        const QString root = QString::fromStdString(folder + "/applications");
        QStringList files;
        for (const QFileInfo& info : QDir(root).entryInfoList({"*.desktop"}, QDir::Files, QDir::Name)) files << info.filePath();
        for (const QFileInfo& sub : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            for (const QFileInfo& info : QDir(sub.filePath()).entryInfoList({"*.desktop"}, QDir::Files, QDir::Name))
                files << info.filePath();
        for (const QString& file : files) {
            // The id is the path below the applications folder with "/" turned into "-":
            // kde/viewer.desktop becomes kde-viewer.desktop. Subfolders are read one level deep.
            const std::string id = QDir(root).relativeFilePath(file).replace('/', '-').toStdString();
            if (entries.count(id)) continue;
            const TGroups groups = ReadKeyFile(file.toStdString());
            const auto group = groups.find("Desktop Entry");
            // A file without this group does not claim its id, so a less important folder can
            // still supply it.
            if (group == groups.end()) continue;
            auto value = [&](const char* key) {
                const auto it = group->second.find(key);
                return it == group->second.end() ? std::string{} : it->second;
            };
            TDesktopEntry entry;
            // A missing Type is taken as an application.
            if (value("Hidden") == "true" || (!value("Type").empty() && value("Type") != "Application")) {
                entries.emplace(id, entry);  // hides the id; offers nothing
                continue;
            }
            entry.Name = value("Name");
            entry.Command = StripExecFieldCodes(value("Exec"));
            entry.MimeTypes = SplitList(value("MimeType"));
            entries.emplace(id, std::move(entry));
            // Holds only the ids on offer, in the order found; the map sorts by id and would lose
            // that order.
            order.push_back(id);
        }
    }
    return entries;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

std::string StripExecFieldCodes(std::string_view exec) {
    std::string out;
    for (size_t i = 0; i < exec.size(); ++i) {
        // A "%" at the very end has no code after it and is kept.
        if (exec[i] != '%' || i + 1 >= exec.size()) {
            out += exec[i];
            continue;
        }
        const char code = exec[++i];
        if (code == '%') out += '%';
        // Every other code stands for files, URLs, icons or names: dropped,
        // with the quotes around it when it stood alone in them.
        if (code != '%' && !out.empty() && out.back() == '"' && i + 1 < exec.size() && exec[i + 1] == '"') {
            // In app "%f" -x the quote before the code is taken back here and the one after it
            // skipped. That leaves two spaces, which the loop below makes one: app -x.
            out.pop_back();
            ++i;
        }
    }
    std::string collapsed;
    for (char c : out)
        if (!(c == ' ' && !collapsed.empty() && collapsed.back() == ' ')) collapsed += c;
    return Trimmed(collapsed);
}

namespace {

// The type of "*.<ext>" in the shared MIME data's globs2 files (weight:type:
// glob lines), the heaviest and most important first; empty when none has it.
std::string GlobTypeOf(const std::string& lowerExt) {
    // Expects the extension in lower case and without its dot. The whole pattern must equal this,
    // so "gz" does not find "*.tar.gz".
    const std::string glob = "*." + lowerExt;
    std::string best;
    // Below zero, so that a line of weight 0 still counts as a find.
    int bestWeight = -1;
    for (const auto& folder : DataFolders()) {
        std::ifstream in(folder + "/mime/globs2");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            // Without a first colon a + 1 wraps round to 0; the check below then rejects the line.
            const auto a = line.find(':'), b = line.find(':', a + 1);
            if (a == std::string::npos || b == std::string::npos) continue;
            std::string pattern = line.substr(b + 1);
            // Further fields may follow the glob and are cut off.
            pattern = pattern.substr(0, pattern.find(':'));
            if (QString::fromStdString(pattern).toLower().toStdString() != glob) continue;
            const int weight = std::atoi(line.substr(0, a).c_str());
            // On equal weights the earlier line stays.
            if (weight > bestWeight) {
                bestWeight = weight;
                best = line.substr(a + 1, b - a - 1);
            }
        }
        // The first folder that knows the extension decides, even if a later one has a heavier
        // line.
        if (!best.empty()) return best;
    }
    return best;
}

}  // namespace

std::string MimeTypeOfExtension(std::string_view ext) {
    std::string name(ext);
    while (!name.empty() && name.front() == '.') name.erase(0, 1);
    if (name.empty()) return {};
    const QString lower = QString::fromStdString(name).toLower();
    if (std::string type = GlobTypeOf(lower.toStdString()); !type.empty()) return type;
    // Matches by name alone, so no such file has to exist. Qt's default type means that nothing
    // matched and is returned as empty.
    const QMimeType type = QMimeDatabase().mimeTypeForFile("file." + lower, QMimeDatabase::MatchExtension);
    return type.isDefault() ? std::string{} : type.name().toStdString();
}

// Types are compared by their exact names; aliases and parent types are not followed, so an
// application for text/plain is not offered for text/x-csrc unless it is listed there too.
std::vector<TXdgApplication> ApplicationsForMimeType(std::string_view mimeType) {
    const std::string type(mimeType);
    std::vector<std::string> entryOrder;
    const auto entries = InstalledEntries(entryOrder);
    auto installed = [&](const std::string& id) {
        const auto it = entries.find(id);
        // Hidden entries are in the map with an empty Command, so they fail here like entries
        // without Exec.
        return it != entries.end() && !it->second.Command.empty();
    };

    std::string defaultId;
    std::vector<std::string> added, removed;
    for (const auto& folder : ListFolders()) {
        const TGroups groups = ReadKeyFile(folder + "/mimeapps.list");
        auto listOf = [&](const char* group) {
            const auto g = groups.find(group);
            if (g == groups.end()) return std::vector<std::string>{};
            const auto it = g->second.find(type);
            return it == g->second.end() ? std::vector<std::string>{} : SplitList(it->second);
        };
        // The first installed default wins. One whose application is gone is passed over, and the
        // next id or a less important folder may supply another.
        if (defaultId.empty())
            for (const auto& id : listOf("Default Applications"))
                if (installed(id) && !Contains(removed, id)) {
                    defaultId = id;
                    break;
                }
        // Ids are not checked for being installed until apps is filled. This folder's removals are
        // appended afterwards, so an id both added and removed in one file stays.
        for (const auto& id : listOf("Added Associations"))
            if (!Contains(removed, id) && !Contains(added, id)) added.push_back(id);
        // A removal holds for the less important folders only.
        for (const auto& id : listOf("Removed Associations")) removed.push_back(id);
    }
    // Entries that name the type themselves come after the explicit associations, and by now the
    // removals of all folders count.
    for (const auto& id : entryOrder)
        if (Contains(entries.at(id).MimeTypes, type) && !Contains(removed, id) && !Contains(added, id)) added.push_back(id);

    std::vector<TXdgApplication> apps;
    auto add = [&](const std::string& id, bool isDefault) {
        const TDesktopEntry& entry = entries.at(id);
        // An entry without a name is shown by its id.
        apps.push_back({id, entry.Name.empty() ? id : entry.Name, entry.Command, isDefault});
    };
    if (!defaultId.empty()) add(defaultId, true);
    // The default may be in added as well and is skipped here, so that it appears once.
    for (const auto& id : added)
        if (id != defaultId && installed(id)) add(id, false);
    // Without a default of its own the first association opens the type.
    if (!apps.empty()) apps.front().IsDefault = true;
    return apps;
}

}  // namespace kx
