/*
 * Creates a database schema from its XML description or upgrades an existing one. InstallSchema
 * picks the way: FullInstall walks the sections in a fixed order, and Upgrade follows the update
 * steps from the current version. Both hand the single objects to items_. Errors travel on two
 * paths: a false result stops the walk, while an entry in failures_ lets it go on and makes
 * InstallSchema report failure at the end.
 */
#include "schemer/schema_install.h"

#include "schemer/db_session.h"
#include "server/db/db_errors.h"
#include "schemer/db_version.h"
#include "schemer/installer_log.h"
#include "schemer/schema_description.h"
#include "schemer/schemer_errors.h"
#include "schemer/setup_params.h"

namespace kx::schemer {

namespace {

// The ID of the nearest enclosing element named TABLE, else of the given
// fallback element.
std::string EnclosingTable(const XmlNode& e, const std::string& fallback) {
    for (XmlNode p = e.parent(); p; p = p.parent())
        if (p.name() == "TABLE") return Id(p);
    return fallback;
}

std::string Or(const std::string& a, const std::string& b) { return a.empty() ? b : a; }

bool HasElementChildren(const XmlNode& e) { return static_cast<bool>(e.child()); }

}  // namespace

TSchemaInstaller::TSchemaInstaller(TDbSession& db, const TSchemaDescription& schema, TSchemer_Conf& conf,
                                   TQV_Logger& log, TProgressCallback progress, std::string platform)
    : db_(db), schema_(schema), conf_(conf), log_(log), progress_(std::move(progress)),
      platform_(std::move(platform)), items_(db, log, schema, failures_) {}

bool TSchemaInstaller::StructureError(const std::string& message) {
    // Returns false in every case, so a caller can log and fail in one statement.
    log_.LogLevel(TLogMsgType::ERROR, "Vadná struktura XML skriptu, " + message);
    return false;
}

// ---------------------------------------------------------------- table groups

bool TSchemaInstaller::InstallGroupItems(const XmlNode& child, const std::string& group) {
    // The caller has already found at least one such group, so this check catches a repeated one.
    auto groups = child.children(group);
    if (groups.size() != 1)
        return StructureError("Uzel " + child.name() + " ID #" + Id(child) + " má násobné " + group);
    const std::string table = Id(child);
    for (const XmlNode& c : ElementChildren(groups.front())) {
        if (!AppliesToPlatform(c, platform_)) continue;
        const std::string name = c.name();
        // Position 0 moves the bar one step. The text names the "for" attribute if it is filled,
        // else the table.
        Report(progress_, 0, name + ": " + Id(c) + " " + Or(c.attr("for"), table));
        bool ok = true;
        if (name == "GRANT") {
            // A grant that names no object of its own applies to the enclosing table.
            ok = items_.Grant(c, Or(GrantObject(c, false), table));
        } else if (name == "TRIGGER") {
            ok = items_.Trigger(c);
        } else if (name == "FKEY") {
            ok = items_.ForeignKey(c, table);
        } else if (name == "IDX") {
            ok = items_.Index(c, table);
        } else if (name == "DDL" || name == "SQL") {
            std::string sql = ElementText(c);
            if (sql.empty()) continue;
            std::string context = "(Uzel " + child.name() + " ID #" + table + ").(Skupina " + group + ").(" + name +
                                  " ID #" + Id(c) + ")";
            // A failed DDL or SQL statement is recorded and the next item follows, whereas a false
            // result from the calls above ends the group.
            if (!items_.RunStatement(sql, context)) failures_.Add(context);
        }
        if (!ok) return false;
    }
    return true;
}

bool TSchemaInstaller::InstallSectionGroups(const XmlNode& section, const std::string& group) {
    // Called once per group name, so the same section can be walked several times. A child without
    // the requested group is passed over unless it is itself a GENERATOR, EXCEPTION or GRANT. An
    // empty section is an error in the script.
    auto children = ElementChildren(section);
    if (children.empty()) return StructureError(section.name() + " length = 0");
    for (const XmlNode& ch : children) {
        bool ok = true;
        try {
            const std::string name = ch.name();
            if (!ch.children(group).empty()) {
                ok = InstallGroupItems(ch, group);
            } else if (name == "GENERATOR") {
                ok = items_.Generator(ch);
            } else if (name == "EXCEPTION") {
                ok = items_.Exception(ch);
            } else if (name == "GRANT") {
                ok = items_.Grant(ch, GrantObject(ch, false));
            }
        } catch (const std::exception& e) {
            // Unexpected: logged, and the run does not end as a success.
            log_.LogException(e, 0, section.name() + " " + Id(ch));
            // ok is still true after an exception, so the loop continues with the next child; this
            // entry is what makes the run fail.
            failures_.Add(section.name() + " " + Id(ch));
        }
        if (!ok) return false;
    }
    return true;
}

// ---------------------------------------------------------------- roles and procedures

bool TSchemaInstaller::RoleChild(const XmlNode& ch) {
    // Checks the structure before anything is executed: the name must be known, and only a
    // PROCEDURE may have children, which are handled by this same method.
    const std::string name = ch.name();
    const bool simple = name == "GENERATOR" || name == "EXCEPTION" || name == "GRANT" || name == "ROLE";
    if (!simple && name != "PROCEDURE" && name != "SQL" && name != "DDL")
        return StructureError("Neznámý procesní uzel " + name);
    if (name != "PROCEDURE" && HasElementChildren(ch))
        return StructureError("Uzel " + name + "." + Id(ch) + " nemůže mít potomky.");
    if (name == "GENERATOR") return items_.Generator(ch);
    if (name == "EXCEPTION") return items_.Exception(ch);
    if (name == "ROLE") return items_.CreateRole(Id(ch));
    if (name == "GRANT") {
        std::string object = GrantObject(ch, true);
        if (object.empty()) return StructureError("Nebyla nalezena reference pro podřízený GRANT");
        return items_.Grant(ch, object);
    }
    if (name == "PROCEDURE") {
        bool ok = items_.InstallProcedure(ch, false);
        // RoleChild stands before "&& ok" so that the remaining children are still installed after
        // one has failed.
        for (const XmlNode& sub : ElementChildren(ch)) ok = RoleChild(sub) && ok;
        return ok;
    }
    return true;  // SQL and DDL are accepted here and not executed
}

bool TSchemaInstaller::InstallRoles(const XmlNode& roles) {
    // Only an empty section returns false. Faulty children are collected in failures_, so
    // FullInstall goes on to the generators and InstallSchema still ends with false.
    auto children = ElementChildren(roles);
    if (children.empty()) return StructureError("ROLES length = 0");
    for (const XmlNode& ch : children) {
        // Starts as false so that an exception counts as a failure.
        bool ok = false;
        try {
            ok = RoleChild(ch);
        } catch (const std::exception& e) {
            log_.LogException(e, 0, "ROLES " + ch.name() + " " + Id(ch));
        }
        // A faulty child is logged and passed over, but the run fails.
        if (!ok) failures_.Add("ROLES " + ch.name() + " " + Id(ch));
    }
    return true;
}

bool TSchemaInstaller::InstallProcedures(const XmlNode& procedures, bool header) {
    // Used for two passes over the same section, first with header set and later for the bodies. A
    // failure does not stop the pass; the call stands before "&& ok" for that reason.
    bool ok = true;
    for (const XmlNode& p : ElementChildren(procedures)) ok = items_.InstallProcedure(p, header) && ok;
    return ok;
}

// ---------------------------------------------------------------- full installation

bool TSchemaInstaller::Step(const char* block, const std::string& section, const std::string& countMessage,
                            const char* failText, const std::function<bool(const XmlNode&)>& pass) {
    // A null block means that the caller keeps its own log block open around the step. The section
    // is looked up inside the try, so a wrong number of sections becomes a logged structure error
    // and a false result. Other exceptions pass through to InstallSchema.
    if (block) log_.BeginBlock(block);
    bool ok;
    try {
        ok = pass(schema_.Section(section, countMessage));
    } catch (const ESchemaStructure& e) {
        ok = StructureError(e.what());
    }
    if (!ok) log_.LogLevel(TLogMsgType::ERROR, failText);
    if (block) log_.EndBlock();
    return ok;
}

bool TSchemaInstaller::FullInstall() {
    // The order follows the dependencies: procedure headers come before the tables, and the bodies
    // come last, when the tables they may use exist. The first step that returns false ends the
    // installation.
    log_.Log("verze schématu " + schema_.Version());
    auto sections = [this](const std::string& group) {
        return [this, group](const XmlNode& s) { return InstallSectionGroups(s, group); };
    };
    if (!Step(nullptr, "ROLES", "ROLES length", "Selhalo vytvoření rolí v databázi.",
              [this](const XmlNode& s) { return InstallRoles(s); }))
        return false;
    if (!Step("Generátory", "GENERATORS", "Generators length", "Selhalo vytvoření generátorů v databázi.",
              sections("BASE")))
        return false;
    if (!Step("Vyjímky", "EXCEPTIONS", "Exceptions length", "Selhalo vytvoření vyjímek v databázi.",
              sections("BASE")))
        return false;
    if (!Step("Záhlaví procedur", "PROCEDURES", "Procedures length", "Selhalo vytvoření záhlaví procedur v databázi.",
              [this](const XmlNode& s) { return InstallProcedures(s, true); }))
        return false;
    log_.BeginBlock("Tabulky");
    // Each group is one pass over all tables. BASE is finished for every table before FKEYS
    // starts, so a foreign key may refer to a table that stands later in the document. DATA comes
    // before TRIGGERS, so the default rows go in before that group is installed.
    const std::pair<const char*, const char*> groups[] = {
        {"BASE", "Selhalo vytvoření tabulek v databázi."},
        {"FKEYS", "Selhalo vytvoření integritních omezení v databázi."},
        {"GRANTS", "Selhalo nastavení práv v databázi."},
        {"DATA", "Selhalo vložení výchozích dat do databáze."},
        {"TRIGGERS", "Selhalo vytvoření triggerů v databázi."},
    };
    for (const auto& [group, failText] : groups) {
        if (!Step(nullptr, "TABLES", "Tables length", failText, sections(group))) {
            // The five passes share one log block, which must be closed on this way out as well.
            log_.EndBlock();
            return false;
        }
    }
    log_.EndBlock();
    return Step("Procedury", "PROCEDURES", "Procedures length", "Selhalo vytvoření procedur v databázi.",
                [this](const XmlNode& s) { return InstallProcedures(s, false); });
}

// ---------------------------------------------------------------- upgrade

bool TSchemaInstaller::UpdateChild(const XmlNode& node, const XmlNode& c, bool tolerant) {
    // Names that are not recognized are treated as containers and go back to InstallUpdateNode, so
    // steps can be nested to any depth. A container without children is an error.
    const std::string name = c.name();
    const std::string table = EnclosingTable(c, "");
    if (name == "GENERATOR") return items_.Generator(c);
    if (name == "EXCEPTION") return items_.Exception(c);
    if (name == "GRANT") return items_.Grant(c, GrantObject(c, false));
    if (name == "IDX") return items_.Index(c, table);
    if (name == "FKEY") return items_.ForeignKey(c, table);
    if (name == "TRIGGER") return items_.Trigger(c);
    if (name == "PROC") return items_.InstallProcedure(c, false, tolerant);
    if (name == "NOTE") return true;
    if (name == "DDL" || name == "SQL") {
        std::string sql = ElementText(c);
        if (sql.empty()) return true;
        const std::string where =
            "(Uzel " + node.name() + " ID #" + Id(node) + ").(" + name + " ID #" + Id(c) + ")";
        // Ends any pending work so that the statement gets a transaction of its own. A failure
        // then rolls back this statement only, and the next one finds its changes committed.
        db_.CommitIfActive();
        std::string error;
        if (!db_.Transaction().TryStartTransaction(error)) {
            log_.LogException(EDBError(error), 0, "Nepodařilo se zahájit ransakci " + where);
            return false;
        }
        try {
            db_.Exec(sql);
        } catch (const std::exception& e) {
            // The rollback is needed in the tolerant case too, since the upgrade continues on the
            // same connection.
            db_.RollbackQuietly();
            if (!tolerant) {
                log_.LogException(e, 0, where);
                return false;
            }
            log_.LogLevel(TLogMsgType::WARNING, where + " " + e.what());
            return true;
        }
        // A failed commit returns false even when errors are tolerated; InstallUpdateNode then
        // decides whether to go on.
        if (!db_.Transaction().TryCommit(error)) {
            log_.LogException(EDBError(error), 0, "Nelze potvrdit transakci " + where);
            return false;
        }
        return true;
    }
    if (!HasElementChildren(c)) {
        log_.LogLevel(TLogMsgType::ERROR, "Prázdný uzel " + NodePath(c));
        return false;
    }
    bool ok = InstallUpdateNode(c, tolerant);
    if (!ok) log_.LogLevel(TLogMsgType::ERROR, "Selhalo zpracování uzlu " + NodePath(c));
    return ok;
}

bool TSchemaInstaller::InstallUpdateNode(const XmlNode& node, bool tolerant) {
    log_.Log(node.name() + " #" + Id(node));
    for (const XmlNode& c : ElementChildren(node)) {
        // Tolerance is inherited: once a node has try="1", everything below it is tolerant, and a
        // child cannot switch it off.
        const bool tol = tolerant || c.attr("try") == "1";
        bool ok;
        try {
            ok = UpdateChild(node, c, tol);
        } catch (const std::exception& e) {
            // An exception that reaches this point ends the node even when it is tolerant; only a
            // false result can be passed over.
            db_.RollbackQuietly();
            log_.LogException(e, 0, "last ID " + Id(c));
            return false;
        }
        if (!ok && !tol) return false;
    }
    return true;
}

bool TSchemaInstaller::Upgrade() {
    log_.BeginBlock("Aktualizace schématu");
    // A description without UPDATES is accepted and runs no step; more than one such element is
    // refused.
    auto updates = schema_.Sections("UPDATES");
    if (updates.size() > 1) {
        StructureError("UPDATES length = " + std::to_string(updates.size()));
        log_.EndBlock();
        return false;
    }
    bool ok = true;
    // The version reached so far. It moves with each completed step and decides which step comes
    // next.
    std::string running = conf_.currentVersion;
    for (const XmlNode& step : updates.empty() ? std::vector<XmlNode>{} : ElementChildren(updates.front())) {
        const std::string from = step.attr("from"), to = step.attr("to");
        // The list is walked once, so the steps must stand in upgrade order. At version A, the
        // steps A to B, B to C and A to C run the first two and skip the third, because running is
        // C by then. A step without "from" runs at any version.
        if (!from.empty() && from != running) continue;
        log_.BeginBlock("Aktualizace z " + running + " na " + to);
        if (!InstallUpdateNode(step, step.attr("try") == "1")) {
            log_.LogLevel(TLogMsgType::ERROR, "Aktualizace databáze selhala.");
            ok = false;
        } else if (!to.empty() && to != running) {
            // The version is stored after each step and not once at the end. If a later step
            // fails, the database keeps the last version it reached and the next upgrade starts
            // from there.
            if (SetDatabaseVersion(db_, to, conf_, progress_, log_)) {
                running = to;
                conf_.currentVersion = to;
            } else {
                log_.LogLevel(TLogMsgType::ERROR, "Nastavení verze databáze selhalo.");
                ok = false;
            }
        }
        log_.EndBlock();
        if (!ok) break;
    }
    // DBVERSION holds the database's own state; a step that recreated the
    // procedure must not change the version reached or the use.
    if (!KeepDbVersion(db_, running, conf_.currentUse, log_)) ok = false;
    log_.EndBlock();
    return ok;
}

// ---------------------------------------------------------------- entry

bool InstallSchema(TDbSession& db, bool existed, const TProgressCallback& progress, TQV_Logger& log,
                   TSchemer_Conf& conf, const std::string& platform) {
    // An existing database is upgraded and a new one gets the full installation. Exceptions,
    // including a description that cannot be loaded, end here with a rollback and false.
    try {
        TSchemaDescription schema(conf.schemaFolder, conf.schemaFileName);
        TSchemaInstaller installer(db, schema, conf, log, progress, platform);
        bool ok = existed ? installer.Upgrade() : installer.FullInstall();
        const auto& failed = installer.Failures().items;
        // The walk may have returned true although single statements failed, so the collected
        // failures are listed in one message and turn the result to false.
        if (!failed.empty()) {
            std::string list;
            for (const auto& f : failed) list += (list.empty() ? "" : "; ") + f;
            log.LogLevel(TLogMsgType::ERROR,
                         "Některé příkazy schématu selhaly (" + std::to_string(failed.size()) + "): " + list);
            ok = false;
        }
        return ok;
    } catch (const std::exception& e) {
        db.RollbackQuietly();
        log.LogException(e, 0, conf.schemaFolder + conf.schemaFileName);
        return false;
    }
}

}  // namespace kx::schemer
