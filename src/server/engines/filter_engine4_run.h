#pragma once
// The state of one filter run, shared by the files of TFilterEngine4.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/records/dataset_writer.h"
#include "common/templates/filters/filter_template.h"
#include "server/db/ib_sql.h"
#include "server/engines/filter_engine4.h"
#include "server/platform/sql/object_sql.h"

namespace kx {

struct TFilterEngine4::TRun {
    TFilterTemplate tpl;
    // A non-administrator's hand-written SQL runs on his own connection, in a
    // read-only transaction there (before main, so that main goes first).
    bool userSql = false;
    std::unique_ptr<TOwnTransaction> userTransaction;
    std::unique_ptr<TIBSQL> main;
    std::unique_ptr<TDataSetWriter> w;
    StringList selectList, extraFields, joins, where;
    std::vector<std::string> aliases;
    std::vector<bool> failed;
    StringList usedAliases;
    bool needHistory = false;
    std::vector<TMacroParam> macros;
    std::vector<std::pair<std::string, std::string>> bound;
    int hasAccess = -1, hasPAccess = -1, objectId = -1;
    std::string lastObjectId;
    int rows = 0;
    // Tree mode.
    bool tree = false;
    std::string anchor;
    std::vector<std::pair<int, int>> colKinds;  // kind, special kind
    StringList colValues, firstVals;
    std::vector<long double> colAvg;
    bool hasSummary = false, haveFirst = false;
    // Per column: the detail statement, its macro list, the current value
    // and whether this row has handled it.
    std::vector<std::unique_ptr<TIBSQL>> detail;
    std::vector<StringList> columnMacros;
    StringList current;
    std::vector<bool> processed;
    int macroCounter = 0;
};

}  // namespace kx
