/*
 * Saves a list of found objects as an ini file, one numbered section per object, under a name
 * built from the connection and solId. An empty list deletes the file instead.
 */
#include "client/ui/search/search_result_file.h"

#include <filesystem>

#include "client/core/connections/connection_rec.h"
#include "client/core/options/ini_saver.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/text/str_utils.h"

namespace kx {

std::string SearchResultFileName(const TConnectionRec* connection, int solId) {
    return (std::filesystem::path(ClientFolders().DesktopsFolder) / (ConnectionFileName(connection, solId) + ".src"))
        .string();
}

bool SaveSearchResultFile(const std::string& file, const std::vector<const TObjectData*>& objects, bool v4) {
    if (objects.empty()) {
        std::error_code ec;
        // Removing a file that does not exist sets no error, so clearing an already absent list
        // answers true.
        std::filesystem::remove(file, ec);
        return !ec;
    }
    TIniDocument ini;
    for (size_t i = 0; i < objects.size(); ++i) {
        // The pointers are used untested, so none may be null.
        const TObjectData& d = *objects[i];
        const std::string s = std::to_string(i);
        ini.WriteInteger(s, "KeyDB", static_cast<int32_t>(d.Key.DbID));
        ini.WriteInteger(s, "KeyID", static_cast<int32_t>(d.Key.ID));
        // Outside v4 the class name goes in front: "Pump" and "P1" give "Pump P1". With an empty
        // class name the trim drops the leading space.
        ini.WriteString(s, "Name", v4 ? d.Name : TrimWhiteSpace(d.ClassName + " " + d.Name));
        ini.WriteInteger(s, "cKeyDB", static_cast<int32_t>(d.ClassKey.DbID));
        ini.WriteInteger(s, "cKeyID", static_cast<int32_t>(d.ClassKey.ID));
        ini.WriteInteger(s, "iKeyDB", static_cast<int32_t>(d.IconKey.DbID));
        ini.WriteInteger(s, "iKeyID", static_cast<int32_t>(d.IconKey.ID));
        ini.WriteInteger(s, "state", d.StateFlag);
    }
    return SaveIniInBackground(ini, file);
}

}  // namespace kx
