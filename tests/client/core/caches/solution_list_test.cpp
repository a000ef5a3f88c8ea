// The solution list and its part of solutions.xml.
#include <gtest/gtest.h>

#include "client/core/caches/cached_icons.h"
#include "client/core/caches/solution_list.h"
#include "common/text/base64.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

std::string Solution(const std::string& sol, const std::string& inner) {
    return "<SOLUTION sol=\"" + sol + "\" last_update=\"lu" + sol + "\">" + inner + "</SOLUTION>";
}

std::vector<XmlNode> Links(const XmlDocument& doc) { return doc.root().children("DB_LINK"); }

TEST(SolutionListTest, EmptyDocumentText) {
    EXPECT_EQ(DefaultSolutionsDocument(),
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?><SOLUTIONS></SOLUTIONS>");
    // A stream that holds no document is replaced by one with this list's link.
    std::string stream = "garbage";
    TKX_SolutionList list(nullptr, nullptr, &stream, "srv", "4050", "DEMO", "jan");
    EXPECT_EQ(list.GetCount(), 0);
    list.SaveToStream(stream);
    const XmlDocument doc = XmlDocument::LoadMemory(stream);
    EXPECT_EQ(doc.root().name(), "SOLUTIONS");
    ASSERT_EQ(Links(doc).size(), 1u);
}

TEST(SolutionListTest, DefaultPortIsLeftOutAndTwoUsersKeepTwoLinks) {
    std::string stream = DefaultSolutionsDocument();
    TKX_SolutionList jan(nullptr, nullptr, &stream, "srv", "4050", "DEMO", "jan");
    ASSERT_TRUE(jan.LoadFromServer("<SOLUTIONS db_type=\"DATA\">" + Solution("3", "<NAME>Sklad</NAME>") + "</SOLUTIONS>"));
    jan.SaveToStream(stream);
    TKX_SolutionList eva(nullptr, nullptr, &stream, "srv", "", "DEMO", "eva");  // no port: 4050
    ASSERT_TRUE(eva.LoadFromServer("<SOLUTIONS>" + Solution("4", "<NAME>Kniha</NAME>") + "</SOLUTIONS>"));
    eva.SaveToStream(stream);
    jan.SaveToStream(stream);  // again: still one link per user

    const XmlDocument doc = XmlDocument::LoadMemory(stream);
    const auto links = Links(doc);
    ASSERT_EQ(links.size(), 2u);
    for (const XmlNode& link : links) {
        EXPECT_FALSE(link.findAttr("port")) << link.attr("un");
        EXPECT_EQ(link.children().size(), 1u);
    }
    EXPECT_EQ(links[0].attr("un"), "jan");
    EXPECT_EQ(links[0].attr("db_type"), "DATA");
    EXPECT_EQ(links[1].attr("un"), "eva");

    // A link without port matches a list whose port is 4050.
    TKX_SolutionList again(nullptr, nullptr, &stream, "srv", "4050", "DEMO", "eva");
    ASSERT_EQ(again.GetCount(), 1);
    EXPECT_EQ(again.GetSolution(0).SolId, 4);
    TKX_SolutionList otherPort(nullptr, nullptr, &stream, "srv", "4051", "DEMO", "eva");
    EXPECT_EQ(otherPort.GetCount(), 0);
}

TEST(SolutionListTest, AForeignChildRaises) {
    const std::string stream = "<SOLUTIONS><DB_LINK srv=\"a\" db=\"b\" un=\"c\"/><X/></SOLUTIONS>";
    TKX_SolutionList list(nullptr, nullptr, nullptr, "srv", "4050", "DEMO", "jan");
    try {
        list.LoadFromStream(stream);
        FAIL() << "no error";
    } catch (const ESolutionsFileError& e) {
        EXPECT_STREQ(e.what(), "invalid xml structure, expected DB_LINK, found X");
    }
    std::string writable = stream;
    EXPECT_THROW(list.SaveToStream(writable), ESolutionsFileError);
    EXPECT_EQ(writable, stream);  // left as it was
}

TEST(SolutionListTest, ServerSolutionsWithoutAValidIdAreSkipped) {
    TKX_SolutionList list(nullptr, nullptr, nullptr, "srv", "4050", "DEMO", "jan");
    ASSERT_TRUE(list.LoadFromServer("<SOLUTIONS>" + Solution("70000", "<NAME>Velké id</NAME>") +
                                    Solution("0", "<NAME>Nula</NAME>") + Solution("-3", "<NAME>Záporné</NAME>") +
                                    Solution("x", "<NAME>Text</NAME>") + "</SOLUTIONS>"));
    ASSERT_EQ(list.GetCount(), 1);
    ASSERT_TRUE(list.FindBySolID(70000));  // ids are 32-bit
    EXPECT_EQ(list.ActiveSolution(), 70000);
    EXPECT_EQ(list.LoadState(), slsFromServer);
}

// The server writes every column of the row, an empty short name too: the
// button over the solutions showed "Načítání jména" for good when an empty
// SHORTNAME took the place of the name in upper case.
TEST(SolutionListTest, AnEmptyShortNameLeavesTheNameInUpperCase) {
    struct Case {
        const char* inner;
        const char* shortName;
    } cases[] = {
        {"<NAME>Fakturace</NAME><SHORTNAME></SHORTNAME>", "FAKTURACE"},
        {"<NAME>Fakturace</NAME><SHORTNAME/>", "FAKTURACE"},
        {"<NAME>Fakturace</NAME>", "FAKTURACE"},
        {"<NAME>Fakturace</NAME><SHORTNAME>FAK</SHORTNAME>", "FAK"},
        {"<SHORTNAME>FAK</SHORTNAME><NAME>Fakturace</NAME>", "FAK"},
    };
    for (const Case& c : cases) {
        TKX_SolutionList list(nullptr, nullptr, nullptr, "srv", "4050", "DEMO", "jan");
        ASSERT_TRUE(list.LoadFromServer("<SOLUTIONS>" + Solution("7", c.inner) + "</SOLUTIONS>")) << c.inner;
        EXPECT_EQ(list.GetSolution(0).ShortName, c.shortName) << c.inner;
    }
    // A renamed solution without a short name of its own follows its new name.
    TKX_SolutionList list(nullptr, nullptr, nullptr, "srv", "4050", "DEMO", "jan");
    ASSERT_TRUE(list.LoadFromServer("<SOLUTIONS>" + Solution("7", "<NAME>Sklad</NAME><SHORTNAME/>") + "</SOLUTIONS>"));
    ASSERT_TRUE(list.LoadFromServer("<SOLUTIONS>" + Solution("7", "<NAME>Kniha</NAME><SHORTNAME/>") + "</SOLUTIONS>"));
    EXPECT_EQ(list.GetSolution(0).ShortName, "KNIHA");
}

TEST(SolutionListTest, NamesActiveSolutionAndEvents) {
    TImageHeap large(kIconSize32), small(kIconSize16);
    TKX_SolutionList list(&large, &small, nullptr, "srv", "4050", "DEMO", "jan");
    int changes = 0, solutionChanges = 0;
    list.Notifier.AddListener(this, "t", [&](void*) { ++changes; }, "AfterChange");
    list.Notifier.AddListener(this, "t", [&](void*) { ++solutionChanges; }, "AfterSolutionChange");
    const std::string icon = EncodeBase64(MakeIcoPicture(16, 0x112233));
    ASSERT_TRUE(list.LoadFromServer("<SOLUTIONS>" +
                                    Solution("5", "<NAME>Sklad</NAME><ICON>" + icon + "</ICON>") +
                                    Solution("6", "<NAME>Kniha</NAME><SHORTNAME>KN</SHORTNAME><TXT_DB>t</TXT_DB>") +
                                    "</SOLUTIONS>"));
    EXPECT_EQ(list.GetSolution(0).ShortName, "SKLAD");
    EXPECT_EQ(list.GetSolution(1).ShortName, "KN");
    EXPECT_EQ(list.GetSolution(0).IconIndex, 0);  // the image index in the heap given first
    EXPECT_EQ(large.Images().Count(), 1);
    EXPECT_EQ(small.Images().Count(), 1);
    EXPECT_EQ(list.GetSolution(1).IconIndex, -1);
    EXPECT_EQ(list.ActiveSolution(), 5);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(solutionChanges, 1);
    list.SetActiveSolution(5);
    EXPECT_EQ(solutionChanges, 1);
    list.SetActiveSolution(6);
    EXPECT_EQ(solutionChanges, 2);

    StringList index;
    list.FillIndex(index);
    EXPECT_EQ(index, StringList{"6=lu6"});

    EXPECT_FALSE(list.LoadFromServer("<SOLUTIONS db_type=\"X\"/>"));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.ActiveSolution(), 0);
    EXPECT_EQ(list.DbType(), "X");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(solutionChanges, 3);
}

}  // namespace
}  // namespace kx
