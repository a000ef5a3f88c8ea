// Object previews on both generations: the template of the class, of a class
// above it, of the user's group over a common one, the generic fallback, and
// the listing of all that apply with descriptions escaped.
#include <algorithm>

#include "common/xml/xml_document.h"
#include "stored_item_test_support.h"

namespace kx::test {
namespace {

// Class 2 below class 1; object 10 of class 2, object 11 of class 3 (alone).
class ObjectPreviews : public StoredItemsDb {
protected:
    // Rows go in from the top down: class 1 before class 2, which names it as parent, and classes
    // before the objects that refer to them.
    void SetUp() override {
        StoredItemsDb::SetUp();
        // The generations differ in their key columns, sol_id and class_id against rpl_guid_db and
        // rpl_guid_id. The numbers are the same in both, so the tests can use one set of ids.
        if (Is4x()) {
            Sql("insert into classes(sol_id, class_id, name) values(1, 1, 'Base')");
            Sql("insert into classes(sol_id, class_id, parent_sol_id, parent_id, name) values(1, 2, 1, 1, 'Card')");
            Sql("insert into classes(sol_id, class_id, name) values(1, 3, 'Alone')");
            Sql("insert into objects(object_id, csol_id, class_id, name) values(10, 1, 2, 'Obj')");
            Sql("insert into objects(object_id, csol_id, class_id, name) values(11, 1, 3, 'Other')");
        } else {
            Sql("insert into classes(rpl_guid_db, rpl_guid_id, name) values(1, 1, 'Base')");
            Sql("insert into classes(rpl_guid_db, rpl_guid_id, parent_classes_db, parent_classes_id, name) "
                "values(1, 2, 1, 1, 'Card')");
            Sql("insert into classes(rpl_guid_db, rpl_guid_id, name) values(1, 3, 'Alone')");
            Sql("insert into objects(rpl_guid_db, rpl_guid_id, classes_db, classes_id, name) values(1, 10, 1, 2, 'Obj')");
            Sql("insert into objects(rpl_guid_db, rpl_guid_id, classes_db, classes_id, name) values(1, 11, 1, 3, 'Oth')");
        }
    }
    // Saves an empty report whose special attribute says what it is a preview for. The values are
    // pasted into the XML as they are, so a description with quotes, tags or line breaks must
    // arrive already escaped. Without a user the template is a common one.
    void Store(const std::string& location, const std::string& special, const std::string& user = {},
               const std::string& description = "a") {
        const std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"" + location +
                                "\" special=\"" + special + "\" description=\"" + description + "\"/>";
        ASSERT_TRUE(admin.SaveTemplate(doc, "location=" + location + (Is4x() ? ",SOL_ID=1" : "") +
                                                (user.empty() ? "" : ",user=" + user),
                                       error))
            << error;
    }
    // "location|user" of the object's preview.
    std::string Preview(const std::string& object) {
        // The user goes both ways: it enters as the one who asks and comes back as the owner of
        // the template found, which is empty for a common template.
        std::string location, user = "SYSDBA";
        admin.GetObjectPreview(Is4x() ? 1 : 0, "CZ", location, user, object, "1");
        return location + "|" + user;
    }
};

TEST_P(ObjectPreviews, ClassThenParentThenGeneric) {
    // With nothing stored the answer is the generic name made from the language, not an empty one.
    EXPECT_EQ(Preview("10"), "OBJPREVIEW_CZ|");
    // The special name ends in the two key parts of the class, here 1 and 1 for the parent of the
    // object's class. Storing the parent's preview first and the class's own afterwards shows that
    // the nearer class wins.
    Store("ParentPreview", "OBJPREVIEW_CZ_1_1");
    EXPECT_EQ(Preview("10"), "ParentPreview|");
    Store("OwnPreview", "OBJPREVIEW_CZ_1_2");
    EXPECT_EQ(Preview("10"), "OwnPreview|");
    // Class 3 has no parent and no preview, so the templates stored for the other classes do not
    // reach object 11.
    EXPECT_EQ(Preview("11"), "OBJPREVIEW_CZ|");
    // An object that does not exist gets the generic name as well, not an error.
    EXPECT_EQ(Preview("999"), "OBJPREVIEW_CZ|");
    // A language that would break out of its literal finds nothing.
    std::string location, user;
    // The language comes back unchanged inside the fallback name. Had its quotes changed the
    // condition of the query, one of the two stored templates could have been returned instead.
    admin.GetObjectPreview(Is4x() ? 1 : 0, "CZ' or ''='", location, user, "10", "1");
    EXPECT_EQ(location, "OBJPREVIEW_CZ' or ''='");
}

TEST_P(ObjectPreviews, GroupTemplateWinsOverCommonOne) {
    if (Is4x()) GTEST_SKIP() << "template owners are users and groups on the older generation only";
    Sql("insert into security_groups(name) values('TEAM')");
    // The group's key is read back from its row, because the insert above does not set it.
    Sql("insert into security_members(user_name, security_groups_db, security_groups_id) select 'SYSDBA', "
        "rpl_guid_db, rpl_guid_id from security_groups where name='TEAM'");
    // Three templates share one special name and differ just in their owner. SYSDBA belongs to
    // TEAM, so that one beats the common one, and JAN's is not considered.
    Store("Common", "OBJPREVIEW_CZ_1_2");
    Store("Team", "OBJPREVIEW_CZ_1_2", "TEAM");
    Store("Stranger", "OBJPREVIEW_CZ_1_2", "JAN");
    EXPECT_EQ(Preview("10"), "Team|TEAM");
}

TEST_P(ObjectPreviews, ListHoldsEveryApplyingPreviewEscaped) {
    // The description is written with character references since an XML parser turns a bare line
    // break in an attribute into a blank.
    Store("Own", "OBJPREVIEW_CZ_1_2", "", "first&#13;&#10;second &quot;quoted&quot; &lt;tag&gt;");
    Store("Parent", "OBJPREVIEW_CZ_1_1");
    Store("Generic", "OBJPREVIEW_CZ");
    // Meant for class 3, so it must be missing from the list for object 10, whose class is 2.
    Store("Foreign", "OBJPREVIEW_CZ_1_3");
    std::ostringstream out;
    ASSERT_TRUE(admin.GetAllObjectPreviews(Is4x() ? 1 : 0, "CZ", error, out, "SYSDBA", "10", "1")) << error;
    const std::string text = out.str();
    const XmlDocument doc = XmlDocument::LoadMemory(text);
    std::vector<std::string> names;
    std::string description;
    for (const XmlNode& e : doc.root().children()) {
        names.push_back(e.attr("location"));
        if (e.attr("location") == "Own") description = e.attr("description");
    }
    // Sorted before the comparison, so the test sets no order for the listing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Generic", "Own", "Parent"})) << text;
    EXPECT_EQ(description, "first\r\nsecond \"quoted\" <tag>");
    // Checks the raw text as well: the line break must leave as references again, or the next
    // reader of the list would lose it.
    EXPECT_NE(text.find("first&#13;&#10;second"), std::string::npos) << text;
}

// Runs each test above once per schema generation, which is what Is4x() tells apart.
INSTANTIATE_TEST_SUITE_P(Generations, ObjectPreviews,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3), NameOf);

}  // namespace
}  // namespace kx::test
