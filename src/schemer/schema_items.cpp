/*
 * Applies single schema items to the database behind db_. The attribute forms near the end read an
 * XML element and pass its values to the value-based methods, which build SQL with the schema_sql
 * functions and run it in a transaction of their own. That work runs inside Guard, which turns an
 * exception into a rollback, a log entry and a false result. The schema_sql checks report bad
 * input by throwing, so an invalid name and a statement refused by the server reach the caller in
 * the same way.
 */
#include "schemer/schema_items.h"

#include "schemer/db_session.h"
#include "schemer/installer_log.h"
#include "schemer/schema_description.h"

namespace kx::schemer {

TSchemaItems::TSchemaItems(TDbSession& db, TQV_Logger& log, const TSchemaDescription& schema,
                           TInstallFailures& failures)
    : db_(db), log_(log), schema_(schema), failures_(failures) {}

// Rolls back before logging, so the failed transaction is gone when the next item starts its own.
// The rollback can also be reached with no transaction begun, for example when InstallTrigger
// fails to load its file. Exceptions not derived from std::exception pass through.
bool TSchemaItems::Guard(const std::string& context, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        db_.RollbackQuietly();
        log_.LogException(e, 0, context);
        return false;
    }
}

bool TSchemaItems::EnsureGenerator(const std::string& name, int64_t value) {
    return Guard("generator ID #" + name, [&] {
        bool created = false;
        // Creation gets its own transaction because the statements below refer to the generator by
        // name and need it committed.
        db_.InOwnTransaction([&] {
            if (!db_.HasRow(kGeneratorExistsSql, {{"NAME", name}})) {
                db_.Exec(CreateGeneratorSql(name));
                created = true;
            }
        });
        db_.InOwnTransaction([&] {
            // A generator just created is set without comparing. For an existing one and a value
            // of 100, a counter at 40 is raised to 100 and one at 250 is left alone.
            if (created || db_.HasRow(GeneratorBelowSql(name, value))) db_.Exec(SetGeneratorSql(name, value));
        });
    });
}

bool TSchemaItems::InstallTrigger(const std::string& name) {
    return Guard("trigger ID #" + name, [&] {
        // Loaded before the transaction starts, so a file that cannot be read leaves the installed
        // trigger in place.
        std::string ddl = schema_.TriggerFile(name);
        db_.InOwnTransaction([&] {
            // Drop and create share one transaction: if the new text is refused, the rollback
            // brings the old trigger back.
            if (db_.HasRow(kTriggerExistsSql, {{"NAME", name}})) db_.Exec(DropTriggerSql(name));
            db_.Exec(ddl);
        });
    });
}

bool TSchemaItems::InstallException(const std::string& name, const std::string& message) {
    return Guard("exception ID #" + name, [&] {
        db_.InOwnTransaction([&] {
            bool exists = db_.HasRow(kExceptionExistsSql, {{"NAME", name}});
            db_.Exec(exists ? AlterExceptionSql(name, message) : CreateExceptionSql(name, message));
        });
    });
}

bool TSchemaItems::GrantPrivilege(const std::string& object, const std::string& grantee,
                                  const std::string& privilege) {
    return Guard("grant ID #" + object + " to " + grantee,
                 [&] { db_.InOwnTransaction([&] { db_.Exec(GrantSql(object, grantee, privilege)); }); });
}

bool TSchemaItems::AddForeignKey(const TForeignKeyDef& def) {
    // Completed before Guard so that the log context shows the generated name when the description
    // gives none.
    TForeignKeyDef fk = CompleteForeignKey(def);
    return Guard("foreign key ID #" + fk.name + " for " + fk.table,
                 [&] { db_.InOwnTransaction([&] { db_.Exec(ForeignKeySql(fk)); }); });
}

// Uses the session's shared query, so the fields are copied into stored while the cursor is open
// and the query is closed before the caller runs its next statement. stored is left untouched when
// nothing is found.
bool TSchemaItems::FindIndex(const TIndexDef& idx, TStoredIndex& stored) {
    TIBSQL& q = db_.Query();
    q.Close();
    q.SetSQL(kIndexExistsSql);
    q.Prepare();
    q.ParamByName("NAME").SetAsString(idx.name);
    q.ParamByName("TABLE_NAME").SetAsString(idx.table);
    q.ExecQuery();
    const bool exists = q.GetOpen() && !q.GetEOF();
    if (exists) {
        stored.constraint = q.FieldByName("CONSTRAINT_NAME").GetAsTrimString();
        stored.expression = q.FieldByName("EXPRESSION_SOURCE").GetAsTrimString();
        stored.descending = q.FieldByName("DESCENDING").GetAsInt64() == 1;
        stored.unique = q.FieldByName("IS_UNIQUE").GetAsInt64() == 1;
        stored.inactive = q.FieldByName("INACTIVE").GetAsInt64() == 1;
    }
    q.Close();
    return exists;
}

