/*
 * Builds three select statements as plain text and turns the answer of such a select into numbers.
 * The property and relation queries share MappedInto, which widens a test on the solution to
 * classes mapped into it. FirstColumnIds works on the other end: it takes the answer as XML and
 * collects the ids in row order. Nothing is kept between calls.
 */
#include "client/core/schema/schema_sql.h"

#include "common/records/dataset_fields.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace schema_sql {

// "or a class mapped into the solution" for the link table alias.
std::string MappedInto(const std::string& sol, const char* alias) {
    // The text starts with spaces and "or", so it has to follow a condition directly, inside a
    // bracket that the caller closes; without that bracket the "or" would also bypass the join on
    // the property or relation id. The alias must name a table with CSOL_ID and CLASS_ID.
    return std::string("                  or exists(select 1 from class_map cm where cm.SOURCE_SOL_ID=") + sol +
           " and cm.DEST_SOL_ID=" + alias + ".CSOL_ID and cm.DEST_ID=" + alias + ".CLASS_ID)";
}

}  // namespace schema_sql

std::string ValidChildrenSql(int64_t solId, int64_t classId) {
    return "select c.*   from CLASS_CN_CHILDREN ch join CLASSES c on ch.SOL_ID=c.SOL_ID and ch.CHILD_ID=c.CLASS_ID"
           "   where ch.SOL_ID=" + std::to_string(solId) + " and ch.CLASS_ID=" + std::to_string(classId);
}

std::string PropertiesOfSolutionSql(int64_t solId) {
    const std::string sol = std::to_string(solId);
    return "  SELECT p.PROPERTY_ID from PROPERTIES p"
           "  where"
           "     exists (select 1 from CLASS_PROPS cp"
           "             where cp.PROPERTY_ID=p.PROPERTY_ID"
           "             and (cp.CSOL_ID=" + sol +
           schema_sql::MappedInto(sol, "cp") +
           "                 )"
           "             )"
           "    or"
           "     exists (select 1 from RELATION_PROPS rp join CLASS_RELS cr on cr.RELATION_ID=rp.RELATION_ID"
           "             where rp.PROPERTY_ID=p.PROPERTY_ID"
           "             and (cr.CSOL_ID=" + sol +
           schema_sql::MappedInto(sol, "cr") +
           "                 )"
           "            )";
}

std::string RelationsOfSolutionSql(int64_t solId) {
    const std::string sol = std::to_string(solId);
    return "  SELECT r.RELATION_ID FROM RELATIONS r"
           "  where"
           "     exists (select 1 from CLASS_RELS cr"
           "             where cr.RELATION_ID=r.RELATION_ID"
           "             and (cr.CSOL_ID=" + sol +
           schema_sql::MappedInto(sol, "cr") +
           "                 )"
           "            )";
}

std::vector<int64_t> FirstColumnIds(std::string_view dataset) {
    std::vector<int64_t> ids;
    const XmlDocument xml = XmlDocument::LoadMemory(dataset);
    for (const XmlNode& row : xml.select("/*/R")) {
        // Only the first child element counts, so a row whose first column is null is skipped even
        // when later columns hold numbers.
        const XmlNode first = row.child();
        if (!first || IsFieldNull(first)) continue;
        const std::string text = first.text();
        if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos) continue;
        ids.push_back(std::stoll(text));
    }
    return ids;
}

}  // namespace kx
