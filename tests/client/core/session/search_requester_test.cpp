// The search requester: the parameter text of every page, reading answers,
// paging, failures, the last search result file and remembered settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/core/session/search4_cmm.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/text/param_list.h"
#include "requester_harness.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

// The shared starting point of several tests: any-word matching in name and note, with every other
// setting at its default.
TSearchSettings AnyNameNote(std::string text) {
    TSearchSettings s;
    s.Text = std::move(text);
    s.Match = smAny;
    s.Name = true;
    s.Note = true;
    return s;
}

// One row of the table: the inputs of SearchParams and the exact text expected. The label in what
// is printed on a mismatch, since all rows run in one loop.
struct ParamsCase {
    const char* what;
    TSearchSettings settings;
    int pageIndex, pageSize;
    bool startWith, caseSensitive;
    const char* expected;
};

TEST(SearchRequesterTest, ParameterTextsAsTable) {
    // The settings hold pointers to these keys, so the keys must live as long as the table. A
    // class is written with both numbers, "class=5,7", but a relation or property with its second
    // number alone: {3, 44} becomes "relation=44".
    static const TMatchKey classKey{{5, 7}, 0, "cls"};
    static const TMatchKey relKey{{3, 44}, 0, "rel"};
    static const TMatchKey propKey{{3, 55}, 0, "prop"};
    TSearchSettings page2 = AnyNameNote("abc");
    page2.RecycleBin = true;
    page2.ClassKey = &classKey;
    // The copy is taken after the class key and the recycle bin are set, so guid differs from
    // page2 in one flag. Name and note stay on, and scope=guid must replace them.
    TSearchSettings guid = page2;
    guid.Guid = true;
    // No scope flag is set here, which must come out as scope=label rather than an empty scope.
    TSearchSettings none;
    none.Text = "abc";
    none.Match = 7;  // anything else counts as all
    TSearchSettings quote = none;
    // The text tries to close its own quotes and add a parameter. Doubling the inner quotes keeps
    // it one value: x" becomes x"" in the output.
    quote.Text = "x\",SOL_ID=5,\"y";
    TSearchSettings every = none;
    every.Match = smExact;
    every.Name = every.Label = every.Note = every.Properties = every.Relations = true;
    every.Detailed = true;
    every.RelationKey = &relKey;
    every.PropertyKey = &propKey;
    // maxrecs holds the rows to skip and then the page size. Index 1 with 300 rows gives 300,300
    // and index 2 with 100 rows gives 200,100; the first page skips nothing and writes the size
    // alone.
    const ParamsCase cases[] = {
        {"page 2 of 300", page2, 1, 300, false, false,
         R"("maxrecs=300,300","text=abc",match=any,"scope=name,note",recycle_bin=1,"class=5,7",SOL_ID=17,Case=0)"},
        {"first page", page2, 0, 300, false, false,
         R"("maxrecs=300","text=abc",match=any,"scope=name,note",recycle_bin=1,"class=5,7",SOL_ID=17,Case=0)"},
        {"guid wins", guid, 0, 100, false, false,
         R"("maxrecs=100","text=abc",match=any,scope=guid,recycle_bin=1,"class=5,7",SOL_ID=17,Case=0)"},
        {"no scope", none, 2, 100, true, true,
         R"("maxrecs=200,100","text=abc",match=all,scope=label,SOL_ID=17,StartWith=1,Case=1)"},
        {"quote stays in its pair", quote, 0, 100, false, false,
         R"("maxrecs=100","text=x"",SOL_ID=5,""y",match=all,scope=label,SOL_ID=17,Case=0)"},
        {"every flag", every, 0, 100, false, false,
         R"("maxrecs=100","text=abc",match=exact,"scope=name,label,note,properties,relations",detailed=1,)"
         R"("relation=44","property=55",SOL_ID=17,Case=0)"},
    };
    for (const ParamsCase& c : cases)
        EXPECT_EQ(SearchParams(c.settings, c.pageIndex, c.pageSize, "17", c.startWith, c.caseSensitive), c.expected)
            << c.what;
}

TEST(SearchRequesterTest, AQuotedTextReadsBackAsOnePair) {
    const std::string params = SearchParams(AnyNameNote("x\",SOL_ID=5,\"y"), 0, 100, "17", false, false);
    // The text is read back with the parameter parser, so writer and reader are checked against
    // each other and not just against a fixed string.
    const StringList items = ParseParamsText(params);
    EXPECT_EQ(ParamValue(items, "text"), "x\",SOL_ID=5,\"y");
    EXPECT_EQ(ParamValue(items, "SOL_ID"), "17");
    int solIds = 0;
    // Each comparison adds 1 or 0, so the sum counts the items that begin with SOL_ID=. One means
    // the copy inside the search text did not become an item of its own.
    for (const std::string& item : items) solIds += item.rfind("SOL_ID=", 0) == 0;
    EXPECT_EQ(solIds, 1);
}

