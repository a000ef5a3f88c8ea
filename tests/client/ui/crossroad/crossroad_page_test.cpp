// The crossroad page: which sources a build takes (as xmllint reads the
// document), the page as xsltproc makes it from that document, the file
// names of the pages and where they go.
#include <unistd.h>

#include <filesystem>

#include "client/ui/crossroad/crossroad_fixture.h"
#include "client/ui/crossroad/crossroad_page.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/xml/xml_utils.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"
#include "support/xmllint_xpath.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

class CrossRoadPage : public CrossRoadFolders {
protected:
    // The source document of a build, written where xmllint and xsltproc read it.
    fs::path WriteSourceDocument(int schemaVersion, int solId, const std::string& langId) {
        // Kept in the root and not in Help, so that the document never lies among the files it
        // lists.
        const fs::path file = roots_.root() / "files.xml";
        const std::string help = CommonHelpFolder();
        SaveXMLDocumentToFile(
            CrossRoadSourceDocument(ListCrossRoadSources(help, schemaVersion, solId, langId), help), file);
        return file;
    }
};

// One set of files in the Help folder and the sources a build for the given schema version and
// solution must take from it.
struct SourceCase {
    int schemaVersion;
    int solId;
    std::vector<std::string> files;
    std::string expected;  // the file names of the "file" elements, blank-separated
};

TEST_F(CrossRoadPage, CrossRoadSourcesFollowTheSolution) {
    const std::vector<std::string> four = {"0_common.crr", "7_sales.crr", "12_stock.crr", "readme.crr"};
    // With schema 4 a source counts when its leading number is 0 or the solution's, so 12_stock is
    // left out for solution 7, or when it carries the language, as CrossRoad_EN does for EN. With
    // schema 3 every .crr file is taken. The order is that of text, not of numbers: 12_stock comes
    // before 7_sales.
    const std::vector<SourceCase> cases = {
        {4, 7, four, "0_common.crr 7_sales.crr"},
        {3, 7, four, "0_common.crr 12_stock.crr 7_sales.crr readme.crr"},
        {4, 9, {"7_sales.crr", "CrossRoad_EN.crr", "readme.crr"}, "CrossRoad_EN.crr"},
        {4, 9, {"7_sales.crr", "x_1.crr", "notes.txt"}, ""},
    };
    for (const SourceCase& c : cases) {
        // Each case starts with an empty folder; files left by the previous one would be listed
        // too.
        fs::remove_all(Help());
        fs::create_directories(Help());
        for (const std::string& name : c.files) WriteFile(Help() / name, "<crossroad/>");
        const fs::path doc = WriteSourceDocument(c.schemaVersion, c.solId, "EN");
        std::string names;
        const std::string count = XmllintXPath(doc, "count(/files/file)");
        // XPath counts positions from 1, so the loop runs from 1 up to and including the count.
        for (int i = 1; i <= std::stoi(count); ++i) {
            const fs::path file = XmllintXPath(doc, "string(/files/file[" + std::to_string(i) + "])");
            EXPECT_EQ(file.parent_path(), Help());
            names += (names.empty() ? "" : " ") + file.filename().string();
        }
        EXPECT_EQ(names, c.expected) << "schema " << c.schemaVersion << ", solution " << c.solId;
        EXPECT_EQ(XmllintXPath(doc, "string(/files/helpdir)"), CommonHelpFolder());
        // helpdir has to come directly after the last file element. Without files it is the first
        // child, and name() of an empty node set gives an empty string.
        EXPECT_EQ(XmllintXPath(doc, "name(/files/helpdir/preceding-sibling::*[1])"),
                  c.expected.empty() ? "" : "file");
    }
}

TEST_F(CrossRoadPage, CrossRoadDocumentCarriesTheTexts) {
    const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
    UseCompiledFiles = false;
    LanguageManager().Initialize("Kartex4", langs, "*.xml", langs, "");
    ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
    AddSource("0_common.crr");
    const fs::path doc = WriteSourceDocument(4, 7, "CZ");
    // The document is on disk by now, so the shared language manager can drop the Czech texts
    // before the checks, and they don't carry over into later tests.
    LanguageManager().ClearTexts();
    EXPECT_EQ(XmllintXPath(doc, "string(/files/@applications_title)"), "Aplikace");
    EXPECT_EQ(XmllintXPath(doc, "string(/files/@solutions_title)"), "Řešení");
    // Two of the attributes are compared by their text above; the count covers the presence of the
    // rest.
    EXPECT_EQ(XmllintXPath(doc, "count(/files/@*)"), "5");
}

