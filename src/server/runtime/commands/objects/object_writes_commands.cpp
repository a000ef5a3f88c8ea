// writeObjects: a list of object writes that the client composes (new
// objects, their values and own columns, links), run on the session
// platform as one unit: in the transaction the session opened (inside a
// savepoint, so that a failed list leaves nothing of itself) or in one of
// its own. Every write checks the user's rights as the single commands do,
// and the database's triggers keep the history. The client never sends SQL
// for them. The reply is the parameter text of the list's variables.
#include <map>
#include <string>

#include "common/logging/errors.h"
#include "common/text/base64.h"
#include "common/text/param_list.h"
#include "common/xml/xml_document.h"
#include "server/db/db_errors.h"
#include "server/platform/objects/object_rights.h"
#include "server/platform/platform.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/sql/record_batch.h"
#include "server/runtime/daemon/client_session.h"
#include "server/runtime/daemon/tcp_daemon.h"
#include "server/runtime/routing/server_commands.h"

namespace kx {
namespace {

constexpr const char* kSavepoint = "KX_OBJECT_WRITES";

// A value element: absent, NULL (empty or null="1") or a text.
struct TWriteValue {
    bool given = false;
    bool isNull = true;
    std::string value;
};

class TObjectWrites {
public:
    TObjectWrites(TPlatform& p, int64_t sol) : p_(p), sol_(sol) {}

    void Run(const XmlNode& root) {
        if (!p_.Is4x()) throw EKxError("writeObjects: the database is not of generation 4");
        for (const XmlNode& op : root.children()) {
            if (!op.isElement()) continue;
            if (op.hasAttr("if") && Resolve(op.attr("if")).empty()) continue;
            const std::string kind = op.name();
            if (kind == "NEW_OBJECT") NewObject(op);
            else if (kind == "SET_VALUE") SetValue(op);
            else if (kind == "SET_OBJECT") SetObject(op);
            else if (kind == "LINK") Link(op);
            else if (kind == "FIND_OBJECT") FindObject(op);
            else throw EKxError("writeObjects: unknown write " + kind);
            ++writes_;
        }
    }

    std::string VariablesText() const {
        std::string text;
        for (const auto& [name, value] : vars_) text += (text.empty() ? "" : ",") + name + "=" + value;
        return text;
    }
    int Writes() const { return writes_; }

private:
    // "$NAME" is a variable set by an earlier write; anything else as it is.
    std::string Resolve(const std::string& text) const {
        if (text.empty() || text[0] != '$') return text;
        const auto found = vars_.find(text.substr(1));
        if (found == vars_.end()) throw EKxError("writeObjects: unknown variable " + text);
        return found->second;
    }
    int64_t Id(const XmlNode& op, const char* name, bool required = true) const {
        const std::string text = Resolve(op.attr(name));
        if (text.empty()) {
            if (required) throw EKxError(std::string("writeObjects: ") + op.name() + " without " + name);
            return 0;
        }
        try {
            return std::stoll(text);
        } catch (const std::exception&) {
            throw EKxError(std::string("writeObjects: ") + name + " is no number: " + text);
        }
    }
    void Set(const XmlNode& op, int64_t id) {
        const std::string var = op.attr("var");
        if (!var.empty()) vars_[var] = id == 0 ? std::string() : std::to_string(id);
    }
    // Base64 of windows-1250 text, or of bytes for a binary column.
    static TWriteValue Value(const XmlNode& op, const char* name, bool binary = false) {
        TWriteValue v;
        const XmlNode node = op.child(name);
        if (!node) return v;
        v.given = true;
        v.value = node.text();
        if (node.attr("encoded") == "1") {
            if (binary) v.value = DecodeBase64(v.value);
            else if (!TryDecodeCp1250Base64(v.value, v.value)) throw EConvertError("Invalid Base64 text");
        }
        v.isNull = node.attr("null") == "1" || v.value.empty();
        return v;
    }
    static void Bind(TPlatformSQL& q, const char* name, const TWriteValue& v, bool binary = false) {
        if (v.isNull) q.ParamByName(name).SetNull();
        else if (binary) q.ParamByName(name).SetAsBinary(v.value);
        else q.ParamByName(name).SetAsString(v.value);
    }

