#include "server/platform/objects/locked_objects.h"

#include <ostream>
#include <set>
#include <string>

#include "common/records/dataset_writer.h"
#include "server/db/ib_sql.h"
#include "server/db/ib_xsqlvar.h"
#include "server/platform/objects/object_readable.h"
#include "server/platform/platform.h"
#include "server/platform/sql/object_sql.h"

namespace kx {
namespace {

// An object stands in the tree of each solution that holds it; a lock is the
// object's own, so it is listed once, seen from its first solution.
constexpr const char* kLockedObjects =
    "select T.SOL_ID, O.OBJECT_ID, O.NAME, O.CSOL_ID, O.CLASS_ID, O.ICON_ID, O.STATE_FLAG from OBJECTS O "
    "join OBJECT_TREE T on T.OBJECT_ID = O.OBJECT_ID where O.LOCKED_SID is not null order by O.OBJECT_ID, T.SOL_ID";

}  // namespace

void WriteLockedObjects(TPlatform& p, std::ostream& out) {
    std::string document;
    TDataSetWriter writer(document);
    writer.BeginDocument();
    if (p.Is4x()) {
        TPlatformSQL q(p, kLockedObjects);
        q.ExecQuery();
        std::set<int64_t> listed;
        for (; !q.Eof(); q.Next()) {
            const int64_t sol = q.Fields(0).GetAsInt64(), id = q.Fields(1).GetAsInt64();
            if (listed.count(id)) continue;
            // The rights procedure runs while the cursor stays open.
            if (ObjectReadable(p, sol, {sol, id}) != TObjectReadable::Readable) continue;
            listed.insert(id);
            writer.BeginRow();
            writer.WriteIntegerField("SOL_ID", sol);
            writer.WriteIntegerField("OBJECT_ID", id);
            const std::string name = q.Fields(2).GetIsNull() ? std::string() : q.Fields(2).GetAsString();
            writer.WriteField({"NAME", TDataSetFieldType::String, name, false});
            writer.WriteIntegerField("CSOL_ID", q.Fields(3).GetAsInt64());
            writer.WriteIntegerField("CLASS_ID", q.Fields(4).GetAsInt64());
            writer.WriteIntegerField("ICON_ID", q.Fields(5).GetIsNull() ? 0 : q.Fields(5).GetAsInt64());
            writer.WriteIntegerField("STATE_FLAG", q.Fields(6).GetIsNull() ? 0 : q.Fields(6).GetAsInt64());
            writer.EndRow();
        }
        q.Close();
    }
    writer.EndDocument();
    out << document;
}

}  // namespace kx
