/*
 * Runs a filter template and writes the matching objects as an XML sheet, plain or as a tree grid.
 * The public calls read the parameters through StartSheet, then Execute does the work inside a
 * read-only transaction. It describes the columns first, because that step collects the joins and
 * fields that BuildSQL puts into the statement; then it binds the condition inputs, and FetchRows
 * writes row by row. TRun carries the state of one run, while messages_, params_ and solId_ belong
 * to the engine. A message collected before the main statement keeps it from running.
 */
#include "server/engines/filter_engine4.h"

#include "common/text/str_utils.h"
#include "server/engines/filter_engine4_run.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>

#include "common/records/dataset_writer.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "server/db/db_errors.h"
#include "server/engines/filter_conditions.h"
#include "server/platform/engine_hooks.h"
#include "server/platform/objects/object_readable.h"
#include "server/engines/filter_operators.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/sql_field_types.h"

namespace kx {

namespace {

constexpr const char* kReadOnlyRunRefused =
    "FILTER: a transaction is open; a template runs only in a read-only transaction of its own";

bool IsPropertyTag(const std::string& tag) {
    return tag == "PROPERTY" || tag == "PROPERTY_DATA" || tag == "PROPERTY_DATATO";
}
// A prefix test, so it also covers the _DATA and _DATATO forms; the plain RELATION tag does not
// match and needs its own branch.
bool IsRelationPropertyTag(const std::string& tag) { return tag.rfind("RELATION_PROPERTY", 0) == 0; }

std::string SubKindText(uint8_t subKind) {
    return subKind == fskParent ? "parent" : subKind == fskCustom ? "custom" : "";
}

// Strips spaces, CR and LF but leaves a trailing comma, which BuildSelectPart counts on when it
// removes the last character of the field list.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \r\n") - first + 1);
}

std::string JoinLines(const StringList& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// The object fields a plain column may name, and how the select reads them.
std::string PlainFieldLine(const std::string& tag) {
    static const char* kObject[] = {"OBJECT_ID", "LAST_UPDATE", "LAST_UPDATE_UN", "CSOL_ID", "CLASS_ID",
                                    "ICON_ID",   "NAME",        "NOTE",           "LOCKED_UN", "R_SECURED",
                                    "STATE_FLAG", "SYSTEM_FLAG", "FLAG_DB"};
    static const char* kTree[] = {"SOL_ID", "PARENT_ID", "ORDER_ID", "LOCATED", "LOCATED_UN"};
    // Both path columns are subselects on the tree row, so they add no join and cannot multiply
    // the rows. The two backslashes are one character in the SQL.
    if (tag == "FULL_PATH") return ",(select path from object_path(OT.SOL_ID,OT.PARENT_ID,' ','\\')) as " + tag;
    if (tag == "PARENT_PATH") return ",(select name from objects_by_key(OT.SOL_ID,OT.PARENT_ID)) as " + tag;
    for (const char* t : kObject)
        if (tag == t) return ",O." + tag;
    for (const char* t : kTree)
        if (tag == t) return ",OT." + tag;
    if (tag == "CLASS") return ",OC.name as " + tag;
    // OTH is joined only when needHistory is set, so BuildSQL must raise that flag for CREATED and
    // CREATED_UN.
    if (tag == "CREATED") return ",OTH.located as " + tag;
    if (tag == "CREATED_UN") return ",OTH.located_un as " + tag;
    // An empty line tells BuildSQL that the tag is unknown, which it reports as a message.
    return {};
}

// The fields the fixed select list reads already: a second copy would give
// the result two fields of one name.
bool InFixedSelectList(const std::string& tag) {
    static const char* kFixed[] = {"SOL_ID",   "OBJECT_ID",  "PARENT_ID", "CSOL_ID",   "CLASS_ID",   "ICON_ID",
                                   "NAME",     "ORDER_ID",   "NOTE",      "LOCKED_UN", "STATE_FLAG", "SYSTEM_FLAG"};
    for (const char* f : kFixed)
        if (tag == f) return true;
    return false;
}

}  // namespace


TFilterEngine4::TFilterEngine4(TPlatform& platform) : p_(platform), clock_([] { return Now(); }) {}

// Reads each part of a key as $SOL_ID, then as a name in params_, then as a number. With solution
// 3, "$SOL_ID,7" gives {3, 7}, and "7" alone gives {0, 7}. Text that is no whole number becomes 0,
// which DescribePropertyColumn rejects as an invalid key.
TRPL_KEY TFilterEngine4::ResolveKey(std::string_view text) const {
    const auto part = [&](std::string_view t) -> int64_t {
        if (t == "$SOL_ID") return solId_;
        if (const auto v = FindParamValue(params_, t)) return std::strtoll(v->c_str(), nullptr, 10);
        char* end = nullptr;
        const std::string s(t);
        const long long v = std::strtoll(s.c_str(), &end, 10);
        // The number must reach to the end of the part, so 12x gives 0. A value taken from params_
        // is not held to this: there the leading digits count.
        return end && *end == '\0' ? v : 0;
    };
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {0, part(text)};
    return {part(text.substr(0, comma)), part(text.substr(comma + 1))};
}

std::string TFilterEngine4::MessageLines() const {
    std::string text;
    for (const std::string& m : messages_) text += m + "\r\n";
    return text;
}

bool TFilterEngine4::ReadParams(const std::string& params, bool& diagnostic, std::string& error) {
    const StringList list = ParseParamsText(params);
    const std::string sol = ParamValue(list, "SOL_ID");
    char* end = nullptr;
    solId_ = std::strtoll(sol.c_str(), &end, 10);
    // An empty text has to be tested by itself, since strtoll stops at its end and would let it
    // pass as 0.
    if (sol.empty() || *end != '\0') {
        error = "FILTER: NULL SOL_ID";
        return false;
    }
    diagnostic = ParamValue(list, "SQL") == "1";
    // The engine object may serve several calls, so the macros of the last one must go. Only lines
    // that begin with $ and hold an = are kept, and they are found later by name with the $
    // included.
    params_.clear();
    for (const std::string& line : list)
        if (!line.empty() && line[0] == '$' && line.find('=') != std::string::npos) params_.push_back(line);
    return true;
}

// Clears the output texts before anything can fail, so that a refused call does not return those
// of an earlier one.
bool TFilterEngine4::StartSheet(const std::string& params, bool& diagnostic, std::string& name,
                                std::string& fields, std::string& error, std::string& warning) {
    name.clear();
    fields.clear();
    error.clear();
    warning.clear();
    return ReadParams(params, diagnostic, error);
}

bool TFilterEngine4::GetObjectsSheet(const std::string& templateStream, const std::string& params, std::string& name,
                                     std::string& fields, std::ostream& out, std::string& error,
                                     std::string& warning) {
    bool diagnostic = false;
    if (!StartSheet(params, diagnostic, name, fields, error, warning)) return false;
    if (Execute(templateStream, out, diagnostic, false, {}, {}, name, fields, error)) {
        // In a diagnostic run the messages already stand in the ERROR_MESSAGE element of the
        // sheet, so they are not repeated as a warning.
        if (!diagnostic) warning = MessageLines();
        return true;
    }
    // When collected messages kept the statement from running, Execute may leave error empty; the
    // messages then are the reason for the failure.
    if (error.empty()) error = MessageLines();
    return false;
}

bool TFilterEngine4::GetInlineObjectsSheet(const std::string& templateStream, const std::string& params,
                                           const std::string& anchor, const std::string& subtitle, std::string& name,
                                           std::string& fields, std::string& error, std::ostream& out,
                                           std::string& warning) {
    bool diagnostic = false;
    if (!StartSheet(params, diagnostic, name, fields, error, warning)) return false;
    // A non-empty location marks a stored template. Its parameters are kept for
    // MainStatementPlatform, which then asks for the platform of that template and not for the
    // client's.
    if (!ParamValue(ParseParamsText(params), "location").empty()) storedParams_ = params;
    // The diagnostic argument is fixed to false, so SQL=1 among the parameters has no effect on a
    // tree grid.
    if (Execute(templateStream, out, false, true, anchor, subtitle, name, fields, error)) {
        warning = MessageLines();
        return true;
    }
    if (error.empty()) error = MessageLines();
    return false;
}

// Writes the whole document around one run. Errors of preparing and executing are caught one by
// one, so the document is still closed and, in a diagnostic run, still shows the SQL and the
// parameters bound so far. True means that the rows were fetched or that the run was diagnostic.
bool TFilterEngine4::Execute(const std::string& templateStream, std::ostream& out, bool diagnostic, bool tree,
                             const std::string& anchor, const std::string& subtitle, std::string& name,
                             std::string& fields, std::string& error) {
    messages_.clear();
    if (templateStream.empty()) {
        error = "Invalid parameter list";
        return false;
    }
    TRun run;
    run.tree = tree;
    run.anchor = anchor;
    bool completed = false;
    // A template's SQL is the client's text: it runs where no write can
    // happen, never in a transaction that someone commits.
    TOwnTransaction transaction(p_, TOwnTransaction::TMode::ReadOnly);
    // With a transaction already open on the platform this one is not owned, and the run would
    // share it; the call is refused before anything is written to out.
    if (!transaction.Owned()) {
        error = kReadOnlyRunRefused;
        return false;
    }
    try {
        run.tpl.LoadFromStream(templateStream);
        run.tpl.SolutionID = solId_;
        name = run.tpl.GetHeader().Name;
        const int count = run.tpl.GetColumnCount();
        // These lists are all indexed by the column number in the template, and column 0, the
        // object's name, has its place in them too.
        run.detail.resize(count);
        run.aliases.assign(count, {});
        run.failed.assign(count, false);
        run.columnMacros.assign(count, {});
        run.current.assign(count, {});
        run.processed.assign(count, false);
        TDataSetWriterOptions options;
        if (XmlIndent()) options.layout = TDataSetLayout::Indented;
        run.w = std::make_unique<TDataSetWriter>(out, options);
        if (tree) {
            TXmlAttributes root{{"title", name},        {"subtitle", subtitle}, {"font-family", "Tahoma"},
                                {"font-size", "8pt"},   {"padding", "2"},       {"range", "all"}};
            if (!anchor.empty()) root.emplace_back("include-anchor", anchor);
            run.w->BeginDocument("TREE_GRID", root);
            WriteHeader(run);
        } else {
            run.w->BeginDocument();
            // Must run before BuildSQL: it fills run.joins, run.extraFields, run.aliases and
            // run.failed, all of which the statement is built from.
            DescribeColumns(run);
        }
        const int sort = run.tpl.GetSortColumn();
        TXmlAttributes sortAttrs{{"column", std::to_string(sort)}};
        if (run.tpl.GetSortDescending()) sortAttrs.emplace_back("descending", "1");
        // The range test has to stand before the access to colKinds, because the template's sort
        // column may lie outside the columns.
        if (tree && sort >= 0 && sort < count && (run.colKinds[sort].first == 1 || run.colKinds[sort].first == 2))
            sortAttrs.emplace_back("data-type", "number");
        run.w->BeginElement("SORT", sortAttrs);
        run.w->EndElement();
        TXmlAttributes group{{"column", std::to_string(run.tpl.GetGroupByColumn())}};
        if (run.tpl.GetGroupByDescending()) group.emplace_back("descending", "1");
        run.w->BeginElement("GROUPBY", group);
        run.w->EndElement();

        std::string sql = run.tpl.IsSQLOnly() ? run.tpl.GetSQL() : BuildSQL(run);
        // Comes after BuildSQL because the built text itself holds $SOL_ID, in the join of
        // OBJECT_TREE. The names and values put into run.macros are bound after Prepare.
        sql = ReplaceFilterMacros(sql, solId_, params_, run.macros);
        lastSQL_ = sql;
        if (diagnostic) {
            run.w->BeginElement("SQL");
            run.w->WriteCData(sql);
            run.w->EndElement();
        }
        // Any message so far, for instance an unknown column, stops the run here. The SQL element
        // is already written, so a diagnostic sheet shows the statement even then.
        TPlatform* on = messages_.empty() ? MainStatementPlatform(run, sql, error) : nullptr;
        if (on) {
            run.main = std::make_unique<TIBSQL>(on->Database.get(), on->Transaction.get());
            run.main->SetSQL(sql);
            bool prepared = false;
            try {
                run.main->Prepare();
                prepared = true;
            } catch (const std::exception& e) {
                // The text gets a backslash and the letter n, not a line break, so the error stays
                // on one line.
                error += "\\nFILTER PREPARE: " + OneLineError(e.what());
            }
            if (prepared) {
                BindMacroParams(*run.main, run.macros);
                for (const TMacroParam& m : run.macros) run.bound.emplace_back(m.Name, m.Value);
                // A template with its own SQL is not built from the condition items, so there are
                // no condition inputs to bind.
                if (!run.tpl.IsSQLOnly())
                    for (int c = 0; c < run.tpl.GetConditionCount(); ++c) {
                        const TConditionItem& item = run.tpl.GetCondition(c);
                        if (item.Kind == cikCondition) BindConditionParams(run, item, c);
                    }
                // Written after the binding and before the execution, so the values can be seen
                // even when the statement fails.
                if (diagnostic) {
                    run.w->BeginElement("SQL_PARAMS");
                    for (const auto& [param, value] : run.bound) {
                        run.w->BeginElement("SQL_PARAM", {{"name", param}});
                        run.w->WriteCData(value);
                        run.w->EndElement();
                    }
                    run.w->EndElement();
                }
                bool executed = false;
                try {
                    run.main->ExecQuery();
                    executed = true;
                } catch (const std::exception& e) {
                    error += "\\nFILTER EXECUTE: " + OneLineError(e.what());
                }
                if (executed) {
                    if (tree) run.w->BeginElement("DATA");
                    FetchRows(run);
                    if (tree) FinishTreeGrid(run, fields);
                    completed = true;
                }
            }
        }
    } catch (const std::exception& e) {
        error += "\\n" + OneLineError(e.what());
    }
    std::string ignored;
    // The user's transaction ends before the outer one. Errors from ending a read go to ignored,
    // so they do not change the result of the run.
    if (run.userTransaction) run.userTransaction->FinishRead(true, ignored);
    transaction.FinishRead(true, ignored);
    // Without a writer nothing has been started in out, as when the template could not be loaded;
    // there is no document to close and error holds the reason.
    if (!run.w) return false;
    // A diagnostic run moves its failure into the document: the element gets the error, or else
    // the messages, and the call then counts as completed with an empty error.
    if (diagnostic) {
        run.w->BeginElement("ERROR_MESSAGE");
        run.w->WriteCData(error.empty() ? MessageLines() : error);
        run.w->EndElement();
        error.clear();
        completed = true;
    }
    run.w->EndDocument();
    return completed;
}

// Chooses whose rights the main statement runs with. SQL built by BuildSQL runs on p_, where the
// select list carries the access flags that FetchRows checks. The template's own SQL runs on the
// platform of the client or of the stored template; null means that neither could be had, and
// Execute then runs nothing.
TPlatform* TFilterEngine4::MainStatementPlatform(TRun& run, const std::string& sql, std::string& error) {
    if (!run.tpl.IsSQLOnly()) return &p_;
    // The text is the user's own, or a stored one its writer's: with their
    // rights, not the server's.
    TPlatform* own = storedParams_.empty() ? p_.ClientSqlPlatform(error)
                                           : p_.TemplateSqlPlatform(storedParams_, "flt", error);
    // When the answer is p_ itself, the transaction opened in Execute serves the statement, and
    // userSql stays false, so RowObjectHidden lets the rows through.
    if (!own || own == &p_) return own;
    own->GuardUserSql(sql);
    run.userSql = true;
    // Kept in the run and not in a local variable, because the statement uses this transaction
    // after the method has returned; Execute ends it.
    run.userTransaction = std::make_unique<TOwnTransaction>(*own, TOwnTransaction::TMode::ReadOnly);
    return own;
}

// Hides a row only on a clear Denied; any other answer shows it. Rows of built SQL and rows
// without an object id are not checked here.
bool TFilterEngine4::RowObjectHidden(TRun& run, const std::string& id) {
    // The columns' values are read with the server's rights: a row of the
    // user's own SQL names an object they may show only when he may read it.
    if (!run.userSql || run.objectId < 0 || id.empty()) return false;
    char* end = nullptr;
    const long long objectId = std::strtoll(id.c_str(), &end, 10);
    return ObjectReadable(p_, solId_, {solId_, objectId}) == TObjectReadable::Denied;
}

void TFilterEngine4::FetchRows(TRun& run) {
    TIBSQL& q = *run.main;
    // A user's SQL need not select these fields. A negative index means that the field is missing,
    // and the test that needs it is skipped.
    run.hasAccess = q.GetFieldIndex("HAS_ACCESS");
    run.hasPAccess = q.GetFieldIndex("HAS_P_ACCESS");
    run.objectId = q.GetFieldIndex("OBJECT_ID");
    for (; !q.Eof(); q.Next()) {
        if (run.hasAccess >= 0 && q.Fields(run.hasAccess).GetAsInt64() != 1) continue;
        if (run.hasPAccess >= 0 && q.Fields(run.hasPAccess).GetAsInt64() != 1) continue;
        const std::string id = run.objectId >= 0 ? q.Fields(run.objectId).GetAsString() : "";
        // Stands before the duplicate test, so a hidden row changes neither the row count nor
        // lastObjectId.
        if (RowObjectHidden(run, id)) continue;
        // The outer joins can return an object several times, once for each value or link; the
        // first row wins. Only neighbours are compared: the ids 5, 5, 7, 5 give rows for 5, 7 and
        // 5. The test on rows keeps a first row with an empty id, which would otherwise equal the
        // initial lastObjectId.
        if (run.objectId >= 0 && run.rows > 0 && id == run.lastObjectId) continue;
        run.lastObjectId = id;
        ++run.rows;
        // False means that a column cannot be read at all, so the later rows would fail the same
        // way and the loop ends. The rows already written stay in the sheet.
        if (!(run.tree ? WriteTreeRow(run) : WriteRow(run))) break;
        if (run.tree) AccumulateRow(run);
    }
    q.Close();
}

// Writes the COLUMNS element and, on the way, lets the two describe methods register joins and
// fields for BuildSQL. Column 0 has no element of its own, and its width goes to COLUMNS. A column
// that cannot be described adds a message and is marked as failed, and the loop goes on, so one
// run reports the problems of all columns.
void TFilterEngine4::DescribeColumns(TRun& run) {
    TFilterTemplate& t = run.tpl;
    const int count = t.GetColumnCount();
    run.aliases.assign(count, {});
    run.failed.assign(count, false);
    TXmlAttributes attrs;
    if (t.GetColumn(0).Width != 0) attrs.emplace_back("width", std::to_string(t.GetColumn(0).Width));
    run.w->BeginElement("COLUMNS", attrs);
    for (int i = 1; i < count; ++i) {
        TFilterColumn& c = t.GetColumn(i);
        TXmlAttributes a;
        if (c.Width != 0) a.emplace_back("width", std::to_string(c.Width));
        try {
            if (c.Kind == fckKeyed && (IsPropertyTag(c.Tag) || IsRelationPropertyTag(c.Tag))) {
                DescribePropertyColumn(run, c, i);
                continue;
            }
            if (c.Kind == fckKeyed && c.Tag == "RELATION") {
                DescribeRelationColumn(run, c, i);
                continue;
            }
            if (c.Kind == fckKeyed) {
                messages_.push_back("FILTER COLUMN: " + c.Tag + ", exception: Undefined tag name.");
                run.failed[i] = true;
                continue;
            }
        } catch (const std::exception& e) {
            messages_.push_back("FILTER COLUMN: " + c.Tag + ", exception:" + OneLineError(e.what()));
            run.failed[i] = true;
            continue;
        }
        if (c.Kind == fckCalculated || c.Kind == fckSummary) a.emplace_back("expr", c.Key);
        if (c.Kind == fckSummary) a.emplace_back("op", c.SecondKey);
        run.w->BeginElement(c.Tag, a);
        if (!c.Caption.empty()) run.w->WriteCData(c.Caption);
        run.w->EndElement();
    }
    run.w->EndElement();
}

// Describes a property or relation property and, for a property, adds the join that reads its
// value in the main statement. The property row is looked up first, since its kind and the
// reader's access become attributes of the element, which have to be known before it begins.
void TFilterEngine4::DescribePropertyColumn(TRun& run, TFilterColumn& c, int index) {
    const bool relation = IsRelationPropertyTag(c.Tag);
    TXmlAttributes a;
    if (c.Width != 0) a.emplace_back("width", std::to_string(c.Width));
    if (!c.Key.empty()) a.emplace_back("key", ReplaceAll(c.Key, "$SOL_ID", std::to_string(solId_)));
    if (relation) a.emplace_back("pkey", ReplaceAll(c.SecondKey, "$SOL_ID", std::to_string(solId_)));
    if (c.SubKind != fskNone) a.emplace_back("sub_kind", SubKindText(c.SubKind));
    // A relation-property column names the relation in key: its property is pkey.
    const TRPL_KEY key = ResolveKey(relation ? c.SecondKey : c.Key);
    if (key.ID == 0) {
        messages_.push_back("FILTER COLUMN: " + c.Tag + ", exception:FILTER COLUMN: " + c.Tag + ", invalid ref-key");
        run.failed[index] = true;
        return;
    }
    const std::string I = std::to_string(key.ID);
    TPlatformSQL q(p_, "select p.PROPERTY_ID,P.NAME,P.KIND,P.SPECIAL_KIND,P.EXTENSION,P.FIXED_VALUES,P.STATE_FLAG, "
                       "p.SYSTEM_FLAG, coalesce(sp.R_SELECT,1) as HAS_ACCESS from properties p  left outer join "
                       "USER_SECURITY_PROPERTIES sp on sp.PROPERTY_ID=p.PROPERTY_ID where "
                       "p.PROPERTY_ID=:ID");
    q.ParamByName("ID").SetAsInt64(key.ID);
    q.ExecQuery();
    if (q.Eof()) {
        messages_.push_back("FILTER COLUMN: " + c.Tag + ", PROPERTY_ID = " + I + " not found.");
        run.failed[index] = true;
        return;
    }
    // No row in the security table counts as access, through the coalesce to 1. The attribute only
    // informs the reader of the sheet; the column is described in either case.
    a.emplace_back("has_access", q.FieldByName("HAS_ACCESS").GetAsInt64() == 1 ? "1" : "0");
    a.emplace_back("property_kind", std::to_string(q.FieldByName("KIND").GetAsInt64()));
    a.emplace_back("property_special_kind", std::to_string(q.FieldByName("SPECIAL_KIND").GetAsInt64()));
    run.w->BeginElement(c.Tag, a);
    if (!c.Caption.empty()) run.w->WriteCData(c.Caption);
    // The last argument leaves the row element open so that VALUES can go inside it. The two calls
    // of EndElement below then close the row and the column.
    WriteDataSetRowXML(*run.w, q, true, false);
    bool values = false;
    ForEachRow(
        p_, "select DATA,DATA_TO,EXTENSION from property_values pv where pv.PROPERTY_ID=:ID order by ORDER_ID",
        [&](TIBSQL& v) {
            // VALUES begins with the first row, so a property without fixed values gets no empty
            // element.
            if (!values) run.w->BeginElement("VALUES");
            values = true;
            WriteDataSetRowXML(*run.w, v, true, true);
        },
        [&](TIBSQL& v) { v.ParamByName("ID").SetAsInt64(key.ID); });
    if (values) run.w->EndElement();
    run.w->EndElement();
    run.w->EndElement();
    // A relation property gets no join and keeps an empty alias, which sends WriteRow to a detail
    // query for each object.
    if (relation) return;
    // A minus sign cannot stand in an SQL name, so a negative id is marked with Z: property 15 is
    // P15, -15 is PZ15, and the parent's property 15 is PP15.
    const std::string alias = std::string(c.SubKind == fskParent ? "PP" : "P") + (key.ID < 0 ? "Z" : "") +
                              std::to_string(std::llabs(key.ID));
    run.aliases[index] = alias;
    // PROPERTY and PROPERTY_DATA columns of the same property share one join; a second join with
    // the same alias would make the statement invalid. The alias is stored above this line because
    // the second column needs it too.
    if (HasParam(run.usedAliases, alias)) return;
    run.usedAliases.push_back(alias + "=1");
    for (const char* f : {"OPROP_ID", "DATA", "DATA_TO", "EXTENSION"})
        run.extraFields.push_back(alias + "." + f + " as " + alias + "_" + f + ", ");
    // An outer join, so objects without the property stay in the result with empty values.
    run.joins.push_back("left outer join object_props " + alias + " on " + alias + ".OBJECT_ID=" +
                        (c.SubKind == fskParent ? "OT.PARENT_ID" : "O.OBJECT_ID") + " and " + alias +
                        ".PROPERTY_ID=" + I + " and " + alias + ".STATE_FLAG=0 ");
}

void TFilterEngine4::DescribeRelationColumn(TRun& run, TFilterColumn& c, int index) {
    TXmlAttributes a;
    if (c.Width != 0) a.emplace_back("width", std::to_string(c.Width));
    if (!c.Key.empty()) a.emplace_back("key", ReplaceAll(c.Key, "$SOL_ID", std::to_string(solId_)));
    if (c.SubKind != fskNone) a.emplace_back("sub_kind", SubKindText(c.SubKind));
    const TRPL_KEY key = ResolveKey(c.Key);
    const std::string R = std::to_string(key.ID);
    TPlatformSQL q(p_, "select r.RELATION_ID,R.NAME,r.STATE_FLAG, r.SYSTEM_FLAG, coalesce(sp.R_SELECT,1) as "
                       "HAS_ACCESS, r.BIDIRECTIONAL from relations r  left outer join USER_SECURITY_RELATIONS sp on "
                       "sp.RELATION_ID=r.RELATION_ID where r.RELATION_ID=:ID");
    q.ParamByName("ID").SetAsInt64(key.ID);
    q.ExecQuery();
    // Caught in DescribeColumns, which turns it into a message and marks the column as failed.
    // Nothing of the element has been written at this point.
    if (q.Eof()) throw EKxError("RELATION_ID = " + R + " not found.");
    a.emplace_back("has_access", q.FieldByName("HAS_ACCESS").GetAsInt64() == 1 ? "1" : "0");
    const bool bidirectional = q.FieldByName("BIDIRECTIONAL").GetAsInt64() == 1;
    run.w->BeginElement("RELATION", a);
    if (!c.Caption.empty()) run.w->WriteCData(c.Caption);
    run.w->EndElement();
    // One join follows one direction only. A bidirectional relation therefore keeps an empty
    // alias, and its targets come from the detail query, whose two selects cover both ends.
    if (bidirectional) return;
    const std::string alias = std::string(c.SubKind == fskParent ? "PR" : "R") + (key.ID < 0 ? "Z" : "") +
                              std::to_string(std::llabs(key.ID));
    run.aliases[index] = alias;
    if (HasParam(run.usedAliases, alias)) return;
    run.usedAliases.push_back(alias + "=1");
    const std::string& x = alias;
    // The fields carry the alias as a prefix, by which WriteRow finds them again. BIDIRECTIONAL is
    // a constant 0, because bidirectional relations have left the method above.
    for (const std::string& f :
         {x + ".OREL_ID as " + x + "_OREL_ID, ", x + ".RELATION_ID as " + x + "_RELATION_ID, ",
          x + ".OBJECT_ID_FROM as " + x + "_OBJECT_ID_FROM, ", x + ".OBJECT_ID_TO as " + x + "_OBJECT_ID_TO, ",
          x + ".OBJECT_ID_TO as " + x + "_TARGET_ID, ", "cast(0 as integer) as " + x + "_BIDIRECTIONAL, ",
          x + ".STATE_FLAG as " + x + "_STATE_FLAG, ", x + ".SYSTEM_FLAG as " + x + "_SYSTEM_FLAG, ",
          x + "O.NAME as " + x + "_TARGET, ", x + "O.ICON_ID as " + x + "_T_ICON_ID, "})
        run.extraFields.push_back(f);
    run.joins.push_back("left outer join object_rels " + x + " on " + x + ".OBJECT_ID_FROM=" +
                        (c.SubKind == fskParent ? "OT.PARENT_ID" : "O.OBJECT_ID") + " and " + x + ".RELATION_ID=" + R +
                        " and " + x + ".STATE_FLAG=0 ");
    run.joins.push_back("left outer join objects " + x + "O on " + x + "O.OBJECT_ID=" + x + ".OBJECT_ID_TO");
}

// Turns the condition items into one select, or several joined by union. The select list, the
// joins and the extra fields are shared by all parts, so they agree in their columns; only the
// where list is started anew for each part. Needs the results of DescribeColumns.
std::string TFilterEngine4::BuildSQL(TRun& run) {
    TFilterTemplate& t = run.tpl;
    // The reader's rights: the object's and its class's row (a missing row
    // allows), and the same for the parent when there is one.
    run.selectList = {" /*base OBJECTS*/ ",
                      " OT.SOL_ID, O.OBJECT_ID, OT.PARENT_ID, ",
                      " O.CSOL_ID, O.CLASS_ID, O.ICON_ID, ",
                      "  CASE ",
                      "    WHEN (oc.FIXED_NAME=0) THEN oc.NAME||' '||o.NAME ",
                      "    WHEN (oc.FIXED_NAME=1) THEN oc.NAME ",
                      "    ELSE o.NAME ",
                      "  END as NAME, ",
                      " oc.NAME as CLASS_NAME, ",
                      " OT.ORDER_ID, O.NOTE, O.LOCKED_UN, O.STATE_FLAG, O.SYSTEM_FLAG, ",
                      "coalesce(so.R_SELECT,1)*coalesce(sc.R_SELECT,1) as HAS_ACCESS,",
                      "iif(opo.OBJECT_ID is null,1,coalesce(sop.R_SELECT,1)*coalesce(scp.R_SELECT,1)) as HAS_P_ACCESS"};
    for (int i = 1; i < t.GetColumnCount(); ++i) {
        TFilterColumn& c = t.GetColumn(i);
        // Keyed columns get their fields from the joins and failed ones have none. A plain column
        // with a sub-kind is passed over here and stops the output later in WriteRow.
        if (c.Kind != fckPlain || c.SubKind != fskNone || run.failed[i] || InFixedSelectList(c.Tag)) continue;
        const std::string line = PlainFieldLine(c.Tag);
        if (line.empty()) {
            messages_.push_back("FILTER COLUMN: unknown " + c.Tag);
            run.failed[i] = true;
            continue;
        }
        if (c.Tag == "CREATED" || c.Tag == "CREATED_UN") run.needHistory = true;
        run.selectList.push_back(" /*" + c.Tag + "*/ ");
        run.selectList.push_back(line);
    }
    TConditionContext ctx;
    ctx.ResolveKey = [this](std::string_view text) { return ResolveKey(text); };
    ctx.LookupProperty = [this](int64_t id, int& kind, int& special) {
        TPlatformSQL q(p_, "select property_id, kind, special_kind from properties\r\nwhere property_id=:property_id");
        q.ParamByName("property_id").SetAsInt64(id);
        q.ExecQuery();
        if (q.Eof()) return false;
        // Read by position, so the order of the select list matters: 0 is property_id, 1 kind and
        // 2 special_kind. The caller's variables stay untouched when the property does not exist.
        kind = q.Fields(1).GetAsInteger();
        special = q.Fields(2).GetAsInteger();
        return true;
    };
    ctx.LookupClass = [this](const TRPL_KEY& cls, int64_t& left, int64_t& right) {
        TPlatformSQL q(p_, "select class_L, class_R from classes\r\nwhere sol_id=:sol_id and class_id=:class_id");
        q.ParamByName("sol_id").SetAsInt64(cls.DbID);
        q.ParamByName("class_id").SetAsInt64(cls.ID);
        q.ExecQuery();
        if (q.Eof()) return false;
        left = q.Fields(0).GetAsInt64();
        right = q.Fields(1).GetAsInt64();
        return true;
    };
    ctx.Extensions = &FilterExtensionLists().Conditions;
    ctx.Messages = &messages_;
    std::string sql;
    for (int c = 0; c < t.GetConditionCount(); ++c) {
        const TConditionItem& item = t.GetCondition(c);
        if (item.Kind == cikUnion) {
            run.needHistory = run.needHistory || ctx.NeedHistory;
            BuildSelectPart(run, sql);
            sql += "union ";
            run.where.clear();
            ctx.NeedHistory = run.needHistory = false;
        } else if (item.Kind == cikAnd) {
            // The group items only close and reopen brackets; BuildSelectPart supplies the outer
            // ones. Conditions a, or, b, and, c give ((a) or (b)) and ((c)), so or binds tighter
            // than and across the groups.
            run.where.push_back(")) and ((");
        } else if (item.Kind == cikOr) {
            run.where.push_back(") or (");
        } else {
            // The index c goes into the parameter names of the inputs. BindConditionParams walks
            // the same list with the same index, so both sides must count the group items too.
            AddConditionSQL(item, c, ctx, run.where);
        }
    }
    run.needHistory = run.needHistory || ctx.NeedHistory;
    BuildSelectPart(run, sql);
    return sql;
}

// Appends one complete select to sql, so that calls before and after a union build up a single
// text. The object must have a tree row in the solution; class, parent and security rows are outer
// joins, and an object lacking them stays in the result.
void TFilterEngine4::BuildSelectPart(TRun& run, std::string& sql) {
    std::string from = " objects o \r\n join OBJECT_TREE ot \r\n   on ot.SOL_ID=$SOL_ID and o.OBJECT_ID=ot.OBJECT_ID \r\n"
                       " left outer join CLASSES oc \r\n   on oc.SOL_ID= o.CSOL_ID and oc.CLASS_ID=o.CLASS_ID \r\n"
                       " left outer join OBJECTS opo on opo.OBJECT_ID=ot.PARENT_ID \r\n"
                       " left outer join USER_SECURITY_CLASSES scp on scp.SOL_ID=opo.CSOL_ID and "
                       "scp.CLASS_ID=opo.CLASS_ID \r\n"
                       " left outer join USER_SECURITY_OBJECTS sop on sop.OBJECT_ID=opo.OBJECT_ID \r\n"
                       " left outer join USER_SECURITY_OBJECTS so on so.OBJECT_ID=o.OBJECT_ID \r\n"
                       " left outer join USER_SECURITY_CLASSES sc on sc.SOL_ID=o.CSOL_ID and "
                       "sc.CLASS_ID=o.CLASS_ID \r\n";
    // The subselect on the smallest DHID picks one history row. Joining the whole history would
    // repeat the object for each of its locations.
    if (run.needHistory)
        from += " left outer join LOCATION_HISTORY oth on oth.object_id=o.object_id "
                "    and oth.DHID = (select min(othx.DHID) from LOCATION_HISTORY othx where othx.object_id=o.object_id) "
                "\r\n";
    StringList where = run.where;
    // Without conditions 1=1 fills the brackets, which the closing line expects to find open. The
    // state_flag test stands outside them, so no or among the conditions can get around it.
    if (where.empty()) where.push_back(" where ((1=1");
    else where.insert(where.begin(), " where ((");
    where.push_back(")) and o.state_flag=0");
    std::string text = "select " + JoinLines(run.selectList);
    if (!run.extraFields.empty()) {
        // Each extra field ends with a comma and a space. Trimming takes away the line end and the
        // space, and pop_back then removes the last comma, which must not stand before from.
        text += ", \r\n" + Trimmed(JoinLines(run.extraFields));
        text.pop_back();
    }
    text += "\r\n from " + from + " ";
    if (!run.joins.empty()) text += " \r\n" + Trimmed(JoinLines(run.joins));
    text += " \r\n" + JoinLines(where) + "\r\n";
    sql += text;
}

// Binds a date to a date, time or timestamp parameter as such and to any other type as text. A
// name that the statement does not have is skipped and is not listed among the bound values.
void TFilterEngine4::BindValue(TRun& run, const std::string& name, TDateTime value, const std::string& text) {
    TIBXSQLVAR* var = run.main->FindParam(name);
    if (!var) return;
    const int type = var->GetSQLType();
    if (type == SQL_TYPE_DATE || type == SQL_TYPE_TIME || type == SQL_TIMESTAMP) {
        var->SetAsDateTime(value);
        run.bound.emplace_back(name, KeywordValueText(value));
    } else {
        var->SetAsString(text);
        run.bound.emplace_back(name, text);
    }
}

void TFilterEngine4::BindConditionParams(TRun& run, const TConditionItem& item, int c) {
    int n = 0;
    for (size_t i = 0; i < item.Fields.size(); ++i) {
        const TConditionItemField& f = item.Fields[i];
        if (f.Kind != cfkInput) continue;
        // Counts each input, even one whose operator takes no value, so that n still agrees with
        // the numbers in the parameter names.
        ++n;
        if (IsEmptinessOperator(OperatorToSQL(item, n))) continue;
        BindInput(run, item, c, n, f);
    }
}

// Gives one input its value. Stored inputs beginning with $ are tried as the user, the solution, a
// run parameter and then a date keyword; everything else is a literal, converted to suit the
// operator and the type of the parameter. Some conditions use a second parameter with _d in its
// name for the end of a range, and it is filled here as well.
void TFilterEngine4::BindInput(TRun& run, const TConditionItem& item, int c, int n, const TConditionItemField& f) {
    const std::string pn = InputParamName(c, n);
    const std::string dn = "INPUT_" + std::to_string(c) + "_d" + std::to_string(n);
    const bool hasEnd = AsciiUpperCase(run.main->SQL()).find(AsciiUpperCase(dn)) != std::string::npos;
    if (f.StoredAs != 0 && !f.Text.empty() && f.Text[0] == '$') {
        if (f.Text == "$USER") {
            // The acting user comes as an SQL expression, so the database has to evaluate it;
            // rdb$database is Firebird's table with a single row.
            const std::string user = SelectText(p_, "select " + p_.ActingUserSql() + " from rdb$database");
            if (TIBXSQLVAR* v = run.main->FindParam(pn)) v->SetAsString(user);
            run.bound.emplace_back(pn, user);
            return;
        }
        if (f.Text == "$SOL_ID") {
            if (TIBXSQLVAR* v = run.main->FindParam(pn)) v->SetAsInt64(solId_);
            run.bound.emplace_back(pn, std::to_string(solId_));
            return;
        }
        // Comes before the date keywords, so a run parameter named $TODAY replaces the keyword's
        // meaning.
        if (const auto value = FindParamValue(params_, f.Text)) {
            if (TIBXSQLVAR* v = run.main->FindParam(pn)) v->SetAsString(*value);
            run.bound.emplace_back(pn, *value);
            return;
        }
        TKeywordRange range;
        // An unknown $ text leaves the parameter without a value and adds no entry to the bound
        // list.
        if (!DateKeywordRange(f.Text, clock_(), range)) return;
        // The second input of a BETWEEN is its upper bound: a range keyword
        // then stands for its end.
        const int self = InputFieldIndex(item, n);
        const bool upper = n == 2 && self >= 2 && item.Fields[self - 2].Kind == cfkOperator &&
                           (item.Fields[self - 2].Key == "BETWEEN" || item.Fields[self - 2].Key == "NOT_BETWEEN");
        // BETWEEN with $TODAY in both inputs runs from today's midnight to tomorrow's; with the
        // start in both places it would cover a single instant.
        if (upper && range.HasEnd) range.Start = range.End;
        else if (range.HasEnd && hasEnd) BindValue(run, dn, range.End, KeywordValueText(range.End));
        BindValue(run, pn, range.Start, KeywordValueText(range.Start));
        return;
    }
    const std::string op = OperatorToSQL(item, n);
    if (op == "like" || op == "not like") {
        std::string text = f.Text;
        // The user's wildcards become those of SQL: ab*c? is bound as ab%c_. A % or _ already in
        // the text is kept and acts as a wildcard too.
        for (char& ch : text) ch = ch == '*' ? '%' : ch == '?' ? '_' : ch;
        if (TIBXSQLVAR* v = run.main->FindParam(pn)) v->SetAsString(text);
        run.bound.emplace_back(pn, text);
        return;
    }
    TIBXSQLVAR* var = run.main->FindParam(pn);
    if (!var) return;
    const int type = var->GetSQLType();
    const TDateTime value = DEF_DateTimeFormatToDateTime(f.Text);
    if (type == SQL_TYPE_DATE || type == SQL_TYPE_TIME || type == SQL_TIMESTAMP) {
        // A date column must not be compared with a time of day, nor a time column with a date, so
        // the value is cut down to the part that the type holds.
        const TDateTime bound = type == SQL_TYPE_DATE ? static_cast<double>(DatePart(value))
                                : type == SQL_TYPE_TIME ? value - static_cast<double>(DatePart(value))
                                                   : value;
        var->SetAsDateTime(bound);
        run.bound.emplace_back(pn, KeywordValueText(bound));
    } else {
        var->SetAsString(f.Text);
        run.bound.emplace_back(pn, f.Text);
    }
    if (!hasEnd) return;
    // The end lies one day after the start: 2024-05-06 gives 2024-05-07 as the end. For a date
    // column the time is dropped first, otherwise it is carried along.
    const TDateTime next = type == SQL_TYPE_DATE ? static_cast<double>(DatePart(value)) + 1 : value + 1;
    BindValue(run, dn, next, KeywordValueText(next));
}

// Writes one row: first the object's own fields, then an element for each keyed column, taken from
// the joined fields or from a detail query. Returns false when a column cannot be served, but
// closes the row before that, so the document stays well formed.
bool TFilterEngine4::WriteRow(TRun& run) {
    static const char* kRowFields[] = {"OBJECT_ID", "LAST_UPDATE", "LAST_UPDATE_UN", "CSOL_ID",   "CLASS_ID",
                                       "CLASS_NAME", "CLASS",      "ICON_ID",        "NAME",      "NOTE",
                                       "LOCKED_UN", "STATE_FLAG",  "SYSTEM_FLAG",    "SOL_ID",    "PARENT_ID",
                                       "ORDER_ID",  "LOCATED",     "LOCATED_UN",     "FULL_PATH", "PARENT_PATH",
                                       "CREATED",   "CREATED_UN"};
    TIBSQL& q = *run.main;
    TDataSetWriter& w = *run.w;
    w.BeginRow();
    for (int f = 0; f < q.FieldCount(); ++f) {
        const std::string fieldName = q.Fields(f).GetName();
        // The element takes its name from the list, whatever the case of the query's field name.
        // Access flags and the prefixed fields of joined columns are not in the list and so are
        // not written here.
        for (const char* name : kRowFields)
            if (SameTextAscii(fieldName, name)) {
                WriteFieldElementXML(q.Fields(f), name, w, true);
                break;
            }
    }
    TFilterTemplate& t = run.tpl;
    // In a built statement the joined fields follow HAS_P_ACCESS, so the search can start behind
    // it; a user's SQL without that field is searched from 0.
    const int afterAccess = run.hasPAccess >= 0 ? run.hasPAccess + 1 : 0;
    const auto text = [&](int f) { return f < 0 || q.Fields(f).GetIsNull() ? std::string() : q.Fields(f).GetAsString(); };
    std::fill(run.processed.begin(), run.processed.end(), false);
    run.current[0] = text(q.GetFieldIndex("NAME"));
    run.processed[0] = true;
    for (int i = 1; i < t.GetColumnCount(); ++i) {
        TFilterColumn& c = t.GetColumn(i);
        if (c.Kind != fckKeyed) {
            if (c.Kind == fckPlain && c.SubKind != fskNone) {
                messages_.push_back("FILTER DATA: " + c.Tag + ", the sub-kind " + SubKindText(c.SubKind) +
                                    " is not supported for this column.");
                w.EndRow();
                return false;
            }
            if (c.Kind == fckPlain) run.current[i] = text(q.GetFieldIndex(c.Tag));
            run.processed[i] = true;
            continue;
        }
        if (!KeyUsable(run, i)) {
            w.EndRow();
            return false;
        }
        const std::string& alias = run.aliases[i];
        TXmlAttributes a{{"key", c.Key}};
        if (IsRelationPropertyTag(c.Tag)) a.emplace_back("pkey", c.SecondKey);
        if (c.SubKind != fskNone) a.emplace_back("sub_kind", SubKindText(c.SubKind));
        // An empty alias means that the main statement has no join for this column, so its value
        // is read by a statement of its own, bound to the current object.
        if (alias.empty()) {
            TIBSQL* d = DetailQuery(run, i);
            if (!d) {
                w.EndRow();
                return false;
            }
            BindDetail(run, *d, i);
            d->ExecQuery();
            run.processed[i] = true;
            w.BeginElement(c.Tag, a);
            if (!d->Eof()) {
                // The column's value for later use is the target's id for a relation, the first
                // field for a custom column and DATA for the others. Nothing here moves past the
                // first row of the detail query.
                run.current[i] = c.Tag == "RELATION"    ? d->FieldByName("TARGET_ID").GetAsString()
                                 : c.SubKind == fskCustom ? d->Fields(0).GetAsString()
                                                         : d->FieldByName("DATA").GetAsString();
                WriteDataSetRowXML(w, *d, true, true);
            }
            d->Close();
            w.EndElement();
            continue;
        }
        run.processed[i] = true;
        const int data = q.GetFieldIndex(alias + "_DATA");
        run.current[i] = c.Tag == "RELATION" ? text(q.GetFieldIndex(alias + "_TARGET_ID")) : text(data);
        w.BeginElement(c.Tag, a);
        w.BeginRow();
        // The join selects no PROPERTY_ID, so it is taken from the column's key, from the part
        // behind the comma: 1,42 gives 42.
        if (IsPropertyTag(c.Tag)) {
            const size_t comma = c.Key.find(',');
            const std::string id = comma == std::string::npos ? c.Key : c.Key.substr(comma + 1);
            w.WriteField({"PROPERTY_ID", TDataSetFieldType::Integer, id}, false);
        }
        // The underscore belongs to the prefix: without it, alias P1 would also take the fields of
        // P15.
        const std::string prefix = alias + "_";
        for (int f = afterAccess; f < q.FieldCount(); ++f) {
            TIBXSQLVAR& field = q.Fields(f);
            const std::string fieldName = field.GetName();
            if (fieldName.rfind(prefix, 0) != 0) continue;
            const std::string element = fieldName.substr(prefix.size());
            const std::string value = field.GetIsNull() ? std::string() : field.GetAsString();
            // These four hold free text and go out as CDATA; the remaining fields are ids and
            // flags and are written as integers. An empty value gives an empty element in both
            // cases.
            const bool cdata = element == "DATA" || element == "DATA_TO" || element == "EXTENSION" ||
                              element == "TARGET";
            if (value.empty() || cdata) {
                w.BeginElement(element);
                if (!value.empty()) w.WriteCData(value);
                w.EndElement();
            } else {
                w.WriteField({element, TDataSetFieldType::Integer, value}, false);
            }
        }
        w.EndRow();
        w.EndElement();
    }
    w.EndRow();
    return true;
}

}  // namespace kx
