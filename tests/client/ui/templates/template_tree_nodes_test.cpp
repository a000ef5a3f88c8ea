// The template tree's contents: the headers request text, category folders,
// sorting, removal of emptied folders and the lookup by location and user.
#include <gtest/gtest.h>

#include "client/ui/templates/template_tree_nodes.h"

namespace kx {
namespace {

// Checks the two halves of listing templates: the parameter text sent to ask for headers, and the
// tree built from the XML that answers. TemplateHeadersParams is tested on a request that gains
// options step by step. The node tests load one sample document into a bare tree, then read it
// back level by level, look templates up and remove them.
TEST(TemplateTreeRequest, HeadersParamsByKindsAndOptions) {
    TTemplateHeadersRequest request;
    request.Kinds = TemplateKindBit(tkReport);
    request.LangId = "CZ";
    request.Project = "KARTEX";
    request.SolutionId = 7;
    EXPECT_EQ(TemplateHeadersParams(request), "\"extensions=rpt\",langid=CZ,\"for=GENERAL,KARTEX\",\"SOL_ID=7\"");
    // The graph bit is added before the query bit, yet the text lists qry before gph: the kinds
    // are a bit set, so the order comes from the function and not from the caller.
    request.Kinds |= TemplateKindBit(tkGraph) | TemplateKindBit(tkQuery);
    request.Special = "_A";
    request.AnySecurity = true;
    request.ExtraParams = "TIMESHEET";
    EXPECT_EQ(TemplateHeadersParams(request),
              "\"extensions=rpt,qry,gph\",\"special=_A\",anysecurity=1,langid=CZ,"
              "\"for=GENERAL,KARTEX,TIMESHEET\",\"SOL_ID=7\"");
    // Special still holds "_A" here, so this also shows that AnySpecial takes precedence over a
    // given value.
    request.AnySpecial = true;
    EXPECT_NE(TemplateHeadersParams(request).find(",special=any,"), std::string::npos);
}

class TemplateTreeNodesTest : public ::testing::Test {
protected:
    // Each entry serves a case: "a\b" nests two folders, "A" differs from "a" only in case, the
    // unnamed report must show its description, and the QUERY must be left out when only reports
    // are asked for.
    static std::string Headers() {
        return "<?xml version=\"1.0\"?><TEMPLATE_HEADERS>"
               "<REPORT name=\"zeta\" cathegory=\"\" location=\"z\"/>"
               "<REPORT name=\"beta\" cathegory=\"a\\b\" location=\"inner\" user=\"\"/>"
               "<REPORT name=\"Alfa\" cathegory=\"A\" location=\"outer\"/>"
               "<QUERY name=\"query\" cathegory=\"\" location=\"q\"/>"
               "<REPORT name=\"\" description=\"Popis\" cathegory=\"\" location=\"mine\" user=\"eva\"/>"
               "</TEMPLATE_HEADERS>";
    }
    std::vector<std::string> Level(PVirtualNode parent) {
        std::vector<std::string> texts;
        for (const auto& child : (parent ? parent : tree_.RootNode())->Children) texts.push_back(nodes_.NodeText(child.get()));
        return texts;
    }
    // Must stay declared before nodes_, which is given its address on construction.
    TVirtualStringTree tree_;
    TTemplateTreeNodes nodes_{&tree_};
};

TEST_F(TemplateTreeNodesTest, FoldersFromCategoriesSortedFoldersFirst) {
    nodes_.LoadHeaders(Headers(), TemplateKindBit(tkReport));
    // The folder comes first although "zeta" is first in the document. It is spelled "a" and not
    // "A", as in the header that comes first.
    EXPECT_EQ(Level(nullptr), (std::vector<std::string>{"a", "Popis", "zeta"}));
    PVirtualNode folderA = tree_.GetFirst();
    ASSERT_TRUE(nodes_.IsFolder(folderA));
    EXPECT_EQ(Level(folderA), (std::vector<std::string>{"b", "Alfa"}));  // "A" and "a" are one folder
    PVirtualNode inner = nodes_.FindTemplateNode("inner", "");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(nodes_.CategoryOf(inner), "a\\b");
    EXPECT_EQ(nodes_.TemplateOf(inner)->Header.Name, "beta");
    EXPECT_EQ(nodes_.TemplateOf(folderA), nullptr);
}

TEST_F(TemplateTreeNodesTest, RemovingTheLastTemplateTakesEmptiedFoldersAlong) {
    nodes_.LoadHeaders(Headers(), TemplateKindBit(tkReport));
    nodes_.RemoveNode(nodes_.FindTemplateNode("inner", ""));
    EXPECT_EQ(Level(tree_.GetFirst()), (std::vector<std::string>{"Alfa"}));  // b went, a stays
    // Alfa is the last template under a, so this time the top-level folder goes too.
    nodes_.RemoveNode(nodes_.FindTemplateNode("outer", ""));
    EXPECT_EQ(Level(nullptr), (std::vector<std::string>{"Popis", "zeta"}));
}

TEST_F(TemplateTreeNodesTest, LookupByLocationAndUser) {
    nodes_.LoadHeaders(Headers(), TemplateKindBit(tkReport));
    // An empty user matches a template of any owner, while a named user must be the owner: eva
    // finds it, petr does not.
    EXPECT_EQ(nodes_.FindTemplateNode("mine", "eva"), nodes_.FindTemplateNode("mine", ""));
    EXPECT_EQ(nodes_.FindTemplateNode("mine", "petr"), nullptr);
    EXPECT_EQ(nodes_.FindTemplateNode("q", ""), nullptr);  // a query is not among the kinds
}

TEST_F(TemplateTreeNodesTest, AnotherRootLeavesTheTreeEmpty) {
    nodes_.LoadHeaders(Headers(), TemplateKindBit(tkReport));
    // The report inside is well formed, so only the root's name can cause the rejection. The
    // earlier load fills the tree, which shows that the old contents are cleared as well.
    nodes_.LoadHeaders("<OTHER><REPORT name=\"x\" location=\"x\"/></OTHER>", TemplateKindBit(tkReport));
    EXPECT_EQ(tree_.GetFirst(), nullptr);
}

}  // namespace
}  // namespace kx
