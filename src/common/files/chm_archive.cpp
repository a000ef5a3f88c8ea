#include "common/files/chm_archive.h"

#include <chm_lib.h>

#include <fstream>
#include <memory>
#include <vector>

#include "common/text/text_case.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

struct TChmExtraction {
    std::string_view Folder;
    fs::path Target;
    std::string Error;
};

// No absolute part and no step up: the file stays below the target.
bool StaysBelow(const fs::path& relative) {
    if (relative.empty() || relative.is_absolute()) return false;
    for (const fs::path& part : relative)
        if (part == "..") return false;
    return true;
}

bool WriteChmObject(chmFile* archive, chmUnitInfo& unit, const fs::path& file, std::string& error) {
    std::vector<unsigned char> bytes(static_cast<size_t>(unit.length));
    if (!bytes.empty() &&
        chm_retrieve_object(archive, &unit, bytes.data(), 0, static_cast<LONGINT64>(unit.length)) !=
            static_cast<LONGINT64>(unit.length)) {
        error = "Cannot read \"" + std::string(unit.path) + "\" of the help file.";
        return false;
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out) return true;
    error = "Cannot write \"" + file.string() + "\".";
    return false;
}

int ExtractOne(chmFile* archive, chmUnitInfo* unit, void* context) {
    auto& job = *static_cast<TChmExtraction*>(context);
    const std::string_view path(unit->path);
    // Paths inside a help file ignore case, as on the system it comes from.
    if (path.size() <= job.Folder.size() || path.back() == '/' ||
        !SameTextAscii(path.substr(0, job.Folder.size()), job.Folder))
        return CHM_ENUMERATOR_CONTINUE;
    const fs::path relative = fs::path(std::string(path.substr(job.Folder.size()))).lexically_normal();
    if (!StaysBelow(relative)) return CHM_ENUMERATOR_CONTINUE;
    return WriteChmObject(archive, *unit, job.Target / relative, job.Error) ? CHM_ENUMERATOR_CONTINUE
                                                                             : CHM_ENUMERATOR_FAILURE;
}

}  // namespace

bool ExtractChmFolder(const std::string& helpFile, std::string_view folder, const fs::path& target,
                      std::string& error) {
    const std::unique_ptr<chmFile, void (*)(chmFile*)> archive(chm_open(helpFile.c_str()), chm_close);
    if (!archive) {
        error = "Cannot open the help file \"" + helpFile + "\".";
        return false;
    }
    TChmExtraction job{folder, target, {}};
    // The folder's enumeration skips its subfolders: every file is looked at.
    chm_enumerate(archive.get(), CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, ExtractOne, &job);
    error = job.Error;
    return error.empty();
}

bool ReadChmFile(const std::string& helpFile, const std::string& path, std::string& content, std::string& error) {
    const std::unique_ptr<chmFile, void (*)(chmFile*)> archive(chm_open(helpFile.c_str()), chm_close);
    if (!archive) {
        error = "Cannot open the help file \"" + helpFile + "\".";
        return false;
    }
    chmUnitInfo unit{};
    if (path.empty() || path.back() == '/' ||
        chm_resolve_object(archive.get(), path.c_str(), &unit) != CHM_RESOLVE_SUCCESS) {
        error = "The help file has no page \"" + path + "\".";
        return false;
    }
    content.resize(static_cast<size_t>(unit.length));
    if (!content.empty() &&
        chm_retrieve_object(archive.get(), &unit, reinterpret_cast<unsigned char*>(content.data()), 0,
                            static_cast<LONGINT64>(unit.length)) != static_cast<LONGINT64>(unit.length)) {
        error = "Cannot read \"" + path + "\" of the help file.";
        return false;
    }
    return true;
}

}  // namespace kx
