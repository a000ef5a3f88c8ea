/*
 * Builds the duplicate, rights and copy-rights requests for object rows and answers small
 * questions an object list has about them. SendDuplicateCommand takes the solution parameter from
 * the window, MakeDuplicateCommand picks the one-key or many-key form, and the result goes out as
 * a plain command or, when it carries Data, as a stream. Nothing is kept between calls: the copy
 * options are read from KartexConf() whenever a command is built.
 */
#include "client/ui/objects/object_row_commands.h"

#include <algorithm>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/outlook/outlook_setting.h"
#include "client/core/session/open_databases.h"
#include "client/core/session/session_rows.h"
#include "client/ui/framework/qvc_form.h"
#include "common/text/str_utils.h"

namespace kx {
namespace {

// The copy options as the duplicate commands carry them, from the number of copies on.
std::string CopyChoicesText(int copies) {
    const TKartexConf& conf = KartexConf();
    const auto flag = [](bool on) { return on ? "1" : "0"; };
    // The text has no leading comma, so the caller adds one. With only PasteProps on and two
    // copies it reads "properties=1,relations=0,relprops=0,children=0,copies=2".
    return std::string("properties=") + flag(conf.PasteProps) + ",relations=" + flag(conf.PasteRels) +
           ",relprops=" + flag(conf.PasteRelProps) + ",children=" + flag(conf.PasteChildren) +
           ",copies=" + std::to_string(copies);
}

std::string CopyKeyParam(const char* name, const TRPL_KEY& key) {
    // The quotes enclose the name as well as the key, which makes the pair one quoted item of the
    // parameter list.
    return "\"" + std::string(name) + "=" + KeyToStr(key) + "\"";
}

}  // namespace

TDuplicateCommand MakeDuplicateCommand(const TRPL_KEYS& keys, const TRPL_KEY& parentKey, int copies, int levelIndex,
                                       const std::string& sol) {
    // A count of 0 or below is raised to 1 here, whatever the caller passed.
    const std::string tail = "levelIndex=" + std::to_string(levelIndex) + "," + CopyChoicesText(std::max(1, copies));
    if (keys.size() == 1)
        return {"duplicateObject", CopyKeyParam("parentKey", parentKey) + "," + CopyKeyParam("key", keys.front()) +
                                       "," + tail + sol,
                {}};
    // The rows name the objects by RPL_GUID_DB and RPL_GUID_ID in both generations.
    return {"duplicateObjects", CopyKeyParam("parentKey", parentKey) + "," + tail, KeyRowsDataSet(keys, false)};
}

void SendDuplicateCommand(TQVC_Form& window, const TRPL_KEYS& keys, const TRPL_KEY& parentKey, int copies,
                          int levelIndex) {
    std::string sol;
    window.AddSolIdParam(0, sol);
    const TDuplicateCommand command = MakeDuplicateCommand(keys, parentKey, copies, levelIndex, sol);
    // Data is what tells the two forms apart: the one-key command leaves it empty because its key
    // is already in Params.
    if (command.Data.empty())
        window.SendCommand(command.Command, command.Params);
    else
        window.SendStream(command.Data, command.Command, command.Params);
}

int CopiesFromText(const std::string& text) {
    const std::string trimmed = TrimWhiteSpace(text);
    try {
        size_t used = 0;
        const int copies = std::stoi(trimmed, &used);
        // stoi stops at the first character that is no digit, so the length it used must match the
        // whole text: "3x" uses 1 of 2 characters and gives 1, " 12 " is trimmed and gives 12,
        // "-4" is raised to 1.
        return used == trimmed.size() ? std::max(1, copies) : 1;
    } catch (const std::exception&) {
        // Empty text and numbers too large for an int end here too, since stoi throws for both.
        return 1;  // not an integer
    }
}

std::unique_ptr<TOMS_Request> SecurityObjectRequest(const TRPL_KEY& key, const std::string& title) {
    auto request = std::make_unique<TOMS_Request>("securityObject");
    // The key goes out as two plain numbers, for example "key=5,12" for DbID 5 and ID 12.
    request->Params.push_back("key=" + std::to_string(key.DbID) + "," + std::to_string(key.ID));
    request->Params.push_back("title=" + title);
    return request;
}

bool CopySecurityToRows(TKartexOpenDatabase& session, const TRPL_KEY& source, const TRPL_KEYS& rows) {
    TRPL_KEYS targets;
    for (const TRPL_KEY& key : rows)
        if (!key.IsEmpty() && key != source) targets.push_back(key);
    // The session is not called without a target; a true result only says that the call was made.
    if (targets.empty()) return false;
    session.CopySecurityRights("objects", source, targets);
    return true;
}

bool OffersOutlookSync(const TKartexOpenDatabase* session, const TRPL_KEY& focusedClass,
                       const TRPL_KEYS& selectedClasses) {
    // Without a session the setting is null as well, so the one test below covers both cases.
    const TOutlSyncSetting* setting = session ? session->OutlookSetting.get() : nullptr;
    if (!OutlookAvailable || !setting) return false;
    // With fewer than two classes selected the focused class alone decides, and the selection is
    // not looked at.
    if (selectedClasses.size() < 2) return setting->HasSyncClass(focusedClass);
    return std::any_of(selectedClasses.begin(), selectedClasses.end(),
                       [setting](const TRPL_KEY& c) { return setting->HasSyncClass(c); });
}

std::string DatabaseIdentity(const TConnectionRec* connection) {
    return connection ? connection->Server.str() + "_" + connection->Alias.str() : std::string();
}

std::string ObjectDisplayName(const TObjectData& data, bool v4) {
    // Trimming removes the space that would be left over when the class name or the name is empty.
    return v4 ? data.Name : TrimWhiteSpace(data.ClassName + " " + data.Name);
}

}  // namespace kx
