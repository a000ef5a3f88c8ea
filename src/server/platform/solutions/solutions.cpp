// The solution list a client caches, and the version row of the database.
#include <ostream>
#include <string>

#include "common/records/db_version_sql.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/records/dataset_writer.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/db/provider_abi.h"
#include "server/db/value_text.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/record_batch.h"

namespace kx {

namespace {

// Installed solutions (id 0 is the common part, never a solution of its
// own) that the connection's user may open: a missing rights row allows.
constexpr const char* kSolutionsSql =
    "select S.SOL_ID, S.LAST_UPDATE, S.SOL_VERSION, S.MIN_RTM_VERSION, S.NAME, S.SHORTNAME, S.TXT_DB, S.ICON, "
    "S.NOTE from SOLUTIONS S left join USER_SECURITY_SOLUTIONS SS on SS.SOL_ID = S.SOL_ID where S.SOL_ID > 0 and "
    "S.INSTALL_HASH is not null and coalesce(SS.R_ACCESS, 1) = 1 "
    "order by S.NAME, S.SOL_ID";

void WriteTextElement(TDataSetWriter& writer, std::string_view name, std::string_view text) {
    writer.WriteField({name, TDataSetFieldType::String, text, false}, false);
}

// One SOLUTION element; a solution the client holds with this stamp gets
// its attributes only, so that the client keeps its cached details.
void WriteSolution(TDataSetWriter& writer, TIBSQL& q, const StringList& cached) {
    const std::string sol = std::to_string(q.Fields(0).GetAsInt64());
    const std::string lastUpdate =
        q.Fields(1).GetIsNull() ? std::string() : DbDateTimeToText(q.Fields(1).GetAsDateTime(), KX_DT_DATETIME);
    writer.BeginElement("SOLUTION", {{"sol", sol}, {"last_update", lastUpdate}});
    const std::optional<std::string> held = FindParamValue(cached, sol);
    if (!held || *held != lastUpdate || lastUpdate.empty()) {
        WriteTextElement(writer, "VERSION", FieldText(q.Fields(2)));
        WriteTextElement(writer, "RTM_VER", FieldText(q.Fields(3)));
        WriteTextElement(writer, "NAME", FieldText(q.Fields(4)));
        WriteTextElement(writer, "SHORTNAME", FieldText(q.Fields(5)));
        WriteTextElement(writer, "TXT_DB", FieldText(q.Fields(6)));
        WriteTextElement(writer, "ICON", q.Fields(7).GetIsNull() ? std::string() : EncodeBase64(q.Fields(7).GetAsString()));
        WriteTextElement(writer, "NOTE",
                         q.Fields(8).GetIsNull() ? std::string() : EncodeCp1250Base64(q.Fields(8).GetAsString()));
    }
    writer.EndElement();
}

}  // namespace

bool TPlatform::GetSolutionList(const std::string& params, std::ostream& out, std::string& text) {
    text.clear();
    if (!Is4x()) {
        text = "NOT_SUPPORTED";
        return false;
    }
    // "type=cache" with one "SOL_ID=last_update" pair per solution the client holds.
    const StringList list = ParseParamsText(params);
    const StringList cached = SameTextAscii(ParamValue(list, "type"), "cache") ? list : StringList();
    bool ok = false;
    TOwnTransaction transaction(*this);
    try {
        TIBSQL q(Database.get(), Transaction.get());
        q.SetSQL(kSolutionsSql);
        q.Prepare();
        q.ExecQuery();
        std::string document;
        TDataSetWriter writer(document);
        writer.BeginDocument("SOLUTIONS", {{"db_type", DBType}});
        for (; !q.Eof(); q.Next()) WriteSolution(writer, q, cached);
        writer.EndDocument();
        q.Close();
        out << document;
        ok = true;
    } catch (const std::exception& e) {
        text = OneLineError(e.what());
    }
    return transaction.FinishRead(ok, text);
}

bool TPlatform::GetDBInfo(const std::string&, std::string& replyText, std::string& errorText) {
    replyText.clear();
    errorText.clear();
    bool ok = false;
    TOwnTransaction transaction(*this);
    try {
        TIBSQL q(Database.get(), Transaction.get());
        q.SetSQL("select * from DBVERSION");
        q.Prepare();
        q.ExecQuery();
        if (q.Eof()) {
            errorText = kNoMatchingRecord;
        } else {
            ParamsTextBuilder pairs;
            for (int i = 0; i < q.FieldCount(); ++i)
                pairs.Add(AsciiUpperCase(q.Fields(i).GetName()), FieldText(q.Fields(i)));
            replyText = pairs.Text();
            ok = true;
        }
        q.Close();
    } catch (const std::exception& e) {
        errorText = OneLineError(e.what());
    }
    return transaction.FinishRead(ok, errorText);
}

bool TPlatform::SetDBInfo(const std::string& params, std::string& replyText, std::string& errorText) {
    replyText.clear();
    const StringList list = ParseParamsText(params);
    const std::string use = ParamValue(list, "DBTYPE");
    if (IndexOfParam(list, "DBTYPE") < 0 || !(use.empty() || use == "DATA" || use == "SMP" || use == "TEST")) {
        errorText = "Invalid parameter list";
        return false;
    }
    const bool ok = RunInOwnTransaction(*this, errorText, false, [&] {
        std::vector<std::pair<std::string, std::string>> row;
        {
            TIBSQL q(Database.get(), Transaction.get());
            q.SetSQL("select * from DBVERSION");
            q.ExecQuery();
            if (q.Eof()) {
                errorText = kNoMatchingRecord;
                return false;
            }
            for (int i = 0; i < q.FieldCount(); ++i)
                row.emplace_back(AsciiUpperCase(q.Fields(i).GetName()), FieldText(q.Fields(i)));
            q.Close();
        }
        for (auto& [name, value] : row)
            if (name == "DBTYPE") value = use;
        int64_t isTable = 0;
        if (SelectInt(*this, kIsDbVersionTableSql, isTable) && isTable == 1)
            ExecCount(*this, "update DBVERSION set DBTYPE = " + SqlQuoted(use));
        else
            ExecCount(*this, DbVersionProcedureSql(row));
        return true;
    });
    if (ok) DBType = use;
    return ok;
}

}  // namespace kx
