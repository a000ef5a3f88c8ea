/*
 * Composes the SQL texts and template parameter strings of the loading steps; nothing here runs a
 * statement or keeps state, so the functions can be called in whatever order the loader needs.
 * Stores and partners end in one shared tail that walks the class tree. Suppliers and customers
 * share one builder for their lists and another for their materials, and differ in the relation id
 * and the columns passed in. The sorts name columns by position, so a column added or moved in a
 * select list has to be matched in its order by.
 */
#include "plugins/stockpad/model/stockpad_statements.h"

#include "common/templates/template_header.h"
#include "plugins/stockpad/model/stockpad_dm.h"
#include "plugins/stockpad/model/stockpad_ids.h"
#include "plugins/stockpad/model/stockpad_options.h"

namespace kx::stockpad {
namespace {

std::string Num(int32_t value) { return std::to_string(value); }

// The objects of a class and every class below it, placed in the tree of
// the solution (stores, partners).
std::string ObjectsOfClassesFrom(int32_t solutionId, const std::string& classCondition) {
    // The class tree is stored as nested ranges: with pc at 10..20 a class at 12..15 is below it,
    // one at 21..24 is not, and pc itself matches because the bounds are inclusive. class_map
    // replaces a class by its counterpart in another solution; without a mapping row coalesce
    // keeps the class's own ids. The sort takes columns 7 and 8, so callers must keep name and
    // class_name at those places and append extra columns after them.
    return " from classes pc join classes c on c.class_l >= pc.class_l and c.class_r <= pc.class_r and "
           "c.state_flag=0 left join class_map cm on cm.source_sol_id=c.sol_id and cm.source_id=c.class_id join "
           "v_objects o on o.csol_id=coalesce(cm.dest_sol_id, c.sol_id) and o.class_id=coalesce(cm.dest_id, "
           "c.class_id) and o.state_flag=0 join v_object_tree ot on ot.sol_id=pc.sol_id and ot.object_id=o.object_id "
           "where pc.sol_id=" +
           Num(solutionId) + " and " + classCondition + " order by 7 collate pxw_csy, 8 collate pxw_csy";
}

std::string PartnersStatement(int32_t solutionId, int32_t relationId) {
    // Each address part is a subselect of its own, so a partner that lacks one still gets its row,
    // with null in that column.
    auto address = [](const char* propertyId, const char* column) {
        return std::string("(select data from v_object_props where object_id=o.object_id and property_id=") +
               propertyId + " and state_flag=0)as " + column;
    };
    // ISMAT is 1 when the partner stands at either end of at least one live relation of this kind
    // whose object_id_to is filled, and null otherwise. "first 1 1" reads as at most one row
    // holding the constant 1.
    return "select ot.sol_id, o.object_id, ot.parent_id, o.csol_id, o.class_id, o.icon_id, o.name, c.name as "
           "class_name, " +
           address("-24", "ULICE") + ", " + address("-52", "CP") + ", " + address("-26", "PSC") + ", " +
           address("-25", "OBEC") +
           ", (select first 1 1 from v_object_rels where o.object_id in(object_id_from,object_id_to) and "
           "relation_id=" +
           Num(relationId) + " and state_flag=0 and object_id_to is not null)as ISMAT" +
           ObjectsOfClassesFrom(solutionId, "pc.class_id in (-10, -11)");
}

// The materials moved by the documents of a partner: one branch per
// direction of the document relation and of the item relation.
std::string PartnerMaterialsStatement(const std::string& select, int32_t relationId, int32_t solId,
                                      int32_t partnerId, const std::string& orderBy) {
    std::string text;
    // Two directions of two relations give four branches, joined by three "union all". The same
    // select text goes into each branch, which keeps the column lists equal as a union requires.
    for (const bool documentTurned : {false, true})
        for (const bool itemTurned : {false, true}) {
            if (!text.empty()) text += " union all ";
            // Unturned, the partner is at object_id_from and the document at object_id_to; turned,
            // both swap. The document and partner conditions must change together, or the branch
            // would look for both at the same end. The item and material pair below works the same
            // way.
            const std::string document = documentTurned ? "o.object_id=r.object_id_from" : "o.object_id=r.object_id_to";
            const std::string partner = documentTurned ? "r.object_id_to=" : "r.object_id_from=";
            const std::string item = itemTurned ? "r2.object_id_to=o2.object_id" : "r2.object_id_from=o2.object_id";
            const std::string material = itemTurned ? "o3.object_id=r2.object_id_from" : "o3.object_id=r2.object_id_to";
            // The joins go from the partner's relation r to the document o, through the tree to
            // its child items o2, and through r2 to the material o3. class_map is read backwards
            // here, from the object's class to the class of the tree's solution, so class_name is
            // the name used in that solution when a mapping exists.
            text += select + " from v_object_rels r join v_objects o on " + document +
                    " and o.state_flag=0 join v_object_tree ot on ot.sol_id=" + Num(solId) +
                    " and ot.parent_id=o.object_id join v_objects o2 on o2.object_id=ot.object_id and o2.state_flag=0 "
                    "join v_object_rels r2 on r2.relation_id in (-84,-85) and " +
                    item + " join v_objects o3 on " + material +
                    " and o3.state_flag=0 left join class_map cm on cm.dest_sol_id=o3.csol_id and "
                    "cm.dest_id=o3.class_id and cm.source_sol_id=ot.sol_id join classes c on "
                    "c.sol_id=coalesce(cm.source_sol_id, o3.csol_id) and c.class_id=coalesce(cm.source_id, "
                    "o3.class_id) and c.state_flag=0 where r.relation_id=" +
                    Num(relationId) + " and r.state_flag=0 and " + partner + Num(partnerId);
        }
    // The sort follows the last branch and applies to the whole union, which is why orderBy gives
    // column positions and not table aliases.
    return text + " order by " + orderBy;
}

// These defaults come from the property definitions, not from an object, so they repeat unchanged
// on each row. They are put last in the select lists, which leaves the positions used for sorting
// alone.
const std::string kDefaultUnits =
    "(select extension from properties where property_id=-17)as QUANTITY_EXT, (select extension from properties "
    "where property_id=-19)as PRICE_EXT";

}  // namespace

// The word is part of stored names: mode 1 gives the settings section "Stockpad.Incoming" and the
// report mark "_Stockpad.Incoming". A changed word would no longer match what is saved under the
// old one.
std::string ModeWord(uint8_t mode) {
    switch (mode) {
    case kModeIncoming: return "Incoming";
    case kModeTransfer: return "Transfer";
    case kModeDistribution: return "Distributing";
    default: return {};
    }
}

// An unknown mode gives 0 and no error, so callers have to pass 1 to 3 to get a real class.
int32_t GeneratorClassOfMode(uint8_t mode) {
    switch (mode) {
    case kModeIncoming: return kClassIncomingGenerator;
    case kModeTransfer: return kClassTransferGenerator;
    case kModeDistribution: return kClassDistributionGenerator;
    default: return 0;
    }
}

// "user" without quotes is SQL's own name for the connected login, so no value has to be filled
// in.
std::string UserStatement() { return "select name from security_users where user_name=user"; }

std::string GeneratorsStatement(uint8_t mode, int32_t solutionId) {
    // Only the mode's own class is read, not classes below it. The two property joins are left
    // joins, so a generator without those values is still listed with nulls. "selected" is 1 for
    // the generator saved in the solution's settings as solution;object, for example '5;120' for
    // object 120 of solution 5, and null for the others. Rows sort by class name (7), then name
    // (6).
    return "select ot.sol_id, o.object_id, o.csol_id, o.class_id, o.icon_id, o.name, c.name as class_name,   "
           "op1.data as pred, op1.data_to as prip, op1.extension as hodnota, op1.oprop_id as hodnota_id,   op2.data "
           "as strana, op2.data_to as pocet, op2.extension as znak,  (select 1 from v_conf_solution where "
           "sol_id=ot.sol_id and section='Stockpad." +
           ModeWord(mode) +
           "' and name='generator' and data=ot.sol_id||';'||ot.object_id)as selected from classes c left join "
           "class_map cm on cm.source_sol_id=c.sol_id and cm.source_id=c.class_id join v_objects o on "
           "o.csol_id=coalesce(cm.dest_sol_id, c.sol_id) and o.class_id=coalesce(cm.dest_id, c.class_id) and "
           "o.state_flag=0 join v_object_tree ot on ot.sol_id=c.sol_id and ot.object_id=o.object_id left join "
           "v_object_props op1 on op1.object_id=o.object_id and op1.state_flag=0 and op1.property_id=-86 left join "
           "v_object_props op2 on op2.object_id=o.object_id and op2.state_flag=0 and op2.property_id=-298 where "
           "c.sol_id=" +
           Num(solutionId) + " and c.class_id=" + Num(GeneratorClassOfMode(mode)) +
           " and c.state_flag=0 order by 7 collate pxw_csy, 6 collate pxw_csy";
}

std::string ReportHeadersParams(uint8_t mode, int32_t solutionId, const std::string& langId) {
    // The last parameter has a comma inside its value, so the whole name=value pair stands in
    // quotes; otherwise KARTEX would be split off as a parameter of its own.
    return "sol_id=" + Num(solutionId) + ",extensions=rpt,special=_Stockpad." + ModeWord(mode) +
           ",langid=" + langId + ",\"for=GENERAL,KARTEX\"";
}

std::string ReportTemplateParams(const TTemplateHeader& header, const TTemplateStorage& storage,
                                 int32_t solutionId) {
    return BuildTemplateParams(storage, header.Kind, -1) + ",sol_id=" + Num(solutionId);
}

std::string ExPropsStatement(const std::string& exPropIds) {
    // The id list is normalised inside each statement that uses one, so callers pass their text
    // unprepared.
    return "select property_id,name,kind,special_kind,extension,fixed_values from properties where property_id in (" +
           NormalizeExPropIDs(exPropIds) + ")";
}

std::string PropertyValuesStatement(int32_t propertyId) {
    return "select order_id,data,data_to,extension from property_values where property_id=" + Num(propertyId) +
           " order by order_id";
}

std::string StoresStatement(int32_t solutionId) {
    // ISMAT is 1 when objects_tree returns at least one row for the store and null when it returns
    // none. It comes ninth, after the two columns the shared tail sorts by.
    return "select ot.sol_id, o.object_id, ot.parent_id, o.csol_id, o.class_id, o.icon_id, o.name, c.name as "
           "class_name ,(select first 1 1 from objects_tree(ot.sol_id,o.object_id,0))as ISMAT" +
           ObjectsOfClassesFrom(solutionId, "pc.class_id=-6");
}

std::string StoreMaterialsStatement(int32_t solId, int32_t storeId) {
    // The class join also acts as the filter: its subselect gives 1 only when class -105 encloses
    // the object's class in the same solution. For other classes it gives null, which fails the
    // comparison, and the inner join drops the row. Quantity (-17) and price (-19) are left joins,
    // so a material without them stays in the list.
    return "select ot.sol_id, o.object_id, o.csol_id, o.class_id, o.icon_id, o.name, c.name as class_name,     "
           "op1.data as quantity, op1.extension as quantity_ext, op2.data as price, op2.extension as price_ext from "
           "objects_tree(" +
           Num(solId) + ", " + Num(storeId) +
           ", 0) ot join v_objects o on o.object_id=ot.object_id and o.state_flag=0 left join class_map cm on "
           "cm.dest_sol_id=o.csol_id and cm.dest_id=o.class_id and cm.source_sol_id=ot.sol_id join classes c on "
           "c.sol_id=coalesce(cm.source_sol_id, o.csol_id) and c.class_id=coalesce(cm.source_id, o.class_id) and "
           "c.state_flag=0 and (select 1 from classes where sol_id=c.sol_id and class_id=-105 and class_l <= "
           "c.class_l and class_r >= c.class_r)=1 left join v_object_props op1 on op1.object_id=o.object_id and "
           "op1.state_flag=0 and op1.property_id=-17 left join v_object_props op2 on op2.object_id=o.object_id and "
           "op2.state_flag=0 and op2.property_id=-19 order by 7 collate pxw_csy, 6 collate pxw_csy";
}

std::string MaterialExPropsStatement(int32_t materialId, const std::string& exPropIds) {
    // Rows exist only for properties the material holds a value of; a requested property without
    // one is absent, not null.
    return "select op.oprop_id, op.property_id, p.name, p.kind, op.data, op.data_to, op.extension from v_object_props "
           "op join properties p on p.property_id=op.property_id and p.state_flag=0 where op.object_id=" +
           Num(materialId) + " and op.property_id in (" + NormalizeExPropIDs(exPropIds) +
           ") and op.state_flag=0 order by 3 collate pxw_csy";
}

std::string MaterialTypesStatement(int32_t solutionId) {
    // Class -105 itself is listed along with the classes below it, since its own bounds satisfy
    // both comparisons.
    return "select c.sol_id, c.class_id, c.icon_id, c.name, " + kDefaultUnits +
           " from classes pc join classes c on c.class_l >= pc.class_l and c.class_r <= pc.class_r and "
           "c.state_flag=0 where pc.sol_id=" +
           Num(solutionId) + " and pc.class_id=-105 order by 4 collate pxw_csy";
}

std::string TypeClassPropsStatement(int32_t solId, int32_t classId, const std::string& exPropIds) {
    // The class's own values are keyed by the class's solution (csol_id).
    return "select cp.cprop_id, cp.property_id, p.name, p.kind, cp.data, cp.data_to from class_props cp join "
           "properties p on p.property_id=cp.property_id where cp.csol_id=" +
           Num(solId) + " and cp.class_id=" + Num(classId) + " and cp.property_id in (" + NormalizeExPropIDs(exPropIds) +
           ") order by 3 collate pxw_csy";
}

std::string SuppliersStatement(int32_t solutionId) { return PartnersStatement(solutionId, kRelDocumentSource); }

std::string SupplierMaterialsStatement(int32_t solId, int32_t supplierId) {
    // No object id is selected, so within a branch distinct folds materials of the same class,
    // icon and name into one row.
    return PartnerMaterialsStatement("select distinct o3.csol_id, o3.class_id, o3.icon_id, o3.name, c.name as "
                                     "class_name, " +
                                         kDefaultUnits,
                                     kRelDocumentSource, solId, supplierId, "5 collate pxw_csy, 4 collate pxw_csy");
}

std::string CustomersStatement(int32_t solutionId) {
    return PartnersStatement(solutionId, kRelDocumentDestination);
}

std::string CustomerMaterialsStatement(int32_t solId, int32_t customerId) {
    // Here object_id is selected, so rows stand for particular materials and not for a class and
    // name as with suppliers. That also moves the sort columns to 7 and 6.
    return PartnerMaterialsStatement(
        "select ot.sol_id, o3.object_id, o3.csol_id, o3.class_id, o3.icon_id, o3.name, c.name as class_name",
        kRelDocumentDestination, solId, customerId, "7 collate pxw_csy, 6 collate pxw_csy");
}

}  // namespace kx::stockpad
