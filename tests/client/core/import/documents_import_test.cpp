// The documents import's walk of a folder tree, its file masks and the
// script of one entry.
#include <gtest/gtest.h>

#include <cmath>

#include "client/core/import/documents_import.h"
#include "common/text/code_pages.h"
#include "common/xml/xml_document.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// The mask has to cover the whole name and ignores case: report.TXT fits *.txt, but x.tmpl fails
// *.tmp because of its last letter. *.* asks for a real dot, so README fails it, while a lone *
// takes even an empty name. A set holds single characters or a range, and a leading ! turns it
// round, so d1.csv fails [a-c]?.csv and fits [!a-c]?.csv.
TEST(DocumentsImportMasks, MatchTheWholeNameWithSetsAndWantADotForStarDotStar) {
    struct {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"report.TXT", "*.txt", true},   {"README", "*.*", false},      {"a.b.c", "*.*", true},
        {"x.tmp", "*.tmp", true},        {"x.tmpl", "*.tmp", false},    {"~$x.doc", "*.~*", false},
        {"x.~doc", "*.~*", true},        {"b1.csv", "[abc]?.csv", true}, {"d1.csv", "[a-c]?.csv", false},
        {"d1.csv", "[!a-c]?.csv", true}, {"[x].csv", "[x.csv", false},  {"", "*", true},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchesDocumentMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

// The flag decides what blank text means. With true it yields *.*, so a blank include list takes
// files with a dot in the name; with false it yields no masks, so a blank exclude list leaves
// nothing out.
TEST(DocumentsImportMasks, ItemsAreSplitByCommasOrBlanksAndBlankIncludesTakeAll) {
    EXPECT_EQ(DocumentMasks("*.doc *.pdf", true), (std::vector<std::string>{"*.doc", "*.pdf"}));
    EXPECT_EQ(DocumentMasks("*.doc,*.pdf", true), (std::vector<std::string>{"*.doc", "*.pdf"}));
    EXPECT_EQ(DocumentMasks("\"my file.*\",*.x", true), (std::vector<std::string>{"my file.*", "*.x"}));
    EXPECT_EQ(DocumentMasks("  ", true), (std::vector<std::string>{"*.*"}));
    EXPECT_TRUE(DocumentMasks("", false).empty());
}

class DocumentsImportWalk : public ::testing::Test {
protected:
    void SetUp() override {
        // skip.tmp and skip.log meet the excludes, noext has no dot, and .hidden.txt and .secret
        // are hidden. empty/ holds nothing but an excluded file and void/ nothing at all, so
        // neither may appear as a folder entry.
        for (const char* file : {"top.txt", "skip.tmp", "noext", ".hidden.txt", "a/one.txt", "a/b/two.doc",
                                 "a/b/c/skip.log", "empty/x.tmp", ".secret/in.txt", "Z/last.txt"})
            test::WriteFile(dir / file, "x");
        std::filesystem::create_directories(dir / "void");
        // The closing slash counts: Relative cuts root.size() characters off the front of an
        // entry, and without it the results would start with a slash.
        root = dir.str() + "/";
    }
    std::vector<std::string> Relative(const TDocumentList& list) const {
        std::vector<std::string> entries;
        for (const std::string& entry : list.Entries) entries.push_back(entry.substr(root.size()));
        return entries;
    }
    test::TempDir dir;
    std::string root;
    const std::vector<std::string> exclude = DocumentMasks("*.tmp,*.~*,*.log,*.prn", false);
};

TEST_F(DocumentsImportWalk, FoldersComeOnlyWithFilesTakenAndPrecedeTheirContents) {
    std::vector<std::string> walked;
    const TDocumentList list =
        BuildDocumentList(root, true, {"*.*"}, exclude, [&](const std::string& f) { walked.push_back(f); });
    // Files and folders are sorted together without regard to case: a/, top.txt, Z/. A byte-wise
    // sort would put Z/ first. a/b/c/ is absent because its one file is excluded, and noext
    // because *.* wants a dot.
    EXPECT_EQ(Relative(list),
              (std::vector<std::string>{"a/", "a/b/", "a/b/two.doc", "a/one.txt", "top.txt", "Z/", "Z/last.txt"}));
    EXPECT_EQ(list.FolderCount, 3);
    EXPECT_EQ(list.FileCount(), 4);
    // Hidden folders are not even walked.
    for (const std::string& folder : walked) EXPECT_EQ(folder.find(".secret"), std::string::npos) << folder;
}

TEST_F(DocumentsImportWalk, WithoutSubfoldersOnlyTheRootsFilesAndNoFolders) {
    const TDocumentList list = BuildDocumentList(root, false, {"*"}, exclude);
    EXPECT_EQ(Relative(list), (std::vector<std::string>{"noext", "top.txt"}));
    EXPECT_EQ(list.FolderCount, 0);
    EXPECT_TRUE(BuildDocumentList(root + "missing/", true, {"*.*"}, exclude).Entries.empty());
}

TEST_F(DocumentsImportWalk, OnlyTheFirstMatchingIncludeIsWeighedAgainstTheExcludes) {
    // "*.log" takes skip.log first; the exclude *.log then leaves it out although "*" would take it.
    const TDocumentList list = BuildDocumentList(root + "a/b/c/", true, {"*.log", "*"}, exclude);
    EXPECT_TRUE(list.Entries.empty());
}

TEST_F(DocumentsImportWalk, TheFileDateIsItsCreationAndZeroOnceItHasGone) {
    const double date = DocumentFileDate(root + "top.txt");
    // A date is a day number with the time as its fraction. 40000 falls in July 2009, so a file
    // just written must lie above it.
    EXPECT_GT(date, 40000.0);
    // Multiplying by 86400 turns days into seconds. The comparison has no tolerance, so a
    // left-over fraction of a second would fail it.
    EXPECT_EQ(date, std::floor(date * 86400 + 0.5) / 86400);  // whole seconds
    EXPECT_EQ(DocumentFileDate(root + "gone.txt"), 0);
}

// The script as the server reads it: windows-1250 XML.
std::string ScriptUtf8(const std::string& script) { return Cp1250ToUtf8(script); }

TEST(DocumentsImportScript, NamesAndPathsGoAsElementTextAndArriveUnchanged) {
    TDocumentsSetup setup;
    setup.generation = 4;
    setup.sol = 1;
    setup.target = {1, 50};
    setup.classKey = {1, 100};
    setup.property = {1, 200};
    TDocumentScriptEntry entry;
    // The name gathers what could break a script: a quote, the ]]> that ends a CDATA section, $RID
    // which is also the script's variable, angle brackets, and a letter outside ASCII that
    // windows-1250 can hold.
    entry.name = "it's ]]> $RID <č>";
    entry.path = "/d/it's ]]> $RID <č>.txt";
    entry.parent = setup.target;
    entry.fileDate = 46000.0;  // midnight: the date alone
    // Day 46000 is 2025-12-09 and .5 is noon, so this one is written with its time, 12:00:00.
    entry.importDate = 46000.5;
    std::string writes, error;
    ASSERT_TRUE(DocumentWrites(setup, entry, writes, error)) << error;
    const std::string text = ScriptUtf8(writes);
    EXPECT_EQ(text.substr(0, 45), "<?xml version=\"1.0\" encoding=\"windows-1250\"?>");
    EXPECT_NE(text.find("<OBJECT_WRITES sol=\"1\"><NEW_OBJECT var=\"RID\" parent=\"50\" class=\"1,100\">"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<SET_VALUE object=\"$RID\" property=\"-16\"><DATA>2025-12-09</DATA></SET_VALUE>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<SET_VALUE object=\"$RID\" property=\"-3\"><DATA>2025-12-09 12:00:00</DATA></SET_VALUE>"),
              std::string::npos);
    // No name or path in an attribute: the parsed element texts hold them whole.
    const XmlDocument doc = XmlDocument::LoadMemory(writes);
    for (const XmlNode& node : doc.select("//*"))
        for (const auto& [name, value] : node.attributes()) EXPECT_EQ(value.find("it's"), std::string::npos) << value;
    EXPECT_EQ(doc.evalString("string(//NEW_OBJECT/NAME)"), entry.name);
    EXPECT_EQ(doc.evalString("string(//SET_VALUE[@property='200']/DATA)"), entry.path);
}

TEST(DocumentsImportScript, FoldersTakeTheFolderClassAndNoParentIsTheTopLevel) {
    TDocumentsSetup setup;
    setup.sol = 7;
    setup.classKey = {7, 100};
    TDocumentScriptEntry entry;
    entry.folder = true;
    entry.name = "sub";
    std::string script, error;
    ASSERT_TRUE(DocumentWrites(setup, entry, script, error));
    EXPECT_NE(script.find("<NEW_OBJECT var=\"RID\" parent=\"\" class=\"7,-1\"><NAME>sub</NAME></NEW_OBJECT>"),
              std::string::npos)
        << script;
    // The entry has no path or dates and the setup no property, so creating the object is the
    // whole script.
    EXPECT_EQ(script.find("SET_VALUE"), std::string::npos);
    // A 3.x database keeps its script.
    setup.generation = 3;
    entry.parent = {2, 9};
    ASSERT_TRUE(DocumentScript(setup, entry, script, error));
    EXPECT_NE(script.find("select RPL_GUID_DB as RDB, RPL_GUID_ID as RID from make_new_object(2,9,2,1,:N,NULL)"),
              std::string::npos);
    entry.folder = false;
    setup.property = {2, 30};
    ASSERT_TRUE(DocumentScript(setup, entry, script, error));
    // The first statement names its result columns RDB and RID, and the file's property is then
    // set through $RDB and $RID.
    EXPECT_NE(script.find("where objects_db=$RDB and objects_id=$RID and properties_db=2 and properties_id=30"),
              std::string::npos);
}

TEST(DocumentsImportScript, ANameWindows1250CannotHoldIsAnError) {
    TDocumentsSetup setup;
    TDocumentScriptEntry entry;
    entry.name = "日本";
    entry.path = "/d/日本.txt";
    std::string script, error;
    EXPECT_FALSE(DocumentWrites(setup, entry, script, error));
    EXPECT_FALSE(error.empty());
    setup.generation = 3;
    // Clearing the text keeps the message of the first call from satisfying the check on the
    // second.
    error.clear();
    EXPECT_FALSE(DocumentScript(setup, entry, script, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace kx
