// Synchronisation of definitions on 4.x databases by a parameter set, with
// a readable report of every change, and the copy of a class.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/records/dataset_writer.h"
#include "common/text/code_pages.h"
#include "common/text/param_list.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/schema/schema_defs_sql.h"

namespace kx {

namespace {

// The rows of a select, each column as text or none for NULL.
using TValueRow = std::vector<std::optional<std::string>>;

// Reads the whole result into memory before returning, so no select is still open when the callers
// start to write. Text is trimmed, and NULL stays distinct from an empty text.
std::vector<TValueRow> ReadRows(TPlatform& p, const std::string& sql) {
    std::vector<TValueRow> rows;
    ForEachRow(p, sql, [&](TIBSQL& q) {
        TValueRow row;
        for (int i = 0; i < q.Current().GetCount(); ++i)
            row.push_back(q.Fields(i).GetIsNull() ? std::nullopt : std::optional(q.Fields(i).GetAsTrimString()));
        rows.push_back(std::move(row));
    });
    return rows;
}

// NULL reads as 0. The index is not checked, so it must fit the select that filled the row, and a
// text that is no number throws.
int64_t IntAt(const TValueRow& row, size_t i) { return row[i] ? std::stoll(*row[i]) : 0; }
std::string TextAt(const TValueRow& row, size_t i) { return row[i].value_or(std::string()); }
std::string N(int64_t value) { return std::to_string(value); }
// Meant for the report only: quotes inside the name are not doubled, so the result is no SQL
// literal.
std::string Quoted(const std::string& name) { return "'" + name + "'"; }

// SynchroDefs fills this by position, so the order of the fields must match its list of
// parameters. recycle has no effect alone; it only chooses how remove takes rows away.
struct TSynchroOptions {
    bool children = false, data = false, dataIco = false, remove = false, recycle = false;
};

// The writing statement of one kind of change, bound per row.
class TWriter {
public:
    // One statement serves all rows of its kind, so each row must set every parameter before Run,
    // or the value of the row before would be written again.
    TWriter(TPlatform& p, const std::string& sql) : q_(p, sql) {}
    TWriter& Int(const char* name, int64_t value) { return q_.ParamByName(name).SetAsInt64(value), *this; }
    // NULL is passed on as NULL, while Int gets its values through IntAt, where NULL has already
    // become 0.
    TWriter& Text(const char* name, const std::optional<std::string>& value) {
        if (value) q_.ParamByName(name).SetAsString(*value);
        else q_.ParamByName(name).SetNull();
        return *this;
    }
    void Run() { q_.ExecQuery(); }

private:
    TPlatformSQL q_;
};

// Handles one class per call of Class and collects the report over all calls. It keeps references
// to the platform, the options and the report, which must outlive it.
class TSynchroRun {
public:
    TSynchroRun(TPlatform& p, const TSynchroOptions& o, std::string& report) : p_(p), o_(o), report_(report) {}

