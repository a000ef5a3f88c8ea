#include "server/runtime/pool/worker_commands.h"

#include "server/runtime/commands/admin_commands.h"
#include "server/runtime/commands/objects/batch_edit_commands.h"
#include "server/runtime/commands/catalog_commands.h"
#include "server/runtime/commands/class_commands.h"
#include "server/runtime/commands/objects/link_commands.h"
#include "server/runtime/commands/lock_commands.h"
#include "server/runtime/commands/objects/object_commands.h"
#include "server/runtime/commands/objects/object_copy_commands.h"
#include "server/runtime/commands/objects/object_history_commands.h"
#include "server/runtime/commands/objects/object_record_commands.h"
#include "server/runtime/commands/property_def_commands.h"
#include "server/runtime/commands/query_commands.h"
#include "server/runtime/commands/relation_def_commands.h"
#include "server/runtime/commands/reports/report_commands.h"
#include "server/runtime/commands/form_commands.h"
#include "server/runtime/commands/home_page_commands.h"
#include "server/runtime/commands/security_conf_commands.h"
#include "server/runtime/commands/stored_item_commands.h"
#include "server/runtime/commands/update_commands.h"
#include "server/runtime/commands/objects/extended_info_commands.h"
#include "server/runtime/commands/worker_sql_commands.h"
#include "server/runtime/commands/reports/sheet_commands.h"
#include "server/runtime/commands/search_commands.h"
#include "server/runtime/commands/timesheet_commands.h"
#include "server/runtime/commands/dbs_script_commands.h"
#include "server/runtime/commands/view_form_commands.h"


namespace kx {

void TWorkerCommandTable::Add(std::string name, TWorkerHandler handler) {
    handlers_.insert_or_assign(std::move(name), std::move(handler));
}

void TWorkerCommandTable::AddPair(std::string deleteName, std::string removeName,
                                  std::function<bool(TThrDMWorker&, bool purge)> handler) {
    Add(std::move(deleteName), [handler](TThrDMWorker& w) { return handler(w, false); });
    Add(std::move(removeName), [handler](TThrDMWorker& w) { return handler(w, true); });
}

const TWorkerHandler* TWorkerCommandTable::Find(std::string_view name) const {
    const auto it = handlers_.find(std::string(name));
    return it == handlers_.end() ? nullptr : &it->second;
}

const TWorkerCommandTable& DefaultWorkerCommands() {
    static const TWorkerCommandTable table = [] {
        TWorkerCommandTable t;
        AddSqlCommands(t);
        AddAdminCommands(t);
        AddQueryCommands(t);
        AddObjectCommands(t);
        AddObjectCopyCommands(t);
        AddCatalogCommands(t);
        AddLinkCommands(t);
        AddObjectHistoryCommands(t);
        AddClassCommands(t);
        AddPropertyDefCommands(t);
        AddRelationDefCommands(t);
        AddLockCommands(t);
        AddObjectRecordCommands(t);
        AddBatchEditCommands(t);
        AddSecurityConfCommands(t);
        AddStoredItemCommands(t);
        AddReportCommands(t);
        AddUpdateCommands(t);
        AddExtendedInfoCommands(t);
        AddSheetCommands(t);
        AddSearchCommands(t);
        AddFormCommands(t);
        AddHomePageCommands(t);
        AddTimeSheetCommands(t);
        AddDbsScriptCommands(t);
        AddViewFormCommands(t);
        return t;
    }();
    return table;
}

}  // namespace kx
