/*
 * Finds a platform by number, derives its template path from the table, copies a template to a new
 * place and builds the list entry for the result. The functions share no changing state; the
 * platform has to be looked up first, since the path, the database text and the entry are derived
 * from it. Copying reports failure by EFileError, while the lookup returns null.
 */
#include "manager/database_template.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/files/atomic_file.h"
#include "common/files/folders.h"
#include "manager/fb_utils.h"

namespace kx::mngr {
namespace {

namespace fs = std::filesystem;

constexpr TTemplatePlatform kPlatforms[] = {
    {1, "InterBase 6", "_IB6", ".gdb"},
    {2, "Firebird", "_FB", ".fdb"},
    {3, "MS SQL", "_FB2", ".fdb"},
};

}  // namespace

const TTemplatePlatform* FindTemplatePlatform(int platform) {
    for (const TTemplatePlatform& p : kPlatforms)
        if (p.Id == platform) return &p;
    return nullptr;
}

std::string TemplateDatabaseFile(const TTemplatePlatform& platform) {
    // No slash is added after the root folder, so it has to end in one; platform 2 gives
    // DBTemplates/Kartex_FB.fdb below it.
    return GetAppRootFolder() + "DBTemplates/Kartex" + platform.Suffix + platform.Extension;
}

std::string TemplateDatabaseText(const TTemplatePlatform& platform, const std::string& file, const std::string& host,
                                 bool firebirdInstalled, bool interBaseInstalled) {
    if (!firebirdInstalled || !interBaseInstalled) return file;
    if (platform.Id == 1) return host + "/gds_db:" + file;
    if (platform.Id == 2) return host + "/fb_db:" + file;
    // Platform 3 keeps the bare path even with both servers installed.
    return file;
}

void CopyTemplateDatabase(const std::string& templateFile, const std::string& file) {
    const fs::path target(file);
    std::error_code ec;
    // A bare file name has no folder to create; ec then stays clear and the check below passes.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) throw EFileError("Cannot create directory \"" + target.parent_path().string() + "\": " + ec.message());
    // copy_options::none fails on an existing file: nothing is overwritten.
    if (!fs::copy_file(templateFile, target, fs::copy_options::none, ec) || ec)
        throw EFileError("Cannot copy \"" + templateFile + "\" to \"" + file + "\": " +
                         (ec ? ec.message() : std::string(std::strerror(EEXIST))));
}

TSrvDatabaseEntry TemplateDatabaseEntry(const TTemplatePlatform& platform, const std::string& file,
                                        const std::string& databaseText, const std::string& user,
                                        const std::string& storedPassword) {
    TSrvDatabaseEntry entry;
    // stem drops the last extension alone: /data/shop.v2.fdb gives shop.v2.
    entry.Alias = fs::path(file).stem().string();
    entry.Database = databaseText;
    entry.Platform = platform.Name;
    entry.UserName = user;
    entry.Password = storedPassword;
    entry.CharSet = "WIN1250";
    entry.IsCommon = "0";
    entry.LoginOnStart = "0";
    entry.CheckTasks = "1";
    entry.Public = "1";
    entry.Utility = GetDefaultToolFolder();
    return entry;
}

}  // namespace kx::mngr
