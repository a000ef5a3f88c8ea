// The session's catalogs against a scripted peer, for both database
// generations: the icon library (requests with the library stamp, answers,
// deletions, large pictures, the file at logout), the solution list with the
// solutions file, the extended information with its view templates and
// button order, the template headers and the Outlook setting.
#include <gtest/gtest.h>

#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "client/core/caches/solutions_file.h"
#include "common/text/base64.h"
#include "common/xml/xml_document.h"
#include "client/core/logged_in_peer.h"
#include "session_requests.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::NextRequest;
using test::SendStreamAnswer;
using test::WaitUntil;

// Icon pictures travel as base64 text inside the XML answers. The size and the colour are free, so
// small and large pictures come from the same helper.
std::string Picture(int pixels, uint32_t rgb) { return EncodeBase64(MakeIcoPicture(pixels, rgb)); }

class SessionCatalogsTest : public test::LoggedInPeerTest, public ::testing::WithParamInterface<int> {
protected:
    SessionCatalogsTest() : LoggedInPeerTest(GetParam() == 4 ? "4.0.0.0" : "3.5.0.0") {}

    void SetUp() override {
        LoggedInPeerTest::SetUp();
        // Language and product are set before the session is made. They come back in its requests
        // as langid=CZ and for=GENERAL,KARTEX.
        list.LangId = "CZ";
        list.ProductId = "KARTEX";
        list.LoadSolutions(dir.str());
        session = list.GetSession(&rec);
        ASSERT_TRUE(session->Active);
        // Each scripted answer must be addressed to this id, or it would not reach the session.
        id = session->RequesterId;
        // Every call becomes one short word, so tests can compare the whole sequence. A begin
        // ignores the other two flags, while an end lists them, for example end+changed+done.
        session->OnIconsChange = [this](TKartexOpenDatabase&, bool begin, bool changed, bool done) {
            iconEvents.push_back(begin ? "begin" : std::string("end") + (changed ? "+changed" : "") + (done ? "+done" : ""));
        };
    }

    int Gen() const { return GetParam(); }
    // The icon key columns of the generation (4.x icons have no database part).
    std::string KeyColumns(int64_t id) const {
        // Generation 3 identifies an icon by a database and an id column, with database 1 here;
        // generation 4 uses a single id column.
        return Gen() == 3 ? "<RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>" + std::to_string(id) + "</RPL_GUID_ID>"
                          : "<ICON_ID>" + std::to_string(id) + "</ICON_ID>";
    }
    // The key matching KeyColumns: id 5 is {1, 5} in generation 3 and {0, 5} in generation 4. Both
    // helpers must agree, or lookups would miss the icons just sent.
    TRPL_KEY Key(int64_t id) const { return {Gen() == 3 ? 1 : 0, id}; }
    TRPL_CONN_KEY ConnKey(int64_t id) const { return SetRplConnKey(Key(id), rec.Socket.get()); }

    test::TempDir dir;
    TKartexOpenDatabaseList list;
    TKartexOpenDatabase* session = nullptr;
    std::string id;
    std::vector<std::string> iconEvents;
};

