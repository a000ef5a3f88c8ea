/*
 * Builds sample mappings and, for a query planned from one of them, a one-row XML document that
 * supplies a null for each parameter the query names. Mapping entries are grouped with a row kind
 * into fixtures, which a caller hands to BuildImportIdentPlan; the plan numbers its parameters by
 * the entry's position. The row builder reads that position back out of the parameter name, so it
 * needs the same entries in the same order. Planning can renumber entries in place, which is why
 * the fixtures are built anew on each call and share no state.
 */
#pragma once
// Mapping fixtures that reach every branch of the identification queries,
// and the parameter row a run would send for a level's query (all values
// null, typed as the run types them).
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "client/core/import/import_ident.h"

namespace kx::test {

// The key is set whatever the option, so a property item has a property to name and the others
// merely carry it.
inline TImportColumn Item(uint8_t option, uint8_t ident = 1, uint8_t addOpt = 0, uint8_t side = 0) {
    TImportColumn item;
    item.Option = option;
    item.Ident = ident;
    item.AddOpt = addOpt;
    item.RelOpt = side;
    item.OptKey = {0, 1};
    return item;
}

inline TImportColumn Const(TImportColumn item, TRPL_KEY key = {0, 1}) {
    item.Kind = ikConstant;
    item.ConstKey = key;
    return item;
}

struct TFixture {
    const char* what;
    int rowKind;
    TImportColumns items;
};

inline std::vector<TFixture> IdentFixtures() {
    return {
        {"name", rkObjects, {Item(ioNone, 0), Item(ioName)}},
        {"property range", rkObjects, {Item(ioPropValue), Item(ioPropValue), Item(ioPropValue), Item(ioPropText)}},
        {"system attributes", rkObjects,
         {Item(ioSysAttr, 1, iaSolId), Item(ioSysAttr, 1, iaId), Item(ioSysAttr, 2, iaLastUpdate),
          Item(ioSysAttr, 2, iaLastUpdateBy), Item(ioSysAttr, 3, iaLocated), Item(ioSysAttr, 3, iaLocatedBy)}},
        {"class path", rkObjects, {Item(ioClass, 1, iaPathBackslash), Item(ioName)}},
        {"class blank path", rkObjects, {Item(ioClass, 1, iaPathBlank), Item(ioName)}},
        {"class constant", rkObjects, {Const(Item(ioClass)), Item(ioName)}},
        {"parent path and class", rkObjects, {Item(ioParent, 1, iaPathBackslash), Item(ioClass, 1, iaPathBackslash)}},
        {"parent constant and class constant", rkObjects, {Const(Item(ioParent)), Const(Item(ioClass)), Item(ioName)}},
        {"parent by property", rkObjects, {Item(ioParentByProp), Item(ioName)}},
        {"parent ids", rkObjects, {Item(ioParent, 1, iaSolId), Item(ioParent, 1, iaId), Item(ioSysAttr, 1, iaLocated)}},
        {"classes by path", rkClasses, {Item(ioName), Item(ioParent, 1, iaPathBackslash), Item(ioSysAttr, 2, iaId)}},
        {"classes by blank path", rkClasses, {Item(ioName), Item(ioParent, 1, iaPathBlank)}},
        {"classes by constant", rkClasses, {Item(ioName), Const(Item(ioParent)), Item(ioParent, 2, iaSolId),
                                            Item(ioParent, 2, iaId), Item(ioSysAttr, 2, iaLastUpdate)}},
        {"relation with fixed ends", rkRelations,
         {Const(Item(ioRelation)), Const(Item(ioEndObject, 1, 0, irFrom)), Const(Item(ioEndObject, 1, 0, irTo))}},
        {"relation with sides", rkRelations,
         {Item(ioRelation), Item(ioRelPropText), Item(ioRelPropValue), Item(ioName, 1, 0, irFrom),
          Item(ioClass, 1, iaPathBackslash, irFrom), Item(ioSysAttr, 1, iaSolId, irTo), Item(ioSysAttr, 1, iaId, irTo),
          Item(ioPropText, 1, 0, irTo)}},
    };
}

// One DATASET row with every parameter the query names, null, typed as the
// run types them.
inline std::string NullParams(const std::string& query, const TImportColumns& items) {
    // A query may name a parameter more than once, as both halves of a class path union do; the
    // set yields one element per name.
    std::set<std::string> names;
    static const std::regex kParam(":((C|CDB|CID)_([0-9]+))");
    for (std::sregex_iterator it(query.begin(), query.end(), kParam), end; it != end; ++it) names.insert((*it)[1]);
    std::string row;
    for (const std::string& name : names) {
        // The number after the underscore is the item's position: CID_2 leads to items[2]. The
        // items must therefore be the list the query was built from.
        size_t p = std::stoul(name.substr(name.find('_') + 1));
        const TImportColumn& item = items[p];
        std::string type = "string";
        // CDB_ and CID_ names have a letter, not an underscore, as second character; they carry
        // key parts and are integers whatever the item. For C_ names the item's option decides.
        if (name[1] != '_' || (item.Option == ioSysAttr && (item.AddOpt == iaSolId || item.AddOpt == iaId)))
            type = "integer";
        else if (item.Option == ioSysAttr && (item.AddOpt == iaLastUpdate || item.AddOpt == iaLocated))
            type = "datetime";
        row += "<" + name + " type=\"" + type + "\" isNull=\"1\"/>";
    }
    return "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET><R>" + row + "</R></DATASET>";
}

}  // namespace kx::test
