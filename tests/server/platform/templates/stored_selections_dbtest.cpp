// Stored selections on both generations: upload and update by key, copies,
// internal names, and what a plain user reaches.
#include <algorithm>

#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/xml/xml_document.h"
#include "stored_item_test_support.h"

namespace kx::test {
namespace {

class StoredSelections : public StoredItemsDb {
protected:
    std::string Sol() const { return Is4x() ? ",SOL_ID=1" : ""; }
    // Ends with a comma because it goes in front of the other parameters, while Sol() goes behind
    // them.
    std::string NewDb() const { return Is4x() ? "db=1," : ""; }
    // Uploads a selection; the reply key parameters, or "!" and the error.
    std::string Upload(TPlatform& p, const std::string& params, const std::string& definition = "DEF") {
        // SaveSelection takes the parameters in this string and leaves the key of the saved row in
        // it, so a copy is passed and the caller's text stays as it was.
        std::string text = params;
        if (!p.SaveSelection(definition, text, error)) return "!" + error;
        return text;
    }
    // The "!" in front tells an error text from a definition, so one comparison checks both the
    // outcome and the content.
    std::string Item(TPlatform& p, const std::string& params) {
        std::ostringstream out;
        if (!p.GetSelectionItem(params, out, error)) return "!" + error;
        return out.str();
    }
    // Sorted, so the expected names are written alphabetically and do not depend on the order of
    // the server's list.
    std::vector<std::string> Listed(TPlatform& p, const std::string& params = {}) {
        std::ostringstream out;
        EXPECT_TRUE(p.GetSelectionList(params + Sol(), out, "", error)) << error;
        std::vector<std::string> names;
        const XmlDocument doc = XmlDocument::LoadMemory(out.str());
        for (const XmlNode& row : doc.root().children("R")) names.push_back(row.child("NAME").text());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Rows() { return Value("select count(*) from SELECTIONS"); }
};

using Names = std::vector<std::string>;

TEST_P(StoredSelections, UploadWithoutIdMakesKeyAndSecondUpdatesIt) {
    // The note travels as base64 of WIN1250 bytes. Its 8 bytes give 12 characters ending in "=",
    // so a value may itself hold the sign that separates name and value.
    const std::string key = Upload(admin, NewDb() + "name=Customers,note=" + EncodeBase64(Utf8ToCp1250("poznámka")));
    ASSERT_EQ(key.rfind("db=", 0), 0u) << key;
    EXPECT_EQ(Value("select cast(NOTE as varchar(20)) from SELECTIONS"), "poznámka");
    ASSERT_NE(key.find(",id="), std::string::npos) << key;
    // The reply of the first upload is sent back as the key. The same key in return and a count of
    // 1 show an update, not a second row.
    EXPECT_EQ(Upload(admin, key + ",name=Customers,note=", "DEF2"), key);
    EXPECT_EQ(Rows(), "1");
    EXPECT_EQ(Item(admin, key), "DEF2");
    // Value returns what isql prints, and isql prints NULL as "<null>".
    EXPECT_EQ(Value("select NOTE from SELECTIONS"), "<null>") << "an empty note";
    // An empty definition is stored as NULL and read back empty.
    EXPECT_EQ(Upload(admin, key + ",name=Customers", ""), key);
    EXPECT_EQ(Item(admin, key), "");
    EXPECT_EQ(Item(admin, "db=1,id=999"), "!Selection not found.");
    // A parameter list without a usable key is an error, unlike the empty list below, which is a
    // request of its own.
    EXPECT_EQ(Item(admin, "x=1"), "!Invalid parameter list: db and id, name or user are required");
    // No parameter at all asks for the locked objects: none are locked.
    const XmlDocument locked = XmlDocument::LoadMemory(Item(admin, ""));
    EXPECT_EQ(locked.root().name(), "DATASET");
    EXPECT_TRUE(locked.root().children("R").empty());
    EXPECT_TRUE(admin.DeleteSelection(key, error)) << error;
    EXPECT_EQ(Rows(), "0");
}

TEST_P(StoredSelections, CopyCountsFromTwoAndKeepsTheOwner) {
    const std::string key = Upload(admin, NewDb() + "name=Customers 5,user=JAN");
    // DuplicateSelection overwrites its argument with the key of the copy, so the original key is
    // kept apart for the second round.
    std::string copy = key;
    ASSERT_TRUE(admin.DuplicateSelection(copy, error)) << error;
    EXPECT_NE(copy, key);
    // The 5 is dropped and counting starts at 2; the copy belongs to JAN although the
    // administrator made it.
    EXPECT_EQ(Value("select USER_NAME from SELECTIONS where NAME = 'Customers 2'"), "JAN");
    // Copied from the original again: "Customers 2" is now taken, so the next one is 3.
    std::string again = key;
    ASSERT_TRUE(admin.DuplicateSelection(again, error)) << error;
    EXPECT_EQ(Value("select count(*) from SELECTIONS where NAME = 'Customers 3'"), "1");
}

TEST_P(StoredSelections, InternalNamesAreReadButNotListed) {
    Upload(admin, NewDb() + "name=_x", "HIDDEN");
    Upload(admin, NewDb() + "name=Visible");
    // The leading underscore keeps "_x" out of the list even for the administrator, yet reading it
    // by name still works.
    EXPECT_EQ(Listed(admin), Names{"Visible"});
    EXPECT_EQ(Item(admin, "name=_x"), "HIDDEN");
}

// A plain user reaches common selections, his own and (3.x) his groups'.
TEST_P(StoredSelections, PlainUserReachesOnlyHisOwners) {
    TPlatform& u = User();
    // Three owners: none, which makes the selection common, the plain user himself, and JAN, who
    // is a stranger to him.
    const std::string common = Upload(admin, NewDb() + "name=Common");
    const std::string own = Upload(admin, NewDb() + "name=Own,user=" + userName);
    const std::string other = Upload(admin, NewDb() + "name=Other,user=JAN", "SECRET");
    EXPECT_EQ(Listed(u), (Names{"Common", "Own"}));
    EXPECT_EQ(Listed(u, "users=JAN"), Names{}) << "another user's list is not his";
    // An administrator's list has no owner condition at all.
    EXPECT_EQ(Listed(admin, "users=JAN"), (Names{"Common", "Other", "Own"}));
    // The same text as for an id that does not exist, whereas the writes below are answered with a
    // denial.
    EXPECT_EQ(Item(u, other), "!Selection not found.");
    EXPECT_EQ(Item(u, own), "DEF");
    EXPECT_EQ(Item(u, common), "DEF");
    // No update or delete of another's selection, and no change of owner to another.
    EXPECT_EQ(Upload(u, other + ",name=Mine"), "!exception 3 EXCEPTION: Access denied");
    EXPECT_FALSE(u.DeleteSelection(other, error));
    EXPECT_EQ(error, "exception 3 EXCEPTION: Access denied");
    // The row is his own here; what is refused is handing it over to JAN.
    EXPECT_EQ(Upload(u, own + ",name=Own,user=JAN"), "!exception 3 EXCEPTION: Access denied");
    std::string copy = other;
    EXPECT_FALSE(u.DuplicateSelection(copy, error));
    // The count is unchanged, so neither the refused delete nor the refused copy left a trace.
    EXPECT_EQ(Rows(), "3");
    EXPECT_EQ(Item(admin, other), "SECRET");
    if (!Is4x()) {
        Sql("insert into security_groups(name) values('TEAM')");
        // A member row points to the group by its two-part key, so the key is selected by the
        // group's name. A selection owned by TEAM then shows up in the user's list.
        Sql("insert into security_members(user_name, security_groups_db, security_groups_id) select '" + userName +
            "', rpl_guid_db, rpl_guid_id from security_groups where name='TEAM'");
        Upload(admin, "name=Team,user=TEAM");
        EXPECT_EQ(Listed(u), (Names{"Common", "Own", "Team"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, StoredSelections,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3), NameOf);

}  // namespace
}  // namespace kx::test
