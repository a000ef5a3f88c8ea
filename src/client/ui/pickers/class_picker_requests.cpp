/*
 * Turns keys, solution ids and search text into request parameters, reads class rows out of an
 * answer and stores search results on disk. The functions keep no state of their own between
 * calls; gen picks the form, with 3 treated apart from the other values.
 */
#include "client/ui/pickers/class_picker_requests.h"

#include <algorithm>
#include <filesystem>

#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/core/records/record_readers.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"
#include "client/core/options/ini_saver.h"
#include "common/templates/template_header.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/text/param_list.h"
#include "common/text/quoted_pair.h"

namespace kx {
namespace {

// An INI value has to fit on one line. Each break character is replaced singly, so a CR LF pair
// leaves two spaces.
std::string ClassPickerOneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

}  // namespace

// Without a root element the result is empty, and a row that ReadClassData refuses is left out
// without stopping the rest. Equal names keep the order of the answer.
std::vector<TClassData> ReadClassRows(const std::string& stream, int gen, bool fullName,
                                      TKartexOpenDatabase* session) {
    std::vector<TClassData> rows;
    const XmlDocument doc = XmlDocument::LoadMemory(stream, "classes");
    if (!doc.root()) return rows;
    for (const XmlNode& row : doc.root().children()) {
        TClassData data;
        if (!ReadClassData(gen, row, &data, fullName)) continue;
        data.ImageIndex = session ? session->IconImageIndex(data.IconKey) : -1;
        rows.push_back(std::move(data));
    }
    std::stable_sort(rows.begin(), rows.end(), ClassNameBefore);
    return rows;
}

std::string ClassKeyParams(const TRPL_KEY& key) {
    return "\"key=" + std::to_string(key.DbID) + "," + std::to_string(key.ID) + "\"";
}

std::string ClassFullNameParams(const TRPL_KEY& key) { return ClassKeyParams(key) + ",pathifempty=1"; }

bool ClassNameBefore(const TClassData& a, const TClassData& b) {
    return LowerCaseUser(a.Name) < LowerCaseUser(b.Name);
}

std::string TrimSearchText(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // A text of nothing but blanks ends here; past this line the search from the end is sure to
    // find a character.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// For solId 7 and the root key the result is "SOL_ID=7" with no trailing comma; with gen 3 it is
// empty.
std::string ClassChildrenParams(int gen, const std::string& solId, const TRPL_KEY& key) {
    const std::string keyItem = IsEmptyKey(key) ? std::string() : KeyParamItem("key", key.DbID, key.ID);
    if (gen == 3) return keyItem;
    return "SOL_ID=" + solId + (keyItem.empty() ? "" : "," + keyItem);
}

std::string SearchClassParams(int gen, const std::string& solId, const std::string& text) {
    const std::string pairs = QuotedPair("text=" + TrimSearchText(text)) + ",match=all,scope=label";
    return gen == 3 ? pairs : "SOL_ID=" + solId + "," + pairs;
}

// With a gen other than 3, a row of the right place still stays hidden when its key belongs
// elsewhere: DbID 5 under solId 7 does not show.
bool SecondListRowShown(int gen, int rowPlace, int chosenPlace, const TRPL_KEY& key, int64_t solId) {
    return rowPlace == chosenPlace && (gen == 3 || key.DbID == solId);
}

std::string ClassSearchResultsFile(const TConnectionRec* connection, int solId) {
    return (std::filesystem::path(ClientFolders().DesktopsFolder) / (ConnectionFileName(connection, solId) + ".scc"))
        .string();
}

bool SaveClassSearchResults(const std::string& fileName, const std::vector<TClassData>& rows) {
    try {
        if (rows.empty()) {
            // Removing a file that is not there sets no error, so saving no rows succeeds whether
            // or not results were saved before.
            std::error_code ec;
            std::filesystem::remove(fileName, ec);
            return !ec;
        }
        TIniDocument ini;
        // 1500 rows give sections "0" to "999"; the rest are dropped without a sign to the caller.
        const size_t count = std::min(rows.size(), kMaxSavedClassResults);
        for (size_t i = 0; i < count; ++i) {
            const TClassData& row = rows[i];
            const std::string section = std::to_string(i);
            ini.WriteInteger(section, "KeyDB", static_cast<int32_t>(row.Key.DbID));
            ini.WriteInteger(section, "KeyID", static_cast<int32_t>(row.Key.ID));
            ini.WriteString(section, "Name", ClassPickerOneLine(row.Name));
            ini.WriteString(section, "Note", ClassPickerOneLine(row.Note));
            ini.WriteInteger(section, "iKeyDB", static_cast<int32_t>(row.IconKey.DbID));
            ini.WriteInteger(section, "iKeyID", static_cast<int32_t>(row.IconKey.ID));
            ini.WriteInteger(section, "state", row.StateFlag);
        }
        return SaveIniInBackground(ini, fileName);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace kx