TEST_P(SessionCatalogsTest, IconLibraryRequestsAnswersAndFile) {
    session->LoadIcons();
    EXPECT_TRUE(session->LoadFlags & slIcons);
    auto sent = NextRequest(peer);
    EXPECT_EQ(sent.Id, id);
    EXPECT_EQ(sent.Command, "getIcons");
    // No library has been received yet, so there is no stamp to name and the request says null.
    EXPECT_EQ(sent.Params, "mode=1,\"LUMP=null\"");
    // Three rows cover the cases: 5 has a name and a small picture, 6 has a name without a
    // picture, and 7 has just its key and must be dropped. The stamp L1 is kept for the next
    // request.
    SendStreamAnswer(peer, id, "icons",
                     "<DATASET LUMP=\"L1\"><R>" + KeyColumns(5) +
                         "<RPL_LAST_UPDATE>2024-01-02 10:00:00</RPL_LAST_UPDATE><NAME>Složka</NAME><ICON_SMALL><![CDATA[" +
                         Picture(16, 0xFF0000) + "]]></ICON_SMALL><ICON_LARGE></ICON_LARGE></R><R>" + KeyColumns(6) +
                         "<NAME>Bez obrázku</NAME></R><R>" + KeyColumns(7) + "</R></DATASET>");
    ASSERT_TRUE(WaitUntil([&] { return iconEvents.size() == 2; }));
    // The first library is taken in quietly: nothing on screen showed the old one.
    EXPECT_EQ(iconEvents, (std::vector<std::string>{"begin", "end+done"}));
    EXPECT_EQ(session->LoadFlags, 0);
    ASSERT_GE(session->IconImageIndex(Key(5)), 0);
    EXPECT_EQ(session->Icons.IndexOfKey(ConnKey(7)), -1);  // neither a name nor a picture
    // The index is looked up once and used again after the large picture arrives, which also
    // checks that the picture is added to the existing entry.
    const int entry5 = session->Icons.IndexOfKey(ConnKey(5));
    EXPECT_EQ(session->Icons.GetIconDataAt(entry5).Name, "Složka");
    EXPECT_FALSE(session->Icons.GetIconDataAt(entry5).HasLarge);
    // These ids were not in the answer, so the library has to supply them itself, under database 0
    // in both generations.
    for (int64_t builtIn : {-40, -500, -501, -502}) EXPECT_GE(session->IconImageIndex({0, builtIn}), 0) << builtIn;

    // The large picture of one icon, asked for by key.
    session->RequestIcon(ConnKey(5));
    sent = NextRequest(peer);
    EXPECT_EQ(sent.Command, "getIcons");
    // The key is written as database and id, so generation 3 sends key=1,5 and generation 4 sends
    // key=0,5. Mode 2 appears here where the library request had mode 1.
    EXPECT_EQ(sent.Params, "\"key=" + std::to_string(Key(5).DbID) + ",5\",mode=2");
    // If this repeated call did send something, the next request read from the peer would be
    // getIcons and the command check below would fail.
    session->RequestIcon(ConnKey(5));  // still loading: nothing more is sent
    SendStreamAnswer(peer, id, "icons",
                     "<DATASET><R>" + KeyColumns(5) + "<ICON_LARGE>" + Picture(32, 0xFF0000) + "</ICON_LARGE></R></DATASET>");
    ASSERT_TRUE(WaitUntil([&] { return session->LoadFlags == 0; }));
    EXPECT_TRUE(session->Icons.GetIconDataAt(entry5).HasLarge);
    EXPECT_EQ(iconEvents.back(), "end+changed+done");

    // The large pictures still missing: only the icon without pictures.
    session->LoadLargeIcons();
    // This request carries its list of keys as a stream, so the peer reads the data block along
    // with the command line.
    sent = NextRequest(peer, true);
    EXPECT_EQ(sent.Command, "getIconsLargeKeys");
    const XmlDocument keys = XmlDocument::LoadMemory(sent.Stream);
    // Icon 5 got its large picture above and 7 was not kept, so 6 is the one row left. The
    // built-in icons must not be asked for, and the id column has the same name in both
    // generations here.
    ASSERT_EQ(keys.root().children("R").size(), 1u) << sent.Stream;
    EXPECT_EQ(keys.root().selectOne("R/RPL_GUID_ID").text(), "6");
    // An empty answer is valid and must still end the loading state, otherwise the wait below
    // would run out.
    SendStreamAnswer(peer, id, "icons", "<DATASET/>");
    ASSERT_TRUE(WaitUntil([&] { return session->LoadFlags == 0; }));

    // The library did not change since its stamp; meanwhile an icon was deleted.
    session->LoadIcons();
    sent = NextRequest(peer);
    EXPECT_EQ(sent.Params, "mode=1,\"LUMP=L1\"");
    // Events so far are dropped, so the four counted below belong to the deletion and the library
    // answer.
    iconEvents.clear();
    // The deletion is sent before the answer to the pending request. Its begin and end must close
    // before the library's own pair starts, and done belongs to the library load alone.
    peer.SendLine(id + " iconDeleted \"key=" + std::to_string(Key(5).DbID) + ",5\"");
    SendStreamAnswer(peer, id, "icons", "<DATASET LUMP=\"L1\"/>");
    ASSERT_TRUE(WaitUntil([&] { return iconEvents.size() == 4; })) << ui.AllConsole();
    EXPECT_EQ(iconEvents, (std::vector<std::string>{"begin", "end", "begin", "end+done"}));
    // An answer with the same stamp and no rows must not bring the deleted icon back.
    EXPECT_LT(session->IconImageIndex(Key(5)), 0);
    // Several deletions can arrive as one stream of key rows, in the key columns of the
    // generation.
    SendStreamAnswer(peer, id, "deletedIcons", "<DATASET><R>" + KeyColumns(6) + "</R></DATASET>");
    ASSERT_TRUE(WaitUntil([&] { return session->Icons.IndexOfKey(ConnKey(6)) < 0; }));
    // A deletion of an icon the library never had: reported, and the events still pair up.
    iconEvents.clear();
    peer.SendLine(id + " iconDeleted \"key=0,999\"");
    ASSERT_TRUE(WaitUntil([&] { return iconEvents.size() == 2; }));
    EXPECT_EQ(iconEvents[1], "end");
    // Built-in icons must survive the deletions of server icons.
    EXPECT_GE(session->IconImageIndex({0, -500}), 0);

    // Logging out keeps the library for the next run.
    session->SetActive(false);
    // The file name is derived from the connection record, and the file lies in the folder that
    // was passed to LoadSolutions.
    const std::string file = TCachedIconList::FileName(rec);
    ASSERT_TRUE(std::filesystem::exists(dir / file));
    // A fresh list reads the file from disk, so nothing left in the session's memory can make
    // these checks pass. The stamp must come back too, since the next run sends it.
    TCachedIconList back;
    back.LoadForConnection(rec, dir.path());
    EXPECT_EQ(back.Lump(), "L1");
    EXPECT_GE(back.GetImageIndex(SetRplConnKey({0, -500}, rec.Socket.get())), 0);
    EXPECT_LT(back.GetImageIndex(ConnKey(5)), 0);
}