// An answer of n rows (ids from first).
std::string Answer(int n, int first = 1) {
    // The ids run upward from first, so a second page can continue the numbering: Answer(99, 101)
    // holds 101 to 199.
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SEARCH>";
    for (int i = 0; i < n; ++i)
        out << "<O id=\"" << first + i << "\" pid=\"3\" ico=\"9\" class=\"17,4\"><NAME>Obj " << first + i
            << "</NAME></O>";
    out << "</SEARCH>";
    return out.str();
}

class SearchRequesterPaging : public ::testing::Test {
protected:
    void SetUp() override {
        search.SetConnection(&harness.rec);
        search.SolId = "17";
        search.OnFinished = [this](TBaseDataCMM&) { ++finished; };
        search.SetSearch(AnyNameNote("abc"));
    }
    // The harness is declared before the requester that points to its record, so the record is
    // destroyed after the requester.
    test::RequesterHarness harness;
    // The page size is 100. The row counts in the answers below are chosen around it.
    TSearch4CMM search{100};
    int finished = 0;
};

TEST_F(SearchRequesterPaging, AFullPageAsksForMoreAShortOneEndsIt) {
    search.Execute();
    ASSERT_EQ(harness.sent.size(), 1u);
    EXPECT_EQ(harness.Last().Command, "search");
    // 100 rows fill the page exactly, so the requester can't know whether more follow and must
    // leave Complete false.
    harness.AnswerStream(Answer(100));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(search.Complete);
    EXPECT_EQ(search.Rows.size(), 100u);
    ASSERT_TRUE(search.SearchNextPage());
    // The first 19 characters run through the quote that opens the next pair. They show that the
    // second page skips the 100 rows already read.
    EXPECT_EQ(harness.Last().Params.substr(0, 19), "\"maxrecs=100,100\",\"");
    // 99 rows are fewer than the page size, which ends the search. They are appended to the first
    // 100, so index 150 holds id 151.
    harness.AnswerStream(Answer(99, 101));
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(search.Complete);
    EXPECT_EQ(search.Rows.size(), 199u);
    EXPECT_EQ(search.Rows[150].ID, 151);
    EXPECT_FALSE(search.SearchNextPage());
    EXPECT_EQ(harness.sent.size(), 2u);
    EXPECT_EQ(search.State, rsIdle);
}

TEST_F(SearchRequesterPaging, RowsReadTheirAttributesAndDetail) {
    search.Execute();
    // The root is R and the second row is X instead of O, so rows are not recognised by those
    // names. Single quotes and an empty DATA_TO must be readable as well.
    harness.AnswerStream(
        "<R><O id='5' pid='2' ico='8' class='17,44'><NAME>Žluťoučký</NAME><STATE_FLAG>1</STATE_FLAG>"
        "<DETAIL_INFO><PROP id='71' kind='2'><NAME>Barva</NAME><DATA>modrá</DATA><DATA_TO/><EXTENSION>x</EXTENSION>"
        "</PROP><REL id='81' target_id='9'><RNAME>patří</RNAME><TNAME>Firma</TNAME></REL></DETAIL_INFO></O>"
        "<X id='6'><STATE_FLAG>ne</STATE_FLAG></X></R>");
    ASSERT_EQ(search.Rows.size(), 2u);
    const TSearchObjData& a = search.Rows[0];
    EXPECT_EQ(a.SolId, 17);
    EXPECT_EQ(a.ID, 5);
    EXPECT_EQ(a.ParentID, 2);
    EXPECT_EQ(a.IconID, 8);
    EXPECT_EQ(a.ClassKey.DbID, 17);
    EXPECT_EQ(a.ClassKey.ID, 44);
    EXPECT_EQ(a.Name, "Žluťoučký");
    EXPECT_EQ(a.StateFlag, 1);
    ASSERT_EQ(a.Props.size(), 1u);
    EXPECT_EQ(a.Props[0].ID, 71);
    EXPECT_EQ(a.Props[0].Kind, 2);
    EXPECT_EQ(a.Props[0].Data, "modrá");
    EXPECT_EQ(a.Props[0].Extension, "x");
    ASSERT_EQ(a.Rels.size(), 1u);
    EXPECT_EQ(a.Rels[0].TargetID, 9);
    EXPECT_EQ(a.Rels[0].RelationName, "patří");
    EXPECT_EQ(a.Rels[0].TargetName, "Firma");
    // "ne" is not a number and reads as 0 without failing the whole answer.
    EXPECT_EQ(search.Rows[1].StateFlag, 0);
    EXPECT_TRUE(search.Complete);
}

TEST_F(SearchRequesterPaging, AFailedSearchEndsIdleWithItsText) {
    search.Execute();
    // A text reply in place of the stream must still finish the search: OnFinished runs once, and
    // the text after the event name becomes ErrorText.
    harness.AnswerText("commandFail", "Search failed: no such solution");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(search.State, rsIdle);
    EXPECT_EQ(search.ErrorText, "Search failed: no such solution");
    EXPECT_TRUE(search.Rows.empty());
}

