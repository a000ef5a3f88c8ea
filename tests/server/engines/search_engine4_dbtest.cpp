// The object search of 4.x databases on a real database: one OBJECT per
// object, rows and paging, rights, the parameter errors and the empty scope,
// name starts in any letter case and the index they are read through.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "filter_db_fixture.h"
#include "server/engines/filter_available_columns.h"
#include "server/engines/search_engine4.h"
#include "server/platform/engine_hooks.h"
#include "support/fb_test_db.h"

namespace kx::test {
namespace {

// Runs the search engine on a small filled database and reads back the XML it writes. SetUp adds
// three objects whose names and values overlap on "ab"; Run passes one parameter string to a new
// engine and keeps its answer and message, and Ids turns the latest answer into a list of ids. Two
// tests stop earlier: they call ParseParams, then BuildStatement, and look at the SQL text or its
// plan. The last test leaves the engine aside and checks the column list offered to filters.
class Search4 : public FilterDb {
protected:
    void SetUp() override {
        FilterDb::SetUp();
        // The order of creation matters: the tests expect ids rising from abc to abd to other.
        // "Abc" and "abd" differ in letter case, so a search for ab must ignore case to find both.
        abc = NewObject("Abc first");
        abd = NewObject("abd second");
        other = NewObject("Other");
        // other matches "ab" by this value alone, not by its name. abc below matches by name and
        // by value, so a search of both scopes hits it twice.
        SetValue(other, -1, "ab phone");
        SetValue(abc, -1, "ab too");
        Sql("INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -1)");
    }
    // The text is taken over on failure too, so a test can check that a failed search wrote
    // nothing. Clearing error first keeps the message of an earlier call out of this one.
    bool Run(const std::string& params) {
        TSearchEngine4 engine(p);
        std::ostringstream out;
        error.clear();
        const bool ok = engine.Search(params, out, error);
        text = out.str();
        return ok;
    }
    // Joins the ids in document order, so a comparison checks the order as well as the set; an
    // answer without objects gives "". Call it after a successful Run, since a failed one leaves
    // no document to parse.
    std::string Ids() {
        const XmlDocument doc = XmlDocument::LoadMemory(text);
        std::string ids;
        for (const XmlNode& o : doc.select("/SEARCH/OBJECT")) ids += (ids.empty() ? "" : ",") + o.attr("id");
        return ids;
    }
    std::string Id(int64_t id) { return std::to_string(id); }

