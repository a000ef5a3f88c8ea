// The EXTENDED_INFO document through the real KxSrv4 on a loopback port.
#include <regex>

#include "records_server_fixture.h"
#include "support/fb_test_db.h"

namespace kx::test {
namespace {

class ExtendedInfo : public RecordsServer {
protected:
    std::string Template(int id, const std::string& ext, const std::string& special, const std::string& caption,
                         const std::string& aclass = "null") {
        return "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL, CAPTION, PRODUCTID, LANGID, "
               "ACLASS_ID, ASOL_ID, LAST_UPDATE) VALUES (1, " +
               std::to_string(id) + ", 'T" + std::to_string(id) + "', '" + ext + "', " + special + ", '" + caption +
               "', 'KARTEX', 'CZ', " + aclass + ", " + (aclass == "null" ? "null" : "1") +
               ", '2024-03-01 10:00:00')";
    }
    std::string Document() {
        const std::string header = Ask(admin, "1 getExtendedInfo SOL_ID=1,langid=CZ");
        if (!std::regex_match(header, std::regex("1 stream \\d+ extendedInfo.*"))) return "!" + header;
        return FramePayload(admin, header);
    }
};

TEST_P(ExtendedInfo, TemplatesFormsAndOrderForTheUser) {
    if (!v4) {
        EXPECT_EQ(Ask(admin, "1 getExtendedInfo SOL_ID=0,langid=CZ"), "1 commandFail NOT_SUPPORTED");
        return;
    }
    for (const std::string& sql : std::vector<std::string>{
         std::string("INSERT INTO SECURITY_SOLUTIONS (USER_NAME, SOL_ID, R_ACCESS) VALUES ('SYSDBA', 1, 1)"),
          std::string("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME, PARENT_SOL_ID, PARENT_ID) "
                      "VALUES (1, 3, 'Employee', 2, 1, 1)"),
          Template(1, "rpt", "null", "Sales & <more> ]]> end"), Template(2, "rpt", "null", "Hidden"),
          Template(3, "dll", "null", "Plugin"), Template(4, "ifm", "'OBJFORM_X'", "Person form", "1"),
          "INSERT INTO SECURITY_TEMPLATES (USER_NAME, SOL_ID, TEMPLATE_ID, R_ACCESS) VALUES ('SYSDBA', 1, 2, 0)",
          "INSERT INTO SECURITY_TEMPLATES (USER_NAME, SOL_ID, TEMPLATE_ID, R_ACCESS) VALUES ('SYSDBA', 1, 3, 0)",
          "INSERT INTO CONF_USERSOL (USER_NAME, SOL_ID, SECTION, NAME, DATA, DATA_BINARY) VALUES ('SYSDBA', 1, "
          "'BTN_RPT_ORDER', 'T1', '7', null)",
          "INSERT INTO CONF_USERSOL (USER_NAME, SOL_ID, SECTION, NAME, DATA_BINARY) VALUES ('SYSDBA', 1, "
          "'BTN_ACT_ORDER', 'SETTING', 'a]]>b')"})
        Sql(sql);
    const std::string doc = Document();
    WriteFile(server.Root() / "info.xml", doc);
    EXPECT_EQ(RunProcess({"xmllint", "--noout", (server.Root() / "info.xml").string()}).output, "") << doc;
    EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"windows-1250\"?><EXTENDED_INFO sol_id=\"1\" ><REPORTS>", 0), 0u)
        << doc;
    EXPECT_NE(doc.find("name=\"Sales &amp; &lt;more&gt; ]]&gt; end\""), std::string::npos) << doc;
    EXPECT_NE(doc.find("location=\"T1\" order=\"7\""), std::string::npos) << doc;
    EXPECT_EQ(doc.find("Hidden"), std::string::npos) << doc;
    EXPECT_NE(doc.find("<MZP for_class=\"0\" sol_id=\"1\" template_id=\"3\""), std::string::npos) << doc;
    EXPECT_NE(doc.find("last_update=\"2024-03-01 10:00:00\""), std::string::npos) << doc;
    EXPECT_NE(doc.find("<FORM for_class=\"1\" sol_id=\"1\" class_id=\"1\" class_name=\"Person\""), std::string::npos)
        << doc;
    EXPECT_NE(doc.find("<FORM for_class=\"0\" sol_id=\"1\" class_id=\"3\" class_name=\"Employee\""), std::string::npos)
        << doc;
    EXPECT_EQ(doc.find("class_name=\"Firm\""), std::string::npos) << doc;
    EXPECT_NE(doc.find("<BTN_ACT_ORDER><SETTING><![CDATA[a]]]]><![CDATA[>b]]></SETTING></BTN_ACT_ORDER>"),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("<UPDATES></UPDATES></EXTENDED_INFO>"), std::string::npos) << doc;
}

INSTANTIATE_TEST_SUITE_P(Generations, ExtendedInfo, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         GenerationName);

}  // namespace
}  // namespace kx::test
