/*
 * Builds the SQL texts that find an existing object, relation or class for an import row, from the
 * items marked for identification. BuildImportIdentPlan closes up the levels, gathers the items of
 * each and has one TQueryBuilder write a query per level; ImportEndQuery does it for the items of
 * one relation end. Row values appear as parameters named after the item's position in the
 * mapping, :C_5 for item 5, and constant keys as :CDB_5 and :CID_5, so positions must not change
 * between building a text and binding it.
 */
#include "client/core/import/import_ident.h"

#include <algorithm>
#include <map>
#include <regex>

namespace kx {

namespace import_ident {

std::string N(int64_t value) { return std::to_string(value); }

bool IsPath(const TImportColumn& item) { return item.AddOpt == iaPathBackslash || item.AddOpt == iaPathBlank; }

// Builds the query texts of one run; lookups collects the constant paths.
class TQueryBuilder {
public:
    // Holds references to the items and the lookup list, so both must outlive the builder. The
    // generation picks one of two schemas: below 4 rows are keyed by the pair rpl_guid_db and
    // rpl_guid_id, from 4 on by ids such as object_id with a solution id beside them.
    TQueryBuilder(TImportColumns& items, int generation, int sol, std::vector<int>& lookups)
        : items_(items), gen4_(generation >= 4), sol_(N(sol)), lookups_(lookups) {}

    std::string objectQuery(const std::vector<int>& level, bool oneBranch) const;
    std::string relationQuery(const std::vector<int>& level) const;
    std::string classQuery(const std::vector<int>& level) const;

private:
    struct TJoins {
        std::string joins;
        std::string conditions;
    };
    const TImportColumn& at(int p) const { return items_[size_t(p)]; }
    TJoins propertyJoins(const std::vector<int>& level, bool relation) const;
    std::string propertyColumn(int p) const;
    void addLookup(int p) const {
        // items_ is a reference, so even this const method changes the caller's mapping: a key
        // resolved earlier is dropped. Each query that uses the item adds its position again, so
        // the list can hold duplicates.
        items_[size_t(p)].ResolvedKey = TRPL_KEY();
        lookups_.push_back(p);
    }
    // For the schema below generation 4: the alias passed in must be one that carries both key
    // columns and stands earlier in the statement.
    std::string objectsJoin3(const char* from) const {
        return std::string("\r\nleft join objects o on o.rpl_guid_db=") + from + ".rpl_guid_db and o.rpl_guid_id=" + from +
               ".rpl_guid_id";
    }
    // Brings in both aliases, o and ot. A source that starts with it must not name objects o a
    // second time.
    std::string treeJoin() const {
        return " objects o join OBJECT_TREE ot on ot.SOL_ID=" + sol_ + " and ot.OBJECT_ID=o.OBJECT_ID\r\n";
    }
    std::string classPathSeparator(const TImportColumn& item) const;