    void NewObject(const XmlNode& op) {
        TRPL_KEY classKey;
        if (!ParseKeyValue(Resolve(op.attr("class")), classKey.DbID, classKey.ID)) classKey = {};
        const TWriteValue name = Value(op, "NAME");
        const TRPL_KEY parent{sol_, Id(op, "parent", false)};
        int64_t levelIndex = -1;
        TRPL_KEY key;
        std::string error;
        if (!p_.NewObject(sol_, parent, name.isNull ? nullptr : &name.value, error, levelIndex, key, classKey))
            throw EKxError(error);
        Set(op, key.ID);
    }

    // Object values, or a link's values (relation true).
    struct TValueTable {
        bool relation;
        const char* table;
        const char* id;
        const char* owner;
    };
    static constexpr TValueTable kObjectValues{false, "OBJECT_PROPS", "OPROP_ID", "OBJECT_ID"};
    static constexpr TValueTable kLinkValues{true, "OBJ_REL_PROPS", "ORPROP_ID", "OREL_ID"};

    // The owner's first live value row of the property (with empty, the
    // first whose DATA is NULL); 0 without one.
    int64_t ValueRow(const TValueTable& t, int64_t owner, int64_t property, bool empty) {
        int64_t id = 0;
        SelectIntBound(p_,
                       std::string("select first 1 ") + t.id + " from " + t.table + " where " + t.owner +
                           "=:O and PROPERTY_ID=:P and STATE_FLAG=0" + (empty ? " and DATA is null" : "") +
                           " order by " + t.id,
                       {{"O", owner}, {"P", property}}, id);
        return id;
    }

    // A new value row of the owner's property with the class's (or the
    // relation's) default; its id. The owner must be writable by the user.
    int64_t NewValueRow(const TValueTable& t, int64_t owner, int64_t property) {
        int64_t row = 0;
        if (!t.relation) {
            CheckObjectUpdateRight(p_, owner);
            SelectIntBound(p_, "select gen_id(RPL_OBJECT_PROPS_ID, 1) from RDB$DATABASE", {}, row);
            ExecBound(p_,
                      "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA, DATA_TO, EXTENSION) "
                      "select :ID, o.OBJECT_ID, :P, cp.DATA, cp.DATA_TO, p.EXTENSION from OBJECTS o "
                      "left join CLASS_PROPS cp on cp.CSOL_ID=o.CSOL_ID and cp.CLASS_ID=o.CLASS_ID and "
                      "cp.PROPERTY_ID=:P left join PROPERTIES p on p.PROPERTY_ID=:P where o.OBJECT_ID=:O",
                      {{"ID", row}, {"P", property}, {"O", owner}});
            return row;
        }
        int64_t from = 0;
        SelectIntBound(p_, "select OBJECT_ID_FROM from OBJECT_RELS where OREL_ID=:L", {{"L", owner}}, from);
        if (!p_.IsUserAdmin()) CheckObjectRight(from, "R_UPDATE");
        SelectIntBound(p_, "select gen_id(RPL_OBJ_REL_PROPS_ID, 1) from RDB$DATABASE", {}, row);
        ExecBound(p_,
                  "insert into OBJ_REL_PROPS (ORPROP_ID, OREL_ID, PROPERTY_ID, DATA, DATA_TO, EXTENSION) "
                  "select :ID, o.OREL_ID, :P, cp.DATA, cp.DATA_TO, cp.EXTENSION from OBJECT_RELS o "
                  "left join RELATION_PROPS cp on cp.RELATION_ID=o.RELATION_ID and cp.PROPERTY_ID=:P "
                  "where o.OREL_ID=:O",
                  {{"ID", row}, {"P", property}, {"O", owner}});
        return row;
    }

