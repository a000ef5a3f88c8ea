// The rows an import selection takes from the solution library, in the
// order the session's database accepts them: a link after its owner and
// after its target, which is added when the selection does not bring it.
#include <charconv>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "common/logging/errors.h"
#include "common/templates/template_kinds.h"
#include "common/xml/xml_document.h"
#include "server/db/ib_sql.h"
#include "server/platform/solutions/type_lib.h"

namespace kx {
namespace {

// The links of a component row: section in the selection, link table and
// the table its second key points to.
struct TLinkKind {
    std::string_view section;
    std::string_view target;  // prefix of the target key columns and its table
};

// A chosen row of section is written first, then the links nested in it, in the order given here.
struct TComponentKind {
    std::string_view section;  // also the table
    std::vector<TLinkKind> links;
};

// The order matters: the targets of a kind's links stand above it, as do the classes and
// properties that objects use. Chosen targets are therefore already collected for a full write
// when a link asks for them. OBJECTS lists no links because its class and values are read from the
// library row, not from the selection.
const TComponentKind kComponents[] = {
    {"THEMES", {}},
    {"ICONS", {}},
    {"PROPERTIES", {{"PROPERTY_THEMES", "THEMES"}}},
    {"RELATIONS", {{"RELATION_THEMES", "THEMES"}, {"RELATION_PROPS", "PROPERTIES"}}},
    {"CLASSES", {{"CLASS_THEMES", "THEMES"}, {"CLASS_PROPS", "PROPERTIES"}, {"CLASS_RELS", "RELATIONS"}}},
    {"OBJECTS", {}},
};

// Written by triggers of the receiving database.
bool IsStampColumn(std::string_view column) { return column == "RPL_LAST_UPDATE"; }

// Gives 0 for empty text, for text that does not start with a number and for a number too large
// for 64 bits. Reading stops at the first other character, so "12 " gives 12.
int64_t IntText(const std::string& text) {
    int64_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

TRPL_KEY RowKey(const XmlNode& row) {
    return {IntText(row.child("RPL_GUID_DB").text()), IntText(row.child("RPL_GUID_ID").text())};
}

// A null column stays in the row without a value, so a later writer can tell a null from a column
// that the library table does not have.
TTypeLibRow CurrentLibraryRow(TIBSQL& q) {
    TTypeLibRow row;
    for (int i = 0; i < q.FieldCount(); ++i) {
        TIBXSQLVAR& f = q.Fields(i);
        TTypeLibValue v{f.GetName(), std::nullopt, f.IsBlob()};
        if (IsStampColumn(v.column)) continue;
        if (!f.GetIsNull()) v.value = f.GetAsString();
        row.push_back(std::move(v));
    }
    return row;
}

// Builds the list of steps in writing order. Component and Link first add what a row points to or
// belongs with, and seen_ keeps a row from being added twice. The one library query is reused by
// nested calls, so rows are copied into memory before another row is looked up.
class TCollector {
public:
    explicit TCollector(TIBSQL& library) : q_(library) {}

    void Component(std::string_view table, const TRPL_KEY& key, TTypeLibWrite how) {
        if (!seen_.emplace(std::string(table), key.DbID, key.ID).second) {
            // Chosen after it came in as a link's target: write it in full.
            if (how == TTypeLibWrite::Upsert) Upgrade(table, key);
            return;
        }
        // A table name cannot be bound as a parameter. The names used here come from kComponents
        // and from literals in this class, not from the text of the selection.
        std::vector<TTypeLibRow> rows = Read(std::string("SELECT * FROM ") + std::string(table) +
                                                 " WHERE RPL_GUID_DB = :DB AND RPL_GUID_ID = :ID",
                                             key);
        if (rows.empty())
            throw EKxError("Component " + std::string(table) + " " + std::to_string(key.DbID) + "," +
                           std::to_string(key.ID) + " is not in the solution library");
        // The class goes in before the object that refers to it, and it has to be read from the
        // row before the row is moved into its step.
        if (table == "OBJECTS") Target(rows[0], "CLASSES");
        Add(table, std::move(rows[0]), how, key);
        // The values follow their object, since their rows refer to it by its key.
        if (table == "OBJECTS") ObjectValues(key);
    }

    void Link(std::string_view table, std::string_view target, const TRPL_KEY& key) {
        std::vector<TTypeLibRow> rows = Read("SELECT * FROM " + std::string(table) +
                                                 " WHERE RPL_GUID_DB = :DB AND RPL_GUID_ID = :ID",
                                             key);
        if (rows.empty())
            throw EKxError("Link " + std::string(table) + " " + std::to_string(key.DbID) + "," +
                           std::to_string(key.ID) + " is not in the solution library");
        // Runs before the link is added, so the target's step stands ahead of the link's. A target
        // already collected adds nothing here.
        Target(rows[0], target);
        if (seen_.emplace(std::string(table), key.DbID, key.ID).second)
            Add(table, std::move(rows[0]), TTypeLibWrite::Upsert, key);
    }

    void Template(const XmlNode& element) {
        const int kind = TemplateKindFromRoot(element.name());
        if (kind <= 0) throw EKxError("Unknown template kind <" + element.name() + ">");
        q_.Close();
        // USER_NAME is null for a template of no user. IS NOT DISTINCT FROM lets a null parameter
        // match it, where a plain equals sign would find no row.
        q_.SetSQL("SELECT * FROM TEMPLATES WHERE NAME = :N AND EXTENSION = :E AND USER_NAME IS NOT DISTINCT FROM :U");
        q_.Prepare();
        q_.ParamByName("N").SetAsString(element.attr("location"));
        // The extension follows from the element's kind, so templates that share a name but differ
        // in kind are told apart.
        q_.ParamByName("E").SetAsString(std::string(TemplateKindDescs(kind).extension));
        if (const std::string user = element.attr("user"); user.empty()) q_.ParamByName("U").SetNull();
        else q_.ParamByName("U").SetAsString(user);
        q_.ExecQuery();
        if (q_.Eof())
            throw EKxError("Template \"" + element.attr("location") + "\" is not in the solution library");
        TTypeLibRow row = CurrentRow();
        q_.Close();
        // It gets a key of the receiving database.
        std::erase_if(row, [](const TTypeLibValue& v) { return v.column == "RPL_GUID_DB" || v.column == "RPL_GUID_ID"; });
        steps_.push_back({"TEMPLATES", std::move(row), TTypeLibWrite::Template, "TEMPLATES " + element.attr("location")});
    }

    // Moves the list out, so it is meant to be called once, after everything has been collected.
    std::vector<TTypeLibStep> Steps() { return std::move(steps_); }

private:
    // The row that the second key of a link (or an object's class) points to.
    void Target(const TTypeLibRow& row, std::string_view target) {
        TRPL_KEY key;
        for (const TTypeLibValue& v : row) {
            // The column names are made from the target table: for THEMES they are THEMES_DB and
            // THEMES_ID. A null column leaves its part of the key at the default.
            if (v.column == std::string(target) + "_DB" && v.value) key.DbID = IntText(*v.value);
            if (v.column == std::string(target) + "_ID" && v.value) key.ID = IntText(*v.value);
        }
        // A target is added only where it is missing, and without links of its own; those come in
        // only for rows that the selection names.
        if (!key.IsEmpty()) Component(target, key, TTypeLibWrite::InsertMissing);
    }

    void ObjectValues(const TRPL_KEY& object) {
        for (TTypeLibRow& row :
             Read("SELECT * FROM OBJECT_PROPS WHERE OBJECTS_DB = :DB AND OBJECTS_ID = :ID AND STATE_FLAG = 0", object)) {
            Target(row, "PROPERTIES");
            // Values bypass seen_. Component gets to ObjectValues once per object, so a value is
            // not added twice.
            Add("OBJECT_PROPS", std::move(row), TTypeLibWrite::Upsert, {});
        }
    }

    // The step keeps its place in the list and only its mode changes, so links that already follow
    // it still do.
    void Upgrade(std::string_view table, const TRPL_KEY& key) {
        for (TTypeLibStep& step : steps_)
            if (step.table == table && step.caption == Caption(table, key)) step.how = TTypeLibWrite::Upsert;
    }

    // More than a label for messages: Upgrade finds a step by this text, so it must stay distinct
    // for each table and key, and Add must build it the same way.
    static std::string Caption(std::string_view table, const TRPL_KEY& key) {
        return std::string(table) + " " + std::to_string(key.DbID) + "," + std::to_string(key.ID);
    }

    void Add(std::string_view table, TTypeLibRow row, TTypeLibWrite how, const TRPL_KEY& key) {
        steps_.push_back({std::string(table), std::move(row), how, Caption(table, key)});
    }

    std::vector<TTypeLibRow> Read(const std::string& sql, const TRPL_KEY& key) { return ReadTypeLibRows(q_, sql, key); }

    TTypeLibRow CurrentRow() { return CurrentLibraryRow(q_); }

    TIBSQL& q_;
    std::vector<TTypeLibStep> steps_;
    // Table and key together, because rows of different tables may carry the same key.
    std::set<std::tuple<std::string, int64_t, int64_t>> seen_;
};

// The chosen rows of a tree table (classes, objects), each after its parent
// when the parent is chosen too: a child written first would not find its
// parent and would go to the top level.
std::vector<XmlNode> ParentsFirst(TIBSQL& library, std::string_view table, const std::vector<XmlNode>& rows) {
    if (table != "CLASSES" && table != "OBJECTS") return rows;
    using TKey = std::pair<int64_t, int64_t>;
    const auto keyOf = [](const XmlNode& row) {
        const TRPL_KEY k = RowKey(row);
        return TKey{k.DbID, k.ID};
    };
    const std::string parent = "PARENT_" + std::string(table);
    const std::string sql = "SELECT " + parent + "_DB, " + parent + "_ID FROM " + std::string(table) +
                            " WHERE RPL_GUID_DB = :DB AND RPL_GUID_ID = :ID";
    // Of two rows with the same key the first is kept, and place puts that key in the result once.
    std::map<TKey, XmlNode> chosen;
    for (const XmlNode& row : rows) chosen.emplace(keyOf(row), row);
    std::vector<XmlNode> ordered;
    std::set<TKey> placed;
    // Places the parent first, then the row itself. If the selection lists C, whose parent is B,
    // and then B, whose parent A was not chosen, placing C first places B, which gives B, C. The
    // later call for B returns at once.
    std::function<void(const TKey&)> place = [&](const TKey& key) {
        if (!placed.insert(key).second) return;  // done, or a parent cycle
        // The parent comes from the library and not from the selection. The rows are fully read
        // before the loop starts, so the nested call can reuse the same query.
        for (const TTypeLibRow& found : ReadTypeLibRows(library, sql, {key.first, key.second})) {
            if (found.size() != 2 || !found[0].value || !found[1].value) continue;
            const TKey up{IntText(*found[0].value), IntText(*found[1].value)};
            // A parent that was not chosen is not added, and the search does not go on to that
            // parent's own parent.
            if (chosen.contains(up)) place(up);
        }
        ordered.push_back(chosen.at(key));
    };
    for (const XmlNode& row : rows) place(keyOf(row));
    return ordered;
}

}  // namespace

// The statement must name both :DB and :ID. Any result still open on q is lost, so a caller must
// not be stepping through q when it calls this.
std::vector<TTypeLibRow> ReadTypeLibRows(TIBSQL& q, const std::string& sql, const TRPL_KEY& key) {
    q.Close();
    q.SetSQL(sql);
    q.Prepare();
    q.ParamByName("DB").SetAsInt64(key.DbID);
    q.ParamByName("ID").SetAsInt64(key.ID);
    q.ExecQuery();
    std::vector<TTypeLibRow> rows;
    for (; !q.Eof(); q.Next()) rows.push_back(CurrentLibraryRow(q));
    q.Close();
    return rows;
}

std::vector<TTypeLibStep> CollectTypeLibSteps(TIBSQL& library, std::string_view selection,
                                              const std::set<std::string>& leaveOut, std::set<std::string>* leftOut) {
    XmlDocument doc;
    try {
        doc = XmlDocument::LoadMemory(selection, "selection");
    } catch (const std::exception& e) {
        throw EKxError(std::string("Invalid selection document: ") + e.what());
    }
    const XmlNode root = doc.root();
    if (!root || root.name() != "DATASET") throw EKxError("Invalid selection document");
    // A section to leave out is skipped; it is reported when it held anything.
    const auto skipped = [&](std::string_view name, bool held) {
        // leaveOut works on section names only. Leaving out THEMES does not stop a PROPERTY_THEMES
        // link from bringing its theme in as a target, so the link sections have to be named too,
        // as TypeLibNot4x does.
        const bool skip = leaveOut.contains(std::string(name));
        if (skip && held && leftOut) leftOut->insert(std::string(name));
        return skip;
    };
    TCollector collector(library);
    for (const TComponentKind& kind : kComponents) {
        std::vector<XmlNode> rows;
        for (const XmlNode& section : root.children(kind.section))
            for (const XmlNode& row : section.children("R")) rows.push_back(row);
        // The test for no rows comes first, so an empty section is not reported as left out.
        // Leaving out a kind also drops the links nested in its rows, and only the kind itself is
        // reported.
        if (rows.empty() || skipped(kind.section, true)) continue;
        for (const XmlNode& row : ParentsFirst(library, kind.section, rows)) {
            collector.Component(kind.section, RowKey(row), TTypeLibWrite::Upsert);
            // For a chosen class with a CLASS_PROPS link to a property that was not chosen, the
            // steps come out as the class, the property (insert if missing), then the link.
            for (const TLinkKind& link : kind.links)
                for (const XmlNode& links : row.children(link.section))
                    for (const XmlNode& linkRow : links.children("R"))
                        if (!skipped(link.section, true)) collector.Link(link.section, link.target, RowKey(linkRow));
        }
    }
    // Templates come last and are given by their own elements, whose names tell the kind, not by R
    // rows.
    for (const XmlNode& section : root.children("TEMPLATE_HEADERS"))
        for (const XmlNode& element : section.children())
            if (element.isElement() && !skipped("TEMPLATE_HEADERS", true)) collector.Template(element);
    return collector.Steps();
}

}  // namespace kx