    TImportColumns& items_;
    bool gen4_;
    std::string sol_;
    std::vector<int>& lookups_;
};

// The column an item compares: its place among the mapping's items of the
// same option and property (data, data_to, extension, then data again).
std::string TQueryBuilder::propertyColumn(int p) const {
    // Counts over the whole mapping, not just the level, so an item compares the same column in
    // each level's query. Three items on one property take data, data_to and extension; a fourth
    // is back at data.
    int place = 0;
    for (int i = 0; i < p; ++i)
        if (at(i).Option == at(p).Option && at(i).OptKey == at(p).OptKey) ++place;
    return place == 1 ? "data_to" : place == 2 ? "extension" : "data";
}

TQueryBuilder::TJoins TQueryBuilder::propertyJoins(const std::vector<int>& level, bool relation) const {
    TJoins out;
    // One join per pair of option and property. Items on property A, A and B give the aliases op1
    // and op2 and the conditions op1.data, op1.data_to and op2.data. The position in this list
    // plus one is the alias number, so entries must stay in the order they were added.
    std::vector<std::pair<int, TRPL_KEY>> groups;
    const uint8_t value = relation ? ioRelPropValue : ioPropValue, text = relation ? ioRelPropText : ioPropText;
    for (int p : level) {
        const TImportColumn& item = at(p);
        if (item.Option != value && item.Option != text) continue;
        auto it = std::find(groups.begin(), groups.end(), std::make_pair(int(item.Option), item.OptKey));
        // Taken before the insertion below, which may invalidate the iterator; for a new pair it
        // is already the number the pair is about to get.
        int n = int(it - groups.begin()) + 1;
        if (it == groups.end()) {
            groups.emplace_back(item.Option, item.OptKey);
            std::string a = (relation ? "rp" : "op") + N(n);
            if (relation && gen4_)
                out.joins += "\r\n left join obj_rel_props " + a + " \r\non " + a + ".orel_id=ro.orel_id and " + a +
                             ".property_id=" + N(item.OptKey.ID) + " and " + a + ".state_flag=0";
            else if (relation)
                out.joins += "\r\nleft join obj_rel_props " + a + " on " + a + ".object_rels_db=ro.rpl_guid_db and " + a +
                             ".object_rels_id=ro.rpl_guid_id and " + a + ".properties_db=" + N(item.OptKey.DbID) +
                             " and " + a + ".properties_id=" + N(item.OptKey.ID) + " and " + a + ".state_flag=0";
            else if (gen4_)
                out.joins += "\r\nleft join object_props " + a + " on " + a + ".object_id=o.object_id and " + a +
                             ".property_id=" + N(item.OptKey.ID) + " and " + a + ".state_flag=0";
            else
                out.joins += "\r\nleft join object_props " + a + " on " + a + ".objects_db=o.rpl_guid_db and " + a +
                             ".objects_id=o.rpl_guid_id and " + a + ".properties_db=" + N(item.OptKey.DbID) + " and " +
                             a + ".properties_id=" + N(item.OptKey.ID) + " and " + a + ".state_flag=0";
        }
        // The joins are left joins, but this condition stands in the where clause, so a row
        // without the property, or with another value, is still dropped.
        out.conditions += std::string(" and ") + (relation ? "rp" : "op") + N(n) + "." + propertyColumn(p) + "=:C_" + N(p) +
                          "\r\n";
    }
    return out;
}

std::string TQueryBuilder::classPathSeparator(const TImportColumn& item) const {
    // Only the generation 4 query for a class column beneath a parent asks here, and a class item
    // without a path option raises an error there. The other class branches read any option but
    // the blank one as a backslash.
    if (item.AddOpt == iaPathBackslash) return "\\";
    if (item.AddOpt == iaPathBlank) return " ";
    throw EImportIdentError("Invalid path separator");
}

// Assembled as head, source, property joins and where. The sources reach o mostly through left
// joins; the opening condition o.state_flag=0 fails on null and so removes rows for which no
// object was found. With oneBranch the text stays a single select, which relationQuery needs
// because it appends a further condition to its end.
std::string TQueryBuilder::objectQuery(const std::vector<int>& level, bool oneBranch) const {
    std::string head = gen4_ ? "select " + sol_ + " as SOL_ID, O.OBJECT_ID from" : "select O.RPL_GUID_DB, O.RPL_GUID_ID from";
    std::string where = "o.state_flag=0\r\n";
    TJoins props = propertyJoins(level, false);
    where += props.conditions;
    for (int p : level) {
        const TImportColumn& item = at(p);
        // A constant given as a path or a property value is text and not yet a key, while the
        // query refers to it by :CDB_ and :CID_. Its position is therefore noted for a lookup; a
        // constant without a path option is not.
        if (item.isConstant() && (((item.Option == ioClass || item.Option == ioParent) && IsPath(item)) ||
                                  item.Option == ioParentByProp))
            addLookup(p);
    }

    // The parent: a path, a property value or a constant decides the source.
    std::string source;
    bool hasParent = false;
    // A constant parent decides whatever its add option is; a parent column does so only with a
    // path option. Parent columns holding a solution id or an id are left to the second test
    // further down.
    auto decides = [&](const TImportColumn& item) {
        if (item.isConstant()) return item.Option == ioParent || item.Option == ioParentByProp;
        return item.Option == ioParentByProp || (item.Option == ioParent && IsPath(item));
    };
    // Only the first deciding item in the level's order shapes the source; a later one adds no
    // source of its own.
    auto decider = std::find_if(level.begin(), level.end(), [&](int p) { return decides(at(p)); });
    if (decider != level.end()) {
        hasParent = true;
        const int p = *decider;
        const TImportColumn& item = at(p);
        if (item.isConstant()) {
            source += gen4_ ? "\r\nobjects_tree(" + sol_ + ",:CID_" + N(p) + ",0) ot\r\nleft join objects o on o.object_id=ot.object_id"
                            : "\r\nobjects_tree(:CDB_" + N(p) + ",:CID_" + N(p) + ",0) ot" + objectsJoin3("ot");
        } else if (item.Option == ioParentByProp && gen4_) {
            // The property test stands twice on purpose: in the left join it limits for which rows
            // the tree is expanded, and in the where clause it removes the property rows that did
            // not match.
            source += "\r\nobject_props otp left join objects_tree(" + sol_ + ",otp.object_id,0) ot on otp.property_id=" +
                      N(item.OptKey.ID) + " and otp.state_flag=0 and otp.data=:C_" + N(p) +
                      "\r\nleft join objects o on o.object_id=ot.object_id";
            where += " and otp.property_id=" + N(item.OptKey.ID) + " and otp.state_flag=0 and otp.data = :C_" + N(p);
        } else if (item.Option == ioParentByProp) {
            source += "\r\nobject_props otp left join objects_tree(otp.objects_db,otp.objects_id,0) ot on otp.properties_db=" +
                      N(item.OptKey.DbID) + " and otp.properties_id=" + N(item.OptKey.ID) +
                      " and otp.state_flag=0 and otp.data=:C_" + N(p) + objectsJoin3("ot");
            where += " and otp.properties_db=" + N(item.OptKey.DbID) + " and otp.properties_id=" + N(item.OptKey.ID) +
                     " and otp.state_flag=0 and otp.data = :C_" + N(p);
        } else if (gen4_) {
            // This branch extends head and leaves source empty, as treeJoin already supplies o and
            // ot. The path compared is that of the object's direct parent, and a null parameter
            // matches objects whose parent has no path.
            head += treeJoin() + " left join object_path(" + sol_ + ",ot.parent_id,' ','\\') otp2 on 1=1\r\n";
            where += "   and\r\n   (cast(:C_" + N(p) + " as Varchar(4096)) is null /*param path*/ and otp2.path is null\r\n"
                     "    or\r\n    otp2.path= :C_" + N(p) + "/*param path*/\r\n   )\r\n";
        } else {
            // Here the path test sits in the join to the tree alone. Where it fails ot is null,
            // hence o too, and the state_flag condition drops the row.
            source += "\r\nobjects otp left join object_path(otp.rpl_guid_db,otp.rpl_guid_id,' ','\\') otp2 on 1=1 \r\n"
                      "left join objects_tree(otp.rpl_guid_db,otp.rpl_guid_id,0) ot on otp.state_flag=0 and otp2.path=:C_" +
                      N(p) + objectsJoin3("ot");
        }
    } else if (std::any_of(level.begin(), level.end(), [&](int p) {
                   return at(p).Option == ioParent && (at(p).AddOpt == iaSolId || at(p).AddOpt == iaId);
               })) {
        // The id itself is compared in the conditions below. Setting hasParent keeps the class
        // item from becoming the source, and in generation 4 treeJoin supplies the ot row that
        // those conditions read.
        hasParent = true;
        source += gen4_ ? treeJoin() : "\r\nobjects o";
    }

    // The class: with a parent a condition on the object's class, without
    // one the class tree is the source (and a second branch takes the class
    // of exactly that path).
    auto classItem = std::find_if(level.begin(), level.end(), [&](int p) { return at(p).Option == ioClass; });
    // Filled only when the class itself is the source, that is without a parent. An empty
    // secondHead later means that there is no union.
    std::string secondHead, secondWhere, nameCondition;
    if (classItem != level.end()) {
        const int p = *classItem;
        const TImportColumn& item = at(p);
        if (hasParent && item.isConstant()) {
            // Tests whether the object's class belongs to the constant's class, so this works as a
            // filter on the objects that the parent source delivers.
            source += gen4_ ? "\r\nleft join is_class(o.csol_id,o.class_id,:CDB_" + N(p) + ",:CID_" + N(p) + ") c on 1=1"
                            : "\r\nleft join class_is_of_class(o.classes_db,o.classes_id,:CDB_" + N(p) + ",:CID_" + N(p) +
                                  ") c on 1=1";
            where += " and c.is_of_class=1\r\n";
        } else if (hasParent && gen4_) {
            // Relies on ot, which each generation 4 parent source above provides. CLASS_MAP may
            // translate the object's class into the one of the tree's solution; COALESCE falls
            // back to the object's own class when no map row exists. The path must then match that
            // class exactly.
            source += " left outer join CLASS_MAP cm on cm.SOURCE_SOL_ID=ot.SOL_ID\r\n"
                      "            and cm.DEST_SOL_ID=o.CSOL_ID and cm.DEST_ID=o.CLASS_ID\r\n"
                      "            left outer join CLASSES oc\r\n"
                      "              on oc.SOL_ID= COALESCE(cm.SOURCE_SOL_ID,o.CSOL_ID) and oc.CLASS_ID=COALESCE(cm.SOURCE_ID,o.CLASS_ID)\r\n"
                      " left join class_path_full(oc.sol_id,oc.class_id,'" +
                      classPathSeparator(item) + "') cp on 1=1\r\n";
            where += " and cp.path=:C_" + N(p) + " /*param class_path*/\r\n";
        } else if (hasParent) {
            std::string path = item.AddOpt == iaPathBlank ? "class_path(cl.rpl_guid_db,cl.rpl_guid_id,' ')"
                                                          : "class_path_full(cl.rpl_guid_db,cl.rpl_guid_id,'\\')";
            // The classes row needs its own join condition, or the statement does not parse.
            source += "\r\nleft join classes cl on 1=1 left join " + path +
                      " cp on 1=1\r\nleft join class_is_of_class(o.classes_db,o.classes_id,cl.rpl_guid_db,cl.rpl_guid_id) c on cp.path=:C_" +
                      N(p);
            where += " and c.is_of_class=1\r\n";
        } else if (item.isConstant()) {
            source += gen4_ ? "\r\nclasses_tree_ex(:CDB_" + N(p) + ",:CID_" + N(p) +
                                  ",0) ct \r\nleft join objects o on o.csol_id=ct.sol_id and o.class_id=ct.class_id\r\n"
                            : "\r\nclasses_tree(:CDB_" + N(p) + ",:CID_" + N(p) +
                                  ",0) ct left join objects o on o.classes_db=ct.rpl_guid_db and o.classes_id=ct.rpl_guid_id";
            // Copied while head and where are still free of the first branch's class part. This
            // branch reads objects directly by the constant's class, without going through the
            // tree.
            secondHead = head + "\r\nobjects o ";
            secondWhere = where + (gen4_ ? " and o.csol_id=:CDB_" + N(p) + " and o.class_id=:CID_" + N(p) + "\r\n"
                                         : " and o.classes_db=:CDB_" + N(p) + " and o.classes_id=:CID_" + N(p) + "\r\n");
        } else if (gen4_) {
            const char* separator = item.AddOpt == iaPathBlank ? "' '" : "'\\'";
            // The first branch compares the column's value with the plain class name and takes the
            // objects of the whole tree under the classes found; the second, built next, compares
            // the same parameter with the full class path.
            source += "\r\nclasses c \r\nleft join classes_tree_ex(c.sol_id,c.class_id,0) ct on 1=1\r\n"
                      "left join objects o on o.csol_id=ct.sol_id and o.class_id=ct.class_id";
            secondHead = head + "\r\nclasses c \r\nleft join class_path_full(c.sol_id,c.class_id," + separator +
                         ") cp on 1=1 \r\nleft join objects o on o.csol_id=c.sol_id and o.class_id=c.class_id \r\n";
            // Kept as a separate text because the union has to cut exactly this piece out again; a
            // change to its wording must happen here, so that the search still finds it.
            nameCondition = "and c.name=:C_" + N(p) + "\r\n";
            secondWhere = where + " and c.state_flag=0 " + "and cp.path=:C_" + N(p) + "\r\n";
            where += " and c.state_flag=0 " + nameCondition;
        } else {
            bool blank = item.AddOpt == iaPathBlank;
            source += std::string("\r\nclasses c \r\nleft join ") +
                      (blank ? "class_path(c.rpl_guid_db,c.rpl_guid_id,' ')" : "class_path_full(c.rpl_guid_db,c.rpl_guid_id,'\\')") +
                      " cp on 1=1\r\nleft join classes_tree(c.rpl_guid_db,c.rpl_guid_id,0) ct on cp.path=:C_" + N(p) +
                      "\r\nleft join objects o on o.classes_db=ct.rpl_guid_db and o.classes_id=ct.rpl_guid_id";
            // Uses class_path_full for both separators, whereas the first branch takes class_path
            // for a blank. With a blank the same parameter is thus compared with both kinds of
            // path.
            secondHead = head + "\r\nclasses c left join class_path_full(c.rpl_guid_db,c.rpl_guid_id," +
                         (blank ? "' '" : "'\\'") +
                         ") cp on 1=1 left join objects o on o.classes_db=c.rpl_guid_db and o.classes_id=c.rpl_guid_id ";
            // Each branch has its own c and cp, so the same condition text fits both. It comes
            // back a second time in the union's where clause, where the repetition changes
            // nothing.
            std::string condition = " and c.state_flag=0 and cp.path=:C_" + N(p) + "\r\n";
            secondWhere = where + condition;
            where += condition;
        }
    } else if (!hasParent) {
        source += "\r\nobjects o";
    }

    // Solution and placing conditions compare the object's tree row, which
    // a level without a parent item joins itself.
    bool needsTree = gen4_ && !hasParent && std::any_of(level.begin(), level.end(), [&](int p) {
        const TImportColumn& item = at(p);
        return item.Option == ioSysAttr &&
               (item.AddOpt == iaSolId || item.AddOpt == iaLocated || item.AddOpt == iaLocatedBy);
    });
    // With a parent, ot is already part of the source and a second join would reuse the alias. The
    // second branch needs the join as well, since it repeats the conditions that read ot. As an
    // inner join it also drops objects with no tree row in this solution.
    if (needsTree) {
        std::string tree = "\r\njoin OBJECT_TREE ot on ot.SOL_ID=" + sol_ + " and ot.OBJECT_ID=o.OBJECT_ID";
        source += tree;
        if (!secondHead.empty()) secondHead += tree;
    }

    // Options without a case here, such as notes or binary properties, add no condition. Solution,
    // parent and placing values sit on the tree row ot in generation 4 and on the object row
    // itself before that.
    std::string conditions;
    for (int p : level) {
        const TImportColumn& item = at(p);
        const std::string c = ":C_" + N(p) + "\r\n";
        if (item.Option == ioName)
            conditions += gen4_ ? " and o.name=:C_" + N(p) + " /*param name*/\r\n" : " and o.name=" + c;
        else if (item.Option == ioParent && item.AddOpt == iaSolId)
            conditions += gen4_ ? " and ot.sol_id=" + c : " and o.parent_objects_db=" + c;
        else if (item.Option == ioParent && item.AddOpt == iaId)
            conditions += gen4_ ? " and ot.parent_id=" + c : " and o.parent_objects_id=" + c;
        else if (item.Option == ioSysAttr && item.AddOpt == iaSolId)
            conditions += gen4_ ? " and ot.sol_id=" + c : " and o.rpl_guid_db=" + c;
        else if (item.Option == ioSysAttr && item.AddOpt == iaId)
            conditions += gen4_ ? " and o.object_id=" + c : " and o.rpl_guid_id=" + c;
        else if (item.Option == ioSysAttr && item.AddOpt == iaLastUpdate)
            conditions += " and o.last_update=" + c;
        else if (item.Option == ioSysAttr && item.AddOpt == iaLastUpdateBy)
            conditions += " and o.last_update_un=" + c;
        else if (item.Option == ioSysAttr && item.AddOpt == iaLocated)
            conditions += gen4_ ? " and ot.located=" + c : " and o.located=" + c;
        else if (item.Option == ioSysAttr && item.AddOpt == iaLocatedBy)
            conditions += gen4_ ? " and ot.located_un=" + c : " and o.located_un=" + c;
    }
    where += conditions;

    // The property joins refer to o and so must follow the source that introduces it.
    std::string query = head + source + props.joins + "\r\nwhere " + where;
    // The second branch repeats the whole first where clause, so names, properties and system
    // attributes restrict it too. Union, unlike union all, returns an object found by both
    // branches only once.
    if (!secondHead.empty() && !oneBranch) {
        std::string first = where;
        if (!nameCondition.empty()) {
            // In the second branch the parameter holds a path. Left in place, the name test would
            // demand that the same value be the plain class name too, and objects of a nested
            // class would be missed.
            size_t at = first.find(nameCondition);
            if (at != std::string::npos) first.erase(at, nameCondition.size());
        }
        query += "\r\nunion\r\n" + secondHead + props.joins + "\r\nwhere " + secondWhere + " and " + first;
    }
    return query;
}

std::string TQueryBuilder::relationQuery(const std::vector<int>& level) const {
    std::string head = gen4_ ? "select ro.orel_id from relations r \r\nleft join object_rels ro \r\n"
                               "   on r.state_flag=0 and ro.relation_id=r.relation_id \r\n"
                             : "select ro.rpl_guid_db,ro.rpl_guid_id from relations r \r\nleft join object_rels ro on "
                               "r.state_flag=0 and ro.relations_db=r.rpl_guid_db and ro.relations_id=r.rpl_guid_id";
    std::string where = "ro.state_flag=0\r\n";
    // A relation column is compared by name through a parameter. A constant relation has its
    // picked key written straight into the text as numbers and leaves no parameter to bind.
    for (int p : level) {
        const TImportColumn& item = at(p);
        if (item.Option != ioRelation) continue;
        if (!item.isConstant())
            where += " and r.name=:C_" + N(p) + "\r\n";
        else if (gen4_)
            where += " and r.relation_id=" + N(item.ConstKey.ID) + "\r\n";
        else
            where += " and r.rpl_guid_db=" + N(item.ConstKey.DbID) + " and r.rpl_guid_id=" + N(item.ConstKey.ID) + "\r\n";
    }
    TJoins props = propertyJoins(level, true);
    std::string query = head + props.joins + "\r\nwhere " + where + props.conditions;
    bool fixed[3] = {false, false, false};
    for (int p : level) {
        const TImportColumn& item = at(p);
        if (!item.isConstant() || item.Option != ioEndObject) continue;
        // Marks the side as settled, so that its other items are not turned into an exists test
        // below. The range check protects the array from a side value outside the enum.
        if (item.RelOpt < 3) fixed[item.RelOpt] = true;
        const std::string db = N(item.ConstKey.DbID), id = N(item.ConstKey.ID);
        // The picked object may stand at either end of the relation: the item's side is not tested
        // here.
        query += gen4_ ? "\r\n and (\r\n     (ro.object_id_from=" + id + ") \r\n  or (ro.object_id_to=" + id + ")\r\n  )\r\n"
                       : "\r\nand ((ro.objects_db_from=" + db + " and ro.objects_id_from=" + id + ") or (ro.objects_db_to=" +
                             db + " and ro.objects_id_to=" + id + "))";
    }
    // Each side not given by a picked object: its items as an object query
    // tied to that end of the relation row.
    for (int side : {int(irFrom), int(irTo)}) {
        if (fixed[side]) continue;
        std::vector<int> items;
        for (int p : level)
            if (at(p).RelOpt == side) items.push_back(p);
        if (items.empty()) continue;
        const char* end = side == irFrom ? "from" : "to";
        // Goes behind the last where condition of the nested query, which is why that query is
        // asked for as one branch: after a union the tie would bind the second select only. The
        // nested query names its property aliases op, the outer one rp, so they do not clash.
        std::string tie = gen4_ ? std::string(" and o.object_id=ro.object_id_") + end
                                : std::string(" and o.rpl_guid_db=ro.objects_db_") + end + " and o.rpl_guid_id=ro.objects_id_" + end;
        query += "\r\nand exists(" + objectQuery(items, true) + tie + ")";
    }
    return query;
}

std::string TQueryBuilder::classQuery(const std::vector<int>& level) const {
    std::string head = gen4_ ? "select c.SOL_ID, c.CLASS_ID from" : "select c.RPL_GUID_DB, c.RPL_GUID_ID from";
    std::string where = "c.state_flag=0\r\n";
    for (int p : level)
        if (at(p).isConstant() && at(p).Option == ioParent && IsPath(at(p))) addLookup(p);
    std::string source;
    // As with objects, a constant or a path column decides the source. A parent column with a
    // solution id or an id leaves plain classes c as the source and is compared in the loop at the
    // end.
    auto decider = std::find_if(level.begin(), level.end(),
                                [&](int p) { return at(p).Option == ioParent && (at(p).isConstant() || IsPath(at(p))); });
    const std::string classesJoin3 = "\r\nleft join classes c on c.rpl_guid_db=ct.rpl_guid_db and c.rpl_guid_id=ct.rpl_guid_id";
    if (decider == level.end()) {
        source = "\r\nclasses c";
    } else if (at(*decider).isConstant()) {
        const std::string p = N(*decider);
        source = gen4_ ? "\r\nclasses_tree_ex(:CDB_" + p + ",:CID_" + p + ",0) ct\r\n left join classes c on c.sol_id=ct.sol_id and c.class_id=ct.class_id"
                       : "\r\nclasses_tree(:CDB_" + p + ",:CID_" + p + ",0) ct" + classesJoin3;
    } else {
        // Three aliases play together: cc is the class whose path is compared, ct the tree
        // expanded from it, and c the class that is returned. The path test is repeated in the
        // where clause to remove the cc rows that did not match.
        const std::string p = N(*decider);
        bool blank = at(*decider).AddOpt == iaPathBlank;
        if (gen4_ && !blank)
            source = "\r\n classes cc  left join class_path_full(cc.sol_id,cc.class_id,'\\') cp on 1=1 \r\n left join "
                     "classes_tree_ex(cc.sol_id,cc.class_id,0) ct on cp.path=:C_" + p +
                     "\r\n left join classes c on c.sol_id=ct.sol_id and c.class_id=ct.class_id \r\n";
        else if (gen4_)
            source = "\r\nclasses cc \r\n left join class_path(cc.sol_id,cc.class_id,' ') cp on 1=1 \r\n left join "
                     "classes_tree_ex(cc.sol_id,cc.class_id,0) ct on cp.path=:C_" + p +
                     "\r\n left join classes c on c.sol_id=ct.sol_id and c.class_id=ct.class_id\r\n";
        else
            source = std::string("\r\nclasses cc left join ") +
                     (blank ? "class_path(cc.rpl_guid_db,cc.rpl_guid_id,' ')" : "class_path_full(cc.rpl_guid_db,cc.rpl_guid_id,'\\')") +
                     " cp on 1=1 \r\nleft join classes_tree(cc.rpl_guid_db,cc.rpl_guid_id,0) ct on cp.path=:C_" + p + classesJoin3;
        where += " and cp.path=:C_" + p + "\r\n";
    }
    for (int p : level) {
        const TImportColumn& item = at(p);
        const std::string c = "=:C_" + N(p) + "\r\n";
        if (item.Option == ioName) {
            where += " and c.name" + c;
        } else if (item.Option == ioParent && item.AddOpt == iaSolId) {
            where += gen4_ ? " and c.parent_sol_id" + c : " and c.parent_classes_db" + c;
        } else if (item.Option == ioParent && item.AddOpt == iaId) {
            where += gen4_ ? " and c.parent_id" + c : " and c.parent_classes_id" + c;  // CLASSES names it PARENT_ID
        } else if (item.Option == ioSysAttr) {
            // Last update and its user have the same column names in both schemas; only the two id
            // parts differ. Placing attributes add no condition for classes.
            switch (item.AddOpt) {
            case iaSolId: where += gen4_ ? " and c.sol_id" + c : " and c.rpl_guid_db" + c; break;
            case iaId: where += gen4_ ? " and c.class_id" + c : " and c.rpl_guid_id" + c; break;
            case iaLastUpdate: where += " and c.last_update" + c; break;
            case iaLastUpdateBy: where += " and c.last_update_un" + c; break;
            default: break;
            }
        }
    }
    return head + source + "\r\nwhere " + where;
}

// Closes up the levels: 3 becomes 2 without any 2, then 2 becomes 1
// without any 1.
void CloseUpLevels(TImportColumns& items) {
    // The order from 3 down to 2 lets items move twice: with level 3 alone they become 2 and then
    // 1, and levels 1 and 3 become 1 and 2. Levels 2 and 3 become 1 and 3, since 2 was still in
    // use when 3 was looked at.
    auto has = [&](uint8_t level) {
        return std::any_of(items.begin(), items.end(), [&](const TImportColumn& i) { return i.Ident == level; });
    };
    for (uint8_t level : {uint8_t(3), uint8_t(2)})
        if (!has(uint8_t(level - 1)))
            for (TImportColumn& item : items)
                if (item.Ident == level) item.Ident = uint8_t(level - 1);
}

}  // namespace import_ident

// Changes the caller's items: Ident values are closed up and the resolved keys of looked-up
// constants are reset. Any sol value is written into generation 4 texts only.
TImportIdentPlan BuildImportIdentPlan(TImportColumns& items, int rowKind, int generation, int sol) {
    using namespace import_ident;
    TImportIdentPlan plan;
    CloseUpLevels(items);
    bool exists[4] = {false, false, false, false};
    for (const TImportColumn& item : items)
        if (item.Ident >= 1 && item.Ident <= 3) exists[item.Ident] = true;
    // After closing up, any level in use implies that level 1 is in use, so this one flag tells
    // whether rows are identified at all.
    plan.identMode = exists[1];
    for (size_t p = 0; p < items.size(); ++p) {
        int ident = items[p].Ident;
        if (ident < 1 || ident > 3) continue;
        // Levels add up: an item counts for its own level and for each higher one in use. With
        // item 0 at level 1 and item 1 at level 2, the first query tests item 0 and the second
        // tests items 0 and 1. A level that no item names stays empty.
        for (int level = ident; level <= 3; ++level)
            if (level == ident || exists[level]) plan.levels[level - 1].items.push_back(int(p));
    }
    // The builder writes into plan.constLookups while the queries are made, so the list is
    // complete only after the loop.
    TQueryBuilder builder(items, generation, sol, plan.constLookups);
    for (TImportIdentLevel& level : plan.levels) {
        // An unused level keeps its empty query, which also covers a gap between levels 1 and 3.
        if (level.items.empty()) continue;
        level.query = rowKind == rkRelations ? builder.relationQuery(level.items)
                      : rowKind == rkClasses ? builder.classQuery(level.items)
                                             : builder.objectQuery(level.items, false);
        if (generation >= 4) level.query = ImportReadsThroughViews(level.query);
    }
    return plan;
}

// Takes the items of one side whatever their Ident is. sideItems receives their positions in the
// mapping, which are also the numbers in the :C_ names; with none found the result is an empty
// text.
std::string ImportEndQuery(const TImportColumns& items, int side, int generation, int sol, std::vector<int>& sideItems) {
    sideItems.clear();
    for (size_t p = 0; p < items.size(); ++p) {
        const TImportColumn& item = items[p];
        if (item.RelOpt != side) continue;
        // A solution id or an id is left out, while the other system attributes count. Parent
        // items are not taken either, so the class, if there is one, becomes the source of the
        // query.
        const bool idPart = item.Option == ioSysAttr && (item.AddOpt == iaSolId || item.AddOpt == iaId);
        if (item.Option == ioClass || item.Option == ioName || item.Option == ioPropValue || item.Option == ioPropText ||
            (item.Option == ioSysAttr && !idPart))
            sideItems.push_back(int(p));
    }
    if (sideItems.empty()) return {};
    // The builder notes constant paths on its items: a copy keeps the run's own.
    TImportColumns copy = items;
    // Filled by the builder and then dropped: the caller is not told which constants need a
    // lookup.
    std::vector<int> lookups;
    const std::string query = import_ident::TQueryBuilder(copy, generation, sol, lookups).objectQuery(sideItems, false);
    return generation >= 4 ? ImportReadsThroughViews(query) : query;
}

std::string ImportReadsThroughViews(const std::string& sql) {
    // Whole words only: as an underscore counts as part of a word, the function objects_tree stays
    // as it is while object_tree becomes v_object_tree. For the same reason a name that already
    // has the prefix is not matched, so a second pass changes nothing. Case is ignored but kept,
    // OBJECT_TREE giving v_OBJECT_TREE.
    static const std::regex kKept(R"(\b(objects|object_tree|object_props_txt|object_props|object_rels|obj_rel_props)\b)",
                                  std::regex::icase);
    return std::regex_replace(sql, kKept, "v_$1");
}

}  // namespace kx