    // A value of a property: the row named by "value", or the first live
    // row of "property" of the object (or of the link "link"); with
    // onlyEmpty="1" the first such row whose DATA is NULL. insert="1" makes
    // a new row when there is none. LOADED writes only over the loaded text
    // of its column and fails with its message otherwise; codeList="1"
    // takes DATA from the code list by DATA_TO.
    void SetValue(const XmlNode& op) {
        const TValueTable& t = op.hasAttr("link") ? kLinkValues : kObjectValues;
        int64_t row = Id(op, "value", false);
        const int64_t property = row == 0 ? Id(op, "property") : 0;
        const int64_t owner = row == 0 ? Id(op, t.relation ? "link" : "object") : 0;
        const XmlNode loaded = op.child("LOADED");
        const std::string message = loaded ? loaded.attr("message") : std::string();
        if (row == 0) row = ValueRow(t, owner, property, op.attr("onlyEmpty") == "1");
        if (row == 0 && op.attr("insert") == "1") row = NewValueRow(t, owner, property);
        if (row == 0) {
            if (loaded) throw EKxError(message);
            return;
        }
        CheckValueUpdateRight(p_, t.relation, row);
        TWriteValue data = Value(op, "DATA");
        const TWriteValue dataTo = Value(op, "DATA_TO"), extension = Value(op, "EXTENSION"),
                          binary = Value(op, "DATA_BINARY", true), stamp = Value(op, "LAST_UPDATE");
        if (op.attr("codeList") == "1") {
            data.given = true;
            data.isNull = true;
            if (!dataTo.isNull) {
                TPlatformSQL q(p_, std::string("select first 1 v.DATA from PROPERTY_VALUES v join ") + t.table +
                                       " o on o.PROPERTY_ID=v.PROPERTY_ID where o." + t.id + "=:ID and v.DATA_TO=:V");
                q.ParamByName("ID").SetAsInt64(row);
                q.ParamByName("V").SetAsString(dataTo.value);
                q.ExecQuery();
                if (q.GetOpen() && !q.Eof() && !q.Fields(0).GetIsNull()) {
                    data.isNull = false;
                    data.value = q.Fields(0).GetAsString();
                }
                q.Close();
            }
        }
        std::string list;
        const auto add = [&](const TWriteValue& v, const char* column) {
            if (v.given) list += std::string(list.empty() ? "" : ", ") + column + "=:" + column;
        };
        add(data, "DATA");
        add(dataTo, "DATA_TO");
        add(extension, "EXTENSION");
        add(binary, "DATA_BINARY");
        add(stamp, "LAST_UPDATE");
        if (list.empty()) return;
        std::string sql = std::string("update ") + t.table + " set " + list + " where " + t.id + "=:ROW_ID";
        const std::string column = loaded ? loaded.attr("column", "DATA") : std::string();
        if (loaded) {
            if (column != "DATA" && column != "EXTENSION" && column != "DATA_TO")
                throw EKxError("writeObjects: LOADED of an unknown column " + column);
            sql += " and coalesce(" + column + ",'')=:LOADED";
        }
        TPlatformSQL q(p_, sql);
        q.ParamByName("ROW_ID").SetAsInt64(row);
        if (data.given) Bind(q, "DATA", data);
        if (dataTo.given) Bind(q, "DATA_TO", dataTo);
        if (extension.given) Bind(q, "EXTENSION", extension);
        if (binary.given) Bind(q, "DATA_BINARY", binary, true);
        if (stamp.given) Bind(q, "LAST_UPDATE", stamp);
        if (loaded) q.ParamByName("LOADED").SetAsString(loaded.text());
        q.ExecQuery();
        const int64_t rows = q.RowsAffected;
        q.Close();
        if (loaded && rows == 0) throw EKxError(message);
    }

    // The object's own columns: NAME, NOTE, LAST_UPDATE, LOCATED.
    void SetObject(const XmlNode& op) {
        const int64_t object = Id(op, "object");
        CheckObjectUpdateRight(p_, object);
        const char* const columns[] = {"NAME", "NOTE", "LAST_UPDATE", "LOCATED"};
        std::string list;
        for (const char* column : columns)
            if (op.child(column)) list += std::string(list.empty() ? "" : ", ") + column + "=:" + column;
        if (list.empty()) return;
        TPlatformSQL q(p_, "update OBJECTS set " + list + " where OBJECT_ID=:OBJECT_ID");
        q.ParamByName("OBJECT_ID").SetAsInt64(object);
        for (const char* column : columns)
            if (op.child(column)) Bind(q, column, Value(op, column));
        q.ExecQuery();
        const int64_t rows = q.RowsAffected;
        q.Close();
        if (rows == 0) throw EKxError(kNoMatchingRecord);
    }

    void CheckObjectRight(int64_t object, const char* column) {
        int64_t allowed = 0;
        SelectIntBound(p_, std::string("select ") + column + " from OBJECT_RIGHTS(:SOL, :ID)",
                       {{"SOL", sol_}, {"ID", object}}, allowed);
        if (allowed != 1) throw EDBError(kAccessDenied);
    }

