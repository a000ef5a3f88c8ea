// The schema windows' own queries and the reading of their answers.
#include <gtest/gtest.h>

#include "client/core/schema/schema_sql.h"

namespace kx {
namespace {

// The comparison is exact, down to the runs of spaces inside the query, so reformatting it fails
// here. Id 5 appears four times: a property belongs to the solution when a class or a class
// relation uses it, either with CSOL_ID=5 or through a class_map row whose source is solution 5.
TEST(PropertyListSql, SolutionFilterText) {
    EXPECT_EQ(PropertiesOfSolutionSql(5),
              "  SELECT p.PROPERTY_ID from PROPERTIES p  where     exists (select 1 from CLASS_PROPS cp"
              "             where cp.PROPERTY_ID=p.PROPERTY_ID             and (cp.CSOL_ID=5"
              "                  or exists(select 1 from class_map cm where cm.SOURCE_SOL_ID=5"
              " and cm.DEST_SOL_ID=cp.CSOL_ID and cm.DEST_ID=cp.CLASS_ID)                 )             )    or"
              "     exists (select 1 from RELATION_PROPS rp join CLASS_RELS cr on cr.RELATION_ID=rp.RELATION_ID"
              "             where rp.PROPERTY_ID=p.PROPERTY_ID             and (cr.CSOL_ID=5"
              "                  or exists(select 1 from class_map cm where cm.SOURCE_SOL_ID=5"
              " and cm.DEST_SOL_ID=cr.CSOL_ID and cm.DEST_ID=cr.CLASS_ID)                 )            )");
}

// Relations need just the CLASS_RELS branch, so 12 goes in twice: once for direct use and once for
// the class_map lookup.
TEST(RelationListSql, SolutionFilterText) {
    EXPECT_EQ(RelationsOfSolutionSql(12),
              "  SELECT r.RELATION_ID FROM RELATIONS r  where     exists (select 1 from CLASS_RELS cr"
              "             where cr.RELATION_ID=r.RELATION_ID             and (cr.CSOL_ID=12"
              "                  or exists(select 1 from class_map cm where cm.SOURCE_SOL_ID=12"
              " and cm.DEST_SOL_ID=cr.CSOL_ID and cm.DEST_ID=cr.CLASS_ID)                 )            )");
}

TEST(ClassEditorSql, ValidChildrenTextAndAnswerIds) {
    // The first argument is the solution and the second the class; different values show a swap.
    EXPECT_EQ(ValidChildrenSql(1, 42),
              "select c.*   from CLASS_CN_CHILDREN ch join CLASSES c on ch.SOL_ID=c.SOL_ID and ch.CHILD_ID=c.CLASS_ID"
              "   where ch.SOL_ID=1 and ch.CLASS_ID=42");
    // The middle row is marked isNull. It must be skipped rather than read as 0, so three rows
    // give two ids, 7 and 12.
    const std::string answer =
        "<?xml version=\"1.0\"?><DATASET><R><PROPERTY_ID type=\"integer\">7</PROPERTY_ID></R>"
        "<R><PROPERTY_ID type=\"integer\" isNull=\"1\"/></R><R><PROPERTY_ID type=\"integer\">12</PROPERTY_ID></R>"
        "</DATASET>";
    EXPECT_EQ(FirstColumnIds(answer), (std::vector<int64_t>{7, 12}));
}

}  // namespace
}  // namespace kx
