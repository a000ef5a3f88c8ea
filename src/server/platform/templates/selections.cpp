// Stored selections: read, list, store, copy and delete. Keys are
// (RPL_GUID_DB, RPL_GUID_ID) on 3.x and (SOL_ID, SELECTION_ID) on 4.x
// databases. Every value reaches SQL bound, key halves as checked integers.
// A non-administrator reaches only common selections, his own and his
// groups'.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/protocol/line_protocol.h"
#include "common/text/base64.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "server/db/db_errors.h"
#include "server/platform/objects/locked_objects.h"
#include "server/platform/schema/schema_defs_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/templates/stored_item_names.h"
#include "server/platform/templates/stored_item_owners.h"
#include "server/platform/templates/stored_templates3.h"
#include "server/platform/templates/template_headers_doc.h"
#include "server/platform/templates/template_sql_conditions.h"

namespace kx {

namespace {

constexpr std::string_view kNoSelectionChoice = "Invalid parameter list: db and id, name or user are required";
constexpr std::string_view kNoSolution = "Required SOL_ID is not set.";

// The names are fixed literals put straight into SQL text; request values must not get in here.
struct TSelectionColumns {
    const char* db;
    const char* id;
};

TSelectionColumns KeyColumns(TPlatform& p) {
    return p.Is4x() ? TSelectionColumns{"SOL_ID", "SELECTION_ID"} : TSelectionColumns{"RPL_GUID_DB", "RPL_GUID_ID"};
}

// Both key halves as integers; nullopt when one is missing, raises when one
// is no number.
std::optional<std::pair<int64_t, int64_t>> KeyParams(const StringList& list) {
    // Blank halves count as missing. The numbers are parsed as 32-bit, although the pair is
    // 64-bit: db=1 with id=3000000000 raises just as id=x does.
    const std::string db = TrimmedParam(list, "db"), id = TrimmedParam(list, "id");
    if (db.empty() || id.empty()) return std::nullopt;
    const auto dbValue = TryStrToInt32(db), idValue = TryStrToInt32(id);
    if (!dbValue || !idValue) throw EDBError(std::string(kInvalidParameterList));
    return std::make_pair(int64_t{*dbValue}, int64_t{*idValue});
}

// The key (5, 12) on 4.x gives "SOL_ID = 5 and SELECTION_ID = 12". The parts are joined by "and"
// alone, so DeleteSelection can append a further condition without parentheses.
std::string KeyCondition(TPlatform& p, const std::pair<int64_t, int64_t>& key) {
    const TSelectionColumns c = KeyColumns(p);
    return std::string(c.db) + " = " + SqlInt(key.first) + " and " + c.id + " = " + SqlInt(key.second);
}

// The owner limit of a non-administrator: common, his own and his groups'.
void AddReachableOwners(TPlatform& p, TTemplateSqlConditions& where) {
    // An administrator gets no condition at all. For others NULL needs its own test, because in
    // SQL a NULL owner never matches an IN list.
    if (p.IsUserAdmin()) return;
    where.Add("(USER_NAME IS NULL OR USER_NAME COLLATE PXW_CSY IN (" + where.InList(ReachableOwners(p)) + "))");
}

// This is the form KeyParams reads, so a client can send the reply back as the key of its next
// request.
std::string ReplyKey(int64_t db, int64_t id) {
    return "db=" + std::to_string(db) + ",id=" + std::to_string(id);
}

// The owner of the selection of that key; nullopt when there is none.
std::optional<std::string> StoredOwner(TPlatform& p, const std::pair<int64_t, int64_t>& key) {
    TPlatformSQL q(p, "select USER_NAME from SELECTIONS where " + KeyCondition(p, key));
    q.ExecQuery();
    std::optional<std::string> owner;
    // An empty string means a common selection, whose owner is NULL; it must stay distinct from
    // nullopt, where no row exists.
    if (!q.Eof()) owner = q.Fields(0).GetIsNull() ? std::string() : q.Fields(0).GetAsTrimString();
    q.Close();
    return owner;
}

// The owners a listing asks for, limited for a non-administrator.
void AddListOwners(TPlatform& p, const StringList& list, TTemplateSqlConditions& where) {
    const bool admin = p.IsUserAdmin();
    if (admin) return;
    const std::vector<std::string> reachable = ReachableOwners(p);
    const std::vector<std::string> users = ParamListItems(list, "users");
    // Without named users the listing covers everything the user can reach.
    if (users.empty()) {
        where.Add("(USER_NAME IS NULL OR USER_NAME COLLATE PXW_CSY IN (" + where.InList(reachable) + "))");
        return;
    }
    std::vector<std::string> named;
    bool common = false;
    for (const std::string& u : users) {
        // An empty item asks for the common selections. Names outside the reachable owners are
        // dropped without an error: with A reachable, the items "", A and B leave A in named and
        // common set.
        if (u.empty()) common = true;
        else if (std::any_of(reachable.begin(), reachable.end(), [&](const std::string& r) { return SameOwner(r, u); }))
            named.push_back(u);
    }
    std::vector<std::string> parts;
    if (!named.empty()) parts.push_back("USER_NAME COLLATE PXW_CSY IN (" + where.InList(named) + ")");
    if (common) parts.push_back("USER_NAME IS NULL");
    // Users were named but none is reachable. The false condition gives an empty list; adding no
    // condition would list every owner's selections.
    if (parts.empty()) {
        where.Add("1 = 0");
        return;
    }
    where.Add("(" + parts[0] + (parts.size() > 1 ? " OR " + parts[1] : std::string()) + ")");
}

}  // namespace

bool TPlatform::GetSelectionItem(const std::string& params, std::ostream& out, std::string& errorText) {
    const StringList list = ParseParamsText(params);
    // Without a parameter the locks window asks for the locked objects.
    if (TrimWhiteSpace(params).empty())
        return RunInOwnTransaction(*this, errorText, true, [&] {
            WriteLockedObjects(*this, out);
            return true;
        });
    // A complete key wins over a name, and a name over the user alone. The user, when given,
    // narrows the choice in each case.
    return RunInOwnTransaction(*this, errorText, true, [&] {
        TTemplateSqlConditions where({}, "");
        const std::string name = TrimmedParam(list, "name"), user = TrimmedParam(list, "user");
        if (const auto key = KeyParams(list)) where.Add(KeyCondition(*this, *key));
        else if (!name.empty()) where.Add("NAME = " + where.InList({name}));
        else if (user.empty()) throw EDBError(std::string(kNoSelectionChoice));
        if (!user.empty()) where.Add("USER_NAME COLLATE PXW_CSY = " + where.InList({user}));
        // The limit is part of the query, so a selection the user may not reach gives the same
        // answer as one that does not exist.
        AddReachableOwners(*this, where);
        const TSelectionColumns c = KeyColumns(*this);
        // All conditions must be added before the text is taken, and the same object then binds
        // the values its placeholders stand for.
        TPlatformSQL q(*this, std::string("select ") + c.db + ", " + c.id + ", DEFINITION, NOTE from SELECTIONS" +
                                  where.WhereText());
        where.Bind(q);
        q.ExecQuery();
        if (q.Eof()) {
            q.Close();
            errorText = "Selection not found.";
            return false;
        }
        // A selection without a definition still succeeds and writes nothing.
        if (!q.Fields(2).GetIsNull()) out << q.Fields(2).GetAsString();
        q.Close();
        return true;
    });
}

bool TPlatform::GetSelectionList(const std::string& params, std::ostream& out, const std::string& userName,
                                 std::string& errorText) {
    (void)userName;  // the connection's user decides what he reaches
    const StringList list = ParseParamsText(params);
    return RunInOwnTransaction(*this, errorText, true, [&] {
        TTemplateSqlConditions where({}, "");
        where.Add("substring(NAME from 1 for 1) <> '_'");
        AddListOwners(*this, list, where);
        if (Is4x()) {
            // The solution is required on 4.x and a missing or non-numeric one raises, so a
            // listing never spans solutions there.
            const auto sol = TryStrToInt32(TrimmedParam(list, "SOL_ID"));
            if (!sol) throw EDBError(std::string(kNoSolution));
            where.Add("SOL_ID = " + SqlInt(*sol));
        }
        const TSelectionColumns c = KeyColumns(*this);
        // The conditions bind their values through the callback, once the statement exists; where
        // is captured by reference and stays alive for the call.
        WriteBoundSelect(*this,
                         std::string("select ") + c.db + ", " + c.id + ", NAME, USER_NAME, NOTE from SELECTIONS" +
                             where.WhereText(),
                         [&](TIBSQL& q) { where.Bind(q); }, out, false);
        return true;
    });
}

// Stores a selection under a given key or a newly drawn one, and replaces params with the key on
// success. On failure params keeps the request's text.
bool TPlatform::SaveSelection(std::string_view definition, std::string& params, std::string& errorText) {
    const StringList list = ParseParamsText(params);
    std::string reply;
    const bool ok = RunInOwnTransaction(*this, errorText, false, [&] {
        const std::string name = ParamValue(list, "name"), user = TrimmedParam(list, "user");
        std::string note;
        if (!TryDecodeCp1250Base64(ParamValue(list, "note"), note)) throw EDBError("Invalid note: not Base64");
        // This checks the owner the selection is to get; the one it already has is checked
        // separately below. Both are needed, or a user could take over a foreign selection by
        // naming himself as its owner.
        RequireOwnerReachable(*this, user);
        std::optional<std::pair<int64_t, int64_t>> key;
        bool exists = false;
        if (!TrimmedParam(list, "id").empty()) {
            key = KeyParams(list);
            // An id without a db is refused here; it must not fall through to drawing a new key.
            if (!key) throw EDBError(std::string(kInvalidParameterList));
            // A key that is not stored yet is no error: exists stays false and the selection is
            // inserted under exactly that key.
            if (const auto owner = StoredOwner(*this, *key)) {
                RequireOwnerReachable(*this, *owner);
                exists = true;
            }
        } else if (Is4x()) {
            // A new selection takes its solution from db, or from SOL_ID when db is blank. With
            // SOL_ID=7 and the generator at 41 after the step, the key is (7, 41) and the reply
            // db=7,id=41.
            const std::string db = TrimmedParam(list, "db").empty() ? TrimmedParam(list, "SOL_ID")
                                                                      : TrimmedParam(list, "db");
            const auto sol = TryStrToInt32(db);
            if (!sol || *sol < 0) throw EDBError(std::string(kNoSolution));
            int64_t id = 0;
            SelectInt(*this, "select gen_id(RPL_SELECTIONS_ID, 1) from DUAL", id);
            key = std::make_pair(int64_t{*sol}, id);
        } else {
            int64_t db = 0, id = 0;
            // A step of 0 reads the generator without moving it, so the database half stays the
            // same; the step of 1 below draws a new id. Generators stand outside transactions, so
            // a rolled back save leaves a gap.
            SelectInt(*this, "select gen_id(rpl_db_guid, 0) from DBVERSION", db);
            SelectInt(*this, "select gen_id(RPL_SELECTIONS_ID, 1) from DBVERSION", id);
            key = std::make_pair(db, id);
        }
        const TSelectionColumns c = KeyColumns(*this);
        // Both forms use the same four parameter names, which lets the binding below serve either.
        // Only the key integers stand in the text.
        TPlatformSQL q(*this, exists ? "update SELECTIONS set NAME = :NAME, DEFINITION = :DEF, NOTE = :NOTE, "
                                       "USER_NAME = :USER_NAME where " + KeyCondition(*this, *key)
                                     : std::string("insert into SELECTIONS (") + c.db + ", " + c.id +
                                           ", NAME, DEFINITION, NOTE, USER_NAME) values (" + SqlInt(key->first) +
                                           ", " + SqlInt(key->second) + ", :NAME, :DEF, :NOTE, :USER_NAME)");
        BindTexts(q, {{"NAME", name}, {"DEF", definition}, {"NOTE", note}});
        // No user means a common selection, stored as NULL. On an update this also turns an owned
        // selection into a common one.
        if (user.empty()) q.ParamByName("USER_NAME").SetNull();
        else q.ParamByName("USER_NAME").SetAsString(user);
        q.ExecQuery();
        q.Close();
        reply = ReplyKey(key->first, key->second);
        return true;
    });
    if (ok) params = reply;
    return ok;
}

bool TPlatform::DeleteSelection(const std::string& params, std::string& errorText) {
    const StringList list = ParseParamsText(params);
    const std::string user = TrimmedParam(list, "user");
    errorText.clear();
    // An incomplete key answers false with an empty error text. It also guarantees that KeyParams
    // below returns a value, so its result is used unchecked; a half that is no number still
    // raises there.
    if (TrimmedParam(list, "db").empty() || TrimmedParam(list, "id").empty()) return false;
    return RunInOwnTransaction(*this, errorText, false, [&] {
        const auto key = KeyParams(list);
        const auto owner = StoredOwner(*this, *key);
        // A selection that is already gone counts as deleted.
        if (!owner) return true;
        RequireOwnerReachable(*this, *owner);
        std::string sql = "delete from SELECTIONS where " + KeyCondition(*this, *key);
        // A named user narrows the delete to his own row, on top of the check that the stored
        // owner is reachable.
        if (user.empty()) ExecCount(*this, sql);
        else ExecBound(*this, sql + " and USER_NAME collate PXW_CSY = :U", {{"U", user}});
        return true;
    });
}

// Copies a selection under a free name: read the source, find the name, insert, then read the new
// key back. The order matters, since the last step finds the copy by its name.
bool TPlatform::DuplicateSelection(std::string& params, std::string& errorText) {
    const StringList list = ParseParamsText(params);
    std::string reply;
    const bool ok = RunInOwnTransaction(*this, errorText, false, [&] {
        TTemplateSqlConditions where({}, ""), sameOwner({}, "");
        const std::string name = TrimmedParam(list, "name"), user = TrimmedParam(list, "user");
        const auto key = KeyParams(list);
        // The name goes before the key here, the reverse of GetSelectionItem. The key is parsed
        // either way, so a malformed one raises even beside a name.
        if (!name.empty()) where.Add("NAME = " + where.InList({name}));
        else if (key) where.Add(KeyCondition(*this, *key));
        else return false;
        if (!user.empty()) where.Add("USER_NAME COLLATE PXW_CSY = " + where.InList({user}));
        AddReachableOwners(*this, where);
        const TSelectionColumns c = KeyColumns(*this);
        TPlatformSQL q(*this, std::string("select ") + c.db + ", NAME, USER_NAME, NOTE, DEFINITION from SELECTIONS" +
                                  where.WhereText());
        where.Bind(q);
        q.ExecQuery();
        if (q.Eof()) {
            q.Close();
            return false;
        }
        const int64_t sol = q.Fields(0).GetAsInt64();
        const std::string sourceName = q.Fields(1).GetAsTrimString();
        // The copy keeps the owner of its source, not the user who asks; nullopt keeps a common
        // selection common.
        const std::optional<std::string> owner =
            q.Fields(2).GetIsNull() ? std::nullopt : std::optional<std::string>(q.Fields(2).GetAsTrimString());
        const std::string note = q.Fields(3).GetIsNull() ? std::string() : q.Fields(3).GetAsString();
        const std::string definition = q.Fields(4).GetIsNull() ? std::string() : q.Fields(4).GetAsString();
        q.Close();
        // With a user given, the name has to be free only among his selections; without one, among
        // those of every owner.
        const std::string ownerCondition = user.empty() ? "" : " and USER_NAME COLLATE PXW_CSY = :U";
        auto bindOwner = [&](TIBSQL& s) { if (!user.empty()) BindTexts(s, {{"U", user}}); };
        const std::string scope = Is4x() ? " and SOL_ID = " + SqlInt(sol) : "";
        // The callback tells whether a candidate name is taken, within the solution on 4.x. The
        // request's name is the starting point, or the source's when the copy was asked for by
        // key.
        const std::string copy = FreeSelectionName(name.empty() ? sourceName : name, [&](const std::string& n) {
            TPlatformSQL t(*this, "select 1 from SELECTIONS where NAME = :N" + scope + ownerCondition);
            BindTexts(t, {{"N", n}});
            bindOwner(t);
            t.ExecQuery();
            const bool taken = !t.Eof();
            t.Close();
            return taken;
        });
        // No id is inserted, so it has to be read back from the stored row afterwards.
        TPlatformSQL ins(*this, Is4x() ? "insert into SELECTIONS (SOL_ID, NAME, DEFINITION, NOTE, USER_NAME) values (" +
                                             SqlInt(sol) + ", :N, :DEF, :NOTE, :U0)"
                                       : "insert into SELECTIONS (NAME, DEFINITION, NOTE, USER_NAME) values (:N, :DEF, "
                                         ":NOTE, :U0)");
        BindTexts(ins, {{"N", copy}, {"DEF", definition}, {"NOTE", note}});
        if (owner) ins.ParamByName("U0").SetAsString(*owner);
        else ins.ParamByName("U0").SetNull();
        ins.ExecQuery();
        ins.Close();
        // This uses the same scope and owner condition as the test for a free name; that test is
        // what makes the name point to the new row. Change them only together.
        TPlatformSQL back(*this, std::string("select ") + c.db + ", " + c.id + " from SELECTIONS where NAME = :N" +
                                     scope + ownerCondition);
        BindTexts(back, {{"N", copy}});
        bindOwner(back);
        back.ExecQuery();
        if (back.Eof()) {
            back.Close();
            return false;
        }
        // Copying within solution 7 to a row with id 42 replies db=7,id=42,SOL_ID=7 on 4.x, and
        // the first two pairs alone on 3.x.
        reply = ReplyKey(back.Fields(0).GetAsInt64(), back.Fields(1).GetAsInt64());
        // The list that follows a copy is of the copy's solution on 4.x.
        if (Is4x()) reply += ",SOL_ID=" + SqlInt(sol);
        back.Close();
        return true;
    });
    // A failed copy answers without a text.
    errorText.clear();
    // The reply is handed over only after the transaction helper reports success, so params never
    // names a copy that was not kept.
    if (ok) params = reply;
    return ok;
}

}  // namespace kx