    int64_t abc = 0, abd = 0, other = 0;
    std::string text;
};

TEST_F(Search4, NamesAndPaging) {
    ASSERT_TRUE(Run("SOL_ID=1,text=ab*,scope=name")) << error;
    EXPECT_EQ(Ids(), Id(abc) + "," + Id(abd));
    const XmlDocument doc = XmlDocument::LoadMemory(text);
    const XmlNode root = doc.root();
    EXPECT_EQ(root.name(), "SEARCH");
    // Without a maxrecs parameter the answer reports a limit of 100 and nothing skipped.
    EXPECT_EQ(root.attr("maxrecs"), "100");
    EXPECT_EQ(root.attr("skiprecs"), "0");
    EXPECT_EQ(doc.select("/SEARCH/OBJECT/NAME")[0].text(), "Abc first");
    EXPECT_EQ(doc.select("/SEARCH/OBJECT")[0].attr("class"), "1,1");
    // The first number is the rows to skip, the second the most to return. The quotes keep the
    // comma inside this one parameter instead of starting the next.
    ASSERT_TRUE(Run("SOL_ID=1,text=ab*,scope=name,\"maxrecs=20,10\"")) << error;
    EXPECT_EQ(XmlDocument::LoadMemory(text).root().attr("maxrecs"), "10");
    EXPECT_EQ(XmlDocument::LoadMemory(text).root().attr("skiprecs"), "20");
    EXPECT_EQ(Ids(), "");
    // Of the two hits abc and abd, one is skipped and one returned, which leaves abd.
    ASSERT_TRUE(Run("SOL_ID=1,text=ab*,scope=name,\"maxrecs=1,1\"")) << error;
    EXPECT_EQ(Ids(), Id(abd));
}

TEST_F(Search4, PropertiesMakeOneObjectWithDetails) {
    ASSERT_TRUE(Run("SOL_ID=1,text=ab,\"scope=name,properties\",detailed=1")) << error;
    EXPECT_EQ(Ids(), Id(abc) + "," + Id(abd) + "," + Id(other)) << "one OBJECT per object, ordered by id";
    const XmlDocument doc = XmlDocument::LoadMemory(text);
    const auto props = doc.select("/SEARCH/OBJECT[@id='" + Id(other) + "']/DETAIL_INFO/PROP");
    ASSERT_EQ(props.size(), 1u) << text;
    EXPECT_EQ(props[0].child("DATA").text(), "ab phone");
    EXPECT_EQ(props[0].child("NAME").text(), "Phone");
}

TEST_F(Search4, RightsHideObjects) {
    // A row with R_SELECT 0 takes this one object out of the answer; the search itself still
    // succeeds.
    Sql("insert into SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) values ('SYSDBA', " + Id(abc) + ", 0)");
    ASSERT_TRUE(Run("SOL_ID=1,text=ab*,scope=name")) << error;
    EXPECT_EQ(Ids(), Id(abd));
}

TEST_F(Search4, NameStartsIgnoreLetterCaseOfCzechLetters) {
    // plain has no accent: it shows that letter case is ignored but accents are not.
    const int64_t cermak = NewObject("Čermák Ondřej"), cerny = NewObject("čERNÝ"), plain = NewObject("Cermak");
    // Holds "čer" inside the name and not at its start, so it may not turn up in any list below.
    NewObject("Ačer");
    struct Case {
        const char* params;
        std::string ids;
    };
    // Without match=exact the words are separate name starts, and no name starts with both
    // "čermák" and "ondř". With match=exact the whole phrase is one start, and with match=any one
    // fitting word is enough.
    const Case cases[] = {
        {"SOL_ID=1,text=čer,StartWith=1,scope=name", Id(cermak) + "," + Id(cerny)},
        {"SOL_ID=1,text=ČER,StartWith=1,scope=name", Id(cermak) + "," + Id(cerny)},
        {"SOL_ID=1,text=Čer,StartWith=1,Case=1,scope=name", Id(cermak)},
        {"SOL_ID=1,text=cer,StartWith=1,scope=name", Id(plain)},
        {"SOL_ID=1,text=ČERMÁK ONDŘ,StartWith=1,scope=name", ""},
        {"SOL_ID=1,text=ČERMÁK ONDŘ,StartWith=1,match=exact,scope=name", Id(cermak)},
        {"SOL_ID=1,text=čern cerm,StartWith=1,match=any,scope=name", Id(cerny) + "," + Id(plain)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Run(c.params)) << error;
        EXPECT_EQ(Ids(), c.ids) << c.params;
    }
}

// The plan the engine makes for a search, without running it; the words'
// parameters stay parameters, as the server prepares them.
std::string Plan(const std::string& database, const std::string& sql) {
    // isql knows no named parameters, so a name such as :W12 becomes a question mark before the
    // statement is prepared.
    return FbTestDb(FbTestDb::ExistingFile{}, database)
        .Run("set planonly on;\n" + std::regex_replace(sql, std::regex(":W\\d+\\b"), "?") + ";\n");
}

TEST_F(Search4, NameStartsAreReadThroughTheIndexOfLowerNames) {
    // Over a handful of rows every plan costs the same: with a hundred
    // records the engine chooses by the indices it has.
    Sql("execute block as declare i integer = 0; declare o integer; begin while (i < 100) do begin "
        "o = gen_id(RPL_OBJECTS_ID, 1); "
        "insert into OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) values (:o, 1, 1, 'Record ' || :i); "
        "insert into OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) values (1, :o, 0); i = i + 1; end end");
    for (const char* params : {"SOL_ID=1,text=Ab,StartWith=1,scope=name",
                               "SOL_ID=1,text=Ab Cd,StartWith=1,match=any,scope=name",
                               "SOL_ID=1,text=Ab Cd,StartWith=1,match=exact,scope=name"}) {
        TSearchEngine4 engine(p);
        ASSERT_TRUE(engine.ParseParams(params, error)) << error;
        // ParseParams has to come before BuildStatement. The check below compares the plan only up
        // to the index name, so further indices listed after it do no harm, while a natural scan
        // of OBJ fails.
        const std::string plan = Plan(db, engine.BuildStatement());
        // Read in the order of their ids or sorted after, the objects come
        // through the index.
        EXPECT_TRUE(std::regex_search(plan, std::regex(R"(OBJ (ORDER \w+ )?INDEX \(IDX_OBJECTS_LOWER_NAME)")))
            << params << "\n" << plan;
    }
}

TEST_F(Search4, SearchesOfOneShapeAreOneStatementWhateverTheirWords) {
    // Every text the connection has not seen is prepared anew: the words go
    // in as parameters, a pattern and an overlong word as literals.
    const std::string longWord(1200, 'x');
    struct Case {
        const char* first;
        const char* second;
        bool same;
    };
    const Case cases[] = {
        {"text=Abc,StartWith=1", "text=Xyz,StartWith=1", true},
        {"text=Abc Def,StartWith=1", "text=Ghi Jkl,StartWith=1", true},
        {"text=Abc", "text=Other", true},
        {"text=Abc,Case=1", "text=Other,Case=1", true},
        {"\"text=Abc Def\",match=exact", "\"text=Xyz Uvw\",match=exact", true},
        {"text=Ab*", "text=Xy*", false},
    };
    // EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value. A
    // new engine for each text keeps the two statements of a pair independent.
    const auto statement = [&](const std::string& params) {
        TSearchEngine4 engine(p);
        EXPECT_TRUE(engine.ParseParams("SOL_ID=1,scope=name," + params, error)) << error;
        return engine.BuildStatement();
    };
    for (const Case& c : cases)
        EXPECT_EQ(statement(c.first) == statement(c.second), c.same) << c.first << " / " << c.second;
    EXPECT_EQ(statement("text=Abc").find("abc"), std::string::npos) << "no word in the text";
    EXPECT_NE(statement("text=" + longWord).find(longWord), std::string::npos) << "longer than its parameter";
    // And they find what they found as literals; a word longer than any
    // name finds nothing, without an error.
    ASSERT_TRUE(Run("SOL_ID=1,text=" + longWord + ",\"scope=name,properties\"")) << error;
    EXPECT_EQ(Ids(), "");
    // Without StartWith the words may stand anywhere: "bc" and "fir" are both inside "Abc first",
    // in this letter case.
    ASSERT_TRUE(Run("SOL_ID=1,text=bc fir,Case=1,scope=name")) << error;
    EXPECT_EQ(Ids(), Id(abc));
    ASSERT_TRUE(Run("SOL_ID=1,text=ABD,StartWith=1,scope=name")) << error;
    EXPECT_EQ(Ids(), Id(abd));
}

TEST_F(Search4, ErrorsAndEmptyScope) {
    struct Case {
        const char* params;
        const char* error;
    };
    // A SOL_ID that is no number counts as missing. The scope message shows the list lowered and
    // wrapped in commas; name and label are each accepted alone, but not together.
    const Case cases[] = {
        {"text=ab,scope=name", "SEARCH: No SOL_ID to search"},
        {"SOL_ID=x,text=ab,scope=name", "SEARCH: No SOL_ID to search"},
        {"SOL_ID=1,text=ab,match=some", "SEARCH: Invalid value for param match some"},
        {"SOL_ID=1,text=ab,\"scope=Name,label\"", "SEARCH: Invalid value for param scope ,name,label,"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Run(c.params)) << c.params;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(text, "") << "nothing written";
    }
    // Leaving the scope out is no error: the answer is a SEARCH root without objects.
    ASSERT_TRUE(Run("SOL_ID=1,text=ab")) << error;
    EXPECT_EQ(Ids(), "");
    EXPECT_EQ(XmlDocument::LoadMemory(text).root().name(), "SEARCH");
}

TEST_F(Search4, QuotesInWordsStayText) {
    NewObject("it's ab");
    ASSERT_TRUE(Run("SOL_ID=1,\"text=it's\",scope=name")) << error;
    EXPECT_EQ(XmlDocument::LoadMemory(text).select("/SEARCH/OBJECT").size(), 1u);
    // If the quote ended the SQL string, "or 1=1" would bring back objects that do not match.
    // Taken as plain text, the phrase is in no name.
    ASSERT_TRUE(Run("SOL_ID=1,\"text=x') or 1=1 or ('\",match=exact,scope=name")) << error;
    EXPECT_EQ(Ids(), "");
}

TEST_F(Search4, LabelsFindClassNames) {
    ASSERT_TRUE(Run("SOL_ID=1,text=person,scope=label")) << error;
    EXPECT_EQ(Ids(), "") << "Person objects show their own names only";
    // With FIXED_NAME 0 the class label becomes part of the shown name, so the same search now
    // finds all three objects and "Abc first" reads "Person Abc first".
    Sql("update CLASSES set FIXED_NAME=0 where SOL_ID=1 and CLASS_ID=1");
    ASSERT_TRUE(Run("SOL_ID=1,text=person,scope=label")) << error;
    EXPECT_EQ(Ids(), Id(abc) + "," + Id(abd) + "," + Id(other));
    EXPECT_EQ(XmlDocument::LoadMemory(text).select("/SEARCH/OBJECT/NAME")[0].text(), "Person Abc first");
}

TEST_F(Search4, AvailableColumns) {
    std::ostringstream out;
    // The three lists are tied together by the name before the equals sign: OWNER gets its caption
    // and its dependency from the other two.
    FilterExtensionLists().Columns = {"OWNER=select 1 from rdb$database"};
    FilterExtensionLists().Captions = {"OWNER=Vlastník"};
    FilterExtensionLists().Depends = {"OWNER.col=PROPERTY,0,-1"};
    ASSERT_TRUE(WriteFilterAvailableColumns(p, out, error)) << error;
    // The lists outlive the call that fills them, so they are emptied before another test can see
    // OWNER.
    FilterExtensionLists() = {};
    const XmlDocument doc = XmlDocument::LoadMemory(out.str());
    std::string rows;
    for (const XmlNode& r : doc.select("/DATASET/R"))
        rows += r.child("COLUMN_KIND").text() + ":" + r.child("NAME").text() + ";";
    // The rows are compared as kind and name in their order, so a missing, extra or moved column
    // fails. Kind 5 is the one that came from the extension lists.
    EXPECT_EQ(rows, "0:Phone;0:Size;3:Range;5:OWNER;");
    EXPECT_EQ(doc.select("/DATASET/R[COLUMN_KIND='5']/LABEL")[0].text(), "Vlastník");
    EXPECT_EQ(doc.select("/DATASET/R[COLUMN_KIND='5']/DEPEND_COLUMN")[0].text(), "PROPERTY,0,-1");
}

}  // namespace
}  // namespace kx::test
