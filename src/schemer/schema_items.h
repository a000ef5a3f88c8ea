#pragma once
// The statements of single schema items (generators, triggers, exceptions,
// grants, foreign keys, indices, roles, procedures, plain statements). Each
// runs in a transaction of its own and writes an exception entry to the
// installer log when it fails.
#include <functional>
#include <string>
#include <vector>

#include "common/xml/xml_document.h"
#include "schemer/schema_sql.h"

namespace kx::schemer {

class TDbSession;
class TQV_Logger;
class TSchemaDescription;

// Statements that failed although the installation went on past them; a
// run with any of them does not report success.
struct TInstallFailures {
    std::vector<std::string> items;
    void Add(const std::string& what) { items.push_back(what); }
    bool Empty() const { return items.empty(); }
};

class TSchemaItems {
public:
    TSchemaItems(TDbSession& db, TQV_Logger& log, const TSchemaDescription& schema, TInstallFailures& failures);

    // Creates a missing generator and sets it; an existing one is only
    // raised to the value, never lowered.
    bool EnsureGenerator(const std::string& name, int64_t value);
    bool InstallTrigger(const std::string& name);
    // An existing exception keeps its dependants: its message is altered.
    bool InstallException(const std::string& name, const std::string& message);
    bool GrantPrivilege(const std::string& object, const std::string& grantee, const std::string& privilege);
    bool AddForeignKey(const TForeignKeyDef& fk);
    // Replaces an index of the same name, but keeps a computed index that
    // already stands as described.
    bool CreateIndex(const TIndexDef& idx);
    bool CreateRole(const std::string& name);
    // Header pass: .SQLH then GRANT EXECUTE to PUBLIC; body pass: .SQLB.
    // A failing statement is logged and passed over (recorded as a failure
    // unless tolerant); false only for an unexpected error.
    bool InstallProcedure(const XmlNode& element, bool header, bool tolerant = false);
    // One statement in its own transaction; false (and the exception entry
    // with the context text) when it fails.
    bool RunStatement(const std::string& sql, const std::string& context);

    // The attribute-driven forms used by the passes.
    bool Generator(const XmlNode& e);
    bool Exception(const XmlNode& e);
    bool Grant(const XmlNode& e, const std::string& object);
    bool ForeignKey(const XmlNode& e, const std::string& table);
    bool Index(const XmlNode& e, const std::string& table);
    bool Trigger(const XmlNode& e);

    TInstallFailures& Failures() { return failures_; }

private:
    bool Guard(const std::string& context, const std::function<void()>& work);
    // The index of the definition's name on its table, in the open transaction.
    bool FindIndex(const TIndexDef& idx, TStoredIndex& stored);

    TDbSession& db_;
    TQV_Logger& log_;
    const TSchemaDescription& schema_;
    TInstallFailures& failures_;
};

// The object of a GRANT without ID: the nearest enclosing TABLE (its ID) or
// PROCEDURE ("PROCEDURE <ID>"); with anyElement the nearest enclosing
// element that has an ID. Empty when there is none.
std::string GrantObject(const XmlNode& grant, bool anyElement);

}  // namespace kx::schemer
