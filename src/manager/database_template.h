#pragma once
// A new database copied from the empty template database of its platform
// shipped in <installation root>/DBTemplates, and the entry the server's
// list gets for it.
#include <string>

#include "common/protocol/server_db_list.h"

namespace kx::mngr {

// 1 InterBase 6, 2 Firebird, 3 MS SQL (the save dialog's filter entries).
struct TTemplatePlatform {
    int Id;
    const char* Name;       // as the server's list names the platform
    const char* Suffix;     // of the template's name
    const char* Extension;  // of its database files
};
// Nothing for another number.
const TTemplatePlatform* FindTemplatePlatform(int platform);
// <installation root>/DBTemplates/Kartex<suffix><extension>.
std::string TemplateDatabaseFile(const TTemplatePlatform& platform);
// The database text: with both database servers installed it names the
// server's TCP service ("Dbhost/fb_db:<file>", "Dbhost/gds_db:<file>"),
// else the file alone.
std::string TemplateDatabaseText(const TTemplatePlatform& platform, const std::string& file, const std::string& host,
                                 bool firebirdInstalled, bool interBaseInstalled);
// Creates the file's folder and copies the template into it; an existing
// file is never overwritten. Raises EFileError.
void CopyTemplateDatabase(const std::string& templateFile, const std::string& file);
// The entry of a new database: alias the file name without folder and
// extension, password in its stored form, WIN1250, checked tasks, public.
TSrvDatabaseEntry TemplateDatabaseEntry(const TTemplatePlatform& platform, const std::string& file,
                                        const std::string& databaseText, const std::string& user,
                                        const std::string& storedPassword);

}  // namespace kx::mngr
