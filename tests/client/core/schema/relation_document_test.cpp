// The relation document: links of properties with their defaults, themes.
#include <gtest/gtest.h>

#include "client/core/schema/relation_document.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

TPropertyData Link(int32_t link, int64_t id) {
    TPropertyData p;
    p.LinkId = link;
    p.Key = {1, id};
    return p;
}

std::string RelEval(const std::string& doc, const std::string& xpath) {
    return XmlDocument::LoadMemory(doc).evalString(xpath);
}

TEST(RelationEditorDocument, NewRelationOn4xCarriesPropertyAndDefaultOnly) {
    TRelationEditState s;
    s.Name = "Patří k";
    s.FlagArray = 1;
    s.FlagEmpty = true;  // unlike properties, accepted together
    TPropertyData p = Link(0, 77);
    p.Data = "výchozí";
    s.Props.Add(p);
    const std::string doc = RelationDocument(s);
    EXPECT_EQ(RelEval(doc, "string(/DATASET/R/PROPS_INSERTED/R/PROPERTY_ID)"), "77");
    EXPECT_EQ(RelEval(doc, "string(/DATASET/R/PROPS_INSERTED/R/DATA)"), "výchozí");
    EXPECT_EQ(RelEval(doc, "count(//RPROP_ID | //RELATION_ID | //SOL_ID)"), "0");
    EXPECT_EQ(RelEval(doc, "concat(/DATASET/R/FLAG_ARRAY, /DATASET/R/FLAG_EMPTY, /DATASET/R/BIDIRECTIONAL)"), "111");
}

TEST(RelationEditorDocument, StoredLinksAndThemes) {
    TRelationEditState s;
    s.DbGeneration = 3;
    s.Mode = 1;
    s.Key = {2, 30};
    s.Name = "Vazba";
    s.Props.Load({Link(5, 101), Link(6, 102), Link(7, 103)});
    s.Props.Remove(0);
    s.Props[1].Data.Data = "1";
    s.Props.MarkChanged(1);
    s.Props.Remove(s.Props.Add(Link(0, 104)));  // added and removed: no trace
    s.Props.Add(Link(5, 101));                   // removed and re-added: no trace
    s.Themes = {{{1, 401}, true, cmLoaded}, {{1, 402}, true, cmLoaded}};
    CheckThemeRow(s.Themes, 0, false);
    CheckThemeRow(s.Themes, 1, false);
    CheckThemeRow(s.Themes, 1, true);
    const std::string doc = RelationDocument(s);
    EXPECT_EQ(RelEval(doc, "count(//PROPS_DELETED | //PROPS_INSERTED | //R[PROPERTIES_ID=104])"), "0");
    EXPECT_EQ(RelEval(doc, "count(/DATASET/R/PROPS_UPDATED/R[PROPERTIES_ID=102 and RELATIONS_ID=30 and DATA='1'])"), "1");
    EXPECT_EQ(RelEval(doc, "count(/DATASET/R/THEMES_DELETED/R[THEMES_ID=401 and RELATIONS_DB=2 and RELATIONS_ID=30])"),
              "1");
    EXPECT_EQ(RelEval(doc, "count(//THEMES_INSERTED | //R[THEMES_ID=402])"), "0");
    EXPECT_EQ(RelEval(doc, "concat(/DATASET/R/RPL_GUID_DB, ',', /DATASET/R/RPL_GUID_ID)"), "2,30");
    // The 3.x table has no array or required flag; a row naming one is refused.
    EXPECT_EQ(RelEval(doc, "count(/DATASET/R/FLAG_ARRAY | /DATASET/R/FLAG_EMPTY)"), "0");
}

TEST(RelationEditorDocument, StoredLinkRemovedOn4xNamesTheLink) {
    TRelationEditState s;
    s.Mode = 1;
    s.Key = {1, 30};
    s.Name = "V";
    s.FlagArray = 12;  // stored out of range: the default
    s.Props.Load({Link(5, 101)});
    s.Props.Remove(0);
    const std::string doc = RelationDocument(s);
    EXPECT_EQ(RelEval(doc, "count(/DATASET/R/PROPS_DELETED/R[RPROP_ID=5 and PROPERTY_ID=101 and RELATION_ID=30])"), "1");
    EXPECT_EQ(RelEval(doc, "string(/DATASET/R/FLAG_ARRAY)"), "0");
}

}  // namespace
}  // namespace kx