    // The row must have the columns of the select in SynchroDefs: 0 and 1 are the class key, 4 is
    // its name.
    void Class(const TValueRow& c) {
        const int64_t sol = IntAt(c, 0), id = IntAt(c, 1);
        const std::string name = TextAt(c, 4);
        const std::string of = " and (" + std::string("x.CSOL_ID=") + N(sol) + " and x.CLASS_ID=" + N(id) + ")";
        const std::string objects = "from OBJECTS o where o.CSOL_ID=" + N(sol) + " and o.CLASS_ID=" + N(id);
        const bool flags = p_.IsDBVersionAtLeast(4, 0, 0, 2);
        // Descendants are found by nested intervals. For a class with CLASS_L 2 and CLASS_R 7, one
        // with 3 and 4 lies inside, and one with 8 and 9 does not. The class itself matches too,
        // but the "not exists" of q1 and q2 drops it, since it already has what it would pass on.
        const std::string below = " join CLASSES c on c.SOL_ID=x.CSOL_ID and c.CLASS_ID=x.CLASS_ID join CLASSES cch on "
                                  "cch.CLASS_L>=c.CLASS_L and cch.CLASS_R<=c.CLASS_R";
        // A step that is switched off still runs its select, but with a condition that never
        // holds. Its rows are then empty, and the code below needs no further test of the options.
        const auto when = [](bool on) { return on ? std::string() : std::string(" and (0=1)"); };
        // AddToDescendants reads these columns by position, so their order must not change alone.
        // The same holds for the other selects and the methods that take their rows.
        const auto q1 = ReadRows(p_, "select x.PROPERTY_ID, pr.NAME, cch.SOL_ID, cch.CLASS_ID, x.DATA, x.DATA_TO, "
                                     "x.SC_FLAG from CLASS_PROPS x join PROPERTIES pr on pr.PROPERTY_ID=x.PROPERTY_ID" +
                                         below + " where 1=1" + of + " and not exists(select 1 from CLASS_PROPS y where "
                                         "y.CSOL_ID=cch.SOL_ID and y.CLASS_ID=cch.CLASS_ID and y.PROPERTY_ID=x.PROPERTY_ID)" +
                                         when(o_.children) + " order by cch.SOL_ID, cch.CLASS_ID, x.PROPERTY_ID");
        // The flag columns come last, so positions 0 to 3 are the same with and without them.
        const auto q2 = ReadRows(p_, std::string("select x.RELATION_ID, r.NAME, cch.SOL_ID, cch.CLASS_ID") +
                                         (flags ? ", x.FLAG_EMPTY, x.FLAG_ARRAY" : "") +
                                         " from CLASS_RELS x join RELATIONS r on r.RELATION_ID=x.RELATION_ID" + below +
                                         " where 1=1" + of + " and not exists(select 1 from CLASS_RELS y where "
                                         "y.CSOL_ID=cch.SOL_ID and y.CLASS_ID=cch.CLASS_ID and y.RELATION_ID=x.RELATION_ID)" +
                                         when(o_.children) + " order by cch.SOL_ID, cch.CLASS_ID, x.RELATION_ID");
        // "is distinct from" also compares NULL: an object without an icon differs from a class
        // that has one, while two NULLs count as equal. A plain <> would miss the first case.
        const auto q3 = ReadRows(p_, "select o.OBJECT_ID, o.NAME as OBJNAME, o.ICON_ID as o_ico, c.ICON_ID as c_ico "
                                     "from OBJECTS o join CLASSES c on c.SOL_ID=o.CSOL_ID and c.CLASS_ID=o.CLASS_ID where "
                                     "o.CSOL_ID=" + N(sol) + " and o.CLASS_ID=" + N(id) +
                                         " and o.ICON_ID is distinct from c.ICON_ID" + when(o_.dataIco) +
                                         " order by o.OBJECT_ID");
        const auto q4 = ReadRows(p_, "select o.OBJECT_ID, o.NAME as OBJNAME, x.PROPERTY_ID, pr.NAME, x.DATA, x.DATA_TO, "
                                     "pr.EXTENSION from OBJECTS o join CLASS_PROPS x on x.CSOL_ID=o.CSOL_ID and "
                                     "x.CLASS_ID=o.CLASS_ID join PROPERTIES pr on pr.PROPERTY_ID=x.PROPERTY_ID where "
                                     "o.CSOL_ID=" + N(sol) + " and o.CLASS_ID=" + N(id) +
                                         (flags ? " and coalesce(pr.FLAG_ARRAY, 0) in (0, 2)" : "") +
                                         " and not exists(select 1 from OBJECT_PROPS y where y.OBJECT_ID=o.OBJECT_ID and "
                                         "y.PROPERTY_ID=x.PROPERTY_ID and y.STATE_FLAG=0)" + when(o_.data) +
                                         " order by o.OBJECT_ID, x.PROPERTY_ID");
        // A relation counts as present when the object is its source, or its target in a
        // bidirectional row. Without the second test an object already linked from the other side
        // would get an empty row as well.
        const auto q5 = ReadRows(p_, "select o.OBJECT_ID, o.NAME as OBJNAME, x.RELATION_ID, r.NAME, r.BIDIRECTIONAL "
                                     "from OBJECTS o join CLASS_RELS x on x.CSOL_ID=o.CSOL_ID and x.CLASS_ID=o.CLASS_ID "
                                     "join RELATIONS r on r.RELATION_ID=x.RELATION_ID where o.CSOL_ID=" + N(sol) +
                                         " and o.CLASS_ID=" + N(id) +
                                         " and not exists(select 1 from OBJECT_RELS y where y.OBJECT_ID_FROM=o.OBJECT_ID "
                                         "and y.RELATION_ID=x.RELATION_ID and y.STATE_FLAG=0) and not exists(select 1 "
                                         "from OBJECT_RELS y where y.OBJECT_ID_TO=o.OBJECT_ID and y.BIDIRECTIONAL=1 and "
                                         "y.RELATION_ID=x.RELATION_ID and y.STATE_FLAG=0)" + when(o_.data) +
                                         " order by o.OBJECT_ID, x.RELATION_ID");
        const std::string heading = "Typ objektu [" + N(sol) + "/" + N(id) + "] " + name;
        // The heading is written only if there is something to add, so a class without changes
        // leaves no trace in the report. All five selects have been read by now, so the inserts
        // below cannot alter what is still to be added for this class.
        if (!(q1.empty() && q2.empty() && q3.empty() && q4.empty() && q5.empty())) {
            Line(heading);
            AddToDescendants(q1, q2, flags);
            AddToObjects(q3, q4, q5);
        }
        // Runs its own selects after the additions and prints the heading again if it finds
        // anything, so one class can appear twice in the report.
        if (o_.remove) RemoveUndeclared(sol, id, heading, objects);
    }

private:
    void Line(const std::string& text) { report_ += text + "\r\n"; }

