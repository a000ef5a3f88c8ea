// TFilterEngine4: the detail statements of columns that the object select
// does not join, and the key check every keyed column makes per row.
#include <cstdlib>

#include "common/logging/errors.h"
#include "common/text/text_case.h"
#include "server/db/db_errors.h"
#include "server/engines/filter_detail_query.h"
#include "server/engines/filter_engine4.h"
#include "server/engines/filter_engine4_run.h"
#include "server/platform/engine_hooks.h"
#include "server/platform/platform.h"

namespace kx {

bool TFilterEngine4::KeyUsable(TRun& run, int i) {
    TFilterColumn& c = run.tpl.GetColumn(i);
    const TRPL_KEY key = ResolveKey(IsRelationPropertyColumnTag(c.Tag) ? c.SecondKey : c.Key);
    if (key.ID != 0 || c.SubKind == fskCustom) return true;
    messages_.push_back(run.tpl.IsSQLOnly() ? "FILTER DATA: Sloupec " + c.Tag + " neodpovídá SQL dotazu."
                                            : "FILTER DATA: " + c.Tag + ", invalid key \"" + c.Key + "\"");
    return false;
}

TIBSQL* TFilterEngine4::DetailQuery(TRun& run, int i) {
    if (run.detail[i]) return run.detail[i].get();
    TFilterColumn& c = run.tpl.GetColumn(i);
    const bool relationProperty = IsRelationPropertyColumnTag(c.Tag);
    const int64_t I = ResolveKey(relationProperty ? c.SecondKey : c.Key).ID;
    const int64_t R = ResolveKey(c.Key).ID;
    std::string sql;
    try {
        sql = ColumnDetailSQL(c, I, R, FilterExtensionLists().Columns, run.macroCounter, run.columnMacros[i]);
    } catch (const std::exception& e) {
        messages_.push_back("FILTER DATA: " + c.Tag + ", " + OneLineError(e.what()));
        return nullptr;
    }
    auto q = std::make_unique<TIBSQL>(p_.Database.get(), p_.Transaction.get());
    q->SetSQL(sql);
    try {
        q->Prepare();
    } catch (const std::exception& e) {
        messages_.push_back("FILTER DATA: " + c.Tag + ", invalid column SQL " + std::string(ExceptionClassName(e)) +
                            ": " + OneLineError(e.what()));
        return nullptr;
    }
    run.detail[i] = std::move(q);
    return run.detail[i].get();
}

void TFilterEngine4::BindDetail(TRun& run, TIBSQL& d, int i) {
    static const char* kRowFields[] = {"SOL_ID",     "OBJECT_ID",  "PARENT_ID", "CSOL_ID",   "CLASS_ID",
                                       "ICON_ID",    "NAME",       "CLASS_NAME", "ORDER_ID", "NOTE",
                                       "LOCKED_UN",  "STATE_FLAG", "SYSTEM_FLAG", "HAS_ACCESS", "HAS_P_ACCESS"};
    TIBSQL& row = *run.main;
    const TFilterColumn& column = run.tpl.GetColumn(i);
    TIBXSQLDA& params = d.Params();
    for (int k = 0; k < params.GetCount(); ++k) {
        TIBXSQLVAR& p = params[k];
        const std::string name = AsciiUpperCase(p.GetName());
        const int field = row.GetFieldIndex(name);
        if ((name == "OBJECT_ID" || name == "SOL_ID") && field >= 0) {
            p.SetAsInt64(row.Fields(field).GetAsInt64());
            continue;
        }
        bool fixed = false;
        for (const char* f : kRowFields)
            if (name == f && field >= 0) {
                p.SetAsString(row.Fields(field).GetIsNull() ? std::string() : row.Fields(field).GetAsString());
                fixed = true;
            }
        if (fixed) continue;
        const auto reference = FindParamValue(run.columnMacros[i], name);
        if (!reference) throw EKxError("Unknown param " + name + " for sql column " + column.Tag);
        if (TFilterColumn* other = run.tpl.FindColumnByText(*reference)) {
            int index = 0;
            while (index < run.tpl.GetColumnCount() && &run.tpl.GetColumn(index) != other) ++index;
            if (!run.processed[index])
                throw EKxError("Column " + other->Tag + " is not processed yet.(Param " + *reference + ")");
            if (other->Tag == "RELATION") p.SetAsInt64(std::strtoll(run.current[index].c_str(), nullptr, 10));
            else p.SetAsString(run.current[index]);
            continue;
        }
        std::string keyText;
        if (run.tpl.FindConditionKey(*reference, keyText)) {
            p.SetAsString(keyText);
            continue;
        }
        throw EKxError("Unknown param $[" + *reference + "] for sql column " + column.Tag);
    }
}

}  // namespace kx