TEST_P(SessionCatalogsTest, IconUpdatesAndTemplateHeaders) {
    // A missing update list and an unknown mode such as 3 must both throw before anything is
    // written to the connection.
    EXPECT_THROW(session->SendIconUpdates(iumInsert, nullptr), ESessionError);
    std::vector<TIconUpdate> updates(1);
    updates[0].Key = Key(9);
    EXPECT_THROW(session->SendIconUpdates(3, &updates), ESessionError);
    // A deletion leaves the parameters empty and names the icons in the stream, with the key
    // column of the generation.
    session->SendIconUpdates(iumDelete, &updates);
    auto sent = NextRequest(peer, true);  // the first thing written: the failed calls sent nothing
    EXPECT_EQ(sent.Command, "deleteIcons");
    EXPECT_EQ(sent.Params, "");
    EXPECT_NE(sent.Stream.find(Gen() == 4 ? "<ICON_ID" : "<RPL_GUID_DB"), std::string::npos) << sent.Stream;
    peer.SendLine(id + " iconsDeleted");

    std::vector<std::string> events;
    session->OnTemplateHeaders = [&](TKartexOpenDatabase&) { events.push_back("headers"); };
    session->RequestTemplateHeaders();
    sent = NextRequest(peer);
    EXPECT_EQ(sent.Command, "getTemplateHeaders");
    // Language and product come from the session list. SOL_ID is 0 because no solution has been
    // loaded in this test.
    EXPECT_EQ(sent.Params,
              "\"extensions=qry\",\"special=_VIEW_TREE,_VIEW_TREEEX,_VIEW_3PANE,_VIEW_LISTEX,_VIEW_ICONS,_VIEW_GRID,"
              "_VIEW_CARDS\",langid=CZ,\"for=GENERAL,KARTEX\",\"SOL_ID=0\"");
    // Two queries stand around a report. The report must be left out, and the second query must be
    // taken although it has no special, sol or id attribute.
    SendStreamAnswer(peer, id, "templateHeaders",
                     "<TEMPLATE_HEADERS><QUERY name=\"Strom\" special=\"_VIEW_TREE\" location=\"q/strom\" sol=\"1\" "
                     "id=\"4\"/><REPORT name=\"Sestava\" location=\"r\"/><QUERY name=\"Mřížka\" location=\"q/grid\"/>"
                     "</TEMPLATE_HEADERS>");
    ASSERT_TRUE(WaitUntil([&] { return !events.empty(); }));
    ASSERT_EQ(session->TemplateItems.size(), 2u);  // the queries only
    EXPECT_EQ(session->TemplateItems[0].Storage.Location, "q/strom");
    EXPECT_EQ(session->TemplateItems[1].Header.Name, "Mřížka");
}

// The suffix makes a failing run show its generation, Gen3 or Gen4, instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Generations, SessionCatalogsTest, ::testing::Values(3, 4),
                         [](const auto& info) { return "Gen" + std::to_string(info.param); });

class SolutionSessionTest : public test::LoggedInPeerTest {
protected:
    SolutionSessionTest() : LoggedInPeerTest("4.0.0.0") {}
    test::TempDir dir;
};