    // A link of the relation from an object; fill="1" fills its empty link
    // of the relation when it has one. Without "to" an empty link.
    void Link(const XmlNode& op) {
        const int64_t from = Id(op, "from"), to = Id(op, "to", false), relation = Id(op, "relation");
        if (op.attr("fill") == "1" && to != 0) {
            TRPL_KEY key;
            std::string error;
            if (!p_.LinkObjectsRelation4({sol_, from}, {sol_, to}, error, key, {0, relation}))
                throw EKxError(error);
            if (!error.empty()) throw EKxError(error);
            // A filled link keeps its id.
            if (key.ID == 0)
                SelectIntBound(p_,
                               "select first 1 OREL_ID from OBJECT_RELS where OBJECT_ID_FROM in (:F, :T) and "
                               "OBJECT_ID_TO in (:F, :T) and RELATION_ID=:R and STATE_FLAG=0 order by OREL_ID desc",
                               {{"F", from}, {"T", to}, {"R", relation}}, key.ID);
            Set(op, key.ID);
            return;
        }
        if (!p_.IsUserAdmin()) {
            CheckObjectRight(from, "R_UPDATE");
            if (to != 0) CheckObjectRight(to, "R_SELECT");
            int64_t allowed = 1;
            SelectIntBound(p_, "select R_UPDATE from USER_SECURITY_RELATIONS where RELATION_ID=:ID",
                           {{"ID", relation}}, allowed);
            if (allowed != 1) throw EDBError(kAccessDenied);
        }
        int64_t id = 0;
        if (!SelectIntBound(p_, "select OREL_ID from MAKE_NEW_RELATION(:F, :T, :R)",
                            {{"F", from}, {"T", to == 0 ? std::optional<int64_t>() : to}, {"R", relation}}, id))
            throw EKxError("Unknown error");
        Set(op, id);
    }

    // The first object the user may read whose value of the property is
    // the text, compared without case; the variable is empty without one.
    void FindObject(const XmlNode& op) {
        const int64_t property = Id(op, "property");
        TPlatformSQL q(p_, "select first 1 OBJECT_ID from OBJECT_PROPS_BY_PROPERTY(:SOL, :P, 0) "
                           "where upper(DATA)=upper(:V)");
        q.ParamByName("SOL").SetAsInt64(sol_);
        q.ParamByName("P").SetAsInt64(property);
        q.ParamByName("V").SetAsString(op.text());
        q.ExecQuery();
        int64_t id = 0;
        if (q.GetOpen() && !q.Eof() && !q.Fields(0).GetIsNull()) id = q.Fields(0).GetAsInt64();
        q.Close();
        Set(op, id);
    }

    TPlatform& p_;
    int64_t sol_;
    std::map<std::string, std::string> vars_;
    int writes_ = 0;
};

void Savepoint(TPlatform& p, const std::string& statement) {
    TPlatformSQL q(p, statement + " " + kSavepoint);
    q.ExecQuery();
    q.Close();
}

// Runs the list; false with the error text, nothing of the list written.
bool RunObjectWrites(TPlatform& p, std::string_view data, std::string& variables, int& writes,
                     std::string& errorText) {
    errorText.clear();
    try {
        XmlDocument document = XmlDocument::LoadMemory(data, "writeObjects");
        const XmlNode root = document.root();
        if (!root || root.name() != "OBJECT_WRITES") throw EKxError("writeObjects: no OBJECT_WRITES document");
        int64_t sol = 0;
        try {
            sol = std::stoll(root.attr("sol", "0"));
        } catch (const std::exception&) {
        }
        TOwnTransaction tr(p);
        if (!tr.Owned()) Savepoint(p, "SAVEPOINT");
        TObjectWrites writer(p, sol);
        bool ok = true;
        try {
            writer.Run(root);
        } catch (const std::exception& e) {
            errorText = OneLineError(e.what());
            ok = false;
        }
        if (!tr.Owned()) Savepoint(p, ok ? "RELEASE SAVEPOINT" : "ROLLBACK TO SAVEPOINT");
        if (!tr.Finish(ok, errorText)) return false;
        variables = writer.VariablesText();
        writes = writer.Writes();
        return true;
    } catch (const std::exception& e) {
        if (errorText.empty()) errorText = OneLineError(e.what());
        return false;
    }
}

}  // namespace

void TServerCommands::AddObjectWritesCommands(TCommandRoutes& routes) {
    routes.Add(StreamRoute("writeObjects", [this](TWSClientInstance& s, std::string& data) {
        const std::string requestId = s.Data().StreamRequestId;
        std::string variables, error;
        int writes = 0;
        if (!RunObjectWrites(RequirePlatform(s), data, variables, writes, error)) {
            s.SendReply("commandFail", error, requestId);
            return;
        }
        daemon_.WriteClientLog("writeObjects; rowsAffected " + std::to_string(writes), log_level::Security, &s,
                               journal_kind::Updated);
        s.SendReply("objectsWritten", variables, requestId);
    }));
}

}  // namespace kx