    void AddToDescendants(const std::vector<TValueRow>& q1, const std::vector<TValueRow>& q2, bool flags) {
        if (!q1.empty()) {
            Line("Doplnění vlastností typům objektů dědiců");
            // The statement is created only when there are rows, and the report line of a row is
            // written before the row itself.
            TWriter w(p_, "INSERT INTO CLASS_PROPS\r\n  (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA, DATA_TO, SC_FLAG)\r\n"
                          " VALUES (:CSOL_ID, :CLASS_ID, :PROPERTY_ID, :DATA, :DATA_TO, :SC_FLAG)");
            for (const TValueRow& r : q1) {
                Line("Vlastnost " + N(IntAt(r, 0)) + " " + Quoted(TextAt(r, 1)) + " do typu objektu [" +
                     N(IntAt(r, 2)) + "/" + N(IntAt(r, 3)) + "]");
                // The target is the descendant in columns 2 and 3, not the class being handled.
                w.Int("CSOL_ID", IntAt(r, 2)).Int("CLASS_ID", IntAt(r, 3)).Int("PROPERTY_ID", IntAt(r, 0));
                w.Int("SC_FLAG", IntAt(r, 6)).Text("DATA", r[4]).Text("DATA_TO", r[5]).Run();
            }
        }
        if (!q2.empty()) {
            Line("Doplnění vazeb typům objektů dědiců");
            // The column list and the parameter list depend on the same flag as the select, and so
            // does the binding in the loop. All three must change together, or a parameter would
            // be missing or left unset.
            TWriter w(p_, std::string("INSERT INTO CLASS_RELS\r\n  (CSOL_ID, CLASS_ID, RELATION_ID") +
                              (flags ? ",FLAG_EMPTY,FLAG_ARRAY" : "") + ")\r\n VALUES (:CSOL_ID, :CLASS_ID, :RELATION_ID" +
                              (flags ? ",:FLAG_EMPTY,:FLAG_ARRAY" : "") + ")");
            for (const TValueRow& r : q2) {
                Line("Vazba " + N(IntAt(r, 0)) + " " + Quoted(TextAt(r, 1)) + " do typu objektu [" + N(IntAt(r, 2)) +
                     "/" + N(IntAt(r, 3)) + "]");
                w.Int("CSOL_ID", IntAt(r, 2)).Int("CLASS_ID", IntAt(r, 3)).Int("RELATION_ID", IntAt(r, 0));
                if (flags) w.Int("FLAG_EMPTY", IntAt(r, 4)).Int("FLAG_ARRAY", IntAt(r, 5));
                w.Run();
            }
        }
    }

