// The daemon's record information commands on the session platform: the
// key of an object by its path, the details of a class, the keys of the
// deleted objects, the wizard's store-card and interval values and the
// database's users and version. They read only: nothing is journalled.
#include <sstream>
#include <string>

#include "common/text/param_list.h"
#include "server/platform/platform.h"
#include "server/runtime/daemon/client_session.h"
#include "server/runtime/routing/server_commands.h"

namespace kx {
namespace {

// The complex data file is also routed by the hash of the name its older
// clients send, which is not known.
constexpr int32_t kComplexDataFileHash = 715380389;

}  // namespace

void TServerCommands::AddRecordInfoCommands(TCommandRoutes& routes) {
    const TLineHandler complexDataFile = [this](TWSClientInstance& s, const TRequestLine& l) {
        const StringList list = ParseParamsText(l.Params);
        std::string table = ParamValue(list, "table");
        std::erase(table, ',');
        TRPL_KEY key;
        ParseKeyValue(ParamValue(list, "key"), key.DbID, key.ID);
        if (table.empty() || key.IsEmpty()) {
            s.SendReply("commandFail", "Invalid parameter list", l.RequestId);
            return;
        }
        std::ostringstream out;
        std::string text;
        if (!RequirePlatform(s).GetComplexDataFile(table, key, text, out)) {
            s.SendReply("commandFail", text, l.RequestId);
            return;
        }
        s.SendStream(out.str(), "complex_data_file " + l.Params, TStreamKind::PackWhenCompressed, l.RequestId);
        if (!text.empty()) s.SendReply("commandWarning", text, l.RequestId);
    };
    routes.Add(LineRoute("getComplexDataFile", complexDataFile));
    routes.AddHash(kComplexDataFileHash, LineRoute({}, complexDataFile));
    routes.Add(LineRoute("getObjectKeyByPath", [this](TWSClientInstance& s, const TRequestLine& l) {
        std::string text = l.Params, error;
        if (RequirePlatform(s).ObjectKeyByPath(text, error)) s.SendReply("objectKeyByPath", text, l.RequestId);
        else s.SendReply("commandFail", error, l.RequestId);
    }));
    routes.Add(LineRoute("GetClassDetail", [this](TWSClientInstance& s, const TRequestLine& l) {
        StringList list = ParseParamsText(l.Params);
        std::string error;
        if (RequirePlatform(s).GetClassDetail(list, error) && error.empty())
            s.SendReply("ClassDetail", JoinCommaQuoted(list), l.RequestId);
        else s.SendReply("commandFail", error, l.RequestId);
    }));
    // The operation's text is not sent: no keys read as none deleted.
    routes.Add(LineRoute("getDeletedObjectsBinary", [this](TWSClientInstance& s, const TRequestLine& l) {
        std::ostringstream out;
        std::string error;
        RequirePlatform(s).GetDeletedObjectsBinary(l.Params, out, error);
        if (out.str().empty()) s.SendReply("deletedObjectsBinary", "none", l.RequestId);
        else s.SendStream(out.str(), "deletedObjectsBinary", TStreamKind::PackWhenCompressed, l.RequestId);
    }));
    // A class key wins; without one the object's key names the class.
    routes.Add(LineRoute("getNewFormInfo", [this](TWSClientInstance& s, const TRequestLine& l) {
        const StringList list = ParseParamsText(l.Params);
        const std::string classKey = ParamValue(list, "ckey");
        const bool objectKey = classKey.empty();
        TRPL_KEY key;
        ParseKeyValue(objectKey ? ParamValue(list, "key") : classKey, key.DbID, key.ID);
        std::ostringstream out;
        std::string error;
        if (RequirePlatform(s).GetNewFormInfo(out, key, error, objectKey))
            s.SendStream(out.str(), "newFormInfo " + l.Params, TStreamKind::PackWhenCompressed, l.RequestId);
        else s.SendReply("commandFail", error, l.RequestId);
    }));
    routes.Add(LineRoute("getBOInfo", [this](TWSClientInstance& s, const TRequestLine& l) {
        const StringList list = ParseParamsText(l.Params);
        TRPL_KEY source, destination;
        ParseKeyValue(ParamValue(list, "srcKey"), source.DbID, source.ID);
        ParseKeyValue(ParamValue(list, "dstKey"), destination.DbID, destination.ID);
        std::ostringstream out;
        std::string error;
        if (RequirePlatform(s).GetBOInfo(out, source, error, destination))
            s.SendStream(out.str(), "BOInfo " + l.Params, TStreamKind::PackWhenCompressed, l.RequestId);
        else s.SendReply("commandFail", error, l.RequestId);
    }));
    // Always a document: a failure leaves what was written before it.
    routes.Add(LineRoute("getDatabaseInfo", [this](TWSClientInstance& s, const TRequestLine& l) {
        std::ostringstream out;
        std::string error;
        RequirePlatform(s).GetDatabaseInfo(out, l.Params, !s.GuiActive(), error);
        s.SendStream(out.str(), "DatabaseInfo", TStreamKind::PackWhenCompressed, l.RequestId);
    }));
}

}  // namespace kx
