// The solution library's documents: the description read into lists, the
// check rules over them, and the selection and scheme documents written back
// (read with xmllint --xpath), with their parameter texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "client/core/library/library_checks.h"
#include "client/core/library/library_documents.h"
#include "common/text/param_list.h"
#include "library_fixture.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Returns the index of the first item with that name, or -1. Indexes are also how the lists refer
// to one another, as in Parent, ImageIndex and Target, so the result can be compared with those
// fields directly.
template <typename T>
int Named(const std::vector<TLibItem<T>>& items, const std::string& name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Data.Name == name) return static_cast<int>(i);
    return -1;
}

// A name alone is not enough here: "Firmy" exists once without a user and once for EVA. Folders
// sit in the same list and are passed over by their node type.
int TemplateNamed(const TLibraryDescription& d, const std::string& name, const std::string& user) {
    for (size_t i = 0; i < d.Templates.size(); ++i)
        if (d.Templates[i].Data.Node == TLibTemplateNode::Template && d.Templates[i].Data.Item.Header.Name == name &&
            d.Templates[i].Data.Item.Storage.User == user)
            return static_cast<int>(i);
    return -1;
}

// What xmllint --xpath gives for the document.
std::string XPath(const std::string& document, const std::string& xpath) {
    test::TempDir dir;
    const std::string file = (dir.path() / "doc.xml").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // xmllint opens it.
    std::ofstream(file, std::ios::binary) << document;
    // The expression stands in single quotes for the shell and therefore must not contain one
    // itself. Error output is joined to the result, so a bad path or document shows up in the
    // failed comparison.
    const std::string command = "xmllint --xpath '" + xpath + "' " + file + " 2>&1";
    std::string out;
    // When the command cannot be started the result stays empty.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        pclose(p);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

class LibraryDocuments : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: checks keeps working on this very d,
    // and the two indexes below are looked up in it, so d has to come first. The tests change rows
    // through checks and read the outcome from d.
    TLibraryDescription d = ReadLibraryDescription(test::GoldenLibrary());
    TLibraryChecks checks{d};
    int firma = Named(d.Classes, "Firma"), subjekt = Named(d.Classes, "Subjekt");
};

TEST_F(LibraryDocuments, TheGoldenDescriptionFillsEveryList) {
    EXPECT_EQ(d.Themes.size(), 2u);
    EXPECT_EQ(d.Themes[0].Data.Name, "Archiv");  // sorted by name
    ASSERT_EQ(d.Classes.size(), 3u);
    // Parent is an index into the same list, with -1 for a class at the top.
    EXPECT_EQ(d.Classes[firma].Parent, subjekt);
    EXPECT_EQ(d.Classes[Named(d.Classes, "Sirotek")].Parent, -1) << "a parent that is not listed makes a top-level class";
    EXPECT_EQ(d.Classes[firma].Data.ImageIndex, Named(d.Icons, "Firma"));
    ASSERT_EQ(d.ClassProps.size(), 2u);
    EXPECT_EQ(d.ClassProps[0].Data.Target, Named(d.Properties, "Telefon"));
    EXPECT_EQ(d.RelationProps[0].Data.Target, Named(d.Properties, "Od"));
    EXPECT_NE(TemplateNamed(d, "Karta firmy", ""), -1);
    EXPECT_NE(TemplateNamed(d, "Firmy", "EVA"), -1);
    const int query = TemplateNamed(d, "Firmy", "EVA");
    // Folders and templates share one list and are chained by Parent: Firmy lies in Seznamy, which
    // lies in Obchod.
    const int folder = d.Templates[query].Parent;
    ASSERT_GE(folder, 0);
    EXPECT_EQ(d.Templates[folder].Data.Caption, "Seznamy");
    EXPECT_EQ(d.Templates[d.Templates[folder].Parent].Data.Caption, "Obchod");
    ASSERT_EQ(d.AddOns.size(), 2u);
    EXPECT_EQ(d.AddOns[0].Data.Name, "Nástroj");
    EXPECT_TRUE(d.AddOns[1].Data.Shortcut);
    ASSERT_EQ(d.Schemes.size(), 1u);
    ASSERT_EQ(d.Schemes[0].Data.Templates.size(), 2u);
    EXPECT_EQ(d.Schemes[0].Data.Templates[0].Kind, tkQuery);
    EXPECT_EQ(d.Schemes[0].Data.Templates[1].Kind, tkNone) << "an unknown extension gives kind 0";
}