// One report, one query and one form give the three entries counted later. The query alone sits
// under a view element, so it alone becomes a template item.
constexpr const char* kExtendedInfo =
    "<EXTENDED_INFO sol_id=\"3\"><REPORTS><REPORT location=\"rpt/a\" name=\"A\" template_id=\"11\" order=\"1\"/>"
    "</REPORTS><VIEW_TREE><QUERY location=\"qry/strom\" name=\"Strom\" template_id=\"18\" sol_id=\"3\"/>"
    "</VIEW_TREE><ACTIONS><FORM name=\"act\" caption=\"Akce\" template_id=\"16\"/></ACTIONS></EXTENDED_INFO>";

// Stamp and text field are derived from the id, so later requests can be predicted: solution 5 has
// the stamp lu5 and is requested as 5=lu5.
std::string Solution(int id, const std::string& name) {
    return "<SOLUTION sol=\"" + std::to_string(id) + "\" last_update=\"lu" + std::to_string(id) + "\"><NAME>" + name +
           "</NAME><TXT_DB>t" + std::to_string(id) + "</TXT_DB></SOLUTION>";
}

TEST_F(SolutionSessionTest, SolutionListExtendedInfoAndTheSolutionsFile) {
    // What the last run cached for this database and user.
    std::string cached = DefaultSolutionsDocument();
    // The link carries the same server, port, alias and user as the connection, so the session can
    // find its cached solutions in the file.
    TSolutionsDbLink link;
    link.Server = "127.0.0.1";
    link.Port = peer.PortText();
    link.Alias = "DEMO";
    link.User = rec.LoginUser.str();
    link.Solutions = {{3, "Sklad", "SKLAD", "lu3", "t3"}};
    WriteDbLink(cached, link);
    // The file must be on disk before LoadSolutions reads the folder, as the session takes its
    // first list from there.
    ASSERT_TRUE(SaveSolutionsStream(dir.path(), cached));

    TKartexOpenDatabaseList list;
    list.LangId = "CZ";
    list.LoadSolutions(dir.str());
    std::vector<std::string> listEvents;
    // One listener is added per event name. The name is captured by value because it changes with
    // each turn, while the log is shared by reference.
    for (const char* event : {"AfterChange", "AfterSolutionChange", "AfterLoadExInfo"})
        list.Notifier.AddListener(this, "t", [&listEvents, event](void*) { listEvents.push_back(event); }, event);
    TKartexOpenDatabase* session = list.GetSession(&rec);
    const std::string id = session->RequesterId;
    ASSERT_EQ(session->Solutions->GetCount(), 1);  // from the file, before the server answers

    session->LoadSolutionList();
    EXPECT_TRUE(session->LoadFlags & slSolutionList);
    auto sent = NextRequest(peer);
    EXPECT_EQ(sent.Command, "getSolutionList");
    // Each cached solution is named with its stamp, here 3=lu3, the values written to the file
    // above.
    EXPECT_EQ(sent.Params, "type=cache,3=lu3");
    listEvents.clear();
    SendStreamAnswer(peer, id, "solutionList",
                     "<SOLUTIONS db_type=\"DATA\">" + Solution(3, "Sklad") + Solution(5, "Kniha jízd") + "</SOLUTIONS>");
    // The first solution became active; its extended information is asked for at once.
    sent = NextRequest(peer);
    EXPECT_EQ(sent.Command, "getExtendedInfo");
    EXPECT_EQ(sent.Params, "langid=CZ,SOL_ID=3");
    EXPECT_EQ(session->SolIdValue(), 3);
    EXPECT_EQ(session->Solutions->GetCount(), 2);
    // The comparison is exact, so it shows both that the solution list flag was cleared and that
    // the extended information is being loaded.
    EXPECT_EQ(session->LoadFlags, slExtendedInfo);
    EXPECT_EQ(listEvents, (std::vector<std::string>{"AfterChange", "AfterSolutionChange"}));

    SendStreamAnswer(peer, id, "extendedInfo", kExtendedInfo);
    ASSERT_TRUE(WaitUntil([&] { return session->LoadFlags == 0; }));
    EXPECT_EQ(session->ExInfo->GetCount(), 3);
    ASSERT_EQ(session->TemplateItems.size(), 1u);  // the view template
    // The key joins sol_id 3 and template_id 18 of the query, and the name of the element around
    // it becomes the Special text.
    EXPECT_EQ(session->TemplateItems[0].Storage.Key, (TRPL_KEY{3, 18}));
    EXPECT_EQ(session->TemplateItems[0].Header.Special, "_VIEW_TREE");
    EXPECT_EQ(listEvents.back(), "AfterLoadExInfo");

    // A changed button order goes to the server.
    session->ExInfo->Changed();
    // The order is sent as a stream, and the checks look for the report section and the entry of
    // the action act in it.
    sent = NextRequest(peer, true);
    EXPECT_EQ(sent.Command, "setConfSection");
    EXPECT_EQ(sent.Params, "SOL_ID=3,cfg=user_sol,section=BTN_%_ORDER");
    EXPECT_NE(sent.Stream.find("BTN_RPT_ORDER"), std::string::npos) << sent.Stream;
    EXPECT_NE(sent.Stream.find("ACT.act=0"), std::string::npos) << sent.Stream;
    peer.SendLine(id + " confSectionSet");

    // The solutions file of the next run holds the server's list.
    ASSERT_TRUE(list.SaveSolutions());
    // The link variable is used again as the search key: its server, port, alias and user are
    // still those set at the start, and reading replaces the solutions and the database type.
    ASSERT_TRUE(ReadDbLink(LoadSolutionsStream(dir.path()), link));
    EXPECT_EQ(link.DbType, "DATA");
    ASSERT_EQ(link.Solutions.size(), 2u);
    EXPECT_EQ(link.Solutions[1].Name, "Kniha jízd");

    // A failed list: no solutions, the solution id -1, one error box.
    std::vector<std::string> boxes;
    session->OnErrorBox = [&](const std::string& text, const std::string& detail) { boxes.push_back(text + "|" + detail); };
    session->LoadSolutionList();
    sent = NextRequest(peer);
    // The request now names both solutions received from the server, each with its own stamp, and
    // no longer just the one from the file.
    EXPECT_EQ(sent.Params, "type=cache,3=lu3,5=lu5");
    peer.SendLine(id + " solutionListFailed no solutions table");
    ASSERT_TRUE(WaitUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0], "Chyba načtení Solution list|no solutions table");
    // A failure must not leave the earlier two solutions in place: the list is emptied, the active
    // id becomes -1 and the loading flag is cleared.
    EXPECT_EQ(session->SolIdValue(), -1);
    EXPECT_EQ(session->Solutions->GetCount(), 0);
    EXPECT_EQ(session->LoadFlags, 0);
}