TEST_F(SearchRequesterPaging, ADamagedAnswerEndsIdleAndKeepsComplete) {
    search.Execute();
    harness.AnswerStream(Answer(100));
    ASSERT_TRUE(search.SearchNextPage());
    // The elements are not closed, so the second page can't be parsed. The 100 rows of the first
    // page stay, and the search does not count as complete.
    harness.AnswerStream("<R><O id='1'>");
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(search.State, rsIdle);
    EXPECT_FALSE(search.ErrorText.empty());
    EXPECT_FALSE(search.Complete);
    EXPECT_EQ(search.Rows.size(), 100u);
}

TEST_F(SearchRequesterPaging, ExecuteWhileBusyIsAnErrorAndCancelClears) {
    search.Execute();
    // A second Execute while an answer is outstanding throws. Cancel then makes the requester idle
    // without waiting for that answer.
    EXPECT_THROW(search.Execute(), ERequesterError);
    search.Cancel();
    EXPECT_EQ(search.State, rsIdle);
    EXPECT_TRUE(search.Rows.empty());
    EXPECT_EQ(search.PageIndex, 0);
}

class SearchRequesterFiles : public SearchRequesterPaging {
protected:
    void SetUp() override {
        // The base set-up connects the requester first. The folder must exist because the check
        // script is written into it, and an output stream does not create folders.
        SearchRequesterPaging::SetUp();
        InitClientFolders();
        std::filesystem::create_directories(ClientFolders().DesktopsFolder);
    }
    test::TestFolderRoots roots;
};

TEST_F(SearchRequesterFiles, TheResultFileReadsWithConfigparserAndGoesForNoRows) {
    search.Execute();
    harness.AnswerStream(Answer(3));
    ASSERT_TRUE(search.SaveResultToFile());
    const std::string file = search.ResultFileName();
    ASSERT_TRUE(std::filesystem::exists(file));
    // The name is built from server, alias and solution id: srv, demo and 17.
    EXPECT_EQ(std::filesystem::path(file).filename().string(), "srv_demo 17.src");
    // Key names are compared with their case, so the script switches off the lower-casing
    // configparser does by default, and interpolation so that percent signs stay plain text.
    // Section 1 is the second row: id 2 with parent 3, class 17,4 and icon 9.
    const std::string script =
        "import configparser,sys\n"
        "c=configparser.ConfigParser(interpolation=None);c.optionxform=str;c.read(sys.argv[1],encoding='utf-8')\n"
        "assert c.sections()==['0','1','2'],c.sections()\n"
        "s=c['1'];assert (s['KeyDB'],s['KeyID'],s['Name'],s['cKeyDB'],s['cKeyID'],s['iKeyDB'],s['iKeyID'],"
        "s['state'])==('17','2','Obj 2','17','4','17','9','0'),dict(s)\n";
    const std::string scriptFile = (std::filesystem::path(ClientFolders().DesktopsFolder) / "check.py").string();
    // The temporary stream closes at the end of this statement, so the script is completely on
    // disk before python3 starts.
    std::ofstream(scriptFile) << script;
    // A failed assert ends Python with a nonzero code, so comparing with 0 checks both that the
    // file can be read and what it holds. python3 has to be on the path.
    EXPECT_EQ(std::system(("python3 '" + scriptFile + "' '" + file + "'").c_str()), 0);

    search.Cancel();
    search.Execute();
    // With no rows, saving still reports success but removes the earlier file, so an old result
    // can't be taken for the current one.
    harness.AnswerStream(Answer(0));
    ASSERT_TRUE(search.SaveResultToFile());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SearchRequesterFiles, SettingsComeBackUnderTheirPrefix) {
    TSearchSettings s = AnyNameNote("hledat");
    s.Guid = true;
    s.RecycleBin = true;
    search.SetSearch(s);
    search.CaseSensitive = true;
    search.SaveOptions("LastObjSearch");
    const TIniDocument ini =
        TIniDocument::Load((std::filesystem::path(ClientFolders().DesktopsFolder) / "_Last_.dsk").string());
    // The section name joins the prefix with server, alias and solution id, which keeps the
    // settings of different databases and solutions apart.
    EXPECT_EQ(ini.ReadString("Special.LastObjSearch.srv_demo_17", "text", ""), "hledat");

    // A second requester with the same connection and solution id looks in the same section, so
    // what it gets must have come through the file.
    TSearch4CMM other(100);
    other.SetConnection(&harness.rec);
    other.SolId = "17";
    other.StartWith = true;  // not stored before: the current value stays
    other.LoadOptions("LastObjSearch");
    EXPECT_EQ(other.Settings.Text, "hledat");
    EXPECT_EQ(other.Settings.Match, smAny);
    EXPECT_TRUE(other.Settings.Name && other.Settings.Note && other.Settings.Guid && other.Settings.RecycleBin);
    EXPECT_FALSE(other.Settings.Label || other.Settings.Properties || other.Settings.Detailed);
    EXPECT_TRUE(other.CaseSensitive);
    EXPECT_FALSE(other.StartWith);  // stored as false by SaveOptions
}

}  // namespace
}  // namespace kx