// Malformed XML reads as no description at all; the wizard goes on with empty lists.
TEST_F(LibraryDocuments, ABrokenOrPartialDescriptionLeavesTheMissingListsEmpty) {
    // The THEMES part is complete here, but the unclosed CLASSES spoils the whole document, so the
    // theme is not taken over either.
    const TLibraryDescription broken = ReadLibraryDescription("<DATASET><THEMES><R><NAME>A</NAME></R></THEMES><CLASSES>");
    EXPECT_TRUE(broken.Themes.empty() && broken.Classes.empty());
    // This document is well formed and just lacks most lists, which then come out empty.
    const TLibraryDescription noSchemes = ReadLibraryDescription("<DATASET><THEMES/></DATASET>");
    EXPECT_TRUE(noSchemes.Schemes.empty() && noSchemes.Objects.empty());
}

TEST_F(LibraryDocuments, ACheckedSubclassChecksItsParentsLinksIconsAndTemplates) {
    // One call spreads in several directions: up to the parent class, to the links, and through
    // them to the relations and properties they point to, and on to the icon and the template with
    // its folder.
    checks.SetClass(firma, true);
    EXPECT_TRUE(d.Classes[subjekt].Checked);
    for (const auto* links : {&d.ClassProps, &d.ClassRels, &d.ClassThemes})
        for (const auto& link : *links) EXPECT_TRUE(link.Checked);
    EXPECT_TRUE(d.Relations[Named(d.Relations, "Zaměstnanec")].Checked);
    EXPECT_TRUE(d.Properties[Named(d.Properties, "Telefon")].Checked);
    EXPECT_TRUE(d.Properties[Named(d.Properties, "Od")].Checked);
    EXPECT_TRUE(d.Icons[Named(d.Icons, "Firma")].Checked);
    // An icon that no checked class uses is left alone.
    EXPECT_FALSE(d.Icons[Named(d.Icons, "Volná")].Checked);
    const int form = TemplateNamed(d, "Karta firmy", "");
    EXPECT_TRUE(d.Templates[form].Checked);
    EXPECT_TRUE(d.Templates[d.Templates[form].Parent].Checked) << "its folder";
    // The icon a checked class uses stays.
    EXPECT_FALSE(checks.SetIcon(Named(d.Icons, "Firma"), false));
    EXPECT_TRUE(d.Icons[Named(d.Icons, "Firma")].Checked);
    // Unchecking the parent unchecks the subclass and its links.
    checks.SetClass(subjekt, false);
    EXPECT_FALSE(d.Classes[firma].Checked);
    EXPECT_FALSE(d.ClassProps[0].Checked);
}

TEST_F(LibraryDocuments, OnlyMainThemesRefusesALinkToAnUncheckedTheme) {
    // The option is set before the class is checked, because checking a class would otherwise
    // check its theme links as well.
    checks.OnlyMainThemes = true;
    checks.SetClass(firma, true);
    // The class itself is checked; its theme link stays out because the theme is not checked.
    // Checking the theme below makes the same link acceptable.
    EXPECT_FALSE(d.ClassThemes[0].Checked);
    EXPECT_FALSE(checks.SetLink(TLibLinkList::ClassThemes, 0, true));
    checks.SetTheme(Named(d.Themes, "Obchod"), true);
    EXPECT_TRUE(checks.SetLink(TLibLinkList::ClassThemes, 0, true));
    // A link of an unchecked owner is refused whatever the option.
    checks.SetClass(subjekt, false);
    EXPECT_FALSE(checks.SetLink(TLibLinkList::ClassProps, 0, true));
}

TEST_F(LibraryDocuments, ASchemePicksTemplatesByKindLocationAndUser) {
    d.Schemes[0].Checked = true;
    // Setting the flag on the scheme selects nothing by itself; its classes, templates and add-ons
    // are checked by this call.
    checks.ApplySchemes();
    EXPECT_TRUE(d.Classes[subjekt].Checked);
    // Checking goes from a class up to its parent and not down, so the subclass Firma stays
    // unchecked.
    EXPECT_FALSE(d.Classes[firma].Checked);
    EXPECT_TRUE(d.Templates[TemplateNamed(d, "Firmy", "")].Checked);
    EXPECT_FALSE(d.Templates[TemplateNamed(d, "Firmy", "EVA")].Checked) << "another user's template";
    EXPECT_TRUE(d.AddOns[Named(d.AddOns, "Nástroj")].Checked) << "add-ons by location, case ignored";
    const auto summary = checks.ReadySummary();
    ASSERT_FALSE(summary.empty());
    // The summary is a list of label and count pairs. The single class is Subjekt, the one the
    // scheme picked.
    EXPECT_EQ(summary[0], (std::pair<std::string, int>("TLIB_READY_CLASSES", 1)));
}