    void AddToObjects(const std::vector<TValueRow>& q3, const std::vector<TValueRow>& q4,
                      const std::vector<TValueRow>& q5) {
        if (!q3.empty()) {
            Line("Doplnění ikon dat dle typu dat");
            // The new icon comes from the class, in column 3; column 2 holds the old one and is
            // used only for the report.
            TWriter w(p_, "update OBJECTS\r\n  set icon_id = :ICON_ID\r\n where object_id = :OBJECT_ID");
            for (const TValueRow& r : q3) {
                Line("Objektu " + N(IntAt(r, 0)) + " " + Quoted(TextAt(r, 1)) + " byla změněna ikona z " +
                     N(IntAt(r, 2)) + " na " + N(IntAt(r, 3)) + ".");
                w.Int("ICON_ID", IntAt(r, 3)).Int("OBJECT_ID", IntAt(r, 0)).Run();
            }
        }
        if (!q4.empty()) {
            Line("Doplnění vlastností do dat");
            // The object starts with the values that the class declares, while EXTENSION comes
            // from the property definition.
            TWriter w(p_, "INSERT INTO OBJECT_PROPS\r\n  (OBJECT_ID, PROPERTY_ID, DATA, DATA_TO, EXTENSION)\r\n"
                          " VALUES (:OBJECT_ID, :PROPERTY_ID, :DATA, :DATA_TO, :EXTENSION)");
            for (const TValueRow& r : q4) {
                Line("Vlastnost " + N(IntAt(r, 2)) + " " + Quoted(TextAt(r, 3)) + " do objektu " + N(IntAt(r, 0)) +
                     " " + Quoted(TextAt(r, 1)));
                w.Int("OBJECT_ID", IntAt(r, 0)).Int("PROPERTY_ID", IntAt(r, 2));
                w.Text("DATA", r[4]).Text("DATA_TO", r[5]).Text("EXTENSION", r[6]).Run();
            }
        }
        if (!q5.empty()) {
            Line("Doplnění vazeb do dat");
            // The relation is added without a target object: OBJECT_ID_TO is NULL until something
            // fills it in.
            TWriter w(p_, "INSERT INTO OBJECT_RELS\r\n  (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, BIDIRECTIONAL)\r\n"
                          " VALUES (:OBJECT_ID_FROM, null, :RELATION_ID, :BIDIRECTIONAL)");
            for (const TValueRow& r : q5) {
                Line("Vazba " + N(IntAt(r, 2)) + " " + Quoted(TextAt(r, 3)) + " do objektu " + N(IntAt(r, 0)) + " " +
                     Quoted(TextAt(r, 1)));
                w.Int("OBJECT_ID_FROM", IntAt(r, 0)).Int("RELATION_ID", IntAt(r, 2));
                w.Int("BIDIRECTIONAL", IntAt(r, 4)).Run();
            }
        }
    }

