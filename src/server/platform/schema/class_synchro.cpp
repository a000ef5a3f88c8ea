// Bringing copies into line: the classes below a class get its property
// and relation definitions, the objects of a class the property, relation
// and relation-property rows of their class.
#include <string>
#include <vector>

#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/schema/schema_defs_sql.h"

namespace kx {

namespace {

// The statement must select the database or solution part first and the id second. The rows are
// collected before the caller starts to change anything, so no class is changed while the tree is
// still being read.
std::vector<TRPL_KEY> TreeClasses(TPlatform& p, const std::string& sql) {
    std::vector<TRPL_KEY> classes;
    ForEachRow(p, sql, [&](TIBSQL& q) { classes.push_back({q.Fields(0).GetAsInt64(), q.Fields(1).GetAsInt64()}); });
    return classes;
}

// Brings one class into line with source on 4.x: first the rows named in the deleted lists go,
// then the rows that source has and the class lacks are added. Rows the class already has keep
// their own values. If source holds properties 1, 2 and 3 and the class only 2, then 1 and 3 are
// added and 2 stays as it is.
void SynchroChild4(TPlatform& p, const TRPL_KEY& source, const TRPL_KEY& c, const XmlNode& relsDeleted,
                   const XmlNode& propsDeleted) {
    // The column names carry no alias so that the same text fits the deletes and the inner selects
    // over x, where an unqualified name belongs to the innermost table first.
    const std::string of = " AND CSOL_ID=" + SqlInt(c.DbID) + " AND CLASS_ID=" + SqlInt(c.ID);
    // A change without such a list passes an empty node, and the step is skipped.
    if (propsDeleted)
        for (const XmlNode& row : propsDeleted.children())
            ExecCount(p, "DELETE FROM CLASS_PROPS WHERE PROPERTY_ID=" + SqlInt(ElementInt(row, "PROPERTY_ID")) + of);
    if (relsDeleted)
        for (const XmlNode& row : relsDeleted.children())
            ExecCount(p, "DELETE FROM CLASS_RELS WHERE RELATION_ID=" + SqlInt(ElementInt(row, "RELATION_ID")) + of);
    const std::string target = SqlInt(c.DbID) + ", " + SqlInt(c.ID);
    const std::string fromSource = " where s.CSOL_ID=" + SqlInt(source.DbID) + " and s.CLASS_ID=" + SqlInt(source.ID);
    // This has to follow the deletes: a property that was deleted above but is still held by
    // source comes back with the values of source. The join to properties leaves out rows whose
    // property no longer exists.
    ExecCount(p, "insert into class_props (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA, DATA_TO, SC_FLAG) select " + target +
                     ", s.PROPERTY_ID, s.DATA, s.DATA_TO, s.SC_FLAG from class_props s join properties pr on "
                     "pr.PROPERTY_ID=s.PROPERTY_ID" +
                     fromSource + " and not exists(select 1 from class_props x where x.PROPERTY_ID=s.PROPERTY_ID" + of +
                     ")");
    const bool flags = p.IsDBVersionAtLeast(4, 0, 0, 2);
    ExecCount(p, std::string("insert into class_rels (CSOL_ID, CLASS_ID, RELATION_ID") +
                     (flags ? ", FLAG_EMPTY, FLAG_ARRAY" : "") + ") select " + target + ", s.RELATION_ID" +
                     (flags ? ", s.FLAG_EMPTY, s.FLAG_ARRAY" : "") +
                     " from class_rels s join relations r on r.RELATION_ID=s.RELATION_ID" + fromSource +
                     " and not exists(select 1 from class_rels x where x.RELATION_ID=s.RELATION_ID" + of + ")");
}

// The counterpart of SynchroChild4 before 4.x, with the same order of deletes and inserts. Here
// properties, relations and classes have keys of two parts, and both parts must match in each
// comparison.
void SynchroChild3(TPlatform& p, const TRPL_KEY& source, const TRPL_KEY& c, const XmlNode& relsDeleted,
                   const XmlNode& propsDeleted) {
    const std::string of = " AND CLASSES_DB=" + SqlInt(c.DbID) + " AND CLASSES_ID=" + SqlInt(c.ID);
    if (propsDeleted)
        for (const XmlNode& row : propsDeleted.children())
            ExecCount(p, "DELETE FROM CLASS_PROPS WHERE PROPERTIES_DB=" + SqlInt(ElementInt(row, "PROPERTIES_DB")) +
                             " AND PROPERTIES_ID=" + SqlInt(ElementInt(row, "PROPERTIES_ID")) + of);
    if (relsDeleted)
        for (const XmlNode& row : relsDeleted.children())
            ExecCount(p, "DELETE FROM CLASS_RELS WHERE RELATIONS_DB=" + SqlInt(ElementInt(row, "RELATIONS_DB")) +
                             " AND RELATIONS_ID=" + SqlInt(ElementInt(row, "RELATIONS_ID")) + of);
    // Each text holds both key parts, so it can stand for two arguments of a procedure as well as
    // for the first two columns of a select.
    const std::string to = SqlKey(c), from = SqlKey(source);
    // What source has and what the class lacks are both judged by properties_for_class, not by the
    // class_props table. A property the procedure already reports for the class is therefore not
    // added.
    ExecCount(p, "insert into class_props(classes_db,classes_id,properties_db,properties_id,data,data_to,extension,"
                 "sc_flag) select " + to + ",pc.rpl_guid_db,pc.rpl_guid_id,pc.data,pc.data_to,pc.extension,pc.cp_sc_flag "
                 "from properties_for_class(" + from + ") pc where not exists(select op.rpl_guid_id from "
                 "properties_for_class(" + to + ") op where op.rpl_guid_db=pc.rpl_guid_db and op.rpl_guid_id=pc.rpl_guid_id)");
    // The same rule for relations, which carry no values of their own: only the two keys are
    // written.
    ExecCount(p, "insert into class_rels(classes_db,classes_id,relations_db,relations_id) select " + to +
                     ",pc.rpl_guid_db,pc.rpl_guid_id from relations_for_class(" + from + ") pc where not exists("
                     "select op.rpl_guid_id from relations_for_class(" + to + ") op where op.rpl_guid_db=pc.rpl_guid_db "
                     "and op.rpl_guid_id=pc.rpl_guid_id)");
}

// Works on the objects of this one class, not on those of the classes below it. The order matters:
// rows the class no longer declares are retired, then missing rows are added, and relation
// properties come last because they hang on the relation rows added just before.
void SynchroObjects4(TPlatform& p, const TRPL_KEY& key) {
    const std::string ofClass = "o.CSOL_ID=" + SqlInt(key.DbID) + " and o.CLASS_ID=" + SqlInt(key.ID);
    // An empty key skips the icon step and with it the check that the class exists.
    if (!key.IsEmpty()) {
        int64_t icon = 0;
        // The exception leaves before this function has changed a row. It is the only place here
        // that tells a missing class from a class without objects.
        if (!SelectInt(p, "select icon_id from classes where SOL_ID=" + SqlInt(key.DbID) + " and CLASS_ID=" + SqlInt(key.ID),
                       icon))
            throw EDBError("CLASS NOT FOUND: " + SqlKey(key));
        // The last condition passes over objects that already have the icon, so a repeated run
        // does not write them again.
        ExecCount(p, "update objects o set icon_id=" + SqlInt(icon) + " where " + ofClass + " and (icon_id<>" +
                         SqlInt(icon) + ")");
    }
    // Retiring sets state_flag to 1 and keeps the row with its values. On 4.x this happens even if
    // the property has a value, unlike in SynchroObjects3.
    ExecCount(p, "update object_props op set state_flag=1 where op.state_flag=0 and exists(select 1 from objects o "
                 "where o.OBJECT_ID=op.OBJECT_ID and " + ofClass + " and not exists(select 1 from class_props cp where "
                 "cp.CSOL_ID=o.CSOL_ID and cp.CLASS_ID=o.CLASS_ID and cp.PROPERTY_ID=op.PROPERTY_ID))");
    // The text ends with two brackets: one closes its own not exists, the other the exists that
    // the statement opens before it. Anyone who changes either side must keep the count in step.
    const std::string undeclared = " and not exists(select 1 from class_rels cr where cr.CSOL_ID=o.CSOL_ID and "
                                   "cr.CLASS_ID=o.CLASS_ID and cr.RELATION_ID=r.RELATION_ID))";
    // A one-way relation is judged by the class of its from object alone. A bidirectional one is
    // also retired when its to object belongs to this class and the class does not declare the
    // relation.
    ExecCount(p, "update object_rels r set state_flag=1 where r.state_flag=0 and (exists(select 1 from objects o where "
                 "o.OBJECT_ID=r.OBJECT_ID_FROM and " + ofClass + undeclared + " or (r.BIDIRECTIONAL=1 and exists("
                 "select 1 from objects o where o.OBJECT_ID=r.OBJECT_ID_TO and " + ofClass + undeclared + "))");
    // Only active rows count as present. A property that was retired and is declared again thus
    // gets a new row with the class's default values, next to the retired one.
    ExecCount(p, "insert into object_props (OBJECT_ID, PROPERTY_ID, DATA, DATA_TO, EXTENSION) select o.OBJECT_ID, "
                 "cp.PROPERTY_ID, cp.DATA, cp.DATA_TO, pr.EXTENSION from objects o join class_props cp on "
                 "cp.CSOL_ID=o.CSOL_ID and cp.CLASS_ID=o.CLASS_ID join properties pr on pr.PROPERTY_ID=cp.PROPERTY_ID "
                 "where " + ofClass + " and not exists(select 1 from object_props x where x.OBJECT_ID=o.OBJECT_ID and "
                 "x.PROPERTY_ID=cp.PROPERTY_ID and x.STATE_FLAG=0) order by o.OBJECT_ID");
    // Only rows that start from the object count, so an object that is merely the target of a
    // bidirectional relation still gets a row of its own. The new row names no target object.
    ExecCount(p, "insert into object_rels (OBJECT_ID_FROM, RELATION_ID, BIDIRECTIONAL) select o.OBJECT_ID, "
                 "cr.RELATION_ID, rl.BIDIRECTIONAL from objects o join class_rels cr on cr.CSOL_ID=o.CSOL_ID and "
                 "cr.CLASS_ID=o.CLASS_ID join relations rl on rl.RELATION_ID=cr.RELATION_ID where " + ofClass +
                 " and not exists(select 1 from object_rels x where x.OBJECT_ID_FROM=o.OBJECT_ID and "
                 "x.RELATION_ID=cr.RELATION_ID and x.STATE_FLAG=0) order by o.OBJECT_ID");
    // Has to run after the insert into object_rels, since it reads the OREL_ID of those rows. The
    // defaults come from relation_props, the extension from the property.
    ExecCount(p, "insert into obj_rel_props (OREL_ID, PROPERTY_ID, DATA, DATA_TO, EXTENSION) select r.OREL_ID, "
                 "rp.PROPERTY_ID, rp.DATA, rp.DATA_TO, pr.EXTENSION from object_rels r join objects o on "
                 "o.OBJECT_ID=r.OBJECT_ID_FROM join class_rels cr on cr.CSOL_ID=o.CSOL_ID and cr.CLASS_ID=o.CLASS_ID "
                 "and cr.RELATION_ID=r.RELATION_ID join relation_props rp on rp.RELATION_ID=r.RELATION_ID join "
                 "properties pr on pr.PROPERTY_ID=rp.PROPERTY_ID where " + ofClass + " and r.STATE_FLAG=0 and not "
                 "exists(select 1 from obj_rel_props x join object_rels xr on xr.OREL_ID=x.OREL_ID where "
                 "xr.OBJECT_ID_FROM=o.OBJECT_ID and xr.RELATION_ID=r.RELATION_ID and x.PROPERTY_ID=rp.PROPERTY_ID and "
                 "x.STATE_FLAG=0) order by o.OBJECT_ID, r.OREL_ID");
}

// Unlike SynchroObjects4 this covers the classes below the given one as well, except for the icon,
// which goes only to objects of the class itself.
void SynchroObjects3(TPlatform& p, const TRPL_KEY& key) {
    // A class without an icon gives no row here, and its objects keep the icons they have.
    if (!key.IsEmpty())
        ForEachRow(p, "select icons_db, icons_id from classes_by_key(" + SqlKey(key) + ") where icons_id is not null",
                   [&](TIBSQL& q) {
                       const std::string db = SqlInt(q.Fields(0).GetAsInt64()), id = SqlInt(q.Fields(1).GetAsInt64());
                       std::string ignored;
                       p.SqlExec("update objects set icons_db=" + db + ", icons_id=" + id + " where classes_db=" +
                                     SqlInt(key.DbID) + " and classes_id=" + SqlInt(key.ID) + " and (icons_db<>" + db +
                                     " or icons_id<>" + id + ")",
                                 ignored);
                   });
    // The class first, then the classes below it (classes_tree gives both).
    for (const TRPL_KEY& c : TreeClasses(p, "select rpl_guid_db, rpl_guid_id from classes_tree(" + SqlKey(key) + ",0)")) {
        // The state_flag test keeps retired objects out of all four statements below.
        const std::string ofClass = "o.classes_db=" + SqlInt(c.DbID) + " and o.classes_id=" + SqlInt(c.ID) +
                                    " and o.state_flag=0";
        // Only a property row without any value is retired. If the class drops two properties and
        // an object has text in DATA for one of them, that row stays active and the other one gets
        // state_flag 1.
        ExecCount(p, "update object_props op set state_flag=1 where op.state_flag=0 and op.data is null and "
                     "op.data_to is null and op.data_binary is null and exists(select 1 from objects o where "
                     "o.rpl_guid_db=op.objects_db and o.rpl_guid_id=op.objects_id and " + ofClass + " and not exists("
                     "select 1 from class_props cp where cp.classes_db=o.classes_db and cp.classes_id=o.classes_id and "
                     "cp.properties_db=op.properties_db and cp.properties_id=op.properties_id))");
        // The same care for relations: a row that already points to an object stays, even if the
        // class no longer declares the relation.
        ExecCount(p, "update object_rels r set state_flag=1 where r.state_flag=0 and r.objects_id_to is null and "
                     "exists(select 1 from objects o where o.rpl_guid_db=r.objects_db_from and "
                     "o.rpl_guid_id=r.objects_id_from and " + ofClass + " and not exists(select 1 from class_rels cr "
                     "where cr.classes_db=o.classes_db and cr.classes_id=o.classes_id and "
                     "cr.relations_db=r.relations_db and cr.relations_id=r.relations_id))");
        // Each object of the class is paired with each property of the class, and pairs with an
        // active row are dropped. Three objects and four properties make twelve pairs; with five
        // rows present, seven are added.
        ExecCount(p, "insert into object_props (objects_db, objects_id, properties_db, properties_id, data, data_to, "
                     "extension) select o.rpl_guid_db, o.rpl_guid_id, pc.rpl_guid_db, pc.rpl_guid_id, pc.data, "
                     "pc.data_to, pc.extension from objects o, properties_for_class(" + SqlKey(c) + ") pc where " +
                     ofClass + " and not exists(select 1 from object_props x where x.objects_db=o.rpl_guid_db and "
                     "x.objects_id=o.rpl_guid_id and x.properties_db=pc.rpl_guid_db and x.properties_id=pc.rpl_guid_id "
                     "and x.state_flag=0)");
        // The added rows have no target object yet, which is the state in which the update above
        // may retire them again later.
        ExecCount(p, "insert into object_rels (objects_db_from, objects_id_from, relations_db, relations_id, "
                     "bidirectional) select o.rpl_guid_db, o.rpl_guid_id, rc.rpl_guid_db, rc.rpl_guid_id, "
                     "rc.bidirectional from objects o, relations_for_class(" + SqlKey(c) + ") rc where " + ofClass +
                     " and not exists(select 1 from object_rels x where x.objects_db_from=o.rpl_guid_db and "
                     "x.objects_id_from=o.rpl_guid_id and x.relations_db=rc.rpl_guid_db and "
                     "x.relations_id=rc.rpl_guid_id and x.state_flag=0)");
    }
}

}  // namespace

// An empty dest means the whole tree of source. All classes are handled in one transaction.
bool TPlatform::SynchroClassChildren(const TRPL_KEY& source, const TRPL_KEY& dest, const XmlNode& relsDeleted,
                                     const XmlNode& propsDeleted, std::string& errorText) {
    return RunInOwnTransaction(*this, errorText, false, [&] {
        if (Is4x()) {
            std::string sql = "select SOL_ID,CLASS_ID from classes_tree(" + SqlKey(source) + ",0)";
            // dest only filters the tree, so a class that does not lie in the tree of source is
            // not touched. This narrowing exists for 4.x only.
            if (!dest.IsEmpty()) sql += " where SOL_ID=" + SqlInt(dest.DbID) + " and CLASS_ID=" + SqlInt(dest.ID);
            // The tree also holds source itself. Its inserts find each row already in place and
            // add nothing, while the deleted lists apply to it as to the others.
            for (const TRPL_KEY& c : TreeClasses(*this, sql)) SynchroChild4(*this, source, c, relsDeleted, propsDeleted);
        } else {
            for (const TRPL_KEY& c :
                 TreeClasses(*this, "select rpl_guid_db,rpl_guid_id from classes_tree(" + SqlKey(source) + ",0)"))
                SynchroChild3(*this, source, c, relsDeleted, propsDeleted);
        }
        return true;
    });
}

// How far this reaches depends on the version: on 4.x the objects of the class alone, before that
// also the objects of the classes below it.
bool TPlatform::SynchroClassObjects(const TRPL_KEY& key, std::string& errorText) {
    return RunInOwnTransaction(*this, errorText, false, [&] {
        Is4x() ? SynchroObjects4(*this, key) : SynchroObjects3(*this, key);
        return true;
    });
}

}  // namespace kx
