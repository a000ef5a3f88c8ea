// The template header listing of the data platform on installer-made
// databases of both generations: the choice by location, kinds, owners,
// attributes and header values, the access rows of the newer generation and
// the header attributes of the document.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/text/param_list.h"
#include "common/xml/xml_document.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

// Not parameterized: what the two generations store differs too much for shared expectations, so
// each test opens its own database first.
class TemplateHeadersDb : public ::testing::Test {
protected:
    void Open(SchemaGeneration generation) {
        SchemaDbOptions options;
        options.generation = generation;
        db = CreateSchemaDatabase(dir.path(), options);
        std::string version, type;
        ASSERT_TRUE(p.Login("a", db, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
    }
    // Runs one statement in a transaction of its own. A non-empty blob is bound to the parameter
    // :BLOB, which keeps the quotes in a document out of the SQL; with an empty one the statement
    // runs as it stands.
    void Sql(const std::string& sql, const std::string& blob = {}) {
        std::string e;
        TOwnTransaction tr(p);
        if (blob.empty()) {
            ExecCount(p, sql);
        } else {
            TIBSQL q(p.Database.get(), p.Transaction.get());
            q.SetSQL(sql);
            q.Prepare();
            q.ParamByName("BLOB").SetAsString(blob);
            q.ExecQuery();
        }
        // The transaction has to finish well before the listing is asked for the rows.
        ASSERT_TRUE(tr.Finish(true, e)) << e;
    }
    // The headers as "location" lists, in document order.
    std::vector<std::string> Locations(const std::string& params, const std::string& user = {}) {
        std::ostringstream out;
        EXPECT_TRUE(p.GetTemplateHeaders(params, out, user, error)) << error;
        // Kept for the tests that look at attributes or at the raw text after this call.
        last = out.str();
        std::vector<std::string> names;
        const XmlDocument doc = XmlDocument::LoadMemory(last);
        EXPECT_EQ(doc.root().name(), "TEMPLATE_HEADERS");
        for (const XmlNode& e : doc.root().children()) names.push_back(e.attr("location"));
        return names;
    }

    TempDir dir;
    std::string db, error, last;
    TPlatform p;
};

using Names = std::vector<std::string>;

TEST_F(TemplateHeadersDb, OlderGenerationReadsTheHeaderOfEachDocument) {
    Open(SchemaGeneration::V3);
    struct Row { const char* location; const char* ext; const char* user; int attr; const char* root; };
    // One row for each case of the filters: common with a full header, owned by a user, owned by a
    // group, with a special value, and one whose text is no template.
    for (Row r : {Row{"Sales", "rpt", nullptr, 4,
                      "<REPORT name=\"Prodej\" cathegory=\"Obchod\" for=\"KARTEX\" langid=\"CZ\" icon=\"1,5\" "
                      "description=\"line one&#13;&#10;two&#9;tab\"><BODY/></REPORT>"},
                  Row{"Mine", "qry", "JAN", 0, "<QUERY name=\"Moje\" for=\"GENERAL\"/>"},
                  Row{"Team", "flt", "ACCOUNTS", 0, "<FILTER name=\"Tým\" for=\"KARTEX\" langid=\"EN\"/>"},
                  Row{"Preview", "rpt", nullptr, 0, "<REPORT name=\"Náhled\" special=\"OBJPREVIEW_CZ\"/>"},
                  Row{"Broken", "rpt", nullptr, 0, "not a template"}}) {
        // A null user is written as SQL null, which makes the template common to all owners.
        Sql(std::string("insert into templates(name, extension, user_name, attributes, template) values('") +
                r.location + "', '" + r.ext + "', " + (r.user ? "'" + std::string(r.user) + "'" : "null") + ", " +
                std::to_string(r.attr) + ", :BLOB)",
            std::string("<?xml version=\"1.0\" encoding=\"windows-1250\"?>") + r.root);
    }
    Sql("insert into security_groups(name) values('ACCOUNTS')");
    // EVA needs no account for this: membership is a row with her name and the key of the group.
    Sql("insert into security_members(user_name, security_groups_db, security_groups_id) select 'EVA', rpl_guid_db, "
        "rpl_guid_id from security_groups where name='ACCOUNTS'");

    // Without owner or special: every owner's templates that have no special value.
    EXPECT_EQ(Locations(""), (Names{"Sales", "Mine", "Team"}));
    // With special=any "Preview" joins the three; "Broken" stays out whatever is asked.
    EXPECT_EQ(Locations("special=any").size(), 4u);
    // Lower case finds OBJPREVIEW_CZ, and a named special value lists nothing but its own
    // templates.
    EXPECT_EQ(Locations("special=objpreview_cz"), Names{"Preview"});
    // The logged user sees the common templates, his own and his groups'.
    EXPECT_EQ(Locations("", "eva"), (Names{"Sales", "Team"}));
    EXPECT_EQ(Locations("", "JAN"), (Names{"Sales", "Mine"}));
    // Every owner's templates for an administrator (the connection's SYSDBA).
    EXPECT_EQ(Locations("anysecurity=1", "EVA"), (Names{"Sales", "Mine", "Team"}));
    EXPECT_EQ(Locations("anysecurity=0", "EVA"), (Names{"Sales", "Team"}));
    // The request names the owners; an empty item stands for the common ones.
    EXPECT_EQ(Locations("users=JAN", "EVA"), Names{"Mine"});
    // The whole item is quoted because its value has quotes, and further down commas, which would
    // otherwise end the parameter.
    EXPECT_EQ(Locations(QuoteParamItem("users=\"\""), "EVA"), Names{"Sales"});
    EXPECT_EQ(Locations(QuoteParamItem("users=JAN,\"\""), "EVA"), (Names{"Sales", "Mine"}));
    // Kinds, place, attributes and header values.
    EXPECT_EQ(Locations(QuoteParamItem("extensions=qry,flt")), (Names{"Mine", "Team"}));
    EXPECT_EQ(Locations("location=Sales"), Names{"Sales"});
    EXPECT_EQ(Locations("attrs=4"), Names{"Sales"});
    // One match from the list is enough, in any case of letters: both have KARTEX, nobody has
    // DBADMIN, and "Mine" with GENERAL drops out.
    EXPECT_EQ(Locations(QuoteParamItem("for=kartex,dbadmin")), (Names{"Sales", "Team"}));
    // This is the name in the document's header; the stored name is asked for as location.
    EXPECT_EQ(Locations("name=Moje"), Names{"Mine"});
    EXPECT_EQ(Locations("langid=CZ"), (Names{"Sales", "Mine"})) << "an empty language matches";
    // A value never becomes SQL text.
    EXPECT_TRUE(Locations("location=x' or '1'='1").empty());
    std::ostringstream out;
    // Attributes have to be a list of numbers. Anything else fails the call before a byte is
    // written to out.
    EXPECT_FALSE(p.GetTemplateHeaders("attrs=1) or (1=1", out, "", error));
    EXPECT_NE(error.find("Invalid attribute list"), std::string::npos) << error;
    EXPECT_TRUE(out.str().empty());

    // Called for the text it leaves in last, not for its result.
    Locations("location=Sales");
    const XmlDocument doc = XmlDocument::LoadMemory(last);
    const XmlNode sales = doc.root().child();
    EXPECT_EQ(sales.name(), "REPORT");
    EXPECT_EQ(sales.attr("name"), "Prodej");
    EXPECT_EQ(sales.attr("cathegory"), "Obchod");
    EXPECT_EQ(sales.attr("icon"), "1,5");
    EXPECT_EQ(sales.attr("attr"), "4");
    // A common template has no owner, and the attribute is then left out, not written empty.
    EXPECT_FALSE(sales.hasAttr("user"));
    EXPECT_EQ(sales.attr("description"), "line one\r\ntwo\ttab");
    // The raw text must still hold references: raw line breaks and tabs in an attribute would
    // reach the reader as spaces.
    EXPECT_NE(last.find("line one&#13;&#10;two&#9;tab"), std::string::npos) << last;
}

TEST_F(TemplateHeadersDb, NewerGenerationListsBySolutionAndAccess) {
    Open(SchemaGeneration::V4);
    Sql("insert into solutions(sol_id, name, install_hash) values(1, 'One', 'h')");
    Sql("insert into solutions(sol_id, name, install_hash) values(2, 'Two', 'h')");
    // The values follow the column list of the insert below. On this generation the header is kept
    // in columns, so no document is stored at all.
    for (const char* values : {"(0, 1, 'Common', 'rpt', 'Společná', 'KARTEX', 'CZ', null, 7, 0)",
                               "(1, 1, 'Own', 'qry', 'Vlastní', 'GENERAL', 'CZ', null, null, 4)",
                               "(1, 2, 'Hidden', 'rpt', 'Skrytá', 'KARTEX', 'CZ', null, null, 0)",
                               "(1, 3, 'Preview', 'rpt', 'Náhled', 'KARTEX', 'CZ', 'OBJPREVIEW_CZ', null, 0)",
                               "(2, 1, 'Other', 'rpt', 'Cizí', 'KARTEX', 'CZ', null, null, 0)",
                               "(1, 4, 'Odd', 'xyz', 'Neznámá', 'KARTEX', 'CZ', null, null, 0)"})
        Sql(std::string("insert into templates(sol_id, template_id, name, extension, caption, productid, langid, "
                        "special, icon_id, attributes) values") +
            values);
    // ascii_char builds the line break inside the database, so the stored text really holds CR and
    // LF.
    Sql("update templates set description = 'a' || ascii_char(13) || ascii_char(10) || 'b' where name = 'Own'");
    // Access is denied to "Hidden" and granted to "Own". The rows name SYSDBA, so a denial counts
    // for the administrator's list as well; templates without a row stay visible.
    Sql("insert into security_templates(user_name, sol_id, template_id, r_access) values('SYSDBA', 1, 2, 0)");
    Sql("insert into security_templates(user_name, sol_id, template_id, r_access) values('SYSDBA', 1, 1, 1)");

    // Solution 0 is listed along with the one asked for, hence "Common". "Hidden" is denied,
    // "Preview" has a special value and "Odd" has an extension that is no known kind.
    EXPECT_EQ(Locations("SOL_ID=1"), (Names{"Common", "Own"}));
    // Without a solution the templates of all three come, so "Other" of solution 2 joins.
    EXPECT_EQ(Locations(""), (Names{"Common", "Own", "Other"}));
    EXPECT_EQ(Locations("SOL_ID=1,special=any"), (Names{"Common", "Own", "Preview"}));
    EXPECT_EQ(Locations("SOL_ID=1,extensions=qry"), Names{"Own"});
    // The name is compared with the caption column, not with the stored name, which is the
    // location.
    EXPECT_EQ(Locations("SOL_ID=1,name=Společná"), Names{"Common"});
    EXPECT_EQ(Locations("SOL_ID=1,attrs=4"), Names{"Own"});
    EXPECT_EQ(Locations("SOL_ID=1,for=general"), Names{"Own"});
    std::ostringstream out;
    // The solution has to be a plain number; a longer expression is refused, not passed on.
    EXPECT_FALSE(p.GetTemplateHeaders("SOL_ID=1 or 1=1", out, "", error));

    Locations("SOL_ID=1,location=Own");
    const XmlDocument doc = XmlDocument::LoadMemory(last);
    const XmlNode own = doc.root().child();
    // The element name is derived from the extension: qry gives QUERY.
    EXPECT_EQ(own.name(), "QUERY");
    EXPECT_EQ(own.attr("name"), "Vlastní");
    EXPECT_EQ(own.attr("for"), "GENERAL");
    EXPECT_EQ(own.attr("sol"), "1");
    EXPECT_EQ(own.attr("id"), "1");
    EXPECT_EQ(own.attr("attr"), "4");
    // The insert named no user, yet the header reports the account that made the row.
    EXPECT_EQ(own.attr("user"), "SYSDBA");
    EXPECT_EQ(own.attr("description"), "a\r\nb");
    // Solution 0 holds just "Common", the one row with an icon_id, which appears as the icon
    // attribute.
    Locations("SOL_ID=0");
    EXPECT_EQ(XmlDocument::LoadMemory(last).root().child().attr("icon"), "7");
}

}  // namespace
}  // namespace kx::test
