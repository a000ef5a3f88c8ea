#include "server/runtime/commands/objects/extended_info_commands.h"

#include <filesystem>
#include <ostream>

#include "common/xml/xml_markup.h"
#include "server/platform/objects/extended_info.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/services/update_checker.h"
#include "server/runtime/pool/worker_commands.h"
#include "server/runtime/pool/worker_params.h"

namespace kx {

namespace {

// One UPDATE per planned download; FILE only when the setup is there.
std::string DownloadedUpdates(const TUpdateFolders& folders) {
    TDPVList list;
    list.LoadFromXML(folders.data + "downloads.xml");
    std::string markup;
    for (const TDownloadSnapshot& s : list.Snapshot()) {
        markup += "<UPDATE pid=\"" + std::to_string(s.pid) + "\" version=\"" + XmlAttrValue(s.version) + "\"><URL>" +
                  XmlEscapeText(s.url) + "</URL>";
        if (!s.response.empty() && std::filesystem::is_regular_file(folders.download + s.response) &&
            std::filesystem::path(s.response).filename() == s.response)
            markup += "<FILE>" + XmlEscapeText(s.response) + "</FILE>";
        markup += "</UPDATE>";
    }
    return markup;
}

}  // namespace

void AddExtendedInfoCommands(TWorkerCommandTable& t) {
    AddStreamCommand(t, "getExtendedInfo", "extendedInfo",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
                         TPlatform& p = *w.Platform();
                         if (!p.Is4x()) {
                             e = "NOT_SUPPORTED";
                             return false;
                         }
                         const StringList params = WorkerParams(w);
                         const int64_t sol = IntParam(params, "SOL_ID", 0);
                         TOwnTransaction transaction(p);
                         std::string document;
                         bool ok = false;
                         try {
                             WriteExtendedInfo(p, sol, ParamValue(params, "langid"),
                                               DownloadedUpdates(TUpdateFolders::Default()), document);
                             ok = true;
                         } catch (const std::exception& x) {
                             e = x.what();
                         }
                         if (!transaction.FinishRead(ok, e)) return false;
                         out << document;
                         return true;
                     });
}

}  // namespace kx
