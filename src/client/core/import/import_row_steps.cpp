/*
 * Turns one source row into the ordered steps that import it, each holding SQL, a parameter
 * document or a function that makes the writes. QueueImportRowSteps fills the keys it already
 * knows into TImportRowKeys and queues lookups for the others; later steps refer to keys by
 * placeholders such as {FOUND_ID}, which FillImportStepKeys replaces. The steps must therefore run
 * in order, with each result stored in the keys before the next step is filled. Generations below
 * 4 address rows by two-part keys and get single statements, while generation 4 objects and
 * relations end in one skWrites step. BindImportScriptRow serves script imports and stands apart
 * from the steps.
 */
#include "client/core/import/import_row_steps.h"

#include <set>
#include <sstream>

#include "client/core/import/import_ident.h"
#include "client/core/import/import_row_writes.h"
#include "client/core/records/typed_values.h"
#include "common/records/dataset_writer.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/xml/xml_markup.h"

namespace kx {

namespace import_row_steps {

std::string N(int64_t value) { return std::to_string(value); }

bool IsPathOpt(uint8_t addOpt) { return addOpt == iaPathBackslash || addOpt == iaPathBlank; }

// The search goes on behind the inserted text. This matters when the replacement contains the
// searched text, as with "]]>" in BindImportScriptRow, where searching from the same place would
// never end.
void Replace(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The item that decides among those with the wanted options: from the last
// to the first, the first with a key; else the one of the lowest position.
int DecidingItem(const TImportColumns& items, std::initializer_list<uint8_t> options) {
    // With candidates at positions 1 and 4, position 4 wins if it has a key, else 1 wins, with or
    // without a key. Without a candidate the result is -1.
    int lowest = -1;
    for (int p = int(items.size()) - 1; p >= 0; --p) {
        const TImportColumn& item = items[size_t(p)];
        if (std::find(options.begin(), options.end(), item.Option) == options.end()) continue;
        if (!item.ResolvedKey.IsEmpty() || !item.ConstKey.IsEmpty()) return p;
        lowest = p;
    }
    return lowest;
}

// A column has a new value in each row and so needs a lookup each time. A constant needs one only
// while it has no key and its Ident is 0; otherwise callers take KeyOf, which may be empty.
bool NeedsLookup(const TImportColumn& item) {
    return !item.isConstant() || (item.Ident == 0 && item.ConstKey.IsEmpty() && item.ResolvedKey.IsEmpty());
}

// The key resolved during the run goes before the one stored in the mapping.
TRPL_KEY KeyOf(const TImportColumn& item) { return item.ResolvedKey.IsEmpty() ? item.ConstKey : item.ResolvedKey; }

// Empty, non-numeric and overflowing texts all give 0, which callers treat as no id. Digits
// followed by other text count up to the first other character, so "12a" gives 12.
int64_t IntValue(const std::string& text) {
    try {
        return text.empty() ? 0 : std::stoll(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// Queues the steps for one property of the found or new record: look for its value row, take an
// id, insert the row with its defaults, then update it. p is the first item to be written for the
// property, and all items sharing its OptKey are covered by this one call. The {VALUE_DB} and
// {VALUE_ID} placeholders need keys.ValueRow to be set before the insert and the update are
// filled.
void AddPropertySteps(const TImportRunSetup& setup, const TImportRow& row, int p, std::vector<TImportStep>& steps) {
    const TImportColumns& items = setup.items;
    const TImportColumn& first = items[size_t(p)];
    const std::string pid = N(first.OptKey.ID), pdb = N(first.OptKey.DbID);
    const bool relation = setup.rowKind == rkRelations;
    const bool g3 = setup.generation < 4;
    std::string lookup;
    if (!g3)
        lookup = relation ? "select ORPROP_ID from obj_rel_props where state_flag=0 and orel_id={FOUND_ID} and property_id=" + pid
                          : "select oprop_id from object_props where state_flag=0 and object_id={FOUND_ID} and property_id=" + pid;
    else
        lookup = std::string("select rpl_guid_db,rpl_guid_id from ") +
                 (relation ? "obj_rel_props where state_flag=0 and object_rels_db={FOUND_DB} and object_rels_id={FOUND_ID}"
                           : "object_props where state_flag=0 and objects_db={FOUND_DB} and objects_id={FOUND_ID}") +
                 " and properties_db=" + pdb + " and properties_id=" + pid;
    // With iuFillEmpty a value row that already holds data is not found by this lookup, so only a
    // row with null data can be picked for the update.
    if (first.UpdOpt == iuFillEmpty) lookup += " and data is null";
    steps.push_back({skValueRowLookup, {}, lookup});
    if (g3) {
        // A generator step of 0 reads the database part without changing it, while the step of 1
        // takes a new row id.
        steps.push_back({skValueRowId, {},
                         std::string("select gen_id(rpl_db_guid,0) as RPL_GUID_DB, gen_id(") +
                             (relation ? "rpl_obj_rel_props_id" : "rpl_object_props_id") +
                             ",1) as RPL_GUID_ID from dbversion"});
        // The new row starts with the default values of the object's class or of the relation. The
        // left join still gives a row when there is no default, with data, data_to and extension
        // null.
        steps.push_back(
            {skValueRowInsert, {},
             relation ? "insert into obj_rel_props(rpl_guid_db,rpl_guid_id,object_rels_db,object_rels_id,properties_db,"
                        "properties_id,data,data_to,extension) select {VALUE_DB},{VALUE_ID},o.rpl_guid_db, o.rpl_guid_id, " +
                            pdb + "," + pid +
                            ",cp.data,cp.data_to,cp.extension from object_rels o left join relation_props cp on "
                            "cp.relations_db=o.relations_db and cp.relations_id=o.relations_id and cp.properties_db=" +
                            pdb + " and cp.properties_id=" + pid +
                            " where o.rpl_guid_db={FOUND_DB} and o.rpl_guid_id={FOUND_ID}"
                      : "insert into object_props(rpl_guid_db,rpl_guid_id,objects_db,objects_id,properties_db,"
                        "properties_id,data,data_to,extension) select {VALUE_DB},{VALUE_ID},o.rpl_guid_db, o.rpl_guid_id, " +
                            pdb + "," + pid +
                            ",cp.data,cp.data_to,cp.extension from objects o left join class_props cp on "
                            "cp.classes_db=o.classes_db and cp.classes_id=o.classes_id and cp.properties_db=" +
                            pdb + " and cp.properties_id=" + pid +
                            " where o.rpl_guid_db={FOUND_DB} and o.rpl_guid_id={FOUND_ID}"});
    } else if (relation) {
        steps.push_back({skValueRowId, {}, "select gen_id(rpl_obj_rel_props_id,1) as ORPROP_ID from dual"});
        steps.push_back({skValueRowInsert, {},
                         "insert into obj_rel_props(orprop_id,orel_id,property_id,data,data_to,extension) select "
                         "{VALUE_ID},o.orel_id," + pid +
                             ",cp.data,cp.data_to,cp.extension from object_rels o left join relation_props cp on "
                             "cp.relation_id=o.relation_id and cp.property_id=" + pid + " where o.orel_id={FOUND_ID}"});
    } else {
        steps.push_back({skValueRowId, {}, "select gen_id(rpl_object_props_id,1) as OPROP_ID from dual"});
        steps.push_back({skValueRowInsert, {},
                         "insert into object_props(oprop_id,object_id,property_id,data,data_to,extension) select "
                         "{VALUE_ID},o.object_id, " +
                             pid +
                             ",cp.data,cp.data_to,p.extension from objects o left join class_props cp on "
                             "cp.csol_id=o.csol_id and cp.class_id=o.class_id and cp.property_id=" +
                             pid + " left join properties p on p.property_id=" + pid + " where o.object_id={FOUND_ID}"});
    }
    std::vector<TImportParam> params;
    std::string list;
    // An empty value is sent as null, so it clears its column. The item at p always contributes a
    // column of its own, so the list is never empty and the substr below, which cuts the leading
    // comma and blank, stays in range.
    for (const TImportValueColumn& c : ImportValueColumns(items, row, p)) {
        params.push_back({c.column, int(c.bytes ? TDataSetFieldType::Binary : TDataSetFieldType::String), c.value,
                          c.value.empty()});
        list += ", " + c.column + "=:" + c.column;
    }
    const std::string table = relation ? "update obj_rel_props set " : "update object_props set ";
    const std::string where = g3 ? " where rpl_guid_db={VALUE_DB} and rpl_guid_id={VALUE_ID}"
                                 : relation ? " where orprop_id={VALUE_ID}" : " where oprop_id={VALUE_ID}";
    // The SQL travels beside the document, not inside it, because it still has placeholders to be
    // filled.
    steps.push_back({skValueUpdate, ImportParamDocument(params, {}), table + list.substr(2) + where});
}

// The lookup of a constant item, reading the tables.
std::string ConstLookupQuery(const TImportColumn& item, int rowKind, int sol, int generation);

// A new class takes the parent's icon, fixed-name flag and name, then its
// property defaults and relations; its own columns follow for every row.
void AddClassRowSteps(const TImportRunSetup& setup, const TImportRow& row, TImportRowKeys& keys,
                      std::vector<TImportStep>& steps);
// A new relation row between two objects given by their keys.
void AddRelationCreateSteps(const TImportRunSetup& setup, const TImportRow& row, TImportRowKeys& keys,
                            std::vector<TImportStep>& steps);

}  // namespace import_row_steps

// The item's position serves as the cell index, which holds only while column items stand before
// the constants. A row shorter than the mapping gives an empty value for the missing cells.
std::string ImportItemValue(const TImportColumns& items, int p, const TImportRow& row) {
    const TImportColumn& item = items[size_t(p)];
    if (item.isConstant()) return item.ConstVal;
    return size_t(p) < row.size() ? row[size_t(p)] : std::string();
}

// Only mapped columns count, so a row whose text sits in unmapped columns alone is empty, and
// constants never make a row count as filled. In dbsMode, or when no column is mapped, all cells
// are looked at instead.
bool ImportRowIsEmpty(const TImportRunSetup& setup, const TImportRow& row) {
    bool mapped = false;
    if (!setup.dbsMode) {
        for (size_t p = 0; p < setup.items.size(); ++p) {
            const TImportColumn& item = setup.items[p];
            if (item.isConstant() || item.Option == ioNone) continue;
            mapped = true;
            if (p < row.size() && !row[p].empty()) return false;
        }
    }
    return mapped || std::all_of(row.begin(), row.end(), [](const std::string& cell) { return cell.empty(); });
}

// Collects what one update writes to the value row of the property of item first. Every item with
// the same OptKey takes part, wherever it stands in the mapping, and their order decides the
// target columns.
std::vector<TImportValueColumn> ImportValueColumns(const TImportColumns& items, const TImportRow& row, int first) {
    // A converted-value item writes by its place among the items of its
    // property: data, data_to, extension, then data again.
    static const char* const kColumns[] = {"DATA", "DATA_TO", "EXTENSION"};
    std::vector<TImportValueColumn> columns;
    int place = 0;
    for (size_t q = 0; q < items.size(); ++q) {
        const TImportColumn& item = items[q];
        if (item.OptKey != items[size_t(first)].OptKey) continue;
        const std::string value = ImportItemValue(items, int(q), row);
        TImportValueColumn c;
        if (item.Option == ioPropValue || item.Option == ioPropText || item.Option == ioRelPropValue ||
            item.Option == ioRelPropText) {
            const bool asGiven = item.Option == ioPropText || item.Option == ioRelPropText;
            // Three converted items of a property write DATA, DATA_TO and EXTENSION; a fourth
            // would be DATA again and is dropped below because that column is taken. A text item
            // always aims at DATA but uses up a place too, so a converted item after it goes to
            // DATA_TO.
            c.column = asGiven ? "DATA" : place < 3 ? kColumns[place] : "DATA";
            ++place;
            c.value = asGiven ? value : ImportSendValue(item, value, c.column == "DATA_TO");
        } else if (item.Option == ioPropBinary || item.Option == ioRelPropBinary) {
            // Binary content has a column of its own and uses up no place, so it can stand beside
            // the converted values of the same property.
            c = {"DATA_BINARY", value, true};
        } else {
            continue;
        }
        // One column is written once per update.
        if (std::none_of(columns.begin(), columns.end(), [&](const TImportValueColumn& x) { return x.column == c.column; }))
            columns.push_back(std::move(c));
    }
    return columns;
}

// Converts a cell to the form in which it is stored. Only property values and the two date
// attributes change; names, texts and other attributes pass as they are. An empty value returns at
// once, so that callers can still recognise it and send null.
std::string ImportSendValue(const TImportColumn& item, const std::string& value, bool dataToPart) {
    if (value.empty()) return value;
    if (item.Option == ioPropValue || item.Option == ioRelPropValue)
        return ValueTextToStorage(value, item.OptPropKind, 0, dataToPart);
    if (item.Option == ioSysAttr && (item.AddOpt == iaLastUpdate || item.AddOpt == iaLocated))
        return ValueTextToStorage(value, vkDateTime, 0, false);
    return value;
}

namespace {

// The parameter document puts binary values in Base64: a note goes as its
// windows-1250 bytes, the text the format holds.
TImportParam ImportNoteParam(const std::string& note) {
    return {"NOTE", int(TDataSetFieldType::Binary), Utf8ToCp1250Lenient(note), note.empty()};
}

}  // namespace

// Builds the typed parameter for an item used in a search. The type has to fit the value after
// conversion: the id attributes go as integers, the two date attributes as date and time, binary
// properties as bytes and the rest as text.
TImportParam ImportItemParam(const TImportColumn& item, const std::string& name, const std::string& rawValue) {
    if (item.Option == ioNote) {
        // A note skips the conversion below because it is sent as bytes, and only its name differs
        // from the one used in updates.
        TImportParam note = ImportNoteParam(rawValue);
        note.name = name;
        return note;
    }
    const std::string value = ImportSendValue(item, rawValue);
    TDataSetFieldType type = TDataSetFieldType::String;
    if (item.Option == ioSysAttr && (item.AddOpt == iaSolId || item.AddOpt == iaId)) type = TDataSetFieldType::Integer;
    if (item.Option == ioSysAttr && (item.AddOpt == iaLastUpdate || item.AddOpt == iaLocated))
        type = TDataSetFieldType::DateTime;
    if (item.Option == ioPropBinary || item.Option == ioRelPropBinary) type = TDataSetFieldType::Binary;
    return {name, int(type), value, value.empty()};
}

// The parameter names must match those in the queries of BuildImportIdentPlan and ImportEndQuery,
// which number them by position in the mapping. A column at position 2 gives C_2; a constant at
// position 5 with key 1/40 gives CDB_5 = 1 and CID_5 = 40.
std::vector<TImportParam> ImportSearchParams(const TImportColumns& items, const std::vector<int>& positions,
                                             const TImportRow& row) {
    std::vector<TImportParam> params;
    for (int p : positions) {
        const TImportColumn& item = items[size_t(p)];
        // A constant without any key is searched by its value, just like a column.
        if (!item.isConstant() || (item.ResolvedKey.IsEmpty() && item.ConstKey.IsEmpty())) {
            params.push_back(ImportItemParam(item, "C_" + std::to_string(p), ImportItemValue(items, p, row)));
        } else {
            const TRPL_KEY key = item.ResolvedKey.IsEmpty() ? item.ConstKey : item.ResolvedKey;
            params.push_back({"CDB_" + std::to_string(p), int(TDataSetFieldType::Integer), std::to_string(key.DbID)});
            params.push_back({"CID_" + std::to_string(p), int(TDataSetFieldType::Integer), std::to_string(key.ID)});
        }
    }
    return params;
}

// Writes the parameters as a single row with one field each. Lookups put their finished SQL in as
// query; steps whose SQL still has placeholders pass an empty query and carry the SQL themselves.
std::string ImportParamDocument(const std::vector<TImportParam>& params, const std::string& query) {
    std::vector<TDataSetField> fields;
    fields.reserve(params.size());
    for (const TImportParam& p : params) fields.push_back({p.name, TDataSetFieldType(p.type), p.value, p.isNull});
    std::ostringstream out;
    WriteDataSetSingleRow(out, fields, true, query);
    return out.str();
}

// Generation 4 queries are rewritten to read through the views, so code that needs this lookup
// should call this function and not ConstLookupQuery.
std::string ImportConstLookupQuery(const TImportColumn& item, int rowKind, int sol, int generation) {
    const std::string query = import_row_steps::ConstLookupQuery(item, rowKind, sol, generation);
    return generation >= 4 ? ImportReadsThroughViews(query) : query;
}

// Chooses the query by what the item names: a class path, an object path or a property value of
// the parent. The searched text is always the parameter C, and the result is a two-part key. Items
// that need no such lookup give an empty string.
std::string import_row_steps::ConstLookupQuery(const TImportColumn& item, int rowKind, int sol, int generation) {
    const std::string s = import_row_steps::N(sol);
    // A parent is a class only when classes are imported; for the other row kinds it is an object
    // and is searched by object path.
    const bool classPath = item.Option == ioClass || (item.Option == ioParent && rowKind == rkClasses);
    if (generation < 4) {
        if (classPath && import_row_steps::IsPathOpt(item.AddOpt))
            return "select c.RPL_GUID_DB, c.RPL_GUID_ID from classes c left join " +
                   std::string(item.AddOpt == iaPathBackslash ? "class_path_full(c.rpl_guid_db,c.rpl_guid_id,'\\')"
                                                              : "class_path(c.rpl_guid_db,c.rpl_guid_id,' ')") +
                   " cp on 1=1 where c.state_flag=0 and cp.path=:C";
        if (item.Option == ioParent)
            return "select O.RPL_GUID_DB, O.RPL_GUID_ID from objects o left join "
                   "object_path(o.rpl_guid_db,o.rpl_guid_id,' ','\\') op on 1=1 where o.state_flag=0 and op.path=:C";
        // The state_flag test on objects sits in the join condition, so a property row whose
        // object fails it survives with null keys. The final "is not null" condition removes those
        // rows.
        if (item.Option == ioParentByProp)
            return "select O.RPL_GUID_DB, O.RPL_GUID_ID from object_props op1 left join objects o on "
                   "op1.objects_db=o.rpl_guid_db and op1.objects_id=o.rpl_guid_id and o.state_flag=0 where "
                   "op1.properties_db=" + import_row_steps::N(item.OptKey.DbID) + " and op1.properties_id=" +
                   import_row_steps::N(item.OptKey.ID) + " and op1.state_flag=0 and op1.data = :C and o.rpl_guid_db is not null";
        return {};
    }
    if (classPath && import_row_steps::IsPathOpt(item.AddOpt))
        return "select c.SOL_ID, c.CLASS_ID from classes c \r\n left join " +
               std::string(item.AddOpt == iaPathBackslash ? "class_path_full(c.sol_id,c.class_id,'\\')"
                                                          : "class_path(c.sol_id,c.class_id,' ')") +
               " cp \r\n      on 1=1 where c.SOL_ID=" + s + " and c.state_flag=0 and cp.path=:C";
    // The object query reads only OBJECT_ID from the table. The session's solution is selected as
    // a literal so that the answer still has both key parts.
    if (item.Option == ioParent)
        return "select " + s + " as SOL_ID, O.OBJECT_ID from objects o \r\n left join object_path(" + s +
               ",o.object_id,' ','\\') op \r\n on 1=1 where o.state_flag=0 and op.path=:C";
    if (item.Option == ioParentByProp)
        return "select " + s +
               " as SOL_ID, O.OBJECT_ID from object_props op1 left join objects o on op1.object_id=o.object_id and "
               "o.state_flag=0 where op1.property_id=" +
               import_row_steps::N(item.OptKey.ID) + " and op1.state_flag=0 and op1.data = :C and o.object_id is not null";
    return {};
}

// An empty keys.Found means a new record; otherwise the steps change the found one. The returned
// steps may hold functions that refer to setup, so setup must outlive them, while the row is
// copied into each function.
std::vector<TImportStep> QueueImportRowSteps(const TImportRunSetup& setup, const TImportRow& row,
                                             TImportRowKeys& keys) {
    const TImportColumns& items = setup.items;
    std::vector<TImportStep> steps;
    if (setup.rowKind == rkClasses) {
        import_row_steps::AddClassRowSteps(setup, row, keys, steps);
        return steps;
    }
    if (setup.rowKind == rkRelations) {
        // A found relation needs neither its ends nor its relation type, so only a new one queues
        // lookups and the create step.
        if (keys.Found.IsEmpty()) import_row_steps::AddRelationCreateSteps(setup, row, keys, steps);
        if (setup.generation >= 4) {
            // The link and its values: one list, made once the ends are found.
            if (!steps.empty() && steps.back().Kind == skCreate) steps.pop_back();
            // The create step just removed has to be the last one queued, and the lookups before
            // it stay. This function is called with the keys as they stand after those lookups, so
            // it can use both ends and the relation.
            steps.push_back({skWrites, {}, {}, {}, [&setup, row](const TImportRowKeys& found) {
                                 return ImportRelationRowWrites(setup, row, found);
                             }});
            return steps;
        }
        std::set<int64_t> handled;
        for (size_t p = 0; p < items.size(); ++p) {
            const TImportColumn& item = items[p];
            if (item.Option != ioRelPropValue && item.Option != ioRelPropText && item.Option != ioRelPropBinary) continue;
            // This test comes before the property is marked as handled, so an item that writes
            // nothing does not keep a later item of the same property from being used.
            if (item.UpdOpt != iuFillEmpty && item.UpdOpt != iuOverwrite) continue;
            // One call of AddPropertySteps already gathers all items of the property; a second
            // would queue the same update again.
            if (!handled.insert(item.OptKey.ID).second) continue;
            import_row_steps::AddPropertySteps(setup, row, int(p), steps);
        }
        return steps;
    }
    // The query goes inside the document because it has no placeholders. The plain value is kept
    // in the step too, next to the document that encodes it.
    auto lookupStep = [&](uint8_t kind, int p) {
        const std::string value = ImportItemValue(items, p, row);
        TImportParam c = {"C", int(TDataSetFieldType::String), value, value.empty()};
        TImportStep step{kind,
                         ImportParamDocument({c}, ImportConstLookupQuery(items[size_t(p)], setup.rowKind, setup.sol,
                                                                         setup.generation)),
                         {}, value};
        steps.push_back(step);
    };
    const bool isNew = keys.Found.IsEmpty();
    if (isNew) {
        keys.Parent = {};
        for (size_t p = 0; p < items.size(); ++p) {
            const TImportColumn& item = items[p];
            if (item.Option != ioParent) continue;
            if (item.AddOpt == iaSolId) keys.Parent.DbID = import_row_steps::IntValue(ImportItemValue(items, int(p), row));
            if (item.AddOpt == iaId) keys.Parent.ID = import_row_steps::IntValue(ImportItemValue(items, int(p), row));
        }
        // Generations below 4 need both parts of the parent key. An ID of 12 without a DbID is
        // therefore discarded there and the parent is sought through the other items, while
        // generation 4 accepts the ID alone.
        if (keys.Parent.ID == 0 || (setup.generation < 4 && keys.Parent.DbID == 0)) {
            keys.Parent = {};
            int p = import_row_steps::DecidingItem(items, {ioParent, ioParentByProp});
            if (p >= 0 && import_row_steps::NeedsLookup(items[size_t(p)]) && items[size_t(p)].Option == ioParent) {
                const std::string path = ImportItemValue(items, p, row);
                // The path itself is handed over with an empty document, unlike the other lookups,
                // which bring a query. An empty path queues nothing, keys.Parent stays empty, and
                // the object goes to the top level.
                if (!path.empty()) steps.push_back({skParentLookup, {}, path, path});
            } else if (p >= 0 && import_row_steps::NeedsLookup(items[size_t(p)]) && items[size_t(p)].Option == ioParentByProp) {
                if (!ImportItemValue(items, p, row).empty()) lookupStep(skParentLookup, p);
            } else if (p >= 0) {
                // Here the key is known while queuing, so no step is needed. It may still be empty
                // for a constant with a non-zero Ident.
                keys.Parent = import_row_steps::KeyOf(items[size_t(p)]);
            }
        }
        keys.Class = {};
        int c = import_row_steps::DecidingItem(items, {ioClass});
        // Unlike the parent, the class lookup is queued for an empty cell as well; its parameter
        // is then null.
        if (c >= 0 && import_row_steps::NeedsLookup(items[size_t(c)]) && import_row_steps::IsPathOpt(items[size_t(c)].AddOpt))
            lookupStep(skClassLookup, c);
        else if (c >= 0)
            keys.Class = import_row_steps::KeyOf(items[size_t(c)]);
        std::string name;
        bool hasName = false;
        // The first name item wins. hasName records whether the mapping has a name at all, which
        // an empty name text could not show.
        for (size_t p = 0; p < items.size() && !hasName; ++p)
            if (items[p].Option == ioName) {
                name = ImportItemValue(items, int(p), row);
                hasName = true;
            }
        if (setup.generation >= 4) {
            // For a new object the name is passed along, since this step also stands in for the
            // create step that older generations use.
            steps.push_back({skWrites, {}, {}, {}, [&setup, row, hasName, name](const TImportRowKeys& found) {
                                 return ImportObjectRowWrites(setup, row, found, hasName, name);
                             }});
            return steps;
        }
        TImportParam nameParam{"C", int(TDataSetFieldType::String), name, name.empty()};
        // {PARENT3} stands for two arguments, so it becomes either both key parts or NULL,NULL.
        // Without a name item the name parameter is null.
        steps.push_back({skCreate, ImportParamDocument({nameParam}, {}),
                         setup.generation < 4 ? "select rpl_guid_db,rpl_guid_id from make_new_object({PARENT3},{CLASS_DB},{CLASS_ID},:C,null)"
                                              : "select sol_id, object_id from make_new_object(" + import_row_steps::N(setup.sol) +
                                                    ",{PARENT},{CLASS_DB},{CLASS_ID},:C,null)"});
    }
    if (setup.generation >= 4) {
        // For a found object no name is passed, which sets this call apart from the one for a new
        // object.
        steps.push_back({skWrites, {}, {}, {}, [&setup, row](const TImportRowKeys& found) {
                             return ImportObjectRowWrites(setup, row, found, false, {});
                         }});
        return steps;
    }
    // From here on the columns of the object's own row are gathered into a single update, which
    // serves new and found objects alike below generation 4.
    std::vector<TImportParam> own;
    std::string list;
    for (size_t p = 0; p < items.size(); ++p) {
        const TImportColumn& item = items[p];
        const std::string value = ImportItemValue(items, int(p), row);
        if (item.Option == ioNote) {
            own.push_back(ImportNoteParam(value));
            list += ", NOTE=:NOTE";
        } else if (item.Option == ioSysAttr && (item.AddOpt == iaLastUpdate || item.AddOpt == iaLocated)) {
            const std::string column = item.AddOpt == iaLastUpdate ? "LAST_UPDATE" : "LOCATED";
            const std::string sent = ImportSendValue(item, value);  // no date: null
            own.push_back({column, int(TDataSetFieldType::DateTime), sent, sent.empty()});
            // A new object already got its name from the create step, and a found one keeps its
            // name when that item has Ident 1.
            list += ", " + column + "=:" + column;
        } else if (item.Option == ioName && !isNew && item.Ident != 1) {
            own.push_back({"NAME", int(TDataSetFieldType::String), value, value.empty()});
            list += ", NAME=:NAME";
        }
    }
    // Without any own column the update is left out, as its set list would be empty.
    if (!list.empty())
        steps.push_back({skUpdate, ImportParamDocument(own, {}),
                         "update objects set " + list.substr(2) +
                             (setup.generation < 4 ? " where rpl_guid_db={FOUND_DB} and rpl_guid_id={FOUND_ID}"
                                                   : " where object_id={FOUND_ID}")});
    // The property steps come last because they read the object through {FOUND_DB} and {FOUND_ID},
    // which for a new object are known only after the create step.
    std::set<int64_t> handled;
    for (size_t p = 0; p < items.size(); ++p) {
        const TImportColumn& item = items[p];
        if (item.Option != ioPropValue && item.Option != ioPropText && item.Option != ioPropBinary) continue;
        if (item.UpdOpt != iuFillEmpty && item.UpdOpt != iuOverwrite) continue;
        if (!handled.insert(item.OptKey.ID).second) continue;
        import_row_steps::AddPropertySteps(setup, row, int(p), steps);
    }
    return steps;
}

// For a new class, works out the parent, takes an id and copies the parent's row, property
// defaults and relations. For new and found classes alike it then queues one update with the
// mapped name and note.
void import_row_steps::AddClassRowSteps(const TImportRunSetup& setup, const TImportRow& row, TImportRowKeys& keys,
                                        std::vector<TImportStep>& steps) {
    const TImportColumns& items = setup.items;
    const bool isNew = keys.Found.IsEmpty();
    if (isNew) {
        keys.Parent = {};
        for (size_t p = 0; p < items.size(); ++p) {
            if (items[p].Option != ioParent) continue;
            if (items[p].AddOpt == iaSolId) keys.Parent.DbID = IntValue(ImportItemValue(items, int(p), row));
            if (items[p].AddOpt == iaId) keys.Parent.ID = IntValue(ImportItemValue(items, int(p), row));
        }
        // The same rule as for objects: an incomplete parent id is dropped and the deciding parent
        // item is used.
        if (keys.Parent.ID == 0 || (setup.generation < 4 && keys.Parent.DbID == 0)) {
            keys.Parent = {};
            const int p = DecidingItem(items, {ioParent});
            const std::string value = p >= 0 ? ImportItemValue(items, p, row) : std::string();
            // Only a path can be looked up in the table. Any other parent item contributes its
            // key, and an empty path leaves the class without a parent.
            if (p >= 0 && NeedsLookup(items[size_t(p)]) && IsPathOpt(items[size_t(p)].AddOpt)) {
                if (!value.empty()) {
                    TImportParam c{"C", int(TDataSetFieldType::String), value, false};
                    steps.push_back({skParentLookup,
                                     ImportParamDocument({c}, ImportConstLookupQuery(items[size_t(p)], rkClasses, setup.sol,
                                                                                     setup.generation)),
                                     {}, value});
                }
            } else if (p >= 0) {
                keys.Parent = KeyOf(items[size_t(p)]);
            }
        }
        if (setup.generation < 4) {
            // A class is inserted by plain SQL, which returns no key, so its id is taken
            // beforehand. It has to reach keys.Found before the following steps are filled, since
            // all of them write {FOUND_DB} and {FOUND_ID}.
            steps.push_back({skNewClassId, {},
                             "select gen_id(rpl_db_guid,0) as RPL_GUID_DB, gen_id(rpl_classes_id,1) as RPL_GUID_ID from dbversion"});
            // Selecting from dbversion with a left join gives a row even when no parent matches.
            // The class then has null parent and icon columns, and coalesce supplies 0 for
            // fixed_name and an empty name.
            steps.push_back({skCreate, {},
                             "insert into classes(rpl_guid_db,rpl_guid_id,parent_classes_db,parent_classes_id,icons_db,"
                             "icons_id,graphics_db,graphics_id,fixed_name,name) select {FOUND_DB},{FOUND_ID},"
                             "c.rpl_guid_db,c.rpl_guid_id,c.icons_db,c.icons_id,c.graphics_db,c.graphics_id,"
                             "coalesce(c.fixed_name,0),coalesce(c.name,'') from dbversion left join classes c on "
                             "c.rpl_guid_db={PARENT_DB} and c.rpl_guid_id={PARENT_ID}"});
            // Defaults come from properties_for_class for the parent, so without a parent key both
            // placeholders are 0.
            steps.push_back({skUpdate, {},
                             "insert into class_props(classes_db,classes_id,properties_db,properties_id,data,data_to,"
                             "extension,sc_flag) select {FOUND_DB},{FOUND_ID},pc.rpl_guid_db,pc.rpl_guid_id,pc.data,"
                             "pc.data_to,pc.extension,coalesce(pc.cp_sc_flag,0) from properties_for_class({PARENT_DB},{PARENT_ID}) pc"});
            steps.push_back({skUpdate, {},
                             "insert into class_rels(classes_db,classes_id,relations_db,relations_id) select "
                             "{FOUND_DB},{FOUND_ID},pc.rpl_guid_db,pc.rpl_guid_id from relations_for_class({PARENT_DB},{PARENT_ID}) pc"});
        } else {
            // The solution takes the place of the database part, so {FOUND_DB} and {PARENT_DB}
            // hold solution ids in this branch.
            steps.push_back({skNewClassId, {}, "select " + N(setup.sol) + " as SOL_ID, gen_id(rpl_classes_id,1) as CLASS_ID from dual"});
            steps.push_back({skCreate, {},
                             "insert into classes(sol_id,class_id,parent_sol_id,parent_id,icon_id,fixed_name,name) select "
                             "{FOUND_DB},{FOUND_ID},c.sol_id,c.class_id,c.icon_id,coalesce(c.fixed_name,0),coalesce(c.name,'') "
                             "from dual left join classes c on c.sol_id={PARENT_DB} and c.class_id={PARENT_ID}"});
            // Here the parent's own class_props rows are copied directly, with their sc_flag
            // unchanged.
            steps.push_back({skUpdate, {},
                             "insert into class_props(csol_id,class_id,property_id,data,data_to,extension,sc_flag) select "
                             "{FOUND_DB},{FOUND_ID},pc.property_id,pc.data,pc.data_to,pc.extension,pc.sc_flag from "
                             "class_props pc where pc.csol_id={PARENT_DB} and pc.class_id={PARENT_ID}"});
            steps.push_back({skUpdate, {},
                             "insert into class_rels(csol_id,class_id,relation_id) select {FOUND_DB},{FOUND_ID},pc.relation_id "
                             "from class_rels pc where pc.csol_id={PARENT_DB} and pc.class_id={PARENT_ID}"});
        }
    }
    std::vector<TImportParam> own;
    std::string list;
    for (size_t p = 0; p < items.size(); ++p) {
        const TImportColumn& item = items[p];
        const std::string value = ImportItemValue(items, int(p), row);
        // A new class was created under its parent's name, so its own name must be written even
        // when the item has Ident 1. The search in list lets only the first name item through,
        // because one update may not set a column twice.
        if (item.Option == ioName && (isNew || item.Ident != 1) && list.find("NAME=") == std::string::npos) {
            own.push_back({"NAME", int(TDataSetFieldType::String), value, value.empty()});
            list += ", NAME=:NAME";
        } else if (item.Option == ioNote && list.find("NOTE=") == std::string::npos) {
            own.push_back(ImportNoteParam(value));
            list += ", NOTE=:NOTE";
        }
    }
    // The leading comma and blank are cut off by substr, which would fail on an empty list.
    if (!list.empty())
        steps.push_back({skUpdate, ImportParamDocument(own, {}),
                         "update classes set " + list.substr(2) +
                             (setup.generation < 4 ? " where rpl_guid_db={FOUND_DB} and rpl_guid_id={FOUND_ID}"
                                                   : " where sol_id={FOUND_DB} and class_id={FOUND_ID}")});
}

// Queues the lookups for the relation and for both ends, followed by the create step. Whatever the
// mapping already gives as a key is stored in keys at once and needs no lookup.
void import_row_steps::AddRelationCreateSteps(const TImportRunSetup& setup, const TImportRow& row,
                                              TImportRowKeys& keys, std::vector<TImportStep>& steps) {
    const TImportColumns& items = setup.items;
    keys.Relation = {};
    // Going backwards and stopping at the first hit makes the last relation item decide. A
    // constant gives its key directly, while a column is searched by the relation's name.
    for (int p = int(items.size()) - 1; p >= 0; --p) {
        const TImportColumn& item = items[size_t(p)];
        if (item.Option != ioRelation) continue;
        if (item.isConstant()) {
            keys.Relation = item.ConstKey;
        } else {
            const std::string value = ImportItemValue(items, p, row);
            TImportParam c{"C", int(TDataSetFieldType::String), value, value.empty()};
            steps.push_back({skRelationLookup,
                             ImportParamDocument({c}, setup.generation < 4
                                                          ? "select rpl_guid_db,rpl_guid_id from relations where name=:C and state_flag=0"
                                                          : "select relation_id from relations where name=:C and state_flag=0"),
                             {}, value});
        }
        break;
    }
    // Both ends are reset first, so that keys from an earlier row cannot stay in an end this row
    // does not give.
    keys.From = keys.To = {};
    for (size_t p = 0; p < items.size(); ++p) {
        const TImportColumn& item = items[p];
        if (item.RelOpt != irFrom && item.RelOpt != irTo) continue;
        TRPL_KEY& end = item.RelOpt == irFrom ? keys.From : keys.To;
        if (item.Option == ioSysAttr && item.AddOpt == iaSolId) end.DbID = IntValue(ImportItemValue(items, int(p), row));
        if (item.Option == ioSysAttr && item.AddOpt == iaId) end.ID = IntValue(ImportItemValue(items, int(p), row));
        // A fixed end object sets both key parts at once and so replaces id parts read from items
        // before it.
        if (item.Option == ioEndObject) end = item.ConstKey;
    }
    // An end given by no id is searched by the items of its side; one that is
    // not found ends the run with the values it was searched by.
    for (const uint8_t side : {uint8_t(irFrom), uint8_t(irTo)}) {
        TRPL_KEY& end = side == irFrom ? keys.From : keys.To;
        // The end is complete with its ID in generation 4, but below that both parts are required.
        // A partial key is cleared before the search so that it cannot mix with the result.
        if (end.ID != 0 && (setup.generation >= 4 || end.DbID != 0)) continue;
        end = {};
        std::vector<int> sideItems;
        const std::string query = ImportEndQuery(items, side, setup.generation, setup.sol, sideItems);
        // No query means the side has nothing to search by, and the end stays empty.
        if (query.empty()) continue;
        std::string searched;
        // Only filled column values are listed, since constants are the same in every row. Cells
        // "Pump" and "P-12" give "Pump, P-12".
        for (int p : sideItems) {
            const std::string value = ImportItemValue(items, p, row);
            if (!items[size_t(p)].isConstant() && !value.empty()) searched += (searched.empty() ? "" : ", ") + value;
        }
        // The parameters must be built from the sideItems that ImportEndQuery returned, because
        // their positions make up the parameter names in its query.
        steps.push_back({side == irFrom ? uint8_t(skFromLookup) : uint8_t(skToLookup),
                         ImportParamDocument(ImportSearchParams(items, sideItems, row), query), {}, searched});
    }
    // The ends and the relation go as parameters, filled when the step is sent.
    const int type = int(TDataSetFieldType::Integer);
    if (setup.generation < 4) {
        steps.push_back({skCreate,
                         ImportParamDocument({{"FD", type, "{FROM_DB}"}, {"F", type, "{FROM_ID}"}, {"TD", type, "{TO_DB}"},
                                              {"T", type, "{TO_ID}"}, {"RD", type, "{REL_DB}"}, {"R", type, "{REL_ID}"}},
                                             {}),
                         "select rpl_guid_db,rpl_guid_id from make_new_relation(:FD,:F,:TD,:T,:RD,:R)"});
        return;
    }
    steps.push_back({skCreate,
                     ImportParamDocument({{"F", type, "{FROM_ID}"}, {"T", type, "{TO_ID}"}, {"R", type, "{REL_ID}"}}, {}),
                     "select OREL_ID from make_new_relation(:F,:T,:R)"});
}

// Puts the current keys into a step's text, so it must be called only when the lookups before that
// step are done. With Found.ID 57, "object_id={FOUND_ID}" becomes "object_id=57"; an unset key
// becomes 0. The inserted texts contain no braces, so the order of the replacements does not
// matter.
std::string FillImportStepKeys(const std::string& sql, const TImportRowKeys& keys) {
    std::string text = sql;
    import_row_steps::Replace(text, "{FOUND_ID}", import_row_steps::N(keys.Found.ID));
    import_row_steps::Replace(text, "{FOUND_DB}", import_row_steps::N(keys.Found.DbID));
    import_row_steps::Replace(text, "{FROM_ID}", import_row_steps::N(keys.From.ID));
    import_row_steps::Replace(text, "{TO_ID}", import_row_steps::N(keys.To.ID));
    import_row_steps::Replace(text, "{REL_ID}", import_row_steps::N(keys.Relation.ID));
    import_row_steps::Replace(text, "{PARENT_DB}", import_row_steps::N(keys.Parent.DbID));
    import_row_steps::Replace(text, "{PARENT_ID}", import_row_steps::N(keys.Parent.ID));
    import_row_steps::Replace(text, "{VALUE_ID}", import_row_steps::N(keys.ValueRow.ID));
    import_row_steps::Replace(text, "{VALUE_DB}", import_row_steps::N(keys.ValueRow.DbID));
    import_row_steps::Replace(text, "{FROM_DB}", import_row_steps::N(keys.From.DbID));
    import_row_steps::Replace(text, "{TO_DB}", import_row_steps::N(keys.To.DbID));
    import_row_steps::Replace(text, "{REL_DB}", import_row_steps::N(keys.Relation.DbID));
    // The procedure for objects below generation 4 takes the parent as two arguments, and a
    // missing parent must be null in both, not 0.
    import_row_steps::Replace(text, "{PARENT3}", keys.Parent.IsEmpty() ? std::string("NULL,NULL")
                                                                       : import_row_steps::N(keys.Parent.DbID) + "," +
                                                                             import_row_steps::N(keys.Parent.ID));
    import_row_steps::Replace(text, "{CLASS_DB}", import_row_steps::N(keys.Class.DbID));
    import_row_steps::Replace(text, "{CLASS_ID}", import_row_steps::N(keys.Class.ID));
    // Without a parent the new object goes to the top level.
    import_row_steps::Replace(text, "{PARENT}", keys.Parent.ID ? import_row_steps::N(keys.Parent.ID) : std::string("null"));
    return text;
}

// Puts the cells of a row into a script at the marks $C1, $C2 and so on, encoded for the place
// where each mark stands. The script is read once from start to end, so a cell that itself
// contains "$C2" is not expanded again.
std::string BindImportScriptRow(const std::string& script, const TImportRow& row, const TDisplayRow& blob) {
    std::string out;
    bool inCData = false;
    for (size_t i = 0; i < script.size();) {
        // The function has to know whether it is inside a CDATA section, because entities are not
        // decoded there and ordinary escaping would end up in the data.
        if (!inCData && script.compare(i, 9, "<![CDATA[") == 0) {
            inCData = true;
            out += "<![CDATA[";
            i += 9;
            continue;
        }
        if (inCData && script.compare(i, 3, "]]>") == 0) {
            inCData = false;
            out += "]]>";
            i += 3;
            continue;
        }
        // In a row of 12 cells "$C123" is read as column 12 followed by the character 3, because
        // 123 names no column. "$C0" and a bare "$C" match nothing and stay in the script as they
        // are.
        if (script.compare(i, 2, "$C") == 0) {
            size_t digits = 0;
            while (i + 2 + digits < script.size() && std::isdigit(uint8_t(script[i + 2 + digits]))) ++digits;
            // The longest number that names a column.
            for (; digits > 0; --digits) {
                size_t n = std::stoul(script.substr(i + 2, digits));
                if (n >= 1 && n <= row.size()) break;
            }
            if (digits > 0) {
                const size_t n = std::stoul(script.substr(i + 2, digits));
                const std::string& cell = row[n - 1];
                std::string value;
                // A blob cell is written as Base64, whose characters need no escaping in either
                // place. Columns beyond the end of blob count as text.
                if (n - 1 < blob.size() && blob[n - 1])
                    value = EncodeBase64(cell);
                else if (inCData) {
                    value = cell;
                    // A "]]>" in the cell would close the section early, so it is divided between
                    // two sections: "a]]>b" becomes "a]]]]><![CDATA[>b", which reads back as the
                    // original text.
                    import_row_steps::Replace(value, "]]>", "]]]]><![CDATA[>");
                } else {
                    value = XmlEscapeText(cell);
                    // Both quotes are replaced too, so a mark may stand inside an attribute value
                    // with either kind of quote. This has to follow XmlEscapeText, or the
                    // ampersands of these entities would be escaped again.
                    import_row_steps::Replace(value, "\"", "&quot;");
                    import_row_steps::Replace(value, "'", "&apos;");
                }
                out += value;
                i += 2 + digits;
                continue;
            }
        }
        // Everything that is no mark or section border is copied byte by byte, so multi-byte
        // characters pass unchanged.
        out += script[i++];
    }
    return out;
}

}  // namespace kx