TEST_F(SolutionSessionTest, OutlookSettingFallsBackToTheCommonOne) {
    TKartexOpenDatabaseList list;
    TKartexOpenDatabase* session = list.GetSession(&rec);
    const std::string id = session->RequesterId;
    // The setting is global to the program. It is switched on for this one call and back off
    // before the first check, so a failed check can't leave it on for later tests.
    OutlookAvailable = true;
    session->ReloadOutlookSettings();
    OutlookAvailable = false;
    auto sent = NextRequest(peer);
    EXPECT_EQ(sent.Command, "getConf");
    // No solution is active, so the first request asks for solution 0.
    EXPECT_EQ(sent.Params, "sol_id=0,cfg=sol,section=OutlSync.Setting,dataset=1");
    EXPECT_FALSE(session->OutlookSettingAll);
    // An empty dataset means the solution has no setting. That alone must trigger the second
    // request, and OutlookSettingAll then marks that the common setting is being read.
    SendStreamAnswer(peer, id, "getConfRes", "<DATASET/>");
    sent = NextRequest(peer);  // the solution had none: the common setting
    EXPECT_EQ(sent.Command, "getConf");
    EXPECT_TRUE(session->OutlookSettingAll);
    // The common setting's class of another solution is dropped, one of
    // solution 0 stays.
    SendStreamAnswer(peer, id, "getConfRes",
                     "<DATASET><R><SECTION>OutlSync.Setting</SECTION><NAME>DBContact</NAME>"
                     "<DATA_BINARY type=\"binary\"><![CDATA[" +
                         EncodeBase64("[Contact_0]\r\nClassKey=0;-5\r\n[Contact_1]\r\nClassKey=5;-6\r\n") +
                         "]]></DATA_BINARY></R></DATASET>");
    // Two contact classes were sent, 0;-5 and 5;-6. A count of one can be reached just after the
    // filter has run, so the wait covers both the arrival and the dropping.
    ASSERT_TRUE(WaitUntil([&] { return session->OutlookSetting->ContactClassCount() == 1; }));
    EXPECT_TRUE(session->OutlookSetting->HasSyncClass({0, -5}));
    EXPECT_FALSE(session->OutlookSetting->HasSyncClass({5, -6}));
}

}  // namespace
}  // namespace kx