bool TSchemaItems::CreateIndex(const TIndexDef& def) {
    TIndexDef idx = CompleteIndex(def);
    return Guard("index key ID #" + idx.name + " for " + idx.table, [&] {
        // Built before anything is dropped: an invalid definition throws here and the existing
        // index survives.
        const std::string sql = IndexSql(idx);
        db_.InOwnTransaction([&] {
            TStoredIndex stored;
            if (FindIndex(idx, stored)) {
                // Upgrades meet a computed index again and again: one that stands
                // as described is kept rather than rebuilt over the whole table.
                if (SameComputedIndex(idx, stored)) return;
                // Firebird refuses to drop an index that backs a constraint, so such an index goes
                // by way of its constraint. Unique indices are created as constraints by IndexSql
                // and take this path.
                db_.Exec(stored.constraint.empty() ? DropIndexSql(idx.name)
                                                   : DropConstraintSql(idx.table, stored.constraint));
            }
            db_.Exec(sql);
        });
    });
}

bool TSchemaItems::CreateRole(const std::string& name) {
    return Guard("role ID #" + name, [&] { db_.InOwnTransaction([&] { db_.Exec(CreateRoleSql(name)); }); });
}

bool TSchemaItems::RunStatement(const std::string& sql, const std::string& context) {
    return Guard(context, [&] { db_.InOwnTransaction([&] { db_.Exec(sql); }); });
}

bool TSchemaItems::InstallProcedure(const XmlNode& element, bool header, bool tolerant) {
    if (!element) return false;
    // Elements without an ID count as done, not as failures.
    if (!element.hasAttr("ID")) return true;
    const std::string id = Id(element);
    const std::string context = "(Uzel " + element.name() + " ID #" + id + ").";
    const bool ext = element.attr("ext") == "1";
    std::string statement;
    try {
        // With ext="1" the text comes from a file chosen by the pass; otherwise the element's own
        // text is used, whatever the value of header.
        statement = ext ? schema_.ProcedureFile(id, header) : ElementText(element);
    } catch (const std::exception& e) {
        log_.LogException(e, 0, context);
        if (!tolerant) failures_.Add(context);
        return true;
    }
    if (statement.empty()) return true;
    bool ok = Guard(context, [&] {
        db_.InOwnTransaction([&] {
            db_.Exec(statement);
            // The grant shares the transaction with the header, so a procedure is not left behind
            // without its grant if the grant fails.
            if (ext && header) db_.Exec(GrantExecuteToPublicSql(id));
        });
    });
    // The failure is recorded here because the return value stays true, which lets the caller
    // carry on with the next procedure.
    if (!ok && !tolerant) failures_.Add(context);
    return true;
}

// ---------------------------------------------------------------- attribute forms

bool TSchemaItems::Generator(const XmlNode& e) { return EnsureGenerator(Id(e), GeneratorValue(e.attr("from"))); }

bool TSchemaItems::Exception(const XmlNode& e) { return InstallException(Id(e), e.attr("msg")); }

bool TSchemaItems::Grant(const XmlNode& e, const std::string& object) {
    return GrantPrivilege(object, e.attr("to"), e.attr("privilege"));
}

bool TSchemaItems::ForeignKey(const XmlNode& e, const std::string& table) {
    // A "for" attribute overrides the table passed in by the caller; Index follows the same rule.
    std::string forTable = e.attr("for");
    return AddForeignKey({Id(e), forTable.empty() ? table : forTable, e.attr("flds"), e.attr("tbl"), e.attr("ref"),
                          e.attr("up"), e.attr("del")});
}

bool TSchemaItems::Index(const XmlNode& e, const std::string& table) {
    std::string forTable = e.attr("for");
    return CreateIndex({Id(e), forTable.empty() ? table : forTable, e.attr("flds"), e.attr("unique") == "1",
                        e.attr("dsc") == "1", e.attr("computed")});
}

bool TSchemaItems::Trigger(const XmlNode& e) { return InstallTrigger(Id(e)); }

// The grant's own ID wins over its surroundings. Without one, a grant inside a TABLE with ID
// "ORDERS" gives "ORDERS", and one inside a PROCEDURE with ID "CALC" gives "PROCEDURE CALC". With
// anyElement, ancestors lacking an ID are skipped; without it, the search stops at the first TABLE
// or PROCEDURE.
std::string GrantObject(const XmlNode& grant, bool anyElement) {
    if (!Id(grant).empty()) return Id(grant);
    for (XmlNode p = grant.parent(); p; p = p.parent()) {
        if (p.name() == "PROCEDURE" && (anyElement ? p.hasAttr("ID") : true)) return "PROCEDURE " + Id(p);
        if (anyElement ? p.hasAttr("ID") : p.name() == "TABLE") return Id(p);
    }
    return "";
}

}  // namespace kx::schemer
