// Object and class search over the real KxSrv4: the SEARCH document, paging,
// read rights and the parameter errors.
#include <gtest/gtest.h>

#include <regex>

#include "common/xml/xml_document.h"
#include "records_server_fixture.h"
#include "well_formed.h"

namespace kx::test {
namespace {

using SearchCommands = RecordsServer;

TEST_P(SearchCommands, ObjectsByName) {
    // The parameter v4 comes from the suite instantiation at the end, so on the older generation
    // this test returns before it creates anything.
    if (!v4) return;  // the older generation refuses: see the sheet commands
    const std::string abc = NewObject("abc"), abd = NewObject("abd");
    // This object does not match ab*, so the two hits below show that the pattern filters and does
    // not just list everything.
    NewObject("zz");
    std::string header = Ask(clerk, "2 search SOL_ID=1,text=ab*,scope=name");
    ASSERT_TRUE(std::regex_match(header, std::regex("2 stream \\d+ searchResult"))) << header;
    // The header line only announces the document. Its payload has to be taken off the connection
    // before the next reply can be read.
    std::string doc = FramePayload(clerk, header);
    EXPECT_TRUE(WellFormed(doc)) << doc;
    XmlDocument xml = XmlDocument::LoadMemory(doc);
    ASSERT_EQ(xml.select("/SEARCH/OBJECT").size(), 2u) << doc;
    EXPECT_EQ(xml.select("/SEARCH/OBJECT")[0].attr("id"), abc);

    // The pair is skip first, then limit: 20,10 comes back as skiprecs 20 and maxrecs 10. The
    // quotes keep the comma inside one parameter.
    header = Ask(clerk, "3 search SOL_ID=1,text=ab*,scope=name,\"maxrecs=20,10\"");
    xml = XmlDocument::LoadMemory(FramePayload(clerk, header));
    EXPECT_EQ(xml.root().attr("maxrecs"), "10");
    EXPECT_EQ(xml.root().attr("skiprecs"), "20");

    // Withdrawing the right has to wait until after the first search, which counted both objects.
    // The same search then loses abc without an error and returns abd alone.
    Restrict(abc, "select");
    header = Ask(clerk, "4 search SOL_ID=1,text=ab*,scope=name");
    xml = XmlDocument::LoadMemory(FramePayload(clerk, header));
    ASSERT_EQ(xml.select("/SEARCH/OBJECT").size(), 1u);
    EXPECT_EQ(xml.select("/SEARCH/OBJECT")[0].attr("id"), abd);

    EXPECT_EQ(Ask(clerk, "5 search text=ab,scope=name"), "5 commandFail SEARCH: No SOL_ID to search");
    EXPECT_EQ(Ask(clerk, "6 search SOL_ID=1,text=ab,match=x"), "6 commandFail SEARCH: Invalid value for param match x");
    // The refused list is echoed with a comma at both ends, so name,label is reported as
    // ,name,label,
    EXPECT_EQ(Ask(clerk, "7 search SOL_ID=1,text=ab,\"scope=name,label\""),
              "7 commandFail SEARCH: Invalid value for param scope ,name,label,");
}

TEST_P(SearchCommands, ClassesAndPreviewsAnswerDocuments) {
    // A GUI client reads the document; a plain one a text table.
    ASSERT_EQ(Ask(admin, "setGui active"), "gui active");
    // This test has no v4 guard and runs on both generations, which is why it takes the id from
    // Sol() where the test above writes 1.
    const std::string header = Ask(admin, "2 searchClass SOL_ID=" + Sol() + ",text=Pers");
    ASSERT_TRUE(std::regex_match(header, std::regex("2 stream \\d+ searchClassResult"))) << header;
    const std::string classes = FramePayload(admin, header);
    EXPECT_TRUE(WellFormed(classes)) << classes;
    EXPECT_NE(classes.find("Person"), std::string::npos) << classes;

    // The preview list of an object answers a document as well.
    const std::string previews = Ask(admin, "3 getAllObjectPreviews SOL_ID=" + Sol() + ",langid=CZ");
    ASSERT_TRUE(std::regex_match(previews, std::regex("3 stream \\d+ objectPreviews.*"))) << previews;
    const std::string list = FramePayload(admin, previews);
    EXPECT_TRUE(WellFormed(list)) << list;
}

INSTANTIATE_TEST_SUITE_P(Generations, SearchCommands, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         [](const auto& info) { return info.param == SchemaGeneration::V4 ? "V4" : "V3"; });

}  // namespace
}  // namespace kx::test