    // The reverse of AddToObjects: it looks for state 0 rows of the objects that the class does
    // not declare. Rows already in the recycle bin are not selected, so they stay even when the
    // removal is for good.
    void RemoveUndeclared(int64_t sol, int64_t id, const std::string& heading, const std::string& objects) {
        const std::string ofClass = "o.CSOL_ID=" + N(sol) + " and o.CLASS_ID=" + N(id);
        const auto props = ReadRows(p_, "select y.OPROP_ID, o.OBJECT_ID, o.NAME as OBJNAME, pr.NAME, y.PROPERTY_ID from "
                                        "OBJECT_PROPS y join OBJECTS o on o.OBJECT_ID=y.OBJECT_ID join PROPERTIES pr on "
                                        "pr.PROPERTY_ID=y.PROPERTY_ID where " + ofClass + " and y.STATE_FLAG=0 and not "
                                        "exists(select 1 from CLASS_PROPS x where x.CSOL_ID=o.CSOL_ID and "
                                        "x.CLASS_ID=o.CLASS_ID and x.PROPERTY_ID=y.PROPERTY_ID) order by o.OBJECT_ID, "
                                        "y.PROPERTY_ID");
        // Joined through OBJECT_ID_FROM only, so a relation is judged by the class of its source.
        // Rows in which an object of this class is merely the target are left alone.
        const auto rels = ReadRows(p_, "select y.OREL_ID, o.OBJECT_ID, o.NAME as OBJNAME, r.NAME, y.RELATION_ID from "
                                       "OBJECT_RELS y join OBJECTS o on o.OBJECT_ID=y.OBJECT_ID_FROM join RELATIONS r on "
                                       "r.RELATION_ID=y.RELATION_ID where " + ofClass + " and y.STATE_FLAG=0 and not "
                                       "exists(select 1 from CLASS_RELS x where x.CSOL_ID=o.CSOL_ID and "
                                       "x.CLASS_ID=o.CLASS_ID and x.RELATION_ID=y.RELATION_ID) order by o.OBJECT_ID, "
                                       "y.RELATION_ID");
        (void)objects;
        if (props.empty() && rels.empty()) return;
        Line(heading);
        if (!props.empty()) {
            Line("Zrušení vlastností v datech");
            // Both variants take the same single parameter, so the loop need not know whether the
            // row is marked or deleted.
            TWriter w(p_, o_.recycle ? "UPDATE OBJECT_PROPS\r\n   set state_flag=1 \r\n WHERE oprop_id=:OPROP_ID"
                                     : "DELETE FROM OBJECT_PROPS\r\n WHERE oprop_id=:OPROP_ID");
            for (const TValueRow& r : props) {
                Line("Vlastnost " + N(IntAt(r, 4)) + " " + Quoted(TextAt(r, 3)) + " z objektu " + N(IntAt(r, 1)) +
                     " " + Quoted(TextAt(r, 2)));
                w.Int("OPROP_ID", IntAt(r, 0)).Run();
            }
        }
        if (!rels.empty()) {
            Line("Zrušení vazeb z dat");
            TWriter w(p_, o_.recycle ? "UPDATE OBJECT_RELS\r\n   set state_flag=1 \r\n WHERE orel_id=:OREL_ID"
                                     : "DELETE FROM OBJECT_RELS\r\n WHERE orel_id=:OREL_ID");
            for (const TValueRow& r : rels) {
                Line("Vazba " + N(IntAt(r, 4)) + " " + Quoted(TextAt(r, 3)) + " od objektu " + N(IntAt(r, 1)) + " " +
                     Quoted(TextAt(r, 2)));
                w.Int("OREL_ID", IntAt(r, 0)).Run();
            }
        }
    }