TEST_F(LibraryDocuments, TheSelectionNestsTheLinksOfEachCheckedRow) {
    checks.SetClass(firma, true);
    d.ClassThemes[0].Checked = true;
    std::string addOns;
    // The add-ons are checked directly in the description, without the rules of checks.
    d.AddOns[0].Checked = d.AddOns[1].Checked = true;
    const std::string doc = WriteSelectionDocument(d, &addOns);
    // The two rows are Firma and its parent Subjekt, which was checked along with it. The
    // unchecked Sirotek is not written.
    EXPECT_EQ(XPath(doc, "count(/DATASET/CLASSES/R)"), "2");
    EXPECT_EQ(XPath(doc, "count(/DATASET/CLASSES/R[RPL_GUID_ID=7]/CLASS_PROPS/R)"), "2");
    EXPECT_EQ(XPath(doc, "count(/DATASET/CLASSES/R[RPL_GUID_ID=6]/CLASS_THEMES/R)"), "0");
    // The order of the elements in a row is tested too: the theme links are its third child.
    EXPECT_EQ(XPath(doc, "name(/DATASET/CLASSES/R[RPL_GUID_ID=7]/*[3])"), "CLASS_THEMES");
    EXPECT_EQ(XPath(doc, "string(/DATASET/THEMES/R/RPL_GUID_ID)"), "1") << "the linked theme goes along";
    EXPECT_EQ(XPath(doc, "count(/DATASET/RELATIONS/R/RELATION_PROPS/R)"), "1");
    // The element is named after the kind of item, FORM or SHORTCUT, and the place it comes from
    // is an attribute.
    EXPECT_EQ(XPath(doc, "string(/DATASET/TEMPLATE_HEADERS/FORM/@location)"), "KartaFirmy");
    EXPECT_EQ(XPath(doc, "string(/DATASET/ADDONS/SHORTCUT/@location)"), "Obchod.sml");
    // The second result lists the checked add-ons in list order, each in quotes and separated by
    // commas, with the shortcut among them.
    EXPECT_EQ(addOns, "\"tool.sh\",\"Obchod.sml\"");
}

TEST_F(LibraryDocuments, TheSchemeKeepsItsNameAndANoteOnOneLine) {
    checks.SetClass(firma, true);
    const std::string doc = WriteSchemeDocument(d, "a \"b\", c", "první\r\ndruhá", "CZ");
    // Quotes and the comma in the name must survive being stored in an attribute. XPath returns
    // the unescaped value, so the text is compared as it was given.
    EXPECT_EQ(XPath(doc, "string(/SCHEME/@name)"), "a \"b\", c");
    // The CR and LF pair becomes one space, not two.
    EXPECT_EQ(XPath(doc, "string(/SCHEME/@note)"), "první druhá");
    EXPECT_EQ(XPath(doc, "count(/SCHEME/CLASS)"), "2");
    EXPECT_EQ(XPath(doc, "string(/SCHEME/TEMPLATE/@kind)"), "ifm");
    // Icons are written ahead of the classes.
    EXPECT_EQ(XPath(doc, "name(/SCHEME/*[1])"), "ICON");
}

TEST_F(LibraryDocuments, ParameterTextsKeepQuotesAndCommasInTheirPairs) {
    const struct {
        std::string text;
        StringList items;
    } cases[] = {
        {SchemeUploadParams("a \"b\", c", "CZ"), {"name=a \"b\", c", "langid=CZ"}},
        {ImportScriptParams("CZ", "Skript, 1", "a\r\nb"), {"langid=CZ", "mode=1", "dbsid=Skript, 1", "note=a b"}},
        {CompInfoParams("EN", true), {"langid=EN", "data=1"}},
        {ImportParams("CZ"), {"langid=CZ", "mode=1"}},
    };
    // The built text is split again and the items compared, so the test does not depend on how the
    // pairs are quoted. For example, the comma in "Skript, 1" must not start a new item: that text
    // gives four items, and its note "a\r\nb" comes back as "a b".
    for (const auto& c : cases) EXPECT_EQ(SplitCommaQuoted(c.text), c.items) << c.text;
}

}  // namespace
}  // namespace kx
