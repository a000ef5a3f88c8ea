/*
 * Runs two kinds of setup command that stand directly under the root node: one adds the property
 * and relation rows that classes and objects lack by inheritance, the other runs a database script
 * from the solution package. InitFromElement takes the attributes first; InstallItems then opens a
 * log block and calls the Run of the command, turning an exception into a log entry and false. The
 * completion is driven by a table of select and insert pairs, which CompleteInheritance applies
 * class by class within one transaction.
 */
#include "schemer/command_nodes.h"

#include <atomic>

#include "common/files/atomic_file.h"
#include "common/text/param_list.h"
#include "schemer/installer_log.h"
#include "schemer/setup_params.h"
#include "schemer/solution_items.h"
#include "schemer/solution_log.h"
#include "server/db/ib_sql.h"
#include "server/dbsetup/run_dbs_template.h"

namespace kx::schemer {

namespace {

// Numbers the commands across the whole process, whatever their element, to keep the tags apart:
// the first one built ends in "_1", the next in "_2". Atomic, so that two threads cannot draw the
// same number.
std::atomic<int> g_commandNumber{0};

using TRow = std::vector<std::optional<std::string>>;

// A parameter: text (null when empty optional) or integer.
struct TParam {
    std::string name;
    std::optional<std::string> value;
    // Makes Bind convert the text with std::stoll, which throws if it is no number. A missing
    // value becomes NULL either way.
    bool integer = false;
};

void Bind(TIBSQL& q, const std::vector<TParam>& params) {
    for (const auto& p : params) {
        TIBXSQLVAR* v = q.FindParam(p.name);
        // A name the statement does not use is skipped without an error, so a misspelt one shows
        // up only as an unset parameter.
        if (!v) continue;
        if (!p.value)
            v->SetNull();
        else if (p.integer)
            v->SetAsInt64(std::stoll(*p.value));
        else
            v->SetAsString(*p.value);
    }
}

// Reads the whole result and closes the query before returning, so the caller can walk the rows
// while the same q runs inserts.
std::vector<TRow> Rows(TIBSQL& q, const std::string& text, const std::vector<TParam>& params) {
    q.Close();
    q.SetSQL(text);
    q.Prepare();
    Bind(q, params);
    q.ExecQuery();
    std::vector<TRow> rows;
    for (; !q.Eof(); q.Next()) {
        TRow row;
        for (int i = 0; i < q.FieldCount(); ++i)
            row.push_back(q.Fields(i).GetIsNull() ? std::nullopt
                                                  : std::optional<std::string>(q.Fields(i).GetAsTrimString()));
        rows.push_back(std::move(row));
    }
    q.Close();
    return rows;
}

void Exec(TIBSQL& q, const std::string& text, const std::vector<TParam>& params) {
    q.Close();
    q.SetSQL(text);
    q.Prepare();
    Bind(q, params);
    q.ExecQuery();
    q.Close();
}

std::string V(const TRow& row, size_t i) { return row[i].value_or(""); }
int I(const TRow& row, size_t i) { return row[i] ? std::stoi(*row[i]) : 0; }

// One kind of completion: what is missing, how it is logged and inserted.
struct TCompletion {
    // message and params read the columns of select by position, so a change to its column list
    // has to be followed in both. The names given by params have to match the placeholders of
    // insert, and select takes :SOL_ID and :CLASS_ID.
    const char* block;
    const char* select;
    const char* insert;
    std::string (*message)(const TRow&);
    std::vector<TParam> (*params)(const TRow&);
};

// Puts a, b, c and d in this order in place of %d and %s; the letter itself makes no difference.
// "Vazba %d '%s' do objektu %d '%s'" with 7, "X", 12, "Y" gives "Vazba 7 'X' do objektu 12 'Y'".
// Inserted text is not scanned again, so a percent sign in a name does no harm.
std::string Fmt(const char* format, int a, const std::string& b, int c, const std::string& d) {
    std::string out;
    const std::string args[] = {std::to_string(a), b, std::to_string(c), d};
    int n = 0;
    for (const char* p = format; *p; ++p) {
        if (*p == '%' && (p[1] == 'd' || p[1] == 's') && n < 4) {
            out += args[n++];
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The first two entries pass the rows of a class to its descendants, the last two pass them to the
// objects of the class itself. Descendants are found by nested intervals: a child with CLASS_L 2
// and CLASS_R 5 lies inside a parent with 1 and 10. The class matches its own interval too, but
// "not exists" leaves it out, as it does rows already there; this makes a repeated run harmless.
const TCompletion kCompletions[] = {
    {"Doplnění vlastností typům objektů dědiců",
     "select cp.PROPERTY_ID, p.NAME, cch.SOL_ID, cch.CLASS_ID, cp.DATA, cp.DATA_TO, cp.SC_FLAG\r\n"
     "  from CLASS_PROPS cp\r\n"
     "  join CLASSES c on c.SOL_ID=cp.CSOL_ID and c.CLASS_ID=cp.CLASS_ID\r\n"
     "  join PROPERTIES p on p.PROPERTY_ID=cp.PROPERTY_ID\r\n"
     "  join CLASSES cch on cch.CLASS_L>=c.CLASS_L and cch.CLASS_R<=c.CLASS_R\r\n"
     " where cp.CSOL_ID=:SOL_ID and cp.CLASS_ID=:CLASS_ID\r\n"
     "   and not exists(select 1 from CLASS_PROPS x where x.CSOL_ID=cch.SOL_ID and x.CLASS_ID=cch.CLASS_ID\r\n"
     "                  and x.PROPERTY_ID=cp.PROPERTY_ID)",
     "INSERT INTO CLASS_PROPS\r\n  (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA, DATA_TO, SC_FLAG)\r\n"
     " VALUES (:CSOL_ID, :CLASS_ID, :PROPERTY_ID, :DATA, :DATA_TO, :SC_FLAG)",
     [](const TRow& r) { return Fmt("Vlastnost %d '%s' do typu objektu [%d/%s]", I(r, 0), V(r, 1), I(r, 2), V(r, 3)); },
     [](const TRow& r) {
         // Columns 2 and 3 are the descendant's key, not that of the class asked for. DATA and
         // DATA_TO may stay NULL, a missing SC_FLAG becomes 0.
         return std::vector<TParam>{{"CSOL_ID", r[2], true},    {"CLASS_ID", r[3], true}, {"PROPERTY_ID", r[0], true},
                                    {"DATA", r[4]},             {"DATA_TO", r[5]},        {"SC_FLAG", r[6].value_or("0"), true}};
     }},
    {"Doplnění vazeb typům objektů dědiců",
     "select cr.RELATION_ID, r.NAME, cch.SOL_ID, cch.CLASS_ID\r\n"
     "  from CLASS_RELS cr\r\n"
     "  join CLASSES c on c.SOL_ID=cr.CSOL_ID and c.CLASS_ID=cr.CLASS_ID\r\n"
     "  join RELATIONS r on r.RELATION_ID=cr.RELATION_ID\r\n"
     "  join CLASSES cch on cch.CLASS_L>=c.CLASS_L and cch.CLASS_R<=c.CLASS_R\r\n"
     " where cr.CSOL_ID=:SOL_ID and cr.CLASS_ID=:CLASS_ID\r\n"
     "   and not exists(select 1 from CLASS_RELS x where x.CSOL_ID=cch.SOL_ID and x.CLASS_ID=cch.CLASS_ID\r\n"
     "                  and x.RELATION_ID=cr.RELATION_ID)",
     "INSERT INTO CLASS_RELS\r\n  (CSOL_ID, CLASS_ID, RELATION_ID)\r\n VALUES (:CSOL_ID, :CLASS_ID, :RELATION_ID)",
     [](const TRow& r) { return Fmt("Vlastnost %d '%s' do typu objektu [%d/%s]", I(r, 0), V(r, 1), I(r, 2), V(r, 3)); },
     [](const TRow& r) {
         return std::vector<TParam>{{"CSOL_ID", r[2], true}, {"CLASS_ID", r[3], true}, {"RELATION_ID", r[0], true}};
     }},
    {"Doplnění vlastností do dat",
     "select o.OBJECT_ID, o.NAME as OBJNAME, cp.PROPERTY_ID, p.NAME, cp.DATA, cp.DATA_TO, p.EXTENSION\r\n"
     "  from OBJECTS o\r\n"
     "  join CLASS_PROPS cp on cp.CSOL_ID=o.CSOL_ID and cp.CLASS_ID=o.CLASS_ID\r\n"
     "  join PROPERTIES p on p.PROPERTY_ID=cp.PROPERTY_ID\r\n"
     " where o.CSOL_ID=:SOL_ID and o.CLASS_ID=:CLASS_ID\r\n"
     "   and not exists(select 1 from OBJECT_PROPS op where op.OBJECT_ID=o.OBJECT_ID\r\n"
     "                  and op.PROPERTY_ID=cp.PROPERTY_ID and op.state_flag=0)\r\n"
     " order by o.OBJECT_ID, cp.PROPERTY_ID",
     "INSERT INTO OBJECT_PROPS\r\n  (OBJECT_ID, PROPERTY_ID, DATA, DATA_TO, EXTENSION)\r\n"
     " VALUES (:OBJECT_ID, :PROPERTY_ID, :DATA, :DATA_TO, :EXTENSION)",
     [](const TRow& r) { return Fmt("Vlastnost %d '%s' do objektu %d '%s'", I(r, 2), V(r, 3), I(r, 0), V(r, 1)); },
     [](const TRow& r) {
         // The object starts with the values set at its class. A row whose state_flag is not 0
         // does not count as present, so the property is then added anew.
         return std::vector<TParam>{{"OBJECT_ID", r[0], true}, {"PROPERTY_ID", r[2], true}, {"DATA", r[4]},
                                    {"DATA_TO", r[5]},         {"EXTENSION", r[6]}};
     }},
    {"Doplnění vazeb do dat",
     "select o.OBJECT_ID, o.NAME as OBJNAME, cr.RELATION_ID, r.NAME, r.BIDIRECTIONAL\r\n"
     "  from OBJECTS o\r\n"
     "  join CLASS_RELS cr on cr.CSOL_ID=o.CSOL_ID and cr.CLASS_ID=o.CLASS_ID\r\n"
     "  join RELATIONS r on r.RELATION_ID=cr.RELATION_ID\r\n"
     " where o.CSOL_ID=:SOL_ID and o.CLASS_ID=:CLASS_ID\r\n"
     "   and not exists(select 1 from OBJECT_RELS x where x.OBJECT_ID_FROM=o.OBJECT_ID\r\n"
     "                  and x.RELATION_ID=cr.RELATION_ID and x.state_flag=0)\r\n"
     "   and not exists(select 1 from OBJECT_RELS x where x.OBJECT_ID_TO=o.OBJECT_ID\r\n"
     "                  and x.RELATION_ID=cr.RELATION_ID and x.state_flag=0 and x.BIDIRECTIONAL=1)\r\n"
     " order by o.OBJECT_ID, cr.RELATION_ID",
     "INSERT INTO OBJECT_RELS\r\n  (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, BIDIRECTIONAL)\r\n"
     " VALUES (:OBJECT_ID_FROM, null, :RELATION_ID, :BIDIRECTIONAL)",
     [](const TRow& r) { return Fmt("Vazba %d '%s' do objektu %d '%s'", I(r, 2), V(r, 3), I(r, 0), V(r, 1)); },
     [](const TRow& r) {
         // The new relation has no target yet, hence the null in the insert. A bidirectional
         // relation that points to the object already counts as present.
         return std::vector<TParam>{{"OBJECT_ID_FROM", r[0], true}, {"RELATION_ID", r[2], true},
                                    {"BIDIRECTIONAL", r[4].value_or("0"), true}};
     }},
};

}  // namespace

// ---------------------------------------------------------------- both

TCommandNodes::TCommandNodes(TDataNodes* parent, const std::string& element)
    : TDataNodes(parent, element), tag_(element + "_" + std::to_string(++g_commandNumber)) {}

bool TCommandNodes::InitFromElement(const TAttributes& attributes, bool) {
    const std::vector<std::string> allowed = Attributes();
    // An attribute that Attributes() allows but none of the three names below matches is accepted
    // without being stored here.
    for (const auto& [name, value] : attributes) {
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
            throw EAssertionFailed("Unknown attribute " + element_ + "." + name);
        if (name == "_caption") caption_ = value;
        if (name == "_file") file_ = value;
        if (name == "_for") for_ = value;
    }
    return true;
}

bool TCommandNodes::InstallItems(const std::string&, TIBSQL& sql) {
    // The parent has to exist and have no parent of its own. This check stands outside the try, so
    // its exception reaches the caller, while one from Run is logged and becomes false.
    if (!parent_ || parent_->Parent()) throw EAssertionFailed("Command " + element_ + " is not under the root.");
    TQV_Logger& log = GetLogger();
    TLogBlockGuard block(log, BlockName());
    try {
        return Run(sql);
    } catch (const std::exception& e) {
        log.LogException(e, 0, "Vyjímka při zpracování " + caption_);
        return false;
    }
}

// ---------------------------------------------------------------- SCO

bool TSCO_Nodes::Run(TIBSQL& sql) {
    TQV_Logger& log = GetLogger();
    Report(GetProgress(), 0, caption_);
    const auto ids =
        SolutionIds(RootOf(*this), GetConf().sampleData ? TSolutionRows::PlainRecords : TSolutionRows::SolClass);
    // Having nothing to complete counts as success. It also keeps an empty list from
    // CompleteInheritance, where "in ()" would be no valid SQL.
    if (ids.empty()) {
        log.Log("Příkaz byl přeskočen.");
        return true;
    }
    std::string error;
    if (CompleteInheritance(sql, ids, error)) {
        log.Log("Příkaz byl proveden");
        return true;
    }
    log.Log("Při zpracování došlo k chybě.");
    log.LogLevel(TLogMsgType::ERROR, error);
    return false;
}

bool TSCO_Nodes::CompleteInheritance(TIBSQL& sql, const std::vector<std::string>& solutionIds, std::string& error) {
    TIBTransaction& tr = *sql.Transaction;
    // Only a transaction started here is committed or rolled back here; one that was already
    // running is left to the caller.
    const bool own = !tr.GetInTransaction();
    if (own && !tr.TryStartTransaction(error)) return false;
    TQV_Logger& log = GetLogger();
    try {
        std::string list;
        // "3" and "7" become "3, 7".
        for (const auto& id : solutionIds) list += (list.empty() ? "" : ", ") + id;
        // A query of its own on the same transaction, so the statement held by sql is not
        // disturbed.
        TIBSQL q(sql.Database, sql.Transaction);
        const auto classes = Rows(q,
                                  "select c.sol_id, c.class_id, c.parent_sol_id, c.parent_id, c.name from CLASSES c\r\n"
                                  " where\r\n   c.SOL_ID in (" + list + ")\r\n order by c.SOL_ID desc, c.CLASS_L asc ",
                                  {});
        // Ascending CLASS_L puts an ancestor before its descendants within a solution. Rows it
        // adds to a child class are therefore there when the child's turn comes, and reach the
        // child's objects in the same run.
        for (const auto& cls : classes) {
            Report(GetProgress(), 0, caption_);
            const std::vector<TParam> key = {{"SOL_ID", cls[0], true}, {"CLASS_ID", cls[1], true}};
            // The selects run before the log block is opened, so a class that lacks nothing leaves
            // no heading in the log. found[k] belongs to kCompletions[k].
            std::vector<std::vector<TRow>> found;
            bool any = false;
            for (const auto& c : kCompletions) {
                found.push_back(Rows(q, c.select, key));
                any = any || !found.back().empty();
            }
            if (!any) continue;
            TLogBlockGuard block(log, "Typ objektu [" + V(cls, 0) + "/" + V(cls, 1) + "] " + V(cls, 4));
            for (size_t k = 0; k < std::size(kCompletions); ++k) {
                if (found[k].empty()) continue;
                TLogBlockGuard sub(log, kCompletions[k].block);
                for (const auto& row : found[k]) {
                    log.Log(kCompletions[k].message(row));
                    Exec(q, kCompletions[k].insert, kCompletions[k].params(row));
                }
            }
        }
        if (own && !tr.TryCommit(error)) return false;
        return true;
    } catch (...) {
        if (own) {
            // A failed rollback must not hide the exception that led to it, which is passed on
            // below.
            std::string ignored;
            tr.TryRollback(ignored);
        }
        throw;
    }
}

// ---------------------------------------------------------------- DBS

bool TDBS_Nodes::Run(TIBSQL& sql) {
    TQV_Logger& log = GetLogger();
    StringList params;
    for (const auto& id : SolutionIds(RootOf(*this), TSolutionRows::SolOrSolution)) params.push_back("SOL_" + id + "=1");
    const bool sample = GetConf().sampleData;
    // Looks for the word anywhere in the attribute, in capitals: "DATA,SMP" suits both kinds of
    // database, and an empty attribute does too.
    const bool meant = for_.empty() || (sample && for_.find("SMP") != std::string::npos) ||
                       (!sample && for_.find("DATA") != std::string::npos);
    if (!meant) {
        log.Log("Skript NEbude proveden, není určen pro vybranou sekci dat.");
        return false;
    }
    const auto file = PackageFile(RootOf(*this).BaseFolder(), "", file_);
    // Ends up in the handler of InstallItems, which logs it and returns false.
    if (!file) throw ESchemerError("Soubor " + file_ + " leží mimo balíček řešení.");
    const std::string bytes = ReadFileBytes(*file);
    TRunDBSTemplate runner;
    std::string error, done;
    if (!runner.RunTemplate(sql, "4.0.0.0", bytes, JoinCommaQuoted(params), error, done)) {
        log.Log("Při zpracování došlo k chybě.");
        log.LogLevel(TLogMsgType::ERROR, error);
        return false;
    }
    // The runner's own closing text has priority over the general one.
    log.Log(!done.empty() ? done : "Skript byl proveden");
    return true;
}

}  // namespace kx::schemer