TEST_F(CrossRoadPage, CrossRoadPageIsTheStyleSheetsResult) {
    AddSources({"0_common.crr", "7_sales.crr", "12_stock.crr", "readme.crr"});
    std::string error, fileName;
    ASSERT_TRUE(BuildCrossRoadPage(4, 7, error, fileName)) << error;
    EXPECT_EQ(fileName, CommonHelpFolder() + "CrossRoad.htm");

    // BuildCrossRoadPage takes no language, so the document for the comparison is made with the
    // current one; another could choose different sources.
    const fs::path doc = WriteSourceDocument(4, 7, LanguageManager().GetLangID());
    // xsltproc applies the same style sheet to the same document on its own, which gives a result
    // to compare the whole page with.
    const ProcessResult expected =
        RunProcess({"xsltproc", ClientFolders().TemplatesFolder + "CrossRoad.xsl", doc.string()});
    ASSERT_EQ(expected.exitCode, 0) << expected.output;
    const std::string page = ReadFile(fileName);
    EXPECT_EQ(page, expected.output);
    // Equal pages could still both lack the right sources, so one that belongs to solution 7 and
    // one that doesn't are looked up by name.
    EXPECT_NE(page.find("app:click.system.7_sales"), std::string::npos) << page;
    EXPECT_EQ(page.find("12_stock"), std::string::npos) << page;
}

TEST_F(CrossRoadPage, CrossRoadBuildsLeaveNewPages) {
    AddSource("0_common.crr");
    // The first build leaves CrossRoad.htm, so the second has to pass over it and write
    // CrossRoad1.htm.
    for (int build = 0; build < 2; ++build) {
        std::string error, fileName;
        ASSERT_TRUE(BuildCrossRoadPage(4, 7, error, fileName)) << error;
    }
    EXPECT_EQ(FileNames(Help(), ".htm"), (std::vector<std::string>{"CrossRoad.htm", "CrossRoad1.htm"}));
}

TEST_F(CrossRoadPage, CrossRoadBuildWithoutHelpFolderOrSources) {
    // Both start with text in them, to show that the build clears them even when it makes no page.
    std::string error = "x", fileName = "x";
    // Having no sources is a success with an empty file name, so callers must check the name as
    // well as the result. A missing Help folder, below, is a failure.
    EXPECT_TRUE(BuildCrossRoadPage(4, 7, error, fileName));
    EXPECT_EQ(fileName, "");
    EXPECT_EQ(error, "");
    fs::remove_all(Help());
    EXPECT_FALSE(BuildCrossRoadPage(4, 7, error, fileName));
    EXPECT_EQ(fileName, "");
}

TEST_F(CrossRoadPage, CrossRoadBuildGivesUpAfterBoundedNames) {
    AddSource("0_common.crr");
    WriteFile(Help() / "CrossRoad.htm", "");
    // CrossRoad.htm is the first name and has no number, so the numbers 1 to
    // kMaxCrossRoadPageNames - 1 use up the rest. The build must then stop with an error and not
    // overwrite a page.
    for (int n = 1; n < kMaxCrossRoadPageNames; ++n) WriteFile(Help() / ("CrossRoad" + std::to_string(n) + ".htm"), "");
    std::string error, fileName;
    EXPECT_FALSE(BuildCrossRoadPage(4, 7, error, fileName));
    EXPECT_EQ(fileName, "");
    EXPECT_EQ(error, "ECrossRoadError: No crossroad page file could be written in " + CommonHelpFolder());
}

TEST_F(CrossRoadPage, CrossRoadBuildWithoutStyleSheetFails) {
    AddSource("0_common.crr");
    fs::remove(fs::path(ClientFolders().TemplatesFolder) / "CrossRoad.xsl");
    std::string error, fileName;
    EXPECT_FALSE(BuildCrossRoadPage(4, 7, error, fileName));
    // rfind with position 0 can match only at the start, so this tests the beginning of the
    // message and leaves the path after it open.
    EXPECT_EQ(error.rfind("ECrossRoadError: Cannot read the style sheet ", 0), 0u) << error;
    // The failed build must not leave an empty or partial page behind.
    EXPECT_TRUE(FileNames(Help(), ".htm").empty());
}

TEST_F(CrossRoadPage, CrossRoadPagesGoToTempWhenHelpIsReadOnly) {
    // Permission bits don't stop root from writing, so the folder could not be made read-only for
    // it.
    if (::geteuid() == 0) GTEST_SKIP() << "every folder is writable for root";
    AddSource("0_common.crr");
    fs::permissions(Help(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    std::string error, fileName;
    const bool built = BuildCrossRoadPage(4, 7, error, fileName);
    // Given back before the ASSERT, which would leave the test at once on failure; files in a
    // folder without write permission can't be deleted afterwards.
    fs::permissions(Help(), fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(built) << error;
    EXPECT_EQ(fileName, ClientFolders().TempFolder + "CrossRoad.htm");
}

}  // namespace
}  // namespace kx::test
