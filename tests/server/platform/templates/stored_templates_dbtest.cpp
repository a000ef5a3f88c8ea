// Stored templates on both generations: save, list, read, copy, delete, and
// the owner rules the server applies itself for a plain user.
#include <fstream>

#include "common/xml/xml_document.h"
#include "stored_item_test_support.h"

namespace kx::test {
namespace {

// The complete error text; the tests compare it as a whole, so any change of wording on the server
// shows here.
constexpr const char* kDenied = "exception 3 EXCEPTION: Access denied";

// Line breaks in the description are character references because an XML parser turns raw ones in
// an attribute into spaces. Both arguments are pasted in as they are, so callers pass text that is
// already escaped.
std::string ReportDoc(const std::string& name, const std::string& description = "line one&#13;&#10;two") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"" + name + "\" description=\"" +
           description + "\"><BODY/></REPORT>";
}

class StoredTemplates : public StoredItemsDb {
protected:
    std::string Sol() const { return Is4x() ? ",SOL_ID=1" : ""; }
    // An empty doc stands for the default report "Prodej". No extension is sent: the server takes
    // the kind from the root element of the document. The extra parameters go last and bring their
    // own leading comma.
    bool Save(TPlatform& p, const std::string& location, const std::string& extra = {},
              const std::string& doc = {}) {
        return p.SaveTemplate(doc.empty() ? ReportDoc("Prodej") : doc, "location=" + location + Sol() + extra, error);
    }
    std::string Rows() { return Value("select count(*) from TEMPLATES"); }
    // Asks for extension rpt, so it finds reports alone. The error is cleared first, so the text
    // after "!" belongs to this call.
    std::string Get(TPlatform& p, const std::string& location, const std::string& extra = {}) {
        std::ostringstream out;
        std::string lastUpdate;
        error.clear();
        if (!p.GetTemplate("location=" + location + ",extension=rpt" + Sol() + extra, out, error, lastUpdate))
            return "!" + error;
        return out.str();
    }
};

TEST_P(StoredTemplates, SavedTemplateIsListedOnceWithItsDescription) {
    ASSERT_TRUE(Save(admin, "Sales")) << error;
    // The key column has another name on each generation. Its value is kept to show that the
    // second save leaves the row's identity alone, which a delete and insert might not.
    const std::string firstId = Value(Is4x() ? "select TEMPLATE_ID from TEMPLATES" : "select RPL_GUID_ID from TEMPLATES");
    ASSERT_TRUE(Save(admin, "Sales", ",attr=2", ReportDoc("Prodej nový"))) << error;
    EXPECT_EQ(Rows(), "1") << "a second save updates the row";
    EXPECT_EQ(Value(Is4x() ? "select TEMPLATE_ID from TEMPLATES" : "select RPL_GUID_ID from TEMPLATES"), firstId);
    EXPECT_EQ(Value("select ATTRIBUTES from TEMPLATES"), "2");

    std::ostringstream out;
    ASSERT_TRUE(admin.GetTemplateHeaders("extensions=rpt,special=any" + Sol(), out, "SYSDBA", error)) << error;
    const std::string doc = out.str();
    // Checked in the raw text, since after parsing the references are already turned into
    // characters.
    EXPECT_NE(doc.find("line one&#13;&#10;two"), std::string::npos) << doc;
    const std::filesystem::path file = dir.path() / "headers.xml";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // xmllint reads it.
    std::ofstream(file) << doc;
    // An independent check that the listing is well formed; xmllint has to be installed where the
    // tests run.
    EXPECT_EQ(RunProcess({"xmllint", "--noout", file.string()}).exitCode, 0) << doc;
    const XmlDocument parsed = XmlDocument::LoadMemory(doc);
    ASSERT_EQ(parsed.root().children().size(), 1u);
    EXPECT_EQ(parsed.root().child().attr("location"), "Sales");
    EXPECT_EQ(parsed.root().child().attr("name"), "Prodej nový");

    EXPECT_NE(Get(admin, "Sales").find("Prodej nový"), std::string::npos);
    EXPECT_EQ(Get(admin, "Missing"), "!Template not found.");
    EXPECT_TRUE(admin.TemplateExists("location=Sales,extension=rpt" + Sol()));
    EXPECT_FALSE(admin.TemplateExists("location=Missing,extension=rpt" + Sol()));
}

TEST_P(StoredTemplates, NoTemplateIsRefusedWithoutText) {
    // Set to a dummy text, so the empty string below proves that the call itself cleared it.
    error = "x";
    EXPECT_FALSE(Save(admin, "Junk", "", "<?xml version=\"1.0\"?><NOTHING/>"));
    EXPECT_EQ(error, "");
    EXPECT_EQ(Rows(), "0");
}

TEST_P(StoredTemplates, CopiesTakeTheNextFreeCounter) {
    for (const char* name : {"Sales", "Sales 3", "Sales 0"}) ASSERT_TRUE(Save(admin, name)) << error;
    struct Case { const char* from; const char* copy; };
    // The cases build on each other. "Sales" gives "Sales 2", as 2 is free; copying that one skips
    // the taken 3 and gives 4. The 0 is no counter, so "Sales 0" gives "Sales 0 2".
    for (const Case c : {Case{"Sales", "Sales 2"}, Case{"Sales 2", "Sales 4"}, Case{"Sales 0", "Sales 0 2"}}) {
        std::string params = "location=" + std::string(c.from) + ",extension=rpt" + Sol();
        ASSERT_TRUE(admin.DuplicateTemplate(params, error)) << c.from << ": " << error;
        // DuplicateTemplate rewrites its parameters to name the copy, so the new location is read
        // from the same string.
        EXPECT_NE(params.find("location=" + std::string(c.copy)), std::string::npos) << params;
    }
    // The copy's header name is counted the same way.
    EXPECT_NE(Get(admin, "Sales 4").find("name=\"Prodej 4\""), std::string::npos) << Get(admin, "Sales 4");
    // Three saved and three copied.
    EXPECT_EQ(Rows(), "6");
    std::string missing = "location=Nope,extension=rpt" + Sol();
    error = "x";
    EXPECT_FALSE(admin.DuplicateTemplate(missing, error));
    // Both generations fail on a missing source; the empty error text is expected on 3.x alone.
    if (!Is4x()) {
        EXPECT_EQ(error, "");
    }
}

TEST_P(StoredTemplates, DeleteRemovesTheRowAndMissingIsNoFailure) {
    ASSERT_TRUE(Save(admin, "Sales")) << error;
    EXPECT_TRUE(admin.DeleteTemplate("location=Sales,extension=rpt" + Sol(), error)) << error;
    EXPECT_EQ(Rows(), "0");
    // No row is left to delete, and the call still reports success.
    EXPECT_TRUE(admin.DeleteTemplate("location=Sales,extension=rpt" + Sol(), error)) << error;
}

// A plain user writes no system template; nothing changes.
TEST_P(StoredTemplates, SystemTemplateIsRefusedToPlainUser) {
    ASSERT_TRUE(Save(admin, "System", ",attr=4")) << error;
    TPlatform& u = User();
    // The request asks for attr=0, but the refusal goes by the attributes of the stored row, so
    // the flag cannot be cleared by the same save that would need it gone.
    EXPECT_FALSE(Save(u, "System", ",attr=0", ReportDoc("Změna")));
    EXPECT_EQ(error, kDenied);
    EXPECT_FALSE(u.DeleteTemplate("location=System,extension=rpt" + Sol(), error));
    EXPECT_EQ(error, kDenied);
    EXPECT_EQ(Rows(), "1");
    // Attributes and document are both checked, so a refused save has changed neither part.
    EXPECT_EQ(Value("select ATTRIBUTES from TEMPLATES"), "4");
    EXPECT_NE(Get(admin, "System").find("Prodej"), std::string::npos);
    // The administrator may.
    EXPECT_TRUE(Save(admin, "System", ",attr=4", ReportDoc("Změna"))) << error;
}

// Scheduled tasks run their SQL with the server's list credentials: only an
// administrator stores, copies or deletes one.
TEST_P(StoredTemplates, ScheduledTasksAreTheAdministratorsOnly) {
    const std::string task = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SCHED_TASK name=\"Noc\"><PLAN/></SCHED_TASK>";
    TPlatform& u = User();
    // Refused although no such row exists yet: the kind of the document decides here, not an owner
    // or an attribute.
    EXPECT_FALSE(Save(u, "Night", "", task));
    EXPECT_EQ(error, kDenied);
    EXPECT_EQ(Rows(), "0");
    ASSERT_TRUE(Save(admin, "Night", "", task)) << error;
    // The kind that Save derived from the SCHED_TASK root is named "sht" in the parameters.
    std::string params = "location=Night,extension=sht" + Sol();
    EXPECT_FALSE(u.DuplicateTemplate(params, error));
    EXPECT_EQ(error, kDenied);
    EXPECT_FALSE(u.DeleteTemplate("location=Night,extension=sht" + Sol(), error));
    EXPECT_EQ(error, kDenied);
    // Still one row after a refused copy and a refused delete, so neither added nor removed
    // anything.
    EXPECT_EQ(Rows(), "1");
    EXPECT_TRUE(admin.DeleteTemplate("location=Night,extension=sht" + Sol(), error)) << error;
    EXPECT_EQ(Rows(), "0");
}

TEST_P(StoredTemplates, OlderGenerationKeepsGroupTemplatesToMembers) {
    if (Is4x()) GTEST_SKIP() << "owners are users and groups on the older generation only";
    // The owner is saved as a bare name; the group itself is created afterwards.
    ASSERT_TRUE(Save(admin, "Team", ",user=SALESTEAM")) << error;
    Sql("insert into security_groups(name) values('SALESTEAM')");
    TPlatform& u = User();
    // The user is not a member yet. On this generation a read is denied openly, not answered as if
    // the template were missing.
    EXPECT_EQ(Get(u, "Team", ",user=SALESTEAM"), std::string("!") + kDenied);
    // Writes under that owner are refused too, and change nothing.
    EXPECT_FALSE(Save(u, "Team", ",user=SALESTEAM", ReportDoc("Cizí")));
    EXPECT_EQ(error, kDenied);
    EXPECT_FALSE(u.DeleteTemplate("location=Team,extension=rpt,user=SALESTEAM", error));
    EXPECT_EQ(error, kDenied);
    std::string copy = "location=Team,extension=rpt,user=SALESTEAM";
    EXPECT_FALSE(u.DuplicateTemplate(copy, error));
    EXPECT_EQ(error, kDenied);
    // A new location makes no difference: the owner named in the request is somebody else, so
    // nothing is inserted.
    EXPECT_FALSE(Save(u, "Other", ",user=SYSDBA"));
    EXPECT_EQ(error, kDenied);
    EXPECT_EQ(Rows(), "1");
    EXPECT_NE(Get(admin, "Team", ",user=SALESTEAM").find("Prodej"), std::string::npos);
    // A member reaches it; a common template reaches everybody.
    Sql("insert into security_members(user_name, security_groups_db, security_groups_id) select '" + userName +
        "', rpl_guid_db, rpl_guid_id from security_groups where name='SALESTEAM'");
    // The same read as above now succeeds on the same login, so membership is looked up per
    // request and not fixed at login.
    EXPECT_NE(Get(u, "Team", ",user=SALESTEAM").find("Prodej"), std::string::npos);
    ASSERT_TRUE(Save(admin, "Common")) << error;
    EXPECT_NE(Get(u, "Common").find("Prodej"), std::string::npos);
}

TEST_P(StoredTemplates, NewerGenerationRefusesWhatAccessRowDenies) {
    if (!Is4x()) GTEST_SKIP() << "access rows belong to the newer generation";
    ASSERT_TRUE(Save(admin, "Closed")) << error;
    TPlatform& u = User();
    // TEMPLATES holds just the one row here, so the select needs no condition; r_access 0 denies
    // it to this user.
    Sql("insert into security_templates(user_name, sol_id, template_id, r_access) select '" + userName +
        "', sol_id, template_id, 0 from templates");
    // Reading hides the template as if it did not exist, while the writes below are answered with
    // a denial.
    EXPECT_EQ(Get(u, "Closed"), "!Template not found.");
    EXPECT_FALSE(Save(u, "Closed", "", ReportDoc("Změna")));
    EXPECT_EQ(error, kDenied);
    EXPECT_FALSE(u.DeleteTemplate("location=Closed,extension=rpt" + Sol(), error));
    EXPECT_EQ(error, kDenied);
    std::string copy = "location=Closed,extension=rpt" + Sol();
    EXPECT_FALSE(u.DuplicateTemplate(copy, error));
    EXPECT_EQ(error, kDenied);
    EXPECT_EQ(Rows(), "1");
    // The access row names the plain user, so the administrator still reads the document, and it
    // is unchanged.
    EXPECT_NE(Get(admin, "Closed").find("Prodej"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Generations, StoredTemplates,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3), NameOf);

}  // namespace
}  // namespace kx::test