    TPlatform& p_;
    const TSynchroOptions& o_;
    std::string& report_;
};

// Only the exact text "1" switches an option on; an absent parameter, "0" or "true" leaves it off.
bool On(const StringList& params, const char* name) { return ParamValue(params, name) == "1"; }

// A key pair of a parameter list: absent gives the empty key; present it
// must be two integers.
bool OptionalKeyParam(const StringList& params, const char* name, TRPL_KEY& key) {
    // Cleared first, so an absent or empty parameter cannot leave an older key behind. Callers
    // tell that case from a given key by the empty key.
    key = {};
    const std::string text = ParamValue(params, name);
    return text.empty() || ParseKeyValue(text, key.DbID, key.ID);
}

}  // namespace

bool TPlatform::SynchroDefs(const std::string& params, std::ostream& out, std::string& errorText) {
    errorText.clear();
    const StringList list = ParseParamsText(params);
    TRPL_KEY object, cls;
    // The comma expression sets the error text and returns false in one statement.
    if (!OptionalKeyParam(list, "okey", object)) return (errorText = kInvalidParameterList, false);
    // A given object key is refused before the version is checked, so this answer is the same on
    // 3.x and 4.x.
    if (!object.IsEmpty()) return (errorText = "NOT IMPLEMENTED", false);
    if (!Is4x()) return (errorText = "NOT_SUPPORTED", false);
    const std::string ckey = ParamValue(list, "ckey");
    // ckey is either the word "all" or a key pair. With "all" the scope comes from SOL_ID instead.
    const bool all = ckey == "all";
    int64_t solID = 0;
    // The prefix "0," lets the pair parser check a single number: SOL_ID=5 is read as "0,5" and
    // puts 5 in solID. The select then takes the classes of SOL_ID 0 and 5.
    if (all ? !ParseKeyValue("0," + ParamValue(list, "SOL_ID"), cls.DbID, solID)
            : !ParseKeyValue(ckey, cls.DbID, cls.ID))
        return (errorText = kInvalidParameterList, false);
    // In the order of the fields of TSynchroOptions; the parameter "delete" sets remove.
    const TSynchroOptions options{On(list, "children"), On(list, "data"), On(list, "data_ico"), On(list, "delete"),
                                  On(list, "recycle")};
    std::string sql = "select c.sol_id, c.class_id, c.parent_sol_id, c.parent_id, c.name from CLASSES c";
    if (all)
        sql += " where (c.SOL_ID in (0, " + SqlInt(solID) + "))";
    else if (options.children)
        sql += " join CLASSES cx on cx.SOL_ID = " + SqlInt(cls.DbID) + " and cx.CLASS_ID=" + SqlInt(cls.ID) +
               " where (c.SOL_ID = " + SqlInt(cls.DbID) + " and c.CLASS_L>=cx.CLASS_L and c.CLASS_R<=cx.CLASS_R)";
    else
        sql += " where (c.SOL_ID = " + SqlInt(cls.DbID) + " and c.CLASS_ID=" + SqlInt(cls.ID) + ")";
    // Within one SOL_ID a parent has a smaller CLASS_L than its descendants and so comes first.
    // This matters with children on: a class has received its inherited properties and relations
    // before its own objects are filled, and before undeclared rows are removed from them. In
    // another order, data that is about to be declared could be deleted.
    sql += " order by c.SOL_ID desc, c.CLASS_L asc ";
    std::string report;
    // All classes share one transaction, so a failure in a later class also ends the work on the
    // earlier ones. The report is then not sent.
    const bool ok = RunInOwnTransaction(*this, errorText, false, [&] {
        TSynchroRun run(*this, options, report);
        // The list of classes is complete before the first one is handled.
        for (const TValueRow& c : ReadRows(*this, sql)) run.Class(c);
        return true;
    });
    // A stream payload: the report travels in windows-1250.
    if (ok) out << Utf8ToCp1250(report);
    return ok;
}

bool TPlatform::CopyClass(const std::string& params, std::ostream& out, std::string& errorText) {
    errorText.clear();
    if (!Is4x()) return (errorText = "NOT_SUPPORTED", false);
    const StringList list = ParseParamsText(params);
    TRPL_KEY source, dest, parent;
    if (!OptionalKeyParam(list, "sKey", source) || !OptionalKeyParam(list, "dKey", dest) ||
        !OptionalKeyParam(list, "pKey", parent))
        return (errorText = kInvalidParameterList, false);
    // genDKey says how the key of the copy is found: "0" uses dKey as given, "1" tries dKey and
    // falls back to a new id, "2" takes a new id. When it is absent, "1" applies.
    const std::string gen = HasParam(list, "genDKey") ? ParamValue(list, "genDKey") : "1";
    // "0" needs a dKey to use, and "2" allows no id in it, only the db half. So dKey=3,0 with
    // genDKey=2 passes, and dKey=3,25 is refused.
    if ((gen == "0" && ParamValue(list, "dKey").empty()) || (gen == "2" && dest.ID != 0))
        return (errorText = "Invalid parameter list dKey,genDKey", false);
    const bool children = On(list, "children"), rights = On(list, "rights"), synchro = On(list, "synchro");
    // Declared outside the transaction because the keys are written to out only after it has
    // ended.
    std::vector<TRPL_KEY> copies;
    const bool ok = RunInOwnTransaction(*this, errorText, false, [&] {
        const auto copy = [&](const TRPL_KEY& to) {
            // A first attempt may have read some rows before it failed; without this they would
            // stay in the list beside those of the second.
            copies.clear();
            // Each row returned is taken as the key of one copied class. CH asks for the
            // descendants too, so there can be several.
            TBoundSQL q(*this,
                        "select SOL_ID, CLASS_ID from MAKE_COPY_CLASS(:SSOL, :SID, :DSOL, :DID, :PID, 1, 1, :CH)",
                        {{"SSOL", source.DbID}, {"SID", source.ID}, {"DSOL", to.DbID}, {"DID", to.ID},
                         {"PID", parent.ID}, {"CH", children ? 1 : 0}});
            for (TIBSQL& s = q.Run(); !s.Eof(); s.Next()) copies.push_back({s.Fields(0).GetAsInt64(), s.Fields(1).GetAsInt64()});
        };
        // Only this case has something to fall back to. With id 0 a second attempt would repeat
        // the first one, so the copy then runs once.
        if (gen == "1" && dest.ID != 0) {
            // The key asked for may be taken: then once more with a new one,
            // inside the same transaction (the failed statement undid itself).
            try {
                copy(dest);
            } catch (const std::exception&) {
                // Keeps the db half that was asked for and gives only the id up. A failure here is
                // not caught, so it ends the whole copy.
                copy({dest.DbID, 0});
            }
        } else {
            copy(gen == "2" ? TRPL_KEY{dest.DbID, 0} : dest);
        }
        for (const TRPL_KEY& c : copies) {
            // Whatever rights the copy already has are removed first, so it ends up with the rows
            // of the source class alone. With children, each copied descendant also gets the
            // rights of the source class, not those of the class it was copied from.
            if (rights) {
                ExecBound(*this, "delete from security_classes where sol_id=:S and class_id=:C", {{"S", c.DbID}, {"C", c.ID}});
                ExecBound(*this,
                          "insert into security_classes(USER_NAME, sol_id, class_id, R_SELECT, R_UPDATE, R_INSDEL, "
                          "R_MOVE) select USER_NAME, " + SqlInt(c.DbID) + ", " + SqlInt(c.ID) +
                              ", R_SELECT, R_UPDATE, R_INSDEL, R_MOVE from security_classes where sol_id=:SS and "
                              "class_id=:SC",
                          {{"SS", source.DbID}, {"SC", source.ID}});
            }
            if (synchro) {
                // The copy may sit under a parent with properties and relations that the source
                // lacked. They are added by synchronising from that parent downwards; a copy whose
                // parent id is 0 has nothing to inherit.
                TRPL_KEY up;
                if (SelectKeyBound(*this, "select PARENT_SOL_ID, PARENT_ID from classes where SOL_ID=:S and CLASS_ID=:C",
                                   {{"S", c.DbID}, {"C", c.ID}}, up) &&
                    up.ID != 0) {
                    // The report of this inner run is dropped, since the caller of CopyClass gets
                    // only the keys.
                    std::ostringstream scratch;
                    std::string error;
                    // Only definitions are passed down here: data=0 and delete=0 leave the objects
                    // alone. As the parent is the starting class, its other descendants are
                    // completed as well. A failure is thrown on, so that it ends the whole copy
                    // and not just this step.
                    if (!SynchroDefs("children=1,data=0,delete=0," + KeyParamItem("ckey", up.DbID, up.ID) +
                                         ",SOL_ID=" + SqlInt(c.DbID),
                                     scratch, error))
                        throw EDBError(error);
                }
            }
        }
        return true;
    });
    // Nothing has been written to out so far, so a failed copy leaves no half-finished document.
    if (!ok) return false;
    TDataSetWriter writer(out);
    writer.BeginDocument();
    // One row per copied class, in the order in which MAKE_COPY_CLASS returned them.
    for (const TRPL_KEY& c : copies) {
        writer.BeginRow();
        writer.WriteIntegerField("SOL_ID", c.DbID);
        writer.WriteIntegerField("CLASS_ID", c.ID);
        writer.EndRow();
    }
    writer.EndDocument();
    return true;
}

}  // namespace kx
